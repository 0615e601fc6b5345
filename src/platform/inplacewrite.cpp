#include "inplacewrite.h"

#include "fileerror.h"
#include "savefileparts.h"
#include "savelock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

using namespace saveparts;
using inplace::AsideLimit;
using inplace::Found;
using inplace::Look;
using inplace::Outcome;
using inplace::classify;

namespace {

qsizetype commonPrefix(QByteArrayView a, QByteArrayView b)
{
  const qsizetype n = std::min(a.size(), b.size());
  return std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
}

} // namespace

namespace inplace {

// What the file holds against the old and the new content (a table's
// transaction byte made alike in all three). The write in place goes from
// the start, so that cut short it leaves the new content's beginning and
// then the old content's end, in the old length or, once past it, in the
// length written; then the length is set. A put-back (`puttingBack`, which
// the record says) first gives the file at least the old length, and then
// writes the old content from the start over one of those states. Nothing
// else of ours is ever shorter than the old content; anything else was
// written by someone else since.
Found classify(QByteArrayView file, QByteArrayView old, QByteArrayView fresh, bool puttingBack)
{
  if (file == old)
    return Found::Old;
  if (file == fresh)
    return Found::New;
  const qsizetype size = file.size(), oldSize = old.size(), newSize = fresh.size();
  // How far a put-back wrote the old content again.
  const qsizetype back = puttingBack ? commonPrefix(file, old) : 0;
  // Grown past the old length by the new content, which then ends the file.
  if (size > oldSize)
    return size <= newSize && file.sliced(back) == fresh.sliced(back, size - back) ? Found::Mixed : Found::Other;
  if (size < oldSize)
    return Found::Other;
  // The old length: new bytes from `back` on, then old ones to the end.
  const qsizetype newEnd = back + (back <= newSize ? commonPrefix(file.sliced(back), fresh.sliced(back)) : 0);
  qsizetype oldFrom = size;
  while (oldFrom > back && file.at(oldFrom - 1) == old.at(oldFrom - 1))
    --oldFrom;
  return oldFrom <= newEnd ? Found::Mixed : Found::Other;
}

QString asideLimitReason(qint64 size, bool fresh)
{
  return QStringLiteral("%1 %2. Dosya burada ancak yerinde yazılabiliyor; program yerinde yazmadan önce dosyanın "
                        "eski ve yeni içeriğini bir kenarda saklar ve bunu en çok %3'lık bir içerik için yapar.")
      .arg(fresh ? QStringLiteral("Dosyanın yeni içeriği") : QStringLiteral("Dosya"), sizeText(size),
           sizeText(AsideLimit));
}

} // namespace inplace

