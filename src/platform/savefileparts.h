#pragma once
// What the saver's two halves share: the ordinary save through a temporary
// file (savefile.cpp) and the write in place with its put-back
// (inplacewrite.cpp). Both stand on this; it stands on neither. Not for use
// outside src/platform.
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

namespace vz::saveparts {

// A test's kill point: called right after each change a save makes to the
// disk (see killSaveAtStep()).
void killPoint();

// Syncs the file `fd` to the disk; false with `err` set where it fails (or
// where a test made it fail, see failSaveSyncAtStep()).
bool syncFile(int fd, int *err);

// Writes every byte of `content` from `from` on, retrying short writes.
bool writeAll(int fd, QByteArrayView content, int *err, off_t from = 0);

// Syncs the folder `dir`, where a name was just made or removed.
void syncFolder(const QByteArray &dir);

QByteArray folderOf(const QByteArray &path);
QByteArray nameOf(const QByteArray &path);

// The user's own folder of the program's state, made for him alone when
// `make`. Empty where it cannot be used, with `why` set to a Turkish
// sentence that names the folder and says what is wrong with it, and
// `absent` true where it is simply not there yet and was not to be made
// (nothing was ever kept in it, and nothing is wrong).
QByteArray stateFolderPath(bool make, QString *why, bool *absent = nullptr);

// Six letters drawn at random, for a name of our shape.
QByteArray randomLetters();

// The path of a file of our shape: `dir`/.`name`.`letters``suffix`.
QByteArray ourName(const QByteArray &dir, const QByteArray &name, const QByteArray &letters, const char *suffix);

// Creates a file of our shape (".NAME.XXXXXX<suffix>") in `dir`, locked from
// its creation: the saver's own letters when `ownName` (a folder that cannot
// be listed, where a later save must find it by its name), else random
// ones. -1 with `err` set when none can be made; EEXIST where every name
// tried was taken.
int createOurs(const QByteArray &dir, const QByteArray &name, const char *suffix, bool ownName, mode_t mode,
               QByteArray *made, int *err);

// Calls `each` with every file of our shape for `name` (any name when empty)
// in `dir`: those of the saver's own letters, found by their names where the
// folder cannot be listed, and every one a listing finds. False when `dir`
// could not be listed.
bool forEachOfOurs(const QByteArray &dir, const QByteArray &name, const char *suffix,
                   const std::function<void(const QByteArray &path)> &each);

// Removes the files of our shape for `name` in `dir` that no save holds (left
// by a killed one); where `dir` cannot be listed, those of the saver's own
// names. False when the folder could not be listed.
bool removeStale(const QByteArray &dir, const QByteArray &name, const char *suffix);

// Tells the user, once, of old content kept for good or of a state folder
// that cannot be used (see setKeptContentNotice()).
void tell(const QString &text);

} // namespace vz::saveparts
