#include "celleditdelegate.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <utility>

namespace vz {

CellEditDelegate::CellEditDelegate(QObject *parent) : JqDataColumnDelegate(parent) {}

CellEditDelegate::~CellEditDelegate()
{
  for (const QPointer<QWidget> &editor : std::as_const(m_closedWhileCommitting))
    if (editor)
      editor->deleteLater();
}

bool CellEditDelegate::focusGoesToMenu(const QFocusEvent *event)
{
  // Moving from one open menu to the next takes the focus with no reason
  // given: any focus change while a menu is open belongs to the menus.
  return event->reason() == Qt::MenuBarFocusReason || event->reason() == Qt::PopupFocusReason
         || QApplication::activePopupWidget();
}

QWidget *CellEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
  QWidget *editor = JqDataColumnDelegate::createEditor(parent, option, index);
  if (auto *edit = qobject_cast<QLineEdit *>(editor))
    edit->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
  m_editor = editor;
  m_editorCell = index;
  return editor;
}

bool CellEditDelegate::stillEdits(QWidget *editor) const
{
  return editor && editor == m_editor && m_editorCell.isValid();
}

void CellEditDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
  if (m_editor == editor)
    m_editor.clear();
  if (m_committing) {
    // Whoever commits still holds the editor (the view puts its event
    // filter back on it): deleted here, it would go inside the message's
    // event loop, under their feet.
    editor->hide();
    m_closedWhileCommitting.append(editor);
    return;
  }
  JqDataColumnDelegate::destroyEditor(editor, index);
}

void CellEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
  auto *edit = qobject_cast<QLineEdit *>(editor);
  if (!edit) {
    JqDataColumnDelegate::setModelData(editor, model, index);
    return;
  }
  // A commit asked for again while the first one's message is up (the view
  // moving on, a command ending the edits) is that same commit.
  if (m_committing)
    return;
  m_refused = false;
  if (!edit->isModified())
    return;
  edit->setModified(false);  // a second commit of the same editor writes nothing
  const QPointer<QLineEdit> guard(edit);
  m_committing = true;
  const bool stored = model->setData(index, edit->text(), Qt::EditRole);
  m_committing = false;
  if (!stored) {
    // Refused with a message: the text stays to be mended.
    m_refused = true;
    if (guard && m_editor == editor)
      edit->setModified(true);
  }
  for (const QPointer<QWidget> &closed : std::exchange(m_closedWhileCommitting, {}))
    if (closed)
      closed->deleteLater();
}

bool CellEditDelegate::commit(QWidget *editor, bool *gone)
{
  const QPointer<QWidget> guard(editor);
  m_refused = false;
  emit commitData(editor);
  // The commit may have removed the row, and the editor with it.
  *gone = !guard || !stillEdits(guard);
  return !m_refused;
}

void CellEditDelegate::close(QWidget *editor, EndEditHint hint)
{
  if (stillEdits(editor))
    emit closeEditor(editor, hint);
}

bool CellEditDelegate::eventFilter(QObject *object, QEvent *event)
{
  auto *edit = qobject_cast<QLineEdit *>(object);
  if (!edit || edit != m_editor)
    return JqDataColumnDelegate::eventFilter(object, event);
  switch (event->type()) {
  case QEvent::FocusOut: {
    // A refusal's message box takes the focus from the editor: that must
    // not close it behind the user's back.
    if (m_committing)
      return true;
    // Opening a menu keeps the edit going: the menu's commands (cut,
    // paste...) act on the open editor.
    if (focusGoesToMenu(static_cast<QFocusEvent *>(event)))
      return true;
    // The focus went elsewhere (another window, another pane): the edit
    // ends once that change is over, not inside it. A commit under way by
    // then (the view moving on to the cell clicked) ends it itself.
    const QPointer<QLineEdit> left(edit);
    QTimer::singleShot(0, this, [this, left] {
      if (!stillEdits(left) || left->hasFocus() || m_committing)
        return;
      bool gone = false;
      commit(left, &gone);
      if (!gone)
        close(left, NoHint);
    });
    return false;
  }
  case QEvent::Hide:
    if (m_committing)
      return true;
    break;
  case QEvent::KeyPress: {
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
      break;
    bool gone = false;
    const bool stored = commit(edit, &gone);
    if (gone)
      return true;
    if (enter) {
      if (stored)
        close(edit, SubmitModelCache);
      else
        edit->setFocus();
      return true;
    }
    // Tab and Shift+Tab go on to the next cell's editor only with a value
    // stored; a refused one is dropped where it was typed.
    close(edit, !stored ? NoHint : key == Qt::Key_Tab ? EditNextItem : EditPreviousItem);
    return true;
  }
  default:
    break;
  }
  return JqDataColumnDelegate::eventFilter(object, event);
}

} // namespace vz
