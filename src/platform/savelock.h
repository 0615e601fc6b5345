#pragma once
// Serialises the saves of one file between sessions (two users, or two
// runtime folders, on one program folder): held from the re-read of the file
// to the rename of its new content, so no session writes over a change it has
// not seen. And the lock by which a reader never sees a file half written in
// place.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace vz {

// The file a handle holds, once looked at.
struct HeldFile {
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

class SaveLock {
public:
  // Waits until no other session holds the lock of `path`. A file this
  // session may not write, or one that is not there yet, is locked through
  // its folder instead (two sessions creating one file take turns), or, in a
  // folder this user may add to but not read, through a lock file of the
  // program's own in it; only where none of these can be locked (a file
  // system without locks) does the save go on unserialised (isHeld() false).
  // Anyone who may read the file or the folder can hold its lock: it is
  // waited for until the wait (setFolderWaitMs()) is over, and then the save
  // must not go on (timedOut()).
  // Nothing holds it again: a second SaveLock of the file in this process
  // waits for the first as another session's would. A save that holds it
  // hands it to the writes inside its read, change and write
  // (SaveOptions::held).
  explicit SaveLock(const QString &path);
  // The same taken on `fd`, the caller's own read-write handle of `path`,
  // while the path still names the file it holds: no second open. Should the
  // path name another file by now (another session saved), the lock is taken
  // on that one as above. The handle must stay open while the lock is held.
  // `held`, when known, names the file the handle holds (which never
  // changes), so that it need not be looked at again.
  SaveLock(const QString &path, int fd, HeldFile held = {});
  ~SaveLock();
  SaveLock(const SaveLock &) = delete;
  SaveLock &operator=(const SaveLock &) = delete;

  // The save is serialised with every other session's save of the path.
  bool isHeld() const { return m_fd >= 0 || m_folderFd >= 0 || m_markFd >= 0; }
  // The lock holds a handle of the file the path named when it was taken.
  bool holdsFile() const { return m_fd >= 0; }
  // Another held the lock past the wait: the save is refused
  // (inUseReason()).
  bool timedOut() const { return m_timedOut; }

  // How long a save waits from now on for a lock another holds: the file's,
  // its folder's, and that of a write in place (tests wait less).
  static void setFolderWaitMs(int ms);
  static int folderWaitMs();

  // The lock's own handle of the file, for the caller's read of it: the
  // file the path named when the lock was taken, which no save of a session
  // that takes the lock can have replaced since. Only while holdsFile(); it
  // stays the lock's, not to be closed.
  int handle() const { return m_fd; }

  // What lstat() gave for the path when the lock was taken; only while
  // holdsFile().
  const struct stat &pathStatus() const { return m_status; }

  // The caller's handle the lock was taken on is about to be closed, which
  // lets the lock go with it: this object no longer touches the handle.
  void handOver();

private:
  enum class Taken { Yes, TimedOut, Unlockable };
  void lockOpened(const QByteArray &name, const QDeadlineTimer &until);
  // The lock on `fd`; Unlockable where the handle or its file system takes none.
  static Taken lockHandle(int fd, const QDeadlineTimer &until);
  // The lock on the folder of `name`; false when it cannot be taken.
  bool lockFolder(const QByteArray &name, const QDeadlineTimer &until);
  void unlockFolder();
  // Whether `fd` holds the file `name` names now.
  bool holdsNamedFile(int fd, const QByteArray &name, HeldFile held = {});

  int m_fd = -1;
  int m_folderFd = -1;  // the folder's handle, locked, when the file's own lock could not be had
  int m_markFd = -1;  // the folder's lock file, locked, where there is one or the folder cannot be read
  bool m_timedOut = false;
  bool m_borrowed = false;  // m_fd is the caller's, to unlock but not close
  struct stat m_status = {};
};

// How long an open waits for a save in progress before it says the file is
// taken: a save of the largest table takes a small part of it, and a user
// hardly notices the wait.
constexpr int SaveWaitMs = 2000;

// How long a save waits for a lock another session's save holds for a few
// milliseconds (of the file, of its folder, of a write in place): far longer
// than any save takes. Anyone who may read the file can take these locks too,
// and keep them: the save is then refused, not left waiting.
constexpr int FolderLockWaitMs = 10000;

// What the program shows while a lock is waited for longer than a moment:
// `begins` once a wait has lasted WaitNoticeMs, `ends` when it is over,
// whether the lock was had or not. Set and called on the window thread only;
// other threads wait unseen. The main window sets it. Both are called in the
// middle of a save, which may hold locks already: they must let nothing of
// the program run meanwhile (no event loop), or a timer or a queued call
// would write, or ask the user, inside the save.
constexpr int WaitNoticeMs = 300;
void setLockWaitNotice(std::function<void()> begins, std::function<void()> ends);

// Why a file cannot be opened or saved while another session holds it: the
// reason alone, under a message that names the file.
QString inUseReason();

// The lock an in-place write holds on its file while the file is half old,
// half new. The writer takes it exclusively, waiting for the readers that
// hold it; a reader of the whole file holds it shared for the time of its
// read, waiting for a write in progress. Both wait until `until` only:
// false when it passed; where the file system keeps no such locks, there is
// nothing to wait for.
bool lockWritingExclusive(int fd, const QDeadlineTimer &until);
bool lockWritingShared(int fd, const QDeadlineTimer &until);
void unlockWriting(int fd);

} // namespace vz
