// The reusable controls are a class library under the program: any window
// of any subsystem may build them, and they know none of them. A control
// that included a subsystem's header would tie the library to the program,
// and where that subsystem's windows build controls, close a loop between
// the two. Only the runtime layer (platform/) lies under the controls.
// Every source file of src/controls is read for its includes, whichever way
// an include names its file: from the source folder, or from the including
// file's own folder ("../problem/...").
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceDir()
{
  return QDir::cleanPath(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/src"));
}

// The subsystem folder of src that the include on `line` of the file at
// `path` reaches, or an empty text when it names none (a Qt header, a file
// of the controls' own, the runtime layer). A file is looked for beside the
// including file first, then from src, as the compiler does.
QString subsystemIncluded(const QString &src, const QString &path, const QString &line)
{
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
  const QRegularExpressionMatch m = include.match(line);
  if (!m.hasMatch())
    return QString();
  const QString named = m.captured(2).trimmed();
  QStringList candidates;
  if (m.captured(1) == QLatin1String("\""))
    candidates << QFileInfo(path).absolutePath() + QLatin1Char('/') + named;
  candidates << src + QLatin1Char('/') + named;
  for (const QString &candidate : std::as_const(candidates)) {
    const QString inSrc = QDir(src).relativeFilePath(QDir::cleanPath(candidate));
    if (inSrc.startsWith(QLatin1String("../")) || !inSrc.contains(QLatin1Char('/')))
      continue;
    const QString folder = inSrc.section(QLatin1Char('/'), 0, 0);
    if (folder != QLatin1String("controls") && folder != QLatin1String("platform"))
      return folder;
  }
  return QString();
}

} // namespace

class TestControlsLayer : public QObject {
  Q_OBJECT
private slots:
  // The rule itself, on include lines as a control might write them.
  void includeIsReadForItsSubsystem_data()
  {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("subsystem");  // empty: none reached
    QTest::newRow("from src") << R"(#include "problem/interaction.h")" << "problem";
    QTest::newRow("in angle brackets") << R"(#include <shell/userstable.h>)" << "shell";
    QTest::newRow("spaced") << R"(  #  include   "editing/entrytable.h")" << "editing";
    QTest::newRow("from the folder above") << R"(#include "../problem/interaction.h")" << "problem";
    QTest::newRow("round about") << R"(#include "../controls/../services/tktask.h")" << "services";
    QTest::newRow("out of src and back") << R"(#include "../../src/shell/menuids.h")" << "shell";
    QTest::newRow("its own") << R"(#include "jqsle.h")" << "";
    QTest::newRow("its own, from src") << R"(#include "controls/jqsle.h")" << "";
    QTest::newRow("the runtime layer") << R"(#include "../platform/cp1254.h")" << "";
    QTest::newRow("Qt") << R"(#include <QWidget>)" << "";
    QTest::newRow("a comment") << R"(// #include "problem/interaction.h")" << "";
  }

  void includeIsReadForItsSubsystem()
  {
    QFETCH(QString, line);
    QFETCH(QString, subsystem);
    const QString src = QStringLiteral("/vz/src");
    QCOMPARE(subsystemIncluded(src, src + QStringLiteral("/controls/somecontrol.cpp"), line), subsystem);
  }

  void includesNoSubsystem()
  {
    const QString src = sourceDir();
    QVERIFY2(QDir(src + QStringLiteral("/problem")).exists(), qPrintable(src));
    QStringList found;
    int files = 0;
    QDirIterator it(src + QStringLiteral("/controls"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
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
        if (const QString subsystem = subsystemIncluded(src, path, text); !subsystem.isEmpty())
          found.append(QStringLiteral("%1:%2: %3 (%4)").arg(QDir(src).relativeFilePath(path)).arg(line)
                           .arg(text.trimmed(), subsystem));
      }
    }
    QVERIFY(files > 10);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

QTEST_GUILESS_MAIN(TestControlsLayer)
#include "tst_controlslayer.moc"
