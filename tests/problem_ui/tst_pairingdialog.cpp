// The name-pairing dialog: every way of ending it, driven with real keys and
// clicks, gives the answer its callers act on; and the program's interaction
// hands that answer on.
#include "controls/jqcombobox.h"
#include "modalhelper.h"
#include "problem/ui/cb_hsec.h"
#include "problem/ui/qtinteraction.h"
#include "../look/textfit.h"
#include <QFile>
#include <QListView>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vz;

namespace {

// The candidates most rows offer. NSELECTED answers a choice by its 1-based place in this list:
// typing "NEL" whole answers 4, and three Down presses from the empty box land on "KALSIYUM" and
// answer 3.
const QStringList kCandidates = {QStringLiteral("KMO"), QStringLiteral("HP"), QStringLiteral("KALSIYUM"),
                                 QStringLiteral("NEL")};

// Key clicks go to the widget that has the focus, so every dialog is shown and made the active
// window before any key is sent to it.
void showActive(QWidget *w)
{
  w->show();
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Each slot is paired with its _data slot, and QtTest runs the slot once for each row that slot
// adds, under the row's tag.
class TstPairingDialog : public QObject {
  Q_OBJECT
private slots:
  void layout_data();
  void layout();
  void listShowsWholeNames_data();
  void listShowsWholeNames();
  void answers_data();
  void answers();
  void tamamWithoutChoiceStaysOpen_data();
  void tamamWithoutChoiceStaysOpen();
  void prefixIsNoChoice_data();
  void prefixIsNoChoice();
  void throughTheInteraction_data();
  void throughTheInteraction();
  void chosenNameShowsItsBeginning_data();
  void chosenNameShowsItsBeginning();
  void altLetterPressesItsButton_data();
  void altLetterPressesItsButton();
};

void TstPairingDialog::layout_data()
{
  // The longest names a problem holds: 15 for a nutrient, 25 for a feedstuff
  // taken whole from the reference matrix.
  QTest::addColumn<QString>("name");
  QTest::newRow("nutrient") << QStringLiteral("HamProteinYüzde");
  QTest::newRow("feedstuff with blanks") << QStringLiteral("Kuru Şeker Pancarı Posası");
  // Twenty-five letters with no blank give the label no place to wrap between words, so layout()
  // compares this row with its line breaks removed.
  QTest::newRow("feedstuff in one word") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWW");
}

void TstPairingDialog::layout()
{
  QFETCH(QString, name);
  // Every row builds a dialog with no parent, so it is a window of its own.
  CB_HSEC dlg(nullptr, name, kCandidates);
  showActive(&dlg);
  QCOMPARE(dlg.windowTitle(), QStringLiteral("Eşleştirme Diyaloğu"));
  // The label expected for every name: the name, " ->", a line break, then the request to choose.
  const QString text = name + QStringLiteral(" ->\nEşini Seçiniz");
  // A name with a blank, or of at most 15 characters, must keep the label text exactly. Only the
  // 25-letter word has neither, so it is compared with every line break removed. For example,
  // "HamProteinYüzde" has 15 characters and takes the exact branch.
  if (name.contains(QLatin1Char(' ')) || name.size() <= 15)
    QCOMPARE(dlg.FT_BM_UN()->text(), text);
  else  // a word too long for a line is broken where the line ends
    QCOMPARE(dlg.FT_BM_UN()->text().remove(QLatin1Char('\n')), QString(text).remove(QLatin1Char('\n')));
  QCOMPARE(dlg.tamamButton()->text(), QStringLiteral("&Tamam"));
  QCOMPARE(dlg.atlaButton()->text(), QStringLiteral("&Atla"));
  QCOMPARE(dlg.iptalButton()->text(), QStringLiteral("&İptal"));
  // Tamam is the default button, so Enter in the name field ends the dialog through it. The box
  // starts with no text, has the label as its buddy and its accessible name, and holds the focus.
  QVERIFY(dlg.tamamButton()->isDefault());
  QCOMPARE(dlg.comboBox()->count(), 4);
  QCOMPARE(dlg.comboBox()->currentText(), QString());
  QCOMPARE(dlg.FT_BM_UN()->buddy(), dlg.comboBox());
  QCOMPARE(dlg.comboBox()->accessibleName(), text);
  QVERIFY(dlg.comboBox()->hasFocus());

  // Nothing is cut: the label's two lines and every button text fit.
  const QLabel *label = dlg.FT_BM_UN();
  // Lays the label's text out with word wrap inside the label's own contents rectangle. The size
  // that layout needs must fit the size the label has, so no line is clipped.
  const QRect need = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
  QVERIFY2(need.height() <= label->contentsRect().height() && need.width() <= label->contentsRect().width(),
           qPrintable(QStringLiteral("%1x%2 > %3x%4").arg(need.width()).arg(need.height())
                          .arg(label->contentsRect().width()).arg(label->contentsRect().height())));
  // The text's advance must be strictly less than the button's width, which leaves some room for
  // the button's frame.
  for (QPushButton *b : {dlg.tamamButton(), dlg.atlaButton(), dlg.iptalButton()})
    QVERIFY(b->fontMetrics().horizontalAdvance(b->text()) < b->width());
  // Only the dialog's direct children are checked. Their geometry is in the dialog's coordinates,
  // so it is compared with dlg.rect().
  for (QWidget *w : dlg.findChildren<QWidget *>())
    if (w->parentWidget() == &dlg)
      QVERIFY2(dlg.rect().contains(w->geometry()), qPrintable(w->objectName()));
}

// The drop-down list shows every candidate whole: the reference names of
// the shipped matrix, the longest among them 25 characters, and a name of 25
// of the widest letter.
void TstPairingDialog::listShowsWholeNames_data()
{
  QTest::addColumn<QStringList>("candidates");
  // Reads the reference matrix from the source tree named by VZ_SOURCE_DIR. If that variable is
  // unset or the file is missing, the open fails and the test stops there.
  QFile csv(qEnvironmentVariable("VZ_SOURCE_DIR") + QStringLiteral("/examples/referans_matris.csv"));
  QVERIFY(csv.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList shipped;
  // Blank lines, '#' lines and the header line starting "YM_ADI;" are skipped. Every other line
  // gives the first ';'-separated field, the feedstuff's name.
  for (const QString &line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'))) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("YM_ADI;")))
      continue;
    shipped.append(line.section(QLatin1Char(';'), 0, 0));
  }
  // These two checks make sure that the row said to hold the matrix's longest names really holds
  // them.
  QVERIFY(shipped.contains(QStringLiteral("Kuru Şeker Pancarı Posası")));
  QVERIFY(shipped.contains(QStringLiteral("Kurutulmuş Damıtma Tanesi")));
  QTest::newRow("the shipped matrix") << shipped;
  QTest::newRow("two long names") << QStringList{QStringLiteral("Kuru Şeker Pancarı Posası"),
                                                 QStringLiteral("Kurutulmuş Damıtma Tanesi")};
  // "HP" beside 25 copies of the widest letter, so the list's width is set by the worst case
  // rather than by real names.
  QTest::newRow("the widest letter") << QStringList{QStringLiteral("HP"), QString(25, QLatin1Char('W'))};
}

void TstPairingDialog::listShowsWholeNames()
{
  QFETCH(QStringList, candidates);
  // Only the candidates differ between rows; the name being paired stays the same.
  CB_HSEC dlg(nullptr, QStringLiteral("Pancar Posası"), candidates);
  showActive(&dlg);
  JQCOMBOBOX *combo = dlg.comboBox();
  // Opened as a user opens it.
  QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
  // The popup's view is expected to be a QListView. A null cast fails here, before any use of the
  // list.
  auto *list = qobject_cast<QListView *>(combo->view());
  QVERIFY(list);
  QTRY_VERIFY(list->isVisible());
  QStringList faults;
  // vz::test::checkListItems appends to faults. Any entry fails the test, and all the entries are
  // shown joined one per line.
  vz::test::checkListItems(list, faults);
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  // Whole on the screen too: the list is not pushed past its edge.
  const QRect shown(list->mapToGlobal(QPoint(0, 0)), list->size());
  QVERIFY(list->screen()->geometry().contains(shown));
  // Saves a picture only when VZ_GRAB_DIR is set. The data tag, with blanks turned to hyphens,
  // names the file, for example "pairing-list-two-long-names.png".
  if (!qEnvironmentVariableIsEmpty("VZ_GRAB_DIR"))
    list->window()->grab().save(qEnvironmentVariable("VZ_GRAB_DIR") + QStringLiteral("/pairing-list-%1.png")
                                    .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
  // Picking from it still answers the candidate's place.
  QTest::keyClick(list, Qt::Key_Down);
  // The list's rows are counted from 0 and the answer from 1. A row of -1 (nothing current) would
  // give 0, which the next check rejects.
  const int picked = list->currentIndex().row() + 1;
  QVERIFY(picked >= 1);
  QTest::keyClick(list, Qt::Key_Return);
  QTRY_VERIFY(!list->isVisible());
  // After Return the list closes and the box shows the candidate that was picked. Tamam then
  // answers its place.
  QCOMPARE(combo->currentText(), candidates.at(picked - 1));
  QTest::mouseClick(dlg.tamamButton(), Qt::LeftButton);
  QCOMPARE(dlg.RESULT(), 1);
  QCOMPARE(int(dlg.NSELECTED()), picked);
}

void TstPairingDialog::answers_data()
{
  // "how" is a small script of blank-separated steps that answers() interprets. "result" is 1 for
  // Tamam or Enter, 2 for Atla, and 0 for İptal, Escape or the close box. "selected" is 0 whenever
  // no pair was made, even after Down presses moved the box.
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("result");
  QTest::addColumn<int>("selected");
  QTest::newRow("third by keys, Enter") << "down3 enter" << 1 << 3;
  QTest::newRow("typed name, Tamam") << "type NEL tamam" << 1 << 4;
  QTest::newRow("first by keys, Tamam") << "down1 tamam" << 1 << 1;
  QTest::newRow("Atla") << "down2 atla" << 2 << 0;
  QTest::newRow("İptal") << "down2 iptal" << 0 << 0;
  QTest::newRow("Escape") << "down2 escape" << 0 << 0;
  QTest::newRow("close box") << "down2 close" << 0 << 0;
}

void TstPairingDialog::answers()
{
  QFETCH(QString, how);
  QFETCH(int, result);
  QFETCH(int, selected);
  CB_HSEC dlg(nullptr, QStringLiteral("HamProtein"), kCandidates);
  showActive(&dlg);
  JQCOMBOBOX *combo = dlg.comboBox();
  // "downN" presses Down N times: mid(4) is the number after "down". "type" only marks the next
  // step, "NEL", as text to type. Any word not matched here clicks a button, and a word that names
  // none of them clicks İptal.
  for (const QString &step : how.split(QLatin1Char(' '))) {
    if (step.startsWith(QLatin1String("down"))) {
      for (int i = 0; i < step.mid(4).toInt(); ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    } else if (step == QLatin1String("type")) {
      continue;
    } else if (step == QLatin1String("NEL")) {
      vz::test::typeText(combo, step);
    } else if (step == QLatin1String("enter")) {
      QTest::keyClick(combo, Qt::Key_Return);
    } else if (step == QLatin1String("escape")) {
      QTest::keyClick(combo, Qt::Key_Escape);
    } else if (step == QLatin1String("close")) {
      // close() ends the dialog as its title-bar close box would.
      dlg.close();
    } else {
      QPushButton *b = step == QLatin1String("tamam") ? dlg.tamamButton()
                       : step == QLatin1String("atla") ? dlg.atlaButton()
                                                       : dlg.iptalButton();
      QTest::mouseClick(b, Qt::LeftButton);
    }
  }
  // Every row ends the dialog, whatever way it took.
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.RESULT(), result);
  QCOMPARE(int(dlg.NSELECTED()), selected);
}

void TstPairingDialog::tamamWithoutChoiceStaysOpen_data()
{
  QTest::addColumn<QString>("typed");
  // An empty field and a name that is no candidate's must both leave Tamam without a choice.
  QTest::newRow("nothing") << QString();
  QTest::newRow("no candidate's name") << QStringLiteral("PROTEIN");
}

void TstPairingDialog::tamamWithoutChoiceStaysOpen()
{
  QFETCH(QString, typed);
  CB_HSEC dlg(nullptr, QStringLiteral("HamProtein"), kCandidates);
  showActive(&dlg);
  vz::test::typeText(dlg.comboBox(), typed);
  // Tamam with no valid choice keeps the dialog open, gives the focus back to the box and leaves
  // NSELECTED at 0. NSELECTED is unsigned, hence 0u.
  QTest::mouseClick(dlg.tamamButton(), Qt::LeftButton);
  QVERIFY(dlg.isVisible());
  QVERIFY(dlg.comboBox()->hasFocus());
  QCOMPARE(dlg.NSELECTED(), 0u);
  QTest::keyClick(dlg.comboBox(), Qt::Key_Return);  // still no choice
  QVERIFY(dlg.isVisible());
  // Atla is the one way out used here; it answers 2.
  QTest::mouseClick(dlg.atlaButton(), Qt::LeftButton);
  QCOMPARE(dlg.RESULT(), 2);
}

void TstPairingDialog::prefixIsNoChoice_data()
{
  // The beginning of a longer candidate is never completed to it; only a
  // name typed whole, or picked, is taken.
  QTest::addColumn<QStringList>("candidates");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("ending");
  // A non-zero value is the 1-based place within the row's own candidates. In "both", "Mısır" is
  // second (2) and "Mısır Silajı" is first (1). In "silage", Down after the typed prefix lands on
  // the first candidate, so it answers 1.
  QTest::addColumn<int>("selected");  // 0: the dialog stays open
  const QStringList silage{QStringLiteral("Mısır Silajı"), QStringLiteral("Arpa")};
  const QStringList both{QStringLiteral("Mısır Silajı"), QStringLiteral("Mısır"), QStringLiteral("Arpa")};
  QTest::newRow("prefix, Tamam") << silage << QStringLiteral("Mısır") << "tamam" << 0;
  QTest::newRow("prefix, Enter") << silage << QStringLiteral("Mısır") << "enter" << 0;
  QTest::newRow("short prefix, Enter") << silage << QStringLiteral("M") << "enter" << 0;
  QTest::newRow("whole shorter name, Tamam") << both << QStringLiteral("Mısır") << "tamam" << 2;
  QTest::newRow("whole shorter name, Enter") << both << QStringLiteral("Mısır") << "enter" << 2;
  QTest::newRow("whole longer name, Tamam") << both << QStringLiteral("Mısır Silajı") << "tamam" << 1;
  QTest::newRow("prefix, then picked with Down") << silage << QStringLiteral("Mısır") << "down tamam" << 1;
}

void TstPairingDialog::prefixIsNoChoice()
{
  QFETCH(QStringList, candidates);
  QFETCH(QString, typed);
  QFETCH(QString, ending);
  QFETCH(int, selected);
  CB_HSEC dlg(nullptr, QStringLiteral("Mısır Dane"), candidates);
  showActive(&dlg);
  JQCOMBOBOX *combo = dlg.comboBox();
  vz::test::typeText(combo, typed);
  // The field must show exactly what was typed. A filled-in completion would change the text here.
  QCOMPARE(combo->currentText(), typed);  // shown as typed, nothing filled in
  // The ending is a blank-separated list. "down" presses Down, "enter" presses Return, and any
  // other word clicks Tamam.
  for (const QString &step : ending.split(QLatin1Char(' '))) {
    if (step == QLatin1String("down"))
      QTest::keyClick(combo, Qt::Key_Down);
    else if (step == QLatin1String("enter"))
      QTest::keyClick(combo, Qt::Key_Return);
    else
      QTest::mouseClick(dlg.tamamButton(), Qt::LeftButton);
  }
  QCOMPARE(int(dlg.NSELECTED()), selected);
  // A zero means the dialog stayed open with the typed text untouched, and Atla (answer 2) ends
  // it. Otherwise the dialog closed with a pair, answer 1.
  if (selected == 0) {
    QVERIFY(dlg.isVisible());
    QCOMPARE(combo->currentText(), typed);
    QTest::mouseClick(dlg.atlaButton(), Qt::LeftButton);
    QCOMPARE(dlg.RESULT(), 2);
  } else {
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.RESULT(), 1);
  }
}

void TstPairingDialog::throughTheInteraction_data()
{
  QTest::addColumn<QString>("press");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("selected");
  // The kinds are kept as int because the data column is declared as int. Two Down presses pick
  // the second candidate, so a pair answers 2.
  QTest::newRow("pair") << "tamam" << int(NamePairing::Kind::Pair) << 2;
  QTest::newRow("skip") << "atla" << int(NamePairing::Kind::Skip) << 0;
  QTest::newRow("cancel") << "escape" << int(NamePairing::Kind::Cancel) << 0;
}

void TstPairingDialog::throughTheInteraction()
{
  QFETCH(QString, press);
  QFETCH(int, kind);
  QFETCH(int, selected);
  // A shown owner widget serves as the parent that QtInteraction is built with.
  QWidget owner;
  owner.show();
  QtInteraction ui(&owner);
  QString title;
  // The handler is installed before askNamePairing, the call that shows the dialog. Any modal
  // widget other than CB_HSEC is closed, and the handler returns whatever close() returned.
  vz::test::whenModal([&](QWidget *w) {
    auto *dlg = qobject_cast<CB_HSEC *>(w);
    if (!dlg)
      return w->close();
    // The title is captured inside the handler and compared only after askNamePairing has returned
    // its answer.
    title = dlg->windowTitle();
    QTest::keyClick(dlg->comboBox(), Qt::Key_Down);
    QTest::keyClick(dlg->comboBox(), Qt::Key_Down);
    if (press == QLatin1String("tamam"))
      QTest::mouseClick(dlg->tamamButton(), Qt::LeftButton);
    else if (press == QLatin1String("atla"))
      QTest::mouseClick(dlg->atlaButton(), Qt::LeftButton);
    else
      QTest::keyClick(dlg->comboBox(), Qt::Key_Escape);
    return true;
  });
  // The answer must carry the kind matching the button or key used, and the place chosen, through
  // QtInteraction.
  const NamePairing answer = ui.askNamePairing(QStringLiteral("HamProtein"), kCandidates);
  QCOMPARE(title, QStringLiteral("Eşleştirme Diyaloğu"));
  QCOMPARE(int(answer.kind), kind);
  QCOMPARE(answer.selected, selected);
}

// A reference name is wider than the box: what the user reads of the one
// chosen is its beginning ("Kuru Şeker..."), not its end, however it was
// chosen and when the box gets the focus back.
void TstPairingDialog::chosenNameShowsItsBeginning_data()
{
  QTest::addColumn<QString>("how");
  QTest::newRow("Down key") << "down";
  QTest::newRow("picked from the opened list") << "list";
  QTest::newRow("clicked in the opened list") << "click";
  QTest::newRow("Down key, then Tab away and back") << "down tab backtab";
}

void TstPairingDialog::chosenNameShowsItsBeginning()
{
  QFETCH(QString, how);
  const QString name = QStringLiteral("Kuru Şeker Pancarı Posası");
  // Two candidates, with the long name second, at row 1 of the list.
  CB_HSEC dlg(nullptr, QStringLiteral("Pancar Posası"), {QStringLiteral("Arpa"), name});
  showActive(&dlg);
  JQCOMBOBOX *combo = dlg.comboBox();
  QLineEdit *edit = combo->lineEdit();
  // The name must be wider than the edit. If it were not, the edit would never need to scroll and
  // the check below would prove nothing.
  QVERIFY(edit->fontMetrics().horizontalAdvance(name) > edit->contentsRect().width());
  for (const QString &step : how.split(QLatin1Char(' '))) {
    // From the empty box, the first Down picks "Arpa" and the second picks the long name.
    if (step == QLatin1String("down")) {
      QTest::keyClick(combo, Qt::Key_Down);
      QTest::keyClick(combo, Qt::Key_Down);
    } else if (step == QLatin1String("tab")) {
      // Tab from the field must reach Tamam, and Backtab must bring the focus back to the edit.
      // The name must still show its beginning when the focus returns.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY(dlg.tamamButton()->hasFocus());
    } else if (step == QLatin1String("backtab")) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      QVERIFY(edit->hasFocus());
    } else {
      // "list" and "click" both open the popup with Alt+Down, as a user would, and then choose row
      // 1 by keys or by mouse.
      QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
      auto *list = qobject_cast<QListView *>(combo->view());
      QTRY_VERIFY(list->isVisible());
      if (step == QLatin1String("list")) {
        while (list->currentIndex().row() < 1)
          QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
      } else {
        // visualRect is in the viewport's coordinates, so the click is sent to the viewport at the
        // centre of row 1.
        const QRect item = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
      }
      QTRY_VERIFY(!list->isVisible());
    }
  }
  QCOMPARE(combo->currentText(), name);
  // Where the text's first letter is drawn, from the cursor the edit shows
  // and the width of what stands before it; the edit scrolls its text as
  // it paints.
  edit->repaint();
  // before is the width of the text left of the cursor. The cursor rectangle from the input method
  // query is in the edit's coordinates. Its x minus before is where the first letter is drawn. If
  // the edit scrolled to show the name's end, that x falls left of the contents rectangle.
  const int before = edit->fontMetrics().horizontalAdvance(name.left(edit->cursorPosition()));
  const int firstLetter = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - before;
  QVERIFY2(firstLetter >= edit->contentsRect().left(),
           qPrintable(QStringLiteral("the text starts at %1, left of the edit (%2)").arg(firstLetter)
                          .arg(edit->contentsRect().left())));
  if (!qEnvironmentVariableIsEmpty("VZ_GRAB_DIR"))
    dlg.grab().save(qEnvironmentVariable("VZ_GRAB_DIR") + QStringLiteral("/pairing-chosen-%1.png")
                        .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
  // Typing after choosing replaces the name, as it does in every edit.
  vz::test::typeText(combo, QStringLiteral("Arpa"));
  QCOMPARE(combo->currentText(), QStringLiteral("Arpa"));
}

// Each button has a letter of its own, and Alt with it presses that button
// from the name field: nothing is typed into the field.
void TstPairingDialog::altLetterPressesItsButton_data()
{
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("result");
  QTest::addColumn<int>("selected");
  QTest::newRow("Alt+T: Tamam") << int(Qt::Key_T) << 1 << 3;
  QTest::newRow("Alt+A: Atla") << int(Qt::Key_A) << 2 << 0;
  // The key that shows "İ" sends Qt::Key_I and the text "i", on US and
  // Turkish layouts alike.
  QTest::newRow("Alt+i: İptal") << int(Qt::Key_I) << 0 << 0;
}

void TstPairingDialog::altLetterPressesItsButton()
{
  QFETCH(int, key);
  QFETCH(int, result);
  QFETCH(int, selected);
  CB_HSEC dlg(nullptr, QStringLiteral("HamProtein"), kCandidates);
  showActive(&dlg);
  // QKeySequence::mnemonic takes the letter marked with '&' in each button's text. The loop
  // requires every button to have such a letter and no two buttons to share one.
  QList<QKeySequence> letters;
  for (QPushButton *b : {dlg.tamamButton(), dlg.atlaButton(), dlg.iptalButton()}) {
    const QKeySequence letter = QKeySequence::mnemonic(b->text());
    QVERIFY2(!letter.isEmpty(), qPrintable(b->text()));
    QVERIFY2(!letters.contains(letter), qPrintable(b->text()));
    letters.append(letter);
  }
  // Three Down presses choose "KALSIYUM", the third candidate, so Alt+T must answer 3.
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(dlg.comboBox(), Qt::Key_Down);
  QCOMPARE(dlg.comboBox()->currentText(), QStringLiteral("KALSIYUM"));
  // The focus may be on the box itself or on its line edit, so the key is sent to whichever of the
  // two holds it.
  QWidget *field = QApplication::focusWidget();
  QVERIFY(field == dlg.comboBox() || field == dlg.comboBox()->lineEdit());
  // With the text the key types.
  QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), QString(QChar(key).toLower()), Qt::AltModifier);
  // The field's text is unchanged, so the letter was taken by the button and not typed.
  QCOMPARE(dlg.comboBox()->currentText(), QStringLiteral("KALSIYUM"));
  // QTRY waits because the button's press may close the dialog only after further events are
  // processed.
  QTRY_VERIFY(!dlg.isVisible());
  QCOMPARE(dlg.RESULT(), result);
  QCOMPARE(int(dlg.NSELECTED()), selected);
}

QTEST_MAIN(TstPairingDialog)
#include "tst_pairingdialog.moc"
