// Every question before a file is written over or a part of it deleted,
// and every one before the open tables lose a row, a value or a column,
// asked through the program's real message boxes and answered with Return,
// as a user hurrying through would: the file, and what is on screen, stay
// as they were.
#include "../editing/referencefixture.h"
#include "../reporteditor/scriptedreportdialogs.h"
#include "controls/jqrichedit.h"
#include "editing/entrytable.h"
#include "editing/referencecommands.h"
#include "editing/referencemaintenance.h"
#include "editing/referencematrixcopy.h"
#include "editing/ui/entrytablemodel.h"
#include "editing/ui/entrywindow.h"
#include "editing/ui/entrywindows.h"
#include "editing/ui/stddatawindow.h"
#include "filebytes.h"
#include "problem/ui/qtinteraction.h"
#include "scriptedinteraction.h"
#include "shell/problemfilecommands.h"
#include "shell/textreportfile.h"
#include "shell/ui/padwin.h"
#include "shellfixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QQueue>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace vz;
using namespace vz::test;

namespace {

// The program's boxes, with the name of a new problem and the choices of
// the reference-matrix commands given as if typed.
class ReturnKeyUser : public QtInteraction {
public:
  // Returned as the typed name of a new problem; the new-problem scene sets it to the base name of
  // a file that already exists.
  QString newProblemName;
  // Every status line the program shows, kept so a refusal given as a status rather than a box can
  // still be found.
  QStringList statuses;
  // One answer per multiple-choice question, in the order asked; the rebuild scene queues two of
  // them.
  QQueue<QList<int>> chosenMany;
  int chosenOne = 0;
  QString value;
  ColumnOperation columnOperation;
  QString askNewProblemName() override { return newProblemName; }
  QList<int> chooseMany(const QString &, const QStringList &, bool) override
  {
    // Once the queue runs dry, every further question gets an empty choice.
    return chosenMany.isEmpty() ? QList<int>() : chosenMany.dequeue();
  }
  int chooseOne(const QString &, const QStringList &) override { return chosenOne; }
  // An empty `value` takes the preset the program offers, as Return in an untouched field would.
  QString askValue(const QString &, const QString &preset) override { return value.isEmpty() ? preset : value; }
  ColumnOperation askColumnArithmetic(const QStringList &) override { return columnOperation; }
  void statusMessage(const QString &text) override
  {
    statuses << text;
    // Forwarded as well, so the real status handling still runs beside the record kept here.
    QtInteraction::statusMessage(text);
  }
};

// A message box as it was when Return was pressed: its text, its default button's label (empty
// when it has none) and its icon.
struct Box {
  QString text;
  QString defaultButton;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `run`, pressing Return on every message box it opens, where the
// keyboard's focus is in the box; each box as it was answered.
QList<Box> returnOnEveryBox(const std::function<void()> &run)
{
  // The timer only gets to fire while `run` sits in a nested event loop, such as a modal box's
  // own, so each box is seen while it is up.
  QList<Box> boxes;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&boxes] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // The "answered" property stops a box that has not closed by the next tick, 10 ms later, from
    // being recorded and pressed twice.
    if (!box || !box->isVisible() || box->property("answered").toBool())
      return;
    box->setProperty("answered", true);
    boxes.append({box->text(), box->defaultButton() ? box->defaultButton()->text() : QString(), box->icon()});
    QWidget *focus = box->focusWidget();
    // The key goes to the widget holding the focus, so Return presses whichever button has the
    // focus, not necessarily the default one.
    QTest::keyClick(focus ? focus : box, Qt::Key_Return);
  });
  watch.start();
  run();
  watch.stop();
  return boxes;
}

// The box whose text holds `asked`; null, with the texts of all in
// `texts`, when none does.
const Box *boxAsking(const QList<Box> &boxes, const QString &asked, QString *texts)
{
  // Returns the first matching box; `texts` is filled only when none matches, for the failure
  // message.
  QStringList all;
  for (const Box &b : boxes) {
    if (b.text.contains(asked))
      return &b;
    all << b.text;
  }
  *texts = all.join(QStringLiteral("\n---\n"));
  // The returned pointer points into `boxes`, so it stays valid only as long as the caller's list
  // does.
  return nullptr;
}

// The questions asked before a file on disk is written over or shortened; each value has a scene
// below.
enum class Question {
  ReportOverReport,
  ReportLosingCharacters,
  NewProblemOverProblem,
  ProblemSavedAsOverProblem,
  BackUpOverOlderCopy,
  MatrixColumnDeleted,
  MatrixChangedInAnotherSession,
};

