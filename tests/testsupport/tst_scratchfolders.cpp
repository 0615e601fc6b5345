// The scratch folder every test process keeps its files in: a run that ends
// takes it away, a killed run's is removed by the next run of the same
// test, whatever it holds (read-only folders, nobody's files, a mounted
// tmpfs, links out of it, which are never followed), and a live run's, or
// another test's, is left alone.
#include "../platform/faulttesting.h"
#include "scratchfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/mount.h>

using namespace vz::test;

namespace {

// A run of the small test process, with `temporary` as its TMPDIR, started
// as `name` (a link to it) where given.
class Holder
{
public:
  Holder(const QString &temporary, const QString &name = QString())
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VZ_TEST_SCRATCH"));
    env.insert(QStringLiteral("TMPDIR"), temporary);
    start(env, name);
  }
  // Started with this test's own environment, as a test starts a program.
  explicit Holder(std::nullptr_t) { start(QProcessEnvironment::systemEnvironment(), QString()); }

  ~Holder() { end(); }

  QString folder() const { return m_lines.value(0); }
  QString tmpdir() const { return m_lines.value(1); }
  QString tempPath() const { return m_lines.value(2); }
  bool started() const { return m_lines.size() == 3; }
  qint64 pid() const { return m_process.processId(); }

  // Ends it as a test ends: true when it ended normally.
  bool end()
  {
    if (m_process.state() == QProcess::NotRunning)
      return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    m_process.closeWriteChannel();
    return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit
           && m_process.exitCode() == 0;
  }

  void kill()
  {
    m_process.kill();
    m_process.waitForFinished(10000);
  }

private:
  void start(const QProcessEnvironment &env, const QString &name)
  {
    m_process.setProcessEnvironment(env);
    m_process.setProgram(name.isEmpty() ? QStringLiteral(VZ_SCRATCH_HOLDER) : name);
    m_process.start();
    QByteArray out;
    while (out.count('\n') < 3 && m_process.waitForReadyRead(10000))
      out += m_process.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n'))
      if (!line.isEmpty())
        m_lines.append(QFile::decodeName(line));
  }

  QProcess m_process;
  QStringList m_lines;
};

// Everything under `path`, each with its mode, sorted; links as links.
QStringList treeOf(const QString &path)
{
  QStringList out;
  QDir dir(path);
  for (const QFileInfo &i : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                              QDir::Name)) {
    struct stat st;
    ::lstat(QFile::encodeName(i.filePath()).constData(), &st);
    out.append(QStringLiteral("%1 %2").arg(i.fileName()).arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
    if (S_ISDIR(st.st_mode))
      for (const QString &below : treeOf(i.filePath()))
        out.append(i.fileName() + QLatin1Char('/') + below);
  }
  return out;
}

bool isMountPoint(const QString &path)
{
  const QByteArray mounts = readBytes(QStringLiteral("/proc/self/mounts"));
  return mounts.contains(' ' + QFile::encodeName(path) + ' ');
}

enum class Leftover { Files, ReadOnlyFolders, LinksOut, NobodysFiles, MountedTmpfs };

} // namespace

Q_DECLARE_METATYPE(Leftover)

class TestScratchFolders : public QObject
{
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_temp;  // the TMPDIR of the small test processes

  QString parent() const { return scratchParent(m_temp->path()); }

private slots:
  void init()
  {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
  }

  void cleanup()
  {
    // A failed row may leave a mount behind: it goes with the row.
    const QString mounted = m_temp->path();
    for (const QByteArray &line : readBytes(QStringLiteral("/proc/self/mounts")).split('\n')) {
      const QString at = QFile::decodeName(line.split(' ').value(1));
      if (at.startsWith(mounted + QLatin1Char('/')))
        ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
    }
    m_temp.reset();
  }

