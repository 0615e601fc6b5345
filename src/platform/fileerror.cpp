/*
 * Turns a failed file operation into a Turkish reason for the user. An error number, a
 * QFileDevice's error text or a loader's message is mapped to a line of the reason table. Where
 * access was refused, the permission bits along the path refine that line. Texts from Qt or the
 * loader are read back into error numbers by matching their end against Qt's and the system's text
 * for every number. A number with no table line falls back to its symbol name or the bare number,
 * and withReason() sets the reason under the caller's message.
 */
#include "fileerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

namespace {

// Error numbers that share a reason share a line: the user mends them alike.
struct Reason {
  int err;
  const char *text;
};

// Lookup is linear and stops at the first row for a number. The 0 row gives a text to a call made
// with no error, and numbers the user mends alike, such as EACCES and EPERM, repeat the same text.
constexpr Reason kReasons[] = {
    {0, "Hata yok"},
    {ENOENT, "Böyle bir dosya ya da klasör yok"},
    {EACCES, "Erişim izni yok"},
    {EPERM, "Erişim izni yok"},
    {ENOSPC, "Diskte yer kalmadı"},
    {EROFS, "Dosya sistemi salt okunur"},
    {EFBIG, "Dosya çok büyük (dosya boyutu sınırı aşıldı)"},
    {EDQUOT, "Disk kotası aşıldı"},
    {EISDIR, "Bu bir klasör, dosya değil"},
    {ENOTDIR, "Yoldaki adlardan biri klasör değil"},
    {ENAMETOOLONG, "Dosya adı ya da yolu çok uzun"},
    {ELOOP, "Sembolik bağlantılar bir döngü oluşturuyor"},
    {EEXIST, "Bu adda bir dosya zaten var"},
    {ENOTEMPTY, "Klasör boş değil"},
    {EBUSY, "Dosya ya da aygıt şu an kullanımda"},
    {ETXTBSY, "Dosya çalışan bir program tarafından kullanılıyor"},
    {EIO, "Disk okunurken ya da yazılırken aygıt hatası oluştu"},
    {ENXIO, "Aygıt yok ya da hazır değil"},
    {ENODEV, "Aygıt yok ya da hazır değil"},
    {ENOMEDIUM, "Sürücüde disk yok"},
    {EMEDIUMTYPE, "Sürücüdeki disk okunamıyor"},
    {EMFILE, "Açık dosya sayısı sınırına ulaşıldı"},
    {ENFILE, "Açık dosya sayısı sınırına ulaşıldı"},
    {ENOMEM, "Bellek yetersiz"},
    {EXDEV, "Dosya başka bir diske taşınamıyor"},
    {EINVAL, "Dosya adı ya da istenen işlem geçersiz"},
    {EILSEQ, "Dosya adında geçersiz karakter var"},
    {EAGAIN, "Dosya şu an kilitli; biraz sonra yeniden deneyin"},
    {EINTR, "İşlem yarıda kesildi"},
    {ECANCELED, "İşlem iptal edildi"},
    {ENOLCK, "Dosya kilitlenemedi (sistemde kilit kalmadı)"},
    {EBADF, "Dosya açık değil"},
    {EOVERFLOW, "Dosya bu işlem için çok büyük"},
    {ESPIPE, "Dosyada istenen yere gidilemiyor"},
    {EMLINK, "Dosyanın bağlantı sayısı sınırına ulaşıldı"},
    {EOPNOTSUPP, "Dosya sistemi bu işlemi desteklemiyor"},
    {EUCLEAN, "Dosya sistemi bozuk; onarılması gerekiyor"},
    {ESTALE, "Ağdaki dosyayla bağlantı koptu; klasörü yeniden açın"},
    {ETIMEDOUT, "Aygıt ya da ağ zamanında yanıt vermedi"},
    {ENETDOWN, "Ağa ulaşılamıyor"},
    {ENETUNREACH, "Ağa ulaşılamıyor"},
    {EHOSTDOWN, "Ağdaki bilgisayara ulaşılamıyor"},
    {EHOSTUNREACH, "Ağdaki bilgisayara ulaşılamıyor"},
    {ECONNRESET, "Ağ bağlantısı koptu"},
    {ECONNABORTED, "Ağ bağlantısı koptu"},
    {ENOTCONN, "Ağ bağlantısı yok"},
    {EPIPE, "Karşı taraf bağlantıyı kapattı"},
    {ENOEXEC, "Çalıştırılabilir bir program değil"},
    {E2BIG, "Komut satırı çok uzun"},
    {ELIBBAD, "Program kitaplığı bozuk"},
};

// Above every error number the system gives.
constexpr int kLastErrno = 200;

// Returns nullptr when `err` has no row, which sends fileErrorReason() on to the symbol name or
// the number.
const char *tableText(int err)
{
  for (const Reason &r : kReasons)
    if (r.err == err)
      return r.text;
  return nullptr;
}

// The system's own text for `err`, in the language of its locale.
QString systemText(int err)
{
  char buffer[256];
  // This is the form of strerror_r that returns a char pointer, either into `buffer` or to a
  // string of its own, so the return value is read rather than `buffer`.
  return QString::fromLocal8Bit(::strerror_r(err, buffer, sizeof buffer));
}

// Whether the permission bits of `path` refuse this user `mode`; a path that
// is not there, or a read-only disk, refuses nothing here.
bool refused(const QByteArray &path, int mode)
{
  // errno is read only after a failure; any other failure, such as ENOENT or EROFS, gives false.
  return ::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) != 0 && errno == EACCES;
}

