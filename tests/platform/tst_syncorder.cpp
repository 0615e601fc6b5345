// What a write in place promises a power cut: each change that a later one
// stands on is on the disk before that later one begins. Seen from outside,
// in the system calls the write makes (strace), since no test can cut the
// power: a byte written alone (a table's transaction byte, a record's
// phase) is synced before anything else is written; a record is synced
// whole before it takes its name, and its name before the file is touched;
// the file is synced before its record goes.
#include "faulttesting.h"
#include "platform/dbftable.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>

using namespace vz;
using namespace vz::test;

namespace {

// The write itself, in a process of its own that strace follows: the saver
// (nobody, as root) writes `fresh` over the table `target` as a table is
// written, the `failSync`th sync failing (0: none).
int writeInPlace(const char *target, const char *fresh, int failSync)
{
  if (isRoot() && !becomeNobody())
    return 3;
  QFile in(QFile::decodeName(fresh));
  if (!in.open(QIODevice::ReadOnly))
    return 4;
  const QByteArray content = in.readAll();
  failSaveSyncAtStep(failSync);
  SaveOptions options;
  options.table = true;
  QString why;
  return writeFileAtomically(QFile::decodeName(target), content, &why, options) ? 0 : 1;
}

struct Call {
  QString name;
  QString fd;    // the path of the first argument's handle, as strace gives it
  QStringList args;
  qint64 result = 0;
};

// The calls of the strace log `log`, in their order.
QList<Call> callsIn(const QByteArray &log)
{
  static const QRegularExpression line(QStringLiteral(R"(^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+))"));
  static const QRegularExpression handle(QStringLiteral(R"(^-?\d+<(.*)>$)"));
  QList<Call> calls;
  for (const QByteArray &text : log.split('\n')) {
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(text));
    if (!m.hasMatch())
      continue;
    Call call{m.captured(1), QString(), m.captured(2).split(QStringLiteral(", ")), m.captured(3).toLongLong()};
    if (const QRegularExpressionMatch h = handle.match(call.args.value(0)); h.hasMatch())
      call.fd = h.captured(1);
    calls.append(call);
  }
  return calls;
}

bool writes(const Call &c)
{
  static const QStringList kinds{QStringLiteral("pwrite64"), QStringLiteral("ftruncate"), QStringLiteral("unlink"),
                                 QStringLiteral("unlinkat"), QStringLiteral("renameat2"), QStringLiteral("rename"),
                                 QStringLiteral("link"), QStringLiteral("fallocate")};
  return kinds.contains(c.name);
}

bool syncOf(const Call &c, const QString &fd)
{
  return (c.name == QLatin1String("fsync") || c.name == QLatin1String("fdatasync")) && c.fd == fd && c.result == 0;
}

} // namespace

class TestSyncOrder : public QObject {
  Q_OBJECT

private slots:
  void eachStepIsOnTheDiskBeforeTheNext_data()
  {
    QTest::addColumn<int>("failSync");
    QTest::addColumn<bool>("written");
    QTest::newRow("a table written in place") << 0 << true;
    // The second sync is the transaction byte's: the write fails there
    // and puts the old content back, its record saying so first.
    QTest::newRow("the write failing, put back") << 2 << false;
    QTest::newRow("the write failing later, put back") << 3 << false;
  }

