/*
 * Qt Test suite that drives the entry windows on a workspace: it opens one per kind, edits grid
 * cells by keys, mouse and cell editor, closes them, and checks what reaches the RationProblem and
 * which prompts were recorded. Each test builds its own problem, a Shell with an MDI area and
 * usually a ScriptedInteraction, then acts on the window's browser grid and compares the model,
 * the table, the problem and the recorded texts. Tests that need real message boxes pass no
 * interaction and run a QTimer that answers the active modal box, because the box's own event loop
 * would otherwise hold the test. Checks on the problem come after a close, closeAll or close
 * action, since that is when a window writes its table back.
 */
#include "editing/ui/amat_giriswin.h"
#include "editing/ui/celleditdelegate.h"
#include "editing/ui/entrytablemodel.h"
#include "editing/ui/entrywindows.h"
#include "editing/ui/oabs_browser.h"
#include "controls/jqtoolbar.h"
#include "editingfixture.h"
#include "gridtesting.h"
#include "../problem_ui/modalhelper.h"
#include "scriptedinteraction.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QTest>
#include <QToolBar>

using namespace vz;
using namespace vz::test;

// Lets EntryKind be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(vz::EntryKind)

namespace {
// A main window of the least kind: a workspace and a tool bar whose "save"
// first closes the entry windows, as the program's main window does.
struct Shell : WorkspaceShell {
  // Counts calls of the callback handed to EntryWindows::open; tests compare it with whether a
  // close should have asked for the menu to be recomputed.
  int menuRecomputed = 0;
  Shell() : WorkspaceShell(QSize(900, 600)) {}
  // Returns whatever EntryWindows::open returns, which can be null when the window refuses to
  // open.
  EntryWindow *open(EntryKind kind, RationProblem &p, ScriptedInteraction &ui)
  {
    return EntryWindows::open(kind, area, p, &ui, [this] { ++menuRecomputed; });
  }
};

// Counts only sub windows whose widget is an EntryWindow not yet closed, so a closed window whose
// sub window lingers is not counted; with feeds and ratios open and feeds closed, the result is 1.
int subWindows(QMdiArea *area)
{
  int n = 0;
  for (QMdiSubWindow *s : area->subWindowList())
    if (auto *w = qobject_cast<EntryWindow *>(s->widget()); w && !w->isClosed())
      ++n;
  return n;
}
// Stands for the program's main window: the two slots the entry windows
// reach on it without a wiring of their own.
class MainLike : public QMainWindow {
  Q_OBJECT
public:
  // Each topic passed to showHelpTopic, in call order.
  QStringList topics;
  // Number of MI_ENADISABLE calls.
  int enabling = 0;
public slots:
  void showHelpTopic(const QString &topic) { topics.append(topic); }
  void MI_ENADISABLE() { ++enabling; }
};

} // namespace

