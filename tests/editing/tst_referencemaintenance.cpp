// Keeping the reference matrix: the window's copy with its end-of-edit rules,
// column arithmetic and nutrient linking, the nutrient column changes read
// back with an independent reader, and the back-up copy.
#include "../platform/dbfreader.h"
#include "../platform/faulttesting.h"
#include "../platform/heldlock.h"
#include "editing/referencemaintenance.h"
#include "editing/entrytable.h"
#include "editing/referencematrixcopy.h"
#include "platform/fileerror.h"
#include "platform/savefile.h"
#include "problem/numbertext.h"
#include "referencefixture.h"
#include "scriptedinteraction.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vz;
using namespace vz::test;

namespace {

QByteArray bytesOf(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString c11(const char *v) { return cell(v); }

} // namespace

class TstReferenceMaintenance : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("MATKUMAD.DBF")); }

private slots:
  void init()
  {
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
    QVERIFY(writeReference(m_dir.path()));
  }

  void endOfEdit_data()
  {
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // trimmed on the right; "!" refused
    QTest::newRow("units name stays BIRIM") << 1 << 1 << QStringLiteral("Arpa") << QStringLiteral("BIRIM");
    QTest::newRow("units name emptied") << 1 << 1 << QString() << QStringLiteral("BIRIM");
    QTest::newRow("unit as typed") << 1 << 4 << QStringLiteral("g/gün") << QStringLiteral("g/gün");
    QTest::newRow("unit too long") << 1 << 4 << QStringLiteral("123456789012") << QStringLiteral("!");
    QTest::newRow("price 3 decimals") << 2 << 2 << QStringLiteral("0,9") << QStringLiteral("      0.900");
    QTest::newRow("nutrient 4 decimals") << 3 << 4 << QStringLiteral("3") << QStringLiteral("     3.0000");
    QTest::newRow("cell emptied") << 3 << 4 << QStringLiteral("   ") << QString();
    QTest::newRow("name as typed") << 2 << 1 << QStringLiteral(" Arpa ezme") << QStringLiteral(" Arpa ezme");
    QTest::newRow("name too long") << 2 << 1 << QString(26, QLatin1Char('x')) << QStringLiteral("!");
    QTest::newRow("number too wide refused") << 2 << 3 << QStringLiteral("123456789") << QStringLiteral("!");
    QTest::newRow("no number refused") << 2 << 3 << QStringLiteral("12a") << QStringLiteral("!");
  }

  void endOfEdit()
  {
    QFETCH(int, record);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    const QString before = copy.cell(record, field);
    ScriptedInteraction ui;
    const auto outcome = copy.ENDEDIT(record, field, typed, ui);
    if (stored == QLatin1String("!")) {
      QCOMPARE(outcome, ReferenceMatrixCopy::EditOutcome::Refused);
      QCOMPARE(copy.cell(record, field), before);
      QCOMPARE(ui.texts(QStringLiteral("warning")).size(), 1);
    } else {
      QCOMPARE(outcome, ReferenceMatrixCopy::EditOutcome::Stored);
      QCOMPARE(copy.cell(record, field).size(), copy.fields().at(field - 1).length);
      QCOMPARE(rt::RTrim(copy.cell(record, field)), stored);
    }
  }

  // A matrix marked half written (a write of someone's cut short, which no
  // record of this user's put back) is taken as it is only when the user
  // says so, to a question whose default is "Hayır"; taken so, the window's
  // save and the column dialog's change write it whole, without the mark.
  void halfWrittenMatrixIsAskedAbout_data()
  {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("answer");
    for (const char *reader : {"window", "column dialog", "build from it"})
      for (const bool answer : {false, true})
        QTest::addRow("%s, %s", reader, answer ? "Evet" : "Hayır") << QString::fromLatin1(reader) << answer;
  }

  void halfWrittenMatrixIsAskedAbout()
  {
    QFETCH(QString, reader);
    QFETCH(bool, answer);
    {
      QFile file(path());
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.seek(14) && file.putChar('\x01'));
    }
    ScriptedInteraction ui;
    ui.yesNoAnswers.enqueue(answer);
    bool taken = false;
    QString why;
    if (reader == QLatin1String("window")) {
      ReferenceMatrixCopy copy;
      taken = copy.open(path(), &why, &ui);
      if (taken) {
        copy.ENDEDIT(2, 2, QStringLiteral("7"), ui);
        QCOMPARE(copy.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
      }
    } else if (reader == QLatin1String("column dialog")) {
      refmaint::ColumnEditor editor(path());
      taken = editor.load(&ui);
      why = editor.openError();
      if (taken)
        QCOMPARE(editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("YENI"), 0, ui),
                 refmaint::ColumnEditor::Result::Close);
    } else {
      // The report commands read it with their please-wait box up: the
      // question comes once the box is gone, never under or over it.
      PleaseWait wait(ui);
      ReferenceMatrix m;
      taken = refmatrix::readAsking(path(), &m, &why, ui, nullptr, &wait);
      QCOMPARE(ui.pleaseWaitOpen, 0);
    }
    QCOMPARE(taken, answer);
    // Refused: nothing more is said than the question itself.
    QCOMPARE(why.isEmpty(), true);
    const QList<ScriptedInteraction::Shown> asked = ui.shown;
    QVERIFY(!asked.isEmpty());
    QCOMPARE(asked.first().kind, QStringLiteral("yesno"));
    QVERIFY(asked.first().defaultNo);
    QVERIFY2(asked.first().text.contains(path()), qPrintable(asked.first().text));
    const bool written = answer && reader != QLatin1String("build from it");
    QCOMPARE(bytesOf(path()).at(14) == '\0', written);
    if (written) {
      const IndependentTable t = readWithDbfread(path());
      QVERIFY2(t.ok, qPrintable(t.error));
      ReferenceMatrix again;
      QVERIFY(refmatrix::read(path(), &again));
    }
  }

  void discardLeavesFileSaveKeepsEdits()
  {
    const QByteArray original = bytesOf(path());
    ScriptedInteraction ui;
    {
      ReferenceMatrixCopy copy;
      QVERIFY(copy.open(path()));
      copy.ENDEDIT(2, 2, QStringLiteral("7"), ui);
      copy.APPEND();
      QVERIFY(copy.removeRecord(3));
      QVERIFY(!copy.removeRecord(1));
      QVERIFY(copy.changed());
    }  // never saved: "Hayır"
    QCOMPARE(bytesOf(path()), original);

    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    copy.ENDEDIT(2, 2, QStringLiteral("7"), ui);
    const int added = copy.APPEND();
    copy.ENDEDIT(added, 1, QStringLiteral("Pamuk Tohumu"), ui);
    copy.ENDEDIT(added, 4, QStringLiteral("23"), ui);
    QCOMPARE(copy.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
    QVERIFY(!copy.changed());
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.records.size(), 7);
    QCOMPARE(t.records.at(1).at(1), c11("7.000"));
    QCOMPARE(t.records.at(6).at(0).trimmed(), QStringLiteral("Pamuk Tohumu"));
    QCOMPARE(t.records.at(6).at(3), c11("23.0000"));
    QCOMPARE(t.records.at(0).at(0).trimmed(), QStringLiteral("BIRIM"));
  }

  // Column NEL (field 6) operated on; the operand column NDF (field 5) is
  // emptied in record 3 and zero in record 4, VITA (field 8) is empty but for
  // record 4.
  void columnArithmetic_data()
  {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("expected");  // NEL of records 2..6, trimmed; "=" unchanged
    QTest::addColumn<int>("skipped");
    const auto N = QStringLiteral("N");
    const auto A = QStringLiteral("A");
    QTest::newRow("+ number") << "+" << "10" << N
                              << QStringList{"11.8600", "12.0100", "11.2400", "12.1300", "11.6000"} << 0;
    QTest::newRow("- number") << "-" << "1" << N
                              << QStringList{"0.8600", "1.0100", "0.2400", "1.1300", "0.6000"} << 0;
    QTest::newRow("* number") << "*" << "2" << N
                              << QStringList{"3.7200", "4.0200", "2.4800", "4.2600", "3.2000"} << 0;
    QTest::newRow("/ number") << "/" << "2" << N
                              << QStringList{"0.9300", "1.0050", "0.6200", "1.0650", "0.8000"} << 0;
    QTest::newRow("+ column with zeros") << "+" << "NDF" << A
                                         << QStringList{"2.0700", "2.0100", "1.2400", "2.2800", "2.0200"} << 0;
    QTest::newRow("- column with zeros") << "-" << "NDF" << A
                                         << QStringList{"1.6500", "2.0100", "1.2400", "1.9800", "1.1800"} << 0;
    QTest::newRow("* column with zeros") << "*" << "NDF" << A
                                         << QStringList{"0.3906", "0.0000", "0.0000", "0.3195", "0.6720"} << 0;
    QTest::newRow("/ column with zeros") << "/" << "NDF" << A
                                         << QStringList{"8.8571", "=", "=", "14.2000", "3.8095"} << 2;
    QTest::newRow("/ by empty column") << "/" << "VITA" << A
                                       << QStringList{"=", "=", "0.6200", "=", "="} << 4;
    QTest::newRow("+ minus one keeps its sign") << "+" << "-1" << N
                                                << QStringList{"0.8600", "1.0100", "0.2400", "1.1300", "0.6000"} << 0;
    QTest::newRow("- minus five") << "-" << "-5" << N
                                  << QStringList{"6.8600", "7.0100", "6.2400", "7.1300", "6.6000"} << 0;
  }

  void columnArithmetic()
  {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, type);
    QFETCH(QStringList, expected);
    QFETCH(int, skipped);
    QList<DbfRecord> recs = referenceRecords();
    recs[2].values[4] = cell("");
    recs[3].values[4] = cell("0.0000");
    recs[3].values[7] = cell("2.0000");  // VITA: filled in record 4 only
    QVERIFY(writeReference(m_dir.path(), recs));
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    ScriptedInteraction ui;
    ui.columnAnswers.enqueue({op, value});
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(refmaint::COLMATHBM(copy, 6, ui));
    QCOMPARE(ui.shown.at(1).text,
             QStringLiteral("Seçili referans matrise (NEL=NEL%1%2) işlemi uygulanacak\n\nYaptığınız işlemden emin misiniz?")
                 .arg(op, type == QLatin1String("N") ? signedNumberText(value, 4).trimmed() : value));
    QCOMPARE(copy.cell(1, 6), recs[0].values[5]);  // units untouched
    for (int r = 2; r <= 6; ++r) {
      const QString want = expected.at(r - 2);
      if (want == QLatin1String("="))
        QCOMPARE(copy.cell(r, 6), recs[r - 1].values[5]);
      else
        QCOMPARE(copy.cell(r, 6), rt::PadL(want, 11));
    }
    const QStringList infos = ui.texts(QStringLiteral("information"));
    if (skipped)
      QCOMPARE(infos, QStringList{refmaint::skippedCellsText(skipped)});
    else
      QVERIFY(infos.isEmpty());
  }

  void columnArithmeticRefusals()
  {
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    ScriptedInteraction ui;
    // The name column.
    QVERIFY(!refmaint::COLMATHBM(copy, 1, ui));
    QCOMPARE(ui.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Aritmetik için önce sayısal bir kolon seçiniz!")});
    QVERIFY(ui.texts(QStringLiteral("columnmaths")).isEmpty());
    // A column with itself.
    ui.columnAnswers.enqueue({QStringLiteral("-"), QStringLiteral("HP")});
    QVERIFY(!refmaint::COLMATHBM(copy, 4, ui));
    QCOMPARE(ui.texts(QStringLiteral("status")), QStringList{QStringLiteral("Farklı bir besin maddesi seçilmedi...")});
    // Divided by a typed zero: the dialog refuses it, and the copy would too.
    ui.columnAnswers.enqueue({QStringLiteral("/"), QStringLiteral("0")});
    QVERIFY(!refmaint::COLMATHBM(copy, 4, ui));
    QCOMPARE(ui.texts(QStringLiteral("error")), QStringList{QStringLiteral("Sıfıra bölme yapılamaz!")});
    const ColumnOperation zero{QStringLiteral("/"), QStringLiteral("0.0000"), QStringLiteral("N")};
    QVERIFY(copy.applyColumnMaths(4, zero).divideByZero);
    // A result wider than a cell: said so, and nothing is written.
    ui.columnAnswers.enqueue({QStringLiteral("*"), QStringLiteral("100000")});
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(!refmaint::COLMATHBM(copy, 4, ui));
    QCOMPARE(copy.cell(5, 4), cell("499.0000"));
    QCOMPARE(ui.texts(QStringLiteral("warning")).last(),
             QStringLiteral("Arpa için HP değeri 12400000.0000 olur; 11 karakterden uzun olamaz!\n\n"
                            "Hiçbir değer değiştirilmedi."));
    // Answered No.
    ui.columnAnswers.enqueue({QStringLiteral("+"), QStringLiteral("1")});
    ui.yesNoAnswers.enqueue(false);
    QVERIFY(!refmaint::COLMATHBM(copy, 4, ui));
    QVERIFY(!copy.changed());
    // The price column gets 3 decimals, as typed.
    ui.columnAnswers.enqueue({QStringLiteral("*"), QStringLiteral("2")});
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(refmaint::COLMATHBM(copy, 2, ui));
    QCOMPARE(copy.cell(2, 2), cell("10.000"));
  }

  // Column arithmetic keeps what was typed: the sign of a number, a column
  // whose name holds digits; text that is no number, or a number too wide,
  // is named and changes nothing.
  void columnArithmeticOperands_data()
  {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nel");      // NEL of record 2 afterwards, trimmed
    QTest::addColumn<QString>("warning");  // the dialog's refusal, empty for none
    const QString unchanged = QStringLiteral("1.8600");
    const QString hint = QStringLiteral("\n\nBir sayı yazınız ya da listeden bir besin maddesi seçiniz.");
    QTest::newRow("minus five") << "*" << "-5" << unchanged
                                << QStringLiteral("Arpa için NEL değeri -9.3000 olur; negatif olamaz!\n\n"
                                                  "Hiçbir değer değiştirilmedi.");
    QTest::newRow("minus five the other way") << "-" << "-5" << "6.8600" << "";
    QTest::newRow("column B12 typed") << "+" << "B12" << "3.8600" << "";
    QTest::newRow("letter O for zero") << "+" << "1O" << unchanged << QStringLiteral("\"1O\" bir sayı değil!") + hint;
    QTest::newRow("eight integer digits") << "+" << "99999999" << unchanged << "Sayı 11 karakterden uzun olamaz!";
    QTest::newRow("seven integer digits") << "+" << "1234567" << unchanged << "Sayı 11 karakterden uzun olamaz!";
  }

  void columnArithmeticOperands()
  {
    QFETCH(QString, op);
    QFETCH(QString, typed);
    QFETCH(QString, nel);
    QFETCH(QString, warning);
    // A matrix with a column named "B12" (2.0000 in record 2).
    QList<DbfField> fields = referenceFields();
    fields.append({QStringLiteral("B12"), QLatin1Char('C'), 11, 0});
    QList<DbfRecord> recs = referenceRecords();
    for (DbfRecord &r : recs)
      r.values.append(cell(&r == &recs.first() ? "g" : "2.0000"));
    QVERIFY(DbfTable::writeTable(path(), fields, recs));
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    ScriptedInteraction ui;
    ui.columnAnswers.enqueue({op, typed});
    ui.yesNoAnswers.enqueue(true);
    QCOMPARE(refmaint::COLMATHBM(copy, 6, ui), warning.isEmpty());
    QCOMPARE(copy.cell(2, 6), rt::PadL(nel, 11));
    QCOMPARE(ui.texts(QStringLiteral("warning")), warning.isEmpty() ? QStringList() : QStringList{warning});
    if (warning.isEmpty())
      QVERIFY(ui.texts(QStringLiteral("yesno")).first().startsWith(
          QStringLiteral("Seçili referans matrise (NEL=NEL") + op
          + (typed == QLatin1String("B12") ? typed : signedNumberText(typed, 4).trimmed()) + QLatin1Char(')')));
  }

  // Wide columns of a foreign matrix can overflow a double: such a result
  // is refused like a too-wide one, never written as "inf".
  void columnArithmeticNeverWritesInfinity()
  {
    QList<DbfField> fields = referenceFields().mid(0, 2);
    fields.append({QStringLiteral("GENIS1"), QLatin1Char('C'), 220, 0});
    fields.append({QStringLiteral("GENIS2"), QLatin1Char('C'), 220, 0});
    const QString huge = QStringLiteral("1") + QString(200, QLatin1Char('0'));
    QList<DbfRecord> recs{{false, {QStringLiteral("BIRIM"), QString(), QString(), QString()}},
                          {false, {QStringLiteral("Arpa"), cell("5.000"), huge, huge}}};
    QVERIFY(DbfTable::writeTable(path(), fields, recs));
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    ScriptedInteraction ui;
    ui.columnAnswers.enqueue({QStringLiteral("*"), QStringLiteral("GENIS2")});
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(!refmaint::COLMATHBM(copy, 3, ui));
    QCOMPARE(rt::AllTrim(copy.cell(2, 3)), huge);
    QCOMPARE(ui.texts(QStringLiteral("warning")),
             QStringList{QStringLiteral("Arpa için GENIS1 değeri sonsuz olur; bir sayı değil!\n\n"
                                        "Hiçbir değer değiştirilmedi.")});
    QVERIFY(!copy.changed());
  }

  // Column arithmetic stores nothing a cell refuses when it is typed: a
  // result below zero, too wide for 11 characters or no finite number for
  // any feedstuff refuses the whole operation, naming the first such
  // feedstuff and its result, and the file stays as it was. The price has
  // 3 decimals, as typed, so one more integer digit fits. The fixture has
  // two wide columns of a foreign matrix, huge in "Arpa" alone, and VITA
  // holds 0.0001 wherever it is filled.
  void columnArithmeticStoresOnlyWhatTypingWould_data()
  {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal");  // empty: done
    QTest::addColumn<QStringList>("after");  // the column of records 2..6 after saving, trimmed
    const QString none = QStringLiteral("\n\nHiçbir değer değiştirilmedi.");
    QTest::newRow("negative for every feedstuff") << "NDF" << "+" << "-5"
        << QStringLiteral("Arpa için NDF değeri -4.7900 olur; negatif olamaz!") + none << QStringList();
    QTest::newRow("negative from the third feedstuff on") << "NEL" << "-" << "1.7"
        << QStringLiteral("Yonca Kuru Otu Tam Çiçek için NEL değeri -0.4600 olur; negatif olamaz!") + none
        << QStringList();
    QTest::newRow("negative by another column") << "KALSIYUM" << "-" << "HP"
        << QStringLiteral("Arpa için KALSIYUM değeri -123.4000 olur; negatif olamaz!") + none << QStringList();
    QTest::newRow("negative price") << "FIATI" << "*" << "-1"
        << QStringLiteral("Arpa için FIATI değeri -5.000 olur; negatif olamaz!") + none << QStringList();
    QTest::newRow("price too wide") << "FIATI" << "*" << "999999"
        << QStringLiteral("Soya Küspesi için FIATI değeri 11999988.000 olur; 11 karakterden uzun olamaz!") + none
        << QStringList();
    QTest::newRow("widest price that fits") << "FIATI" << "*" << "200000" << QString()
        << QStringList{"1000000.000", "1200000.000", "800000.000", "2400000.000", "900000.000"};
    QTest::newRow("price rounded as typed") << "FIATI" << "/" << "3" << QString()
        << QStringList{"1.667", "2.000", "1.333", "4.000", "1.500"};
    QTest::newRow("too wide") << "HP" << "*" << "100000"
        << QStringLiteral("Arpa için HP değeri 12400000.0000 olur; 11 karakterden uzun olamaz!") + none
        << QStringList();
    QTest::newRow("not finite") << "GENIS1" << "*" << "GENIS2"
        << QStringLiteral("Arpa için GENIS1 değeri sonsuz olur; bir sayı değil!") + none << QStringList();
    QTest::newRow("fine") << "HP" << "+" << "10" << QString()
        << QStringList{"134.0000", "104.0000", "202.0000", "509.0000", "183.0000"};
    QTest::newRow("widest that fits") << "NEL" << "*" << "400000"
        << QString() << QStringList{"744000.0000", "804000.0000", "496000.0000", "852000.0000", "640000.0000"};
    QTest::newRow("below zero rounds to zero") << "VITA" << "*" << "-0.1" << QString()
        << QStringList{"0.0000", "", "0.0000", "", "0.0000"};
  }

  void columnArithmeticStoresOnlyWhatTypingWould()
  {
    QFETCH(QString, column);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    QList<DbfField> fields = referenceFields();
    fields.append({QStringLiteral("GENIS1"), QLatin1Char('C'), 220, 0});
    fields.append({QStringLiteral("GENIS2"), QLatin1Char('C'), 220, 0});
    const QString huge = QStringLiteral("1") + QString(200, QLatin1Char('0'));
    QList<DbfRecord> recs = referenceRecords();
    for (qsizetype r = 0; r < recs.size(); ++r) {
      if (r > 0)
        recs[r].values[7] = cell(r % 2 == 1 ? "0.0001" : "");
      recs[r].values.append(r == 1 ? huge : QString());
      recs[r].values.append(r == 1 ? huge : QString());
    }
    QVERIFY(DbfTable::writeTable(path(), fields, recs));
    const QByteArray before = bytesOf(path());
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    const int field = copy.fieldPosition(column);
    QVERIFY(field > 1);
    ScriptedInteraction ui;
    ui.columnAnswers.enqueue({op, value});
    ui.yesNoAnswers.enqueue(true);
    QCOMPARE(refmaint::COLMATHBM(copy, field, ui), refusal.isEmpty());
    QCOMPARE(ui.texts(QStringLiteral("warning")), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(copy.changed(), refusal.isEmpty());
    // Closing the window saves only a changed copy; saved anyway, a refused
    // operation leaves the file byte for byte.
    QCOMPARE(copy.save(), ReferenceMatrixCopy::SaveOutcome::Saved);
    if (!refusal.isEmpty()) {
      QCOMPARE(bytesOf(path()), before);
      return;
    }
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.records.at(0).at(field - 1).trimmed(), recs.at(0).values.at(field - 1).trimmed());  // units untouched
    QStringList got;
    for (int r = 1; r <= 5; ++r)
      got.append(t.records.at(r).at(field - 1).trimmed());
    QCOMPARE(got, after);
  }

  void nutrientLinking()
  {
    QList<DbfRecord> recs = referenceRecords();
    recs[1].values[3] = cell("10.0000");  // HP
    recs[1].values[4] = cell("20.0000");  // NDF
    recs[1].values[5] = cell("");         // NEL empty
    QVERIFY(writeReference(m_dir.path(), recs));
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    ScriptedInteraction ui;
    QVERIFY(!refmaint::BMBAGLA(copy, 1, ui));
    QCOMPARE(ui.texts(QStringLiteral("warning")), QStringList{QStringLiteral("Bir yem maddesi seçilmedi...")});

    // "Tümünü Seç": every nutrient offered is scaled, and the dry-matter
    // percentage KMO is never offered.
    ui.chooseOneAnswers.enqueue(2);  // HP among KMO, HP, NDF, NEL, KALSIYUM, VITA
    ui.valueAnswers.enqueue(QStringLiteral("12"));
    ui.chooseManyAnswers.enqueue({1, 2, 3, 4, 5});
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(refmaint::BMBAGLA(copy, 2, ui));
    QCOMPARE(ui.texts(QStringLiteral("choosemany")), QStringList{QStringLiteral("NDF\nNEL\nKALSIYUM\nVITA")});
    QCOMPARE(copy.cell(2, 3), cell("88.0000"));  // KMO
    QCOMPARE(copy.cell(2, 5), cell("24.0000"));
    QCOMPARE(copy.cell(2, 6), cell(""));
    QCOMPARE(copy.cell(2, 7), cell("0.7200"));
    QCOMPARE(copy.cell(2, 4), cell("12.0000"));

    // A new value below zero is refused as typing it into the cell is,
    // before the linked nutrients are asked, and nothing changes.
    ui.chooseOneAnswers.enqueue(2);
    ui.valueAnswers.enqueue(QStringLiteral("-6"));
    const qsizetype chosen = ui.texts(QStringLiteral("choosemany")).size();
    QVERIFY(!refmaint::BMBAGLA(copy, 2, ui));
    QCOMPARE(ui.texts(QStringLiteral("warning")).last(),
             QStringLiteral("Arpa için HP değeri -6.0000 olur; negatif olamaz!\n\nHiçbir değer değiştirilmedi."));
    QCOMPARE(ui.texts(QStringLiteral("choosemany")).size(), chosen);
    QCOMPARE(copy.cell(2, 4), cell("12.0000"));
    QCOMPARE(copy.cell(2, 5), cell("24.0000"));
    // So is a linked value scaled past the width of a cell.
    ReferenceMatrixCopy::LinkOutcome outcome;
    QString refusal;
    outcome = copy.linkNutrients(2, 4, QStringLiteral("600000"), {5}, &refusal);
    QCOMPARE(outcome, ReferenceMatrixCopy::LinkOutcome::Refused);
    QCOMPARE(refusal, QStringLiteral("Arpa için NDF değeri 1200000.0000 olur; 11 karakterden uzun olamaz!\n\n"
                                     "Hiçbir değer değiştirilmedi."));
    QCOMPARE(copy.cell(2, 4), cell("12.0000"));
    QCOMPARE(copy.cell(2, 5), cell("24.0000"));

    // A zero macro value is refused at once: no value is asked.
    copy.ENDEDIT(3, 4, QStringLiteral("0"), ui);
    ui.chooseOneAnswers.enqueue(2);
    const qsizetype asked = ui.texts(QStringLiteral("value")).size();
    const QString kmo = copy.cell(3, 3);
    QVERIFY(!refmaint::BMBAGLA(copy, 3, ui));
    QCOMPARE(ui.texts(QStringLiteral("warning")).last(), EntryTable::zeroMacroText());
    QCOMPARE(ui.texts(QStringLiteral("value")).size(), asked);
    QCOMPARE(copy.cell(3, 3), kmo);
  }

  // Two sessions on one file, their changes meeting in one cell: a save
  // never writes over the other session's change there without asking, and
  // an answer holds only for the file the question showed. Saved again
  // while the question was up, it is asked again, and says why.
  void saveAsksAgainWhenSavedWhileAsked()
  {
    using Outcome = ReferenceMatrixCopy::SaveOutcome;
    using Answer = ReferenceMatrixCopy::ChangedOnDisk;
    ScriptedInteraction ui;
    ReferenceMatrixCopy mine;
    ReferenceMatrixCopy theirs;
    QVERIFY(mine.open(path()));
    QVERIFY(theirs.open(path()));
    theirs.ENDEDIT(2, 4, QStringLiteral("130"), ui);
    QCOMPARE(theirs.save(), Outcome::Saved);
    mine.ENDEDIT(2, 4, QStringLiteral("95"), ui);
    mine.ENDEDIT(3, 2, QStringLiteral("7"), ui);
    const QByteArray afterTheirs = bytesOf(path());
    QCOMPARE(mine.save(), Outcome::ChangedOnDisk);
    QCOMPARE(bytesOf(path()), afterTheirs);
    QVERIFY(mine.changed());
    QVERIFY(!mine.changedSinceQuestion());
    const QString first = refmaint::changedOnDiskText(mine);
    QCOMPARE(first, path() + QStringLiteral(
                        " Dosyasında siz okuduktan sonra başka bir oturumda kaydedilen değişiklikler sizinkilerle şu "
                        "yerlerde karşılaşıyor:\n"
                        "- Arpa: HP\n\n"
                        "Üzerine Yaz: Bu yerlere sizin değişiklikleriniz yazılsın; öteki oturumun buradaki "
                        "değişiklikleri silinir.\n"
                        "Benimkileri At: Bu yerler dosyadaki gibi alınsın; sizin buradaki değişiklikleriniz atılır.\n"
                        "İptal: Hiçbir şey yazılmasın; değişiklikleriniz pencerede kalsın.\n\n"
                        "Başka yerlerdeki değişiklikler, sizinkiler de öteki oturumunkiler de, iki yanıtta da dosyaya "
                        "yazılır."));

    // Saved again by the other session while the question was up, in
    // another feedstuff: the answer was given for the file the question
    // showed, and is asked again.
    theirs.ENDEDIT(4, 4, QStringLiteral("200"), ui);
    QCOMPARE(theirs.save(), Outcome::Saved);
    const QByteArray afterTheirsAgain = bytesOf(path());
    QCOMPARE(mine.save(nullptr, Answer::WriteOver), Outcome::ChangedOnDisk);
    QCOMPARE(bytesOf(path()), afterTheirsAgain);
    QVERIFY(mine.changed());
    QVERIFY(mine.changedSinceQuestion());
    QCOMPARE(refmaint::changedOnDiskText(mine),
             QStringLiteral("Siz yanıtlarken dosya başka bir oturumda yeniden kaydedildi; yanıtınız yeniden "
                            "soruluyor.\n\n")
                 + first);
    QCOMPARE(mine.save(nullptr, Answer::WriteOver), Outcome::Saved);
    QVERIFY(!mine.changed());
    QVERIFY(refmaint::discardedText(mine).isEmpty());
    ReferenceMatrixCopy reread;
    QVERIFY(reread.open(path()));
    QCOMPARE(reread.cell(2, 4), cell("95.0000"));   // written over, as chosen
    QCOMPARE(reread.cell(3, 2), cell("7.000"));     // ours elsewhere
    QCOMPARE(reread.cell(4, 4), cell("200.0000"));  // theirs elsewhere
    // Saved again with nothing new on disk: no question.
    mine.ENDEDIT(4, 4, QStringLiteral("190"), ui);
    QCOMPARE(mine.save(), Outcome::Saved);

    // The file gone meanwhile: written anew only when told to, and asked
    // again where it came back while the question was up.
    mine.ENDEDIT(5, 4, QStringLiteral("400"), ui);
    QVERIFY(QFile::remove(path()));
    QCOMPARE(mine.save(), Outcome::ChangedOnDisk);
    QVERIFY(mine.fileWasGone());
    QVERIFY(mine.conflicts().isEmpty());
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(mine.save(nullptr, Answer::DiscardMine), Outcome::Saved);
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(refmaint::discardedText(mine),
             path() + QStringLiteral(" dosyası yazılmadı; sizin değişiklikleriniz atıldı."));
    mine.ENDEDIT(5, 4, QStringLiteral("410"), ui);
    QCOMPARE(mine.save(), Outcome::ChangedOnDisk);
    QCOMPARE(mine.save(nullptr, Answer::WriteOver), Outcome::Saved);
    QVERIFY(reread.open(path()));
    QCOMPARE(reread.cell(5, 4), cell("410.0000"));
  }

  // What another session saved is kept whatever it changed in the live
  // records, down to one letter, beside our change of another feedstuff; a
  // record that is not live (deleted, or dropped when deleted) is no change
  // and is not written back.
  void saveKeepsWhatTheLiveRecordsHold_data()
  {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("deletedAtStart");  // a deleted record behind "Arpa" when the copy is read
    QTest::newRow("nothing") << "none" << false;
    QTest::newRow("a Turkish letter of the feedstuff changed here") << "turkish" << false;
    QTest::newRow("the first letter of a name") << "first" << false;
    QTest::newRow("a unit") << "unit" << false;
    QTest::newRow("the last character of the last cell") << "last" << false;
    QTest::newRow("a record marked deleted") << "delete" << false;
    QTest::newRow("a record appended") << "append" << false;
    QTest::newRow("a deleted record appended") << "appendDeleted" << false;
    QTest::newRow("nothing, with a deleted record") << "none" << true;
    QTest::newRow("the deleted record dropped") << "drop" << true;
    QTest::newRow("the deleted record recalled") << "recall" << true;
  }

  void saveKeepsWhatTheLiveRecordsHold()
  {
    QFETCH(QString, change);
    QFETCH(bool, deletedAtStart);
    QList<DbfRecord> records = referenceRecords();
    const DbfRecord deleted{true, {QStringLiteral("Silinmiş"), cell("1.000")}};
    if (deletedAtStart) {
      records.insert(2, deleted);
      QVERIFY(writeReference(m_dir.path(), records));
    }
    ReferenceMatrixCopy mine;
    QVERIFY(mine.open(path()));
    ScriptedInteraction ui;
    QCOMPARE(mine.ENDEDIT(3, 4, QStringLiteral("95"), ui), ReferenceMatrixCopy::EditOutcome::Stored);

    // The other session's save.
    const int misir = deletedAtStart ? 3 : 2;
    const int last = int(records.size()) - 1;
    if (change == QLatin1String("turkish"))
      records[misir].values[0] = QStringLiteral("Misir");  // was "Mısır"
    else if (change == QLatin1String("first"))
      records[1].values[0] = QStringLiteral("arpa");
    else if (change == QLatin1String("unit"))
      records[0].values[3] = QStringLiteral("g/kg");
    else if (change == QLatin1String("last"))
      records[last].values[7] = cell("1");
    else if (change == QLatin1String("delete"))
      records[4].deleted = true;
    else if (change == QLatin1String("append"))
      records.append({false, {QStringLiteral("Yulaf"), cell("5.500")}});
    else if (change == QLatin1String("appendDeleted"))
      records.append({true, {QStringLiteral("Yulaf"), cell("5.500")}});
    else if (change == QLatin1String("drop"))
      records.removeAt(2);
    else if (change == QLatin1String("recall"))
      records[2].deleted = false;
    QVERIFY(writeReference(m_dir.path(), records));

    // The file afterwards: the other session's live records, ours in "Mısır".
    QList<QStringList> expected;
    for (int r = 0; r < records.size(); ++r) {
      if (records.at(r).deleted)
        continue;
      QStringList values = records.at(r).values;
      while (values.size() < 8)
        values.append(QString());
      if (values.at(0) == QStringLiteral("Mısır") || values.at(0) == QStringLiteral("Misir"))
        values[3] = cell("95.0000");
      expected.append(values);
    }
    using Outcome = ReferenceMatrixCopy::SaveOutcome;
    QCOMPARE(mine.save(), Outcome::Saved);
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QVERIFY(t.deleted.isEmpty());  // a deleted record is not written back
    QCOMPARE(t.records.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
      for (int f = 0; f < 8; ++f)
        QCOMPARE(t.records.at(r).at(f).trimmed(), expected.at(r).at(f).trimmed());
    // After its own save the copy knows the file as saved: no question.
    mine.ENDEDIT(4, 4, QStringLiteral("190"), ui);
    QCOMPARE(mine.save(), Outcome::Saved);
  }

  // The column dialog of a file it cannot read says so once, on its first
  // "&Tamam", and closes.
  void columnEditorWithoutFileClosesAtOnce()
  {
    QFile f(path());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("no table");
    f.close();
    refmaint::ColumnEditor editor(path());
    QVERIFY(!editor.load());
    ScriptedInteraction ui;
    QCOMPARE(editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("YENI"), 0, ui),
             refmaint::ColumnEditor::Result::Close);
    QCOMPARE(ui.texts(QStringLiteral("information")),
             QStringList{QStringLiteral("Referans matris dosyası açma hatası!\n\n%1\nBir dBASE tablosu değil (dosya çok "
                                        "kısa).").arg(path())});
  }

  void columns_data()
  {
    QTest::addColumn<int>("op");  // refmaint::ColumnOperation
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("message");  // refusal shown (dialog stays open), empty otherwise
    QTest::addColumn<QStringList>("fields");  // after, from the 7th field on; empty: unchanged
    const int add = int(refmaint::ColumnOperation::Append);
    const int ins = int(refmaint::ColumnOperation::Insert);
    const int del = int(refmaint::ColumnOperation::Delete);
    QTest::newRow("append VIT (VITA's start)") << add << "VIT" << 0 << false << QString()
                                                << QStringList{"KALSIYUM", "VITA", "VIT"};
    QTest::newRow("append lower case") << add << "vit_b12" << 0 << false << QString()
                                       << QStringList{"KALSIYUM", "VITA", "VIT_B12"};
    QTest::newRow("append empty") << add << "" << 0 << false << "Yeni Besin Maddesi adı girilmedi." << QStringList();
    QTest::newRow("append existing, other case") << add << "vita" << 0 << false
                                                 << "vita Besin maddesi RM dosyasında mevcut." << QStringList();
    QTest::newRow("append digit first") << add << "1ABC" << 0 << false << "!" << QStringList();
    QTest::newRow("append Turkish letter") << add << "ÇINKO2" << 0 << false << "!" << QStringList();
    QTest::newRow("append blank inside") << add << "A B" << 0 << false << "!" << QStringList();
    QTest::newRow("insert before HP") << ins << "YENI" << 4 << false << QString()
                                      << QStringList{"NEL", "KALSIYUM", "VITA"};
    QTest::newRow("insert nothing selected") << ins << "YENI" << 0 << false
                                             << "Önüne girilecek BM seçimi yapılmadı." << QStringList();
    QTest::newRow("insert before KMO") << ins << "YENI" << 3 << false
                                       << "Standart BM alanı önüne girmeye teşebbüs ettiniz.\r\rNOT: Gerçek BM önüne girmelisiniz."
                                       << QStringList();
    QTest::newRow("insert before FIATI") << ins << "YENI" << 2 << false << "!" << QStringList();
    QTest::newRow("delete standard HP") << del << "" << 4 << true
                                        << "Standart besin maddesini silmeye teşebbüs ettiniz.\r\rNOT: Sadece, sonradan eklenen/girilen besin maddesini silebilirsiniz."
                                        << QStringList();
    QTest::newRow("delete nothing selected") << del << "" << 0 << true << "Silinecek BM seçimi yapılmadı."
                                             << QStringList();
  }

  void columns()
  {
    QFETCH(int, op);
    QFETCH(QString, typed);
    QFETCH(int, selected);
    QFETCH(bool, yes);
    QFETCH(QString, message);
    QFETCH(QStringList, fields);
    const QByteArray before = bytesOf(path());
    refmaint::ColumnEditor editor(path());
    QVERIFY(editor.load());
    ScriptedInteraction ui;
    ui.yesNoAnswers.enqueue(yes);
    const auto result = editor.PBTAMAM(refmaint::ColumnOperation(op), typed, selected, ui);
    if (!message.isEmpty()) {
      QCOMPARE(result, refmaint::ColumnEditor::Result::StayOpen);
      const QStringList infos = ui.texts(QStringLiteral("information"));
      QCOMPARE(infos.size(), 1);
      if (message != QLatin1String("!"))
        QCOMPARE(infos.first(), message);
      QCOMPARE(bytesOf(path()), before);
      return;
    }
    QCOMPARE(result, refmaint::ColumnEditor::Result::Close);
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QCOMPARE(t.fieldNames.mid(6), fields);
    QCOMPARE(t.records.size(), referenceRecords().size());
    if (op == int(refmaint::ColumnOperation::Insert)) {
      QCOMPARE(t.fieldNames.at(3), typed);
      QCOMPARE(t.fieldNames.at(4), QStringLiteral("HP"));
      QCOMPARE(t.fieldSpecs.at(3).at(2).toInt(), 11);
    }
    const int added = t.fieldNames.indexOf(typed.toUpper());
    QVERIFY(added >= 0);
    for (int r = 0; r < t.records.size(); ++r) {
      QCOMPARE(t.records.at(r).at(added), QString(11, QLatin1Char(' ')));  // the units record too
      QCOMPARE(t.records.at(r).at(0), referenceRecords().at(r).values.at(0).leftJustified(25));
    }
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MATKUMAD.DBF")});
  }

  void addedColumnDeletedAgain()
  {
    ScriptedInteraction ui;
    {
      refmaint::ColumnEditor editor(path());
      QVERIFY(editor.load());
      editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("VIT"), 0, ui);
    }
    refmaint::ColumnEditor editor(path());
    QVERIFY(editor.load());
    const int pos = int(editor.names().indexOf(QStringLiteral("VIT"))) + 1;
    QVERIFY(pos > 0);
    // No: nothing changes, the dialog closes.
    const QByteArray before = bytesOf(path());
    ui.yesNoAnswers.enqueue(false);
    QCOMPARE(editor.PBTAMAM(refmaint::ColumnOperation::Delete, QString(), pos, ui),
             refmaint::ColumnEditor::Result::Close);
    QCOMPARE(ui.shown.last().caption, QStringLiteral("Önemli Uyarı..."));
    QCOMPARE(ui.shown.last().text, refmaint::ColumnEditor::deleteQuestion(path(), QStringLiteral("VIT")));
    QCOMPARE(bytesOf(path()), before);
    ui.yesNoAnswers.enqueue(true);
    QCOMPARE(editor.PBTAMAM(refmaint::ColumnOperation::Delete, QString(), pos, ui),
             refmaint::ColumnEditor::Result::Close);
    const IndependentTable t = readWithDbfread(path());
    QVERIFY2(t.ok, qPrintable(t.error));
    QVERIFY(!t.fieldNames.contains(QStringLiteral("VIT")));
    QVERIFY(t.fieldNames.contains(QStringLiteral("VITA")));
  }

  void failedReplaceLeavesFileAsItWas()
  {
    const QByteArray before = bytesOf(path());
    // Dies half way through writing the new table.
    auto halfWriter = [](const QString &p, const QList<DbfField> &f, const QList<DbfRecord> &r, QString *e,
                         const SaveLock &) {
      QTemporaryDir scratch;
      const QString full = scratch.filePath(QStringLiteral("x.dbf"));
      if (!DbfTable::writeTable(full, f, r, e))
        return false;
      QFile in(full);
      in.open(QIODevice::ReadOnly);
      const QByteArray content = in.readAll();
      QSaveFile out(p);
      out.open(QIODevice::WriteOnly);
      out.write(content.left(content.size() / 2));
      out.cancelWriting();
      if (e)
        *e = QStringLiteral("yazma kesildi");
      return false;
    };
    refmaint::ColumnEditor editor(path(), halfWriter);
    QVERIFY(editor.load());
    ScriptedInteraction ui;
    QCOMPARE(editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("YENI"), 0, ui),
             refmaint::ColumnEditor::Result::Close);
    QVERIFY(ui.texts(QStringLiteral("information")).first().startsWith(QStringLiteral("Yeni dosya oluşturulamıyor.")));
    QCOMPARE(bytesOf(path()), before);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MATKUMAD.DBF")});
  }

  // A matrix without write permission is read as any other, and a change
  // of it is refused for what it is, a read-only file, leaving it as it
  // was: the same for root and for a user who is not (as root, the work
  // runs as nobody on a file of nobody's).
  void readOnlyMatrix_data()
  {
    QTest::addColumn<QString>("change");
    QTest::newRow("the window's copy saved") << QStringLiteral("save");
    QTest::newRow("a column added") << QStringLiteral("column");
  }

  void readOnlyMatrix()
  {
    QFETCH(QString, change);
    QTemporaryDir dir;
    QVERIFY(setMode(dir.path(), 0755));
    QVERIFY(writeReference(dir.path()));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("MATKUMAD.DBF"));
    if (isRoot())
      QVERIFY(::chown(QFile::encodeName(file).constData(), NobodyId, NobodyId) == 0);
    QVERIFY(setMode(file, 0444));
    const QByteArray before = bytesOf(file);
    const ChildAnswer r = inChild([&](QString *text, bool *skip) {
      if (isRoot() && !becomeNobody()) {
        *skip = true;
        return false;
      }
      ScriptedInteraction ui;
      QString why;
      if (change == QLatin1String("save")) {
        ReferenceMatrixCopy copy;
        if (!copy.open(file, &why)) {
          *text = QStringLiteral("not read: ") + why;
          return false;
        }
        if (copy.ENDEDIT(copy.APPEND(), 1, QStringLiteral("Pamuk Tohumu Küspesi"), ui)
            != ReferenceMatrixCopy::EditOutcome::Stored) {
          *text = QStringLiteral("not edited: ") + ui.messages().join(QLatin1Char('\n'));
          return false;
        }
        const bool saved = copy.save(&why) == ReferenceMatrixCopy::SaveOutcome::Saved;
        *text = why + ui.messages().join(QLatin1Char('\n'));
        return saved;
      }
      refmaint::ColumnEditor editor(file);
      if (!editor.load()) {
        *text = QStringLiteral("not read");
        return false;
      }
      editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("YENI"), 0, ui);
      *text = ui.messages().join(QLatin1Char('\n'));
      return ui.shown.isEmpty();
    });
    QVERIFY(r.finished);
    if (r.skipped)
      QSKIP(qPrintable(whyNotNobody()));
    QVERIFY2(!r.ok, "a read-only matrix was written");
    QVERIFY2(r.text.contains(readOnlyFileReason()), qPrintable(r.text));
    QCOMPARE(bytesOf(file), before);
  }

  void backUp()
  {
    QTemporaryDir target;
    ScriptedInteraction ui;
    const QString copyPath = target.filePath(QStringLiteral("MATKUMAD.DBF"));
    QVERIFY(refmaint::backUp(m_dir.path(), copyPath, ui));
    QCOMPARE(bytesOf(copyPath), bytesOf(path()));
    QCOMPARE(ui.texts(QStringLiteral("status")).last(), QStringLiteral("Seçili RM'ye ait dosya başarıyla yedeklendi..."));

    // An existing copy: No keeps it, Yes replaces it.
    QFile::remove(copyPath);
    QFile old(copyPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    ui.yesNoAnswers.enqueue(false);
    QVERIFY(!refmaint::backUp(m_dir.path(), copyPath, ui));
    QCOMPARE(ui.shown.last().text, copyPath + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
    QCOMPARE(ui.shown.last().icon, Interaction::Icon::Stop);
    QCOMPARE(bytesOf(copyPath), QByteArray("eski"));
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(refmaint::backUp(m_dir.path(), target.path(), ui));  // the folder alone
    QCOMPARE(bytesOf(copyPath), bytesOf(path()));
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MATKUMAD.DBF")});
  }

  // The back-up takes turns with the writers of both its files: it writes
  // the copy once another session's save of the copy is over, and reads the
  // matrix once another session's write of it in place is over, so that it
  // never copies a matrix half old, half new. Held past the wait, it is
  // refused with its reason, writing nothing.
  void backUpTakesItsTurn_data()
  {
    QTest::addColumn<bool>("matrix");  // held: the matrix written in place, else the copy saved
    QTest::addColumn<bool>("letGo");
    QTest::newRow("the copy saved, let go in time") << false << true;
    QTest::newRow("the copy saved, held past the wait") << false << false;
    QTest::newRow("the matrix written in place, let go in time") << true << true;
    QTest::newRow("the matrix written in place, held past the wait") << true << false;
  }

  void backUpTakesItsTurn()
  {
    QFETCH(bool, matrix);
    QFETCH(bool, letGo);
    QTemporaryDir target;
    const QString copyPath = target.filePath(QStringLiteral("MATKUMAD.DBF"));
    QVERIFY(writeBytes(copyPath, "eski"));
    // What the other session writes: a matrix of other prices, or a copy.
    QByteArray theirs = bytesOf(path());
    if (matrix) {
      theirs.replace(QByteArrayLiteral("   "), QByteArrayLiteral("  7"));
      QVERIFY(theirs != bytesOf(path()));
    } else {
      theirs = "the other session's";
    }
    const QString held = matrix ? path() : copyPath;
    SaveLock::setFolderWaitMs(letGo ? FolderLockWaitMs : 200);
    OtherWriter other(held, matrix ? OtherWriter::InPlace : OtherWriter::Save, theirs, letGo ? 300 : -1);
    QVERIFY(other.held());
    ScriptedInteraction ui;
    ui.yesNoAnswers.enqueue(true);
    const bool copied = refmaint::backUp(m_dir.path(), copyPath, ui);
    const bool theyWrote = other.join();
    SaveLock::setFolderWaitMs(FolderLockWaitMs);
    if (letGo) {
      QVERIFY(theyWrote);
      QVERIFY(copied);
      QCOMPARE(bytesOf(copyPath), bytesOf(path()));
      if (matrix)
        QCOMPARE(bytesOf(path()), theirs);
      QCOMPARE(ui.texts(QStringLiteral("status")).last(), QStringLiteral("Seçili RM'ye ait dosya başarıyla yedeklendi..."));
    } else {
      QVERIFY(!copied);
      // The reason names the file it concerns: the matrix read, or the copy written.
      const QString why = matrix ? refmaint::sourceNotReadText(held, inUseReason())
                                 : refmaint::copyNotWrittenText(held, inUseReason());
      QCOMPARE(ui.texts(QStringLiteral("error")), QStringList{refmaint::copyFailedText(why)});
      QCOMPARE(bytesOf(copyPath), QByteArray("eski"));
    }
  }

  void backUpRefusals_data()
  {
    QTest::addColumn<QString>("target");  // "%p" the program directory, "%t" a temporary folder
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("onto itself") << "%p/MATKUMAD.DBF" << "status" << "Farklı bir sürücü/klasör seçilmedi...";
    QTest::newRow("onto itself, other path") << "%p/./../%n/matkumad.dbf" << "status" << "Farklı bir sürücü/klasör seçilmedi...";
    // The folder's message says why it is not ready.
    QTest::newRow("missing folder") << "%t/yok/MATKUMAD.DBF" << "error"
                                    << "%t/yok klasörü hazır değil!\r\rHazırlayıp tekrar deneyiniz.\r\rBöyle bir klasör yok.";
    QTest::newRow("relative path") << "yedek/MATKUMAD.DBF" << "error"
                                   << "yedek/MATKUMAD.DBF klasörü hazır değil!\r\rHazırlayıp tekrar deneyiniz.\r\r"
                                      "Klasör tam yoluyla, \"/\" ile başlayarak yazılmalı.";
    QTest::newRow("folder that does not exist") << "%t/yok" << "error"
                                                << "%t/yok klasörü hazır değil!\r\rHazırlayıp tekrar deneyiniz.\r\rBöyle bir klasör yok.";
    QTest::newRow("a file on the way") << "%f/MATKUMAD.DBF" << "error"
                                       << "%f klasörü hazır değil!\r\rHazırlayıp tekrar deneyiniz.\r\rBu bir dosya, klasör değil.";
    QTest::newRow("a regular file") << "%f" << "error"
                                    << "%f bir klasör değil!\r\rYedek, var olan bir klasöre RM dosyasının adıyla alınır.";
    QTest::newRow("cancelled") << "" << "" << "";
  }

  void backUpRefusals()
  {
    QFETCH(QString, target);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    // The program directory's file named in lower case counts as itself too.
    QVERIFY(QFile::rename(path(), QDir(m_dir.path()).filePath(QStringLiteral("matkumad.dbf"))));
    QTemporaryDir temp;
    // A file of the user's that a back-up must never take the place of.
    const QString userFile = temp.filePath(QStringLiteral("notlar.txt"));
    QFile notes(userFile);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("notlar");
    notes.close();
    auto fill = [&](QString s) {
      return s.replace(QLatin1String("%p"), m_dir.path())
          .replace(QLatin1String("%n"), QFileInfo(m_dir.path()).fileName())
          .replace(QLatin1String("%f"), userFile)
          .replace(QLatin1String("%t"), temp.path());
    };
    ScriptedInteraction ui;
    const QByteArray before = bytesOf(QDir(m_dir.path()).filePath(QStringLiteral("matkumad.dbf")));
    QVERIFY(!refmaint::backUp(m_dir.path(), fill(target), ui));
    if (kind.isEmpty()) {
      QVERIFY(ui.shown.isEmpty());
    } else {
      QCOMPARE(ui.shown.size(), 1);
      QCOMPARE(ui.shown.first().kind, kind);
      QCOMPARE(ui.shown.first().text, fill(text));
    }
    QCOMPARE(bytesOf(QDir(m_dir.path()).filePath(QStringLiteral("matkumad.dbf"))), before);
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("notlar.txt")});
    QCOMPARE(bytesOf(userFile), QByteArray("notlar"));
  }

  void backUpWithoutSource()
  {
    QVERIFY(QFile::remove(path()));
    QTemporaryDir target;
    // An old copy there: nothing is asked about it, since nothing would be copied.
    const QString oldCopy = target.filePath(QStringLiteral("MATKUMAD.DBF"));
    QFile old(oldCopy);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("eski");
    old.close();
    ScriptedInteraction ui;
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(!refmaint::backUp(m_dir.path(), target.path(), ui));
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.texts(QStringLiteral("status")), QStringList{QStringLiteral("Seçili RM dosyası bulunamadı...")});
    QVERIFY(!QFile::exists(path()));
    QCOMPARE(bytesOf(oldCopy), QByteArray("eski"));
  }

  // A new copy is readable by whom the matrix is readable by: its permission
  // bits, not the target's or the usual ones of a new file. An old copy
  // keeps its own bits: they are its owner's choice, and the file may not be
  // one the program made.
  void backUpKeepsPermissions()
  {
    const auto bits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path(), bits));
    QTemporaryDir target;
    const QString copyPath = target.filePath(QStringLiteral("MATKUMAD.DBF"));
    ScriptedInteraction ui;
    QVERIFY(refmaint::backUp(m_dir.path(), target.path(), ui));
    QCOMPARE(QFileInfo(copyPath).permissions().toInt() & 0x7777, QFileInfo(path()).permissions().toInt() & 0x7777);
    const auto open = bits | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(copyPath, open));
    QVERIFY(writeBytes(copyPath, "eski"));
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(refmaint::backUp(m_dir.path(), copyPath, ui));
    QCOMPARE(bytesOf(copyPath), bytesOf(path()));
    QCOMPARE(QFileInfo(copyPath).permissions().toInt() & 0x7077, int(open) & 0x7077);
  }

  // Where the copy cannot go, the user is told so before any question and
  // nothing is written: a folder of the matrix's name there, a link loop, a
  // link another user planted in a folder everyone may add to (which would
  // make the copy overwrite a file of the user's that the link names).
  void backUpRefusedBeforeAsking_data()
  {
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder of the matrix's name") << QStringLiteral("folder");
    QTest::newRow("a link loop") << QStringLiteral("loop");
    QTest::newRow("a link planted in a shared folder") << QStringLiteral("planted");
  }

  void backUpRefusedBeforeAsking()
  {
    QFETCH(QString, obstacle);
    QTemporaryDir target, elsewhere;
    const QString copyPath = target.filePath(QStringLiteral("MATKUMAD.DBF"));
    const QString victim = elsewhere.filePath(QStringLiteral("ayarlar.conf"));
    QVERIFY(writeBytes(victim, "gizli"));
    QVERIFY(setMode(victim, 0600));
    // The reason names the copy it concerns, in the folder the user chose.
    QString expected = QStringLiteral("Dosya kopyalama hatası!\r\rYedek %1 dosyasına yazılamadı: ").arg(copyPath);
    if (obstacle == QLatin1String("folder")) {
      QVERIFY(QDir().mkdir(copyPath));
      expected += QStringLiteral("Bu bir klasör, dosya değil");
    } else if (obstacle == QLatin1String("loop")) {
      QVERIFY(QFile::link(QStringLiteral("MATKUMAD.DBF"), target.filePath(QStringLiteral("B"))));
      QVERIFY(QFile::link(QStringLiteral("B"), copyPath));
      expected += fileErrorReason(ELOOP);
    } else {
      if (!isRoot())
        QSKIP("planting a link of another user (nobody) needs root");
      QVERIFY(setMode(target.path(), 01777));
      QVERIFY(QFile::link(victim, copyPath));
      QVERIFY(::lchown(QFile::encodeName(copyPath).constData(), NobodyId, NobodyId) == 0);
      expected += untrustedLinkReason();
    }
    ScriptedInteraction ui;
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(!refmaint::backUp(m_dir.path(), target.path(), ui));
    QCOMPARE(ui.shown.size(), 1);
    QCOMPARE(ui.shown.first().kind, QStringLiteral("error"));
    QCOMPARE(ui.shown.first().text, expected);
    QCOMPARE(bytesOf(victim), QByteArray("gizli"));
    QCOMPARE(QFileInfo(victim).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser);
  }

  // The user's own link where the copy goes is followed: the question names
  // the file at its end, which takes the copy and keeps its own permission
  // bits; the link stays a link.
  void backUpThroughALink()
  {
    QTemporaryDir target, elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("yedek.dbf"));
    QVERIFY(writeBytes(real, "eski"));
    QVERIFY(setMode(real, 0600));
    const QString link = target.filePath(QStringLiteral("MATKUMAD.DBF"));
    QVERIFY(QFile::link(real, link));
    ScriptedInteraction ui;
    ui.yesNoAnswers.enqueue(true);
    QVERIFY(refmaint::backUp(m_dir.path(), target.path(), ui));
    QCOMPARE(ui.texts(QStringLiteral("yesno")),
             QStringList{link + QStringLiteral(" bağlantısının gösterdiği ") + real
                         + QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı?")});
    QCOMPARE(bytesOf(real), bytesOf(path()));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(real).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                | QFileDevice::WriteUser);
  }

  void openingSteps()
  {
    ScriptedInteraction ui;
    QVERIFY(!refmaint::logOnGranted(ui));
    QCOMPARE(ui.shown.last().kind, QStringLiteral("logon"));
    QCOMPARE(ui.shown.last().caption, QStringLiteral("Geçiş İzni"));
    ui.logOnAnswers.enqueue({true, QStringLiteral("ali")});
    QVERIFY(refmaint::logOnGranted(ui));
    QVERIFY(QFile::remove(path()));
    const QString created = refmaint::ensureReferenceMatrix(m_dir.path(), ui);
    QCOMPARE(QFileInfo(created).fileName(), QStringLiteral("MATKUMAD.DBF"));
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(created));
    QCOMPARE(copy.recordCount(), 1);
    QCOMPARE(copy.fieldCount(), 44);
    QCOMPARE(rt::RTrim(copy.cell(1, 1)), QStringLiteral("BIRIM"));
  }
};

QTEST_GUILESS_MAIN(TstReferenceMaintenance)
#include "tst_referencemaintenance.moc"
