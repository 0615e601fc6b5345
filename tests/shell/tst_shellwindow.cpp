#include <QAbstractItemView>
#include "shellfixture.h"
#include "scriptedinteraction.h"
#include "shell/helptopics.h"
#include "shell/menuenabling.h"
#include "shell/menuids.h"
#include "controls/extensionarrows.h"
#include "shell/ui/emptyshellmenu.h"
#include "shell/ui/helpwindow.h"
#include "shell/ui/shellapp.h"
#include "shell/ui/qtfilecommanddialogs.h"
#include "shell/ui/splashscreen.h"
#include "platform/singlecopy.h"
#include "shell/ui/standardshellwindow.h"
#include "lockwaitwatch.h"
#include "problem/numbertext.h"
#include "problem/ui/lockwaitbox.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <link.h>
#include <thread>

using namespace vz;
using namespace vz::test;

namespace {

// A child window with a menu of its own, like the editing windows: one item
// it carries itself (KWHAKKINDA) and two it leaves to the main window.
class MenuChild : public QMainWindow {
  Q_OBJECT
public:
  // Counts runs of the KWHAKKINDA slot, so a case can tell a routed event reached the child and
  // not the main window.
  int aboutRuns = 0;
  // When set, closing marks the session problem's feed names as changed, as an editing window does
  // when it hands its copy back.
  bool copyBackOnClose = false;
  MenuChild()
  {
    // Each action carries its event name in the vzEvent property; of the three, only KWHAKKINDA
    // has a slot of the same name on this class.
    QMenu *menu = menuBar()->addMenu(QStringLiteral("&Pencere"));
    for (const char *event : {"KWHAKKINDA", "HELPINDEX", "WINDOWCASCADE"}) {
      QAction *a = menu->addAction(QString::fromLatin1(event));
      a->setProperty("vzEvent", QByteArray(event));
    }
  }
public slots:
  void KWHAKKINDA() { ++aboutRuns; }
protected:
  void closeEvent(QCloseEvent *e) override
  {
    // The editing windows hand their copy back when they close.
    if (copyBackOnClose)
      AppSession::instance().problem().changed.feedNames = true;
    // Accepting lets the close go ahead; a close refused here would leave the sub-window open.
    e->accept();
  }
};

// The image plugins of Qt's that the process has loaded.
QStringList loadedImagePlugins()
{
  QStringList plugins;
  // dl_iterate_phdr visits each shared object mapped into the process; the callback keeps the
  // paths under an imageformats folder and returns 0 so the walk goes on to the end.
  dl_iterate_phdr([](dl_phdr_info *info, size_t, void *list) {
    const QString path = QString::fromLocal8Bit(info->dlpi_name);
    if (path.contains(QLatin1String("/imageformats/")))
      static_cast<QStringList *>(list)->append(path);
    return 0;
  }, &plugins);
  return plugins;
}

// Gives the text of each top-level menu in bar order, ampersands included, so titles compare as
// written.
QStringList menuTitles(QMenuBar *bar)
{
  QStringList titles;
  for (QAction *a : bar->actions())
    titles.append(a->text());
  return titles;
}

} // namespace

