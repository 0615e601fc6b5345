// The reference matrix commands of the main window and the window they open,
// driven with real key events: the log-on, edits discarded and saved, the
// keys of the window, the column dialog refused beside it, the back-up dialog.
#include "../editing/referencefixture.h"
#include "../platform/dbfreader.h"
#include "../problem_ui/modalhelper.h"
#include "controls/filesle.h"
#include "editing/calculatorlauncher.h"
#include "services/class_hklm.h"
#include "editing/referencemaintenance.h"
#include "editing/referencematrixcopy.h"
#include "editing/ui/bm_man_win.h"
#include "editing/ui/jqfolderdialogwindow.h"
#include "editing/ui/stddatawindow.h"
#include "scriptedinteraction.h"
#include "shellfixture.h"
#include "shell/ui/standardshellwindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

using namespace vz;
using namespace vz::test;

namespace {

QByteArray bytesOf(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

LogOnAnswer granted() { return {true, QStringLiteral("ali")}; }

} // namespace

Q_DECLARE_METATYPE(vz::Interaction::Answer)

class TstReferenceMatrixWindow : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  ScriptedInteraction *m_ui = nullptr;
  ScriptedFileDialogs *m_dialogs = nullptr;
  STANDARDSHELLWINDOW *m_window = nullptr;

  QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("MATKUMAD.DBF")); }

  STDDATAWINDOW *openMatrixWindow()
  {
    m_ui->logOnAnswers.enqueue(granted());
    m_window->routeEvent("RM_YAZIM");
    QApplication::processEvents();
    return STDDATAWINDOW::find(m_window->mdiArea());
  }

  // Types into a grid cell as a user does and ends with Enter.
  void typeCell(STDDATAWINDOW *w, int row, int col, const QString &text)
  {
    ORMAT_BROWSER *grid = w->browser();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, col));
    // F2 is the window's help key here: the editor opens as a double click opens it.
    grid->edit(grid->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(grid->openEditor());
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }

