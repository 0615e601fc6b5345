/*
 * Keeps an in-memory copy of a reference matrix table for the maintenance window and drives its
 * commands. open() reads the file into field and record lists, takes a snapshot of the file
 * (m_disk) and records in m_origin which disk record each row came from. Edits, appends, removals,
 * column arithmetic and nutrient linking change only these lists and raise m_changed. save()
 * rereads the file under its save lock, compares it with the snapshot and, when another session
 * saved meanwhile, merges both sides. Where the two sides conflict, save() answers ChangedOnDisk
 * and expects to be called again with the user's answer. The refmaint functions build the messages
 * and run the column-arithmetic and linking dialogs through Interaction.
 */
#include "referencematrixcopy.h"
#include "editing/entrytable.h"
#include "editing/referencematrix.h"
#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "platform/rtext.h"
#include "problem/numbertext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vz {

namespace {

// True for an empty string and for one of spaces only.
bool blank(const QString &s) { return s.trimmed().isEmpty(); }

} // namespace

bool ReferenceMatrixCopy::open(const QString &path, QString *error, Interaction *ui)
{
  ReferenceMatrix m;
  m_openError.clear();
  // Reset before reading so a previous open's choice does not carry over; readAsking() may set it
  // again when the user accepts a half-written file.
  m_asItIs = false;
  // With `ui` the user can be asked about a half-written file; without it the plain read is used.
  // On failure the fields and records of any earlier open are left as they were.
  if (ui ? !refmatrix::readAsking(path, &m, &m_openError, *ui, &m_asItIs) : !refmatrix::read(path, &m, &m_openError)) {
    if (error)
      *error = m_openError;
    return false;
  }
  m_path = path;
  m_fields = m.fields();
  m_records = m.records();
  // What the file holds now, before anything is added to the copy.
  m_disk = m;
  // Identity mapping: row r of the copy came from disk record r. save() hands it to the merge to
  // pair rows with the file's records.
  m_origin.clear();
  for (int r = 0; r < m_records.size(); ++r)
    m_origin.append(r);
  // A table without records still needs its units record first: without it
  // the first feedstuff typed in would stand where "BIRIM" belongs and be
  // renamed to it. It reaches the file with the first save.
  if (m_records.isEmpty() && !m_fields.isEmpty()) {
    // Every cell of the new units record is spaces at its field's width, except the first, which
    // holds UnitsName padded to the first field's length.
    QStringList units;
    for (const DbfField &f : std::as_const(m_fields))
      units.append(QString(f.length, QLatin1Char(' ')));
    units[0] = rt::PadR(QString::fromLatin1(refmatrix::UnitsName), m_fields.at(0).length);
    m_records.append(units);
    m_origin.append(0);  // the units record is matched by its place
  }
  m_open = true;
  // Left false even when a units record was just added.
  m_changed = false;
  return true;
}

QStringList ReferenceMatrixCopy::fieldNames() const
{
  QStringList out;
  for (const DbfField &f : m_fields)
    out.append(f.name);
  return out;
}

bool ReferenceMatrixCopy::valid(int record, int field) const
{
  // Both positions are 1-based, so (1,1) is the units record's name cell.
  return record >= 1 && record <= recordCount() && field >= 1 && field <= fieldCount();
}

QString ReferenceMatrixCopy::cell(int record, int field) const
{
  // value() yields an empty string if a record holds fewer cells than the field list.
  return valid(record, field) ? m_records.at(record - 1).value(field - 1) : QString();
}

QString ReferenceMatrixCopy::feedName(int record) const
{
  // For example, record 5 with a blank name is named "5. kayıt".
  const QString name = rt::AllTrim(cell(record, 1));
  // A record appended and never named is known by its place.
  return name.isEmpty() ? QStringLiteral("%1. kayıt").arg(record) : name;
}

int ReferenceMatrixCopy::fieldPosition(const QString &name) const
{
  // Exact, case-sensitive comparison; the first field with that name wins.
  for (int i = 0; i < fieldCount(); ++i)
    if (m_fields.at(i).name == name)
      return i + 1;
  return 0;
}

