#include "savefile.h"

#include "fileerror.h"
#include "savelock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

// The mark of our temporary files: a leading dot, the target's name, six
// random letters or digits and this suffix. No user names a file so, so the
// clean-up can never take a user's "P.RVD.backup" or "P.RVD.202612".
constexpr char kSuffix[] = ".vzsave";
constexpr qsizetype kRandomLength = 6;
// The old content a write in place keeps aside until the new one is synced.
constexpr char kAsideSuffix[] = ".vzold";
// A folder for a writer's draft, in the user's state folder.
constexpr char kDraftSuffix[] = ".vzdraft";
constexpr char kDraftName[] = "taslak";
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLetterCount = int(sizeof kLetters - 1);

// A test's kill point: the number of changes to the disk still to make.
std::atomic<int> stepsToKill{0};

// Called right after each change a save makes to the disk.
void killPoint()
{
  if (stepsToKill.load(std::memory_order_relaxed) > 0 && stepsToKill.fetch_sub(1) == 1)
    ::raise(SIGKILL);
}

// Not an errno value: a link the saver does not follow.
constexpr int kUntrustedLink = -1;

QString reasonFor(int err)
{
  return err == kUntrustedLink ? untrustedLinkReason() : fileErrorReason(err);
}

bool fail(QString *error, int err)
{
  if (error)
    *error = reasonFor(err);
  return false;
}

QByteArray folderOf(const QByteArray &path)
{
  const qsizetype slash = path.lastIndexOf('/');
  return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
  return path.mid(path.lastIndexOf('/') + 1);
}

// Writes every byte of `content` from `from` on, retrying short writes; a
// short write on a full disk or over the file-size limit comes back as an
// error on the next call. `reached`, when given, follows the end of what was
// written, failed or not.
bool writeAll(int fd, QByteArrayView content, int *err, off_t from = 0, off_t *reached = nullptr)
{
  const char *p = content.constData();
  qsizetype left = content.size();
  off_t at = from;
  while (left > 0) {
    const ssize_t n = ::pwrite(fd, p, size_t(left), at);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      *err = errno;
      return false;
    }
    if (n == 0) {
      *err = ENOSPC;
      return false;
    }
    p += n;
    left -= n;
    at += n;
    if (reached)
      *reached = at;
  }
  return true;
}

// Sets the file's bytes to `content` and its length to match, and syncs.
// `reached` follows the end of the bytes it changed, should it fail. Written
// a piece at a time from the start: a write cut short leaves new bytes
// followed by old ones, which is what the put-back of an aside looks for.
bool replaceContent(int fd, const QByteArray &content, int *err, off_t *reached)
{
  constexpr qsizetype piece = 64 * 1024;
  for (qsizetype at = 0; at < content.size(); at += piece) {
    if (!writeAll(fd, QByteArrayView(content).sliced(at, std::min(piece, content.size() - at)), err, off_t(at),
                  reached))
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

// Puts `old` back after a write that changed the bytes before `changed` and
// may have cut or grown the file: only what differs is written, so that
// a file-size limit below the old file's size, which stopped the write, does
// not stop this too.
bool putBack(int fd, const QByteArray &old, off_t changed, int *err)
{
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *err = errno;
    return false;
  }
  const off_t oldSize = off_t(old.size());
  const off_t head = std::min(changed, oldSize);
  const off_t tail = std::min(st.st_size, oldSize);  // the bytes after it are gone
  if (!writeAll(fd, QByteArrayView(old).first(qsizetype(head)), err)
      || (tail < oldSize && !writeAll(fd, QByteArrayView(old).sliced(qsizetype(tail)), err, tail))) {
    return false;
  }
  if ((st.st_size > oldSize && ::ftruncate(fd, oldSize) != 0) || ::fsync(fd) != 0) {
    *err = errno;
    return false;
  }
  return true;
}

// A write past the file-size limit raises SIGXFSZ, which would end the
// program; we want the EFBIG instead.
void ignoreFileSizeSignal()
{
  static const bool done = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)done;
}

// A link in a folder where everyone may add files but only their owners
// remove them (sticky and world-writable, as /tmp or a shared drop folder)
// may have been planted there by anyone, to make the save write a file of
// the saver's that the link names. The kernel follows such a link only for
// its owner or the folder's owner where fs.protected_symlinks is on; the
// saver resolves links itself, and holds them to that rule always.
bool trustedLink(const QByteArray &link, const struct stat &st)
{
  if (st.st_uid == ::geteuid())
    return true;
  struct stat folder;
  if (::stat(folderOf(link).constData(), &folder) != 0)
    return false;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
    return true;
  return folder.st_uid == st.st_uid;
}

