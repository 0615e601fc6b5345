/*
 * Collects a print job in a temporary file created at construction; PRINTIT then either copies it
 * to a device file or runs lp against a named queue. All output passes through write(), which
 * keeps only the first failure, and PRINTIT refuses to send a job after a failed write.
 * resolvePort turns a port name into a Target, checking a settings value first and the built-in
 * port names after. PRINTIT deletes the buffer whatever the outcome, so each object prints at most
 * once.
 */
#include "services/printquick.h"

#include "platform/boundedread.h"
#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "services/class_hklm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace vz {

// QTemporaryFile replaces XXXXXX with unique characters. If opening fails, the buffer becomes null
// with the reason in m_error, later output is dropped, and PRINTIT reports that reason.
PRINTQUICK::PRINTQUICK()
    : m_buffer(new QTemporaryFile(QDir::temp().filePath(QStringLiteral("Printer-XXXXXX.Buf"))))
{
  if (!m_buffer->open()) {
    m_error = QStringLiteral("Yazdırma ara dosyası oluşturulamadı: %1").arg(fileErrorReason(*m_buffer));
    delete m_buffer;
    m_buffer = nullptr;
  }
}

PRINTQUICK::~PRINTQUICK()
{
  delete m_buffer;  // an unprinted job takes its buffer file with it
}

void PRINTQUICK::MARGIN(int blanks)
{
  // A margin of -3 becomes 0 and 70000 becomes 65535.
  m_margin = qBound(0, blanks, 65535);
}

void PRINTQUICK::write(const QByteArray &bytes)
{
  // Only the first failure is kept, so the error names the earliest write that went wrong.
  if (m_buffer && m_buffer->write(bytes) != bytes.size() && m_error.isEmpty())
    m_error = QStringLiteral("Yazdırma ara dosyasına yazılamadı: %1").arg(fileErrorReason(*m_buffer));
}

PRINTQUICK &PRINTQUICK::QQOUT(const QString &text, bool lineEnd)
{
  // Every call gets the margin, even in the middle of a line: with margin 5, QQOUT("A") followed
  // by QQOUT("B") gives 5 blanks, A, 5 blanks, B.
  QByteArray bytes(m_margin, ' ');
  bytes += cp1254::encode(text);
  if (lineEnd)
    bytes += "\r\n";
  write(bytes);
  return *this;
}

PRINTQUICK &PRINTQUICK::QQOUT(double value, bool lineEnd)
{
  // Uses up to 15 significant digits: 1.5 gives "1.5" and 1e20 gives "1e+20".
  return QQOUT(QString::number(value, 'g', 15), lineEnd);
}

PRINTQUICK &PRINTQUICK::SKIPLINES(int lines)
{
  // Passing through QQOUT adds the margin first; SKIPLINES(3) writes the margin and three CR LF
  // pairs, and a negative count writes only the margin.
  return QQOUT(QString::fromLatin1(QByteArray("\r\n").repeated(qMax(0, lines))));
}

PRINTQUICK &PRINTQUICK::EJECTPAGE(bool carriageReturn)
{
  write(carriageReturn ? QByteArray("\f\r") : QByteArray("\f"));
  return *this;
}

PRINTQUICK &PRINTQUICK::RESETPRINTER()
{
  write(QByteArray("\x1b" "E"));
  return *this;
}

QString PRINTQUICK::bufferFileName() const
{
  return m_buffer ? m_buffer->fileName() : QString();
}

namespace {

QString &deviceFolder()
{
  // A function-local static, shared by every PRINTQUICK object and set up on first use.
  static QString folder = QStringLiteral("/dev");
  return folder;
}

} // namespace

void PRINTQUICK::setDeviceFolder(const QString &folder)
{
  deviceFolder() = folder.isEmpty() ? QStringLiteral("/dev") : folder;
}

