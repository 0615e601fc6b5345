// The program's control subclasses, icons and dialog-unit conversion.
#include "controls/deferredicon.h"
#include "controls/dialogunits.h"
#include "controls/jqcombobox.h"
#include "controls/jqlistbox.h"
#include "controls/jqrichedit.h"
#include "controls/jqsle.h"
#include "controls/jqtoolbar.h"
#include "controls/myfont.h"
#include "controls/toolbarpictures.h"
#include "controls/windowicons.h"
#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace vz;

namespace {

// A dialog with the "&İptal" handler the program's dialogs have.
class CancellableDialog : public QDialog {
  Q_OBJECT
public:
  // Counts calls to PBIPTAL, so a test can tell that Escape went through the dialog's own handler
  // and not only through a plain reject.
  int cancels = 0;
public slots:
  // done(0) hides the dialog with result 0, the same result a plain rejected QDialog gives, so
  // both kinds of dialog end alike and only this count tells them apart.
  void PBIPTAL()
  {
    ++cancels;
    done(0);
  }
};

// A dialog whose own part is gone by the time QDialog's destructor hides it
// and takes the focus from its controls; `ownPartGone` is raised then.
class TornDownDialog : public QDialog {
public:
  // The flag is not owned and must outlive the dialog.
  explicit TornDownDialog(bool *ownPartGone) : m_ownPartGone(ownPartGone) {}
  // This body runs before QDialog's destructor, so the flag is already raised when that destructor
  // hides the window and takes focus from its children; any focus report seen then has reached a
  // dialog whose own part is gone.
  ~TornDownDialog() override { *m_ownPartGone = true; }

private:
  bool *m_ownPartGone;
};

} // namespace

class TstControlSubclasses : public QObject {
  Q_OBJECT
private slots:
  void escapeCancelsOwningDialog_data();
  void escapeCancelsOwningDialog();
  void escapeWithOpenComboListOnlyClosesList();
  void sleReportsFocusAndTyping();
  void focusLossAsTheWindowGoesIsNotReported_data();
  void focusLossAsTheWindowGoesIsNotReported();
  void richEditEscapeClosesReportWindow();
  void richEditContextMenu();
  void richEditEffects_data();
  void richEditEffects();
  void myFont();
  void toolbar();
  void icons();
  void deferredIconAsItsIcon_data();
  void deferredIconAsItsIcon();
  void deferredIconOnScaledScreens_data();
  void deferredIconOnScaledScreens();
  void dialogUnitsScaleWithFont();
};

void TstControlSubclasses::escapeCancelsOwningDialog_data()
{
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("withHandler");
  // The last row uses a dialog without PBIPTAL, where Escape must still close the dialog with
  // result 0.
  QTest::newRow("JQSLE, dialog's PBIPTAL") << "sle" << true;
  QTest::newRow("JQLISTBOX, dialog's PBIPTAL") << "list" << true;
  QTest::newRow("JQCOMBOBOX, dialog's PBIPTAL") << "combo" << true;
  QTest::newRow("JQSLE, plain dialog is rejected") << "sle" << false;
}

void TstControlSubclasses::escapeCancelsOwningDialog()
{
  QFETCH(QString, control);
  QFETCH(bool, withHandler);
  CancellableDialog withSlot;
  QDialog plain;
  // Both dialogs are built but only the chosen one is shown; the control is created as its child,
  // so the dialog deletes it.
  QDialog *dlg = withHandler ? static_cast<QDialog *>(&withSlot) : &plain;
  QWidget *w = nullptr;
  if (control == QLatin1String("sle"))
    w = new JQSLE(dlg);
  else if (control == QLatin1String("list"))
    w = new JQLISTBOX(dlg);
  else
    w = new JQCOMBOBOX(dlg);
  dlg->show();
  QVERIFY(QTest::qWaitForWindowExposed(dlg));
  w->setFocus();
  QTest::keyClick(w, Qt::Key_Escape);
  // Escape pressed in the control must close the owning dialog, whether through PBIPTAL or through
  // a plain reject.
  QVERIFY(!dlg->isVisible());
  QCOMPARE(dlg->result(), 0);
  if (withHandler)
    QCOMPARE(withSlot.cancels, 1);
}

