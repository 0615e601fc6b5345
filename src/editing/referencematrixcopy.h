#pragma once
// The reference matrix as the maintenance window edits it: the whole table is
// read into memory, every edit, append, delete, column arithmetic and
// nutrient linking changes only this copy, and the file is replaced (whole,
// through a temporary file) only when the user saves on closing. Records and
// fields are counted from 1, as the window counts them; record 1 is the units
// record.
#include "editing/referencematrix.h"
#include "editing/referencematrixmerge.h"
#include "platform/dbftable.h"
#include "problem/interaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vz {

class ReferenceMatrixCopy {
public:
  enum class EditOutcome { Stored, Refused };

  // Reads `path`; false (and `error` set) when it cannot be read. A matrix
  // marked half written is read as it is only where the user, asked through
  // `ui`, says so (without `ui`, it is refused); where he says no, the
  // error is empty.
  bool open(const QString &path, QString *error = nullptr, Interaction *ui = nullptr);
  // Why the last open() failed (a column too narrow for its values, a file
  // that is no table); empty after a successful one.
  QString openError() const { return m_openError; }
  bool isOpen() const { return m_open; }
  QString path() const { return m_path; }

  const QList<DbfField> &fields() const { return m_fields; }
  QStringList fieldNames() const;
  int fieldCount() const { return int(m_fields.size()); }
  int recordCount() const { return int(m_records.size()); }
  QString cell(int record, int field) const;  // empty outside the table
  // The feedstuff of `record` as messages name it: its name, or its place
  // when it has none.
  QString feedName(int record) const;
  int fieldPosition(const QString &name) const;  // 1-based, 0 when none (whole name)

  // The end of an edit of (record, field) with the typed text, in the grid or
  // the form: the units record keeps "BIRIM" as its name and its units as
  // typed; from record 2 on the price becomes number text with 3 decimals and
  // every nutrient cell number text with 4, a name is kept as typed. Refused
  // with a message through `ui` (the cell keeps its value): a text longer
  // than its field, a number too wide for its cell, a character the file
  // cannot hold.
  EditOutcome ENDEDIT(int record, int field, const QString &typed, Interaction &ui);
  // The decimals of the number cells of `field` (2 and up), typed or
  // computed: 3 for the price, 4 for a nutrient.
  static int cellDecimals(int field) { return field == 2 ? 3 : 4; }

  // F5: a blank record at the end; answers its number.
  int APPEND();
  // Removes `record` (never the units record); false when nothing went.
  bool removeRecord(int record);

  // Raised by every change; never lowered while the copy lives, except by save().
  bool changed() const { return m_changed; }
  void markChanged() { m_changed = true; }

  // Writes the copy to the file (atomically), holding the file's save lock
  // so that no other session's save falls between the read and the write.
  // Another session's save since the copy was read is kept: the file's
  // content is brought together with the copy's changes
  // (mergeReferenceMatrix()), so what it changed and the copy did not stays,
  // and so does a column it added. Where the two meet (the same cell changed
  // on both sides, a feedstuff or a column deleted on one side and changed
  // on the other) `answer` decides: Ask writes nothing, the answer is
  // ChangedOnDisk and conflicts() says where; WriteOver writes the copy's
  // change there ("Üzerine Yaz"), DiscardMine the file's ("Benimkileri At").
  // An answer holds for the file as the question showed it: saved again by
  // another session since, the answer is ChangedOnDisk again (and
  // changedSinceQuestion() true) where changes still meet. A file gone since
  // the copy was read is written anew only after WriteOver; DiscardMine then
  // writes nothing. Failed, `error` set: it could not be read or written
  // (the file then is as it was). Saved, the copy holds what the file holds.
  enum class SaveOutcome { Saved, ChangedOnDisk, Failed };
  enum class ChangedOnDisk { Ask, WriteOver, DiscardMine };
  SaveOutcome save(QString *error = nullptr, ChangedOnDisk answer = ChangedOnDisk::Ask);
  // After ChangedOnDisk: where the changes meet; empty when the file was gone.
  const QList<MatrixConflict> &conflicts() const { return m_conflicts; }
  // After ChangedOnDisk, or a DiscardMine that therefore wrote nothing: the
  // file was not there.
  bool fileWasGone() const { return m_fileGone; }
  // After ChangedOnDisk: asked already, the file was saved again since.
  bool changedSinceQuestion() const { return m_changedSinceQuestion; }
  // After a save with DiscardMine: the places where the file's content was
  // taken over ours, and whether none of our changes went in at all.
  const QList<MatrixConflict> &discarded() const { return m_discarded; }
  bool keptNoneOfMine() const { return m_keptNoneOfMine; }

