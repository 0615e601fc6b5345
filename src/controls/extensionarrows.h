#pragma once
// The arrows on the extension buttons of a tool bar or menu bar, the buttons
// that show only while the bar is too narrow for all it holds.
//
// Qt's styles give every tool bar and menu bar its arrow as the bar is made,
// read from PNG images without naming their format; such a reader asks each
// of Qt's image plugins first whether it reads the file, and so loads all of
// them (GIF, ICO, JPEG and the JPEG library). The main window's two bars
// brought that into every start, for buttons that are seldom ever shown:
// about 0.8 ms of a start of 16 to 17 ms (offscreen, on an 8-core Xeon).

class QStyle;

namespace vz {

// Puts a proxy of the application's style in its place that hands out the
// extension arrows unread: each is asked of the style behind it the first
// time it is measured or painted, and is then the style's own. Everything
// else passes to that style unchanged. Called before the first widget is
// made; does nothing when there is no QApplication or the proxy is in place
// already.
void deferExtensionArrows();

// The style `style` stands for: the application's own style when `style` is
// the proxy above, otherwise `style` itself.
const QStyle *styleBehindArrows(const QStyle *style);

} // namespace vz