void TstControlSubclasses::escapeWithOpenComboListOnlyClosesList()
{
  CancellableDialog dlg;
  auto *combo = new JQCOMBOBOX(&dlg);
  combo->addItems({QStringLiteral("HP"), QStringLiteral("NEL")});
  dlg.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  combo->showPopup();
  // The popup opens and closes asynchronously, so the test polls until it is visible.
  QTRY_VERIFY(combo->view()->isVisible());
  // Escape goes to the popup's list view, not to the combo box, and must stop there: the list
  // closes, the dialog stays open and PBIPTAL is never called.
  QTest::keyClick(combo->view(), Qt::Key_Escape);
  QTRY_VERIFY(!combo->view()->isVisible());
  QVERIFY(dlg.isVisible());
  QCOMPARE(dlg.cancels, 0);
}

void TstControlSubclasses::sleReportsFocusAndTyping()
{
  QDialog dlg;
  auto *a = new JQSLE(&dlg);
  auto *b = new JQSLE(&dlg);
  b->move(0, 40);
  QSignalSpy spy(a, &JQSLE::focusChanged);
  dlg.show();
  dlg.activateWindow();
  // Focus events arrive only in the active window, so the test waits for activation before moving
  // focus.
  QVERIFY(QTest::qWaitForWindowActive(&dlg));
  a->setFocus();
  // Text set by code does not count as typing; only the key press below does.
  a->setText(QStringLiteral("preset"));
  QVERIFY(!a->typedSinceFocus());
  QTest::keyClick(a, Qt::Key_5);
  QVERIFY(a->typedSinceFocus());
  b->setFocus();
  // One report is true, on gaining focus, and one is false, on losing focus to b; delivery may be
  // deferred, so the test polls for both.
  QTRY_COMPARE(spy.size(), 2);
  QCOMPARE(spy.at(0).at(0).toBool(), true);
  QCOMPARE(spy.at(1).at(0).toBool(), false);
  a->setFocus();
  // Taking focus again clears the typed flag.
  QVERIFY(!a->typedSinceFocus());  // counted afresh each time it has the focus
}

void TstControlSubclasses::focusLossAsTheWindowGoesIsNotReported_data()
{
  QTest::addColumn<bool>("combo");
  QTest::addColumn<QString>("end");  // "destroyed", "closed" or "tab"
  // Each control runs with three endings; only tabbing on is an ordinary loss and reports once,
  // while the other two endings must report nothing.
  QTest::addColumn<int>("losses");   // focusChanged(false) reported by the end
  for (bool combo : {false, true}) {
    const char *control = combo ? "combo box" : "edit";
    QTest::addRow("%s, dialog destroyed while shown", control) << combo << "destroyed" << 0;
    QTest::addRow("%s, dialog closed", control) << combo << "closed" << 0;
    QTest::addRow("%s, focus tabbed on", control) << combo << "tab" << 1;
  }
}

// A dialog connected to its control's focus loss must not hear of it while it
// is torn down (its own part is gone by then), nor when it is closed (its
// handlers already did what leaving the control does).
void TstControlSubclasses::focusLossAsTheWindowGoesIsNotReported()
{
  QFETCH(bool, combo);
  QFETCH(QString, end);
  QFETCH(int, losses);
  bool ownPartGone = false;
  int reported = 0;
  int reportedWhenGone = 0;
  // The dialog is held in a unique_ptr so the "destroyed" row can delete it while it is still
  // shown.
  auto dlg = std::make_unique<TornDownDialog>(&ownPartGone);
  QWidget *control = nullptr;
  // The lambda counts only losses, and counts separately those that arrive after the dialog's own
  // destructor has run.
  auto onFocus = [&](bool gained) {
    if (gained)
      return;
    ++reported;
    if (ownPartGone)
      ++reportedWhenGone;
  };
  if (combo) {
    auto *box = new JQCOMBOBOX(dlg.get());
    // With the dialog as context object, the connection is cut only in ~QObject, after QDialog's
    // destructor has hidden the window, so a report sent while hiding would still reach the
    // lambda.
    connect(box, &JQCOMBOBOX::focusChanged, dlg.get(), onFocus);
    control = box;
  } else {
    auto *edit = new JQSLE(dlg.get());
    connect(edit, &JQSLE::focusChanged, dlg.get(), onFocus);
    control = edit;
  }
  auto *next = new JQSLE(dlg.get());
  next->move(0, 40);
  dlg->show();
  dlg->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
  control->setFocus();
  // A key is typed first, so the control has been edited before it loses focus, as it would be in
  // use.
  QTest::keyClick(control, Qt::Key_5);
  // The focus must really be on the control before the ending, or a count of zero would prove
  // nothing.
  QCOMPARE(QApplication::focusWidget(), control);

  if (end == QLatin1String("destroyed")) {
    dlg.reset();
  } else if (end == QLatin1String("closed")) {
    dlg->close();
  } else {
    QTest::keyClick(control, Qt::Key_Tab);
  }
  // Lets deferred focus events arrive before the counts are read.
  QCoreApplication::processEvents();
  QCOMPARE(reported, losses);
  // In every row, no report may arrive once the dialog's own part is gone.
  QCOMPARE(reportedWhenGone, 0);
}

