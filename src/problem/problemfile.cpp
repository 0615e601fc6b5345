#include "problemfile.h"

#include "filehelpers.h"
#include "numbertext.h"
#include "platform/cp1254.h"
#include "platform/rtext.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vz {

namespace {

enum Field {
  FYmAdi = 0, FYmFiat, FYmSabit, FYmAltLim, FYmUstLim, FYmManMik,
  FBmAdi, FBmBirim, FBmSabit, FBmAltLim, FBmUstLim,
  FBmAdiA, FBmAdiB, FOSabit, FOAltLim, FOUstLim,
  FYmBmat, FieldCount
};

QString tr(const char *utf8)
{
  return QString::fromUtf8(utf8);
}

QString blankCell()
{
  return QString(NumberTextWidth, QLatin1Char(' '));
}

// The writers walk the live records the way the table's navigation does:
// deleted records are passed over and stay as they are. Fields are named in
// problem-file order and stored where the table holds them.
class Cursor {
public:
  Cursor(DbfTable::Image &image, const QList<int> &at, QString *error) : m_image(image), m_at(at), m_error(error)
  {
    // Where each field of the problem file lies, looked up once, not at
    // each of the two thousand texts a save stores.
    for (int field = 0; field < FieldCount; ++field) {
      const int f = at.at(field);
      const DbfField &def = image.fields.at(f);
      m_slots[field] = {image.offsets.at(f), def.length, def.type == QLatin1Char('C')};
    }
    m_records = image.records.data();
    // Mostly no record is deleted: the live records are then every record,
    // in order, and are listed only otherwise.
    m_count = image.count();
    int n = 0;
    while (n < m_count && !image.deleted(n))
      ++n;
    if (n == m_count)
      return;
    m_listed = true;
    m_live.reserve(m_count + 1);
    for (int i = 0; i < m_count; ++i)
      if (!image.deleted(i))
        m_live.append(i);
  }
  // "go to the first record, or append one to an empty file"
  void start()
  {
    m_pos = 0;
    if (liveCount() == 0)
      appendBlank();
  }
  bool eof() const { return m_pos >= liveCount(); }
  // The first text the table refuses stops every later one.
  void put(int field, QStringView value) { put(recordBytes(), field, value); }
  // The record the cursor stands on, for the puts of one row: where it
  // lies is found once for them all.
  char *recordBytes() const { return m_records + qsizetype(record()) * m_image.recordLength; }
  void put(char *recordAt, int field, QStringView value)
  {
    if (!m_ok)
      return;
    const Slot &def = m_slots[field];
    // A save stores some two thousand names, numbers and blanks: a short
    // text in a character field is stored here, as Image::put() stores it,
    // without a call for each. Anything else, and a text the code page
    // refuses, goes to Image::put(), which also names the refused text.
    // The text goes straight into the record: should the code page refuse
    // it, the save stops and the image is dropped, so what was half stored
    // there is never written. The texts of an opened file fill their fields,
    // which then take no blanks.
    const qsizetype len = std::min<qsizetype>(value.size(), def.length);
    if (def.character && len <= ShortText) {
      char *at = recordAt + def.offset;
#ifdef __SSE2__
      // A name or a number text of plain ASCII: its first eight and its
      // last eight characters, which overlap, narrowed together.
      if (len >= 8 && len <= 16) {
        const QChar *in = value.data();
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + len - 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(head, tail), _mm_set1_epi16(short(0xFF80)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) == 0xFFFF) {
          const __m128i bytes = _mm_packus_epi16(head, tail);
          _mm_storel_epi64(reinterpret_cast<__m128i *>(at), bytes);
          _mm_storel_epi64(reinterpret_cast<__m128i *>(at + len - 8), _mm_srli_si128(bytes, 8));
          if (len < def.length)
            std::memset(at + len, ' ', size_t(def.length - len));
          return;
        }
      }
#endif
      if (cp1254::encodeInto(value.first(len), at)) {
        if (len < def.length)
          std::memset(at + len, ' ', size_t(def.length - len));
        return;
      }
    }
    m_ok = m_image.put(record(), m_at.at(field), value, m_error);
  }
  // `fields` fields from `first` on as put() of nothing leaves each: blanks
  // of its width. Most records past a short list are blanked so, and where
  // the table holds the fields side by side as character fields, as ours
  // does, that is one run of blanks.
  void blank(int first, int fields)
  {
    if (!m_ok)
      return;
    const int from = m_at.at(first);
    int end = m_image.offsets.at(from);
    for (int f = first; f < first + fields; ++f) {
      const int k = m_at.at(f);
      const DbfField &def = m_image.fields.at(k);
      if (def.type != QLatin1Char('C') || m_image.offsets.at(k) != end) {
        for (int g = first; g < first + fields; ++g)
          put(g, QStringView());
        return;
      }
      end += def.length;
    }
    char *at = m_image.records.data() + qsizetype(record()) * m_image.recordLength;
    std::memset(at + m_image.offsets.at(from), ' ', size_t(end - m_image.offsets.at(from)));
  }
  // Where `length` bytes of code page 1254 go into the field, the rest of
  // it blanked already: for a writer that encodes straight into the record.
  // Null where the field takes no such bytes (then put() the text), and
  // after a refused text. What is written there and then not kept is put()
  // over whole.
  char *room(int field, qsizetype length)
  {
    const int f = m_at.at(field);
    const DbfField &def = m_image.fields.at(f);
    if (!m_ok || def.type != QLatin1Char('C') || def.length < length)
      return nullptr;
    char *at = m_image.records.data() + qsizetype(record()) * m_image.recordLength + m_image.offsets.at(f);
    std::memset(at + length, ' ', size_t(def.length - length));
    return at;
  }
  void skip() { ++m_pos; }
  void appendBlank()
  {
    m_image.appendBlank();
    m_records = m_image.records.data();
    if (m_listed)
      m_live.append(m_image.count() - 1);
    else
      ++m_count;
  }
  bool ok() const { return m_ok; }

private:
  static constexpr qsizetype ShortText = 32;
  struct Slot {
    int offset;
    int length;
    bool character;
  };

