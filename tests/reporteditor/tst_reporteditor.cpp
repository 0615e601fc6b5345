// The report editor with its windows, run headless against scripted dialogs
// and questions: opening, numbering, saving as text and rich text, the close
// and exit questions, the menu swap, and printing.
#include "controls/jqrichedit.h"
#include "editing/referencemaintenance.h"
#include "editing/referencematrix.h"
#include "platform/boundedread.h"
#include "problem/appsession.h"
#include "scriptedinteraction.h"
#include "scriptedreportdialogs.h"
#include "shell/reporteditorstate.h"
#include "shell/textreportfile.h"
#include "shell/userstable.h"
#include "shell/ui/padwin.h"
#include "shell/ui/printmodule.h"
#include "shell/ui/reporteditor.h"
#include "shell/ui/reporteditordialogs.h"
#include "shell/ui/reporteditormenu.h"
#include "shell/ui/rtfreader.h"
#include "shell/ui/rtfwriter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QQueue>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

using namespace vz;
using Answer = Interaction::Answer;
using vz::test::ScriptedDialogs;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file. Callers that
// need content check it themselves.
QByteArray readAll(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any earlier content. A failed open fails the running test through QVERIFY.
void writeAll(const QString &path, const QByteArray &bytes)
{
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Delivers the pending deferred deletions at once. Windows closed with a deferred delete are then
// really gone before windows() or a QPointer is checked.
void flushDeletes()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types at the start of the text's given line, as the user would.
void typeAtLine(PADWIN *pad, int line, const QString &text)
{
  // The line number is 0-based. The cursor goes to the start of that line, and insertPlainText
  // marks the window as changed, as typing would.
  QTextCursor c(pad->document()->findBlockByNumber(line));
  pad->ODCRICHEDIT->setTextCursor(c);
  pad->ODCRICHEDIT->insertPlainText(text);
}

} // namespace

// Each test gets a fresh program folder, main window, editor and scripted interaction and dialogs
// from init(), and cleanup() takes them down again.
class TestReportEditor : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();

  void unchangedReportSavesByteIdentical();
  void largeReportOpensWhole();
  void reportPadNumbersUntitledWindowsAndLimitsThem();
  void lastWindowClosedReturnsToMainMenu();
  void closeQuestion_data();
  void closeQuestion();
  void failedOrCancelledSaveKeepsWindow_data();
  void failedOrCancelledSaveKeepsWindow();
  void untitledSaveProposesItsName();
  void optimiserReportEditedSavedAsRtfAndReopened();
  void saveAsAsksBeforeOverwriting();
  void saveAsWritesReportsOnly_data();
  void saveAsWritesReportsOnly();
  void saveKeepsOffTableThatReplacedReport();
  void savesOnlyWhatItOpensAgain_data();
  void savesOnlyWhatItOpensAgain();
  void refusedSaveIsToldAsAFailedSave_data();
  void refusedSaveIsToldAsAFailedSave();
  void textSaveWarnsOfCharactersOutsideCodePage();
  void openRefusesWrongNamesAndOpenFiles();
  void unreadableFilesAreReportedAndNotOpened_data();
  void unreadableFilesAreReportedAndNotOpened();
  void dropBringsOpenFileForwardAndReloads();
  void reloadOfAFileGoneUnreadableKeepsTheText();
  void exitAsksEveryChangedWindow();
  void marginsAlignmentAndClipboard();
  void pasteTakesOnlyWhatTheClipboardHolds_data();
  void pasteTakesOnlyWhatTheClipboardHolds();
  void escapeClosesThroughTheCloseQuestion();
  void agreedCloseIsNotAskedAgain();
  void fontAndMenuCommandsReachTheirOwners();
  void rulerNumbersInches_data();
  void rulerNumbersInches();
  void printsPagesHoldingTheReport();
  void printingGoesThroughPrintModule_data();
  void printingGoesThroughPrintModule();
  void printModuleBesideProgram();

private:
  // Copies the 100-column fixture report into Data under the given name and opens it.
  PADWIN *openCopyOfFixture(const QString &name = QStringLiteral("RAPOR.TXT"));

  // The test's own program folder, with the Data subfolder that init() makes in it.
  std::unique_ptr<QTemporaryDir> m_dir;
  QString m_data;
  std::unique_ptr<QMainWindow> m_main;
  // Owned by m_main as its central widget.
  QMdiArea *m_area = nullptr;
  std::unique_ptr<test::ScriptedInteraction> m_ui;
  std::unique_ptr<ScriptedDialogs> m_dialogs;
  // A child of m_main, so it is destroyed together with the main window.
  ReportEditor *m_editor = nullptr;
};

void TestReportEditor::initTestCase()
{
  // The program finds the module in its own folder; a test is elsewhere.
  setPrintModulePath(QStringLiteral(VZ_PRINT_MODULE_FILE));
}

// The report file is reset to none, so that reportPad() opens an untitled window unless a test
// sets a file of its own.
void TestReportEditor::init()
{
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Data")));
  AppSession::instance().setProgramDir(m_dir->path());
  AppSession::instance().setCurrentReportFile(QString());
  m_data = AppSession::instance().dataDir();
  m_main = std::make_unique<QMainWindow>();
  m_area = new QMdiArea(m_main.get());
  m_main->setCentralWidget(m_area);
  m_main->resize(1000, 700);
  m_main->show();
  m_ui = std::make_unique<test::ScriptedInteraction>();
  m_dialogs = std::make_unique<ScriptedDialogs>();
  // The editor holds the interaction by reference and the dialogs by pointer. Both must outlive
  // it, which sets the order of cleanup().
  m_editor = new ReportEditor(m_main.get(), m_area, *m_ui, m_dialogs.get(), m_main.get());
}

void TestReportEditor::cleanup()
{
  // Destroying the main window first destroys the editor and its windows. Pending deferred
  // deletions then run while the interaction and dialogs the editor refers to still exist. Only
  // after that are those two released, and the folder last.
  m_main.reset();
  flushDeletes();
  m_editor = nullptr;
  m_dialogs.reset();
  m_ui.reset();
  m_dir.reset();
}

PADWIN *TestReportEditor::openCopyOfFixture(const QString &name)
{
  // Any earlier file is removed first because QFile::copy does not overwrite. A failed copy, for
  // example when VZ_TEST_DATA is unset, returns null.
  const QString path = QDir(m_data).filePath(name);
  QFile::remove(path);
  if (!QFile::copy(QString::fromLocal8Bit(qgetenv("VZ_TEST_DATA")) + QStringLiteral("/reporteditor/matrix100.txt"),
                   path))
    return nullptr;
  return m_editor->openFile(path);
}

void TestReportEditor::unchangedReportSavesByteIdentical()
{
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  const QString path = pad->CFNAME();
  const QByteArray original = readAll(path);
  QVERIFY(!pad->LCHANGE());
  // The fixture holds form feeds. Saving without changes must give back every byte, form feeds
  // included.
  QVERIFY(pad->plainText().contains(QChar(0x0C)));
  QVERIFY(pad->RTFSAVE());
  QCOMPARE(readAll(path), original);
  // Exactly one status message, the one confirming the save.
  QCOMPARE(m_ui->texts(QStringLiteral("status")), QStringList{QStringLiteral("Dosya başarıyla kaydedildi!")});
}