ReferenceMatrixCopy::EditOutcome ReferenceMatrixCopy::ENDEDIT(int record, int field, const QString &typed,
                                                              Interaction &ui)
{
  if (!valid(record, field))
    return EditOutcome::Refused;
  // The field's width, used both to refuse over-long names and to pad whatever is stored.
  const int width = m_fields.at(field - 1).length;
  auto refuse = [&ui](const QString &text) {
    ui.warning(text);
    return EditOutcome::Refused;
  };
  QString v = typed;
  // The units record's name cell always becomes UnitsName, whatever was typed.
  if (record == 1 && field == 1) {
    v = QString::fromLatin1(refmatrix::UnitsName);
  } else if (blank(v)) {
    v.clear();
  } else if (record >= 2 && field >= 2) {
    // Text that is no number, or too wide for the cell, is refused rather
    // than turned into another number.
    const int decimals = cellDecimals(field);
    const QString why = numberInputRefusal(typed, decimals, m_fields.at(field - 1).name);
    if (!why.isEmpty())
      return refuse(why);
    v = SDAYA(typed, decimals);
  } else {
    if (rt::RTrim(v).size() > width)
      return refuse(EntryTable::nameTooLongText(width));
    if (!cp1254::canEncode(v))
      return refuse(QStringLiteral("Bu karakterler dosyaya yazılamaz!"));
  }
  v = rt::PadR(v, width);
  QString &stored = m_records[record - 1][field - 1];
  // Only a real difference raises m_changed, so confirming a cell unchanged leaves the copy
  // unchanged.
  if (stored != v) {
    stored = v;
    m_changed = true;
  }
  return EditOutcome::Stored;
}

int ReferenceMatrixCopy::APPEND()
{
  QStringList blankRecord;
  for (const DbfField &f : m_fields)
    blankRecord.append(QString(f.length, QLatin1Char(' ')));
  m_records.append(blankRecord);
  // -1 marks the row as new, with no disk record behind it, for the merge.
  m_origin.append(-1);
  m_changed = true;
  return recordCount();
}

bool ReferenceMatrixCopy::removeRecord(int record)
{
  // Record 1 is refused, so the units record always stays first.
  if (record <= 1 || record > recordCount())
    return false;
  m_records.removeAt(record - 1);
  // m_origin is kept parallel to m_records, one entry per row.
  m_origin.removeAt(record - 1);
  m_changed = true;
  return true;
}

