// The saver's promise, under real faults: a failed save leaves the old file
// byte for byte, on the ordinary path and on the in-place path alike; a save
// removes nothing but its own stale temporaries; a read-only file stays so;
// a link stays a link. And the Turkish reasons it gives.
#include "faulttesting.h"
#include "heldlock.h"
#include "platform/dbftable.h"
#include "platform/fileerror.h"
#include "platform/inplacewrite.h"
#include "platform/savefile.h"
#include "platform/savelock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace vz;
using namespace vz::test;

namespace {

QStringList everyFile(const QString &dir)
{
  QStringList all = QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  all.sort();
  return all;
}

// The name a save of `name` gives its temporary, with `random` for the six
// letters the save draws.
QString temporaryOf(const QString &name, const QString &random)
{
  return QLatin1Char('.') + name + QLatin1Char('.') + random + QStringLiteral(".vzsave");
}

struct stat statusOf(const QString &path)
{
  struct stat st = {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st;
}

mode_t modeOf(const QString &path)
{
  return statusOf(path).st_mode & 07777;
}

bool chownTo(const QString &path, uid_t uid, gid_t gid)
{
  return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// Ends a child: what its work counted, within what an exit status holds.
[[noreturn]] void endWith(int count)
{
  ::_exit(std::min(count, 100));
}

// The exit status of `child`; -1 when it did not end normally (or hung).
int statusOfChild(TestChild &child)
{
  return child.wait().exitCode();
}

// Saves `content` to `path` in a child, as nobody when `asNobody` (the
// answer is `skipped` where the child cannot become nobody), with the fault
// `fault` taken on just before the save.
ChildAnswer saveInChild(const QString &path, const QByteArray &content, bool asNobody,
                        const std::function<void()> &fault = {})
{
  return inChild([&](QString *why, bool *skip) {
    if (asNobody && !becomeNobody()) {
      *skip = true;
      return false;
    }
    if (fault)
      fault();
    return writeFileAtomically(path, content, why);
  });
}


// ---- writes in place killed half-way ----

QStringList asidesIn(const QString &dir)
{
  return QDir(dir).entryList({QStringLiteral("*.vzold")}, QDir::Files | QDir::Hidden | QDir::System);
}

// The saver of a write in place: run as root, the test saves as nobody,
// whom a folder of mode 0555 holds off (root passes every permission);
// run as anyone else, the test saves as itself, with a state home of its
// own that lives as long as the test.
class SaverHome
{
public:
  SaverHome()
  {
    if (isRoot())
      return;
    m_dir = std::make_unique<QTemporaryDir>();
    if (m_dir->isValid()) {
      m_state = QFile::encodeName(m_dir->filePath(QStringLiteral("state")));
      QDir().mkpath(m_dir->filePath(QStringLiteral("state")));
    }
  }
  QByteArray stateHome() const { return isRoot() ? nobodyStateHome() : m_state; }

private:
  std::unique_ptr<QTemporaryDir> m_dir;
  QByteArray m_state;
};

const SaverHome &saverHome()
{
  static const SaverHome home;
  return home;
}

// Makes the calling child the saver: nobody as root, else itself with its
// own state home.
bool becomeSaver()
{
  if (isRoot())
    return becomeNobody();
  const QByteArray state = saverHome().stateHome();
  if (state.isEmpty())
    return false;
  qputenv("XDG_STATE_HOME", state);
  return true;
}

QString saverState()
{
  return QFile::decodeName(saverHome().stateHome()) + QStringLiteral("/Tervolu");
}

QString whyNotSaver()
{
  return isRoot() ? whyNotNobody() : QStringLiteral("no state home could be made in the temporary folder");
}

// `work` run in a child as the saver (skipped where the child cannot become
// it), with a list that gathers what the saver's program tells the user.
ChildAnswer inChildAsSaver(const std::function<bool(QString *text, const QStringList &told)> &work)
{
  return inChild([&work](QString *text, bool *skip) {
    if (!becomeSaver()) {
      *skip = true;
      return false;
    }
    QStringList told;
    setKeptContentNotice([&told](const QString &notice) { told.append(notice); });
    return work(text, told);
  });
}

// Saves `content` to `path` in a child as the saver, with the fault `fault`
// taken on just before the save.
ChildAnswer saveAsSaver(const QString &path, const QByteArray &content, const std::function<void()> &fault = {})
{
  return inChildAsSaver([&](QString *why, const QStringList &) {
    if (fault)
      fault();
    return writeFileAtomically(path, content, why);
  });
}

// What the saver's program kept for good, as paths within its state
// folder: copies of old content, each in the folder of its file's own, and
// records kept whole.
QStringList keptCopies()
{
  QStringList kept;
  QDirIterator it(saverState(), {QStringLiteral("*.eski")}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    kept.append(QDir(saverState()).relativeFilePath(it.next()));
  kept.sort();
  return kept;
}

// Empties the saver's state folder of what earlier cases left there: their
// kept copies, and their asides, which a file of this case could meet again
// by the inode it was given.
void clearSaverState()
{
  for (const QString &name : QDir(saverState()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    if (const QString path = saverState() + QLatin1Char('/') + name; !QFile::remove(path))
      QDir(path).removeRecursively();
}

// Numbered lines of `word` up to `size` bytes: a mix of two such texts shows.
QByteArray textBytes(const char *word, qsizetype size)
{
  QByteArray out;
  for (int line = 1; out.size() < size; ++line)
    out += word + QByteArray(" satır ") + QByteArray::number(line) + "\r\n";
  return out;
}

// A dBASE table of `records` records, as DbfTable writes it.
QByteArray tableBytes(const QTemporaryDir &here, int records, const char *word = "Yem")
{
  const QString path = here.filePath(QStringLiteral("table%1.dbf").arg(records));
  QList<DbfRecord> rows;
  for (int i = 0; i < records; ++i)
    rows.append({false, {QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(i), QString::number(i % 997)}});
  const QList<DbfField> fields{{QStringLiteral("AD"), QLatin1Char('C'), 150, 0},
                               {QStringLiteral("MIKTAR"), QLatin1Char('N'), 10, 0}};
  if (!DbfTable::writeTable(path, fields, rows))
    return QByteArray();
  const QByteArray bytes = readBytes(path);
  QFile::remove(path);
  return bytes;
}

// P.RVD where a save as nobody writes it in place: in a folder nobody may
// not add to; another user's file in a folder nobody may add to, whose
// owner nobody could not give back; or another user's file in a sticky
// folder everyone may add to, which nobody may not replace by a rename.
// Whichever, the old content is kept aside in nobody's own state folder,
// and nowhere else.
struct InPlaceFixture {
  QTemporaryDir here;
  QString folder = here.filePath(QStringLiteral("data"));
  QString path = folder + QStringLiteral("/P.RVD");
  QString skip;

  explicit InPlaceFixture(const QString &place)
  {
    if (!isRoot() && place.startsWith(QLatin1String("another user's file"))) {
      skip = QStringLiteral("another user's file is made as root");
      return;
    }
    setMode(here.path(), 0755);
    QDir().mkdir(folder);
    writeBytes(path, "old");
    clearSaverState();
    if (place.startsWith(QLatin1String("another user's file"))) {
      const Account owner = secondUser();
      if (!owner.found) {
        skip = QStringLiteral("no second user here, and none could be made with useradd");
        return;
      }
      if (place.endsWith(QLatin1String("sticky folder"))) {
        ::chown(QFile::encodeName(path).constData(), owner.uid, owner.gid);
        setMode(path, 0666);
        setMode(folder, 01777);
      } else {
        // The group is nobody's, whose members may not write it as its owner may.
        ::chown(QFile::encodeName(path).constData(), owner.uid, NobodyId);
        setMode(path, 0664);
        setMode(folder, 0777);
      }
    } else {
      setMode(path, 0666);
      setMode(folder, 0555);
    }
  }
  ~InPlaceFixture()
  {
    setMode(folder, 0755);
    clearSaverState();
  }
  InPlaceFixture(const InPlaceFixture &) = delete;
  InPlaceFixture &operator=(const InPlaceFixture &) = delete;
};

// A save by the saver of `content` to `path`, killed right after its
// `step`th change to the disk: the answer is unfinished then.
ChildAnswer killedSave(const QString &path, const QByteArray &content, int step)
{
  return inChildAsSaver([&](QString *why, const QStringList &) {
    killSaveAtStep(step);
    // A table is written as DbfTable writes it, marked while it is half written.
    SaveOptions options;
    options.table = content.startsWith('\x03');
    return writeFileAtomically(path, content, why, options);
  });
}

// What follows a killed save, by the saver: a save of a content longer than
// `limit` under that file-size limit, which is refused and writes nothing of
// its own; an open through DbfTable; the program's start; the read of a
// report. Killed itself right after its `killAt`th change to the disk
// (0: not killed). Answers true where it went as it must, with what the
// user was told of old content kept for good (a line each) as its text.
ChildAnswer recoverAsSaver(const QString &path, const QString &how, qsizetype limit, int killAt = 0)
{
  return inChildAsSaver([&](QString *text, const QStringList &told) {
    killSaveAtStep(killAt);
    bool ok = true;
    if (how == QLatin1String("save")) {
      limitFileSize(limit);
      QString why;
      const bool saved = writeFileAtomically(path, QByteArray(limit + 1, 'x'), &why);
      ok = !saved && why.endsWith(fileErrorReason(EFBIG));
    } else if (how == QLatin1String("open")) {
      DbfTable table;
      table.open(path);  // a text file is no table: only its put-back counts
    } else {
      recoverUnfinishedWrites();
    }
    *text = told.join(QLatin1Char('\n'));
    return ok;
  });
}

} // namespace

class TestSaveFile : public QObject {
  Q_OBJECT

private slots:
  // ---- what a save removes ----

  // Files beside the target are the user's, whatever their names look like;
  // only a temporary of our own shape that no save holds is removed.
  void siblingsSurviveASave_data()
  {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("siblings");
    QTest::newRow("problem") << QStringLiteral("P.RVD")
                             << QStringList{QStringLiteral("P.RVD.backup"), QStringLiteral("P.RVD.yedek1"),
                                            QStringLiteral("P.RVD.202612"), QStringLiteral("P.RVD.a1B2c3"),
                                            QStringLiteral(".P.RVD.a1B2c3"), QStringLiteral("P.RVD.a1B2c3.vzsave"),
                                            QStringLiteral("Q.RVD.a1B2c3")};
    QTest::newRow("reference matrix") << QStringLiteral("MATKUMAD.DBF")
                                      << QStringList{QStringLiteral("MATKUMAD.DBF.backup"),
                                                     QStringLiteral("MATKUMAD.DBF.eski01")};
    QTest::newRow("users table") << QStringLiteral("KULLANICIID.DBF")
                                 << QStringList{QStringLiteral("KULLANICIID.DBF.eski01"),
                                                temporaryOf(QStringLiteral("KULLANICIID.DBF"), QStringLiteral("a1B2c"))};
    QTest::newRow("another file's temporary") << QStringLiteral("P.RVD")
                                              << QStringList{temporaryOf(QStringLiteral("Q.RVD"), QStringLiteral("a1B2c3"))};
  }

  void siblingsSurviveASave()
  {
    QFETCH(QString, target);
    QFETCH(QStringList, siblings);
    QTemporaryDir here;
    const QString path = here.filePath(target);
    QVERIFY(writeBytes(path, "old"));
    for (const QString &s : std::as_const(siblings))
      QVERIFY(writeBytes(here.filePath(s), "the user's own " + s.toUtf8()));
    const QString stale = temporaryOf(target, QStringLiteral("x9Y8z7"));
    QVERIFY(writeBytes(here.filePath(stale), "left by a killed save"));

    QString why;
    QVERIFY2(writeFileAtomically(path, "new", &why), qPrintable(why));
    QCOMPARE(readBytes(path), QByteArray("new"));
    QStringList expected = siblings;
    expected.append(target);
    expected.sort();
    QCOMPARE(everyFile(here.path()), expected);
    for (const QString &s : std::as_const(siblings))
      QCOMPARE(readBytes(here.filePath(s)), "the user's own " + s.toUtf8());
  }

  // Something of our temporaries' shape that is not a plain file (a link to
  // a user's file, a folder) is left alone, and so is the file a link names.
  void onlyPlainTemporariesAreRemoved()
  {
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(writeBytes(here.filePath(QStringLiteral("precious")), "keep me"));
    const QString link = here.filePath(temporaryOf(QStringLiteral("P.RVD"), QStringLiteral("l1n2k3")));
    QVERIFY(QFile::link(QStringLiteral("precious"), link));
    QVERIFY(QDir(here.path()).mkdir(temporaryOf(QStringLiteral("P.RVD"), QStringLiteral("d1r2e3"))));
    QVERIFY(writeFileAtomically(path, "new"));
    QCOMPARE(everyFile(here.path()),
             (QStringList{temporaryOf(QStringLiteral("P.RVD"), QStringLiteral("d1r2e3")),
                          temporaryOf(QStringLiteral("P.RVD"), QStringLiteral("l1n2k3")), QStringLiteral("P.RVD"),
                          QStringLiteral("precious")}));
    QCOMPARE(readBytes(here.filePath(QStringLiteral("precious"))), QByteArray("keep me"));
  }

  // A temporary that another save holds (its lock taken) is that save's work
  // in progress: the clean-up of a second save must not take it.
  void aHeldTemporaryIsLeftToItsSave()
  {
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(writeBytes(path, "old"));
    const QString held = here.filePath(temporaryOf(QStringLiteral("P.RVD"), QStringLiteral("h0LdMe")));
    QVERIFY(writeBytes(held, "half written"));
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QVERIFY(::flock(fd, LOCK_EX) == 0);
    const bool ok = writeFileAtomically(path, "new");
    ::close(fd);
    QVERIFY(ok);
    QCOMPARE(readBytes(held), QByteArray("half written"));
    QVERIFY(writeFileAtomically(path, "newer"));
    QVERIFY(!QFileInfo::exists(held));  // no one holds it now: it is stale
  }

  // Two sessions saving one file at once: every save of both succeeds (none
  // loses its temporary to the other's clean-up) and the file is always one
  // of the two contents, whole.
  void twoSessionsSavingAtOnce()
  {
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(writeBytes(path, "old"));
    const QByteArray a(256 * 1024, 'a');
    const QByteArray b(200 * 1024, 'b');
    // Each session ends with the number of its saves that failed or that
    // read back a cut file.
    const auto session = [&](const QByteArray &content) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        int failed = 0;
        for (int i = 0; i < 150; ++i) {
          const bool saved = writeFileAtomically(path, content);
          const qsizetype now = readBytes(path).size();
          failed += !saved || (now != a.size() && now != b.size());
        }
        ::_exit(std::min(failed, 100));
      }
      return pid;
    };
    TestChild first(session(a));
    TestChild second(session(b));
    QVERIFY(first.pid() > 0 && second.pid() > 0);
    for (TestChild *child : {&first, &second})
      QCOMPARE(child->wait().exitCode(), 0);
    const QByteArray end = readBytes(path);
    QVERIFY(end == a || end == b);
    QCOMPARE(everyFile(here.path()), QStringList{QStringLiteral("P.RVD")});
  }

  // ---- the ordinary path under faults ----

  // A file-size limit fails the save with its reason and leaves the old
  // file as it was, whatever the size.
  void fileSizeLimitKeepsTheOldFile_data()
  {
    QTest::addColumn<int>("size");
    QTest::newRow("1 KiB") << 1024;
    QTest::newRow("12 KiB") << 12 * 1024;
    QTest::newRow("100 KiB") << 100 * 1024;
  }

  void fileSizeLimitKeepsTheOldFile()
  {
    QFETCH(int, size);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    const QByteArray old(300, 'o');
    QVERIFY(writeBytes(path, old));
    const ChildAnswer r = saveInChild(path, QByteArray(size, 'n'), false, [&] { limitFileSize(size / 2); });
    QVERIFY(r.finished);
    QVERIFY(!r.ok);
    QCOMPARE(r.text, fileErrorReason(EFBIG));
    QCOMPARE(readBytes(path), old);
    QCOMPARE(everyFile(here.path()), QStringList{QStringLiteral("P.RVD")});
  }

  void fullDiskKeepsTheOldFile()
  {
    if (!isRoot())
      QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir here;
    const QString mnt = here.filePath(QStringLiteral("mnt"));
    SmallTmpfs fs(mnt, 64);
    if (!fs.isMounted())
      QSKIP("a tmpfs could not be mounted here");
    const QString path = mnt + QStringLiteral("/P.RVD");
    const QByteArray old(8 * 1024, 'o');
    QVERIFY(writeBytes(path, old));
    QVERIFY(fillUp(mnt));
    for (const int size : {1024, 12 * 1024, 100 * 1024}) {
      QString why;
      QVERIFY(!writeFileAtomically(path, QByteArray(size, 'n'), &why));
      QCOMPARE(why, fileErrorReason(ENOSPC));
      QCOMPARE(readBytes(path), old);
    }
    QCOMPARE(everyFile(mnt), (QStringList{QStringLiteral("P.RVD"), QStringLiteral("fill")}));
  }

  // ---- the in-place path: a folder that takes no new files ----

  // The save runs in a folder the saver may not add to, on a file he may
  // write: it is written in place. Root passes every permission, so run as
  // root the saver is nobody; run as anyone else, the user himself, in a
  // folder of his own at mode 0555.
  void unwritableFolderIsWrittenInPlace_data()
  {
    QTest::addColumn<int>("size");
    QTest::newRow("shorter") << 100;
    QTest::newRow("longer") << 9000;
    QTest::newRow("emptied") << 0;
  }

  void unwritableFolderIsWrittenInPlace()
  {
    QFETCH(int, size);
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(writeBytes(path, QByteArray(5000, 'o')));
    QVERIFY(setMode(path, 0666));
    QVERIFY(setMode(here.path(), 0555));
    const ChildAnswer r = saveAsSaver(path, QByteArray(size, 'n'));
    QVERIFY(setMode(here.path(), 0755));
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(path), QByteArray(size, 'n'));
    QCOMPARE(modeOf(path), mode_t(0666));
    QCOMPARE(everyFile(here.path()), QStringList{QStringLiteral("P.RVD")});
  }

  // The same in-place save under a file-size limit and on a full disk: the
  // new size is reserved before a byte changes, so the save fails with its
  // reason and the file keeps its old bytes and length. On a full disk a
  // shorter content needs no new room and is written (the old content is
  // kept aside in the saver's state folder, on another disk).
  // A limit below the old file's size leaves no room to keep the old content
  // aside first: the save is refused before anything changes.
  void inPlaceFaultKeepsTheOldFile_data()
  {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("oldSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("limit");  // -1: halfway between the sizes
    QTest::addColumn<bool>("written");
    QTest::newRow("size limit, longer") << QStringLiteral("limit") << 8000 << 12000 << -1 << false;
    QTest::newRow("size limit, far longer") << QStringLiteral("limit") << 300 << 100 * 1024 << -1 << false;
    QTest::newRow("size limit, shorter") << QStringLiteral("limit") << 8000 << 1000 << 12000 << true;
    QTest::newRow("size limit below the old size, shorter") << QStringLiteral("limit") << 8000 << 1000 << -1 << false;
    QTest::newRow("size limit below both sizes") << QStringLiteral("limit") << 8000 << 6000 << 5000 << false;
    QTest::newRow("full disk, longer") << QStringLiteral("full") << 8000 << 30000 << -1 << false;
    QTest::newRow("full disk, far longer") << QStringLiteral("full") << 300 << 100 * 1024 << -1 << false;
    QTest::newRow("full disk, shorter") << QStringLiteral("full") << 8000 << 1000 << -1 << true;
  }

  void inPlaceFaultKeepsTheOldFile()
  {
    QFETCH(QString, fault);
    QFETCH(int, oldSize);
    QFETCH(int, newSize);
    QFETCH(int, limit);
    QFETCH(bool, written);
    if (fault == QLatin1String("full") && !isRoot())
      QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<SmallTmpfs> fs;
    if (fault == QLatin1String("full")) {
      fs = std::make_unique<SmallTmpfs>(folder, 64);
      if (!fs->isMounted())
        QSKIP("a tmpfs could not be mounted here");
    }
    const QString path = folder + QStringLiteral("/P.RVD");
    QByteArray old(oldSize, 'o');
    for (int i = 0; i < oldSize; i += 97)
      old[i] = char('A' + i % 26);
    QVERIFY(writeBytes(path, old));
    QVERIFY(setMode(path, 0666));
    if (fault == QLatin1String("full"))
      QVERIFY(fillUp(folder));
    QVERIFY(setMode(folder, 0555));
    const ChildAnswer r = saveAsSaver(path, QByteArray(newSize, 'n'), [&] {
      if (fault == QLatin1String("limit"))
        limitFileSize(limit >= 0 ? limit : oldSize + (newSize - oldSize) / 2);
    });
    QVERIFY(setMode(folder, 0755));
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QCOMPARE(r.ok, written);
    if (written) {
      QCOMPARE(readBytes(path), QByteArray(newSize, 'n'));
    } else {
      // Refused before anything changed, as early as keeping the old content aside.
      QVERIFY2(r.text.endsWith(fileErrorReason(fault == QLatin1String("limit") ? EFBIG : ENOSPC)), qPrintable(r.text));
      QCOMPARE(readBytes(path), old);
    }
    QVERIFY(!everyFile(folder).join(QLatin1Char(' ')).contains(QLatin1String("vzsave")));
  }

  // ---- a write in place killed half-way ----

  // A save as nobody writes in place, keeping the old content aside in its
  // own state folder, and is killed right after each of its changes to the
  // disk in turn. Whatever put back follows (the next save of the file,
  // which fails here under a file-size limit and so writes nothing of its
  // own; the next open through DbfTable; the program's start), the file is
  // then the old one or the new one, never a mix, no aside is left and
  // nothing is kept or told: the file was ours to put back.
  void killedInPlaceWriteLeavesOldOrNew_data()
  {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("recovery");
    for (const char *place : {"folder takes no new file", "another user's file",
                              "another user's file in a sticky folder"})
      for (const char *content : {"shorter text", "longer text", "shorter table", "longer table"})
        for (const char *recovery : {"save", "open", "start"})
          QTest::addRow("%s, %s, put back at the next %s", place, content, recovery)
              << QString::fromLatin1(place) << QString::fromLatin1(content) << QString::fromLatin1(recovery);
  }

  void killedInPlaceWriteLeavesOldOrNew()
  {
    QFETCH(QString, place);
    QFETCH(QString, content);
    QFETCH(QString, recovery);
    const InPlaceFixture fx(place);
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const bool table = content.endsWith(QLatin1String("table"));
    const bool longer = content.startsWith(QLatin1String("longer"));
    const QByteArray old = table ? tableBytes(fx.here, 700) : textBytes("eski", 150 * 1024);
    const QByteArray fresh = table ? tableBytes(fx.here, longer ? 1100 : 450, "Ot")
                                   : textBytes("yeni", longer ? 210 * 1024 : 100 * 1024);
    QVERIFY(!old.isEmpty() && !fresh.isEmpty());

    int killed = 0;
    for (int step = 1; step < 100; ++step) {
      QVERIFY(writeBytes(fx.path, old));
      const ChildAnswer save = killedSave(fx.path, fresh, step);
      if (save.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      if (save.finished) {
        QVERIFY2(save.ok, qPrintable(save.text));
        QCOMPARE(readBytes(fx.path), fresh);
        break;
      }
      ++killed;
      // A table cut short says so to every reader until it is put back.
      if (const QByteArray cut = readBytes(fx.path); table && cut != old && cut != fresh)
        QVERIFY2(DbfTable::halfWritten(cut), qPrintable(QStringLiteral("killed after step %1").arg(step)));
      const ChildAnswer r = recoverAsSaver(fx.path, recovery, std::max(old.size(), fresh.size()));
      QVERIFY(r.finished);
      QVERIFY2(r.ok, qPrintable(r.text));
      QCOMPARE(r.text, QString());
      const QByteArray now = readBytes(fx.path);
      QVERIFY2(now == old || now == fresh, qPrintable(QStringLiteral("killed after step %1: %2 bytes, neither old nor new")
                                                          .arg(step)
                                                          .arg(now.size())));
      QCOMPARE(asidesIn(fx.folder) + asidesIn(saverState()), QStringList());
      QCOMPARE(keptCopies(), QStringList());
    }
    QVERIFY(killed > 5);  // the aside, the reservation, each piece of the content...
    QCOMPARE(everyFile(fx.folder), QStringList{QStringLiteral("P.RVD")});
  }

  // The put-back itself killed after each of its changes to the disk in
  // turn, of a write killed after each of its own: the next look finishes
  // it, and the file is the old one or the new one. The put-back marks in
  // the aside that it began, so that what it leaves (the old content's
  // beginning over the new one's) is known for its own.
  void putBackKilledAtEachStepLeavesOldOrNew_data()
  {
    QTest::addColumn<QString>("content");
    QTest::newRow("shorter text") << QStringLiteral("shorter text");
    QTest::newRow("longer text") << QStringLiteral("longer text");
    QTest::newRow("longer text, not at a page's end") << QStringLiteral("odd text");
    QTest::newRow("shorter table") << QStringLiteral("shorter table");
    QTest::newRow("longer table") << QStringLiteral("longer table");
  }

  void putBackKilledAtEachStepLeavesOldOrNew()
  {
    QFETCH(QString, content);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const bool table = content.endsWith(QLatin1String("table"));
    const QByteArray old = table ? tableBytes(fx.here, 700) : textBytes("eski", 100000);
    const QByteArray fresh = table ? tableBytes(fx.here, content.startsWith(QLatin1String("longer")) ? 1100 : 450, "Ot")
                             : content.startsWith(QLatin1String("shorter")) ? textBytes("yeni", 70000)
                             : content.startsWith(QLatin1String("odd"))     ? textBytes("yeni", 200001)
                                                                            : textBytes("yeni", 200000);
    const qsizetype limit = std::max(old.size(), fresh.size());
    int putBacksKilled = 0;
    for (int step = 1; step < 100; ++step) {
      bool writeFinished = false;
      for (int backStep = 1; backStep < 100; ++backStep) {
        QVERIFY(writeBytes(fx.path, old));
        const ChildAnswer save = killedSave(fx.path, fresh, step);
        if (save.skipped)
          QSKIP(qPrintable(whyNotSaver()));
        if (save.finished) {
          writeFinished = true;
          break;
        }
        const QByteArray cut = readBytes(fx.path);
        const ChildAnswer back = recoverAsSaver(fx.path, QStringLiteral("open"), limit, backStep);
        const ChildAnswer again = recoverAsSaver(fx.path, QStringLiteral("start"), limit);
        QVERIFY(again.finished && again.ok);
        QCOMPARE(again.text, QString());
        const QByteArray now = readBytes(fx.path);
        QVERIFY2(now == old || now == fresh,
                 qPrintable(QStringLiteral("write killed after step %1, its put-back after step %2: %3 bytes, "
                                           "neither old nor new")
                                .arg(step)
                                .arg(backStep)
                                .arg(now.size())));
        QCOMPARE(asidesIn(saverState()), QStringList());
        QCOMPARE(keptCopies(), QStringList());
        if (back.finished)
          break;
        if (cut != old && cut != fresh)
          ++putBacksKilled;
      }
      if (writeFinished)
        break;
    }
    QVERIFY(putBacksKilled > 5);
  }

  // A write in place whose own disk fails it (a sync refused, at each of
  // its syncs in turn) puts the old content back at once, and killed at any
  // step of that, too, the next look finishes it: the file is the old one
  // or the new one, nothing is kept as a copy, nothing told. The record
  // says that the put-back began before its first byte goes in; a file the
  // write made shorter first gets the old content's end back, so that no
  // state of the put-back is shorter than the old content.
  void aFailedWritePutsBackEvenWhenKilled_data()
  {
    QTest::addColumn<QString>("content");
    for (const char *content : {"shorter text", "longer text", "shorter table", "longer table"})
      QTest::newRow(content) << QString::fromLatin1(content);
  }

  void aFailedWritePutsBackEvenWhenKilled()
  {
    QFETCH(QString, content);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const bool table = content.endsWith(QLatin1String("table"));
    const bool longer = content.startsWith(QLatin1String("longer"));
    const QByteArray old = table ? tableBytes(fx.here, 700) : textBytes("eski", 150 * 1024);
    const QByteArray fresh = table ? tableBytes(fx.here, longer ? 1100 : 450, "Ot")
                                   : textBytes("yeni", longer ? 210 * 1024 : 30 * 1024);
    const qsizetype limit = std::max(old.size(), fresh.size());
    int failed = 0, killed = 0;
    bool syncsOver = false;
    for (int sync = 1; sync < 20 && !syncsOver; ++sync) {
      for (int kill = 1; kill < 200; ++kill) {
        QVERIFY(writeBytes(fx.path, old));
        const ChildAnswer save = inChildAsSaver([&](QString *why, const QStringList &) {
          failSaveSyncAtStep(sync);
          killSaveAtStep(kill);
          SaveOptions options;
          options.table = table;
          return writeFileAtomically(fx.path, fresh, why, options);
        });
        if (save.skipped)
          QSKIP(qPrintable(whyNotSaver()));
        const QString where = QStringLiteral("sync %1 failed, killed after step %2").arg(sync).arg(kill);
        if (save.finished) {
          // Ran to its end: written whole, or refused with the old file put back.
          QVERIFY2(readBytes(fx.path) == (save.ok ? fresh : old), qPrintable(where));
          QCOMPARE(asidesIn(saverState()), QStringList());
          syncsOver = save.ok;
          failed += !save.ok;
          break;
        }
        ++killed;
        const ChildAnswer r = recoverAsSaver(fx.path, QStringLiteral("start"), limit);
        QVERIFY(r.finished && r.ok);
        QVERIFY2(r.text.isEmpty(), qPrintable(where + QStringLiteral(": told ") + r.text));
        const QByteArray now = readBytes(fx.path);
        QVERIFY2(now == old || now == fresh, qPrintable(where));
        QCOMPARE(asidesIn(saverState()), QStringList());
        QCOMPARE(keptCopies(), QStringList());
      }
    }
    QVERIFY(syncsOver);
    QVERIFY(failed >= 2);
    QVERIFY(killed > 10);
  }

  // A file whose owner changed since a write of ours was cut short is not
  // written into, though it is the same file: its old content is kept as a
  // copy, and the user told.
  void aFileWhoseOwnerChangedIsNotWrittenInto()
  {
    if (!isRoot())
      QSKIP("a file's owner is changed by root only");
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000);
    QVERIFY(writeBytes(fx.path, old));
    const ChildAnswer save = killedSave(fx.path, textBytes("yeni", 50000), 5);
    if (save.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!save.finished);
    const QByteArray cut = readBytes(fx.path);
    QVERIFY(chownTo(fx.path, NobodyId, NobodyId));
    const ChildAnswer r = recoverAsSaver(fx.path, QStringLiteral("open"), 200000);
    QVERIFY(r.finished && r.ok);
    QCOMPARE(readBytes(fx.path), cut);
    QCOMPARE(keptCopies().size(), 1);
    QCOMPARE(readBytes(saverState() + QLatin1Char('/') + keptCopies().first()), old);
    QVERIFY2(r.text.contains(fx.path) && r.text.contains(keptCopies().first()), qPrintable(r.text));
  }

  // Another program changed the file between the write's read of it and
  // the moment it begins to write: the record holds the content the write
  // replaces, not what was read before, so that killed at any step after,
  // the write is put back to that content, or is whole.
  void aChangeBeforeTheWriteBeginsIsWhatIsKept()
  {
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000), fresh = textBytes("yeni", 30000);
    QByteArray theirs = old;
    theirs.replace(90000, 5, "SONRA");
    int killed = 0;
    for (int kill = 1; kill < 40; ++kill) {
      QVERIFY(writeBytes(fx.path, old));
      const ChildAnswer save = inChildAsSaver([&](QString *why, const QStringList &) {
        // The record made and synced, the file not touched yet.
        atSaveStep(3, [&] {
          writeBytes(fx.path, theirs);
          killSaveAtStep(kill);
        });
        return writeFileAtomically(fx.path, fresh, why);
      });
      if (save.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      if (save.finished) {
        QVERIFY2(save.ok, qPrintable(save.text));
        QCOMPARE(readBytes(fx.path), fresh);
        break;
      }
      ++killed;
      const ChildAnswer r = recoverAsSaver(fx.path, QStringLiteral("start"), 200000);
      QVERIFY(r.finished && r.ok);
      QVERIFY2(r.text.isEmpty(), qPrintable(QStringLiteral("killed after step %1: told %2").arg(kill).arg(r.text)));
      const QByteArray now = readBytes(fx.path);
      QVERIFY2(now == theirs || now == fresh, qPrintable(QStringLiteral("killed after step %1").arg(kill)));
      QCOMPARE(keptCopies(), QStringList());
    }
    QVERIFY(killed > 3);
  }

  // Whatever writes the file after a write of ours was cut short is never
  // undone: neither another program's in-place write of part of the old
  // text nor a save that renamed a new file over it. The old content is
  // kept as a plain copy in the user's state folder, and the user is told,
  // once, which file it was and where the copy is.
  void laterWriteIsNeverUndone_data()
  {
    QTest::addColumn<int>("killAt");
    QTest::addColumn<int>("backKilledAt");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("recovery");
    // Step 3: the aside is synced, the file not touched yet; step 5: its
    // only piece written, the length not set yet (the new content's
    // beginning over the old content). A put-back killed after its step 3
    // wrote all of the old content again, its length not set yet either.
    for (const int killAt : {3, 5})
      for (const int backKilledAt : {0, 3})
        for (const char *later :
             {"cut to a prefix of the old text", "rewritten with a prefix of the old text",
              "rewritten with other text", "rewritten with other text of the old length", "renamed over",
              "renamed over with the new content", "replaced by a copy of what the cut left"})
          for (const char *recovery : {"save", "open", "start"})
            // What the cut left is a mix only where the write began and
            // its put-back did not end.
            if ((killAt == 5 || backKilledAt == 0)
                && (std::strcmp(later, "replaced by a copy of what the cut left") != 0
                    || (killAt == 5 && backKilledAt == 0)))
              QTest::addRow("killed after step %d, put-back killed after step %d, %s, then the next %s", killAt,
                            backKilledAt, later, recovery)
                  << killAt << backKilledAt << QString::fromLatin1(later) << QString::fromLatin1(recovery);
  }

  void laterWriteIsNeverUndone()
  {
    QFETCH(int, killAt);
    QFETCH(int, backKilledAt);
    QFETCH(QString, later);
    QFETCH(QString, recovery);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000), fresh = textBytes("yeni", 2000);
    QVERIFY(writeBytes(fx.path, old));
    const ChildAnswer save = killedSave(fx.path, fresh, killAt);
    if (save.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!save.finished);
    if (backKilledAt > 0) {
      QVERIFY(!recoverAsSaver(fx.path, QStringLiteral("open"), old.size(), backKilledAt).finished);
      QCOMPARE(readBytes(fx.path), old);  // all of it back, the record not removed yet
    }
    QByteArray theirs;
    if (later == QLatin1String("cut to a prefix of the old text")) {
      QVERIFY(::truncate(QFile::encodeName(fx.path).constData(), 60000) == 0);
      theirs = readBytes(fx.path);
    } else if (later == QLatin1String("rewritten with a prefix of the old text")) {
      theirs = old.left(old.lastIndexOf("\r\n", 60000) + 2);
      QVERIFY(writeBytes(fx.path, theirs));
    } else if (later == QLatin1String("rewritten with other text")) {
      theirs = textBytes("sonra", 60000);
      QVERIFY(writeBytes(fx.path, theirs));
    } else if (later == QLatin1String("rewritten with other text of the old length")) {
      theirs = textBytes("sonra", old.size()).left(old.size());
      QVERIFY(writeBytes(fx.path, theirs));
    } else {
      // A file of the same content, but another one: nothing of ours may
      // be written into it.
      theirs = later == QLatin1String("renamed over")                        ? textBytes("sonra", 60000)
               : later == QLatin1String("renamed over with the new content") ? fresh
                                                                             : readBytes(fx.path);
      const QString renamed = fx.here.filePath(QStringLiteral("theirs"));
      QVERIFY(writeBytes(renamed, theirs));
      QVERIFY(setMode(renamed, 0666));
      // Another program of the owner's, who may open the folder for it.
      QVERIFY(setMode(fx.folder, 0755));
      QVERIFY(::rename(QFile::encodeName(renamed).constData(), QFile::encodeName(fx.path).constData()) == 0);
      QVERIFY(setMode(fx.folder, 0555));
    }
    const ChildAnswer r = recoverAsSaver(fx.path, recovery, old.size());
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(fx.path), theirs);
    // A save or an open finds the aside of the file it holds; that of a file
    // renamed over since is found at the start, which looks at every one.
    const ChildAnswer start = recoverAsSaver(fx.path, QStringLiteral("start"), old.size());
    QVERIFY(start.finished && start.ok);
    QCOMPARE(readBytes(fx.path), theirs);
    const QString told = r.text + start.text;
    QCOMPARE(told.count(QLatin1Char('\n')), 0);  // once
    QCOMPARE(asidesIn(saverState()), QStringList());
    const QStringList kept = keptCopies();
    QCOMPARE(kept.size(), 1);
    QVERIFY(QFileInfo(kept.first()).fileName().startsWith(QLatin1String("P.RVD.")));
    QCOMPARE(readBytes(saverState() + QLatin1Char('/') + kept.first()), old);
    QVERIFY2(told.contains(fx.path) && told.contains(saverState() + QLatin1Char('/') + kept.first()), qPrintable(told));
    // Told once: a later look says nothing more.
    const ChildAnswer afterwards = recoverAsSaver(fx.path, QStringLiteral("start"), old.size());
    QVERIFY(afterwards.finished && afterwards.ok);
    QCOMPARE(afterwards.text, QString());
  }

