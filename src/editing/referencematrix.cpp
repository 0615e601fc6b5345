/*
 * Reads, builds and queries the reference matrix, held as the table's raw record image in code
 * page 1254, with a cell decoded only when asked for. read() opens the table read only, takes its
 * image, refuses a price or nutrient column narrower than a cell, and lists the places of the
 * records not deleted in ReferenceRecords::live. A ReferenceMatrix and every ReferenceFeed taken
 * from it share that one ReferenceRecords through a shared_ptr to const. Live row 0 is the units
 * record, so feedstuff i is live row i + 1 and nutrient column c is field c + 2. readAsking() puts
 * the half-written question around read(), and RMAT_CREATE() writes a matrix holding only the
 * units record when locate() finds none.
 */
#include "referencematrix.h"

#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "platform/rtext.h"
#include "problem/interaction.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace vz {

// The records of a matrix as the table stores them.
struct ReferenceRecords {
  DbfTable::Image image;  // every record, deleted ones too, in code page 1254
  QList<int> live;        // the place in `image` of each live record, in record order

  // Both indexes are checked: the row among the live records, the field among the fields. text()
  // goes through this, so an index outside the table gives an empty text.
  bool has(int row, qsizetype field) const
  {
    return row >= 0 && row < live.size() && field >= 0 && field < image.fields.size();
  }
  // No range check here: callers pass a row and field already known to be valid, as text() does
  // through has().
  QByteArrayView bytes(int row, qsizetype field) const { return image.field(live.at(row), int(field)); }
  QString text(int row, qsizetype field) const { return has(row, field) ? cp1254::decode(bytes(row, field)) : QString(); }
};

namespace {

// `bytes` without the blanks at both ends: the bytes of the trimmed text, as
// every blank is one byte.
QByteArrayView trimmedBytes(QByteArrayView bytes)
{
  // Example: "  AB  " (6 bytes) gives `to` 6 → 4 and `from` 0 → 2, so the slice is "AB". An
  // all-blank cell stops with `to` at 0 and yields an empty view.
  qsizetype from = 0, to = bytes.size();
  while (to > from && bytes.at(to - 1) == ' ')
    --to;
  while (from < to && bytes.at(from) == ' ')
    ++from;
  return bytes.sliced(from, to - from);
}

// A static empty list, so fields() can return a reference even for a matrix that was never read.
const QList<DbfField> &noFields()
{
  static const QList<DbfField> none;
  return none;
}

} // namespace

ReferenceFeed::ReferenceFeed() = default;
ReferenceFeed::~ReferenceFeed() = default;
ReferenceFeed::ReferenceFeed(const ReferenceFeed &) = default;
ReferenceFeed &ReferenceFeed::operator=(const ReferenceFeed &) = default;

// live.at(row) is the 0-based place in the image, deleted records counted, so + 1 gives the
// 1-based physical record number. Example: with image record 1 deleted, live row 1 is image place
// 2, so recNo is 3. `records` must be non-null and `row` valid, which feed() checks before
// calling.
ReferenceFeed::ReferenceFeed(std::shared_ptr<const ReferenceRecords> records, int row)
    : m_records(std::move(records)), m_row(row), m_recNo(m_records->live.at(row) + 1)
{
}

// A default-constructed feed has no records, so every text it gives is empty.
QString ReferenceFeed::field(qsizetype f) const
{
  return m_records ? m_records->text(m_row, f) : QString();
}

QString ReferenceFeed::name() const
{
  return field(0);
}

QString ReferenceFeed::price() const
{
  return field(1);
}

QString ReferenceFeed::trimmedName() const
{
  return rt::AllTrim(field(0));
}

// Nutrient column 0 is field 2, after YM_ADI and FIATI. A column past the record's end is refused
// by has().
QString ReferenceFeed::cell(qsizetype column) const
{
  return column >= 0 ? field(column + 2) : QString();
}

ReferenceMatrix::ReferenceMatrix() = default;
ReferenceMatrix::~ReferenceMatrix() = default;
ReferenceMatrix::ReferenceMatrix(const ReferenceMatrix &) = default;
ReferenceMatrix &ReferenceMatrix::operator=(const ReferenceMatrix &) = default;
ReferenceMatrix::ReferenceMatrix(ReferenceMatrix &&) noexcept = default;
ReferenceMatrix &ReferenceMatrix::operator=(ReferenceMatrix &&) noexcept = default;