  void eachStepIsOnTheDiskBeforeTheNext()
  {
    QFETCH(int, failSync);
    QFETCH(bool, written);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
      QSKIP("strace is not installed");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/P.RVD");
    const QList<DbfField> fields{{QStringLiteral("AD"), QLatin1Char('C'), 150, 0}};
    QList<DbfRecord> rows;
    for (int i = 0; i < 900; ++i)
      rows.append({false, {QStringLiteral("Yem %1").arg(i)}});
    QVERIFY(DbfTable::writeTable(target, fields, rows));
    const QByteArray old = readBytes(target);
    rows.resize(500);
    const QString freshTable = here.filePath(QStringLiteral("fresh.dbf"));
    QVERIFY(DbfTable::writeTable(freshTable, fields, rows));
    const QByteArray fresh = readBytes(freshTable);
    QVERIFY(setMode(freshTable, 0644) && setMode(target, 0666));
    QVERIFY(setMode(folder, 0555));  // a write in place
    const auto openFolder = qScopeGuard([&] { setMode(folder, 0755); });

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString stateHome = here.filePath(QStringLiteral("state"));
    if (isRoot()) {
      if (nobodyStateHome().isEmpty())
        QSKIP(qPrintable(whyNotNobody()));
      stateHome = QFile::decodeName(nobodyStateHome());
    } else {
      QVERIFY(QDir().mkdir(stateHome));
      env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
    }
    // The leak check at the end of a sanitizer build cannot run under a tracer.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    const QString log = here.filePath(QStringLiteral("calls"));
    QProcess traced;
    traced.setProcessEnvironment(env);
    traced.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-s"),
                          QStringLiteral("0"), QStringLiteral("-e"),
                          QStringLiteral("trace=pwrite64,write,fsync,fdatasync,ftruncate,unlink,unlinkat,renameat2,"
                                         "rename,link,fallocate"),
                          QStringLiteral("-o"), log, QCoreApplication::applicationFilePath(),
                          QStringLiteral("--write-in-place"), target, freshTable, QString::number(failSync)});
    QVERIFY2(traced.waitForFinished(60000), "the traced write hung");
    if (traced.exitCode() == 3)
      QSKIP(qPrintable(whyNotNobody()));
    QVERIFY2(traced.exitStatus() == QProcess::NormalExit && traced.exitCode() == (written ? 0 : 1),
             qPrintable(QString::fromLocal8Bit(traced.readAllStandardError())));
    QCOMPARE(readBytes(target), written ? fresh : old);

    const QList<Call> calls = callsIn(readBytes(log));
    // As strace names the handles: by their real paths.
    const QString stateFolder = QFileInfo(stateHome + QStringLiteral("/Tervolu")).canonicalFilePath();
    const QString file = QFileInfo(target).canonicalFilePath();
    qsizetype named = -1, folderSynced = -1, firstToFile = -1, recordGone = -1;
    QString record;
    for (qsizetype i = 0; i < calls.size(); ++i) {
      const Call &c = calls.at(i);
      const QString where = QStringLiteral("call %1: %2(%3)").arg(i).arg(c.name, c.args.join(QStringLiteral(", ")));
      // A byte written alone is synced before anything else is written.
      if (c.name == QLatin1String("pwrite64") && c.args.value(2) == QLatin1String("1")) {
        qsizetype next = i + 1;
        while (next < calls.size() && !writes(calls.at(next)) && !syncOf(calls.at(next), c.fd))
          ++next;
        QVERIFY2(next < calls.size() && syncOf(calls.at(next), c.fd), qPrintable(where));
      }
      // The record takes its name whole and synced.
      if (c.name == QLatin1String("renameat2") && c.args.value(3).endsWith(QLatin1String(".vzold\""))) {
        QCOMPARE(named, qsizetype(-1));
        named = i;
        record = c.args.value(3).section(QLatin1Char('"'), 1, 1);
        const QFileInfo passed(c.args.value(1).section(QLatin1Char('"'), 1, 1));
        const QString temporary = QFileInfo(passed.path()).canonicalFilePath() + QLatin1Char('/') + passed.fileName();
        qsizetype lastWrite = -1, synced = -1;
        for (qsizetype j = 0; j < i; ++j) {
          if (calls.at(j).name == QLatin1String("pwrite64") && calls.at(j).fd == temporary)
            lastWrite = j;
          if (syncOf(calls.at(j), temporary))
            synced = j;
        }
        QVERIFY2(lastWrite >= 0 && synced > lastWrite, qPrintable(where));
      }
      if (named >= 0 && folderSynced < 0 && syncOf(c, stateFolder))
        folderSynced = i;
      if (firstToFile < 0 && writes(c) && c.fd == file && c.name != QLatin1String("fallocate"))
        firstToFile = i;
      if (c.name == QLatin1String("unlink") && !record.isEmpty() && c.args.value(0) == QLatin1Char('"') + record + QLatin1Char('"'))
        recordGone = i;
    }
    QVERIFY(named >= 0 && folderSynced > named);
    QVERIFY2(firstToFile > folderSynced, qPrintable(QStringLiteral("%1 %2").arg(firstToFile).arg(folderSynced)));
    // The file whole (new or old again) is on the disk before its record goes.
    QVERIFY(recordGone > firstToFile);
    qsizetype lastToFile = -1, fileSynced = -1;
    for (qsizetype j = 0; j < recordGone; ++j) {
      if (writes(calls.at(j)) && calls.at(j).fd == file)
        lastToFile = j;
      if (syncOf(calls.at(j), file))
        fileSynced = j;
    }
    QVERIFY(fileSynced > lastToFile);
  }
};

int main(int argc, char **argv)
{
  if (argc == 5 && std::strcmp(argv[1], "--write-in-place") == 0)
    return writeInPlace(argv[2], argv[3], std::atoi(argv[4]));
  QCoreApplication app(argc, argv);
  TestSyncOrder test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_syncorder.moc"
