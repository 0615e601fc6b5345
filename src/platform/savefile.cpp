#include "savefile.h"

#include "fileerror.h"
#include "savelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

// The mark of our temporary files: a leading dot, the target's name, six
// random letters or digits and this suffix. No user names a file so, so the
// clean-up can never take a user's "P.RVD.backup" or "P.RVD.202612".
constexpr char kSuffix[] = ".vzsave";
constexpr qsizetype kSuffixLength = sizeof(kSuffix) - 1;
constexpr qsizetype kRandomLength = 6;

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
// `reached` follows the end of the bytes it changed, should it fail.
bool replaceContent(int fd, const QByteArray &content, int *err, off_t *reached)
{
  if (!writeAll(fd, content, err, 0, reached))
    return false;
  if (::ftruncate(fd, off_t(content.size())) != 0 || ::fsync(fd) != 0) {
    *err = errno;
    return false;
  }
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
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray out(kRandomLength, Qt::Uninitialized);
  for (char &c : out)
    c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
  return out;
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
  // it while another thread may be creating a file.
  bool create(const QByteArray &dir, const QByteArray &name, mode_t mode, int *err)
  {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QByteArray path = dir + "/." + name + '.' + randomLetters() + kSuffix;
      const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd < 0) {
        if (errno == EEXIST)
          continue;
        *err = errno;
        return false;
      }
      // Where the file system keeps no locks, no clean-up can lock the file
      // either, and so none removes it.
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      // A clean-up may have taken the file between its creation and our
      // lock: then it is gone, and another name is tried.
      if (sameFile(fd, path, LinkAtPath::Kept)) {
        m_fd = fd;
        m_path = path;
        return true;
      }
      ::close(fd);
    }
    *err = EEXIST;
    return false;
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
    return true;
  }

private:
  int m_fd = -1;
  QByteArray m_path;
  bool m_renamed = false;
};

// Removes temporaries of `name` that no save holds: those a killed save left.
// Only names of our own shape are looked at, only regular files are taken,
// and only one this clean-up could lock.
void removeStaleTemporaries(const QByteArray &dir, const QByteArray &name)
{
  DIR *folder = ::opendir(dir.constData());
  if (!folder)
    return;
  const QByteArray prefix = '.' + name + '.';
  while (const dirent *e = ::readdir(folder)) {
    const QByteArray entry(e->d_name);
    if (entry.size() != prefix.size() + kRandomLength + kSuffixLength || !entry.startsWith(prefix)
        || !entry.endsWith(kSuffix))
      continue;
    bool random = true;
    for (qsizetype i = prefix.size(); i < prefix.size() + kRandomLength; ++i)
      random = random && std::isalnum(static_cast<unsigned char>(entry.at(i)));
    if (!random)
      continue;
    const QByteArray path = dir + '/' + entry;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && sameFile(fd, path, LinkAtPath::Kept))
      ::unlink(path.constData());
    ::close(fd);
  }
  ::closedir(folder);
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

// The file itself takes the new content: its new size is reserved before
// the first byte changes, so a file-size limit or a full disk fails the save
// cleanly, and should a write fail after that, the old bytes and length go
// back. Readers wait on the writing lock meanwhile.
bool writeInPlace(const QByteArray &target, const QByteArray &content, QString *error)
{
  // `target` is the end of the links the save checked: a link found there
  // now was put in its place since, and is not followed.
  const int fd = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return fail(error, errno == ELOOP ? kUntrustedLink : errno);
  lockWritingExclusive(fd);
  int err = 0;
  QByteArray old;
  if (!readWholeFile(fd, &old, &err)) {
    ::close(fd);
    return fail(error, err);
  }
  if (!content.isEmpty()) {
    err = ::posix_fallocate(fd, 0, off_t(content.size()));
    if (err != 0) {
      // Where the file system cannot reserve, the C library writes zeros
      // past the end, and may have grown the file before it failed.
      struct stat st;
      if (::fstat(fd, &st) == 0 && st.st_size != off_t(old.size()))
        (void)::ftruncate(fd, off_t(old.size()));
      ::close(fd);
      return fail(error, err);
    }
  }
  off_t changed = 0;
  if (replaceContent(fd, content, &err, &changed)) {
    ::close(fd);
    return true;
  }
  int backErr = 0;
  const bool restored = putBack(fd, old, changed, &backErr);
  ::close(fd);
  if (error) {
    *error = fileErrorReason(err);
    if (!restored)
      *error += QStringLiteral("; eski içerik de geri yazılamadı: ") + fileErrorReason(backErr);
  }
  return false;
}

} // namespace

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
  removeStaleTemporaries(dir, nameOf(target));

  Temporary temporary;
  // Unreadable to others until it has the bits it is meant to have.
  const bool modeGiven = exists || options.newFileMode >= 0;
  if (!temporary.create(dir, nameOf(target), modeGiven ? 0600 : 0666, &err)) {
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
  if (::fsync(temporary.fd()) != 0)
    return fail(error, errno);
  if (!temporary.renameTo(target, &err))
    return fail(error, err);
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