bool exists(const QByteArray &path)
{
  return ::faccessat(AT_FDCWD, path.constData(), F_OK, AT_EACCESS) == 0;
}

// What a refused access on `path` is down to, as far as the permission
// bits tell; empty when they allow what was tried (root, or a refusal that
// comes from elsewhere).
QString permissionReason(const QString &path, QIODevice::OpenMode tried)
{
  // When `tried` has neither the read nor the write flag (for example NotOpen), both kinds of
  // access are checked, so a refusal of either is reported.
  const bool known = tried.testAnyFlag(QIODevice::ReadWrite);
  const bool reading = !known || tried.testFlag(QIODevice::ReadOnly);
  const bool writing = !known || tried.testFlag(QIODevice::WriteOnly);
  if (path.isEmpty())
    return QString();
  const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  const qsizetype lastSlash = name.lastIndexOf('/');
  // A folder on the way that may not be entered hides everything below it.
  // The message names the file: its own folder is named by that, a folder
  // further up by its path.
  for (qsizetype slash = name.indexOf('/', 1); slash > 0; slash = name.indexOf('/', slash + 1)) {
    const QByteArray folder = name.left(slash);
    if (refused(folder, X_OK))
      return slash == lastSlash ? QStringLiteral("Dosyanın bulunduğu klasöre erişim izni yok")
                                : QStringLiteral("%1 klasörüne erişim izni yok").arg(QFile::decodeName(folder));
    if (!exists(folder))
      return QString();
  }
  // An existing file is judged only on the access that was tried; when both reading and writing
  // are refused, one combined text is returned.
  if (exists(name)) {
    const bool read = !reading || !refused(name, R_OK);
    const bool write = !writing || !refused(name, W_OK);
    if (!read && !write)
      return QStringLiteral("Okuma ve yazma izni yok");
    if (!read)
      return QStringLiteral("Okuma izni yok");
    if (!write)
      return QStringLiteral("Yazma izni yok");
    return QString();
  }
  // The file is absent, so creating it needs write permission on its folder. qMax keeps "/" for a
  // file directly under the root, where lastSlash is 0.
  const QByteArray folder = name.left(qMax(qsizetype(1), lastSlash));
  if (writing && refused(folder, W_OK))
    return QStringLiteral("Dosyanın bulunduğu klasöre yazma izni yok");
  return QString();
}

// The error number whose text ends `text` (Qt's and the loader's messages
// quote it last, the loader's in parentheses); 0 when none does. Where one
// number's text ends another's, the longer one is meant.
int errnoAtEnd(QString text)
{
  // Trailing ')' and '.' are stripped in any mix, so "... (Permission denied)." leaves "...
  // (Permission denied".
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(')')) || text.endsWith(QLatin1Char('.')))
    text.chop(1);
  int found = 0;
  qsizetype longest = 0;
  // Each number up to kLastErrno is tried against both texts. Only a strictly longer match
  // replaces an earlier one, so between equal lengths the lower number stays. A match must start
  // the text or follow a space or '(', so letters that end a longer word are not taken.
  for (int err = 1; err <= kLastErrno; ++err) {
    for (const QString &known : {qt_error_string(err), systemText(err)}) {
      if (known.size() <= longest || !text.endsWith(known))
        continue;
      const qsizetype at = text.size() - known.size();
      if (at > 0 && text.at(at - 1) != QLatin1Char(' ') && text.at(at - 1) != QLatin1Char('('))
        continue;
      found = err;
      longest = known.size();
    }
  }
  return found;
}

// The texts Qt sets itself, without an error number behind them: each is
// compared as Qt shows it, in English or in its own translation.
struct QtText {
  const char *context;
  const char *text;
  int err;  // -1: the file is read-only
};

// The %1 row is filled with the file's name before comparing; its -1 leads to
// readOnlyFileReason().
constexpr QtText kQtTexts[] = {
    {"QIODevice", "file to open is a directory", EISDIR},
    {"QSaveFile", "Filename refers to a directory", EISDIR},
    {"QSaveFile", "Existing file %1 is not writable", -1},
    {"QFile", "Destination file exists", EEXIST},
};

