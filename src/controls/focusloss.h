#pragma once
// The program's edits tell their dialog when the focus leaves them, so that it
// can tidy what was typed; but not when the focus leaves because the window is
// going. A dialog is closed only after its handlers took the values, and a
// window destroyed while shown hides, and so takes the focus from its edit,
// only in QWidget's or QDialog's destructor, when the part of the dialog that
// listens to the edit is gone already.
class QWidget;

namespace vz {

// True when `control` losing the focus is to be reported: its window is
// neither hidden nor being hidden.
bool reportsFocusLoss(const QWidget *control);

} // namespace vz