void TstControlSubclasses::richEditEscapeClosesReportWindow()
{
  QMdiArea area;
  auto *edit = new JQRICHEDIT;
  QMdiSubWindow *sub = area.addSubWindow(edit);
  area.show();
  sub->show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  QSignalSpy destroyed(sub, &QObject::destroyed);
  // Closing then deletes the subwindow, which the spy sees through destroyed; the deletion is
  // deferred, hence the polling compare.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  QTest::keyClick(edit, Qt::Key_Escape);
  QTRY_COMPARE(destroyed.size(), 1);
}

void TstControlSubclasses::richEditContextMenu()
{
  JQRICHEDIT edit;
  // The edit starts with no context menu, and after setContextMenu it returns the same menu
  // object.
  QVERIFY(!edit.contextMenu());
  QMenu menu(QStringLiteral("&Yazım"));
  edit.setContextMenu(&menu);
  QCOMPARE(edit.contextMenu(), &menu);
}

void TstControlSubclasses::richEditEffects_data()
{
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("boldAfterFirst");
  QTest::addColumn<bool>("boldAfterLast");
  // SETBOLD acts on the selection as a whole: an all-bold selection turns plain, an all-plain one
  // turns bold, and a mixed one is left as it is.
  QTest::newRow("all bold becomes plain") << "<b>abcdef</b>" << false << false;
  QTest::newRow("all plain becomes bold") << "abcdef" << true << true;
  QTest::newRow("mixed stays mixed") << "<b>abc</b>def" << true << false;
}

void TstControlSubclasses::richEditEffects()
{
  QFETCH(QString, html);
  QFETCH(bool, boldAfterFirst);
  QFETCH(bool, boldAfterLast);
  JQRICHEDIT edit;
  edit.setHtml(html);
  QTextCursor c(edit.document());
  c.movePosition(QTextCursor::Start);
  // Selects the whole document, so the effect covers every character.
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  edit.setTextCursor(c);
  edit.SETBOLD();
  auto boldAt = [&edit](int pos) {
    QTextCursor probe(edit.document());
    probe.setPosition(pos);
    // The format at a position is that of the character before it, so position 1 reads "a" and
    // position 6 reads "f", the first and last characters.
    return probe.charFormat().fontWeight() >= QFont::Bold;
  };
  QCOMPARE(boldAt(1), boldAfterFirst);
  QCOMPARE(boldAt(6), boldAfterLast);
  // Italic and underline follow the same rule on a uniform selection.
  edit.SETITALIC();
  edit.SETUNDERLINE();
  QTextCursor probe(edit.document());
  // Position 3 reads "c"; in every row the text starts upright and without underline, so the
  // selection is uniform and both effects turn on.
  probe.setPosition(3);
  QVERIFY(probe.charFormat().fontItalic());
  QVERIFY(probe.charFormat().fontUnderline());
}

void TstControlSubclasses::myFont()
{
  // The arguments come back through the accessors: the size's height as a negative height, its
  // width as the width, 49 as pitch and family, 162 as the character set and 400 as the weight.
  MYFONT f(QSize(12, 12), 49, 162, 0, 400);
  QVERIFY(f.isValid());
  QCOMPARE(f.height(), -12);
  QCOMPARE(f.width(), 12);
  QCOMPARE(f.weight(), 400);
  QCOMPARE(f.charSet(), 162);
  QCOMPARE(f.pitchAndFamily(), 49);
  // The output and clipping precision are not among the arguments; they come back as 2 and 1.
  QCOMPARE(f.outPrecision(), 2);
  QCOMPARE(f.clipPrecision(), 1);
  QCOMPARE(f.faceName(), QStringLiteral("Courier New"));
  QCOMPARE(f.font().pixelSize(), 12);
  QVERIFY(f.font().fixedPitch());
  // A zero size makes the font invalid and its height 0.
  MYFONT bad(QSize(0, 0), 49, 162, 0, 400);
  QVERIFY(!bad.isValid());
  QCOMPARE(bad.height(), 0);
}

