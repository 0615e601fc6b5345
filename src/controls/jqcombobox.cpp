/*
 * Editable combo box that records in m_typed whether the user changed its value since it took the
 * focus, lets plain Escape cancel its dialog, and sends focusChanged on focus in and on focus out.
 * Typing and choosing from the list both set m_typed, and a new visit clears it. Focus moves to
 * and from its own popup are not reported as leaving or treated as a new visit.
 */
#include "jqcombobox.h"
#include "dialogcancel.h"
#include "focusloss.h"
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace vz {

JQCOMBOBOX::JQCOMBOBOX(QWidget *parent) : QComboBox(parent)
{
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Choosing from the list counts as a change of the value, like typing.
  connect(this, &QComboBox::textActivated, this, [this] { m_typed = true; });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
}

void JQCOMBOBOX::keyPressEvent(QKeyEvent *event)
{
  // While the list is open, Escape goes to QComboBox, so the list is closed rather than the dialog
  // cancelled.
  const bool listOpen = view() && view()->isVisible();
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !listOpen
      && cancelOwningDialog(this)) {
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void JQCOMBOBOX::focusInEvent(QFocusEvent *event)
{
  QComboBox::focusInEvent(event);
  // Coming back from the popup keeps m_typed, so a choice just made from the list still counts.
  if (event->reason() != Qt::PopupFocusReason)
    m_typed = false;
  emit focusChanged(true);
}

void JQCOMBOBOX::focusOutEvent(QFocusEvent *event)
{
  QComboBox::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason && reportsFocusLoss(this))
    emit focusChanged(false);
}

} // namespace vz
