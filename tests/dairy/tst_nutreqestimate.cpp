// The dairy model as its callers see it: the outcomes of the estimator
// contract, the requirement rows and description lines, and the report file
// compared byte for byte with golden files under a fixed clock.
#include "dairyscenarios.h"
#include "scripteddairydialogs.h"
#include "scriptedinteraction.h"

#include "platform/cp1254.h"
#include "problem/appsession.h"
#include "requirements/dairy/nutreqestimate.h"
#include "requirements/requirementreport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vz;
using vz::test::ScriptedDairyDialogs;
using vz::test::ScriptedInteraction;

namespace {

// Each model gets a ReportClock built on this instant, so the date and time line in every report
// header matches the golden files and the reportLayout checks on every run.
const QDateTime FixedNow(QDate(2026, 3, 7), QTime(9, 5, 3));

// The scripted cases. UnderfedCow uses the same cow input dialog (NSTIPI 2) as Cow and differs
// only in the values from test::underfedCow().
enum class Animal { Growing, Cow, UnderfedCow, Bull };

// Builds the scripted answers for one animal. NRTIPI carries the report type, where 1 gives the
// summary and 2 the detailed report in goldenReports. NSTIPI picks the input dialog that follows:
// 1 growing, 2 cow, 3 bull. Only the matching input is set here, which outcomes relies on when it
// tests whether an input is present.
ScriptedDairyDialogs dialogsFor(Animal a, int reportType = 1)
{
  ScriptedDairyDialogs d;
  d.type.NRTIPI = reportType;
  switch (a) {
  case Animal::Growing:
    d.type.NSTIPI = 1;
    d.growing = test::growingHeifer();
    break;
  case Animal::Cow:
    d.type.NSTIPI = 2;
    d.cow = test::milkingCow();
    break;
  case Animal::UnderfedCow:
    d.type.NSTIPI = 2;
    d.cow = test::underfedCow();
    break;
  case Animal::Bull:
    d.type.NSTIPI = 3;
    d.bull = test::matureBull();
    break;
  }
  return d;
}

// Gives an empty array when the file can't be opened, so a missing file and an empty one look
// alike to the callers. goldenReports therefore checks that the golden file is non-empty before
// comparing.
QByteArray readAll(const QString &path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

// Decodes with code page 1254 and splits on CR LF. Every report line ends in CR LF, so the split
// leaves one empty element at the end, and it is dropped. A 26-line report gives 26 strings, which
// the line counts in goldenReports depend on.
QStringList reportLines(const QByteArray &bytes)
{
  QStringList lines = cp1254::decode(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

} // namespace

// Each slot constructs NUTREQESTIMATE with a scripted interaction, a fixed clock, scripted dialogs
// and a mode. It then checks the public results and the report file in the temporary program
// folder.
class TestNutReqEstimate : public QObject {
  Q_OBJECT

private slots:
  void init();
  void outcomes_data();
  void outcomes();
  void onlyModeOneGivesRows_data();
  void onlyModeOneGivesRows();
  void rows_data();
  void rows();
  void rowCells();
  void descriptionLines_data();
  void descriptionLines();
  void goldenReports_data();
  void goldenReports();
  void reportLayout();
  void secondReportReplacesFirst();
  void missingDataFolderShowsErrorOnce();

private:
  // Lives as long as the test object, so every test function shares one folder. init rebuilds the
  // parts of it that a test may have changed.
  QTemporaryDir m_dir;
  // The file the model is expected to write: Data/KWIB_SBIH.TXT under the program folder set in
  // init.
  QString m_report;
};

// QtTest calls this before every test function and every data row. It points the session at the
// temporary folder and puts a sentinel path in the session's current report file. It also removes
// any report left behind, so each run can tell whether it wrote a report.
void TestNutReqEstimate::init()
{
  QVERIFY(m_dir.isValid());
  // mkpath succeeds on an existing folder. It also brings Data back after
  // missingDataFolderShowsErrorOnce removes it.
  QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
  AppSession::instance().setProgramDir(m_dir.path());
  // Runs that write no report must leave this sentinel path in place; runs that do write one must
  // replace it with m_report.
  AppSession::instance().setCurrentReportFile(QStringLiteral("/old/report.TXT"));
  m_report = m_dir.path() + QStringLiteral("/Data/KWIB_SBIH.TXT");
  QFile::remove(m_report);
}

// Each row gives an animal, the constructor mode and a cut applied to the script. It also gives
// the expected LDDEG, whether a report is written, and the dialog names the script should record,
// in order. Mode 1 is expected to give rows and mode 2 a report.
void TestNutReqEstimate::outcomes_data()
{
  QTest::addColumn<int>("animal");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("cut");  // what goes wrong in the script
  QTest::addColumn<bool>("lddeg");
  QTest::addColumn<bool>("reportWritten");
  QTest::addColumn<QStringList>("dialogs");

  // A cancelled type dialog stops before any input dialog, so only its own name is recorded. The
  // other lists are the type dialog followed by the animal's input dialog.
  const QStringList typeOnly{QStringLiteral("STIPISECW")};
  const QStringList growing{QStringLiteral("STIPISECW"), QStringLiteral("GROWCATLEDW")};
  const QStringList cow{QStringLiteral("STIPISECW"), QStringLiteral("LACTCATLEDW")};
  const QStringList bull{QStringLiteral("STIPISECW"), QStringLiteral("MATBULDW")};
  const int g = int(Animal::Growing), c = int(Animal::Cow), b = int(Animal::Bull);

  // Cancellations are tried in both modes to show that cancelling ends the run before either kind
  // of output.
  QTest::newRow("type cancelled, rows") << g << 1 << "type" << false << false << typeOnly;
  QTest::newRow("type cancelled, report") << c << 2 << "type" << false << false << typeOnly;
  QTest::newRow("growing input cancelled") << g << 1 << "input" << false << false << growing;
  QTest::newRow("cow input cancelled") << c << 2 << "input" << false << false << cow;
  QTest::newRow("bull input cancelled") << b << 1 << "input" << false << false << bull;
  QTest::newRow("growing gain empty") << g << 1 << "gain" << false << false << growing;
  QTest::newRow("growing weight empty") << g << 2 << "weight" << false << false << growing;
  QTest::newRow("cow lactations empty") << c << 1 << "lactation" << false << false << cow;
  QTest::newRow("cow weight empty") << c << 2 << "weight" << false << false << cow;
  QTest::newRow("bull weight empty") << b << 2 << "weight" << false << false << bull;
  QTest::newRow("bull energy factor empty") << b << 1 << "energy" << false << false << bull;
  // The -450 set for "negative" takes the same path as the 0 set for an empty weight: no rows, no
  // report, no message.
  QTest::newRow("negative weight ends like an empty one") << g << 1 << "negative" << false
                                                          << false << growing;
  QTest::newRow("growing, rows") << g << 1 << "" << true << false << growing;
  QTest::newRow("cow, rows") << c << 1 << "" << true << false << cow;
  QTest::newRow("bull, rows") << b << 1 << "" << true << false << bull;
  QTest::newRow("growing, report") << g << 2 << "" << false << true << growing;
  QTest::newRow("cow, report") << c << 2 << "" << false << true << cow;
  QTest::newRow("bull, report") << b << 2 << "" << false << true << bull;
}

void TestNutReqEstimate::outcomes()
{
  QFETCH(int, animal);
  QFETCH(int, mode);
  QFETCH(QString, cut);
  QFETCH(bool, lddeg);
  QFETCH(bool, reportWritten);
  QFETCH(QStringList, dialogs);

  // An older report must survive every run that writes none.
  QFile old(m_report);
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();

  ScriptedDairyDialogs d = dialogsFor(Animal(animal));
  // Setting NSTIPI to 0 is how the script cancels the type dialog; the expected dialog list then
  // stops at STIPISECW.
  if (cut == QLatin1String("type"))
    d.type.NSTIPI = 0;
  // Resetting all three inputs cancels whichever input dialog the chosen animal reaches.
  if (cut == QLatin1String("input")) {
    d.growing.reset();
    d.cow.reset();
    d.bull.reset();
  }
  if (cut == QLatin1String("gain"))
    d.growing->NBEKCAAR = 0;
  if (cut == QLatin1String("lactation"))
    d.cow->NGEBESAY = 0;
  if (cut == QLatin1String("energy"))
    d.bull->NENECONS = 0;
  // The weight goes into whichever of the three inputs is present. dialogsFor sets just one, so
  // the others are skipped by the checks.
  if (cut == QLatin1String("weight") || cut == QLatin1String("negative")) {
    const double w = cut == QLatin1String("weight") ? 0.0 : -450.0;
    if (d.growing)
      d.growing->NCANAGIR = w;
    if (d.cow)
      d.cow->NCANAGIR = w;
    if (d.bull)
      d.bull->NCANAGIR = w;
  }

  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  // All the work happens in construction: the checks below read the model's members and the file
  // straight afterwards.
  NUTREQESTIMATE model({ui, clock}, d, mode);

  // shown records dialog names in the order asked. modeSeen is the mode the script received from
  // the model.
  QCOMPARE(d.shown, dialogs);
  QCOMPARE(d.modeSeen, mode);
  QCOMPARE(model.LDDEG, lddeg);
  // The rows and the description lines are filled exactly when LDDEG is true, and both are empty
  // otherwise.
  QCOMPARE(model.ABMREQM.isEmpty(), !lddeg);
  QCOMPARE(model.AANIDESC.isEmpty(), !lddeg);
  // None of these rows shows a message or raises an event: cancellations and empty or negative
  // values end silently.
  QVERIFY(ui.shown.isEmpty());
  QVERIFY(ui.events.isEmpty());
  if (reportWritten) {
    // A written report starts with blanks, because its first line is a centred title (43 leading
    // blanks in reportLayout). The session's current report file becomes the new path.
    QVERIFY(readAll(m_report).startsWith(cp1254::encode(QStringLiteral("     "))));
    QCOMPARE(AppSession::instance().currentReportFile(), m_report);
  } else {
    QCOMPARE(readAll(m_report), QByteArray("old"));
    QCOMPARE(AppSession::instance().currentReportFile(), QStringLiteral("/old/report.TXT"));
  }
}

// Only mode 1 gives rows. Every other value tried writes a report instead: 0, 2, 7 and the int
// value of RequirementEstimate::ReportMode.
void TestNutReqEstimate::onlyModeOneGivesRows_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("rows");
  QTest::newRow("1") << 1 << true;
  QTest::newRow("2") << 2 << false;
  QTest::newRow("0") << 0 << false;
  QTest::newRow("none") << int(RequirementEstimate::ReportMode) << false;
  QTest::newRow("7") << 7 << false;
}

void TestNutReqEstimate::onlyModeOneGivesRows()
{
  QFETCH(int, mode);
  QFETCH(bool, rows);
  ScriptedDairyDialogs d = dialogsFor(Animal::Bull);
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  NUTREQESTIMATE model({ui, clock}, d, mode);
  QCOMPARE(model.LDDEG, rows);
  // The two outcomes exclude each other: LDDEG false means the report file exists, and LDDEG true
  // means it doesn't.
  QCOMPARE(QFile::exists(m_report), !rows);
}

// The cow's list has NEL where the growing animal and the bull have NEY and NEK, so the cow gets 5
// + 10 = 15 rows and the others 6 + 10 = 16. The ten-name tail is shared by all three.
void TestNutReqEstimate::rows_data()
{
  QTest::addColumn<int>("animal");
  QTest::addColumn<QStringList>("names");

  const QStringList tail{QStringLiteral("TSBM"), QStringLiteral("HP"), QStringLiteral("RUP"),
                         QStringLiteral("RDP"), QStringLiteral("NDF"), QStringLiteral("ADF"),
                         QStringLiteral("KALSIYUM"), QStringLiteral("FOSFOR"),
                         QStringLiteral("VITA"), QStringLiteral("VITD")};
  QStringList cow{QStringLiteral("KMT"), QStringLiteral("KMO"), QStringLiteral("NEL"),
                  QStringLiteral("ME_BB"), QStringLiteral("SE")};
  QStringList growBull{QStringLiteral("KMT"), QStringLiteral("KMO"), QStringLiteral("NEY"),
                       QStringLiteral("NEK"), QStringLiteral("ME_BB"), QStringLiteral("SE")};
  QTest::newRow("cow: 15 rows") << int(Animal::Cow) << (cow + tail);
  QTest::newRow("growing animal: 16 rows") << int(Animal::Growing) << (growBull + tail);
  QTest::newRow("bull: 16 rows") << int(Animal::Bull) << (growBull + tail);
}

void TestNutReqEstimate::rows()
{
  QFETCH(int, animal);
  QFETCH(QStringList, names);

  ScriptedDairyDialogs d = dialogsFor(Animal(animal));
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  NUTREQESTIMATE model({ui, clock}, d, 1);
  QVERIFY(model.LDDEG);
  QVERIFY(!QFile::exists(m_report));

  // The expected unit for each row name. The row's unit cell is this text right-justified to 11
  // characters.
  const QHash<QString, QString> units{
      {QStringLiteral("KMT"), QStringLiteral("Kg/Kg")}, {QStringLiteral("KMO"), QStringLiteral("%")},
      {QStringLiteral("NEL"), QStringLiteral("MCal/Kg")}, {QStringLiteral("NEY"), QStringLiteral("MCal/Kg")},
      {QStringLiteral("NEK"), QStringLiteral("MCal/Kg")}, {QStringLiteral("ME_BB"), QStringLiteral("MCal/Kg")},
      {QStringLiteral("SE"), QStringLiteral("MCal/Kg")}, {QStringLiteral("TSBM"), QStringLiteral("Kg/Kg")},
      {QStringLiteral("HP"), QStringLiteral("g/Kg")}, {QStringLiteral("RUP"), QStringLiteral("g/Kg")},
      {QStringLiteral("RDP"), QStringLiteral("g/Kg")}, {QStringLiteral("NDF"), QStringLiteral("Kg/Kg")},
      {QStringLiteral("ADF"), QStringLiteral("Kg/Kg")}, {QStringLiteral("KALSIYUM"), QStringLiteral("g/Kg")},
      {QStringLiteral("FOSFOR"), QStringLiteral("g/Kg")}, {QStringLiteral("VITA"), QStringLiteral("IU/Kg")},
      {QStringLiteral("VITD"), QStringLiteral("IU/Kg")}};
  // An empty cell is eleven blanks, not an empty string.
  const QString blank(11, QLatin1Char(' '));

  QCOMPARE(model.ABMREQM.size(), names.size());
  for (int i = 0; i < names.size(); ++i) {
    const RequirementRow &row = model.ABMREQM.at(i);
    // A row has five cells. The name is left-justified to 15 characters and the other four cells
    // are 11 wide.
    QCOMPARE(row.toList().size(), 5);
    QCOMPARE(row.name, names.at(i).leftJustified(15));
    QCOMPARE(row.unit, units.value(names.at(i)).rightJustified(11));
    QCOMPARE(row.upper, blank);
    QCOMPARE(row.fixed.size(), 11);
    QCOMPARE(row.lower.size(), 11);
    // The cases chosen by name are these. KMT gets a fixed value and no lower limit. KMO gets
    // neither. Every other row gets a lower limit and no fixed value. The upper limit is blank in
    // all rows.
    if (names.at(i) == QLatin1String("KMT")) {
      QVERIFY(row.fixed != blank);
      QCOMPARE(row.lower, blank);
    } else if (names.at(i) == QLatin1String("KMO")) {
      QCOMPARE(row.fixed, blank);
      QCOMPARE(row.lower, blank);
    } else {
      QCOMPARE(row.fixed, blank);
      QVERIFY2(row.lower != blank, qPrintable(names.at(i)));
      // After trimming, a lower limit is digits, a point and exactly four decimals, such as
      // "31.3100".
      QVERIFY(row.lower.trimmed().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d{4}$"))));
    }
  }
}

void TestNutReqEstimate::rowCells()
{
  // The cells of the worked cow: Str's decimals kept, padded to four by SDAYA.
  ScriptedDairyDialogs d = dialogsFor(Animal::Cow);
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  NUTREQESTIMATE model({ui, clock}, d, 1);
  const RequirementRows &r = model.ABMREQM;
  // Indices follow the cow's 15-row order: 0 KMT, 2 NEL, 11 KALSIYUM, 13 VITA. "19.58" becomes
  // "19.5800" and is right-justified to 11 characters.
  QCOMPARE(r.at(0).fixed, QStringLiteral("    19.5800"));  // KMT, Str 5,2
  QCOMPARE(r.at(2).lower, QStringLiteral("    31.3100"));  // NEL 31.305 → 31.31 (single precision)
  QCOMPARE(r.at(11).lower, QStringLiteral("   115.8000"));  // KALSIYUM, Str 5,1
  // 45600 fills all five characters of Str 5,1, so ".0000" is appended to it. That gives "
  // 45600.0000", exactly 11 characters with one leading blank.
  QCOMPARE(r.at(13).lower, QStringLiteral(" 45600.0000"));  // VITA 45600 in Str 5,1 keeps no decimal
  QCOMPARE(r.at(13).lower.size(), 11);

  // The heaviest bull the dialog admits still fits every Str width.
  ScriptedDairyDialogs big = dialogsFor(Animal::Bull);
  // In the bull's 16-row order, index 14 is VITA. Its 59360 gives "59360.0000" (10 characters),
  // still inside the 11-character cell.
  big.bull->NCANAGIR = 1400;
  NUTREQESTIMATE heavy({ui, clock}, big, 1);
  QCOMPARE(heavy.ABMREQM.size(), 16);
  QCOMPARE(heavy.ABMREQM.at(14).name.trimmed(), QStringLiteral("VITA"));
  QCOMPARE(heavy.ABMREQM.at(14).lower, QStringLiteral("59360.0000").rightJustified(11));
}

// The cow's weight line has no blank after its colon, while the growing animal's and the bull's
// have one. The weight change shows three decimals, and a loss keeps its minus sign (-0.625).
// Energy, fat and feed ratio show two decimals.
void TestNutReqEstimate::descriptionLines_data()
{
  QTest::addColumn<int>("animal");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("cow") << int(Animal::Cow)
                       << QStringList{QStringLiteral("GEBE & SÜT VEREN İNEK:"),
                                      QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.): 1.00"),
                                      QStringLiteral("CANLI AĞIRLIK (C.A. Kg):600"),
                                      QStringLiteral("SÜT ÜRETİMİ (Kg): 30"),
                                      QStringLiteral("SÜT YAĞ TESTİ (%): 3.50"),
                                      QStringLiteral("GEBELİKTE GÜN SAYISI: 0"),
                                      QStringLiteral("LAKTASYON SAYISI: 2"),
                                      QStringLiteral("YEMDE NEL/IHTİYAÇ NEL ORANI: 1.00"),
                                      QStringLiteral("LAKTASYONDA AĞIRLIK DEĞİŞİMİ (Kg): 0.000")};
  QTest::newRow("cow losing weight keeps the sign")
      << int(Animal::UnderfedCow)
      << QStringList{QStringLiteral("GEBE & SÜT VEREN İNEK:"),
                     QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.): 1.00"),
                     QStringLiteral("CANLI AĞIRLIK (C.A. Kg):650"),
                     QStringLiteral("SÜT ÜRETİMİ (Kg): 25"),
                     QStringLiteral("SÜT YAĞ TESTİ (%): 4.00"),
                     QStringLiteral("GEBELİKTE GÜN SAYISI: 0"),
                     QStringLiteral("LAKTASYON SAYISI: 1"),
                     QStringLiteral("YEMDE NEL/IHTİYAÇ NEL ORANI: 0.90"),
                     QStringLiteral("LAKTASYONDA AĞIRLIK DEĞİŞİMİ (Kg): -0.625")};
  QTest::newRow("growing animal") << int(Animal::Growing)
                                  << QStringList{QStringLiteral("GENÇ SIGIR:"),
                                                 QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.): 1.00"),
                                                 QStringLiteral("CANLI AĞIRLIK (C.A. Kg): 300"),
                                                 QStringLiteral("GÜNLÜK CANLI AĞIRLIK ARTIŞI (g): 700"),
                                                 QStringLiteral("DİŞİ BÜYÜK IRK")};
  QTest::newRow("bull") << int(Animal::Bull)
                        << QStringList{QStringLiteral("ERGİN BOĞA:"),
                                       QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.): 1.00"),
                                       QStringLiteral("CANLI AĞIRLIK (C.A. Kg): 800"),
                                       QStringLiteral("GÜNLÜK CANLI AĞIRLIK ARTIŞI (g): 0")};
}