  DbfTable::Image &m_image;
  const QList<int> &m_at;
  QString *m_error;
  int record() const { return m_listed ? m_live.at(m_pos) : m_pos; }  // where the cursor stands
  qsizetype liveCount() const { return m_listed ? m_live.size() : m_count; }

  Slot m_slots[FieldCount];
  char *m_records;  // the image's, again after each record added
  QList<int> m_live;  // the live records, when some record is deleted
  bool m_listed = false;
  int m_count = 0;  // of the records, when none is deleted
  int m_pos = 0;
  bool m_ok = true;
};

// `rowCount` rows of `fieldCount` fields from `firstField` on; `cell(i, f)`
// gives field f of row i.
template <typename Cell>
bool writeList(DbfTable::Image &image, const QList<int> &at, QString *error, qsizetype rowCount, int firstField,
               int fieldCount, const Cell &cell)
{
  Cursor c(image, at, error);
  c.start();
  for (qsizetype i = 0; i < rowCount; ++i) {
    char *const record = c.recordBytes();
    for (int f = 0; f < fieldCount; ++f)
      c.put(record, firstField + f, cell(i, f));
    c.skip();
    if (c.eof() && i < rowCount - 1)
      c.appendBlank();
  }
  while (!c.eof()) {
    c.blank(firstField, fieldCount);
    c.skip();
  }
  return c.ok();
}

bool writeList(DbfTable::Image &image, const QList<int> &at, QString *error, const QList<QStringList> &rows,
               int firstField, int fieldCount)
{
  return writeList(image, at, error, rows.size(), firstField, fieldCount, [&rows](qsizetype i, int f) {
    const QStringList &row = rows.at(i);
    return f < row.size() ? QStringView(row.at(f)) : QStringView();
  });
}

// Where the table holds each field of the problem file, by name; false and
// `error` when one is missing.
bool fieldMap(const QList<DbfField> &fields, QList<int> *at, QString *error)
{
  static const QList<DbfField> wanted = ProblemFile::problemFields();
  at->clear();
  at->reserve(wanted.size());
  for (const DbfField &f : wanted) {
    // A file of ours holds each field where the list has it, spelt as it is:
    // looked at there first, every field by every name only otherwise.
    const int k = int(at->size());
    if (k < fields.size() && fields.at(k).name == f.name) {
      at->append(k);
      continue;
    }
    int i = 0;
    while (i < fields.size() && fields.at(i).name.compare(f.name, Qt::CaseInsensitive) != 0)
      ++i;
    if (i == fields.size()) {
      if (error)
        *error = QString::fromUtf8("%1 alanı dosyada yok.").arg(f.name);
      return false;
    }
    at->append(i);
  }
  return true;
}

// Every byte a blank: the first one, and each the same as the one before
// (one library compare, not a loop by the byte, over a matrix field). A
// name or a number, 8 to 16 bytes, is two words that overlap, without a call:
// an opened file asks it of most of its fields.
bool isBlank(QByteArrayView bytes)
{
  const qsizetype n = bytes.size();
  if (n >= 8 && n <= 16) {
    constexpr std::uint64_t blanks = 0x2020202020202020u;
    std::uint64_t head, tail;
    std::memcpy(&head, bytes.data(), sizeof head);
    std::memcpy(&tail, bytes.data() + n - 8, sizeof tail);
    return head == blanks && tail == blanks;
  }
  return n == 0 || (bytes.front() == ' ' && std::memcmp(bytes.data(), bytes.data() + 1, size_t(n - 1)) == 0);
}