void TstControlSubclasses::toolbar()
{
  JQTOOLBAR bar;
  QAction close(QStringLiteral("&Kapat"));
  QAction cut(QStringLiteral("&Kes"));
  bar.APPENDITEM(3, &close);
  // An id of 0 with no action adds a separator, which is why the second of the three actions is
  // one.
  bar.APPENDITEM(0);
  bar.APPENDITEM(101, &cut);
  // The tip goes on the button that shows the action given with id 101.
  bar.ADDTIPTEXT(101, &cut, QStringLiteral("Kes"));
  const QList<QAction *> actions = bar.actions();
  QCOMPARE(actions.size(), 3);
  QVERIFY(actions.at(1)->isSeparator());
  QToolButton *cutButton = nullptr;
  // Buttons are found through the action each one shows.
  for (QToolButton *b : bar.findChildren<QToolButton *>())
    if (b->defaultAction() == &cut)
      cutButton = b;
  QVERIFY(cutButton);
  QCOMPARE(cutButton->toolTip(), QStringLiteral("Kes"));
  QCOMPARE(cutButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
  QVERIFY(!cutButton->icon().isNull());
  // Disabling the menu item keeps the picture and the tip on its button.
  cut.setEnabled(false);
  QVERIFY(!cutButton->isEnabled());
  QCOMPARE(cutButton->toolTip(), QStringLiteral("Kes"));
  QVERIFY(!cutButton->icon().isNull());
  QSignalSpy triggered(&close, &QAction::triggered);
  for (QToolButton *b : bar.findChildren<QToolButton *>())
    if (b->defaultAction() == &close)
      b->click();
  QCOMPARE(triggered.size(), 1);
  QVERIFY(!toolbarPicture(9999).isNull());
}

void TstControlSubclasses::icons()
{
  // Each icon is paired with the size its first available picture must have.
  const QList<QPair<QIcon, QSize>> all = {
      {VSKTOD(), QSize(280, 243)}, {VSKMAIN(), QSize(64, 64)}, {IDI_COCPADICON(), QSize(32, 32)},
      {VSKICON(), QSize(32, 32)}, {PSWICO(), QSize(32, 32)},
      {ICOOKUP(), QSize(32, 32)}, {ICOOKDOWN(), QSize(32, 32)}, {ICOOKDISABLED(), QSize(32, 32)},
      {ICOCANCELUP(), QSize(32, 32)}, {ICOCANCELDOWN(), QSize(32, 32)},
      {ICOCANCELDISABLED(), QSize(32, 32)}, {ICONOUP(), QSize(32, 32)}, {ICONODOWN(), QSize(32, 32)},
      {ICONODISABLED(), QSize(32, 32)}, {ICOHELPUP(), QSize(32, 32)}, {ICOHELPDOWN(), QSize(32, 32)},
      {ICOHELPDISABLED(), QSize(32, 32)}, {A1_FORUMLIB(), QSize(32, 32)}};
  for (const auto &[icon, size] : all) {
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes().value(0), size);
  }
  // Two objects, each holding the same picture.
  VSKTOD a;
  VSKTOD b;
  QCOMPARE(a.pixmap(32).toImage(), b.pixmap(32).toImage());
  // An unknown resource name or a missing file on disk gives a null icon or picture, not an error.
  QVERIFY(resourceIcon(QStringLiteral("NO_SUCH_ICON")).isNull());
  QCOMPARE(LIGHTBULB().size(), QSize(48, 48));
  QVERIFY(BITMAPFROMDISK(QStringLiteral("/nonexistent/picture.bmp")).isNull());
}

void TstControlSubclasses::deferredIconAsItsIcon_data()
{
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QSize>("box");
  QTest::addColumn<int>("mode");
  // The rows cover a box matching the picture, a wider box where the picture is drawn centred, a
  // smaller one that scales it down, and the disabled mode.
  QTest::newRow("its own size") << QStringLiteral("VSKMAIN") << QSize(64, 64) << int(QIcon::Normal);
  QTest::newRow("a wider box, centred") << QStringLiteral("VSKMAIN") << QSize(90, 70) << int(QIcon::Normal);
  QTest::newRow("a smaller box, scaled") << QStringLiteral("VSKTOD") << QSize(40, 20) << int(QIcon::Normal);
  QTest::newRow("disabled") << QStringLiteral("ICOOKUP") << QSize(32, 32) << int(QIcon::Disabled);
}

