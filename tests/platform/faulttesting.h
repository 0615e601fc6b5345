#pragma once
// Faults as a user's machine puts them on a save, made real rather than
// imitated: a file-size limit, a full disk (a small tmpfs, mounted as root),
// a folder the user may not write (the save runs as "nobody"). Saves under a
// fault run in a child process, so a limit or a lost root never reaches the
// test itself. Whatever a child as nobody must reach lies in the system's
// temporary folder, never in the checkout or the build folder, which may sit
// in a folder closed to others (a home folder of mode 0700).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "childwatch.h"
#include "scratchfolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {

constexpr uid_t NobodyId = 65534;

inline bool isRoot()
{
  return ::geteuid() == 0;
}

inline QByteArray readBytes(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline bool setMode(const QString &path, mode_t mode)
{
  return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A small tmpfs at `dir` for as long as the object lives; a folder it had
// to make for it goes with it.
class SmallTmpfs
{
public:
  SmallTmpfs(const QString &dir, int kib) : m_dir(dir)
  {
    m_made = !QFileInfo::exists(dir) && QDir().mkpath(dir);
    m_mounted = isRoot()
                && QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1k,mode=0755").arg(kib), QStringLiteral("tmpfs"), dir})
                       == 0;
  }
  ~SmallTmpfs()
  {
    if (m_mounted)
      QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir});
    if (m_made)
      QDir().rmdir(m_dir);
  }
  SmallTmpfs(const SmallTmpfs &) = delete;
  SmallTmpfs &operator=(const SmallTmpfs &) = delete;
  bool isMounted() const { return m_mounted; }

private:
  QString m_dir;
  bool m_made = false;
  bool m_mounted = false;
};

// Writes a file into `dir` until its file system takes no byte more.
inline bool fillUp(const QString &dir)
{
  QFile fill(QDir(dir).filePath(QStringLiteral("fill")));
  if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return false;
  for (const qsizetype block : {qsizetype(4096), qsizetype(1)}) {
    const QByteArray bytes(block, 'f');
    while (fill.write(bytes) == block) {
    }
  }
  return true;
}

// A user other than root and nobody, with a group of its own: the owner of
// files that a save as nobody cannot give back to their owner. Made (as
// root) where it is not there yet, and left for later runs, which a run
// beside this one may be; `found` false where it cannot be.
struct Account {
  bool found = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

inline Account secondUser()
{
  const char name[] = "vzsaver2";
  const struct passwd *pw = ::getpwnam(name);
  // Tests running side by side may make it at once: one of them wins.
  for (int attempt = 0; !pw && isRoot() && attempt < 3; ++attempt) {
    QProcess::execute(QStringLiteral("useradd"), {QStringLiteral("--system"), QStringLiteral("--user-group"),
                                                  QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                                                  QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(name)});
    pw = ::getpwnam(name);
  }
  return pw ? Account{true, pw->pw_uid, pw->pw_gid} : Account{};
}

// Nobody's own state home (XDG_STATE_HOME, where a write in place keeps the
// old content aside): nobody's alone, as a user's state folder is, in a
// folder of the system's temporary folder that nobody can reach (in the
// test process's scratch folder, which a killed run's next run removes). It
// is made once per test process, as the process starts (before a test may
// point TMPDIR elsewhere, and so that every child shares it), and removed as
// the process ends; the children end with _exit and leave it alone, and a copy
// of the test that it starts itself (and may kill) takes it over from the
// environment and leaves it alone too.
class NobodyHome
{
public:
  NobodyHome()
  {
    if (!isRoot()) {
      m_why = QStringLiteral("switching to nobody needs root");
      return;
    }
    m_state = qgetenv(Variable);
    if (!m_state.isEmpty())
      return;
    // Asked for here as well, so that TMPDIR points into the scratch folder
    // whatever order the static objects of a test start in.
    scratchFolder();
    const QString temp = QDir::tempPath();
    m_base = std::make_unique<QTemporaryDir>(temp + QStringLiteral("/vz-nobody-XXXXXX"));
    if (!m_base->isValid()) {
      m_why = QStringLiteral("no folder for nobody could be made in the temporary folder %1: %2")
                  .arg(temp, m_base->errorString());
      return;
    }
    const QByteArray state = QFile::encodeName(m_base->filePath(QStringLiteral("state")));
    if (::chmod(QFile::encodeName(m_base->path()).constData(), 0711) != 0 || ::mkdir(state.constData(), 0700) != 0
        || ::chown(state.constData(), NobodyId, NobodyId) != 0) {
      m_why = QStringLiteral("nobody's state folder could not be made in %1").arg(m_base->path());
      return;
    }
    m_state = state;
    qputenv(Variable, m_state);
  }

