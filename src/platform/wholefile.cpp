#include "wholefile.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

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

QString tooLargeReason(qint64 size, qint64 limit)
{
  return QStringLiteral("Dosya %1; program en çok %2 büyüklüğündeki bir dosyayı okur.")
      .arg(sizeText(size), sizeText(limit));
}

QString sizeText(qint64 bytes)
{
  const QLocale turkish(QLocale::Turkish);
  if (bytes < 1024 * 1024)
    return turkish.toString(bytes) + QStringLiteral(" bayt");
  return turkish.toString(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

bool sameFile(int fd, const QByteArray &path, LinkAtPath link)
{
  struct stat held, named;
  const int looked = link == LinkAtPath::Followed ? ::stat(path.constData(), &named) : ::lstat(path.constData(), &named);
  return ::fstat(fd, &held) == 0 && looked == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace vz