bool sameBytes(QByteArrayView a, QByteArrayView b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// Whether fields `from` to `to` (not included) hold the same in two images
// of a problem file: in every live record, in order, up to the last record
// with something in them; a record that one image lacks counts as blank.
// Compared where the bytes lie, a large problem's matrix in a few
// microseconds.
bool sameFields(const DbfTable::Image &a, const QList<int> &atA, const DbfTable::Image &b, const QList<int> &atB,
                int from, int to)
{
  auto nextLive = [](const DbfTable::Image &image, int n) {
    while (n < image.count() && image.deleted(n))
      ++n;
    return n;
  };
  for (int i = nextLive(a, 0), j = nextLive(b, 0);; i = nextLive(a, i + 1), j = nextLive(b, j + 1)) {
    const bool inA = i < a.count();
    const bool inB = j < b.count();
    if (!inA && !inB)
      return true;
    for (int f = from; f < to; ++f) {
      if (inA && inB ? !sameBytes(a.field(i, atA.at(f)), b.field(j, atB.at(f)))
                     : !isBlank(inA ? a.field(i, atA.at(f)) : b.field(j, atB.at(f))))
        return false;
    }
  }
}

// Whether one part holds the same in two images: what another session's
// save of the part changes.
bool samePart(const DbfTable::Image &a, const QList<int> &atA, const DbfTable::Image &b, const QList<int> &atB,
              ProblemFile::Part part)
{
  static constexpr int first[] = {FYmAdi, FYmManMik, FBmAdi, FBmAdiA, FYmBmat};
  static constexpr int count[] = {YmColumns, 1, BmColumns, BmoColumns, 1};
  const int from = first[int(part)];
  return sameFields(a, atA, b, atB, from, from + count[int(part)]);
}

// Whether two images of a problem file hold the same bytes where they hold
// the same fields: then every part is the same in both, whatever
// samePart() would find field by field. The usual save finds the file as
// this session read it, and one compare of the whole records costs far less
// than one per field.
bool sameImage(const DbfTable::Image &a, const QList<int> &atA, const DbfTable::Image &b, const QList<int> &atB)
{
  if (a.recordLength != b.recordLength || a.offsets != b.offsets || atA != atB || a.fields.size() != b.fields.size())
    return false;
  for (qsizetype f = 0; f < a.fields.size(); ++f)
    if (a.fields.at(f).length != b.fields.at(f).length)
      return false;
  return a.records == b.records;
}

// As QStringView::trimmed(): an opened file trims every name and unit, each
// a few letters and many blanks, which are passed four at a time here.
QStringView trimmedText(QStringView text)
{
  constexpr std::uint64_t fourBlanks = 0x0020002000200020u;
  const char16_t *begin = text.utf16(), *end = begin + text.size();
  std::uint64_t four;
  while (end - begin >= 4 && (std::memcpy(&four, end - 4, sizeof four), four == fourBlanks))
    end -= 4;
  while (end > begin && QChar::isSpace(end[-1]))
    --end;
  while (end - begin >= 4 && (std::memcpy(&four, begin, sizeof four), four == fourBlanks))
    begin += 4;
  while (begin < end && QChar::isSpace(*begin))
    ++begin;
  return QStringView(begin, end);
}

// The cells of a stored matrix row: the text before each ","; what follows
// the last one (the blanks that fill the field) is no cell.
QStringList matrixCells(QByteArrayView text)
{
  const char *from = text.data();
  const char *const end = from + text.size();
  QStringList cells;
  cells.reserve(std::count(from, end, ','));
  while (const void *found = std::memchr(from, ',', size_t(end - from))) {
    const char *const comma = static_cast<const char *>(found);
    cells.append(cp1254::decode(QByteArrayView(from, comma)));
    from = comma + 1;
  }
  return cells;
}

// Which parts the raised flags name, in the order of ProblemFile::Part.
std::array<bool, ProblemFile::PartCount> partsOf(const ChangedFlags &flags)
{
  return {flags.feedNames, flags.feedAmounts, flags.nutrientNames, flags.ratios, flags.matrix || flags.params};
}

// Where the file a save writes takes each part from, once another session
// has saved since this one read: ours, the other session's, or either where
// the file holds ours already.
enum class Source { Either, Ours, Theirs };
using Sources = std::array<Source, ProblemFile::PartCount>;

// The feedstuff list, the amounts and the matrix columns go together feed
// for feed, as the nutrient list and the matrix rows go nutrient for
// nutrient: the file holds them by position only. A part of ours beside one
// of theirs is the one problem only where both sessions list the same
// feedstuffs (or nutrients) in the same order; elsewhere the group is taken
// whole from the side the user's answer keeps (`winner`), and with it every
// part that goes with it in the other group.
Sources keepTogether(Sources from, bool sameFeeds, bool sameNutrients, Source winner)
{
  using P = ProblemFile::Part;
  struct Group {
    bool sameList;
    QList<P> parts;
  };
  const Group groups[] = {{sameFeeds, {P::Feeds, P::FeedAmounts, P::Matrix}},
                          {sameNutrients, {P::Nutrients, P::Matrix}}};
  const Source loser = winner == Source::Ours ? Source::Theirs : Source::Ours;
  for (bool moved = true; moved;) {
    moved = false;
    for (const Group &g : groups) {
      auto holds = [&](Source s) {
        return std::any_of(g.parts.begin(), g.parts.end(), [&](P p) { return from[int(p)] == s; });
      };
      if (g.sameList || !holds(Source::Ours) || !holds(Source::Theirs))
        continue;
      for (const P p : g.parts)
        if (from[int(p)] == loser)
          from[int(p)] = winner;
      moved = true;
    }
  }
  return from;
}

// A "," would split an entry in two on reload.
QString entry(const QString &text)
{
  return QString(text).replace(QLatin1Char(','), QLatin1Char(';'));
}

QString parameterRow(const RationProblem &p)
{
  const QStringList params = p.params.value_or(RationProblem::defaultParams());
  QString row;
  for (int i = 0; i < ParCount; ++i)
    row += entry(params.value(i)) + QLatin1Char(',');
  for (const QString &line : p.animalDescription)
    row += entry(line) + QLatin1Char(',');
  return row;
}

// Into `text`, which keeps its room from row to row; each cell is copied
// where it goes, not appended.
void matrixRowText(const QStringList &row, int cells, QString &text)
{
  static constexpr char16_t blank[] = u"           ";
  static_assert(std::size(blank) - 1 == NumberTextWidth);
  qsizetype length = cells;  // the ","s
  for (int j = 0; j < cells; ++j)
    length += j < row.size() ? row.at(j).size() : NumberTextWidth;
  text.resize(length);
  char16_t *out = reinterpret_cast<char16_t *>(text.data());
  for (int j = 0; j < cells; ++j) {
    const QStringView cell = j < row.size() ? QStringView(row.at(j)) : QStringView(blank, NumberTextWidth);
    // Number text has its one width: a copy of fixed length is two moves.
    if (cell.size() == NumberTextWidth)
      std::memcpy(out, cell.utf16(), sizeof(blank) - sizeof(char16_t));
    else
      std::copy(cell.utf16(), cell.utf16() + cell.size(), out);
    out += cell.size();
    *out++ = u',';
  }
}

// A matrix row of number text, as matrixRowText() gives it, straight into
// code page 1254 at `out` (room for `cells` cells of MatrixCellWidth): no
// text of the row is made. Plain ASCII goes as two runs of eight characters
// that overlap. False for a cell of another width or a character without a
// code; the row is then stored the long way, which names that character.
bool encodeNumberRow(const QStringList &row, int cells, char *out)
{
  static_assert(NumberTextWidth == 11 && ProblemFile::MatrixCellWidth == NumberTextWidth + 1);
  for (int j = 0; j < cells; ++j, out += ProblemFile::MatrixCellWidth) {
    out[NumberTextWidth] = ',';
    if (j >= row.size()) {
      std::memset(out, ' ', NumberTextWidth);
      continue;
    }
    const QString &cell = row.at(j);
    if (cell.size() != NumberTextWidth)
      return false;
#ifdef __SSE2__
    const QChar *in = cell.constData();
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 3));
    const __m128i high = _mm_and_si128(_mm_or_si128(head, tail), _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) == 0xFFFF) {
      const __m128i bytes = _mm_packus_epi16(head, tail);
      _mm_storel_epi64(reinterpret_cast<__m128i *>(out), bytes);
      _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 3), _mm_srli_si128(bytes, 8));
      continue;
    }
