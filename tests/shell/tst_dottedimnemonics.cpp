// Every button and menu item of the program that shows an underlined "İ"
// ("&İptal", "&İndeks") is pressed by Alt and the "i" key, sent as a real
// keyboard sends it on US and Turkish layouts: Qt::Key_I with the text "i".
// Nothing is typed into the field that has the focus meanwhile, and a
// mnemonic on the Latin "I" in the same window stays with the dotless "ı".
#include "../editing/referencefixture.h"
#include "../problem_ui/modalhelper.h"
#include "shellfixture.h"
#include "scriptedinteraction.h"

#include "editing/ui/bm_man_win.h"
#include "editing/ui/jqfolderdialogwindow.h"
#include "editing/ui/stddatawindow.h"
#include "problem/ui/achoice.h"
#include "problem/ui/cb_hsec.h"
#include "problem/ui/colonmaths.h"
#include "problem/ui/grparmgir_win.h"
#include "problem/ui/marktopbot.h"
#include "problem/ui/mbm_wind.h"
#include "problem/ui/messages.h"
#include "problem/ui/qtinteraction.h"
#include "problem/ui/yenidosyawindow.h"
#include "requirements/dairy/ui/growcatledw.h"
#include "shell/ui/logondialog.h"
#include "shell/ui/newpassworddialog.h"
#include "shell/ui/padwinmargindialog.h"
#include "shell/ui/standardshellwindow.h"
#include "shell/userstable.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vz;
using namespace vz::test;

namespace {

// Alt and the "i" key, as the keyboard sends them.
void altI(QWidget *w, const QString &text = QStringLiteral("i"),
          Qt::KeyboardModifiers modifiers = Qt::AltModifier)
{
  // The key code is always Qt::Key_I and only the text changes ("i" or the dotless "ı"). A
  // mnemonic therefore has to be matched by the text the key carries, not by its key code. Alt is
  // the default modifier; menus() passes none for a key pressed inside an open menu.
  QTest::sendKeyEvent(QTest::Click, w, Qt::Key_I, text, modifiers);
}

// Searches every button under `window`, at any depth, and returns the last one whose label starts
// with the dotted "&İ". Returns null when there is none, so callers check the result before using
// it.
QAbstractButton *dottedIButton(QWidget *window)
{
  QAbstractButton *found = nullptr;
  for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
    if (b->text().startsWith(QStringLiteral("&İ")))
      found = b;
  return found;
}

// Only a QLineEdit gives its text here. Any other focus widget gives an empty string both before
// and after the key, so the "nothing typed" comparison in buttons() checks line edits only.
QString editText(QWidget *w)
{
  if (auto *edit = qobject_cast<QLineEdit *>(w))
    return edit->text();
  return QString();
}

} // namespace

// m_dir is the scratch program directory shared by every case. m_problem and m_scripted outlive
// the dialogs that makeDialog builds from them, because those dialogs take them as arguments.
class TstDottedIMnemonics : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  RationProblem m_problem;
  ScriptedInteraction m_scripted;

  QString example() const { return m_dir.path() + QStringLiteral("/Data/ORNEK_SUT_INEGI.RVD"); }

  // The dialog a row names, not yet shown.
  std::unique_ptr<QWidget> makeDialog(const QString &which)
  {
    // The three names are the choices offered by the pairing, choice and column-arithmetic
    // dialogs.
    const QStringList names{QStringLiteral("KMO"), QStringLiteral("HP"), QStringLiteral("NEL")};
    if (which == QLatin1String("pairing"))
      return std::make_unique<CB_HSEC>(nullptr, QStringLiteral("HamProtein"), names);
    if (which == QLatin1String("new problem"))
      return std::make_unique<YENIDOSYAWINDOW>(nullptr);
    if (which == QLatin1String("value"))
      return std::make_unique<MBM_WIND>(nullptr, QStringLiteral("Arpa->HP Değerini Giriniz:"), QStringLiteral("10"));
    if (which == QLatin1String("one choice"))
      return std::make_unique<ACHOICE>(nullptr, QStringLiteral("Bölen Seçimi"), names);
    if (which == QLatin1String("many choices"))
      return std::make_unique<MARKTOPBOT>(nullptr, QStringLiteral("Besin Maddesi Seçimi"), names, true);
    if (which == QLatin1String("column arithmetic"))
      return std::make_unique<COLONMATHS>(nullptr, names);
    if (which == QLatin1String("report parameters"))
      return std::make_unique<GRPARMGIR_WIN>(nullptr, m_problem);
    if (which == QLatin1String("back-up folder"))
      return std::make_unique<JQFOLDERDIALOGWINDOW>(nullptr, QStringLiteral("MATKUMAD.DBF"));
    if (which == QLatin1String("reference columns"))
      return std::make_unique<BM_MAN_WIN>(nullptr, m_dir.path() + QStringLiteral("/MATKUMAD.DBF"), m_scripted);
    if (which == QLatin1String("margins"))
      return std::make_unique<MARGINDIALOG>(nullptr);
    if (which == QLatin1String("log-on"))
      return std::make_unique<LOGONDIALOG>(nullptr, QString(), &m_scripted, m_dir.path());
    if (which == QLatin1String("user and password"))
      return std::make_unique<NEWPASSWORDDIALOG>(nullptr, QStringLiteral("Yeni Kullanıcı Ekle"), true, &m_scripted);
    if (which == QLatin1String("growing cattle"))
      return std::make_unique<GROWCATLEDW>(nullptr);
    // An unknown row name gives null, which fails QVERIFY(dialog) in buttons() instead of
    // crashing.
    return nullptr;
  }

