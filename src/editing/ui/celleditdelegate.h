#pragma once
// The grids' cell editing: the editor of the cell's JQDATACOLUMN, and a
// value that counts only when it was typed (an editor left without a change,
// or with Esc, writes nothing). A value the table refuses keeps the editor
// open with the typed text after Enter, so every Enter shows the refusal
// again; every other way of leaving the cell (Tab, Shift+Tab, a click or
// double click elsewhere, a drag, the focus going to another window) shows
// the refusal once, keeps the cell's value and closes the editor once.
//
// A refusal's message box runs an event loop of its own. It never opens
// inside a focus change: an edit whose editor loses the focus ends once that
// change is over, and one whose focus goes to a menu goes on (the menu's
// commands act on the open editor).
#include "controls/jqdatacolumndelegate.h"
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

class QFocusEvent;

namespace vz {

class CellEditDelegate : public JqDataColumnDelegate {
  Q_OBJECT
public:
  explicit CellEditDelegate(QObject *parent = nullptr);
  ~CellEditDelegate() override;

  // The editor open now, or null.
  QWidget *openEditor() const { return m_editorCell.isValid() ? m_editor.data() : nullptr; }

  // True when the focus an edit box loses goes to a menu on its way open
  // (from the menu bar, a menu key or a context menu).
  static bool focusGoesToMenu(const QFocusEvent *event);

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
  void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
  bool eventFilter(QObject *object, QEvent *event) override;

private:
  // Commits `editor`; false when the table refused the value (its message
  // was shown). `gone` tells whether the commit took the editor away.
  bool commit(QWidget *editor, bool *gone);
  // Closes `editor` when it is still this delegate's open editor.
  void close(QWidget *editor, EndEditHint hint);

  // Whether `editor` is the open editor and its cell is still there: the
  // view disowns an editor whose cell went (its model destroyed, say) before
  // it gets round to closing it, and must not be asked to close it then.
  bool stillEdits(QWidget *editor) const;

  mutable QPointer<QWidget> m_editor;
  mutable QPersistentModelIndex m_editorCell;
  mutable bool m_refused = false;
  // A commit (and its refusal's message) is under way: the editor stays as
  // it is, and whatever closes it meanwhile waits until the commit is over.
  mutable bool m_committing = false;
  mutable QList<QPointer<QWidget>> m_closedWhileCommitting;
};

} // namespace vz