void TestReportEditor::largeReportOpensWhole()
{
  // A reference matrix report runs far beyond 64 KB.
  QString text;
  // 3000 lines of 100 characters plus a line end, about 303,000 characters in all. The number is
  // right-aligned in 6 places, and leftJustified pads each line to 100.
  for (int i = 0; i < 3000; ++i)
    text += QStringLiteral("%1 Şeker Pancarı Posası").arg(i, 6).leftJustified(100) + QLatin1Char('\n');
  text += QStringLiteral("son\u00A0satır\n");  // a no-break space stays one
  const QString path = QDir(m_data).filePath(QStringLiteral("KM Referans Matris.TXT"));
  QVERIFY(TextReportFile::write(path, text));
  PADWIN *pad = m_editor->openFile(path);
  QVERIFY(pad);
  // Comparing the sizes first gives a short message if the text was cut off, before the full text
  // comparison runs.
  QCOMPARE(pad->plainText().size(), text.size());
  QCOMPARE(pad->plainText(), text);
  QVERIFY(pad->RTFSAVE());
  QString back;
  QVERIFY(TextReportFile::read(path, &back));
  QCOMPARE(back, text);
}

void TestReportEditor::reportPadNumbersUntitledWindowsAndLimitsThem()
{
  // No report written yet: the editor opens with an untitled window.
  m_editor->reportPad();
  // Entering report mode replaces the main menu bar with the editor's five menus.
  QVERIFY(m_editor->inReportMode());
  QStringList titles;
  for (QAction *a : m_main->menuBar()->actions())
    titles << a->text();
  QCOMPARE(titles, (QStringList{QStringLiteral("&Dosya"), QStringLiteral("Ya&zım"), QStringLiteral("&Pencere"),
                                QStringLiteral("&Araçlar"), QStringLiteral("&Yardım")}));
  // Save stays disabled while the only window is untitled and unchanged.
  QVERIFY(!m_editor->menu()->item(STANDARDPADMENU::SaveItem)->isEnabled());
  // Nine more windows on top of the first make ten, Adsız1 to Adsız10.
  for (int i = 2; i <= 10; ++i)
    QVERIFY(m_editor->newWindow());
  QStringList names;
  for (PADWIN *pad : m_editor->windows())
    names << pad->CFNAME();
  QCOMPARE(names.first(), QStringLiteral("Adsız1"));
  QCOMPARE(names.last(), QStringLiteral("Adsız10"));
  QCOMPARE(m_editor->windows().last()->windowTitle(), QStringLiteral("Adsız10"));

  // An eleventh window is refused with a warning, and the count stays at ten.
  QVERIFY(!m_editor->newWindow());
  QCOMPARE(m_ui->shown.last().text, QStringLiteral("Dinamik hafızayı zorluyorsunuz..."));
  QCOMPARE(m_ui->shown.last().caption, QStringLiteral("Uyarı..."));
  QCOMPARE(m_editor->windows().size(), 10);

  // The fourth window was never changed, so it closes without a question.
  m_editor->windows().at(3)->CLOSE();  // unchanged: no question
  flushDeletes();
  QCOMPARE(m_editor->windows().size(), 9);
  // After Adsız10 and the refused attempt, the next window is named Adsız12. The number freed by
  // closing the fourth window is not used again.
  QCOMPARE(m_editor->newWindow()->CFNAME(), QStringLiteral("Adsız12"));
  QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")), QStringList());
}

void TestReportEditor::lastWindowClosedReturnsToMainMenu()
{
  QSignalSpy back(m_editor, &ReportEditor::returnedToMain);
  // The tool bar and the Ctrl+X exit action stand for the main menu. Report mode must hide the bar
  // and take the action away, so that Ctrl+X cuts text in the editor.
  auto *mainBar = new QToolBar(m_main.get());
  m_main->addToolBar(mainBar);
  mainBar->show();
  QVERIFY(mainBar->isVisible());
  auto *exitKey = new QAction(QStringLiteral("&Çıkış"), m_main.get());
  exitKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  m_main->addAction(exitKey);
  m_editor->reportPad();
  m_editor->newWindow();
  QVERIFY(!mainBar->isVisible());
  QVERIFY(!m_main->actions().contains(exitKey));  // Ctrl+X cuts in the editor
  // A changed window whose close is cancelled keeps the editor open.
  typeAtLine(m_editor->windows().first(), 0, QStringLiteral("x"));
  QVERIFY(m_editor->menu()->item(STANDARDPADMENU::SaveItem)->isEnabled());
  // No answer is queued, so the close question of the changed window is answered Cancel. The
  // unchanged second window closes, the changed one stays, and the editor keeps report mode.
  m_editor->runCommand("CLOSEALL");
  flushDeletes();
  QCOMPARE(m_editor->windows().size(), 1);
  QVERIFY(m_editor->inReportMode());
  QCOMPARE(back.count(), 0);

  // Answering No closes the last window without saving. The editor then leaves report mode once,
  // empties the menu bar, and gives back the tool bar and the exit key.
  m_ui->yesNoCancelAnswers << Answer::No;
  m_editor->runCommand("CLOSEALL");
  flushDeletes();
  QCOMPARE(back.count(), 1);
  QVERIFY(!m_editor->inReportMode());
  QVERIFY(m_main->menuBar()->actions().isEmpty());
  QVERIFY(mainBar->isVisible());
  QVERIFY(m_main->actions().contains(exitKey));
  // Numbering starts again.
  m_editor->reportPad();
  QCOMPARE(m_editor->windows().first()->CFNAME(), QStringLiteral("Adsız1"));
}

void TestReportEditor::closeQuestion_data()
{
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<bool>("staysOpen");
  QTest::addColumn<bool>("saved");
  QTest::newRow("yes saves and closes") << Answer::Yes << false << true;
  QTest::newRow("no closes without saving") << Answer::No << false << false;
  QTest::newRow("cancel keeps window and text") << Answer::Cancel << true << false;
}

void TestReportEditor::closeQuestion()
{
  QFETCH(Answer, answer);
  QFETCH(bool, staysOpen);
  QFETCH(bool, saved);
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  const QString path = pad->CFNAME();
  const QByteArray original = readAll(path);
  // Types at the start of the third line, so that the third line shows whether the change was kept
  // or saved.
  typeAtLine(pad, 2, QStringLiteral("Z"));
  QVERIFY(pad->LCHANGE());
  m_ui->yesNoCancelAnswers << answer;
  pad->CLOSE();
  flushDeletes();
  // The question names the window's file, and the editor asks it once.
  QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")),
           QStringList{path + QStringLiteral(" Dosyasındaki metin değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?")});
  QCOMPARE(m_ui->shown.first().caption, QStringLiteral("Uyarı..."));
  QCOMPARE(m_editor->windows().size(), staysOpen ? 1 : 0);
  if (staysOpen) {
    QVERIFY(pad->LCHANGE());
    QVERIFY(pad->plainText().split(QLatin1Char('\n')).at(2).startsWith(QLatin1Char('Z')));
  }
  const QByteArray now = readAll(path);
  // The file on disk differs from the original only when Yes saved it.
  QCOMPARE(now != original, saved);
  if (saved)
    QVERIFY(now.split('\n').at(2).startsWith('Z'));
}