  QByteArray state() const { return m_state; }

  // Why a child cannot work as nobody here.
  QString why() const
  {
    if (!m_why.isEmpty())
      return m_why;
    // The first folder on the way that nobody may not pass, by its bits.
    const QString home = QFile::decodeName(m_state);
    QString folder;
    for (const QString &part : home.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
      folder += QLatin1Char('/') + part;
      struct stat st;
      if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        break;
      const mode_t search = st.st_uid == NobodyId ? S_IXUSR : st.st_gid == NobodyId ? S_IXGRP : S_IXOTH;
      if (!(st.st_mode & search))
        return QStringLiteral("nobody cannot reach his state folder %1 in the temporary folder: %2 is closed to "
                              "others").arg(home, folder);
    }
    return QStringLiteral("could not become nobody, or nobody cannot reach his state folder %1").arg(home);
  }

private:
  static constexpr char Variable[] = "VZ_TEST_NOBODY_STATE_HOME";
  std::unique_ptr<QTemporaryDir> m_base;
  QByteArray m_state;
  QString m_why;
};

inline const NobodyHome theNobodyHome;

inline QByteArray nobodyStateHome()
{
  return theNobodyHome.state();
}

// Why a child could not become nobody (or work as nobody) in this process.
inline QString whyNotNobody()
{
  return theNobodyHome.why();
}

// Makes the calling child nobody, with nobody's state home; false where it
// cannot be, or where nobody cannot reach that home (the temporary folder
// lies in a folder closed to others): the child then skips.
inline bool becomeNobody()
{
  const QByteArray state = nobodyStateHome();
  if (state.isEmpty())
    return false;
  const pid_t parent = ::getppid();
  qputenv("XDG_STATE_HOME", state);
  if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
    return false;
  // A switch of user clears the signal a child gets when its test ends: a
  // child left waiting by a test that failed must not outlive it.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
    return false;
  return ::access(state.constData(), R_OK | W_OK | X_OK) == 0;
}

inline bool limitFileSize(qint64 bytes)
{
  struct rlimit low;
  if (::getrlimit(RLIMIT_FSIZE, &low) != 0)
    return false;
  low.rlim_cur = rlim_t(bytes);
  return ::setrlimit(RLIMIT_FSIZE, &low) == 0;
}

// What a piece of work run in a child answered: its result and its text;
// `skipped` when the child could not take on the fault (e.g. become nobody).
struct ChildAnswer {
  bool finished = false;  // the child ended normally and answered
  bool skipped = false;
  bool ok = false;
  QString text;
};

// Waits, a short while at most, until every other thread of the process
// sleeps. A child has only the thread that forked it: a lock another thread
// held at the fork stays held in the child for ever. The C library takes
// its own around a fork, the address sanitizer's allocator does not, and a
// thread that is ending (one of Qt's pool, whose wait() has returned) still
// hands its allocator caches back: the sanitizer build's child then waits
// in its first allocation.
inline void waitForOtherThreadsAsleep()
{
  const pid_t self = pid_t(::gettid());
  for (int tries = 0; tries < 2000; ++tries) {
    bool asleep = true;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (task.toInt() == self)
        continue;
      // The state follows the name, which is in parentheses and may hold any character.
      const QByteArray stat = readBytes(tasks.filePath(task) + QStringLiteral("/stat"));
      const qsizetype close = stat.lastIndexOf(')');
      if (close > 0 && close + 2 < stat.size() && stat.at(close + 2) == 'R') {
        asleep = false;
        break;
      }
    }
    if (asleep)
      return;
    ::usleep(1000);
  }
}

