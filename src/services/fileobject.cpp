/*
 * Wraps one POSIX file descriptor for a path made absolute at construction, with calls to open or
 * create, read, write, seek and read or write lines. Most calls store their outcome in m_errorCode
 * through updateErr, and ERRORCODE, ERROR and ERRSTRING report that last result; a read at end of
 * file sets the separate EofReached code instead. The text calls convert between QString and code
 * page 1254 bytes. Lines are written with CR LF and read up to LF, with a trailing CR dropped.
 * OPEN or CREATE must succeed before reads, writes or seeks, which otherwise set EBADF; reopening
 * closes the previous descriptor first.
 */
#include "services/fileobject.h"

#include "platform/cp1254.h"
#include "platform/fileerror.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vz {

// The path is made absolute once, so every later call names the same file even if the current
// folder changes.
FILEOBJECT::FILEOBJECT(const QString &file) : m_path(QFileInfo(file).absoluteFilePath()) {}

FILEOBJECT::~FILEOBJECT()
{
  // Only a descriptor this object opened is closed; m_open is cleared by CLOSE, so the destructor
  // never closes it a second time.
  if (m_open)
    ::close(m_fd);
}

QString FILEOBJECT::FULLPATH() const { return m_path; }
bool FILEOBJECT::EXISTS() const { return QFileInfo::exists(m_path); }

quint32 FILEOBJECT::updateErr(int err)
{
  // ENOSPC becomes the class's own DiskFull code so ERRSTRING can give it a fixed text; every
  // other errno, and 0 for success, is stored unchanged.
  if (err == ENOSPC)
    m_errorCode = DiskFull;
  else
    m_errorCode = quint32(err);
  return m_errorCode;
}

qintptr FILEOBJECT::OPEN(int mode)
{
  if (m_open)
    CLOSE();
  int flags = O_CLOEXEC;
  // Only the low two bits choose the access mode, and any value other than FO_WRITE or
  // FO_READWRITE opens read-only; O_CLOEXEC keeps the descriptor out of child processes.
  switch (mode & 3) {
  case FO_WRITE: flags |= O_WRONLY; break;
  case FO_READWRITE: flags |= O_RDWR; break;
  default: flags |= O_RDONLY; break;
  }
  const QByteArray name = QFile::encodeName(m_path);
  int fd;
  // The open is retried when a signal interrupts it with EINTR, so only real failures reach the
  // error path.
  do {
    fd = ::open(name.constData(), flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    updateErr(errno);
    m_fd = -1;
    return NoHandle;
  }
  updateErr(0);
  m_fd = fd;
  m_open = true;
  return m_fd;
}

qintptr FILEOBJECT::CREATE(int attributes)
{
  if (m_open)
    CLOSE();
  // With the FC_READONLY bit the new file gets 0444, otherwise 0666, both still reduced by the
  // process umask; O_TRUNC empties an existing file.
  const mode_t perms = (attributes & FC_READONLY) ? 0444 : 0666;
  const QByteArray name = QFile::encodeName(m_path);
  int fd;
  do {
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, perms);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    updateErr(errno);
    m_fd = -1;
    return NoHandle;
  }
  updateErr(0);
  m_fd = fd;
  m_open = true;
  return m_fd;
}

quint32 FILEOBJECT::CLOSE()
{
  // Closing an object that is not open only reports EBADF.
  if (!m_open)
    return updateErr(EBADF);
  m_open = false;
  return updateErr(::close(m_fd) == 0 ? 0 : errno);
}

quint32 FILEOBJECT::COMMIT()
{
  if (!m_open)
    return updateErr(EBADF);
  return updateErr(::fsync(m_fd) == 0 ? 0 : errno);
}

qint64 FILEOBJECT::READ(QByteArray &buffer, qint64 count)
{
  // A negative count reads as many bytes as the buffer holds now; for example, a 100-byte buffer
  // asks for up to 100 bytes.
  if (count < 0)
    count = buffer.size();
  if (!m_open) {
    updateErr(EBADF);
    return 0;
  }
  // A read at or past the end sets EofReached rather than success, so a caller can tell the end
  // from an empty read; a count of 0 skips this check.
  if (count > 0 && ISEOF()) {
    m_errorCode = EofReached;
    return 0;
  }
  QByteArray data(count, '\0');
  qint64 done = 0;
  // Short reads are continued until count bytes arrive or read returns 0 at end of file; on an
  // error the buffer still receives the bytes read so far.
  while (done < count) {
    const ssize_t n = ::read(m_fd, data.data() + done, size_t(count - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      updateErr(errno);
      data.truncate(done);
      buffer = data;
      return done;
    }
    if (n == 0)
      break;
    done += n;
  }
  data.truncate(done);
  buffer = data;
  updateErr(0);
  return done;
}

qint64 FILEOBJECT::READTEXT(QString &buffer, qint64 count)
{
  QByteArray bytes;
  const qint64 n = READ(bytes, count);
  buffer = cp1254::decode(bytes);
  // The count returned is in bytes read, not characters of the decoded text.
  return n;
}

QString FILEOBJECT::READSTR(qint64 count)
{
  QString text;
  READTEXT(text, count);
  return text;
}

QString FILEOBJECT::GETS(qint64 maxLength)
{
  if (!m_open) {
    updateErr(EBADF);
    return QString();
  }
  if (ISEOF()) {
    m_errorCode = EofReached;
    return QString();
  }
  QByteArray line;
  char chunk[512];
  // Reads come in 512-byte chunks that can run past the line, so the start is kept and the
  // position is set back to start + consumed afterwards. For "AB\r\nCD", one read takes 6 bytes,
  // consumed becomes 4 at the LF, the position moves to start + 4, and the trailing CR is chopped
  // to give "AB".
  const off_t start = ::lseek(m_fd, 0, SEEK_CUR);
  qint64 consumed = 0;
  bool ended = false;
  while (!ended) {
    const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      updateErr(errno);
      return cp1254::decode(line);
    }
    if (n == 0)
      break;
    for (ssize_t i = 0; i < n; ++i) {
      // With a non-negative maxLength, reading stops once the line holds that many bytes, before
      // the next byte is consumed, so the next GETS continues from there.
      if (maxLength >= 0 && line.size() >= maxLength) {
        ended = true;
        break;
      }
      ++consumed;
      if (chunk[i] == '\n') {
        ended = true;
        break;
      }
      line.append(chunk[i]);
    }
  }
  // Stand right after what the line took.
  ::lseek(m_fd, start + consumed, SEEK_SET);
  if (line.endsWith('\r'))
    line.chop(1);
  updateErr(0);
  return cp1254::decode(line);
}

