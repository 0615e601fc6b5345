#pragma once
// Whole files in memory, bounded: the most the program holds of one file at
// once, and the read that keeps to it. And whether a handle still holds the
// file a path names.
#include <QByteArray>
#include <QString>

namespace vz {

// The most of one file that the program holds in memory at once: a table,
// a report, the old content a write in place keeps aside. Far above what a
// ration problem, the reference matrix or a report ever needs, and far below
// what would exhaust a user's machine: a file someone grew past it (a
// sparse file of many gigabytes) is refused by its size, never read.
constexpr qsizetype WholeFileLimit = qsizetype(64) * 1024 * 1024;

// Every byte of the open file `fd`, read from its start until its end
// (`size` when the caller knows it already; a size that changed meanwhile
// still reads the file whole). False with `err` set to the errno value when
// it cannot be read, and to EFBIG, nothing read, when it holds more than
// `limit` bytes (see tooLargeReason()).
bool readWholeFile(int fd, QByteArray *out, int *err, qsizetype size = -1, qsizetype limit = WholeFileLimit);

// Why a file of `size` bytes is not read: more than `limit`. It names no
// file: the message it goes under names the file by its path.
QString tooLargeReason(qint64 size, qint64 limit = WholeFileLimit);

// A size as the program's messages give it: bytes below a megabyte
// ("21.456 bayt"), megabytes with one decimal above ("65.536,0 MB").
QString sizeText(qint64 bytes);

// Whether the open file `fd` is the one `path` names now: a handle opened
// earlier may hold a file another session's save has since renamed a new
// one over. A link at `path` is followed, or taken as the file named.
enum class LinkAtPath { Followed, Kept };
bool sameFile(int fd, const QByteArray &path, LinkAtPath link);

} // namespace vz
