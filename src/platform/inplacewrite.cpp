#include "inplacewrite.h"

#include "fileerror.h"
#include "savefile.h"
#include "savefileparts.h"
#include "savelock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

using namespace saveparts;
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

} // namespace inplace

namespace {

// A write in place first keeps the file's old content, and the new one, in
// a record (an "aside") in the user's own state folder: a folder of his
// alone, so that no other user can read the old content there, nor plant,
// squat or grow a record. It is named by the file's device and inode, so
// that a save or an open of the file finds it without listing a folder. The
// record names the file (path, device, inode, owner) and says which of two
// writes is under way: the new content going in, or the old content going
// back. A write cut short leaves the file in one of the few states that
// write passes through, and only such a file is put back; anything else was
// written since by someone else, and the old content is then kept as a
// plain copy the user is told of. Every look ends in one of those two, or
// leaves the record to a session that holds it now.

constexpr char kAsideSuffix[] = ".vzold";
constexpr char kCopySuffix[] = ".eski";
constexpr char kTemporarySuffix[] = ".vzsave";
constexpr char kAsideMark[] = "Vesk_Zyr: yarida kalan bir yazmanin eski icerigi, 2";
constexpr char kWriting = 'W';
constexpr char kPuttingBack = 'R';
// More than any header needs: a path of PATH_MAX bytes, each percent-encoded.
constexpr qsizetype kHeaderMax = 16 * 1024;
// The most of old content, and of new, that a write in place keeps aside:
// a look holds both, and the file, at once.
constexpr qsizetype kAsideLimit = WholeFileLimit / 2;
// dBASE's byte for a transaction under way. It is set while a table is
// written in place, so that every open, any user's, knows a table that a
// killed write may have left half old, half new.
constexpr qsizetype kTableFlagAt = 14;
constexpr char kTableFlagSet = 1;

// ---- telling the user ----

std::mutex noticeMutex;
std::function<void(const QString &)> noticeShown;
QStringList noticesWaiting;

void tell(const QString &text)
{
  std::unique_lock lock(noticeMutex);
  if (!noticeShown) {
    noticesWaiting.append(text);
    return;
  }
  const auto show = noticeShown;
  lock.unlock();
  show(text);
}

// A state folder that cannot be trusted is said once a run, not at every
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

// ---- the record ----

struct AsideHeader {
  char phase = 0;
  qsizetype phaseAt = 0;  // where the phase byte lies in the record
  qsizetype length = 0;   // of the whole header
  QByteArray fields;      // the lines the hash covers with the contents
  QByteArray hash;
  QByteArray target;
  quint64 dev = 0, ino = 0, uid = 0;
  qsizetype oldSize = 0, newSize = 0;
  qsizetype flagAt = -1;  // the table's transaction byte; -1 for any other file
};

QByteArray asidePathIn(const QByteArray &state, quint64 dev, quint64 ino)
{
  return state + "/." + QByteArray::number(dev) + '-' + QByteArray::number(ino) + kAsideSuffix;
}

QByteArray asideFields(const QByteArray &target, const struct stat &st, qsizetype oldSize, qsizetype newSize,
                       qsizetype flagAt)
{
  return target.toPercentEncoding("/") + '\n' + QByteArray::number(quint64(st.st_dev)) + ' '
         + QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(quint64(st.st_uid)) + ' '
         + QByteArray::number(oldSize) + ' ' + QByteArray::number(newSize) + ' ' + QByteArray::number(flagAt) + '\n';
}

QByteArray asideHash(QByteArrayView fields, QByteArrayView old, QByteArrayView fresh)
{
  QCryptographicHash hash(QCryptographicHash::Blake2b_256);
  hash.addData(fields);
  hash.addData(old);
  hash.addData(fresh);
  return hash.result().toHex();
}

enum class AsideState {
  Whole,       // its header whole and its size what the header says
  Unfinished,  // cut short while it was made: its save had not touched the file yet
  Unreadable,  // not a record we can read (damaged, or not ours)
};

// Reads the header of the record `afd`, `size` bytes long, looking at no
// more than a header can take.
AsideState readAsideHeader(int afd, qsizetype size, AsideHeader *h)
{
  QByteArray head(std::min(size, kHeaderMax), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(afd, head.data() + got, size_t(head.size() - got), off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return AsideState::Unreadable;
    got += n;
  }
  const QByteArray mark = QByteArray(kAsideMark) + '\n';
  if (!head.startsWith(mark))
    return mark.startsWith(head) ? AsideState::Unfinished : AsideState::Unreadable;
  // Lines: the phase, the path, the numbers, the hash.
  QList<QByteArrayView> lines;
  qsizetype at = mark.size();
  while (lines.size() < 4) {
    const qsizetype end = head.indexOf('\n', at);
    if (end < 0)
      return head.size() == size ? AsideState::Unfinished : AsideState::Unreadable;
    lines.append(QByteArrayView(head).sliced(at, end - at));
    at = end + 1;
  }
  const QList<QByteArray> numbers = lines.at(2).toByteArray().split(' ');
  if (lines.at(0).size() != 1 || numbers.size() != 6)
    return AsideState::Unreadable;
  bool ok[6];
  h->dev = numbers.at(0).toULongLong(&ok[0]);
  h->ino = numbers.at(1).toULongLong(&ok[1]);
  h->uid = numbers.at(2).toULongLong(&ok[2]);
  h->oldSize = qsizetype(numbers.at(3).toLongLong(&ok[3]));
  h->newSize = qsizetype(numbers.at(4).toLongLong(&ok[4]));
  h->flagAt = qsizetype(numbers.at(5).toLongLong(&ok[5]));
  if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || h->oldSize < 0 || h->newSize < 0
      || h->oldSize > kAsideLimit || h->newSize > kAsideLimit || (h->flagAt != -1 && h->flagAt != kTableFlagAt))
    return AsideState::Unreadable;
  h->phase = lines.at(0).at(0);
  if (h->phase != kWriting && h->phase != kPuttingBack)
    return AsideState::Unreadable;
  h->phaseAt = mark.size();
  h->target = QByteArray::fromPercentEncoding(lines.at(1).toByteArray());
  h->fields = head.sliced(mark.size() + 2, at - mark.size() - 2 - lines.at(3).size() - 1);
  h->hash = lines.at(3).toByteArray();
  h->length = at;
  // Its write fills it from the start: shorter is cut short, longer is not ours.
  const qsizetype whole = h->length + h->oldSize + h->newSize;
  return size < whole ? AsideState::Unfinished : size > whole ? AsideState::Unreadable : AsideState::Whole;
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
  if (::fsync(fd) != 0) {
    *err = errno;
    return false;
  }
  killPoint();
  return true;
}

// Writes the one byte `value` at `at` of `fd` and syncs: a table's
// transaction byte, or a record's phase.
bool putByte(int fd, qsizetype at, char value, int *err)
{
  if (!writeAll(fd, QByteArrayView(&value, 1), err, off_t(at)))
    return false;
  if (::fsync(fd) != 0) {
    *err = errno;
    return false;
  }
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

// ---- keeping old content for good ----

// A copy of `old` for `name` that an earlier look made, killed before it
// removed its record: found so that a second look keeps no second copy.
QByteArray sameCopyIn(const QByteArray &state, const QByteArray &name, QByteArrayView old)
{
  DIR *folder = ::opendir(state.constData());
  if (!folder)
    return QByteArray();
  QByteArray found;
  while (const dirent *e = ::readdir(folder)) {
    const QByteArray entry(e->d_name);
    if (!entry.startsWith(name + '.') || !entry.endsWith(kCopySuffix))
      continue;
    const QByteArray path = state + '/' + entry;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat st;
    QByteArray bytes;
    int err = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && qsizetype(st.st_size) == old.size()
        && readWholeFile(fd, &bytes, &err, old.size(), kAsideLimit) && bytes == old)
      found = path;
    ::close(fd);
    if (!found.isEmpty())
      break;
  }
  ::closedir(folder);
  return found;
}

// Gives the file `from` the name `NAME.stamp.eski` in the state folder (or
// `NAME.stamp-N.eski` where that is taken), never over another file.
// The new name, or empty with `err` set.
QByteArray nameAsCopy(const QByteArray &from, const QByteArray &state, const QByteArray &name, int *err)
{
  const QByteArray when = stamp().toLatin1();
  for (int n = 1; n < 100; ++n) {
    const QByteArray copy =
        state + '/' + name + '.' + when + (n > 1 ? '-' + QByteArray::number(n) : QByteArray()) + kCopySuffix;
    if (::link(from.constData(), copy.constData()) == 0) {
      ::unlink(from.constData());
      return copy;
    }
    if (errno == EEXIST)
      continue;
    // A file system without hard links: a rename, looked at first.
    struct stat st;
    if ((errno == EPERM || errno == EOPNOTSUPP) && ::lstat(copy.constData(), &st) != 0 && errno == ENOENT
        && ::rename(from.constData(), copy.constData()) == 0)
      return copy;
    *err = errno;
    return QByteArray();
  }
  *err = EEXIST;
  return QByteArray();
}

// Keeps `old`, the content of `target` before a write cut short that will
// not be put back, as a plain file in the state folder, tells the user once
// which file it was, why and where the copy is, and only then removes the
// record: a look killed on the way makes no second copy and still tells.
// Where no copy can be written, the record stays, and the answer says so.
Look keepCopy(const QByteArray &aside, const QByteArray &target, QByteArrayView old, const QString &why)
{
  const QByteArray state = folderOf(aside);
  const QByteArray name = nameOf(target);
  const QString file = QFile::decodeName(target);
  QByteArray copy = sameCopyIn(state, name, old);
  if (copy.isEmpty()) {
    removeStale(state, name, kTemporarySuffix);
    QByteArray temporary;
    int err = 0;
    const int fd = createOurs(state, name, kTemporarySuffix, false, 0600, &temporary, &err);
    bool kept = fd >= 0 && writeAll(fd, old, &err);
    if (kept && ::fsync(fd) != 0) {
      err = errno;
      kept = false;
    }
    if (kept)
      copy = nameAsCopy(temporary, state, name, &err);
    if (fd >= 0) {
      if (copy.isEmpty())
        ::unlink(temporary.constData());
      ::close(fd);
    }
    if (copy.isEmpty())
      return {Outcome::LeftAlone,
              QStringLiteral("%1 dosyasına yapılan bir kaydetme yarıda kesilmişti; %2. Eski içeriği saklanamadı: %3. "
                             "Eski içerik şimdilik %4 dosyasında duruyor.")
                  .arg(file, why, fileErrorReason(err), QFile::decodeName(aside))};
    syncFolder(state);
    killPoint();
  }
  tell(QStringLiteral("%1 dosyasına yapılan bir kaydetme yarıda kesilmişti; %2. Dosyanın eski içeriği %3 dosyasında "
                      "saklandı.")
           .arg(file, why, QFile::decodeName(copy)));
  ::unlink(aside.constData());
  killPoint();
  return {Outcome::Kept, QString()};
}

// A record that cannot be read as one of ours is not acted on: it is kept,
// whole and untouched, under a name of its own, and the user is told.
Look keepRecordWhole(const QByteArray &aside, const QString &why)
{
  const QByteArray state = folderOf(aside);
  int err = 0;
  const QByteArray copy = nameAsCopy(aside, state, nameOf(aside).mid(1), &err);
  if (copy.isEmpty())
    return {Outcome::LeftAlone, QStringLiteral("Durum klasöründeki %1 kaydı %2; başka bir ada taşınamadı: %3.")
                                    .arg(QFile::decodeName(aside), why, fileErrorReason(err))};
  syncFolder(state);
  killPoint();
  tell(QStringLiteral("Durum klasöründe yarıda kesilmiş bir kaydetmenin kaydı %1; hiçbir dosyaya yazılmadı ve "
                      "olduğu gibi %2 dosyasında saklandı.")
           .arg(why, QFile::decodeName(copy)));
  return {Outcome::Kept, QString()};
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

// Settles the record `aside` (held through `afd`, its header `h`, its
// contents `old` and `fresh`, whole and as written) through the file held
// through `fd`, which is the file the write was for.
Look settleThrough(int fd, int afd, const QByteArray &aside, const AsideHeader &h, const QByteArray &old,
                   const QByteArray &fresh)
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
    return {Outcome::LeftAlone, inUseReason()};
  const auto unlock = qScopeGuard([lockFd] { unlockWriting(lockFd); });
  struct stat now;
  if (::fstat(fd, &now) != 0)
    return keepCopy(aside, h.target, old, QStringLiteral("dosyaya bakılamadı: ") + fileErrorReason(errno));
  Found found = Found::Other;
  QByteArray file;
  int err = 0;
  // Nothing is read that no write of ours could have left.
  const qsizetype size = qsizetype(now.st_size);
  if (size >= std::min(h.oldSize, h.newSize) && size <= std::max(h.oldSize, h.newSize)) {
    if (!readWholeFile(fd, &file, &err, size, std::max(h.oldSize, h.newSize)))
      return keepCopy(aside, h.target, old, QStringLiteral("dosya okunamadı: ") + fileErrorReason(err));
    found = classify(withoutFlag(file, h.flagAt), withoutFlag(old, h.flagAt), withoutFlag(fresh, h.flagAt),
                     h.phase == kPuttingBack);
  }
  const auto notWritten = [&](int why) {
    return keepCopy(aside, h.target, old,
                    QStringLiteral("dosya yarım kaldı ve eski içeriği geri yazılamadı: ") + fileErrorReason(why));
  };
  switch (found) {
  case Found::Old:
  case Found::New: {
    // Whole, but a table may still carry the transaction byte its write set.
    const QByteArray &whole = found == Found::Old ? old : fresh;
    if (h.flagAt >= 0 && h.flagAt < file.size() && file.at(h.flagAt) != whole.at(h.flagAt)) {
      if (wfd < 0)
        return keepCopy(aside, h.target, old,
                        QStringLiteral("tablonun yarım yazma işareti silinemedi: ") + fileErrorReason(writeErr));
      if (!putByte(wfd, h.flagAt, whole.at(h.flagAt), &err))
        return notWritten(err);
    }
    ::unlink(aside.constData());
    killPoint();
    return {Outcome::Settled, QString()};
  }
  case Found::Other:
    return keepCopy(aside, h.target, old,
                    QStringLiteral("dosya o zamandan beri başka bir yazmayla değiştiği için eski içeriği geri "
                                   "yazılmadı"));
  case Found::Mixed:
    break;
  }
  if (wfd < 0)
    return notWritten(writeErr);
  // From here on the file may hold what the put-back writes, which the
  // next look must know to tell from anyone else's write.
  if (h.phase == kWriting && !putByte(afd, h.phaseAt, kPuttingBack, &err))
    return notWritten(err);
  if (!putBackWhole(wfd, old, h.flagAt, &err))
    return notWritten(err);
  ::unlink(aside.constData());
  killPoint();
  return {Outcome::Settled, QString()};
}

// Whether the file held through `fd` is the old or the new content of the
// record, whole: the file a save renamed over the one the write was for.
bool holdsOneOf(int fd, const AsideHeader &h, const QByteArray &old, const QByteArray &fresh)
{
  struct stat st;
  QByteArray file;
  int err = 0;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
      || (qsizetype(st.st_size) != h.oldSize && qsizetype(st.st_size) != h.newSize)
      || !readWholeFile(fd, &file, &err, qsizetype(st.st_size), std::max(h.oldSize, h.newSize)))
    return false;
  file = withoutFlag(std::move(file), h.flagAt);
  return file == withoutFlag(old, h.flagAt) || file == withoutFlag(fresh, h.flagAt);
}

