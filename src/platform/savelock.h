#pragma once
// Serialises the saves of one file between sessions (two users, or two
// runtime folders, on one program folder): held from the re-read of the file
// to the rename of its new content, so no session writes over a change it has
// not seen. And the lock by which a reader never sees a file half written in
// place.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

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
  // Anyone who may read the folder can hold its lock: that lock is waited
  // for until FolderLockWaitMs only, and then the save must not go on
  // (timedOut()).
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
  // Another held the folder's lock past the wait: the save is refused
  // (inUseReason()).
  bool timedOut() const { return m_timedOut; }

  // How long the folder's lock is waited for from now on (tests wait less).
  static void setFolderWaitMs(int ms);

  // The locked file's bytes, read through the lock's own descriptor: the
  // file the path named when the lock was taken, which no save of a session
  // that takes the lock can have replaced since. False with `err` (errno)
  // set when it cannot be read; only while holdsFile().
  bool readAll(QByteArray *out, int *err) const;

  // What lstat() gave for the path when the lock was taken; only while
  // holdsFile().
  const struct stat &pathStatus() const { return m_status; }

  // The caller's handle the lock was taken on is about to be closed, which
  // lets the lock go with it: this object no longer touches the handle.
  void handOver();

private:
  void lockOpened(const QByteArray &name);
  // The lock on `fd`; false when it cannot be taken there.
  bool lockHandle(int fd);
  // The lock on the folder of `name`; false when it cannot be taken.
  bool lockFolder(const QByteArray &name, const QDeadlineTimer &until);
  void unlockFolder();
  // Whether `fd` holds the file `name` names now; keeps its size then.
  bool holdsNamedFile(int fd, const QByteArray &name, HeldFile held = {});

  int m_fd = -1;
  int m_folderFd = -1;  // the folder's handle, locked, when the file's own lock could not be had
  int m_markFd = -1;  // the folder's lock file, locked, where there is one or the folder cannot be read
  bool m_timedOut = false;
  bool m_borrowed = false;  // m_fd is the caller's, to unlock but not close
  qsizetype m_size = -1;  // the file's size when the lock was taken
  struct stat m_status = {};
};

// How long an open waits for a save in progress before it says the file is
// taken: a save of the largest table takes a small part of it, and a user
// hardly notices the wait.
constexpr int SaveWaitMs = 2000;

// How long a save waits for its folder's lock, which another save holds for
// a few milliseconds: far longer than any save takes.
constexpr int FolderLockWaitMs = 10000;

// Why a file cannot be opened or saved while another session holds it: the
// reason alone, under a message that names the file.
QString inUseReason();

// The lock an in-place write holds on its file while the file is half old,
// half new. The writer takes it exclusively, waiting for the readers that
// hold it; a reader of the whole file holds it shared for the time of its
// read, waiting for a write in progress until `until`. False only when
// `until` passed; where the file system keeps no such locks, there is
// nothing to wait for.
void lockWritingExclusive(int fd);
bool lockWritingShared(int fd, const QDeadlineTimer &until);
void unlockWriting(int fd);

} // namespace vz