  // Another user of a shared folder cannot make the program read, write,
  // hide or grow anything by the files he leaves beside ours: a file of the
  // shape the program once kept old content in (naming our file, its device
  // and inode, and holding "old content" of his), a huge sparse one of such
  // a name, names of the saver's own letters taken before, or an aside
  // whose path runs through a folder he swaps with a link meanwhile. A
  // write of ours cut short is put back from our own state folder as ever,
  // and his files stay as he left them.
  void filesOthersLeaveBesideAreNeverRead_data()
  {
    QTest::addColumn<QString>("planted");
    QTest::newRow("an aside of the old shape naming the file") << QStringLiteral("old shape");
    QTest::newRow("a 64 GiB sparse file of an aside's name") << QStringLiteral("huge");
    QTest::newRow("the saver's own letters taken") << QStringLiteral("squatted");
    QTest::newRow("an aside naming the file through a folder swapped meanwhile") << QStringLiteral("swapped");
  }

  void filesOthersLeaveBesideAreNeverRead()
  {
    QFETCH(QString, planted);
    const InPlaceFixture fx(QStringLiteral("another user's file in a sticky folder"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const Account other = secondUser();
    const QByteArray old = textBytes("eski", 100000), fresh = textBytes("yeni", 30000);
    const QByteArray theirs = textBytes("ZARARLI", 100000);
    QVERIFY(writeBytes(fx.path, old));
    const struct stat st = statusOf(fx.path);
    const QByteArray encoded = QFile::encodeName(QFileInfo(fx.path).absoluteFilePath());
    const auto plantedAside = [&](const QByteArray &target) {
      const auto hash = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
      };
      QByteArray pages;
      for (qsizetype at = 0; at < fresh.size(); at += 4096)
        pages += hash(fresh.mid(at, 4096)).first(8).toHex();
      return "Vesk_Zyr: yarida kalan bir yazmanin eski icerigi, 1\n" + target.toPercentEncoding("/") + '\n'
             + QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
             + QByteArray::number(theirs.size()) + ' ' + QByteArray::number(fresh.size()) + '\n'
             + hash(theirs).toHex() + '\n' + pages + '\n' + theirs;
    };
    QStringList plantedFiles;
    const auto plant = [&](const QString &name, const QByteArray &bytes) {
      const QString path = fx.folder + QLatin1Char('/') + name;
      QVERIFY(writeBytes(path, bytes));
      QVERIFY(chownTo(path, other.uid, other.gid));
      QVERIFY(setMode(path, 0644));
      plantedFiles.append(path);
    };
    // The saver's own six letters, which the program draws from nobody's id.
    QString own;
    for (quint64 id = NobodyId; own.size() < 6; id /= 62)
      own.prepend(QLatin1Char("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"[id % 62]));
    std::atomic<bool> swapping{false};
    std::thread swapper;
    const auto stop = [&] {
      swapping = false;
      if (swapper.joinable())
        swapper.join();
    };
    const auto stopSwapping = qScopeGuard(stop);
    const QString swapped = fx.here.filePath(QStringLiteral("his"));
    if (planted == QLatin1String("old shape")) {
      plant(QStringLiteral(".P.RVD.XyZ123.vzold"), plantedAside(encoded));
    } else if (planted == QLatin1String("huge")) {
      plant(QStringLiteral(".P.RVD.Big001.vzold"), QByteArray());
      QVERIFY(::truncate(QFile::encodeName(plantedFiles.last()).constData(), off_t(64) << 30) == 0);
    } else if (planted == QLatin1String("squatted")) {
      for (const char *suffix : {".vzold", ".vzsave"})
        plant(QStringLiteral(".P.RVD.") + own + QLatin1String(suffix), "his");
    } else {
      // His folder, swapped all the while with a link to the shared one.
      QVERIFY(QDir().mkdir(swapped));
      QVERIFY(writeBytes(swapped + QStringLiteral("/P.RVD"), "his own"));
      QVERIFY(chownTo(swapped, other.uid, other.gid) && chownTo(swapped + QStringLiteral("/P.RVD"), other.uid, other.gid));
      plant(QStringLiteral(".P.RVD.Swap01.vzold"), plantedAside(QFile::encodeName(swapped) + "/P.RVD"));
      const QByteArray his = QFile::encodeName(swapped), away = his + ".away",
                       shared = QFile::encodeName(fx.folder);
      swapping = true;
      swapper = std::thread([&swapping, his, away, shared] {
        while (swapping) {
          ::rename(his.constData(), away.constData());
          ::symlink(shared.constData(), his.constData());
          std::this_thread::yield();
          ::unlink(his.constData());
          ::rename(away.constData(), his.constData());
        }
      });
    }
    QMap<QString, QByteArray> before;
    for (const QString &path : plantedFiles)
      before[path] = planted == QLatin1String("huge") ? QByteArray() : readBytes(path);

    // A write of ours cut short with all of that around it, and every look
    // that follows: each open, save and start puts it back from our own
    // aside and reads none of his.
    const ChildAnswer save = killedSave(fx.path, fresh, 5);
    if (save.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!save.finished);
    for (int round = 0; round < 12; ++round) {
      const ChildAnswer r = recoverAsSaver(fx.path, QStringList{QStringLiteral("open"), QStringLiteral("save"),
                                                                 QStringLiteral("start")}[round % 3],
                                            200000);
      QVERIFY(r.finished && r.ok);
      QCOMPARE(readBytes(fx.path), old);
    }
    const ChildAnswer saved = saveInChild(fx.path, fresh, true);
    stop();
    QVERIFY(saved.finished && saved.ok);
    QCOMPARE(readBytes(fx.path), fresh);
    for (const QString &path : plantedFiles) {
      QCOMPARE(statusOf(path).st_uid, other.uid);
      if (planted == QLatin1String("huge"))
        QCOMPARE(qint64(statusOf(path).st_size), qint64(64) << 30);
      else
        QCOMPARE(readBytes(path), before.value(path));
    }
    if (planted == QLatin1String("swapped"))
      QCOMPARE(readBytes(swapped + QStringLiteral("/P.RVD")), QByteArray("his own"));
    QCOMPARE(asidesIn(saverState()), QStringList());
  }

  // What a cut write leaves of the old content is its writer's alone: kept
  // only in his state folder, a folder of his that no one else may enter,
  // never beside the file, where in a shared folder it would outlive his
  // own saves and his removal of the file, and stay readable to others
  // after he has made the file his alone.
  void oldContentStaysTheWritersAlone_data()
  {
    QTest::addColumn<QString>("place");
    for (const char *place : {"folder takes no new file", "another user's file",
                              "another user's file in a sticky folder"})
      QTest::newRow(place) << QString::fromLatin1(place);
  }

  void oldContentStaysTheWritersAlone()
  {
    QFETCH(QString, place);
    const InPlaceFixture fx(place);
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    // Cut once it has begun to change the file (later where the save first
    // tried a temporary beside it).
    const QByteArray old = textBytes("eski", 100000);
    QVERIFY(writeBytes(fx.path, old));
    for (int step = 5; readBytes(fx.path) == old && step < 20; ++step) {
      const ChildAnswer save = killedSave(fx.path, textBytes("yeni", 50000), step);
      if (save.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      QVERIFY(!save.finished);
    }
    QVERIFY(readBytes(fx.path) != old);
    QCOMPARE(everyFile(fx.folder), QStringList{QStringLiteral("P.RVD")});
    const QStringList asides = asidesIn(saverState());
    QCOMPARE(asides.size(), 1);
    QCOMPARE(statusOf(saverState()).st_uid, isRoot() ? NobodyId : ::geteuid());
    QCOMPARE(modeOf(saverState()), mode_t(0700));
    QCOMPARE(modeOf(saverState() + QLatin1Char('/') + asides.first()), mode_t(0600));
    const ChildAnswer r = recoverAsSaver(fx.path, QStringLiteral("start"), 200000);
    QVERIFY(r.finished && r.ok);
    QCOMPARE(asidesIn(saverState()), QStringList());
  }

  // What a file holds against a write in place of it: only a state that
  // write, or a put-back of it, passes through is ever taken for one; a
  // file of the old length, or cut to part of the old text, that holds
  // anything else was written by someone else since.
  void classifyTellsOursFromOthers_data()
  {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("fresh");
    QTest::addColumn<bool>("puttingBack");
    QTest::addColumn<int>("found");
    const int old = int(inplace::Found::Old), fresh = int(inplace::Found::New), mixed = int(inplace::Found::Mixed),
              other = int(inplace::Found::Other);
    struct Row {
      const char *name, *file, *fresh;
      bool back;
      int found;
    };
    // The old content is "abcdefghij" throughout.
    const Row rows[] = {
        {"same length: old", "abcdefghij", "ABCDEFGHIJ", false, old},
        {"same length: new", "ABCDEFGHIJ", "ABCDEFGHIJ", false, fresh},
        {"same length: written part way", "ABCdefghij", "ABCDEFGHIJ", false, mixed},
        {"same length: a byte of someone else's", "ABCxefghij", "ABCDEFGHIJ", false, other},
        {"same length: put back part way", "abcDEfghij", "ABCDEFGHIJ", true, mixed},
        {"same length: put back part way, read as a write", "abcDEfghij", "ABCDEFGHIJ", false, other},
        {"same length: other text", "zzzzzzzzzz", "ABCDEFGHIJ", true, other},
        {"shorter: written part way", "ABCdefghij", "ABCDE", false, mixed},
        {"shorter: written whole, the length not set", "ABCDEfghij", "ABCDE", false, mixed},
        {"shorter: new", "ABCDE", "ABCDE", true, fresh},
        {"shorter: put back part way", "abCDEfghij", "ABCDE", true, mixed},
        {"shorter: cut to part of the old text", "abcdefg", "ABCDE", false, other},
        {"shorter: cut to part of the old text, putting back", "abcdefg", "ABCDE", true, other},
        {"shorter: the new content and part of the old one", "ABCDEfg", "ABCDE", true, other},
        {"longer: grown past the old length", "ABCDEFGHIJKL", "ABCDEFGHIJKLMNO", false, mixed},
        {"longer: grown by someone else's", "ABCDEFGHIJKLXY", "ABCDEFGHIJKLMNO", false, other},
        {"longer: put back part way", "abcdeFGHIJKL", "ABCDEFGHIJKLMNO", true, mixed},
        {"longer: put back part way, read as a write", "abcdeFGHIJKL", "ABCDEFGHIJKLMNO", false, other},
        {"longer: all the old text back, the length not set", "abcdefghijKL", "ABCDEFGHIJKLMNO", true, mixed},
        {"longer: old text and someone else's", "abcdefghijXY", "ABCDEFGHIJKLMNO", true, other},
        {"emptied by someone", "", "ABCDE", true, other},
    };
    for (const Row &row : rows)
      QTest::newRow(row.name) << QByteArray(row.file) << QByteArray(row.fresh) << row.back << row.found;
  }

  void classifyTellsOursFromOthers()
  {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, fresh);
    QFETCH(bool, puttingBack);
    QFETCH(int, found);
    QCOMPARE(int(inplace::classify(file, "abcdefghij", fresh, puttingBack)), found);
  }

  // The look that keeps old content as a copy, killed after each of its
  // changes to the disk: the next look finishes it. One whole copy in the
  // end, never a second one nor an empty one, no temporary of it left, and
  // the user told of it at least once, by one look or the other.
  void keepingACopyKilledAtEachStep()
  {
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000), theirs = textBytes("sonra", 60000);
    const QString log = fx.here.filePath(QStringLiteral("told"));
    int killed = 0;
    for (int step = 1; step < 20; ++step) {
      clearSaverState();
      QVERIFY(writeBytes(log, QByteArray()) && setMode(log, 0666));
      QVERIFY(writeBytes(fx.path, old));
      const ChildAnswer cut = killedSave(fx.path, textBytes("yeni", 2000), 5);
      if (cut.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      QVERIFY(!cut.finished);
      QVERIFY(writeBytes(fx.path, theirs));
      // Each look writes what it tells to the log as it tells it.
      const auto look = [&](int killAt) {
        return inChildAsSaver([&](QString *, const QStringList &) {
          setKeptContentNotice([&log](const QString &notice) {
            QFile out(log);
            if (out.open(QIODevice::Append))
              out.write(notice.toUtf8() + '\n');
          });
          killSaveAtStep(killAt);
          recoverUnfinishedWrites();
          return true;
        });
      };
      const ChildAnswer first = look(step);
      QVERIFY(look(0).finished);
      QCOMPARE(readBytes(fx.path), theirs);
      QCOMPARE(asidesIn(saverState()), QStringList());
      const QStringList kept = keptCopies();
      QCOMPARE(kept.size(), 1);
      QCOMPARE(readBytes(saverState() + QLatin1Char('/') + kept.first()), old);
      QDirIterator temporaries(saverState(), {QStringLiteral("*.vzsave")}, QDir::Files | QDir::Hidden,
                               QDirIterator::Subdirectories);
      QVERIFY2(!temporaries.hasNext(), qPrintable(temporaries.hasNext() ? temporaries.next() : QString()));
      const QString told = QString::fromUtf8(readBytes(log));
      QVERIFY2(told.contains(saverState() + QLatin1Char('/') + kept.first()),
               qPrintable(QStringLiteral("killed after step %1: told \"%2\"").arg(step).arg(told)));
      if (first.finished)
        break;
      ++killed;
    }
    QVERIFY(killed >= 2);
  }

  // A record of old content that cannot be trusted or read (restored from
  // a back-up with other permission bits, a header byte damaged, a link or
  // a folder in its place) never blocks the next save: it is kept as a
  // named copy, the user is told where, and the save goes through.
  void untrustedRecordNeverBlocksASave_data()
  {
    QTest::addColumn<QString>("record");
    QTest::newRow("mode 0640") << QStringLiteral("mode");
    QTest::newRow("a header byte damaged") << QStringLiteral("header");
    QTest::newRow("a folder in its place") << QStringLiteral("folder");
  }

  void untrustedRecordNeverBlocksASave()
  {
    QFETCH(QString, record);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000), fresh = textBytes("yeni", 50000);
    QVERIFY(writeBytes(fx.path, old));
    const ChildAnswer cut = killedSave(fx.path, fresh, 5);
    if (cut.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!cut.finished);
    const QStringList asides = asidesIn(saverState());
    QCOMPARE(asides.size(), 1);
    const QString aside = saverState() + QLatin1Char('/') + asides.first();
    if (record == QLatin1String("mode")) {
      QVERIFY(setMode(aside, 0640));
    } else if (record == QLatin1String("header")) {
      QByteArray bytes = readBytes(aside);
      bytes[bytes.indexOf('\n') + 1] = 'Q';  // the phase
      QVERIFY(writeBytes(aside, bytes));
    } else {
      QVERIFY(QFile::remove(aside));
      QVERIFY(QDir().mkdir(aside));
      QVERIFY(chownTo(aside, isRoot() ? NobodyId : ::geteuid(), isRoot() ? NobodyId : ::getegid()));
    }
    const QByteArray newest = textBytes("son", 30000);
    const ChildAnswer r = inChildAsSaver([&](QString *text, const QStringList &told) {
      QString why;
      const bool saved = writeFileAtomically(fx.path, newest, &why);
      *text = saved ? told.join(QLatin1Char('\n')) : why;
      return saved;
    });
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(fx.path), newest);
    QCOMPARE(asidesIn(saverState()), QStringList());
    const QStringList kept = keptCopies();
    QCOMPARE(kept.size(), 1);
    QVERIFY2(r.text.contains(saverState() + QLatin1Char('/') + kept.first()), qPrintable(r.text));
    QCOMPARE(r.text.count(QLatin1Char('\n')), 0);  // once
    // A record whose header still reads keeps its old content alone.
    if (record == QLatin1String("mode"))
      QCOMPARE(readBytes(saverState() + QLatin1Char('/') + kept.first()), old);
  }