private slots:
  // Runs once before all rows. It creates the Data folder, writes the reference file, gets a ready
  // users table and sets the program directory. The user id is padded to 20 characters: "DAXU"
  // plus 16 blanks.
  void initTestCase()
  {
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Data")));
    QVERIFY(writeReference(m_dir.path()));
    QCOMPARE(UsersTable(m_dir.path()).ensure(), UsersTable::State::Ready);
    AppSession::instance().setProgramDir(m_dir.path());
    AppSession::instance().setLoggedOnUserId(QStringLiteral("DAXU").leftJustified(20));
    // The default parameters are what the report-parameters dialog is given.
    m_problem.params = RationProblem::defaultParams();
  }

  void buttons_data()
  {
    QTest::addColumn<QString>("which");
    // Each row's name is the exact key that makeDialog compares against.
    for (const char *which : {"pairing", "new problem", "value", "one choice", "many choices", "column arithmetic",
                              "report parameters", "back-up folder", "reference columns", "margins", "log-on",
                              "user and password", "growing cattle"})
      QTest::newRow(which) << QString::fromLatin1(which);
  }

  // From the field that has the focus, Alt+i presses "&İptal".
  void buttons()
  {
    QFETCH(QString, which);
    std::unique_ptr<QWidget> dialog = makeDialog(which);
    QVERIFY(dialog);
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QAbstractButton *button = dottedIButton(dialog.get());
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("&İptal"));
    QSignalSpy pressed(button, &QAbstractButton::clicked);
    // The key goes to whatever widget the dialog gave focus, so the mnemonic has to work from
    // inside a field and not only from the dialog itself.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    const QString typedBefore = editText(focus);
    altI(focus);
    // QTRY allows the click to arrive after the key event. Requiring exactly 1 also fails the test
    // if one key pressed the button twice.
    QTRY_COMPARE(pressed.count(), 1);
    QCOMPARE(editText(focus), typedBefore);
    // Pressing "&İptal" must also close the dialog.
    QTRY_VERIFY(!dialog->isVisible());
  }

  // In a window with both letters, the dotless key keeps the Latin "I"'s
  // mnemonic: "Erkek - Küçük &Irk" next to "&İptal".
  void dotlessIKeepsLatinI()
  {
    GROWCATLEDW dialog(nullptr);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QRadioButton *latin = dialog.classButton(4);
    QVERIFY(latin && latin->text().contains(QStringLiteral("&Irk")));
    QSignalSpy cancelled(dottedIButton(&dialog), &QAbstractButton::clicked);
    // This is the same Key_I as in buttons(), with only the text "ı" changed. If the dotted
    // "&İptal" still fired, the dialog would not have matched the mnemonic by the text.
    altI(QApplication::focusWidget(), QStringLiteral("ı"));
    QTRY_VERIFY(latin->isChecked());
    QCOMPARE(cancelled.count(), 0);
    QVERIFY(dialog.isVisible());
  }

  void boxes_data()
  {
    QTest::addColumn<bool>("twoSessions");
    QTest::newRow("Evet, Hayır, İptal") << false;
    QTest::newRow("Üzerine Yaz, Benimkileri At, İptal") << true;
  }

  void boxes()
  {
    QFETCH(bool, twoSessions);
    QWidget owner;
    owner.show();
    QtInteraction ui(&owner);
    QString shown;
    // The button labels are collected with a "|" after each, for example "&Evet|&Hayır|&İptal|"
    // for the first row.
    whenModal([&shown](QWidget *modal) {
      auto *box = qobject_cast<QMessageBox *>(modal);
      QVERIFY(box);
      for (QAbstractButton *b : box->buttons())
        shown += b->text() + QLatin1Char('|');
      altI(box->focusWidget() ? box->focusWidget() : box);
      // Left open, the box is answered otherwise, and the test fails on it.
      QTimer::singleShot(3000, box, [box] {
        for (QAbstractButton *b : box->buttons())
          if (b->text() == QStringLiteral("&Evet") || b->text() == QStringLiteral("&Üzerine Yaz"))
            b->click();
      });
    });
    // Alt+i must give Cancel from both kinds of question box.
    if (twoSessions)
      QCOMPARE(ui.askChangedOnDisk(QStringLiteral("Dosya değişmiş."), QStringLiteral("Uyarı...")),
               Interaction::ChangedOnDisk::Cancel);
    else
      QCOMPARE(ui.askYesNoCancel(QStringLiteral("Kaydedilsin mi?"), QStringLiteral("Uyarı...")),
               Interaction::Answer::Cancel);
    // The trailing "|" makes "&İptal" match as a whole label, not as the start of a longer one.
    QVERIFY2(shown.contains(QStringLiteral("&İptal|")), qPrintable(shown));
  }

  void menus_data()
  {
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("withAlt");  // in an open menu the letter alone does it too
    QTest::newRow("main window") << QStringLiteral("main") << true;
    QTest::newRow("main window, the letter alone") << QStringLiteral("main") << false;
    QTest::newRow("feedstuffs") << QStringLiteral("YM_GIRIS") << true;
    QTest::newRow("nutrients") << QStringLiteral("BM_GIRIS") << true;
    QTest::newRow("ratios") << QStringLiteral("BMO_GIRIS") << true;
    QTest::newRow("matrix") << QStringLiteral("AMAT_GIRIS") << true;
    QTest::newRow("manual ration") << QStringLiteral("KW_MANUEL_COZUM") << true;
    QTest::newRow("reference matrix") << QStringLiteral("RM_YAZIM") << true;
    QTest::newRow("report window") << QStringLiteral("REPORTPAD") << true;
  }

  // "&Yardım" opened with Alt+Y, then Alt+i runs "&İndeks".
  void menus()
  {
    QFETCH(QString, which);
    QFETCH(bool, withAlt);
    // Each row starts from a fresh, owner-writable copy of the example with no problem left open.
    QFile::remove(example());
    QVERIFY(QFile::copy(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD"),
                        example()));
    QVERIFY(QFile::setPermissions(example(), QFile::permissions(example()) | QFileDevice::WriteOwner));
    closeSessionProblem();
    ScriptedInteraction ui;
    ScriptedFileDialogs dialogs;
    STANDARDSHELLWINDOW window(ui, dialogs, StartupSettings());
    window.resize(900, 640);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The file is opened directly, without going through the scripted file dialog.
    QVERIFY(window.DOOPENFILE(example()));
    if (which != QLatin1String("main")) {
      // The queued log-on answer uses the same user as initTestCase, for any window that asks for
      // a log-on before it opens.
      ui.logOnAnswers.enqueue({true, QStringLiteral("DAXU")});
      // Opens the window the row names. It must be the active subwindow before the menu keys are
      // sent.
      QVERIFY(window.routeEvent(which.toLatin1()));
      QVERIFY(window.mdiArea()->activeSubWindow());
    }
    QTest::keyClick(&window, Qt::Key_Y, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // Picks the last action in the open menu whose text starts with "&İndeks". The menu's title is
    // shown if none is found.
    QAction *index = nullptr;
    for (QAction *a : menu->actions())
      if (a->text().startsWith(QStringLiteral("&İndeks")))
        index = a;
    QVERIFY2(index, qPrintable(menu->title()));
    QSignalSpy ran(index, &QAction::triggered);
    // The key is sent to the open popup itself. The row without Alt checks that the letter alone
    // also works there.
    altI(menu, QStringLiteral("i"), withAlt ? Qt::AltModifier : Qt::NoModifier);
    QTRY_COMPARE(ran.count(), 1);
    // Running the action must also close the menu.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // A matrix window opened by the row is closed here, and the problem is closed after it, so the
    // next row starts from a clean state.
    if (STDDATAWINDOW *matrix = STDDATAWINDOW::find(window.mdiArea()))
      matrix->CLOSE();
    closeSessionProblem();
  }
};

QTEST_MAIN(TstDottedIMnemonics)
#include "tst_dottedimnemonics.moc"