#endif
    if (!cp1254::encodeInto(cell, out))
      return false;
  }
  return true;
}

} // namespace

QList<DbfField> ProblemFile::problemFields()
{
  auto c = [](const char *name, int width) { return DbfField{QString::fromLatin1(name), QLatin1Char('C'), width, 0}; };
  return {c("YMADI", 15),  c("YMFIAT", 11),   c("YMSABIT", 11),  c("YMALTLIM", 11), c("YMUSTLIM", 11),
          c("YMMANMIK", 11), c("BMADI", 15),  c("BMBIRIM", 11),  c("BMSABIT", 11),  c("BMALTLIM", 11),
          c("BMUSTLIM", 11), c("BMADIA", 15), c("BMADIB", 15),   c("OSABIT", 11),   c("OALTLIM", 11),
          c("OUSTLIM", 11),  c("YMBMAT", MatrixFieldWidth)};
}

QList<DbfField> ProblemFile::olderLayoutFields()
{
  QList<DbfField> f = problemFields();
  f.removeAt(FYmManMik);
  return f;
}

ProblemFile::ProblemFile() = default;

ProblemFile::~ProblemFile() = default;

bool ProblemFile::createNew(const QString &path, QString *error)
{
  return DbfTable::create(path, problemFields(), error);
}

bool ProblemFile::open(const QString &path, bool asItIs)
{
  close();
  m_error.clear();
  if (!m_table.open(path, DbfTable::OpenMode::Shared,
                    asItIs ? DbfTable::HalfWritten::AsItIs : DbfTable::HalfWritten::Refused)) {
    m_error = m_table.errorString();
    return false;
  }
  // Reading by position below relies on every field being where we expect it;
  // a table from elsewhere may order them differently, so check by name.
  static const QList<DbfField> want = problemFields();
  const QList<DbfField> &have = m_table.fields();
  for (int i = 0; i < want.size(); ++i) {
    // A file of ours holds each field where the list has it, spelt as it is.
    const int at = i < have.size() && have.at(i).name == want.at(i).name ? i : m_table.fieldIndex(want.at(i).name);
    if (at < 0 || have.at(at).type != QLatin1Char('C')) {
      m_error = tr("Bir Vesk_Zyr 2.0 problem dosyası değil: \"%1\" alanı yok.").arg(want.at(i).name);
      m_table.close();
      return false;
    }
    // A narrower field of a table made elsewhere would cut what a save
    // stores there: matrix rows lose their last cells, names their ends.
    if (have.at(at).length < want.at(i).length) {
      m_error = tr("Dosyanın \"%1\" alanı %2 karakter genişliğinde; bu programın problem dosyalarında bu alan "
                   "%3 karakterdir. Değerler kesilmesin diye dosya açılmadı.")
                    .arg(want.at(i).name, QString::number(have.at(at).length), QString::number(want.at(i).length));
      m_table.close();
      return false;
    }
  }
  m_path = path;
  return true;
}

