#include "savefile.h"

#include "fileerror.h"
#include "inplacewrite.h"
#include "savefileparts.h"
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

namespace saveparts {

// The mark of our temporary files: a leading dot, the target's name, six
// random letters or digits and this suffix. No user names a file so, so the
// clean-up can never take a user's "P.RVD.backup" or "P.RVD.202612".
constexpr char kSuffix[] = ".vzsave";
constexpr qsizetype kRandomLength = 6;
// A folder for a writer's draft, in the user's state folder.
constexpr char kDraftSuffix[] = ".vzdraft";
constexpr char kDraftName[] = "taslak";
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLetterCount = int(sizeof kLetters - 1);

// A test's kill point: the number of changes to the disk still to make.
std::atomic<int> stepsToKill{0};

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
bool writeAll(int fd, QByteArrayView content, int *err, off_t from)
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
// a file of ours is found again by this name alone. Another user may take
// that name first: the saver's `n`th own name has the `n`th letter in front
// instead, and a later save looks for every one of them.
QByteArray ownLetters(int n = 0)
{
  quint64 id = ::geteuid();
  QByteArray out(kRandomLength, Qt::Uninitialized);
  for (qsizetype i = kRandomLength - 1; i >= 0; --i) {
    out[i] = kLetters[id % kLetterCount];
    id /= kLetterCount;
  }
  out[0] = kLetters[(kLetters - std::strchr(kLetters, out[0]) + kLetterCount + n) % kLetterCount];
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

int createOurs(const QByteArray &dir, const QByteArray &name, const char *suffix, bool ownName, mode_t mode,
               QByteArray *made, int *err)
{
  for (int attempt = 0; attempt < (ownName ? kLetterCount : 100); ++attempt) {
    const QByteArray path = ourName(dir, name, ownName ? ownLetters(attempt) : randomLetters(), suffix);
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
      for (int n = 0; n < kLetterCount; ++n)
        each(ourName(dir, name, ownLetters(n), suffix));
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
bool removeStale(const QByteArray &dir, const QByteArray &name, const char *suffix)
{
  return forEachOfOurs(dir, name, suffix, removeIfStale);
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
// stateFolder()), whether it is there or not; empty where the user has no
// home folder.
QByteArray stateFolderName()
{
  QByteArray base = qgetenv("XDG_STATE_HOME");
  if (base.startsWith('/'))
    return base + "/Tervolu";
  QByteArray home = qgetenv("HOME");
  if (!home.startsWith('/')) {
    struct passwd pw, *found = nullptr;
    QByteArray buffer(16384, Qt::Uninitialized);
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
      return QByteArray();
    home = pw.pw_dir;
  }
  return home + "/.local/state/Tervolu";
}

// Anyone else who may write the state folder could put a link where a
// record of old content goes, or a record of his own: it must be the
// user's alone.
QByteArray stateFolderPath(bool make, QString *why, bool *absent)
{
  if (absent)
    *absent = false;
  const QByteArray folder = stateFolderName();
  if (folder.isEmpty()) {
    *why = QStringLiteral("Durum klasörü bulunamadı: kullanıcının ev klasörü bilinmiyor.");
    return folder;
  }
  const QString shown = QFile::decodeName(folder);
  if (make && ::mkdir(folder.constData(), 0700) != 0 && errno == ENOENT) {
    // The base folders as the XDG rules make them: the user's alone.
    const QByteArray base = folderOf(folder);
    for (qsizetype at = 1; at <= base.size(); ++at)
      if (at == base.size() || base.at(at) == '/')
        (void)::mkdir(base.left(at).constData(), 0700);
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
      *why = QStringLiteral("Durum klasörü %1 oluşturulamadı: %2").arg(shown, fileErrorReason(errno, shown));
      return QByteArray();
    }
  }
  struct stat st;
  if (::lstat(folder.constData(), &st) != 0) {
    if (absent)
      *absent = errno == ENOENT;
    *why = QStringLiteral("Durum klasörü %1 kullanılamıyor: %2").arg(shown, fileErrorReason(errno, shown));
    return QByteArray();
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = QStringLiteral("Durum klasörü %1 bir klasör değil: o adda bir %2 var.")
               .arg(shown, S_ISLNK(st.st_mode) ? QStringLiteral("bağlantı") : QStringLiteral("dosya"));
    return QByteArray();
  }
  if (st.st_uid != ::geteuid()) {
    *why = QStringLiteral("Durum klasörü %1 sizin değil, başka bir kullanıcının.").arg(shown);
    return QByteArray();
  }
  if ((st.st_mode & 022) != 0) {
    *why = QStringLiteral("Durum klasörü %1 yalnızca sizin değil: izinleri (%2) başka kullanıcıların da içine "
                          "yazmasına izin veriyor.")
               .arg(shown, QString::number(st.st_mode & 0777, 8));
    return QByteArray();
  }
  if (::access(folder.constData(), R_OK | W_OK | X_OK) != 0) {
    *why = QStringLiteral("Durum klasörü %1 kullanılamıyor: izinleri (%2) size yazma izni vermiyor.")
               .arg(shown, QString::number(st.st_mode & 0777, 8));
    return QByteArray();
  }
  return folder;
}

} // namespace saveparts

namespace {

using namespace saveparts;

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
  QString why;
  const QByteArray folder = stateFolderPath(make, &why);
  if (folder.isEmpty() && error)
    *error = why;
  return QFile::decodeName(folder);
}

QString recoverUnfinishedWrite(const QString &path)
{
  QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  struct stat st;
  int stErr = 0, err = 0;
  if (!followLinks(&target, &st, &stErr, &err, nullptr) || stErr != 0 || !S_ISREG(st.st_mode))
    return QString();
  const int fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return QString();
  const QString why = recoverUnfinishedWrite(fd, QFile::decodeName(target));
  ::close(fd);
  return why;
}

void recoverUnfinishedWrites()
{
  inplace::settleAll();
  QString why;
  const QByteArray state = stateFolderPath(false, &why);
  if (state.isEmpty())
    return;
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
  const QByteArray state = stateFolderPath(true, &m_error);
  if (state.isEmpty())
    return;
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
  if (exists && S_ISREG(old.st_mode)) {
    // A write in place of ours cut short is settled before this one: put
    // back, or its old content kept. Only another session's hold on it
    // stops the save.
    const int fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      const inplace::Look look = inplace::settleFor(fd, target);
      ::close(fd);
      if (look.outcome == inplace::Outcome::LeftAlone) {
        if (error)
          *error = look.text;
        return false;
      }
    }
  }
  const bool listed = removeStale(dir, nameOf(target), kSuffix);

  Temporary temporary;
  // Unreadable to others until it has the bits it is meant to have.
  const bool modeGiven = exists || options.newFileMode >= 0;
  if (!temporary.create(dir, nameOf(target), modeGiven ? 0600 : 0666, !listed, &err)) {
    // A shared folder may let the user change its files but not add new ones.
    if ((err == EACCES || err == EPERM) && exists)
      return inplace::write(target, content, error, options.table);
    // A refusal here is the folder's: the reason says which folder.
    if (error)
      *error = fileErrorReason(err, QFile::decodeName(target));
    return false;
  }
  if (exists) {
    // Set before the bits: a change of owner clears the set-id bits.
    if (!keepOwnerAndGroup(temporary.fd(), old)) {
      temporary.discard();
      return inplace::write(target, content, error, options.table);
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
      return inplace::write(target, content, error, options.table);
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
