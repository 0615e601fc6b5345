// Two sessions of the program change the reference matrix at once: every
// change answered OK is in the file afterwards, and where two changes meet
// the session that saves last is asked whose stays. The other session is
// either a second process (this program run with "--session"), held between
// its read of the file and its write, the moment in which another save could
// slip in, or a second copy of the matrix saved in between.
#include "editing/referencemaintenance.h"
#include "editing/referencematrix.h"
#include "editing/referencematrixcopy.h"
#include "../platform/dbfreader.h"
#include "referencefixture.h"
#include "scriptedinteraction.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace vz;
using namespace vz::test;

namespace {

// The other session adds the column `name` through the column dialog's core.
// Once it has read the file for its change it says "read" and writes only
// after a line on its standard input.
int otherSession(const QString &path, const QString &name)
{
  // The writer handed to the editor runs when the editor has made its change and is ready to
  // write. It prints "read" and blocks on standard input, holding this session between its read
  // and its write. It then writes with the SaveLock it was handed. A closed or empty standard
  // input returns false, so nothing is written.
  refmaint::ColumnEditor editor(path, [](const QString &p, const QList<DbfField> &f, const QList<DbfRecord> &r,
                                         QString *e, const SaveLock &held) {
    std::fputs("read\n", stdout);
    // Standard output into a pipe is block-buffered; without the flush "read" would stay in the
    // buffer and the parent's waitForReadyRead would time out.
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
      return false;
    return DbfTable::writeTable(p, f, r, e, &held);
  });
  // Exit codes read by bothChangesKept: 2 when the file cannot be loaded, 3 when the dialog showed
  // an information message, 0 otherwise; only 0 passes.
  if (!editor.load())
    return 2;
  ScriptedInteraction ui;
  // The result of PBTAMAM is not checked; success is judged only by whether an information message
  // was shown.
  editor.PBTAMAM(refmaint::ColumnOperation::Append, name, 0, ui);
  return ui.texts(QStringLiteral("information")).isEmpty() ? 0 : 3;
}

// An empty array when the file cannot be opened, so a missing file compares equal to an empty one.
QByteArray bytesOf(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The matrix as the cases below write it: the alfalfa fixture with one
// column a user added ("EKBM"), which the column dialog may delete.
QList<DbfField> sessionFields()
{
  // The fixture's columns plus the 11-wide character column EKBM, the column the column dialog
  // deletes in the cases below.
  QList<DbfField> fields = referenceFields();
  fields.append({QStringLiteral("EKBM"), QLatin1Char('C'), 11, 0});
  return fields;
}

QList<DbfRecord> sessionRecords()
{
  // Each record is padded with empty texts up to the column count, so that last() below is the
  // EKBM cell of every record.
  QList<DbfRecord> records = alfalfaRecords();
  for (DbfRecord &r : records)
    while (r.values.size() < sessionFields().size())
      r.values.append(QString());
  // Record 0 is the units record, so EKBM gets the unit "mg/Kg"; one feedstuff gets an EKBM value,
  // so deleting the column loses data.
  records[0].values.last() = QStringLiteral("mg/Kg");
  records[4].values.last() = cell("1.0000");
  return records;
}

// A matrix as the cases write what they expect: its columns, then each
// record's trimmed name and filled cells.
struct Shown {
  QStringList columns;
  QList<QStringList> rows;  // trimmed, one text per column

  // Every cell is trimmed, so padded file values and plain expected values compare alike.
  static Shown of(const QStringList &columns, const QList<QStringList> &records)
  {
    Shown s{columns, {}};
    for (const QStringList &r : records) {
      QStringList row;
      for (const QString &v : r)
        row.append(v.trimmed());
      s.rows.append(row);
    }
    return s;
  }
  // The first line lists the columns. Each row then shows its name and its non-empty cells, column
  // 0 left out. For example, with columns YM_ADI FIATI KMO HP the row {"Arpa", "5.000", "", ""}
  // becomes "Arpa: FIATI 5.000".
  QStringList lines() const
  {
    QStringList out{QStringLiteral("columns: ") + columns.join(QLatin1Char(' '))};
    for (const QStringList &r : rows) {
      QStringList cells;
      for (int f = 1; f < columns.size(); ++f)
        if (!r.value(f).isEmpty())
          cells.append(columns.at(f) + QLatin1Char(' ') + r.value(f));
      out.append(r.value(0) + QStringLiteral(": ") + cells.join(QStringLiteral(", ")));
    }
    return out;
  }
  // "Name" or "Name#2" (the second of that name): its row, -1 when none.
  int row(const QString &named) const
  {
    // "Arpa#2" gives name "Arpa" and wanted 2: the first match brings wanted to 1 and the second
    // to 0, returning that row. Without '#', wanted is 1. "Arpa#0" goes below zero and never meets
    // 0, so it gives -1. Row 0 is the units record, so "BIRIM" finds it.
    const qsizetype hash = named.indexOf(QLatin1Char('#'));
    const QString name = hash < 0 ? named : named.left(hash);
    int wanted = hash < 0 ? 1 : named.mid(hash + 1).toInt();
    for (int i = 0; i < rows.size(); ++i)
      if (rows.at(i).value(0) == name && --wanted == 0)
        return i;
    return -1;
  }
  // One change, written as the steps below write them, with the values as
  // the file stores them.
  bool apply(const QString &change)
  {
    // "+column " is 8 characters, so mid(8) is the column name; every row gets an empty cell for
    // it.
    if (change.startsWith(QStringLiteral("+column "))) {
      columns.append(change.mid(8));
      for (QStringList &r : rows)
        r.append(QString());
      return true;
    }
    // This test must come before the plain '-' below; otherwise "-column EKBM" would be read as
    // deleting a row named "column EKBM".
    if (change.startsWith(QStringLiteral("-column "))) {
      const qsizetype f = columns.indexOf(change.mid(8));
      if (f < 0)
        return false;
      columns.removeAt(f);
      for (QStringList &r : rows)
        r.removeAt(f);
      return true;
    }
    if (change.startsWith(QLatin1Char('-'))) {
      const int r = row(change.mid(1));
      if (r >= 0)
        rows.removeAt(r);
      return r >= 0;
    }
    // arrow > 0 requires a name before '>'. Renames carry no ": ", so this check has to come
    // before the cell changes.
    if (const qsizetype arrow = change.indexOf(QLatin1Char('>')); arrow > 0) {
      const int r = row(change.left(arrow));
      if (r >= 0)
        rows[r][0] = change.mid(arrow + 1);
      return r >= 0;
    }
    // For "+Name: ...", mid(1, colon - 1) takes the name between '+' and the colon, in a new row
    // of empty cells.
    const qsizetype colon = change.indexOf(QStringLiteral(": "));
    if (colon < 0)
      return false;
    int r;
    if (change.startsWith(QLatin1Char('+'))) {
      rows.append(QStringList(columns.size(), QString()));
      r = int(rows.size()) - 1;
      rows[r][0] = change.mid(1, colon - 1);
    } else {
      r = row(change.left(colon));
    }
    if (r < 0)
      return false;
    // Each piece is split at its first blank: section 0 is the column name, and section 1 onward
    // is the whole rest, so "KMO %KM" keeps its value. An unknown column returns false, with the
    // cells before it already set.
    for (const QString &c : change.mid(colon + 2).split(QStringLiteral(", "))) {
      const qsizetype f = columns.indexOf(c.section(QLatin1Char(' '), 0, 0));
      if (f < 0)
        return false;
      rows[r][f] = c.section(QLatin1Char(' '), 1);
    }
    return true;
  }
};

// One session's step on `copy`, written as Shown::apply() reads a change,
// with the values as typed: "Name: HP 12", "Name#2: FIATI 5" (the second of
// that name), "-Name", "+Name: FIATI 4, HP 100" (appended), "Name>New Name",
// "HP*2" (column arithmetic). Empty when done, else what went wrong.
QString step(ReferenceMatrixCopy &copy, const QString &change)
{
  // A fresh interaction for each step, so the messages joined into the failure text are this
  // step's only.
  ScriptedInteraction ui;
  // Records in the copy are numbered from 1, with record 1 the units record and column 1 the name.
  // "#n" picks the nth of a name, as in Shown::row. No match gives 0, which is passed on to the
  // copy's call as it stands.
  auto record = [&copy](const QString &named) {
    const qsizetype hash = named.indexOf(QLatin1Char('#'));
    const QString name = hash < 0 ? named : named.left(hash);
    int wanted = hash < 0 ? 1 : named.mid(hash + 1).toInt();
    for (int r = 1; r <= copy.recordCount(); ++r)
      if (rt::AllTrim(copy.cell(r, 1)) == name && --wanted == 0)
        return r;
    return 0;
  };
  // A typed value counts only when ENDEDIT answers Stored; any other outcome fails the step.
  auto type = [&](int r, int f, const QString &typed) {
    return copy.ENDEDIT(r, f, typed, ui) == ReferenceMatrixCopy::EditOutcome::Stored;
  };
  // "HP*2" runs the copy's column arithmetic on the named column, multiplying by the text after
  // '*'. The step fails unless the result reports a change.
  if (const qsizetype star = change.indexOf(QLatin1Char('*')); star > 0) {
    const ColumnOperation op{QStringLiteral("*"), change.mid(star + 1), QStringLiteral("N")};
    return copy.applyColumnMaths(copy.fieldPosition(change.left(star)), op).changed ? QString() : change;
  }
  if (change.startsWith(QLatin1Char('-')))
    return copy.removeRecord(record(change.mid(1))) ? QString() : change;
  if (const qsizetype arrow = change.indexOf(QLatin1Char('>')); arrow > 0)
    return type(record(change.left(arrow)), 1, change.mid(arrow + 1)) ? QString() : change;
  const qsizetype colon = change.indexOf(QStringLiteral(": "));
  int r = 0;
  // An appended record first gets its name typed into column 1; its cells follow in the loop
  // below.
  if (change.startsWith(QLatin1Char('+'))) {
    r = copy.APPEND();
    if (!type(r, 1, change.mid(1, colon - 1)))
      return change;
  } else {
    r = record(change.left(colon));
  }
  // Values go through ENDEDIT as a user types them, so the copy formats them. For example, "5" is
  // stored as "5.000" in FIATI and "200" as "200.0000" in HP.
  for (const QString &c : change.mid(colon + 2).split(QStringLiteral(", ")))
    if (!type(r, copy.fieldPosition(c.section(QLatin1Char(' '), 0, 0)), c.section(QLatin1Char(' '), 1)))
      return change + QLatin1Char(' ') + ui.messages().join(QLatin1Char(' '));
  return QString();
}

// Each conflict becomes the text used in the `met` column, for example "Yonca Taze: FIATI" for
// cells, or "EKBM column: deleted there".
QStringList shownConflicts(const QList<MatrixConflict> &conflicts)
{
  QStringList out;
  for (const MatrixConflict &c : conflicts) {
    switch (c.kind) {
    case MatrixConflict::Kind::Cells:
      out.append(c.where + QStringLiteral(": ") + c.fields.join(QStringLiteral(", ")));
      break;
    case MatrixConflict::Kind::RemovedHere:
      out.append(c.where + QStringLiteral(": deleted here"));
      break;
    case MatrixConflict::Kind::RemovedThere:
      out.append(c.where + QStringLiteral(": deleted there"));
      break;
    case MatrixConflict::Kind::ColumnRemoved:
      out.append(c.where + QStringLiteral(" column: deleted there"));
      break;
    }
  }
  return out;
}

// NotAsked marks the cases whose first save must succeed without a question.
enum class Answer { NotAsked, WriteOver, DiscardMine, Cancel };

} // namespace

// QTest::addColumn<Answer> needs the enum registered as a metatype.
Q_DECLARE_METATYPE(Answer)

class TstReferenceSessions : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // m_dir lives as long as the test object, so every test function and row works on the same
  // MATKUMAD.DBF.
  QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("MATKUMAD.DBF")); }

