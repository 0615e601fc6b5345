#include "savelock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vz {

namespace {

// The locks' bytes: far past any data, so they neither meet the sessions'
// flock nor anyone's records.
constexpr off_t kSaveByte = off_t(1) << 40;
constexpr off_t kWritingByte = kSaveByte + 1;

struct flock lockByte(short type, off_t at = kSaveByte)
{
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  return fl;
}

int setLock(int fd, int command, const struct flock &fl)
{
  int rc;
  do
    rc = ::fcntl(fd, command, &fl);
  while (rc != 0 && errno == EINTR);
  return rc;
}

std::function<void()> waitBegins, waitEnds;

// Tells the person at the screen about a wait that lasts, once it has
// lasted a moment, and that it is over. Only the window thread shows
// anything; a lock is mostly had at once, and then nothing is shown.
class WaitNotice
{
public:
  WaitNotice() : m_quiet(WaitNoticeMs) {}
  ~WaitNotice()
  {
    if (m_shown && waitEnds)
      waitEnds();
  }
  WaitNotice(const WaitNotice &) = delete;
  WaitNotice &operator=(const WaitNotice &) = delete;

  void waiting()
  {
    if (m_shown || !m_quiet.hasExpired())
      return;
    // The notice is the window thread's, which alone sets it.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread() || !waitBegins)
      return;
    m_shown = true;
    waitBegins();
  }

private:
  QDeadlineTimer m_quiet;
  bool m_shown = false;
};

// Tries `attempt` (0 when it has the lock, EWOULDBLOCK while another holds
// it, else why it cannot be had) until it has the lock or `until` passed.
// Polled: a lock that waits cannot be given a time limit, and anyone who may
// open the file can hold these bytes.
template <typename Attempt>
int pollUntil(const Attempt &attempt, const QDeadlineTimer &until)
{
  WaitNotice notice;
  for (;;) {
    const int err = attempt();
    if (err != EWOULDBLOCK)
      return err;
    if (until.hasExpired())
      return EWOULDBLOCK;
    notice.waiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int lockUntil(int fd, const struct flock &fl, const QDeadlineTimer &until)
{
  return pollUntil(
      [&] {
        if (setLock(fd, F_OFD_SETLK, fl) == 0)
          return 0;
        return errno == EAGAIN || errno == EACCES ? EWOULDBLOCK : errno;
      },
      until);
}

std::atomic<int> folderWait{FolderLockWaitMs};

} // namespace

void setLockWaitNotice(std::function<void()> begins, std::function<void()> ends)
{
  waitBegins = std::move(begins);
  waitEnds = std::move(ends);
}

void SaveLock::setFolderWaitMs(int ms)
{
  folderWait = ms;
}

int SaveLock::folderWaitMs()
{
  return folderWait.load();
}

QString inUseReason()
{
  return QStringLiteral("Dosya başka bir kullanıcı tarafından kullanılıyor.");
}

// An open-file-description write lock on the save byte above. A save renames a
// new file over the old, so a waiter that wakes on the replaced file tries
// again on the new one.
SaveLock::SaveLock(const QString &path)
{
  lockOpened(QFile::encodeName(path), QDeadlineTimer(folderWait.load()));
}

SaveLock::SaveLock(const QString &path, int fd, HeldFile held)
{
  const QByteArray name = QFile::encodeName(path);
  const QDeadlineTimer until(folderWait.load());
  if (fd >= 0) {
    // A handle opened read-only takes no write lock: the path is opened then.
    switch (lockHandle(fd, until)) {
    case Taken::TimedOut:
      m_timedOut = true;
      return;
    case Taken::Yes:
      if (holdsNamedFile(fd, name, held)) {
        m_fd = fd;
        m_borrowed = true;
        return;
      }
      setLock(fd, F_OFD_SETLK, lockByte(F_UNLCK));
      break;
    case Taken::Unlockable:
      break;
    }
  }
  lockOpened(name, until);
}

void SaveLock::lockOpened(const QByteArray &name, const QDeadlineTimer &until)
{
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    const Taken taken = fd >= 0 ? lockHandle(fd, until) : Taken::Unlockable;
    if (taken == Taken::TimedOut) {
      ::close(fd);
      m_timedOut = true;
      return;
    }
    if (taken == Taken::Yes) {
      if (holdsNamedFile(fd, name)) {
        m_fd = fd;
        return;
      }
      ::close(fd);
      continue;
    }
    // No lock on the file itself: it is not there yet, this user may not
    // write it, or its file system keeps no such locks. Its folder's lock
    // serialises the saves of such files; a file that appears meanwhile
    // was made by the session that held the folder, and has its own lock
    // from then on.
    if (fd < 0)
      fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (!lockFolder(name, until)) {
      if (fd >= 0)
        ::close(fd);
      return;
    }
    if (fd >= 0) {
      if (holdsNamedFile(fd, name)) {
        m_fd = fd;
        return;
      }
      ::close(fd);
    } else {
      const int now = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
      if (now < 0)
        return;  // still not there: the folder's lock is the file's
      ::close(now);
    }
    unlockFolder();
  }
}

SaveLock::Taken SaveLock::lockHandle(int fd, const QDeadlineTimer &until)
{
  const int err = lockUntil(fd, lockByte(F_WRLCK), until);
  return err == 0 ? Taken::Yes : err == EWOULDBLOCK ? Taken::TimedOut : Taken::Unlockable;
}

namespace {

// Locked, besides the folder's own lock, by every session saving into a
// folder that lets some users add files but not read it: those cannot lock
// the folder, and lock this file of the program's own in it instead. Made
// only in such folders, by whichever session comes first.
constexpr char kFolderMark[] = "/.vesk_zyr.kilit";

// 0 once locked, EWOULDBLOCK when another holds it still at `until`, else
// why it cannot be locked. Polled: anyone who may open the folder or the
// mark can lock it, and hold it for as long as he likes.
int flockUntil(int fd, const QDeadlineTimer &until)
{
  return pollUntil(
      [fd] {
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
          if (errno != EINTR)
            return errno;
        return 0;
      },
      until);
}

// The folder's mark, opened (and made, when `make`) without following a
// link or waiting on anything that is not a plain file; -1 when it cannot be.
int openFolderMark(const QByteArray &folder, bool make)
{
  const QByteArray mark = folder + kFolderMark;
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = make ? ::open(mark.constData(), flags | O_CREAT | O_EXCL, 0444) : -1;
  // Made here: every user must be able to open it to lock it, whatever this
  // session's umask took away.
  if (fd >= 0)
    ::fchmod(fd, 0444);
  else
    fd = ::open(mark.constData(), flags);
  if (fd < 0)
    return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether some class of users (owner, group, others) may add files to the
// folder but not read it.
bool someMayAddButNotRead(int folderFd)
{
  struct stat st;
  if (::fstat(folderFd, &st) != 0)
    return false;
  const mode_t m = st.st_mode;
  const auto addOnly = [m](mode_t read, mode_t write, mode_t search) {
    return (m & write) && (m & search) && !(m & read);
  };
  return addOnly(S_IRUSR, S_IWUSR, S_IXUSR) || addOnly(S_IRGRP, S_IWGRP, S_IXGRP)
         || addOnly(S_IROTH, S_IWOTH, S_IXOTH);
}

} // namespace

bool SaveLock::lockFolder(const QByteArray &name, const QDeadlineTimer &until)
{
  const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
  m_folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool readable = m_folderFd >= 0;
  if (readable) {
    if (const int err = flockUntil(m_folderFd, until); err != 0) {
      unlockFolder();
      m_timedOut = err == EWOULDBLOCK;
      return false;
    }
  }
  // Always after the folder's lock, so two sessions never wait on each other.
  m_markFd = openFolderMark(folder, !readable || someMayAddButNotRead(m_folderFd));
  if (m_markFd >= 0) {
    if (const int err = flockUntil(m_markFd, until); err == EWOULDBLOCK) {
      unlockFolder();
      m_timedOut = true;
      return false;
    } else if (err != 0) {
      ::close(m_markFd);
      m_markFd = -1;
    }
  }
  return m_folderFd >= 0 || m_markFd >= 0;
}

void SaveLock::unlockFolder()
{
  if (m_markFd >= 0)
    ::close(m_markFd);
  m_markFd = -1;
  if (m_folderFd >= 0)
    ::close(m_folderFd);
  m_folderFd = -1;
}

bool SaveLock::holdsNamedFile(int fd, const QByteArray &name, HeldFile held)
{
  if (!held.known) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
      return false;
    held = {true, st.st_dev, st.st_ino};
  }
  // Looked at without following a link first, which the save's write asks
  // again.
  struct stat now;
  if (::lstat(name.constData(), &m_status) != 0)
    return false;
  if (S_ISLNK(m_status.st_mode)) {
    if (::stat(name.constData(), &now) != 0)
      return false;
  } else {
    now = m_status;
  }
  return held.ino == now.st_ino && held.dev == now.st_dev;
}

void SaveLock::handOver()
{
  if (!m_borrowed)
    return;
  // The handle's close lets the lock go.
  m_fd = -1;
}

SaveLock::~SaveLock()
{
  unlockFolder();
  if (m_fd < 0)
    return;
  if (m_borrowed)
    setLock(m_fd, F_OFD_SETLK, lockByte(F_UNLCK));
  else
    ::close(m_fd);
}

bool lockWritingExclusive(int fd, const QDeadlineTimer &until)
{
  return lockUntil(fd, lockByte(F_WRLCK, kWritingByte), until) != EWOULDBLOCK;
}

bool lockWritingShared(int fd, const QDeadlineTimer &until)
{
  return lockUntil(fd, lockByte(F_RDLCK, kWritingByte), until) != EWOULDBLOCK;
}

void unlockWriting(int fd)
{
  setLock(fd, F_OFD_SETLK, lockByte(F_UNLCK, kWritingByte));
}

} // namespace vz
