#pragma once
// Reads of a whole file that say why one was not made. A file larger than
// its reader ever holds in memory (a report, a text, a table someone grew to
// gigabytes with truncate) is refused by its size before anything is read,
// in words that name the file, its size and the limit; no read of it can
// exhaust the machine or stall the window thread.
#include "savefile.h"

#include <QByteArray>
#include <QString>

namespace vz {

// Every byte of the file open on `fd` (readWholeFile()). False with `why`
// set to the reason in Turkish where it cannot be read: where it holds more
// than `limit` bytes, its size and the limit, nothing read; else
// fileErrorReason(). The reason names no file: the message it goes under
// names the file by its path.
bool readBoundedFile(int fd, QByteArray *out, QString *why, qsizetype limit = WholeFileLimit);

} // namespace vz
