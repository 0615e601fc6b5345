/*
 * Implements INIFILE by reading the whole file into a Lines record, editing that list of lines,
 * and writing it back. The record also holds the file's line-ending style, whether its last line
 * ended with one, and whether the file existed. Helper functions classify each line as a header, a
 * comment or a key line: findSection gives a section's header index and where its body ends, and
 * findKey searches that body. Each getter loads the file afresh, and each setter loads it, changes
 * one line or range, encodes the text to code page 1254 and saves it through writeFileAtomically.
 * Errors go to the mutable m_error, so that const reads can report a failed load.
 */
#include "services/inifile.h"

#include "platform/boundedread.h"
#include "platform/cp1254.h"
#include "platform/fileerror.h"
#include "platform/rtext.h"
#include "platform/savefile.h"
#include "services/latebound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>

namespace vz {

// The defaults describe a file that does not exist yet: it is written with CR LF line ends and a
// final CR LF.
struct INIFILE::Lines {
  QStringList lines;
  QString eol = QStringLiteral("\r\n");
  bool finalEol = true;
  bool exists = false;
};

namespace {

bool isComment(const QString &trimmed)
{
  // Expects already-trimmed text; a line starting with ';' or '#' is a comment.
  return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// The section a header line opens, or a null string when it is no header.
QString sectionName(const QString &line)
{
  // Text after the closing bracket is ignored, and a line without ']' is no header; "[ Main ] x"
  // opens section "Main".
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('[')))
    return QString();
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (close < 0)
    return QString();
  const QString name = t.mid(1, close - 1).trimmed();
  // An empty name is turned into a non-null empty string, so "[]" still counts as a header.
  return name.isNull() ? QStringLiteral("") : name;
}

bool isHeader(const QString &line) { return !sectionName(line).isNull(); }

// The key of a "key=value" line, or a null string.
QString keyName(const QString &line)
{
  const QString t = line.trimmed();
  if (t.isEmpty() || isComment(t) || isHeader(line))
    return QString();
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  // The '=' must come after at least one character, so "=x" has no key; "  Port = 1" gives "Port".
  if (eq <= 0)
    return QString();
  return t.left(eq).trimmed();
}

QString valueOf(const QString &line)
{
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  // This is only called for key lines, so the first '=' exists. The value after it is trimmed, and
  // one pair of matching quotes is removed: ' "a b" ' gives a b, while a lone quote is kept.
  QString v = rt::AllTrim(line.mid(eq + 1));
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// [first, end) line range of a section's body, first = the header; -1 when absent.
std::pair<int, int> findSection(const QStringList &lines, const QString &section)
{
  // The first section with a matching name wins, so a later duplicate section is never read or
  // changed. Its body runs to the next header or to the end of the file.
  for (int i = 0; i < lines.size(); ++i) {
    const QString name = sectionName(lines.at(i));
    if (!name.isNull() && sameName(name, section)) {
      int end = i + 1;
      while (end < lines.size() && !isHeader(lines.at(end)))
        ++end;
      return {i, end};
    }
  }
  return {-1, -1};
}

int findKey(const QStringList &lines, std::pair<int, int> range, const QString &key)
{
  // Searching starts after the header line, and the first matching key is taken.
  for (int i = range.first + 1; i < range.second; ++i) {
    const QString k = keyName(lines.at(i));
    if (!k.isNull() && sameName(k, key))
      return i;
  }
  return -1;
}

// Used to refuse texts that would split into more than one line when saved.
bool hasLineBreak(const QString &s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); }

} // namespace

INIFILE::INIFILE(const QString &fileName) : m_fileName(fileName) {}

QString INIFILE::FILENAME() const { return m_fileName; }

QString INIFILE::FILENAME(const QString &fileName)
{
  m_fileName = fileName;
  return m_fileName;
}