// Follows symbolic links to the file they end at, which need not exist yet:
// a save through a link writes the linked file and leaves the link alone.
// `end` gets that file's status, as stat() gives it, and `endErr` 0, or the
// errno of a file that is not there.
// `known`, when given, is the first lstat() of `path`, taken by the caller.
bool followLinks(QByteArray *path, struct stat *end, int *endErr, int *err, const struct stat *known)
{
  for (int hops = 0; hops < 40; ++hops) {
    struct stat &st = *end;
    if (hops == 0 && known) {
      st = *known;
    } else if (::lstat(path->constData(), &st) != 0) {
      *endErr = errno;
      return true;
    }
    *endErr = 0;
    if (!S_ISLNK(st.st_mode))
      return true;
    if (!trustedLink(*path, st)) {
      *err = kUntrustedLink;
      return false;
    }
    QByteArray to(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(path->constData(), to.data(), size_t(to.size()));
    if (n < 0 || n == to.size()) {
      *err = n < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    to.truncate(n);
    *path = to.startsWith('/') ? to : folderOf(*path) + '/' + to;
  }
  *err = ELOOP;
  return false;
}

QByteArray randomLetters()
{
  QByteArray out(kRandomLength, Qt::Uninitialized);
  for (char &c : out)
    c = kLetters[QRandomGenerator::global()->bounded(kLetterCount)];
  return out;
}

// The saver's own six letters: its user id written with them (62 to the
// sixth is past every id). In a folder the saver may add to but not list,
// a file of ours is found again by this name alone.
QByteArray ownLetters()
{
  quint64 id = ::geteuid();
  QByteArray out(kRandomLength, Qt::Uninitialized);
  for (qsizetype i = kRandomLength - 1; i >= 0; --i) {
    out[i] = kLetters[id % kLetterCount];
    id /= kLetterCount;
  }
  return out;
}

QByteArray ourName(const QByteArray &dir, const QByteArray &name, const QByteArray &letters, const char *suffix)
{
  return dir + "/." + name + '.' + letters + suffix;
}

// Whether `entry` is a name of our shape for `name` (any name when empty).
bool hasOurShape(const QByteArray &entry, const QByteArray &name, const char *suffix)
{
  const qsizetype suffixLength = qsizetype(std::strlen(suffix));
  if (!entry.startsWith('.') || !entry.endsWith(suffix))
    return false;
  const qsizetype lettersEnd = entry.size() - suffixLength;
  const qsizetype lettersStart = lettersEnd - kRandomLength;
  if (lettersStart < 3 || entry.at(lettersStart - 1) != '.')
    return false;
  if (!name.isEmpty() && entry.sliced(1, lettersStart - 2) != name)
    return false;
  for (qsizetype i = lettersStart; i < lettersEnd; ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry.at(i))))
      return false;
  return true;
}

// Whether this user may list `dir`: where not, a file of ours there can only
// be found by a name we can work out.
bool mayList(const QByteArray &dir)
{
  return ::faccessat(AT_FDCWD, dir.constData(), R_OK, AT_EACCESS) == 0;
}

// Creates a file of our shape in `dir`, locked from its creation, so that
// no clean-up takes it: the saver's own letters first when `ownFirst`, then
// random ones. -1 with `err` set when none can be made.
int createOurs(const QByteArray &dir, const QByteArray &name, const char *suffix, bool ownFirst, mode_t mode,
               QByteArray *made, int *err)
{
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray path = ourName(dir, name, attempt == 0 && ownFirst ? ownLetters() : randomLetters(), suffix);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      *err = errno;
      return -1;
    }
    // Where the file system keeps no locks, no clean-up can lock the file
    // either, and so none removes it.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A clean-up may have taken the file between its creation and our
    // lock: then it is gone, and another name is tried.
    if (sameFile(fd, path, LinkAtPath::Kept)) {
      *made = path;
      killPoint();
      return fd;
    }
    ::close(fd);
  }
  *err = EEXIST;
  return -1;
}

// Removes the file of our shape at `path` where it is a plain file that no
// save holds (left by a killed save).
void removeIfStale(const QByteArray &path)
{
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
      && sameFile(fd, path, LinkAtPath::Kept))
    ::unlink(path.constData());
  ::close(fd);
}

// Calls `each` with every file of our shape for `name` (any name when empty)
// in `dir`: the one of the saver's own letters, found by its name where the
// folder cannot be listed, and every one a listing finds. False when `dir`
// could not be listed.
bool forEachOfOurs(const QByteArray &dir, const QByteArray &name, const char *suffix,
                   const std::function<void(const QByteArray &path)> &each)
{
  DIR *folder = ::opendir(dir.constData());
  if (!folder) {
    if (!name.isEmpty())
      each(ourName(dir, name, ownLetters(), suffix));
    return false;
  }
  while (const dirent *e = ::readdir(folder)) {
    const QByteArray entry(e->d_name);
    if (hasOurShape(entry, name, suffix))
      each(dir + '/' + entry);
  }
  ::closedir(folder);
  return true;
}