  // The arithmetic of the column commands; nullopt for an unknown operator.
  static std::optional<double> MPRODUCT(const QString &op, double a, double b);

  // Column arithmetic on `field` (2 and up) with the dialog's answer; every
  // filled cell from record 2 on is rewritten with the decimals typing
  // gives it (cellDecimals()). Nothing is
  // divided by zero: a typed 0 with "/" is refused, and a cell whose column
  // operand reads as zero keeps its value (counted in `skipped`). A result
  // the cell would refuse if it were typed (below zero, wider than 11
  // characters, no finite number) refuses the whole command, `refusal`
  // naming the first feedstuff it falls to. Answers true when the copy
  // changed.
  struct MathResult {
    bool changed = false;
    QString refusal;
    bool divideByZero = false;  // "/" with a typed zero
    int skipped = 0;            // cells left because their divisor was zero
  };
  MathResult applyColumnMaths(int field, const ColumnOperation &op);

  // Nutrient linking in `record`: each filled cell of the fields `linked`
  // (1-based field positions) is scaled by new/old of the macro field, then
  // the macro cell gets `newValue`. Refused, nothing changed: an old value
  // of zero; a new or scaled value the cell would refuse typed (`refusal`
  // says which).
  enum class LinkOutcome { Changed, ZeroMacro, Refused };
  LinkOutcome linkNutrients(int record, int macroField, const QString &newValue, const QList<int> &linked,
                            QString *refusal = nullptr);

private:
  bool valid(int record, int field) const;

  QString m_path;
  bool m_open = false;
  QList<DbfField> m_fields;
  QList<QStringList> m_records;  // every field at full width
  // For each record, the record of m_disk it was read from (0-based); -1
  // for one appended here. A save matches ours to the file by it.
  QList<int> m_origin;
  // The file as it was when the copy was read or last saved: what a save
  // that finds it otherwise on disk measures both sessions' changes against.
  ReferenceMatrix m_disk;
  // The file as the last ChangedOnDisk found it, the one an answer to write
  // over it may write over; unset once a save went through.
  std::optional<ReferenceMatrix> m_askedAbout;
  bool m_askedWhileGone = false;
  QList<MatrixConflict> m_conflicts;
  QList<MatrixConflict> m_discarded;
  bool m_fileGone = false;
  bool m_changedSinceQuestion = false;
  bool m_keptNoneOfMine = false;
  bool m_changed = false;
  QString m_openError;
  // The matrix was taken as it is, marked half written: the save reads it
  // so, and writes it whole.
  bool m_asItIs = false;
};

namespace refmaint {

// The messages of the window's commands.
// "Referans matris dosyası açma hatası!", with the file of `path` under it,
// and the reason when given.
QString openFailedText(const QString &path, const QString &why);
QString zeroDivisorText();           // "/" with a typed zero
QString skippedCellsText(int count); // cells left because their divisor was zero
// "Referans matris dosyası kaydedilemedi!", and under it the file of `path`
// with why it was not saved, as a problem file's failed save names its own.
QString saveFailedText(const QString &path, const QString &why);
// The question after a save answered ChangedOnDisk: where the changes meet
// and what each answer costs ("Üzerine Yaz", "Benimkileri At", "İptal"),
// after the line that says it is asked again when it is.
QString changedOnDiskText(const ReferenceMatrixCopy &copy);
// What is said after a save answered "Benimkileri At": whose content the
// file took where; empty after any other save.
QString discardedText(const ReferenceMatrixCopy &copy);

// Column arithmetic ("Kolon &Aritmetiği") with its dialog and question; `field`
// is the current grid column (1-based). True when the copy changed.
bool COLMATHBM(ReferenceMatrixCopy &copy, int field, Interaction &ui);
// Nutrient linking ("&Besin Maddesi Bağla") in `record`. True when the copy changed.
bool BMBAGLA(ReferenceMatrixCopy &copy, int record, Interaction &ui);

} // namespace refmaint
} // namespace vz
