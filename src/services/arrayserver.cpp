/*
 * An in-memory table with the cursor rules of a DBF work area. It holds rows of QVariant, a
 * 1-based current row where count+1 is the end position, EOF and BOF flags, a buffer with the
 * current row's values, deleted flags per row, an optional filter, and notice clients. The moving
 * calls first send NoticeIntentToMove, where any client can refuse, then commit the buffer to its
 * row, reposition past hidden rows, reload the buffer and send a closing notice. Multi-step
 * operations suspend notices with SuspendGuard, so clients hear only the outer notices. Import and
 * export convert values to and from delimited text, fixed-width text (SDF) and DBF tables, with
 * text files in code page 1254.
 */
#include "services/arrayserver.h"

#include "platform/boundedread.h"
#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "platform/rtext.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace vz {

// Notices stay suspended for exactly the span of one internal step, also when
// that step leaves early.
class ARRAYSERVER::SuspendGuard {
public:
  // Suspension is a counter, so guards nest.
  explicit SuspendGuard(ARRAYSERVER &s) : m_s(s) { m_s.SUSPENDNOTIFICATION(); }
  // RESETNOTIFICATION never takes the counter below zero.
  ~SuspendGuard() { m_s.RESETNOTIFICATION(); }
  SuspendGuard(const SuspendGuard &) = delete;
  SuspendGuard &operator=(const SuspendGuard &) = delete;

private:
  ARRAYSERVER &m_s;
};

namespace {

// Only the built-in numeric types count; a string of digits is text.
bool isNumber(const QVariant &v)
{
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
    return true;
  default:
    return false;
  }
}

bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
bool isDate(const QVariant &v) { return v.typeId() == QMetaType::QDate; }
bool isLogic(const QVariant &v) { return v.typeId() == QMetaType::Bool; }

// Ranks the kinds of value so that values of different kinds still order
// consistently (NIL first).
int kindRank(const QVariant &v)
{
  // An invalid QVariant (NIL) ranks 0; types not listed all rank 5 and compare equal to one
  // another.
  if (!v.isValid())
    return 0;
  if (isLogic(v))
    return 1;
  if (isNumber(v))
    return 2;
  if (isDate(v))
    return 3;
  if (isText(v))
    return 4;
  return 5;
}

// A strict weak ordering over values: within a kind the runtime's order, a
// blank date before every date.
bool valueLess(const QVariant &a, const QVariant &b)
{
  const int ra = kindRank(a);
  const int rb = kindRank(b);
  if (ra != rb)
    return ra < rb;
  switch (ra) {
  // False orders before true.
  case 1: return !a.toBool() && b.toBool();
  case 2: return a.toDouble() < b.toDouble();
  case 3: {
    const QDate da = a.toDate();
    const QDate db = b.toDate();
    if (!da.isValid() || !db.isValid())
      return !da.isValid() && db.isValid();
    return da < db;
  }
  case 4: return a.toString() < b.toString();
  default: return false;
  }
}

// The runtime's non-exact equality of a row's first field with a sought value.
bool seekMatches(const QVariant &field, const QVariant &sought)
{
  // Text matches by prefix: sought "AB" matches "ABC" but not "XAB". Other kinds need the same
  // kind and an equal value.
  if (isText(sought))
    return isText(field) && field.toString().startsWith(sought.toString());
  if (isNumber(sought))
    return isNumber(field) && field.toDouble() == sought.toDouble();
  if (isDate(sought))
    return isDate(field) && field.toDate() == sought.toDate();
  if (isLogic(sought))
    return isLogic(field) && field.toBool() == sought.toBool();
  // NIL matches only NIL; a sought value of any other type matches nothing.
  return !sought.isValid() && !field.isValid();
}

QString dateDigits(const QDate &d)
{
  // A blank date becomes eight blanks, so it keeps the width of yyyyMMdd.
  return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
}

QDate dateFromText(const QString &text)
{
  const QString t = text.trimmed();
  if (t.isEmpty())
    return QDate();
  // The first format that gives a valid date wins; text that fits none gives an invalid (blank)
  // date.
  for (const QString &fmt : {QStringLiteral("yyyyMMdd"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd/MM/yyyy"),
                             QStringLiteral("yyyy-MM-dd")}) {
    const QDate d = QDate::fromString(t, fmt);
    if (d.isValid())
      return d;
  }
  return QDate();
}

QString trimBlanks(const QString &s) { return rt::AllTrim(s); }

bool readWholeFile(const QString &path, QString &text, QString &error)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1 açılamadı: %2")
                .arg(QDir::toNativeSeparators(path), fileErrorReason(f, QIODevice::ReadOnly));
    return false;
  }
  QByteArray bytes;
  // The read goes through readBoundedFile on the open handle, and its reason ends up in the error
  // text.
  if (QString why; !readBoundedFile(f.handle(), &bytes, &why)) {
    error = QStringLiteral("%1 okunamadı: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
  }
  // File bytes are decoded as code page 1254.
  text = cp1254::decode(bytes);
  return true;
}

// Lines split at CR LF, LF or a lone CR.
QStringList splitLines(const QString &text)
{
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines.append(line);
      line.clear();
      // CR LF counts as one break; empty lines between breaks are kept as empty strings for the
      // callers to skip.
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
        ++i;
    } else {
      line += c;
    }
  }
  // A last line without a line end is kept, and a trailing break adds no empty line: "a\r\n" gives
  // one line.
  if (!line.isEmpty())
    lines.append(line);
  return lines;
}