// A temporary file of ours beside the target, locked from its creation until
// it is renamed or removed, so that no other save's clean-up takes it.
class Temporary
{
public:
  ~Temporary()
  {
    if (m_fd < 0)
      return;
    if (!m_renamed)
      ::unlink(m_path.constData());
    ::close(m_fd);
  }

  // `mode` as open() takes it: the kernel applies the umask (or the
  // folder's default ACL), so no one changes the process's umask to learn
  // it while another thread may be creating a file. `ownName`: the folder
  // cannot be listed, so the name is the saver's own, which a later save
  // finds again should this one be killed.
  bool create(const QByteArray &dir, const QByteArray &name, mode_t mode, bool ownName, int *err)
  {
    m_fd = createOurs(dir, name, kSuffix, ownName, mode, &m_path, err);
    return m_fd >= 0;
  }

  int fd() const { return m_fd; }

  // The handle of the file it was renamed to, now the caller's to close.
  int release()
  {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

  // Renames the temporary over `target`; it is no longer ours then.
  bool renameTo(const QByteArray &target, int *err)
  {
    // Sessions open the target with a shared flock that waits only briefly:
    // it must carry no exclusive one of ours from the moment it bears the
    // target's name. A shared one still keeps every clean-up, which locks
    // exclusively, off it while it bears the temporary's name. Should a
    // clean-up slip in while the lock changes (Linux does not let one, the
    // manual does not promise it), the rename fails and the old file stays.
    ::flock(m_fd, LOCK_SH);
    if (::rename(m_path.constData(), target.constData()) != 0) {
      *err = errno;
      return false;
    }
    m_renamed = true;
    killPoint();
    return true;
  }

private:
  int m_fd = -1;
  QByteArray m_path;
  bool m_renamed = false;
};

// Removes temporaries of `name` that no save holds: those a killed save left.
// Only names of our own shape are looked at, only regular files are taken,
// and only one this clean-up could lock. False when the folder cannot be
// listed: then only the one of the saver's own name was looked for.
bool removeStaleTemporaries(const QByteArray &dir, const QByteArray &name)
{
  return forEachOfOurs(dir, name, kSuffix, removeIfStale);
}

// Whether `uid` belongs to the group `gid`, as its primary group or another.
bool memberOf(uid_t uid, gid_t gid)
{
  struct passwd pw, *found = nullptr;
  QByteArray buffer(16384, Qt::Uninitialized);
  if (::getpwuid_r(uid, &pw, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
    return false;
  if (pw.pw_gid == gid)
    return true;
  QList<gid_t> groups(64);
  int count = int(groups.size());
  if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
    groups.resize(count);
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0)
      return false;
  }
  return groups.first(count).contains(gid);
}

// Gives the new file `fd` the owner and group of the file it replaces, as
// far as the saver may; false when what it could not give back would change
// what another user may do: the old owner would meet other permission bits
// (those of the group, or of everyone), or the members of the old group
// (and of the new one) would, where the group's bits and everyone's differ.
// Root, whom no permission bit holds, loses nothing by losing a file.
bool keepOwnerAndGroup(int fd, const struct stat &old)
{
  if (::fchown(fd, old.st_uid, old.st_gid) == 0)
    return true;
  (void)::fchown(fd, uid_t(-1), old.st_gid);
  struct stat now;
  if (::fstat(fd, &now) != 0)
    return false;
  const mode_t owner = (old.st_mode >> 6) & 7, group = (old.st_mode >> 3) & 7, others = old.st_mode & 7;
  if (now.st_gid != old.st_gid && group != others)
    return false;
  if (now.st_uid != old.st_uid && old.st_uid != 0)
    return (memberOf(old.st_uid, now.st_gid) ? group : others) == owner;
  return true;
}

// The user's own folder of the program's state (see stateFolder()): empty,
// with `err` set, where it is not there (and not `make`), cannot be made, or
// is not this user's alone (anyone else who may write it could put a link
// where an aside goes).
QByteArray stateFolderPath(bool make, int *err)
{
  QByteArray base = qgetenv("XDG_STATE_HOME");
  if (!base.startsWith('/')) {
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) {
      struct passwd pw, *found = nullptr;
      QByteArray buffer(16384, Qt::Uninitialized);
      if (::getpwuid_r(::geteuid(), &pw, buffer.data(), size_t(buffer.size()), &found) != 0 || !found) {
        *err = ENOENT;
        return QByteArray();
      }
      home = pw.pw_dir;
    }
    base = home + "/.local/state";
  }
  const QByteArray folder = base + "/Tervolu";
  if (make && ::mkdir(folder.constData(), 0700) != 0 && errno == ENOENT) {
    // The base folders as the XDG rules make them: the user's alone.
    for (qsizetype at = 1; at <= base.size(); ++at)
      if (at == base.size() || base.at(at) == '/')
        (void)::mkdir(base.left(at).constData(), 0700);
    (void)::mkdir(folder.constData(), 0700);
  }
  struct stat st;
  if (::lstat(folder.constData(), &st) != 0) {
    *err = errno;
    return QByteArray();
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
    *err = S_ISDIR(st.st_mode) ? EACCES : ENOTDIR;
    return QByteArray();
  }
  return folder;
}