// Questions before something open on screen loses a part.
enum class Deletion {
  MatrixCellCleared,
  MatrixFeedDeleted,
  ProblemFeedDeleted,
  ProblemNutrientDeleted,
  ProblemNameEmptied,
  ProblemTablesRebuilt,
  MatrixColumnArithmetic,
  MatrixNutrientLinking,
};

// Every cell of a table, 1-based rows `rows` by columns `columns`.
QString cells(int rows, int columns, const std::function<QString(int, int)> &cell)
{
  // Rows and columns run from 1. A 2-by-2 table gives "r1c1|r1c2|r2c1|r2c2", with no mark between
  // rows, so two results compare only when the sizes are the same.
  QStringList out;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c)
      out << cell(r, c);
  return out.join(QLatin1Char('|'));
}

QString matrixCells(const ReferenceMatrixCopy &copy)
{
  // Records are the rows and fields the columns, both counted from 1 as `cell` takes them.
  return cells(copy.recordCount(), copy.fieldCount(), [&copy](int r, int f) { return copy.cell(r, f); });
}

QString tableCells(const EntryTable &table)
{
  return cells(table.rowCount(), table.columnCount(), [&table](int r, int c) { return table.cell(r, c); });
}

QString problemTables(const RationProblem &p)
{
  QStringList out;
  // The feeds, nutrients and matrix tables in that order, one line per row, so a change in any of
  // the three shows.
  for (const QList<QStringList> *rows : {&p.feeds, &p.nutrients, &p.matrix})
    for (const QStringList &row : *rows)
      out << row.join(QLatin1Char('|'));
  return out.join(QLatin1Char('\n'));
}

} // namespace

class TstOverwriteQuestions : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> m_dir;

  // Each test row gets a fresh folder from `init`, so these paths change from one row to the next.
  QString programDir() const { return m_dir->path(); }
  QString dataFile(const QString &name) const { return programDir() + QStringLiteral("/Data/") + name; }
  QString matrixPath() const { return programDir() + QStringLiteral("/MATKUMAD.DBF"); }

  // Sets the scene for `question`, returns the file it is about and the
  // command that asks it.
  std::pair<QString, std::function<void()>> scene(Question question, ReturnKeyUser &ui,
                                                  std::vector<std::shared_ptr<void>> &keep);
  // The same for `deletion`: what it would change, as text, and the command.
  std::pair<std::function<QString()>, std::function<void()>> scene(Deletion deletion, ReturnKeyUser &ui,
                                                                   std::vector<std::shared_ptr<void>> &keep);

private slots:
  // The session problem is closed before the new folder is set, so no problem from the previous
  // row leaks into this one.
  void init()
  {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Data")));
    closeSessionProblem();
    AppSession::instance().setProgramDir(m_dir->path());
  }

  void cleanup()
  {
    // Closed before the folder is removed, so the problem never points at deleted files.
    closeSessionProblem();
    m_dir.reset();
  }

  void returnKeepsTheFile_data();
  void returnKeepsTheFile();
  void folderInTheWayIsRefusedBeforeAsking_data();
  void folderInTheWayIsRefusedBeforeAsking();
  void returnKeepsWhatIsOpen_data();
  void returnKeepsWhatIsOpen();
};