class TstShellWindow : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // Made in init() and deleted in cleanup(); the window holds references to this and to the
  // dialogs, so it is deleted before them.
  ScriptedInteraction *m_ui = nullptr;
  ScriptedFileDialogs *m_dialogs = nullptr;
  STANDARDSHELLWINDOW *m_window = nullptr;

  // The example problem that init() places under the temporary program folder with putExampleIn.
  QString example() const { return m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.RVD"); }
  AppSession &session() { return AppSession::instance(); }
  // The id must exist in the main menu, as the item it looks up is dereferenced without a check.
  bool enabled(int id) const { return m_window->mainMenu()->item(id)->isEnabled(); }

  // Lets a case rebuild the window with its own startup settings; the previous window is deleted
  // first, so only one is alive at a time.
  void makeWindow(const StartupSettings &settings = StartupSettings())
  {
    delete m_window;
    m_window = new STANDARDSHELLWINDOW(*m_ui, *m_dialogs, settings);
    m_window->resize(900, 640);
  }

private slots:
  // Under the application's style as the start sets it.
  void initTestCase()
  {
    // Made once for the whole run, before init() builds the first window, so each window the cases
    // build starts with the arrows deferred.
    deferExtensionArrows();
    // The please-wait box of a lock wait is drawn by a separate program whose path the build
    // supplies; the save-lock case counts its running copies.
    setLockWaitBoxProgram(QStringLiteral(VZ_LOCK_WAIT_BOX_PROGRAM));
  }

  void init()
  {
    QVERIFY(m_dir.isValid());
    QVERIFY(putExampleIn(m_dir.path()));
    // A problem left open by the previous case would carry over through the shared session, so it
    // is closed before the folder is pointed at this case's directory.
    closeSessionProblem();
    session().setProgramDir(m_dir.path());
    m_ui = new ScriptedInteraction;
    m_dialogs = new ScriptedFileDialogs;
    makeWindow();
  }

  void cleanup()
  {
    // Leave without the exit questions.
    closeSessionProblem();
    // Deleted before the dialogs and the interaction it refers to.
    delete m_window;
    m_window = nullptr;
    delete m_dialogs;
    delete m_ui;
  }

  // What the start shows needs none of Qt's image plugins: the program's
  // pictures are read as the PNGs they are, and the window's icon and the
  // bars' extension arrows wait until they are wanted. First, while no test
  // has loaded a plugin.
  void startLoadsNoImagePlugin()
  {
    // The splash is made as the start makes it and deleted only after the window is drawn, so
    // whatever either of them loads is counted.
    auto *splash = new SPLASHSCREEN;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Runs the pending events so work the start defers has happened before the grab and the plugin
    // count.
    QCoreApplication::processEvents();
    // Grabbing paints the whole window, so drawing it must not load a plugin either.
    QVERIFY(!m_window->grab().isNull());
    delete splash;
    QCOMPARE(loadedImagePlugins(), QStringList());
  }

  void startsWithProblemItemsOff()
  {
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vesk_Zyr 2.0 - Optimal & Manuel Sığır Rasyonu Hazırlama Programı"));
    QCOMPARE(menuTitles(m_window->menuBar()),
             (QStringList{QStringLiteral("&Dosya"), QStringLiteral("Veri &Giriş"), QStringLiteral("&Çözüm"),
                          QStringLiteral("&Sonuç"), QStringLiteral("Referans &Matris"), QStringLiteral("&Yardım")}));
    // With no problem open, each problem item is off; the id goes into the failure message to name
    // the one that is not.
    for (int id : MenuEnabling::problemItems())
      QVERIFY2(!enabled(id), qPrintable(QString::number(id)));
    using namespace menuid;
    // Items that need no problem stay on from the start.
    for (int id : {Yeni, Ac, Cikis, EditordeGozlem, YmFiyatlari, ReferansMatrisRaporu, RmMatrisYazimi, Indeks, Hakkinda})
      QVERIFY2(enabled(id), qPrintable(QString::number(id)));
    QVERIFY(!m_window->clock()->text().isEmpty());
  }

  void startupOptionMarks_data()
  {
    // One column per startup option; each row checks that its mark in the menu follows the
    // setting.
    QTest::addColumn<bool>("logOn");
    QTest::addColumn<bool>("tip");
    QTest::addColumn<bool>("splash");
    QTest::newRow("all off") << false << false << false;
    QTest::newRow("splash only") << false << false << true;
    QTest::newRow("log-on and tip") << true << true << false;
  }

  void startupOptionMarks()
  {
    QFETCH(bool, logOn);
    QFETCH(bool, tip);
    QFETCH(bool, splash);
    StartupSettings s;
    s.programDir = m_dir.path();
    s.logOnAtStart = logOn;
    s.tipAtStart = tip;
    s.splashAtStart = splash;
    makeWindow(s);
    EMPTYSHELLMENU *menu = m_window->mainMenu();
    using namespace menuid;
    QCOMPARE(menu->isChecked(TuyoGoster), tip);
    QCOMPARE(menu->isChecked(LogoGoster), splash);
    QCOMPARE(menu->isChecked(AdVeParolaSor), logOn);
    // The two user-management items are enabled just when log-on at start is on.
    QCOMPARE(enabled(YeniKullaniciEkle), logOn);
    QCOMPARE(enabled(AdVeParolaDegistir), logOn);
    QVERIFY(menu->isChecked(12345));  // an id the menu does not hold reads as checked
  }

  // "&Kaydet..." (Ctrl+K) against the save lock that another session holds:
  // the please-wait box is up while the save waits, drawn by the program
  // of its own, and goes when the wait is over, the file saved or refused.
  // Nothing else of the program runs meanwhile: a timer or a call queued
  // before the save would write or ask inside it, under its locks.
  void aSaveWaitingForALockShowsTheBoxAndRunsNothingElse_data()
  {
    QTest::addColumn<bool>("letGo");
    QTest::newRow("let go during the wait") << true;
    QTest::newRow("held past the wait") << false;
  }

  void aSaveWaitingForALockShowsTheBoxAndRunsNothingElse()
  {
    QFETCH(bool, letGo);
    // A problem must be open for Ctrl+K to have something to save.
    QVERIFY(m_window->DOOPENFILE(example()));
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // A changed price and a changed flag give the save content to write and a flag that only a
    // successful save clears.
    session().problem().feeds[0][YmPrice] = num(9.5, 3);
    session().problem().changed.feedNames = true;
    const QString drawer = lockWaitBoxProgram();
    // No copy of the box may run beforehand, so the count below measures this save alone.
    QCOMPARE(running(drawer), 0);
    // Another process takes the example's save lock and holds it until letGo() is called.
    LockingProcess other(example());
    QVERIFY(other.held());
    // The other lets go once the box is up, or, past the wait, never.
    std::atomic<bool> saving{true};
    std::atomic<int> shownWhileHeld{0};
    // With letGo the folder wait is the normal one and the other process lets go once the box is
    // seen; otherwise the wait is eight times WaitNoticeMs, so the save still shows the box and
    // then gives up while the lock is held.
    SaveLock::setFolderWaitMs(letGo ? FolderLockWaitMs : WaitNoticeMs * 8);
    // Polls every 5 ms, for at most 8 s, until the box's program is running or the save is over,
    // keeping the count it saw; it lets go of the lock only after that.
    std::thread watch([&] {
      const QDeadlineTimer until(8000);
      while (saving && !until.hasExpired() && shownWhileHeld == 0) {
        shownWhileHeld = running(drawer);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (letGo)
        other.letGo();
    });
    bool saveOver = false;
    QStringList ran;
    // A timer and a queued call posted before the save record whether they ran before saveOver was
    // set; an event loop run inside the save would dispatch them there.
    QTimer::singleShot(0, m_window, [&] { ran.append(saveOver ? QStringLiteral("timer after") : QStringLiteral("timer inside")); });
    QMetaObject::invokeMethod(
        m_window, [&] { ran.append(saveOver ? QStringLiteral("call after") : QStringLiteral("call inside")); },
        Qt::QueuedConnection);
    // The key click runs the save to its end before returning.
    QTest::keyClick(m_window, Qt::Key_K, Qt::ControlModifier);
    saveOver = true;
    saving = false;
    watch.join();
    // Lets go in the held case too, which the thread did not do.
    other.letGo();
    SaveLock::setFolderWaitMs(FolderLockWaitMs);
    // Nothing posted before the save ran inside it.
    QCOMPARE(ran, QStringList());
    // Exactly one copy of the box was running while the lock was held.
    QCOMPARE(shownWhileHeld.load(), 1);
    // Back in the event loop both run, the timer first as it was posted first.
    QTRY_COMPARE(ran, (QStringList{QStringLiteral("timer after"), QStringLiteral("call after")}));
    QTRY_COMPARE(running(drawer), 0);
    // The changed flags are cleared only when the save wrote the file.
    QCOMPARE(session().problem().changed.any(), !letGo);
    if (letGo) {
      QCOMPARE(m_ui->texts(QStringLiteral("error")), QStringList());
      ProblemFile written;
      QVERIFY(written.open(example()));
      RationProblem onDisk;
      // The file is read back to confirm the new price reached the disk.
      written.AKTPRODIZOLUSTUR(onDisk);
      QCOMPARE(onDisk.feeds.at(0).at(YmPrice), num(9.5, 3));
    } else {
      // A refused save gives a single error that names the file being in use.
      QCOMPARE(m_ui->texts(QStringLiteral("error")).size(), 1);
      QVERIFY2(m_ui->texts(QStringLiteral("error")).first().contains(inUseReason()),
               qPrintable(m_ui->texts(QStringLiteral("error")).first()));
    }
  }

  void openedFileShowsInCaptionAndMenu()
  {
    QVERIFY(m_window->DOOPENFILE(example()));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vesk_Zyr 2.0 - ") + example());
    // The expected state comes from MenuEnabling::compute for the open problem, so this case
    // follows that rule instead of restating it.
    const QMap<int, bool> expected = MenuEnabling::compute(session().problem(), true);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
      QCOMPARE(enabled(it.key()), it.value());
    QVERIFY(enabled(menuid::Optimal));

    // Closing the problem brings back the caption and the all-off problem items of the start.
    m_window->routeEvent("FILECLOSE");
    QVERIFY(!session().isProblemOpen());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Vesk_Zyr 2.0 - Optimal & Manuel Sığır Rasyonu Hazırlama Programı"));
    for (int id : MenuEnabling::problemItems())
      QVERIFY(!enabled(id));
  }

  void commandLineFile_data()
  {
    // The path is made absolute in the case and given quoted, as a command line may carry it.
    QTest::addColumn<QString>("file");     // relative to the program directory
    QTest::addColumn<bool>("opened");
    QTest::newRow("quoted problem file") << QStringLiteral("Data/ORNEK_SUT_INEGI.RVD") << true;
    QTest::newRow("not a problem file") << QStringLiteral("Data/ORNEK.TXT") << false;
  }

  void commandLineFile()
  {
    QFETCH(QString, file);
    QFETCH(bool, opened);
    clearSettings();
    writeSetting(QStringLiteral("VKpath"), m_dir.path());
    writeSetting(QStringLiteral("VKlogo"), QStringLiteral("1"));
    const QString path = m_dir.path() + QLatin1Char('/') + file;
    SingleCopyLock lock;
    // The arguments mimic argv, with the path wrapped in double quotes that prepare must strip.
    const ShellStartup::Outcome outcome = ShellStartup::prepare(
        *m_ui, lock, {QStringLiteral("vesk_zyr"), QLatin1Char('"') + path + QLatin1Char('"')});
    QCOMPARE(outcome.status, ShellStartup::Status::Run);
    STANDARDSHELLWINDOW *adopted = nullptr;
    // The window is handed to the callback and also returned; the case checks both are the same
    // and that it is built hidden.
    const auto window = ShellApp::buildMainWindow(outcome, *m_ui, *m_dialogs,
                                                  [&](STANDARDSHELLWINDOW *w) { adopted = w; });
    QCOMPARE(adopted, window.get());
    QVERIFY(!window->isVisible());
    QCOMPARE(session().isProblemOpen(), opened);
    QCOMPARE(window->windowTitle(), opened ? QStringLiteral("Vesk_Zyr 2.0 - ") + path
                                           : QStringLiteral("Vesk_Zyr 2.0 - Optimal & Manuel Sığır Rasyonu Hazırlama Programı"));
    // A file that is not a problem file is reported once and leaves the start caption.
    QCOMPARE(m_ui->texts(QStringLiteral("error")),
             opened ? QStringList() : QStringList{path + QStringLiteral(" dosyası bir Vesk_Zyr 2.0 veri dosyası değil...")});
    QVERIFY(window->mainMenu()->isChecked(menuid::LogoGoster));
    QCOMPARE(window->mainMenu()->item(menuid::Optimal)->isEnabled(), opened);
  }

  void ctrlYIsNewFile()
  {
    QVERIFY(m_window->DOOPENFILE(example()));
    QVERIFY(enabled(menuid::YemMaddesi));
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // With a problem open, Ctrl+Y starts a new file, which asks for a name once through the
    // scripted interaction.
    QTest::keyClick(m_window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_ui->texts(QStringLiteral("newname")).size(), 1);
  }

  void optimalOnExample()
  {
    m_window->show();
    QVERIFY(m_window->DOOPENFILE(example()));
    // Screenshots are saved only when the environment names a folder for them.
    const QString shots = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (!shots.isEmpty())
      m_window->grab().save(shots + QStringLiteral("/shell-main.png"));
    const QString report = m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.TXT");
    // Removing the report first means its existence afterwards proves this run wrote it.
    QFile::remove(report);
    m_window->routeEvent("KW_OPT_COZUM");
    QVERIFY(QFileInfo::exists(report));
    QCOMPARE(session().currentReportFile(), report);
    // The please-wait box opened first and is closed again once the solution is written.
    QCOMPARE(m_ui->events.value(0), QStringLiteral("pleasewait+"));
    QCOMPARE(m_ui->pleaseWaitOpen, 0);
    QCOMPARE(m_ui->texts(QStringLiteral("error")), QStringList());

    // "&Editörde Gözlem" opens it in a report window.
    m_window->routeEvent("REPORTPAD");
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);

    if (!shots.isEmpty())
      m_window->grab().save(shots + QStringLiteral("/shell-report.png"));
  }

  void activeMatrixReportTakesEditsStillInAWindow()
  {
    m_window->show();
    QVERIFY(m_window->DOOPENFILE(example()));
    // A nutrient renamed in its window but not copied back yet must reach the report.
    m_window->routeEvent("BM_GIRIS");
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
    auto *view = m_window->mdiArea()->subWindowList().first()->findChild<QAbstractItemView *>();
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    int nameRow = -1;
    // Finds the row whose first cell, trimmed, is the nutrient name NDF.
    for (int r = 0; r < model->rowCount() && nameRow < 0; ++r)
      if (model->data(model->index(r, 0)).toString().trimmed() == QStringLiteral("NDF"))
        nameRow = r;
    QVERIFY(nameRow >= 0);
    QVERIFY(model->setData(model->index(nameRow, 0), QStringLiteral("LIF"), Qt::EditRole));

    const QString report = m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.TXT");
    QFile::remove(report);
    // Making the report closes the entry window, and its rename must reach the report text.
    m_window->routeEvent("AMATREPORT");
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 0);
    QVERIFY(QFileInfo::exists(report));
    QCOMPARE(session().currentReportFile(), report);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("LIF"));
    QVERIFY(!text.contains("NDF "));
    QCOMPARE(m_ui->pleaseWaitOpen, 0);
  }

  void childMenuAndRouting()
  {
    m_window->show();
    auto *child = new MenuChild;
    m_window->showChildWindow(child);
    // Activating the sub-window is what swaps its menu into the main menu bar.
    m_window->mdiArea()->setActiveSubWindow(m_window->mdiArea()->subWindowList().constFirst());
    QCOMPARE(menuTitles(m_window->menuBar()), QStringList{QStringLiteral("&Pencere")});
    // The child window is placed at the top-left corner of the area.
    QCOMPARE(m_window->mdiArea()->subWindowList().constFirst()->pos(), QPoint(0, 0));

    // The child carries its own about box; help falls through to the main window.
    m_window->routeEvent("KWHAKKINDA");
    QCOMPARE(child->aboutRuns, 1);
    QVERIFY(!m_ui->events.contains(QStringLiteral("about")));
    // The second action of the child's only menu is HELPINDEX, which has no slot on the child, so
    // it reaches the main window.
    QAction *help = child->menuBar()->actions().constFirst()->menu()->actions().at(1);
    help->trigger();
    QVERIFY(m_window->helpDisplay()->isVisible());
    QCOMPARE(m_window->helpDisplay()->browser()->documentTitle(), QStringLiteral("Yardım İndeksi"));

    // Closing the child brings the main menu back.
    QVERIFY(m_window->closeProblemWindows());
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
    QCOMPARE(menuTitles(m_window->menuBar()).value(0), QStringLiteral("&Dosya"));
    m_window->routeEvent("KWHAKKINDA");
    QVERIFY(m_ui->events.contains(QStringLiteral("about")));
  }

  void entryWindowShowsItsMenu()
  {
    m_window->show();
    QVERIFY(m_window->DOOPENFILE(example()));
    m_window->routeEvent("YM_GIRIS");
    const QList<QMdiSubWindow *> subs = m_window->mdiArea()->subWindowList();
    QCOMPARE(subs.size(), 1);
    // The entry window is a QMainWindow whose menu bar the main bar takes over while it is active.
    auto *entry = qobject_cast<QMainWindow *>(subs.constFirst()->widget());
    QVERIFY(entry);
    QCOMPARE(subs.constFirst()->pos(), QPoint(0, 0));
    QCOMPARE(menuTitles(m_window->menuBar()), menuTitles(qobject_cast<QMenuBar *>(entry->menuWidget())));
    const QString shots = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (!shots.isEmpty())
      m_window->grab().save(shots + QStringLiteral("/shell-entry.png"));

    // Closing the problem closes the window first, then the main menu is back.
    m_ui->yesNoAnswers.enqueue(false);
    m_window->routeEvent("FILECLOSE");
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
    QVERIFY(!session().isProblemOpen());
    QCOMPARE(menuTitles(m_window->menuBar()).value(0), QStringLiteral("&Dosya"));
  }

  void manualRationClosesEntryWindows()
  {
    m_window->show();
    QVERIFY(m_window->DOOPENFILE(example()));
    m_window->routeEvent("BM_GIRIS");
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
    // The manual ration command closes the entry window and opens its own, leaving exactly one.
    m_window->routeEvent("KW_MANUEL_COZUM");
    const QList<QMdiSubWindow *> subs = m_window->mdiArea()->subWindowList();
    QCOMPARE(subs.size(), 1);
    QCOMPARE(subs.constFirst()->widget()->metaObject()->className(), "vz::KW_MANWIN");
    auto *manual = qobject_cast<QMainWindow *>(subs.constFirst()->widget());
    QCOMPARE(menuTitles(m_window->menuBar()), menuTitles(qobject_cast<QMenuBar *>(manual->menuWidget())));
  }

  void fileCommandsCloseEditingWindowsFirst()
  {
    QVERIFY(m_window->DOOPENFILE(example()));
    auto *child = new MenuChild;
    child->copyBackOnClose = true;
    m_window->showChildWindow(child);
    // The No answers the save question, so the close goes on without writing.
    m_ui->yesNoAnswers.enqueue(false);
    m_window->routeEvent("FILECLOSE");
    // The window handed its copy back before the question, so it was asked.
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")).size(), 1);
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
    QVERIFY(!session().isProblemOpen());
  }

  void exitQuestions()
  {
    QVERIFY(m_window->DOOPENFILE(example()));
    // No to the exit question: nothing changes.
    m_ui->yesNoAnswers.enqueue(false);
    // No to the exit question: QUERYCLOSE returns false, so the program stays.
    QVERIFY(!m_window->QUERYCLOSE());
    QVERIFY(session().isProblemOpen());
    QCOMPARE(m_ui->shown.constFirst().caption, QStringLiteral("Çıkış"));

    // A save that fails keeps the program and its problem.
    fillProblem(session().problem(), ProblemFile::MaxFeeds + 1, 2);
    // Yes to exiting, then yes to saving; the failed save reports one error and keeps the program.
    m_ui->yesNoAnswers.enqueue(true);
    m_ui->yesNoAnswers.enqueue(true);
    QVERIFY(!m_window->QUERYCLOSE());
    QVERIFY(session().isProblemOpen());
    QCOMPARE(m_ui->texts(QStringLiteral("error")).size(), 1);

    // Yes, then No to saving: the program may end, the problem is closed.
    m_ui->yesNoAnswers.enqueue(true);
    m_ui->yesNoAnswers.enqueue(false);
    QVERIFY(m_window->QUERYCLOSE());
    QVERIFY(!session().isProblemOpen());
  }

  void helpTopics_data()
  {
    QTest::addColumn<QString>("topic");
    // One data row per help topic, named after it.
    for (const QString &t : HelpTopics::topics())
      QTest::newRow(qPrintable(t)) << t;
  }

  void helpTopics()
  {
    QFETCH(QString, topic);
    // The page file must exist before the window shows it.
    QFile page(HelpTopics::pagePath(topic));
    QVERIFY2(page.exists(), qPrintable(page.fileName()));
    m_window->showHelpTopic(topic);
    QVERIFY(!m_window->helpDisplay()->browser()->documentTitle().isEmpty());
    // More than 100 characters of text shows a real page was loaded.
    QVERIFY(m_window->helpDisplay()->browser()->toPlainText().size() > 100);
  }

  void helpOnHelpThenIndex()
  {
    m_window->routeEvent("HELPUSINGHELP");
    HelpWindow *help = m_window->helpDisplay();
    QCOMPARE(help->browser()->documentTitle(), QStringLiteral("Yardım Kullanımı"));
    m_window->routeEvent("HELPINDEX");
    // The one help window, made on first use, keeps its pages' history.
    QCOMPARE(m_window->helpDisplay(), help);
    QCOMPARE(help->browser()->documentTitle(), QStringLiteral("Yardım İndeksi"));
    // The back button is on because the browser holds the first page in its history.
    QVERIFY(help->backButton()->isEnabled());
  }

  void problemFileFilter_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    // Any case of the extension is listed; a report or a longer extension is not.
    QTest::newRow("upper") << QStringLiteral("B.RVD") << true;
    QTest::newRow("lower") << QStringLiteral("a.rvd") << true;
    QTest::newRow("mixed") << QStringLiteral("c.rVd") << true;
    QTest::newRow("report") << QStringLiteral("c.TXT") << false;
    QTest::newRow("longer extension") << QStringLiteral("c.RVDX") << false;
  }

  void problemFileFilter()
  {
    QFETCH(QString, name);
    QFETCH(bool, listed);
    // anyCaseFilter keeps the label as given and writes patterns that take the extension in any
    // case.
    const QString filter = QtFileCommandDialogs::anyCaseFilter(QStringLiteral("Vesk_Zyr Veri Dosyası(*.RVD)"),
                                                               QStringLiteral("rvd"));
    QFileDialog dialog(nullptr, QStringLiteral("Aç..."), m_dir.path());
    // The non-native dialog is used so its type combo box can be found by name.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(filter);
    // The user sees the description as written; the patterns take any case.
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->itemText(0), QStringLiteral("Vesk_Zyr Veri Dosyası(*.RVD)"));
    // The patterns are the text between the last '(' and the closing ')', split on blanks.
    const QStringList patterns =
        filter.mid(filter.lastIndexOf(QLatin1Char('(')) + 1).chopped(1).split(QLatin1Char(' '));
    // File names on this system are case-sensitive, so is the match.
    bool matched = false;
    for (const QString &pattern : patterns)
      matched = matched || QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch();
    QCOMPARE(matched, listed);
  }

  void droppedFilesOpenAsReports()
  {
    const QString text = m_dir.path() + QStringLiteral("/Data/NOT.TXT");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Rapor\r\n");
    f.close();
    QMimeData mime;
    // One dropped file exists and one does not; only the existing one opens a window.
    mime.setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(m_dir.path() + QStringLiteral("/YOK.TXT"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &enter);
    // The drag is accepted on entry, else no drop would follow.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &drop);
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
  }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(TstShellWindow)
#include "tst_shellwindow.moc"