  // A state folder that is not the user's alone, or that is no folder,
  // switches the put-back off, and never silently: the start says so,
  // naming the folder, and a write in place is refused with that reason.
  void unusableStateFolderIsSaid_data()
  {
    QTest::addColumn<QString>("state");
    QTest::newRow("mode 0777") << QStringLiteral("0777");
    QTest::newRow("a file in its place") << QStringLiteral("file");
    QTest::newRow("mode 0500") << QStringLiteral("0500");
    QTest::newRow("not there, and its folder takes no new one") << QStringLiteral("unmade");
  }

  void unusableStateFolderIsSaid()
  {
    QFETCH(QString, state);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    QVERIFY(writeBytes(fx.path, textBytes("eski", 100000)));
    const ChildAnswer cut = killedSave(fx.path, textBytes("yeni", 50000), 5);
    if (cut.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!cut.finished);
    // A state home that takes no new folder: the saver's own, of mode 0555.
    const QString closedHome = fx.here.filePath(QStringLiteral("closed"));
    QVERIFY(QDir().mkdir(closedHome) && setMode(closedHome, 0555));
    QVERIFY(chownTo(closedHome, isRoot() ? NobodyId : ::geteuid(), isRoot() ? NobodyId : ::getegid()));
    const bool unmade = state == QLatin1String("unmade");
    const QString folder = unmade ? closedHome + QStringLiteral("/Tervolu") : saverState();
    const QString away = folder + QStringLiteral(".away");
    if (!unmade)
      QVERIFY(QDir().rename(folder, away));
    const auto putBack = qScopeGuard([&] {
      if (unmade)
        return;
      setMode(folder, 0700);
      QFile::remove(folder);
      QDir(folder).removeRecursively();
      QDir().rename(away, folder);
    });
    if (state == QLatin1String("file")) {
      QVERIFY(writeBytes(folder, "not a folder"));
    } else if (!unmade) {
      QVERIFY(QDir().mkdir(folder));
      QVERIFY(setMode(folder, state == QLatin1String("0777") ? 0777 : 0500));
    }
    if (!unmade)
      QVERIFY(chownTo(folder, isRoot() ? NobodyId : ::geteuid(), isRoot() ? NobodyId : ::getegid()));
    const ChildAnswer r = inChildAsSaver([&](QString *text, const QStringList &told) {
      if (unmade)
        qputenv("XDG_STATE_HOME", QFile::encodeName(closedHome));
      recoverUnfinishedWrites();
      QString why;
      const bool saved = writeFileAtomically(fx.path, "yeni", &why);
      *text = told.join(QLatin1Char('\n')) + QLatin1Char('|') + why;
      return !saved;
    });
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    const QStringList said = r.text.split(QLatin1Char('|'));
    QVERIFY2(said.first().contains(folder), qPrintable(said.first()));
    QCOMPARE(said.first().count(QLatin1Char('\n')), 0);
    QVERIFY2(said.last().startsWith(QStringLiteral("Eski içerik saklanamadı: Durum klasörü ") + folder),
             qPrintable(said.last()));
    // The reason is the one the user can act on: the folder was not made,
    // for want of permission, not "no such file".
    if (state == QLatin1String("unmade"))
      for (const QString &text : said)
        QVERIFY2(text.contains(QStringLiteral("oluşturulamadı: ")) && !text.contains(fileErrorReason(ENOENT)),
                 qPrintable(text));
  }