PRINTQUICK::Target PRINTQUICK::resolvePort(const QString &port)
{
  const QString name = port.trimmed();
  CLASS_HKLM settings;
  // The settings value is looked up under the upper-cased port name; a value starting with '/' is
  // a device and any other value a queue. Neither has to exist in advance.
  const QString value =
      settings.GETSTRING(QString::fromLatin1(PortsKey), name.toUpper()).trimmed();
  if (!value.isEmpty())
    return {value.startsWith(QLatin1Char('/')), value, false, QString()};
  // The other names of the first printer and serial port.
  if (name.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0)
    return resolvePort(QStringLiteral("LPT1"));
  if (name.compare(QLatin1String("AUX"), Qt::CaseInsensitive) == 0)
    return resolvePort(QStringLiteral("COM1"));
  static const QRegularExpression numbered(QStringLiteral("^(LPT|COM)([1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
  // Only the digits 1-9 match: "LPT1" gives lp0 and "COM3" gives ttyS2 in the device folder, while
  // "LPT10" does not match.
  const auto m = numbered.match(name);
  if (m.hasMatch()) {
    const bool parallel = m.captured(1).compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0;
    const int n = m.captured(2).toInt() - 1;
    const QString device = (parallel ? QStringLiteral("/lp%1") : QStringLiteral("/ttyS%1")).arg(n);
    return {true, deviceFolder() + device, true, QString()};
  }
  if (name.startsWith(QLatin1Char('/')))
    return {true, name, false, QString()};
  Target unknown;
  unknown.error = name.isEmpty()
      ? QStringLiteral("Yazıcı kapısı adı verilmedi.")
      : QStringLiteral("\"%1\" bilinen bir yazıcı kapısı değil; LPT1-LPT9, PRN, COM1-COM9, AUX "
                       "ya da bir aygıt yolu (/dev/...) verilmelidir.").arg(name);
  return unknown;
}

bool PRINTQUICK::PRINTIT(const QString &port, bool eject)
{
  if (!m_buffer) {
    if (m_error.isEmpty())
      m_error = QStringLiteral("Bu yazdırma işi zaten yazdırıldı.");
    return false;
  }
  if (eject)
    EJECTPAGE();
  // Taken after the page eject, so a failure while writing the eject also stops the job.
  const QString failedWrite = m_error;
  // The buffer is flushed and closed before it is read back by name or handed to lp.
  m_buffer->flush();
  m_buffer->close();
  const Target target = resolvePort(port);
  bool ok = false;
  if (!failedWrite.isEmpty())
    m_error = failedWrite;  // a half-written job is not sent
  else if (target.name.isEmpty())
    m_error = target.error;
  else
    ok = target.isDevice ? copyToDevice(target) : sendToQueue(target.name);
  // Deleting the QTemporaryFile removes the buffer file, whether or not printing worked.
  delete m_buffer;
  m_buffer = nullptr;
  if (ok)
    m_error.clear();
  return ok;
}

bool PRINTQUICK::copyToDevice(const Target &device)
{
  QFile in(m_buffer->fileName());
  if (!in.open(QIODevice::ReadOnly)) {
    m_error = QStringLiteral("Yazdırma ara dosyası okunamadı: %1").arg(fileErrorReason(in, QIODevice::ReadOnly));
    return false;
  }
  // The job is the program's own, but nothing bounds how much a caller
  // writes into it: one past what the program holds in memory is refused
  // unsent rather than read whole.
  QByteArray bytes;
  if (QString why; !readBoundedFile(in.handle(), &bytes, &why)) {
    m_error = QStringLiteral("Yazdırma ara dosyası %1 okunamadı: %2").arg(QDir::toNativeSeparators(in.fileName()), why);
    return false;
  }
  QFile out(device.name);
  // Append, so that a device is never truncated and a file standing in for a
  // port is never emptied of an earlier job; the device of a port name is
  // never made a file.
  QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
  if (device.mustExist)
    mode |= QIODevice::ExistingOnly;
  if (!out.open(mode)) {
    // A missing device gets its own message; any other failure to open carries the system's
    // reason.
    m_error = device.mustExist && !QFile::exists(device.name)
        ? QStringLiteral("Yazıcı kapısının aygıtı %1 bu bilgisayarda yok.").arg(device.name)
        : QStringLiteral("Yazıcı kapısı %1 açılamadı: %2").arg(device.name, fileErrorReason(out));
    return false;
  }
  // The device is opened unbuffered, and anything short of every byte counts as a failure.
  if (out.write(bytes) != bytes.size()) {
    m_error = QStringLiteral("Yazıcı kapısı %1 işin tamamını almadı: %2").arg(device.name, fileErrorReason(out));
    return false;
  }
  return true;
}

bool PRINTQUICK::sendToQueue(const QString &queue)
{
  QProcess lp;
  // lp receives the buffer's file name, so the file must still exist until lp has finished.
  lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                  QStringLiteral("raw"), m_buffer->fileName()});
  // lp gets 5 seconds to start and 30 seconds to finish; on a timeout it is killed and given 1
  // more second to exit.
  if (!lp.waitForStarted(5000)) {
    m_error = QStringLiteral("Yazdırma komutu lp başlatılamadı: %1")
                  .arg(reasonInSystemText(lp.errorString(), QStringLiteral("Program çalıştırılamadı")));
    return false;
  }
  if (!lp.waitForFinished(30000)) {
    lp.kill();
    lp.waitForFinished(1000);
    m_error = QStringLiteral("Yazdırma komutu lp bitmedi.");
    return false;
  }
  // A crash or a non-zero exit code counts as a refusal, and lp's standard error text is added to
  // the message when there is any.
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    // The command's own words, in the system's language (mostly English),
    // are kept for whoever sets up the printer, marked as its words.
    const QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    m_error = QStringLiteral("Yazdırma kuyruğu %1 işi kabul etmedi.").arg(queue);
    if (!why.isEmpty())
      m_error += QStringLiteral(" lp komutunun iletisi: ") + why;
    return false;
  }
  return true;
}

} // namespace vz
