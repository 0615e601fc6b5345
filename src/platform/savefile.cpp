#include "savefile.h"

#include "fileerror.h"
#include "savelock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QList>
#include <QLocale>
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
#include <mutex>
#include <utility>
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
// error on the next call.
bool writeAll(int fd, QByteArrayView content, int *err, off_t from = 0)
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
  }
  return true;
}

// Sets the file's bytes to `content` and its length to match, and syncs.
// Written a piece at a time from the start: a write cut short leaves new
// bytes followed by old ones, which is what the put-back of an aside looks
// for.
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

// Syncs the folder `dir`, where a name just made or removed lives, where
// the folder allows.
void syncFolder(const QByteArray &dir)
{
  const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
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
  // A shared Data folder holds many files: only a hidden one ending in our
  // suffix is looked at more closely, and no other name is copied.
  const size_t suffixLength = std::strlen(suffix);
  while (const dirent *e = ::readdir(folder)) {
    const size_t length = std::strlen(e->d_name);
    if (e->d_name[0] != '.' || length <= suffixLength
        || std::memcmp(e->d_name + length - suffixLength, suffix, suffixLength) != 0)
      continue;
    const QByteArray entry(e->d_name, qsizetype(length));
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

  // Removes it now: the save goes on in place, and a write there killed
  // must leave nothing of it behind.
  void discard()
  {
    if (m_fd < 0)
      return;
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
  }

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

// Where the user's own folder of the program's state is (see
// stateFolder()), whether it is there or not; empty, with `err` set, where
// the user has no home folder.
QByteArray stateFolderName(int *err)
{
  QByteArray base = qgetenv("XDG_STATE_HOME");
  if (base.startsWith('/'))
    return base + "/Tervolu";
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
  return home + "/.local/state/Tervolu";
}

// The user's own folder of the program's state: empty, with `err` set,
// where it is not there (and not `make`), cannot be made, or is not this
// user's alone (anyone else who may write it could put a link where an
// aside goes, or an aside of his own).
QByteArray stateFolderPath(bool make, int *err)
{
  const QByteArray folder = stateFolderName(err);
  if (folder.isEmpty())
    return folder;
  if (make && ::mkdir(folder.constData(), 0700) != 0 && errno == ENOENT) {
    // The base folders as the XDG rules make them: the user's alone.
    const QByteArray base = folderOf(folder);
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

// Why the state folder cannot take an aside, naming it.
QString stateFolderReason(int err)
{
  int ignored = 0;
  const QByteArray folder = stateFolderName(&ignored);
  return folder.isEmpty() ? fileErrorReason(err) : fileErrorReason(err, QFile::decodeName(folder));
}

// ---- the aside of a write in place ----
//
// A write in place first keeps the file's old content, and the new one, in
// an aside in the user's own state folder: a folder of his alone, so that no
// other user can read the old content there, nor plant, squat or grow an
// aside. It is named by the file's device and inode, so that a save or an
// open of the file finds it without listing a folder. The aside names the
// file (path, device, inode, owner) and records which of two writes is under
// way: the new content going in, or the old content going back. A write cut
// short leaves the file in one of the few states that write passes through,
// and only such a file is put back; anything else was written since by
// someone else, and the old content is then kept as a plain copy the user is
// told of, once.

constexpr char kAsideMark[] = "Vesk_Zyr: yarida kalan bir yazmanin eski icerigi, 2";
constexpr char kWriting = 'W';
constexpr char kPuttingBack = 'R';
// More than any header needs: a path of PATH_MAX bytes, each percent-encoded.
constexpr qsizetype kHeaderMax = 16 * 1024;
// Past this, an aside holds more than any write of ours kept aside.
constexpr qsizetype kContentMax = qsizetype(1) << 31;
// dBASE's byte for a transaction under way. It is set while a table is
// written in place, so that every open, any user's, refuses a table that a
// killed write left half old, half new until it is put back.
constexpr qsizetype kTableFlagAt = 14;
constexpr char kTableFlagSet = 1;

struct AsideHeader {
  char phase = 0;
  qsizetype phaseAt = 0;  // where the phase byte lies in the aside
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
  Whole,       // ours, its header whole and its size what the header says
  Unfinished,  // ours, cut short: its save was killed before it touched the file
  Foreign,     // not one we know
};

// Reads the header of the aside `afd`, `size` bytes long, looking at no more
// than a header can take.
AsideState readAsideHeader(int afd, qsizetype size, AsideHeader *h)
{
  QByteArray head(std::min(size, kHeaderMax), Qt::Uninitialized);
  qsizetype got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(afd, head.data() + got, size_t(head.size() - got), off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return AsideState::Foreign;
    got += n;
  }
  const QByteArray mark = QByteArray(kAsideMark) + '\n';
  if (!head.startsWith(mark))
    return mark.startsWith(head) ? AsideState::Unfinished : AsideState::Foreign;
  // Lines: the phase, the path, the numbers, the hash.
  QList<QByteArrayView> lines;
  qsizetype at = mark.size();
  while (lines.size() < 4) {
    const qsizetype end = head.indexOf('\n', at);
    if (end < 0)
      return head.size() == size ? AsideState::Unfinished : AsideState::Foreign;
    lines.append(QByteArrayView(head).sliced(at, end - at));
    at = end + 1;
  }
  const QList<QByteArray> numbers = lines.at(2).toByteArray().split(' ');
  if (lines.at(0).size() != 1 || numbers.size() != 6)
    return AsideState::Foreign;
  bool ok[6];
  h->dev = numbers.at(0).toULongLong(&ok[0]);
  h->ino = numbers.at(1).toULongLong(&ok[1]);
  h->uid = numbers.at(2).toULongLong(&ok[2]);
  h->oldSize = qsizetype(numbers.at(3).toLongLong(&ok[3]));
  h->newSize = qsizetype(numbers.at(4).toLongLong(&ok[4]));
  h->flagAt = qsizetype(numbers.at(5).toLongLong(&ok[5]));
  if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || h->oldSize < 0 || h->newSize < 0
      || h->oldSize > kContentMax || h->newSize > kContentMax || (h->flagAt != -1 && h->flagAt != kTableFlagAt))
    return AsideState::Foreign;
  h->phase = lines.at(0).at(0);
  if (h->phase != kWriting && h->phase != kPuttingBack)
    return AsideState::Foreign;
  h->phaseAt = mark.size();
  h->target = QByteArray::fromPercentEncoding(lines.at(1).toByteArray());
  h->fields = head.sliced(mark.size() + 2, at - mark.size() - 2 - lines.at(3).size() - 1);
  h->hash = lines.at(3).toByteArray();
  h->length = at;
  // Its write fills it from the start: shorter is cut short, longer is not ours.
  const qsizetype whole = h->length + h->oldSize + h->newSize;
  return size < whole ? AsideState::Unfinished : size > whole ? AsideState::Foreign : AsideState::Whole;
}

qsizetype commonPrefix(QByteArrayView a, QByteArrayView b)
{
  const qsizetype n = std::min(a.size(), b.size());
  return std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
}

enum class Found { Old, New, Mixed, Other };

// What the file holds against the old and the new content (a table's
// transaction byte made alike in all three). The write in place goes from
// the start, so that cut short it leaves the new content's beginning and
// then the old content's end, in the old length or, once past it, in the
// length written; then the length is set. A put-back writes the old content
// from the start over any of these, and then the length. `puttingBack`: the
// aside says that a put-back began. Anything else was written by someone
// else since: a later save, or another program.
Found classify(QByteArrayView file, QByteArrayView old, QByteArrayView fresh, bool puttingBack)
{
  if (file == old)
    return Found::Old;
  if (file == fresh)
    return Found::New;
  const qsizetype size = file.size(), oldSize = old.size(), newSize = fresh.size();
  // How far a put-back wrote the old content again.
  const qsizetype back = puttingBack ? commonPrefix(file, old) : 0;
  // The old content's beginning alone: a put-back over the whole new
  // content, shorter than the old one, cut short.
  if (back == size)
    return puttingBack && newSize <= size && size <= oldSize ? Found::Mixed : Found::Other;
  const bool newFromBack = size <= newSize && file.sliced(back) == fresh.sliced(back, size - back);
  // Grown past the old length by the new content, which then ends the file.
  if (size > oldSize)
    return newFromBack ? Found::Mixed : Found::Other;
  // A put-back over the whole new content, cut short.
  if (puttingBack && size == newSize && newFromBack)
    return Found::Mixed;
  if (size == oldSize) {
    // New bytes from `back` on, then old ones to the end.
    const qsizetype newEnd = back + (back <= newSize ? commonPrefix(file.sliced(back), fresh.sliced(back)) : 0);
    qsizetype oldFrom = size;
    while (oldFrom > back && file.at(oldFrom - 1) == old.at(oldFrom - 1))
      --oldFrom;
    return oldFrom <= newEnd ? Found::Mixed : Found::Other;
  }
  return Found::Other;
}

// Writes the one byte `value` at `at` of `fd` and syncs: a table's
// transaction byte, or an aside's phase.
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
// transaction byte set until the old content is back.
bool putBackWhole(int fd, QByteArray old, qsizetype flagAt, int *err)
{
  const bool table = flagAt >= 0 && flagAt < old.size();
  const char oldFlag = table ? old.at(flagAt) : 0;
  if (table)
    old[flagAt] = kTableFlagSet;
  return replaceContent(fd, old, err) && (!table || putByte(fd, flagAt, oldFlag, err));
}

QString keptAsideReason(const QString &why, const QByteArray &aside)
{
  return QStringLiteral("%1. Eski içerik %2 dosyasında duruyor").arg(why, QFile::decodeName(aside));
}

// What the user is told of old content kept aside for good, waiting for
// the window that shows it.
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

// Keeps `old`, the content of `target` before a write cut short that can no
// longer be put back, as a plain file in the user's state folder, removes
// the aside, and tells the user once which file it was, why and where its
// old content is. Where no copy can be written, the aside stays and the
// answer says so.
QString keepOldContent(const QByteArray &aside, const QByteArray &target, QByteArrayView old, const QString &why)
{
  const QByteArray state = folderOf(aside);
  const QByteArray stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toLatin1();
  QByteArray copy;
  int fd = -1, err = 0;
  for (int n = 1; fd < 0 && n < 100; ++n) {
    copy = state + '/' + nameOf(target) + '.' + stamp + (n > 1 ? '-' + QByteArray::number(n) : QByteArray()) + ".eski";
    fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0)
    err = errno;
  bool written = fd >= 0 && writeAll(fd, old, &err);
  if (written && ::fsync(fd) != 0) {
    err = errno;
    written = false;
  }
  if (fd >= 0)
    ::close(fd);
  const QString file = QFile::decodeName(target);
  if (!written) {
    if (fd >= 0)
      ::unlink(copy.constData());
    return keptAsideReason(QStringLiteral("%1 dosyası yarıda kesilen bir kaydetmeden kaldı; %2").arg(file, why),
                           aside);
  }
  syncFolder(state);
  ::unlink(aside.constData());
  killPoint();
  tell(QStringLiteral("%1 dosyasına yapılan bir kaydetme yarıda kesilmişti; %2. Dosyanın eski içeriği %3 dosyasında "
                      "saklandı.")
           .arg(file, why, QFile::decodeName(copy)));
  return QString();
}

// The same bytes with the table's transaction byte made alike, for
// comparing contents whatever that byte holds.
QByteArray withoutFlag(QByteArray bytes, qsizetype flagAt)
{
  if (flagAt >= 0 && flagAt < bytes.size())
    bytes[flagAt] = 0;
  return bytes;
}

// Settles the aside `aside` (held through `afd`, its header `h`) of a write
// in place cut short: puts the old content back where the file is still the
// one the write was for and holds what that write or a put-back of it left;
// removes the aside where the file is wholly old or wholly new; keeps the
// old content, and tells the user, where anything else came of the file.
// Empty, or why the file stays cut short, naming where the old content is.
QString settleAside(int afd, const QByteArray &aside, const AsideHeader &h, const QByteArray &old,
                    const QByteArray &fresh)
{
  int fd = ::open(h.target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const int writeErr = fd < 0 ? errno : 0;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    fd = ::open(h.target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int openErr = errno;
    // A folder not there now (a disk not mounted) may hold the file later.
    struct stat folder;
    if (::stat(folderOf(h.target).constData(), &folder) != 0)
      return QString();
    return keepOldContent(aside, h.target, old,
                          openErr == ENOENT ? QStringLiteral("dosya o zamandan beri silinmiş")
                                            : QStringLiteral("dosya açılamadı: ") + fileErrorReason(openErr));
  }
  const auto closeTarget = qScopeGuard([fd] { ::close(fd); });
  struct stat now;
  if (::fstat(fd, &now) != 0)
    return QString();
  const QByteArray oldLike = withoutFlag(old, h.flagAt), freshLike = withoutFlag(fresh, h.flagAt);
  // The descriptor written is the file the write was for, looked at on
  // itself: no second look at a path someone may have changed meanwhile.
  if (!S_ISREG(now.st_mode) || quint64(now.st_dev) != h.dev || quint64(now.st_ino) != h.ino
      || quint64(now.st_uid) != h.uid) {
    // Another file by that name now: a save renamed it over the one cut
    // short, say. Its old content goes only where that one is the old or
    // the new content whole.
    QByteArray file;
    int err = 0;
    if (S_ISREG(now.st_mode) && (now.st_size == h.oldSize || now.st_size == h.newSize)
        && readWholeFile(fd, &file, &err, qsizetype(now.st_size))) {
      file = withoutFlag(std::move(file), h.flagAt);
      if (file == oldLike || file == freshLike) {
        ::unlink(aside.constData());
        return QString();
      }
    }
    return keepOldContent(aside, h.target, old, QStringLiteral("o addaki dosya o zamandan beri başka bir dosyayla değiştirildi"));
  }
  // Left for now where another holds the file's writing lock past the wait:
  // the next save, open or start tries again.
  if (writeErr == 0 ? !lockWritingExclusive(fd, QDeadlineTimer(SaveLock::folderWaitMs()))
                    : !lockWritingShared(fd, QDeadlineTimer(SaveWaitMs)))
    return QString();
  Found found = Found::Other;
  QByteArray file;
  int err = 0;
  if (::fstat(fd, &now) != 0)
    return QString();
  // Nothing is read that no write of ours could have left.
  if (qsizetype(now.st_size) >= std::min(h.oldSize, h.newSize) && qsizetype(now.st_size) <= std::max(h.oldSize, h.newSize)) {
    if (!readWholeFile(fd, &file, &err, qsizetype(now.st_size)))
      return QString();
    found = classify(withoutFlag(file, h.flagAt), oldLike, freshLike, h.phase == kPuttingBack);
  }
  const auto cutShort = [&aside](int why) {
    return keptAsideReason(QStringLiteral("dosya yarıda kesilen bir kaydetmeden kaldı ve eski içeriği geri "
                                          "yazılamadı: ")
                               + fileErrorReason(why),
                           aside);
  };
  switch (found) {
  case Found::Old:
  case Found::New: {
    // Whole, but a table may still carry the transaction byte its write set.
    const QByteArray &whole = found == Found::Old ? old : fresh;
    if (h.flagAt >= 0 && h.flagAt < file.size() && file.at(h.flagAt) != whole.at(h.flagAt)) {
      if (writeErr != 0)
        return keepOldContent(aside, h.target, old, QStringLiteral("tablonun yarım yazma işareti silinemedi: ")
                                                        + fileErrorReason(writeErr));
      if (!putByte(fd, h.flagAt, whole.at(h.flagAt), &err))
        return cutShort(err);
    }
    ::unlink(aside.constData());
    killPoint();
    return QString();
  }
  case Found::Other:
    return keepOldContent(aside, h.target, old,
                          QStringLiteral("dosya o zamandan beri başka bir yazmayla değiştiği için eski içeriği "
                                         "geri yazılmadı"));
  case Found::Mixed:
    break;
  }
  if (writeErr != 0)
    return keepOldContent(aside, h.target, old, QStringLiteral("eski içeriği geri yazılamadı: ") + fileErrorReason(writeErr));
  // From here on the file may hold what the put-back writes, which the
  // next look must know to tell from anyone else's write.
  if (h.phase == kWriting && !putByte(afd, h.phaseAt, kPuttingBack, &err))
    return cutShort(err);
  if (!putBackWhole(fd, old, h.flagAt, &err))
    return cutShort(err);
  ::unlink(aside.constData());
  killPoint();
  return QString();
}

// Looks at one aside of this user's (none that a save still holds): puts
// its old content back where the write it was kept for was cut short,
// removes it where it is no longer needed, keeps the old content where the
// file was changed since. Only a plain file of this user's own that no one
// else may read or write is looked at, and nothing of it is read before its
// header says how long it is. Empty, or why a file cut short stays so.
QString recoverAside(const QByteArray &aside)
{
  const int afd = ::open(aside.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (afd < 0)
    return QString();
  const auto closeAside = qScopeGuard([afd] { ::close(afd); });
  struct stat st;
  if (::fstat(afd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0
      || st.st_nlink != 1)
    return QString();
  // A save of this user's that still writes it holds it.
  if (::flock(afd, LOCK_EX | LOCK_NB) != 0 || !sameFile(afd, aside, LinkAtPath::Kept))
    return QString();
  AsideHeader h;
  switch (readAsideHeader(afd, qsizetype(st.st_size), &h)) {
  case AsideState::Foreign:
    return QString();
  case AsideState::Unfinished:
    // Synced whole before the file is touched: its save had not begun.
    ::unlink(aside.constData());
    return QString();
  case AsideState::Whole:
    break;
  }
  QByteArray all;
  int err = 0;
  if (!readWholeFile(afd, &all, &err, qsizetype(st.st_size)) || all.size() != qsizetype(st.st_size))
    return QString();
  const QByteArray old = all.sliced(h.length, h.oldSize), fresh = all.sliced(h.length + h.oldSize, h.newSize);
  all.clear();
  // Whole in length but not what was written: damaged on the disk since.
  // Nothing of it goes into the file, and the only copy there is of the old
  // content is not thrown away on a doubt either.
  if (asideHash(h.fields, old, fresh) != h.hash)
    return keepOldContent(aside, h.target, old,
                          QStringLiteral("saklanan eski içerik denetimden geçmediği için dosyaya dokunulmadı; bu "
                                         "kopya bozuk olabilir"));
  return settleAside(afd, aside, h, old, fresh);
}

// Puts back what a killed save of this user's left half written in the file
// whose status is `st`: the aside named by its device and inode, looked up,
// not listed.
QString recoverFor(const struct stat &st)
{
  int err = 0;
  const QByteArray state = stateFolderPath(false, &err);
  if (state.isEmpty())
    return QString();
  return recoverAside(asidePathIn(state, quint64(st.st_dev), quint64(st.st_ino)));
}

// The old and the new content, kept aside while a write in place goes on:
// locked for as long as the write runs, removed once it is over; a killed
// write leaves it for recoverAside().
class Aside
{
public:
  ~Aside()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }

  // In the user's state folder, synced with its name before the file is
  // touched. False, with `error` set, where it cannot be made.
  bool create(const QByteArray &target, const struct stat &st, const QByteArray &old, const QByteArray &content,
              qsizetype flagAt, QString *error)
  {
    int err = 0;
    const QByteArray state = stateFolderPath(true, &err);
    if (state.isEmpty()) {
      *error = QStringLiteral("Eski içerik saklanamadı: ") + stateFolderReason(err);
      return false;
    }
    const QByteArray path = asidePathIn(state, quint64(st.st_dev), quint64(st.st_ino));
    const QByteArray fields = asideFields(target, st, old.size(), content.size(), flagAt);
    const QByteArray head = QByteArray(kAsideMark) + '\n' + kWriting + '\n' + fields + asideHash(fields, old, content)
                            + '\n';
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno == EEXIST) {
        // One a killed save of this file left, which its put-back could
        // not settle, or one a save of ours writes now.
        const QString why = recoverAside(path);
        if (::access(path.constData(), F_OK) == 0) {
          *error = why.isEmpty() ? inUseReason() : why;
          return false;
        }
        continue;
      }
      if (fd < 0) {
        *error = QStringLiteral("Eski içerik saklanamadı: ") + fileErrorReason(errno, QFile::decodeName(path));
        return false;
      }
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      // A recovery may have taken it, empty, before our lock.
      if (!sameFile(fd, path, LinkAtPath::Kept)) {
        ::close(fd);
        continue;
      }
      killPoint();
      bool ok = writeAll(fd, head, &err) && writeAll(fd, old, &err, off_t(head.size()))
                && writeAll(fd, content, &err, off_t(head.size() + old.size()));
      if (ok)
        killPoint();
      if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
      }
      if (!ok) {
        ::unlink(path.constData());
        ::close(fd);
        *error = QStringLiteral("Eski içerik saklanamadı: ") + fileErrorReason(err, QFile::decodeName(path));
        return false;
      }
      killPoint();
      syncFolder(state);
      m_fd = fd;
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
// content goes back; a killed write is put back from the aside. A table
// carries dBASE's transaction byte from the first change to the last, so
// that no open reads it half written.
// Readers wait on the writing lock while the file changes; while the old
// content is read and put aside they need not, and so a save that follows
// another does not keep them out for good.
bool writeInPlace(const QByteArray &target, const QByteArray &content, QString *error, bool table)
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
  const qsizetype flagAt = table && content.size() > kTableFlagAt ? kTableFlagAt : -1;
  for (;;) {
    QString why;
    if (!aside.create(target, st, old, content, flagAt, &why)) {
      if (error)
        *error = why;
      return false;
    }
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
  return recoverFor(st);
}

void recoverUnfinishedWrites()
{
  int err = 0;
  const QByteArray state = stateFolderPath(false, &err);
  if (state.isEmpty())
    return;
  // Every aside, also those of files replaced since by a rename (which no
  // save or open of theirs finds by its device and inode).
  if (DIR *folder = ::opendir(state.constData())) {
    QList<QByteArray> asides;
    while (const dirent *e = ::readdir(folder)) {
      const QByteArray entry(e->d_name);
      if (entry.startsWith('.') && entry.endsWith(kAsideSuffix))
        asides.append(state + '/' + entry);
    }
    ::closedir(folder);
    for (const QByteArray &aside : asides)
      if (const QString why = recoverAside(aside); !why.isEmpty())
        tell(why);
  }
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

bool readWholeFile(int fd, QByteArray *out, int *err, qsizetype size, qsizetype limit)
{
  struct stat st;
  if (size < 0) {
    if (::fstat(fd, &st) != 0) {
      *err = errno;
      return false;
    }
    size = qsizetype(st.st_size);
  }
  if (size > limit) {
    *err = EFBIG;
    return false;
  }
  // One byte more than the size: a file that grew meanwhile is still read
  // whole, up to the limit. One call may bring less than was asked (Linux
  // moves at most 2 GiB a call; a signal may cut it): only a read of
  // nothing is the end.
  out->resize(size + 1);
  qsizetype got = 0;
  for (;;) {
    if (got == out->size()) {
      if (got > limit) {
        out->clear();
        *err = EFBIG;
        return false;
      }
      out->resize(std::min(got + 64 * 1024, limit + 1));
    }
    const ssize_t n = ::pread(fd, out->data() + got, size_t(out->size() - got), off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      *err = errno;
      out->clear();
      return false;
    }
    if (n == 0)
      break;
    got += n;
  }
  out->truncate(got);
  return true;
}

QString tooLargeReason(const QString &file, qint64 size, qint64 limit)
{
  const auto mib = [](qint64 bytes) { return QLocale(QLocale::Turkish).toString(double(bytes) / (1024 * 1024), 'f', 1); };
  return QStringLiteral("%1 dosyası %2 MB; program en çok %3 MB büyüklüğündeki bir dosyayı okur.")
      .arg(file, mib(size), mib(limit));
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
    (void)recoverFor(old);
  const bool listed = removeStaleTemporaries(dir, nameOf(target));

  Temporary temporary;
  // Unreadable to others until it has the bits it is meant to have.
  const bool modeGiven = exists || options.newFileMode >= 0;
  if (!temporary.create(dir, nameOf(target), modeGiven ? 0600 : 0666, !listed, &err)) {
    // A shared folder may let the user change its files but not add new ones.
    if ((err == EACCES || err == EPERM) && exists)
      return writeInPlace(target, content, error, options.table);
    // A refusal here is the folder's: the reason says which folder.
    if (error)
      *error = fileErrorReason(err, QFile::decodeName(target));
    return false;
  }
  if (exists) {
    // Set before the bits: a change of owner clears the set-id bits.
    if (!keepOwnerAndGroup(temporary.fd(), old)) {
      temporary.discard();
      return writeInPlace(target, content, error, options.table);
    }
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
    if ((err == EACCES || err == EPERM) && exists) {
      temporary.discard();
      return writeInPlace(target, content, error, options.table);
    }
    return fail(error, err);
  }
  if (options.replaced)
    *options.replaced = temporary.release();
  else
    ::close(temporary.release());
  // The rename itself lives in the folder; sync it too.
  syncFolder(dir);
  return true;
}

} // namespace vz