QString INIFILE::resolve(const QString &fileName)
{
  const QString trimmed = rt::AllTrim(fileName);
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tervolu");
  // "WIN" in any case maps to WIN.INI in the Tervolu folder, and a name without '/' is placed in
  // that folder ("app.ini" becomes .../Tervolu/app.ini). A name containing '/' is used as given.
  if (trimmed.compare(QLatin1String("WIN"), Qt::CaseInsensitive) == 0)
    return folder + QStringLiteral("/WIN.INI");
  if (!trimmed.contains(QLatin1Char('/')))
    return folder + QLatin1Char('/') + trimmed;
  return trimmed;
}

QString INIFILE::path() const { return resolve(m_fileName); }
QString INIFILE::errorString() const { return m_error; }

bool INIFILE::CREATE()
{
  m_error.clear();
  if (rt::AllTrim(m_fileName).compare(QLatin1String("WIN"), Qt::CaseInsensitive) == 0) {
    m_error = QStringLiteral("WIN adlı dosya oluşturulamaz.");
    return false;
  }
  if (rt::AllTrim(m_fileName).isEmpty()) {
    m_error = QStringLiteral("Dosya adı boş.");
    return false;
  }
  const QString p = path();
  QDir().mkpath(QFileInfo(p).path());
  // Empty content written atomically both creates a missing file and empties an existing one.
  return writeFileAtomically(p, QByteArray(), &m_error);
}

bool INIFILE::load(Lines &out) const
{
  QFile f(path());
  // A missing file is not an error: out keeps its defaults with no lines, so reads find nothing
  // and a write creates the file.
  if (!f.exists())
    return true;
  if (!f.open(QIODevice::ReadOnly)) {
    m_error = QStringLiteral("%1 açılamadı: %2")
                  .arg(QDir::toNativeSeparators(path()), fileErrorReason(f, QIODevice::ReadOnly));
    return false;
  }
  QByteArray bytes;
  // The read is bounded in size; a file beyond the bound fails with the reason placed in why.
  if (QString why; !readBoundedFile(f.handle(), &bytes, &why)) {
    m_error = QStringLiteral("%1 okunamadı: %2").arg(QDir::toNativeSeparators(path()), why);
    return false;
  }
  const QString text = cp1254::decode(bytes);
  out.exists = true;
  // CR LF is chosen when the text contains any CR LF or has no LF at all; only a file using LF
  // alone keeps LF.
  out.eol = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                      : QStringLiteral("\n");
  // Records whether the last line was ended; empty text counts as ended.
  out.finalEol = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
  QString body = text;
  if (body.endsWith(QLatin1Char('\n')))
    body.chop(1);
  if (body.endsWith(QLatin1Char('\r')))
    body.chop(1);
  // "a=1\r\nb=2\r\n" gives ["a=1", "b=2"]. An empty file gives no lines rather than one empty
  // line.
  if (!text.isEmpty()) {
    out.lines = body.split(QLatin1Char('\n'));
    for (QString &l : out.lines) {
      if (l.endsWith(QLatin1Char('\r')))
        l.chop(1);
    }
  }
  return true;
}

bool INIFILE::save(const Lines &in)
{
  QString text = in.lines.join(in.eol);
  // A final line end is added when the file had one or is new; an empty list saves an empty file.
  if (!in.lines.isEmpty() && (in.finalEol || !in.exists))
    text += in.eol;
  bool lossless = true;
  const QByteArray bytes = cp1254::encode(text, &lossless);
  // A character outside code page 1254 stops the save before the file is touched.
  if (!lossless) {
    m_error = QStringLiteral("1254 kod sayfasında olmayan bir karakter var.");
    return false;
  }
  const QString p = path();
  QDir().mkpath(QFileInfo(p).path());
  return writeFileAtomically(p, bytes, &m_error);
}

// Any failure gives a null QString. Unlike the setters, the section and key names are not trimmed
// here.
QString INIFILE::GETSTRING(const QString &section, const QString &key) const
{
  Lines l;
  if (!load(l))
    return QString();
  const auto range = findSection(l.lines, section);
  if (range.first < 0)
    return QString();
  const int i = findKey(l.lines, range, key);
  return i < 0 ? QString() : valueOf(l.lines.at(i));
}

