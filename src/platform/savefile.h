#pragma once
// The one place where a user's file is written: the new content goes to a
// temporary file beside the target and is renamed over it only when every byte
// was written and synced to the disk, so a failure never leaves a half-written
// problem, matrix or report.
#include "fileerror.h"
#include "wholefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

namespace vz {

class SaveLock;

struct SaveOptions {
  // When the file was replaced through a temporary file, gets the new file's
  // handle, open read-write and holding a shared flock, for a caller that
  // keeps the file open: no second open of what was just written. The
  // caller closes it. -1 when nothing was written or the file was written
  // in place.
  int *replaced = nullptr;
  // What the caller found at `path` itself just now (lstat(), while holding
  // the save lock of the file), taken for the first look at the path
  // instead of asking again.
  const struct stat *known = nullptr;
  // The permission bits of a file the save creates; -1 gives the usual ones
  // (0666 less the umask, or what the folder's default ACL says). A file
  // that exists keeps its own.
  int newFileMode = -1;
  // The file lies in a folder of this save's own, made and locked by it (a
  // DraftFolder): no other session writes there, and the save lock, which
  // would lock that folder a second time, is not taken.
  bool ownFolder = false;
  // The content is a dBASE table: written in place, it carries the header's
  // transaction byte from the first change to the last, so that no open
  // takes a table a killed write left half old, half new for a whole one.
  bool table = false;
  // The save lock of `path` that the caller holds, its read and change of
  // the file and this write under one: the write takes none of its own,
  // which would wait for the caller's. A write not handed it waits for it
  // as for another session's.
  const SaveLock *held = nullptr;
};

// Returns false and sets `error` (when given) to the reason in Turkish when the
// file cannot be written; the old file is then left byte for byte as it was.
//
// - Every write of a file takes that file's save lock (SaveLock), or is
//   handed it (SaveOptions::held), so two sessions writing one file take
//   turns; one the lock of which another holds past the wait is refused
//   with inUseReason(), nothing written. The same holds for the readers a
//   write in place waits for.
// - A file without write permission is refused, whatever its folder allows.
// - A symbolic link is followed, as the kernel's rule for shared folders
//   allows (fs.protected_symlinks), whether or not the machine enforces it:
//   a link in a sticky folder everyone may write is followed only when it
//   belongs to the saver or to the folder's owner. The file it points to is
//   written and the link stays a link.
// - A file that exists keeps its permission bits, its owner and its group.
//   Where the saver may not give a new file the old owner or group and the
//   difference would change what another user may do with the file, the
//   file is written in place instead.
// - A writable file in a folder that takes no new files is written in place:
//   its old content and the new one are first kept aside, synced, in the
//   user's own state folder (stateFolder()), never where another user could
//   read, plant or hide it; the new size is reserved without changing the
//   file's size; should a write fail the old content is put back, and the
//   aside goes once the new content is synced. An aside left by a killed
//   save is put back by recoverUnfinishedWrite(), which every save of the
//   file calls first. Tables opened through DbfTable wait for such a write to
//   end before they read (see lockWritingShared()); other readers do not. A
//   table (SaveOptions::table) carries dBASE's transaction byte while it is
//   written in place, which every open of a table heeds. Neither content
//   is kept aside past half of WholeFileLimit: a larger file is not written in
//   place.
// - A file the save may not replace by a rename (another user's, in a
//   sticky folder) is written in place too.
// - The temporary files are named ".NAME.XXXXXX.vzsave" and locked while a
//   save writes them; one that no save holds any more (left by a killed save)
//   is removed. In a folder the saver may add to but not list, the six
//   letters are the saver's own (drawn from the user id), so that such a
//   file is found by its name. No other file is ever removed.
// - The renamed file never carries an exclusive flock: a session opening it
//   shared gets in at once.
bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error = nullptr);
bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error, const SaveOptions &options);

// The file a save of `path` writes: the end of its symbolic links, followed
// as the save follows them (its folder by its canonical path). Empty, with
// `error` (when given) set to the reason, where the save would refuse the
// links.
QString savedFileOf(const QString &path, QString *error = nullptr);

// Why a save of `path` is refused before anything is asked or written: a
// link the save does not follow, or a folder where the file would go.
// Empty where the save may go on (a file there is then written over).
QString saveTargetRefusal(const QString &path);