private slots:
  // QtTest calls init before each test function and each data row, so every case starts from the
  // fixture's matrix.
  void init() { QVERIFY(writeReference(m_dir.path())); }

  // The window's copy (ours) is read first; the other session then saves
  // its steps (each "save" a save of its copy and a new copy read, as a
  // user closes the window and opens it again; "+column X" and "-column X"
  // through the column dialog), and ours is saved last, asked where the
  // changes meet. The file is read back with the independent reader.
  void twoSessionsOnOneMatrix_data()
  {
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("met");  // where ours is asked about; empty: saved at once
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("after");  // the file, as changes of the fixture
    QTest::addColumn<bool>("noneOfMine");    // the answer kept none of our changes

    // walk saves the other session's copy in the middle, so its second change is made on a copy
    // reread from the file. walkSaved holds those values as stored.
    const QStringList walk{"Yonca Kuru Otu: FIATI 5", "save", "Yonca Taze: FIATI 1.7"};
    const QStringList walkSaved{"Yonca Kuru Otu: FIATI 5.000", "Yonca Taze: FIATI 1.700"};
    QTest::newRow("both saves of the other session and ours, on other feedstuffs")
        << walk << QStringList{"Yonca Silajı: FIATI 3"} << QStringList() << Answer::NotAsked
        << walkSaved + QStringList{"Yonca Silajı: FIATI 3.000"} << false;
    // Ours changes Yonca Silajı, which the other session left alone, and Yonca Taze, whose FIATI
    // the other session also changed; only Yonca Taze is asked about.
    const QStringList meeting{"Yonca Silajı: FIATI 3", "Yonca Taze: FIATI 1.9"};
    const QStringList met{"Yonca Taze: FIATI"};
    QTest::newRow("one cell changed in both, written over")
        << walk << meeting << met << Answer::WriteOver
        << QStringList{"Yonca Kuru Otu: FIATI 5.000", "Yonca Taze: FIATI 1.900", "Yonca Silajı: FIATI 3.000"}
        << false;
    // Discarding ours drops only the cell that met: our Yonca Silajı price is still written, so
    // some of our changes are kept.
    QTest::newRow("one cell changed in both, mine discarded")
        << walk << meeting << met << Answer::DiscardMine << walkSaved + QStringList{"Yonca Silajı: FIATI 3.000"}
        << false;
    // On Cancel no second save is made, so the file stays as the other session left it.
    QTest::newRow("one cell changed in both, cancelled") << walk << meeting << met << Answer::Cancel << walkSaved
                                                         << false;
    QTest::newRow("two cells of one feedstuff")
        << QStringList{"Yonca Taze: FIATI 1.7"} << QStringList{"Yonca Taze: HP 200"} << QStringList()
        << Answer::NotAsked << QStringList{"Yonca Taze: FIATI 1.700, HP 200.0000"} << false;
    // "1,7" with a comma is stored as 1.700, the same value as theirs, so nothing meets.
    QTest::newRow("the same value typed in both")
        << QStringList{"Yonca Taze: FIATI 1.7"} << QStringList{"Yonca Taze: FIATI 1,7"} << QStringList()
        << Answer::NotAsked << QStringList{"Yonca Taze: FIATI 1.700"} << false;

    const QStringList changedThere{"Yonca Taze: FIATI 1.7"};
    const QStringList deletedHere{"-Yonca Taze", "Arpa: HP 125"};
    const QStringList deletedHereMet{"Yonca Taze: deleted here"};
    QTest::newRow("deleted here, changed there, written over")
        << changedThere << deletedHere << deletedHereMet << Answer::WriteOver
        << QStringList{"-Yonca Taze", "Arpa: HP 125.0000"} << false;
    QTest::newRow("deleted here, changed there, mine discarded")
        << changedThere << deletedHere << deletedHereMet << Answer::DiscardMine
        << QStringList{"Yonca Taze: FIATI 1.700", "Arpa: HP 125.0000"} << false;
    // Our only change was the deletion, so discarding it keeps none of ours.
    QTest::newRow("only deleted here, changed there, mine discarded")
        << changedThere << QStringList{"-Yonca Taze"} << deletedHereMet << Answer::DiscardMine
        << QStringList{"Yonca Taze: FIATI 1.700"} << true;
    QTest::newRow("deleted here, changed there, cancelled")
        << changedThere << deletedHere << deletedHereMet << Answer::Cancel
        << QStringList{"Yonca Taze: FIATI 1.700"} << false;

    const QStringList deletedThere{"-Yonca Taze"};
    const QStringList deletedThereMet{"Yonca Taze: deleted there"};
    QTest::newRow("deleted there, changed here, written over")
        << deletedThere << QStringList{"Yonca Taze: HP 200"} << deletedThereMet << Answer::WriteOver
        << QStringList{"Yonca Taze: HP 200.0000"} << false;
    QTest::newRow("deleted there, changed here, mine discarded")
        << deletedThere << QStringList{"Yonca Taze: HP 200"} << deletedThereMet << Answer::DiscardMine
        << deletedThere << true;
    QTest::newRow("deleted there, changed here, cancelled")
        << deletedThere << QStringList{"Yonca Taze: HP 200"} << deletedThereMet << Answer::Cancel << deletedThere
        << false;
    QTest::newRow("deleted there, left here")
        << deletedThere << QStringList{"Yonca Silajı: FIATI 3"} << QStringList() << Answer::NotAsked
        << QStringList{"-Yonca Taze", "Yonca Silajı: FIATI 3.000"} << false;
    QTest::newRow("deleted in both") << deletedThere << deletedThere << QStringList() << Answer::NotAsked
                                     << deletedThere << false;

    QTest::newRow("appended here, deleted there")
        << QStringList{"-Yonca Silajı"} << QStringList{"+Yulaf: FIATI 4, HP 110"} << QStringList()
        << Answer::NotAsked << QStringList{"-Yonca Silajı", "+Yulaf: FIATI 4.000, HP 110.0000"} << false;
    QTest::newRow("appended here, changed there")
        << changedThere << QStringList{"+Yulaf: FIATI 4"} << QStringList() << Answer::NotAsked
        << QStringList{"Yonca Taze: FIATI 1.700", "+Yulaf: FIATI 4.000"} << false;
    // Both appended feedstuffs are kept, the other session's first, as it saved first.
    QTest::newRow("appended in both")
        << QStringList{"+Çavdar: FIATI 4.2"} << QStringList{"+Yulaf: FIATI 4"} << QStringList() << Answer::NotAsked
        << QStringList{"+Çavdar: FIATI 4.200", "+Yulaf: FIATI 4.000"} << false;
    // Both sessions append a Yulaf with differing prices. KMO from ours and HP from theirs merge
    // into one record, and only FIATI is asked about.
    const QStringList yulafThere{"+Yulaf: FIATI 4, HP 100"};
    const QStringList yulafHere{"+Yulaf: FIATI 4.5, KMO 89"};
    QTest::newRow("one feedstuff appended in both, written over")
        << yulafThere << yulafHere << QStringList{"Yulaf: FIATI"} << Answer::WriteOver
        << QStringList{"+Yulaf: FIATI 4.500, KMO 89.0000, HP 100.0000"} << false;
    QTest::newRow("one feedstuff appended in both, mine discarded")
        << yulafThere << yulafHere << QStringList{"Yulaf: FIATI"} << Answer::DiscardMine
        << QStringList{"+Yulaf: FIATI 4.000, KMO 89.0000, HP 100.0000"} << false;

    // Our cell change follows the record under the name the other session gave it.
    QTest::newRow("renamed there, changed here")
        << QStringList{"Yonca Taze>Taze Yonca"} << QStringList{"Yonca Taze: HP 200"} << QStringList()
        << Answer::NotAsked << QStringList{"Yonca Taze>Taze Yonca", "Taze Yonca: HP 200.0000"} << false;
    QTest::newRow("renamed here, changed there")
        << changedThere << QStringList{"Yonca Taze>Taze Yonca"} << QStringList() << Answer::NotAsked
        << QStringList{"Yonca Taze>Taze Yonca", "Taze Yonca: FIATI 1.700"} << false;
    // The conflict is reported under our new name, on the name column YM_ADI.
    QTest::newRow("renamed in both, written over")
        << QStringList{"Yonca Taze>Taze Yonca"} << QStringList{"Yonca Taze>Yeşil Yonca"}
        << QStringList{"Yeşil Yonca: YM_ADI"} << Answer::WriteOver << QStringList{"Yonca Taze>Yeşil Yonca"}
        << false;

    // Once the first Arpa is deleted, our "Arpa#2" is the only Arpa left in the file, so the
    // expected change is written on "Arpa".
    QTest::newRow("the first of two of a name deleted there, the second changed here")
        << QStringList{"-Arpa"} << QStringList{"Arpa#2: FIATI 6"} << QStringList() << Answer::NotAsked
        << QStringList{"-Arpa", "Arpa: FIATI 6.000"} << false;
    QTest::newRow("two of a name, each changed in one session")
        << QStringList{"Arpa#2: HP 130"} << QStringList{"Arpa: HP 125"} << QStringList() << Answer::NotAsked
        << QStringList{"Arpa: HP 125.0000", "Arpa#2: HP 130.0000"} << false;

    QTest::newRow("units of two columns")
        << QStringList{"BIRIM: HP g/kg"} << QStringList{"BIRIM: KMO %KM", "Arpa: HP 125"} << QStringList()
        << Answer::NotAsked << QStringList{"BIRIM: HP g/kg, KMO %KM", "Arpa: HP 125.0000"} << false;
    // "g/kg" and "G/KG" are taken as different values, so the unit typed in both is asked about.
    QTest::newRow("one unit typed in both, written over")
        << QStringList{"BIRIM: HP g/kg"} << QStringList{"BIRIM: HP G/KG"} << QStringList{"BIRIM: HP"}
        << Answer::WriteOver << QStringList{"BIRIM: HP G/KG"} << false;

    // The other session adds YENI through the column dialog, then fills it in a copy reread from
    // the file. Our copy was read before YENI existed, yet saves without a question.
    QTest::newRow("a column added and filled there")
        << QStringList{"+column YENI", "Arpa: YENI 3"} << QStringList{"Yonca Taze: FIATI 1.9", "+Yulaf: FIATI 4"}
        << QStringList() << Answer::NotAsked
        << QStringList{"+column YENI", "Arpa: YENI 3.0000", "Yonca Taze: FIATI 1.900", "+Yulaf: FIATI 4.000"}
        << false;
    const QStringList columnDeleted{"-column EKBM"};
    QTest::newRow("a column deleted there, left here")
        << columnDeleted << QStringList{"Yonca Taze: FIATI 1.9"} << QStringList() << Answer::NotAsked
        << QStringList{"-column EKBM", "Yonca Taze: FIATI 1.900"} << false;
    // Writing over keeps EKBM: "after" holds no column deletion, so the file ends with EKBM, its
    // former cells and our value.
    QTest::newRow("a column deleted there, changed here, written over")
        << columnDeleted << QStringList{"Yonca Taze: EKBM 2"} << QStringList{"EKBM column: deleted there"}
        << Answer::WriteOver << QStringList{"Yonca Taze: EKBM 2.0000"} << false;
    QTest::newRow("a column deleted there, changed here, mine discarded")
        << columnDeleted << QStringList{"Yonca Taze: EKBM 2"} << QStringList{"EKBM column: deleted there"}
        << Answer::DiscardMine << columnDeleted << true;

    // HP doubled by ours in every feedstuff but the first Arpa, which is listed separately below
    // because the other session typed 130 there. 248.0000 is twice the value the fixture stored.
    const QStringList doubled{"Yonca Kuru Otu: HP 340.0000", "Yonca Taze: HP 380.0000", "Yonca Silajı: HP 360.0000",
                              "Arpa#2: HP 240.0000"};
    QTest::newRow("column arithmetic here, one cell typed there, written over")
        << QStringList{"Arpa: HP 130"} << QStringList{"HP*2"} << QStringList{"Arpa: HP"} << Answer::WriteOver
        << doubled + QStringList{"Arpa: HP 248.0000"} << false;
    QTest::newRow("column arithmetic here, one cell typed there, mine discarded")
        << QStringList{"Arpa: HP 130"} << QStringList{"HP*2"} << QStringList{"Arpa: HP"} << Answer::DiscardMine
        << doubled + QStringList{"Arpa: HP 130.0000"} << false;
    // The feedstuff the other session appended keeps HP 100: our arithmetic applies only to the
    // records our copy held.
    QTest::newRow("column arithmetic here, a feedstuff appended there")
        << QStringList{"+Yulaf: HP 100"} << QStringList{"HP*2"} << QStringList() << Answer::NotAsked
        << doubled + QStringList{"Arpa: HP 248.0000", "+Yulaf: HP 100.0000"} << false;
  }

  void twoSessionsOnOneMatrix()
  {
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, mine);
    QFETCH(QStringList, met);
    QFETCH(Answer, answer);
    QFETCH(QStringList, after);
    QFETCH(bool, noneOfMine);
    // Overwrites what init wrote with the sessions' layout, which has the extra EKBM column.
    QVERIFY(DbfTable::writeTable(path(), sessionFields(), sessionRecords()));

    // Ours is read before any of the other session's saves, so every later save by the other
    // session is a change on disk for it.
    ReferenceMatrixCopy ours;
    QVERIFY(ours.open(path()));

    // The other session.
    auto other = std::make_unique<ReferenceMatrixCopy>();
    QVERIFY(other->open(path()));
    // A copy is saved only when it changed. It is then replaced by a new copy read from the file,
    // as when the window is closed and opened again.
    auto saveOther = [&] {
      if (other->changed())
        QCOMPARE(other->save(), ReferenceMatrixCopy::SaveOutcome::Saved);
      other = std::make_unique<ReferenceMatrixCopy>();
      QVERIFY(other->open(path()));
    };
    for (const QString &change : std::as_const(theirs)) {
      if (change == QLatin1String("save")) {
        saveOther();
      } else if (change.contains(QStringLiteral("column "))) {
        saveOther();
        ScriptedInteraction ui;
        ui.yesNoAnswers.enqueue(true);
        refmaint::ColumnEditor editor(path());
        QVERIFY(editor.load());
        const bool add = change.startsWith(QLatin1Char('+'));
        const QString name = change.mid(8);
        QCOMPARE(editor.PBTAMAM(add ? refmaint::ColumnOperation::Append : refmaint::ColumnOperation::Delete,
                                add ? name : QString(), add ? 0 : int(editor.names().indexOf(name)) + 1, ui),
                 refmaint::ColumnEditor::Result::Close);
        QVERIFY2(ui.texts(QStringLiteral("information")).isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(other->open(path()));
      } else {
        const QString failed = step(*other, change);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
      }
    }
    // Saves the other session's last steps; theirsOnDisk is the file as ours will find it.
    saveOther();
    const QByteArray theirsOnDisk = bytesOf(path());

    // Ours, saved last.
    for (const QString &change : std::as_const(mine)) {
      const QString failed = step(ours, change);
      QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    using Outcome = ReferenceMatrixCopy::SaveOutcome;
    QString error;
    // The first save is made without an answer: with no meeting point it must save, otherwise it
    // must stop with the conflicts listed in `met`.
    Outcome outcome = ours.save(&error);
    if (met.isEmpty()) {
      QVERIFY2(outcome == Outcome::Saved, qPrintable(error + shownConflicts(ours.conflicts()).join('|')));
    } else {
      QCOMPARE(outcome, Outcome::ChangedOnDisk);
      QCOMPARE(shownConflicts(ours.conflicts()), met);
      QVERIFY(!ours.changedSinceQuestion());
      // Until an answer is given, the file must stay byte for byte as the other session left it.
      QCOMPARE(bytesOf(path()), theirsOnDisk);  // nothing written before the answer
      if (answer == Answer::Cancel) {
        QVERIFY(ours.changed());
      } else {
        // The second save carries the answer; keptNoneOfMine and discarded() report what the
        // answer dropped.
        outcome = ours.save(&error, answer == Answer::WriteOver ? ReferenceMatrixCopy::ChangedOnDisk::WriteOver
                                                                : ReferenceMatrixCopy::ChangedOnDisk::DiscardMine);
        QVERIFY2(outcome == Outcome::Saved, qPrintable(error));
        QCOMPARE(ours.keptNoneOfMine(), noneOfMine);
        QCOMPARE(ours.discarded().isEmpty(), answer != Answer::DiscardMine);
      }
    }

    QStringList columns;
    for (const DbfField &f : sessionFields())
      columns.append(f.name);
    QList<QStringList> records;
    for (const DbfRecord &r : sessionRecords())
      records.append(r.values);
    // The expected file is the sessions' starting matrix with the "after" changes applied, read
    // back with the independent reader.
    Shown expected = Shown::of(columns, records);
    for (const QString &change : std::as_const(after))
      QVERIFY2(expected.apply(change), qPrintable(change));
    const IndependentTable file = readWithDbfread(path());
    QVERIFY2(file.ok, qPrintable(file.error));
    QCOMPARE(Shown::of(file.fieldNames, file.records).lines(), expected.lines());
    if (outcome == Outcome::Saved) {
      // The copy holds what it wrote: saved again, it asks nothing and
      // writes the same.
      QVERIFY(!ours.changed());
      const QByteArray saved = bytesOf(path());
      // markChanged forces a real save; the bytes must match what was just written.
      ours.markChanged();
      QCOMPARE(ours.save(), Outcome::Saved);
      QCOMPARE(bytesOf(path()), saved);
    }
  }

  void bothChangesKept_data()
  {
    QTest::addColumn<bool>("window");  // the window's save; else a column added
    QTest::newRow("column added in both sessions") << false;
    QTest::newRow("window saved while a column is added") << true;
  }

  void bothChangesKept()
  {
    QFETCH(bool, window);
    ScriptedInteraction ui;
    // This session's change, made before the other session reads the file.
    ReferenceMatrixCopy copy;
    QVERIFY(copy.open(path()));
    // The copy numbers records and columns from 1, so (2, 4) is the first feedstuff's HP.
    // ReferenceMatrix::value numbers from 0 with the units record first, so the check below reads
    // the same cell as (1, 3).
    QCOMPARE(copy.ENDEDIT(2, 4, QStringLiteral("130"), ui), ReferenceMatrixCopy::EditOutcome::Stored);
    refmaint::ColumnEditor editor(path());
    QVERIFY(editor.load());

    QProcess other;
    // Runs this same test program in its "--session" mode, which main hands to otherSession; the
    // child adds the column DIGERI.
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--session"), path(), QStringLiteral("DIGERI")});
    QVERIFY(other.waitForStarted());
    // The child says "read" only from inside its writer, so past this line it sits between its
    // read and its write.
    QVERIFY(other.waitForReadyRead(20000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("read"));

    // Ours is saved now, while the other session is between its read and
    // its write; a save that does not wait for it is done at once.
    std::atomic<bool> done{false};
    ReferenceMatrixCopy::SaveOutcome outcome = ReferenceMatrixCopy::SaveOutcome::Failed;
    ScriptedInteraction mineUi;
    // Our save runs on its own thread because it may block while the child waits. The main thread
    // waits up to 50 × 10 ms = 500 ms for it to finish, then releases the child.
    std::thread mine([&] {
      if (window)
        outcome = copy.save();
      else
        editor.PBTAMAM(refmaint::ColumnOperation::Append, QStringLiteral("BENIM"), 0, mineUi);
      done = true;
    });
    for (int i = 0; i < 50 && !done; ++i)
      QThread::msleep(10);
    // Any line ends the child's fgets.
    other.write("go\n");
    QVERIFY(other.waitForFinished(20000));
    // Joined only after the child has finished, since our save may have been waiting for the
    // child's write.
    mine.join();
    QCOMPARE(other.exitCode(), 0);

    ReferenceMatrix m;
    QVERIFY(refmatrix::read(path(), &m));
    // Both cases must end with the child's column in the file.
    QVERIFY(m.fieldNames().contains(QStringLiteral("DIGERI")));
    if (window) {
      // The column and our cell stand side by side: nothing to ask.
      QCOMPARE(outcome, ReferenceMatrixCopy::SaveOutcome::Saved);
      QCOMPARE(m.value(1, 3), cell("130.0000"));
      QCOMPARE(m.fieldNames().last(), QStringLiteral("DIGERI"));
    } else {
      QVERIFY(mineUi.texts(QStringLiteral("information")).isEmpty());
      // Our column dialog showed no message, and both added columns are in the file.
      QVERIFY(m.fieldNames().contains(QStringLiteral("BENIM")));
    }
  }
};

int main(int argc, char **argv)
{
  // With exactly "--session <path> <column>", this process is the other session and runs no tests.
  if (argc == 4 && std::strcmp(argv[1], "--session") == 0) {
    QCoreApplication app(argc, argv);
    // Its exit code becomes the process's exit code, checked by bothChangesKept.
    return otherSession(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  QCoreApplication app(argc, argv);
  TstReferenceSessions test;
  // Sets the source directory that QFINDTESTDATA searches.
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_referencesessions.moc"
