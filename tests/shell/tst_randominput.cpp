// The main window under random but plausible input: menu letters, Ctrl
// shortcuts, F1-F7, Enter, Escape, Tab, arrows, digits, letters, Turkish
// letters and clicks, on a copy of the example problem with the real
// dialogs and message boxes, every one of them answered. It passes when
// nothing crashes or asserts and the problem file still loads. The seed is
// fixed and printed; VZ_RANDOM_SEED runs or replays another.
//
// The second case steers the same kind of input to where faults hid: text
// no cell takes, typed into every child window's grid (and the reference
// matrix's form) and left every way a user leaves a cell, each refusal box
// closed as a user closes it, then every menu letter of every window.
#include "../editing/referencefixture.h"
#include "gridtesting.h"
#include "shellfixture.h"
#include "editing/ui/entrywindow.h"
#include "editing/ui/kw_manwin.h"
#include "editing/ui/mmat_browser.h"
#include "editing/ui/oabs_browser.h"
#include "controls/jqsle.h"
#include "editing/ui/stddatawindow.h"
#include "shell/ui/logondialog.h"
#include "shell/userstable.h"
#include "shell/ui/padwin.h"
#include "shell/ui/qtfilecommanddialogs.h"
#include "shell/ui/shellinteraction.h"
#include "shell/ui/standardshellwindow.h"

#include <QApplication>
#include <QScreen>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QSet>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <utility>

using namespace vz;
using namespace vz::test;

namespace {

QStringList g_ambiguous;
// Qt's own words for an editor closed twice, or closed by a delegate that
// is gone: each is a use of freed memory a moment away.
QStringList g_editorFaults;
QtMessageHandler g_previous = nullptr;
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
  // The offscreen platform's word on every menu it opens, thousands of
  // times a run, would hide the summary.
  if (message.startsWith(QLatin1String("This plugin does not support")))
    return;
  if (message.contains(QLatin1String("Ambiguous shortcut")))
    g_ambiguous.append(message);
  for (const char *fault : {"does not belong to this view", "Cannot filter events for objects in a different thread"})
    if (message.contains(QLatin1String(fault)))
      g_editorFaults.append(message);
  if (g_previous)
    g_previous(type, context, message);
}

void installCollector()
{
  g_ambiguous.clear();
  g_editorFaults.clear();
  if (const QtMessageHandler before = qInstallMessageHandler(collect); before != collect)
    g_previous = before;
}

// Where a user's key goes now: an open menu, a dialog, or the focus.
QWidget *keyTarget(QWidget *main)
{
  if (QWidget *popup = QApplication::activePopupWidget())
    return popup;
  if (QWidget *modal = QApplication::activeModalWidget())
    return modal->focusWidget() ? modal->focusWidget() : modal;
  if (QWidget *focus = QApplication::focusWidget())
    return focus;
  return main;
}

// How a run answers the program's modal dialogs.
enum class Answers {
  AnyButton,    // any button of a message box, Escape elsewhere
  AsInTheField, // message boxes closed with Escape (now and then Enter), the log-on given
};

// A copy of the example problem in a scratch program folder, open in the
// real main window with the real dialogs. A timer answers every modal
// dialog, drawing its random answers from `random`. Answered as in the
// field, the folder also holds a small reference matrix and the users table
// its log-on reads, and the timer gives the activation back to the main
// window when the last dialog closes, as a window manager does.
class Session {
public:
  Session(QRandomGenerator &random, Answers answers) : m_random(random), m_answers(answers) {}

