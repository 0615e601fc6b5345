#include "focusloss.h"
#include <QWidget>

namespace vz {

bool reportsFocusLoss(const QWidget *control)
{
  // Hiding marks the window hidden first and clears its visible state only
  // after the focus went, so isVisible() would still say yes. The window and
  // not the control: leaving a tab widget's page that is put away still counts.
  return !control->window()->isHidden();
}

} // namespace vz
