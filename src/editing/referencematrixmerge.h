#pragma once
// Two sessions' changes of the reference matrix brought together in one
// file: the maintenance window's copy (ours) and what another session saved
// since the copy was read (theirs), both measured against the file as the
// copy read it (the base).
//
// Feedstuffs are matched by name, not by place: the window appends at the
// end and deletes anywhere, so places shift between sessions, and a name is
// what both users see. Several feedstuffs of one name are matched in their
// order, one with the very same cells first; a feedstuff that only changed
// its name there (every other cell as it was, and some filled) is still the
// same feedstuff. Ours need no guessing: the copy knows which record of the
// base each of its records was read from, so a name changed here is a cell
// changed here. A feedstuff appended in both sessions under one name is one
// feedstuff typed twice; its cells are brought together like any other.
//
// Cells are brought together one by one: a cell changed on one side only
// takes that change; changed on both sides to different texts, the two
// meet. The columns are the file's as it is now (a column another session
// added is kept, with blanks in records it never saw); a column it deleted
// where we changed cells, and a feedstuff deleted on one side and changed on
// the other, meet as well. Where changes meet, the caller's answer decides;
// nowhere else is anyone's change left out.
#include "editing/referencematrix.h"
#include "platform/dbftable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vz {

// One place where our change and the other session's meet.
struct MatrixConflict {
  enum class Kind {
    Cells,          // both changed these cells of one record
    RemovedHere,    // a feedstuff deleted here and changed there
    RemovedThere,   // a feedstuff deleted there and changed here
    ColumnRemoved,  // a column deleted there whose cells were changed here
  };
  Kind kind = Kind::Cells;
  QString where;       // the feedstuff's trimmed name ("BIRIM" for the units record), or the column's
  QStringList fields;  // Cells: the fields both changed, in the file's order
  bool units = false;  // the units record (record 1)
  bool operator==(const MatrixConflict &) const = default;
};

struct MatrixMerge {
  QList<DbfField> fields;      // the file's columns, and a column of ours put back
  QList<QStringList> records;  // the units record first
  QList<MatrixConflict> conflicts;
  // Some change of ours that the file does not hold yet is in `records`.
  bool keptMine = false;
};

// `base` the file as our copy read it; `fields`/`records` our copy (record 0
// the units record), `origin` for each of our records the base record it
// was read from (0-based among the base's live records; -1 for one appended
// here); `disk` the file as it is now. Where changes meet, `theirsWin`
// takes the other session's side ("Benimkileri At"), else ours ("Üzerine
// Yaz"): our value in a cell, our deletion, our feedstuff or column put
// back. Never fails; the conflicts are listed whichever side wins.
MatrixMerge mergeReferenceMatrix(const ReferenceMatrix &base, const QList<DbfField> &fields,
                                 const QList<QStringList> &records, const QList<int> &origin,
                                 const ReferenceMatrix &disk, bool theirsWin);

} // namespace vz