  // QVERIFY inside: the caller checks QTest::currentTestFailed().
  void start()
  {
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    example = m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.RVD");
    QVERIFY(QFile::copy(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD"), example));
    QFile::setPermissions(example, QFile::permissions(example) | QFileDevice::WriteOwner);
    if (m_answers == Answers::AsInTheField) {
      QVERIFY(writeReference(m_dir.path()));
      QCOMPARE(UsersTable(m_dir.path()).ensure(), UsersTable::State::Ready);
    }
    closeSessionProblem();
    AppSession::instance().setProgramDir(m_dir.path());
    // No desktop calculator is started from a test.
    writeSetting(QStringLiteral("VKcalc"), QStringLiteral("/bin/true"));
    QApplication::clipboard()->clear();

    window = new STANDARDSHELLWINDOW(m_ui, m_dialogs, StartupSettings());
    m_ui.setOwner(window);
    m_dialogs.setOwner(window);
    // Sized and placed as the program does it: well inside the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->resize(screen.width() * 4 / 5, screen.height() * 4 / 5);
    window->move(screen.topLeft() + QPoint(screen.width() / 10, screen.height() / 10));
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(window->DOOPENFILE(example));
    QObject::connect(&m_answerer, &QTimer::timeout, &m_answerer, [this] { answer(); });
    QObject::connect(&m_nestedAnswerer, &QTimer::timeout, &m_nestedAnswerer, [this] { answer(); });
    m_answerer.start(m_answers == Answers::AnyButton ? 15 : 5);
  }

  ~Session() { leave(); }

  // Leaves without the exit questions; the problem file must still load.
  void finish()
  {
    leave();
    ProblemFile file;
    QVERIFY(file.open(example));
    RationProblem reloaded;
    file.AKTPRODIZOLUSTUR(reloaded);
    file.close();
    QVERIFY(!reloaded.feeds.isEmpty() || !reloaded.nutrients.isEmpty() || reloaded.matrix.isEmpty());
  }

  // Until no dialog is up and the main window has the activation back.
  void settle()
  {
    QElapsedTimer waited;
    waited.start();
    do {
      QTest::qWait(2);
    } while ((QApplication::activeModalWidget() || QApplication::activeWindow() != window) && waited.elapsed() < 5000);
  }

  QString seenDialogs() const { return QStringList(m_seenModal.values()).join(QStringLiteral(", ")); }

  STANDARDSHELLWINDOW *window = nullptr;
  QString example;
  // What the user does at once after closing a message box (input that
  // comes in behind the Escape).
  std::function<void()> goOn;
  int answered = 0;
  QStringList boxTexts;  // every message box's text, in order

private:
  void leave()
  {
    if (window) {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w))
          menu->close();
      for (PADWIN *pad : window->findChildren<PADWIN *>())
        pad->LCHANGE(false);
      closeSessionProblem();
      // A value still in a cell editor is committed as the window goes; its
      // message is answered too.
      delete std::exchange(window, nullptr);
    }
    m_answerer.stop();
    m_nestedAnswerer.stop();
  }

  void answer()
  {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal) {
      m_lastModal.clear();
      // A window manager activates the main window again once the last box
      // has gone; the help window may have taken the activation too.
      if (m_answers == Answers::AsInTheField && window && !QApplication::activePopupWidget()
          && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
      return;
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    auto *logOn = qobject_cast<LOGONDIALOG *>(modal);
    if (modal == m_lastModal && !(logOn && logOn->isChecking())) {
      if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
      else
        modal->close();
    } else if (logOn && m_answers == Answers::AsInTheField) {
      if (logOn->isChecking())
        return;
      logOn->nameEdit()->setText(UsersTable::defaultUser());
      logOn->passwordEdit()->setText(UsersTable::defaultPassword());
      QTest::keyClick(logOn->passwordEdit(), Qt::Key_Return);
    } else if (box && box->windowTitle() != QLatin1String("Çıkış") && !box->buttons().isEmpty()
               && m_answers == Answers::AnyButton) {
      // Any answer a user may give, but leaving the program.
      const QList<QAbstractButton *> buttons = box->buttons();
      buttons.at(m_random.bounded(buttons.size()))->click();
    } else {
      if (box)
        boxTexts.append(box->text());
      // Mostly Escape, as a user leaves a box; now and then Enter.
      const bool enter = box && m_answers == Answers::AsInTheField && box->windowTitle() != QLatin1String("Çıkış")
                         && m_random.bounded(5) == 0;
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, enter ? Qt::Key_Return : Qt::Key_Escape);
      // Whatever the user did right after comes in while the code that
      // showed the box has not yet seen it go.
      // A box that opens meanwhile (the click ends a cell's edit, whose value
      // is refused) is answered by a timer of its own: the answerer's cannot
      // fire again while this call is under way.
      if (box && goOn && window && !QApplication::activeModalWidget() && !m_goingOn) {
        m_goingOn = true;
        m_nestedAnswerer.start(5);
        goOn();
        m_nestedAnswerer.stop();
        m_goingOn = false;
      }
    }
    m_lastModal = modal;
    m_seenModal.insert(QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(' ') + modal->windowTitle());
    ++answered;
  }

