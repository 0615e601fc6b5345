/*
 * Model behind the problem's entry windows for nutrients, feeds, ratios and the matrix. The
 * constructor copies the matching lists of RationProblem into a BARRAYSERVER, with one
 * fixed-length character field per column. ENDEDIT, APPEND and the delete and choice methods check
 * input and write through put, which notifies the observer. A server client marks the changes, and
 * QUERYCLOSE copies the table back into the problem. Rows and columns are counted from 1.
 */
#include "entrytable.h"
#include "matrixupkeep.h"
#include "platform/cp1254.h"
#include "platform/rtext.h"
#include "problem/interaction.h"
#include "problem/numbertext.h"

#include <algorithm>

namespace vz {

namespace {
// Shared by every table for the whole run and never reset. Nutrient, ratio and matrix tables all
// draw on the nutrient counter.
int g_unnamedFeeds = 0;
int g_unnamedNutrients = 0;

constexpr int NameWidth = 15;  // what the problem file keeps of a name

bool blank(const QString &s) { return rt::AllTrim(s).isEmpty(); }

// Filler for feed amounts added in copyBackNamedTable.
QString blankNumber() { return QString(NumberTextWidth, QLatin1Char(' ')); }

// For the Matrix kind, column 1 holds the row labels and each feed adds a column, named
// MATYMNAME1, MATYMNAME2 and so on in feed order and captioned with that feed's name; two feeds
// give three columns.
QList<EntryTable::Column> columnsOf(EntryKind kind, const QStringList &feedNames)
{
  using C = EntryTable::Column;
  switch (kind) {
  case EntryKind::Nutrients:
    return {C{QStringLiteral("BMNAME"), 15, QStringLiteral("Besin Maddesi Adı"), 20},
            C{QStringLiteral("BMUNIT"), 11, QStringLiteral("Birim"), 17},
            C{QStringLiteral("BMFIX"), 11, QStringLiteral("Sabit"), 17},
            C{QStringLiteral("BMLLIMIT"), 11, QStringLiteral("Alt Sınır"), 17},
            C{QStringLiteral("BMULIMIT"), 11, QStringLiteral("Üst Sınır"), 17}};
  case EntryKind::Feeds:
    return {C{QStringLiteral("YMNAME"), 20, QStringLiteral("Yem Maddesi Adı"), 17},
            C{QStringLiteral("YMPRICE"), 11, QStringLiteral("Fiyatı"), 17},
            C{QStringLiteral("YMFIX"), 11, QStringLiteral("Sabit"), 17},
            C{QStringLiteral("YMLLIMIT"), 11, QStringLiteral("Alt Sınır"), 17},
            C{QStringLiteral("YMULIMIT"), 11, QStringLiteral("Üst Sınır"), 17}};
  case EntryKind::Ratios:
    return {C{QStringLiteral("BMONAME1"), 15, QStringLiteral("Besin Maddesi Adı  I"), 19},
            C{QStringLiteral("BMONAME2"), 15, QStringLiteral("Besin Maddesi Adı II"), 19},
            C{QStringLiteral("BMOFIX"), 11, QStringLiteral("Sabit "), 17},
            C{QStringLiteral("BMOLLIMIT"), 11, QStringLiteral("Alt Sınır"), 17},
            C{QStringLiteral("BMOULIMIT"), 11, QStringLiteral("Üst Sınır"), 17}};
  case EntryKind::Matrix: {
    QList<C> cols{C{QStringLiteral("MATFNAMEUNIT"), 20, QStringLiteral("Besin Maddesi"), 20}};
    for (qsizetype j = 0; j < feedNames.size(); ++j)
      cols.append(C{QStringLiteral("MATYMNAME%1").arg(j + 1), 11, feedNames.at(j), 17});
    return cols;
  }
  }
  return {};
}
} // namespace

EntryTable::EntryTable(EntryKind kind, RationProblem &problem, Interaction &ui)
    : m_kind(kind), m_problem(problem), m_ui(ui)
{
  m_columns = columnsOf(kind, problem.feedNames);
  const int fields = columnCount();
  QList<QStringList> rows;
  switch (kind) {
  case EntryKind::Nutrients: rows = problem.nutrients; break;
  case EntryKind::Feeds: rows = problem.feeds; break;
  case EntryKind::Ratios: rows = problem.ratios; break;
  case EntryKind::Matrix: {
    // Row i is labelled with nutrient i; a matrix out of step with the name
    // lists would put values under the wrong names, so it is not shown.
    bool inStep = problem.matrix.size() == problem.nutrientNames.size();
    for (const QStringList &r : problem.matrix)
      inStep = inStep && r.size() == problem.feedNames.size();
    if (!inStep) {
      m_failed = true;
      m_ui.errorMessage(QStringLiteral("Girişte bir hata oluştu!\r\rSonra tekrar deneyin!"));
      break;
    }
    // A row label is the trimmed name followed by ", unit" when the unit is not blank; a name "X"
    // with unit "g" gives "X, g". A units list shorter than the name list gives an empty unit
    // through value().
    for (qsizetype i = 0; i < problem.matrix.size(); ++i) {
      QString label = problem.nutrientNames.at(i).trimmed();
      const QString unit = problem.nutrientUnits.value(i).trimmed();
      if (!unit.isEmpty())
        label += QStringLiteral(", ") + unit;
      rows.append(QStringList{label} + problem.matrix.at(i));
    }
    break;
  }
  }
  // Rows shorter than the column list are padded with empty cells so every field exists. After a
  // failed matrix check there are no rows at all.
  for (QStringList &r : rows) {
    while (r.size() < fields)
      r.append(QString());
  }
  QList<DbfField> structure;
  for (const Column &c : m_columns)
    structure.append(DbfField{c.field, QLatin1Char('C'), c.length, 0});
  m_server = std::make_unique<BARRAYSERVER>(structure, BARRAYSERVER::rowsFromTexts(rows), 0, 1);
  // Any put, delete, append or file change counts as a change. Nutrients and feeds keep their own
  // flag, while ratios and matrix set the problem's flags directly, so these are set even if
  // QUERYCLOSE never runs.
  m_server->addClient([this](int notice, const QString &) {
    if (notice == ARRAYSERVER::NoticeFieldPut || notice == ARRAYSERVER::NoticeDeleted
        || notice == ARRAYSERVER::NoticeAppended || notice == ARRAYSERVER::NoticeFileChanged) {
      switch (m_kind) {
      case EntryKind::Nutrients:
      case EntryKind::Feeds: m_changed = true; break;
      case EntryKind::Ratios: m_problem.changed.ratios = true; break;
      case EntryKind::Matrix: m_problem.changed.matrix = true; break;
      }
    }
    return true;
  });
  m_server->GOTOP();
}

EntryTable::~EntryTable() = default;

int EntryTable::rowCount() const { return m_server->LASTREC(); }

// A row outside 1..rowCount gives an empty string, and so does a column past the row's end,
// through value().
QString EntryTable::cell(int row, int col) const
{
  if (row < 1 || row > rowCount())
    return QString();
  return m_server->DATA().at(row - 1).value(col - 1).toString();
}

QList<QStringList> EntryTable::rows() const { return m_server->textRows(); }

// Zero means there is no current row.
int EntryTable::currentRow() const { return rowCount() == 0 ? 0 : m_server->RECNO(); }

void EntryTable::setCurrentRow(int row)
{
  // Rows out of range are ignored and the cursor stays where it was.
  if (row >= 1 && row <= rowCount())
    m_server->GOTO(row);
}

// Ratios and matrix tables report the problem's shared flags; the other kinds report their own.
bool EntryTable::changed() const
{
  switch (m_kind) {
  case EntryKind::Ratios: return m_problem.changed.ratios;
  case EntryKind::Matrix: return m_problem.changed.matrix;
  default: return m_changed;
  }
}

int EntryTable::unnamedFeedCounter() { return g_unnamedFeeds; }
int EntryTable::unnamedNutrientCounter() { return g_unnamedNutrients; }

QString EntryTable::duplicateNameText(const QString &name)
{
  return QStringLiteral("\"%1\" adı zaten kullanılıyor!\n\nHer satırın adı başka olmalıdır.").arg(name);
}

QString EntryTable::nameTooLongText(int length)
{
  return QStringLiteral("Ad en çok %1 karakter olabilir!").arg(length);
}

QString EntryTable::nameRequiredText(const QString &name)
{
  return QStringLiteral("\"%1\" satırında başka değerler var: ad boş bırakılamaz!").arg(name);
}

QString EntryTable::characterOutsideCodePageText(const QString &character)
{
  return QStringLiteral("\"%1\" karakteri Türkçe kod sayfasında yok: adda kullanılamaz!").arg(character);
}

// Returns the first character that code page 1254 cannot hold, or an empty string when every
// character fits. A surrogate pair is tested as one character; the step at the loop's end skips
// its second half.
QString EntryTable::outsideCodePage(const QString &text)
{
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString one = text.mid(i, n);
    if (!cp1254::canEncode(one))
      return one;
    i += n - 1;
  }
  return QString();
}