  // A file someone grew to many gigabytes (a sparse one costs him nothing)
  // is refused by its size before a byte of it is read: a write in place
  // cannot keep its old content aside, and says so, naming the file, its
  // size and the limit; the file stays as it was.
  void hugeFileIsRefusedByItsSize_data()
  {
    QTest::addColumn<qint64>("size");
    QTest::newRow("64 GiB") << (qint64(64) << 30);
    QTest::newRow("3 GiB") << (qint64(3) << 30);
    QTest::newRow("just over the limit") << qint64(WholeFileLimit / 2 + 1);
  }

  void hugeFileIsRefusedByItsSize()
  {
    QFETCH(qint64, size);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    QVERIFY(::truncate(QFile::encodeName(fx.path).constData(), off_t(size)) == 0);
    const ChildAnswer r = inChildAsSaver([&](QString *why, const QStringList &) {
      // Far less room than the file: a read of it would fail the save, or,
      // where the room cannot be bounded, show in the memory it took.
      qint64 grewKiB = -1;
      const bool refused = leanly(qint64(256) << 20, [&](QString *text) { return !writeFileAtomically(fx.path, "yeni", text); },
                                  why, &grewKiB);
      if (grewKiB > 100 * 1024) {
        *why = QStringLiteral("the save took %1 KiB of memory").arg(grewKiB);
        return false;
      }
      return refused;
    });
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(r.text, inplace::asideLimitReason(size, false));
    QCOMPARE(qint64(statusOf(fx.path).st_size), size);
    QCOMPARE(asidesIn(saverState()), QStringList());
  }

