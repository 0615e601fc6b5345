#pragma once
// The write in place, for a file that a save may change but not replace
// (a folder that takes no new files, another user's file in a sticky
// folder), and the look that settles such a write cut short. Not for use
// outside src/platform: the rest of the program goes through savefile.h.
#include <QByteArray>
#include <QString>

namespace vz::inplace {

// What a look at a write in place cut short came to.
enum class Outcome {
  None,       // nothing of ours was cut short there
  Settled,    // the file is whole: put back, or found wholly old or new
  Kept,       // the file stays as it is; its old content was kept in a named copy, and the user told
  LeftAlone,  // another session holds the file or its record now: `text` says so
};
struct Look {
  Outcome outcome = Outcome::None;
  QString text;
};

// Settles what a write of this user's cut short left in the file held
// through `fd` (opened in any mode): the record of its old content is
// looked up by the file's device and inode, and anything written goes
// through that same file, never through a path looked up again. `path`
// names the file in what the user is told (empty: the path recorded).
Look settleFor(int fd, const QByteArray &path);

// Settles every record in the user's state folder, each through the file
// at the path it recorded (the program's start).
void settleAll();

// What a file holds against the old and the new content of a write in
// place of it: either of them whole, a state that write (or a put-back of
// it, `puttingBack`) passes through, or anything else.
enum class Found { Old, New, Mixed, Other };
Found classify(QByteArrayView file, QByteArrayView old, QByteArrayView fresh, bool puttingBack);

// Writes `content` over the file `target` in place, its old content kept
// aside first; false with `error` set, the file then as it was.
bool write(const QByteArray &target, const QByteArray &content, QString *error, bool table);

} // namespace vz::inplace