bool ProblemFile::refusedHalfWritten() const
{
  return m_table.refusedHalfWritten();
}

void ProblemFile::close()
{
  m_table.close();
  m_hasRead = false;
  std::fill(std::begin(m_read), std::end(m_read), Snapshot());
  forgetLastSave();
  m_path.clear();
}

bool ProblemFile::isOpen() const
{
  return m_table.isOpen();
}

QString ProblemFile::path() const
{
  return m_path;
}

QString ProblemFile::errorString() const
{
  return m_error;
}

QString ProblemFile::PROBFILEBASE() const
{
  return isOpen() ? SFILEBASE(m_path) : QString();
}

QString ProblemFile::PROBFILEDIR() const
{
  if (!isOpen())
    return QString();
  const qsizetype sep = m_path.lastIndexOf(QLatin1Char('/'));
  return sep < 0 ? QString() : m_path.left(sep);
}

QString ProblemFile::PROBFILENAME() const
{
  if (!isOpen())
    return QString();
  QString name = QFileInfo(m_path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

const DbfTable &ProblemFile::table() const
{
  return m_table;
}

void ProblemFile::GET_PARM_ADESC(RationProblem &problem, const QStringList &row)
{
  if (row.size() < ParCount) {
    // A damaged row cannot fill the four parameters; keep what a new problem has.
    problem.params = RationProblem::defaultParams();
    problem.animalDescription.clear();
    return;
  }
  problem.params = row.mid(0, ParCount);
  problem.animalDescription = row.mid(ParCount);
}

void ProblemFile::AKTPRODIZOLUSTUR(RationProblem &problem)
{
  if (!isOpen())
    return;
  problem.reset();
  const DbfTable::Image image = m_table.image();
  QList<int> at;  // our field order -> the table's
  fieldMap(image.fields, &at, nullptr);  // open() made sure of every field
  for (Snapshot &part : m_read)
    part = {image, at};
  m_hasRead = true;

  // A name is blank when every byte is: no other byte decodes to a blank.
  QList<QStringList> rows;
  for (int n = 0; n < image.count(); ++n) {
    if (image.deleted(n))
      continue;
    auto bytes = [&](int f) { return image.field(n, at.at(f)); };
    auto texts = [&](int from, int fields) {
      QStringList row;
      row.reserve(fields);
      for (int f = from; f < from + fields; ++f)
        row.append(cp1254::decode(bytes(f)));
      return row;
    };
    if (!isBlank(bytes(FYmAdi))) {
      QStringList row = texts(FYmAdi, YmColumns);
      problem.feedNames.append(trimmedText(row.at(YmName)).toString());
      problem.feeds.append(std::move(row));
      problem.feedAmounts.append(cp1254::decode(bytes(FYmManMik)));
    }
    if (!isBlank(bytes(FBmAdi))) {
      QStringList row = texts(FBmAdi, BmColumns);
      problem.nutrientNames.append(trimmedText(row.at(BmName)).toString());
      problem.nutrientUnits.append(trimmedText(row.at(BmUnit)).toString());
      problem.nutrients.append(std::move(row));
    }
    if (!isBlank(bytes(FBmAdiA)) && !isBlank(bytes(FBmAdiB)))
      problem.ratios.append(texts(FBmAdiA, BmoColumns));
    if (!isBlank(bytes(FYmBmat)))
      rows.append(matrixCells(bytes(FYmBmat)));
  }

  const int feeds = int(problem.feeds.size());
  const int nutrients = int(problem.nutrients.size());
  // The writer stores the parameter row as the last non-empty matrix text.
  // The count rule alone misses it when the rows happen to number the
  // nutrients: with no feedstuffs every matrix row is empty and never read
  // back, and a number-text cell is 11 wide where a parameter code is not.
  bool hasParameterRow = false;
  if (!rows.isEmpty()) {
    if (rows.size() != nutrients || feeds == 0)
      hasParameterRow = true;
    else if (rows.last().value(0).size() != NumberTextWidth)
      hasParameterRow = true;
  }
  if (hasParameterRow)
    GET_PARM_ADESC(problem, rows.takeLast());
  else
    problem.params = RationProblem::defaultParams();

  if (nutrients > 0 && feeds == 0) {
    if (!rows.isEmpty())
      problem.changed.matrix = true;
    problem.matrix = QList<QStringList>(nutrients);
  } else if (nutrients == 0 && feeds > 0) {
    problem.matrix = {QStringList(feeds, rt::PadL(QStringLiteral("1.0000"), NumberTextWidth))};
    problem.nutrients.append({rt::PadR(QStringLiteral("KMT"), 15), rt::PadL(QStringLiteral("Kg/Kg"), NumberTextWidth),
                              blankCell(), blankCell(), blankCell()});
    problem.rebuildNutrientLists();
    problem.changed.matrix = true;
    problem.changed.nutrientNames = true;
  } else if (nutrients == 0) {
    if (!rows.isEmpty())
      problem.changed.matrix = true;
    problem.matrix.clear();
  } else {
    // Rows and cells must match the tables, or the editors and the optimiser
    // would read past them: pad with empty cells, cut the surplus.
    bool mended = rows.size() != nutrients;
    rows.resize(nutrients);
    for (QStringList &row : rows) {
      if (row.size() != feeds) {
        mended = true;
        while (row.size() < feeds)
          row.append(blankCell());
        row = row.mid(0, feeds);
      }
    }
    problem.matrix = std::move(rows);
    if (mended)
      problem.changed.matrix = true;
  }
}

bool ProblemFile::YMKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error)
{
  if (!writeList(image, at, error, problem.feeds, FYmAdi, YmColumns))
    return false;
  problem.changed.feedNames = false;
  return true;
}

bool ProblemFile::YMMIKKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error)
{
  const QStringList &amounts = problem.feedAmounts;
  if (!writeList(image, at, error, amounts.size(), FYmManMik, 1,
                 [&amounts](qsizetype i, int) { return QStringView(amounts.at(i)); }))
    return false;
  problem.changed.feedAmounts = false;
  return true;
}

