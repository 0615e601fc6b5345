/*
 * Moves report text between memory and disk. read first puts back an interrupted write, then reads
 * at most ReportFileLimit bytes and decodes them through fromDisk. write encodes through toDisk
 * and hands the bytes to writeReportFile, which checks their size before the atomic write.
 */
#include "textreportfile.h"

#include "platform/boundedread.h"
#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "platform/savefile.h"

#include <QFile>

namespace vz {

bool TextReportFile::read(const QString &path, QString *text, QString *error)
{
  // A write of ours cut short is put back before the report is shown.
  if (const QString why = recoverUnfinishedWrite(path); !why.isEmpty()) {
    if (error)
      *error = why;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = fileErrorReason(file, QIODevice::ReadOnly);
    return false;
  }
  QByteArray bytes;
  // The limit is enforced while reading the open handle, so an oversized file is refused before
  // anything is decoded.
  if (!readBoundedFile(file.handle(), &bytes, error, ReportFileLimit))
    return false;
  if (text)
    *text = fromDisk(bytes);
  return true;
}

bool writeReportFile(const QString &path, const QByteArray &bytes, QString *error)
{
  // The limit applies to the encoded bytes, CR LF included, which is the same measure read
  // applies.
  if (bytes.size() > ReportFileLimit) {
    if (error)
      *error = QStringLiteral("Rapor %1; rapor penceresi en çok %2 büyüklüğündeki bir raporu açabildiği için "
                              "kaydedilmedi.")
                   .arg(sizeText(bytes.size()), sizeText(ReportFileLimit));
    return false;
  }
  return writeFileAtomically(path, bytes, error);
}

bool TextReportFile::write(const QString &path, const QString &text, QString *error)
{
  return writeReportFile(path, toDisk(text), error);
}

bool TextReportFile::canWrite(const QString &text)
{
  return cp1254::canEncode(text);
}

QString TextReportFile::fromDisk(const QByteArray &bytes)
{
  QString text = cp1254::decode(bytes);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return text;
}

QByteArray TextReportFile::toDisk(const QString &text)
{
  QString crlf;
  // Reserves about one extra character per 50 for the CR that each '\n' gains.
  crlf.reserve(text.size() + text.size() / 50);
  for (QChar c : text) {
    if (c == QLatin1Char('\n'))
      crlf += QLatin1String("\r\n");
    else
      crlf += c;
  }
  return cp1254::encode(crlf);
}

} // namespace vz