// An icon made on first use draws, measures and copies as the icon it makes.
void TstControlSubclasses::deferredIconAsItsIcon()
{
  QFETCH(QString, picture);
  QFETCH(QSize, box);
  QFETCH(int, mode);
  const QIcon direct(resourcePicture(QStringLiteral(":/icons/%1.png").arg(picture)));
  int made = 0;
  // The factory counts its calls, so the test sees when the icon is made and how often.
  const QIcon deferred = deferredIcon([&made, &direct] {
    ++made;
    return direct;
  });
  QIcon copy = deferred;
  // Copying the deferred icon does not make it.
  QCOMPARE(made, 0);
  const auto painted = [&box, mode](const QIcon &icon) {
    // The image is 3 pixels larger than the box on each side and filled with a colour first, so
    // margins and transparent pixels are compared too.
    QImage image(box + QSize(6, 6), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 3), box), Qt::AlignCenter, QIcon::Mode(mode));
    return image;
  };
  QCOMPARE(painted(deferred), painted(direct));
  // The first paint made the icon exactly once; the later calls reuse it.
  QCOMPARE(made, 1);
  QCOMPARE(deferred.actualSize(box, QIcon::Mode(mode)), direct.actualSize(box, QIcon::Mode(mode)));
  QCOMPARE(deferred.pixmap(box, QIcon::Mode(mode)).toImage(), direct.pixmap(box, QIcon::Mode(mode)).toImage());
  QCOMPARE(deferred.availableSizes(), direct.availableSizes());
  QVERIFY(!deferred.isNull());
  // A copy changed is a copy of the made icon, and the original stays as it was.
  QPixmap dot(8, 8);
  dot.fill(Qt::red);
  // Adding a picture to the copy gives it one size more than the made icon, while the deferred
  // icon keeps the made icon's sizes, so the change stays with the copy.
  copy.addPixmap(dot);
  QCOMPARE(made, 1);
  QCOMPARE(copy.availableSizes().size(), direct.availableSizes().size() + 1);
  QCOMPARE(deferred.availableSizes(), direct.availableSizes());
  // Known to exist, an icon counts as one before it is made; else the icon
  // made answers.
  QVERIFY(!deferredIcon([] { return QIcon(); }, true).isNull());
  QVERIFY(deferredIcon([] { return QIcon(); }).isNull());
}

void TstControlSubclasses::deferredIconOnScaledScreens_data()
{
  QTest::addColumn<QString>("scale");
  QTest::newRow("1.25") << QStringLiteral("1.25");
  QTest::newRow("2") << QStringLiteral("2");
}

// The same on a screen of more than one device pixel a pixel, where an icon
// asks its engine in device pixels; the ratio is the process's own, so the
// test runs again in a process of its own.
void TstControlSubclasses::deferredIconOnScaledScreens()
{
  QFETCH(QString, scale);
  // The child process inherits this variable, and a suite run under it skips here, so a scaled run
  // never spawns another.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
    QSKIP("this run is the scaled one");
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  // The child runs only deferredIconAsItsIcon, with all its rows, in a process scaled by the row's
  // factor.
  run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("deferredIconAsItsIcon")});
  QVERIFY(run.waitForFinished(60000));
  // Output is merged so that a failure prints the child's whole log.
  QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, run.readAll().constData());
}

void TstControlSubclasses::dialogUnitsScaleWithFont()
{
  QFont small = DialogUnits::shellDlgFont();
  QFont large = small;
  large.setPointSize(16);
  const DialogUnits s(small);
  const DialogUnits l(large);
  QVERIFY(s.x(4) > 0 && s.y(8) > 0);
  // Eight vertical units come to the font's line height.
  QCOMPARE(s.y(8), QFontMetrics(small).height());
  QVERIFY(l.x(300) > s.x(300));
  QVERIFY(l.y(33) > s.y(33));
  // A rectangle converts each part separately: x and width as horizontal units, y and height as
  // vertical units.
  QCOMPARE(s.rect(4, 18, 240, 11), QRect(s.x(4), s.y(18), s.x(240), s.y(11)));
}

QTEST_MAIN(TstControlSubclasses)
#include "tst_controlsubclasses.moc"