bool ProblemFile::BMKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error)
{
  if (!writeList(image, at, error, problem.nutrients, FBmAdi, BmColumns))
    return false;
  problem.changed.nutrientNames = false;
  return true;
}

bool ProblemFile::BMOKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error)
{
  if (!writeList(image, at, error, problem.ratios, FBmAdiA, BmoColumns))
    return false;
  problem.changed.ratios = false;
  return true;
}

bool ProblemFile::MATRIXKAYDI(DbfTable::Image &image, const QList<int> &at, RationProblem &problem, QString *error)
{
  Cursor c(image, at, error);
  c.start();
  // The cell count comes from the first row; a problem without rows has none.
  const int cells = problem.matrix.isEmpty() ? 0 : int(problem.matrix.first().size());
  const qsizetype length = qsizetype(cells) * MatrixCellWidth;
  QString text;
  for (const QStringList &row : std::as_const(problem.matrix)) {
    // Number text is encoded where the record holds the row.
    char *out = c.room(FYmBmat, length);
    if (!out || !encodeNumberRow(row, cells, out)) {
      matrixRowText(row, cells, text);
      c.put(FYmBmat, text);
    }
    c.skip();
    if (c.eof())
      c.appendBlank();  // always a record ready for the parameter row
  }
  c.put(FYmBmat, parameterRow(problem));
  c.skip();
  while (!c.eof()) {
    c.put(FYmBmat, QStringView());
    c.skip();
  }
  if (!c.ok())
    return false;
  problem.changed.matrix = false;
  problem.changed.params = false;
  return true;
}

bool ProblemFile::PROBDBFUPDATE(RationProblem &problem, ChangedOnDisk onChanged)
{
  return writeProblem(problem, QString(), onChanged);
}

QStringList ProblemFile::partNames(const QList<Part> &parts)
{
  static const char *const names[] = {"yem maddeleri", "yem miktarları", "besin maddeleri", "besin maddesi oranları",
                                      "matris ve problem parametreleri"};
  QStringList out;
  for (const Part part : parts)
    out.append(tr(names[int(part)]));
  return out;
}

QStringList ProblemFile::changedOnDisk() const
{
  return partNames(m_conflicts);
}

QStringList ProblemFile::droppedIf(ChangedOnDisk answer) const
{
  // Writing ours over theirs leaves none of ours out.
  return answer == ChangedOnDisk::DiscardMine ? partNames(m_droppedIfDiscarded) : QStringList();
}

QStringList ProblemFile::droppedParts() const
{
  return partNames(m_dropped);
}

QStringList ProblemFile::discardedParts() const
{
  return partNames(m_discarded);
}

void ProblemFile::forgetLastSave()
{
  m_conflicts.clear();
  m_dropped.clear();
  m_discarded.clear();
  m_droppedIfDiscarded.clear();
  m_reread = false;
  m_changedSinceQuestion = false;
  m_keptNoneOfMine = false;
  m_written = {};
}

