#pragma once
// For the tests that drive the editing windows on screen (offscreen): a main
// window around a workspace, and typing into a grid cell as a user types.
// Header only: the support library itself does not link the widgets.
#include "editing/ui/oabs_browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QSize>
#include <QTest>

namespace vz::test {

// The windows under test need a shown, active main window to open in.
struct WorkspaceShell {
  QMainWindow main;
  QMdiArea *area = new QMdiArea;
  explicit WorkspaceShell(const QSize &size)
  {
    main.setCentralWidget(area);
    main.resize(size);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
  }
};

// Types into the cell through the grid's own editor and ends with `endKey`.
inline void typeInto(OABS_BROWSER *grid, int row, int col, const QString &text, int endKey = Qt::Key_Return)
{
  const QModelIndex idx = grid->model()->index(row, col);
  grid->setCurrentIndex(idx);
  grid->edit(idx);
  auto *editor = qobject_cast<QLineEdit *>(grid->openEditor());
  QVERIFY(editor);
  // As typed: the editor's text replaced and marked modified.
  editor->setText(text);
  editor->setModified(true);
  QTest::keyClick(editor, Qt::Key(endKey));
  QCoreApplication::processEvents();  // Enter commits through a queued call
}

// The ways a user leaves a cell being edited (or, for Enter, tries to).
enum class LeaveBy { Enter, Tab, Backtab, Click, DoubleClick, Drag, FocusLoss, Escape, Arrow };
constexpr int LeaveByCount = 9;

inline const char *leaveByName(LeaveBy way)
{
  static const char *const names[] = {"Enter", "Tab", "Shift+Tab", "a click elsewhere", "a double click elsewhere",
                                      "a drag", "the focus lost", "Escape", "an arrow key"};
  return names[int(way)];
}

// Leaves the value being typed by `way`, as real input to whatever has the
// focus. The mouse goes to `there` on `surface` (a grid's viewport, say);
// for the focus lost, `otherWindow` (another program's) takes the
// activation and gives it up again: the caller's window gets it back as a
// window manager gives it.
inline void leaveCell(LeaveBy way, QWidget *surface, const QPoint &there, QWidget *otherWindow)
{
  QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : surface;
  switch (way) {
  case LeaveBy::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
  case LeaveBy::Tab: QTest::keyClick(focus, Qt::Key_Tab); break;
  case LeaveBy::Backtab: QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier); break;
  case LeaveBy::Click: QTest::mouseClick(surface, Qt::LeftButton, {}, there); break;
  case LeaveBy::DoubleClick: QTest::mouseDClick(surface, Qt::LeftButton, {}, there); break;
  case LeaveBy::Drag:
    QTest::mousePress(surface, Qt::LeftButton, {}, there);
    QTest::mouseMove(surface, there + QPoint(40, 25));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, there + QPoint(40, 25));
    break;
  case LeaveBy::FocusLoss:
    otherWindow->show();
    QApplication::setActiveWindow(otherWindow);
    QCoreApplication::processEvents();
    otherWindow->hide();
    break;
  case LeaveBy::Escape: QTest::keyClick(focus, Qt::Key_Escape); break;
  case LeaveBy::Arrow: QTest::keyClick(focus, Qt::Key_Down); break;
  }
}

// The centre of a grid's cell, scrolled into view.
inline QPoint cellCentre(QTableView *grid, const QModelIndex &index)
{
  grid->scrollTo(index);
  return grid->visualRect(index).center();
}

} // namespace vz::test
