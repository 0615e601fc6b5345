#include "boundedread.h"

#include "fileerror.h"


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
      *why = tooLargeReason(std::max(size, qint64(limit) + 1), limit);
    } else {
      *why = fileErrorReason(err);
    }
  }
  return false;
}

} // namespace vz