QString EntryTable::numberTooWideText()
{
  return numberTooWideMessage();
}

QString EntryTable::zeroMacroText()
{
  return QStringLiteral("Seçilen makro besin maddesinin değeri sıfır!\n\nBağlı değerler hesaplanamaz.");
}

// Trimmed and compared without regard to case. BMBAGLA drops names that match from the list of
// linked nutrients.
bool EntryTable::isDryMatterName(const QString &name)
{
  const QString n = rt::AllTrim(name);
  return n.compare(QLatin1String("KMT"), Qt::CaseInsensitive) == 0
         || n.compare(QLatin1String("KMO"), Qt::CaseInsensitive) == 0;
}

int EntryTable::nameLength() const { return NameWidth; }

// For example, with the feed counter at 3 and a row already named "4Ymİsimsiz", number 4 is
// skipped and "5Ymİsimsiz" is returned. Only the Feeds kind uses the feed counter.
QString EntryTable::nextAutomaticName()
{
  // The counters only count up; a number whose name a row already carries
  // (typed by hand) is passed over so that names stay unique.
  QString name;
  do {
    if (m_kind == EntryKind::Feeds)
      name = QString::number(++g_unnamedFeeds) + QStringLiteral("Ymİsimsiz");
    else
      name = QString::number(++g_unnamedNutrients) + QStringLiteral("Bmİsimsiz");
  } while (nameTaken(name, 0));
  return name;
}