// `keep` owns the windows, dialogs and editors the returned command uses, so they outlive this
// function until the test row ends.
std::pair<QString, std::function<void()>> TstOverwriteQuestions::scene(Question question, ReturnKeyUser &ui,
                                                                       std::vector<std::shared_ptr<void>> &keep)
{
  // The example problem comes from the source tree named by VZ_SOURCE_DIR.
  const QString example = qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD");
  // The window holds `dialogs` by reference, so both go into `keep`; both are returned so the
  // caller can script what the dialogs answer.
  auto reportWindow = [&ui, &keep](const QString &name, const QString &typed) {
    auto dialogs = std::make_shared<ScriptedDialogs>();
    auto pad = std::make_shared<PADWIN>(ui, *dialogs, PADWIN::PrinterSource());
    keep.push_back(pad);
    keep.push_back(dialogs);
    pad->setCFNAME(name);
    pad->load();
    // The typed text leaves the window with unsaved changes, so saving has something to write.
    pad->ODCRICHEDIT->insertPlainText(typed);
    return std::make_pair(pad, dialogs);
  };
  auto fileCommands = [&ui, &keep] {
    auto dialogs = std::make_shared<ScriptedFileDialogs>();
    ProblemFileCommands::Hooks hooks;
    // No-op hooks: these tests look only at the files and boxes, not at captions or change
    // notices.
    hooks.problemChanged = [] {};
    hooks.setCaption = [](const QString &) {};
    auto commands = std::make_shared<ProblemFileCommands>(AppSession::instance(), ui, *dialogs, hooks);
    keep.push_back(commands);
    keep.push_back(dialogs);
    return std::make_pair(commands, dialogs);
  };

  switch (question) {
  case Question::ReportOverReport: {
    const QString path = dataFile(QStringLiteral("ESKI.TXT"));
    TextReportFile::write(path, QStringLiteral("eski rapor\n"));
    auto [pad, dialogs] = reportWindow(QStringLiteral("Adsız1"), QStringLiteral("yeni rapor"));
    // The save-as dialog is scripted to answer with the existing report's path, so saving must ask
    // before writing over it.
    dialogs->saveAnswers << ReportEditorDialogs::SaveChoice{path, 1};
    return {path, [pad] { pad->RTFSAVEAS(); }};
  }
  case Question::ReportLosingCharacters: {
    const QString path = dataFile(QStringLiteral("RAPOR.TXT"));
    TextReportFile::write(path, QStringLiteral("eski rapor\n"));
    // The window is loaded from the file itself, then "Ω" is typed; saving back to the same file
    // asks "Yine de kaydedilsin mi?".
    auto [pad, dialogs] = reportWindow(path, QStringLiteral("Ω"));
    return {path, [pad] { pad->RTFSAVE(); }};
  }
  case Question::NewProblemOverProblem: {
    const QString path = dataFile(QStringLiteral("ORNEK_SUT_INEGI.RVD"));
    // The copy's result is not checked here; `returnKeepsTheFile` fails on an empty file instead.
    QFile::copy(example, path);
    // The typed name matches the copied file's base name, so the new problem would land on `path`.
    ui.newProblemName = QStringLiteral("ORNEK_SUT_INEGI");
    auto [commands, dialogs] = fileCommands();
    return {path, [commands] { commands->newFile(); }};
  }
  case Question::ProblemSavedAsOverProblem: {
    // "Farklı Kaydet" writes to the typed name with "1" added.
    const QString open = dataFile(QStringLiteral("INEK.RVD"));
    const QString path = dataFile(QStringLiteral("ORNEK1.RVD"));
    QFile::copy(example, open);
    QFile::copy(example, path);
    auto [commands, dialogs] = fileCommands();
    commands->doOpenFile(open);
    // Filling the open problem gives "Farklı Kaydet" something to write.
    fillProblem(AppSession::instance().problem(), 2, 2);
    dialogs->saveAsAnswers << FileCommandDialogs::SaveAsChoice{dataFile(QStringLiteral("ORNEK.RVD")), 1};
    return {path, [commands] { commands->saveAs(); }};
  }
  case Question::BackUpOverOlderCopy: {
    writeReference(programDir());
    const QString folder = programDir() + QStringLiteral("/yedek");
    QDir().mkpath(folder);
    // The back-up folder already holds an older copy with only the first two records, so backing
    // up must ask before writing over it.
    writeReference(folder, referenceRecords().mid(0, 2));
    return {folder + QStringLiteral("/MATKUMAD.DBF"),
            [this, folder, &ui] { refmaint::backUp(programDir(), folder, ui); }};
  }
  case Question::MatrixColumnDeleted: {
    QList<DbfField> fields = referenceFields();
    // An extra character column, 11 wide, set to 1.0000 in every record, so deleting it changes
    // the file.
    fields.append({QStringLiteral("YENI"), QLatin1Char('C'), 11, 0});
    QList<DbfRecord> records = referenceRecords();
    for (DbfRecord &r : records)
      r.values.append(cell("1.0000"));
    DbfTable::writeTable(matrixPath(), fields, records);
    auto editor = std::make_shared<refmaint::ColumnEditor>(matrixPath());
    keep.push_back(editor);
    editor->load();
    // `names()` counts from 0 while the delete command takes a column counted from 1, hence the +
    // 1.
    const int column = int(editor->names().indexOf(QStringLiteral("YENI"))) + 1;
    return {matrixPath(), [editor, column, &ui] {
              editor->PBTAMAM(refmaint::ColumnOperation::Delete, QString(), column, ui);
            }};
  }
  case Question::MatrixChangedInAnotherSession: {
    writeReference(programDir());
    auto area = std::make_shared<QMdiArea>();
    keep.push_back(area);
    area->resize(800, 500);
    area->show();
    STDDATAWINDOW *window = STDDATAWINDOW::open(area.get(), matrixPath(), &ui);
    // The window's copy has an unsaved edit to record 2, field 4, made before the other session
    // saves.
    window->copy().ENDEDIT(2, 4, QStringLiteral("1"), ui);
    ReferenceMatrixCopy other;
    ScriptedInteraction otherUi;
    other.open(matrixPath());
    other.ENDEDIT(2, 4, QStringLiteral("130"), otherUi);  // the cell the window changed
    // The file on disk now differs from what the window opened, so its save on close meets the
    // other session's change and asks about it.
    other.save();
    // The window's own question, "Değişiklikleri kaydetmek istiyor musunuz?",
    // saves at Return: its own edits, to the file it edits.
    return {matrixPath(), [window] { window->CLOSE(); }};
  }
  }
  // Only reached for a value not handled above: an empty path and an empty command.
  return {};
}