  QTemporaryDir m_dir;
  QRandomGenerator &m_random;
  Answers m_answers;
  ShellInteraction m_ui;
  QtFileCommandDialogs m_dialogs;
  QTimer m_answerer;
  QTimer m_nestedAnswerer;
  bool m_goingOn = false;
  QPointer<QWidget> m_lastModal;
  QSet<QString> m_seenModal;
};

// The letters that open the menus of a menu bar, in order.
QList<QChar> menuLetters(const QList<QAction *> &actions)
{
  QList<QChar> letters;
  for (QAction *a : actions) {
    const QString text = a->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < text.size() && !letters.contains(text.at(amp + 1).toUpper()))
      letters.append(text.at(amp + 1).toUpper());
  }
  return letters;
}

// The child windows that take typed values, each with the command that
// opens it and the first row and column that hold numbers (text that is no
// number is refused there); the reference matrix once in its grid and once
// one record at a time in its form. A report window takes text instead.
struct EditedWindow {
  const char *command;
  int firstRow;
  int firstColumn;
  bool form = false;
};

const QList<EditedWindow> &editedWindows()
{
  static const QList<EditedWindow> windows{
      {"BM_GIRIS", 0, 2},        {"YM_GIRIS", 0, 1}, {"BMO_GIRIS", 0, 2},       {"AMAT_GIRIS", 0, 1},
      {"KW_MANUEL_COZUM", 0, 1}, {"RM_YAZIM", 1, 1}, {"RM_YAZIM", 1, 1, true},  {"REPORTPAD", 0, 0},
  };
  return windows;
}

// The editing grid of a child window, or null.
OABS_BROWSER *editingGrid(QWidget *child)
{
  if (auto *entry = qobject_cast<EntryWindow *>(child))
    return entry->browser();
  if (auto *manual = qobject_cast<KW_MANWIN *>(child))
    return manual->upperGrid();
  if (auto *reference = qobject_cast<STDDATAWINDOW *>(child))
    return reference->isFormView() ? nullptr : reference->browser();
  return nullptr;
}

// Every way a user leaves a value being typed: those of a grid, then a
// menu letter and a row command.
constexpr int MenuLetter = LeaveByCount;
constexpr int RowCommand = LeaveByCount + 1;
constexpr int LeaveWays = LeaveByCount + 2;

const char *leaveName(int way)
{
  return way == MenuLetter ? "a menu letter" : way == RowCommand ? "a row command" : leaveByName(LeaveBy(way));
}

// Typed one key at a time, Turkish letters too: whatever has the focus
// after each key gets the next.
void typeText(QWidget *first, const QString &text)
{
  QWidget *target = first;
  for (QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (QWidget *focus = QApplication::focusWidget())
      target = focus;
  }
}

} // namespace

class TstRandomInput : public QObject {
  Q_OBJECT

  // Fixed seeds, so that the suite stays repeatable; VZ_RANDOM_SEED runs
  // (and replays) another.
  static void seedRows(std::initializer_list<std::pair<const char *, quint32>> rows)
  {
    QTest::addColumn<quint32>("fixedSeed");
    for (const auto &[name, seed] : rows)
      QTest::newRow(name) << seed;
  }

  // The run's seed, printed; Qt's messages are watched from here on.
  static quint32 startRun()
  {
    QFETCH(quint32, fixedSeed);
    installCollector();
    const quint32 seed = qEnvironmentVariableIsSet("VZ_RANDOM_SEED")
                             ? quint32(qEnvironmentVariableIntValue("VZ_RANDOM_SEED"))
                             : fixedSeed;
    qInfo("random input seed: %u (replay with VZ_RANDOM_SEED=%u)", seed, seed);
    return seed;
  }