// ---- the aside of a write in place ----
//
// An aside is a header and then the old content. The header names the file
// the write was for and holds what tells a write of it cut short from
// anything else: the old content's hash, and the hash of every page of the
// new content. Its first line marks it as ours.

constexpr char kAsideMark[] = "Vesk_Zyr: yarida kalan bir yazmanin eski icerigi, 1";
constexpr qsizetype kPage = 4096;

QByteArray pageHash(QByteArrayView bytes)
{
  return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).first(8);
}

QByteArray wholeHash(QByteArrayView bytes)
{
  return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256);
}

struct AsideHeader {
  QByteArray target;
  quint64 dev = 0;
  quint64 ino = 0;
  qsizetype newSize = 0;
  QList<QByteArray> newPages;  // the hash of each page of the new content, the last one cut at its end
};

QByteArray asideHeader(const QByteArray &target, const struct stat &st, const QByteArray &old, const QByteArray &content)
{
  QByteArray pages;
  for (qsizetype at = 0; at < content.size(); at += kPage)
    pages += pageHash(QByteArrayView(content).sliced(at, std::min(kPage, content.size() - at))).toHex();
  return QByteArray(kAsideMark) + '\n' + target.toPercentEncoding("/") + '\n'
         + QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' '
         + QByteArray::number(old.size()) + ' ' + QByteArray::number(content.size()) + '\n'
         + wholeHash(old).toHex() + '\n' + pages + '\n';
}

enum class AsideState {
  Whole,       // ours, with all the old content
  Unfinished,  // ours, cut short: its save was killed before it touched the file
  Foreign,     // not one of ours
};

AsideState parseAside(const QByteArray &all, AsideHeader *h, QByteArrayView *old)
{
  const QByteArray mark = QByteArray(kAsideMark) + '\n';
  if (!all.startsWith(mark))
    return mark.startsWith(all) ? AsideState::Unfinished : AsideState::Foreign;
  QList<QByteArrayView> lines;
  qsizetype at = 0;
  while (lines.size() < 5) {
    const qsizetype end = all.indexOf('\n', at);
    if (end < 0)
      return AsideState::Unfinished;
    lines.append(QByteArrayView(all).sliced(at, end - at));
    at = end + 1;
  }
  const QList<QByteArray> numbers = lines.at(2).toByteArray().split(' ');
  if (numbers.size() != 4)
    return AsideState::Unfinished;
  h->target = QByteArray::fromPercentEncoding(lines.at(1).toByteArray());
  h->dev = numbers.at(0).toULongLong();
  h->ino = numbers.at(1).toULongLong();
  const qsizetype oldSize = qsizetype(numbers.at(2).toLongLong());
  h->newSize = qsizetype(numbers.at(3).toLongLong());
  const QByteArray pages = QByteArray::fromHex(lines.at(4).toByteArray());
  if (pages.size() != (h->newSize + kPage - 1) / kPage * 8)
    return AsideState::Unfinished;
  for (qsizetype p = 0; p < pages.size(); p += 8)
    h->newPages.append(pages.sliced(p, 8));
  *old = QByteArrayView(all).sliced(at);
  if (old->size() != oldSize || wholeHash(*old).toHex() != lines.at(3))
    return AsideState::Unfinished;
  return AsideState::Whole;
}

enum class Found { Old, New, Mixed, Other };

// What the file holds, against the aside's old content and new pages: a
// write in place goes from the start, a page at a time as the kernel takes
// it, and a put-back writes old pages over it, so that a write cut short
// leaves each page old or new (the page that holds the new end may be new
// up to it and old after it, where a put-back followed a cut), and a length
// between the two. Anything else was written since by someone else.
Found classify(QByteArrayView file, QByteArrayView old, const AsideHeader &h)
{
  if (file == old)
    return Found::Old;
  const qsizetype size = file.size(), newSize = h.newSize, oldSize = old.size();
  if (size < std::min(oldSize, newSize) || size > std::max(oldSize, newSize))
    return Found::Other;
  bool allNew = size == newSize;
  for (qsizetype a = 0; a < size; a += kPage) {
    const qsizetype b = std::min(a + kPage, size);
    const qsizetype j = a / kPage;
    const bool isNew = a < newSize && b == std::min(a + kPage, newSize) && pageHash(file.sliced(a, b - a)) == h.newPages.at(j);
    allNew = allNew && isNew;
    if (isNew || (b <= oldSize && file.sliced(a, b - a) == old.sliced(a, b - a)))
      continue;
    if (a < newSize && newSize < b && b <= oldSize && pageHash(file.sliced(a, newSize - a)) == h.newPages.at(j)
        && file.sliced(newSize, b - newSize) == old.sliced(newSize, b - newSize))
      continue;
    return Found::Other;
  }
  return allNew ? Found::New : Found::Mixed;
}