  // The test's own folder is where TMPDIR and Qt's temporary folder point,
  // and a run that ends leaves nothing in the temporary folder.
  void endedRunLeavesNothing()
  {
    {
      Holder run(m_temp->path());
      QVERIFY(run.started());
      const QString expected = parent() + QStringLiteral("/scratchholder.%1").arg(run.pid());
      QCOMPARE(run.folder(), expected);
      QCOMPARE(run.tmpdir(), expected);
      QCOMPARE(run.tempPath(), expected);
      QVERIFY(QFileInfo(expected).isDir());
      QVERIFY(run.end());
    }
    QCOMPARE(QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
  }

  // A program a test starts keeps its files in the test's folder, and leaves
  // the folder to the test when it ends.
  void startedProgramTakesOverFolder()
  {
    QVERIFY(!scratchFolder().isEmpty());
    QCOMPARE(QDir::tempPath(), scratchFolder());
    Holder program(nullptr);
    QVERIFY(program.started());
    QCOMPARE(program.folder(), scratchFolder());
    QCOMPARE(program.tmpdir(), scratchFolder());
    QVERIFY(program.end());
    QVERIFY(QFileInfo(scratchFolder()).isDir());
  }

  void killedRunRemovedByNext_data()
  {
    QTest::addColumn<Leftover>("leftover");
    QTest::newRow("files and folders") << Leftover::Files;
    QTest::newRow("folders without write or any permission") << Leftover::ReadOnlyFolders;
    QTest::newRow("links out of the folder") << Leftover::LinksOut;
    QTest::newRow("nobody's files, made as root") << Leftover::NobodysFiles;
    QTest::newRow("a tmpfs mounted in it") << Leftover::MountedTmpfs;
  }

  void killedRunRemovedByNext()
  {
    QFETCH(Leftover, leftover);
    if ((leftover == Leftover::NobodysFiles || leftover == Leftover::MountedTmpfs) && !isRoot())
      QSKIP("giving files to nobody and mounting a tmpfs need root");
    // What the links point at, outside the folder: it stays as it is.
    const QString outside = m_temp->filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/inner")));
    QVERIFY(writeBytes(outside + QStringLiteral("/kept.txt"), "kept"));
    QVERIFY(writeBytes(outside + QStringLiteral("/inner/kept.txt"), "kept"));
    QVERIFY(setMode(outside + QStringLiteral("/inner"), 0555));
    const QStringList outsideBefore = treeOf(outside);

    Holder killed(m_temp->path());
    QVERIFY(killed.started());
    const QString left = killed.folder();
    const QString in = left + QStringLiteral("/tst_x-AbC123");
    QVERIFY(QDir().mkpath(in + QStringLiteral("/a/b")));
    QVERIFY(writeBytes(in + QStringLiteral("/a/b/P.RVD"), "old"));
    bool mounted = false;
    switch (leftover) {
    case Leftover::Files:
      break;
    case Leftover::ReadOnlyFolders:
      QVERIFY(setMode(in + QStringLiteral("/a/b"), 0555));
      QVERIFY(setMode(in + QStringLiteral("/a"), 0));
      QVERIFY(setMode(in, 0555));
      break;
    case Leftover::LinksOut:
      QVERIFY(QFile::link(outside + QStringLiteral("/kept.txt"), in + QStringLiteral("/to-file")));
      QVERIFY(QFile::link(outside + QStringLiteral("/inner"), in + QStringLiteral("/to-folder")));
      QVERIFY(QFile::link(outside, in + QStringLiteral("/a/b/to-outside")));
      QVERIFY(setMode(in + QStringLiteral("/a/b"), 0555));
      break;
    case Leftover::NobodysFiles:
      for (const char *name : {"/a/b/P.RVD", "/a/b", "/a"})
        QVERIFY(::chown(QFile::encodeName(in + QLatin1String(name)).constData(), NobodyId, NobodyId) == 0);
      QVERIFY(setMode(in + QStringLiteral("/a/b/P.RVD"), 0600));
      QVERIFY(setMode(in + QStringLiteral("/a/b"), 0500));
      QVERIFY(setMode(in + QStringLiteral("/a"), 0700));
      break;
    case Leftover::MountedTmpfs:
      mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                            QStringLiteral("-o"), QStringLiteral("size=64k"),
                                                            QStringLiteral("tmpfs"), in + QStringLiteral("/a/b")})
                == 0;
      if (!mounted)
        QSKIP("a tmpfs could not be mounted here");
      QVERIFY(writeBytes(in + QStringLiteral("/a/b/fill"), "fill"));
      break;
    }
    killed.kill();
    QVERIFY2(QFileInfo(left).isDir(), "a killed run's folder is gone before any other run");