void TstOverwriteQuestions::returnKeepsTheFile_data()
{
  QTest::addColumn<Question>("question");
  // Matched with `contains`, so a fixed part of the question is enough and the file name around it
  // can vary.
  QTest::addColumn<QString>("asked");  // the question's text holds this
  QTest::newRow("report saved as over a report")
      << Question::ReportOverReport << QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?");
  QTest::newRow("report losing characters outside the code page")
      << Question::ReportLosingCharacters << QStringLiteral("Yine de kaydedilsin mi?");
  QTest::newRow("new problem over a problem file")
      << Question::NewProblemOverProblem << QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?");
  QTest::newRow("problem saved as over a problem file")
      << Question::ProblemSavedAsOverProblem << QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?");
  QTest::newRow("reference matrix back-up over an older copy")
      << Question::BackUpOverOlderCopy << QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?");
  QTest::newRow("reference matrix column deleted")
      << Question::MatrixColumnDeleted << QStringLiteral(" besin maddesi silinecek.");
  QTest::newRow("reference matrix saved over another session's change")
      << Question::MatrixChangedInAnotherSession << QStringLiteral("başka bir oturumda kaydedilen değişiklikler");
}

void TstOverwriteQuestions::returnKeepsTheFile()
{
  QFETCH(Question, question);
  QFETCH(QString, asked);
  ReturnKeyUser ui;
  std::vector<std::shared_ptr<void>> keep;
  const auto [path, command] = scene(question, ui, keep);
  // Taken before any box is answered, so the comparison after the command covers every write the
  // command might make.
  const QByteArray before = fileBytes(path);
  // An empty or missing file means the scene did not set up what the question is about.
  QVERIFY2(!before.isEmpty(), qPrintable(path));

  const QList<Box> boxes = returnOnEveryBox(command);

  QString texts;
  const Box *it = boxAsking(boxes, asked, &texts);
  QVERIFY2(it, qPrintable(texts));
  // A default of "Hayır" or "İptal" is what makes Return keep the file; any other default would
  // let a hurried user write over it.
  QVERIFY2(it->defaultButton == QStringLiteral("&Hayır") || it->defaultButton == QStringLiteral("&İptal"),
           qPrintable(it->defaultButton));
  // Byte for byte: even a rewrite with the same content shows as a change only when the bytes
  // differ, and none may.
  QCOMPARE(fileBytes(path), before);
}

void TstOverwriteQuestions::folderInTheWayIsRefusedBeforeAsking_data()
{
  QTest::addColumn<Question>("question");
  QTest::newRow("report saved as") << Question::ReportOverReport;
  QTest::newRow("new problem") << Question::NewProblemOverProblem;
  QTest::newRow("problem saved as") << Question::ProblemSavedAsOverProblem;
}