// Reached only when neither a known Qt text nor an error number was found. NoError and
// UnspecifiedError both get the generic line.
QString kindOfFailure(QFileDevice::FileError error)
{
  switch (error) {
  case QFileDevice::ReadError: return QStringLiteral("Dosya okunamadı");
  case QFileDevice::WriteError: return QStringLiteral("Dosyaya yazılamadı");
  case QFileDevice::FatalError: return QStringLiteral("Dosyada giderilemeyen bir hata oluştu");
  case QFileDevice::ResourceError: return QStringLiteral("Sistemin kaynakları yetmedi (bellek ya da açık dosya sınırı)");
  case QFileDevice::OpenError: return QStringLiteral("Dosya açılamadı");
  case QFileDevice::AbortError: return QStringLiteral("İşlem yarıda bırakıldı");
  case QFileDevice::TimeOutError: return QStringLiteral("Aygıt zamanında yanıt vermedi");
  case QFileDevice::RemoveError: return QStringLiteral("Dosya silinemedi");
  case QFileDevice::RenameError: return QStringLiteral("Dosyanın adı değiştirilemedi");
  case QFileDevice::PositionError: return QStringLiteral("Dosyada istenen yere gidilemedi");
  case QFileDevice::ResizeError: return QStringLiteral("Dosyanın boyu değiştirilemedi");
  case QFileDevice::PermissionsError: return QStringLiteral("Dosyanın izinleri değiştirilemedi");
  case QFileDevice::CopyError: return QStringLiteral("Dosya kopyalanamadı");
  case QFileDevice::NoError:
  case QFileDevice::UnspecifiedError: break;
  }
  return QStringLiteral("Dosya işlemi başarısız oldu");
}

} // namespace

QString fileErrorReason(int err)
{
  if (const char *text = tableText(err))
    return QString::fromUtf8(text);
  // strerrorname_np gives the symbolic name of a number that has no row; when it returns null, the
  // number itself is shown.
  if (const char *symbol = ::strerrorname_np(err))
    return QStringLiteral("Beklenmeyen sistem hatası (%1)").arg(QLatin1String(symbol));
  return QStringLiteral("Beklenmeyen sistem hatası (%1)").arg(err);
}

QString fileErrorReason(int err, const QString &path, QIODevice::OpenMode tried)
{
  // Permission bits only refine EACCES and EPERM. When they allow the access, as for root or a
  // refusal that comes from elsewhere, the table's text is used.
  if (err == EACCES || err == EPERM) {
    const QString why = permissionReason(path, tried);
    if (!why.isEmpty())
      return why;
  }
  return fileErrorReason(err);
}

QString fileErrorReason(const QFileDevice &file, QIODevice::OpenMode tried)
{
  // Qt's own texts are checked first because they carry no error number; each is compared both in
  // English and in Qt's translation.
  const QString text = file.errorString().trimmed();
  for (const QtText &q : kQtTexts) {
    QString english = QString::fromLatin1(q.text);
    QString translated = QCoreApplication::translate(q.context, q.text);
    if (english.contains(QLatin1String("%1"))) {
      english = english.arg(file.fileName());
      translated = translated.arg(file.fileName());
    }
    if (text == english || text == translated)
      return q.err < 0 ? readOnlyFileReason() : fileErrorReason(q.err);
  }
  if (const int err = errnoAtEnd(text))
    return fileErrorReason(err, file.fileName(), file.isOpen() ? file.openMode() : tried);
  return kindOfFailure(file.error());
}

QString readOnlyFileReason()
{
  return QStringLiteral("Dosya salt okunur (yazma izni yok); değiştirilmedi");
}

QString untrustedLinkReason()
{
  return QStringLiteral("Herkesin yazabildiği ortak bir klasördeki bu sembolik bağlantı başka bir kullanıcıya ait; "
                        "güvenlik için izlenmedi");
}

QString notFoundReason(const QString &path)
{
  struct stat st;
  // ENOENT gives an empty reason: nothing is at the path. Any other stat failure, such as a
  // refused folder, goes through the permission check with `path`.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return errno == ENOENT ? QString() : fileErrorReason(errno, path);
  if (S_ISREG(st.st_mode))
    return QString();
  if (S_ISDIR(st.st_mode))
    return fileErrorReason(EISDIR);
  // Neither a regular file nor a folder: a device, a FIFO or a socket.
  return QStringLiteral("Sıradan bir dosya değil (bir aygıt ya da iletişim kanalı)");
}

QString reasonInSystemText(const QString &text, const QString &otherwise)
{
  const int err = errnoAtEnd(text);
  return err ? fileErrorReason(err) : otherwise;
}

QString libraryErrorReason(const QString &loaderText, bool loaded)
{
  // `loaded` true means the library loaded but a lookup in it failed, so the loader's text is not
  // parsed.
  if (loaded)
    return QStringLiteral("Dosyada programın aradığı giriş noktası yok (başka bir sürümün dosyası olabilir)");
  return reasonInSystemText(loaderText,
                            QStringLiteral("Dosya bu sistemde yüklenebilen bir program kitaplığı değil"));
}

QString withReason(const QString &message, const QString &reason)
{
  // A blank line separates the reason from the message; an empty reason leaves the message as it
  // is.
  return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}

} // namespace vz
