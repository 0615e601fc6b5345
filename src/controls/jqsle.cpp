/*
 * Line edit that records in m_typed whether the user typed since it last took the focus. It sends
 * focusChanged(true) on every focus in, and focusChanged(false) only while its window is not
 * hidden or being hidden. Plain Escape cancels the owning dialog when there is one.
 */
#include "jqsle.h"
#include "dialogcancel.h"
#include "focusloss.h"
#include <QKeyEvent>

namespace vz {

JQSLE::JQSLE(QWidget *parent) : QLineEdit(parent)
{
  connect(this, &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

void JQSLE::keyPressEvent(QKeyEvent *event)
{
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // When no dialog takes the cancel, Escape reaches QLineEdit as usual.
    if (cancelOwningDialog(this)) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void JQSLE::focusInEvent(QFocusEvent *event)
{
  QLineEdit::focusInEvent(event);
  m_typed = false;
  emit focusChanged(true);
}

void JQSLE::focusOutEvent(QFocusEvent *event)
{
  QLineEdit::focusOutEvent(event);
  if (reportsFocusLoss(this))
    emit focusChanged(false);
}

} // namespace vz