ReferenceMatrixCopy::SaveOutcome ReferenceMatrixCopy::save(QString *error, ChangedOnDisk answer)
{
  // Field lists match only with the same count and the same name, type and length at each
  // position.
  auto sameFields = [](const QList<DbfField> &a, const QList<DbfField> &b) {
    if (a.size() != b.size())
      return false;
    for (qsizetype i = 0; i < a.size(); ++i)
      if (a.at(i).name != b.at(i).name || a.at(i).type != b.at(i).type || a.at(i).length != b.at(i).length)
        return false;
    return true;
  };
  // These results describe only this call, so each one is cleared first.
  m_conflicts.clear();
  m_discarded.clear();
  m_fileGone = false;
  m_changedSinceQuestion = false;
  m_keptNoneOfMine = false;
  const bool answered = answer != ChangedOnDisk::Ask;
  // A question is outstanding when an earlier save recorded either the disk content it showed or a
  // missing file.
  const bool askedBefore = m_askedAbout.has_value() || m_askedWhileGone;
  SaveOutcome outcome = SaveOutcome::Failed;
  // The merge works on these local lists; the copy's own lists change only after a successful
  // write.
  QList<DbfField> written = m_fields;
  QList<QStringList> records = m_records;
  bool wroteNothing = false;
  DbfTable::withSaveLock(m_path, [&](const SaveLock &held) {
    ReferenceMatrix disk;
    QString why;
    const bool exists = QFileInfo::exists(m_path);
    // A read failure is fatal only while the file exists. A missing file leaves `disk` empty and
    // is handled below.
    if (!refmatrix::read(m_path, &disk, &why,
                         m_asItIs ? DbfTable::HalfWritten::AsItIs : DbfTable::HalfWritten::Refused)
        && exists) {
      if (error)
        *error = why;
      return false;
    }
    // True when the file on disk still matches a given snapshot in both fields and records.
    auto same = [&](const ReferenceMatrix &seen) {
      return exists && sameFields(disk.fields(), seen.fields()) && disk.sameRecords(seen);
    };
    auto write = [&] {
      QList<DbfRecord> out;
      out.reserve(records.size());
      for (const QStringList &r : std::as_const(records))
        out.append(DbfRecord{false, r});
      if (!DbfTable::writeTable(m_path, written, out, error, &held))
        return false;
      outcome = SaveOutcome::Saved;
      return true;
    };
    // A missing file is never recreated without asking first.
    if (!exists) {
      // Gone since the copy was read: written anew, or not at all, only on
      // the user's word about a file that was gone when asked.
      if (answered && m_askedWhileGone) {
        if (answer == ChangedOnDisk::WriteOver)
          return write();
        // Any answer other than WriteOver writes nothing, yet counts as Saved. wroteNothing keeps
        // the snapshot below from being rebuilt.
        wroteNothing = true;
        m_fileGone = true;
        m_keptNoneOfMine = true;
        outcome = SaveOutcome::Saved;
        return true;
      }
      // Raised when an answer was given to an earlier question but the file has changed state
      // since, for example it existed then and is gone now.
      m_changedSinceQuestion = answered && askedBefore;
      m_fileGone = true;
      m_askedAbout.reset();
      m_askedWhileGone = true;
      outcome = SaveOutcome::ChangedOnDisk;
      return false;
    }
    // The file is unchanged since it was read or last saved, so the copy is written as it is,
    // without a merge.
    if (same(m_disk))
      return write();
    // Another session saved since the copy was read.
    const bool theirsWin = answer == ChangedOnDisk::DiscardMine;
    MatrixMerge merge = mergeReferenceMatrix(m_disk, m_fields, m_records, m_origin, disk, theirsWin);
    if (!merge.conflicts.isEmpty()) {
      // The answer applies only to the file as the question showed it. If another session saved
      // after the question, disk differs from m_askedAbout and the question is asked again.
      const bool answerHolds = answered && m_askedAbout && same(*m_askedAbout);
      if (!answerHolds) {
        m_changedSinceQuestion = answered && askedBefore;
        m_conflicts = merge.conflicts;
        // Remembered so the next call can tell whether its answer still fits this disk content.
        m_askedAbout = disk;
        m_askedWhileGone = false;
        outcome = SaveOutcome::ChangedOnDisk;
        return false;
      }
      if (theirsWin) {
        m_discarded = merge.conflicts;
        m_keptNoneOfMine = !merge.keptMine;
      }
    }
    // Without conflicts the merged result is written whatever the answer was.
    written = merge.fields;
    records = std::move(merge.records);
    return write();
  }, error);
  if (outcome == SaveOutcome::Saved) {
    m_askedAbout.reset();
    m_askedWhileGone = false;
    if (!wroteNothing) {
      // As the file now stores them, for the next save's check.
      m_disk = ReferenceMatrix::fromRecords(written, records);
      m_fields = written;
      m_records = m_disk.records();
      m_origin.clear();
      for (int r = 0; r < m_records.size(); ++r)
        m_origin.append(r);
    }
    // Lowered also after a DiscardMine on a missing file, where nothing was written.
    m_changed = false;
  }
  return outcome;
}

std::optional<double> ReferenceMatrixCopy::MPRODUCT(const QString &op, double a, double b)
{
  // Only the four one-character operators are known. Callers keep a zero divisor from reaching
  // "/".
  if (op == QLatin1String("+"))
    return a + b;
  if (op == QLatin1String("-"))
    return a - b;
  if (op == QLatin1String("*"))
    return a * b;
  if (op == QLatin1String("/"))
    return a / b;
  return std::nullopt;
}