  // A table marked half written that no record of this user's settles (the
  // record gone, the table moved away from the path it recorded and the
  // program started again, another program's append since, a table made
  // elsewhere with the mark set) is refused as it is only until the user
  // chooses: the question names the copy of its old content where one was
  // kept, an open as it is reads it, and its next save writes it whole,
  // without the mark.
  void markedTableMayBeOpenedAsItIs_data()
  {
    QTest::addColumn<QString>("cause");
    QTest::newRow("its record removed") << QStringLiteral("removed");
    QTest::newRow("moved to another folder, then a start") << QStringLiteral("moved");
    QTest::newRow("moved under another name, then a start") << QStringLiteral("renamed");
    QTest::newRow("appended to by another program") << QStringLiteral("appended");
    QTest::newRow("made elsewhere with the mark") << QStringLiteral("foreign");
  }

  void markedTableMayBeOpenedAsItIs()
  {
    QFETCH(QString, cause);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = tableBytes(fx.here, 700), fresh = tableBytes(fx.here, 450, "Ot");
    QString path = fx.path;
    bool copyKept = false;
    if (cause == QLatin1String("foreign")) {
      QByteArray marked = old;
      marked[14] = 1;
      QVERIFY(writeBytes(path, marked));
    } else {
      QVERIFY(writeBytes(path, old));
      const ChildAnswer cut = killedSave(path, fresh, 6);
      if (cut.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      QVERIFY(!cut.finished);
      QVERIFY(DbfTable::halfWritten(readBytes(path)));
      if (cause == QLatin1String("removed")) {
        clearSaverState();
      } else if (cause == QLatin1String("moved") || cause == QLatin1String("renamed")) {
        const QString other = fx.here.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(other) && setMode(other, 0777));
        setMode(fx.folder, 0755);
        const QString moved = other + (cause == QLatin1String("moved") ? QStringLiteral("/P.RVD") : QStringLiteral("/YENI.RVD"));
        QVERIFY(QFile::rename(path, moved));
        path = moved;
        copyKept = true;
      } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(QByteArray(157, ' ')) == 157);
        copyKept = true;
      }
      // The start settles what it can: a copy of the old content where the
      // file is not what the write left.
      const ChildAnswer start = recoverAsSaver(path, QStringLiteral("start"), old.size());
      QVERIFY(start.finished && start.ok);
      QCOMPARE(start.text.isEmpty(), !copyKept);
    }
    const QByteArray before = readBytes(path);
    const ChildAnswer r = inChildAsSaver([&](QString *text, const QStringList &) {
      DbfTable table;
      if (table.open(path) || !table.refusedHalfWritten()) {
        *text = QStringLiteral("opened, or refused for another reason: ") + table.errorString();
        return false;
      }
      *text = DbfTable::halfWrittenQuestion(path);
      if (!table.open(path, DbfTable::OpenMode::Shared, DbfTable::HalfWritten::AsItIs)) {
        *text = table.errorString();
        return false;
      }
      const DbfTable::ImageEdit edit = [](DbfTable::Image &image, QString *why) {
        return image.put(0, 1, QStringLiteral("4242"), why);
      };
      if (!table.rewriteImageFromDisk(edit)) {
        *text = table.errorString();
        return false;
      }
      return true;
    });
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    QVERIFY2(r.text.contains(path), qPrintable(r.text));
    QVERIFY2(!r.text.contains(QStringLiteral("geri yazar")), qPrintable(r.text));  // promises no put-back
    if (copyKept)
      QVERIFY2(r.text.contains(keptCopies().value(0, QStringLiteral("(none)"))), qPrintable(r.text));
    // Written whole, the mark gone: an ordinary open takes it.
    QVERIFY(!DbfTable::halfWritten(readBytes(path)));
    QVERIFY(readBytes(path) != before);
    DbfTable table;
    QVERIFY2(table.open(path), qPrintable(table.errorString()));
    QCOMPARE(table.fieldGet(1).trimmed(), QStringLiteral("4242"));
  }

  // A record damaged on the disk since (a byte of it changed, cut short,
  // grown) is not trusted, whichever part the damage is in: nothing of it
  // goes into the file, it is not removed either (it may hold the only
  // old content there is), but kept whole under a name of its own, and the
  // user told once where, and which file it was for where that is known
  // for sure: the file opened or saved, or, at the start, the path it
  // recorded where the file there is the one its name gives. A path a
  // damaged record gives is never named as the user's file on its word.
  void damagedRecordIsKeptWholeNeverTrusted_data()
  {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("recovery");
    for (const char *damage : {"old content the file still holds", "old content the file no longer holds",
                               "new content", "the path it recorded", "shortened by a byte", "shortened by half",
                               "cut to 100 bytes", "emptied", "a byte longer"})
      for (const char *recovery : {"open", "save", "start"})
        QTest::addRow("%s, then the next %s", damage, recovery) << QString::fromLatin1(damage)
                                                                << QString::fromLatin1(recovery);
  }

  void damagedRecordIsKeptWholeNeverTrusted()
  {
    QFETCH(QString, damage);
    QFETCH(QString, recovery);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000), fresh = textBytes("yeni", 50000);
    QVERIFY(writeBytes(fx.path, old));
    const ChildAnswer save = killedSave(fx.path, fresh, 5);
    if (save.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!save.finished);
    // The new content over the first 50,000 bytes, the old one after them.
    const QByteArray cut = readBytes(fx.path);
    QCOMPARE(cut, fresh + old.sliced(fresh.size()));
    const QStringList asides = asidesIn(saverState());
    QCOMPARE(asides.size(), 1);
    const QString record = saverState() + QLatin1Char('/') + asides.first();
    QByteArray bytes = readBytes(record);
    // The header's lines: the mark, the phase, the path, the numbers, the hash.
    qsizetype headerEnd = 0, pathEnd = 0;
    for (int line = 0; line < 5; ++line) {
      headerEnd = bytes.indexOf('\n', headerEnd) + 1;
      if (line == 2)
        pathEnd = headerEnd;
    }
    QCOMPARE(bytes.size(), headerEnd + old.size() + fresh.size());
    QString other;
    if (damage == QLatin1String("old content the file still holds")) {
      bytes[headerEnd + 90000] = char(bytes.at(headerEnd + 90000) ^ 1);
    } else if (damage == QLatin1String("old content the file no longer holds")) {
      bytes[headerEnd + 10] = char(bytes.at(headerEnd + 10) ^ 1);
    } else if (damage == QLatin1String("new content")) {
      bytes[headerEnd + old.size() + 10] = char(bytes.at(headerEnd + old.size() + 10) ^ 1);
    } else if (damage == QLatin1String("the path it recorded")) {
      // Another file of the owner's, there indeed: still not the one.
      other = fx.folder + QStringLiteral("/Q.RVD");
      QVERIFY(setMode(fx.folder, 0755) && writeBytes(other, "his") && setMode(fx.folder, 0555));
      const qsizetype name = bytes.lastIndexOf("/P.RVD\n", pathEnd);
      QVERIFY(name > 0);
      bytes[name + 1] = 'Q';
    } else if (damage == QLatin1String("shortened by a byte")) {
      bytes.chop(1);
    } else if (damage == QLatin1String("shortened by half")) {
      bytes.truncate(bytes.size() / 2);
    } else if (damage == QLatin1String("cut to 100 bytes")) {
      bytes.truncate(100);
    } else if (damage == QLatin1String("emptied")) {
      bytes.clear();
    } else {
      bytes.append('x');
    }
    QVERIFY(writeBytes(record, bytes));
    const ChildAnswer r = recoverAsSaver(fx.path, recovery, 200000);
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(fx.path), cut);
    QCOMPARE(asidesIn(saverState()), QStringList());
    const QStringList kept = keptCopies();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(saverState() + QLatin1Char('/') + kept.first()), bytes);  // whole, as it was
    QVERIFY2(r.text.contains(saverState() + QLatin1Char('/') + kept.first()), qPrintable(r.text));
    QCOMPARE(r.text.count(QLatin1Char('\n')), 0);  // once
    if (!other.isEmpty())
      QVERIFY2(!r.text.contains(other), qPrintable(r.text));
    // The file is named where it is known for sure: by the look at it, or
    // by a path whose file is the record's own.
    const bool pathWhole = bytes.size() >= pathEnd && !damage.startsWith(QLatin1String("the path"));
    QCOMPARE(r.text.contains(fx.path), recovery != QLatin1String("start") || pathWhole);
    // Told once: a later look says nothing more, and the file is as it was.
    const ChildAnswer afterwards = recoverAsSaver(fx.path, QStringLiteral("start"), 200000);
    QVERIFY(afterwards.finished && afterwards.ok);
    QCOMPARE(afterwards.text, QString());
    QCOMPARE(readBytes(fx.path), cut);
  }

  // A copy of old content is named only for the very file it was kept
  // for: another table of the same name in another folder, marked too, is
  // told of none; the one it was kept for is.
  void copyNamedIsThatFilesOwn()
  {
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = tableBytes(fx.here, 700), fresh = tableBytes(fx.here, 450, "Ot");
    QVERIFY(writeBytes(fx.path, old));
    const ChildAnswer cut = killedSave(fx.path, fresh, 6);
    if (cut.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!cut.finished);
    {
      QFile file(fx.path);  // another program's append since
      QVERIFY(file.open(QIODevice::Append));
      QVERIFY(file.write(QByteArray(157, ' ')) == 157);
    }
    const ChildAnswer start = recoverAsSaver(fx.path, QStringLiteral("start"), old.size());
    QVERIFY(start.finished && start.ok);
    QCOMPARE(keptCopies().size(), 1);
    const QString copy = saverState() + QLatin1Char('/') + keptCopies().first();
    QVERIFY2(start.text.contains(copy), qPrintable(start.text));
    const QString otherFolder = fx.here.filePath(QStringLiteral("B"));
    const QString other = otherFolder + QStringLiteral("/P.RVD");
    QVERIFY(QDir().mkdir(otherFolder) && setMode(otherFolder, 0777));
    QByteArray marked = old;
    marked[14] = 1;
    QVERIFY(writeBytes(other, marked) && setMode(other, 0666));
    const ChildAnswer r = inChildAsSaver([&](QString *text, const QStringList &) {
      *text = DbfTable::halfWrittenQuestion(fx.path) + QLatin1Char('|') + DbfTable::halfWrittenQuestion(other);
      return true;
    });
    QVERIFY(r.finished && r.ok);
    const QStringList asked = r.text.split(QLatin1Char('|'));
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.first().contains(copy), qPrintable(asked.first()));
    QVERIFY2(!asked.last().contains(QStringLiteral(".eski")), qPrintable(asked.last()));
  }

  // Another session of the saver's own that holds a record (it writes the
  // file in place now), or the file (it reads or writes it), is said to be
  // that, never "another user", and the start names the file; nothing is
  // done meanwhile, and the record is settled once it is let go.
  void anotherSessionIsNamedForWhatItIs_data()
  {
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("recovery");
    for (const char *holds : {"the record", "the file"})
      for (const char *recovery : {"open", "save", "start"})
        QTest::addRow("holding %s, the next %s", holds, recovery) << QString::fromLatin1(holds)
                                                                 << QString::fromLatin1(recovery);
  }

  void anotherSessionIsNamedForWhatItIs()
  {
    QFETCH(QString, holds);
    QFETCH(QString, recovery);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = textBytes("eski", 100000);
    QVERIFY(writeBytes(fx.path, old));
    const ChildAnswer save = killedSave(fx.path, textBytes("yeni", 50000), 5);
    if (save.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!save.finished);
    const QByteArray cut = readBytes(fx.path);
    QCOMPARE(asidesIn(saverState()).size(), 1);
    const QString record = saverState() + QLatin1Char('/') + asidesIn(saverState()).first();
    // Held here, as the other session would hold it.
    const QString heldPath = holds == QLatin1String("the record") ? record : fx.path;
    const int held = ::open(QFile::encodeName(heldPath).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0);
    auto letGo = qScopeGuard([held] { ::close(held); });  // on a failure
    if (holds == QLatin1String("the record"))
      QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
    else
      QVERIFY(lockWritingExclusive(held, QDeadlineTimer(1000)));
    const ChildAnswer r = inChildAsSaver([&](QString *text, const QStringList &told) {
      SaveLock::setFolderWaitMs(300);
      if (recovery == QLatin1String("start")) {
        recoverUnfinishedWrites();
        *text = told.join(QLatin1Char('\n'));
        return told.size() == 1;
      }
      if (recovery == QLatin1String("open")) {
        *text = recoverUnfinishedWrite(fx.path);
        return !text->isEmpty();
      }
      QString why;
      const bool saved = writeFileAtomically(fx.path, "yeni", &why);
      *text = why;
      return !saved;
    });
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    QVERIFY2(!r.text.contains(QStringLiteral("başka bir kullanıcı")) && r.text.contains(QStringLiteral("oturum")),
             qPrintable(r.text));
    if (recovery == QLatin1String("start"))
      QVERIFY2(r.text.contains(fx.path), qPrintable(r.text));
    QCOMPARE(readBytes(fx.path), cut);
    QCOMPARE(asidesIn(saverState()).size(), 1);
    letGo.dismiss();
    ::close(held);
    const ChildAnswer after = recoverAsSaver(fx.path, QStringLiteral("start"), 200000);
    QVERIFY(after.finished && after.ok);
    QCOMPARE(after.text, QString());
    QCOMPARE(readBytes(fx.path), old);
  }

  // What the question about a table marked half written says holds: where
  // the state folder could not be looked in, it says so rather than that
  // there is no record; and it promises that the next save writes the
  // table whole only where this user's save can, which in a folder that
  // takes no new file it cannot for a table larger than a write in place
  // keeps aside.
  void halfWrittenQuestionSaysOnlyWhatHolds_data()
  {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a record there, the state folder open to everyone") << QStringLiteral("unlooked");
    QTest::newRow("larger than a write in place keeps, its folder takes no new file") << QStringLiteral("in place");
    QTest::newRow("as large, its folder takes new files") << QStringLiteral("renamed");
  }

  void halfWrittenQuestionSaysOnlyWhatHolds()
  {
    QFETCH(QString, kind);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = tableBytes(fx.here, 700);
    QStringList says, saysNot;
    auto restore = qScopeGuard([&] { setMode(saverState(), 0700); });
    if (kind == QLatin1String("unlooked")) {
      QVERIFY(writeBytes(fx.path, old));
      const ChildAnswer cut = killedSave(fx.path, tableBytes(fx.here, 450, "Ot"), 6);
      if (cut.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      QVERIFY(!cut.finished);
      QVERIFY(setMode(saverState(), 0777));
      says = QStringList{QStringLiteral("bakılamadı"), saverState()};
      saysNot = QStringList{QStringLiteral("kayıt sizde yok")};
    } else {
      QByteArray marked = old;
      marked[14] = 1;
      QVERIFY(writeBytes(fx.path, marked));
      const qint64 size = inplace::AsideLimit + 4096;
      QVERIFY(::truncate(QFile::encodeName(fx.path).constData(), off_t(size)) == 0);
      if (kind == QLatin1String("in place")) {
        says = QStringList{inplace::asideLimitReason(size, false)};
        saysNot = QStringList{QStringLiteral("bütün olarak yazılır")};
      } else {
        QVERIFY(setMode(fx.folder, 0777));
        says = QStringList{QStringLiteral("bütün olarak yazılır")};
        saysNot = QStringList{QStringLiteral("yazamaz")};
      }
    }
    const ChildAnswer r = inChildAsSaver([&](QString *text, const QStringList &) {
      DbfTable table;
      if (table.open(fx.path) || !table.refusedHalfWritten()) {
        *text = QStringLiteral("opened, or refused for another reason: ") + table.errorString();
        return false;
      }
      *text = DbfTable::halfWrittenQuestion(fx.path);
      return true;
    });
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    for (const QString &said : std::as_const(says))
      QVERIFY2(r.text.contains(said), qPrintable(r.text));
    for (const QString &unsaid : std::as_const(saysNot))
      QVERIFY2(!r.text.contains(unsaid), qPrintable(r.text));
  }

  // A table a killed write left half old, half new carries dBASE's
  // transaction byte: no one reads it as a whole table, not another user's
  // open, not the save of a session of another user's that had it open
  // (which would write the mix back as its own), until the writer's program
  // puts it back; a session of the writer's own that had it open puts it
  // back first and saves its change over the old content.
  void halfWrittenTableIsNeverTakenWhole_data()
  {
    QTest::addColumn<QString>("reader");
    QTest::newRow("another user opens it") << QStringLiteral("open");
    QTest::newRow("another user's session that had it open saves") << QStringLiteral("other's save");
    QTest::newRow("the writer's own session that had it open saves") << QStringLiteral("own save");
  }

  void halfWrittenTableIsNeverTakenWhole()
  {
    QFETCH(QString, reader);
    const InPlaceFixture fx(QStringLiteral("folder takes no new file"));
    if (!fx.skip.isEmpty())
      QSKIP(qPrintable(fx.skip));
    const QByteArray old = tableBytes(fx.here, 2000), fresh = tableBytes(fx.here, 2000, "Ot");
    QVERIFY(writeBytes(fx.path, old));
    // The change a session makes on its save: the first record's amount.
    const DbfTable::ImageEdit edit = [](DbfTable::Image &image, QString *why) {
      return image.put(0, 1, QStringLiteral("4242"), why);
    };
    DbfTable mine;  // another user's session (root's), open before the cut
    if (reader == QLatin1String("other's save"))
      QVERIFY2(mine.open(fx.path), qPrintable(mine.errorString()));
    // The writer's own session: nobody, in a process of its own that waits
    // for the word to save.
    int go[2], ready[2];
    QVERIFY(::pipe(go) == 0 && ::pipe(ready) == 0);
    pid_t ownPid = -1;
    if (reader == QLatin1String("own save")) {
      ownPid = ::fork();
      if (ownPid == 0) {
        ::close(go[1]);
        ::close(ready[0]);
        if (!becomeSaver())
          ::_exit(3);
        DbfTable table;
        if (!table.open(fx.path))
          ::_exit(4);
        char word = 'r';
        if (::write(ready[1], &word, 1) != 1 || ::read(go[0], &word, 1) != 1)
          ::_exit(5);
        ::_exit(table.rewriteImageFromDisk(edit) ? 0 : 6);
      }
    }
    TestChild own(ownPid);
    ::close(go[0]);
    ::close(ready[1]);
    // The session has the table open before the write.
    if (own.pid() > 0) {
      char word;
      QVERIFY(own.read(ready[0], &word, 1));
    }
    ::close(ready[0]);
    const ChildAnswer save = killedSave(fx.path, fresh, 6);
    if (save.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!save.finished);
    const QByteArray cut = readBytes(fx.path);
    QVERIFY(cut != old && cut != fresh);
    QVERIFY(DbfTable::halfWritten(cut));
    if (reader == QLatin1String("open")) {
      DbfTable table;
      QVERIFY(!table.open(fx.path));
      QCOMPARE(table.errorString(), DbfTable::halfWrittenReason());
      QCOMPARE(readBytes(fx.path), cut);
    } else if (reader == QLatin1String("other's save")) {
      QVERIFY(!mine.rewriteImageFromDisk(edit));
      QCOMPARE(mine.errorString(), DbfTable::halfWrittenReason());
      QCOMPARE(readBytes(fx.path), cut);
    } else {
      QVERIFY(::write(go[1], "s", 1) == 1);
      QCOMPARE(statusOfChild(own), 0);
      // The old table with the session's change, whole.
      DbfTable table;
      QVERIFY2(table.open(fx.path), qPrintable(table.errorString()));
      QCOMPARE(table.recordCount(), 2000);
      QCOMPARE(table.fieldGet(0).trimmed(), QStringLiteral("Yem 0"));
      QCOMPARE(table.fieldGet(1).trimmed(), QStringLiteral("4242"));
    }
    ::close(go[1]);
    // The writer's program puts the rest back at its next start.
    if (reader != QLatin1String("own save")) {
      const ChildAnswer r = recoverAsSaver(fx.path, QStringLiteral("start"), 200000);
      QVERIFY(r.finished && r.ok);
      QCOMPARE(readBytes(fx.path), old);
    }
  }

  // ---- a read-only file stays read-only ----

  void readOnlyFileIsRefused_data()
  {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("asNobody");
    QTest::newRow("0444") << 0444 << false;
    QTest::newRow("0400") << 0400 << false;
    QTest::newRow("0555") << 0555 << false;
    QTest::newRow("0644, someone else's") << 0644 << true;
  }

  void readOnlyFileIsRefused()
  {
    QFETCH(int, mode);
    QFETCH(bool, asNobody);
    if (asNobody && !isRoot())
      QSKIP("switching to nobody needs root");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0777));  // the folder would let a rename replace it
    const QString path = here.filePath(QStringLiteral("KULLANICIID.DBF"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(setMode(path, mode_t(mode)));
    const ChildAnswer r = saveInChild(path, "new", asNobody);
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!r.ok);
    QCOMPARE(r.text, readOnlyFileReason());
    QCOMPARE(readBytes(path), QByteArray("old"));
    QCOMPARE(modeOf(path), mode_t(mode));
    QCOMPARE(everyFile(here.path()), QStringList{QStringLiteral("KULLANICIID.DBF")});
  }

  // A disk mounted read-only is no read-only file: the reason says which.
  void readOnlyFileSystemGivesItsReason()
  {
    if (!isRoot())
      QSKIP("mounting a tmpfs needs root");
    QTemporaryDir here;
    const QString mnt = here.filePath(QStringLiteral("mnt"));
    SmallTmpfs fs(mnt, 64);
    if (!fs.isMounted())
      QSKIP("a tmpfs could not be mounted here");
    const QString path = mnt + QStringLiteral("/P.RVD");
    QVERIFY(writeBytes(path, "old"));
    QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), mnt}), 0);
    QString why;
    QVERIFY(!writeFileAtomically(path, "new", &why));
    QCOMPARE(why, fileErrorReason(EROFS));
    QCOMPARE(readBytes(path), QByteArray("old"));
  }

  // ---- symbolic links ----

  // A save through a link writes the file at the end of the links, with its
  // permission bits, and leaves every link as it was.
  void linkIsFollowed_data()
  {
    QTest::addColumn<QStringList>("links");  // from the saved name on: each link's text
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("absolute") << QStringList{QStringLiteral("@/real/P.RVD")} << true;
    QTest::newRow("relative") << QStringList{QStringLiteral("../real/P.RVD")} << true;
    QTest::newRow("chain of two") << QStringList{QStringLiteral("hop.RVD"), QStringLiteral("../real/P.RVD")} << true;
    QTest::newRow("to a file not yet there") << QStringList{QStringLiteral("../real/P.RVD")} << false;
  }

  void linkIsFollowed()
  {
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    QTemporaryDir here;
    QVERIFY(QDir(here.path()).mkdir(QStringLiteral("data")));
    QVERIFY(QDir(here.path()).mkdir(QStringLiteral("real")));
    const QString real = here.filePath(QStringLiteral("real/P.RVD"));
    if (targetExists) {
      QVERIFY(writeBytes(real, "old"));
      QVERIFY(setMode(real, 0640));
    }
    // Each link lives in "data"; its text leads to the next one, the last to the real file.
    QStringList names{here.filePath(QStringLiteral("data/P.RVD"))};
    for (qsizetype i = 0; i < links.size(); ++i) {
      QString text = links.at(i);
      if (text.startsWith(QLatin1Char('@')))
        text = here.path() + text.mid(1);
      QVERIFY(QFile::link(text, names.last()));
      links[i] = text;
      if (i + 1 < links.size())
        names.append(here.filePath(QStringLiteral("data/") + text));
    }
    QString why;
    QVERIFY2(writeFileAtomically(names.first(), "new", &why), qPrintable(why));
    QCOMPARE(readBytes(real), QByteArray("new"));
    if (targetExists)
      QCOMPARE(modeOf(real), mode_t(0640));
    for (qsizetype i = 0; i < names.size(); ++i) {
      QVERIFY(QFileInfo(names.at(i)).isSymLink());
      char text[4096];
      const ssize_t n = ::readlink(QFile::encodeName(names.at(i)).constData(), text, sizeof text);
      QCOMPARE(QString::fromLocal8Bit(text, n), links.at(i));
    }
    QCOMPARE(everyFile(here.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("P.RVD")});
  }

  void linkLoopIsRefused()
  {
    QTemporaryDir here;
    const QString a = here.filePath(QStringLiteral("A.RVD"));
    QVERIFY(QFile::link(QStringLiteral("B.RVD"), a));
    QVERIFY(QFile::link(QStringLiteral("A.RVD"), here.filePath(QStringLiteral("B.RVD"))));
    QString why;
    QVERIFY(!writeFileAtomically(a, "new", &why));
    QCOMPARE(why, fileErrorReason(ELOOP));
    QCOMPARE(everyFile(here.path()), (QStringList{QStringLiteral("A.RVD"), QStringLiteral("B.RVD")}));
  }

  // A link in a folder where everyone may add files but only their owners
  // remove them (sticky and world-writable) is followed only when it is the
  // saver's own or the folder owner's, also where the kernel does not hold
  // links to that rule: another user's link there may have been planted to
  // make the save overwrite a file of the saver's. The file the link names
  // keeps its bytes and its permission bits.
  void linkInASharedFolder_data()
  {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderIsNobodys");
    QTest::addColumn<bool>("linkIsNobodys");
    QTest::addColumn<bool>("throughOwnLink");  // the saved name is the saver's own link to that one
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link, sticky shared folder") << 01777 << false << true << false << false;
    QTest::newRow("the same, reached through the saver's link") << 01777 << false << true << true << false;
    QTest::newRow("the saver's own link there") << 01777 << false << false << false << true;
    QTest::newRow("the folder owner's link there") << 01777 << true << true << false << true;
    QTest::newRow("another user's link, shared folder not sticky") << 0777 << false << true << false << true;
    QTest::newRow("another user's link, sticky folder of one writer") << 01755 << false << true << false << true;
  }

  void linkInASharedFolder()
  {
    QFETCH(int, folderMode);
    QFETCH(bool, folderIsNobodys);
    QFETCH(bool, linkIsNobodys);
    QFETCH(bool, throughOwnLink);
    QFETCH(bool, followed);
    if (!isRoot())
      QSKIP("links and folders of another user (nobody) are made as root");
    QTemporaryDir here;
    const QString shared = here.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(chownTo(shared, folderIsNobodys ? NobodyId : 0, folderIsNobodys ? NobodyId : 0));
    QVERIFY(setMode(shared, mode_t(folderMode)));
    const QString victim = here.filePath(QStringLiteral("ayarlar.conf"));
    QVERIFY(writeBytes(victim, "gizli"));
    QVERIFY(setMode(victim, 0600));
    const QString link = shared + QStringLiteral("/P.RVD");
    QVERIFY(QFile::link(victim, link));
    QVERIFY(chownTo(link, linkIsNobodys ? NobodyId : 0, linkIsNobodys ? NobodyId : 0));
    QString saved = link;
    if (throughOwnLink) {
      saved = here.filePath(QStringLiteral("P.RVD"));
      QVERIFY(QFile::link(link, saved));
    }
    QString why;
    QCOMPARE(writeFileAtomically(saved, "new", &why), followed);
    if (followed) {
      QCOMPARE(readBytes(victim), QByteArray("new"));
    } else {
      QCOMPARE(why, untrustedLinkReason());
      QCOMPARE(readBytes(victim), QByteArray("gizli"));
    }
    QCOMPARE(modeOf(victim), mode_t(0600));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(everyFile(shared), QStringList{QStringLiteral("P.RVD")});
  }

  // A link put in the file's place after the save looked at the path (here
  // the look, which a caller may hand over, found the plain file the link
  // now names) is not followed by a write in place: the file it names keeps
  // its bytes.
  void linkSwappedInBeforeAnInPlaceWriteIsRefused()
  {
    if (!isRoot())
      QSKIP("the save runs as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString data = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(data));
    const QString victim = here.filePath(QStringLiteral("ayarlar.conf"));
    QVERIFY(writeBytes(victim, "gizli"));
    QVERIFY(setMode(victim, 0666));
    const QString path = data + QStringLiteral("/P.RVD");
    QVERIFY(QFile::link(victim, path));
    QVERIFY(setMode(data, 0555));
    const struct stat lookedAt = statusOf(victim);
    const ChildAnswer r = inChild([&](QString *why, bool *skip) {
      if (!becomeNobody()) {
        *skip = true;
        return false;
      }
      SaveOptions options;
      options.known = &lookedAt;
      return writeFileAtomically(path, "new", why, options);
    });
    QVERIFY(setMode(data, 0755));
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!r.ok);
    QCOMPARE(r.text, untrustedLinkReason());
    QCOMPARE(readBytes(victim), QByteArray("gizli"));
    QVERIFY(QFileInfo(path).isSymLink());
  }

  // ---- owner and group ----

  // A file of another user keeps its owner and group where the saver may
  // give them back (root). Where it may not, it keeps them too when losing
  // them would change what its owner or its group may do with it (then it is
  // written in place); only where no one's access changes does the new file
  // take the saver as its owner.
  void ownerAndGroupStay_data()
  {
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("ownerKept");
    QTest::newRow("root saves another user's 0664 file") << false << 0664 << true;
    QTest::newRow("a member of its group saves a 0664 file") << true << 0664 << true;
    QTest::newRow("a member of its group saves a 0666 file") << true << 0666 << false;
  }

  void ownerAndGroupStay()
  {
    QFETCH(bool, asNobody);
    QFETCH(int, mode);
    QFETCH(bool, ownerKept);
    if (!isRoot())
      QSKIP("files of other users are made as root");
    const Account owner = secondUser();
    if (!owner.found)
      QSKIP("no second user here, and none could be made with useradd");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0777));  // the saver may add its temporary
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(writeBytes(path, "old"));
    // The group is nobody's: the saver as nobody writes by the group's bits.
    QVERIFY(chownTo(path, owner.uid, NobodyId));
    QVERIFY(setMode(path, mode_t(mode)));
    const ChildAnswer r = saveInChild(path, "new", asNobody);
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(path), QByteArray("new"));
    const struct stat st = statusOf(path);
    QCOMPARE(st.st_uid, ownerKept ? owner.uid : NobodyId);
    QCOMPARE(st.st_gid, gid_t(NobodyId));
    QCOMPARE(st.st_mode & 07777, mode_t(mode));
    QCOMPARE(everyFile(here.path()), QStringList{QStringLiteral("P.RVD")});
  }

  // In a sticky folder only a file's owner and the folder's may rename over
  // it: another user's file the saver may write is written in place then,
  // whatever its permission bits, and keeps its owner and bits.
  void anotherUsersFileInAStickyFolder_data()
  {
    QTest::addColumn<int>("mode");
    QTest::newRow("0666: no one's access would change") << 0666;
    QTest::newRow("0646: its group's would") << 0646;
  }

  void anotherUsersFileInAStickyFolder()
  {
    QFETCH(int, mode);
    if (!isRoot())
      QSKIP("files of other users are made as root");
    const Account owner = secondUser();
    if (!owner.found)
      QSKIP("no second user here, and none could be made with useradd");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString shared = here.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(setMode(shared, 01777));
    const QString path = shared + QStringLiteral("/P.RVD");
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(chownTo(path, owner.uid, owner.gid));
    QVERIFY(setMode(path, mode_t(mode)));
    const ChildAnswer r = saveInChild(path, "new", true);
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(path), QByteArray("new"));
    const struct stat st = statusOf(path);
    QCOMPARE(st.st_uid, owner.uid);
    QCOMPARE(st.st_gid, owner.gid);
    QCOMPARE(st.st_mode & 07777, mode_t(mode));
    QCOMPARE(everyFile(shared), QStringList{QStringLiteral("P.RVD")});
  }

  // In a folder the saver may add to but not list, the temporary a killed
  // save left is found again by its name, which is the saver's own: five
  // saves killed once their temporary was written leave none behind the
  // next good save.
  void killedSavesInAFolderNotListedLeaveNoTemporary_data()
  {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("squatted");
    QTest::newRow("0733") << 0733 << false;
    QTest::newRow("1733, sticky") << 01733 << false;
    // Another user took the saver's own name first: its next own names are
    // drawn in turn, each of which a later save looks for.
    QTest::newRow("1733, sticky, the saver's own name taken") << 01733 << true;
  }

  void killedSavesInAFolderNotListedLeaveNoTemporary()
  {
    QFETCH(int, folderMode);
    QFETCH(bool, squatted);
    if (!isRoot())
      QSKIP("the saves run as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/P.RVD");
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(chownTo(path, NobodyId, NobodyId));
    QStringList expected{QStringLiteral("P.RVD")};
    if (squatted) {
      QString own;
      for (quint64 id = NobodyId; own.size() < 6; id /= 62)
        own.prepend(QLatin1Char("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"[id % 62]));
      const QString his = temporaryOf(QStringLiteral("P.RVD"), own);
      QVERIFY(writeBytes(folder + QLatin1Char('/') + his, "his"));
      QVERIFY(setMode(folder + QLatin1Char('/') + his, 0600));
      expected.prepend(his);
    }
    QVERIFY(setMode(folder, mode_t(folderMode)));
    for (int kill = 0; kill < 5; ++kill) {
      // Its second change: the temporary's content.
      const ChildAnswer killed = killedSave(path, QByteArray(180 * 1024, 'k'), 2);
      if (killed.skipped)
        QSKIP(qPrintable(whyNotSaver()));
      QVERIFY(!killed.finished);
    }
    const ChildAnswer r = saveInChild(path, "new", true);
    QVERIFY(setMode(folder, 0755));
    QVERIFY(r.finished);
    QVERIFY2(r.ok, qPrintable(r.text));
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(everyFile(folder), expected);
  }

  // In a folder the saver may add to but not list, another user took every
  // name the saver's temporaries may bear there: the save is refused,
  // naming the folder and why, and the file stays as it was.
  void everyOwnNameTakenIsSaid()
  {
    if (!isRoot())
      QSKIP("the save runs as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/P.RVD");
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(chownTo(path, NobodyId, NobodyId));
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString own;
    for (quint64 id = NobodyId; own.size() < 6; id /= 62)
      own.prepend(letters.at(int(id % 62)));
    // The saver's n-th own name has the n-th letter after its own in front.
    for (const QChar first : letters)
      QVERIFY(writeBytes(folder + QLatin1Char('/') + temporaryOf(QStringLiteral("P.RVD"), first + own.mid(1)), "his"));
    QVERIFY(setMode(folder, 01733));
    const ChildAnswer r = saveInChild(path, "new", true);
    QVERIFY(setMode(folder, 0755));
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!r.ok);
    QVERIFY2(r.text.contains(folder) && !r.text.contains(fileErrorReason(EEXIST)), qPrintable(r.text));
    QCOMPARE(readBytes(path), QByteArray("old"));
  }

  // ---- other sessions and threads during saves ----

  // Sessions open a file with a shared flock that does not wait: a save
  // never leaves an exclusive one on the file its rename put in place,
  // neither while it syncs the folder nor on the handle it hands to a
  // caller that keeps the file open.
  void opensDuringASaveLoopAreNeverRefused()
  {
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    QVERIFY(writeBytes(path, "old"));
    const QByteArray name = QFile::encodeName(path);
    std::atomic<bool> done{false};
    std::atomic<int> failed{0};
    std::thread saver([&] {
      for (int i = 0; i < 200; ++i)
        failed += !writeFileAtomically(path, QByteArray(4096 + i % 2, 'n'));
      done = true;
    });
    int opens = 0, refused = 0;
    while (!done) {
      const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0)
        continue;
      ++opens;
      refused += ::flock(fd, LOCK_SH | LOCK_NB) != 0;
      ::close(fd);
    }
    saver.join();
    QCOMPARE(failed.load(), 0);
    QVERIFY(opens > 0);
    QCOMPARE(refused, 0);

    int replaced = -1;
    SaveOptions options;
    options.replaced = &replaced;
    QVERIFY(writeFileAtomically(path, "kept open", nullptr, options));
    QVERIFY(replaced >= 0);
    const int other = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const bool sharedAtOnce = ::flock(other, LOCK_SH | LOCK_NB) == 0;
    ::close(other);
    ::close(replaced);
    QVERIFY(sharedAtOnce);
  }

  // A new file gets 0666 less the umask, and so does every file another
  // thread creates while saves run: no save changes the umask, which all
  // threads of the process share.
  void umaskStaysDuringSaves()
  {
    QTemporaryDir here(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/tst_savefile-XXXXXX")
                                                                  : QString());
    const mode_t before = ::umask(027);
    const QByteArray other = QFile::encodeName(here.filePath(QStringLiteral("other")));
    std::atomic<bool> done{false};
    std::atomic<int> made{0}, wrong{0};
    std::thread creator([&] {
      while (!done) {
        const int fd = ::open(other.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0) {
          ++made;
          wrong += (st.st_mode & 0777) != 0640;
        }
        if (fd >= 0)
          ::close(fd);
        ::unlink(other.constData());
      }
    });
    int failed = 0, wrongNew = 0;
    for (int i = 0; i < 3000 && wrong == 0; ++i) {
      const QString path = here.filePath(QStringLiteral("N%1.RVD").arg(i));
      failed += !writeFileAtomically(path, "new");
      wrongNew += modeOf(path) != 0640;
      QFile::remove(path);
    }
    done = true;
    creator.join();
    ::umask(before);
    QCOMPARE(failed, 0);
    QCOMPARE(wrongNew, 0);
    QVERIFY(made > 0);
    QCOMPARE(wrong.load(), 0);
  }

  // Two sessions' saves of one file take turns: also for a file that is not
  // there yet (two sessions creating it) and for one this user may not
  // write, which take their folder's lock, and in a folder the sessions may
  // add to but not read, which they cannot lock. Each session marks, while it
  // holds the lock, that it is inside; a mark found there already is a turn
  // not taken.
  void savesTakeTurns_data()
  {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("sessionsAsNobody");
    QTest::newRow("a writable file") << QStringLiteral("writable") << 0755 << 0;
    QTest::newRow("a file not there yet") << QStringLiteral("missing") << 0755 << 0;
    QTest::newRow("a file the sessions may not write") << QStringLiteral("read-only") << 0755 << 2;
    QTest::newRow("a file not there yet, in a folder neither session may read")
        << QStringLiteral("missing") << 0733 << 2;
    QTest::newRow("a file not there yet, in a folder one session may not read")
        << QStringLiteral("missing") << 0733 << 1;
  }

  void savesTakeTurns()
  {
    QFETCH(QString, file);
    QFETCH(int, folderMode);
    QFETCH(int, sessionsAsNobody);
    if (sessionsAsNobody > 0 && !isRoot())
      QSKIP("the sessions run as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString data = here.filePath(QStringLiteral("data"));
    const QString marks = here.filePath(QStringLiteral("marks"));
    QVERIFY(QDir().mkdir(data) && QDir().mkdir(marks));
    QVERIFY(setMode(marks, 0777));
    const QString path = data + QStringLiteral("/P.RVD");
    if (file != QLatin1String("missing")) {
      QVERIFY(writeBytes(path, "old"));
      QVERIFY(setMode(path, sessionsAsNobody > 0 ? 0444 : 0666));
    }
    QVERIFY(setMode(data, mode_t(folderMode)));
    const QByteArray inside = QFile::encodeName(marks + QStringLiteral("/inside"));
    const auto session = [&](bool asNobody) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        if (asNobody && !becomeNobody())
          ::_exit(101);
        int overlaps = 0;
        for (int i = 0; i < 150; ++i) {
          const SaveLock lock(path);
          if (!lock.isHeld())
            ::_exit(250);
          const int fd = ::open(inside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
          overlaps += fd < 0;
          ::usleep(200);
          if (fd >= 0) {
            ::close(fd);
            ::unlink(inside.constData());
          }
        }
        endWith(overlaps);
      }
      return pid;
    };
    // The one that may read the folder first, so that it finds no lock file
    // of the program's there yet.
    TestChild first(session(sessionsAsNobody > 1));
    TestChild second(session(sessionsAsNobody > 0));
    QVERIFY(first.pid() > 0 && second.pid() > 0);
    const int a = statusOfChild(first), b = statusOfChild(second);
    if (a == 101 || b == 101)
      QSKIP(qPrintable(whyNotSaver()));
    QCOMPARE(a, 0);
    QCOMPARE(b, 0);
  }

  // A user who may only read the file can hold a shared lock on the byte
  // of the save lock, or on that of a write in place, for as long as he
  // likes: a save waits for him only so long, and is then refused with its
  // reason, the file as it was. (An alarm ends a save that would wait for
  // ever.)
  void aReaderHoldsASaveOnlySoLong_data()
  {
    QTest::addColumn<qint64>("byte");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("the save lock") << qint64(SaveByte) << false;
    QTest::newRow("the save lock, a write in place") << qint64(SaveByte) << true;
    QTest::newRow("the lock of a write in place") << qint64(WritingByte) << true;
  }

  void aReaderHoldsASaveOnlySoLong()
  {
    QFETCH(qint64, byte);
    QFETCH(bool, inPlace);
    if (inPlace && !isRoot())
      QSKIP("the save runs as nobody, which needs root to switch to");
    QTemporaryDir here;
    QVERIFY(setMode(here.path(), 0755));
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    const QByteArray old(5000, 'o');
    QVERIFY(writeBytes(path, old));
    QVERIFY(setMode(path, 0666));
    // A folder that takes no new files from the saver: the file is written in place.
    if (inPlace)
      QVERIFY(setMode(here.path(), 0555));
    const int reader = lockedOpen(path, O_RDONLY, F_RDLCK, off_t(byte));
    const ChildAnswer r = saveInChild(path, QByteArray(300, 'n'), inPlace, [] {
      ::alarm(30);
      SaveLock::setFolderWaitMs(200);
    });
    if (reader >= 0)
      ::close(reader);
    QVERIFY(setMode(here.path(), 0755));
    QVERIFY(reader >= 0);
    QVERIFY2(r.finished, "the save waited for ever");
    if (r.skipped)
      QSKIP(qPrintable(whyNotSaver()));
    QVERIFY(!r.ok);
    QCOMPARE(r.text, inUseReason());
    QCOMPARE(readBytes(path), old);
    QCOMPARE(everyFile(here.path()), QStringList{QStringLiteral("P.RVD")});
  }

  // A save that holds a file's lock (its read, its change and its write
  // under one) hands it to its write, which goes at once: also through
  // another name of the file, and through the folder's lock for a file not
  // there yet. A write not handed it waits for it as for another session's,
  // on this thread as on another, and is refused when the wait is over.
  void aSaveHoldingTheLockWritesAtOnce_data()
  {
    QTest::addColumn<QString>("file");
    QTest::newRow("a file there") << QStringLiteral("there");
    QTest::newRow("through a link to it") << QStringLiteral("link");
    QTest::newRow("a file not there yet") << QStringLiteral("missing");
  }

  void aSaveHoldingTheLockWritesAtOnce()
  {
    QFETCH(QString, file);
    QTemporaryDir here;
    const QString path = here.filePath(QStringLiteral("P.RVD"));
    if (file != QLatin1String("missing"))
      QVERIFY(writeBytes(path, "old"));
    const QString named = file == QLatin1String("link") ? here.filePath(QStringLiteral("L.RVD")) : path;
    if (named != path)
      QVERIFY(QFile::link(path, named));
    SaveLock::setFolderWaitMs(300);
    QString why, unhandedWhy, othersWhy;
    bool handed = false, unhanded = true, others = true;
    QByteArray within;
    {
      const SaveLock outer(path);
      QVERIFY(outer.isHeld());
      // Before the file is there: once it is, its own lock is taken, not
      // the folder's.
      unhanded = writeFileAtomically(named, "not handed", &unhandedWhy);
      std::thread([&] { others = writeFileAtomically(named, "others", &othersWhy); }).join();
      SaveOptions underIt;
      underIt.held = &outer;
      handed = writeFileAtomically(named, "new", &why, underIt) && writeFileAtomically(named, "newer", &why, underIt);
      within = readBytes(path);
    }
    const bool afterwards = writeFileAtomically(path, "newest");
    SaveLock::setFolderWaitMs(FolderLockWaitMs);
    QVERIFY(!unhanded);
    QCOMPARE(unhandedWhy, inUseReason());
    QVERIFY(!others);
    QCOMPARE(othersWhy, inUseReason());
    QVERIFY2(handed, qPrintable(why));
    QCOMPARE(within, QByteArray("newer"));
    QVERIFY(afterwards);
    QCOMPARE(readBytes(path), QByteArray("newest"));
  }

  // ---- the reasons ----

  void reasonsAreTurkish_data()
  {
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file or folder") << int(ENOENT) << QStringLiteral("Böyle bir dosya ya da klasör yok");
    QTest::newRow("permission denied") << int(EACCES) << QStringLiteral("Erişim izni yok");
    QTest::newRow("operation not permitted") << int(EPERM) << QStringLiteral("Erişim izni yok");
    QTest::newRow("no space left") << int(ENOSPC) << QStringLiteral("Diskte yer kalmadı");
    QTest::newRow("read-only file system") << int(EROFS) << QStringLiteral("Dosya sistemi salt okunur");
    QTest::newRow("file too large") << int(EFBIG) << QStringLiteral("Dosya çok büyük (dosya boyutu sınırı aşıldı)");
    QTest::newRow("quota exceeded") << int(EDQUOT) << QStringLiteral("Disk kotası aşıldı");
    QTest::newRow("link loop") << int(ELOOP) << QStringLiteral("Sembolik bağlantılar bir döngü oluşturuyor");
    QTest::newRow("anything else: a line of its own too") << int(EIO)
                                                        << QStringLiteral("Disk okunurken ya da yazılırken aygıt hatası oluştu");
  }

  void reasonsAreTurkish()
  {
    QFETCH(int, err);
    QFETCH(QString, reason);
    QCOMPARE(fileErrorReason(err), reason);
    // A file operation Qt reports carries only the system's text; it leads
    // to the same reason.
    struct Failed : QFile {
      explicit Failed(int e) { setErrorString(qt_error_string(e)); }
    };
    QCOMPARE(fileErrorReason(Failed(err)), reason);
  }

  void reasonOfARealFailure()
  {
    QTemporaryDir here;
    QFile missing(here.filePath(QStringLiteral("yok/P.RVD")));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QCOMPARE(fileErrorReason(missing), fileErrorReason(ENOENT));
    QString why;
    QVERIFY(!writeFileAtomically(missing.fileName(), "new", &why));
    QCOMPARE(why, fileErrorReason(ENOENT));
  }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