namespace {

// A write in place first keeps the file's old content, and the new one, in
// a record in the user's own state folder: a folder of his alone, so that
// no other user can read the old content there, nor plant, squat or grow a
// record. It is named by the file's device and inode, so that a save or an
// open of the file finds it without listing a folder, and it is made whole
// under a temporary name before it takes that name: a record is never seen
// half made. The record names the file (path, device, inode, owner, birth)
// and says which of two writes is under way: the new content going in, or
// the old content going back. A write cut short leaves the file in one of
// the few states that write passes through, and only such a file is put
// back; anything else was written since by someone else, and the old
// content is then kept as a plain copy the user is told of, in a folder of
// that file's own. A record that cannot be read as one of ours, or that
// fails its check, is never acted on: it is kept whole under a name of its
// own, and the user told. Every look ends in one of those, or leaves the
// record to a session that holds it now.

constexpr char kRecordSuffix[] = ".vzold";
constexpr char kCopySuffix[] = ".eski";
constexpr char kTemporarySuffix[] = ".vzsave";
constexpr char kRecordMark[] = "Vesk_Zyr: yarida kalan bir yazmanin eski icerigi, 3";
// The phase byte follows the mark's line.
constexpr qsizetype kPhaseAt = sizeof kRecordMark;
constexpr char kWriting = 'W';
constexpr char kPuttingBack = 'R';
// More than any header needs: a path of PATH_MAX bytes, each percent-encoded.
constexpr qsizetype kHeaderMax = 16 * 1024;
// dBASE's byte for a transaction under way. It is set while a table is
// written in place, so that every open, any user's, knows a table that a
// killed write may have left half old, half new.
constexpr qsizetype kTableFlagAt = 14;
constexpr char kTableFlagSet = 1;

// ---- telling the user ----

// A state folder that cannot be used is said once a run, not at every
// open of every file.
void tellSkipped(const QString &why)
{
  static std::atomic<bool> told{false};
  if (!told.exchange(true))
    tell(QStringLiteral("Yarıda kesilmiş kaydetmeler denetlenmedi; eski içerikleri gerekirse geri yazılamaz. %1")
             .arg(why));
}

QString stamp()
{
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString recordBusyReason()
{
  return QStringLiteral("Dosyaya yapılan yarıda kesilmiş bir kaydetme şimdi denetlenemedi: onun kaydını şu an bu "
                        "programın sizin başka bir oturumunuz tutuyor. O oturumun kaydetmesi bitince yeniden "
                        "deneyin.");
}

QString fileBusyReason()
{
  return QStringLiteral("Dosyaya yapılan yarıda kesilmiş bir kaydetme şimdi denetlenemedi: dosyayı şu an bu "
                        "programın başka bir oturumu okuyor ya da yazıyor. Biraz sonra yeniden deneyin.");
}

// ---- which file ----

// A file as a record knows it: its device and inode, and the time it was
// made where the file system keeps one (0 where not), so that a file made
// later in the place of a removed one, given the same inode, is another.
struct FileId {
  quint64 dev = 0, ino = 0, born = 0;
  bool operator==(const FileId &) const = default;
};

FileId idOf(int fd, const struct stat &st)
{
  FileId id{quint64(st.st_dev), quint64(st.st_ino), 0};
  struct statx sx;
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
    id.born = quint64(sx.stx_btime.tv_sec) * 1000000000u + sx.stx_btime.tv_nsec;
  return id;
}

// ---- the record ----

struct RecordHeader {
  char phase = 0;
  qsizetype length = 0;   // of the whole header
  QByteArray fields;      // the lines the hash covers with the contents
  QByteArray hash;
  QByteArray target;
  FileId id;
  quint64 uid = 0;
  qsizetype oldSize = 0, newSize = 0;
  qsizetype flagAt = -1;  // the table's transaction byte; -1 for any other file
};

QByteArray recordPathIn(const QByteArray &state, quint64 dev, quint64 ino)
{
  return state + "/." + QByteArray::number(dev) + '-' + QByteArray::number(ino) + kRecordSuffix;
}

// The device and inode a record's own name gives: the file's, as the save
// that made it looked at it on its handle.
bool idOfRecordName(const QByteArray &record, quint64 *dev, quint64 *ino)
{
  const QByteArray name = nameOf(record);
  if (!name.startsWith('.') || !name.endsWith(kRecordSuffix))
    return false;
  const QList<QByteArray> numbers = name.sliced(1, name.size() - 1 - qsizetype(sizeof kRecordSuffix - 1)).split('-');
  bool ok[2] = {false, false};
  if (numbers.size() == 2) {
    *dev = numbers.at(0).toULongLong(&ok[0]);
    *ino = numbers.at(1).toULongLong(&ok[1]);
  }
  return ok[0] && ok[1];
}

QByteArray recordFields(const QByteArray &target, const struct stat &st, const FileId &id, qsizetype oldSize,
                        qsizetype newSize, qsizetype flagAt)
{
  QByteArray numbers;
  for (const quint64 n : {id.dev, id.ino, quint64(st.st_uid), id.born})
    numbers += QByteArray::number(n) + ' ';
  return target.toPercentEncoding("/") + '\n' + numbers + QByteArray::number(oldSize) + ' '
         + QByteArray::number(newSize) + ' ' + QByteArray::number(flagAt) + '\n';
}

QByteArray recordHash(QByteArrayView fields, QByteArrayView old, QByteArrayView fresh)
{
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  hash.addData(fields);
  hash.addData(old);
  hash.addData(fresh);
  return hash.result().toHex();
}

enum class RecordState {
  Whole,       // its header read and its size what the header says
  WrongSize,   // its header read, but shorter or longer than it says: damaged since
  Unreadable,  // not a record we can read (damaged, or not ours)
};

// Reads the header of the record `afd`, `size` bytes long, looking at no
// more than a header can take.
RecordState readRecordHeader(int afd, qsizetype size, RecordHeader *h)
{
  QByteArray head(std::min(size, kHeaderMax), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(afd, head.data() + got, size_t(head.size() - got), off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return RecordState::Unreadable;
    got += n;
  }
  const QByteArray mark = QByteArray(kRecordMark) + '\n';
  if (!head.startsWith(mark))
    return RecordState::Unreadable;
  // Lines: the phase, the path, the numbers, the hash.
  QList<QByteArrayView> lines;
  qsizetype at = mark.size();
  while (lines.size() < 4) {
    const qsizetype end = head.indexOf('\n', at);
    if (end < 0)
      return RecordState::Unreadable;
    lines.append(QByteArrayView(head).sliced(at, end - at));
    at = end + 1;
  }
  const QList<QByteArray> numbers = lines.at(2).toByteArray().split(' ');
  if (lines.at(0).size() != 1 || numbers.size() != 7)
    return RecordState::Unreadable;
  bool ok[7];
  h->id.dev = numbers.at(0).toULongLong(&ok[0]);
  h->id.ino = numbers.at(1).toULongLong(&ok[1]);
  h->uid = numbers.at(2).toULongLong(&ok[2]);
  h->id.born = numbers.at(3).toULongLong(&ok[3]);
  h->oldSize = qsizetype(numbers.at(4).toLongLong(&ok[4]));
  h->newSize = qsizetype(numbers.at(5).toLongLong(&ok[5]));
  h->flagAt = qsizetype(numbers.at(6).toLongLong(&ok[6]));
  if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || h->oldSize < 0 || h->newSize < 0
      || h->oldSize > AsideLimit || h->newSize > AsideLimit || (h->flagAt != -1 && h->flagAt != kTableFlagAt))
    return RecordState::Unreadable;
  h->phase = lines.at(0).at(0);
  if (h->phase != kWriting && h->phase != kPuttingBack)
    return RecordState::Unreadable;
  h->target = QByteArray::fromPercentEncoding(lines.at(1).toByteArray());
  h->fields = head.sliced(kPhaseAt + 2, at - kPhaseAt - 2 - lines.at(3).size() - 1);
  h->hash = lines.at(3).toByteArray();
  h->length = at;
  return size == h->length + h->oldSize + h->newSize ? RecordState::Whole : RecordState::WrongSize;
}

// The path a record recorded, read from its beginning where that much of
// it is there whatever its state; empty where it is not.
QByteArray recordedPath(int afd)
{
  QByteArray head(kHeaderMax, Qt::Uninitialized);
  qsizetype got = 0;
  for (;;) {
    const ssize_t n = ::pread(afd, head.data() + got, size_t(head.size() - got), off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += n;
  }
  head.truncate(got);
  const QByteArray mark = QByteArray(kRecordMark) + '\n';
  const qsizetype from = mark.size() + 2;
  const qsizetype end = head.indexOf('\n', from);
  if (!head.startsWith(mark) || end < 0)
    return QByteArray();
  return QByteArray::fromPercentEncoding(head.sliced(from, end - from));
}

// The file a record that cannot be trusted was for, as the user may be
// told of it: the path it recorded only where the file there now is the
// one the record's own name gives (its device and inode, as the save that
// made it looked at them on its handle); empty where that is not so.
QString fileNamedBy(const QByteArray &record, int afd)
{
  quint64 dev = 0, ino = 0;
  const QByteArray target = recordedPath(afd);
  if (target.isEmpty() || !idOfRecordName(record, &dev, &ino))
    return QString();
  const int fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return QString();
  struct stat st;
  const bool same = ::fstat(fd, &st) == 0 && quint64(st.st_dev) == dev && quint64(st.st_ino) == ino;
  ::close(fd);
  return same ? QFile::decodeName(target) : QString();
}

// ---- what the file holds ----

// The same bytes with the table's transaction byte made alike, for
// comparing contents whatever that byte holds.
QByteArray withoutFlag(QByteArray bytes, qsizetype flagAt)
{
  if (flagAt >= 0 && flagAt < bytes.size())
    bytes[flagAt] = 0;
  return bytes;
}

// ---- writing the file ----

// Sets the file's bytes to `content` and its length to match, and syncs.
// Written a piece at a time from the start: a write cut short leaves new
// bytes followed by old ones, which is what classify() looks for.
bool replaceContent(int fd, const QByteArray &content, int *err)
{
  constexpr qsizetype piece = 64 * 1024;
  for (qsizetype at = 0; at < content.size(); at += piece) {
    if (!writeAll(fd, QByteArrayView(content).sliced(at, std::min(piece, content.size() - at)), err, off_t(at)))
      return false;
    killPoint();
  }
  if (::ftruncate(fd, off_t(content.size())) != 0) {
    *err = errno;
    return false;
  }
  killPoint();
  if (!syncFile(fd, err))
    return false;
  killPoint();
  return true;
}

// Writes the one byte `value` at `at` of `fd` and syncs: a table's
// transaction byte, or a record's phase.
bool putByte(int fd, qsizetype at, char value, int *err)
{
  if (!writeAll(fd, QByteArrayView(&value, 1), err, off_t(at)) || !syncFile(fd, err))
    return false;
  killPoint();
  return true;
}

// Writes `old` back whole over what a write in place left, the table's
// transaction byte set until the old content is back. A file shorter than
// the old content (the new content whole) first gets the old content's end
// back, which makes it one of the states the write itself passes through:
// so no state of a put-back is shorter than the old content, and a file
// cut to part of the old text later is never taken for one.
bool putBackWhole(int fd, QByteArray old, qsizetype flagAt, int *err)
{
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *err = errno;
    return false;
  }
  const qsizetype size = qsizetype(st.st_size);
  if (size < old.size()) {
    if (!writeAll(fd, QByteArrayView(old).sliced(size), err, off_t(size)))
      return false;
    killPoint();
  }
  const bool table = flagAt >= 0 && flagAt < old.size();
  const char oldFlag = table ? old.at(flagAt) : 0;
  if (table)
    old[flagAt] = kTableFlagSet;
  return replaceContent(fd, old, err) && (!table || putByte(fd, flagAt, oldFlag, err));
}

// ---- keeping for good ----

// Gives the file `from` the name `NAME.stamp.eski` in `folder` (or
// `NAME.stamp-N.eski` where that is taken), never over another file.
// The new name, or empty with `err` set.
QByteArray nameAsCopy(const QByteArray &from, const QByteArray &folder, const QByteArray &name, int *err)
{
  const QByteArray when = stamp().toLatin1();
  for (int n = 1; n < 100; ++n) {
    const QByteArray copy =
        folder + '/' + name + '.' + when + (n > 1 ? '-' + QByteArray::number(n) : QByteArray()) + kCopySuffix;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, copy.constData(), RENAME_NOREPLACE) == 0)
      return copy;
    if (errno == EEXIST)
      continue;
    // A file system that cannot rename so: a link, then the old name goes.
    if (errno == EINVAL || errno == ENOSYS) {
      if (::link(from.constData(), copy.constData()) == 0) {
        ::unlink(from.constData());
        return copy;
      }
      if (errno == EEXIST)
        continue;
    }
    *err = errno;
    return QByteArray();
  }
  *err = EEXIST;
  return QByteArray();
}

