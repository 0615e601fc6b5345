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

namespace {

using namespace saveparts;

// The mark of our temporary files: a leading dot, the target's name, six
// random letters or digits and this suffix. No user names a file so, so the
// clean-up can never take a user's "P.RVD.backup" or "P.RVD.202612".
constexpr char kSuffix[] = ".vzsave";
// A folder for a writer's draft, in the user's state folder.
constexpr char kDraftSuffix[] = ".vzdraft";
constexpr char kDraftName[] = "taslak";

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

// Whether a file of the owner `uid` and the group `gid` in the place of
// `old` lets no other user do other than `old` let him: the old owner
// would meet other permission bits (those of the group, or of everyone),
// or the members of the old group (and of the new one) would, where the
// group's bits and everyone's differ. Root, whom no permission bit holds,
// loses nothing by losing a file.
bool sameForOthers(const struct stat &old, uid_t uid, gid_t gid)
{
  const mode_t owner = (old.st_mode >> 6) & 7, group = (old.st_mode >> 3) & 7, others = old.st_mode & 7;
  if (gid != old.st_gid && group != others)
    return false;
  if (uid != old.st_uid && old.st_uid != 0)
    return (memberOf(old.st_uid, gid) ? group : others) == owner;
  return true;
}

// Gives the new file `fd` the owner and group of the file it replaces, as
// far as the saver may; false when what it could not give back would
// change what another user may do (sameForOthers()).
bool keepOwnerAndGroup(int fd, const struct stat &old)
{
  if (::fchown(fd, old.st_uid, old.st_gid) == 0)
    return true;
  (void)::fchown(fd, uid_t(-1), old.st_gid);
  struct stat now;
  return ::fstat(fd, &now) == 0 && sameForOthers(old, now.st_uid, now.st_gid);
}

// Whether a save of the file `target` (its status `st`) by this user goes
// in place, as writeFileAtomically() finds out by trying: where its folder
// takes no new file, where a rename over another user's file in a sticky
// folder is refused, or where a new file could not keep the old one's
// owner and group.
bool savedInPlace(const QByteArray &target, const struct stat &st)
{
  const QByteArray dir = folderOf(target);
  struct stat folder;
  if (::stat(dir.constData(), &folder) != 0)
    return false;
  if (::faccessat(AT_FDCWD, dir.constData(), W_OK | X_OK, AT_EACCESS) != 0)
    return true;
  const uid_t me = ::geteuid();
  if (me == 0)
    return false;
  if ((folder.st_mode & S_ISVTX) && st.st_uid != me && folder.st_uid != me)
    return true;
  const bool member = memberOf(me, st.st_gid);
  if (st.st_uid == me && member)
    return false;
  const gid_t gid = member ? st.st_gid : (folder.st_mode & S_ISGID) ? folder.st_gid : ::getegid();
  return !sameForOthers(st, me, gid);
}

// Why no temporary could be made in `dir` where every name tried was
// taken: in a folder the saver may not list, those of his own letters,
// which other users may take first.
QString namesTakenReason(const QByteArray &dir, bool listed)
{
  const QString folder = QFile::decodeName(dir);
  return listed ? QStringLiteral("%1 klasöründe geçici dosya oluşturulamadı: denenen bütün geçici dosya adları "
                                 "alınmış.")
                      .arg(folder)
                : QStringLiteral("%1 klasöründe geçici dosya oluşturulamadı: klasörün içi size kapalı olduğu için "
                                 "program orada yalnızca size ayrılmış geçici dosya adlarını kullanabilir ve bu "
                                 "adların hepsini başka kullanıcıların dosyaları tutuyor.")
                      .arg(folder);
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
  QString why;
  const QByteArray folder = stateFolderPath(make, &why);
  if (folder.isEmpty() && error)
    *error = why;
  return QFile::decodeName(folder);
}

namespace {

// The plain file a save of `path` would write (the end of its links,
// followed as the save follows them): its path and status; false where
// there is none.
bool lookUpSavedFile(const QString &path, QByteArray *target, struct stat *st)
{
  *target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  int stErr = 0, err = 0;
  return followLinks(target, st, &stErr, &err, nullptr) && stErr == 0 && S_ISREG(st->st_mode);
}

// That file, open for reading; -1 where there is none.
int openSavedFile(const QString &path, QByteArray *target, struct stat *st)
{
  if (!lookUpSavedFile(path, target, st))
    return -1;
  return ::open(target->constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

QString recoverUnfinishedWrite(const QString &path)
{
  QByteArray target;
  struct stat st;
  const int fd = openSavedFile(path, &target, &st);
  if (fd < 0)
    return QString();
  const QString why = recoverUnfinishedWrite(fd, QFile::decodeName(target));
  ::close(fd);
  return why;
}

QString recoverUnfinishedWrite(int fd, const QString &path)
{
  const inplace::Look look = inplace::settleFor(fd, QFile::encodeName(path));
  return look.refuses() ? look.text : QString();
}

QString keptCopyOf(const QString &path, QString *unlooked)
{
  QByteArray target;
  struct stat st;
  const int fd = openSavedFile(path, &target, &st);
  if (fd < 0)
    return QString();
  const QByteArray copy = inplace::keptCopyFor(fd, unlooked);
  ::close(fd);
  return QFile::decodeName(copy);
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

QString wholeSaveRefusal(const QString &path)
{
  QByteArray target;
  struct stat st;
  if (!lookUpSavedFile(path, &target, &st) || qint64(st.st_size) <= inplace::AsideLimit
      || !savedInPlace(target, st))
    return QString();
  return inplace::asideLimitReason(qint64(st.st_size), false);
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
      if (look.refuses()) {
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
      *error = err == EEXIST ? namesTakenReason(dir, listed) : fileErrorReason(err, QFile::decodeName(target));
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
  if (!syncFile(temporary.fd(), &err))
    return fail(error, err);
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
