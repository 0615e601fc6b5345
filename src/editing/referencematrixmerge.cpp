#include "referencematrixmerge.h"

#include "platform/rtext.h"

#include <QHash>

namespace vz {

namespace {

// Cells are compared without the blanks that fill them to their width: a
// column of another width holds the same text.
QString cellKey(const QString &v)
{
  return rt::RTrim(v);
}

bool blank(const QString &v)
{
  return rt::AllTrim(v).isEmpty();
}

QStringList unitsRecord(const QList<DbfField> &fields)
{
  QStringList r;
  for (qsizetype i = 0; i < fields.size(); ++i)
    r.append(QString());
  if (!r.isEmpty())
    r[0] = QString::fromLatin1(refmatrix::UnitsName);
  return r;
}

// One side's table, its fields found by name. Field 1 is the feedstuff name
// on every side, whatever it is called.
struct Side {
  QList<DbfField> fields;
  QList<QStringList> records;
  QHash<QString, int> at;

  Side(QList<DbfField> f, QList<QStringList> r) : fields(std::move(f)), records(std::move(r))
  {
    for (int i = 0; i < fields.size(); ++i)
      if (!at.contains(fields.at(i).name))
        at.insert(fields.at(i).name, i);
    // A table without records still has a units record, blank but for its
    // name: the copy adds one so when it reads such a file.
    if (records.isEmpty())
      records.append(unitsRecord(fields));
  }
  int field(const QString &name) const { return at.value(name, -1); }
  QString name(int record) const { return rt::AllTrim(records.at(record).value(0)); }
};

} // namespace

MatrixMerge mergeReferenceMatrix(const ReferenceMatrix &baseMatrix, const QList<DbfField> &fields,
                                 const QList<QStringList> &records, const QList<int> &origin,
                                 const ReferenceMatrix &diskMatrix, bool theirsWin)
{
  const Side base(baseMatrix.fields(), baseMatrix.records());
  const Side mine(fields, records);
  const Side disk(diskMatrix.fields(), diskMatrix.records());
  MatrixMerge out;
  const int baseCount = int(base.records.size());
  const int diskCount = int(disk.records.size());
  const int mineCount = int(mine.records.size());

  // Whether base record i and disk record j hold the same cells, their names
  // aside when asked to. A column deleted there says nothing of a record; a
  // column added there counts when filled.
  auto sameCells = [&](int i, int j, bool skipName) {
    const QStringList &b = base.records.at(i);
    const QStringList &d = disk.records.at(j);
    for (int f = skipName ? 1 : 0; f < base.fields.size(); ++f) {
      const int df = f == 0 ? 0 : disk.field(base.fields.at(f).name);
      if (df >= 0 && cellKey(b.value(f)) != cellKey(d.value(df)))
        return false;
    }
    for (int df = 1; df < disk.fields.size(); ++df)
      if (base.field(disk.fields.at(df).name) < 0 && !blank(d.value(df)))
        return false;
    return true;
  };

  // ---- the other session's records matched to the base ----
  QList<int> baseToDisk(baseCount, -1);
  QList<int> diskToBase(diskCount, -1);
  baseToDisk[0] = 0;
  diskToBase[0] = 0;
  QHash<QString, QList<int>> diskByName;
  for (int j = 1; j < diskCount; ++j)
    diskByName[disk.name(j)].append(j);
  QHash<QString, int> baseNames;
  for (int i = 1; i < baseCount; ++i)
    ++baseNames[base.name(i)];
  auto pair = [&](int i, int j) {
    baseToDisk[i] = j;
    diskToBase[j] = i;
  };
  // Among several feedstuffs of one name, one left exactly as it was is that
  // one; the rest go in order.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i < baseCount; ++i) {
      if (baseToDisk.at(i) >= 0)
        continue;
      for (int j : diskByName.value(base.name(i))) {
        if (diskToBase.at(j) < 0 && (pass == 1 || sameCells(i, j, false))) {
          pair(i, j);
          break;
        }
      }
    }
  }
  // Renamed there: gone under its old name, a new name with every other cell
  // as it was.
  for (int i = 1; i < baseCount; ++i) {
    if (baseToDisk.at(i) >= 0 || diskByName.contains(base.name(i)))
      continue;
    bool filled = false;
    for (int f = 1; f < base.fields.size() && !filled; ++f)
      filled = !blank(base.records.at(i).value(f));
    if (!filled)
      continue;
    for (int j = 1; j < diskCount; ++j) {
      if (diskToBase.at(j) < 0 && !baseNames.contains(disk.name(j)) && sameCells(i, j, true)) {
        pair(i, j);
        break;
      }
    }
  }

  // ---- our records ----
  QList<int> mineOf(baseCount, -1);  // our record read from each base record
  QList<int> appended;               // ours appended here, in order
  mineOf[0] = 0;
  for (int r = 1; r < mineCount; ++r) {
    const int o = origin.value(r, -1);
    if (o >= 1 && o < baseCount && mineOf.at(o) < 0)
      mineOf[o] = r;
    else
      appended.append(r);
  }
  // Appended on both sides under one name: one feedstuff typed in twice.
  QHash<int, int> appendedThere;  // disk record -> our appended record
  QList<bool> pairedHere(mineCount, false);
  for (int r : std::as_const(appended)) {
    const QString name = mine.name(r);
    if (name.isEmpty())
      continue;
    for (int j : diskByName.value(name)) {
      if (diskToBase.at(j) < 0 && !appendedThere.contains(j)) {
        appendedThere.insert(j, r);
        pairedHere[r] = true;
        break;
      }
    }
  }

  // ---- columns: the file's, and ours it deleted where we changed cells ----
  out.fields = disk.fields;
  QList<bool> restored;
  for (qsizetype k = 0; k < out.fields.size(); ++k)
    restored.append(false);
  int after = 0;  // where the last base column stands among ours
  for (int bf = 0; bf < base.fields.size(); ++bf) {
    const QString name = base.fields.at(bf).name;
    int present = -1;
    for (int k = 0; k < out.fields.size(); ++k)
      if (out.fields.at(k).name == name)
        present = k;
    if (present >= 0) {
      after = present;
      continue;
    }
    const int mf = mine.field(name);
    bool changedHere = false;
    for (int r = 0; r < mineCount && mf >= 0 && !changedHere; ++r) {
      const int o = r == 0 ? 0 : origin.value(r, -1);
      const QString ours = mine.records.at(r).value(mf);
      changedHere = o >= 0 && o < baseCount ? cellKey(ours) != cellKey(base.records.at(o).value(bf)) : !blank(ours);
    }
    if (!changedHere)
      continue;
    out.conflicts.append({MatrixConflict::Kind::ColumnRemoved, name, {}, false});
    if (theirsWin)
      continue;
    out.fields.insert(after + 1, base.fields.at(bf));
    restored.insert(after + 1, true);
    ++after;
    out.keptMine = true;
  }
  QList<int> baseIdx, mineIdx, diskIdx;
  for (int k = 0; k < out.fields.size(); ++k) {
    const QString name = out.fields.at(k).name;
    const bool nameField = k == 0;
    baseIdx.append(nameField ? 0 : base.field(name));
    mineIdx.append(nameField ? 0 : mine.field(name));
    diskIdx.append(restored.at(k) ? -1 : nameField ? 0 : disk.field(name));
  }

  // One record of the result, cell by cell: `b` as read, `m` ours, `d`
  // theirs; a side without the record (or the column) left it as read.
  auto merged = [&](const QStringList *b, const QStringList *m, const QStringList *d, const QString &where,
                    bool units) {
    QStringList result;
    QStringList met;
    for (int k = 0; k < out.fields.size(); ++k) {
      const QString bv = b && baseIdx.at(k) >= 0 ? b->value(baseIdx.at(k)) : QString();
      const QString mv = m && mineIdx.at(k) >= 0 ? m->value(mineIdx.at(k)) : bv;
      const QString dv = d && diskIdx.at(k) >= 0 ? d->value(diskIdx.at(k)) : bv;
      const QString bk = cellKey(bv), mk = cellKey(mv), dk = cellKey(dv);
      if (mk == bk) {
        result.append(dv);
      } else if (dk == bk || dk == mk) {
        result.append(mv);
        out.keptMine = out.keptMine || mk != dk;
      } else {
        met.append(out.fields.at(k).name);
        result.append(theirsWin ? dv : mv);
        out.keptMine = out.keptMine || !theirsWin;
      }
    }
    if (!met.isEmpty())
      out.conflicts.append({MatrixConflict::Kind::Cells, where, met, units});
    return result;
  };
  auto shownName = [&](const QString &name, int placeInResult) {
    return name.isEmpty() ? QStringLiteral("%1. kayıt").arg(placeInResult) : name;
  };
  auto changedHere = [&](int i, int r) {
    const QStringList &b = base.records.at(i);
    const QStringList &m = mine.records.at(r);
    for (int f = 0; f < mine.fields.size(); ++f) {
      const int bf = f == 0 ? 0 : base.field(mine.fields.at(f).name);
      if (cellKey(m.value(f)) != cellKey(bf >= 0 ? b.value(bf) : QString()))
        return true;
    }
    return false;
  };

  // ---- feedstuffs deleted there: put back where ours changed them ----
  QHash<int, QList<int>> putBackAfter;  // disk record -> base records to follow it
  int anchor = 0;
  for (int i = 1; i < baseCount; ++i) {
    if (baseToDisk.at(i) >= 0) {
      anchor = baseToDisk.at(i);
      continue;
    }
    const int r = mineOf.at(i);
    if (r < 0 || !changedHere(i, r))
      continue;  // deleted on both sides, or only there
    out.conflicts.append({MatrixConflict::Kind::RemovedThere, shownName(mine.name(r), r + 1), {}, false});
    if (!theirsWin) {
      putBackAfter[anchor].append(i);
      out.keptMine = true;
    }
  }

  // ---- the result, in the file's order ----
  auto putBack = [&](int j) {
    for (int i : putBackAfter.value(j)) {
      const int r = mineOf.at(i);
      out.records.append(merged(&base.records.at(i), &mine.records.at(r), nullptr,
                                shownName(mine.name(r), int(out.records.size()) + 1), false));
    }
  };
  out.records.append(merged(&base.records.at(0), &mine.records.at(0), &disk.records.at(0),
                            QString::fromLatin1(refmatrix::UnitsName), true));
  putBack(0);
  for (int j = 1; j < diskCount; ++j) {
    const QStringList *d = &disk.records.at(j);
    const int i = diskToBase.at(j);
    if (i >= 1) {
      const int r = mineOf.at(i);
      if (r >= 0) {
        const QString name = mine.name(r).isEmpty() ? disk.name(j) : mine.name(r);
        out.records.append(merged(&base.records.at(i), &mine.records.at(r), d,
                                  shownName(name, int(out.records.size()) + 1), false));
      } else if (!sameCells(i, j, false)) {
        // Deleted here, changed there.
        out.conflicts.append(
            {MatrixConflict::Kind::RemovedHere, shownName(base.name(i), int(out.records.size()) + 1), {}, false});
        if (theirsWin)
          out.records.append(merged(nullptr, nullptr, d, QString(), false));
        else
          out.keptMine = true;
      } else {
        out.keptMine = true;  // our deletion
      }
    } else if (appendedThere.contains(j)) {
      const int r = appendedThere.value(j);
      out.records.append(merged(nullptr, &mine.records.at(r), d, mine.name(r), false));
    } else {
      out.records.append(merged(nullptr, nullptr, d, QString(), false));
    }
    putBack(j);
  }
  for (int r : std::as_const(appended)) {
    if (pairedHere.at(r))
      continue;
    out.records.append(merged(nullptr, &mine.records.at(r), nullptr, QString(), false));
    out.keptMine = true;
  }
  return out;
}

} // namespace vz