// Whether the user `uid` may write the file `file`, by its permission bits.
bool mayWrite(uid_t uid, const struct stat &file)
{
  if (uid == file.st_uid)
    return (file.st_mode & S_IWUSR) != 0;
  if (memberOf(uid, file.st_gid))
    return (file.st_mode & S_IWGRP) != 0;
  return (file.st_mode & S_IWOTH) != 0;
}

QString keptAsideReason(const QString &why, const QByteArray &aside)
{
  return QStringLiteral("%1. Eski içerik %2 dosyasında duruyor").arg(why, QFile::decodeName(aside));
}

// Looks at one aside left by a save (none that a save still holds): puts
// its old content back where the write it was kept for was cut short,
// removes it where it is no longer needed. `only`, when given, is the file
// `onlyPath` names now: the aside is looked at only when it was made for that
// file, or for a file by that name, which a save has renamed another over
// since. Empty, or why a file cut short stays so.
QString recoverAside(const QByteArray &aside, const struct stat *only = nullptr, const QByteArray &onlyPath = {})
{
  const int afd = ::open(aside.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (afd < 0)
    return QString();
  const auto closeAside = qScopeGuard([afd] { ::close(afd); });
  struct stat st;
  if (::fstat(afd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(afd, LOCK_EX | LOCK_NB) != 0
      || !sameFile(afd, aside, LinkAtPath::Kept))
    return QString();
  QByteArray all;
  int err = 0;
  if (!readWholeFile(afd, &all, &err, qsizetype(st.st_size)))
    return QString();
  AsideHeader h;
  QByteArrayView old;
  const AsideState state = parseAside(all, &h, &old);
  // Anyone who may add files to the folder can leave a file of this shape
  // there: its "old content" is put back only where its owner could have
  // written the file anyway, or it would write what he likes into a file
  // of ours. Another's aside is left as it is.
  if (st.st_uid != ::geteuid() && st.st_uid != 0) {
    struct stat t;
    if (state != AsideState::Whole || ::stat(h.target.constData(), &t) != 0 || !mayWrite(st.st_uid, t))
      return QString();
  }
  switch (state) {
  case AsideState::Foreign:
    return QString();
  case AsideState::Unfinished:
    // Its save had not touched the file yet.
    ::unlink(aside.constData());
    return QString();
  case AsideState::Whole:
    break;
  }
  if (only && (h.dev != quint64(only->st_dev) || h.ino != quint64(only->st_ino))) {
    if (h.target == onlyPath)
      ::unlink(aside.constData());
    return QString();
  }

  int fd = ::open(h.target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  const int writeErr = fd < 0 ? errno : 0;
  if (fd < 0)
    fd = ::open(h.target.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // A file removed from a folder that is there was not cut short by us
    // any more; a folder that is not there (a disk not mounted now) may
    // still hold it.
    struct stat folder;
    if (errno == ENOENT && ::stat(folderOf(h.target).constData(), &folder) == 0)
      ::unlink(aside.constData());
    return QString();
  }
  const auto closeTarget = qScopeGuard([fd] { ::close(fd); });
  struct stat now;
  if (::fstat(fd, &now) != 0)
    return QString();
  // Another file by that name now: a save renamed it over the one cut short.
  if (!S_ISREG(now.st_mode) || quint64(now.st_ino) != h.ino) {
    ::unlink(aside.constData());
    return QString();
  }
  // Left alone for now where another holds the file's writing lock past
  // the wait: the next save or open tries again.
  if (writeErr == 0 ? !lockWritingExclusive(fd, QDeadlineTimer(SaveLock::folderWaitMs()))
                    : !lockWritingShared(fd, QDeadlineTimer(SaveWaitMs)))
    return QString();
  QByteArray file;
  if (!readWholeFile(fd, &file, &err))
    return QString();
  if (classify(file, old, h) != Found::Mixed) {
    ::unlink(aside.constData());
    return QString();
  }
  const auto cutShort = [&aside](int why) {
    return keptAsideReason(QStringLiteral("dosya yarıda kesilen bir kaydetmeden kaldı ve eski içeriği geri "
                                          "yazılamadı: ")
                               + fileErrorReason(why),
                           aside);
  };
  if (writeErr != 0)
    return cutShort(writeErr);
  if (!writeAll(fd, old, &err) || ::ftruncate(fd, off_t(old.size())) != 0 || ::fsync(fd) != 0) {
    if (err == 0)
      err = errno;
    return cutShort(err);
  }
  ::unlink(aside.constData());
  return QString();
}

// Puts back what killed saves of `target` (whose status is `st`) left half
// written: asides beside it and in the user's state folder.
QString recoverFor(const QByteArray &target, const struct stat &st)
{
  QString failed;
  const auto one = [&](const QByteArray &aside) {
    const QString why = recoverAside(aside, &st, target);
    if (failed.isEmpty())
      failed = why;
  };
  forEachOfOurs(folderOf(target), nameOf(target), kAsideSuffix, one);
  int err = 0;
  if (const QByteArray state = stateFolderPath(false, &err); !state.isEmpty())
    forEachOfOurs(state, QByteArray(), kAsideSuffix, one);
  return failed;
}

// The old content, kept aside while a write in place goes on: locked for as
// long as the write runs, removed once it is over; a killed write leaves it
// for recoverAside().
class Aside
{
public:
  ~Aside()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }

  // Beside the file where its folder takes new files, else in the user's
  // state folder, synced before the file is touched.
  bool create(const QByteArray &target, const struct stat &st, const QByteArray &old, const QByteArray &content,
              int *err)
  {
    const QByteArray bytes = asideHeader(target, st, old, content) + old;
    const QByteArray dir = folderOf(target);
    int besideErr = 0;
    if (createIn(dir, nameOf(target), !mayList(dir), &st, bytes, &besideErr))
      return true;
    int stateErr = 0;
    const QByteArray state = stateFolderPath(true, &stateErr);
    if (!state.isEmpty() && createIn(state, nameOf(target), false, nullptr, bytes, &stateErr))
      return true;
    // The folder's refusal of a new file sent it to the state folder: that
    // folder's reason then is the one that counts.
    *err = besideErr == EACCES || besideErr == EPERM || besideErr == EROFS ? stateErr : besideErr;
    return false;
  }

  void remove()
  {
    ::unlink(m_path.constData());
    killPoint();
    ::close(m_fd);
    m_fd = -1;
  }

  const QByteArray &path() const { return m_path; }

private:
  // `like`: the file it is kept for, whose readers may read it too; else
  // the user's alone.
  bool createIn(const QByteArray &dir, const QByteArray &name, bool ownName, const struct stat *like,
                const QByteArray &bytes, int *err)
  {
    QByteArray path;
    const int fd = createOurs(dir, name, kAsideSuffix, ownName, 0600, &path, err);
    if (fd < 0)
      return false;
    if (like) {
      // Readable by those who may read the file, where the group is its own.
      (void)::fchown(fd, uid_t(-1), like->st_gid);
      struct stat now;
      mode_t bits = 0600 | (like->st_mode & S_IROTH);
      if (::fstat(fd, &now) == 0 && now.st_gid == like->st_gid)
        bits |= like->st_mode & S_IRGRP;
      (void)::fchmod(fd, bits);
    }
    bool ok = writeAll(fd, bytes, err);
    if (ok)
      killPoint();
    if (ok && ::fsync(fd) != 0) {
      *err = errno;
      ok = false;
    }
    if (!ok) {
      ::unlink(path.constData());
      ::close(fd);
      return false;
    }
    killPoint();
    // Its name too must be on the disk before the file changes.
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    m_fd = fd;
    m_path = path;
    return true;
  }

  int m_fd = -1;
  QByteArray m_path;
};

// A write past the file-size limit fails after the bytes before it changed,
// and a reservation that keeps the size is not held to the limit: a content
// past it is refused before anything changes.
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

// The file itself takes the new content: its old content is kept aside
// first, its new room reserved, and should a write fail after that, the old
// bytes and length go back; a killed write is put back from the aside.
// Readers wait on the writing lock while the file changes; while the old
// content is read and put aside they need not, and so a save that follows
// another does not keep them out for good.
bool writeInPlace(const QByteArray &target, const QByteArray &content, QString *error)
{
  // `target` is the end of the links the save checked: a link found there
  // now was put in its place since, and is not followed.
  const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return fail(error, errno == ELOOP ? kUntrustedLink : errno);
  const auto closeFile = qScopeGuard([fd] { ::close(fd); });
  if (pastFileSizeLimit(content.size()))
    return fail(error, EFBIG);
  // Anyone who may read the file can hold its writing lock: waited for as
  // long as a save waits for any lock, then refused.
  const auto inUse = [&] {
    if (error)
      *error = inUseReason();
    return false;
  };
  int err = 0;
  struct stat st;
  QByteArray old;
  Aside aside;
  // No other write in place is half done while the old content is read.
  if (!lockWritingShared(fd, QDeadlineTimer(SaveLock::folderWaitMs())))
    return inUse();
  const bool read = ::fstat(fd, &st) == 0 && readWholeFile(fd, &old, &err, qsizetype(st.st_size));
  unlockWriting(fd);
  if (!read)
    return fail(error, err != 0 ? err : errno);
  for (;;) {
    if (!aside.create(target, st, old, content, &err))
      return fail(error, err);
    if (!lockWritingExclusive(fd, QDeadlineTimer(SaveLock::folderWaitMs()))) {
      aside.remove();
      return inUse();
    }
    // Another session's record write may have changed it meanwhile: the
    // aside must hold what the write in place replaces.
    QByteArray now;
    if (!readWholeFile(fd, &now, &err)) {
      aside.remove();
      return fail(error, err);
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
      return fail(error, err);
    }
    killPoint();
  }
  off_t changed = 0;
  if (replaceContent(fd, content, &err, &changed)) {
    aside.remove();
    return true;
  }
  int backErr = 0;
  const bool restored = putBack(fd, old, changed, &backErr);
  if (restored)
    aside.remove();
  if (error) {
    *error = fileErrorReason(err);
    if (!restored)
      *error += keptAsideReason(QStringLiteral("; eski içerik de geri yazılamadı: ") + fileErrorReason(backErr),
                                aside.path());
  }
  return false;
}

// Removes the draft folder `path` (held through `fd`) with its files.
void removeDraft(int fd, const QByteArray &path)
{
  const int listed = ::dup(fd);
  DIR *folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!folder) {
    if (listed >= 0)
      ::close(listed);
    return;
  }
  while (const dirent *e = ::readdir(folder)) {
    struct stat st;
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0
        && ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
      ::unlinkat(fd, e->d_name, 0);
  }
  ::closedir(folder);
  ::rmdir(path.constData());
}

} // namespace