QString INIFILE::GETSTRINGUPPER(const QString &section, const QString &key) const
{
  return GETSTRING(section, key).toUpper();
}

int INIFILE::GETINT(const QString &section, const QString &key) const
{
  const QString v = GETSTRING(section, key);
  qsizetype i = 0;
  bool negative = false;
  // Reads an optional sign and the leading ASCII digits, stopping at the first other character:
  // "42abc" gives 42 and "abc" gives 0. The unicode() < 128 test rejects digits from other
  // scripts.
  if (i < v.size() && (v.at(i) == QLatin1Char('-') || v.at(i) == QLatin1Char('+')))
    negative = v.at(i++) == QLatin1Char('-');
  qint64 n = 0;
  while (i < v.size() && v.at(i).isDigit() && v.at(i).unicode() < 128) {
    n = n * 10 + (v.at(i).unicode() - '0');
    // The bound is INT_MAX + 1 so that "-2147483648" survives the loop and becomes INT_MIN, while
    // "2147483648" is rejected at the range check below and gives 0.
    if (n > qint64(INT_MAX) + 1)
      return 0;
    ++i;
  }
  n = negative ? -n : n;
  if (n > INT_MAX || n < INT_MIN)
    return 0;
  return int(n);
}

bool INIFILE::GETLOGIC(const QString &section, const QString &key) const
{
  const QString v = GETSTRINGUPPER(section, key);
  // Any other value, including a missing one, is false.
  return v == QLatin1String("TRUE") || v == QLatin1String("ON") || v == QLatin1String("YES");
}

QList<QPair<QString, QString>> INIFILE::GETSECTION(const QString &section) const
{
  QList<QPair<QString, QString>> out;
  Lines l;
  if (!load(l))
    return out;
  const auto range = findSection(l.lines, section);
  if (range.first < 0)
    return out;
  QStringList seen;
  for (int i = range.first + 1; i < range.second; ++i) {
    const QString k = keyName(l.lines.at(i));
    // Only the first occurrence of each key counts, compared without regard to case; pairs come in
    // file order with the key spelled as it appears in the file.
    if (k.isNull() || seen.contains(k, Qt::CaseInsensitive))
      continue;
    seen.append(k);
    out.append({k, valueOf(l.lines.at(i))});
  }
  return out;
}

bool INIFILE::SETSTRING(const QString &section, const QString &key, const QString &value)
{
  m_error.clear();
  const QString s = section.trimmed();
  const QString k = key.trimmed();
  // A key starting with '[' would read back as a header, and one starting with a comment sign
  // would be hidden. The value is stored untrimmed but is read back trimmed and without quotes, so
  // " x " reads as "x".
  if (s.isEmpty() || hasLineBreak(s) || s.contains(QLatin1Char(']')) || k.isEmpty() || hasLineBreak(k) ||
      k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) || isComment(k) || hasLineBreak(value)) {
    m_error = QStringLiteral("Bölüm, anahtar ya da değer dosyaya yazılamaz: %1 / %2").arg(section, key);
    return false;
  }
  Lines l;
  if (!load(l))
    return false;
  const QString line = k + QLatin1Char('=') + value;
  auto range = findSection(l.lines, s);
  // A missing section is appended at the end of the file, with the key as its only line.
  if (range.first < 0) {
    l.lines.append(QLatin1Char('[') + s + QLatin1Char(']'));
    l.lines.append(line);
    return save(l);
  }
  const int i = findKey(l.lines, range, k);
  if (i >= 0) {
    // The key keeps its spelling in the file.
    l.lines[i] = keyName(l.lines.at(i)) + QLatin1Char('=') + value;
    return save(l);
  }
  // After the section's last line that is not blank, so a blank line that
  // separates it from the next section stays where it is.
  int at = range.second;
  // With the header at 3, "a=1" at 4, a blank line at 5 and the next header at 6, at starts at 6
  // and stops at 5, so the new line lands between "a=1" and the blank. The loop never passes the
  // header, so an empty section gets the line right after it.
  while (at - 1 > range.first && l.lines.at(at - 1).trimmed().isEmpty())
    --at;
  l.lines.insert(at, line);
  return save(l);
}