// Looks at the record `aside`, open and locked through `afd`: settles it
// through the file held through `fd` where one is given (a save or an open
// of that file), else through the file at the path it recorded (the start).
Look settleRecord(int afd, const QByteArray &aside, int fd, const QByteArray &named)
{
  struct stat ast;
  if (::fstat(afd, &ast) != 0)
    return {Outcome::None, QString()};
  AsideHeader h;
  switch (readAsideHeader(afd, qsizetype(ast.st_size), &h)) {
  case AsideState::Unfinished:
    // Synced whole before the file is touched: its save had not begun.
    ::unlink(aside.constData());
    return {Outcome::Settled, QString()};
  case AsideState::Unreadable:
    return keepRecordWhole(aside, QStringLiteral("okunamadı (bozuk ya da bu programın değil)"));
  case AsideState::Whole:
    break;
  }
  QByteArray all;
  int err = 0;
  if (!readWholeFile(afd, &all, &err, qsizetype(ast.st_size), h.length + h.oldSize + h.newSize)
      || all.size() != h.length + h.oldSize + h.newSize)
    return keepRecordWhole(aside, QStringLiteral("okunamadı: ") + fileErrorReason(err));
  const QByteArray old = all.sliced(h.length, h.oldSize), fresh = all.sliced(h.length + h.oldSize, h.newSize);
  all.clear();
  // A file moved since is told of, and its copy named, by where it is now.
  if (!named.isEmpty() && fd >= 0)
    h.target = named;
  // Whole in length but not what was written: damaged on the disk since.
  // Nothing of it goes into the file; its old content is kept all the same.
  if (asideHash(h.fields, old, fresh) != h.hash)
    return keepCopy(aside, h.target, old,
                    QStringLiteral("saklanan eski içerik denetimden geçmediği için dosyaya dokunulmadı; bu kopya "
                                   "bozuk olabilir"));
  // Made by this program for this user alone; one that is not so now (a
  // restore from a back-up, another link to it) is not written into a file.
  if (ast.st_uid != ::geteuid() || (ast.st_mode & 07777) != 0600 || ast.st_nlink != 1)
    return keepCopy(aside, h.target, old,
                    QStringLiteral("saklanan eski içeriğin kaydının izinleri değiştiği için dosyaya dokunulmadı"));
  int opened = -1;
  if (fd < 0) {
    opened = ::open(h.target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
      return keepCopy(aside, h.target, old,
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
    return keepCopy(aside, h.target, old, QStringLiteral("dosyaya bakılamadı: ") + fileErrorReason(errno));
  // The handle written is the file the write was for, looked at on itself.
  if (!S_ISREG(st.st_mode) || quint64(st.st_dev) != h.dev || quint64(st.st_ino) != h.ino
      || quint64(st.st_uid) != h.uid) {
    // Another file by that name now (a save renamed it over the one cut
    // short, say): the record goes only where that one is the old or the
    // new content whole.
    if (opened >= 0 && holdsOneOf(fd, h, old, fresh)) {
      ::unlink(aside.constData());
      killPoint();
      return {Outcome::Settled, QString()};
    }
    return keepCopy(aside, h.target, old,
                    QStringLiteral("dosya o zamandan beri başka bir dosyayla değiştirildi ya da sahibi değişti"));
  }
  return settleThrough(fd, afd, aside, h, old, fresh);
}

enum class Held { None, Yes, Busy, Untrusted };

// Opens and locks the record at `aside`: Busy while a save of this user's
// writes it, Untrusted where something there cannot be opened as a plain
// file (a link, a folder, a file without permission).
Held holdRecord(const QByteArray &aside, int *afd)
{
  *afd = ::open(aside.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
  if (!sameFile(*afd, aside, LinkAtPath::Kept)) {
    ::close(*afd);
    return Held::None;
  }
  return Held::Yes;
}

Look settleAt(const QByteArray &aside, int fd, const QByteArray &named = QByteArray())
{
  int afd = -1;
  switch (holdRecord(aside, &afd)) {
  case Held::None:
    return {Outcome::None, QString()};
  case Held::Busy:
    return {Outcome::LeftAlone, inUseReason()};
  case Held::Untrusted:
    return keepRecordWhole(aside, QStringLiteral("düz bir dosya değil ya da açılamadı"));
  case Held::Yes:
    break;
  }
  const Look look = settleRecord(afd, aside, fd, named);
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

  // In the user's state folder, synced with its name before the file
  // (held through `fd`) is touched. False, with `error` set, where it
  // cannot be made.
  bool create(int fd, const QByteArray &target, const struct stat &st, const QByteArray &old,
              const QByteArray &content, qsizetype flagAt, QString *error)
  {
    QString why;
    const QByteArray state = stateFolderPath(true, &why);
    if (state.isEmpty()) {
      *error = notKeptReason(why);
      return false;
    }
    const QByteArray path = asidePathIn(state, quint64(st.st_dev), quint64(st.st_ino));
    const QByteArray fields = asideFields(target, st, old.size(), content.size(), flagAt);
    const QByteArray head = QByteArray(kAsideMark) + '\n' + kWriting + '\n' + fields + asideHash(fields, old, content)
                            + '\n';
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int afd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (afd < 0 && errno == EEXIST) {
        // One a killed save of this file left: settled first, or kept.
        const Look look = settleAt(path, fd, target);
        if (look.outcome == Outcome::LeftAlone) {
          *error = look.text;
          return false;
        }
        continue;
      }
      if (afd < 0) {
        *error = notKeptReason(fileErrorReason(errno, QFile::decodeName(path)));
        return false;
      }
      while (::flock(afd, LOCK_EX) != 0 && errno == EINTR) {
      }
      // A look may have taken it, empty, before our lock.
      if (!sameFile(afd, path, LinkAtPath::Kept)) {
        ::close(afd);
        continue;
      }
      killPoint();
      int err = 0;
      bool ok = writeAll(afd, head, &err) && writeAll(afd, old, &err, off_t(head.size()))
                && writeAll(afd, content, &err, off_t(head.size() + old.size()));
      if (ok)
        killPoint();
      if (ok && ::fsync(afd) != 0) {
        err = errno;
        ok = false;
      }
      if (!ok) {
        ::unlink(path.constData());
        ::close(afd);
        *error = notKeptReason(fileErrorReason(err, QFile::decodeName(path)));
        return false;
      }
      killPoint();
      syncFolder(state);
      m_fd = afd;
      m_path = path;
      m_phaseAt = qsizetype(sizeof kAsideMark);
      return true;
    }
    *error = inUseReason();
    return false;
  }

  // A put-back begins: the next look at the file must know it.
  bool puttingBack(int *err) { return putByte(m_fd, m_phaseAt, kPuttingBack, err); }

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
  qsizetype m_phaseAt = 0;
};

// The state folder, where records of writes cut short may be: empty where
// it is not there (nothing was ever kept), or where it cannot be trusted,
// which is said.
QByteArray stateFolderToSettle()
{
  QString why;
  bool absent = false;
  const QByteArray state = stateFolderPath(false, &why, &absent);
  if (state.isEmpty() && !absent)
    tellSkipped(why);
  return state;
}

} // namespace

namespace inplace {

Look settleFor(int fd, const QByteArray &path)
{
  const QByteArray state = stateFolderToSettle();
  if (state.isEmpty())
    return {Outcome::None, QString()};
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    return {Outcome::None, QString()};
  return settleAt(asidePathIn(state, quint64(st.st_dev), quint64(st.st_ino)), fd, path);
}

void settleAll()
{
  const QByteArray state = stateFolderToSettle();
  if (state.isEmpty())
    return;
  QList<QByteArray> asides;
  if (DIR *folder = ::opendir(state.constData())) {
    while (const dirent *e = ::readdir(folder)) {
      const QByteArray entry(e->d_name);
      if (entry.startsWith('.') && entry.endsWith(kAsideSuffix))
        asides.append(state + '/' + entry);
    }
    ::closedir(folder);
  }
  for (const QByteArray &aside : std::as_const(asides))
    if (const Look look = settleAt(aside, -1); look.outcome == Outcome::LeftAlone)
      tell(look.text);
  // The temporaries of copies that a look killed on the way left.
  removeStale(state, QByteArray(), kTemporarySuffix);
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
  const QString file = QFile::decodeName(target);
  if (content.size() > kAsideLimit)
    return fail(notKeptReason(tooLargeReason(file, content.size(), kAsideLimit)));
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
    read = readWholeFile(fd, &old, &err, qsizetype(st.st_size), kAsideLimit);
  unlockWriting(fd);
  if (!read)
    return err == EFBIG ? fail(notKeptReason(tooLargeReason(file, qint64(st.st_size), kAsideLimit)))
                        : failWith(err);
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
    if (!readWholeFile(fd, &now, &err, -1, kAsideLimit)) {
      aside.remove();
      return err == EFBIG ? fail(notKeptReason(tooLargeReason(file, qint64(st.st_size), kAsideLimit)))
                          : failWith(err);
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

void setKeptContentNotice(std::function<void(const QString &)> show)
{
  std::unique_lock lock(noticeMutex);
  noticeShown = std::move(show);
  const QStringList waiting = std::exchange(noticesWaiting, {});
  const auto shown = noticeShown;
  lock.unlock();
  for (const QString &text : waiting) {
    if (shown)
      shown(text);
    else
      tell(text);
  }
}

QString recoverUnfinishedWrite(int fd, const QString &path)
{
  const inplace::Look look = inplace::settleFor(fd, QFile::encodeName(path));
  return look.outcome == inplace::Outcome::LeftAlone ? look.text : QString();
}

QString keptCopyOf(const QString &path)
{
  QString why;
  const QByteArray state = stateFolderPath(false, &why);
  if (state.isEmpty())
    return QString();
  const QByteArray name = nameOf(QFile::encodeName(path));
  QByteArray newest;
  qint64 newestTime = -1;
  if (DIR *folder = ::opendir(state.constData())) {
    while (const dirent *e = ::readdir(folder)) {
      const QByteArray entry(e->d_name);
      struct stat st;
      if (entry.startsWith(name + '.') && entry.endsWith(kCopySuffix)
          && ::lstat((state + '/' + entry).constData(), &st) == 0 && S_ISREG(st.st_mode)
          && qint64(st.st_mtime) >= newestTime) {
        newestTime = qint64(st.st_mtime);
        newest = state + '/' + entry;
      }
    }
    ::closedir(folder);
  }
  return QFile::decodeName(newest);
}

} // namespace vz