ReferenceMatrixCopy::MathResult ReferenceMatrixCopy::applyColumnMaths(int field, const ColumnOperation &op)
{
  MathResult result;
  // Field 1 holds names and is never computed; an empty operation does nothing.
  if (field < 2 || field > fieldCount() || op.isNothing())
    return result;
  const bool divide = op.op == QLatin1String("/");
  int operand = 0;
  double x = 0;
  // "A" takes the operand from another column named by op.value. An unknown name or the column
  // itself gives back an empty result: nothing changed, no refusal.
  if (op.type == QLatin1String("A")) {
    operand = fieldPosition(op.value);
    if (operand == 0 || operand == field)
      return result;
  } else {
    // Otherwise op.value is a number; a typed zero with "/" is reported before any cell is read.
    x = rt::Val(op.value);
    if (divide && x == 0.0) {
      result.divideByZero = true;
      return result;
    }
  }
  // Every result is computed before a cell is written, so a refusal leaves
  // the column as it was.
  QList<QPair<int, QString>> writes;
  for (int r = 2; r <= recordCount(); ++r) {
    const QString c = cell(r, field);
    // Blank cells stay blank and are not counted as skipped.
    if (blank(c))
      continue;
    // A column operand is read per record; a blank operand reads as zero and is then skipped under
    // "/".
    const double b = operand ? rt::Val(cell(r, operand)) : x;
    if (divide && b == 0.0) {
      ++result.skipped;
      continue;
    }
    const std::optional<double> value = MPRODUCT(op.op, rt::Val(c), b);
    // An unknown operator ends the command before anything is written.
    if (!value)
      return result;
    const ComputedNumber computed = computedNumber(*value, cellDecimals(field));
    // The first result the cell would refuse aborts the command. skipped is reset so the caller
    // shows only the refusal.
    if (computed.fault != NumberFault::None) {
      result.refusal = computedNumberRefusal(feedName(r), m_fields.at(field - 1).name, computed);
      result.skipped = 0;
      return result;
    }
    writes.append({r, computed.text});
  }
  const int width = m_fields.at(field - 1).length;
  for (const auto &w : std::as_const(writes))
    m_records[w.first - 1][field - 1] = rt::PadR(w.second, width);
  // Raised even when every cell was blank or skipped and `writes` is empty.
  m_changed = true;
  result.changed = true;
  return result;
}

ReferenceMatrixCopy::LinkOutcome ReferenceMatrixCopy::linkNutrients(int record, int macroField,
                                                                    const QString &newValue,
                                                                    const QList<int> &linked, QString *refusal)
{
  // A blank macro cell, or a record or field outside the table, reads as zero here and ends in
  // ZeroMacro.
  const double old = rt::Val(cell(record, macroField));
  if (old == 0.0)
    return LinkOutcome::ZeroMacro;
  auto refuse = [&](const QString &why) {
    if (refusal)
      *refusal = why;
    return LinkOutcome::Refused;
  };
  // The new value as it was typed: a sign the value dialog kept is refused
  // here, before it scales anything.
  const QString refusedNew =
      enteredNumberRefusal(feedName(record), m_fields.at(macroField - 1).name, newValue, cellDecimals(macroField));
  if (!refusedNew.isEmpty())
    return refuse(refusedNew);
  const double n = rt::Val(newValue);
  QList<QPair<int, QString>> writes;
  QList<int> fields = linked;
  // Sorted so results are checked in field order, and a refusal names the lowest failing field.
  std::sort(fields.begin(), fields.end());
  for (int f : std::as_const(fields)) {
    const QString c = cell(record, f);
    // Fields 1 and 2 (name and price) are skipped, as are the macro field itself and blank cells.
    if (f < 3 || f == macroField || blank(c))
      continue;
    // Scaled by new/old: with an old macro of 20 and a new one of 25, a linked 8 becomes 8 / 20 *
    // 25 = 10.
    const ComputedNumber computed = computedNumber(rt::Val(c) / old * n, cellDecimals(f));
    if (computed.fault != NumberFault::None)
      return refuse(computedNumberRefusal(feedName(record), m_fields.at(f - 1).name, computed));
    writes.append({f, computed.text});
  }
  for (const auto &w : std::as_const(writes))
    m_records[record - 1][w.first - 1] = rt::PadR(w.second, m_fields.at(w.first - 1).length);
  // The macro cell keeps the new value as it was typed, only padded to width.
  m_records[record - 1][macroField - 1] = rt::PadR(newValue, m_fields.at(macroField - 1).length);
  m_changed = true;
  return LinkOutcome::Changed;
}