void TestReportEditor::failedOrCancelledSaveKeepsWindow_data()
{
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<bool>("reported");
  // With no save choice queued, the scripted save dialog returns an empty choice, which counts as
  // cancelled. A path in a folder that does not exist makes the write fail, and that failure is
  // reported.
  QTest::newRow("save dialog cancelled") << QString() << false;
  QTest::newRow("write fails") << QStringLiteral("/nonexistent/folder/rapor") << true;
}

void TestReportEditor::failedOrCancelledSaveKeepsWindow()
{
  QFETCH(QString, chosen);
  QFETCH(bool, reported);
  PADWIN *pad = m_editor->newWindow();
  QVERIFY(pad);
  typeAtLine(pad, 0, QStringLiteral("metin"));
  m_ui->yesNoCancelAnswers << Answer::Yes;
  // In these tests a second field of 1 ends in a .TXT file, and 2 in a .RTF one.
  if (!chosen.isEmpty())
    m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{chosen, 1};
  pad->CLOSE();
  flushDeletes();
  // Yes was answered, but no save happened, so the window stays open. It is still changed and
  // still untitled, and no status message is shown.
  QCOMPARE(m_editor->windows().size(), 1);
  QVERIFY(pad->LCHANGE());
  QCOMPARE(pad->CFNAME(), QStringLiteral("Adsız1"));
  QCOMPARE(pad->windowTitle(), QStringLiteral("Adsız1"));
  QCOMPARE(m_ui->texts(QStringLiteral("error")).size(), reported ? 1 : 0);
  QVERIFY(m_ui->texts(QStringLiteral("status")).isEmpty());
}

void TestReportEditor::untitledSaveProposesItsName()
{
  PADWIN *pad = m_editor->newWindow();
  typeAtLine(pad, 0, QStringLiteral("not"));
  // The chosen name has no extension. The saved file gets ".TXT", and the window takes that full
  // path as its name.
  m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{QDir(m_data).filePath(QStringLiteral("not")), 1};
  QVERIFY(pad->RTFSAVE());
  QCOMPARE(m_dialogs->lastProposedName, QStringLiteral("Adsız1"));
  const QString path = QDir(m_data).filePath(QStringLiteral("not.TXT"));
  QCOMPARE(pad->CFNAME(), path);
  // The file holds exactly the typed text, with no line end added.
  QCOMPARE(readAll(path), QByteArray("not"));
  QVERIFY(!pad->LCHANGE());
}

void TestReportEditor::optimiserReportEditedSavedAsRtfAndReopened()
{
  // The optimiser wrote its report and made it the current report file.
  const QString report = QDir(m_data).filePath(QStringLiteral("INEK.TXT"));
  QVERIFY(TextReportFile::write(report, QStringLiteral("OPTİMAL ÇÖZÜM\n  Arpa        2.500 Kg\n  Mısır       4.000 Kg\n")));
  // Once made the current report, that file is what reportPad() opens instead of an untitled
  // window.
  AppSession::instance().setCurrentReportFile(report);
  m_editor->reportPad();
  PADWIN *pad = m_editor->windows().value(0);
  QVERIFY(pad);
  QCOMPARE(pad->windowTitle(), report);
  QVERIFY(!m_editor->menu()->item(STANDARDPADMENU::SaveItem)->isEnabled());

  typeAtLine(pad, 2, QStringLiteral("*"));
  QVERIFY(m_editor->menu()->item(STANDARDPADMENU::SaveItem)->isEnabled());
  // Choice 2 saves the window as rich text under "inek.RTF", and the window takes that name and
  // title.
  m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{QDir(m_data).filePath(QStringLiteral("inek")), 2};
  m_editor->runCommand("RTFSAVEAS");
  const QString rtf = QDir(m_data).filePath(QStringLiteral("inek.RTF"));
  QCOMPARE(pad->CFNAME(), rtf);
  QCOMPARE(pad->windowTitle(), rtf);
  QVERIFY(readAll(rtf).startsWith("{\\rtf1"));
  QVERIFY(m_ui->texts(QStringLiteral("status")).isEmpty());  // rich text shows no message
  // The window was saved, so it closes without a question. As the last window, it also takes the
  // editor out of report mode.
  m_editor->runCommand("CLOSE");
  flushDeletes();
  QVERIFY(!m_editor->inReportMode());
  QVERIFY(m_ui->texts(QStringLiteral("yesnocancel")).isEmpty());

  PADWIN *again = m_editor->openFile(rtf);
  QVERIFY(again);
  // Reopened from rich text, the third line still begins with the '*' typed before it. The
  // original text report never received it.
  QCOMPARE(again->plainText().split(QLatin1Char('\n')).at(2), QStringLiteral("*  Mısır       4.000 Kg"));
  QVERIFY(!again->LCHANGE());
  QVERIFY(!readAll(report).contains('*'));

  // Later saves keep to rich text, without the text file's status message.
  typeAtLine(again, 0, QStringLiteral("#"));
  // A window holding a rich-text file keeps saving as rich text with a plain save, and still shows
  // no status message.
  m_editor->runCommand("RTFSAVE");
  QVERIFY(!again->LCHANGE());
  QVERIFY(readAll(rtf).startsWith("{\\rtf1"));
  QVERIFY(readAll(rtf).contains("#OPT"));
  QVERIFY(m_ui->texts(QStringLiteral("status")).isEmpty());
}