// The layout is built as the table lays it out: byte 0 of a record is the delete mark, so
// recordLength starts at 1 and each offset is the running sum. Example: fields of 25 and 11 give
// offsets 1 and 26 and a recordLength of 37. Every record is live, and texts beyond the fields are
// dropped.
ReferenceMatrix ReferenceMatrix::fromRecords(const QList<DbfField> &fields, const QList<QStringList> &records)
{
  auto stored = std::make_shared<ReferenceRecords>();
  DbfTable::Image &image = stored->image;
  image.fields = fields;
  image.recordLength = 1;
  for (const DbfField &f : fields) {
    image.offsets.append(image.recordLength);
    image.recordLength += f.length;
  }
  for (int n = 0; n < records.size(); ++n) {
    image.appendBlank();
    const QStringList &r = records.at(n);
    for (int f = 0; f < fields.size() && f < r.size(); ++f)
      image.put(n, f, r.at(f), nullptr);  // a text the file cannot hold stays blank
    stored->live.append(n);
  }
  ReferenceMatrix m;
  m.m_records = std::move(stored);
  return m;
}

const QList<DbfField> &ReferenceMatrix::fields() const
{
  return m_records ? m_records->image.fields : noFields();
}

int ReferenceMatrix::recordCount() const
{
  return m_records ? int(m_records->live.size()) : 0;
}

QString ReferenceMatrix::value(int record, int field) const
{
  return m_records ? m_records->text(record, field) : QString();
}

QStringList ReferenceMatrix::record(int record) const
{
  QStringList out;
  if (record < 0 || record >= recordCount())
    return out;
  const qsizetype fields = m_records->image.fields.size();
  out.reserve(fields);
  for (qsizetype f = 0; f < fields; ++f)
    out.append(m_records->text(record, f));
  return out;
}

QList<QStringList> ReferenceMatrix::records() const
{
  QList<QStringList> out;
  const int count = recordCount();
  if (count == 0)
    return out;
  out.reserve(count);
  for (int r = 0; r < count; ++r)
    out.append(record(r));
  return out;
}

// When both matrices have no live records, only the field counts can be compared. Otherwise both
// hold records, so both m_records are non-null. The layouts must match in record length and
// offsets; names and types are not compared.
bool ReferenceMatrix::sameRecords(const ReferenceMatrix &other) const
{
  const int count = recordCount();
  if (count != other.recordCount())
    return false;
  if (count == 0)
    return fields().size() == other.fields().size();
  const DbfTable::Image &a = m_records->image;
  const DbfTable::Image &b = other.m_records->image;
  if (a.recordLength != b.recordLength || a.offsets != b.offsets)
    return false;
  // The delete mark of a live record is not compared: it says nothing of
  // the record's text.
  const qsizetype length = a.recordLength - 1;
  // A record starts at its image place times recordLength. The + 1 skips the delete mark, leaving
  // recordLength - 1 bytes to compare.
  for (int r = 0; r < count; ++r) {
    const char *x = a.records.constData() + qsizetype(m_records->live.at(r)) * a.recordLength + 1;
    const char *y = b.records.constData() + qsizetype(other.m_records->live.at(r)) * b.recordLength + 1;
    if (std::memcmp(x, y, size_t(length)) != 0)
      return false;
  }
  return true;
}

// The first live record is the units record. std::max keeps a matrix with no records at 0 feeds
// rather than -1.
int ReferenceMatrix::feedCount() const
{
  return std::max(0, recordCount() - 1);
}

// The index is shifted one past the units record; an index out of range gives an empty feed.
ReferenceFeed ReferenceMatrix::feed(int index) const
{
  return index >= 0 && index < feedCount() ? ReferenceFeed(m_records, index + 1) : ReferenceFeed();
}

QString ReferenceMatrix::feedName(int index) const
{
  return index >= 0 && index < feedCount() ? value(index + 1, 0) : QString();
}

QStringList ReferenceMatrix::fieldNames() const
{
  QStringList out;
  for (const DbfField &f : fields())
    out.append(f.name);
  return out;
}

QStringList ReferenceMatrix::nutrientColumns() const
{
  return fieldNames().mid(2);
}

QStringList ReferenceMatrix::units() const
{
  QStringList out;
  // Row 0 is the units record, and field 2 is the first nutrient column. A never-read matrix has
  // no fields, so the loop does not run.
  for (int i = 2; i < fields().size(); ++i)
    out.append(rt::AllTrim(value(0, i)));
  return out;
}

// The comparison is case-sensitive and the first match wins. The returned position discounts the
// name and price fields.
int ReferenceMatrix::nutrientColumn(const QString &name) const
{
  const QList<DbfField> &fs = fields();
  for (int i = 2; i < fs.size(); ++i)
    if (fs.at(i).name == name)
      return i - 2;
  return -1;
}