bool ProblemFile::writeProblem(RationProblem &problem, const QString &target, ChangedOnDisk onChanged)
{
  m_error.clear();
  forgetLastSave();
  if (!isOpen()) {
    m_error = tr("Açık problem dosyası yok.");
    return false;
  }
  const ChangedFlags flags = problem.changed;
  if (!flags.any() && target.isEmpty())
    return true;

  const bool writesMatrix = flags.matrix || flags.params;
  if (writesMatrix) {
    const qsizetype cells = problem.matrix.isEmpty() ? 0 : problem.matrix.first().size();
    const qsizetype feeds = std::max(qsizetype(problem.feeds.size()), cells);
    if (feeds > MaxFeeds) {
      m_error = tr("Problemde %1 yem maddesi var; bir problem dosyası en çok %2 yem maddesi alabilir. "
                   "Dosyaya hiçbir şey yazılmadı.").arg(feeds).arg(MaxFeeds);
      return false;
    }
    const qsizetype len = parameterRow(problem).size();
    if (len > MatrixFieldWidth) {
      m_error = tr("Problem parametreleri ve hayvan tanımı %1 karakter tutuyor; en çok %2 karakter saklanabilir. "
                   "Dosyaya hiçbir şey yazılmadı.").arg(len).arg(MatrixFieldWidth);
      return false;
    }
  }

  // Work on copies so that a refused or failed write leaves the problem, its
  // flags and the file as they were.
  RationProblem work = problem;
  // Should anything change the problem while the file is written (the
  // notice of a lock's wait runs inside the save), that change keeps its
  // flag.
  const RationProblem asGiven = problem;
  if (writesMatrix && !work.params)
    work.params = RationProblem::defaultParams();
  // A copy elsewhere overwrites nobody's work: it is this problem as it is.
  const bool copy = !target.isEmpty();
  const DbfTable::ImageEdit edit = [&](DbfTable::Image &image, QString *error) {
    return applyFlagged(image, work, flags, onChanged, copy, error);
  };
  if (!m_table.rewriteImageFromDisk(edit, target)) {
    if (!m_conflicts.isEmpty())
      m_error = tr("Dosyadaki %1 başka bir oturumda değiştirilmiş.").arg(changedOnDisk().join(tr(", ")));
    else
      m_error = m_table.errorString();
    m_dropped.clear();
    m_discarded.clear();
    if (!m_table.isOpen())
      m_path.clear();
    return false;
  }
  if (copy)
    return true;  // the open file keeps its raised flags
  m_conflicts.clear();
  m_askedAbout.reset();
  if (m_reread) {
    // Some part of ours gave way to the other session's: the problem is
    // what the file holds now.
    AKTPRODIZOLUSTUR(problem);
    return true;
  }
  // What this session wrote is what it compares the file with next time;
  // the table holds those bytes now.
  Snapshot now{m_table.image(), {}};
  fieldMap(now.image.fields, &now.at, nullptr);
  for (int p = 0; p < PartCount; ++p)
    if (m_written[p])
      m_read[p] = now;
  // What changed in the problem while the file was written is not in the
  // file: its flags stay raised for the next save.
  ChangedFlags after = work.changed;
  after.feedNames = after.feedNames || problem.feeds != asGiven.feeds;
  after.feedAmounts = after.feedAmounts || problem.feedAmounts != asGiven.feedAmounts;
  after.nutrientNames = after.nutrientNames || problem.nutrients != asGiven.nutrients;
  after.ratios = after.ratios || problem.ratios != asGiven.ratios;
  after.matrix = after.matrix || problem.matrix != asGiven.matrix;
  const bool paramsKept = problem.params == asGiven.params && problem.animalDescription == asGiven.animalDescription;
  after.params = after.params || !paramsKept;
  problem.changed = after;
  if ((writesMatrix || m_written[int(Part::Matrix)]) && paramsKept)
    problem.params = work.params;
  return true;
}