void TestReportEditor::saveAsAsksBeforeOverwriting()
{
  PADWIN *pad = openCopyOfFixture();
  typeAtLine(pad, 0, QStringLiteral("x"));
  const QString other = QDir(m_data).filePath(QStringLiteral("ESKI.TXT"));
  writeAll(other, "eski");
  m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{other, 1};
  // The overwrite question is answered No. The save fails, the existing file keeps "eski", and the
  // window keeps its own name and its changes.
  m_ui->yesNoAnswers << false;
  QVERIFY(!pad->RTFSAVEAS());
  QCOMPARE(m_ui->texts(QStringLiteral("yesno")),
           QStringList{other + QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?")});
  QCOMPARE(readAll(other), QByteArray("eski"));
  QVERIFY(pad->LCHANGE());
  QVERIFY(pad->CFNAME() != other);

  m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{other, 1};
  // A second attempt answered Yes writes over the file, which then starts with the "x" typed at
  // the beginning of the report. The window takes the file's name.
  m_ui->yesNoAnswers << true;
  QVERIFY(pad->RTFSAVEAS());
  QVERIFY(readAll(other).startsWith("x"));
  QCOMPARE(pad->CFNAME(), other);
}

namespace {

// What is at the name typed into "Farklı Kaydet".
enum class SaveTarget { ProblemFile, UsersTable, ReferenceMatrix, MatrixBackUp, ProblemFileNamedTxt, Text, RichText };

// Makes the target in the program directory `dir` as the program itself
// makes it; returns its path.
QString makeSaveTarget(SaveTarget kind, const QString &dir, Interaction &ui)
{
  // The example problem file from the source tree, copied under the name a problem file has or
  // under a report's .TXT name.
  const QString example = qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD");
  QString path;
  switch (kind) {
  case SaveTarget::ProblemFile:
  case SaveTarget::ProblemFileNamedTxt:
    path = dir + (kind == SaveTarget::ProblemFile ? QStringLiteral("/Data/ORNEK_SUT_INEGI.RVD")
                                                  : QStringLiteral("/Data/ORNEK_SUT_INEGI.TXT"));
    QFile::copy(example, path);
    break;
  case SaveTarget::UsersTable:
    // ensure() creates the users table in the program folder, and path() gives where it is.
    UsersTable(dir).ensure();
    path = UsersTable(dir).path();
    break;
  case SaveTarget::ReferenceMatrix:
    RMAT_CREATE(dir, ui, &path);
    break;
  case SaveTarget::MatrixBackUp:
    // Creates the matrix and backs it up into "yedek". The path returned is one table file of that
    // back-up.
    RMAT_CREATE(dir, ui);
    QDir(dir).mkdir(QStringLiteral("yedek"));
    refmaint::backUp(dir, dir + QStringLiteral("/yedek"), ui);
    path = dir + QStringLiteral("/yedek/MATKUMAD.DBF");
    break;
  case SaveTarget::Text:
    path = dir + QStringLiteral("/Data/ESKI.TXT");
    TextReportFile::write(path, QStringLiteral("eski rapor\n"));
    break;
  case SaveTarget::RichText:
    path = dir + QStringLiteral("/Data/ESKI.RTF");
    writeAll(path, "{\\rtf1 eski rapor}");
    break;
  }
  // Failures in making the target are not checked here. The caller requires the returned file to
  // have content.
  return path;
}

} // namespace

void TestReportEditor::saveAsWritesReportsOnly_data()
{
  QTest::addColumn<SaveTarget>("target");
  // The bytes the report must start with on disk after the save. "x  AKT" is the typed "x" in
  // front of the fixture's first line.
  QTest::addColumn<QByteArray>("written");  // how the report starts on disk; empty: refused
  QTest::newRow("problem file") << SaveTarget::ProblemFile << QByteArray();
  QTest::newRow("users table") << SaveTarget::UsersTable << QByteArray();
  QTest::newRow("reference matrix") << SaveTarget::ReferenceMatrix << QByteArray();
  QTest::newRow("reference matrix back-up") << SaveTarget::MatrixBackUp << QByteArray();
  QTest::newRow("problem file under a report's name") << SaveTarget::ProblemFileNamedTxt << QByteArray();
  QTest::newRow("plain text report") << SaveTarget::Text << QByteArray("x  AKT");
  QTest::newRow("rich text report") << SaveTarget::RichText << QByteArray("{\\rtf1");
}

// A data table is never written over, even after a Yes; a report is, after
// a question whose default answer keeps it.
void TestReportEditor::saveAsWritesReportsOnly()
{
  QFETCH(SaveTarget, target);
  QFETCH(QByteArray, written);
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  const QString own = pad->CFNAME();
  typeAtLine(pad, 0, QStringLiteral("x"));
  const QString path = makeSaveTarget(target, m_dir->path(), *m_ui);
  const QByteArray before = readAll(path);
  QVERIFY2(!before.isEmpty(), qPrintable(path));
  // Messages from making the target are cleared, so only the save's own messages are counted.
  m_ui->shown.clear();
  m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{path, 1};
  // Yes is queued for every row. A data table must be refused even so, with a single warning and
  // no overwrite question.
  m_ui->yesNoAnswers << true;
  const bool refused = written.isEmpty();
  QCOMPARE(pad->RTFSAVEAS(), !refused);
  if (refused) {
    QCOMPARE(readAll(path), before);
    QCOMPARE(m_ui->shown.size(), 1);
    QCOMPARE(m_ui->shown.first().kind, QStringLiteral("warning"));
    QVERIFY2(m_ui->shown.first().text.startsWith(path + QStringLiteral(" bir rapor dosyası değil")),
             qPrintable(m_ui->shown.first().text));
    QVERIFY(pad->LCHANGE());
    QCOMPARE(pad->CFNAME(), own);
  } else {
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")),
             QStringList{path + QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?")});
    // The overwrite question's default answer is No, so Enter alone keeps the existing report.
    QVERIFY(m_ui->shown.first().defaultNo);
    QVERIFY2(readAll(path).startsWith(written), readAll(path).left(40).constData());
    QVERIFY(!pad->LCHANGE());
    QCOMPARE(pad->CFNAME(), path);
  }
}

// "&Kaydet" writes to the window's own file, which another program may
// have replaced with a table since the report was opened.
void TestReportEditor::saveKeepsOffTableThatReplacedReport()
{
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  typeAtLine(pad, 0, QStringLiteral("x"));
  const QString table = makeSaveTarget(SaveTarget::ProblemFile, m_dir->path(), *m_ui);
  // Replaces the window's own file on disk with a problem file while the window is open and
  // changed.
  QVERIFY(QFile::remove(pad->CFNAME()));
  QVERIFY(QFile::copy(table, pad->CFNAME()));
  const QByteArray before = readAll(pad->CFNAME());
  m_ui->yesNoAnswers << true;
  // A plain save must refuse to write over the table, even with Yes queued, and warn with the
  // refusal text that ReportEditorState gives for that path.
  QVERIFY(!pad->RTFSAVE());
  QCOMPARE(readAll(pad->CFNAME()), before);
  QCOMPARE(m_ui->texts(QStringLiteral("warning")), QStringList{ReportEditorState::writeRefusal(pad->CFNAME())});
  QVERIFY(pad->LCHANGE());
}

void TestReportEditor::savesOnlyWhatItOpensAgain_data()
{
  QTest::addColumn<bool>("rich");
  QTest::addColumn<qint64>("size");  // of the pasted text as a text report stores it
  // The boundary rows: exactly the limit saves, and one byte more is refused. The 9 MiB rich-text
  // row is refused because of the size of the stored rich text.
  QTest::newRow("text, as large as the window opens") << false << qint64(ReportFileLimit);
  QTest::newRow("text, a byte larger") << false << qint64(ReportFileLimit) + 1;
  QTest::newRow("rich text of 9 MiB") << true << qint64(9) * 1024 * 1024;
}

// A report pasted into the window is saved only where the window can open
// it again; a larger one is refused, naming the file, the report's size and
// the limit, with nothing written and the text kept on the screen.
void TestReportEditor::savesOnlyWhatItOpensAgain()
{
  QFETCH(bool, rich);
  QFETCH(qint64, size);
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  // Lines of 100 bytes on the disk (CR LF), the last one what is left over.
  const QString line = QString(98, QLatin1Char('x')) + QLatin1Char('\n');
  // The text is (size - 2) / 100 full lines, then the remainder as 'y' characters and a final line
  // end of 2 bytes. For example, a size of 250 gives 2 full lines (200 bytes), then 48 'y' and CR
  // LF, which makes 250.
  const QString text =
      line.repeated(int((size - 2) / 100)) + QString(int((size - 2) % 100), QLatin1Char('y')) + QLatin1Char('\n');
  const QString own = pad->CFNAME();
  QApplication::clipboard()->setText(text);
  JQRICHEDIT *edit = pad->ODCRICHEDIT;
  edit->setFocus();
  // Select all, then paste, so the pasted report replaces the fixture's whole text.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  // Confirms that the text as stored on disk has exactly the size this row is about.
  QCOMPARE(qint64(TextReportFile::toDisk(pad->plainText()).size()), size);
  const QString typed = pad->plainText();

  QString path = pad->CFNAME();
  qint64 stored = size;
  if (rich) {
    path = QDir(m_data).filePath(QStringLiteral("BUYUK.RTF"));
    // The size that counts for a rich-text save is the size of the written rich text, which must
    // exceed the limit for this row.
    stored = RtfWriter::write(*pad->document()).size();
    QVERIFY(stored > ReportFileLimit);
    m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{path, 2};
    m_editor->runCommand("RTFSAVEAS");
  } else {
    m_editor->runCommand("RTFSAVE");
  }
  // A report within the limit is saved without error, and it reads back as the same text.
  if (stored <= ReportFileLimit) {
    QCOMPARE(m_ui->texts(QStringLiteral("error")), QStringList());
    QVERIFY(!pad->LCHANGE());
    QString back;
    QVERIFY(TextReportFile::read(path, &back));
    QCOMPARE(back, typed);
    return;
  }
  // The refusal names the file, the stored size as sizeText renders it, and the limit.
  QCOMPARE(m_ui->texts(QStringLiteral("error")),
           QStringList{path + QStringLiteral(" dosyası kaydedilemedi...\n\nRapor %1; rapor penceresi en çok 8,0 MB "
                                             "büyüklüğündeki bir raporu açabildiği için kaydedilmedi.")
                                  .arg(sizeText(stored))});
  // A refused rich-text save creates no file. A refused text save leaves the window's file as the
  // original fixture.
  if (rich)
    QVERIFY(!QFileInfo::exists(path));
  else
    QCOMPARE(readAll(path), readAll(QString::fromLocal8Bit(qgetenv("VZ_TEST_DATA"))
                                    + QStringLiteral("/reporteditor/matrix100.txt")));
  QVERIFY(pad->LCHANGE());
  QCOMPARE(pad->plainText(), typed);
  QCOMPARE(pad->CFNAME(), own);
}

void TestReportEditor::refusedSaveIsToldAsAFailedSave_data()
{
  QTest::addColumn<bool>("folder");  // a folder where the report goes; else a read-only report
  QTest::newRow("a folder of the report's name") << true;
  QTest::newRow("a report without write permission") << false;
}

// Whether the system refuses the place before the write or the file during
// it, the user meets one kind of box for one refusal.
void TestReportEditor::refusedSaveIsToldAsAFailedSave()
{
  QFETCH(bool, folder);
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  typeAtLine(pad, 0, QStringLiteral("x"));
  QString path = pad->CFNAME();
  if (folder) {
    path = QDir(m_data).filePath(QStringLiteral("KLASOR.TXT"));
    // A folder with the report's name stands where the save-as must write.
    QVERIFY(QDir().mkdir(path));
    m_dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{path, 1};
    QVERIFY(!pad->RTFSAVEAS());
  } else {
    // Only read permissions are left, so the plain save fails on the window's own file.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(!pad->RTFSAVE());
  }
  // Exactly one box, of the error kind and with no caption of its own, whichever way the save
  // failed.
  QCOMPARE(m_ui->shown.size(), 1);
  const test::ScriptedInteraction::Shown &box = m_ui->shown.first();
  QCOMPARE(box.kind, QStringLiteral("error"));
  QCOMPARE(box.caption, QString());  // the stop box's own "Hata..."
  QVERIFY2(box.text.startsWith(path + QStringLiteral(" dosyası kaydedilemedi...\n\n")), qPrintable(box.text));
  QVERIFY(pad->LCHANGE());
}

void TestReportEditor::textSaveWarnsOfCharactersOutsideCodePage()
{
  PADWIN *pad = openCopyOfFixture();
  const QByteArray original = readAll(pad->CFNAME());
  // A character outside the code page of text reports. Saving it asks a yes/no question first.
  typeAtLine(pad, 0, QStringLiteral("Ω"));
  // Answering No writes nothing and leaves the window changed.
  m_ui->yesNoAnswers << false;
  QVERIFY(!pad->RTFSAVE());
  QCOMPARE(m_ui->texts(QStringLiteral("yesno")).size(), 1);
  QCOMPARE(readAll(pad->CFNAME()), original);
  QVERIFY(pad->LCHANGE());
  m_ui->yesNoAnswers << true;
  QVERIFY(pad->RTFSAVE());
  // Answering Yes saves, with a '?' standing where the character was.
  QVERIFY(readAll(pad->CFNAME()).startsWith('?'));
  QVERIFY(!pad->LCHANGE());
}

void TestReportEditor::openRefusesWrongNamesAndOpenFiles()
{
  // A bare "TXT" and a ".doc" path are refused as names before any file is touched, each with its
  // own error.
  QVERIFY(!m_editor->openFile(QStringLiteral("TXT")));
  QVERIFY(!m_editor->openFile(QStringLiteral("/d/rapor.doc")));
  QCOMPARE(m_ui->texts(QStringLiteral("error")),
           (QStringList{QStringLiteral("TXT bir Tarnik rapor dosyası değil..."),
                        QStringLiteral("/d/rapor.doc bir Tarnik rapor dosyası değil...")}));
  PADWIN *pad = openCopyOfFixture(QStringLiteral("rapor.txt"));
  QVERIFY(pad);
  QVERIFY(QDir(m_data).mkdir(QStringLiteral("alt")));
  // Reaches the open "rapor.txt" through "alt/..". The editor must see that it names the already
  // open file and not open a second window.
  m_dialogs->openAnswers << QDir(m_data).filePath(QStringLiteral("alt/../rapor.txt"));
  m_editor->runCommand("RE_FILEOPEN");
  QCOMPARE(m_ui->texts(QStringLiteral("information")), QStringList{QStringLiteral("Bu dosya şu anda açık...")});
  QCOMPARE(m_editor->windows().size(), 1);
  // No answer is queued, so the open dialog returns an empty name and the command does nothing.
  // The dialog was still called, twice in all.
  m_editor->runCommand("RE_FILEOPEN");  // cancelled: nothing happens
  QCOMPARE(m_editor->windows().size(), 1);
  QCOMPARE(m_dialogs->calls, (QStringList{QStringLiteral("open"), QStringLiteral("open")}));
}

void TestReportEditor::unreadableFilesAreReportedAndNotOpened_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  QTest::newRow("empty text") << "BOS.TXT" << QByteArray() << "Dosya boş.";
  QTest::newRow("rich text that is none") << "BOZUK.RTF" << QByteArray("not rich text")
                                          << "Zengin metin (RTF) dosyası değil.";
}

void TestReportEditor::unreadableFilesAreReportedAndNotOpened()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  const QString path = QDir(m_data).filePath(name);
  writeAll(path, content);
  QSignalSpy back(m_editor, &ReportEditor::returnedToMain);
  // Nothing is open, so the failed drop leaves the editor and emits returnedToMain once. The file
  // is left as it was.
  m_editor->dropFiles({path});
  QCOMPARE(m_editor->windows().size(), 0);
  QCOMPARE(m_area->subWindowList().size(), 0);
  QCOMPARE(m_ui->shown.size(), 1);
  QCOMPARE(m_ui->shown.first().caption, QStringLiteral("Dosya Açma Hatası"));
  QCOMPARE(m_ui->shown.first().text, path + QStringLiteral(" dosyası açılamıyor...\n\n") + reason);
  QCOMPARE(back.count(), 1);  // the main menu is shown again
  QCOMPARE(readAll(path), content);
}

void TestReportEditor::dropBringsOpenFileForwardAndReloads()
{
  PADWIN *pad = openCopyOfFixture();
  const QString path = pad->CFNAME();
  // Rewrites the file on disk behind the open, unchanged window.
  QVERIFY(TextReportFile::write(path, QStringLiteral("yeni rapor\n")));
  // Dropping that path reloads the window without a question. The missing YOK.TXT is passed over
  // and shows no box.
  m_editor->dropFiles({path, QDir(m_data).filePath(QStringLiteral("YOK.TXT"))});
  QCOMPARE(m_editor->windows().size(), 1);
  QCOMPARE(pad->plainText(), QStringLiteral("yeni rapor\n"));
  QVERIFY(!pad->LCHANGE());
  QVERIFY(m_ui->shown.isEmpty());

  // The window is now changed, so a reload must ask first. The answer No keeps the edits.
  typeAtLine(pad, 0, QStringLiteral("benim "));
  QVERIFY(TextReportFile::write(path, QStringLiteral("üçüncü\n")));
  m_ui->yesNoAnswers << false;
  m_editor->dropFiles({path});
  QCOMPARE(pad->plainText(), QStringLiteral("benim yeni rapor\n"));
  // One Enter must not throw the edits away.
  QCOMPARE(m_ui->shown.size(), 1);
  QVERIFY(m_ui->shown.last().defaultNo);
  QVERIFY(pad->LCHANGE());
  // Answering Yes through openCurrentReport replaces the edits with the file's new text, in the
  // same window.
  m_ui->yesNoAnswers << true;
  m_editor->openCurrentReport(path);
  QCOMPARE(pad->plainText(), QStringLiteral("üçüncü\n"));
  QVERIFY(!pad->LCHANGE());
  QCOMPARE(m_editor->windows().size(), 1);
}

void TestReportEditor::reloadOfAFileGoneUnreadableKeepsTheText()
{
  PADWIN *pad = openCopyOfFixture();
  const QString path = pad->CFNAME();
  const QString before = pad->plainText();
  // The file is emptied behind the open window. Dropping it reports the error and leaves the
  // window's text as it was.
  writeAll(path, QByteArray());
  m_editor->dropFiles({path});
  QCOMPARE(m_editor->windows().size(), 1);
  QCOMPARE(pad->plainText(), before);
  QCOMPARE(m_ui->texts(QStringLiteral("error")),
           QStringList{path + QStringLiteral(" dosyası açılamıyor...\n\nDosya boş.")});
}

void TestReportEditor::exitAsksEveryChangedWindow()
{
  PADWIN *a = m_editor->newWindow();
  PADWIN *unchanged = m_editor->newWindow();
  PADWIN *c = m_editor->newWindow();
  Q_UNUSED(unchanged);
  typeAtLine(a, 0, QStringLiteral("a"));
  typeAtLine(c, 0, QStringLiteral("c"));
  // The unchanged middle window is not asked about. No for the first and Cancel for the third stop
  // the exit, after two questions.
  m_ui->yesNoCancelAnswers << Answer::No << Answer::Cancel;
  QVERIFY(!m_editor->queryClose());
  QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")).size(), 2);
  QVERIFY(m_ui->texts(QStringLiteral("yesnocancel")).at(1).startsWith(QStringLiteral("Adsız3 Dosyasındaki")));
  // With No for both changed windows the exit may go ahead, after two more questions, four in all.
  m_ui->yesNoCancelAnswers << Answer::No << Answer::No;
  QVERIFY(m_editor->queryClose());
  QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")).size(), 4);
}


void TestReportEditor::marginsAlignmentAndClipboard()
{
  PADWIN *pad = openCopyOfFixture();
  pad->ODCRICHEDIT->setTextCursor(QTextCursor(pad->document()->findBlockByNumber(1)));
  // The margins dialog answers "1" and "6". Cancelling it changes nothing, as the next call shows.
  m_dialogs->marginAnswers << ReportEditorDialogs::Margins{QStringLiteral("1"), QStringLiteral("6")};
  m_editor->runCommand("SETMARGINS");
  const QTextBlockFormat f = pad->document()->findBlockByNumber(1).blockFormat();
  // Traced: a left block margin of 96 times 15 rounds to 1440. The window's own fields hold 1440
  // and 8640.
  QCOMPARE(qRound(f.leftMargin() * 15), 1440);
  QCOMPARE(qRound(f.rightMargin() * 15), 5760);
  QCOMPARE(pad->NLEFTMARGIN, 1440);
  QCOMPARE(pad->NRIGHTMARGIN, 8640);
  QVERIFY(pad->LCHANGE());
  m_editor->runCommand("SETMARGINS");  // cancelled
  QCOMPARE(pad->NLEFTMARGIN, 1440);

  m_editor->runCommand("YAZıM_DÜZENLE_ORTA");
  QCOMPARE(pad->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
           Qt::AlignHCenter);
  m_editor->runCommand("YAZıM_DÜZENLE_SAĞ");
  QVERIFY(pad->document()->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignRight);

  // The same commands from the text control's context menu.
  pad->LCHANGE(false);
  QMenu *context = pad->ODCRICHEDIT->contextMenu();
  QVERIFY(context);
  // Finds a context-menu action by its exact caption, including the tab and the shortcut text. It
  // gives null if no action has that caption.
  auto action = [context](const QString &caption) -> QAction * {
    for (QAction *a : context->actions())
      if (a->text() == caption)
        return a;
    return nullptr;
  };
  QVERIFY(action(QStringLiteral("&Tümünü Seç")) && action(QStringLiteral("&Kes\tCtrl+X")));
  action(QStringLiteral("&Tümünü Seç"))->trigger();
  // Select all, then cut, leaves the window empty. PASTE brings the report back from the
  // clipboard.
  action(QStringLiteral("&Kes\tCtrl+X"))->trigger();
  QVERIFY(pad->plainText().isEmpty());
  QVERIFY(pad->LCHANGE());
  m_editor->runCommand("PASTE");
  QVERIFY(pad->plainText().contains(QStringLiteral("AKTİF MATRİS RAPORU")));
  m_ui->yesNoCancelAnswers << Answer::No;
  // Closing from the context menu goes through the close question, which is answered No here.
  action(QStringLiteral("K&apat..."))->trigger();
  flushDeletes();
  QCOMPARE(m_editor->windows().size(), 0);
}

void TestReportEditor::pasteTakesOnlyWhatTheClipboardHolds_data()
{
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<bool>("pastes");
  const QStringList routes{QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"), QStringLiteral("menu"),
                           QStringLiteral("context menu"), QStringLiteral("middle button")};
  const QStringList states{QStringLiteral("cleared"), QStringLiteral("no data"), QStringLiteral("empty text"),
                           QStringLiteral("other data"), QStringLiteral("text")};
  // Five routes times five clipboard states make 25 rows. Only a clipboard holding text pastes,
  // and never through the middle button.
  for (const QString &route : routes) {
    for (const QString &state : states) {
      // Without a selection clipboard (as here) the middle button pastes nothing.
      const bool pastes = state == QLatin1String("text") && route != QLatin1String("middle button");
      QTest::newRow(qPrintable(route + QStringLiteral(", ") + state)) << route << state << pastes;
    }
  }
}

// The clipboard is empty right after a desktop session starts; pasting then
// must do nothing by any route, and paste as ever once it holds text.
void TestReportEditor::pasteTakesOnlyWhatTheClipboardHolds()
{
  QFETCH(QString, route);
  QFETCH(QString, clipboard);
  QFETCH(bool, pastes);
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  QClipboard *board = QApplication::clipboard();
  // Cleared first, so the "cleared" state needs nothing more.
  board->clear();
  if (clipboard == QLatin1String("no data")) {
    // The clipboard takes ownership of the mime data it is given.
    board->setMimeData(new QMimeData);
  } else if (clipboard == QLatin1String("empty text")) {
    board->setText(QString());
  } else if (clipboard == QLatin1String("other data")) {
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02"));
    board->setMimeData(data);
  } else if (clipboard == QLatin1String("text")) {
    board->setText(QStringLiteral("EKLENEN"));
  }
  const QString before = pad->plainText();
  JQRICHEDIT *edit = pad->ODCRICHEDIT;
  edit->setFocus();
  // With the cursor at the start, pasted text begins the report, which is what startsWith checks.
  edit->moveCursor(QTextCursor::Start);
  pad->LCHANGE(false);

  if (route == QLatin1String("Ctrl+V")) {
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  } else if (route == QLatin1String("Shift+Insert")) {
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  } else if (route == QLatin1String("menu")) {
    m_editor->runCommand("PASTE");  // what the menu item and its tool button send
  } else if (route == QLatin1String("context menu")) {
    QAction *paste = nullptr;
    for (QAction *a : edit->contextMenu()->actions())
      if (a->text().startsWith(QStringLiteral("&Yapıştır")))
        paste = a;
    QVERIFY(paste);
    paste->trigger();
  } else {
    QTest::mouseClick(edit->viewport(), Qt::MiddleButton, {}, QPoint(20, 20));
  }
  // A route that must not paste leaves the text and the change flag untouched.
  QCOMPARE(pad->plainText().startsWith(QStringLiteral("EKLENEN")), pastes);
  if (!pastes) {
    QCOMPARE(pad->plainText(), before);
    QVERIFY(!pad->LCHANGE());
  }
  pad->LCHANGE(false);
  // The clipboard is shared by the whole application, so it is cleared to keep "EKLENEN" from
  // reaching the rows after this one.
  board->clear();
}

void TestReportEditor::escapeClosesThroughTheCloseQuestion()
{
  PADWIN *pad = openCopyOfFixture();
  typeAtLine(pad, 0, QStringLiteral("x"));
  QTest::keyClick(pad->ODCRICHEDIT, Qt::Key_Escape);  // answered Cancel
  flushDeletes();
  QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")).size(), 1);
  QCOMPARE(m_editor->windows().size(), 1);
  m_ui->yesNoCancelAnswers << Answer::No;
  QTest::keyClick(pad->ODCRICHEDIT, Qt::Key_Escape);
  flushDeletes();
  QCOMPARE(m_editor->windows().size(), 0);
}

// A closed window lives on until its deferred deletion. A key that still
// reaches it must not ask again: the question's event loop would run that
// deletion under the window (a crash found by random input).
void TestReportEditor::agreedCloseIsNotAskedAgain()
{
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  // The guarded pointer becomes null once the window is really deleted.
  QPointer<PADWIN> alive(pad);
  typeAtLine(pad, 0, QStringLiteral("x"));
  m_ui->yesNoCancelAnswers << Answer::No;
  QTest::keyClick(pad->ODCRICHEDIT, Qt::Key_Escape);
  // The close was agreed, but the window still exists until the deferred deletion runs.
  QVERIFY(alive);
  // A second Escape and a direct CLOSE reach the window that is closing. Neither may ask again, so
  // the question count stays at one.
  QTest::keyClick(pad->ODCRICHEDIT, Qt::Key_Escape);
  pad->CLOSE();
  QCOMPARE(m_ui->texts(QStringLiteral("yesnocancel")).size(), 1);
  flushDeletes();
  QVERIFY(!alive);
  QCOMPARE(m_editor->windows().size(), 0);
}

void TestReportEditor::fontAndMenuCommandsReachTheirOwners()
{
  m_editor->reportPad();
  PADWIN *pad = m_editor->windows().first();
  pad->ODCRICHEDIT->insertPlainText(QStringLiteral("Kuru madde"));
  pad->LCHANGE(false);
  pad->ODCRICHEDIT->selectAll();
  // With no font answer set, the scripted dialog reports a cancel, and the selection and change
  // flag stay as they were.
  m_editor->runCommand("SETFONT");  // cancelled: nothing changes
  QVERIFY(!pad->LCHANGE());
  QFont arial(QStringLiteral("Arial"), 14);
  arial.setBold(true);
  m_dialogs->fontAnswer = std::make_pair(arial, QColor(Qt::red));
  m_editor->runCommand("SETFONT");
  // Position 3 lies inside the selected "Kuru madde", so its format shows the font that was
  // applied.
  QTextCursor c(pad->document());
  c.setPosition(3);
  QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
  QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
  QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
  QVERIFY(pad->LCHANGE());

  QSignalSpy mainCommands(m_editor, &ReportEditor::mainWindowCommand);
  QSignalSpy help(m_editor, &ReportEditor::helpTopicRequested);
  m_editor->menu()->item(30268)->trigger();  // "&İndeks"
  m_editor->menu()->item(30264)->trigger();  // "&Diz..."
  m_editor->menu()->item(30269)->trigger();  // "İ&lgili Yardım"
  // Two of the three items are passed on to the main window as commands. The related-help item
  // asks for its topic instead.
  QCOMPARE(mainCommands.count(), 2);
  QCOMPARE(mainCommands.at(0).at(0).toByteArray(), QByteArray("HELPINDEX"));
  QCOMPARE(mainCommands.at(1).at(0).toByteArray(), QByteArray("WINDOWTILE"));
  QCOMPARE(help.count(), 1);
  QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("Rapor Editörü"));
  QCOMPARE(m_editor->menu()->item(30268)->shortcut(), QKeySequence(Qt::Key_F1));
  QCOMPARE(m_editor->menu()->item(30256)->statusTip(), QStringLiteral("Panoya kopyala ve sil"));
}