// The folder of the copies kept for the file `id`: its own, so that a
// copy is only ever named for the very file it was kept for.
QByteArray copyFolderOf(const QByteArray &state, const FileId &id)
{
  return state + '/' + QByteArray::number(id.dev) + '-' + QByteArray::number(id.ino) + '-'
         + QByteArray::number(id.born);
}

// A copy of `old` that an earlier look made in `folder`, killed before it
// removed its record: found so that a second look keeps no second copy.
QByteArray sameCopyIn(const QByteArray &folder, QByteArrayView old)
{
  DIR *listing = ::opendir(folder.constData());
  if (!listing)
    return QByteArray();
  QByteArray found;
  while (const dirent *e = ::readdir(listing)) {
    const QByteArray entry(e->d_name);
    if (entry.startsWith('.') || !entry.endsWith(kCopySuffix))
      continue;
    const QByteArray path = folder + '/' + entry;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat st;
    QByteArray bytes;
    int err = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && qsizetype(st.st_size) == old.size()
        && readWholeFile(fd, &bytes, &err, old.size(), AsideLimit) && bytes == old)
      found = path;
    ::close(fd);
    if (!found.isEmpty())
      break;
  }
  ::closedir(listing);
  return found;
}

QString copyNotMadeReason(const QByteArray &record, int err)
{
  return QStringLiteral("Dosyaya yapılan bir kaydetme yarıda kesilmişti; eski içeriği saklanamadı: %1. Eski içerik "
                        "şimdilik %2 dosyasında duruyor.")
      .arg(fileErrorReason(err), QFile::decodeName(record));
}

