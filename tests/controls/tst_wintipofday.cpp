// The tip of the day pages through its tips, remembers the last one and copes
// with no tips at all; tips come from rows or from a data server.
#include "arraytipserver.h"
#include "controls/tipserver.h"
#include "services/arrayserver.h"
#include "controls/wintipofday.h"
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace vz;
using vz::test::ArrayTipServer;

namespace {

// Tips are numbered from 1, with the text "Tüyo n". Every row except the third allows more
// information.
QList<TipRow> tips(int n)
{
  QList<TipRow> rows;
  for (int i = 1; i <= n; ++i)
    rows.append({QStringLiteral("Biliyor muydunuz?"), QStringLiteral("Tüyo %1").arg(i), i != 3});
  return rows;
}

// Finds a push button by its exact text, ampersand included, or returns null if there is none.
QPushButton *button(WINTIPOFDAY &d, const QString &text)
{
  for (QPushButton *b : d.findChildren<QPushButton *>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// A server over a list, numbered from 1, as a table server moves.
class ListTipServer : public TipServer {
public:
  explicit ListTipServer(int n) : m_rows(tips(n)) {}
  int recordCount() const override { return int(m_rows.size()); }
  // Past the end, the record number is the count plus one, as a table reports it at end of file.
  int recNo() const override { return m_eof ? int(m_rows.size()) + 1 : m_rec; }
  // On an empty list, goTop sets eof at once.
  void goTop() override { m_rec = 1; m_eof = m_rows.isEmpty(); }
  // goTo clamps the record number into the range 1 to count and clears eof.
  void goTo(int r) override { m_rec = qBound(1, r, int(m_rows.size())); m_eof = false; }
  // skip stops at 1 going backward. Going forward it keeps the number past the end: with 3 rows at
  // record 3, skip(1) gives record 4 and sets eof.
  void skip(int n) override
  {
    m_rec += n;
    if (m_rec < 1) m_rec = 1;
    m_eof = m_rec > m_rows.size();
  }
  bool eof() const override { return m_eof; }
  QVariant fieldGet(const QString &name) const override
  {
    // The record is read at m_rec - 1, so this must only be called on a record, not at eof.
    const TipRow &r = m_rows.at(m_rec - 1);
    if (name == QLatin1String("HEADING")) return r.heading;
    if (name == QLatin1String("TIPTEXT")) return r.text;
    if (name == QLatin1String("SHOWMORE")) return r.showMore;
    return {};
  }
  // Records that the dialog closed the server.
  void close() override { closed = true; }
  bool closed = false;

private:
  QList<TipRow> m_rows;
  int m_rec = 1;
  bool m_eof = false;
};

// Counts calls to MOREINFO in place of its usual action.
class MoreTips : public WINTIPOFDAY {
public:
  int more = 0;
  void MOREINFO() override { ++more; }
};

} // namespace

class TstWinTipOfDay : public QObject {
  Q_OBJECT
private slots:
  void opensOnNextTip_data();
  void opensOnNextTip();
  void pagesForwardAndBack();
  void singleTip();
  void moreButtonAndStartupOption();
  void noTipsShowsNothing();
  void showRunsModallyAndRemembers();
  void dataServer();
  void programDataServer();
};

void TstWinTipOfDay::opensOnNextTip_data()
{
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("lastTip");
  QTest::addColumn<int>("opensOn");
  // A last tip that is 0, equal to the count or beyond it opens on tip 1. Any other value opens on
  // the tip after it.
  QTest::newRow("44 after 44 wraps") << 44 << 44 << 1;
  QTest::newRow("none shown yet") << 44 << 0 << 1;
  QTest::newRow("beyond the last") << 44 << 50 << 1;
  QTest::newRow("middle") << 44 << 7 << 8;
}

void TstWinTipOfDay::opensOnNextTip()
{
  QFETCH(int, count);
  QFETCH(int, lastTip);
  QFETCH(int, opensOn);
  WINTIPOFDAY d;
  d.setTIP(tips(count));
  d.setLASTTIP(lastTip);
  QVERIFY(d.prepareShow());
  QCOMPARE(d.LASTTIP(), opensOn);
  QCOMPARE(d.currentText(), QStringLiteral("Tüyo %1").arg(opensOn));
  QCOMPARE(d.windowTitle(), QStringLiteral("Günün Tüyosu"));
  // The previous button is enabled everywhere except on tip 1.
  QCOMPARE(button(d, QStringLiteral("< &Önceki"))->isEnabled(), opensOn != 1);
}

void TstWinTipOfDay::pagesForwardAndBack()
{
  WINTIPOFDAY d;
  d.setTIP(tips(44));
  d.setLASTTIP(42);
  d.show();
  QVERIFY(d.prepareShow());
  QCOMPARE(d.LASTTIP(), 43);
  QPushButton *next = button(d, QStringLiteral("&Sonraki >"));
  QPushButton *prev = button(d, QStringLiteral("< &Önceki"));
  QTest::mouseClick(next, Qt::LeftButton);
  QCOMPARE(d.LASTTIP(), 44);
  QVERIFY(!next->isEnabled());
  QVERIFY(prev->isEnabled());
  d.PREVIOUSTIP();
  QCOMPARE(d.LASTTIP(), 43);
  QVERIFY(next->isEnabled());
  // setLASTTIP followed by LOADTIP shows tip 2, so the previous button leads to tip 1.
  d.setLASTTIP(2);
  d.LOADTIP();
  QTest::mouseClick(prev, Qt::LeftButton);
  QCOMPARE(d.LASTTIP(), 1);
  QVERIFY(!prev->isEnabled());
  d.PREVIOUSTIP();  // no wrap to the last tip
  QCOMPARE(d.LASTTIP(), 1);
}

void TstWinTipOfDay::singleTip()
{
  WINTIPOFDAY d;
  d.setTIP(tips(1));
  QVERIFY(d.prepareShow());
  QCOMPARE(d.LASTTIP(), 1);
  QVERIFY(!button(d, QStringLiteral("&Sonraki >"))->isEnabled());
  QVERIFY(!button(d, QStringLiteral("< &Önceki"))->isEnabled());
}

void TstWinTipOfDay::moreButtonAndStartupOption()
{
  MoreTips d;
  d.setTIP(tips(5));
  d.setLASTTIP(2);  // opens on tip 3, whose row says no more information
  d.show();
  QVERIFY(d.prepareShow());
  QPushButton *more = button(d, QStringLiteral("&Daha fazla bilgi"));
  QVERIFY(more->isHidden());
  d.NEXTTIP();
  QVERIFY(!more->isHidden());
  QTest::mouseClick(more, Qt::LeftButton);
  QCOMPARE(d.more, 1);

  // setSHOWONSTARTUP returns the value it was given, and a click on the check box then clears the
  // option.
  QCOMPARE(d.setSHOWONSTARTUP(true), true);
  auto *box = d.findChild<QCheckBox *>();
  QTest::mouseClick(box, Qt::LeftButton);
  QCOMPARE(d.SHOWONSTARTUP(), false);
}

void TstWinTipOfDay::noTipsShowsNothing()
{
  WINTIPOFDAY d;
  d.setLASTTIP(5);
  // With no tips, SHOW returns 0 without showing the dialog. LASTTIP and paging are left
  // unchanged.
  QCOMPARE(d.SHOW(), 0);
  QVERIFY(!d.isVisible());
  QCOMPARE(d.LASTTIP(), 5);
  d.NEXTTIP();
  d.PREVIOUSTIP();
  QCOMPARE(d.LASTTIP(), 5);
}

void TstWinTipOfDay::showRunsModallyAndRemembers()
{
  WINTIPOFDAY d;
  d.setTIP(tips(44));
  d.setLASTTIP(44);
  QWidget *focusAtShow = nullptr;
  // The timer fires inside the modal loop that SHOW runs. It records where the focus is, moves
  // from tip 1 to tip 2, and closes the dialog.
  QTimer::singleShot(50, &d, [&d, &focusAtShow] {
    focusAtShow = QApplication::focusWidget();
    d.PBNEXT();
    button(d, QStringLiteral("&Kapat"))->click();
  });
  QCOMPARE(d.SHOW(), int(QDialog::Accepted));
  QCOMPARE(focusAtShow, button(d, QStringLiteral("&Kapat")));
  QCOMPARE(d.LASTTIP(), 2);
}

void TstWinTipOfDay::dataServer()
{
  ListTipServer server(3);
  {
    WINTIPOFDAY d;
    d.setTIP(&server);
    d.setLASTTIP(3);
    QVERIFY(d.prepareShow());
    // A last tip of 3, equal to the count, wraps around to record 1.
    QCOMPARE(d.LASTTIP(), 1);
    QCOMPARE(d.currentText(), QStringLiteral("Tüyo 1"));
    d.NEXTTIP();
    d.NEXTTIP();
    QCOMPARE(d.LASTTIP(), 3);
    QVERIFY(!button(d, QStringLiteral("&Sonraki >"))->isEnabled());
    // Tip 3 does not allow more information, so the more button is hidden.
    QVERIFY(button(d, QStringLiteral("&Daha fazla bilgi"))->isHidden());
    d.PREVIOUSTIP();
    QCOMPARE(d.LASTTIP(), 2);
    d.PBCLOSE();
  }
  QVERIFY(server.closed);

  ListTipServer kept(2);
  WINTIPOFDAY d;
  d.setTIP(&kept);
  d.setCLOSESERVER(false);
  QVERIFY(d.prepareShow());
  // With CLOSESERVER off, closing the dialog leaves the server open.
  d.PBCLOSE();
  QVERIFY(!kept.closed);
}

void TstWinTipOfDay::programDataServer()
{
  const QList<DbfField> fields = {{QStringLiteral("HEADING"), QLatin1Char('C'), 40, 0},
                                  {QStringLiteral("TIPTEXT"), QLatin1Char('C'), 200, 0},
                                  {QStringLiteral("SHOWMORE"), QLatin1Char('L'), 1, 0}};
  ARRAYSERVER::Rows rows;
  for (int i = 1; i <= 3; ++i)
    rows.append({QStringLiteral("Biliyor muydunuz?"), QStringLiteral("Kayıt %1").arg(i), i == 2});
  ARRAYSERVER server(fields, rows);
  // ArrayTipServer reads the array server's rows as tips, by the field names listed above.
  ArrayTipServer tips(server);
  WINTIPOFDAY d;
  d.setTIP(&tips);
  d.setCLOSESERVER(false);
  d.setLASTTIP(3);
  QVERIFY(d.prepareShow());
  QCOMPARE(d.LASTTIP(), 1);
  QCOMPARE(d.currentText(), QStringLiteral("Kayıt 1"));
  d.NEXTTIP();
  QCOMPARE(d.currentText(), QStringLiteral("Kayıt 2"));
  // Record 2 allows more information, so the more button is shown.
  QVERIFY(!button(d, QStringLiteral("&Daha fazla bilgi"))->isHidden());
  d.PREVIOUSTIP();
  d.PREVIOUSTIP();  // stays on the first record
  QCOMPARE(d.LASTTIP(), 1);
}

QTEST_MAIN(TstWinTipOfDay)
#include "tst_wintipofday.moc"