// The whole list is compared, so the order of the lines counts as well as their text.
void TestNutReqEstimate::descriptionLines()
{
  QFETCH(int, animal);
  QFETCH(QStringList, lines);
  ScriptedDairyDialogs d = dialogsFor(Animal(animal));
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  NUTREQESTIMATE model({ui, clock}, d, 1);
  QCOMPARE(model.AANIDESC, lines);
}

// lineCount is 26 for the growing animal and the bull and 29 for the cow. The detailed report adds
// 59 lines. The bull is expected to give the same file at report type 2 as at type 1, so both rows
// name bull.txt.
void TestNutReqEstimate::goldenReports_data()
{
  QTest::addColumn<int>("animal");
  QTest::addColumn<int>("reportType");
  QTest::addColumn<QString>("golden");
  QTest::addColumn<int>("lineCount");

  QTest::newRow("growing, summary") << int(Animal::Growing) << 1 << "growing_summary.txt" << 26;
  QTest::newRow("growing, detailed") << int(Animal::Growing) << 2 << "growing_detailed.txt" << 26 + 59;
  QTest::newRow("cow, summary") << int(Animal::Cow) << 1 << "cow_summary.txt" << 29;
  QTest::newRow("cow, detailed") << int(Animal::Cow) << 2 << "cow_detailed.txt" << 29 + 59;
  QTest::newRow("cow losing weight") << int(Animal::UnderfedCow) << 1 << "cow_underfed.txt" << 29;
  QTest::newRow("cow losing weight, detailed")
      << int(Animal::UnderfedCow) << 2 << "cow_underfed_detailed.txt" << 29 + 59;
  QTest::newRow("bull") << int(Animal::Bull) << 1 << "bull.txt" << 26;
  QTest::newRow("bull never has the detail") << int(Animal::Bull) << 2 << "bull.txt" << 26;
}