// Keeps `old`, the content of the file `h` names before a write cut short
// that will not be put back, as a plain file in the folder of that file's
// copies, tells the user once which file it was (`file`), why and where
// the copy is, and only then removes the record: a look killed on the way
// makes no second copy and still tells. Where no copy can be written, the
// record stays, and the answer says so.
Look keepCopy(const QByteArray &record, const RecordHeader &h, const QString &file, QByteArrayView old,
              const QString &why)
{
  const QByteArray state = folderOf(record);
  const QByteArray folder = copyFolderOf(state, h.id);
  const QByteArray name = nameOf(QFile::encodeName(file));
  QByteArray copy = sameCopyIn(folder, old);
  if (copy.isEmpty()) {
    int err = 0;
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
      return {Outcome::Stuck, copyNotMadeReason(record, errno), file};
    removeStale(folder, name, kTemporarySuffix);
    QByteArray temporary;
    const int fd = createOurs(folder, name, kTemporarySuffix, false, 0600, &temporary, &err);
    bool kept = fd >= 0 && writeAll(fd, old, &err) && syncFile(fd, &err);
    if (kept)
      copy = nameAsCopy(temporary, folder, name, &err);
    if (fd >= 0) {
      if (copy.isEmpty())
        ::unlink(temporary.constData());
      ::close(fd);
    }
    if (copy.isEmpty())
      return {Outcome::Stuck, copyNotMadeReason(record, err), file};
    syncFolder(folder);
    syncFolder(state);
    killPoint();
  }
  tell(QStringLiteral("%1 dosyasına yapılan bir kaydetme yarıda kesilmişti; %2. Dosyanın eski içeriği %3 dosyasında "
                      "saklandı.")
           .arg(file, why, QFile::decodeName(copy)));
  ::unlink(record.constData());
  killPoint();
  return {Outcome::Kept, QString(), QString()};
}

// A record that cannot be acted on (not one of ours, damaged, failing its
// check) is kept, whole and untouched, under a name of its own, and the
// user is told which file it was for, where that is known for sure
// (`file`), and where the record is.
Look keepRecordWhole(const QByteArray &record, const QString &why, const QString &file)
{
  const QByteArray state = folderOf(record);
  int err = 0;
  const QByteArray copy = nameAsCopy(record, state, nameOf(record).mid(1), &err);
  if (copy.isEmpty())
    return {Outcome::Stuck,
            QStringLiteral("Dosyaya yapılan yarıda kesilmiş bir kaydetmenin durum klasöründeki %1 kaydı %2; başka "
                           "bir ada taşınamadı: %3.")
                .arg(QFile::decodeName(record), why, fileErrorReason(err)),
            file};
  syncFolder(state);
  killPoint();
  const QString kept = QStringLiteral("hiçbir dosyaya yazılmadı ve olduğu gibi %1 dosyasında saklandı")
                           .arg(QFile::decodeName(copy));
  tell(file.isEmpty() ? QStringLiteral("Durum klasöründe yarıda kesilmiş bir kaydetmenin kaydı %1; hangi dosya için "
                                       "tutulduğu doğrulanamadı. Kayıt %2.")
                            .arg(why, kept)
                      : QStringLiteral("%1 dosyasına yapılan bir kaydetme yarıda kesilmişti; durum klasöründeki kaydı "
                                       "%2. Dosyaya dokunulmadı; kayıt %3.")
                            .arg(file, why, kept));
  return {Outcome::Kept, QString(), QString()};
}

// ---- settling a record ----

