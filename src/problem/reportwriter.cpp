/*
 * Collects a report's text in memory, then encodes it to code page 1254 and writes it in one go;
 * writeReport wraps write with the error message and the current-report hand-off.
 */
#include "reportwriter.h"

#include "interaction.h"
#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "platform/savefile.h"

namespace vz {

void ReportWriter::addLine(const QString &line)
{
  // Cut first, then padded: a 120-character line keeps its first 100, and a 5-character line gets
  // 95 blanks.
  m_text += line.left(LineWidth).leftJustified(LineWidth, QLatin1Char(' '));
  m_text += QStringLiteral("\r\n");
}

void ReportWriter::addBlankLine()
{
  addLine(QString());
}

void ReportWriter::addCentredLine(const QString &text)
{
  const QString cut = text.left(LineWidth);
  // A 7-character text gets (100 - 7) / 2 = 46 blanks before it, and addLine pads the other 47
  // after it.
  const qsizetype left = (LineWidth - cut.size()) / 2;
  addLine(QString(left, QLatin1Char(' ')) + cut);
}

void ReportWriter::addRaw(const QString &text)
{
  m_text += text;
}

void ReportWriter::addFormFeed()
{
  m_text += QChar(0x0C);
}

bool ReportWriter::write(const QString &path)
{
  // Cleared first, so errorString() tells only of this write.
  m_error.clear();
  return writeFileAtomically(path, cp1254::encode(m_text), &m_error);
}

bool ReportWriter::writeReport(const QString &path, Interaction &ui,
                               const std::function<void(const QString &)> &setCurrentReport,
                               const QString &failureText)
{
  if (!write(path)) {
    ui.errorMessage(withReason(failureText, m_error));
    return false;
  }
  // The callback may be empty.
  if (setCurrentReport)
    setCurrentReport(path);
  return true;
}

QString ReportWriter::failureMessage()
{
  return QStringLiteral("Rapor dosyası oluşturmada hata!\nSonra tekrar deneyin..");
}

} // namespace vz