bool INIFILE::SETINT(const QString &section, const QString &key, int value)
{
  return SETSTRING(section, key, QString::number(value));
}

bool INIFILE::SETLOGIC(const QString &section, const QString &key, bool value)
{
  return SETSTRING(section, key, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

bool INIFILE::DELETESECTION(const QString &section)
{
  m_error.clear();
  Lines l;
  if (!load(l))
    return false;
  const auto range = findSection(l.lines, section.trimmed());
  if (range.first < 0)
    return true;
  // Removes the header and its whole body, including that body's comments and blank lines; a
  // missing section is a success with nothing written.
  l.lines.remove(range.first, range.second - range.first);
  return save(l);
}

bool INIFILE::DELETEENTRY(const QString &section, const QString &key)
{
  m_error.clear();
  Lines l;
  if (!load(l))
    return false;
  const auto range = findSection(l.lines, section.trimmed());
  if (range.first < 0)
    return true;
  const int i = findKey(l.lines, range, key.trimmed());
  if (i < 0)
    return true;
  // Only the first matching key line is removed.
  l.lines.removeAt(i);
  return save(l);
}

QVariant INIFILE::SEND(const QString &operation, const QVariantList &args)
{
  using latebound::toInt32;
  using latebound::toLogic;
  using latebound::toText;
  // The operation name is trimmed and compared in upper case.
  const QString op = operation.trimmed().toUpper();
  const auto n = args.size();

  if (op == QStringLiteral("CREATE"))
    return n == 0 ? QVariant(CREATE()) : QVariant();
  if (op == QStringLiteral("FILENAME") && n == 0)
    return FILENAME();

  // SETINT and SETLOGIC take a number or a flag last; every other argument
  // of every operation is text.
  const bool setInt = op == QStringLiteral("SETINT");
  const bool setLogic = op == QStringLiteral("SETLOGIC");
  // For SETINT and SETLOGIC the last argument is converted separately; with no arguments, texts is
  // -1 and the loop does not run.
  const qsizetype texts = (setInt || setLogic) ? n - 1 : n;
  QStringList t;
  for (qsizetype i = 0; i < texts; ++i) {
    const auto a = toText(args.at(i));
    // A failed conversion answers an invalid QVariant before any operation is called.
    if (!a)
      return {};
    t << *a;
  }

  // The argument count is matched first and the name second; a name that does not fit its count
  // falls through to the invalid result.
  if (n == 1) {
    if (op == QStringLiteral("FILENAME"))
      return FILENAME(t[0]);
    if (op == QStringLiteral("DELETESECTION"))
      return DELETESECTION(t[0]);
    if (op == QStringLiteral("GETSECTION")) {
      QVariantList pairs;
      for (const auto &[key, value] : GETSECTION(t[0]))
        pairs.append(QVariant(QVariantList{key, value}));
      return pairs;
    }
  } else if (n == 2) {
    if (op == QStringLiteral("GETSTRING"))
      return GETSTRING(t[0], t[1]);
    if (op == QStringLiteral("GETSTRINGUPPER"))
      return GETSTRINGUPPER(t[0], t[1]);
    if (op == QStringLiteral("GETINT"))
      return GETINT(t[0], t[1]);
    if (op == QStringLiteral("GETLOGIC"))
      return GETLOGIC(t[0], t[1]);
    if (op == QStringLiteral("DELETEENTRY"))
      return DELETEENTRY(t[0], t[1]);
  } else if (n == 3) {
    if (op == QStringLiteral("SETSTRING"))
      return SETSTRING(t[0], t[1], t[2]);
    // If the third argument does not convert, no write happens and the invalid result is answered.
    if (setInt)
      if (const auto v = toInt32(args.at(2)))
        return SETINT(t[0], t[1], *v);
    if (setLogic)
      if (const auto v = toLogic(args.at(2)))
        return SETLOGIC(t[0], t[1], *v);
  }
  return {};
}

} // namespace vz
