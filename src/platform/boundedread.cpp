#include "boundedread.h"

#include "fileerror.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace vz {

bool readBoundedFile(int fd, QByteArray *out, QString *why, qsizetype limit)
{
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    if (why)
      *why = fileErrorReason(errno);
    return false;
  }
  int err = 0;
  if (readWholeFile(fd, out, &err, qsizetype(st.st_size), limit))
    return true;
  if (why) {
    if (err == EFBIG) {
      // It may have grown past the limit while it was read: said as large
      // as it is now.
      struct stat now;
      const qint64 size = ::fstat(fd, &now) == 0 ? std::max(qint64(st.st_size), qint64(now.st_size)) : st.st_size;
      *why = QStringLiteral("Dosya %1; program en çok %2 büyüklüğündeki bir dosyayı okur.")
                 .arg(sizeText(std::max(size, qint64(limit) + 1)), sizeText(limit));
    } else {
      *why = fileErrorReason(err);
    }
  }
  return false;
}

QString sizeText(qint64 bytes)
{
  const QLocale turkish(QLocale::Turkish);
  if (bytes < 1024 * 1024)
    return turkish.toString(bytes) + QStringLiteral(" bayt");
  return turkish.toString(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

} // namespace vz