// One record of delimited text: fields split at the separator; a field that
// starts (after blanks) with a double quote runs to its closing quote, with ""
// standing for one quote, and may hold separators and line breaks. Unquoted
// fields are trimmed of blanks. `pos` moves past the record's line end.
QStringList parseDelimitedRecord(const QString &text, qsizetype &pos, QChar sep, bool &emptyLine)
{
  QStringList fields;
  const qsizetype n = text.size();
  // Stays true only while no content and no separator has been seen.
  emptyLine = true;
  for (;;) {
    QString field;
    qsizetype p = pos;
    // Leading blanks are skipped only to look for an opening quote; an unquoted field is read
    // again from pos below.
    while (p < n && text.at(p) == QLatin1Char(' '))
      ++p;
    // An opening quote with no closing one makes the field run to the end of the text.
    if (p < n && text.at(p) == QLatin1Char('"')) {
      emptyLine = false;
      ++p;
      while (p < n) {
        const QChar c = text.at(p);
        if (c == QLatin1Char('"')) {
          // Inside quotes, "" stands for one quote character.
          if (p + 1 < n && text.at(p + 1) == QLatin1Char('"')) {
            field += c;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        field += c;
        ++p;
      }
      // Whatever stands between the closing quote and the separator belongs
      // to the field as well: nothing typed is dropped.
      QString tail;
      // For example "ab"cd, gives the field abcd, with trailing blanks of the tail trimmed.
      while (p < n && text.at(p) != sep && text.at(p) != QLatin1Char('\r') && text.at(p) != QLatin1Char('\n'))
        tail += text.at(p++);
      field += rt::RTrim(tail);
    } else {
      p = pos;
      while (p < n && text.at(p) != sep && text.at(p) != QLatin1Char('\r') && text.at(p) != QLatin1Char('\n'))
        field += text.at(p++);
      if (!field.isEmpty())
        emptyLine = false;
      field = trimBlanks(field);
    }
    fields.append(field);
    // A separator marks the line as not empty even when every field is empty, so a line of
    // separators alone gives a record of empty fields.
    if (p < n && text.at(p) == sep) {
      emptyLine = false;
      pos = p + 1;
      continue;
    }
    // End of the record: step over its line end.
    if (p < n && text.at(p) == QLatin1Char('\r'))
      ++p;
    if (p < n && text.at(p) == QLatin1Char('\n'))
      ++p;
    pos = p;
    return fields;
  }
}

} // namespace

// ---------------------------------------------------------------- creation

ARRAYSERVER::ARRAYSERVER(const QList<DbfField> &structure, const Rows &rows, bool deletedRule)
    : m_structure(structure), m_rows(rows), m_deletedRule(deletedRule)
{
  // Short rows are padded with NIL to the structure's field count.
  for (Row &r : m_rows) {
    while (r.size() < m_structure.size())
      r.append(QVariant());
  }
  // The defaults are computed once here and used as each appended row.
  for (int i = 1; i <= FCOUNT(); ++i)
    m_defaults.append(DEFAULTVALUE(i));
  m_deleted = QList<bool>(m_rows.size(), false);
  // The current row is 1 even for an empty table, where EOF and BOF are both set.
  m_current = 1;
  if (!m_rows.isEmpty()) {
    m_buffer = m_rows.first();
    m_eof = m_bof = false;
  } else {
    m_eof = m_bof = true;
  }
}

ARRAYSERVER::~ARRAYSERVER() = default;

void ARRAYSERVER::setPackRule(PackRule rule) { m_packRule = rule; }

// ------------------------------------------------------- position, counts

bool ARRAYSERVER::ISEOF() const { return m_eof; }
bool ARRAYSERVER::ISBOF() const { return m_bof; }
int ARRAYSERVER::RECNO() const { return m_current; }

// Goes through GOTO, so notices and a refused move apply; returns the row actually reached.
int ARRAYSERVER::RECNO(int row)
{
  GOTO(row);
  return m_current;
}

// Both counts include deleted and filtered rows.
int ARRAYSERVER::RECCOUNT() const { return int(m_rows.size()); }
int ARRAYSERVER::LASTREC() const { return int(m_rows.size()); }
int ARRAYSERVER::FCOUNT() const { return int(m_structure.size()); }
const ARRAYSERVER::Rows &ARRAYSERVER::DATA() const { return m_rows; }
const QList<DbfField> &ARRAYSERVER::DBSTRUCT() const { return m_structure; }
QString ARRAYSERVER::errorString() const { return m_error; }

// True on 0 or count+1, the positions that stand for no row.
bool ARRAYSERVER::atEnd() const { return m_current < 1 || m_current > m_rows.size(); }

// Without the deleted rule or a filter, moves are plain arithmetic on m_current.
bool ARRAYSERVER::rulesInForce() const { return m_deletedRule || m_filterActive; }

bool ARRAYSERVER::hidden(int row)
{
  // Positions outside the rows are never hidden.
  if (row < 1 || row > m_rows.size())
    return false;
  if (m_deletedRule && m_deleted.at(row - 1))
    return true;
  if (!m_filterActive || !m_filter)
    return false;
  // The filter sees the row under test as the current row; the buffer stays
  // the row the move started from.
  const int saved = m_current;
  m_current = row;
  const QVariant answer = m_filter(*this, m_rows);
  m_current = saved;
  // Only a Bool true keeps a row visible; NIL or any other answer hides it.
  return !(isLogic(answer) && answer.toBool());
}

void ARRAYSERVER::commitBuffer()
{
  if (atEnd())
    return;
  m_rows[m_current - 1] = m_buffer;
  // After the commit the buffer and the row are the same, so later FIELDPUT calls write through.
  m_bufferIsRow = true;
}

void ARRAYSERVER::loadCopy()
{
  if (atEnd())
    return;
  // The buffer becomes a copy: FIELDPUT changes reach the row only at the next commit.
  m_buffer = m_rows.at(m_current - 1);
  m_bufferIsRow = false;
}

void ARRAYSERVER::makeBufferTheRow()
{
  if (atEnd())
    return;
  m_buffer = m_rows.at(m_current - 1);
  m_bufferIsRow = true;
}

// ------------------------------------------------------------------- moves

void ARRAYSERVER::goForward(int n)
{
  const int count = RECCOUNT();
  if (!rulesInForce()) {
    // For example, with 5 rows, current 4 and n 3, the position becomes 7 and is clamped to 6 with
    // EOF.
    m_current += n;
    if (m_current > count) {
      m_current = count + 1;
      m_eof = true;
    }
    return;
  }
  // Each step passes over hidden rows; running past the last row ends at count+1 with EOF.
  for (int i = 0; i < n; ++i) {
    ++m_current;
    while (m_current <= count && hidden(m_current))
      ++m_current;
    if (m_current > count) {
      m_current = count + 1;
      m_eof = true;
      return;
    }
  }
}

void ARRAYSERVER::goBackward(int n)
{
  // SKIP passes a negative count here.
  n = std::abs(n);
  const int count = RECCOUNT();
  if (!rulesInForce()) {
    m_current -= n;
    if (m_current < 1) {
      m_current = 1;
      m_bof = true;
    }
    return;
  }
  const int start = m_current;
  for (int i = 0; i < n; ++i) {
    --m_current;
    while (m_current > 0 && hidden(m_current))
      --m_current;
    // For example, with row 1 hidden and current 2, SKIP(-1) reaches 0, returns to row 2 and sets
    // BOF.
    if (m_current <= 0) {
      // Ran past the top: back to where the move began (or the next visible
      // row after it).
      m_current = start;
      // A move that began at the end position stays there with both EOF and BOF set.
      if (start > count) {
        m_eof = true;
      } else if (hidden(start)) {
        if (start < count) {
          SuspendGuard quiet(*this);
          goForward(1);
        } else {
          m_current = count + 1;
          m_eof = true;
        }
      }
      m_bof = true;
      return;
    }
  }
}

bool ARRAYSERVER::GOTOP()
{
  // An empty table or a refused move leaves everything as it is; the result is true either way.
  if (m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return true;
  commitBuffer();
  m_current = 1;
  m_eof = m_bof = false;
  // If row 1 is hidden, the move goes forward to the first visible row under suspended notices, so
  // clients hear only NoticeWentTop.
  if (hidden(m_current)) {
    SuspendGuard quiet(*this);
    goForward(1);
  }
  loadCopy();
  NOTIFY(NoticeWentTop);
  return true;
}

bool ARRAYSERVER::GOBOTTOM()
{
  if (m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return true;
  commitBuffer();
  m_current = RECCOUNT();
  m_eof = m_bof = false;
  // If the last row is hidden, the move goes back to the nearest visible row; with none visible it
  // ends at the end position.
  if (hidden(m_current)) {
    SuspendGuard quiet(*this);
    goBackward(1);
  }
  loadCopy();
  NOTIFY(NoticeWentBottom);
  return true;
}

bool ARRAYSERVER::SKIP(int n)
{
  if (!m_rows.isEmpty() && NOTIFY(NoticeIntentToMove)) {
    commitBuffer();
    m_eof = m_bof = false;
    // SKIP(0) re-reads the current row through REFRESH.
    if (n == 0)
      REFRESH();
    else if (n > 0)
      goForward(n);
    else
      goBackward(n);
    // At the end position loadCopy does nothing, and FIELDGET then gives defaults.
    loadCopy();
  }
  // A refused move keeps the buffer as it is: the user's uncommitted writes
  // are not thrown away because a client said no.
  NOTIFY(NoticeRecordChanged);
  return true;
}

bool ARRAYSERVER::GOTO(int row)
{
  if (m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return true;
  commitBuffer();
  // GOTO does not apply the deleted rule or the filter: it stands on the given row even if that
  // row is hidden.
  if (row < 1) {
    // The server stands on row 1, so it is not at the end either.
    m_current = 1;
    m_bof = true;
    m_eof = false;
    loadCopy();
  } else if (row > RECCOUNT()) {
    m_current = RECCOUNT() + 1;
    m_eof = true;
  } else {
    m_current = row;
    m_eof = m_bof = false;
    loadCopy();
  }
  NOTIFY(NoticeRecordChanged);
  return true;
}

bool ARRAYSERVER::REFRESH()
{
  // The buffer becomes the stored row itself, so uncommitted copy changes are dropped and later
  // writes go straight through.
  if (!atEnd()) {
    makeBufferTheRow();
    NOTIFY(NoticeRecordChanged);
  }
  return true;
}

// ------------------------------------------------------------------ fields

int ARRAYSERVER::FIELDPOS(int field) const { return field >= 1 && field <= FCOUNT() ? field : 0; }

int ARRAYSERVER::FIELDPOS(const QString &field) const
{
  // An exact name match wins over a case-insensitive one.
  for (int i = 0; i < FCOUNT(); ++i) {
    if (m_structure.at(i).name == field)
      return i + 1;
  }
  // A field symbol names its field in any case.
  for (int i = 0; i < FCOUNT(); ++i) {
    if (m_structure.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
      return i + 1;
  }
  return 0;
}

QString ARRAYSERVER::typeOf(int field) const
{
  const int p = FIELDPOS(field);
  // The type letter is upper-cased; an unknown field gives an empty type.
  return p ? QString(m_structure.at(p - 1).type.toUpper()) : QString();
}

QVariant ARRAYSERVER::FIELDGET(int field) const
{
  const int p = FIELDPOS(field);
  // Reads the buffer, not the stored row. An unknown field or the end position gives DEFAULTVALUE,
  // which is NIL for an unknown field.
  if (p > 0 && !atEnd() && p <= m_buffer.size())
    return m_buffer.at(p - 1);
  return DEFAULTVALUE(p);
}

QVariant ARRAYSERVER::FIELDGET(const QString &field) const { return FIELDGET(FIELDPOS(field)); }

QString ARRAYSERVER::FIELDGETFORMATTED(int field) const
{
  const int p = FIELDPOS(field);
  const QVariant v = FIELDGET(p);
  // NIL values and unknown fields format as an empty string.
  if (!p || !v.isValid())
    return QString();
  const DbfField &f = m_structure.at(p - 1);
  const QString t = typeOf(p);
  if (t == QLatin1String("N"))
    return rt::Str(v.toDouble(), f.length, f.decimals);
  if (t == QLatin1String("D"))
    return rt::DToC(v.toDate());
  if (t == QLatin1String("L"))
    return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
  return v.toString();
}

QString ARRAYSERVER::FIELDGETFORMATTED(const QString &field) const { return FIELDGETFORMATTED(FIELDPOS(field)); }

QVariant ARRAYSERVER::FIELDPUT(int field, const QVariant &value)
{
  const int p = FIELDPOS(field);
  // An unknown field or the end position stores nothing and sends no notice.
  if (p == 0 || atEnd())
    return DEFAULTVALUE(p);
  // A field takes values of its own type only.
  const QString t = typeOf(p);
  QVariant stored;
  // C and M take text, N takes any number stored as double, D a date and L a bool. For example,
  // int 3 into an N field is stored as 3.0, while "3" is refused and the default returned.
  if ((t == QLatin1String("C") || t == QLatin1String("M")) && isText(value))
    stored = value;
  else if (t == QLatin1String("N") && isNumber(value))
    stored = value.toDouble();
  else if (t == QLatin1String("D") && isDate(value))
    stored = value;
  else if (t == QLatin1String("L") && isLogic(value))
    stored = value;
  else
    return DEFAULTVALUE(p);
  m_buffer[p - 1] = stored;
  // When the buffer is the row itself, the stored row changes at once.
  if (m_bufferIsRow)
    m_rows[m_current - 1][p - 1] = stored;
  // The upper-cased field name is the notice's description.
  NOTIFY(NoticeFieldPut, m_structure.at(p - 1).name.toUpper());
  return stored;
}

QVariant ARRAYSERVER::FIELDPUT(const QString &field, const QVariant &value)
{
  return FIELDPUT(FIELDPOS(field), value);
}

int ARRAYSERVER::FIELDLEN(int field) const
{
  const int p = FIELDPOS(field);
  return p ? m_structure.at(p - 1).length : 0;
}

int ARRAYSERVER::FIELDLEN(const QString &field) const { return FIELDLEN(FIELDPOS(field)); }

QString ARRAYSERVER::FIELDNAME(int field) const
{
  const int p = FIELDPOS(field);
  return p ? m_structure.at(p - 1).name : QString();
}

QString ARRAYSERVER::FIELDNAME(const QString &field) const { return FIELDNAME(FIELDPOS(field)); }

QVariant ARRAYSERVER::DEFAULTVALUE(int field) const
{
  const QString t = typeOf(field);
  if (t == QLatin1String("C") || t == QLatin1String("M"))
    return QString();
  if (t == QLatin1String("N"))
    return 0.0;
  if (t == QLatin1String("D"))
    return QDate();
  if (t == QLatin1String("L"))
    return false;
  return QVariant();
}

// Unlike the defaults, C fields are filled with blanks to their length; imports start each row
// from this.
ARRAYSERVER::Row ARRAYSERVER::EMPTYROW() const
{
  Row row;
  for (int i = 1; i <= FCOUNT(); ++i) {
    if (typeOf(i) == QLatin1String("C"))
      row.append(QString(m_structure.at(i - 1).length, QLatin1Char(' ')));
    else
      row.append(DEFAULTVALUE(i));
  }
  return row;
}

// -------------------------------------------------------------------- rows

bool ARRAYSERVER::APPEND()
{
  // Unlike the moves, a refused append returns false.
  if (!NOTIFY(NoticeIntentToMove))
    return false;
  commitBuffer();
  m_rows.append(m_defaults);
  m_deleted.append(false);
  m_current = RECCOUNT();
  // The new row's buffer is the row itself, so field writes land straight in it.
  makeBufferTheRow();
  m_eof = m_bof = false;
  NOTIFY(NoticeAppended);
  return true;
}

bool ARRAYSERVER::DELETE()
{
  // DELETE only marks the row: it stays, and the server stays on it, until PACK.
  if (!atEnd()) {
    m_deleted[m_current - 1] = true;
    NOTIFY(NoticeDeleted);
  }
  return true;
}

bool ARRAYSERVER::RECALL()
{
  // Unmarking sends no notice.
  if (!atEnd())
    m_deleted[m_current - 1] = false;
  return true;
}

bool ARRAYSERVER::RECALLALL()
{
  std::fill(m_deleted.begin(), m_deleted.end(), false);
  return true;
}

bool ARRAYSERVER::DELETED() const { return !atEnd() && m_deleted.at(m_current - 1); }

bool ARRAYSERVER::PACK()
{
  // This rule removes the current row whatever its deleted flag. For example, with 3 rows and
  // current 3, the result is 2 rows with current 2.
  if (m_packRule == PackRule::CurrentRow) {
    if (atEnd())
      return true;
    m_rows.removeAt(m_current - 1);
    m_deleted.removeAt(m_current - 1);
    const int count = RECCOUNT();
    if (m_current > count) {
      m_current = count;
      if (count == 0)
        m_eof = m_bof = true;
      else
        m_eof = m_bof = false;
    } else {
      m_eof = m_bof = false;
    }
  } else {
    // The grids' rule: every marked row goes; the server stays on the row it
    // stood on, or the next one that is kept.
    const bool wasAtEnd = atEnd();
    // The buffer is committed first so that edits to kept rows survive the rebuild.
    commitBuffer();
    int target = 0;
    int kept = 0;
    Rows rows;
    QList<bool> flags;
    for (int r = 1; r <= RECCOUNT(); ++r) {
      if (m_deleted.at(r - 1))
        continue;
      rows.append(m_rows.at(r - 1));
      flags.append(false);
      ++kept;
      // The target is the new position of the first kept row at or after the old current one. For
      // example, with rows 1 to 5, rows 2 and 3 deleted and current 2, kept rows 1, 4 and 5 give
      // target 2.
      if (!target && r >= m_current)
        target = kept;
    }
    m_rows = rows;
    m_deleted = flags;
    const int count = RECCOUNT();
    if (count == 0) {
      // With no rows left the position is 0, which atEnd treats as the end.
      m_current = 0;
      m_eof = m_bof = true;
    } else if (wasAtEnd) {
      m_current = count + 1;
      m_eof = true;
      m_bof = false;
    } else {
      // With no kept row at or after the old position, the server stands on the last kept row.
      m_current = target ? target : count;
      m_eof = m_bof = false;
    }
  }
  if (atEnd())
    m_bufferIsRow = false;
  // REFRESH makes the buffer the new current row itself.
  REFRESH();
  NOTIFY(NoticeFileChanged);
  return true;
}

bool ARRAYSERVER::COMMIT()
{
  commitBuffer();
  return true;
}

bool ARRAYSERVER::CLOSE()
{
  // Closing commits the buffer; the rows stay in memory.
  COMMIT();
  NOTIFY(NoticeClosed);
  return true;
}

// ----------------------------------------------------------------- notices

bool ARRAYSERVER::NOTIFY(int notice, const QString &description)
{
  // While suspended nothing is sent, and an intent to move counts as agreed.
  if (m_suspended != 0)
    return true;
  bool goOn = true;
  // A client may remove itself (or others) while being told.
  const auto clients = m_clients;
  for (const auto &[id, client] : clients) {
    // An empty client function is skipped.
    if (client && !client(notice, description))
      goOn = false;
  }
  // All clients are told even after one refuses; only NoticeIntentToMove replies affect the
  // result.
  return notice == NoticeIntentToMove ? goOn : true;
}

ARRAYSERVER &ARRAYSERVER::SUSPENDNOTIFICATION()
{
  ++m_suspended;
  return *this;
}

ARRAYSERVER &ARRAYSERVER::RESETNOTIFICATION()
{
  if (m_suspended > 0)
    --m_suspended;
  return *this;
}

int ARRAYSERVER::addClient(Client client)
{
  // Ids only grow, so a removed client's id is never given out again.
  const int id = m_nextClientId++;
  m_clients.emplace(id, std::move(client));
  return id;
}

// An unknown id leaves the clients unchanged.
void ARRAYSERVER::removeClient(int id) { m_clients.erase(id); }

// ----------------------------------------------------- filter, sort, seek

bool ARRAYSERVER::SETDELETED() const { return m_deletedRule; }

bool ARRAYSERVER::SETDELETED(bool rule)
{
  // Changing the rule goes to the top through GOTOP, with its own notices, and then announces the
  // changed file.
  m_deletedRule = rule;
  GOTOP();
  NOTIFY(NoticeFileChanged);
  return m_deletedRule;
}

// Called with notices suspended; ends on the first visible row, or at the end position with EOF
// when none is visible.
void ARRAYSERVER::repositionOnFirstVisible()
{
  m_current = 1;
  m_eof = m_bof = false;
  if (hidden(1))
    goForward(1);
  loadCopy();
}

bool ARRAYSERVER::SETFILTER(const FilterBlock &block, const QString &text)
{
  // A null block, an empty table or a refused move leaves the filter as it was; the result tells
  // whether a filter is on.
  if (!block || m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return m_filterActive;
  {
    SuspendGuard quiet(*this);
    // The buffer is committed under the old rules, so writes land in the row they were made on.
    commitBuffer();
    m_filter = block;
    m_filterText = text;
    m_filterActive = true;
    repositionOnFirstVisible();
  }
  NOTIFY(NoticeWentTop);
  return true;
}

QString ARRAYSERVER::FILTER() const { return m_filterText; }

QString ARRAYSERVER::FILTER(const FilterBlock &block)
{
  // Sets the filter with empty text; when the change is refused, the previous text is returned.
  SETFILTER(block, QString());
  return m_filterText;
}

bool ARRAYSERVER::CLEARFILTER()
{
  if (m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return !m_filterActive;
  {
    SuspendGuard quiet(*this);
    commitBuffer();
    m_filter = nullptr;
    m_filterText.clear();
    m_filterActive = false;
    repositionOnFirstVisible();
  }
  NOTIFY(NoticeWentTop);
  return true;
}

bool ARRAYSERVER::SORT(int field)
{
  if (m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return true;
  const int p = FIELDPOS(field);
  // An unknown field sorts nothing, though the intent notice has already gone out.
  if (p == 0)
    return true;
  {
    SuspendGuard quiet(*this);
    commitBuffer();
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Row indexes are sorted, so each deleted flag moves with its row; stable_sort keeps equal
    // rows in their old order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return valueLess(m_rows.at(a).value(p - 1), m_rows.at(b).value(p - 1));
    });
    Rows rows;
    QList<bool> flags;
    rows.reserve(order.size());
    flags.reserve(order.size());
    for (int i : order) {
      rows.append(m_rows.at(i));
      flags.append(m_deleted.at(i));
    }
    m_rows = rows;
    m_deleted = flags;
    // After a sort the server stands on the first visible row, not on the row it stood on before.
    repositionOnFirstVisible();
  }
  NOTIFY(NoticeWentTop);
  return true;
}

bool ARRAYSERVER::SORT(const QString &field) { return SORT(FIELDPOS(field)); }

bool ARRAYSERVER::SEEK(const QVariant &value)
{
  // Compares only each row's first field, through seekMatches.
  return SEEK(SeekBlock([&value](const Row &row) { return seekMatches(row.value(0), value); }));
}

bool ARRAYSERVER::SEEK(const SeekBlock &block)
{
  // When nothing is searched, the result tells whether the server stands on a row.
  if (!block || m_rows.isEmpty() || !NOTIFY(NoticeIntentToMove))
    return !atEnd();
  commitBuffer();
  int found = 0;
  // The search starts from the top whatever the current row is, and stops at the first match.
  for (int r = 1; r <= RECCOUNT() && !found; ++r) {
    // Only a row that passes the test and may be shown counts as found.
    if (block(m_rows.at(r - 1)) && !hidden(r))
      found = r;
  }
  if (found) {
    m_current = found;
    m_eof = m_bof = false;
    loadCopy();
  } else {
    // Not found leaves the server at the end position, with the buffer no longer tied to a row.
    m_current = RECCOUNT() + 1;
    m_eof = true;
    m_bufferIsRow = false;
  }
  NOTIFY(NoticeRecordChanged);
  return !atEnd();
}

// --------------------------------------------------- value and text forms

QString ARRAYSERVER::USUAL2STRING(const QVariant &value, int field, bool *ok) const
{
  // ok starts true and is cleared only by a failure below.
  if (ok)
    *ok = true;
  const int p = FIELDPOS(field);
  if (!p)
    return QString();
  const DbfField &f = m_structure.at(p - 1);
  const QString t = typeOf(p);
  auto fail = [ok]() {
    if (ok)
      *ok = false;
    return QString();
  };
  if (t == QLatin1String("C")) {
    // NIL is accepted in a C field and comes out as blanks.
    if (value.isValid() && !isText(value))
      return fail();
    // Only blanks may be cut: cutting typed text would lose it.
    if (rt::RTrim(value.toString()).size() > f.length) {
      if (ok)
        *ok = false;
    }
    return rt::PadR(value.toString(), f.length);
  }
  if (t == QLatin1String("N")) {
    // A NIL number becomes blanks of the field's length.
    if (!value.isValid())
      return QString(f.length, QLatin1Char(' '));
    if (!isNumber(value))
      return fail();
    const QString s = rt::Str(value.toDouble(), f.length, f.decimals);
    // A number wider than its field is an error, never a row of asterisks.
    if (s.contains(QLatin1Char('*')))
      return fail();
    return s;
  }
  if (t == QLatin1String("D")) {
    if (value.isValid() && !isDate(value))
      return fail();
    return dateDigits(value.toDate());
  }
  if (t == QLatin1String("L")) {
    // A NIL logical value becomes one blank.
    if (!value.isValid())
      return QStringLiteral(" ");
    if (!isLogic(value))
      return fail();
    return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
  }
  if (t == QLatin1String("M")) {
    if (value.isValid() && !isText(value))
      return fail();
    // Memo text is neither padded nor checked for length.
    return value.toString();
  }
  // An unknown type gives an empty string with ok still true.
  return QString();
}

QVariant ARRAYSERVER::STRING2USUAL(const QString &text, int field) const
{
  const int p = FIELDPOS(field);
  if (!p)
    return QVariant();
  const DbfField &f = m_structure.at(p - 1);
  const QString t = typeOf(p);
  if (t == QLatin1String("C"))
    return rt::PadR(text, f.length);
  if (t == QLatin1String("N"))
    return rt::Val(text);
  if (t == QLatin1String("D"))
    return dateFromText(text);
  if (t == QLatin1String("L")) {
    const QString s = trimBlanks(text);
    // Only Y, y, T and t read as true; anything else, a blank included, reads as false.
    return s == QLatin1String("Y") || s == QLatin1String("y") || s == QLatin1String("T") || s == QLatin1String("t");
  }
  if (t == QLatin1String("M"))
    return text;
  return QVariant();
}

// ------------------------------------------------------- import and export

bool ARRAYSERVER::failWith(const QString &message)
{
  // Keeps the message for errorString and returns false, so callers can return its result.
  m_error = message;
  return false;
}

void ARRAYSERVER::addImportedRow(const Row &row)
{
  Row r = row;
  while (r.size() < FCOUNT())
    r.append(QVariant());
  m_rows.append(r);
  m_deleted.append(false);
}

// An import ends on its last row, with the buffer as that row; with no rows the position is
// unchanged.
void ARRAYSERVER::endImport()
{
  if (m_rows.isEmpty())
    return;
  m_current = RECCOUNT();
  m_eof = m_bof = false;
  makeBufferTheRow();
}

bool ARRAYSERVER::APPENDDELIMITED(const QString &path, QChar separator)
{
  m_error.clear();
  QString text;
  if (!readWholeFile(path, text, m_error))
    return false;
  // An empty file adds nothing, sends no notices and succeeds.
  if (text.isEmpty())
    return true;
  // The reply is not checked: the import goes ahead even when a client refuses.
  NOTIFY(NoticeIntentToMove);
  {
    SuspendGuard quiet(*this);
    commitBuffer();
    qsizetype pos = 0;
    while (pos < text.size()) {
      bool emptyLine = false;
      const QStringList fields = parseDelimitedRecord(text, pos, separator, emptyLine);
      // pos has already moved past the blank line.
      if (emptyLine)
        continue;
      // Fields missing from the line keep the EMPTYROW values.
      Row row = EMPTYROW();
      // Text after the structure's last field has no place and is left out.
      for (int i = 0; i < fields.size() && i < FCOUNT(); ++i)
        row[i] = STRING2USUAL(fields.at(i), i + 1);
      addImportedRow(row);
    }
    endImport();
  }
  NOTIFY(NoticeFileChanged);
  return true;
}

bool ARRAYSERVER::APPENDSDF(const QString &path)
{
  m_error.clear();
  QString text;
  if (!readWholeFile(path, text, m_error))
    return false;
  if (text.isEmpty())
    return true;
  NOTIFY(NoticeIntentToMove);
  {
    SuspendGuard quiet(*this);
    commitBuffer();
    for (const QString &line : splitLines(text)) {
      if (line.isEmpty())
        continue;
      Row row = EMPTYROW();
      qsizetype pos = 0;
      for (int i = 1; i <= FCOUNT(); ++i) {
        // Once the rest of the line is blank, the remaining fields keep their EMPTYROW values.
        if (trimBlanks(line.mid(pos)).isEmpty())
          break;
        const QString t = typeOf(i);
        // For example, with C(5) and N(4), the line "AB" + five blanks + "12" gives "AB   " and,
        // once trimmed, 12.
        const int width = t == QLatin1String("D") ? 8 : t == QLatin1String("L") ? 1 : FIELDLEN(i);
        const QString slice = line.mid(pos, width);
        pos += width;
        // A text field keeps its leading blanks: they are part of the value.
        row[i - 1] = STRING2USUAL(t == QLatin1String("C") ? slice : trimBlanks(slice), i);
      }
      addImportedRow(row);
    }
    endImport();
  }
  NOTIFY(NoticeFileChanged);
  return true;
}

bool ARRAYSERVER::COPYDELIMITED(const QString &path, QChar separator)
{
  m_error.clear();
  QString out;
  // Exports the stored rows in order, deleted and filtered rows included.
  for (int r = 0; r < RECCOUNT(); ++r) {
    for (int i = 1; i <= FCOUNT(); ++i) {
      bool ok = true;
      QString s = USUAL2STRING(m_rows.at(r).value(i - 1), i, &ok);
      // The first value that does not fit or has the wrong type stops the export before anything
      // is written.
      if (!ok)
        return failWith(QStringLiteral("%1. satırın %2 alanı yazılamıyor: değer alana sığmıyor ya da türü uymuyor.")
                            .arg(r + 1)
                            .arg(FIELDNAME(i)));
      const QString trimmed = trimBlanks(s);
      // Leading blanks are part of a text, but only padding in a number.
      const bool isTextField = typeOf(i) == QLatin1String("C") || typeOf(i) == QLatin1String("M");
      // Quotes are added for the separator, quotes, line breaks, a leading blank in C or M text,
      // or a trailing blank in memo text. Unquoted fields are trimmed when read back, so " ab" is
      // quoted to keep its blank.
      const bool needsQuotes = s.contains(separator) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\r')) ||
                               s.contains(QLatin1Char('\n')) ||
                               (isTextField && !trimmed.isEmpty() && s.front() == QLatin1Char(' ')) ||
                               (typeOf(i) == QLatin1String("M") && !trimmed.isEmpty() && s.back() == QLatin1Char(' '));
      if (needsQuotes) {
        // Quotes inside are doubled, the form the parser reads back as one quote.
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
      }
      if (i > 1)
        out += separator;
      out += s;
    }
    // Every row, the last included, ends with CR LF.
    out += QLatin1String("\r\n");
  }
  return writeTextExport(path, out);
}

bool ARRAYSERVER::writeTextExport(const QString &path, const QString &text)
{
  bool lossless = true;
  // A character outside code page 1254 stops the export before the file is touched.
  const QByteArray bytes = cp1254::encode(text, &lossless);
  if (!lossless)
    return failWith(QStringLiteral("%1 yazılamadı: 1254 kod sayfasında olmayan bir karakter var.")
                        .arg(QDir::toNativeSeparators(path)));
  // The reply is not checked; the write goes ahead even when a client refuses.
  NOTIFY(NoticeIntentToMove);
  bool written = false;
  {
    SuspendGuard quiet(*this);
    written = writeFileAtomically(path, bytes, &m_error);
  }
  // The change is announced even when the write failed.
  NOTIFY(NoticeFileChanged);
  return written;
}

bool ARRAYSERVER::COPYSDF(const QString &path)
{
  m_error.clear();
  QString out;
  for (int r = 0; r < RECCOUNT(); ++r) {
    for (int i = 1; i <= FCOUNT(); ++i) {
      bool ok = true;
      const QString s = USUAL2STRING(m_rows.at(r).value(i - 1), i, &ok);
      if (!ok)
        return failWith(QStringLiteral("%1. satırın %2 alanı yazılamıyor: değer alana sığmıyor ya da türü uymuyor.")
                            .arg(r + 1)
                            .arg(FIELDNAME(i)));
      // A line break would split the record in two when it is read back.
      if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')))
        return failWith(QStringLiteral("%1. satırın %2 alanı satır sonu içeriyor; sabit genişlikli metne yazılamaz.")
                            .arg(r + 1)
                            .arg(FIELDNAME(i)));
      // Fields are joined without separators; the widths come from USUAL2STRING's padding.
      out += s;
    }
    out += QLatin1String("\r\n");
  }
  return writeTextExport(path, out);
}

bool ARRAYSERVER::APPENDDB(DbfTable &table)
{
  m_error.clear();
  if (!table.isOpen())
    return failWith(QStringLiteral("Tablo açık değil."));
  NOTIFY(NoticeIntentToMove);
  {
    SuspendGuard quiet(*this);
    commitBuffer();
    // Where each structure field comes from in the table (-1: it lacks it).
    QList<int> source;
    // Fields are matched by name; a field the table lacks (-1) is imported as NIL.
    for (const DbfField &f : m_structure)
      source.append(table.fieldIndex(f.name));
    table.goTop();
    while (!table.eof()) {
      Row row;
      for (int i = 0; i < FCOUNT(); ++i) {
        const int k = source.at(i);
        if (k < 0) {
          row.append(QVariant());
          continue;
        }
        // The value is converted by the table field's type, not the structure's.
        const QChar type = table.fields().at(k).type.toUpper();
        if (type == QLatin1Char('N'))
          row.append(table.numberGet(k));
        else if (type == QLatin1Char('D'))
          row.append(table.dateGet(k));
        else if (type == QLatin1Char('L'))
          row.append(table.fieldGet(k) == QLatin1String("T"));
        else
          row.append(table.fieldGet(k));
      }
      addImportedRow(row);
      // The loop stops as soon as the table cannot move on.
      if (!table.skip(1))
        break;
    }
    endImport();
  }
  NOTIFY(NoticeFileChanged);
  return true;
}

bool ARRAYSERVER::APPENDDB(const QString &path)
{
  m_error.clear();
  DbfTable table;
  // The file is opened read-only and closed again whatever the import's outcome.
  if (!table.open(path, DbfTable::OpenMode::ReadOnly))
    return failWith(QStringLiteral("%1 açılamadı: %2").arg(QDir::toNativeSeparators(path), table.errorString()));
  const bool ok = APPENDDB(table);
  table.close();
  return ok;
}

namespace {

// The rows as records of `fields`, each value in the table's own text form;
// false (with `error`) when a value does not fit or has another type.
bool rowsAsRecords(const ARRAYSERVER &server, const QList<DbfField> &fields, QList<DbfRecord> &records,
                   QString &error)
{
  QList<int> source;
  for (const DbfField &f : fields)
    source.append(server.FIELDPOS(f.name));
  for (int r = 0; r < server.RECCOUNT(); ++r) {
    DbfRecord rec;
    const ARRAYSERVER::Row &row = server.DATA().at(r);
    for (int k = 0; k < fields.size(); ++k) {
      const DbfField &f = fields.at(k);
      const QChar type = f.type.toUpper();
      const int p = source.at(k);
      const QVariant v = p ? row.value(p - 1) : QVariant();
      QString text;
      bool ok = true;
      if (!v.isValid()) {
        // A NIL value becomes blanks of the field's length, whatever the field's type.
        text = QString(f.length, QLatin1Char(' '));
      } else if (type == QLatin1Char('N')) {
        ok = isNumber(v);
        if (ok) {
          text = rt::Str(v.toDouble(), f.length, f.decimals);
          ok = !text.contains(QLatin1Char('*'));
        }
      } else if (type == QLatin1Char('D')) {
        ok = isDate(v);
        text = dateDigits(v.toDate());
      } else if (type == QLatin1Char('L')) {
        ok = isLogic(v);
        text = v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
      } else {
        // Any other type needs text whose length, trailing blanks trimmed, fits the field.
        ok = isText(v) && rt::RTrim(v.toString()).size() <= f.length;
        text = rt::PadR(v.toString(), f.length);
      }
      if (!ok) {
        error = QStringLiteral("%1. satırın %2 alanı tabloya yazılamıyor: değer alana sığmıyor ya da türü uymuyor.")
                    .arg(r + 1)
                    .arg(f.name);
        return false;
      }
      rec.values.append(text);
    }
    records.append(rec);
  }
  return true;
}

} // namespace

bool ARRAYSERVER::COPYDB(DbfTable &table)
{
  m_error.clear();
  if (!table.isOpen())
    return failWith(QStringLiteral("Tablo açık değil."));
  // The table's present records are read whole; the new ones are added after them and the table is
  // rewritten.
  QList<DbfRecord> records = table.allRecords();
  QList<DbfRecord> added;
  // All rows are converted before any notice, so a failure leaves the table untouched.
  if (!rowsAsRecords(*this, table.fields(), added, m_error))
    return false;
  records.append(added);
  NOTIFY(NoticeIntentToMove);
  bool ok = false;
  {
    SuspendGuard quiet(*this);
    const QString name = QDir::toNativeSeparators(table.fileName());
    ok = table.rewrite(records);
    if (!ok)
      m_error = QStringLiteral("%1 yazılamadı: %2").arg(name, table.errorString());
  }
  NOTIFY(NoticeFileChanged);
  return ok;
}

bool ARRAYSERVER::COPYDB(const QString &path)
{
  m_error.clear();
  // An existing file gets the rows appended, through an exclusive open; otherwise a new table is
  // made from the structure.
  if (QFileInfo::exists(path)) {
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Exclusive))
      return failWith(QStringLiteral("%1 açılamadı: %2").arg(QDir::toNativeSeparators(path), table.errorString()));
    const bool ok = COPYDB(table);
    table.close();
    return ok;
  }
  QList<DbfField> fields;
  for (const DbfField &f : m_structure) {
    // A new table cannot take M fields.
    if (f.type.toUpper() == QLatin1Char('M'))
      return failWith(QStringLiteral("%1 alanı not alanı; dBASE tablosuna yazılamaz.").arg(f.name));
    DbfField g = f;
    g.type = f.type.toUpper();
    // Date and logical fields get the fixed widths 8 and 1, whatever length the structure gives
    // them.
    if (g.type == QLatin1Char('D'))
      g.length = 8;
    else if (g.type == QLatin1Char('L'))
      g.length = 1;
    fields.append(g);
  }
  // checkFields validates the field list and leaves its reason in m_error.
  if (!DbfTable::checkFields(fields, &m_error))
    return false;
  QList<DbfRecord> records;
  if (!rowsAsRecords(*this, fields, records, m_error))
    return false;
  NOTIFY(NoticeIntentToMove);
  bool ok = false;
  {
    SuspendGuard quiet(*this);
    QString why;
    ok = DbfTable::writeTable(path, fields, records, &why);
    if (!ok)
      m_error = QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), why);
  }
  NOTIFY(NoticeFileChanged);
  return ok;
}

} // namespace vz