// Names are compared trimmed and upper-cased. A blank name is never taken, and exceptRow 0 checks
// every row because rows start at 1.
bool EntryTable::nameTaken(const QString &name, int exceptRow) const
{
  const QString key = rt::Upper(rt::AllTrim(name));
  if (key.isEmpty())
    return false;
  for (int r = 1; r <= rowCount(); ++r) {
    if (r != exceptRow && rt::Upper(rt::AllTrim(cell(r, 1))) == key)
      return true;
  }
  return false;
}

// Only the cell in exceptCol is ignored; the row is blank when every other cell is blank.
bool EntryTable::rowBlank(int row, int exceptCol) const
{
  for (int c = 1; c <= columnCount(); ++c) {
    if (c != exceptCol && !blank(cell(row, c)))
      return false;
  }
  return true;
}

// Each write moves the cursor, commits, and then tells the observer which row changed.
void EntryTable::put(int row, int col, const QString &value)
{
  m_server->GOTO(row);
  m_server->FIELDPUT(col, value);
  m_server->COMMIT();
  if (m_observer)
    m_observer->rowChanged(row);
}

// Checks one typed cell by the table's kind and stores it. Refused means nothing was written: the
// row or column is out of range, the table failed, or a check failed, in which case a warning was
// shown first.
EntryTable::EditOutcome EntryTable::ENDEDIT(int row, int col, const QString &typed)
{
  if (row < 1 || row > rowCount() || col < 1 || col > columnCount() || m_failed)
    return EditOutcome::Refused;
  m_server->GOTO(row);
  QString v = typed;

  auto refuse = [this](const QString &text) {
    m_ui.warning(text);
    return EditOutcome::Refused;
  };
  // Text that is no number, or a number too wide for its cell, is refused
  // rather than turned into another number or an empty cell.
  QString refusal;
  // refusal is filled as a side effect. The returned text is used only when ok is true.
  auto number = [&](int decimals, bool *ok) {
    refusal = numberInputRefusal(v, decimals, m_columns.value(col - 1).caption);
    *ok = refusal.isEmpty();
    return SDAYA(v, decimals);
  };

  switch (m_kind) {
  case EntryKind::Nutrients:
  case EntryKind::Feeds: {
    const bool feeds = m_kind == EntryKind::Feeds;
    // Clearing the last filled cell of a row clears that cell and then deletes the row. The result
    // is RowRemoved only when the delete took place.
    if (blank(v)) {
      if (rowBlank(row, col)) {
        put(row, col, QString());
        return DODELETE(row) ? EditOutcome::RowRemoved : EditOutcome::Stored;
      }
      // A row with values keeps a name the user knows it by.
      if (col == 1)
        return refuse(nameRequiredText(rt::AllTrim(cell(row, 1))));
      put(row, col, QString());
      return EditOutcome::Stored;
    }
    if (col == 1) {
      // Checked in order: length after right-trimming, then the code page, then uniqueness. A
      // 16-character name is refused with the limit 15.
      if (rt::RTrim(v).size() > nameLength())
        return refuse(nameTooLongText(nameLength()));
      if (const QString bad = outsideCodePage(v); !bad.isEmpty())
        return refuse(characterOutsideCodePageText(bad));
      if (nameTaken(v, row))
        return refuse(duplicateNameText(rt::AllTrim(v)));
    } else if (!feeds && col == 2) {
      // The nutrient unit column takes any text, right-aligned to NumberTextWidth, with no number
      // check.
      v = rt::PadL(rt::AllTrim(v), NumberTextWidth);
    } else {
      bool ok = true;
      // Feed columns keep 3 decimals and nutrient columns keep 4.
      v = number(feeds ? 3 : 4, &ok);
      if (!ok)
        return refuse(refusal);
    }
    // A value typed into a row without a name gives that row an automatic name first, so no row
    // with values is left nameless.
    if (col != 1 && blank(cell(row, 1)))
      put(row, 1, nextAutomaticName());
    if (feeds)
      ADDMATCOL(m_problem, row);
    else
      ADDMATROW(m_problem, row);
    put(row, col, v);
    return EditOutcome::Stored;
  }
  case EntryKind::Ratios:
    // Ratio columns 3 to 5 are numbers. The first number typed into a row with both names blank
    // fills in placeholder names. Name columns are checked for length and code page only, not for
    // duplicates or blanks.
    if (col > 2) {
      bool ok = true;
      v = number(4, &ok);
      if (!ok)
        return refuse(refusal);
      if (blank(cell(row, 1)) && blank(cell(row, 2))) {
        put(row, 1, QStringLiteral("Bmİsmi-I"));
        put(row, 2, QStringLiteral("Bmİsmi-II"));
      }
    } else if (rt::RTrim(v).size() > nameLength()) {
      return refuse(nameTooLongText(nameLength()));
    } else if (const QString bad = outsideCodePage(v); !bad.isEmpty()) {
      return refuse(characterOutsideCodePageText(bad));
    }
    put(row, col, v);
    return EditOutcome::Stored;
  case EntryKind::Matrix: {
    if (col == 1)
      return EditOutcome::Refused;  // the label column is never edited
    bool ok = true;
    v = number(4, &ok);
    if (!ok)
      return refuse(refusal);
    put(row, col, v);
    return EditOutcome::Stored;
  }
  }
  return EditOutcome::Refused;
}