// A handle of the file held through `fd` that may write it: the same file
// opened again through the handle, never by a path looked up again. -1,
// with `err` set, where this user may not write it.
int writableHandle(int fd, int *err)
{
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_ACCMODE) == O_RDWR)
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  const QByteArray through = "/proc/self/fd/" + QByteArray::number(fd);
  const int w = ::open(through.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (w < 0) {
    *err = errno;
    return -1;
  }
  struct stat held, opened;
  if (::fstat(fd, &held) != 0 || ::fstat(w, &opened) != 0 || held.st_dev != opened.st_dev
      || held.st_ino != opened.st_ino) {
    ::close(w);
    *err = EACCES;
    return -1;
  }
  return w;
}

// Settles the record `record` (held through `afd`, its header `h`, its
// contents `old` and `fresh`, whole and as written) through the file held
// through `fd`, which is the file the write was for, shown as `file`.
Look settleThrough(int fd, int afd, const QByteArray &record, const RecordHeader &h, const QString &file,
                   const QByteArray &old, const QByteArray &fresh)
{
  int writeErr = 0;
  const int wfd = writableHandle(fd, &writeErr);
  const auto closeWritable = qScopeGuard([wfd] {
    if (wfd >= 0)
      ::close(wfd);
  });
  const int lockFd = wfd >= 0 ? wfd : fd;
  // Another session that reads or writes the file now holds its writing
  // lock past the wait: the next save, open or start tries again.
  if (wfd >= 0 ? !lockWritingExclusive(lockFd, QDeadlineTimer(SaveLock::folderWaitMs()))
               : !lockWritingShared(lockFd, QDeadlineTimer(SaveWaitMs)))
    return {Outcome::Busy, fileBusyReason(), file};
  const auto unlock = qScopeGuard([lockFd] { unlockWriting(lockFd); });
  struct stat now;
  if (::fstat(fd, &now) != 0)
    return keepCopy(record, h, file, old, QStringLiteral("dosyaya bakılamadı: ") + fileErrorReason(errno));
  Found found = Found::Other;
  QByteArray bytes;
  int err = 0;
  // Nothing is read that no write of ours could have left.
  const qsizetype size = qsizetype(now.st_size);
  if (size >= std::min(h.oldSize, h.newSize) && size <= std::max(h.oldSize, h.newSize)) {
    if (!readWholeFile(fd, &bytes, &err, size, std::max(h.oldSize, h.newSize)))
      return keepCopy(record, h, file, old, QStringLiteral("dosya okunamadı: ") + fileErrorReason(err));
    found = classify(withoutFlag(bytes, h.flagAt), withoutFlag(old, h.flagAt), withoutFlag(fresh, h.flagAt),
                     h.phase == kPuttingBack);
  }
  const auto notWritten = [&](int why) {
    return keepCopy(record, h, file, old,
                    QStringLiteral("dosya yarım kaldı ve eski içeriği geri yazılamadı: ") + fileErrorReason(why));
  };
  switch (found) {
  case Found::Old:
  case Found::New: {
    // Whole, but a table may still carry the transaction byte its write set.
    const QByteArray &whole = found == Found::Old ? old : fresh;
    if (h.flagAt >= 0 && h.flagAt < bytes.size() && bytes.at(h.flagAt) != whole.at(h.flagAt)) {
      if (wfd < 0)
        return keepCopy(record, h, file, old,
                        QStringLiteral("tablonun yarım yazma işareti silinemedi: ") + fileErrorReason(writeErr));
      if (!putByte(wfd, h.flagAt, whole.at(h.flagAt), &err))
        return notWritten(err);
    }
    ::unlink(record.constData());
    killPoint();
    return {Outcome::Settled, QString(), QString()};
  }
  case Found::Other:
    return keepCopy(record, h, file, old,
                    QStringLiteral("dosya o zamandan beri başka bir yazmayla değiştiği için eski içeriği geri "
                                   "yazılmadı"));
  case Found::Mixed:
    break;
  }
  if (wfd < 0)
    return notWritten(writeErr);
  // From here on the file may hold what the put-back writes, which the
  // next look must know to tell from anyone else's write.
  if (h.phase == kWriting && !putByte(afd, kPhaseAt, kPuttingBack, &err))
    return notWritten(err);
  if (!putBackWhole(wfd, old, h.flagAt, &err))
    return notWritten(err);
  ::unlink(record.constData());
  killPoint();
  return {Outcome::Settled, QString(), QString()};
}

// Whether the file held through `fd` is the old content of the record,
// whole: a file put in the place of the one the write was for that keeps
// all the record could give back. (The file the write was for may live on
// elsewhere, moved; only where its old content is kept anyway may the
// record go.)
bool holdsTheOld(int fd, const RecordHeader &h, const QByteArray &old)
{
  struct stat st;
  QByteArray file;
  int err = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || qsizetype(st.st_size) != h.oldSize
      || !readWholeFile(fd, &file, &err, qsizetype(st.st_size), h.oldSize))
    return false;
  return withoutFlag(std::move(file), h.flagAt) == withoutFlag(old, h.flagAt);
}

