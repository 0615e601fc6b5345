#pragma once
// What the saver's two halves share: the ordinary save through a temporary
// file (savefile.cpp) and the write in place with its put-back
// (inplacewrite.cpp). Not for use outside src/platform.
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

namespace vz::saveparts {

// A test's kill point: called right after each change a save makes to the
// disk (see killSaveAtStep()).
void killPoint();

// Writes every byte of `content` from `from` on, retrying short writes.
bool writeAll(int fd, QByteArrayView content, int *err, off_t from = 0);

// Syncs the folder `dir`, where a name was just made or removed.
void syncFolder(const QByteArray &dir);

QByteArray folderOf(const QByteArray &path);
QByteArray nameOf(const QByteArray &path);

// The user's own folder of the program's state, made for him alone when
// `make`. Empty where it cannot be used, with `why` set to a Turkish
// sentence that names the folder and says what is wrong with it, and
// `absent` true where it is simply not there yet (nothing was ever kept in
// it, and nothing is wrong).
QByteArray stateFolderPath(bool make, QString *why, bool *absent = nullptr);

// Creates a file of our shape (".NAME.XXXXXX<suffix>") in `dir`, locked from
// its creation: the saver's own letters when `ownName` (a folder that cannot
// be listed, where a later save must find it by its name), else random
// ones. -1 with `err` set when none can be made.
int createOurs(const QByteArray &dir, const QByteArray &name, const char *suffix, bool ownName, mode_t mode,
               QByteArray *made, int *err);

// Removes the files of our shape for `name` in `dir` that no save holds (left
// by a killed one); where `dir` cannot be listed, those of the saver's own
// names. False when the folder could not be listed.
bool removeStale(const QByteArray &dir, const QByteArray &name, const char *suffix);

} // namespace vz::saveparts