// The constructor mode is always 2, so a report is written. The report type given to dialogsFor
// selects the summary or the detailed file.
void TestNutReqEstimate::goldenReports()
{
  QFETCH(int, animal);
  QFETCH(int, reportType);
  QFETCH(QString, golden);
  QFETCH(int, lineCount);

  ScriptedDairyDialogs d = dialogsFor(Animal(animal), reportType);
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  NUTREQESTIMATE model({ui, clock}, d, 2);
  QVERIFY(!model.LDDEG);
  const QByteArray written = readAll(m_report);

  // The golden folder comes from VZ_TEST_DATA. With VZ_UPDATE_GOLDEN set, the report just written
  // first replaces the golden file, so the comparisons that follow pass and the new file can be
  // inspected.
  const QString goldenPath =
      qEnvironmentVariable("VZ_TEST_DATA") + QStringLiteral("/dairy/") + golden;
  if (qEnvironmentVariableIsSet("VZ_UPDATE_GOLDEN")) {
    QFile out(goldenPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(written);
  }
  const QByteArray expected = readAll(goldenPath);
  // An empty golden file means readAll found nothing at that path. The test fails with the path
  // rather than comparing against an empty array.
  QVERIFY2(!expected.isEmpty(), qPrintable(goldenPath));
  // Comparing decoded lines first makes a failure name the first differing line. The byte
  // comparison after it still catches line-end or encoding differences that the split would hide.
  if (written != expected)
    QCOMPARE(reportLines(written), reportLines(expected));  // readable difference
  QCOMPARE(written, expected);

  QVERIFY(written.endsWith("\r\n"));
  // Each line is 100 single-byte characters plus CR LF, so the file size is lineCount × 102. For
  // the detailed cow that is 88 × 102 = 8976 bytes.
  QCOMPARE(written.size(), lineCount * 102);
  const QStringList lines = reportLines(written);
  QCOMPARE(lines.size(), lineCount);
  for (const QString &line : lines)
    QCOMPARE(line.size(), 100);
}

void TestNutReqEstimate::reportLayout()
{
  // Column positions (counted from 1) the report's readers rely on.
  auto run = [this](Animal a, int reportType) {
    ScriptedDairyDialogs d = dialogsFor(a, reportType);
    ScriptedInteraction ui;
    const ReportClock clock(FixedNow);
    NUTREQESTIMATE model({ui, clock}, d, 2);
    return reportLines(readAll(m_report));
  };
  // Takes 1-based inclusive columns, as the positions below are written. For example, cols(line,
  // 51, 55) is mid(50, 5).
  auto cols = [](const QString &line, int from, int to) { return line.mid(from - 1, to - from + 1); };
  const QString blankLine(100, QLatin1Char(' '));
  // "<>" is centred: 49 blanks, 2 characters and 49 blanks make a 100-character line.
  const QString endLine = QString(49, QLatin1Char(' ')) + QStringLiteral("<>") + QString(49, QLatin1Char(' '));

  // growing animal, detailed: 26 report lines, then the 59 detail lines
  const QStringList g = run(Animal::Growing, 2);
  // The 14-character title is centred in 100 columns: (100 − 14) / 2 = 43 blanks come before it.
  QCOMPARE(g.at(0).indexOf(QStringLiteral("Vesk_Zyr S 2.0")), (100 - 14) / 2);
  QCOMPARE(g.at(1).trimmed(), QStringLiteral("OPTİMAL & MANUEL SIĞIR RASYONU HAZIRLAMA PROGRAMI"));
  QCOMPARE(g.at(2).trimmed(), QStringLiteral("Tarih: 07.03.2026  Saat: 09:05:03"));
  QCOMPARE(g.at(3), blankLine);
  QCOMPARE(g.at(4), QStringLiteral("     GENÇ SIGIR - GÜNLÜK BESİN MADDESİ İHTİYAÇLARI:").leftJustified(100));
  QCOMPARE(g.at(6).trimmed(), QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.):  1.00"));
  QCOMPARE(g.at(7).trimmed(), QStringLiteral("CANLI AĞIRLIK (C.A.,Kg):  300"));
  QCOMPARE(g.at(8).trimmed(), QStringLiteral("GÜNLÜK CANLI AĞIRLIK ARTIŞI (g):  700"));
  QCOMPARE(g.at(9).trimmed(), QStringLiteral("DİŞİ BÜYÜK IRK"));
  QVERIFY(g.at(11).startsWith(QStringLiteral("     KURU MADDE TÜKETİMİ (KMT):")));
  QCOMPARE(cols(g.at(11), 51, 55), QStringLiteral(" 6.66"));
  QCOMPARE(cols(g.at(11), 56, 67), QStringLiteral(" Kg & %C.A. "));
  QCOMPARE(cols(g.at(11), 68, 72), QStringLiteral(" 2.22"));
  QVERIFY(g.at(17).startsWith(QStringLiteral("     HAM PROTEİN (HP):")));
  QCOMPARE(cols(g.at(17), 51, 55), QStringLiteral("  799"));
  QCOMPARE(cols(g.at(17), 65, 69), QStringLiteral("12.00"));
  QVERIFY(g.at(25).startsWith(QStringLiteral("     RUP/PT:")));
  QCOMPARE(cols(g.at(25), 60, 64), QStringLiteral(" %PT "));
  QVERIFY(cols(g.at(25), 65, 69).contains(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d$"))));
  QCOMPARE(cols(g.at(25), 70, 100), QString(31, QLatin1Char(' ')));
  QCOMPARE(g.at(26), blankLine);
  // The detail starts at index 26, straight after the growing animal's 26 report lines, so 26 + n
  // is detail line n counted from 0.
  QCOMPARE(cols(g.at(26 + 3), 6, 33), QStringLiteral("EMİLEN YAŞAMA PAYI PROTEİNİ:"));
  QCOMPARE(cols(g.at(26 + 3), 56, 62), QStringLiteral("   80 g"));
  QCOMPARE(cols(g.at(26 + 5), 56, 62), QStringLiteral("    0 g"));  // no milk protein
  QCOMPARE(cols(g.at(26 + 45), 57, 63), QStringLiteral("%  0.00"));  // nor its share
  QCOMPARE(g.last(), endLine);

  // cow, detailed: 29 report lines, then the detail
  const QStringList c = run(Animal::Cow, 2);
  // The cow's report has 29 lines, three more than the growing animal's, so its matching lines sit
  // three places further down. Its energy line also lacks the colon.
  QCOMPARE(c.at(6).trimmed(), QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.)  1.00"));
  QCOMPARE(c.at(13).trimmed(), QStringLiteral("LAKTASYONDA AĞIRLIK DEĞİŞİMİ (Kg):  0.000"));
  QCOMPARE(c.at(14), blankLine);
  QVERIFY(c.at(15).startsWith(QStringLiteral("     KURU MADDE TÜKETİMİ (KMT):")));
  QCOMPARE(cols(c.at(15), 51, 55), QStringLiteral("19.58"));
  QCOMPARE(cols(c.at(15), 68, 72), QStringLiteral(" 3.26"));
  QVERIFY(c.at(16).startsWith(QStringLiteral("     NET ENERJİ LAKTASYON (NEL):")));
  QCOMPARE(cols(c.at(16), 51, 55), QStringLiteral("31.31"));
  QCOMPARE(cols(c.at(16), 72, 76), QStringLiteral(" 1.60"));
  QCOMPARE(cols(c.at(19), 6, 50), QStringLiteral("TOPLAM SİNDİRİLEBİLİR BESİN MADDELERİ (TSBM):"));
  QVERIFY(c.at(28).startsWith(QStringLiteral("     RUP/PT:")));
  QCOMPARE(c.at(29), blankLine);

  // the worked protein cow's figures as the detail prints them
  const QStringList detail = c.mid(29);
  QCOMPARE(detail.size(), 59);
  QCOMPARE(detail.at(58), endLine);
  QCOMPARE(detail.at(57), blankLine);
  // Detail line numbers here are 1-based and are turned into indices with line − 1.
  for (int line : {1, 11, 22, 32, 38, 43, 51})
    QCOMPARE(detail.at(line - 1), blankLine);
  QCOMPARE(cols(detail.at(9), 6, 40), QStringLiteral("EMİLEN İHTİYAÇ (Required) PROTEİNİ:"));
  QCOMPARE(cols(detail.at(20), 56, 57), QStringLiteral("% "));
  QCOMPARE(cols(detail.at(43), 57, 58), QStringLiteral("% "));
  QCOMPARE(cols(detail.at(9), 61, 62), QStringLiteral(" g"));

  // a weight loss prints its sign inside the amount's five characters
  const QStringList u = run(Animal::UnderfedCow, 2);
  // A loss of 160 prints as "-160" inside the five-character amount field, before " g".
  QCOMPARE(cols(u.at(29 + 7), 56, 62), QStringLiteral(" -160 g"));
  QCOMPARE(cols(u.at(29 + 40), 56, 62), QStringLiteral(" -160 g"));
  QVERIFY(cols(u.at(29 + 45), 59, 63).startsWith(QLatin1Char('-')));

  // bull: 26 lines ending with a blank line and "<>"
  const QStringList b = run(Animal::Bull, 1);
  QCOMPARE(b.size(), 26);
  QCOMPARE(b.at(6).trimmed(), QStringLiteral("ENERJİ KONSANTRASYONU (Yed./NRC Tah.)  1.00"));
  QCOMPARE(b.at(7).trimmed(), QStringLiteral("CANLI AĞIRLIK (C.A.,Kg):  800"));
  QCOMPARE(b.at(8), blankLine);
  QCOMPARE(cols(b.at(9), 51, 55), QStringLiteral("11.23"));
  QCOMPARE(cols(b.at(11), 51, 55), QStringLiteral(" 0.00"));  // NEK of a bull
  QCOMPARE(b.at(24), blankLine);
  QCOMPARE(b.at(25), endLine);
}

// The first report, a detailed cow of 88 lines, is written in its own scope. The bull's report
// then has to leave exactly 26 × 102 = 2652 bytes. This shows the file is truncated rather than
// overwritten in place, which would leave the tail of the cow's report.
void TestNutReqEstimate::secondReportReplacesFirst()
{
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  {
    ScriptedDairyDialogs d = dialogsFor(Animal::Cow, 2);
    NUTREQESTIMATE first({ui, clock}, d, 2);
  }
  const qint64 longSize = QFileInfo(m_report).size();
  ScriptedDairyDialogs d = dialogsFor(Animal::Bull);
  NUTREQESTIMATE second({ui, clock}, d, 2);
  QCOMPARE(readAll(m_report).size(), 26 * 102);
  // This confirms that the first report really was longer, without which the size check above
  // would prove nothing.
  QVERIFY(longSize > 26 * 102);
  QCOMPARE(AppSession::instance().currentReportFile(), m_report);
}

void TestNutReqEstimate::missingDataFolderShowsErrorOnce()
{
  // rmdir only removes an empty folder; it is empty here because init deleted the report.
  QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("Data")));
  ScriptedDairyDialogs d = dialogsFor(Animal::Growing);
  ScriptedInteraction ui;
  const ReportClock clock(FixedNow);
  NUTREQESTIMATE model({ui, clock}, d, 2);
  QVERIFY(!model.LDDEG);
  QVERIFY(!model.reportWritten());
  QCOMPARE(ui.shown.size(), 1);
  QCOMPARE(ui.shown.at(0).kind, QStringLiteral("error"));
  QVERIFY(ui.shown.at(0).caption.isEmpty());  // the default "Hata..."
  QCOMPARE(ui.shown.at(0).text,
           QStringLiteral("Rapor dosyası oluşturmada hata!\r\rSonra tekrar deneyiniz..\n\n"
                          "Böyle bir dosya ya da klasör yok"));
  QCOMPARE(AppSession::instance().currentReportFile(), QStringLiteral("/old/report.TXT"));
  // The model must not create the Data folder itself when it fails to open the report.
  QVERIFY(!QDir(m_dir.path()).exists(QStringLiteral("Data")));
}

QTEST_GUILESS_MAIN(TestNutReqEstimate)
#include "tst_nutreqestimate.moc"