// Looks at the record `record`, open and locked through `afd`: settles it
// through the file held through `fd` where one is given (a save or an open
// of that file, shown as `named`), else through the file at the path it
// recorded (the start).
Look settleRecord(int afd, const QByteArray &record, int fd, const QByteArray &named)
{
  // Where a save or an open of the file found the record, by the file's
  // own device and inode, that file is the one it was for.
  const QString given = fd >= 0 ? QFile::decodeName(named) : fileNamedBy(record, afd);
  struct stat ast;
  if (::fstat(afd, &ast) != 0)
    return keepRecordWhole(record, QStringLiteral("okunamadı: ") + fileErrorReason(errno), given);
  RecordHeader h;
  switch (readRecordHeader(afd, qsizetype(ast.st_size), &h)) {
  case RecordState::Unreadable:
    return keepRecordWhole(record, QStringLiteral("okunamadı (bozuk ya da bu programın değil)"), given);
  case RecordState::WrongSize:
    return keepRecordWhole(record,
                           QStringLiteral("başlığının söylediğinden %1 (sonradan kesilmiş ya da bozulmuş)")
                               .arg(qsizetype(ast.st_size) < h.length + h.oldSize + h.newSize
                                        ? QStringLiteral("kısa")
                                        : QStringLiteral("uzun")),
                           given);
  case RecordState::Whole:
    break;
  }
  QByteArray all;
  int err = 0;
  if (!readWholeFile(afd, &all, &err, qsizetype(ast.st_size), h.length + h.oldSize + h.newSize)
      || all.size() != h.length + h.oldSize + h.newSize)
    return keepRecordWhole(record, QStringLiteral("okunamadı: ") + fileErrorReason(err), given);
  const QByteArray old = all.sliced(h.length, h.oldSize), fresh = all.sliced(h.length + h.oldSize, h.newSize);
  all.clear();
  // Not what was written: damaged on the disk since, anywhere in it, the
  // path it recorded too. Nothing of it goes into a file or is named for
  // one on its word.
  if (recordHash(h.fields, old, fresh) != h.hash)
    return keepRecordWhole(record, QStringLiteral("denetimden geçmedi (sonradan bozulmuş)"), given);
  // A file moved since is told of by where it is now.
  const QString file = fd >= 0 ? given : QFile::decodeName(h.target);
  // Made by this program for this user alone; one that is not so now (a
  // restore from a back-up, another link to it) is not written into a file.
  if (ast.st_uid != ::geteuid() || (ast.st_mode & 07777) != 0600 || ast.st_nlink != 1)
    return keepCopy(record, h, file, old,
                    QStringLiteral("saklanan eski içeriğin kaydının izinleri değiştiği için dosyaya dokunulmadı"));
  int opened = -1;
  if (fd < 0) {
    opened = ::open(h.target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
      return keepCopy(record, h, file, old,
                      errno == ENOENT ? QStringLiteral("dosya o zamandan beri silinmiş, taşınmış ya da bulunduğu "
                                                       "disk takılı değil")
                                      : QStringLiteral("dosya açılamadı: ") + fileErrorReason(errno));
    fd = opened;
  }
  const auto closeOpened = qScopeGuard([opened] {
    if (opened >= 0)
      ::close(opened);
  });
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return keepCopy(record, h, file, old, QStringLiteral("dosyaya bakılamadı: ") + fileErrorReason(errno));
  // The handle written is the file the write was for, looked at on itself.
  if (!S_ISREG(st.st_mode) || idOf(fd, st) != h.id || quint64(st.st_uid) != h.uid) {
    // Another file by that name now (a save renamed it over the one cut
    // short, say): the record goes only where that one is the old content
    // whole.
    if (opened >= 0 && holdsTheOld(fd, h, old)) {
      ::unlink(record.constData());
      killPoint();
      return {Outcome::Settled, QString(), QString()};
    }
    // Named by the path it recorded: the file held now is another one.
    return keepCopy(record, h, QFile::decodeName(h.target), old,
                    QStringLiteral("dosya o zamandan beri başka bir dosyayla değiştirildi ya da sahibi değişti"));
  }
  return settleThrough(fd, afd, record, h, file, old, fresh);
}

enum class Held { None, Yes, Busy, Untrusted };

// Opens and locks the record at `record`: Busy while a save of this user's
// writes it, Untrusted where something there cannot be opened as a plain
// file (a link, a folder, a file without permission).
Held holdRecord(const QByteArray &record, int *afd)
{
  *afd = ::open(record.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (*afd < 0)
    return errno == ENOENT ? Held::None : Held::Untrusted;
  struct stat st;
  if (::fstat(*afd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(*afd);
    return Held::Untrusted;
  }
  if (::flock(*afd, LOCK_EX | LOCK_NB) != 0) {
    ::close(*afd);
    return Held::Busy;
  }
  // Removed by the look that held it before us.
  if (!sameFile(*afd, record, LinkAtPath::Kept)) {
    ::close(*afd);
    return Held::None;
  }
  return Held::Yes;
}

// The file a record held by another session of the user's was for, to name
// in what the start says: read without its lock (the record is made whole
// before it takes its name).
QString fileOfHeldRecord(const QByteArray &record)
{
  const int afd = ::open(record.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (afd < 0)
    return QString();
  const QString file = fileNamedBy(record, afd);
  ::close(afd);
  return file;
}

Look settleAt(const QByteArray &record, int fd, const QByteArray &named = QByteArray())
{
  int afd = -1;
  switch (holdRecord(record, &afd)) {
  case Held::None:
    return {};
  case Held::Busy:
    return {Outcome::Busy, recordBusyReason(), fd >= 0 ? QFile::decodeName(named) : fileOfHeldRecord(record)};
  case Held::Untrusted:
    return keepRecordWhole(record, QStringLiteral("düz bir dosya değil ya da açılamadı"),
                           fd >= 0 ? QFile::decodeName(named) : QString());
  case Held::Yes:
    break;
  }
  const Look look = settleRecord(afd, record, fd, named);
  ::close(afd);
  return look;
}

// Where a write in place cannot keep its old content aside: a file past
// the file-size limit, or too large to be held.
bool pastFileSizeLimit(qsizetype size)
{
  struct rlimit limit;
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(size) > limit.rlim_cur;
}

// Reserves room for `size` bytes from the start without changing the file's
// size, so that a full disk fails the write before a byte of it changes:
// 0, or errno. Where the file system cannot reserve so, nothing is reserved.
int reserve(int fd, qsizetype size)
{
  int rc;
  do
    rc = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size));
  while (rc != 0 && errno == EINTR);
  if (rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
    return 0;
  return errno;
}

QString notKeptReason(const QString &why)
{
  return QStringLiteral("Eski içerik saklanamadı: ") + why;
}

// The old and the new content, kept aside while a write in place goes on:
// locked for as long as the write runs, removed once it is over; a killed
// write leaves it for the next look.
class Aside
{
public:
  ~Aside()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }

  // In the user's state folder, made whole and synced under a temporary
  // name, then given its own, before the file (held through `fd`) is
  // touched. False, with `error` set, where it cannot be made.
  bool create(int fd, const QByteArray &target, const struct stat &st, const QByteArray &old,
              const QByteArray &content, qsizetype flagAt, QString *error)
  {
    QString why;
    const QByteArray state = stateFolderPath(true, &why);
    if (state.isEmpty()) {
      *error = notKeptReason(why);
      return false;
    }
    const QByteArray path = recordPathIn(state, quint64(st.st_dev), quint64(st.st_ino));
    const QByteArray fields = recordFields(target, st, idOf(fd, st), old.size(), content.size(), flagAt);
    const QByteArray head =
        QByteArray(kRecordMark) + '\n' + kWriting + '\n' + fields + recordHash(fields, old, content) + '\n';
    const QByteArray name = nameOf(path).mid(1);
    removeStale(state, name, kTemporarySuffix);
    for (int attempt = 0; attempt < 3; ++attempt) {
      // One a killed save of this file left: settled first, or kept.
      if (const Look look = settleAt(path, fd, target); look.refuses()) {
        *error = look.text;
        return false;
      }
      QByteArray temporary;
      int err = 0;
      const int afd = createOurs(state, name, kTemporarySuffix, false, 0600, &temporary, &err);
      if (afd < 0) {
        *error = notKeptReason(fileErrorReason(err, QFile::decodeName(state)));
        return false;
      }
      bool ok = writeAll(afd, head, &err) && writeAll(afd, old, &err, off_t(head.size()))
                && writeAll(afd, content, &err, off_t(head.size() + old.size()));
      if (ok)
        killPoint();
      ok = ok && syncFile(afd, &err);
      if (ok && ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) != 0) {
        // A file system that cannot rename so: a link, then the temporary
        // name goes.
        if ((errno == EINVAL || errno == ENOSYS) && ::link(temporary.constData(), path.constData()) == 0)
          ::unlink(temporary.constData());
        else
          ok = false, err = errno;
      }
      if (!ok) {
        ::unlink(temporary.constData());
        ::close(afd);
        // Another session of the user's made one first: looked at again.
        if (err == EEXIST)
          continue;
        *error = notKeptReason(fileErrorReason(err, QFile::decodeName(path)));
        return false;
      }
      syncFolder(state);
      killPoint();
      m_fd = afd;
      m_path = path;
      return true;
    }
    *error = recordBusyReason();
    return false;
  }

  // A put-back begins: the next look at the file must know it.
  bool puttingBack(int *err) { return putByte(m_fd, kPhaseAt, kPuttingBack, err); }

  void remove()
  {
    ::unlink(m_path.constData());
    killPoint();
    ::close(m_fd);
    m_fd = -1;
  }

  const QByteArray &path() const { return m_path; }

private:
  int m_fd = -1;
  QByteArray m_path;
};

} // namespace