int ReferenceMatrix::feedIndex(const QString &trimmedName) const
{
  // Compared as stored: every character of a cell has its one byte in code
  // page 1254, so a name without one is in no cell, and the search decodes
  // nothing.
  bool lossless = true;
  const QByteArray wanted = cp1254::encode(trimmedName, &lossless);
  // Each feed's bytes() reads field 0 without a check, so a table with no fields is turned away
  // first. A matrix with feeds always has non-null records.
  if (!lossless || fields().isEmpty())
    return -1;
  for (int i = 0; i < feedCount(); ++i)
    if (trimmedBytes(m_records->bytes(i + 1, 0)) == QByteArrayView(wanted))
      return i;
  return -1;
}

// has() gives an empty name for a table without fields, since bytes() would not check.
QStringList ReferenceMatrix::trimmedFeedNames() const
{
  QStringList out;
  out.reserve(feedCount());
  for (int i = 0; i < feedCount(); ++i)
    out.append(m_records->has(i + 1, 0) ? cp1254::decode(trimmedBytes(m_records->bytes(i + 1, 0))) : QString());
  return out;
}

namespace refmatrix {

// This order becomes the field order of every new matrix through KMM_STRCREATE().
QStringList standardNutrientColumns()
{
  return {QStringLiteral("KMO"),       QStringLiteral("HP"),        QStringLiteral("SHP"),
          QStringLiteral("RUP"),       QStringLiteral("RDP"),       QStringLiteral("HY"),
          QStringLiteral("HS"),        QStringLiteral("ADF"),       QStringLiteral("NDF"),
          QStringLiteral("HK"),        QStringLiteral("TSBM"),      QStringLiteral("SE"),
          QStringLiteral("ME_BB"),     QStringLiteral("NEY"),       QStringLiteral("NEK"),
          QStringLiteral("NEL"),       QStringLiteral("NB"),        QStringLiteral("KALSIYUM"),
          QStringLiteral("FOSFOR"),    QStringLiteral("FFOSFOR"),   QStringLiteral("SODYUM"),
          QStringLiteral("KLOR"),      QStringLiteral("POTASYUM"),  QStringLiteral("MAGNEZYUM"),
          QStringLiteral("SULFUR"),    QStringLiteral("COBALT"),    QStringLiteral("BAKIR"),
          QStringLiteral("DEMIR"),     QStringLiteral("MANGAN"),    QStringLiteral("SELENYUM"),
          QStringLiteral("IYOT"),      QStringLiteral("CINKO"),     QStringLiteral("LIZIN"),
          QStringLiteral("METIONIN"),  QStringLiteral("METSISTIN"), QStringLiteral("TRIPTOFAN"),
          QStringLiteral("TRIONIN"),   QStringLiteral("ARGININ"),   QStringLiteral("LINASIT"),
          QStringLiteral("VITA"),      QStringLiteral("VITD"),      QStringLiteral("VITE")};
}

QStringList standardFieldNames()
{
  return QStringList{QStringLiteral("YM_ADI"), QStringLiteral("FIATI")} + standardNutrientColumns();
}

// An empty programDir returns empty instead of resolving against the current directory. Hidden and
// system files are listed too, so a matrix with those attributes is still found.
QString locate(const QString &programDir)
{
  if (programDir.isEmpty())
    return QString();
  const QDir dir(programDir);
  const QString exact = dir.filePath(QLatin1String(FileName));
  if (QFileInfo(exact).isFile())
    return exact;
  // Sorted, so the choice among several spellings does not depend on the disk.
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString &e : entries)
    if (e.compare(QLatin1String(FileName), Qt::CaseInsensitive) == 0)
      return dir.filePath(e);
  return QString();
}

QString defaultPath(const QString &programDir)
{
  return QDir(programDir).filePath(QLatin1String(FileName));
}

QString missingText()
{
  return QStringLiteral("MATKUMAD.DBF dosyası yok..!");
}

QString missingText(const QString &programDir)
{
  return withReason(missingText(), programDir.isEmpty() ? QString() : notFoundReason(defaultPath(programDir)));
}

QString createFailedText()
{
  return QStringLiteral("Referans matris dosyası (MATKUMAD.DBF) oluşturulamadı!");
}