// A folder where the file would go is refused with its reason at once: a
// question "Üzerine yazılsın mı?" would only lead to a failure after "Evet".
void TstOverwriteQuestions::folderInTheWayIsRefusedBeforeAsking()
{
  QFETCH(Question, question);
  ReturnKeyUser ui;
  std::vector<std::shared_ptr<void>> keep;
  const auto [path, command] = scene(question, ui, keep);
  // The file is replaced by a folder of the same name that holds one problem file, so a write
  // there would fail after an "Evet".
  QVERIFY(QFile::remove(path));
  QVERIFY(QDir().mkdir(path));
  QVERIFY(QFile::copy(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/ORNEK_SUT_INEGI.RVD"),
                      path + QStringLiteral("/icinde.RVD")));

  const QList<Box> boxes = returnOnEveryBox(command);

  // The refusal may come as a status line or as a box, so both are searched together.
  QStringList told = ui.statuses;
  for (const Box &b : boxes)
    told << b.text;
  const QString all = told.join(QStringLiteral("\n---\n"));
  // "mevcut" appears in every overwrite question's text, so its absence shows none was asked.
  QVERIFY2(!all.contains(QStringLiteral("mevcut")), qPrintable(all));
  QVERIFY2(all.contains(QStringLiteral("Bu bir klasör, dosya değil")), qPrintable(all));
  QVERIFY(QFileInfo(path).isDir());
  // Hidden files are listed too, so any file written into the folder, hidden or not, would show
  // here.
  QCOMPARE(QDir(path).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("icinde.RVD")});
}

// The first function returns what the deletion would change, as text; it is called before the
// command and again after it.
std::pair<std::function<QString()>, std::function<void()>>
TstOverwriteQuestions::scene(Deletion deletion, ReturnKeyUser &ui, std::vector<std::shared_ptr<void>> &keep)
{
  // `row` and `column` are the grid model's 0-based position; the focus is put on the grid so the
  // window's commands act on that cell.
  auto matrixWindow = [this, &ui, &keep](int row, int column) {
    writeReference(programDir());
    auto area = std::make_shared<QMdiArea>();
    keep.push_back(area);
    area->resize(800, 500);
    area->show();
    STDDATAWINDOW *window = STDDATAWINDOW::open(area.get(), matrixPath(), &ui);
    window->browser()->setCurrentIndex(window->browser()->model()->index(row, column));
    window->browser()->setFocus();
    return window;
  };
  auto matrixCopy = [this, &keep] {
    writeReference(programDir());
    auto copy = std::make_shared<ReferenceMatrixCopy>();
    keep.push_back(copy);
    copy->open(matrixPath());
    return copy;
  };
  // The state covers both the entry table and the problem behind it, so a deletion that reaches
  // either one shows.
  auto entryTable = [&ui, &keep](EntryKind kind) {
    RationProblem &problem = AppSession::instance().problem();
    fillProblem(problem, 2, 2);
    auto table = std::make_shared<EntryTable>(kind, problem, ui);
    keep.push_back(table);
    table->setCurrentRow(1);
    // The problem is the session's single instance, so the reference stays valid for as long as
    // the command can run.
    return std::make_pair<std::function<QString()>, std::function<void()>>(
        [table, &problem] { return tableCells(*table) + QLatin1Char('\n') + problemTables(problem); },
        [table] { table->deleteCurrent(); });
  };

  switch (deletion) {
  case Deletion::MatrixCellCleared: {
    // Model row 1, column 3: a cell that holds a value, which clearing would empty.
    STDDATAWINDOW *window = matrixWindow(1, 3);
    return {[window] { return matrixCells(window->copy()); }, [window] { window->CLEAR(); }};
  }
  case Deletion::MatrixFeedDeleted: {
    STDDATAWINDOW *window = matrixWindow(2, 0);
    return {[window] { return matrixCells(window->copy()); }, [window] { window->RMDELETE(); }};
  }
  case Deletion::ProblemFeedDeleted:
    return entryTable(EntryKind::Feeds);
  case Deletion::ProblemNutrientDeleted:
    return entryTable(EntryKind::Nutrients);
  case Deletion::ProblemNameEmptied: {
    // A feedstuff with a name and nothing else: emptying the name deletes it.
    RationProblem &problem = AppSession::instance().problem();
    fillProblem(problem, 2, 2);
    auto area = std::make_shared<QMdiArea>();
    keep.push_back(area);
    area->resize(900, 600);
    area->show();
    EntryWindow *window = EntryWindows::open(EntryKind::Feeds, area.get(), problem, &ui, [] {});
    window->table().APPEND();
    // `ENDEDIT` counts rows from 1 and the model from 0, so `rowCount()` here and `rowCount() - 1`
    // below name the same appended row.
    window->table().ENDEDIT(window->table().rowCount(), 1, QStringLiteral("Yalnız"));
    window->browser()->setCurrentIndex(window->model()->index(window->table().rowCount() - 1, 0));
    window->browser()->setFocus();
    return {[window] { return tableCells(window->table()); }, [window] { window->CLEAR(); }};
  }
  case Deletion::ProblemTablesRebuilt: {
    writeReference(programDir());
    RationProblem &problem = AppSession::instance().problem();
    fillProblem(problem, 2, 2);
    // The rebuild asks two multiple-choice questions: the first gets {2}, the second {1, 2}.
    ui.chosenMany << QList<int>{2} << QList<int>{1, 2};
    return {[&problem] { return problemTables(problem); },
            [this, &problem, &ui] { refcommands::AMAT_OLUSTUR_GR(programDir(), problem, ui); }};
  }
  case Deletion::MatrixColumnArithmetic: {
    auto copy = matrixCopy();
    // The arithmetic dialog answers "+" with 1.0000 and "N", applied below to column 4.
    ui.columnOperation = {QStringLiteral("+"), QStringLiteral("1.0000"), QStringLiteral("N")};
    return {[copy] { return matrixCells(*copy); }, [copy, &ui] { refmaint::COLMATHBM(*copy, 4, ui); }};
  }
  case Deletion::MatrixNutrientLinking: {
    auto copy = matrixCopy();
    ui.chosenOne = 2;  // HP
    // Typed in place of the preset the program offers for the linked value.
    ui.value = cell("150.0000");
    ui.chosenMany << QList<int>{1, 2};
    return {[copy] { return matrixCells(*copy); }, [copy, &ui] { refmaint::BMBAGLA(*copy, 2, ui); }};
  }
  }
  return {};
}