QString stateFolder(bool make, QString *error)
{
  int err = 0;
  const QByteArray folder = stateFolderPath(make, &err);
  if (folder.isEmpty() && error)
    *error = fileErrorReason(err);
  return QFile::decodeName(folder);
}

QString recoverUnfinishedWrite(const QString &path)
{
  QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  struct stat st;
  int stErr = 0, err = 0;
  if (!followLinks(&target, &st, &stErr, &err, nullptr) || stErr != 0 || !S_ISREG(st.st_mode))
    return QString();
  return recoverFor(target, st);
}

void recoverUnfinishedWrites()
{
  int err = 0;
  const QByteArray state = stateFolderPath(false, &err);
  if (state.isEmpty())
    return;
  forEachOfOurs(state, QByteArray(), kAsideSuffix, [](const QByteArray &aside) { (void)recoverAside(aside); });
  forEachOfOurs(state, kDraftName, kDraftSuffix, [](const QByteArray &path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path, LinkAtPath::Kept))
      removeDraft(fd, path);
    ::close(fd);
  });
}

DraftFolder::DraftFolder()
{
  int err = 0;
  const QByteArray state = stateFolderPath(true, &err);
  if (state.isEmpty()) {
    m_error = fileErrorReason(err);
    return;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray path = ourName(state, kDraftName, randomLetters(), kDraftSuffix);
    if (::mkdir(path.constData(), 0700) != 0) {
      if (errno == EEXIST)
        continue;
      m_error = fileErrorReason(errno, QFile::decodeName(path));
      return;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      m_error = fileErrorReason(errno, QFile::decodeName(path));
      ::rmdir(path.constData());
      return;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A start-up's clean-up may have taken it before our lock.
    if (sameFile(fd, path, LinkAtPath::Kept)) {
      m_fd = fd;
      m_path = path;
      return;
    }
    ::close(fd);
  }
  m_error = fileErrorReason(EEXIST);
}

DraftFolder::~DraftFolder()
{
  if (m_fd < 0)
    return;
  removeDraft(m_fd, m_path);
  ::close(m_fd);
}

QString DraftFolder::filePath(const QString &name) const
{
  return QFile::decodeName(m_path) + QLatin1Char('/') + name;
}

void killSaveAtStep(int step)
{
  stepsToKill = step;
}

bool sameFile(int fd, const QByteArray &path, LinkAtPath link)
{
  struct stat held, named;
  const int looked = link == LinkAtPath::Followed ? ::stat(path.constData(), &named) : ::lstat(path.constData(), &named);
  return ::fstat(fd, &held) == 0 && looked == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

QString untrustedLinkReason()
{
  return QStringLiteral("Herkesin yazabildiği ortak bir klasördeki bu sembolik bağlantı başka bir kullanıcıya ait; "
                        "güvenlik için izlenmedi");
}

QString savedFileOf(const QString &path, QString *error)
{
  QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  struct stat end;
  int endErr = 0, err = 0;
  if (!followLinks(&target, &end, &endErr, &err, nullptr)) {
    if (error)
      *error = reasonFor(err);
    return QString();
  }
  const QFileInfo found(QFile::decodeName(target));
  const QString folder = QFileInfo(found.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? found.absoluteFilePath() : QDir(folder).filePath(found.fileName());
}

QString saveTargetRefusal(const QString &path)
{
  QString why;
  const QString real = savedFileOf(path, &why);
  if (real.isEmpty())
    return why;
  // A folder cannot be written over; asking first would only end in a
  // failure after the user had agreed.
  if (QFileInfo(real).isDir())
    return fileErrorReason(EISDIR, real);
  return QString();
}

QString overwrittenFileName(const QString &path)
{
  const QString real = savedFileOf(path);
  if (real.isEmpty() || !QFileInfo(path).isSymLink())
    return path;
  return path + QStringLiteral(" bağlantısının gösterdiği ") + real;
}

bool readWholeFile(int fd, QByteArray *out, int *err, qsizetype size)
{
  struct stat st;
  if (size < 0 && ::fstat(fd, &st) != 0) {
    *err = errno;
    return false;
  }
  // One byte more than the size: a read that comes back short has met the
  // end, and a file that grew meanwhile is still read whole.
  out->resize((size < 0 ? qsizetype(st.st_size) : size) + 1);
  qsizetype got = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, out->data() + got, size_t(out->size() - got), off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      *err = errno;
      return false;
    }
    got += n;
    if (n == 0 || got < out->size())
      break;
    out->resize(got + 4096);
  }
  out->truncate(got);
  return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error)
{
  return writeFileAtomically(path, content, error, SaveOptions());
}

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *error, const SaveOptions &options)
{
  if (options.replaced)
    *options.replaced = -1;
  // Two sessions writing one file take turns, whoever writes it; a save that
  // holds the lock already (its read, its change and this write under one)
  // hands it in.
  std::optional<SaveLock> lock;
  if (!options.ownFolder && !options.held)
    lock.emplace(path);
  if (lock && lock->timedOut()) {
    if (error)
      *error = inUseReason();
    return false;
  }
  ignoreFileSizeSignal();
  QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  int err = 0;
  // The status of the file the links end at, which is no link: what stat()
  // would give, without asking again.
  struct stat old;
  int oldErr = 0;
  if (!followLinks(&target, &old, &oldErr, &err, options.known))
    return fail(error, err);
  const QByteArray dir = folderOf(target);

  const bool exists = oldErr == 0;
  if (!exists && oldErr != ENOENT)
    return fail(error, oldErr);
  if (exists) {
    if (S_ISDIR(old.st_mode))
      return fail(error, EISDIR);
    // A file without write permission stays as it is, even where its folder
    // would let a rename replace it; root, who may write anything, is held to
    // the permission bits.
    const bool noWriteBits = (old.st_mode & 0222) == 0;
    if (noWriteBits || ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
      if (!noWriteBits && errno != EACCES && errno != EPERM)
        return fail(error, errno);  // a read-only file system, say
      if (error)
        *error = readOnlyFileReason();
      return false;
    }
  }
  if (exists)
    (void)recoverFor(target, old);
  const bool listed = removeStaleTemporaries(dir, nameOf(target));

  Temporary temporary;
  // Unreadable to others until it has the bits it is meant to have.
  const bool modeGiven = exists || options.newFileMode >= 0;
  if (!temporary.create(dir, nameOf(target), modeGiven ? 0600 : 0666, !listed, &err)) {
    // A shared folder may let the user change its files but not add new ones.
    if ((err == EACCES || err == EPERM) && exists)
      return writeInPlace(target, content, error);
    // A refusal here is the folder's: the reason says which folder.
    if (error)
      *error = fileErrorReason(err, QFile::decodeName(target));
    return false;
  }
  if (exists) {
    // Set before the bits: a change of owner clears the set-id bits.
    if (!keepOwnerAndGroup(temporary.fd(), old))
      return writeInPlace(target, content, error);
    (void)::fchmod(temporary.fd(), old.st_mode & 07777);
  } else if (options.newFileMode >= 0) {
    (void)::fchmod(temporary.fd(), mode_t(options.newFileMode) & 07777);
  }
  if (!writeAll(temporary.fd(), content, &err))
    return fail(error, err);
  killPoint();
  if (::fsync(temporary.fd()) != 0)
    return fail(error, errno);
  killPoint();
  if (!temporary.renameTo(target, &err)) {
    // A sticky folder lets no one but its owner and the file's replace
    // another user's file, which that user may still let us write.
    if ((err == EACCES || err == EPERM) && exists)
      return writeInPlace(target, content, error);
    return fail(error, err);
  }
  if (options.replaced)
    *options.replaced = temporary.release();
  else
    ::close(temporary.release());
  // The rename itself lives in the folder; sync it too where the folder allows.
  const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

} // namespace vz
