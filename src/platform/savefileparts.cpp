#include "savefileparts.h"

#include "fileerror.h"
#include "savefile.h"
#include "wholefile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

constexpr qsizetype kRandomLength = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLetterCount = int(sizeof kLetters - 1);

// A test's hooks: the number of changes to the disk still to make before
// `stepAction` runs, and of syncs before one fails.
std::atomic<int> stepsToAction{0};
std::function<void()> stepAction;
std::atomic<int> syncsToFail{0};

std::mutex noticeMutex;
std::function<void(const QString &)> noticeShown;
QStringList noticesWaiting;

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

} // namespace

namespace saveparts {

void killPoint()
{
  if (stepsToAction.load(std::memory_order_relaxed) > 0 && stepsToAction.fetch_sub(1) == 1) {
    // A copy: the action may set the next one.
    if (const std::function<void()> action = stepAction)
      action();
  }
}

bool syncFile(int fd, int *err)
{
  // A sync a test fails is still made: only its answer is the failing
  // disk's.
  const bool failed = syncsToFail.load(std::memory_order_relaxed) > 0 && syncsToFail.fetch_sub(1) == 1;
  if (::fsync(fd) != 0 || failed) {
    *err = failed ? EIO : errno;
    return false;
  }
  return true;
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

QByteArray folderOf(const QByteArray &path)
{
  const qsizetype slash = path.lastIndexOf('/');
  return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
  return path.mid(path.lastIndexOf('/') + 1);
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
  // Why the folder could not be made, where it is not there: the reason
  // the user can act on, not the look's "no such file" after it.
  int notMade = 0;
  if (make && ::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
    notMade = errno;
    if (notMade == ENOENT) {
      // The base folders as the XDG rules make them: the user's alone.
      const QByteArray base = folderOf(folder);
      for (qsizetype at = 1; at <= base.size(); ++at)
        if (at == base.size() || base.at(at) == '/')
          (void)::mkdir(base.left(at).constData(), 0700);
      notMade = ::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST ? errno : 0;
    }
  }
  struct stat st;
  if (::lstat(folder.constData(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT && notMade != 0) {
      *why = QStringLiteral("Durum klasörü %1 oluşturulamadı: %2").arg(shown, fileErrorReason(notMade, shown));
      return QByteArray();
    }
    if (absent)
      *absent = err == ENOENT && !make;
    *why = QStringLiteral("Durum klasörü %1 kullanılamıyor: %2").arg(shown, fileErrorReason(err, shown));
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

QByteArray randomLetters()
{
  QByteArray out(kRandomLength, Qt::Uninitialized);
  for (char &c : out)
    c = kLetters[QRandomGenerator::global()->bounded(kLetterCount)];
  return out;
}

QByteArray ourName(const QByteArray &dir, const QByteArray &name, const QByteArray &letters, const char *suffix)
{
  return dir + "/." + name + '.' + letters + suffix;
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

// Only names of our own shape are looked at, only regular files are taken,
// and only one this clean-up could lock.
bool removeStale(const QByteArray &dir, const QByteArray &name, const char *suffix)
{
  return forEachOfOurs(dir, name, suffix, removeIfStale);
}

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

} // namespace saveparts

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
      saveparts::tell(text);
  }
}

QStringList takeKeptContentNotices()
{
  const std::lock_guard lock(noticeMutex);
  return std::exchange(noticesWaiting, {});
}

void atSaveStep(int step, std::function<void()> action)
{
  stepsToAction = 0;
  stepAction = std::move(action);
  stepsToAction = step;
}

void killSaveAtStep(int step)
{
  atSaveStep(step, [] { ::raise(SIGKILL); });
}

void failSaveSyncAtStep(int step)
{
  syncsToFail = step;
}

} // namespace vz
