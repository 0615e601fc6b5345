#include "../platform/dbfreader.h"
#include "../platform/faulttesting.h"
#include "../platform/heldlock.h"
#include "platform/rtext.h"
#include "problem/filehelpers.h"
#include "problem/problemfile.h"
#include "problem/reportwriter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vz;
using vz::rt::PadL;
using vz::rt::PadR;

namespace {

const QStringList FieldNames = {
    QStringLiteral("YMADI"),  QStringLiteral("YMFIAT"),  QStringLiteral("YMSABIT"), QStringLiteral("YMALTLIM"),
    QStringLiteral("YMUSTLIM"), QStringLiteral("YMMANMIK"), QStringLiteral("BMADI"), QStringLiteral("BMBIRIM"),
    QStringLiteral("BMSABIT"), QStringLiteral("BMALTLIM"), QStringLiteral("BMUSTLIM"), QStringLiteral("BMADIA"),
    QStringLiteral("BMADIB"), QStringLiteral("OSABIT"),  QStringLiteral("OALTLIM"), QStringLiteral("OUSTLIM"),
    QStringLiteral("YMBMAT")};

QString num(double v, int decimals = 4)
{
  return rt::Str(v, 11, decimals);
}

QString blank()
{
  return QString(11, QLatin1Char(' '));
}

// One record given as "FIELD=value" pairs; a leading "*" marks it deleted.
DbfRecord rec(const QStringList &pairs)
{
  DbfRecord r;
  r.values = QStringList(FieldNames.size());
  for (const QString &p : pairs) {
    if (p == QLatin1String("*")) {
      r.deleted = true;
      continue;
    }
    const qsizetype eq = p.indexOf(QLatin1Char('='));
    r.values[FieldNames.indexOf(p.left(eq))] = p.mid(eq + 1);
  }
  return r;
}

QString matrixText(const QStringList &cells)
{
  QString s;
  for (const QString &c : cells)
    s += c + QLatin1Char(',');
  return s;
}

RationProblem sampleProblem(int feeds = 3, int nutrients = 2)
{
  RationProblem p;
  for (int j = 0; j < feeds; ++j)
    p.feeds.append({PadR(QStringLiteral("Yem %1").arg(j + 1), 15), num(1.5 + j, 3), blank(), num(0.1, 3), num(9 + j, 3)});
  for (int i = 0; i < nutrients; ++i)
    p.nutrients.append({PadR(QStringLiteral("BM%1").arg(i + 1), 15), PadL(QStringLiteral("g/Kg"), 11), blank(), num(10 * i), blank()});
  p.ratios.append({PadR(QStringLiteral("BM1"), 15), PadR(QStringLiteral("BM2"), 15), blank(), num(1.2), num(2.5)});
  for (int i = 0; i < nutrients; ++i) {
    QStringList row;
    for (int j = 0; j < feeds; ++j)
      row.append(num(i * 10 + j + 0.25));
    p.matrix.append(row);
  }
  for (int j = 0; j < feeds; ++j)
    p.feedAmounts.append(num(j + 1, 3));
  p.params = QStringList{QStringLiteral("G"), QStringLiteral("12.000"), QStringLiteral("TL"), QStringLiteral("Kg")};
  p.animalDescription = {QStringLiteral("GEBE & SÜT VEREN İNEK:"), QStringLiteral("CANLI AĞIRLIK (Kg): 600")};
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
  return p;
}

ChangedFlags allRaised()
{
  ChangedFlags f;
  f.params = f.feedNames = f.nutrientNames = f.ratios = f.matrix = f.feedAmounts = true;
  return f;
}

QByteArray bytesOf(const QString &path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A feedstuff goes as the feedstuff window takes it out: with its matrix
// column and its amount; and comes so, `cells` its column.
void removeFeed(RationProblem &p, int j)
{
  p.feeds.removeAt(j);
  p.feedAmounts.removeAt(j);
  for (QStringList &row : p.matrix)
    row.removeAt(j);
  p.changed.feedNames = p.changed.feedAmounts = p.changed.matrix = true;
}

void addFeed(RationProblem &p, const QStringList &feed, const QString &amount, const QStringList &cells)
{
  p.feeds.append(feed);
  p.feedAmounts.append(amount);
  for (qsizetype i = 0; i < p.matrix.size(); ++i)
    p.matrix[i].append(cells.at(i));
  p.changed.feedNames = p.changed.feedAmounts = p.changed.matrix = true;
}

// ARPA, MISIR and SOYA with their dry matter (KMT) and crude protein (HP),
// HP 10, 20 and 30, and the amounts 2, 3 and 4 of a manual ration.
RationProblem threeFeeds()
{
  RationProblem p;
  const QStringList names{QStringLiteral("ARPA"), QStringLiteral("MISIR"), QStringLiteral("SOYA")};
  for (int j = 0; j < 3; ++j) {
    p.feeds.append({PadR(names.at(j), 15), num(5 + j, 3), blank(), blank(), blank()});
    p.feedAmounts.append(num(2 + j, 3));
  }
  p.nutrients = {{PadR(QStringLiteral("KMT"), 15), PadL(QStringLiteral("Kg/Kg"), 11), blank(), blank(), blank()},
                 {PadR(QStringLiteral("HP"), 15), PadL(QStringLiteral("g"), 11), blank(), num(12), blank()}};
  p.matrix = {{num(1), num(1), num(1)}, {num(10), num(20), num(30)}};
  p.params = RationProblem::defaultParams();
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
  return p;
}

// One session's edit of threeFeeds(), made as the editing windows make it:
// a feedstuff or nutrient goes or comes with its matrix column or row and
// its amount, and raises the flags of all it changed.
void editThreeFeeds(RationProblem &p, const QString &what)
{
  const int hp = int(p.nutrientNames.indexOf(QStringLiteral("HP")));
  auto feed = [&](const char *name) { return int(p.feedNames.indexOf(QString::fromLatin1(name))); };
  if (what == QLatin1String("remove MISIR")) {
    removeFeed(p, feed("MISIR"));
  } else if (what == QLatin1String("add BUGDAY")) {
    addFeed(p, {PadR(QStringLiteral("BUGDAY"), 15), num(8, 3), blank(), blank(), blank()}, num(5, 3), {num(1), num(40)});
  } else if (what == QLatin1String("add NDF")) {
    p.nutrients.append({PadR(QStringLiteral("NDF"), 15), PadL(QStringLiteral("g"), 11), blank(), blank(), blank()});
    QStringList row;
    for (qsizetype j = 0; j < p.feeds.size(); ++j)
      row.append(num(100 + double(j)));
    p.matrix.append(row);
    p.changed.nutrientNames = p.changed.matrix = true;
  } else if (what == QLatin1String("rename ARPA")) {
    p.feeds[feed("ARPA")][YmName] = PadR(QStringLiteral("ARPA2"), 15);
    p.changed.feedNames = true;
  } else if (what == QLatin1String("HP limit 13")) {
    p.nutrients[hp][BmLower] = num(13);
    p.changed.nutrientNames = true;
  } else if (what == QLatin1String("ARPA amount 9")) {
    p.feedAmounts[feed("ARPA")] = num(9, 3);
    p.changed.feedAmounts = true;
  } else {  // "<feedstuff> HP <value>"
    const QStringList words = what.split(QLatin1Char(' '));
    p.matrix[hp][feed(words.at(0).toLatin1().constData())] = num(words.at(2).toInt());
    p.changed.matrix = true;
  }
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
}

// ---- two sessions editing and saving one file at random ----
//
// Names carry the item's number ("Y7" a feedstuff, "B3" a nutrient; a
// rename adds "r" and a count), and every value carries the numbers of what
// it belongs to: a price or an amount its feedstuff's, a limit its
// nutrient's, a matrix cell nutrient * 1000 + feedstuff. A value found
// beside another feedstuff or nutrient shows at once, whatever the names.
namespace twoSessions {

int numberOf(const QString &name)
{
  const QString t = name.trimmed();
  int n = 0, i = 1;
  while (i < t.size() && t.at(i).isDigit())
    n = n * 10 + t.at(i++).digitValue();
  return n;
}

QString cell(int nutrient, int feed, int version)
{
  return num(nutrient * 1000 + feed + (version % 10000) / 10000.0);
}

QString ofFeed(int feed, int version)
{
  return num(feed + (version % 1000) / 1000.0, 3);
}

QString ofNutrient(int nutrient, int version)
{
  return num(nutrient + (version % 10000) / 10000.0);
}

RationProblem start()
{
  RationProblem p;
  const QList<int> feeds{1, 2, 3, 4}, nutrients{1, 2, 3};
  for (int f : feeds) {
    p.feeds.append({PadR(QStringLiteral("Y%1").arg(f), 15), ofFeed(f, 0), blank(), blank(), blank()});
    p.feedAmounts.append(ofFeed(f, 0));
  }
  for (int n : nutrients) {
    p.nutrients.append({PadR(QStringLiteral("B%1").arg(n), 15), PadL(QStringLiteral("g"), 11), blank(), ofNutrient(n, 0), blank()});
    QStringList row;
    for (int f : feeds)
      row.append(cell(n, f, 0));
    p.matrix.append(row);
  }
  p.ratios.append({PadR(QStringLiteral("B1"), 15), PadR(QStringLiteral("B2"), 15), blank(), num(1), blank()});
  p.params = RationProblem::defaultParams();
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
  return p;
}

// One session: its random numbers, and the numbers it gives new items
// (apart from the other session's).
struct Session {
  std::mt19937 rng;
  int nextNumber;
  int version = 0;
  int below(int n) { return int(rng() % unsigned(n)); }
};

// One to three edits as the editing windows make them, flags included: a
// feedstuff or nutrient goes or comes with its matrix column or row (and
// its amount).
void edit(RationProblem &p, Session &s)
{
  for (int k = 1 + s.below(3); k > 0; --k) {
    const int v = ++s.version;
    const int feeds = int(p.feeds.size()), nutrients = int(p.nutrients.size());
    const int j = s.below(feeds), i = s.below(nutrients);
    const int feed = numberOf(p.feeds.at(j).at(YmName)), nutrient = numberOf(p.nutrients.at(i).at(BmName));
    switch (s.below(11)) {
    case 0:
      if (feeds > 1)
        removeFeed(p, j);
      break;
    case 1: {
      if (feeds > 12)
        break;
      const int added = s.nextNumber++;
      QStringList cells;
      for (int n = 0; n < nutrients; ++n)
        cells.append(cell(numberOf(p.nutrients.at(n).at(BmName)), added, v));
      addFeed(p, {PadR(QStringLiteral("Y%1").arg(added), 15), ofFeed(added, v), blank(), blank(), blank()},
              ofFeed(added, v), cells);
      break;
    }
    case 2:
      p.matrix[i][j] = cell(nutrient, feed, v);
      p.changed.matrix = true;
      break;
    case 3:
      p.feeds[j][YmPrice] = ofFeed(feed, v);
      p.changed.feedNames = true;
      break;
    case 4:
      p.feeds[j][YmName] = PadR(QStringLiteral("Y%1r%2").arg(feed).arg(v % 100), 15);
      p.changed.feedNames = true;
      break;
    case 5:
      p.feedAmounts[j] = ofFeed(feed, v);
      p.changed.feedAmounts = true;
      break;
    case 6:
      if (nutrients < 2)
        break;
      p.nutrients.removeAt(i);
      p.matrix.removeAt(i);
      p.changed.nutrientNames = p.changed.matrix = true;
      break;
    case 7: {
      if (nutrients > 8)
        break;
      const int added = s.nextNumber++;
      p.nutrients.append({PadR(QStringLiteral("B%1").arg(added), 15), PadL(QStringLiteral("g"), 11), blank(),
                          ofNutrient(added, v), blank()});
      QStringList row;
      for (int f = 0; f < feeds; ++f)
        row.append(cell(added, numberOf(p.feeds.at(f).at(YmName)), v));
      p.matrix.append(row);
      p.changed.nutrientNames = p.changed.matrix = true;
      break;
    }
    case 8:
      p.nutrients[i][BmLower] = ofNutrient(nutrient, v);
      p.changed.nutrientNames = true;
      break;
    case 9:
      p.ratios = {{p.nutrients.at(i).at(BmName), p.nutrients.at(s.below(nutrients)).at(BmName), blank(), num(v % 50), blank()}};
      p.changed.ratios = true;
      break;
    default:
      p.params->replace(ParAnimals, num(v % 90 + 1, 3));
      p.changed.params = true;
      break;
    }
  }
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
}

// The answers to the question, taken in turn.
enum Answer { WriteOver, DiscardMine, Cancel, Answers };

struct Outcome {
  bool asked = false;
  bool saved = false;
  QString error;
  QStringList conflicts, droppedIf[2], dropped;
};

// A save as the save command makes it: asked when another session changed
// a part of ours, answered with `answer`.
Outcome save(ProblemFile &f, RationProblem &p, Answer answer)
{
  Outcome o;
  o.saved = f.PROBDBFUPDATE(p);
  if (!o.saved && !f.changedOnDisk().isEmpty()) {
    o.asked = true;
    o.conflicts = f.changedOnDisk();
    o.droppedIf[0] = f.droppedIf(ProblemFile::ChangedOnDisk::WriteOver);
    o.droppedIf[1] = f.droppedIf(ProblemFile::ChangedOnDisk::DiscardMine);
    if (answer != Cancel)
      o.saved = f.PROBDBFUPDATE(p, answer == WriteOver ? ProblemFile::ChangedOnDisk::WriteOver
                                                       : ProblemFile::ChangedOnDisk::DiscardMine);
  }
  o.error = o.saved ? QString() : f.errorString();
  o.dropped = o.saved ? f.droppedParts() : QStringList();
  return o;
}

QJsonArray toJson(const QStringList &list)
{
  return QJsonArray::fromStringList(list);
}

QStringList stringsOf(const QJsonValue &v)
{
  QStringList out;
  for (const QJsonValue &s : v.toArray())
    out.append(s.toString());
  return out;
}

QJsonArray toJson(const QList<QStringList> &rows)
{
  QJsonArray a;
  for (const QStringList &r : rows)
    a.append(toJson(r));
  return a;
}

QList<QStringList> rowsOf(const QJsonValue &v)
{
  QList<QStringList> out;
  for (const QJsonValue &r : v.toArray())
    out.append(stringsOf(r));
  return out;
}

QJsonObject toJson(const RationProblem &p)
{
  const ChangedFlags &c = p.changed;
  return {{QStringLiteral("feeds"), toJson(p.feeds)},
          {QStringLiteral("amounts"), toJson(p.feedAmounts)},
          {QStringLiteral("nutrients"), toJson(p.nutrients)},
          {QStringLiteral("ratios"), toJson(p.ratios)},
          {QStringLiteral("matrix"), toJson(p.matrix)},
          {QStringLiteral("params"), p.params ? QJsonValue(toJson(*p.params)) : QJsonValue()},
          {QStringLiteral("description"), toJson(p.animalDescription)},
          {QStringLiteral("flags"), QJsonArray{c.params, c.feedNames, c.nutrientNames, c.ratios, c.matrix, c.feedAmounts}}};
}

RationProblem problemOf(const QJsonObject &o)
{
  RationProblem p;
  p.feeds = rowsOf(o.value(QStringLiteral("feeds")));
  p.feedAmounts = stringsOf(o.value(QStringLiteral("amounts")));
  p.nutrients = rowsOf(o.value(QStringLiteral("nutrients")));
  p.ratios = rowsOf(o.value(QStringLiteral("ratios")));
  p.matrix = rowsOf(o.value(QStringLiteral("matrix")));
  if (o.value(QStringLiteral("params")).isArray())
    p.params = stringsOf(o.value(QStringLiteral("params")));
  p.animalDescription = stringsOf(o.value(QStringLiteral("description")));
  const QJsonArray f = o.value(QStringLiteral("flags")).toArray();
  p.changed = {f.at(0).toBool(), f.at(1).toBool(), f.at(2).toBool(), f.at(3).toBool(), f.at(4).toBool(), f.at(5).toBool()};
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
  return p;
}

QJsonObject toJson(const Outcome &o, const RationProblem &after)
{
  return {{QStringLiteral("asked"), o.asked},
          {QStringLiteral("saved"), o.saved},
          {QStringLiteral("error"), o.error},
          {QStringLiteral("conflicts"), toJson(o.conflicts)},
          {QStringLiteral("droppedIfOver"), toJson(o.droppedIf[0])},
          {QStringLiteral("droppedIfDiscard"), toJson(o.droppedIf[1])},
          {QStringLiteral("dropped"), toJson(o.dropped)},
          {QStringLiteral("after"), toJson(after)}};
}

Outcome outcomeOf(const QJsonObject &o)
{
  Outcome out;
  out.asked = o.value(QStringLiteral("asked")).toBool();
  out.saved = o.value(QStringLiteral("saved")).toBool();
  out.error = o.value(QStringLiteral("error")).toString();
  out.conflicts = stringsOf(o.value(QStringLiteral("conflicts")));
  out.droppedIf[0] = stringsOf(o.value(QStringLiteral("droppedIfOver")));
  out.droppedIf[1] = stringsOf(o.value(QStringLiteral("droppedIfDiscard")));
  out.dropped = stringsOf(o.value(QStringLiteral("dropped")));
  return out;
}

QByteArray line(const QJsonObject &o)
{
  return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// The other session, a process of its own over the same file: "edit" makes
// its edits and answers its problem; "save <answer>" saves and answers the
// outcome and the problem after it.
int otherSession(const QString &path, unsigned seed, int firstNumber)
{
  ProblemFile f;
  if (!f.open(path))
    return 2;
  RationProblem p;
  f.AKTPRODIZOLUSTUR(p);
  Session s{std::mt19937(seed), firstNumber};
  QFile in, out;
  if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
    return 2;
  for (QByteArray command = in.readLine().trimmed(); !command.isEmpty() && command != "quit";
       command = in.readLine().trimmed()) {
    if (command == "edit") {
      edit(p, s);
      out.write(line(toJson(p)));
    } else if (command.startsWith("save ")) {
      const Outcome o = save(f, p, Answer(command.mid(5).toInt()));
      out.write(line(toJson(o, p)));
    } else {
      return 2;
    }
    out.flush();
  }
  return 0;
}

// The problem as the independent reader finds the file, by the record rule
// (every test file has feedstuffs and nutrients, so the parameter row is
// the last matrix text).
RationProblem independentProblem(const test::IndependentTable &t)
{
  RationProblem p;
  QList<QStringList> rows;
  for (const QStringList &r : t.records) {
    if (!r.at(0).trimmed().isEmpty()) {
      p.feeds.append(r.mid(0, 5));
      p.feedAmounts.append(r.at(5));
    }
    if (!r.at(6).trimmed().isEmpty())
      p.nutrients.append(r.mid(6, 5));
    if (!r.at(11).trimmed().isEmpty() && !r.at(12).trimmed().isEmpty())
      p.ratios.append(r.mid(11, 5));
    if (!r.at(16).trimmed().isEmpty()) {
      QStringList cells = r.at(16).split(QLatin1Char(','));
      cells.removeLast();
      rows.append(cells);
    }
  }
  if (!rows.isEmpty()) {
    const QStringList parameters = rows.takeLast();
    p.params = parameters.mid(0, ParCount);
    p.animalDescription = parameters.mid(ParCount);
  }
  p.matrix = rows;
  p.rebuildFeedNames();
  p.rebuildNutrientLists();
  return p;
}

// What a problem leaves in a file, part by part: the part's fields, record
// by record, the blank records after the last that holds something left
// out (a file never shrinks, so those may or may not be there).
constexpr int PartCount = ProblemFile::PartCount;
using Parts = std::array<QList<QStringList>, PartCount>;

Parts partsOf(const QList<QStringList> &records)
{
  static constexpr int first[] = {0, 5, 6, 11, 16};
  static constexpr int count[] = {5, 1, 5, 5, 1};
  Parts out;
  for (int part = 0; part < PartCount; ++part) {
    QList<QStringList> &rows = out[part];
    for (const QStringList &r : records)
      rows.append(r.mid(first[part], count[part]));
    auto blankRow = [](const QStringList &r) {
      return std::all_of(r.begin(), r.end(), [](const QString &v) { return v.trimmed().isEmpty(); });
    };
    while (!rows.isEmpty() && blankRow(rows.last()))
      rows.removeLast();
  }
  return out;
}

// The records a problem gives, written out by the record rule here, not by
// the program's writers.
QList<QStringList> recordsOf(const RationProblem &p)
{
  const QList<int> widths{15, 11, 11, 11, 11, 11, 15, 11, 11, 11, 11, 15, 15, 11, 11, 11, 1020};
  QStringList matrix;
  for (const QStringList &row : p.matrix)
    matrix.append(matrixText(row));
  QStringList parameters = p.params.value_or(RationProblem::defaultParams());
  parameters += p.animalDescription;
  matrix.append(matrixText(parameters));
  const qsizetype count = std::max({p.feeds.size(), p.nutrients.size(), p.ratios.size(), matrix.size()});
  QList<QStringList> records;
  for (qsizetype n = 0; n < count; ++n) {
    QStringList r;
    r += n < p.feeds.size() ? p.feeds.at(n) : QStringList(5);
    r += p.feedAmounts.value(n);
    r += n < p.nutrients.size() ? p.nutrients.at(n) : QStringList(5);
    r += n < p.ratios.size() ? p.ratios.at(n) : QStringList(5);
    r += matrix.value(n);
    for (int f = 0; f < r.size(); ++f)
      r[f] = PadR(r.at(f), widths.at(f));
    records.append(r);
  }
  return records;
}

// What makes a loaded file no one problem: lists of different lengths, a
// value beside another feedstuff or nutrient than its own, a lost cell.
QStringList inconsistencies(const RationProblem &p)
{
  QStringList found;
  if (p.changed.any())
    found.append(QStringLiteral("the reader had to mend it"));
  if (p.feedAmounts.size() != p.feeds.size() || p.matrix.size() != p.nutrients.size())
    found.append(QStringLiteral("%1 feedstuffs, %2 amounts, %3 nutrients, %4 matrix rows")
                     .arg(p.feeds.size()).arg(p.feedAmounts.size()).arg(p.nutrients.size()).arg(p.matrix.size()));
  auto whole = [](const QString &text) { return int(rt::Val(text)); };
  for (qsizetype j = 0; j < p.feeds.size(); ++j) {
    const int feed = numberOf(p.feedNames.value(j));
    if (whole(p.feeds.at(j).at(YmPrice)) != feed || whole(p.feedAmounts.value(j)) != feed)
      found.append(QStringLiteral("%1 holds the price %2 and the amount %3")
                       .arg(p.feedNames.value(j), p.feeds.at(j).at(YmPrice).trimmed(), p.feedAmounts.value(j).trimmed()));
  }
  for (qsizetype i = 0; i < p.nutrients.size(); ++i) {
    const int nutrient = numberOf(p.nutrientNames.value(i));
    if (whole(p.nutrients.at(i).at(BmLower)) != nutrient)
      found.append(QStringLiteral("%1 holds the limit %2").arg(p.nutrientNames.value(i), p.nutrients.at(i).at(BmLower).trimmed()));
    const QStringList row = p.matrix.value(i);
    for (qsizetype j = 0; j < p.feeds.size(); ++j) {
      const int feed = numberOf(p.feedNames.value(j));
      if (row.value(j).trimmed().isEmpty() || whole(row.value(j)) != nutrient * 1000 + feed)
        found.append(QStringLiteral("%1 x %2 holds \"%3\"").arg(p.nutrientNames.value(i), p.feedNames.value(j), row.value(j).trimmed()));
    }
  }
  return found;
}

} // namespace twoSessions

} // namespace

class TestProblemFile : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  int m_n = 0;

  QString newPath() { return m_dir.filePath(QStringLiteral("P%1.RVD").arg(++m_n)); }

  QString writeFile(const QList<DbfRecord> &records)
  {
    const QString path = newPath();
    QString error;
    if (!DbfTable::writeTable(path, ProblemFile::problemFields(), records, &error))
      qWarning("%s", qPrintable(error));
    return path;
  }

  // Saves `p` (every flag raised) into a fresh file and returns its path.
  QString saveFresh(RationProblem p)
  {
    const QString path = newPath();
    ProblemFile::createNew(path);
    ProblemFile f;
    if (!f.open(path))
      return QString();
    p.changed = allRaised();
    if (!f.PROBDBFUPDATE(p))
      qWarning("%s", qPrintable(f.errorString()));
    return path;
  }

  // Two sessions holding one file, each having read it.
  static bool openTwoSessions(const QString &path, ProblemFile &a, RationProblem &pa, ProblemFile &b, RationProblem &pb)
  {
    if (!a.open(path) || !b.open(path))
      return false;
    a.AKTPRODIZOLUSTUR(pa);
    b.AKTPRODIZOLUSTUR(pb);
    return true;
  }
  static RationProblem load(const QString &path)
  {
    ProblemFile f;
    RationProblem p;
    if (f.open(path))
      f.AKTPRODIZOLUSTUR(p);
    return p;
  }

  // One save of one session against what its user chose: each part is the
  // saver's or as the file held it before, as the flags, the answer and the
  // parts named as dropped say; the file is one problem, read alike by the
  // program and the independent reader; the saver goes on with the file's
  // problem. `before` and `bytes` are the file before the save, and become
  // the file after it. Answers what went wrong.
  static QStringList checkSave(const QString &who, const QString &path, const RationProblem &saver,
                               const twoSessions::Outcome &o, twoSessions::Answer answer, const RationProblem &saverAfter,
                               test::IndependentTable &before, QByteArray &bytes, int *inconsistentFiles)
  {
    using namespace twoSessions;
    QStringList failed;
    auto fail = [&](const QString &what) { failed.append(who + QStringLiteral(": ") + what); };
    if (o.asked && answer == Cancel) {
      if (o.saved || bytesOf(path) != bytes)
        fail(QStringLiteral("cancelled, yet the file changed"));
      return failed;
    }
    if (!o.saved) {
      fail(QStringLiteral("not saved: ") + o.error);
      return failed;
    }
    const test::IndependentTable after = test::readWithDbfread(path);
    if (!after.ok) {
      fail(after.error);
      return failed;
    }
    const RationProblem program = load(path);
    QStringList bad = inconsistencies(program);
    if (!(independentProblem(after) == program))
      bad.append(QStringLiteral("the independent reader finds another problem"));
    *inconsistentFiles += bad.isEmpty() ? 0 : 1;
    for (const QString &b : std::as_const(bad))
      fail(b);

    static const QStringList names = {QStringLiteral("yem maddeleri"), QStringLiteral("yem miktarları"),
                                      QStringLiteral("besin maddeleri"), QStringLiteral("besin maddesi oranları"),
                                      QStringLiteral("matris ve problem parametreleri")};
    const ChangedFlags &c = saver.changed;
    const bool flagged[PartCount] = {c.feedNames, c.feedAmounts, c.nutrientNames, c.ratios, c.matrix || c.params};
    const Parts was = partsOf(before.records), now = partsOf(after.records), ours = partsOf(recordsOf(saver));
    // Unasked, and after "Üzerine Yaz", every change of the saver's is in
    // the file, and the parts the question named are the saver's too; after
    // "Benimkileri At" the named parts, and those it said go with them, are
    // as the file held them.
    const bool discarded = o.asked && answer == DiscardMine;
    const bool writtenOver = o.asked && answer == WriteOver;
    for (int part = 0; part < PartCount; ++part) {
      const QString &name = names.at(part);
      const bool saversOwn = discarded ? flagged[part] && !o.conflicts.contains(name) && !o.dropped.contains(name)
                                       : flagged[part] || (writtenOver && o.conflicts.contains(name));
      if (now[part] != (saversOwn ? ours[part] : was[part]))
        fail(name + (saversOwn ? QStringLiteral(" are not the saver's") : QStringLiteral(" are not as the file held them")));
    }
    if (!discarded && !o.dropped.isEmpty())
      fail(QStringLiteral("dropped %1 unasked or against the answer").arg(o.dropped.join(QLatin1Char('/'))));
    if (o.asked && !o.droppedIf[WriteOver].isEmpty())
      fail(QStringLiteral("the question says writing over leaves out %1").arg(o.droppedIf[WriteOver].join(QLatin1Char('/'))));
    if (o.asked && o.dropped != o.droppedIf[answer])
      fail(QStringLiteral("the question named %1 as not kept, the save dropped %2")
               .arg(o.droppedIf[answer].join(QLatin1Char('/')), o.dropped.join(QLatin1Char('/'))));
    const RationProblem held = independentProblem(before);
    if (!o.dropped.isEmpty() && held.feedNames == saver.feedNames && held.nutrientNames == saver.nutrientNames)
      fail(QStringLiteral("dropped %1 though both sessions list the same items").arg(o.dropped.join(QLatin1Char('/'))));
    const bool reread = !o.dropped.isEmpty() || (o.asked && answer == DiscardMine);
    if (reread ? !(saverAfter == program) : saverAfter.changed.any())
      fail(QStringLiteral("the saver goes on with another problem than the file's"));
    before = after;
    bytes = bytesOf(path);
    return failed;
  }

private slots:
  void loadingFollowsTheRecordRule()
  {
    const QString paramRow = QStringLiteral("G,1.000,TL,Kg,");
    // Three feedstuffs; records 1 and 2 have a blank BMADI, record 3 a nutrient;
    // one ratio lacks its denominator; a deleted record holds a fourth feedstuff.
    const QString path = writeFile({
        rec({QStringLiteral("YMADI=Arpa"), QStringLiteral("BMADIA=KMT"), QStringLiteral("YMBMAT=") + matrixText({num(1), num(1), num(1)})}),
        rec({QStringLiteral("*"), QStringLiteral("YMADI=Silinmiş")}),
        rec({QStringLiteral("YMADI=Mısır"), QStringLiteral("YMBMAT=") + paramRow}),
        rec({QStringLiteral("YMADI=Saman"), QStringLiteral("BMADI=KMT"), QStringLiteral("BMBIRIM=      Kg/Kg")}),
    });
    const RationProblem p = load(path);
    QCOMPARE(p.feedNames, (QStringList{QStringLiteral("Arpa"), QStringLiteral("Mısır"), QStringLiteral("Saman")}));
    QCOMPARE(p.feeds.at(0).at(YmName), PadR(QStringLiteral("Arpa"), 15));  // as stored, full width
    QCOMPARE(p.feedAmounts.size(), 3);
    QCOMPARE(p.nutrientNames, QStringList{QStringLiteral("KMT")});
    QCOMPARE(p.nutrientUnits, QStringList{QStringLiteral("Kg/Kg")});
    QVERIFY(p.ratios.isEmpty());
    QCOMPARE(p.matrix, (QList<QStringList>{{num(1), num(1), num(1)}}));
    QCOMPARE(p.params, RationProblem::defaultParams());
    QVERIFY(!p.changed.any());
  }

  // A stored matrix row is cut at each ",", whatever its cells hold: number
  // text, cells of other widths that end where number text would, letters
  // outside ASCII, empty cells, a "," missing.
  void matrixRowsAreCutAtEachComma_data()
  {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("cells");
    const QString a = num(1.25), b = num(2.5);
    QTest::newRow("number text") << matrixText({a, b, a, b, a}) << QStringList{a, b, a, b, a};
    QTest::newRow("two cells as wide as two of number text")
        << QStringLiteral("abcd,efghijklmnopqrs,") << QStringList{QStringLiteral("abcd"), QStringLiteral("efghijklmnopqrs")};
    const QString turkish = PadL(QStringLiteral("2.5ş"), 11);
    QTest::newRow("a Turkish letter in the first four cells") << matrixText({a, turkish, a, b, a}) << QStringList{a, turkish, a, b, a};
    QTest::newRow("a Turkish letter after them") << matrixText({a, b, a, b, turkish}) << QStringList{a, b, a, b, turkish};
    QTest::newRow("empty cells") << QStringLiteral(",,,,,,,,,,,,") << QStringList(12);
    QTest::newRow("a comma missing after the fourth cell")
        << a + ',' + b + ',' + a + ',' + b + ' ' + a + ',' + b + ','
        << QStringList{a, b, a, b + ' ' + a, b};
    QTest::newRow("a comma inside a cell") << QStringLiteral("12345,78901,") + matrixText({a})
                                           << QStringList{QStringLiteral("12345"), QStringLiteral("78901"), a};
  }
  void matrixRowsAreCutAtEachComma()
  {
    QFETCH(QString, stored);
    QFETCH(QStringList, cells);
    QList<DbfRecord> records;
    for (qsizetype j = 0; j < cells.size(); ++j)
      records.append(rec({QStringLiteral("YMADI=Yem %1").arg(j + 1)}));
    records[0].values[FieldNames.indexOf(QStringLiteral("BMADI"))] = QStringLiteral("KMT");
    records[0].values[FieldNames.indexOf(QStringLiteral("YMBMAT"))] = stored;
    records[1].values[FieldNames.indexOf(QStringLiteral("YMBMAT"))] = QStringLiteral("G,1.000,TL,Kg,");
    const RationProblem p = load(writeFile(records));
    QCOMPARE(p.matrix, QList<QStringList>{cells});
    QVERIFY(!p.changed.matrix);
  }

  void loadingCompletesTheProblem_data()
  {
    QTest::addColumn<QList<DbfRecord>>("records");
    QTest::addColumn<QList<QStringList>>("matrix");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("description");
    QTest::addColumn<QStringList>("nutrients");
    QTest::addColumn<bool>("matrixChanged");
    QTest::addColumn<bool>("nutrientsChanged");
    const QStringList def = RationProblem::defaultParams();
    const QString m24 = matrixText({num(1), num(2)});

    QTest::newRow("new file saved once") << QList<DbfRecord>{rec({QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})}
                                         << QList<QStringList>{} << def << QStringList{} << QStringList{} << false << false;
    QTest::newRow("2 nutrients 2 feeds with description")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + m24}),
                            rec({QStringLiteral("YMADI=B"), QStringLiteral("BMADI=Y"), QStringLiteral("YMBMAT=") + m24}),
                            rec({QStringLiteral("YMBMAT=G,5.000,EUR,Kg,TİPİ: BOĞA,YAŞ: 3,")})}
        << QList<QStringList>{{num(1), num(2)}, {num(1), num(2)}}
        << QStringList{QStringLiteral("G"), QStringLiteral("5.000"), QStringLiteral("EUR"), QStringLiteral("Kg")}
        << QStringList{QStringLiteral("TİPİ: BOĞA"), QStringLiteral("YAŞ: 3")} << QStringList{QStringLiteral("X"), QStringLiteral("Y")}
        << false << false;
    QTest::newRow("feedstuffs only get KMT")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A")}), rec({QStringLiteral("YMADI=B"), QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})}
        << QList<QStringList>{{num(1), num(1)}} << def << QStringList{} << QStringList{QStringLiteral("KMT")} << true << true;
    QTest::newRow("one nutrient no feed keeps its parameters")
        << QList<DbfRecord>{rec({QStringLiteral("BMADI=KMT"), QStringLiteral("YMBMAT=G,3.000,TL,Kg,")})}
        << QList<QStringList>{{}} << QStringList{QStringLiteral("G"), QStringLiteral("3.000"), QStringLiteral("TL"), QStringLiteral("Kg")}
        << QStringList{} << QStringList{QStringLiteral("KMT")} << false << false;
    QTest::newRow("nutrients no feed no parameter row")
        << QList<DbfRecord>{rec({QStringLiteral("BMADI=X")}), rec({QStringLiteral("BMADI=Y")})}
        << QList<QStringList>{{}, {}} << def << QStringList{} << QStringList{QStringLiteral("X"), QStringLiteral("Y")} << false << false;
    QTest::newRow("short parameter row gives defaults")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + matrixText({num(4)})}),
                            rec({QStringLiteral("YMBMAT=G,2.000,")})}
        << QList<QStringList>{{num(4)}} << def << QStringList{} << QStringList{QStringLiteral("X")} << false << false;
    QTest::newRow("short and long rows mended")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + matrixText({num(1)})}),
                            rec({QStringLiteral("YMADI=B"), QStringLiteral("BMADI=Y"), QStringLiteral("YMBMAT=") + matrixText({num(1), num(2), num(3)})}),
                            rec({QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})}
        << QList<QStringList>{{num(1), blank()}, {num(1), num(2)}} << def << QStringList{}
        << QStringList{QStringLiteral("X"), QStringLiteral("Y")} << true << false;
    QTest::newRow("missing row mended")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + matrixText({num(7)})}),
                            rec({QStringLiteral("BMADI=Y"), QStringLiteral("YMBMAT=G,1.000,TL,Kg,")}),
                            rec({QStringLiteral("BMADI=Z")})}
        << QList<QStringList>{{num(7)}, {blank()}, {blank()}} << def << QStringList{}
        << QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")} << true << false;
    QTest::newRow("surplus rows cut")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + matrixText({num(7)})}),
                            rec({QStringLiteral("YMBMAT=") + matrixText({num(8)})}), rec({QStringLiteral("YMBMAT=") + matrixText({num(9)})}),
                            rec({QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})}
        << QList<QStringList>{{num(7)}} << def << QStringList{} << QStringList{QStringLiteral("X")} << true << false;
    // Cells are split at every ",", wherever number text would put it.
    QTest::newRow("cells of other widths")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"),
                                 QStringLiteral("YMBMAT=") + matrixText({QStringLiteral("ab"), QStringLiteral("cdefghij"), num(3),
                                                                         QStringLiteral("123456789012"), QString()})}),
                            rec({QStringLiteral("YMADI=B")}), rec({QStringLiteral("YMADI=C")}), rec({QStringLiteral("YMADI=D")}),
                            rec({QStringLiteral("YMADI=E"), QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})}
        << QList<QStringList>{{QStringLiteral("ab"), QStringLiteral("cdefghij"), num(3), QStringLiteral("123456789012"), QString()}}
        << def << QStringList{} << QStringList{QStringLiteral("X")} << false << false;
    QTest::newRow("parameter row lost, rows equal nutrients")
        << QList<DbfRecord>{rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + matrixText({num(7)})})}
        << QList<QStringList>{{num(7)}} << def << QStringList{} << QStringList{QStringLiteral("X")} << false << false;
  }
  void loadingCompletesTheProblem()
  {
    QFETCH(QList<DbfRecord>, records);
    QFETCH(QList<QStringList>, matrix);
    QFETCH(QStringList, params);
    QFETCH(QStringList, description);
    QFETCH(QStringList, nutrients);
    QFETCH(bool, matrixChanged);
    QFETCH(bool, nutrientsChanged);
    const RationProblem p = load(writeFile(records));
    QCOMPARE(p.matrix, matrix);
    QCOMPARE(p.params, params);
    QCOMPARE(p.animalDescription, description);
    QCOMPARE(p.nutrientNames, nutrients);
    QCOMPARE(p.matrix.size(), p.nutrients.size());
    QCOMPARE(p.changed.matrix, matrixChanged);
    QCOMPARE(p.changed.nutrientNames, nutrientsChanged);
    QCOMPARE(p.feedAmounts.size(), p.feeds.size());
  }

  void badFilesOpenNothing_data()
  {
    QTest::addColumn<int>("kind");
    QTest::newRow("not a table") << 0;
    QTest::newRow("truncated") << 1;
    QTest::newRow("lacks a field") << 2;
    QTest::newRow("missing") << 3;
  }
  void badFilesOpenNothing()
  {
    QFETCH(int, kind);
    QString path = newPath();
    if (kind == 0) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("merhaba");
    } else if (kind == 1) {
      path = saveFresh(sampleProblem());
      QByteArray b = bytesOf(path);
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(b.left(b.size() - 500));
    } else if (kind == 2) {
      QList<DbfField> fields = ProblemFile::problemFields();
      fields.removeAt(3);
      QVERIFY(DbfTable::create(path, fields));
    }
    ProblemFile f;
    QVERIFY(!f.open(path));
    QVERIFY(!f.isOpen());
    QVERIFY(!f.errorString().isEmpty());
    QVERIFY(f.PROBFILEBASE().isEmpty());
    RationProblem p = sampleProblem();
    f.AKTPRODIZOLUSTUR(p);  // nothing open: nothing happens
    QCOMPARE(p, sampleProblem());
  }

  void saveThenLoadGivesTheSameProblem_data()
  {
    QTest::addColumn<int>("feeds");
    QTest::addColumn<int>("nutrients");
    QTest::newRow("3x2") << 3 << 2;
    QTest::newRow("85 feedstuffs") << 85 << 4;
    QTest::newRow("nutrients only") << 0 << 3;
    QTest::newRow("one nutrient only") << 0 << 1;
    QTest::newRow("empty") << 0 << 0;
  }
  void saveThenLoadGivesTheSameProblem()
  {
    QFETCH(int, feeds);
    QFETCH(int, nutrients);
    RationProblem p = sampleProblem(feeds, nutrients);
    if (nutrients < 2)
      p.ratios.clear();
    const QString path = saveFresh(p);
    RationProblem back = load(path);
    QCOMPARE(back, p);

    // The independent reader sees the record rule.
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.fieldNames, FieldNames);
    QCOMPARE(ind.fieldSpecs.last().at(2).toInt(), 1020);
    const int records = std::max({feeds, nutrients + 1, int(p.ratios.size())});
    QCOMPARE(ind.records.size(), records);
    for (int n = 0; n < records; ++n) {
      const QStringList &r = ind.records.at(n);
      QCOMPARE(r.at(0), n < feeds ? p.feeds.at(n).at(0) : PadR(QString(), 15));
      QCOMPARE(r.at(1), n < feeds ? p.feeds.at(n).at(1) : blank());
      QCOMPARE(r.at(5), n < feeds ? p.feedAmounts.at(n) : blank());
      QCOMPARE(r.at(6), n < nutrients ? p.nutrients.at(n).at(0) : PadR(QString(), 15));
      QCOMPARE(r.at(7), n < nutrients ? p.nutrients.at(n).at(1) : blank());
      QCOMPARE(r.at(11), n < p.ratios.size() ? p.ratios.at(n).at(0) : PadR(QString(), 15));
      QString mat;
      if (n < nutrients)
        mat = matrixText(p.matrix.at(n));
      else if (n == nutrients)
        mat = QStringLiteral("G,12.000,TL,Kg,GEBE & SÜT VEREN İNEK:,CANLI AĞIRLIK (Kg): 600,");
      QCOMPARE(r.at(16), PadR(mat, 1020));
    }
  }

  // A loaded problem's memory goes with the problem: once it and its file
  // are gone the allocator's books stand where they stood, and a text kept
  // from it (as a window keeps a name) holds on to itself alone, not to the
  // problem's other texts.
  void loadedProblemsMemoryGoesWithIt()
  {
#ifdef __SANITIZE_ADDRESS__
    QSKIP("the address sanitizer's allocator keeps books of its own, which mallinfo2() does not read");
#endif
    auto inUse = [] {
      const struct mallinfo2 m = mallinfo2();
      return qint64(m.uordblks + m.hblkhd);
    };
    const QString path = saveFresh(sampleProblem(ProblemFile::MaxFeeds, 45));
    load(path);  // what a first load sets up once for good is no part of a problem
    const qint64 before = inUse();
    qint64 held = 0;
    QString kept;
    {
      ProblemFile f;
      QVERIFY(f.open(path));
      RationProblem p;
      f.AKTPRODIZOLUSTUR(p);
      f.close();
      held = inUse() - before;
      kept = p.matrix.at(44).at(84);
    }
    // Every cell of the matrix has its characters somewhere.
    QVERIFY2(held > ProblemFile::MaxFeeds * 45 * 11 * 2, qPrintable(QString::number(held)));
    const qint64 left = inUse() - before;
    QVERIFY2(left < held / 50, qPrintable(QStringLiteral("%1 of %2 bytes left").arg(left).arg(held)));
    QCOMPARE(kept, num(44 * 10 + 84 + 0.25));
  }

  // A problem table from elsewhere may hold the fields in another order, or
  // fields of its own: the problem's are found by name, and a save keeps the
  // table's own layout.
  void fieldsAreFoundByName_data()
  {
    QTest::addColumn<int>("layout");
    QTest::newRow("fields in reverse order") << 0;
    QTest::newRow("a field of its own first") << 1;
  }
  void fieldsAreFoundByName()
  {
    QFETCH(int, layout);
    QList<DbfField> fields = ProblemFile::problemFields();
    if (layout == 0)
      std::reverse(fields.begin(), fields.end());
    else
      fields.prepend(DbfField{QStringLiteral("NOT"), QLatin1Char('C'), 5, 0});
    const QString path = newPath();
    QVERIFY(DbfTable::create(path, fields));
    {
      ProblemFile f;
      QVERIFY2(f.open(path), qPrintable(f.errorString()));
      RationProblem p = sampleProblem();
      p.changed = allRaised();
      QVERIFY2(f.PROBDBFUPDATE(p), qPrintable(f.errorString()));
    }
    QCOMPARE(load(path), sampleProblem());
    DbfTable t;
    QVERIFY(t.open(path, DbfTable::OpenMode::ReadOnly));
    QStringList names;
    for (const DbfField &f : t.fields())
      names.append(f.name);
    QStringList expected;
    for (const DbfField &f : std::as_const(fields))
      expected.append(f.name);
    QCOMPARE(names, expected);
  }

  void onlyFlaggedFieldsChange_data()
  {
    QTest::addColumn<int>("part");  // 0 feeds, 1 amounts, 2 nutrients, 3 ratios, 4 matrix, 5 params, 6 no ratios
    QTest::addColumn<QList<int>>("fields");
    QTest::newRow("feedstuffs") << 0 << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("amounts") << 1 << QList<int>{5};
    QTest::newRow("nutrients") << 2 << QList<int>{6, 7, 8, 9, 10};
    QTest::newRow("ratios") << 3 << QList<int>{11, 12, 13, 14, 15};
    QTest::newRow("ratios removed") << 6 << QList<int>{11, 12, 13, 14, 15};
    QTest::newRow("matrix") << 4 << QList<int>{16};
    QTest::newRow("parameters") << 5 << QList<int>{16};
  }
  void onlyFlaggedFieldsChange()
  {
    QFETCH(int, part);
    QFETCH(QList<int>, fields);
    const QString path = saveFresh(sampleProblem(5, 3));
    const auto before = test::readWithDbfread(path);
    QVERIFY2(before.ok, qPrintable(before.error));

    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    switch (part) {
    case 0: p.feeds.resize(3); p.feeds[0][YmPrice] = num(99, 3); p.changed.feedNames = true; break;
    case 1: p.feedAmounts[4] = num(7, 3); p.changed.feedAmounts = true; break;
    case 2: p.nutrients[1][BmLower] = num(5); p.changed.nutrientNames = true; break;
    case 3: p.ratios.append(p.ratios.first()); p.changed.ratios = true; break;
    case 4: p.matrix[2][4] = num(0.5); p.changed.matrix = true; break;
    case 5: p.animalDescription.clear(); p.changed.params = true; break;
    case 6: p.ratios.clear(); p.changed.ratios = true; break;
    }
    QVERIFY2(f.PROBDBFUPDATE(p), qPrintable(f.errorString()));
    QVERIFY(!p.changed.any());
    f.close();

    const auto after = test::readWithDbfread(path);
    QVERIFY2(after.ok, qPrintable(after.error));
    QCOMPARE(after.records.size(), before.records.size());  // the file never shrinks
    bool anyChanged = false;
    for (int n = 0; n < before.records.size(); ++n)
      for (int c = 0; c < FieldNames.size(); ++c) {
        const bool same = after.records.at(n).at(c) == before.records.at(n).at(c);
        if (!fields.contains(c))
          QVERIFY2(same, qPrintable(QStringLiteral("record %1 field %2 changed").arg(n + 1).arg(FieldNames.at(c))));
        anyChanged |= !same;
      }
    QVERIFY(anyChanged);
    if (part == 0) {  // shrunk from 5 to 3: records 4 and 5 blank in the feedstuff fields
      QCOMPARE(after.records.at(3).at(0), PadR(QString(), 15));
      QCOMPARE(after.records.at(4).at(4), blank());
      QCOMPARE(after.records.at(4).at(5), before.records.at(4).at(5));
    }
    if (part == 6) {  // the one ratio's record blank in the ratio fields, and only there
      QCOMPARE(after.records.at(0).at(11), PadR(QString(), 15));
      QCOMPARE(after.records.at(0).at(15), blank());
    }
    if (part == 0)
      QCOMPARE(load(path).feeds, p.feeds);  // matrix columns were not deleted here
    else
      QCOMPARE(load(path), p);
  }

  void newProblemSavesOneRecord()
  {
    const QString path = newPath();
    QString error;
    QVERIFY2(ProblemFile::createNew(path, &error), qPrintable(error));
    ProblemFile f;
    QVERIFY(f.open(path));
    QCOMPARE(f.table().recordCount(), 0);
    RationProblem p;
    p.params = RationProblem::defaultParams();
    p.changed.params = true;
    QVERIFY(f.PROBDBFUPDATE(p));
    QVERIFY(!p.changed.any());
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.records.size(), 1);
    QCOMPARE(ind.records.at(0).at(16), PadR(QStringLiteral("G,1.000,TL,Kg,"), 1020));
    for (int c = 0; c < 16; ++c)
      QVERIFY(ind.records.at(0).at(c).trimmed().isEmpty());

    // Absent parameters with the matrix flag raised are stored as the defaults.
    RationProblem q;
    q.changed.matrix = true;
    QVERIFY(f.PROBDBFUPDATE(q));
    QCOMPARE(q.params, RationProblem::defaultParams());
  }

  void matrixRowsTakeTheirWidth()
  {
    // 4 nutrients, 2 feedstuffs, over a file that had 7 records.
    RationProblem big = sampleProblem(2, 6);
    const QString path = saveFresh(big);
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p = sampleProblem(2, 4);
    p.animalDescription.clear();
    p.changed.matrix = true;
    QVERIFY(f.PROBDBFUPDATE(p));
    const auto ind = test::readWithDbfread(path);
    QVERIFY(ind.ok);
    QCOMPARE(ind.records.size(), 7);
    for (int n = 0; n < 4; ++n)
      QCOMPARE(rt::RTrim(ind.records.at(n).at(16)).size(), 24);
    QCOMPARE(ind.typed.at(4).at(16).toString(), QStringLiteral("G,12.000,TL,Kg,"));
    QCOMPARE(ind.typed.at(5).at(16).toString(), QString());
    QCOMPARE(ind.typed.at(6).at(16).toString(), QString());
  }

  // A matrix row is stored as its cells, each followed by ",", as many as
  // the first row has: number text, and any other cell as it is. What the
  // independent reader finds is what the row was.
  void matrixCellsAreStoredAsTheyAre_data()
  {
    QTest::addColumn<QStringList>("row");     // the second row, of three cells in the first
    QTest::addColumn<QString>("stored");
    const QString a = num(1.25), b = num(2.5), c = num(3.75);
    QTest::newRow("number text") << QStringList{a, b, c} << a + ',' + b + ',' + c + ',';
    QTest::newRow("a Turkish letter in number text")
        << QStringList{a, PadL(QStringLiteral("2,5ş"), 11), c} << a + ',' + PadL(QStringLiteral("2,5ş"), 11) + ',' + c + ',';
    QTest::newRow("narrower and empty cells") << QStringList{a, QStringLiteral("2.5"), QString()} << a + QStringLiteral(",2.5,,");
    QTest::newRow("a wider cell") << QStringList{a, QStringLiteral("12345678.1234"), c}
                                  << a + QStringLiteral(",12345678.1234,") + c + ',';
    QTest::newRow("cells missing") << QStringList{a} << a + ',' + blank() + ',' + blank() + ',';
    QTest::newRow("cells over") << QStringList{a, b, c, a} << a + ',' + b + ',' + c + ',';
  }
  void matrixCellsAreStoredAsTheyAre()
  {
    QFETCH(QStringList, row);
    QFETCH(QString, stored);
    RationProblem p = sampleProblem(3, 2);
    p.matrix[1] = row;
    const QString path = saveFresh(p);
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.records.at(0).at(16), PadR(matrixText(p.matrix.at(0)), 1020));
    QCOMPARE(ind.records.at(1).at(16), PadR(stored, 1020));
  }

  // An opened problem saved again: each matrix row goes to the file as the
  // problem holds it now, whether it is the row as read or an edit moved,
  // changed or dropped some of its cells; a cell the code page lacks still
  // stops the save.
  void loadedMatrixIsSavedAsItIsNow_data()
  {
    QTest::addColumn<int>("edit");
    QTest::newRow("as read") << 0;
    QTest::newRow("a cell changed") << 1;
    QTest::newRow("two cells swapped") << 2;
    QTest::newRow("two rows swapped") << 3;
    QTest::newRow("a narrower cell") << 4;
    QTest::newRow("the last cell dropped") << 5;
    QTest::newRow("a row of another read") << 6;
    QTest::newRow("a cell outside code page 1254") << 7;
    QTest::newRow("as read, a Turkish letter in a cell") << 8;
  }
  void loadedMatrixIsSavedAsItIsNow()
  {
    QFETCH(int, edit);
    RationProblem saved = sampleProblem(9, 3);
    if (edit == 8)
      saved.matrix[2][5] = PadL(QStringLiteral("2.5ş"), 11);
    const QString path = saveFresh(saved);
    const QString other = saveFresh(sampleProblem(9, 4));
    const RationProblem elsewhere = load(other);
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    QList<QStringList> expected = p.matrix;
    switch (edit) {
    case 1:
      p.matrix[1][2] = num(7.5);
      break;
    case 2:
      p.matrix[0].swapItemsAt(0, 8);
      break;
    case 3:
      p.matrix.swapItemsAt(0, 2);
      break;
    case 4:
      p.matrix[2][0] = QStringLiteral("2.5");
      break;
    case 5:
      p.matrix[1].removeLast();
      break;
    case 6:
      p.matrix[1] = elsewhere.matrix.at(3);
      break;
    case 7:
      p.matrix[2][3] = PadL(QStringLiteral("0.5Ж"), 11);
      break;
    }
    if (edit != 5)
      expected = p.matrix;
    else
      expected[1][8] = blank();
    const QByteArray before = bytesOf(path);
    p.changed.matrix = true;
    if (edit == 7) {
      QVERIFY(!f.PROBDBFUPDATE(p));
      QVERIFY2(f.errorString().contains(QStringLiteral("\"0.5Ж\"")), qPrintable(f.errorString()));
      QCOMPARE(bytesOf(path), before);
      return;
    }
    QVERIFY2(f.PROBDBFUPDATE(p), qPrintable(f.errorString()));
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    for (int n = 0; n < 3; ++n)
      QCOMPARE(ind.records.at(n).at(16), PadR(matrixText(expected.at(n)), 1020));
    QCOMPARE(load(path).matrix, expected);
  }

  void refusedSavesWriteNothing_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("named");  // what the message names
    QTest::newRow("86 feedstuffs") << 0 << QStringLiteral("86");
    QTest::newRow("parameter row too long") << 1 << QStringLiteral("1020");
    QTest::newRow("text outside code page 1254") << 2 << QStringLiteral("\"Ячмень\"");
    QTest::newRow("matrix cell outside code page 1254") << 3 << QStringLiteral("\"0.5Ж\"");
    QTest::newRow("number-wide matrix cell outside code page 1254") << 4 << QStringLiteral("\"0.5Ж\"");
  }
  void refusedSavesWriteNothing()
  {
    QFETCH(int, kind);
    QFETCH(QString, named);
    const QString path = saveFresh(sampleProblem());
    const QByteArray before = bytesOf(path);
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p = sampleProblem(kind == 0 ? 86 : 3, 2);
    if (kind == 1)
      p.animalDescription.append(QString(1000, QLatin1Char('x')));
    if (kind == 2)
      p.feeds[0][YmName] = QStringLiteral("Ячмень");
    if (kind == 3)
      p.matrix[1][2] = QStringLiteral("     0.5Ж");
    if (kind == 4)
      p.matrix[1][2] = PadL(QStringLiteral("0.5Ж"), 11);
    p.changed = allRaised();
    QVERIFY(!f.PROBDBFUPDATE(p));
    QVERIFY2(f.errorString().contains(named), qPrintable(f.errorString()));
    QCOMPARE(p.changed, allRaised());
    QCOMPARE(bytesOf(path), before);
    QVERIFY(f.isOpen());
  }

  void failedWriteIsReported()
  {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/P.RVD");
    QVERIFY(ProblemFile::createNew(path));
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p = sampleProblem();
    QVERIFY(QDir(folder).removeRecursively());  // nowhere left to write the new file
    p.changed = allRaised();
    QVERIFY(!f.PROBDBFUPDATE(p));
    QVERIFY(!f.errorString().isEmpty());
    QCOMPARE(p.changed, allRaised());
    QVERIFY(!f.CREATE_VSK_DBFFILE(folder + QStringLiteral("/P1.VVD")));
    QVERIFY(!f.saveAs(folder + QStringLiteral("/P1.RVD"), p));
  }

  void cleanProblemWritesNothing()
  {
    const QString path = saveFresh(sampleProblem());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(1);
    file.write("\x01\x01\x01", 3);  // an old date that a write would renew
    file.close();
    const QByteArray before = bytesOf(path);
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    QVERIFY(f.PROBDBFUPDATE(p));
    f.close();
    QCOMPARE(bytesOf(path), before);
  }

  void commasAreStoredAsSemicolons()
  {
    RationProblem p = sampleProblem();
    p.animalDescription = {QStringLiteral("IRK: Holstein, siyah-beyaz")};
    p.params->replace(ParCurrency, QStringLiteral("T,L"));
    const RationProblem back = load(saveFresh(p));
    QCOMPARE(back.animalDescription, QStringList{QStringLiteral("IRK: Holstein; siyah-beyaz")});
    QCOMPARE(back.params->at(ParCurrency), QStringLiteral("T;L"));
    QCOMPARE(back.params->at(ParWeight), QStringLiteral("Kg"));
  }

  void longNamesAreCut()
  {
    RationProblem p = sampleProblem();
    p.feeds[0][YmName] = QStringLiteral("Yirmi karakterli ad.");
    const RationProblem back = load(saveFresh(p));
    QCOMPARE(back.feeds.at(0).at(YmName), QStringLiteral("Yirmi karakterl"));
  }

  void deletedRecordsSurviveASave()
  {
    const QString path = writeFile({rec({QStringLiteral("YMADI=A"), QStringLiteral("BMADI=X"), QStringLiteral("YMBMAT=") + matrixText({num(1)})}),
                                    rec({QStringLiteral("*"), QStringLiteral("YMADI=Eski"), QStringLiteral("YMBMAT=eski")}),
                                    rec({QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})});
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    p.feeds.append({QStringLiteral("B"), blank(), blank(), blank(), blank()});
    p.matrix[0].append(num(2));
    p.changed.feedNames = p.changed.matrix = true;
    QVERIFY(f.PROBDBFUPDATE(p));
    const auto ind = test::readWithDbfread(path);
    QVERIFY(ind.ok);
    QCOMPARE(ind.deleted.size(), 1);
    QCOMPARE(ind.deleted.at(0).at(0).trimmed(), QStringLiteral("Eski"));
    QCOMPARE(ind.deleted.at(0).at(16).trimmed(), QStringLiteral("eski"));
    QCOMPARE(ind.records.size(), 2);
    QCOMPARE(ind.records.at(1).at(0).trimmed(), QStringLiteral("B"));
    QCOMPARE(load(path).feedNames, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  }

  void saveKeepsTheTableLocked()
  {
    const QString path = saveFresh(sampleProblem());
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    p.changed.ratios = true;
    QVERIFY(f.PROBDBFUPDATE(p));
    DbfTable other;
    QVERIFY(!other.open(path, DbfTable::OpenMode::Exclusive));
    f.close();
    QVERIFY(other.open(path, DbfTable::OpenMode::Exclusive));
    ProblemFile g;
    QVERIFY(!g.open(path));  // taken exclusively by someone else
    QVERIFY(!g.errorString().isEmpty());
  }

  void olderLayoutExport()
  {
    const QString path = saveFresh(sampleProblem(4, 3));
    ProblemFile f;
    QVERIFY(f.open(path));
    const QString vvd = m_dir.filePath(QStringLiteral("EXPORT1.VVD"));
    QVERIFY2(f.CREATE_VSK_DBFFILE(vvd), qPrintable(f.errorString()));
    const auto rvd = test::readWithDbfread(path);
    const auto old = test::readWithDbfread(vvd);
    QVERIFY2(old.ok, qPrintable(old.error));
    QStringList names = FieldNames;
    names.removeAt(5);
    QCOMPARE(old.fieldNames, names);
    QCOMPARE(old.records.size(), rvd.records.size());
    for (int n = 0; n < rvd.records.size(); ++n) {
      QStringList expected = rvd.records.at(n);
      expected.removeAt(5);
      QCOMPARE(old.records.at(n), expected);
    }
    QVERIFY(!f.CREATE_VSK_DBFFILE(m_dir.filePath(QStringLiteral("no/such/folder/X.VVD"))));
    QVERIFY(!f.errorString().isEmpty());

    const QString copy = m_dir.filePath(QStringLiteral("COPY1.RVD"));
    QVERIFY(f.saveAs(copy, RationProblem()));
    QCOMPARE(bytesOf(copy), bytesOf(path));
  }

  void fileNamesOfTheOpenProblem()
  {
    const QString path = m_dir.filePath(QStringLiteral("rasyon 1.x.RVD"));
    QVERIFY(ProblemFile::createNew(path));
    ProblemFile f;
    QVERIFY(f.open(path));
    QCOMPARE(f.PROBFILEBASE(), m_dir.filePath(QStringLiteral("rasyon 1.x")));
    QCOMPARE(f.PROBFILEDIR(), m_dir.path());
    QCOMPARE(f.PROBFILENAME(), QStringLiteral("rasyon 1.x"));
    QCOMPARE(f.path(), path);
  }

  // Two sessions hold one problem file shared and save in turn: each save
  // starts from the file as it is on disk then, so a part one session did not
  // change keeps what the other saved. A part both changed is not written
  // over silently: the save stops and names it, unless told to write over it
  // or to keep the other session's part.
  void twoSessionsOnOneFile_data()
  {
    QTest::addColumn<bool>("samePart");
    QTest::addColumn<QString>("bPrice");  // what b types into a's part; empty: b changes a nutrient
    QTest::addColumn<int>("onChanged");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<double>("priceOnDisk");
    QTest::addColumn<double>("priceInB");
    using C = ProblemFile::ChangedOnDisk;
    QTest::newRow("different parts") << false << QString() << int(C::Ask) << true << 7.25 << 1.5;
    QTest::newRow("same part: asked") << true << QStringLiteral("9.50") << int(C::Ask) << false << 7.25 << 9.5;
    QTest::newRow("same part: write over") << true << QStringLiteral("9.50") << int(C::WriteOver) << true << 9.5 << 9.5;
    QTest::newRow("same part: discard mine") << true << QStringLiteral("9.50") << int(C::DiscardMine) << true << 7.25 << 7.25;
    QTest::newRow("same part, same change") << true << QStringLiteral("7.25") << int(C::Ask) << true << 7.25 << 7.25;
  }

  void twoSessionsOnOneFile()
  {
    QFETCH(bool, samePart);
    QFETCH(QString, bPrice);
    QFETCH(int, onChanged);
    QFETCH(bool, saved);
    QFETCH(double, priceOnDisk);
    QFETCH(double, priceInB);
    const QString path = saveFresh(sampleProblem());
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    pa.feeds[0][YmPrice] = QStringLiteral("7.25");
    pa.changed.feedNames = true;
    QVERIFY2(a.PROBDBFUPDATE(pa), qPrintable(a.errorString()));
    pb.nutrients[0][BmLower] = QStringLiteral("12.5");
    pb.changed.nutrientNames = true;
    if (samePart) {
      pb.feeds[0][YmPrice] = bPrice;
      pb.changed.feedNames = true;
    }
    const QByteArray before = bytesOf(path);
    QCOMPARE(b.PROBDBFUPDATE(pb, ProblemFile::ChangedOnDisk(onChanged)), saved);
    if (saved) {
      QVERIFY(b.changedOnDisk().isEmpty());
      QVERIFY(!pb.changed.any());
    } else {
      QCOMPARE(b.changedOnDisk(), QStringList{QStringLiteral("yem maddeleri")});
      QVERIFY(b.errorString().contains(QStringLiteral("yem maddeleri")));
      QCOMPARE(bytesOf(path), before);
      QVERIFY(pb.changed.feedNames && pb.changed.nutrientNames);
    }
    QCOMPARE(pb.feeds[0][YmPrice].trimmed().toDouble(), priceInB);
    a.close();
    b.close();
    const RationProblem pc = load(path);
    QCOMPARE(pc.feeds[0][YmPrice].trimmed().toDouble(), priceOnDisk);
    // b's other change is written whatever happens to the part in question,
    // unless the save stopped.
    QCOMPARE(pc.nutrients[0][BmLower].trimmed().toDouble(), saved ? 12.5 : 0.0);
    QCOMPARE(QDir(QFileInfo(path).path()).entryList({QFileInfo(path).fileName() + QStringLiteral(".*")}, QDir::Files),
             QStringList());
  }

  // Another session's save that adds records (more nutrients than the file
  // had rows) leaves this session's feedstuffs as they were: the blanks of
  // the new records are no change to them, and its save of them goes through.
  void recordsAddedElsewhereAreNoChange()
  {
    const QString path = saveFresh(sampleProblem(3, 2));
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    for (int i = 3; i <= 7; ++i) {
      pa.nutrients.append({PadR(QStringLiteral("BM%1").arg(i), 15), PadL(QStringLiteral("g"), 11), blank(), blank(), blank()});
      pa.matrix.append({num(1), num(2), num(3)});
    }
    pa.rebuildNutrientLists();
    pa.changed.nutrientNames = pa.changed.matrix = true;
    QVERIFY2(a.PROBDBFUPDATE(pa), qPrintable(a.errorString()));
    pb.feeds[0][YmPrice] = num(4, 3);
    pb.changed.feedNames = true;
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));
    a.close();
    b.close();
    const RationProblem pc = load(path);
    QCOMPARE(pc.feeds.at(0).at(YmPrice), num(4, 3));
    QCOMPARE(pc.nutrients.size(), 7);
    QCOMPARE(pc.matrix, pa.matrix);
  }

  // A session that saved a part reads its own save as the part it last read:
  // its next save of that part asks nothing, while another session's later
  // save of it is still caught.
  void ownSavesAreNotTakenForAnotherSession()
  {
    const QString path = saveFresh(sampleProblem());
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    for (const QString &price : {QStringLiteral("2.00"), QStringLiteral("3.00")}) {
      pa.matrix[1][1] = price;
      pa.changed.matrix = true;
      QVERIFY2(a.PROBDBFUPDATE(pa), qPrintable(a.errorString()));
    }
    pb.ratios[0][BmoLower] = QStringLiteral("1.1");
    pb.changed.ratios = true;
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));  // another part: merged
    pb.matrix[0][0] = QStringLiteral("5.00");
    pb.changed.matrix = true;
    QVERIFY(!b.PROBDBFUPDATE(pb));  // a's matrix since b read it
    QCOMPARE(b.changedOnDisk(), QStringList{QStringLiteral("matris ve problem parametreleri")});
    pa.matrix[1][1] = QStringLiteral("4.00");
    pa.changed.matrix = true;
    QVERIFY2(a.PROBDBFUPDATE(pa), qPrintable(a.errorString()));  // b wrote no matrix
  }

  // Two programs save their own parts of one file at the same moment, round
  // after round. Each save reads the file, changes its part and renames the
  // new file over the old one; only the save lock keeps the other program's
  // save from falling between that read and that rename, which would bring
  // back the part as it was before and lose the other's change.
  void concurrentSaversLoseNothing()
  {
    const QString path = saveFresh(sampleProblem());
    int toChild[2], toParent[2];
    QVERIFY(::pipe(toChild) == 0 && ::pipe(toParent) == 0);
    constexpr int Rounds = 40;
    // Both sides ready (or both done) before either goes on; the test's
    // side waits for the other program only so long.
    auto meet = [](int out, int in, test::TestChild *other = nullptr) {
      char c = 'x';
      return ::write(out, &c, 1) == 1 && (other ? other->read(in, &c, 1) : ::read(in, &c, 1) == 1);
    };
    const pid_t childPid = ::fork();
    QVERIFY(childPid >= 0);
    if (childPid == 0) {
      int failed = 0;
      ProblemFile f;
      RationProblem p;
      if (!f.open(path))
        ::_exit(2);
      f.AKTPRODIZOLUSTUR(p);
      for (int round = 1; round <= Rounds; ++round) {
        if (!meet(toParent[1], toChild[0]))
          ::_exit(3);
        p.nutrients[0][BmLower] = num(round);
        p.changed.nutrientNames = true;
        failed += f.PROBDBFUPDATE(p) ? 0 : 1;
        if (!meet(toParent[1], toChild[0]))
          ::_exit(3);
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    test::TestChild child(childPid);
    ProblemFile f;
    QVERIFY(f.open(path));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    QStringList lost;
    for (int round = 1; round <= Rounds; ++round) {
      QVERIFY(meet(toChild[1], toParent[0], &child));
      p.feeds[0][YmPrice] = num(round, 3);
      p.changed.feedNames = true;
      if (!f.PROBDBFUPDATE(p))
        lost.append(QStringLiteral("round %1: %2").arg(round).arg(f.errorString()));
      QVERIFY(meet(toChild[1], toParent[0], &child));
      const RationProblem onDisk = load(path);
      if (onDisk.feeds.value(0).value(YmPrice) != num(round, 3) || onDisk.nutrients.value(0).value(BmLower) != num(round))
        lost.append(QStringLiteral("round %1: price %2, lower limit %3")
                        .arg(round)
                        .arg(onDisk.feeds.value(0).value(YmPrice).trimmed(), onDisk.nutrients.value(0).value(BmLower).trimmed()));
    }
    const test::ChildEnd end = child.wait();
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
      ::close(fd);
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(QLatin1Char('\n'))));
    QVERIFY2(end.exitCode() == 0, "a save of the other program failed");
  }
  // A user who may only read the file can hold a shared lock on the byte of
  // the save lock, or on that of a write in place, for as long as he likes:
  // a save of the problem waits for him only so long, and is then refused
  // with its reason, the file as it was and the changes still flagged. (An
  // alarm ends a save that would wait for ever.)
  void aReaderHoldsASaveOnlySoLong_data()
  {
    QTest::addColumn<qint64>("byte");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("the save lock") << qint64(test::SaveByte) << false;
    QTest::newRow("the lock of a write in place") << qint64(test::WritingByte) << true;
  }

  void aReaderHoldsASaveOnlySoLong()
  {
    QFETCH(qint64, byte);
    QFETCH(bool, inPlace);
    if (inPlace && !test::isRoot())
      QSKIP("the save runs as nobody, which needs root to switch to");
    // A folder that takes no new files from the saver: the file is written in place.
    QTemporaryDir here;
    QVERIFY(test::setMode(here.path(), 0755));
    const QString folder = here.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/P.RVD");
    QVERIFY(QFile::copy(saveFresh(sampleProblem()), path));
    QVERIFY(test::setMode(folder, 0755) && test::setMode(path, 0666));
    if (inPlace)
      QVERIFY(test::setMode(folder, 0555));
    const QByteArray before = bytesOf(path);
    const int reader = test::lockedOpen(path, O_RDONLY, F_RDLCK, off_t(byte));
    const test::ChildAnswer r = test::inChild([&](QString *text, bool *skip) {
      if (inPlace && !test::becomeNobody()) {
        *skip = true;
        return false;
      }
      ::alarm(30);
      SaveLock::setFolderWaitMs(200);
      ProblemFile f;
      RationProblem p;
      if (!f.open(path)) {
        *text = f.errorString();
        return false;
      }
      f.AKTPRODIZOLUSTUR(p);
      p.feeds[0][YmPrice] = num(7, 3);
      p.changed.feedNames = true;
      const bool saved = f.PROBDBFUPDATE(p);
      *text = saved ? QString() : f.errorString();
      return saved && p.changed.feedNames;  // a refused save keeps the flag
    });
    if (reader >= 0)
      ::close(reader);
    QVERIFY(test::setMode(folder, 0755));
    QVERIFY(reader >= 0);
    QVERIFY2(r.finished, "the save waited for ever");
    if (r.skipped)
      QSKIP(qPrintable(test::whyNotNobody()));
    QVERIFY(!r.ok);
    QVERIFY2(r.text.contains(inUseReason()), qPrintable(r.text));
    QCOMPARE(bytesOf(path), before);
  }

  // Every writer of a file takes the file's save lock: a new problem, a copy
  // (Farklı Kaydet), an export in the older layout and a report written
  // where another session is saving the file wait for that save and are
  // written after it, not over by it; one held past the wait is refused with
  // its reason, writing nothing.
  void writersTakeTheirTurn_data()
  {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("letGo");
    for (const char *writer : {"new problem", "Farklı Kaydet", ".VVD export", "report"}) {
      QTest::addRow("%s, let go in time", writer) << QString::fromUtf8(writer) << true;
      QTest::addRow("%s, held past the wait", writer) << QString::fromUtf8(writer) << false;
    }
  }

  void writersTakeTheirTurn()
  {
    QFETCH(QString, writer);
    QFETCH(bool, letGo);
    ProblemFile source;
    QVERIFY(source.open(saveFresh(sampleProblem())));
    RationProblem p;
    source.AKTPRODIZOLUSTUR(p);
    const auto write = [&](const QString &target, QString *why) {
      bool ok = false;
      if (writer == QLatin1String("new problem")) {
        ok = ProblemFile::createNew(target, why);
      } else if (writer == QLatin1String("report")) {
        ReportWriter report;
        report.addLine(QStringLiteral("Rapor"));
        ok = report.write(target);
        *why = report.errorString();
      } else {
        ok = writer == QLatin1String(".VVD export") ? source.CREATE_VSK_DBFFILE(target) : source.saveAs(target, p);
        *why = source.errorString();
      }
      return ok;
    };
    // What the writer writes where no one else is writing.
    QString why;
    const QString alone = newPath();
    QVERIFY2(write(alone, &why), qPrintable(why));
    const QString target = newPath();
    QVERIFY(test::writeBytes(target, "eski"));
    SaveLock::setFolderWaitMs(letGo ? FolderLockWaitMs : 200);
    test::OtherWriter other(target, test::OtherWriter::Save, "the other session's", letGo ? 300 : -1);
    QVERIFY(other.held());
    why.clear();
    const bool written = write(target, &why);
    const bool theyWrote = other.join();
    SaveLock::setFolderWaitMs(FolderLockWaitMs);
    if (letGo) {
      QVERIFY(theyWrote);
      QVERIFY2(written, qPrintable(why));
      QCOMPARE(bytesOf(target), bytesOf(alone));
    } else {
      QVERIFY(!written);
      QVERIFY2(why.contains(inUseReason()), qPrintable(why));
      QCOMPARE(bytesOf(target), QByteArray("eski"));
    }
  }

  // Two sessions copying their problems onto each other's files at once:
  // each reads its own file under that file's lock and writes the other's
  // under the other's, never holding both, so neither waits for the other
  // until it is refused.
  void copiesOntoEachOthersFilesBothGoThrough()
  {
    const QString mine = saveFresh(sampleProblem(3, 2));
    const QString theirs = saveFresh(sampleProblem(4, 3));
    ProblemFile f;
    QVERIFY(f.open(mine));
    RationProblem p;
    f.AKTPRODIZOLUSTUR(p);
    // The other session holds its own file while it reads it, then writes
    // its copy onto this session's file.
    std::mutex m;
    std::condition_variable cv;
    bool holding = false, copied = false;
    std::thread other([&] {
      const SaveLock own(theirs);
      {
        const std::lock_guard<std::mutex> g(m);
        holding = true;
      }
      cv.notify_all();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      copied = writeFileAtomically(mine, bytesOf(theirs));
    });
    {
      std::unique_lock<std::mutex> g(m);
      cv.wait(g, [&] { return holding; });
    }
    const bool saved = f.saveAs(theirs, p);
    other.join();
    QVERIFY(copied);
    QVERIFY2(saved, qPrintable(f.errorString()));
  }

  // Session A removes MISIR from ARPA / MISIR / SOYA (HP 10 / 20 / 30)
  // while session B sets SOYA's HP to 31 and saves. A's feedstuff list
  // cannot stand beside B's matrix, whose columns are still ARPA, MISIR and
  // SOYA: discarding A's matrix discards its feedstuffs and amounts too, and
  // A is told so before and after; no value moves to another feedstuff.
  void discardingMineKeepsTheOtherProblemWhole()
  {
    const QString path = saveFresh(threeFeeds());
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    editThreeFeeds(pa, QStringLiteral("remove MISIR"));
    editThreeFeeds(pb, QStringLiteral("SOYA HP 31"));
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));

    QVERIFY(!a.PROBDBFUPDATE(pa));
    const QStringList listAndAmounts{QStringLiteral("yem maddeleri"), QStringLiteral("yem miktarları")};
    QCOMPARE(a.changedOnDisk(), QStringList{QStringLiteral("matris ve problem parametreleri")});
    QCOMPARE(a.droppedIf(ProblemFile::ChangedOnDisk::DiscardMine), listAndAmounts);
    QCOMPARE(a.droppedIf(ProblemFile::ChangedOnDisk::WriteOver), QStringList());
    QVERIFY2(a.PROBDBFUPDATE(pa, ProblemFile::ChangedOnDisk::DiscardMine), qPrintable(a.errorString()));
    QCOMPARE(a.droppedParts(), listAndAmounts);

    const RationProblem onDisk = load(path);
    QCOMPARE(onDisk.feedNames, (QStringList{QStringLiteral("ARPA"), QStringLiteral("MISIR"), QStringLiteral("SOYA")}));
    QCOMPARE(onDisk.matrix.at(1), (QStringList{num(10), num(20), num(31)}));
    QCOMPARE(onDisk.feedAmounts, (QStringList{num(2, 3), num(3, 3), num(4, 3)}));
    QVERIFY(!onDisk.changed.any());  // nothing for the reader to mend
    QCOMPARE(pa, onDisk);  // A goes on with the file's problem
    const auto ind = test::readWithDbfread(path);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QCOMPARE(ind.records.size(), 3);
    QCOMPARE(ind.records.at(2).at(0), PadR(QStringLiteral("SOYA"), 15));
    QCOMPARE(ind.records.at(1).at(16), PadR(matrixText({num(10), num(20), num(31)}), 1020));

    // A's next save has nothing of the mix to make permanent.
    const QByteArray saved = bytesOf(path);
    QVERIFY(a.PROBDBFUPDATE(pa));
    QCOMPARE(bytesOf(path), saved);
  }

  // What each answer keeps when the sessions changed parts that go
  // together. Where ours can stand beside theirs, both are kept unasked.
  // Where they cannot, the user is asked, and the question names the other
  // session's parts concerned: "Üzerine Yaz" writes this session's whole
  // group over them, so that every change of ours is in the file;
  // "Benimkileri At" keeps theirs whole, and the parts of ours that go with
  // them are named before and after. Every value stays with its feedstuff
  // and nutrient.
  void twoSessionsKeepOneProblem_data()
  {
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<int>("answer");  // when asked
    QTest::addColumn<QStringList>("named");  // by the question; empty: not asked
    QTest::addColumn<QStringList>("feeds");
    QTest::addColumn<QList<int>>("hp");
    QTest::addColumn<int>("hpLower");
    QTest::addColumn<int>("arpaAmount");
    QTest::addColumn<QStringList>("dropped");
    using C = ProblemFile::ChangedOnDisk;
    const QString arpa = QStringLiteral("ARPA"), misir = QStringLiteral("MISIR"), soya = QStringLiteral("SOYA"),
                  bugday = QStringLiteral("BUGDAY"), arpa2 = QStringLiteral("ARPA2");
    const QString feedList = QStringLiteral("yem maddeleri"), amounts = QStringLiteral("yem miktarları"),
                  nutrientList = QStringLiteral("besin maddeleri"), matrix = QStringLiteral("matris ve problem parametreleri");
    const QStringList feedGroup{feedList, amounts, matrix};
    QTest::newRow("feedstuff removed, a cell of theirs: written over")
        << QStringLiteral("remove MISIR") << QStringLiteral("SOYA HP 31") << int(C::WriteOver) << QStringList{matrix}
        << QStringList{arpa, soya} << QList<int>{10, 30} << 12 << 2 << QStringList();
    QTest::newRow("feedstuff removed, a cell of theirs: mine discarded")
        << QStringLiteral("remove MISIR") << QStringLiteral("SOYA HP 31") << int(C::DiscardMine) << QStringList{matrix}
        << QStringList{arpa, misir, soya} << QList<int>{10, 20, 31} << 12 << 2 << QStringList{feedList, amounts};
    QTest::newRow("a cell, a feedstuff added by theirs: written over")
        << QStringLiteral("ARPA HP 11") << QStringLiteral("add BUGDAY") << int(C::WriteOver) << feedGroup
        << QStringList{arpa, misir, soya} << QList<int>{11, 20, 30} << 12 << 2 << QStringList();
    QTest::newRow("a cell, a feedstuff added by theirs: mine discarded")
        << QStringLiteral("ARPA HP 11") << QStringLiteral("add BUGDAY") << int(C::DiscardMine) << feedGroup
        << QStringList{arpa, misir, soya, bugday} << QList<int>{10, 20, 30, 40} << 12 << 2 << QStringList();
    QTest::newRow("nutrient added, feedstuff added by theirs: written over")
        << QStringLiteral("add NDF") << QStringLiteral("add BUGDAY") << int(C::WriteOver) << feedGroup
        << QStringList{arpa, misir, soya} << QList<int>{10, 20, 30} << 12 << 2 << QStringList();
    QTest::newRow("nutrient added, feedstuff added by theirs: mine discarded")
        << QStringLiteral("add NDF") << QStringLiteral("add BUGDAY") << int(C::DiscardMine) << feedGroup
        << QStringList{arpa, misir, soya, bugday} << QList<int>{10, 20, 30, 40} << 12 << 2 << QStringList{nutrientList};
    QTest::newRow("amount, feedstuff removed by theirs: written over")
        << QStringLiteral("ARPA amount 9") << QStringLiteral("remove MISIR") << int(C::WriteOver) << feedGroup
        << QStringList{arpa, misir, soya} << QList<int>{10, 20, 30} << 12 << 9 << QStringList();
    QTest::newRow("amount, feedstuff removed by theirs: mine discarded")
        << QStringLiteral("ARPA amount 9") << QStringLiteral("remove MISIR") << int(C::DiscardMine) << feedGroup
        << QStringList{arpa, soya} << QList<int>{10, 30} << 12 << 2 << QStringList();
    QTest::newRow("feedstuff renamed, a cell of theirs: written over")
        << QStringLiteral("rename ARPA") << QStringLiteral("SOYA HP 31") << int(C::WriteOver) << QStringList{matrix}
        << QStringList{arpa2, misir, soya} << QList<int>{10, 20, 30} << 12 << 2 << QStringList();
    QTest::newRow("feedstuff renamed, a cell of theirs: mine discarded")
        << QStringLiteral("rename ARPA") << QStringLiteral("SOYA HP 31") << int(C::DiscardMine) << QStringList{matrix}
        << QStringList{arpa, misir, soya} << QList<int>{10, 20, 31} << 12 << 2 << QStringList{feedList};
    QTest::newRow("nutrient limit, feedstuff added by theirs: both kept")
        << QStringLiteral("HP limit 13") << QStringLiteral("add BUGDAY") << int(C::Ask) << QStringList()
        << QStringList{arpa, misir, soya, bugday} << QList<int>{10, 20, 30, 40} << 13 << 2 << QStringList();
    QTest::newRow("amount, a cell of theirs: both kept")
        << QStringLiteral("ARPA amount 9") << QStringLiteral("SOYA HP 31") << int(C::Ask) << QStringList()
        << QStringList{arpa, misir, soya} << QList<int>{10, 20, 31} << 12 << 9 << QStringList();
  }
  void twoSessionsKeepOneProblem()
  {
    QFETCH(QString, mine);
    QFETCH(QString, theirs);
    QFETCH(int, answer);
    QFETCH(QStringList, named);
    QFETCH(QStringList, feeds);
    QFETCH(QList<int>, hp);
    QFETCH(int, hpLower);
    QFETCH(int, arpaAmount);
    QFETCH(QStringList, dropped);
    const QString path = saveFresh(threeFeeds());
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    editThreeFeeds(pa, mine);
    editThreeFeeds(pb, theirs);
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));
    const bool asked = !named.isEmpty();
    const QByteArray theirFile = bytesOf(path);
    QCOMPARE(a.PROBDBFUPDATE(pa), !asked);
    if (asked) {
      QCOMPARE(a.changedOnDisk(), named);
      QCOMPARE(bytesOf(path), theirFile);
      QVERIFY(!a.changedSinceQuestion());
      QCOMPARE(a.droppedIf(ProblemFile::ChangedOnDisk(answer)), dropped);  // the question tells
      QCOMPARE(a.droppedIf(ProblemFile::ChangedOnDisk::WriteOver), QStringList());
      const RationProblem mineAsTyped = pa;
      QVERIFY2(a.PROBDBFUPDATE(pa, ProblemFile::ChangedOnDisk(answer)), qPrintable(a.errorString()));
      if (answer == int(ProblemFile::ChangedOnDisk::WriteOver)) {
        // Every change of ours is in the file, and nothing was read back.
        RationProblem expected = mineAsTyped;
        expected.changed.clear();
        QCOMPARE(load(path), expected);
        QCOMPARE(pa, expected);
        QVERIFY(!a.wasReread());
      }
    }
    QCOMPARE(a.droppedParts(), dropped);

    const RationProblem onDisk = load(path);
    QVERIFY(!onDisk.changed.any());
    QCOMPARE(onDisk.feedNames, feeds);
    QList<int> hpOnDisk;
    for (const QString &cell : onDisk.matrix.value(1))
      hpOnDisk.append(int(rt::Val(cell)));
    QCOMPARE(hpOnDisk, hp);
    QCOMPARE(int(rt::Val(onDisk.nutrients.at(1).at(BmLower))), hpLower);
    // Amounts by feedstuff, as threeFeeds() and BUGDAY have them.
    const QHash<QString, double> amountOf{{QStringLiteral("ARPA"), arpaAmount}, {QStringLiteral("ARPA2"), arpaAmount},
                                          {QStringLiteral("MISIR"), 3}, {QStringLiteral("SOYA"), 4},
                                          {QStringLiteral("BUGDAY"), 5}};
    QCOMPARE(onDisk.feedAmounts.size(), feeds.size());
    for (qsizetype j = 0; j < feeds.size(); ++j)
      QCOMPARE(rt::Val(onDisk.feedAmounts.at(j)), amountOf.value(feeds.at(j)));
    for (const QStringList &row : onDisk.matrix)
      QCOMPARE(row.size(), feeds.size());
    if (a.wasReread())
      QCOMPARE(pa, onDisk);
    // Only a discard of ours takes the file's content for it.
    QCOMPARE(a.wasReread(), asked && answer == int(ProblemFile::ChangedOnDisk::DiscardMine));
  }

  // A save that waits for another session's lock shows that it waits, once
  // the wait lasts, and stops showing it when the wait is over. An edit that
  // lands meanwhile (one the user ended just before the save) is not in the
  // file, and its flag stays raised, so the next save writes it.
  void editsLandingWhileASaveWaitsStayFlagged()
  {
    const QString path = saveFresh(threeFeeds());
    ProblemFile f;
    RationProblem p;
    QVERIFY(f.open(path));
    f.AKTPRODIZOLUSTUR(p);
    editThreeFeeds(p, QStringLiteral("ARPA HP 11"));
    // Another session (one that may only read the file) holds the save lock
    // for a while.
    const int other = test::lockedOpen(path, O_RDONLY, F_RDLCK, test::SaveByte);
    QVERIFY(other >= 0);
    std::thread letGo([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(WaitNoticeMs * 3));
      ::close(other);
    });
    int begun = 0, ended = 0;
    setLockWaitNotice(
        [&] {
          ++begun;
          editThreeFeeds(p, QStringLiteral("ARPA amount 9"));
          editThreeFeeds(p, QStringLiteral("MISIR HP 21"));
        },
        [&] { ++ended; });
    const bool saved = f.PROBDBFUPDATE(p);
    setLockWaitNotice({}, {});
    letGo.join();
    QVERIFY2(saved, qPrintable(f.errorString()));
    QCOMPARE(begun, 1);
    QCOMPARE(ended, 1);
    const RationProblem written = load(path);
    QCOMPARE(written.matrix.at(1), (QStringList{num(11), num(20), num(30)}));
    QCOMPARE(written.feedAmounts.at(0), num(2, 3));
    QVERIFY(p.changed.matrix && p.changed.feedAmounts);
    QVERIFY(!p.changed.feedNames && !p.changed.nutrientNames);
    QVERIFY2(f.PROBDBFUPDATE(p), qPrintable(f.errorString()));
    const RationProblem next = load(path);
    QCOMPARE(next.matrix.at(1), (QStringList{num(11), num(21), num(30)}));
    QCOMPARE(next.feedAmounts.at(0), num(9, 3));
  }

  // The answer to the question holds for the file the question showed. The
  // other session saves again while the user reads the question: the answer
  // writes nothing and the question comes again, naming what is in the file
  // now; answered then, it is taken.
  void answerHoldsForTheFileTheQuestionShowed_data()
  {
    QTest::addColumn<int>("answer");
    QTest::newRow("written over") << int(ProblemFile::ChangedOnDisk::WriteOver);
    QTest::newRow("mine discarded") << int(ProblemFile::ChangedOnDisk::DiscardMine);
  }
  void answerHoldsForTheFileTheQuestionShowed()
  {
    QFETCH(int, answer);
    const QString path = saveFresh(threeFeeds());
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    editThreeFeeds(pa, QStringLiteral("ARPA HP 11"));
    editThreeFeeds(pb, QStringLiteral("SOYA HP 31"));
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));
    QVERIFY(!a.PROBDBFUPDATE(pa));
    QCOMPARE(a.changedOnDisk(), QStringList{QStringLiteral("matris ve problem parametreleri")});

    // While the question is up, the other session adds a feedstuff.
    editThreeFeeds(pb, QStringLiteral("add BUGDAY"));
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));
    const QByteArray theirs = bytesOf(path);
    const RationProblem typed = pa;
    QVERIFY(!a.PROBDBFUPDATE(pa, ProblemFile::ChangedOnDisk(answer)));
    QVERIFY(a.changedSinceQuestion());
    QCOMPARE(a.changedOnDisk(), (QStringList{QStringLiteral("yem maddeleri"), QStringLiteral("yem miktarları"),
                                             QStringLiteral("matris ve problem parametreleri")}));
    QCOMPARE(bytesOf(path), theirs);
    QCOMPARE(pa, typed);  // the edits and their flags stay

    // Asked again, the answer is taken.
    QVERIFY2(a.PROBDBFUPDATE(pa, ProblemFile::ChangedOnDisk(answer)), qPrintable(a.errorString()));
    QVERIFY(!a.changedSinceQuestion());
    const RationProblem onDisk = load(path);
    if (answer == int(ProblemFile::ChangedOnDisk::WriteOver)) {
      RationProblem expected = typed;
      expected.changed.clear();
      QCOMPARE(onDisk, expected);
    } else {
      QCOMPARE(onDisk.feedNames.size(), 4);
      QCOMPARE(onDisk.matrix.at(1).at(0), num(10));
      QVERIFY(a.keptNoneOfMine());
      QCOMPARE(pa, onDisk);
    }
  }

  // A copy made after another session saved the open file (save as, the
  // older layout's export) holds this session's problem as the user sees
  // it, unsaved changes included: not its changed parts beside the other
  // session's lists, whether the file holds them or only what this session
  // read back with its own save of another part.
  void copiesHoldThisSessionsProblem_data()
  {
    QTest::addColumn<bool>("olderLayout");
    QTest::newRow("save as") << false;
    QTest::newRow("older layout") << true;
  }
  void copiesHoldThisSessionsProblem()
  {
    QFETCH(bool, olderLayout);
    const QString path = saveFresh(threeFeeds());
    ProblemFile a, b;
    RationProblem pa, pb;
    QVERIFY(openTwoSessions(path, a, pa, b, pb));
    editThreeFeeds(pb, QStringLiteral("add BUGDAY"));
    QVERIFY2(b.PROBDBFUPDATE(pb), qPrintable(b.errorString()));
    editThreeFeeds(pa, QStringLiteral("HP limit 13"));
    QVERIFY2(a.PROBDBFUPDATE(pa), qPrintable(a.errorString()));  // beside B's feedstuffs
    editThreeFeeds(pa, QStringLiteral("ARPA HP 11"));
    const QByteArray open = bytesOf(path);
    const QString copy = m_dir.filePath(olderLayout ? QStringLiteral("COPY1.VVD") : QStringLiteral("COPY1.RVD"));
    QVERIFY2(olderLayout ? a.CREATE_VSK_DBFFILE(copy, &pa) : a.saveAs(copy, pa), qPrintable(a.errorString()));
    QCOMPARE(bytesOf(path), open);
    QVERIFY(pa.changed.matrix);
    const auto ind = test::readWithDbfread(copy);
    QVERIFY2(ind.ok, qPrintable(ind.error));
    QList<QStringList> records = ind.records;
    if (olderLayout)
      for (QStringList &r : records)
        r.insert(5, blank());
    RationProblem expected = pa;
    if (olderLayout)
      expected.feedAmounts = QStringList(pa.feeds.size(), blank());
    expected.changed.clear();
    QCOMPARE(twoSessions::independentProblem({true, {}, {}, {}, records, {}, {}}), expected);
  }

  // Two programs over one file, each editing its problem at random as the
  // windows do and saving in turn, every answer to the question taken in
  // turn. After each save the file is read back by the program and by the
  // independent reader: one consistent problem, every value with its own
  // feedstuff and nutrient, each part the saver's or as the file held it,
  // as the user chose, and anything dropped named.
  void twoSessionsAtRandomKeepOneProblem_data()
  {
    QTest::addColumn<unsigned>("seed");
    const QByteArray extra = qgetenv("VZ_SESSION_SEEDS");  // more runs by hand: "first,count"
    const QList<QByteArray> range = extra.split(',');
    if (range.size() == 2) {
      for (unsigned n = 0; n < range.at(1).toUInt(); ++n)
        QTest::addRow("seed %u", range.at(0).toUInt() + n * 1000) << range.at(0).toUInt() + n * 1000;
      return;
    }
    for (const unsigned seed : {47001u, 8001u, 29001u})
      QTest::addRow("seed %u", seed) << seed;
  }
  void twoSessionsAtRandomKeepOneProblem()
  {
    using namespace twoSessions;
    QFETCH(unsigned, seed);
    const unsigned Seed = seed;
    constexpr int Rounds = 40;
    const QString path = saveFresh(start());
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--session"), path, QString::number(Seed + 1), QStringLiteral("500")});
    QVERIFY(other.waitForStarted());
    auto tell = [&](const QByteArray &command) {
      other.write(command + '\n');
      const QDeadlineTimer deadline(30000);
      while (!other.canReadLine() && !deadline.hasExpired())
        other.waitForReadyRead(int(deadline.remainingTime()));
      return QJsonDocument::fromJson(other.readLine()).object();
    };
    ProblemFile file;
    RationProblem mine;
    QVERIFY(file.open(path));
    file.AKTPRODIZOLUSTUR(mine);
    Session s{std::mt19937(Seed), 100};
    test::IndependentTable before = test::readWithDbfread(path);
    QVERIFY2(before.ok, qPrintable(before.error));
    QByteArray bytes = bytesOf(path);

    QStringList failed;
    int inconsistent = 0, saves = 0, withDrops = 0, groupsWrittenOver = 0;
    const QStringList partNames = {QStringLiteral("yem maddeleri"), QStringLiteral("yem miktarları"),
                                   QStringLiteral("besin maddeleri"), QStringLiteral("besin maddesi oranları"),
                                   QStringLiteral("matris ve problem parametreleri")};
    int taken[Answers] = {};
    int next[2] = {0, 1};  // each session's next answer
    for (int round = 1; round <= Rounds; ++round) {
      edit(mine, s);
      const QJsonObject edited = tell("edit");
      QVERIFY2(!edited.isEmpty(), "the other session does not answer");
      RationProblem theirs = problemOf(edited);
      for (int side = 0; side < 2; ++side) {
        if (s.below(5) == 0)
          continue;  // now and then a session saves later
        const bool isOther = side == 0;
        const Answer answer = Answer(next[side] % Answers);
        Outcome o;
        RationProblem saver = isOther ? theirs : mine;
        RationProblem after;
        if (isOther) {
          const QJsonObject r = tell("save " + QByteArray::number(int(answer)));
          o = outcomeOf(r);
          after = theirs = problemOf(r.value(QStringLiteral("after")).toObject());
        } else {
          o = save(file, mine, answer);
          after = mine;
        }
        if (o.asked) {
          ++next[side];
          ++taken[answer];
        }
        saves += o.saved ? 1 : 0;
        withDrops += o.dropped.isEmpty() ? 0 : 1;
        if (o.saved && o.asked && answer == WriteOver) {
          // Ours written over a part of theirs that goes with one of ours.
          const ChangedFlags &c = saver.changed;
          const bool flagged[] = {c.feedNames, c.feedAmounts, c.nutrientNames, c.ratios, c.matrix || c.params};
          for (int part = 0; part < PartCount; ++part)
            if (!flagged[part] && o.conflicts.contains(partNames.at(part))) {
              ++groupsWrittenOver;
              break;
            }
        }
        const QString who = QStringLiteral("round %1, %2 session").arg(round).arg(isOther ? "other" : "this");
        failed += checkSave(who, path, saver, o, answer, after, before, bytes, &inconsistent);
      }
    }
    other.write("quit\n");
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(other.exitCode(), 0);
    qInfo("seed %u: %d saves, answers %d / %d / %d, %d saves dropped parts, %d wrote over a group of theirs, "
          "%d inconsistent files",
          Seed, saves, taken[WriteOver], taken[DiscardMine], taken[Cancel], withDrops, groupsWrittenOver, inconsistent);
    QVERIFY2(failed.isEmpty(), qPrintable(QStringList(failed.mid(0, 30)).join(QLatin1Char('\n'))));
    QCOMPARE(inconsistent, 0);
    // The run took every answer and met groups that could not be mixed.
    QVERIFY(taken[WriteOver] >= 3 && taken[DiscardMine] >= 3 && taken[Cancel] >= 3);
    QVERIFY(withDrops >= 1 && groupsWrittenOver >= 1);
  }

  // A problem table made elsewhere whose field is narrower than the
  // program writes would have its matrix rows or names cut by the next
  // save: it is not opened, and the message says which field and why.
  void narrowFieldsAreRefused_data()
  {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("opens");
    QTest::newRow("matrix of 240") << QStringLiteral("YMBMAT") << 240 << false;
    QTest::newRow("matrix one short") << QStringLiteral("YMBMAT") << 1019 << false;
    QTest::newRow("feedstuff name of 10") << QStringLiteral("YMADI") << 10 << false;
    QTest::newRow("nutrient name of 14") << QStringLiteral("BMADI") << 14 << false;
    QTest::newRow("ratio denominator of 11") << QStringLiteral("BMADIB") << 11 << false;
    QTest::newRow("price of 8") << QStringLiteral("YMFIAT") << 8 << false;
    QTest::newRow("amount of 10") << QStringLiteral("YMMANMIK") << 10 << false;
    QTest::newRow("wider feedstuff name") << QStringLiteral("YMADI") << 20 << true;
    QTest::newRow("wider matrix") << QStringLiteral("YMBMAT") << 2000 << true;
  }
  void narrowFieldsAreRefused()
  {
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(bool, opens);
    QList<DbfField> fields = ProblemFile::problemFields();
    int wanted = 0;
    for (DbfField &f : fields) {
      if (f.name == field) {
        wanted = f.length;
        f.length = width;
      }
    }
    const QString path = newPath();
    QList<DbfRecord> records = {rec({QStringLiteral("YMADI=ARPA"), QStringLiteral("BMADI=HP"),
                                     QStringLiteral("YMBMAT=") + matrixText({num(10)})}),
                                rec({QStringLiteral("YMBMAT=G,1.000,TL,Kg,")})};
    QVERIFY(DbfTable::writeTable(path, fields, records));
    const QByteArray before = bytesOf(path);
    ProblemFile f;
    QCOMPARE(f.open(path), opens);
    QCOMPARE(f.isOpen(), opens);
    if (opens) {
      // A wider field takes what the program writes.
      RationProblem p;
      f.AKTPRODIZOLUSTUR(p);
      p.changed = allRaised();
      QVERIFY2(f.PROBDBFUPDATE(p), qPrintable(f.errorString()));
      f.close();
      QCOMPARE(load(path).feedNames, QStringList{QStringLiteral("ARPA")});
      return;
    }
    // The reason alone: the message it goes under names the file.
    QCOMPARE(f.errorString(), QStringLiteral("Dosyanın \"%1\" alanı %2 karakter genişliğinde; bu programın problem "
                                             "dosyalarında bu alan %3 karakterdir. Değerler kesilmesin diye dosya açılmadı.")
                                  .arg(field, QString::number(width), QString::number(wanted)));
    QCOMPARE(bytesOf(path), before);
    // Nothing holds the file: another program may take it whole.
    DbfTable t;
    QVERIFY(t.open(path, DbfTable::OpenMode::Exclusive));
  }

};

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  // The other session of the random two-session test, run as its own process.
  if (argc == 5 && std::strcmp(argv[1], "--session") == 0)
    return twoSessions::otherSession(QString::fromLocal8Bit(argv[2]), unsigned(std::strtoul(argv[3], nullptr, 10)),
                                 std::atoi(argv[4]));
  TestProblemFile test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_problemfile.moc"