  // Opens (or brings forward) the child window `command` opens; null when
  // the program did not open one (a window it does not offer now).
  static QWidget *bringChild(Session &session, const QByteArray &command)
  {
    QMdiArea *area = session.window->mdiArea();
    const QByteArray entryClass = "vz::" + command.left(command.indexOf('_')) + "_GIRISWIN";
    const auto find = [&]() -> QMdiSubWindow * {
      for (QMdiSubWindow *sub : area->subWindowList()) {
        QWidget *w = sub->widget();
        if (auto *entry = qobject_cast<EntryWindow *>(w); entry && entry->isClosed())
          continue;
        if (command == "RM_YAZIM"          ? qobject_cast<STDDATAWINDOW *>(w) != nullptr
            : command == "KW_MANUEL_COZUM" ? qobject_cast<KW_MANWIN *>(w) != nullptr
            : command == "REPORTPAD"       ? qobject_cast<PADWIN *>(w) != nullptr
                                           : w && w->metaObject()->className() == entryClass)
          return sub;
      }
      return nullptr;
    };
    QMdiSubWindow *sub = find();
    if (!sub) {
      // A command may have closed the problem: the user opens it again.
      if (!AppSession::instance().isProblemOpen())
        session.window->DOOPENFILE(session.example);
      session.window->routeEvent(command);
      session.settle();
      sub = find();
    }
    if (!sub)
      return nullptr;
    area->setActiveSubWindow(sub);
    session.settle();
    return sub->widget();
  }

  // Alt and `letter`, then the menu it opened (if any) closed as a user
  // closes it: Escape, now and then after a move to the next menu.
  static void pressMenuLetter(Session &session, QChar letter, QRandomGenerator &random)
  {
    QTest::keyClick(keyTarget(session.window), Qt::Key(letter.unicode()), Qt::AltModifier);
    QApplication::processEvents();
    if (QWidget *popup = QApplication::activePopupWidget(); popup && random.bounded(4) == 0)
      QTest::keyClick(popup, Qt::Key_Right);
    for (int i = 0; i < 3 && (QApplication::activePopupWidget() || qobject_cast<QMenuBar *>(QApplication::focusWidget()));
         ++i)
      QTest::keyClick(keyTarget(session.window), Qt::Key_Escape);
    session.settle();
  }

private slots:
  // Each row after the first once found a fault.
  void randomEvents_data()
  {
    seedRows({{"everyday", 20261210u}, {"report closed twice before its deletion", 2u}});
  }