bool ProblemFile::applyFlagged(DbfTable::Image &image, RationProblem &work, const ChangedFlags flags,
                               const ChangedOnDisk policy, const bool copy, QString *error)
{
  forgetLastSave();
  // The writers address fields in problem-file order; a table from elsewhere
  // may hold them in another order. Fields the problem file does not know
  // keep what they hold (new records get blanks there).
  QList<int> at;
  if (!fieldMap(image.fields, &at, error))
    return false;
  const std::array<bool, PartCount> part = partsOf(flags);
  auto writeParts = [&](const std::array<bool, PartCount> &which) {
    if (which[int(Part::Feeds)] && !YMKAYDI(image, at, work, error))
      return false;
    if (which[int(Part::FeedAmounts)] && !YMMIKKAYDI(image, at, work, error))
      return false;
    if (which[int(Part::Nutrients)] && !BMKAYDI(image, at, work, error))
      return false;
    if (which[int(Part::Matrix)] && !MATRIXKAYDI(image, at, work, error))
      return false;
    if (which[int(Part::Ratios)] && !BMOKAYDI(image, at, work, error))
      return false;
    return true;
  };
  // Another session may have saved since we read: the parts whose flag is
  // down are taken from the file as it is now, as in-place writers would.
  // Which parts it changed decides below what goes with what.
  bool changedSinceRead[PartCount] = {};
  bool anyChanged = false;
  // The parts' snapshots mostly share one image: it is compared whole once.
  const Snapshot *sameAsFile = nullptr;
  for (int p = 0; m_hasRead && p < PartCount; ++p) {
    const Snapshot &read = m_read[p];
    // One block of records seen twice: the same bytes at the same place.
    const bool shared = sameAsFile && sameAsFile->image.records.constData() == read.image.records.constData()
                        && sameAsFile->image.records.size() == read.image.records.size()
                        && sameAsFile->image.offsets == read.image.offsets && sameAsFile->at == read.at;
    if (shared || sameImage(image, at, read.image, read.at)) {
      sameAsFile = &read;
      continue;
    }
    if (!samePart(image, at, read.image, read.at, Part(p))) {
      changedSinceRead[p] = true;
      anyChanged = true;
    }
  }
  if (!anyChanged) {
    m_written = part;
    return writeParts(part);
  }
  if (copy) {
    std::array<bool, PartCount> ours = part;
    for (int p = 0; p < PartCount; ++p)
      ours[p] = ours[p] || changedSinceRead[p];
    return writeParts(ours);
  }

  // The file as it is, to compare with what we write and to start again
  // without the parts that keep the other session's.
  const DbfTable::Image before = image;
  if (!writeParts(part))
    return false;
  Sources from{};
  QList<Part> bothChanged;
  for (int p = 0; p < PartCount; ++p) {
    if (!part[p])
      from[p] = changedSinceRead[p] ? Source::Theirs : Source::Either;
    else if (samePart(before, at, image, at, Part(p)))
      from[p] = Source::Either;  // changed on disk, if at all, to what we write now
    else if (!changedSinceRead[p])
      from[p] = Source::Ours;
    else
      bothChanged.append(Part(p));  // the answer decides below
  }
  // Our lists as this session holds them: as written now, or as last read.
  auto sameList = [&](Part p, int field) {
    const Snapshot &read = m_read[int(p)];
    return part[int(p)] ? sameFields(image, at, before, at, field, field + 1)
                        : sameFields(read.image, read.at, before, at, field, field + 1);
  };
  const bool sameFeeds = sameList(Part::Feeds, FYmAdi);
  const bool sameNutrients = sameList(Part::Nutrients, FBmAdi);
  // What each answer keeps: the parts both sessions changed go to the side
  // it names, and so does every group whose lists differ and that holds
  // parts of both.
  auto settle = [&](ChangedOnDisk answer) {
    const Source side = answer == ChangedOnDisk::DiscardMine ? Source::Theirs : Source::Ours;
    Sources s = from;
    for (const Part p : std::as_const(bothChanged))
      s[int(p)] = side;
    return keepTogether(s, sameFeeds, sameNutrients, side);
  };
  // A change of theirs that writing ours would write over is the user's to
  // decide on, whether or not we changed that same part: no part of either
  // session is ever dropped unasked.
  const Sources over = settle(ChangedOnDisk::WriteOver);
  const Sources discard = settle(ChangedOnDisk::DiscardMine);
  QList<Part> toDecide;
  for (int p = 0; p < PartCount; ++p)
    if (bothChanged.contains(Part(p)) || (from[p] == Source::Theirs && over[p] == Source::Ours))
      toDecide.append(Part(p));
  // An answer holds for the file the question showed; one saved again since
  // is asked about again.
  const bool answerOutdated = policy != ChangedOnDisk::Ask && m_askedAbout
                              && !sameImage(before, at, m_askedAbout->image, m_askedAbout->at);
  if ((policy == ChangedOnDisk::Ask || answerOutdated) && !toDecide.isEmpty()) {
    m_changedSinceQuestion = answerOutdated;
    m_conflicts = toDecide;
    for (int p = 0; p < PartCount; ++p)
      if (part[p] && discard[p] == Source::Theirs && !toDecide.contains(Part(p)))
        m_droppedIfDiscarded.append(Part(p));
    m_askedAbout = Snapshot{before, at};
    *error = tr("Başka bir oturumda değiştirilmiş.");
    return false;
  }
  const Sources kept = policy == ChangedOnDisk::DiscardMine ? discard : over;
  std::array<bool, PartCount> ours{};
  bool sameAsWritten = true;
  for (int p = 0; p < PartCount; ++p) {
    ours[p] = kept[p] == Source::Ours;
    sameAsWritten = sameAsWritten && ours[p] == (part[p] && kept[p] != Source::Either);
    if (part[p] && kept[p] == Source::Theirs) {
      m_reread = true;
      m_discarded.append(Part(p));
      if (!toDecide.contains(Part(p)))
        m_dropped.append(Part(p));
    }
    m_written[p] = ours[p] || (part[p] && kept[p] == Source::Either);
  }
  // A flagged part that the file holds as we have it already (a window that
  // raised a flag without changing anything) is no change of ours that went
  // in: what the user meets is the file's content.
  m_keptNoneOfMine = m_reread && std::none_of(ours.cbegin(), ours.cend(), [](bool mine) { return mine; });
  if (sameAsWritten)
    return true;
  image.records = before.records;
  // Our matrix may go in though we did not change it, with the parameters
  // it carries; a problem always has them once read.
  if (ours[int(Part::Matrix)] && !work.params)
    work.params = RationProblem::defaultParams();
  return writeParts(ours);
}

bool ProblemFile::saveAs(const QString &target, const RationProblem &problem)
{
  RationProblem copy = problem;
  return writeProblem(copy, target);
}

bool ProblemFile::CREATE_VSK_DBFFILE(const QString &target, const RationProblem *problem)
{
  m_error.clear();
  if (!isOpen()) {
    m_error = tr("Açık problem dosyası yok.");
    return false;
  }
  DbfTable::Image image = m_table.image();
  if (problem && problem->changed.any()) {
    // The export shows the problem as it is now, unsaved changes included,
    // without saving them into the open file.
    RationProblem work = *problem;
    if ((work.changed.matrix || work.changed.params) && !work.params)
      work.params = RationProblem::defaultParams();
    QString why;
    if (!applyFlagged(image, work, work.changed, ChangedOnDisk::WriteOver, true, &why)) {
      m_error = why;
      return false;
    }
  }
  const QList<DbfRecord> records = image.decoded();
  const QList<DbfField> fields = olderLayoutFields();
  QList<int> at;
  for (const DbfField &f : fields)
    at.append(m_table.fieldIndex(f.name));
  QList<DbfRecord> out;
  for (const DbfRecord &r : std::as_const(records)) {
    if (r.deleted)
      continue;
    DbfRecord o;
    for (int i : at)
      o.values.append(r.values.at(i));
    out.append(o);
  }
  QString why;
  if (!DbfTable::writeTable(target, fields, out, &why)) {
    m_error = why;
    return false;
  }
  return true;
}

} // namespace vz