void TstOverwriteQuestions::returnKeepsWhatIsOpen_data()
{
  // The icon is carried as an int, the type in which the check below compares it.
  QTest::addColumn<Deletion>("deletion");
  QTest::addColumn<QString>("asked");  // the question's text holds this
  QTest::addColumn<int>("icon");       // the question's own icon
  const int question = QMessageBox::Question;
  QTest::newRow("reference matrix cell cleared")
      << Deletion::MatrixCellCleared << QStringLiteral("Seçili hücredeki değer silinecek!") << question;
  QTest::newRow("reference matrix feedstuff deleted")
      << Deletion::MatrixFeedDeleted << QStringLiteral("Seçili yem maddesi siliniyor!") << question;
  QTest::newRow("problem feedstuff deleted")
      << Deletion::ProblemFeedDeleted << QStringLiteral("Seçili Yem Maddesi Siliniyor!") << question;
  QTest::newRow("problem nutrient deleted")
      << Deletion::ProblemNutrientDeleted << QStringLiteral("Seçili besin maddesi siliniyor!") << question;
  QTest::newRow("problem feedstuff name emptied")
      << Deletion::ProblemNameEmptied << EntryWindow::nameRemovalQuestion(QStringLiteral("Yalnız")) << question;
  QTest::newRow("problem tables rebuilt from the reference matrix")
      << Deletion::ProblemTablesRebuilt << QStringLiteral("seçilenlerle yeniden oluşturulacak!")
      << int(QMessageBox::Warning);
  QTest::newRow("reference matrix column arithmetic")
      << Deletion::MatrixColumnArithmetic << QStringLiteral("işlemi uygulanacak\n\nYaptığınız işlemden emin misiniz?")
      << question;
  QTest::newRow("reference matrix nutrient linking")
      << Deletion::MatrixNutrientLinking
      << QStringLiteral("bir satır boyunca değiştirmek üzeresiniz...\n\nYaptığınız işlemden emin misiniz?") << question;
}

void TstOverwriteQuestions::returnKeepsWhatIsOpen()
{
  QFETCH(Deletion, deletion);
  QFETCH(QString, asked);
  QFETCH(int, icon);
  ReturnKeyUser ui;
  std::vector<std::shared_ptr<void>> keep;
  const auto [state, command] = scene(deletion, ui, keep);
  const QString before = state();
  // A scene that built nothing would otherwise pass on an unchanged empty state.
  QVERIFY(!before.isEmpty());

  const QList<Box> boxes = returnOnEveryBox(command);

  QString texts;
  const Box *it = boxAsking(boxes, asked, &texts);
  QVERIFY2(it, qPrintable(texts));
  // Unlike the file questions, every one of these must default to "Hayır" itself; "İptal" is not
  // accepted.
  QCOMPARE(it->defaultButton, QStringLiteral("&Hayır"));
  QCOMPARE(int(it->icon), icon);
  QCOMPARE(state(), before);
}

// A full application object is needed here, since the scenes show real widgets and message boxes.
QTEST_MAIN(TstOverwriteQuestions)
#include "tst_overwritequestions.moc"