QString narrowColumnText(const QString &field, int width)
{
  return QStringLiteral("Referans matrisin \"%1\" kolonu %2 karakter genişliğinde; değerler için en az %3 "
                        "karakter gerekir. Değerler kesilmesin diye dosya açılmadı.")
      .arg(field)
      .arg(width)
      .arg(CellWidth);
}

// `out` is only set on success and may be null, for a check without keeping the result.
bool read(const QString &path, ReferenceMatrix *out, QString *error, DbfTable::HalfWritten marked, bool *refusedMarked)
{
  DbfTable table;
  // Read only: a matrix the user may not write is still read (to build
  // problems, to show it), and a save or change of it is refused by the
  // write for the reason it truly has (a read-only file), as for root.
  if (!table.open(path, DbfTable::OpenMode::ReadOnly, marked)) {
    if (error)
      *error = table.errorString();
    if (refusedMarked)
      *refusedMarked = table.refusedHalfWritten();
    return false;
  }
  auto stored = std::make_shared<ReferenceRecords>();
  // The records as the file holds them, shared with the table, not copied.
  stored->image = table.image();
  // The image outlives the table, so the file can be closed right after it is taken.
  table.close();
  const QList<DbfField> &fields = stored->image.fields;
  // A price or nutrient cell holds number text of 11 characters: a narrower
  // column of a foreign table would cut every value written into it.
  for (int i = 1; i < fields.size(); ++i) {
    if (fields.at(i).length < CellWidth) {
      if (error)
        *error = narrowColumnText(fields.at(i).name, fields.at(i).length);
      return false;
    }
  }
  // Deleted records are hidden.
  const int count = stored->image.count();
  stored->live.reserve(count);
  for (int n = 0; n < count; ++n)
    if (!stored->image.deleted(n))
      stored->live.append(n);
  if (out) {
    out->m_path = path;
    out->m_records = std::move(stored);
  }
  return true;
}

bool readAsking(const QString &path, ReferenceMatrix *out, QString *error, Interaction &ui, bool *asItIs,
                PleaseWait *wait)
{
  if (asItIs)
    *asItIs = false;
  bool marked = false;
  if (read(path, out, error, DbfTable::HalfWritten::Refused, &marked))
    return true;
  // Only a refusal for the half-written mark leads to the question. Any other failure returns with
  // read()'s error.
  if (!marked)
    return false;
  // The please-wait box is closed so it is not still up while the question waits for an answer.
  if (wait)
    wait->close();
  if (!ui.askYesNoDefaultNo(DbfTable::halfWrittenQuestion(path), QStringLiteral("Yarım Yazılmış Olabilir"),
                            Interaction::Icon::Exclamation)) {
    // A "No" leaves the error empty, so the caller has nothing to show.
    if (error)
      error->clear();
    return false;
  }
  if (asItIs)
    *asItIs = true;
  if (error)
    error->clear();
  // The second read takes the marked file as it is. The mark itself cannot refuse it now.
  return read(path, out, error, DbfTable::HalfWritten::AsItIs);
}

} // namespace refmatrix

// 2 + 42 = 44 character fields, all with zero decimals.
QList<DbfField> KMM_STRCREATE()
{
  QList<DbfField> fields{{QStringLiteral("YM_ADI"), QLatin1Char('C'), refmatrix::NameWidth, 0},
                         {QStringLiteral("FIATI"), QLatin1Char('C'), refmatrix::CellWidth, 0}};
  for (const QString &name : refmatrix::standardNutrientColumns())
    fields.append({name, QLatin1Char('C'), refmatrix::CellWidth, 0});
  return fields;
}

bool RMAT_CREATE(const QString &programDir, Interaction &ui, QString *createdPath)
{
  // A matrix found in any letter case counts as created, and its real spelling is reported.
  const QString existing = refmatrix::locate(programDir);
  if (!existing.isEmpty()) {
    if (createdPath)
      *createdPath = existing;
    return true;
  }
  const QList<DbfField> fields = KMM_STRCREATE();
  DbfRecord units;
  units.values.append(QLatin1String(refmatrix::UnitsName));
  // A blank is added for each of the 43 remaining fields, so the units record has one value per
  // field.
  for (int i = 1; i < fields.size(); ++i)
    units.values.append(QString());
  const QString path = refmatrix::defaultPath(programDir);
  QString why;
  // An empty programDir is refused without writing anything, with `why` left empty.
  if (programDir.isEmpty() || !DbfTable::writeTable(path, fields, {units}, &why)) {
    ui.errorMessage(withReason(refmatrix::createFailedText(), why));
    return false;
  }
  if (createdPath)
    *createdPath = path;
  return true;
}

} // namespace vz
