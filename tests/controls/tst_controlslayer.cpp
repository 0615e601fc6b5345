// The reusable controls are a class library under the program: any window
// of any subsystem may build them, and they know none of them. A control
// that included a subsystem's header would tie the library to the program,
// and where that subsystem's windows build controls, close a loop between
// the two. Only the runtime layer (platform/) lies under the controls.
// Every source file of src/controls is read for its includes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceDir()
{
  return qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/src");
}

} // namespace

class TestControlsLayer : public QObject {
  Q_OBJECT
private slots:
  void includesNoSubsystem_data()
  {
    // Every folder of src is a subsystem, whichever is added later too.
    QTest::addColumn<QString>("subsystem");
    const QStringList folders = QDir(sourceDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY2(folders.contains(QStringLiteral("controls")) && folders.contains(QStringLiteral("problem")),
             qPrintable(sourceDir()));
    for (const QString &folder : folders)
      if (folder != QLatin1String("controls") && folder != QLatin1String("platform"))
        QTest::newRow(qPrintable(folder)) << folder;
  }

  void includesNoSubsystem()
  {
    QFETCH(QString, subsystem);
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*[<\x22]%1/)")
                                         .arg(QRegularExpression::escape(subsystem)));
    QStringList found;
    int files = 0;
    QDirIterator it(sourceDir() + QStringLiteral("/controls"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      ++files;
      QFile f(path);
      QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
      int line = 0;
      while (!f.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(f.readLine());
        if (include.match(text).hasMatch())
          found.append(QStringLiteral("%1:%2: %3").arg(QDir(sourceDir()).relativeFilePath(path)).arg(line)
                           .arg(text.trimmed()));
      }
    }
    QVERIFY(files > 10);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

QTEST_GUILESS_MAIN(TestControlsLayer)
#include "tst_controlslayer.moc"
