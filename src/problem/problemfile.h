#pragma once
// The open problem file (".RVD"): one dBASE table of 17 character fields that
// holds four lists side by side (feedstuffs in YMADI..YMMANMIK, nutrients in
// BMADI..BMUSTLIM, ratios in BMADIA..OUSTLIM, and in YMBMAT the matrix rows
// followed by the parameter row). Record n holds item n of every list that is
// that long; the file never shrinks. A matrix row is its cells, each followed
// by ","; the parameter row is the four parameters and then the animal
// description lines, each followed by ",".
//
// While a problem is open its table stays open shared, so no one can take it
// exclusively. Every write replaces the file through a temporary file beside it
// and then reopens and relocks the table, so a failed save leaves the old file
// whole.
#include "platform/dbftable.h"
#include "rationproblem.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vz {

class ProblemFile {
public:
  static constexpr int MatrixFieldWidth = 1020;
  static constexpr int MatrixCellWidth = 12;  // 11 characters and ","
  static constexpr int MaxFeeds = MatrixFieldWidth / MatrixCellWidth;  // 85

  // The 17 fields of a problem file, and the 16 of the older ".VVD" layout
  // (the same without YMMANMIK).
  static QList<DbfField> problemFields();
  static QList<DbfField> olderLayoutFields();

  ProblemFile();
  ~ProblemFile();
  ProblemFile(const ProblemFile &) = delete;
  ProblemFile &operator=(const ProblemFile &) = delete;

  // Creates an empty problem file (no record) at `path`, replacing one that is
  // there; returns false and sets `error` when it cannot be written.
  static bool createNew(const QString &path, QString *error = nullptr);

  // Opens the problem table shared and read-write. Returns false and sets
  // errorString() when the file is missing, read-only, taken exclusively by
  // someone else, not a dBASE table, damaged, lacks a field of the problem
  // file or holds one narrower than problemFields() gives it, which a save
  // would cut; nothing stays open then. A table marked half written is
  // refused (refusedHalfWritten()) unless `asItIs`: the user was asked
  // (DbfTable::halfWrittenQuestion()) and chose to open it as it is.
  bool open(const QString &path, bool asItIs = false);
  bool refusedHalfWritten() const;
  void close();  // never fails; does not save
  bool isOpen() const;
  QString path() const;  // the full path given to open()
  // Why the last open, save or export failed: the reason alone, without the
  // file's name, which the message it goes under gives.
  QString errorString() const;

  // Names taken from the open file's path: the path without its extension
  // (reports add ".TXT"), its folder without the closing "/", and the bare
  // file name without folder and extension. Empty when nothing is open.
  QString PROBFILEBASE() const;
  QString PROBFILEDIR() const;
  QString PROBFILENAME() const;

  // The parts of the file that the changed flags name, each written whole.
  enum class Part { Feeds, FeedAmounts, Nutrients, Ratios, Matrix, Count };
  static constexpr int PartCount = int(Part::Count);

  // Replaces `problem` by the file's content (flags lowered first). Never
  // fails once open() succeeded. A matrix that disagrees with the tables (rows
  // with too few or too many cells, too few or too many rows) is made
  // consistent and the matrix-changed flag raised; a file with feedstuffs and
  // no nutrient gets the "KMT" nutrient (nutrient-names-changed and
  // matrix-changed raised). Does nothing when no file is open. What it reads
  // of each part is what a later save compares the file with.
  void AKTPRODIZOLUSTUR(RationProblem &problem);

  // Entries 1-4 of `row` become the parameters, the rest the description
  // lines; a row of fewer than four entries gives the default parameters.
  static void GET_PARM_ADESC(RationProblem &problem, const QStringList &row);

  // What a save does where another session saved the file since this one
  // read it and the two cannot both stand: stop and tell (the default),
  // write ours over theirs ("Üzerine Yaz"), or keep theirs and drop ours
  // ("Benimkileri At").
  enum class ChangedOnDisk { Ask, WriteOver, DiscardMine };