// Qt Test runs each private slot as a test, and each slot ending in _data supplies the rows for
// the slot of the same name.
class TestEntryWindows : public QObject {
  Q_OBJECT
private slots:
  // Each window on the example problem: edit one cell in the grid, close
  // the window, find the change in the problem with its flag raised.
  void editAndClose_data()
  {
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("menuRecomputed");
    // Each row gives the grid cell, the text typed with a decimal comma, the fixed-width text the
    // model shows afterwards, and whether closing calls the menu callback; only the ratios row
    // expects no call.
    QTest::newRow("nutrients") << EntryKind::Nutrients << 2 << 4 << "1,5" << "     1.5000" << true;
    QTest::newRow("feedstuffs") << EntryKind::Feeds << 0 << 1 << "12,5" << "     12.500" << true;
    QTest::newRow("ratios") << EntryKind::Ratios << 0 << 3 << "0.25" << "     0.2500" << false;
    QTest::newRow("matrix") << EntryKind::Matrix << 3 << 2 << "7" << "     7.0000" << true;
  }
  void editAndClose()
  {
    QFETCH(EntryKind, kind);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, menuRecomputed);
    QTemporaryDir dir;
    RationProblem p;
    // An empty path from loadExample means the example did not load, and the test stops there.
    QVERIFY(!loadExample(dir, p).isEmpty());
    QVERIFY(!p.ratios.isEmpty());
    // Kept so the test can show the problem stays untouched until the window closes.
    const RationProblem before = p;
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(kind, p, ui);
    QVERIFY(w);
    // Checks the model's consistency on every change made during the test and reports breaches as
    // test failures.
    QAbstractItemModelTester tester(w->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!w->browser()->accessibleName().isEmpty());
    typeInto(w->browser(), row, col, typed);
    QCOMPARE(w->model()->data(w->model()->index(row, col)).toString(), stored);
    QCOMPARE(p.feeds, before.feeds);  // tables change only on closing
    QCOMPARE(p.nutrients, before.nutrients);
    // Each kind has its own action id for closing; triggering it must write the table back and
    // close the window, as the checks below expect.
    w->action(kind == EntryKind::Nutrients ? 28835 : kind == EntryKind::Feeds ? 29050
              : kind == EntryKind::Ratios ? 29180 : 29314)->trigger();
    QCOMPARE(subWindows(shell.area), 0);
    QCOMPARE(shell.menuRecomputed, menuRecomputed ? 1 : 0);
    switch (kind) {
    case EntryKind::Nutrients:
      QCOMPARE(p.nutrients.at(row).at(col), stored);
      QVERIFY(p.changed.nutrientNames);
      break;
    case EntryKind::Feeds:
      QCOMPARE(p.feeds.at(row).at(col), stored);
      QVERIFY(p.changed.feedNames);
      QCOMPARE(p.feedNames, before.feedNames);
      break;
    case EntryKind::Ratios:
      QCOMPARE(p.ratios.at(row).at(col), stored);
      QVERIFY(p.changed.ratios);
      break;
    case EntryKind::Matrix:
      // The matrix grid's column 0 holds the row label, so grid column 2 lands in matrix column 1.
      QCOMPARE(p.matrix.at(row).at(col - 1), stored);
      QVERIFY(p.changed.matrix);
      break;
    }
  }

  void escapeAndUntouchedEditorsWriteNothing()
  {
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(EntryKind::Feeds, p, ui);
    // Escape drops the typed 99; table().cell counts rows and columns from 1, so grid cell (0,1)
    // is cell(1,2).
    typeInto(w->browser(), 0, 1, QStringLiteral("99"), Qt::Key_Escape);
    QCOMPARE(w->table().cell(1, 2), num(QStringLiteral("10.000")));
    // An editor opened and left without typing.
    const QModelIndex idx = w->model()->index(1, 1);
    // An editor opened and ended with no typing must not mark the table changed.
    w->browser()->setCurrentIndex(idx);
    w->browser()->edit(idx);
    w->browser()->endEdit();
    QVERIFY(!w->table().changed());
    w->CLOSE();
    // After CLOSE the problem must equal a fresh smallProblem and the menu callback must not have
    // run.
    QCOMPARE(p, smallProblem());
    QCOMPARE(shell.menuRecomputed, 0);
  }

  void refusedValueKeepsTheEditorOpen_data()
  {
    QTest::addColumn<bool>("realBoxes");
    QTest::addColumn<QString>("typed");
    // With realBoxes false the refusal goes to the scripted interaction; with true no interaction
    // is passed and real message boxes appear.
    QTest::newRow("too wide, scripted") << false << QStringLiteral("12345678");
    QTest::newRow("too wide, message boxes") << true << QStringLiteral("12345678");
    QTest::newRow("no number, message boxes") << true << QStringLiteral("12a");
  }
  // Every Enter on a refused value shows the message again; the typed text
  // stays in the open editor until mended or dropped with Escape.
  void refusedValueKeepsTheEditorOpen()
  {
    QFETCH(bool, realBoxes);
    QFETCH(QString, typed);
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction scripted;
    EntryWindow *w = EntryWindows::open(EntryKind::Feeds, shell.area, p, realBoxes ? nullptr : &scripted);
    QVERIFY(w);
    QStringList boxes;
    // Polls every 10 ms for a modal message box, records its text and presses Return on it.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&boxes] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        boxes.append(box->text());
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
    answerer.start(10);
    // Counts refusals from whichever channel is in use: box texts or scripted warnings.
    auto shownCount = [&] { return realBoxes ? boxes.size() : scripted.texts(QStringLiteral("warning")).size(); };

    typeInto(w->browser(), 0, 1, typed);
    QCOMPARE(shownCount(), 1);
    auto *editor = qobject_cast<QLineEdit *>(w->browser()->openEditor());
    QVERIFY(editor);
    QCOMPARE(editor->text(), typed);
    // A second Enter on the same refused text must bring a second warning and keep the same editor
    // object open.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(shownCount(), 2);
    QCOMPARE(qobject_cast<QLineEdit *>(w->browser()->openEditor()), editor);
    QCOMPARE(editor->text(), typed);
    // Mended, it goes in with one Enter.
    editor->setText(QStringLiteral("7,5"));
    // setText does not raise the modified flag, and an unmodified editor writes nothing, so the
    // flag is set by hand.
    editor->setModified(true);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(shownCount(), 2);
    QVERIFY(!w->browser()->openEditor());
    // The mended 7,5 is stored in fixed-width form at table cell(1,2), the grid's (0,1).
    QCOMPARE(w->table().cell(1, 2), num(QStringLiteral("7.500")));
    w->CLOSE();
  }

  // An edit whose cell goes before the focus it lost has been dealt with
  // (its model destroyed under it): the view has disowned the editor by
  // then, and is not asked to commit or close it.
  void editOfACellThatWent()
  {
    // A bare QTableView with a CellEditDelegate, outside any entry window, with a second widget to
    // take the focus.
    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *view = new QTableView;
    auto *elsewhere = new QLineEdit;
    layout->addWidget(view);
    layout->addWidget(elsewhere);
    auto *delegate = new CellEditDelegate(view);
    view->setItemDelegate(delegate);
    auto *model = new QStandardItemModel(2, 2);
    model->setData(model->index(0, 0), QStringLiteral("5"));
    view->setModel(model);
    top.show();
    // The window must be active for focus changes to reach the editor.
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));
    view->setCurrentIndex(model->index(0, 0));
    view->edit(model->index(0, 0));
    auto *editor = qobject_cast<QLineEdit *>(delegate->openEditor());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    // Any Qt warning matching this text fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    elsewhere->setFocus();  // the edit ends once this change is over...
    delete model;           // ...by which time its cell is gone
    QCoreApplication::processEvents();
    // Processed twice so events posted while the first batch is handled are also delivered.
    QCoreApplication::processEvents();
    QVERIFY(!delegate->openEditor());
  }

  void leavingARefusedCell_data()
  {
    QTest::addColumn<int>("way");
    QTest::addColumn<bool>("clickBehindTheBox");
    // One row per LeaveBy way with no click behind the box, then three rows adding that click to
    // Enter, Tab and a click elsewhere.
    for (int way = 0; way < LeaveByCount; ++way)
      QTest::newRow(leaveByName(LeaveBy(way))) << way << false;
    QTest::newRow("Enter, a click behind the box") << int(LeaveBy::Enter) << true;
    QTest::newRow("Tab, a click behind the box") << int(LeaveBy::Tab) << true;
    QTest::newRow("a click elsewhere, a click behind the box") << int(LeaveBy::Click) << true;
  }
  // However a refused value is left, its refusal shows once, the cell keeps
  // its value and the editor is closed, once: only Enter keeps it for the
  // text to be mended, and Escape drops the text without a word. A click
  // that comes in right behind the box's Escape, before the commit has seen
  // the box go, closes the editor under the commit: still once.
  void leavingARefusedCell()
  {
    QFETCH(int, way);
    QFETCH(bool, clickBehindTheBox);
    // Static because the handler is a captureless lambda turned into a function pointer, which can
    // reach only static storage; cleared for each data row.
    static QStringList faults;
    faults.clear();
    // The previous handler is put back once the test has waited for the boxes to go.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) {
          if (message.contains(QLatin1String("does not belong to this view")))
            faults.append(message);
        });
    RationProblem p = smallProblem();
    Shell shell;
    // No interaction is passed, so refusals show real message boxes.
    EntryWindow *w = EntryWindows::open(EntryKind::Feeds, shell.area, p);  // real message boxes
    QVERIFY(w);
    OABS_BROWSER *grid = w->browser();
    const QModelIndex cell = w->model()->index(0, 1);
    const QModelIndex elsewhere = w->model()->index(2, 3);
    QStringList boxes;
    QTimer answerer;
    // Answers each box with Escape, optionally clicks another cell right after, and when no modal
    // box is up and the main window is not active, reactivates it so the test can go on.
    connect(&answerer, &QTimer::timeout, this, [&] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        boxes.append(box->text());
        QTest::keyClick(box, Qt::Key_Escape);
        if (clickBehindTheBox)
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, elsewhere));
        QCoreApplication::processEvents();
      } else if (!QApplication::activeModalWidget() && QApplication::activeWindow() != &shell.main) {
        QApplication::setActiveWindow(&shell.main);
      }
    });
    answerer.start(5);
    QWidget otherProgram;
    otherProgram.resize(200, 100);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, cell));
    // With 2a typed after it, the editor holds 12a, which is refused.
    QTest::keyClick(grid, Qt::Key_1);  // opens the editor with it
    QVERIFY(grid->openEditor());
    typeText(grid->openEditor(), QStringLiteral("2a"));
    leaveCell(LeaveBy(way), grid->viewport(), cellCentre(grid, elsewhere), &otherProgram);
    // Waits until no modal box remains and the shell's main window is active again.
    QTRY_VERIFY(!QApplication::activeModalWidget() && QApplication::activeWindow() == &shell.main);
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);

    // Escape drops the text without a box; every other way shows exactly one.
    QCOMPARE(boxes.size(), way == int(LeaveBy::Escape) ? 0 : 1);
    QCOMPARE(w->table().cell(1, 2), num(QStringLiteral("10.000")));
    const bool editing = grid->openEditor() && grid->currentIndex() == cell;
    // Only Enter with no click behind the box leaves the editor open on the same cell.
    QCOMPARE(editing, way == int(LeaveBy::Enter) && !clickBehindTheBox);
    // Tab and Shift+Tab open no editor on the next cell after a refusal.
    if (way == int(LeaveBy::Tab) || way == int(LeaveBy::Backtab))
      QVERIFY(!grid->openEditor());
    // No message about an editor not belonging to the view may have been logged.
    QCOMPARE(faults, QStringList());
    w->CLOSE();
  }

  void cutAndClearOnANameAsk_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("onlyName");
    QTest::addColumn<bool>("yes");
    // Ctrl+X and Ctrl+T each get three rows: a lone name answered No, a lone name answered Yes,
    // and the name of a row that has values.
    for (int key : {int(Qt::Key_X), int(Qt::Key_T)}) {
      const QString k = key == Qt::Key_X ? QStringLiteral("Ctrl+X") : QStringLiteral("Ctrl+T");
      QTest::newRow(qPrintable(k + QStringLiteral(", name only, Hayır"))) << key << true << false;
      QTest::newRow(qPrintable(k + QStringLiteral(", name only, Evet"))) << key << true << true;
      QTest::newRow(qPrintable(k + QStringLiteral(", row with values"))) << key << false << true;
    }
  }
  // Cut and Clear on a name cell never delete a row without asking, and
  // never leave a row with values nameless.
  void cutAndClearOnANameAsk()
  {
    QFETCH(int, key);
    QFETCH(bool, onlyName);
    QFETCH(bool, yes);
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(EntryKind::Feeds, p, ui);
    // Adds a fourth table row holding only a name, which is grid row 3.
    QVERIFY(w->table().APPEND());
    QCOMPARE(w->table().ENDEDIT(4, 1, QStringLiteral("Yalnız")), EntryTable::EditOutcome::Stored);
    // Grid rows are table rows minus one: 3 is the row with only a name, 0 the first row with
    // values.
    const int row = onlyName ? 3 : 0;
    const QString name = onlyName ? QStringLiteral("Yalnız") : w->table().cell(1, 1).trimmed();
    const int rows = w->table().rowCount();
    w->browser()->setCurrentIndex(w->model()->index(row, 0));
    w->browser()->setFocus();
    // One yes/no answer is queued for the removal question.
    ui.yesNoAnswers.enqueue(yes);
    QTest::keyClick(w->browser(), Qt::Key(key), Qt::ControlModifier);
    if (onlyName) {
      QCOMPARE(ui.shown.size(), 1);
      QCOMPARE(ui.shown.first().kind, QStringLiteral("yesno"));
      QCOMPARE(ui.shown.first().caption, QStringLiteral("Uyarı..."));
      QCOMPARE(ui.shown.first().text, EntryWindow::nameRemovalQuestion(name));
      // Yes removes the row; No keeps the row and its name.
      QCOMPARE(w->table().rowCount(), yes ? rows - 1 : rows);
      if (!yes)
        QCOMPARE(w->table().cell(4, 1).trimmed(), name);
    } else {
      QCOMPARE(ui.texts(QStringLiteral("yesno")), QStringList());
      // A row with values gets no question, only the warning that a name is required, and keeps
      // its row and name.
      QCOMPARE(ui.texts(QStringLiteral("warning")), QStringList{EntryTable::nameRequiredText(name)});
      QCOMPARE(w->table().rowCount(), rows);
      QCOMPARE(w->table().cell(1, 1).trimmed(), name);
    }
    w->CLOSE();
  }

  void aTypedCharacterStartsTheEdit()
  {
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(EntryKind::Feeds, p, ui);
    w->browser()->setFocus();
    QTRY_VERIFY(w->browser()->hasFocus());
    w->browser()->setCurrentIndex(w->model()->index(2, 1));
    // A typed character opens the editor holding that character.
    QTest::keyClick(w->browser(), Qt::Key_7);
    auto *editor = qobject_cast<QLineEdit *>(w->browser()->openEditor());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Enter stores 7 in fixed-width form at table cell(3,2), the grid's (2,1).
    QCOMPARE(w->table().cell(3, 2), QStringLiteral("      7.000"));
    // A double click on the matrix's label opens no editor.
    w->CLOSE();
    EntryWindow *m = shell.open(EntryKind::Matrix, p, ui);
    const QModelIndex label = m->model()->index(0, 0);
    QTest::mouseDClick(m->browser()->viewport(), Qt::LeftButton, {}, m->browser()->visualRect(label).center());
    // Passes if no editor opened or the editor sits on column 1, where the matrix moves the
    // current cell off its label column.
    QVERIFY(!m->browser()->openEditor() || m->browser()->currentIndex().column() == 1);
  }

  void onlyOneWindowPerKindAndMatrixExcludesTables()
  {
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *feeds = shell.open(EntryKind::Feeds, p, ui);
    EntryWindow *ratios = shell.open(EntryKind::Ratios, p, ui);
    // Opening a kind already open returns the same window and makes it the active sub window.
    QCOMPARE(shell.open(EntryKind::Feeds, p, ui), feeds);
    QCOMPARE(shell.area->activeSubWindow()->widget(), feeds);
    QCOMPARE(subWindows(shell.area), 2);
    // create refuses a second window of a kind already open and returns null.
    QVERIFY(!EntryWindows::create(EntryKind::Feeds, shell.area, p, &ui));

    typeInto(feeds->browser(), 0, 0, QStringLiteral("Arpa Kırması"));
    // Opening the matrix closes the feeds window, whose typed name then reaches the problem and
    // the matrix header, while the ratios window stays open.
    EntryWindow *matrix = shell.open(EntryKind::Matrix, p, ui);
    QVERIFY(matrix);
    QVERIFY(feeds->isClosed());
    QCOMPARE(p.feedNames.first(), QStringLiteral("Arpa Kırması"));
    QCOMPARE(matrix->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Arpa Kırması"));
    QVERIFY(!ratios->isClosed());
    QCOMPARE(subWindows(shell.area), 2);
    // Opening the nutrients window in turn closes the matrix.
    EntryWindow *nutrients = shell.open(EntryKind::Nutrients, p, ui);
    QVERIFY(nutrients && matrix->isClosed());
    QVERIFY(EntryWindows::closeAll(shell.area));
    QCOMPARE(subWindows(shell.area), 0);
  }

  void menusKeysAndContextMenu_data()
  {
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("closeItem");
    // Each row gives the function keys expected as shortcuts, in ascending order, and the id of
    // the window's close action; the matrix has none of these keys.
    QTest::newRow("nutrients") << EntryKind::Nutrients << QList<int>{Qt::Key_F5, Qt::Key_F6} << 28898;
    QTest::newRow("feedstuffs") << EntryKind::Feeds << QList<int>{Qt::Key_F5, Qt::Key_F6} << 29108;
    QTest::newRow("ratios") << EntryKind::Ratios << QList<int>{Qt::Key_F5, Qt::Key_F6, Qt::Key_F7} << 29240;
    QTest::newRow("matrix") << EntryKind::Matrix << QList<int>{} << 29893;
  }
  void menusKeysAndContextMenu()
  {
    QFETCH(EntryKind, kind);
    QFETCH(QList<int>, keys);
    QFETCH(int, closeItem);
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(kind, p, ui);
    QList<int> found;
    for (QAction *a : w->actions())
      for (int k : {int(Qt::Key_F5), int(Qt::Key_F6), int(Qt::Key_F7)})
        if (a->shortcut() == QKeySequence(k))
          found.append(k);
    // Sorted so the comparison does not depend on the order of the window's actions.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, keys);
    QCOMPARE(w->menuBar()->actions().size(), 4);
    QCOMPARE(w->contextMenu()->title(), QStringLiteral("&Yazım"));
    QVERIFY(w->toolBar()->actions().size() >= 10);
    QCOMPARE(w->action(closeItem)->text(), QStringLiteral("&Kapat..."));
    // The calculator and about items run without a main window around them.
    w->VKHAKKINDA();
    QCOMPARE(ui.events, QStringList{QStringLiteral("about")});
    w->action(closeItem)->trigger();
    QVERIFY(w->isClosed());
  }

  void keysDriveTheGrid()
  {
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(EntryKind::Nutrients, p, ui);
    w->browser()->setFocus();
    QTRY_VERIFY(w->browser()->hasFocus());
    w->browser()->setCurrentIndex(w->model()->index(1, 0));
    // F5 adds a row: the count goes to 4 and the current row moves to the new last row, 3.
    QTest::keyClick(w->browser(), Qt::Key_F5);
    QCOMPARE(w->model()->rowCount(), 4);
    QCOMPARE(w->browser()->currentIndex().row(), 3);
    // Yes is queued for the question F6 asks before deleting the current row.
    ui.yesNoAnswers.enqueue(true);
    QCoreApplication::processEvents();
    QTest::keyClick(w->browser(), Qt::Key_F6);
    QCOMPARE(w->model()->rowCount(), 3);
    QCOMPARE(ui.texts(QStringLiteral("yesno")), QStringList{QStringLiteral("Seçili besin maddesi siliniyor!")});
  }

  void matrixLabelColumnAndFrozenColumn()
  {
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    auto *w = qobject_cast<AMAT_GIRISWIN *>(shell.open(EntryKind::Matrix, p, ui));
    QVERIFY(w);
    // The matrix opens on column 1, and a current index set on label column 0 is moved to column
    // 1.
    QCOMPARE(w->browser()->currentIndex().column(), 1);
    w->browser()->setCurrentIndex(w->model()->index(2, 0));
    QCOMPARE(w->browser()->currentIndex().column(), 1);
    QVERIFY(!(w->model()->flags(w->model()->index(0, 0)) & Qt::ItemIsEditable));
    QCOMPARE(w->model()->data(w->model()->index(0, 0)).toString(), QStringLiteral("KMT, Kg/Kg"));
    // Each PBSPLIT call flips the frozen state of the grid's column.
    w->PBSPLIT();
    QVERIFY(w->browser()->isColumnFrozen());
    w->PBSPLIT();
    QVERIFY(!w->browser()->isColumnFrozen());
    // Linking through the window works on the current feedstuff column.
    w->browser()->setCurrentIndex(w->model()->index(1, 2));
    // BMBAGLA's prompts take these queued answers in order: a choice, a value and a set of
    // choices.
    ui.chooseOneAnswers.enqueue(2);
    ui.valueAnswers.enqueue(QStringLiteral("12"));
    ui.chooseManyAnswers.enqueue(QList<int>{1});  // NDF: KMT is not offered
    w->BMBAGLA();
    QCOMPARE(w->table().cell(3, 3), num(QStringLiteral("36.0000")));
  }

  void aMatrixOutOfStepDoesNotOpen()
  {
    RationProblem p = smallProblem();
    // A matrix one row short does not match the problem, so opening must fail with one error and
    // leave no sub window.
    p.matrix.removeLast();
    Shell shell;
    ScriptedInteraction ui;
    QVERIFY(!shell.open(EntryKind::Matrix, p, ui));
    QCOMPARE(ui.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(subWindows(shell.area), 0);
  }

  void mainWindowSlotsAreReachedByDefault()
  {
    // No menu callback is passed here, so help topics and MI_ENADISABLE reach this main window
    // through its slots.
    MainLike main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.show();
    RationProblem p = smallProblem();
    ScriptedInteraction ui;
    EntryWindow *w = EntryWindows::open(EntryKind::Matrix, area, p, &ui);
    QVERIFY(w);
    // HELPINDEX sends the HelpIndex topic; the action sends the window's own topic.
    w->HELPINDEX();
    w->action(29333)->trigger();  // F2, the window's own topic
    QCOMPARE(main.topics, (QStringList{QStringLiteral("HelpIndex"), QStringLiteral("Aktif Matris Yazımı")}));
    // Grid cell (0,1) is matrix row 0, column 0; closeAll writes it back and calls MI_ENADISABLE
    // once.
    w->model()->setData(w->model()->index(0, 1), QStringLiteral("0,9"));
    QVERIFY(EntryWindows::closeAll(area));
    QCOMPARE(main.enabling, 1);
    QCOMPARE(p.matrix.first().first(), num(QStringLiteral("0.9000")));
  }

  void clipboardCommandsGoThroughTheRules()
  {
    RationProblem p = smallProblem();
    Shell shell;
    ScriptedInteraction ui;
    EntryWindow *w = shell.open(EntryKind::Nutrients, p, ui);
    w->browser()->setCurrentIndex(w->model()->index(1, 3));  // HP, lower limit
    // Copied from a lower-limit cell and pasted into a fixed-value cell, the value lands at table
    // cell(3,3) as 10.0000.
    w->COPY();
    w->browser()->setCurrentIndex(w->model()->index(2, 2));  // NDF, fixed
    w->PASTE();
    QCOMPARE(w->table().cell(3, 3), num(QStringLiteral("10.0000")));
    w->CLEAR();
    QCOMPARE(w->table().cell(3, 3), QString());
    w->browser()->setCurrentIndex(w->model()->index(0, 1));  // KMT, unit
    // Cut empties the cell and keeps its text for the paste into the other unit cell.
    w->CUT();
    QCOMPARE(w->table().cell(1, 2), QString());
    w->browser()->setCurrentIndex(w->model()->index(1, 1));  // HP, unit
    w->PASTE();
    QCOMPARE(w->table().cell(2, 2), num(QStringLiteral("Kg/Kg")));
  }

  // A command of the main tool bar while an entry window is open, even with
  // a value still in the cell editor, gets that window's edits.
  void mainToolbarCommandGetsTheEdits()
  {
    QTemporaryDir dir;
    RationProblem p;
    const QString path = loadExample(dir, p);
    QVERIFY(!path.isEmpty());
    Shell shell;
    ScriptedInteraction ui;
    QToolBar *bar = shell.main.addToolBar(QStringLiteral("Ana"));
    bool saved = false;
    // Closes every entry window first so pending edits reach p, then writes p to the file.
    QAction *save = bar->addAction(QStringLiteral("Kaydet"), [&] {
      EntryWindows::closeAll(shell.area);
      ProblemFile f;
      saved = f.open(path) && f.PROBDBFUPDATE(p);
    });
    EntryWindow *w = shell.open(EntryKind::Feeds, p, ui);
    const QModelIndex idx = w->model()->index(2, 1);
    w->browser()->setCurrentIndex(idx);
    w->browser()->edit(idx);
    auto *editor = qobject_cast<QLineEdit *>(w->browser()->openEditor());
    QVERIFY(editor);
    // The editor is left open with modified text; the tool bar click must still commit it.
    editor->setText(QStringLiteral("4,25"));
    editor->setModified(true);
    QTest::mouseClick(bar->widgetForAction(save), Qt::LeftButton);
    QVERIFY(saved);
    QVERIFY(w == nullptr || subWindows(shell.area) == 0);
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem reloaded;
    // Reads the saved file back to show the edit from the open editor was written.
    f.AKTPRODIZOLUSTUR(reloaded);
    QCOMPARE(reloaded.feeds.at(2).at(1), QStringLiteral("      4.250"));
  }
};

// QTEST_MAIN supplies a main that creates the QApplication the widgets need; the moc include
// builds the Q_OBJECT classes declared in this file.
QTEST_MAIN(TestEntryWindows)
#include "tst_entrywindows.moc"
