#pragma once
// The write in place, for a file that a save may change but not replace
// (a folder that takes no new files, another user's file in a sticky
// folder), and the look that settles such a write cut short. Not for use
// outside src/platform: the rest of the program goes through savefile.h.
#include "wholefile.h"

#include <QByteArray>
#include <QString>

namespace vz::inplace {

// The most of old content, and of new, that a write in place keeps aside:
// a look holds both, and the file, at once. A larger file is not written
// in place.
constexpr qsizetype AsideLimit = WholeFileLimit / 2;

// Why a write in place is refused for a file of `size` bytes, or a new
// content of that size (`fresh`), past AsideLimit. Names no file: it goes
// under a message that does.
QString asideLimitReason(qint64 size, bool fresh);

// What a look at a write in place cut short came to.
enum class Outcome {
  None,      // nothing of ours was cut short there
  Unlooked,  // the state folder cannot be used, so no record was looked for (said once a run)
  Settled,   // the file is whole: put back, or found wholly old or new
  Kept,      // the file stays as it is; its old content, or the record, was kept in a named copy and the user told
  Busy,      // another session of this program holds the file or its record now
  Stuck,     // the record cannot be put back nor kept aside (no room, no permission); it stays where it is
};
struct Look {
  Outcome outcome = Outcome::None;
  // Busy, Stuck: why the file cannot be read or written now, naming no
  // file (it goes under a message that names it).
  QString text;
  // Busy, Stuck: the file the record was for, where that is known.
  QString file;
  // Whether the file must not be read or written now.
  bool refuses() const { return outcome == Outcome::Busy || outcome == Outcome::Stuck; }
};

// Settles what a write of this user's cut short left in the file held
// through `fd` (opened in any mode): the record of its old content is
// looked up by the file's device and inode, and anything written goes
// through that same file, never through a path looked up again. `path`
// names the file in what the user is told.
Look settleFor(int fd, const QByteArray &path);

// Settles every record in the user's state folder, each through the file
// at the path it recorded, and tells the user what cannot be settled now
// (the program's start). A state folder that cannot be made or used is
// said here, naming it and why.
void settleAll();

// The newest copy of old content that a look kept for the very file held
// through `fd` (its device, inode and birth, as its record had them);
// empty where there is none. `unlooked`, when given, gets why the state
// folder could not be looked in, where it could not.
QByteArray keptCopyFor(int fd, QString *unlooked = nullptr);

// What a file holds against the old and the new content of a write in
// place of it: either of them whole, a state that write (or a put-back of
// it, `puttingBack`) passes through, or anything else.
enum class Found { Old, New, Mixed, Other };
Found classify(QByteArrayView file, QByteArrayView old, QByteArrayView fresh, bool puttingBack);

// Writes `content` over the file `target` in place, its old content kept
// aside first; false with `error` set, the file then as it was.
bool write(const QByteArray &target, const QByteArray &content, QString *error, bool table);

} // namespace vz::inplace