// Refused for the matrix. If a row with a blank name already exists, the cursor moves to it and
// false is returned, so repeated appends do not stack empty rows.
bool EntryTable::APPEND()
{
  if (m_kind == EntryKind::Matrix || m_failed)
    return false;
  for (int r = 1; r <= rowCount(); ++r) {
    if (blank(cell(r, 1))) {
      m_server->GOTO(r);
      return false;
    }
  }
  // The observer is told the new row number (count + 1) before the append and is told again after
  // it.
  const int row = rowCount() + 1;
  if (m_observer)
    m_observer->rowAboutToBeAppended(row);
  m_server->APPEND();
  m_server->COMMIT();
  if (m_observer)
    m_observer->rowAppended();
  return true;
}

bool EntryTable::DODELETE(int row)
{
  if (m_kind == EntryKind::Matrix || row < 1 || row > rowCount())
    return false;
  m_server->GOTO(row);
  m_server->DELETE();
  // If the server did not mark the row deleted, nothing else happens.
  if (!m_server->DELETED())
    return false;
  if (m_observer)
    m_observer->rowAboutToBeRemoved(row);
  m_server->PACK();
  if (m_observer)
    m_observer->rowRemoved();
  // Keeps the problem's other lists in step with the row that has just gone.
  afterRowRemoved(row);
  return true;
}

