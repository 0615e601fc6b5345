#include "scratchfolder.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::test {

namespace {

// Names the scratch folder a process took over or made; a process started
// by a test finds its folder here and leaves it to the test.
constexpr char InheritedVariable[] = "VZ_TEST_SCRATCH";

// Everyone may pass through (nobody, in a child of a test run as root, must
// reach what the test made for him), no one else may list or add.
constexpr mode_t PassableMode = 0711;

QString systemText(int err)
{
  return QString::fromLocal8Bit(::strerror(err));
}

QByteArray joined(const QByteArray &folder, const char *name)
{
  return folder + '/' + name;
}

bool allDigits(const QByteArray &text)
{
  if (text.isEmpty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// The names in the folder open as `dir`, without "." and "..".
QList<QByteArray> namesIn(int dir)
{
  QList<QByteArray> names;
  const int copy = ::dup(dir);
  if (copy < 0)
    return names;
  DIR *listing = ::fdopendir(copy);
  if (!listing) {
    ::close(copy);
    return names;
  }
  ::rewinddir(listing);
  while (const dirent *e = ::readdir(listing)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names.append(QByteArray(e->d_name));
  }
  ::closedir(listing);
  return names;
}

// Opens the folder `name` in `dir`, never through a link, giving a folder
// of the user's own the permission to list and change it where it lacks it.
int openFolderToEmpty(int dir, const char *name, const struct stat &st)
{
  if ((st.st_mode & 0700) != 0700 && st.st_uid == ::geteuid())
    ::fchmodat(dir, name, (st.st_mode & 07777) | 0700, 0);
  return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void note(QStringList *left, const QByteArray &path, const QString &why)
{
  left->append(QFile::decodeName(path) + QStringLiteral(": ") + why);
}

// Empties the folder open as `dir`, found at `path`, on the device `device`.
void emptyFolder(int dir, const QByteArray &path, dev_t device, QStringList *left)
{
  for (const QByteArray &name : namesIn(dir)) {
    const QByteArray here = joined(path, name.constData());
    struct stat st;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT)
        note(left, here, systemText(errno));
      continue;
    }
    if (S_ISDIR(st.st_mode) && st.st_dev != device) {
      // A file system mounted here: detached (as root), else left whole.
      if (::umount2(here.constData(), MNT_DETACH | UMOUNT_NOFOLLOW) != 0
          || ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != device) {
        note(left, here, QStringLiteral("a file system is mounted here"));
        continue;
      }
    }
    if (S_ISDIR(st.st_mode)) {
      const int sub = openFolderToEmpty(dir, name.constData(), st);
      if (sub < 0) {
        note(left, here, systemText(errno));
        continue;
      }
      emptyFolder(sub, here, device, left);
      ::close(sub);
    }
    if (::unlinkat(dir, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
      note(left, here, systemText(errno));
  }
}

bool processIsGone(pid_t pid)
{
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The scratch folder of this process, made or taken over.
struct Scratch {
  QString folder;
  QByteArray parent;
  bool own = false;  // made by this process, which removes it as it ends
  pid_t owner = 0;
  int lock = -1;

  Scratch()
  {
    const QByteArray inherited = qgetenv(InheritedVariable);
    if (!inherited.isEmpty()) {
      folder = QFile::decodeName(inherited);
      return;
    }
    QByteArray temporary = qgetenv("TMPDIR");
    if (temporary.isEmpty())
      temporary = "/tmp";
    const QString why = make(temporary);
    if (!why.isEmpty()) {
      std::fprintf(stderr, "No scratch folder of this test's own in %s: %s; its scratch goes there itself.\n",
                   temporary.constData(), qPrintable(why));
      folder.clear();
    }
  }

  ~Scratch()
  {
    // A forked child that ends through exit() leaves its test's folder alone.
    if (!own || ::getpid() != owner)
      return;
    QString why;
    if (!removeTree(folder, &why))
      std::fprintf(stderr, "The scratch folder %s is left behind: %s\n", qPrintable(folder), qPrintable(why));
    ::close(lock);
    // The last test to end takes the common folder with it; one just
    // beginning beside it makes it anew.
    ::rmdir(parent.constData());
  }

  Scratch(const Scratch &) = delete;
  Scratch &operator=(const Scratch &) = delete;

  QString make(const QByteArray &temporary)
  {
    parent = QFile::encodeName(scratchParent(QFile::decodeName(temporary)));
    const QByteArray test = QByteArray(program_invocation_short_name);
    const QByteArray pid = QByteArray::number(::getpid());
    const QByteArray building = joined(parent, ("." + test + '.' + pid + ".new").constData());
    const QByteArray made = joined(parent, (test + '.' + pid).constData());
    bool cleared = false;
    // A test ending beside this one may remove the common folder between
    // the steps: they are taken again then.
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (::mkdir(parent.constData(), PassableMode) != 0 && errno != EEXIST)
        return QStringLiteral("%1 cannot be made: %2").arg(QFile::decodeName(parent), systemText(errno));
      struct stat st;
      if (::lstat(parent.constData(), &st) != 0)
        continue;
      if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
        return QStringLiteral("%1 is not a folder of this user's own that only he may change")
            .arg(QFile::decodeName(parent));
      if ((st.st_mode & 07777) != PassableMode && ::chmod(parent.constData(), PassableMode) != 0)
        return QStringLiteral("%1 cannot be opened to others: %2").arg(QFile::decodeName(parent), systemText(errno));
      if (!cleared) {
        removeStaleScratch(QFile::decodeName(parent), QString::fromLocal8Bit(test));
        cleared = true;
      }
      // Made under a hidden name, locked, then given its own: a later run
      // never sees it without its lock.
      removeTree(QFile::decodeName(building));
      if (::mkdir(building.constData(), PassableMode) != 0) {
        if (errno == ENOENT)
          continue;
        return QStringLiteral("%1 cannot be made: %2").arg(QFile::decodeName(building), systemText(errno));
      }
      const int fd = ::open(building.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0 || ::fchmod(fd, PassableMode) != 0 || ::flock(fd, LOCK_EX) != 0) {
        const QString why = systemText(errno);
        if (fd >= 0)
          ::close(fd);
        removeTree(QFile::decodeName(building));
        return QStringLiteral("%1 cannot be locked: %2").arg(QFile::decodeName(building), why);
      }
      if (::rename(building.constData(), made.constData()) != 0) {
        const int err = errno;
        ::close(fd);
        removeTree(QFile::decodeName(building));
        // The folder of a killed run that had this process's number.
        if (err == EEXIST || err == ENOTEMPTY) {
          removeStaleScratch(QFile::decodeName(parent), QString::fromLocal8Bit(test));
          continue;
        }
        return QStringLiteral("%1 cannot be named %2: %3")
            .arg(QFile::decodeName(building), QFile::decodeName(made), systemText(err));
      }
      lock = fd;
      own = true;
      owner = ::getpid();
      folder = QFile::decodeName(made);
      ::setenv("TMPDIR", made.constData(), 1);
      ::setenv(InheritedVariable, made.constData(), 1);
      return QString();
    }
    return QStringLiteral("%1 kept vanishing").arg(QFile::decodeName(parent));
  }
};

Scratch &theScratch()
{
  static Scratch scratch;
  return scratch;
}

// Made before any static object of the test, which may already look for
// the temporary folder, and removed after all of them.
struct MadeAtStart {
  MadeAtStart() { theScratch(); }
};

[[maybe_unused]] MadeAtStart madeAtStart __attribute__((init_priority(101)));

} // namespace

QString scratchFolder()
{
  return theScratch().folder;
}

QString scratchParent(const QString &temporaryFolder)
{
  return temporaryFolder + QStringLiteral("/vz-tests-%1").arg(::geteuid());
}

QStringList removeStaleScratch(const QString &parent, const QString &testName)
{
  QStringList removed;
  const QByteArray parentPath = QFile::encodeName(parent);
  const int dir = ::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0)
    return removed;
  const QByteArray test = QFile::encodeName(testName);
  for (const QByteArray &name : namesIn(dir)) {
    const QByteArray path = joined(parentPath, name.constData());
    // One being made: its process is gone once its number is nobody's.
    if (name.startsWith('.') && name.endsWith(".new")) {
      const QByteArray inner = name.mid(1, name.size() - 5);
      const qsizetype dot = inner.lastIndexOf('.');
      if (dot > 0 && inner.left(dot) == test && allDigits(inner.mid(dot + 1))
          && processIsGone(pid_t(inner.mid(dot + 1).toLongLong())) && removeTree(QFile::decodeName(path)))
        removed.append(QFile::decodeName(path));
      continue;
    }
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0 || name.left(dot) != test || !allDigits(name.mid(dot + 1)))
      continue;
    const int fd = ::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat st;
    // Its lock taken, no process holds it: held until it is gone, so that a
    // run beside this one leaves it to this one.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && removeTree(QFile::decodeName(path)))
      removed.append(QFile::decodeName(path));
    ::close(fd);
  }
  ::close(dir);
  return removed;
}

bool removeTree(const QString &path, QString *why)
{
  const QByteArray name = QFile::encodeName(path);
  QStringList left;
  struct stat st;
  if (::lstat(name.constData(), &st) != 0) {
    if (errno == ENOENT)
      return true;
    note(&left, name, systemText(errno));
  } else if (S_ISDIR(st.st_mode)) {
    const int dir = openFolderToEmpty(AT_FDCWD, name.constData(), st);
    if (dir < 0) {
      note(&left, name, systemText(errno));
    } else {
      emptyFolder(dir, name, st.st_dev, &left);
      ::close(dir);
      if (::rmdir(name.constData()) != 0 && errno != ENOENT && left.isEmpty())
        note(&left, name, systemText(errno));
    }
  } else if (::unlink(name.constData()) != 0 && errno != ENOENT) {
    note(&left, name, systemText(errno));
  }
  if (why)
    *why = left.join(QStringLiteral("; "));
  return left.isEmpty();
}

} // namespace vz::test