private slots:
  void init()
  {
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path() + QStringLiteral("/Data"));
    QVERIFY(writeReference(m_dir.path()));
    closeSessionProblem();
    AppSession::instance().setProgramDir(m_dir.path());
    m_ui = new ScriptedInteraction;
    m_dialogs = new ScriptedFileDialogs;
    m_window = new STANDARDSHELLWINDOW(*m_ui, *m_dialogs, StartupSettings());
    m_window->resize(900, 640);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
  }

  void cleanup()
  {
    if (STDDATAWINDOW *w = STDDATAWINDOW::find(m_window->mdiArea())) {
      m_ui->yesNoAnswers.clear();
      m_ui->yesNoAnswers.enqueue(false);
      w->CLOSE();
    }
    delete m_window;
    m_window = nullptr;
    delete m_dialogs;
    delete m_ui;
    FILESLE::setChooser({});
  }

  void refusedLogOnDoesNothing()
  {
    QVERIFY(QFile::remove(path()));
    for (const char *event : {"RM_YAZIM", "RM_BMEKLESIL", "RM_YEDEKLE"}) {
      m_window->routeEvent(event);
      QCOMPARE(m_ui->shown.last().kind, QStringLiteral("logon"));
      QCOMPARE(m_ui->shown.last().caption, QStringLiteral("Geçiş İzni"));
    }
    QCOMPARE(m_ui->shown.size(), 3);
    QVERIFY(!QFile::exists(path()));
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
  }

  void missingFileIsCreatedAndShown()
  {
    QVERIFY(QFile::remove(path()));
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    // Said before the empty matrix is made.
    QCOMPARE(m_ui->texts(QStringLiteral("information")), QStringList{refmaint::createsEmptyText(path())});
    QCOMPARE(w->browser()->model()->rowCount(), 1);
    QCOMPARE(w->browser()->model()->columnCount(), 44);
    QCOMPARE(w->browser()->model()->index(0, 0).data().toString(), QStringLiteral("BIRIM"));
    // A second "&Matris Yazımı" brings the same window forward.
    QCOMPARE(openMatrixWindow(), w);
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
  }

  void openFailureIsReported()
  {
    QFile f(path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("no table");
    f.close();
    QVERIFY(!openMatrixWindow());
    // The fixed text, and under it why the file could not be read.
    const QStringList errors = m_ui->texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.at(0).startsWith(QStringLiteral("Referans matris dosyası açma hatası!\n\n%1\nBir dBASE tablosu değil")
                                         .arg(path())),
             qPrintable(errors.at(0)));
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
  }

  void narrowColumnIsRefusedByName()
  {
    // A foreign matrix whose HP column is 4 characters wide: typed values
    // would be cut, so the window does not open and names the column.
    QList<DbfField> fields = referenceFields();
    fields[3].length = 4;
    QVERIFY(DbfTable::writeTable(path(), fields, {{false, {QStringLiteral("BIRIM")}}}));
    const QByteArray before = bytesOf(path());
    QVERIFY(!openMatrixWindow());
    QCOMPARE(m_ui->texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Referans matris dosyası açma hatası!\n\n%1\n").arg(path())
                         + refmatrix::narrowColumnText(QStringLiteral("HP"), 4)});
    QVERIFY(m_window->mdiArea()->subWindowList().isEmpty());
    QCOMPARE(bytesOf(path()), before);
  }

  void editThenDiscardThenSave()
  {
    const QByteArray original = bytesOf(path());
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    typeCell(w, 0, 0, QStringLiteral("Arpa"));  // the units record keeps its name
    QCOMPARE(w->browser()->model()->index(0, 0).data().toString(), QStringLiteral("BIRIM"));
    typeCell(w, 1, 1, QStringLiteral("12,5"));
    QCOMPARE(w->browser()->model()->index(1, 1).data().toString(), QStringLiteral("     12.500"));
    typeCell(w, 1, 3, QStringLiteral("12x"));  // no number: refused, the editor stays
    QCOMPARE(m_ui->texts(QStringLiteral("warning")).size(), 1);
    QVERIFY(w->browser()->openEditor());
    QTest::keyClick(w->browser()->openEditor(), Qt::Key_Escape);
    QTest::keyClick(w->browser(), Qt::Key_F5);
    QCOMPARE(w->browser()->model()->rowCount(), 7);
    m_ui->yesNoAnswers.enqueue(false);  // "Hayır"
    w->CLOSE();
    QApplication::processEvents();
    QVERIFY(m_ui->shown.last().text.startsWith(QStringLiteral("Referans matris dosyası (") + path()));
    QCOMPARE(bytesOf(path()), original);

    w = openMatrixWindow();
    QVERIFY(w);
    typeCell(w, 2, 3, QStringLiteral("3"));
    m_ui->yesNoAnswers.enqueue(true);  // "Evet"
    w->CLOSE();
    QApplication::processEvents();
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.records.at(2).at(3), QStringLiteral("     3.0000"));
    QCOMPARE(t.records.size(), 6);
  }

  void closingWithoutChangeAsksNothing()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    const int shown = int(m_ui->shown.size());
    w->CLOSE();
    QApplication::processEvents();
    QCOMPARE(m_ui->shown.size(), shown);
  }

  void windowKeys()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    ORMAT_BROWSER *grid = w->browser();
    grid->setFocus();
    // F6 on the units record: nothing asked, nothing deleted.
    grid->setCurrentIndex(grid->model()->index(0, 2));
    const int shown = int(m_ui->shown.size());
    QTest::keyClick(grid, Qt::Key_F6);
    QCOMPARE(m_ui->shown.size(), shown);
    QCOMPARE(grid->model()->rowCount(), 6);
    // F6 on the last record: No keeps it, Yes deletes it.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w->currentRecord(), 6);
    m_ui->yesNoAnswers.enqueue(false);
    QTest::keyClick(grid, Qt::Key_F6);
    QCOMPARE(m_ui->shown.last().text, QStringLiteral("Seçili yem maddesi siliniyor!"));
    QCOMPARE(grid->model()->rowCount(), 6);
    m_ui->yesNoAnswers.enqueue(true);
    QTest::keyClick(grid, Qt::Key_F6);
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(w->currentRecord(), 5);
    // Ctrl+T is "&Temizle": it asks before emptying the cell, and never
    // switches the view.
    grid->setCurrentIndex(grid->model()->index(2, 3));
    m_ui->yesNoAnswers.enqueue(false);
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!grid->model()->index(2, 3).data().toString().isEmpty());
    m_ui->yesNoAnswers.enqueue(true);
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(grid->model()->index(2, 3).data().toString().isEmpty());
    QVERIFY(!w->isFormView());
    // Ctrl+F: the form view, with "&Araçlar" off until the grid returns.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->isFormView());
    QVERIFY(!w->action(28600)->isEnabled());
    QLineEdit *price = w->formEdit(2);
    QVERIFY(price);
    price->setFocus();
    price->selectAll();
    typeText(price, QStringLiteral("7"));
    QTest::keyClick(price, Qt::Key_Tab);
    QCOMPARE(w->copy().cell(3, 2), QStringLiteral("      7.000"));
    w->action(28602)->trigger();
    QVERIFY(!w->isFormView());
    QVERIFY(w->action(28600)->isEnabled());
    // F2 shows the window's own help topic.
    QVERIFY(w->action(28612));
    // The main window shows the window's own menu while it is active.
    QStringList titles;
    for (QAction *a : m_window->menuBar()->actions())
      titles.append(a->text());
    QCOMPARE(titles, (QStringList{"&Pencere", "Ya&zım", "&Görünüş", "&Araçlar", "&Yardım"}));
  }

  // Every key a menu item shows is the key that runs it: "&Tablo" shows none,
  // since Ctrl+T is "&Temizle"'s, in the grid and in the form alike.
  void everyShownKeyRunsItsItem()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    for (int id = 28582; id <= 28615; ++id) {
      QAction *a = w->action(id);
      if (!a)
        continue;
      const QString shown = a->text().section(QLatin1Char('\t'), 1);
      QCOMPARE(shown, a->shortcut().toString(QKeySequence::PortableText));
    }
    // The context menu shows the window menu's keys; each runs the same command.
    for (int id = 30825; id <= 30835; ++id) {
      QAction *a = w->action(id);
      const QString shown = a ? a->text().section(QLatin1Char('\t'), 1) : QString();
      if (shown.isEmpty())
        continue;
      bool runsIt = false;
      for (int other = 28582; other <= 28615; ++other)
        if (QAction *o = w->action(other))
          runsIt |= o->shortcut().toString(QKeySequence::PortableText) == shown
                    && o->property("vzEvent") == a->property("vzEvent");
      QVERIFY2(runsIt, qPrintable(a->text()));
    }
    QCOMPARE(w->action(28602)->text(), QStringLiteral("&Tablo"));
    QCOMPARE(w->action(28590)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // In the form view Ctrl+T empties the field being typed in and leaves
    // the view as it is.
    w->action(28600)->trigger();
    QVERIFY(w->isFormView());
    QLineEdit *name = w->formEdit(1);
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClick(name, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(w->isFormView());
    QVERIFY(name->text().isEmpty());
  }

  // A menu opened from a field of the form (Alt and a letter) leaves the
  // typed value as it is: its refusal, shown while the menu bar was still
  // opening the menu, took the program down once the box was closed. Leaving
  // the field shows the refusal once and keeps the value.
  void formFieldSurvivesAMenu()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    w->action(28600)->trigger();
    w->SKIPNEXT();
    QCOMPARE(w->currentRecord(), 2);
    QLineEdit *price = w->formEdit(2);
    const QString stored = w->copy().cell(2, 2);
    price->setFocus();
    price->selectAll();
    typeText(price, QStringLiteral("12a"));
    QTest::keyClick(price, Qt::Key_P, Qt::AltModifier);  // "&Pencere"
    QVERIFY(QApplication::activePopupWidget());
    QCOMPARE(m_ui->texts(QStringLiteral("warning")), QStringList());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    if (QApplication::focusWidget() != price)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), price);
    QCOMPARE(price->text(), QStringLiteral("12a"));
    QTest::keyClick(price, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->texts(QStringLiteral("warning")).size(), 1);
    QCOMPARE(w->copy().cell(2, 2), stored);
    QCOMPARE(price->text(), rt::RTrim(stored));
  }

  // F5 in the form view: the new record is typed in from its name on, and
  // column arithmetic (Σ) is off with "&Araçlar" until the grid returns.
  void formViewAppendTakesTypedKeys()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    QVERIFY(w->action(28607)->isEnabled());
    QTest::keyClick(w->browser(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->isFormView());
    QVERIFY(!w->action(28607)->isEnabled());
    QVERIFY(!w->action(30834)->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(w->currentRecord(), 7);
    QCOMPARE(QApplication::focusWidget(), w->formEdit(1));
    typeText(QApplication::focusWidget(), QStringLiteral("Deneme Yem"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeText(QApplication::focusWidget(), QStringLiteral("3,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(rt::RTrim(w->copy().cell(7, 1)), QStringLiteral("Deneme Yem"));
    QCOMPARE(w->copy().cell(7, 2), QStringLiteral("      3.500"));
    w->action(28602)->trigger();
    QVERIFY(w->action(28607)->isEnabled());
    QVERIFY(w->action(30834)->isEnabled());
  }

  // The frozen name column edits through its own delegate: no view is handed
  // an editor that is not its own.
  void frozenColumnEditsAlone()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData")));
    w->action(28606)->trigger();
    QTableView *frozen = w->browser()->frozenView();
    QVERIFY(frozen);
    frozen->edit(frozen->model()->index(2, 0));
    auto *editor = qobject_cast<QLineEdit *>(w->browser()->openEditor());
    QVERIFY(editor);
    editor->selectAll();
    typeText(editor, QStringLiteral("Mısır Ezme"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(rt::RTrim(w->copy().cell(3, 1)), QStringLiteral("Mısır Ezme"));
    w->action(28606)->trigger();
  }

  // A name of 25 characters, and every number, is shown whole in the grid.
  void wholeNamesShown()
  {
    QList<DbfRecord> recs = referenceRecords();
    recs[4].values[0] = QStringLiteral("Kuru Şeker Pancarı Posası");
    QVERIFY(writeReference(m_dir.path(), recs));
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    ORMAT_BROWSER *grid = w->browser();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
      for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QString text = grid->model()->index(r, c).data().toString();
        QVERIFY2(grid->columnWidth(c) >= grid->fontMetrics().horizontalAdvance(text) + 8, qPrintable(text));
      }
    if (qEnvironmentVariableIsSet("VZ_GRAB_DIR"))
      w->grab().save(qEnvironmentVariable("VZ_GRAB_DIR") + QStringLiteral("/referencematrixwindow.png"));
    // The form view's name field too.
    grid->setCurrentIndex(grid->model()->index(4, 0));
    w->action(28600)->trigger();
    QLineEdit *name = w->formEdit(1);
    QCOMPARE(name->text(), QStringLiteral("Kuru Şeker Pancarı Posası"));
    QVERIFY(name->width() >= name->fontMetrics().horizontalAdvance(name->text()) + 12);
    if (qEnvironmentVariableIsSet("VZ_GRAB_DIR"))
      w->grab().save(qEnvironmentVariable("VZ_GRAB_DIR") + QStringLiteral("/referencematrixform.png"));
  }

  // Another session saved the file since the window read it, in the cell
  // the window changed: closing with "Evet" asks whose change stays there.
  void closeAsksWhenFileChangedOnDisk_data()
  {
    QTest::addColumn<Interaction::Answer>("answer");
    QTest::addColumn<QString>("hp");  // HP of record 2 in the file afterwards
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("said");  // the information afterwards
    QTest::newRow("write over it") << Interaction::Answer::Yes << "     1.0000" << true << QString();
    QTest::newRow("discard mine") << Interaction::Answer::No << "   130.0000" << true
                                  << " dosyasındaki içerik alındı; sizin değişiklikleriniz atıldı.";
    QTest::newRow("cancel") << Interaction::Answer::Cancel << "   130.0000" << false << QString();
  }

  void closeAsksWhenFileChangedOnDisk()
  {
    QFETCH(Interaction::Answer, answer);
    QFETCH(QString, hp);
    QFETCH(bool, closed);
    QFETCH(QString, said);
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    typeCell(w, 1, 3, QStringLiteral("1"));
    ReferenceMatrixCopy other;
    QVERIFY(other.open(path()));
    ScriptedInteraction otherUi;
    other.ENDEDIT(2, 4, QStringLiteral("130"), otherUi);
    QCOMPARE(other.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
    m_ui->yesNoAnswers.enqueue(true);
    m_ui->yesNoCancelAnswers.enqueue(answer);
    w->CLOSE();
    QApplication::processEvents();
    const QStringList asked = m_ui->texts(QStringLiteral("yesnocancel"));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(path() + QStringLiteral(" Dosyasında siz okuduktan sonra başka bir oturumda")),
             qPrintable(asked.first()));
    QVERIFY2(asked.first().contains(QStringLiteral("\n- Arpa: HP\n")), qPrintable(asked.first()));
    ReferenceMatrixCopy reread;
    QVERIFY(reread.open(path()));
    QCOMPARE(reread.cell(2, 4), hp);
    QCOMPARE(STDDATAWINDOW::find(m_window->mdiArea()) == nullptr, closed);
    QCOMPARE(m_ui->texts(QStringLiteral("information")), said.isEmpty() ? QStringList() : QStringList{path() + said});
  }

  // The other session saves once more while the question is up: the answer
  // was given for what the question showed, so it is asked again, saying
  // so, and "Üzerine Yaz" then writes over what is there now in that cell
  // alone.
  void closeAsksAgainWhenFileChangedWhileAsked()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    typeCell(w, 1, 3, QStringLiteral("1"));
    ReferenceMatrixCopy other;
    QVERIFY(other.open(path()));
    ScriptedInteraction otherUi;
    other.ENDEDIT(2, 4, QStringLiteral("130"), otherUi);
    QCOMPARE(other.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
    int asked = 0;
    QByteArray whileAsked;
    m_ui->whileYesNoCancelIsUp = [&] {
      if (++asked == 1) {
        other.ENDEDIT(3, 4, QStringLiteral("140"), otherUi);
        QCOMPARE(other.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
        QFile f(path());
        if (f.open(QIODevice::ReadOnly))
          whileAsked = f.readAll();
      } else {
        QFile f(path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), whileAsked);  // the first answer wrote nothing
      }
    };
    m_ui->yesNoAnswers.enqueue(true);
    m_ui->yesNoCancelAnswers.enqueue(Interaction::Answer::Yes);
    m_ui->yesNoCancelAnswers.enqueue(Interaction::Answer::Yes);
    w->CLOSE();
    QApplication::processEvents();
    m_ui->whileYesNoCancelIsUp = nullptr;
    QCOMPARE(asked, 2);
    const QStringList questions = m_ui->texts(QStringLiteral("yesnocancel"));
    const QString again = QStringLiteral("Siz yanıtlarken dosya başka bir oturumda yeniden kaydedildi; yanıtınız "
                                         "yeniden soruluyor.\n\n");
    QVERIFY(!questions.first().startsWith(again));
    QCOMPARE(questions.last(), again + questions.first());
    ReferenceMatrixCopy reread;
    QVERIFY(reread.open(path()));
    QCOMPARE(reread.cell(2, 4), QStringLiteral("     1.0000"));
    QCOMPARE(reread.cell(3, 4), QStringLiteral("   140.0000"));  // the other session's, where ours was not
    QVERIFY(STDDATAWINDOW::find(m_window->mdiArea()) == nullptr);
  }

  // Two sessions on the alfalfa feeds, the window walked with keys: the
  // other session saves twice (the price of the dry hay, then of the fresh
  // alfalfa) while the window is open; the window then changes the silage,
  // and in some cases the fresh alfalfa too, and is closed with "Evet".
  void twoSessionsWalkedWithKeys_data()
  {
    QTest::addColumn<bool>("meet");                  // the window changes the fresh alfalfa's price too
    QTest::addColumn<Interaction::Answer>("answer");  // to the question, when it comes
    QTest::addColumn<QStringList>("prices");         // dry hay, fresh, silage in the file afterwards
    QTest::addColumn<QString>("said");               // the information afterwards
    QTest::newRow("other feedstuffs: nothing asked")
        << false << Interaction::Answer::Cancel << QStringList{"5.000", "1.700", "3.000"} << QString();
    QTest::newRow("one price met, written over")
        << true << Interaction::Answer::Yes << QStringList{"5.000", "1.900", "3.000"} << QString();
    QTest::newRow("one price met, mine discarded")
        << true << Interaction::Answer::No << QStringList{"5.000", "1.700", "3.000"}
        << " dosyasındaki içerik şu yerlerde alındı; sizin buradaki değişiklikleriniz atıldı: Yonca Taze. Öteki "
           "değişiklikleriniz kaydedildi.";
    QTest::newRow("one price met, cancelled")
        << true << Interaction::Answer::Cancel << QStringList{"5.000", "1.700", "2.000"} << QString();
  }

  void twoSessionsWalkedWithKeys()
  {
    QFETCH(bool, meet);
    QFETCH(Interaction::Answer, answer);
    QFETCH(QStringList, prices);
    QFETCH(QString, said);
    QVERIFY(writeReference(m_dir.path(), alfalfaRecords()));
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    ScriptedInteraction otherUi;
    for (const auto &[record, price] : {std::pair{2, "5"}, std::pair{3, "1.7"}}) {
      ReferenceMatrixCopy other;  // opened anew for each save, as a user opens the window again
      QVERIFY(other.open(path()));
      QCOMPARE(other.ENDEDIT(record, 2, QString::fromLatin1(price), otherUi), ReferenceMatrixCopy::EditOutcome::Stored);
      QCOMPARE(other.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
    }
    const QByteArray theirs = bytesOf(path());

    // Typed into the grid: the first key opens the editor, Enter ends it.
    ORMAT_BROWSER *grid = w->browser();
    auto typeKeys = [&](int row, const QString &text) {
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(row, 1));
      QTest::keyClick(grid, text.at(0).toLatin1());
      auto *editor = qobject_cast<QLineEdit *>(grid->openEditor());
      QVERIFY(editor);
      typeText(editor, text.mid(1));
      QTest::keyClick(editor, Qt::Key_Return);
      QApplication::processEvents();
    };
    typeKeys(3, QStringLiteral("3"));
    if (meet)
      typeKeys(2, QStringLiteral("1,9"));
    QCOMPARE(w->copy().cell(4, 2), QStringLiteral("      3.000"));

    // "Ka&pat" of "&Pencere", with the keys.
    m_ui->yesNoAnswers.enqueue(true);
    m_ui->yesNoCancelAnswers.enqueue(answer);
    QTest::keyClick(grid, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_P);
    QApplication::processEvents();

    QCOMPARE(m_ui->texts(QStringLiteral("yesno")).size(), 1);
    const QStringList asked = m_ui->texts(QStringLiteral("yesnocancel"));
    QCOMPARE(asked.size(), meet ? 1 : 0);
    if (meet)
      QVERIFY2(asked.first().contains(QStringLiteral("\n- Yonca Taze: FIATI\n")), qPrintable(asked.first()));
    const bool cancelled = meet && answer == Interaction::Answer::Cancel;
    QCOMPARE(STDDATAWINDOW::find(m_window->mdiArea()) == w, cancelled);
    if (cancelled) {
      // The window stays with its edits, the file as the other session left it.
      QCOMPARE(bytesOf(path()), theirs);
      QCOMPARE(w->copy().cell(3, 2), QStringLiteral("      1.900"));
      QVERIFY(w->lChanged());
    }
    QCOMPARE(m_ui->texts(QStringLiteral("information")), said.isEmpty() ? QStringList() : QStringList{path() + said});
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QStringList shown;
    for (const QString name : {"Yonca Kuru Otu", "Yonca Taze", "Yonca Silajı"}) {
      QString price;
      for (const QStringList &r : t.records)
        if (r.at(0).trimmed() == name)
          price = r.at(1).trimmed();
      shown.append(price);
    }
    QCOMPARE(shown, prices);
    QCOMPARE(t.records.size(), 6);
  }

  // The column dialog that cannot read the matrix says so once and goes.
  void columnDialogWithoutMatrixClosesAtOnce()
  {
    QFile f(path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("no table");
    f.close();
    m_ui->logOnAnswers.enqueue(granted());
    // Should the dialog stay, Tamam is pressed twice and it is closed; the
    // watch ends with this test, so no later dialog is taken for it.
    auto watching = std::make_shared<bool>(true);
    whenModal([watching](QWidget *modal) {
      auto *d = qobject_cast<BM_MAN_WIN *>(modal);
      if (!*watching || !d)
        return;
      QTest::mouseClick(d->PBTAMAM_, Qt::LeftButton);
      QTest::mouseClick(d->PBTAMAM_, Qt::LeftButton);
      d->reject();
    });
    m_window->routeEvent("RM_BMEKLESIL");
    *watching = false;
    QCOMPARE(m_ui->texts(QStringLiteral("error")) + m_ui->texts(QStringLiteral("information")),
             QStringList{QStringLiteral("Referans matris dosyası açma hatası!\n\n%1\nBir dBASE tablosu değil (dosya çok "
                                        "kısa).").arg(path())});
  }

  // The tools menu's frozen name column and calculator, reached the way a
  // user reaches them in this window (its own actions).
  void frozenColumnAndCalculator()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    ORMAT_BROWSER *grid = w->browser();
    QVERIFY(!grid->isColumnFrozen());
    w->action(28606)->trigger();
    QVERIFY(grid->isColumnFrozen());
    // The frozen copy shows the names beside the scrolled grid.
    QVERIFY(grid->frozenView()->isVisible());
    QCOMPARE(grid->frozenView()->model(), grid->model());
    w->action(28606)->trigger();
    QVERIFY(!grid->isColumnFrozen());

    CLASS_HKLM settings;
    settings.WORKING_SUBKEY(QStringLiteral("Software\\Tervolu\\VKSetings"));
    settings.WRITESTRING(QString(), QStringLiteral("VKcalc"), QStringLiteral("/bin/true"));
    const int shown = int(m_ui->shown.size());
    w->action(28604)->trigger();
    QCOMPARE(m_ui->shown.size(), shown);
    // No calculator anywhere: the user is told which setting names one.
    settings.WRITESTRING(QString(), QStringLiteral("VKcalc"), QString());
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());
    w->action(28604)->trigger();
    qputenv("PATH", path);
    QCOMPARE(m_ui->texts(QStringLiteral("warning")), QStringList{CalculatorLauncher::noCalculatorText()});
  }

  void columnArithmeticInWindow()
  {
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    w->browser()->setCurrentIndex(w->browser()->model()->index(1, 3));  // HP
    m_ui->columnAnswers.enqueue({QStringLiteral("+"), QStringLiteral("10")});
    m_ui->yesNoAnswers.enqueue(true);
    w->action(28607)->trigger();
    QCOMPARE(w->browser()->model()->index(1, 3).data().toString(), QStringLiteral("   134.0000"));
    QVERIFY(w->lChanged());
  }

  // "-5" and "+" on NDF would make every NDF negative, which typing "-5"
  // into the cell is refused for: the window refuses the operation whole,
  // and closing it leaves the file as it was.
  void columnArithmeticRefusedInWindowLeavesFile()
  {
    const QByteArray before = bytesOf(path());
    STDDATAWINDOW *w = openMatrixWindow();
    QVERIFY(w);
    const QModelIndex ndf = w->browser()->model()->index(1, 4);
    w->browser()->setCurrentIndex(ndf);
    m_ui->columnAnswers.enqueue({QStringLiteral("+"), QStringLiteral("-5")});
    m_ui->yesNoAnswers.enqueue(true);
    w->action(28607)->trigger();
    QCOMPARE(m_ui->texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Arpa için NDF değeri -4.7900 olur; negatif olamaz!\n\n"
                                        "Hiçbir değer değiştirilmedi.")});
    QCOMPARE(ndf.data().toString(), QStringLiteral("     0.2100"));
    QVERIFY(!w->lChanged());
    // Closed with "Evet" to whatever it asks: it has nothing to ask.
    const qsizetype asked = m_ui->texts(QStringLiteral("yesno")).size();
    m_ui->yesNoAnswers.enqueue(true);
    w->CLOSE();
    QApplication::processEvents();
    QVERIFY(!STDDATAWINDOW::find(m_window->mdiArea()));
    QCOMPARE(m_ui->texts(QStringLiteral("yesno")).size(), asked);
    QCOMPARE(bytesOf(path()), before);
  }

  void columnDialogRefusedBesideWindowAndWorksAlone()
  {
    QVERIFY(openMatrixWindow());
    m_ui->logOnAnswers.enqueue(granted());
    m_window->routeEvent("RM_BMEKLESIL");
    QVERIFY(m_ui->texts(QStringLiteral("information")).last().startsWith(
        QStringLiteral("Referans matris yazım penceresi açıkken")));
    STDDATAWINDOW::find(m_window->mdiArea())->CLOSE();
    QApplication::processEvents();

    m_ui->logOnAnswers.enqueue(granted());
    bool seen = false;
    whenModal([&](QWidget *modal) {
      auto *d = qobject_cast<BM_MAN_WIN *>(modal);
      QVERIFY(d);
      seen = true;
      QCOMPARE(d->windowTitle(), QStringLiteral("Referans Matris: Besin maddesi ekle-sil"));
      QVERIFY(!d->LBBMAD->isEnabled());
      typeText(d->SLEBMNAME, QStringLiteral("VIT_B12345X"));  // an eleventh character does not go in
      QCOMPARE(d->SLEBMNAME->text(), QStringLiteral("VIT_B12345"));
      QTest::mouseClick(d->PBTAMAM_, Qt::LeftButton);
    });
    m_window->routeEvent("RM_BMEKLESIL");
    QVERIFY(seen);
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.fieldNames.last(), QStringLiteral("VIT_B12345"));
  }

  void backUpThroughDialog()
  {
    QTemporaryDir target;
    FILESLE::setChooser([&](FILESLE *, int type, const QString &, const QString &) {
      return type == 2 ? target.path() : QString();
    });
    m_ui->logOnAnswers.enqueue(granted());
    bool seen = false;
    whenModal([&](QWidget *modal) {
      auto *d = qobject_cast<JQFOLDERDIALOGWINDOW *>(modal);
      QVERIFY(d);
      seen = true;
      QTest::mouseClick(d->SLEYEDDIZ->button(), Qt::LeftButton);
      QCOMPARE(d->SLEYEDDIZ->text(), QDir(target.path()).filePath(QStringLiteral("MATKUMAD.DBF")));
      QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    m_window->routeEvent("RM_YEDEKLE");
    QVERIFY(seen);
    QCOMPARE(bytesOf(QDir(target.path()).filePath(QStringLiteral("MATKUMAD.DBF"))), bytesOf(path()));
    QCOMPARE(m_ui->texts(QStringLiteral("status")).last(), QStringLiteral("Seçili RM'ye ait dosya başarıyla yedeklendi..."));

    // A read-only edit opens no chooser, on the button or a double click.
    JQFOLDERDIALOGWINDOW d(m_window, QStringLiteral("MATKUMAD.DBF"));
    d.show();
    d.SLEYEDDIZ->DISABLE();
    QTest::mouseDClick(d.SLEYEDDIZ, Qt::LeftButton);
    QTest::mouseClick(d.SLEYEDDIZ->button(), Qt::LeftButton);
    QVERIFY(d.SLEYEDDIZ->text().isEmpty());
  }
};

QTEST_MAIN(TstReferenceMatrixWindow)
#include "tst_referencematrixwindow.moc"