void EntryTable::afterRowRemoved(int row)
{
  if (m_kind == EntryKind::Nutrients) {
    DELMATROW(m_problem, row);
  } else if (m_kind == EntryKind::Feeds) {
    DELMATCOL(m_problem, row);
    // The manual amounts follow the feedstuffs row for row.
    if (!m_problem.feedAmounts.isEmpty() && row <= m_problem.feedAmounts.size()) {
      m_problem.feedAmounts.removeAt(row - 1);
      m_problem.changed.feedAmounts = true;
    }
  }
}

bool EntryTable::deleteCurrent()
{
  if (m_kind == EntryKind::Matrix || rowCount() == 0)
    return false;
  const int n = currentRow();
  QString question;
  switch (m_kind) {
  case EntryKind::Nutrients: question = QStringLiteral("Seçili besin maddesi siliniyor!"); break;
  case EntryKind::Feeds: question = QStringLiteral("Seçili Yem Maddesi Siliniyor!"); break;
  default: question = QStringLiteral("Seçili Besin Maddesi Oranı Siliniyor!"); break;
  }
  // Nothing is deleted unless the user answers yes; the default is no.
  if (!m_ui.askYesNoDefaultNo(question, QStringLiteral("Uyarı")))
    return false;
  // Ratio rows are removed here directly, because they have no matrix or amounts to update through
  // afterRowRemoved.
  if (m_kind == EntryKind::Ratios) {
    m_server->GOTO(n);
    m_server->DELETE();
    if (!m_server->DELETED())
      return false;
    if (m_observer)
      m_observer->rowAboutToBeRemoved(n);
    m_server->PACK();
    if (m_observer)
      m_observer->rowRemoved();
    return true;
  }
  return DODELETE(n);
}

// The numerator is chosen from all nutrient names and the denominator from the remaining names, so
// the two always differ. A cancelled or out-of-range choice returns false with nothing changed.
bool EntryTable::ORANSEC()
{
  if (m_kind != EntryKind::Ratios || m_problem.nutrientNames.isEmpty())
    return false;
  QStringList copy = m_problem.nutrientNames;
  const int a = m_ui.chooseOne(QStringLiteral("Bölünen Seçimi"), copy);
  if (a < 1 || a > copy.size())
    return false;
  const QString numerator = copy.takeAt(a - 1);
  const int b = m_ui.chooseOne(QStringLiteral("Bölen Seçimi"), copy);
  if (b < 1 || b > copy.size())
    return false;
  const QString denominator = copy.at(b - 1);

  // Writes into the first row with a blank first name, or appends a new row when there is none.
  int target = 0;
  for (int r = 1; r <= rowCount() && target == 0; ++r) {
    if (blank(cell(r, 1)))
      target = r;
  }
  if (target == 0) {
    target = rowCount() + 1;
    if (m_observer)
      m_observer->rowAboutToBeAppended(target);
    m_server->APPEND();
    m_server->COMMIT();
    if (m_observer)
      m_observer->rowAppended();
  }
  // Names are stored trimmed and padded to NameWidth, as the problem file keeps them.
  put(target, 1, rt::PadR(rt::AllTrim(numerator), NameWidth));
  put(target, 2, rt::PadR(rt::AllTrim(denominator), NameWidth));
  m_server->GOTO(target);
  m_problem.changed.ratios = true;
  return true;
}

