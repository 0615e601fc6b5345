/*
 * Asks before a save writes over an existing file. A missing file needs no question; an existing
 * one is named with native separators.
 */
#include "interaction.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace vz {

bool askOverwrite(Interaction &ui, const QString &path, Interaction::Icon icon, const QString &question)
{
  if (!QFileInfo::exists(path))
    return true;
  return ui.askYesNoDefaultNo(QDir::toNativeSeparators(overwrittenFileName(path)) + question,
                              QStringLiteral("Uyarı..."), icon);
}

} // namespace vz
