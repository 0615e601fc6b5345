#include "programmodule.h"

#include "fileerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace vz {

ProgramModule::ProgramModule(const char *fileName, const char *entryName, const char *interfaceName,
                             quint32 interfaceVersion)
    : m_fileName(fileName), m_entryName(entryName), m_interfaceName(interfaceName),
      m_interfaceVersion(interfaceVersion)
{
}

QString ProgramModule::path() const
{
  return m_path.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(m_fileName))
                          : m_path;
}

void ProgramModule::setPath(const QString &path)
{
  m_path = path;
  m_tried = false;
  m_entry = nullptr;
  m_error.clear();
}

QFunctionPointer ProgramModule::entry(QString *error)
{
  if (!m_tried) {
    m_tried = true;
    QLibrary library(path());
    const QFunctionPointer entry = library.resolve(m_entryName);
    const auto version = reinterpret_cast<ModuleInterfaceEntry>(library.resolve(m_interfaceName));
    // Every reason names the module's file and the folder it was looked
    // for in: the user who mends it needs both.
    const QFileInfo module(path());
    const QString name = module.fileName();
    const QString folder = QDir::toNativeSeparators(module.absolutePath());
    // The module stays loaded even when refused: its own start-up code has
    // run, and what it set up in the libraries it brought along may be held.
    if (!entry && !library.isLoaded() && !module.exists())
      m_error = QStringLiteral("%1 modülü %2 klasöründe yok.").arg(name, folder);
    else if (!entry)
      m_error = QStringLiteral("%1 klasöründeki %2 modülü yüklenemedi: %3")
                    .arg(folder, name, libraryErrorReason(library.errorString(), library.isLoaded()));
    else if (!version)
      m_error = QStringLiteral("%1 klasöründeki %2 daha eski bir sürümün modülü: arayüz sürümünü bildirmiyor; "
                               "bu program %3. sürümü bekliyor.")
                    .arg(folder, name)
                    .arg(m_interfaceVersion);
    else if (const quint32 found = version(); found != m_interfaceVersion)
      m_error = QStringLiteral("%1 klasöründeki %2 başka bir sürümün modülü: arayüz sürümü %3; "
                               "bu program %4. sürümü bekliyor.")
                    .arg(folder, name)
                    .arg(found)
                    .arg(m_interfaceVersion);
    else
      m_entry = entry;
  }
  if (error)
    *error = m_error;
  return m_entry;
}

} // namespace vz