bool EntryTable::BMBAGLA(int col)
{
  // Only feed columns can be linked; column 1 is the label, so column col belongs to feed col - 2.
  if (m_kind != EntryKind::Matrix || m_failed || col < 2 || col > columnCount())
    return false;
  QStringList copy = m_problem.nutrientNames;
  const int k = m_ui.chooseOne(QStringLiteral("Makro Besin Maddesi Seçimi"), copy);
  // k must also be an existing row, because the matrix row of nutrient k is read.
  if (k < 1 || k > copy.size() || k > rowCount())
    return false;
  const QString oldValue = cell(k, col);
  if (blank(oldValue)) {
    m_ui.warning(QStringLiteral("Seçilen makro besin maddesi boş!"));
    return false;
  }
  // Nothing can be scaled from a zero: said before any value is asked.
  if (rt::Val(oldValue) == 0.0) {
    m_ui.warning(zeroMacroText());
    return false;
  }
  const QString prompt = rt::AllTrim(m_problem.feedNames.value(col - 2)) + QStringLiteral("->")
                         + rt::AllTrim(copy.at(k - 1)) + QStringLiteral(" Değerini Giriniz:");
  const QString newValue = m_ui.askValue(prompt, oldValue);
  // An empty answer or an unchanged value ends the call with nothing written.
  if (blank(newValue) || newValue == oldValue)
    return false;
  const QString feed = m_problem.feedNames.value(col - 2);
  // A value the cell refuses typed is refused before anything more is asked.
  const QString refused = enteredNumberRefusal(feed, copy.at(k - 1), newValue, 4);
  if (!refused.isEmpty()) {
    m_ui.warning(refused);
    return false;
  }
  // The macro nutrient itself and the KMT and KMO names are removed from the choices, so the
  // chosen indexes refer to this shortened list.
  copy.removeAt(k - 1);
  copy.removeIf([](const QString &n) { return isDryMatterName(n); });
  QList<int> chosen = m_ui.chooseMany(QStringLiteral("Bağlı Besin Maddeleri Seçimi"), copy, true);
  if (chosen.isEmpty())
    return false;
  std::sort(chosen.begin(), chosen.end());

  const double n = rt::Val(newValue);
  const double old = rt::Val(oldValue);
  if (old == 0.0) {
    m_ui.warning(zeroMacroText());
    return false;
  }
  // Every result is computed before any cell is written, so a refusal
  // leaves the column as it was.
  QList<QPair<int, QString>> writes;
  for (int s : std::as_const(chosen)) {
    if (s < 1 || s > copy.size())
      continue;
    // The chosen name is mapped back to its matrix row through its first match in nutrientNames.
    // Choices that fall out of range are skipped.
    const int r = int(m_problem.nutrientNames.indexOf(copy.at(s - 1))) + 1;
    if (r < 1 || r > rowCount())
      continue;
    // Each linked value keeps its share of the macro value. With old 20, new 25 and a linked cell
    // of 8, the result is 8 / 20 * 25 = 10.
    const ComputedNumber scaled = computedNumber(rt::Val(cell(r, col)) / old * n, 4);
    if (scaled.fault != NumberFault::None) {
      m_ui.warning(computedNumberRefusal(feed, copy.at(s - 1), scaled));
      return false;
    }
    writes.append({r, scaled.text});
  }
  for (const auto &w : std::as_const(writes))
    put(w.first, col, w.second);
  // The macro cell is written last, after every linked cell.
  put(k, col, newValue);
  m_problem.changed.matrix = true;
  return true;
}

