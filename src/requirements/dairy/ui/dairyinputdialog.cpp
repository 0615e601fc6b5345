/*
 * Base of the dairy input dialogs. Each edit is bound to a DairyEditForm entry by the order in
 * which it was added. Typing goes to the form through typeText. Losing the focus runs the form's
 * leaveEdit, which either sends the focus back or lets the edit show the form's own text.
 * syncEdits copies the form's texts and enabled states back into every edit. Warnings go through
 * one replaceable static warner shared by all these dialogs.
 */
#include "dairyinputdialog.h"

#include "controls/dialogunits.h"
#include "controls/jqsle.h"
#include "controls/windowicons.h"
#include "problem/ui/messages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace vz {

namespace {

DairyInputDialog::Warner &warner()
{
  // A function-local static, so the default warner exists from the first use; setWarner replaces
  // this same object.
  static DairyInputDialog::Warner w = [](QWidget *owner, const QString &text) {
    UYARI(owner, QString(), text);
  };
  return w;
}

} // namespace

DairyInputDialog::Warner DairyInputDialog::setWarner(Warner w)
{
  // The old warner is handed back so a caller can put it back afterwards.
  Warner old = warner();
  warner() = std::move(w);
  return old;
}

DairyInputDialog::DairyInputDialog(QWidget *owner, std::unique_ptr<DairyEditForm> form,
                                   const QString &caption)
  : OkCancelDialog(owner)
  , m_form(std::move(form))
{
  setWindowTitle(caption);
  setWindowIcons(this, VSKTOD());
  // The font is set here, before any fixSize call, because fixSize and the placing of controls
  // take their units from font().
  setFont(DialogUnits::makeFont(QStringLiteral("MS Sans Serif"), 8));
}

DialogUnits DairyInputDialog::fixSize(int w, int h)
{
  const DialogUnits du(font());
  setFixedSize(du.size(w, h));
  return du;
}

QLabel *DairyInputDialog::addLabel(const QString &name, const QString &text, const DialogUnits &du,
                                   int x, int y, int w, int h)
{
  auto *label = new QLabel(text, this);
  label->setObjectName(name);
  label->setWordWrap(true);
  DialogUnits::place(label, du, x, y, w, h);
  return label;
}

QLabel *DairyInputDialog::addEnergyLabel(const QString &name, const DialogUnits &du, int x, int y,
                                         int w, int h)
{
  return addLabel(name, QStringLiteral("Enerji konsantrasyonu (Yed./NRC Tah.=0.95-1.05):"), du, x,
                  y, w, h);
}

void DairyInputDialog::addGroupBox(const QString &name, const QString &title, const DialogUnits &du,
                                   int x, int y, int w, int h)
{
  auto *box = new QGroupBox(title, this);
  box->setObjectName(name);
  DialogUnits::place(box, du, x, y, w, h);
}

JQSLE *DairyInputDialog::addEdit(const QString &name, QLabel *label, const DialogUnits &du, int x,
                                 int y, int w, int h)
{
  // The index is the number of edits added so far, so the nth addEdit call binds to form index n;
  // adding edits in another order binds them to the wrong entries.
  const int index = int(m_edits.size());
  auto *e = new JQSLE(this);
  e->setObjectName(name);
  e->setText(m_form->text(index));
  DialogUnits::place(e, du, x, y, w, h);
  if (label) {
    label->setBuddy(e);
    e->setAccessibleName(label->text());
  }
  m_edits.append(e);
  // textEdited is emitted only for the user's typing and not for setText, so syncEdits writing the
  // form's text back is not echoed into typeText.
  connect(e, &QLineEdit::textEdited, this,
          [this, index](const QString &text) { m_form->typeText(index, text); });
  connect(e, &JQSLE::focusChanged, this, [this, index](bool gained) {
    if (gained)
      editEntered(index);
    else
      editLeft(index);
  });
  return e;
}

void DairyInputDialog::PBIPTAL()
{
  // Ends the dialog as rejected directly, without any OK check.
  QDialog::done(Rejected);
}

void DairyInputDialog::syncEdits()
{
  for (int i = 0; i < m_edits.size(); ++i) {
    JQSLE *e = m_edits.at(i);
    // setText is called only when the text differs, so an edit that already matches keeps its
    // cursor position.
    if (e->text() != m_form->text(i))
      e->setText(m_form->text(i));
    e->setEnabled(m_form->isEnabled(i));
  }
}

int DairyInputDialog::focusedEdit() const
{
  QWidget *f = focusWidget();
  for (int i = 0; i < m_edits.size(); ++i) {
    if (m_edits.at(i) == f)
      return i;
  }
  // -1 when the focus is outside the edits, for instance on the OK button.
  return -1;
}

void DairyInputDialog::refocusWidget(QWidget *w)
{
  // The QPointer lets the deferred call do nothing if the widget is gone by then; a 0 ms single
  // shot runs after the current focus change has finished, so it is not undone by it.
  QPointer<QWidget> target(w);
  QTimer::singleShot(0, this, [target] {
    if (target && target->isEnabled())
      target->setFocus(Qt::OtherFocusReason);
  });
}

void DairyInputDialog::refocus(int index)
{
  // Out-of-range indexes, -1 included, are ignored.
  if (index >= 0 && index < m_edits.size())
    refocusWidget(m_edits.at(index));
}

void DairyInputDialog::warn(const QString &text)
{
  warner()(this, text);
}

void DairyInputDialog::editEntered(int)
{
}

void DairyInputDialog::editLeft(int index)
{
  // A rejected value keeps the text as typed and pulls the focus back; an accepted one shows the
  // form's text, which may be normalised.
  if (!m_form->leaveEdit(index)) {
    refocus(index);
    return;
  }
  JQSLE *e = m_edits.at(index);
  if (e->text() != m_form->text(index))
    e->setText(m_form->text(index));
}

} // namespace vz
