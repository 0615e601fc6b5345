#pragma once
// An icon that is made the first time one of its pictures or sizes is wanted,
// for icons a start hands to widgets that may never draw them: a window's own
// icon, which a platform asks for when it shows the window (the offscreen one
// never does), and the arrows of a bar's extension button, drawn only while
// the bar is too narrow.
#include <QIcon>

#include <functional>

namespace vz {

// `make` runs at most once, on the first paint, picture, size or name asked
// of the icon or of a copy of it; from then on the icon is what `make` gave.
// Whether the icon is null is answered by `make` as well, unless `exists` says
// beforehand that its picture is there (a picture of the program's own): a
// window takes an icon by asking just that.
QIcon deferredIcon(std::function<QIcon()> make, bool exists = false);

} // namespace vz