  // Writes the flagged parts of `problem` (the other fields stay byte for
  // byte, as they are on disk now) and lowers their flags. Returns false and
  // sets errorString() when the problem is refused (more than 85 feedstuffs,
  // a parameter row longer than 1,020 characters, a text outside code page
  // 1254) or the file cannot be written; nothing is written then and every
  // flag stays raised.
  //
  // Another session's save since this one read is kept where ours can stand
  // beside it. Where it cannot, the answer decides, and with Ask the save
  // stops the same way and changedOnDisk() names the other session's parts
  // in question: a part both sessions changed, and a part of theirs that
  // goes with one of ours while the two list other feedstuffs or nutrients
  // (the feedstuff list, the amounts and the matrix columns belong together,
  // as do the nutrient list and the matrix rows, and the file holds them by
  // position only). WriteOver writes ours, with every part of that group,
  // over theirs: none of our changes is left out. DiscardMine keeps theirs
  // whole, and with it the parts of ours in that group (droppedIf() says
  // which beforehand, droppedParts() afterwards); `problem` is then read
  // again from the file. An answer holds for the file the question showed:
  // saved again by another session since, the save stops as with Ask and
  // changedSinceQuestion() says so. Saving with the matrix or parameters
  // flag raised and no parameters stores the defaults {"G", "1.000", "TL",
  // "Kg"} and puts them into `problem`.
  bool PROBDBFUPDATE(RationProblem &problem, ChangedOnDisk onChanged = ChangedOnDisk::Ask);
  // The parts the last save stopped for, by the names the user knows
  // ("yem maddeleri", ...); empty when it did not stop for that.
  QStringList changedOnDisk() const;
  // After a save that stopped for changedOnDisk(): the further parts of ours
  // that the answer would leave as the file has them, beyond those named
  // (only DiscardMine leaves any).
  QStringList droppedIf(ChangedOnDisk answer) const;
  // After a save that went through: the parts of ours it left as the file
  // has them beyond those the user was asked about; empty unless the answer
  // was DiscardMine.
  QStringList droppedParts() const;
  // After a save that went through: every part of ours it left as the file
  // has it, those the user was asked about included; empty unless the
  // answer was DiscardMine.
  QStringList discardedParts() const;
  // After a save that went through: true when a part of ours kept the
  // file's content, so `problem` was read again from the file.
  bool wasReread() const { return m_reread; }
  // After a save that went through: our changes gave way to the other
  // session's and none of them went into the file, which kept its content
  // (flagged parts that the file holds as we have them count as none).
  bool keptNoneOfMine() const { return m_keptNoneOfMine; }
  // After a save that stopped for changedOnDisk(): it had been asked about
  // already, and another session saved the file again before the answer.
  bool changedSinceQuestion() const { return m_changedSinceQuestion; }

  // The flagged writers, applied to the stored records of a problem file
  // (deleted records kept and skipped, as the table's navigation skips them;
  // `at` gives where the table holds each field of the problem file). Each
  // writes one part and lowers its flag; false with `error` set for a text
  // outside code page 1254. MATRIXKAYDI needs a parameter array
  // (PROBDBFUPDATE sees to it) and expects rows no wider than the field.
  static bool YMKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error);
  static bool YMMIKKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error);
  static bool BMKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error);
  static bool BMOKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error);
  static bool MATRIXKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error);

  // The ".VVD" export: writes every live record of the open file, without
  // YMMANMIK, to `target` (replacing it). Returns
  // false and sets errorString() when nothing is open or `target` cannot be
  // written; a failed export leaves an older `target` as it was.
  // With `problem`, its unsaved (flagged) parts are exported as they are in
  // memory; the open file is not written.
  bool CREATE_VSK_DBFFILE(const QString &target, const RationProblem *problem = nullptr);

  // Save-as to ".RVD": writes `problem`, unsaved changes included, to
  // `target` (replacing it); the open file and the problem's flags stay as
  // they are. Returns false and sets errorString(); an older `target` then
  // stays as it was.
  bool saveAs(const QString &target, const RationProblem &problem);

  // The open table itself, for the few readers that need its records.
  const DbfTable &table() const;

private:
  bool writeProblem(RationProblem &problem, const QString &target, ChangedOnDisk onChanged = ChangedOnDisk::WriteOver);
  // Runs the writers of the flagged parts on `image`. A `copy` is to hold
  // this session's problem as it stands: a part another session changed
  // meanwhile is written from `work` too, flagged or not.
  bool applyFlagged(DbfTable::Image &image, RationProblem &work, ChangedFlags flags, ChangedOnDisk policy, bool copy,
                    QString *error);
  static QStringList partNames(const QList<Part> &parts);
  void forgetLastSave();  // what the last save stopped for or dropped

  DbfTable m_table;
  QString m_path;
  QString m_error;
  // Each part as this session last read or wrote it, to tell another
  // session's save of it from ours: the records it was read from (shared
  // with the table or with another part, not copied) and where the problem
  // file's fields lie in them.
  struct Snapshot {
    DbfTable::Image image;
    QList<int> at;
  };
  Snapshot m_read[PartCount];
  bool m_hasRead = false;
  QList<Part> m_conflicts;
  QList<Part> m_droppedIfDiscarded;  // what DiscardMine would leave out beyond the parts asked about
  QList<Part> m_dropped;
  QList<Part> m_discarded;  // every part of ours the last save left as the file has it
  bool m_reread = false;  // a flagged part kept the file's content
  bool m_keptNoneOfMine = false;
  bool m_changedSinceQuestion = false;
  std::array<bool, PartCount> m_written{};  // the parts the file holds as ours after the last save
  // The file as the last question showed it, until a save goes through.
  std::optional<Snapshot> m_askedAbout;
};

} // namespace vz