void TestReportEditor::rulerNumbersInches_data()
{
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("lastX");
  // The rows pin the edges: 48 pixels give no number, 49 give the first number at x 96, and 1000
  // give ten numbers, the last labelled "10" at 960.
  QTest::newRow("narrow") << 48 << 0 << 0;
  QTest::newRow("one number") << 49 << 1 << 96;
  QTest::newRow("1000 pixels") << 1000 << 10 << 960;
}

void TestReportEditor::rulerNumbersInches()
{
  QFETCH(int, width);
  QFETCH(int, count);
  QFETCH(int, lastX);
  const auto marks = PADWIN::rulerInchNumbers(width);
  QCOMPARE(marks.size(), count);
  if (count) {
    QCOMPARE(marks.last().first, lastX);
    // The last mark's label is the count of marks as text.
    QCOMPARE(marks.last().second, QString::number(count));
  }
}

void TestReportEditor::printsPagesHoldingTheReport()
{
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  // The printed PDF is read back through the pdftotext tool. Without the tool the test is skipped.
  if (pdftotext.isEmpty())
    QSKIP("pdftotext (poppler-utils) is not installed");
  PADWIN *pad = openCopyOfFixture();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QDir(m_dir->path()).filePath(QStringLiteral("rapor.pdf"));
  printer.setOutputFileName(pdf);
  printer.setPageSize(QPageSize(QPageSize::A4));
  pad->printTo(printer);
  QProcess p;
  p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // Waits up to 60 seconds, and the tool must then end with exit code 0.
  QVERIFY(p.waitForFinished(60000));
  QCOMPARE(p.exitCode(), 0);
  const QString got = QString::fromUtf8(p.readAllStandardOutput());
  // One page per report page: form feeds start pages, the last ends none.
  const QStringList pages = got.split(QChar(0x0C), Qt::SkipEmptyParts);
  QCOMPARE(pages.size(), 3);
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  // Runs of blanks are collapsed, so the column spacing that -layout gives does not matter when
  // lines are compared.
  auto normal = [](QString s) { return s.replace(blanks, QStringLiteral(" ")).trimmed(); };
  QStringList printed;
  for (const QString &l : got.split(QLatin1Char('\n')))
    printed << normal(l);
  // Every row comes out whole on one line: the 100 columns were not wrapped.
  const QStringList lines = pad->plainText().split(QLatin1Char('\n'));
  int rows = 0;
  for (const QString &l : lines) {
    // Form feeds are removed from the report's own lines and blank lines are skipped. Each
    // remaining line must appear whole as one printed line.
    const QString want = normal(QString(l).remove(QChar(0x0C)));
    if (want.isEmpty())
      continue;
    QVERIFY2(printed.contains(want), qPrintable(want));
    ++rows;
  }
  // Three pages of 56 non-blank rows each, 168 in all.
  QCOMPARE(rows, 3 * 56);
  // Each page carries its number as "Sayfa n".
  for (int n = 1; n <= 3; ++n)
    QVERIFY(pages.at(n - 1).contains(QStringLiteral("Sayfa %1").arg(n)));
}