// Rebuilds the problem's nutrient or feed lists from the table before the window closes.
void EntryTable::copyBackNamedTable()
{
  const bool feeds = m_kind == EntryKind::Feeds;
  QList<QStringList> rows = m_server->textRows();
  // Rows appended and never filled would leave the table longer than its
  // name list and the matrix; they go, with a matrix slot if they had one.
  for (int r = int(rows.size()); r >= 1; --r) {
    const QStringList &row = rows.at(r - 1);
    if (!std::all_of(row.cbegin(), row.cend(), blank))
      continue;
    // extent is the number of feed columns, taken from the first matrix row, or the number of
    // nutrient rows. A matrix slot is removed only while the matrix is at least as long as the
    // table and reaches row r.
    const qsizetype extent = m_problem.matrix.isEmpty()
                                 ? 0
                                 : (feeds ? m_problem.matrix.first().size() : m_problem.matrix.size());
    if (extent >= rows.size() && r <= extent) {
      if (feeds)
        DELMATCOL(m_problem, r);
      else
        DELMATROW(m_problem, r);
    }
    if (feeds && m_problem.feedAmounts.size() >= rows.size() && r <= m_problem.feedAmounts.size()) {
      m_problem.feedAmounts.removeAt(r - 1);
      m_problem.changed.feedAmounts = true;
    }
    rows.removeAt(r - 1);
  }
  // A row with values but no name would vanish from the saved file.
  for (int r = 1; r <= rows.size(); ++r) {
    if (blank(rows[r - 1][0])) {
      const QString name = nextAutomaticName();
      rows[r - 1][0] = name;
    }
  }
  if (feeds) {
    m_problem.feeds = rows;
    // Rebuilt in place: the trimmed names of the named rows.
    m_problem.feedNames.clear();
    for (const QStringList &row : std::as_const(rows))
      if (!blank(row.value(0)))
        m_problem.feedNames.append(rt::AllTrim(row.value(0)));
    m_problem.changed.feedNames = true;
    QStringList &amounts = m_problem.feedAmounts;
    // A non-empty amounts list is cut or padded with blank numbers to the row count. An empty list
    // stays empty.
    if (!amounts.isEmpty() && amounts.size() != rows.size()) {
      while (amounts.size() > rows.size())
        amounts.removeLast();
      while (amounts.size() < rows.size())
        amounts.append(blankNumber());
      m_problem.changed.feedAmounts = true;
    }
  } else {
    m_problem.nutrients = rows;
    m_problem.nutrientNames.clear();
    m_problem.nutrientUnits.clear();
    for (const QStringList &row : std::as_const(rows)) {
      if (blank(row.value(0)))
        continue;
      m_problem.nutrientNames.append(rt::AllTrim(row.value(0)));
      m_problem.nutrientUnits.append(rt::AllTrim(row.value(1)));
    }
    m_problem.changed.nutrientNames = true;
  }
  fitMatrixToTables(m_problem);
}

// Returns true only when it wrote something back into the problem. It returns false when the table
// failed or nothing changed.
bool EntryTable::QUERYCLOSE()
{
  if (m_failed)
    return false;
  switch (m_kind) {
  case EntryKind::Nutrients:
  case EntryKind::Feeds:
    if (!m_changed)
      return false;
    copyBackNamedTable();
    m_changed = false;
    return true;
  case EntryKind::Ratios: {
    if (!m_problem.changed.ratios)
      return false;
    QList<QStringList> rows = m_server->textRows();
    // Ratio rows with every cell blank are dropped, not saved.
    rows.removeIf([](const QStringList &row) { return std::all_of(row.cbegin(), row.cend(), blank); });
    m_problem.ratios = rows;
    return true;
  }
  case EntryKind::Matrix: {
    if (!m_problem.changed.matrix)
      return false;
    QList<QStringList> rows;
    for (const QStringList &row : m_server->textRows())
      rows.append(AKILL(row, 1));
    QList<QStringList> &matrix = m_problem.matrix;
    // The shapes match only when the row count and every row's length agree. For a matrix now 3 by
    // 2 against table rows of 3, only the first 2 cells of each row are copied.
    bool sameShape = matrix.size() == rows.size();
    for (qsizetype i = 0; sameShape && i < rows.size(); ++i)
      sameShape = matrix.at(i).size() == rows.at(i).size();
    if (sameShape) {
      matrix = rows;
    } else {
      // The matrix changed shape under this window: only the cells that
      // still exist take the edited values.
      for (qsizetype i = 0; i < qMin(matrix.size(), rows.size()); ++i)
        for (qsizetype j = 0; j < qMin(matrix.at(i).size(), rows.at(i).size()); ++j)
          matrix[i][j] = rows.at(i).at(j);
    }
    return true;
  }
  }
  return false;
}

} // namespace vz
