#pragma once
// Why a file could not be read or written, in words the user can act on, and
// always in Turkish: the system's and Qt's own texts are English on most
// machines, so none of them is shown as it is. Every error number a file, a
// folder, a disk or a started program can give has a line of its own; a
// number without one is named by its symbol, never by the system's text.
#include <QIODevice>
#include <QString>

class QFileDevice;

namespace vz {

// The reason for the system error number `err` (an errno value). Never empty.
QString fileErrorReason(int err);

// The same for a failure on `path`: a refused access says what the file or
// a folder on its way does not allow this user (reading, writing, entering).
// The message it goes under names the file, and so its own folder: a folder
// further up is named by its path. `tried` is what was asked of the file
// (QIODevice::ReadOnly, WriteOnly or ReadWrite): a file only read is not
// said to refuse writing too. NotOpen: not known, whatever is refused is said.
QString fileErrorReason(int err, const QString &path, QIODevice::OpenMode tried = QIODevice::NotOpen);

// The reason of the last failed operation on `file`, read from its
// errorString() (Qt keeps no error number); Qt's own texts and whatever it
// cannot be led back to are told by the kind of operation that failed. What
// was tried is the file's open mode while it is open; a failed open leaves
// none, so its caller says what it tried.
QString fileErrorReason(const QFileDevice &file, QIODevice::OpenMode tried = QIODevice::NotOpen);

// What the saver answers for a file that has no write permission.
QString readOnlyFileReason();

// What the saver answers for a symbolic link it does not follow.
QString untrustedLinkReason();

// Why `path`, looked for as a file, is not found, where there is more to it
// than the name being free: a folder of that name, a device, a folder on the
// way that may not be entered. Empty when nothing is there, and when a file
// (or a link to one) is.
QString notFoundReason(const QString &path);

// The reason carried at the end of a text of Qt's or of the system's that
// quotes an error number's text (QProcess's errorString(), the loader's
// dlerror()); `otherwise` when it carries none.
QString reasonInSystemText(const QString &text, const QString &otherwise);

// Why a program library could not be used: the loader's text `loaderText`
// (dlerror(), QLibrary::errorString()) when it was not `loaded`, or that
// the entry point asked for is missing when it was.
QString libraryErrorReason(const QString &loaderText, bool loaded);

// A message with its reason on a paragraph of its own, as every file error
// shows it; the message alone when there is no reason.
QString withReason(const QString &message, const QString &reason);

} // namespace vz