  void randomEvents()
  {
    const quint32 seed = startRun();
    QRandomGenerator random(seed);
    Session session(random, Answers::AnyButton);
    session.start();
    if (QTest::currentTestFailed())
      return;
    STANDARDSHELLWINDOW *window = session.window;

    const QString letters = QStringLiteral("abcdefghijklmnoprstuvyz");
    const QString turkish = QStringLiteral("çğıöşüÇĞİÖŞÜ");
    const QList<Qt::Key> ctrlKeys{Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_E, Qt::Key_F, Qt::Key_K,
                                  Qt::Key_M, Qt::Key_O, Qt::Key_P, Qt::Key_T, Qt::Key_V, Qt::Key_X,
                                  Qt::Key_Y, Qt::Key_Home, Qt::Key_End};
    const QList<Qt::Key> moves{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab};
    QElapsedTimer clock;
    clock.start();
    QSet<QString> seenWindows;
    // VZ_RANDOM_TRACE lists every event and where it went.
    const bool trace = qEnvironmentVariableIsSet("VZ_RANDOM_TRACE");
    for (int i = 0; i < 2000; ++i) {
      // The help window may take the activation; the user comes back.
      if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()
          && QApplication::activeWindow() != window)
        QApplication::setActiveWindow(window);
      if (QMdiSubWindow *sub = window->mdiArea()->activeSubWindow())
        seenWindows.insert(QString::fromLatin1(sub->widget()->metaObject()->className()));
      QWidget *target = keyTarget(window);
      const int kind = int(random.bounded(100));
      if (trace)
        qInfo("%d: kind %d to %s %s", i, kind, target->metaObject()->className(), qPrintable(target->objectName()));
      if (kind < 6) {  // a menu letter
        QTest::keyClick(target, Qt::Key(Qt::Key_A + random.bounded(26)), Qt::AltModifier);
      } else if (kind < 20) {
        QTest::keyClick(target, ctrlKeys.at(random.bounded(ctrlKeys.size())), Qt::ControlModifier);
      } else if (kind < 28) {
        QTest::keyClick(target, Qt::Key(Qt::Key_F1 + random.bounded(7)));
      } else if (kind < 36) {
        QTest::keyClick(target, Qt::Key_Return);
      } else if (kind < 41) {
        QTest::keyClick(target, Qt::Key_Escape);
      } else if (kind < 58) {
        QTest::keyClick(target, moves.at(random.bounded(moves.size())));
      } else if (kind < 70) {
        QTest::keyClick(target, char('0' + random.bounded(10)));
      } else if (kind < 80) {
        QTest::keyClick(target, letters.at(random.bounded(letters.size())).toLatin1());
      } else if (kind < 86) {
        const QChar c = turkish.at(random.bounded(turkish.size()));
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
      } else {
        QWidget *top = QApplication::activePopupWidget();
        if (!top)
          top = QApplication::activeModalWidget();
        if (!top)
          top = window;
        const QPoint at(int(random.bounded(qMax(1, top->width()))), int(random.bounded(qMax(1, top->height()))));
        QWidget *child = top->childAt(at);
        QWidget *under = child ? child : top;
        QTest::mouseClick(under, kind < 97 ? Qt::LeftButton : Qt::RightButton, {}, under->mapFrom(top, at));
      }
      QApplication::processEvents();
      QVERIFY2(clock.elapsed() < 50000, qPrintable(QStringLiteral("too slow at event %1").arg(i)));
    }
    qInfo("%d modal dialogs answered; dialogs: %s; child windows: %s", session.answered,
          qPrintable(session.seenDialogs()), qPrintable(QStringList(seenWindows.values()).join(QStringLiteral(", "))));
    QCOMPARE(g_ambiguous, QStringList());
    QCOMPARE(g_editorFaults, QStringList());
    session.finish();
    qInstallMessageHandler(g_previous);
  }

  void refusedCellsAndMenuLetters_data()
  {
    seedRows({{"first", 20240611u}, {"second", 2u}});
  }

  // Every child window that takes typed values in turn, then at random:
  // text that is no number goes into a cell (or a field of the reference
  // matrix's form) that holds one, and the value is left one of the ways a
  // user leaves it. The refusal's box shows once and is closed; the cell
  // keeps its value and, unless Enter kept the text for mending, its editor
  // is closed, once. A report window gets text and Escape, which asks about
  // it. Then every menu letter of the main window and of the child windows
  // opened so far is pressed, each menu closed again.
  // The rounds stop after VZ_RANDOM_SECONDS (15 unless set): a longer run
  // of the same seed goes through the same rounds first.
  void refusedCellsAndMenuLetters()
  {
    const quint32 seed = startRun();
    QRandomGenerator random(seed);
    // The answers draw from their own generator: how many boxes a round
    // shows does not change the rounds that follow.
    QRandomGenerator answers(seed ^ 0x5eedu);
    Session session(answers, Answers::AsInTheField);
    session.start();
    if (QTest::currentTestFailed())
      return;
    // Another program's window, to which the main window loses the activation.
    QWidget otherProgram;
    otherProgram.setWindowTitle(QStringLiteral("Başka bir program"));
    otherProgram.resize(200, 100);

    // Now and then a click, a double click or a drag on the grid in front
    // comes right behind a refusal's Escape.
    QRandomGenerator onwards(seed + 1);
    int wentOn = 0;
    session.goOn = [&session, &onwards, &wentOn] {
      QMdiSubWindow *sub = session.window->mdiArea()->activeSubWindow();
      OABS_BROWSER *grid = sub ? editingGrid(sub->widget()) : nullptr;
      if (!grid || grid->model()->rowCount() == 0 || onwards.bounded(2) == 0)
        return;
      QAbstractItemModel *model = grid->model();
      const QPoint at = cellCentre(grid, model->index(onwards.bounded(model->rowCount()),
                                                      onwards.bounded(model->columnCount())));
      ++wentOn;
      static const LeaveBy mouseWays[] = {LeaveBy::Click, LeaveBy::DoubleClick, LeaveBy::Drag};
      leaveCell(mouseWays[onwards.bounded(3)], grid->viewport(), at, nullptr);
      QApplication::processEvents();
    };

    QList<QChar> letters = menuLetters(session.window->menuBar()->actions());
    const qint64 budget = 1000 * qint64(qEnvironmentVariableIsSet("VZ_RANDOM_SECONDS")
                                            ? qEnvironmentVariableIntValue("VZ_RANDOM_SECONDS") : 15);
    QElapsedTimer clock;
    clock.start();
    QSet<QString> refusedIn;
    QSet<QString> leftBy;
    int round = 0;
    for (; round < 1000 && clock.elapsed() < budget; ++round) {
      const EditedWindow &kind = round < editedWindows().size()
                                     ? editedWindows().at(round)
                                     : editedWindows().at(random.bounded(int(editedWindows().size())));
      QWidget *child = bringChild(session, kind.command);
      if (!child)
        continue;
      // The main window's menu bar shows the menus of the window in front.
      for (QChar letter : menuLetters(session.window->menuBar()->actions()))
        if (!letters.contains(letter))
          letters.append(letter);
      auto *reference = qobject_cast<STDDATAWINDOW *>(child);
      if (reference && reference->isFormView() != kind.form) {
        if (kind.form)
          reference->VIEWFORM();
        else
          reference->VIEWTABLE();
      }

      const QString junk = QStringLiteral("x%1ş").arg(random.bounded(1000));
      if (qobject_cast<PADWIN *>(child)) {
        // A report: text typed, then Escape, which closes the window after
        // asking whether to keep the text ("Uyarı...").
        typeText(keyTarget(session.window), junk);
        QTest::keyClick(keyTarget(session.window), Qt::Key_Escape);
        session.settle();
        QCOMPARE(g_editorFaults, QStringList());
      } else {
        // The value typed, as a user types it.
        OABS_BROWSER *grid = editingGrid(child);
        QAbstractItemModel *model = grid ? grid->model() : nullptr;
        QLineEdit *field = nullptr;
        QPersistentModelIndex cell;
        QString before;
        int record = 0;
        int fieldNumber = 0;
        if (grid) {
          if (model->rowCount() <= kind.firstRow || model->columnCount() <= kind.firstColumn)
            continue;
          cell = model->index(kind.firstRow + random.bounded(model->rowCount() - kind.firstRow),
                              kind.firstColumn + random.bounded(model->columnCount() - kind.firstColumn));
          if (!(model->flags(cell) & Qt::ItemIsEditable))
            continue;
          before = cell.data(Qt::EditRole).toString();
          QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, cell));
          // The first letter opens the cell's editor, as any key does.
          typeText(keyTarget(session.window), junk);
          if (!grid->openEditor())
            continue;
        } else if (reference) {
          if (reference->currentRecord() < 2)
            reference->SKIPNEXT();
          record = reference->currentRecord();
          fieldNumber = 2 + random.bounded(reference->copy().fieldCount() - 1);
          field = reference->formEdit(fieldNumber);
          if (!field || !field->isEnabled())
            continue;
          before = reference->copy().cell(record, fieldNumber);
          QTest::mouseClick(field, Qt::LeftButton);
          field->selectAll();
          typeText(field, junk);
        } else {
          continue;
        }

        const qsizetype boxesBefore = session.boxTexts.size();
        const int wentOnBefore = wentOn;
        const int way = int(random.bounded(LeaveWays));
        QWidget *surface = grid ? grid->viewport() : field->parentWidget();
        const QPoint there = grid ? cellCentre(grid, model->index(random.bounded(model->rowCount()),
                                                                  random.bounded(model->columnCount())))
                                  : QPoint(2, 2);
        if (way == MenuLetter) {
          pressMenuLetter(session, letters.at(random.bounded(int(letters.size()))), random);
        } else if (way == RowCommand) {
          if (random.bounded(2) == 0)
            QTest::keyClick(keyTarget(session.window), Qt::Key_F5);
          else
            QTest::keyClick(keyTarget(session.window), random.bounded(2) ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
        } else {
          leaveCell(LeaveBy(way), surface, there, &otherProgram);
        }
        session.settle();
        QCOMPARE(g_editorFaults, QStringList());
        leftBy.insert(QString::fromLatin1(leaveName(way)));

        // This round's refusals: letters typed into an edit before (a menu
        // letter that no menu takes is typed) have their own.
        const qsizetype boxes = std::count_if(session.boxTexts.cbegin() + boxesBefore, session.boxTexts.cend(),
                                              [&junk](const QString &text) { return text.contains(junk); });
        const QString where = QStringLiteral("%1%2, round %3, left by %4")
                                  .arg(QString::fromLatin1(kind.command), kind.form ? QStringLiteral(" (form)") : QString())
                                  .arg(round)
                                  .arg(QString::fromLatin1(leaveName(way)));
        QVERIFY2(boxes <= 1, qPrintable(where + QStringLiteral(": one refusal shown %1 times").arg(boxes)));
        if (boxes == 1) {
          refusedIn.insert(QString::fromLatin1(kind.command));
          const bool sameCell = grid && grid->model() == model && cell.isValid();
          if (sameCell)
            QVERIFY2(cell.data(Qt::EditRole).toString() == before, qPrintable(where + QStringLiteral(": the value changed")));
          if (field && STDDATAWINDOW::find(session.window->mdiArea()) == reference)
            QVERIFY2(reference->copy().cell(record, fieldNumber) == before,
                     qPrintable(where + QStringLiteral(": the value changed")));
          // A click that came right behind the box is a way of leaving too.
          if (sameCell && wentOn == wentOnBefore) {
            const bool editing = grid->openEditor() && grid->currentIndex() == cell;
            QVERIFY2(editing == (way == int(LeaveBy::Enter)),
                     qPrintable(where + QStringLiteral(": the refused value's editor is %1")
                                            .arg(editing ? QStringLiteral("open") : QStringLiteral("closed"))));
            // A key that goes on to the next cell opens no editor there.
            if (way == int(LeaveBy::Tab) || way == int(LeaveBy::Backtab))
              QVERIFY2(!grid->openEditor(), qPrintable(where + QStringLiteral(": an editor opened after the refusal")));
          }
        }

      }

      // Every menu letter, in an order of the seed's.
      QList<QChar> order = letters;
      for (qsizetype i = order.size() - 1; i > 0; --i)
        order.swapItemsAt(i, random.bounded(int(i + 1)));
      for (QChar letter : std::as_const(order))
        pressMenuLetter(session, letter, random);
      QCOMPARE(g_editorFaults, QStringList());

      // Now and then the window goes, as "Ka&pat" closes it: the main
      // menu's letters are then pressed with no child window in front.
      if (random.bounded(6) == 0) {
        if (QMdiSubWindow *sub = session.window->mdiArea()->activeSubWindow())
          sub->close();
        session.settle();
      }
    }
    qInfo("%d rounds, %d modal dialogs answered; dialogs: %s; refused in: %s; left by: %s", round, session.answered,
          qPrintable(session.seenDialogs()), qPrintable(QStringList(refusedIn.values()).join(QStringLiteral(", "))),
          qPrintable(QStringList(leftBy.values()).join(QStringLiteral(", "))));
    QCOMPARE(g_ambiguous, QStringList());
    session.finish();
    qInstallMessageHandler(g_previous);
  }
};

QTEST_MAIN(TstRandomInput)
#include "tst_randominput.moc"