namespace refmaint {

QString openFailedText(const QString &path, const QString &why)
{
  // The reason names no file; the matrix is named by its path, as a problem
  // file's refusal names its own.
  return withReason(QStringLiteral("Referans matris dosyası açma hatası!"),
                    why.isEmpty() ? QDir::toNativeSeparators(path) : QDir::toNativeSeparators(path) + u'\n' + why);
}

QString zeroDivisorText()
{
  return QStringLiteral("Sıfıra bölme yapılamaz!\n\nHiçbir değer değiştirilmedi.");
}

QString skippedCellsText(int count)
{
  return QStringLiteral("Böleni sıfır ya da boş olan %1 hücre değiştirilmedi.").arg(count);
}

QString saveFailedText(const QString &path, const QString &why)
{
  return withReason(QStringLiteral("Referans matris dosyası kaydedilemedi!"),
                    QDir::toNativeSeparators(path) + QStringLiteral(" dosyasına kaydedilemedi: ") + why);
}

namespace {

// The places the question names, one a line; a column arithmetic meeting
// another session's edits may meet it in every feedstuff, which no box shows.
QString conflictLines(const QList<MatrixConflict> &conflicts)
{
  // At most 12 conflicts are listed; with 15, the last line reads "ve 3 yer daha".
  constexpr int Shown = 12;
  QString out;
  for (qsizetype i = 0; i < conflicts.size() && i < Shown; ++i) {
    const MatrixConflict &c = conflicts.at(i);
    out += QStringLiteral("- ");
    switch (c.kind) {
    case MatrixConflict::Kind::Cells:
      out += c.where + (c.units ? QStringLiteral(" (birim kaydı)") : QString()) + QStringLiteral(": ")
             + c.fields.join(QStringLiteral(", "));
      break;
    case MatrixConflict::Kind::RemovedHere:
      out += c.where + QStringLiteral(": bu pencerede silindi, öteki oturumda değiştirildi");
      break;
    case MatrixConflict::Kind::RemovedThere:
      out += c.where + QStringLiteral(": öteki oturumda silindi, bu pencerede değiştirildi");
      break;
    case MatrixConflict::Kind::ColumnRemoved:
      out += c.where + QStringLiteral(" kolonu: öteki oturumda silindi, bu pencerede değerleri değiştirildi");
      break;
    }
    out += QLatin1Char('\n');
  }
  if (conflicts.size() > Shown)
    out += QStringLiteral("- ve %1 yer daha\n").arg(conflicts.size() - Shown);
  return out;
}

// Names each place once, in first-seen order; a removed column carries " kolonu" after its name.
QString placeNames(const QList<MatrixConflict> &conflicts)
{
  QStringList names;
  for (const MatrixConflict &c : conflicts) {
    const QString name = c.kind == MatrixConflict::Kind::ColumnRemoved ? c.where + QStringLiteral(" kolonu") : c.where;
    if (!names.contains(name))
      names.append(name);
  }
  return names.join(QStringLiteral(", "));
}

} // namespace

QString changedOnDiskText(const ReferenceMatrixCopy &copy)
{
  QString text;
  // This prefix appears only when the question is being asked again.
  if (copy.changedSinceQuestion())
    text = QStringLiteral("Siz yanıtlarken dosya başka bir oturumda yeniden kaydedildi; yanıtınız yeniden "
                          "soruluyor.\n\n");
  // A missing file has no conflict list, so its own three-answer text is used.
  if (copy.fileWasGone())
    return text + copy.path()
           + QStringLiteral(" Dosyası siz okuduktan sonra başka bir oturumda silinmiş ya da taşınmış.\n\n"
                            "Üzerine Yaz: Dosya bu penceredeki içerikle yeniden yazılsın.\n"
                            "Benimkileri At: Dosya yazılmasın; sizin değişiklikleriniz atılır.\n"
                            "İptal: Hiçbir şey yazılmasın; değişiklikleriniz pencerede kalsın.");
  return text + copy.path()
         + QStringLiteral(" Dosyasında siz okuduktan sonra başka bir oturumda kaydedilen değişiklikler sizinkilerle "
                          "şu yerlerde karşılaşıyor:\n")
         + conflictLines(copy.conflicts())
         + QStringLiteral("\nÜzerine Yaz: Bu yerlere sizin değişiklikleriniz yazılsın; öteki oturumun buradaki "
                          "değişiklikleri silinir.\n"
                          "Benimkileri At: Bu yerler dosyadaki gibi alınsın; sizin buradaki değişiklikleriniz "
                          "atılır.\n"
                          "İptal: Hiçbir şey yazılmasın; değişiklikleriniz pencerede kalsın.\n\n"
                          "Başka yerlerdeki değişiklikler, sizinkiler de öteki oturumunkiler de, iki yanıtta da "
                          "dosyaya yazılır.");
}

QString discardedText(const ReferenceMatrixCopy &copy)
{
  // Checked in this order: nothing written to a missing file, then the file's content taken as a
  // whole, then a list of the places taken.
  if (copy.keptNoneOfMine() && copy.fileWasGone())
    return copy.path() + QStringLiteral(" dosyası yazılmadı; sizin değişiklikleriniz atıldı.");
  if (copy.keptNoneOfMine())
    return copy.path() + QStringLiteral(" dosyasındaki içerik alındı; sizin değişiklikleriniz atıldı.");
  if (copy.discarded().isEmpty())
    return QString();
  return copy.path() + QStringLiteral(" dosyasındaki içerik şu yerlerde alındı; sizin buradaki değişiklikleriniz "
                                      "atıldı: ")
         + placeNames(copy.discarded())
         + QStringLiteral(". Öteki değişiklikleriniz kaydedildi.");
}

bool COLMATHBM(ReferenceMatrixCopy &copy, int field, Interaction &ui)
{
  // Field 1 is the name column; a position past the table ends the command without a message.
  if (field <= 1) {
    ui.warning(QStringLiteral("Aritmetik için önce sayısal bir kolon seçiniz!"));
    return false;
  }
  if (field > copy.fieldCount())
    return false;
  const ColumnOperation op = ui.askColumnArithmetic(copy.fieldNames());
  if (op.isNothing())
    return false;
  // Only a typed number ("N") or another column ("A") goes on.
  if (op.type != QLatin1String("N") && op.type != QLatin1String("A"))
    return false;
  const QString f = copy.fields().at(field - 1).name;
  // Caught here with a status message; applyColumnMaths() would otherwise refuse it without saying
  // anything.
  if (op.type == QLatin1String("A") && op.value == f) {
    ui.statusMessage(QStringLiteral("Farklı bir besin maddesi seçilmedi..."));
    return false;
  }
  // For example, "(HP=HP*1.1)" when multiplying column HP by 1.1.
  const QString question = QStringLiteral("Seçili referans matrise (") + f + QLatin1Char('=') + f + op.op + op.value
                           + QStringLiteral(") işlemi uygulanacak\n\nYaptığınız işlemden emin misiniz?");
  if (!ui.askYesNoDefaultNo(question, QStringLiteral("Uyarı...")))
    return false;
  const ReferenceMatrixCopy::MathResult r = copy.applyColumnMaths(field, op);
  if (r.divideByZero) {
    ui.warning(zeroDivisorText());
    return false;
  }
  if (!r.refusal.isEmpty()) {
    ui.warning(r.refusal);
    return false;
  }
  // Skipped cells are reported, but the command still counts as a change when other cells were
  // written.
  if (r.skipped > 0)
    ui.information(skippedCellsText(r.skipped));
  return r.changed;
}

bool BMBAGLA(ReferenceMatrixCopy &copy, int record, Interaction &ui)
{
  if (record <= 1) {
    ui.warning(QStringLiteral("Bir yem maddesi seçilmedi..."));
    return false;
  }
  if (record > copy.recordCount())
    return false;
  QStringList names;
  QList<int> positions;  // field position of each name
  // Name and price are left out of the choice. `positions` holds the field position for each entry
  // of `names`.
  for (int i = 1; i <= copy.fieldCount(); ++i) {
    const QString n = copy.fields().at(i - 1).name;
    if (n == QLatin1String("YM_ADI") || n == QLatin1String("FIATI"))
      continue;
    names.append(n);
    positions.append(i);
  }
  const int chosen = ui.chooseOne(QStringLiteral("Makro Besin Maddesi Seçimi"), names);
  // chooseOne() answers a 1-based index into `names`; anything outside means no choice.
  if (chosen < 1 || chosen > names.size())
    return false;
  const QString m = names.at(chosen - 1);
  const int macroField = positions.at(chosen - 1);
  const QString old = copy.cell(record, macroField);
  if (blank(old)) {
    ui.warning(QStringLiteral("Seçilen makro besin maddesi boş!"));
    return false;
  }
  // Nothing can be scaled from a zero: said before any value is asked.
  if (rt::Val(old) == 0.0) {
    ui.warning(EntryTable::zeroMacroText());
    return false;
  }
  const QString prompt = rt::AllTrim(copy.cell(record, 1)) + QStringLiteral("->") + rt::AllTrim(m)
                         + QStringLiteral(" Değerini Giriniz:");
  const QString newValue = ui.askValue(prompt, old);
  // A blank entry, or the old value typed again, ends the command without a message.
  if (blank(newValue) || newValue == old)
    return false;
  // A value the cell refuses typed is refused before anything more is asked.
  const QString refused =
      enteredNumberRefusal(copy.feedName(record), m, newValue, ReferenceMatrixCopy::cellDecimals(macroField));
  if (!refused.isEmpty()) {
    ui.warning(refused);
    return false;
  }
  // The macro itself is taken out of the linkable list.
  names.removeAt(chosen - 1);
  positions.removeAt(chosen - 1);
  // The dry-matter columns are no composition values: never scaled.
  for (qsizetype i = names.size() - 1; i >= 0; --i)
    if (EntryTable::isDryMatterName(names.at(i))) {
      names.removeAt(i);
      positions.removeAt(i);
    }
  const QList<int> linked = ui.chooseMany(QStringLiteral("Bağlı Besin Maddeleri Seçimi"), names, true);
  if (linked.isEmpty())
    return false;
  if (!ui.askYesNoDefaultNo(QStringLiteral("Seçili RM dosyasını bir satır boyunca değiştirmek üzeresiniz...\n\n"
                                           "Yaptığınız işlemden emin misiniz?"),
                            QStringLiteral("Uyarı...")))
    return false;
  // The chosen 1-based indexes are mapped to field positions; out-of-range ones are dropped.
  QList<int> fields;
  for (int k : linked)
    if (k >= 1 && k <= positions.size())
      fields.append(positions.at(k - 1));
  QString refusal;
  // ZeroMacro is checked again inside linkNutrients(), though the zero case was already caught
  // above.
  switch (copy.linkNutrients(record, macroField, newValue, fields, &refusal)) {
  case ReferenceMatrixCopy::LinkOutcome::ZeroMacro:
    ui.warning(EntryTable::zeroMacroText());
    return false;
  case ReferenceMatrixCopy::LinkOutcome::Refused:
    ui.warning(refusal);
    return false;
  case ReferenceMatrixCopy::LinkOutcome::Changed:
    break;
  }
  return true;
}

} // namespace refmaint
} // namespace vz
