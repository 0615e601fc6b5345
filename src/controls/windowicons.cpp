/*
 * Loads the program's PNG resources. resourcePicture reads one image with the format fixed, and
 * resourceIcon checks that the file exists, then hands deferredIcon a loader that reads the image
 * only when the icon is first wanted. The picture classes build on these helpers.
 */
#include "windowicons.h"

#include "deferredicon.h"

#include <QFile>
#include <QImageReader>
#include <QWidget>

namespace vz {

QPixmap resourcePicture(const QString &path)
{
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

QIcon resourceIcon(const QString &name)
{
  const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".png");
  // A missing name gives a null icon at once, without a loader.
  if (!QFile::exists(path))
    return QIcon();
  return deferredIcon([path] { return QIcon(resourcePicture(path)); }, true);
}

void setWindowIcons(QWidget *window, const QIcon &icon)
{
  if (window)
    window->setWindowIcon(icon);
}

LIGHTBULB::LIGHTBULB() : QPixmap(resourcePicture(QStringLiteral(":/icons/LIGHTBULB.png"))) {}

BITMAPFROMDISK::BITMAPFROMDISK(const QString &fileName)
{
  load(fileName);
}

} // namespace vz
