// The program reaches Qt through its public API alone. What lies behind it
// (the header and reference count of a text's memory, a container's data
// pointer, the private classes) changes from one Qt release to the next
// while the code that reaches there compiles as before: a distribution's
// Qt update would then corrupt memory with no compiler or other test to
// tell. So every source file is read for the ways in.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceDir()
{
  return qEnvironmentVariable("VZ_SOURCE_DIR");
}

// Every C++ file of the program, its benches, tools and tests, by its path
// from the source folder; this file names the ways in and is left out.
QStringList sourceFiles()
{
  QStringList out;
  for (const char *folder : {"src", "bench", "tools", "tests"}) {
    QDirIterator it(sourceDir() + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (!path.endsWith(QLatin1String("/tst_qtpublicapi.cpp")))
        out.append(path.mid(sourceDir().size() + 1));
    }
  }
  out.sort();
  return out;
}

} // namespace

class TestQtPublicApi : public QObject {
  Q_OBJECT
private slots:
  void initTestCase()
  {
    // An empty or wrong folder would find nothing and pass.
    const QStringList files = sourceFiles();
    QVERIFY2(files.contains(QStringLiteral("src/platform/cp1254.cpp")), qPrintable(sourceDir()));
    QVERIFY(files.contains(QStringLiteral("src/problem/problemfile.cpp")));
  }

  void nothingReachesBehindQt_data()
  {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("a container's data pointer") << QStringLiteral(R"(\bdata_ptr\s*\()");
    QTest::newRow("the header of a container's memory") << QStringLiteral(R"(\bd_ptr\s*\()");
    QTest::newRow("the types of that memory") << QStringLiteral(R"(\bQ(Typed)?ArrayData(Pointer)?\b)");
    QTest::newRow("a container's data pointer type") << QStringLiteral(R"(::DataPointer\b)");
    QTest::newRow("a reference count") << QStringLiteral(R"(\bref_\s*\.)");
    QTest::newRow("a private header") << QStringLiteral(R"(#\s*include\s*[<\x22][^>\x22]*(_p\.h|private/)[^>\x22]*[>\x22])");
    QTest::newRow("a private class") << QStringLiteral(R"(\bQ\w*Private\b|\bd_func\s*\()");
  }
  void nothingReachesBehindQt()
  {
    QFETCH(QString, pattern);
    const QRegularExpression way(pattern);
    QVERIFY(way.isValid());
    QStringList found;
    for (const QString &file : sourceFiles()) {
      QFile f(sourceDir() + QLatin1Char('/') + file);
      QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
      int line = 0;
      while (!f.atEnd()) {
        ++line;
        const QString text = QString::fromUtf8(f.readLine());
        if (way.match(text).hasMatch())
          found.append(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(text.trimmed()));
      }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
  }
};

QTEST_GUILESS_MAIN(TestQtPublicApi)
#include "tst_qtpublicapi.moc"
