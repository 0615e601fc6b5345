/*
 * Implements the program's Interaction with Qt, every box and dialog parented to m_owner. Messages
 * and questions go through the project's message macros. Questions turn TEXTBOX's button id into a
 * bool or an Answer value. Each dialog-backed call builds a modal dialog on the stack, runs exec()
 * and reads the dialog's result accessors once it has closed. m_owner is a QPointer, so it reads
 * as null once the owner widget is destroyed; statusMessage checks for that.
 */
#include "qtinteraction.h"
#include "achoice.h"
#include "actalert.h"
#include "cb_hsec.h"
#include "colonmaths.h"
#include "grparmgir_win.h"
#include "marktopbot.h"
#include "mbm_wind.h"
#include "messages.h"
#include "vzyrhakkinda.h"
#include "yenidosyawindow.h"
#include "controls/windowicons.h"
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace vz {

void QtInteraction::errorMessage(const QString &text, const QString &caption)
{
  ERRMESS(m_owner, caption, text);
}

void QtInteraction::warning(const QString &text, const QString &caption)
{
  UYARI(m_owner, caption, text);
}

void QtInteraction::information(const QString &text, const QString &caption)
{
  // Only a null caption falls back to "Mesaj"; an empty but non-null caption is passed on as it
  // is.
  TEXTBOX(m_owner, caption.isNull() ? QStringLiteral("Mesaj") : caption, text,
          MbIconInformation | MbOk);
}

bool QtInteraction::askYesNo(const QString &text, const QString &caption)
{
  // Only IdYes counts as yes, so closing the box in any other way answers no.
  return TEXTBOX(m_owner, caption, text, MbIconQuestion | MbYesNo) == IdYes;
}

namespace {

// Question, and any value outside the four listed, falls through to MbIconQuestion.
int iconType(Interaction::Icon icon)
{
  switch (icon) {
  case Interaction::Icon::Stop: return MbIconStop;
  case Interaction::Icon::Exclamation: return MbIconExclamation;
  case Interaction::Icon::Information: return MbIconInformation;
  case Interaction::Icon::Question: break;
  }
  return MbIconQuestion;
}

} // namespace

bool QtInteraction::askYesNoDefaultNo(const QString &text, const QString &caption, Icon icon)
{
  // MbDefButton2 makes No the default button, so a stray Enter answers no.
  return TEXTBOX(m_owner, caption, text, iconType(icon) | MbYesNo | MbDefButton2) == IdYes;
}

bool QtInteraction::askYesNoWithIcon(const QString &text, const QString &caption, Icon icon)
{
  return TEXTBOX(m_owner, caption, text, iconType(icon) | MbYesNo) == IdYes;
}

Interaction::Answer QtInteraction::askYesNoCancel(const QString &text, const QString &caption)
{
  // Any id other than yes or no, for instance from closing the box, is taken as Cancel.
  switch (TEXTBOX(m_owner, caption, text, MbIconQuestion | MbYesNoCancel)) {
  case IdYes: return Answer::Yes;
  case IdNo: return Answer::No;
  default: return Answer::Cancel;
  }
}

Interaction::ChangedOnDisk QtInteraction::askChangedOnDisk(const QString &text, const QString &caption)
{
  // Built by hand rather than through TEXTBOX because the three buttons need their own labels.
  QMessageBox box(m_owner);
  box.setWindowTitle(caption);
  box.setWindowIcon(VSKTOD());
  box.setIcon(QMessageBox::Warning);
  setMessageText(box, text);
  // Paired with takeDownAnswered after exec, around the box's time on screen.
  noteWhereShown(box);
  QPushButton *over = box.addButton(QStringLiteral("&Üzerine Yaz"), QMessageBox::YesRole);
  QPushButton *discard = box.addButton(QStringLiteral("&Benimkileri At"), QMessageBox::NoRole);
  QPushButton *cancel = box.addButton(QStringLiteral("&İptal"), QMessageBox::RejectRole);
  // A stray Enter must neither throw work away nor overwrite someone's.
  box.setDefaultButton(cancel);
  // Escape also picks cancel.
  box.setEscapeButton(cancel);
  box.exec();
  takeDownAnswered(box);
  // The clicked button is compared by pointer; no click or an unknown button ends as Cancel.
  if (box.clickedButton() == over)
    return ChangedOnDisk::WriteOver;
  if (box.clickedButton() == discard)
    return ChangedOnDisk::DiscardMine;
  return ChangedOnDisk::Cancel;
}

void QtInteraction::showPleaseWait() { AALERT(m_owner); }
void QtInteraction::closePleaseWait() { destroyPleaseWait(); }
void QtInteraction::errorBeep() { ERRBEEP(); }
void QtInteraction::doneBeep() { DONEBEEP(); }

void QtInteraction::statusMessage(const QString &text)
{
  if (!m_owner)
    return;
  // window() gives the owner's top-level window, so a child widget as owner still reaches the main
  // window's status bar.
  if (auto *main = qobject_cast<QMainWindow *>(m_owner->window()))
    main->statusBar()->showMessage(text);
}

std::optional<ReportParameters> QtInteraction::askReportParameters(RationProblem &problem)
{
  GRPARMGIR_WIN dialog(m_owner, problem);
  dialog.exec();
  // A RESULT of 0 means the dialog was left without parameters; otherwise its three values are
  // read in the order ReportParameters takes them.
  if (dialog.RESULT() == 0)
    return std::nullopt;
  return ReportParameters{dialog.CHAYSAX(), dialog.CPBIRIX(), dialog.CABIRIX()};
}

int QtInteraction::chooseOne(const QString &caption, const QStringList &items)
{
  ACHOICE dialog(m_owner, caption, items);
  dialog.exec();
  // The dialog's selection is returned as read after exec, whichever way the dialog was closed.
  return int(dialog.NSELECTED());
}

QList<int> QtInteraction::chooseMany(const QString &caption, const QStringList &items,
                                     bool offerSelectAll)
{
  MARKTOPBOT dialog(m_owner, caption, items, offerSelectAll);
  dialog.exec();
  // The list of marked indexes is read after exec, whatever button closed the dialog.
  return dialog.ANSELECTED();
}

QString QtInteraction::askValue(const QString &prompt, const QString &preset)
{
  MBM_WIND dialog(m_owner, prompt, preset);
  dialog.exec();
  // The edit's text is returned as the dialog left it, also when it was cancelled.
  return dialog.CTXTVAL();
}

QString QtInteraction::askNewProblemName()
{
  YENIDOSYAWINDOW dialog(m_owner);
  dialog.exec();
  return dialog.CDOSYA();
}

ColumnOperation QtInteraction::askColumnArithmetic(const QStringList &fieldNames)
{
  COLONMATHS dialog(m_owner, fieldNames);
  dialog.exec();
  // The operator, value and value type are read from the dialog after it closes and packed into
  // one ColumnOperation.
  return ColumnOperation{dialog.COPERAT(), dialog.CVALUEX(), dialog.CVTYPE()};
}

void QtInteraction::showAbout()
{
  VZYRHAKKINDA dialog(m_owner);
  dialog.exec();
}

LogOnAnswer QtInteraction::logOn(const QString &)
{
  // The caption is ignored; a default-constructed answer is returned without showing anything.
  return LogOnAnswer();
}

NamePairing QtInteraction::askNamePairing(const QString &name, const QStringList &candidates)
{
  CB_HSEC dialog(m_owner, name, candidates);
  dialog.exec();
  // RESULT 1 pairs the name with the selected candidate's index, 2 skips it, and any other value
  // (0 included) cancels.
  switch (dialog.RESULT()) {
  case 1:
    return NamePairing::pair(int(dialog.NSELECTED()));
  case 2:
    return NamePairing::skip();
  default:
    return NamePairing::cancel();
  }
}

} // namespace vz