    Holder next(m_temp->path());
    QVERIFY(next.started());
    QVERIFY2(!QFileInfo::exists(left), qPrintable(treeOf(left).join(QLatin1Char('\n'))));
    if (mounted)
      QVERIFY(!isMountPoint(in + QStringLiteral("/a/b")));
    QCOMPARE(treeOf(outside), outsideBefore);
    QCOMPARE(readBytes(outside + QStringLiteral("/inner/kept.txt")), QByteArray("kept"));
    QVERIFY(QFileInfo(next.folder()).isDir());
    QVERIFY(next.end());
    QVERIFY(!QFileInfo::exists(parent()));
  }

  // A run beside this one keeps its folder whatever the next run of the
  // same test does; so does a killed run of another test.
  void othersLeftAlone()
  {
    const QString other = m_temp->filePath(QStringLiteral("tst_other"));
    QVERIFY(QFile::link(QStringLiteral(VZ_SCRATCH_HOLDER), other));
    Holder otherKilled(m_temp->path(), other);
    QVERIFY(otherKilled.started());
    QVERIFY(writeBytes(otherKilled.folder() + QStringLiteral("/P.RVD"), "theirs"));
    otherKilled.kill();

    Holder live(m_temp->path());
    QVERIFY(live.started());
    QVERIFY(writeBytes(live.folder() + QStringLiteral("/P.RVD"), "live"));
    {
      Holder next(m_temp->path());
      QVERIFY(next.started());
      QVERIFY(next.folder() != live.folder());
      QVERIFY(next.end());
    }
    QCOMPARE(readBytes(live.folder() + QStringLiteral("/P.RVD")), QByteArray("live"));
    QCOMPARE(readBytes(otherKilled.folder() + QStringLiteral("/P.RVD")), QByteArray("theirs"));
    QVERIFY(live.end());
    QVERIFY(!QFileInfo::exists(live.folder()));

    // The next run of that test removes its killed run's.
    Holder otherNext(m_temp->path(), other);
    QVERIFY(otherNext.started());
    QVERIFY(!QFileInfo::exists(otherKilled.folder()));
  }

  // A folder still being made, under its hidden name, goes once the number
  // of the process that made it is no process's.
  void halfMadeFolder_data()
  {
    QTest::addColumn<bool>("processGone");
    QTest::newRow("its process gone") << true;
    QTest::newRow("its process alive") << false;
  }

  void halfMadeFolder()
  {
    QFETCH(bool, processGone);
    qint64 pid = QCoreApplication::applicationPid();
    if (processGone) {
      QProcess ended;
      ended.start(QStringLiteral("true"), QStringList());
      QVERIFY(ended.waitForStarted());
      pid = ended.processId();
      QVERIFY(ended.waitForFinished());
    }
    QVERIFY(QDir().mkpath(parent()));
    const QString halfMade = parent() + QStringLiteral("/.scratchholder.%1.new").arg(pid);
    QVERIFY(QDir().mkpath(halfMade + QStringLiteral("/a")));
    QVERIFY(setMode(halfMade, 0555));
    Holder next(m_temp->path());
    QVERIFY(next.started());
    QCOMPARE(QFileInfo::exists(halfMade), !processGone);
    QVERIFY(next.end());
    removeTree(halfMade);
  }
};

QTEST_GUILESS_MAIN(TestScratchFolders)
#include "tst_scratchfolders.moc"