// The work answers its result and a text; it returns nullopt-like "skip" by
// setting `*skip`. The child ends with _exit, leaving the parent's state.
// One that hangs is ended at its time limit, failing the test function
// (see TestChild), and answers unfinished.
inline ChildAnswer inChild(const std::function<bool(QString *text, bool *skip)> &work)
{
  ChildAnswer answer;
  waitForOtherThreadsAsleep();
  int fds[2];
  if (::pipe(fds) != 0)
    return answer;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return answer;
  }
  if (child == 0) {
    ::close(fds[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    QString text;
    bool skip = false;
    const bool ok = work(&text, &skip);
    QByteArray out(1, skip ? 's' : ok ? '1' : '0');
    out += text.toUtf8();
    const char *p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, size_t(left));
      if (n <= 0)
        break;
      p += n;
      left -= n;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  TestChild watched(child);
  const QByteArray in = watched.readToEnd(fds[0]);
  ::close(fds[0]);
  if (watched.wait().exitCode() != 0 || in.isEmpty())
    return answer;
  answer.finished = true;
  answer.skipped = in.at(0) == 's';
  answer.ok = in.at(0) == '1';
  answer.text = QString::fromUtf8(in.mid(1));
  return answer;
}

// A value of the child's /proc/self/status, in KiB; -1 when it cannot be read.
inline qint64 ownStatusKiB(const char *field)
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field) && line.size() > qsizetype(std::strlen(field)) && line.at(std::strlen(field)) == ':')
      return line.mid(qsizetype(std::strlen(field)) + 1).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// `work`, in this process, once it may take at most `headroom` bytes of
// address space beyond what it holds now, so that a large allocation fails
// rather than being made (not under the address sanitizer, which reserves
// terabytes of address space for itself); `grewKiB` is set to the most the
// process's resident memory grew meanwhile (-1: not measured), which is
// measured under the sanitizer too: an allocation made and filled shows
// there. Meant for a child, whose limit goes with it.
inline bool leanly(qint64 headroom, const std::function<bool(QString *text)> &work, QString *text, qint64 *grewKiB)
{
#ifndef __SANITIZE_ADDRESS__
  const qint64 size = ownStatusKiB("VmSize");
  struct rlimit space;
  if (size >= 0 && ::getrlimit(RLIMIT_AS, &space) == 0) {
    space.rlim_cur = rlim_t(size * 1024 + headroom);
    ::setrlimit(RLIMIT_AS, &space);
  }
#else
  Q_UNUSED(headroom);
#endif
  // The peak starts again from what the process holds now.
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  const bool measured = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
  clear.close();
  const qint64 start = ownStatusKiB("VmRSS");
  const bool ok = work(text);
  const qint64 peak = ownStatusKiB("VmHWM");
  *grewKiB = measured && start >= 0 && peak >= 0 ? peak - start : -1;
  return ok;
}

// What a piece of work run in a lean child answered, and by how much the
// child's resident memory grew at the most meanwhile (-1: not measured).
struct LeanAnswer : ChildAnswer {
  qint64 grewKiB = -1;
};

// `work` in a child run leanly() with `headroom`.
inline LeanAnswer inLeanChild(qint64 headroom, const std::function<bool(QString *text)> &work)
{
  const ChildAnswer a = inChild([&](QString *text, bool *) {
    QString said;
    qint64 grew = -1;
    const bool ok = leanly(headroom, work, &said, &grew);
    *text = QString::number(grew) + QLatin1Char('\n') + said;
    return ok;
  });
  LeanAnswer answer;
  static_cast<ChildAnswer &>(answer) = a;
  if (a.finished) {
    const qsizetype cut = a.text.indexOf(QLatin1Char('\n'));
    answer.grewKiB = a.text.left(cut).toLongLong();
    answer.text = a.text.mid(cut + 1);
  }
  return answer;
}

// `work` run in a child as "nobody"; skipped when the child cannot become it.
inline ChildAnswer inChildAsNobody(const std::function<bool(QString *text)> &work)
{
  return inChild([&work](QString *text, bool *skip) {
    if (!becomeNobody()) {
      *skip = true;
      return false;
    }
    return work(text);
  });
}

} // namespace vz::test
