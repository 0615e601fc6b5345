// The price list and the reference matrix report: compared byte for byte with
// golden files, and their messages when the matrix or the report is missing.
#include "../editing/referencefixture.h"
#include "editing/referencematrix.h"
#include "problem/appsession.h"
#include "scriptedinteraction.h"
#include "shell/referencereports.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace vz;
using namespace vz::test;

namespace {

// Gives an empty array both for a missing file and for an empty one. golden() relies on this when
// it treats an empty golden as "not found".
QByteArray readAll(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The standard 44 columns and 60 feedstuffs with distinct cells, so that
// every block has two pages; one name is longer than 15 characters.
QList<DbfRecord> standardRecords()
{
  // The first two fields are the name and the price, so each loop that starts at index 2 fills the
  // remaining columns of the layout.
  const QList<DbfField> fields = KMM_STRCREATE();
  QList<DbfRecord> records;
  // The units record has the name "BIRIM" and a blank price. It has "%" under field 2 and "g/Kg"
  // under every later field.
  DbfRecord units{false, {QStringLiteral("BIRIM"), QString()}};
  for (int c = 2; c < fields.size(); ++c)
    units.values.append(c == 2 ? QStringLiteral("%") : QStringLiteral("g/Kg"));
  records.append(units);
  // There are sixty feed records. Row 2 has a 24-character name, row 3 a blank price and row 4
  // blank cells, so each of these cases reaches the golden output.
  for (int r = 1; r <= 60; ++r) {
    DbfRecord rec;
    rec.values.append(r == 2 ? QStringLiteral("Yonca Kuru Otu Tam Çiçek") : QStringLiteral("Yem %1").arg(r));
    // Prices are padded on the left to 11 characters. Row 7 gives "7.500" behind six spaces.
    rec.values.append(r == 3 ? QString() : rt::PadL(QStringLiteral("%1.500").arg(r), 11));
    for (int c = 2; c < fields.size(); ++c)
      rec.values.append(r == 4 ? QString() : rt::PadL(QStringLiteral("%1.%2").arg(r).arg(c, 4, 10, QLatin1Char('0')), 11));
    records.append(rec);
  }
  return records;
}

// Splits on CR LF, the line end the reports use. Latin-1 decoding maps each byte to one character,
// so a line's size in characters equals its size in bytes.
QStringList reportLines(const QByteArray &text)
{
  return QString::fromLatin1(text).split(QStringLiteral("\r\n"));
}

} // namespace

// Data-driven tests of the two matrix reports. Each test starts from the folder init() makes, with
// a current report file that no run writes.
class TestReferenceReports : public QObject {
  Q_OBJECT

private slots:
  void init();
  void golden_data();
  void golden();
  void blockLayout();
  void headingsStandOverTheirCells_data();
  void headingsStandOverTheirCells();
  void missingMatrix_data();
  void missingMatrix();
  void unwritableReportKeepsCurrentFile();

private:
  // Each init() replaces this, which removes the previous test's folder together with any report
  // or matrix written into it.
  std::unique_ptr<QTemporaryDir> m_dir;
  // No run writes this path. A test can therefore tell whether a failed run left the session's
  // current report untouched.
  QString m_previous = QStringLiteral("/önceki/rapor.TXT");
};

void TestReferenceReports::init()
{
  // A fresh program folder with an empty Data subfolder. The reports are written into Data, and
  // the matrix table is read from the program folder itself.
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Data")));
  AppSession::instance().setProgramDir(m_dir->path());
  AppSession::instance().setCurrentReportFile(m_previous);
}

void TestReferenceReports::golden_data()
{
  QTest::addColumn<bool>("standard");  // the 44-column table, or the small fixture
  QTest::addColumn<bool>("priceList");
  QTest::addColumn<QString>("golden");
  QTest::newRow("price list") << false << true << "fiyat_listesi.txt";
  QTest::newRow("matrix, two blocks") << false << false << "km_referans_kucuk.txt";
  QTest::newRow("matrix, 44 columns, two pages a block") << true << false << "km_referans_44.txt";
}

void TestReferenceReports::golden()
{
  QFETCH(bool, standard);
  QFETCH(bool, priceList);
  QFETCH(QString, golden);
  const QString matrixPath = QDir(m_dir->path()).filePath(QStringLiteral("matkumad.dbf"));
  // The standard table exercises two pages per block. The small fixture exercises a matrix with
  // two blocks.
  if (standard)
    QVERIFY(DbfTable::writeTable(matrixPath, KMM_STRCREATE(), standardRecords()));
  else
    QVERIFY(DbfTable::writeTable(matrixPath, referenceFields(), referenceRecords()));

  ScriptedInteraction ui;
  AppSession &s = AppSession::instance();
  // Exactly one report runs per row. A good run shows no message box, and opens and closes the
  // please-wait exactly once.
  QVERIFY(priceList ? ReferenceReports::HMFIATLIST(s, ui) : ReferenceReports::KMMREPORT(s, ui));
  QVERIFY(ui.shown.isEmpty());
  QCOMPARE(ui.events, (QStringList{QStringLiteral("pleasewait+"), QStringLiteral("pleasewait-")}));
  const QString report = QDir(s.dataDir())
                             .filePath(priceList ? QStringLiteral("Yem Maddesi Fiyat Listesi.TXT")
                                                 : QStringLiteral("KM Referans Matris.TXT"));
  // A successful run makes its own output file the session's current report.
  QCOMPARE(s.currentReportFile(), report);
  const QByteArray written = readAll(report);

  // Golden files live under VZ_TEST_DATA/refmatrix. With VZ_UPDATE_GOLDEN set, this run's output
  // is written over the golden first, so the comparison that follows cannot fail.
  const QString goldenPath = qEnvironmentVariable("VZ_TEST_DATA") + QStringLiteral("/refmatrix/") + golden;
  if (qEnvironmentVariableIsSet("VZ_UPDATE_GOLDEN")) {
    QFile out(goldenPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(written);
  }
  const QByteArray expected = readAll(goldenPath);
  // readAll returns an empty array for a missing file and for an empty golden alike. Either way
  // the failure names the path.
  QVERIFY2(!expected.isEmpty(), qPrintable(goldenPath));
  if (written != expected)
    QCOMPARE(reportLines(written), reportLines(expected));  // readable difference
  QCOMPARE(written, expected);

  // Every line is 100 characters (form feeds aside) ended by CR LF.
  for (QString line : reportLines(written)) {
    // Form feeds begin pages and are dropped here, so the first line of a page is measured by its
    // text alone.
    line.remove(QChar(0x0C));
    if (!line.isEmpty())
      QCOMPARE(line.size(), 100);
  }
  // The matrix report ends with a form feed after its last CR LF. The price list ends with the CR
  // LF alone.
  QVERIFY(priceList ? written.endsWith("\r\n") : written.endsWith("\r\n\x0C"));

  // A second run replaces the file and sets it again.
  s.setCurrentReportFile(m_previous);
  QVERIFY(priceList ? ReferenceReports::HMFIATLIST(s, ui) : ReferenceReports::KMMREPORT(s, ui));
  QCOMPARE(readAll(report), expected);
  QCOMPARE(s.currentReportFile(), report);
}

void TestReferenceReports::blockLayout()
{
  // 44 fields: eight blocks (fields 1, 3-7; then six a block; block 8 only VITE).
  ReferenceMatrix m = ReferenceMatrix::fromRecords(KMM_STRCREATE(), {QStringList{QStringLiteral("BIRIM")}});
  // buildMatrixReport works on an in-memory matrix, so no table or report file is involved here.
  const QString text = ReferenceReports::buildMatrixReport(m);
  // Each block begins with one form feed, so eight form feeds mean eight blocks.
  QCOMPARE(text.count(QChar(0x0C)), 8);
  QVERIFY(text.contains(QStringLiteral("Sayfa  8.1")));
  QVERIFY(!text.contains(QStringLiteral("Sayfa  9.")));
  QVERIFY(!text.contains(QStringLiteral("FIATI")));
  // The last heading line is one space, "VITE" right-aligned in 11 characters, then 88 spaces: 1 +
  // 11 + 88 = 100.
  QVERIFY(text.contains(QStringLiteral(" ") + rt::PadL(QStringLiteral("VITE"), 11) + QString(88, QLatin1Char(' ')) + QStringLiteral("\r\n")));

  // Only the name and the price: one block with the names alone.
  m = ReferenceMatrix::fromRecords(KMM_STRCREATE().mid(0, 2),
                                   {QStringList{rt::PadR(QStringLiteral("BIRIM"), 25), QString(11, QLatin1Char(' '))}});
  const QString small = ReferenceReports::buildMatrixReport(m);
  QCOMPARE(small.count(QChar(0x0C)), 1);
  // Two spaces, the 25-character name and 73 spaces also give the 100-character line.
  QVERIFY(small.contains(QStringLiteral("  ") + rt::PadR(QStringLiteral("BIRIM"), 25) + QString(73, QLatin1Char(' ')) + QStringLiteral("\r\n")));
}

void TestReferenceReports::headingsStandOverTheirCells_data()
{
  // 1-based columns where a heading ends and where its cells end: in block 1
  // behind the 25-character name, in the blocks after it as they always were.
  QTest::addColumn<int>("block");
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("headingEnd");
  QTest::addColumn<int>("cellEnd");
  const QStringList first{"KMO", "HP", "SHP", "RUP", "RDP"};
  for (int k = 2; k <= 6; ++k)
    QTest::addRow("block 1, slot %d", k) << 1 << first.at(k - 2) << 39 + 12 * (k - 2) << 39 + 12 * (k - 2);
  const QStringList second{"HY", "HS", "ADF", "NDF", "HK", "TSBM"};
  for (int k = 1; k <= 6; ++k)
    QTest::addRow("block 2, slot %d", k) << 2 << second.at(k - 1) << 12 + 12 * (k - 1) << 13 + 12 * (k - 1);
}

void TestReferenceReports::headingsStandOverTheirCells()
{
  QFETCH(int, block);
  QFETCH(QString, field);
  QFETCH(int, headingEnd);
  QFETCH(int, cellEnd);
  const QList<DbfField> fields = KMM_STRCREATE();
  QStringList units{rt::PadR(QStringLiteral("BIRIM"), 25), QString(11, QLatin1Char(' '))};
  QStringList feed{rt::PadR(QStringLiteral("Yonca Kuru Otu Tam Çiçek"), 25), rt::PadL(QStringLiteral("4.000"), 11)};
  for (int i = 2; i < fields.size(); ++i) {
    // The units record holds each field's first five letters in lower case, so they cannot match
    // the case-sensitive upper-case heading search below.
    units.append(rt::PadL(fields.at(i).name.left(5).toLower(), 11));
    // Each cell is its field index followed by ".5000". The cell under a heading therefore shows
    // which field it belongs to, for example index 10 gives "10.5000".
    feed.append(rt::PadL(QStringLiteral("%1.5000").arg(i), 11));
  }
  const ReferenceMatrix m = ReferenceMatrix::fromRecords(fields, {units, feed});
  const QStringList lines = ReferenceReports::buildMatrixReport(m).split(QStringLiteral("\r\n"));
  // QStringList::indexOf with a regular expression needs the whole line to match. This finds the
  // page label of the block's first page, such as "Sayfa  2.1".
  const int label = int(lines.indexOf(QRegularExpression(QStringLiteral(" +Sayfa +%1\\.1 *").arg(block))));
  QVERIFY(label > 0);
  const QString heading = lines.at(label + 2);
  const QString row = lines.at(label + 4);  // the feedstuff, behind the units record
  // The lookarounds require the name to stand between spaces or at the line end, so "HP" is not
  // found inside "SHP". capturedStart is 0-based, so adding the name's length gives the 1-based
  // end column.
  const int at = int(QRegularExpression(QStringLiteral("(?<= )%1(?= |$)").arg(field)).match(heading).capturedStart());
  QVERIFY2(at > 0, qPrintable(heading));
  QCOMPARE(at + int(field.size()), headingEnd);
  int fieldIndex = 0;
  // The loop assumes the field exists in the matrix. Every name in the data rows is a
  // KMM_STRCREATE field.
  while (m.fields().at(fieldIndex).name != field)
    ++fieldIndex;
  const QString value = feed.at(fieldIndex);
  // The 1-based end column cellEnd gives a 0-based start of cellEnd − 11 for an 11-character cell.
  QCOMPARE(row.mid(cellEnd - 11, 11), value);
  if (block == 1)  // the name heading stands over the names
    QCOMPARE(heading.left(8), QStringLiteral(" YM_ADI "));
}

void TestReferenceReports::missingMatrix_data()
{
  QTest::addColumn<bool>("priceList");
  QTest::addColumn<QString>("caption");
  QTest::newRow("price list") << true << QStringLiteral("Uyarı");
  // The two reports use different captions for the same missing-table warning.
  QTest::newRow("matrix") << false << QStringLiteral("Uyarı...");
}

void TestReferenceReports::missingMatrix()
{
  QFETCH(bool, priceList);
  QFETCH(QString, caption);
  ScriptedInteraction ui;
  AppSession &s = AppSession::instance();
  QVERIFY(!(priceList ? ReferenceReports::HMFIATLIST(s, ui) : ReferenceReports::KMMREPORT(s, ui)));
  QCOMPARE(ui.events, (QStringList{QStringLiteral("pleasewait+"), QStringLiteral("pleasewait-")}));
  QCOMPARE(ui.shown.size(), 1);
  QCOMPARE(ui.shown.at(0).kind, QStringLiteral("warning"));
  QCOMPARE(ui.shown.at(0).text, QStringLiteral("MATKUMAD.DBF dosyası yok..!"));
  QCOMPARE(ui.shown.at(0).caption, caption);
  // The warning path leaves the current report as it was and writes nothing into Data.
  QCOMPARE(s.currentReportFile(), m_previous);
  QCOMPARE(QDir(s.dataDir()).entryList(QDir::Files), QStringList());
  // The failed run must not have created the matrix table under its upper-case name.
  QVERIFY(!QFile::exists(QDir(m_dir->path()).filePath(QStringLiteral("MATKUMAD.DBF"))));

  // A file of that name that is no table: the open failure.
  QFile bad(QDir(m_dir->path()).filePath(QStringLiteral("MATKUMAD.DBF")));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  bad.write("not a table");
  bad.close();
  ScriptedInteraction ui2;
  QVERIFY(!(priceList ? ReferenceReports::HMFIATLIST(s, ui2) : ReferenceReports::KMMREPORT(s, ui2)));
  // The fixed text, and under it why the file could not be read.
  const QStringList errors = ui2.texts(QStringLiteral("error"));
  QCOMPARE(errors.size(), 1);
  // The two reports differ only in "KME Referans" against "KME referans". startsWith lets further
  // text follow the reason.
  QVERIFY2(errors.at(0).startsWith((priceList ? QStringLiteral("KME Referans matris dosyası açma hatası...")
                                              : QStringLiteral("KME referans matris dosyası açma hatası..."))
                                   + QStringLiteral("\n\n%1\nBir dBASE tablosu değil")
                                         .arg(QDir(m_dir->path()).filePath(QStringLiteral("MATKUMAD.DBF")))),
           qPrintable(errors.at(0)));
  // No please-wait is left open after the open failure.
  QCOMPARE(ui2.pleaseWaitOpen, 0);
  QCOMPARE(s.currentReportFile(), m_previous);
}

void TestReferenceReports::unwritableReportKeepsCurrentFile()
{
  // Without a "Data" folder the report cannot be written.
  QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("Data")));
  // The reference table is present, so only the report write can fail.
  QVERIFY(writeReference(m_dir->path()));
  // Both reports run in turn against the same missing Data folder.
  for (bool priceList : {true, false}) {
    ScriptedInteraction ui;
    AppSession &s = AppSession::instance();
    QVERIFY(!(priceList ? ReferenceReports::HMFIATLIST(s, ui) : ReferenceReports::KMMREPORT(s, ui)));
    QCOMPARE(ui.texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Rapor dosyası oluşturmada hata!\r\rSonra tekrar deneyin..\n\nBöyle bir dosya ya da klasör yok")});
    QCOMPARE(ui.events, (QStringList{QStringLiteral("pleasewait+"), QStringLiteral("pleasewait-")}));
    QCOMPARE(s.currentReportFile(), m_previous);
  }
}

QTEST_GUILESS_MAIN(TestReferenceReports)
#include "tst_referencereports.moc"
