/*
 * Reads the start-up values from the settings key through CLASS_HKLM, writes single values back
 * one at a time, and builds the messages shown when the settings file cannot be read or written.
 * Each writer opens its own CLASS_HKLM, so a write does not depend on an earlier read.
 */
#include "startupsettings.h"

#include "platform/fileerror.h"
#include "services/class_hklm.h"

namespace vz {

namespace {

const QString SettingsKey = QStringLiteral("Software\\Tervolu\\VKSetings");

bool writeSetting(const char *name, const QString &value, QString *why)
{
  CLASS_HKLM registry;
  registry.WORKING_SUBKEY(SettingsKey);
  // Only ERROR_SUCCESS counts as success. Any other code fills `why` with the registry's own last
  // error text.
  if (registry.WRITESTRING(QString(), QLatin1String(name), value) == CLASS_REGISTRY::ERROR_SUCCESS)
    return true;
  if (why)
    *why = registry.LASTERRORTEXT();
  return false;
}

QString onOff(bool on)
{
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool STARTUPTIPCONT(bool on, QString *why) { return writeSetting("VKlstrt", onOff(on), why); }
bool STARTLOGOSHOWCONT(bool on, QString *why) { return writeSetting("VKlogo", onOff(on), why); }
bool STARTLOGONCONT(bool on, QString *why) { return writeSetting("VKldlg", onOff(on), why); }

bool LASTTIPCONT(unsigned n, QString *why)
{
  // rightJustified pads on the left without cutting, so 5 becomes " 5" and 123 stays "123".
  return writeSetting("VKlatip", QString::number(n).rightJustified(2), why);
}

QString settingsFilePath()
{
  return CLASS_REGISTRY::valuesFile(CLASS_REGISTRY::HKEY_LOCAL_MACHINE, SettingsKey);
}

QString settingsNotWrittenText(const QString &message, const QString &why)
{
  const QString file = settingsFilePath() + QStringLiteral(" dosyasına yazılamadı");
  return withReason(message, why.isEmpty() ? file + QLatin1Char('.') : file + QStringLiteral(": ") + why);
}

QString settingsNotReadText(const QString &why)
{
  return withReason(QStringLiteral("Program ayarları %1 dosyasından alınamadı.").arg(settingsFilePath()), why);
}

StartupSettings StartupSettings::read()
{
  CLASS_HKLM registry;
  registry.WORKING_SUBKEY(SettingsKey);
  const auto value = [&registry](const char *name) {
    return registry.GETSTRING(QString(), QLatin1String(name));
  };

  StartupSettings s;
  s.programDir = value("VKpath").trimmed();
  // Only a corrupt-registry error is recorded. Reading goes on, and the values it could not get
  // fall back to their defaults.
  if (registry.LASTERROR() == CLASS_REGISTRY::ERROR_REGISTRY_CORRUPT)
    s.unreadable = registry.LASTERRORTEXT();
  if (s.programDir.isEmpty())
    return s;
  // "C:/Vesk" gives "C:". A path with no colon leaves the drive empty.
  const qsizetype colon = s.programDir.indexOf(QLatin1Char(':'));
  if (colon >= 0)
    s.programDrive = s.programDir.left(colon + 1);
  const QLatin1String on("1");
  s.logOnAtStart = value("VKldlg") == on;
  s.tipAtStart = value("VKlstrt") == on;
  bool ok = false;
  // A value that does not parse as an unsigned number, such as "x", leaves lastTip at 0.
  const unsigned tip = value("VKlatip").trimmed().toUInt(&ok);
  s.lastTip = ok ? tip : 0;
  s.splashAtStart = value("VKlogo") == on;
  return s;
}

} // namespace vz