// How a question before overwriting names `path`: the path itself, or, for a
// symbolic link, the link and the file a save would really write.
QString overwrittenFileName(const QString &path);

// Why a save of `path` by this user could not write the file whole now,
// before anything is tried: the file has no write permission, or it could
// only be written in place and is larger than a write in place keeps
// aside. Empty where nothing stands in the way that can be seen now.
QString wholeSaveRefusal(const QString &path);

// The user's own folder for what the program keeps between runs:
// $XDG_STATE_HOME/Tervolu, or ~/.local/state/Tervolu. Made (for the user
// alone) when `make`; empty, with `error` (when given) set to a sentence
// that names the folder and what is wrong with it, where it is not there,
// cannot be made, or is not the user's alone.
QString stateFolder(bool make, QString *error = nullptr);

// Settles what a write in place of this user's, cut short, left in a file,
// before the file is read or written: puts its old content back where the
// file holds exactly what that write (or a put-back of it) left, and only
// into the very file the write was for (its device, inode, birth and
// owner, looked at on the handle written, never on a path looked up
// again); says nothing where the file is wholly old or wholly new; and
// where anything else came of the file (written since by someone else,
// moved, removed), keeps its old content as NAME.yyyyMMdd-HHmmss.eski in a
// folder of that file's own in the state folder and tells the user once
// (setKeptContentNotice()). A record that cannot be trusted (damaged, cut,
// failing its check, not ours) is never acted on: it is kept whole under a
// name of its own and the user told. Empty where the file may be read or
// written now; else why not (another session of the program holds it or
// its record now, or its record can be neither put back nor kept aside),
// naming no file, for the caller's refusal. Every save, every open of a
// table through DbfTable and the report window's read call it first; it
// looks up one name, and lists no folder. The path is followed as a save
// follows it.
QString recoverUnfinishedWrite(const QString &path);
// The same for the file held through `fd` (opened in any mode), which
// `path` names in what the user is told.
QString recoverUnfinishedWrite(int fd, const QString &path);
// The same for every record in the user's state folder, each through the
// file at the path it recorded (the program's start calls it), and removes
// the drafts (DraftFolder) no one holds any more. What cannot be settled
// now is told of through setKeptContentNotice(), and so is a state folder
// that cannot be made or used, naming it and why.
void recoverUnfinishedWrites();

// The newest copy of old content that a look kept for the very file at
// `path` (followed as a save follows it): matched by the device, inode and
// birth its record recorded, never by a name. Empty where there is none.
// `unlooked`, when given, gets why the state folder could not be looked
// in, where it could not (a folder not the user's alone, say); it stays
// empty where it was looked in, or is simply not there yet.
QString keptCopyOf(const QString &path, QString *unlooked = nullptr);

// How the user is told of old content kept for good, and of a state folder
// that cannot be used: `show` gets each message once, on the thread that
// found it; messages from before it was set are given to it at once. An
// empty function stops the showing.
void setKeptContentNotice(std::function<void(const QString &)> show);
// The messages found while no such function was set, taken: the caller
// tells them, and none of them is given to a function set later.
QStringList takeKeptContentNotices();

// A folder of the program's own in the user's state folder, for a draft
// that a writer checks before the saver puts it in place: locked while the
// object lives, removed with its files when it goes; one a killed program
// left is removed at the next start.
class DraftFolder
{
public:
  DraftFolder();
  ~DraftFolder();
  DraftFolder(const DraftFolder &) = delete;
  DraftFolder &operator=(const DraftFolder &) = delete;
  bool isValid() const { return m_fd >= 0; }
  QString filePath(const QString &name) const;
  // Why it could not be made, in Turkish.
  QString errorString() const { return m_error; }

private:
  int m_fd = -1;
  QByteArray m_path;
  QString m_error;
};

// For the tests of a save cut short: every save of this process from now
// on runs `action` right after its `step`th change to the disk (counted
// from 1 over the saves to come; 0 runs none). killSaveAtStep() ends the
// process there with SIGKILL.
void atSaveStep(int step, std::function<void()> action);
void killSaveAtStep(int step);
// For the tests of a failing disk: the `step`th sync of a file that saves
// make from now on fails with EIO (0: none).
void failSaveSyncAtStep(int step);

} // namespace vz