// The printer and the print dialogs come from the print module, loaded on
// the first print: without it the user is told why and nothing else happens.
void TestReportEditor::printingGoesThroughPrintModule_data()
{
  // A relative name is looked for in the scratch folder, where nothing of that name exists. The Qt
  // core library has no entry point for printing.
  QTest::addColumn<QString>("file");  // in the scratch folder unless absolute
  QTest::addColumn<bool>("loads");
  QTest::newRow("the build's module") << QStringLiteral(VZ_PRINT_MODULE_FILE) << true;
  QTest::newRow("missing") << QStringLiteral("vz_print.so") << false;
  QTest::newRow("a library without the entry point")
      << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6") << false;
  QTest::newRow("an older module, of no interface version")
      << QStringLiteral(VZ_FOREIGN_UNVERSIONED_FILE) << false;
  QTest::newRow("a module of another interface version") << QStringLiteral(VZ_FOREIGN_LATER_FILE) << false;
}

void TestReportEditor::printingGoesThroughPrintModule()
{
  QFETCH(QString, file);
  QFETCH(bool, loads);
  // Cleared, so that afterwards the variable shows whether any code of a foreign module ran.
  qunsetenv("VZ_FOREIGN_MODULE_CALLED");
  const QString path = QFileInfo(file).isAbsolute() ? file : m_dir->filePath(file);
  setPrintModulePath(path);
  QCOMPARE(printModulePath(), path);
  PADWIN *pad = openCopyOfFixture();
  QVERIFY(pad);
  // Opening a report asks the print system nothing.
  QVERIFY(m_dialogs->printsAsked.isEmpty());
  // Print, printer set-up, print. The scripted print dialog returns false, so nothing is printed.
  m_editor->runCommand("FILEPRINT");
  m_editor->runCommand("FILEPRINTERSETUP");
  m_editor->runCommand("FILEPRINT");
  const QStringList errors = m_ui->texts(QStringLiteral("error"));
  if (loads) {
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // One printer, shared by every print and the set-up.
    QCOMPARE(m_dialogs->printsAsked.size(), 2);
    QVERIFY(m_dialogs->printsAsked.at(0));
    QCOMPARE(m_dialogs->printsAsked.at(1), m_dialogs->printsAsked.at(0));
    QCOMPARE(m_dialogs->setUpsAsked, QList<QPrinter *>{m_dialogs->printsAsked.at(0)});
  } else {
    QVERIFY(m_dialogs->printsAsked.isEmpty());
    QVERIFY(m_dialogs->setUpsAsked.isEmpty());
    // One error for each of the three commands, all starting with the same reason.
    QCOMPARE(errors.size(), 3);
    for (const QString &error : errors)
      QVERIFY2(error.startsWith(QStringLiteral("Yazdırma modülü açılamadı")), qPrintable(error));
    // A module of another build is refused before anything of it is
    // called, and the reason names the version the program expects.
    QCOMPARE(qEnvironmentVariable("VZ_FOREIGN_MODULE_CALLED"), QString());
    if (file.contains(QLatin1String("vz_foreign")))
      QVERIFY2(errors.first().contains(QStringLiteral("bu program %1. sürümü bekliyor").arg(PrintInterfaceVersion)),
               qPrintable(errors.first()));
    // The window goes on as it was.
    QVERIFY(!pad->LCHANGE());
    QCOMPARE(m_editor->windows().size(), 1);
  }
  // Restores the build's module, so that the rows and tests after this one print as usual.
  setPrintModulePath(QStringLiteral(VZ_PRINT_MODULE_FILE));
}

// The program looks for the module in its own folder: the build puts it there.
void TestReportEditor::printModuleBesideProgram()
{
  const QFileInfo module(QStringLiteral(VZ_PRINT_MODULE_FILE));
  const QFileInfo program(QStringLiteral(VZ_PROGRAM_FILE));
  QVERIFY(module.exists());
  QCOMPARE(module.absolutePath(), program.absolutePath());
  // An empty path makes the program fall back to its own folder. The file name found there is the
  // build's module name.
  setPrintModulePath(QString());
  QCOMPARE(QFileInfo(printModulePath()).fileName(), module.fileName());
  setPrintModulePath(QStringLiteral(VZ_PRINT_MODULE_FILE));
}

QTEST_MAIN(TestReportEditor)
#include "tst_reporteditor.moc"
