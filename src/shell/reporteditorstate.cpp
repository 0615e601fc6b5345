/*
 * Keeps the report editor's list of open window identities and its untitled-report counter, and
 * decides from a file name alone how a report is named, loaded and saved. Only nextUntitledName,
 * add, remove and reset change the two fields. Every other method is static and reads only its
 * arguments, or the file system for writeRefusal and sameFile.
 */
#include "reporteditorstate.h"

#include "platform/dbftable.h"
#include "platform/fileerror.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace vz {

QString ReportEditorState::nextUntitledName()
{
  // The counter is raised before use, so after a reset the first name given is "Adsız1".
  ++m_counter;
  return untitledName(m_counter);
}

void ReportEditorState::add(QObject *window)
{
  // Null pointers and windows already listed are ignored. The MaxWindows limit is not checked
  // here; callers ask isFull first.
  if (window && !m_windows.contains(window))
    m_windows.append(window);
}

bool ReportEditorState::remove(QObject *window)
{
  // A window that was not listed gives false, even when the list is empty.
  if (!m_windows.removeOne(window))
    return false;
  return m_windows.isEmpty();
}

void ReportEditorState::reset()
{
  m_windows.clear();
  m_counter = 0;
}

QString ReportEditorState::untitledName(int counter)
{
  return QStringLiteral("Adsız") + QString::number(counter);
}

bool ReportEditorState::isUntitled(const QString &name)
{
  return name.startsWith(QStringLiteral("Adsız"));
}

bool ReportEditorState::isReportFileName(const QString &name)
{
  // Four characters is the least that can hold an extension: "a.txt" gives ".TXT" and so true.
  if (name.size() <= 3)
    return false;
  const QString ext = name.right(4).toUpper();
  return ext == QLatin1String(".RTF") || ext == QLatin1String(".TXT");
}

ReportEditorState::FileKind ReportEditorState::loadKind(const QString &name)
{
  if (isUntitled(name))
    return FileKind::None;
  const QString tail = name.right(3).toUpper();
  if (tail == QLatin1String("RTF"))
    return FileKind::Rich;
  if (tail == QLatin1String("TXT"))
    return FileKind::Text;
  return FileKind::None;
}

ReportEditorState::FileKind ReportEditorState::saveKind(const QString &name)
{
  if (isUntitled(name))
    return FileKind::None;
  // Any name not ending in "RTF", whatever its extension, is saved as plain text.
  return name.right(3).toUpper() == QLatin1String("RTF") ? FileKind::Rich : FileKind::Text;
}

QString ReportEditorState::fileExtension(const QString &name)
{
  const QString tail = name.right(4);
  // "rapor.rtf" gives ".rtf". "rapor" gives "apor", which does not begin with a dot, so the result
  // is empty.
  return tail.startsWith(QLatin1Char('.')) ? tail : QString();
}

ReportEditorState::SaveTarget ReportEditorState::saveAsTarget(const QString &chosen, int filterIndex)
{
  SaveTarget target;
  target.path = chosen;
  QString ext = fileExtension(chosen);
  if (ext.isEmpty()) {
    // Filter 2 adds ".RTF" and any other index adds ".TXT": "rapor" with filter 2 becomes
    // "rapor.RTF", saved as rich text.
    ext = filterIndex == 2 ? QStringLiteral(".RTF") : QStringLiteral(".TXT");
    target.path += ext;
  }
  target.kind = ext.compare(QLatin1String(".RTF"), Qt::CaseInsensitive) == 0 ? FileKind::Rich
                                                                             : FileKind::Text;
  return target;
}

QString ReportEditorState::writeRefusal(const QString &path)
{
  // The save target's own refusal is checked first. Only after that is an existing file checked
  // for a table header, and no header means the report may be written.
  if (const QString why = saveTargetRefusal(path); !why.isEmpty())
    return withReason(path + QStringLiteral(" dosyası kaydedilemedi..."), why);
  if (!DbfTable::hasTableHeader(path))
    return QString();
  return path + QStringLiteral(" bir rapor dosyası değil, programın veri tablolarından biri.\n\n"
                               "Rapor editörü bir tablonun üzerine yazmaz; raporu başka bir adla kaydediniz.");
}

bool ReportEditorState::sameFile(const QString &a, const QString &b)
{
  if (a.isEmpty() || b.isEmpty())
    return false;
  const QFileInfo fa(a);
  const QFileInfo fb(b);
  const QString ca = fa.canonicalFilePath();
  const QString cb = fb.canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist, so when either side is missing the
  // cleaned absolute paths are compared instead.
  if (!ca.isEmpty() && !cb.isEmpty())
    return ca == cb;
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace vz
