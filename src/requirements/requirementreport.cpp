/*
 * Builds the requirement report line by line through a ReportWriter, each line padded or centred
 * to ReportWriter::LineWidth. writeAndPublish writes the whole text, and only on success records
 * the path as the session's current report file.
 */
#include "requirementreport.h"

#include "platform/fileerror.h"
#include "platform/rtext.h"
#include "problem/appsession.h"
#include "problem/interaction.h"

namespace vz {

QString RequirementReport::filePath()
{
  return AppSession::instance().dataDir() + QLatin1Char('/') + fileName();
}

QString RequirementReport::writeErrorText()
{
  return QStringLiteral("Rapor dosyası oluşturmada hata!\r\rSonra tekrar deneyiniz..");
}

void RequirementReport::addHeader(const QDateTime &now)
{
  addCentred(QStringLiteral("Vesk_Zyr S 2.0"));
  addCentred(QStringLiteral("OPTİMAL & MANUEL SIĞIR RASYONU HAZIRLAMA PROGRAMI"));
  // The date comes from rt::DToC and the time is formatted as hh:mm:ss.
  addCentred(QStringLiteral("Tarih: ") + rt::DToC(now.date()) + QStringLiteral("  Saat: ")
             + now.time().toString(QStringLiteral("hh:mm:ss")));
  addBlank();
}

void RequirementReport::addCentred(const QString &text)
{
  m_writer.addLine(rt::PadC(text, ReportWriter::LineWidth));
}

void RequirementReport::addLeft(const QString &text)
{
  m_writer.addLine(rt::PadR(text, ReportWriter::LineWidth));
}

void RequirementReport::addBlank()
{
  m_writer.addLine(QString());
}

bool RequirementReport::writeAndPublish(const QString &path, Interaction &interaction)
{
  if (!m_writer.write(path)) {
    // The fixed error text is joined by withReason to the writer's own reason.
    interaction.errorMessage(withReason(writeErrorText(), m_writer.errorString()));
    return false;
  }
  // The session's report file changes only after a successful write.
  AppSession::instance().setCurrentReportFile(path);
  return true;
}

} // namespace vz