qint64 FILEOBJECT::writeBytes(const QByteArray &bytes)
{
  if (!m_open) {
    updateErr(EBADF);
    return 0;
  }
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    // A write that returns 0 is treated as ENOSPC, which updateErr turns into DiskFull; the return
    // value is the number of bytes that did get written.
    if (n <= 0) {
      updateErr(n < 0 ? errno : ENOSPC);
      return done;
    }
    done += n;
  }
  updateErr(0);
  return done;
}

qint64 FILEOBJECT::PUTS(const QString &line)
{
  return writeBytes(cp1254::encode(line) + QByteArray("\r\n"));
}

qint64 FILEOBJECT::WRITE(const QByteArray &data, qint64 count)
{
  // A negative count writes all of data; otherwise only its first count bytes are written.
  return writeBytes(count < 0 ? data : data.left(count));
}

qint64 FILEOBJECT::WRITELINE(const QString &line, qint64 count)
{
  const QByteArray bytes = cp1254::encode(line);
  // The count limits only the encoded text, so CR LF is always written after it.
  return writeBytes((count < 0 ? bytes : bytes.left(count)) + QByteArray("\r\n"));
}

qint64 FILEOBJECT::WRITETEXT(const QString &text, qint64 count)
{
  const QByteArray bytes = cp1254::encode(text);
  return writeBytes(count < 0 ? bytes : bytes.left(count));
}

qint64 FILEOBJECT::SEEK(qint64 offset, int origin)
{
  if (!m_open) {
    updateErr(EBADF);
    return 0;
  }
  // Origin 1 is the current position, 2 the end, and any other value the start.
  const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  const off_t pos = ::lseek(m_fd, off_t(offset), whence);
  if (pos < 0) {
    updateErr(errno);
    // A failed seek leaves the position where it was, and that position is returned.
    return TELL();
  }
  updateErr(0);
  return pos;
}

qint64 FILEOBJECT::GOTOP() { return SEEK(0, 0); }
qint64 FILEOBJECT::GOBOTTOM() { return SEEK(0, 2); }

FILEOBJECT &FILEOBJECT::REWIND()
{
  SEEK(0, 0);
  return *this;
}

// Answers 0 when the file is closed or lseek fails, so 0 alone cannot tell these cases from the
// start of the file.
qint64 FILEOBJECT::TELL() const
{
  if (!m_open)
    return 0;
  const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  return pos < 0 ? 0 : pos;
}

qint64 FILEOBJECT::POSITION() const { return TELL(); }

bool FILEOBJECT::ISEOF() const
{
  if (!m_open)
    return true;
  struct stat st;
  if (::fstat(m_fd, &st) != 0)
    return true;
  // Compares the position with the file's size at the time of the call; a closed file or a failed
  // fstat counts as end of file.
  return TELL() >= st.st_size;
}

qint64 FILEOBJECT::LINECOUNT()
{
  if (!m_open)
    return 0;
  qint64 count = 0;
  // Moves to the top and reads line by line, leaving the position where counting stopped; a line
  // whose read failed is still counted.
  GOTOP();
  while (!ISEOF()) {
    GETS();
    ++count;
    if (m_errorCode != 0)
      break;
  }
  return count;
}

qintptr FILEOBJECT::FILEHANDLE() const { return m_fd; }
quint32 FILEOBJECT::ERRORCODE() const { return m_errorCode; }
bool FILEOBJECT::ERROR() const { return m_errorCode != 0; }

QString FILEOBJECT::ERRSTRING() const
{
  // The class's two own codes are checked first; every other code is an errno value.
  if (m_errorCode == DiskFull)
    return QStringLiteral("Disk Full");
  if (m_errorCode == EofReached)
    return QStringLiteral("EOF was already reached when a read was tried");
  // The program's own Turkish reason for the error number, not the
  // system's text, which follows the locale here.
  return fileErrorReason(int(m_errorCode));
}

} // namespace vz