namespace inplace {

Look settleFor(int fd, const QByteArray &path)
{
  QString why;
  bool absent = false;
  const QByteArray state = stateFolderPath(false, &why, &absent);
  if (state.isEmpty()) {
    if (absent)
      return {};
    tellSkipped(why);
    return {Outcome::Unlooked, why, QString()};
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return {};
  return settleAt(recordPathIn(state, quint64(st.st_dev), quint64(st.st_ino)), fd, path);
}

void settleAll()
{
  // Made here if it is not there yet, so that a folder that cannot be
  // made is said now, not at the first write in place.
  QString why;
  const QByteArray state = stateFolderPath(true, &why);
  if (state.isEmpty()) {
    tellSkipped(why);
    return;
  }
  QList<QByteArray> records, copyFolders;
  if (DIR *folder = ::opendir(state.constData())) {
    while (const dirent *e = ::readdir(folder)) {
      const QByteArray entry(e->d_name);
      if (entry.startsWith('.') && entry.endsWith(kRecordSuffix))
        records.append(state + '/' + entry);
      else if (!entry.startsWith('.') && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN))
        copyFolders.append(state + '/' + entry);
    }
    ::closedir(folder);
  }
  for (const QByteArray &record : std::as_const(records))
    if (const Look look = settleAt(record, -1); look.refuses())
      tell(look.file.isEmpty() ? look.text : QStringLiteral("%1 dosyası: %2").arg(look.file, look.text));
  // The temporaries of records and copies that a look or a save killed on
  // the way left.
  removeStale(state, QByteArray(), kTemporarySuffix);
  for (const QByteArray &folder : std::as_const(copyFolders))
    removeStale(folder, QByteArray(), kTemporarySuffix);
}

QByteArray keptCopyFor(int fd, QString *unlooked)
{
  QString why;
  bool absent = false;
  const QByteArray state = stateFolderPath(false, &why, &absent);
  if (state.isEmpty()) {
    if (!absent && unlooked)
      *unlooked = why;
    return QByteArray();
  }
  struct stat st;
  if (::fstat(fd, &st) != 0)
    return QByteArray();
  const QByteArray folder = copyFolderOf(state, idOf(fd, st));
  QByteArray newest;
  qint64 newestTime = -1;
  if (DIR *listing = ::opendir(folder.constData())) {
    while (const dirent *e = ::readdir(listing)) {
      const QByteArray entry(e->d_name);
      struct stat cst;
      if (!entry.startsWith('.') && entry.endsWith(kCopySuffix)
          && ::lstat((folder + '/' + entry).constData(), &cst) == 0 && S_ISREG(cst.st_mode)
          && qint64(cst.st_mtime) >= newestTime) {
        newestTime = qint64(cst.st_mtime);
        newest = folder + '/' + entry;
      }
    }
    ::closedir(listing);
  }
  return newest;
}

bool write(const QByteArray &target, const QByteArray &content, QString *error, bool table)
{
  const auto fail = [error](const QString &why) {
    if (error)
      *error = why;
    return false;
  };
  const auto failWith = [&fail](int err) {
    return fail(err == ELOOP ? untrustedLinkReason() : fileErrorReason(err));
  };
  // `target` is the end of the links the save checked: a link found there
  // now was put in its place since, and is not followed.
  const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return failWith(errno);
  const auto closeFile = qScopeGuard([fd] { ::close(fd); });
  if (pastFileSizeLimit(content.size()))
    return failWith(EFBIG);
  if (content.size() > AsideLimit)
    return fail(asideLimitReason(content.size(), true));
  int err = 0;
  struct stat st;
  QByteArray old;
  Aside aside;
  // No other write in place is half done while the old content is read.
  if (!lockWritingShared(fd, QDeadlineTimer(SaveLock::folderWaitMs())))
    return fail(inUseReason());
  bool read = ::fstat(fd, &st) == 0;
  if (!read)
    err = errno;
  else
    read = readWholeFile(fd, &old, &err, qsizetype(st.st_size), AsideLimit);
  unlockWriting(fd);
  if (!read)
    return err == EFBIG ? fail(asideLimitReason(qint64(st.st_size), false)) : failWith(err);
  const qsizetype flagAt = table && content.size() > kTableFlagAt ? kTableFlagAt : -1;
  for (;;) {
    QString why;
    if (!aside.create(fd, target, st, old, content, flagAt, &why))
      return fail(why);
    if (!lockWritingExclusive(fd, QDeadlineTimer(SaveLock::folderWaitMs()))) {
      aside.remove();
      return fail(inUseReason());
    }
    // Another session's record write may have changed it meanwhile: the
    // aside must hold what the write in place replaces.
    QByteArray now;
    if (!readWholeFile(fd, &now, &err, -1, AsideLimit)) {
      aside.remove();
      if (err != EFBIG)
        return failWith(err);
      struct stat grown;
      return fail(asideLimitReason(::fstat(fd, &grown) == 0 ? qint64(grown.st_size) : AsideLimit + 1, false));
    }
    if (now == old)
      break;
    unlockWriting(fd);
    aside.remove();
    old = std::move(now);
  }
  if (!content.isEmpty()) {
    err = reserve(fd, content.size());
    if (err != 0) {
      aside.remove();
      return failWith(err);
    }
    killPoint();
  }
  QByteArray flagged = content;
  if (flagAt >= 0)
    flagged[flagAt] = kTableFlagSet;
  if ((flagAt < 0 || flagAt >= old.size() || putByte(fd, flagAt, kTableFlagSet, &err))
      && replaceContent(fd, flagged, &err) && (flagAt < 0 || putByte(fd, flagAt, content.at(flagAt), &err))) {
    aside.remove();
    return true;
  }
  int backErr = 0;
  const bool restored = aside.puttingBack(&backErr) && putBackWhole(fd, old, flagAt, &backErr);
  if (restored)
    aside.remove();
  QString why = fileErrorReason(err);
  if (!restored)
    why += QStringLiteral("; eski içerik de geri yazılamadı: %1. Eski içerik %2 dosyasında duruyor")
               .arg(fileErrorReason(backErr), QFile::decodeName(aside.path()));
  return fail(why);
}

} // namespace inplace

} // namespace vz
