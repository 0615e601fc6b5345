// The dialogs that tidy a field when the focus leaves it: destroyed while the
// field has the focus, and closed after the field was changed.
#include "controls/jqcombobox.h"
#include "controls/jqsle.h"
#include "modalhelper.h"
#include "problem/rationproblem.h"
#include "problem/ui/colonmaths.h"
#include "problem/ui/grparmgir_win.h"
#include "problem/ui/mbm_wind.h"
#include "requirements/dairy/ui/matbuldw.h"
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vz;

namespace {

enum class Kind { Value, ReportParameters, ColumnArithmetic, MatureBull };

// One shown dialog, the field it tidies on leaving, its confirming button and
// what it hands over to its caller.
struct Shown {
  std::unique_ptr<RationProblem> problem;
  std::unique_ptr<QDialog> dialog;
  QWidget *field = nullptr;
  QPushButton *confirm = nullptr;
  std::function<QString()> handedOver;
};

Shown show(Kind kind)
{
  Shown s;
  switch (kind) {
  case Kind::Value: {
    auto *d = new MBM_WIND(nullptr, QStringLiteral("HP için yeni değer (g/Kg):"), QStringLiteral("     2.3400"));
    s = {nullptr, std::unique_ptr<QDialog>(d), d->MBM_EDIT(), d->okButton(), [d] { return d->CTXTVAL(); }};
    break;
  }
  case Kind::ReportParameters: {
    auto problem = std::make_unique<RationProblem>();
    problem->params = QStringList{QStringLiteral("G"), QStringLiteral("      1.000"), QStringLiteral("TL"),
                                  QStringLiteral("Kg")};
    auto *d = new GRPARMGIR_WIN(nullptr, *problem);
    s = {std::move(problem), std::unique_ptr<QDialog>(d), d->HAYSAY(), d->okButton(), [d] { return d->CHAYSAX(); }};
    break;
  }
  case Kind::ColumnArithmetic: {
    auto *d = new COLONMATHS(nullptr, {QStringLiteral("YM_ADI"), QStringLiteral("KM"), QStringLiteral("HP")});
    s = {nullptr, std::unique_ptr<QDialog>(d), d->CBVALAP(), d->operatorButton(QLatin1Char('+')), [d] { return d->CVALUEX(); }};
    break;
  }
  case Kind::MatureBull: {
    auto *d = new MATBULDW(nullptr);
    s = {nullptr, std::unique_ptr<QDialog>(d), d->edit(MatBulForm::SLECA), d->okButton(),
         [d] { return QString::number(d->NCANAGIR); }};
    break;
  }
  }
  s.dialog->show();
  s.dialog->activateWindow();
  return s;
}

// Replaces the field's text by typing `text` into it, the focus in it.
void typeInto(QWidget *field, const QString &text)
{
  field->setFocus();
  if (auto *edit = qobject_cast<QLineEdit *>(field))
    edit->selectAll();
  vz::test::typeText(field, text);
}

// Calls `changed` whenever the field's text changes.
void watchText(QWidget *field, std::function<void()> changed)
{
  if (auto *combo = qobject_cast<QComboBox *>(field))
    QObject::connect(combo, &QComboBox::editTextChanged, changed);
  else
    QObject::connect(qobject_cast<QLineEdit *>(field), &QLineEdit::textChanged, changed);
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TstDialogTeardown : public QObject {
  Q_OBJECT
private slots:
  void destroyedWhileAChangedFieldHasTheFocus_data();
  void destroyedWhileAChangedFieldHasTheFocus();
  void closedAfterAFieldChanged_data();
  void closedAfterAFieldChanged();
};

// Typed text that leaving the field would tidy; by then the dialog's own part
// is gone, so nothing may tidy it.
void TstDialogTeardown::destroyedWhileAChangedFieldHasTheFocus_data()
{
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QString>("typed");
  QTest::newRow("value") << Kind::Value << "12,5";
  QTest::newRow("report parameters") << Kind::ReportParameters << "2,5";
  QTest::newRow("column arithmetic") << Kind::ColumnArithmetic << "2,5";
  QTest::newRow("mature bull") << Kind::MatureBull << "650,5";
}

void TstDialogTeardown::destroyedWhileAChangedFieldHasTheFocus()
{
  QFETCH(Kind, kind);
  QFETCH(QString, typed);
  Shown s = show(kind);
  QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
  typeInto(s.field, typed);
  QCOMPARE(QApplication::focusWidget(), s.field);

  bool tearingDown = false;
  int tidiedInTeardown = 0;
  watchText(s.field, [&] { tidiedInTeardown += tearingDown ? 1 : 0; });
  tearingDown = true;
  s.dialog.reset();
  QCoreApplication::processEvents();
  QCOMPARE(tidiedInTeardown, 0);
}

void TstDialogTeardown::closedAfterAFieldChanged_data()
{
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<bool>("confirm");  // the confirming button clicked, else Escape in the field
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("handedOver");
  QTest::newRow("value, ok") << Kind::Value << true << "12,5" << "    12.5000";
  QTest::newRow("value, escape") << Kind::Value << false << "12,5" << "     2.3400";
  QTest::newRow("report parameters, ok") << Kind::ReportParameters << true << "2,5" << "      2.500";
  QTest::newRow("report parameters, escape") << Kind::ReportParameters << false << "2,5" << "";
  QTest::newRow("column arithmetic, plus") << Kind::ColumnArithmetic << true << "2,5" << "2.5000";
  QTest::newRow("column arithmetic, escape") << Kind::ColumnArithmetic << false << "2,5" << "";
  QTest::newRow("mature bull, ok") << Kind::MatureBull << true << "650,5" << "650.5";
  QTest::newRow("mature bull, escape") << Kind::MatureBull << false << "650,5" << "0";
}

// Clicking the button takes the focus from the field before the button's
// handler runs; the field's tidying then happens while the dialog is shown.
void TstDialogTeardown::closedAfterAFieldChanged()
{
  QFETCH(Kind, kind);
  QFETCH(bool, confirm);
  QFETCH(QString, typed);
  QFETCH(QString, handedOver);
  Shown s = show(kind);
  QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
  typeInto(s.field, typed);
  if (confirm)
    QTest::mouseClick(s.confirm, Qt::LeftButton);
  else
    QTest::keyClick(s.field, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QVERIFY(!s.dialog->isVisible());
  QCOMPARE(s.dialog->result(), confirm ? 1 : 0);
  QCOMPARE(s.handedOver(), handedOver);
}

QTEST_MAIN(TstDialogTeardown)
#include "tst_dialogteardown.moc"
