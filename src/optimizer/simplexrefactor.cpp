// SimplexSolver: the tableau, the levels and the criteria computed afresh
// from the loaded data for the current basis; the perturbation of the
// right-hand sides after a stall, and taking it off before a verdict.
#include "simplexsolver.h"

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

constexpr double Tol = SimplexSolver::Tolerance;

} // namespace

// The basic columns in the order of the columns: the order in which the
// entries of a loaded row are summed.
std::vector<int> SimplexSolver::basicColumnsInOrder() const
{
  std::vector<int> basic(m_basis);
  std::sort(basic.begin(), basic.end());
  return basic;
}

double SimplexSolver::rowScale(int originalRow) const
{
  return originalRow < 0 ? 1.0 : m_scale0[originalRow];
}

// Gauss-Jordan elimination for the current basis on `a` (m rows by n
// columns, m_stride apart, the loaded tableau or part of it): basis
// position r's column is column columns[r] of `a`, read times signs[r]. Leaves in b the right-hand
// sides as loaded (with the perturbation, if any) carried through, and in
// rowFor[r] the row that position r's column was made a unit column in.
// The pivot of each step is the largest entry left in the column's untaken
// rows, against its row's scale. False when the basis is singular.
bool SimplexSolver::eliminate(Tableau &a, int n, const std::vector<int> &columns,
                              const std::vector<double> &signs, std::vector<double> &b,
                              std::vector<int> &rowFor, bool singlesFirst)
{
  const int m = m_rows;
  b.resize(std::size_t(m));
  for (int i = 0; i < m; ++i)
    b[i] = m_b0[i] + (m_perturbed ? m_shift[i] : 0.0);
  rowFor.assign(std::size_t(m), -1);
  std::vector<std::uint8_t> taken(std::size_t(m), 0);
  // `singlesFirst`: the columns with a single entry in the loaded tableau
  // (slacks, surpluses, artificials) first: as long as nothing has been
  // eliminated they need no elimination at all, and the rows they take keep
  // out of the rest. Otherwise the columns outside the loaded basis go
  // first, as they always have, so that a solve that never stalls meets the
  // same numbers when it goes on from a fresh tableau.
  std::vector<int> order;
  order.reserve(std::size_t(m));
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < m; ++r)
      if ((singlesFirst ? m_singleRow0[m_basis[r]] >= 0 : m_homeRow[m_basis[r]] < 0) == (pass == 0))
        order.push_back(r);
  const std::size_t singles = singlesFirst ? std::size_t(std::count_if(order.begin(), order.end(), [&](int r) {
    return m_singleRow0[m_basis[r]] >= 0;
  })) : 0;
  for (std::size_t step = 0; step < order.size(); ++step) {
    const int r = order[step];
    const int c = columns[r];
    const double sign = signs[r];
    // A single-entry column's one entry is still the loaded one and no other
    // row has one in its column: its row needs no search (the search would
    // find that row) and there is nothing to clear.
    const bool single = step < singles;
    int piv = -1;
    double largest = 0.0;
    for (int i = 0; i < m && !(single && piv >= 0); ++i) {
      const double x = a[std::size_t(i) * m_stride + c];
      if (single ? x == 0.0 : taken[i] != 0)
        continue;
      const double v = std::fabs(x) / m_scale0[i];
      if (v > largest) {
        largest = v;
        piv = i;
      }
    }
    if (piv < 0 || taken[piv] || largest < 1e-11)
      return false;
    double *prow = &a[std::size_t(piv) * m_stride];
    const double inv = 1.0 / (sign * prow[c]);
    b[piv] *= inv;
    if (single) {
      if (inv != 1.0)  // mostly 1 or -1
        for (int k = 0; k < n; ++k)
          prow[k] *= inv;
      prow[c] = sign;
    } else {
      // The rows start sparse and fill in slowly: pass over the zeros of the
      // pivot row while they are many.
      const int planned = planUpdate(prow, inv);
      prow[c] = sign;
      m_kernels->clearColumn(a.data(), b.data(), m, m_stride, piv, c, c, sign, m_planRuns.data(), planned);
    }
    taken[piv] = 1;
    rowFor[r] = piv;
  }
  return true;
}

// Solves the square system `sys` of k equations, each k coefficients and
// its right-hand side (k + 1 entries a row), into x; the pivot of each step
// is the largest entry left in its column against its equation's scale.
// False when the system is singular.
bool SimplexSolver::solveSquare(std::vector<double> &sys, int k, const std::vector<double> &scale,
                                std::vector<double> &x) const
{
  const int w = k + 1;
  std::vector<int> order(static_cast<std::size_t>(k));
  for (int p = 0; p < k; ++p)
    order[p] = p;
  for (int q = 0; q < k; ++q) {
    int piv = -1;
    double largest = 0.0;
    for (int t = q; t < k; ++t) {
      const int p = order[t];
      const double v = std::fabs(sys[std::size_t(p) * w + q]) / scale[p];
      if (v > largest) {
        largest = v;
        piv = t;
      }
    }
    if (piv < 0 || largest < 1e-11)
      return false;
    std::swap(order[q], order[piv]);
    const double *prow = &sys[std::size_t(order[q]) * w];
    const double inv = 1.0 / prow[q];
    for (int t = q + 1; t < k; ++t) {
      double *row = &sys[std::size_t(order[t]) * w];
      const double mult = row[q] * inv;
      if (mult == 0.0)
        continue;
      for (int j = q; j <= k; ++j)
        row[j] -= mult * prow[j];
    }
  }
  x.assign(std::size_t(k), 0.0);
  for (int q = k - 1; q >= 0; --q) {
    const double *row = &sys[std::size_t(order[q]) * w];
    double v = row[k];
    for (int j = q + 1; j < k; ++j)
      v -= row[j] * x[j];
    x[q] = v / row[q];
  }
  return true;
}

// A single-entry column (slack, surplus, artificial) of the basis holds its
// row alone, so the basis splits in two: the other basic columns on the
// rows no single-entry column holds, a small square system, and the rest
// one row at a time. On the large problems that is some forty columns by
// forty rows instead of the whole tableau. Per row, the basis position of
// the single-entry column that holds it (-1: none); `others` the other
// positions and `rest` the other rows, as many. False when two single-entry
// columns hold one row: the basis is singular.
bool SimplexSolver::splitBasis(std::vector<int> &singleOf, std::vector<int> &others, std::vector<int> &rest) const
{
  const int m = m_rows;
  singleOf.assign(std::size_t(m), -1);
  others.clear();
  rest.clear();
  for (int r = 0; r < m; ++r) {
    const int c = m_basis[r];
    const int row = m_singleRow0[c];
    if (row < 0) {
      others.push_back(r);
      continue;
    }
    if (singleOf[row] >= 0)
      return false;
    singleOf[row] = r;
  }
  for (int i = 0; i < m; ++i)
    if (singleOf[i] < 0)
      rest.push_back(i);
  return true;
}

// The levels of the basic columns computed afresh from the loaded data,
// without the rest of the tableau (see splitBasis()). False when the basis
// is singular.
bool SimplexSolver::freshLevels(std::vector<double> &levels)
{
  const int m = m_rows;
  std::vector<int> singleOf, others, rest;
  if (!splitBasis(singleOf, others, rest))
    return false;
  std::vector<double> b(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i)
    b[i] = m_b0[i] + (m_perturbed ? m_shift[i] : 0.0);
  // The other columns' levels from the rows no single-entry column holds.
  const int k = int(others.size()), w = k + 1;
  std::vector<double> sys(std::size_t(k) * w), scale(static_cast<std::size_t>(k));
  for (int p = 0; p < k; ++p) {
    // The other columns have more entries than one: m_a0 holds them.
    const double *from = m_a0.data() + std::size_t(rest[p]) * m_dense0;
    for (int q = 0; q < k; ++q)
      sys[std::size_t(p) * w + q] = from[m_basis[others[q]]];
    sys[std::size_t(p) * w + k] = b[rest[p]];
    scale[p] = m_scale0[rest[p]];
  }
  std::vector<double> x;
  if (!solveSquare(sys, k, scale, x))
    return false;
  levels.assign(std::size_t(m), 0.0);
  for (int q = 0; q < k; ++q)
    levels[others[q]] = x[q];
  // Each single-entry column's level from its own row.
  for (int i = 0; i < m; ++i) {
    const int r = singleOf[i];
    if (r < 0)
      continue;
    const double *from = m_a0.data() + std::size_t(i) * m_dense0;
    double v = b[i];
    for (const int q : others)
      v -= from[m_basis[q]] * levels[q];
    levels[r] = v / m_singleValue0[m_basis[r]];
  }
  return true;
}

// The criteria computed afresh from the loaded data, without the tableau:
// the row prices y from the basic columns' costs (see splitBasis(); a row a
// single-entry column holds is priced by that column alone, the others by
// the other columns' small system), then z_j = y . a_j. A basic column's
// criterion is 0 and its z its cost, exactly, as on a tableau. False when
// the basis is singular.
bool SimplexSolver::freshCriteria()
{
  const int m = m_rows;
  std::vector<int> singleOf, others, rest;
  if (!splitBasis(singleOf, others, rest))
    return false;
  std::vector<double> y(static_cast<std::size_t>(m), 0.0);
  for (int i = 0; i < m; ++i)
    if (const int r = singleOf[i]; r >= 0)
      y[i] = m_c[m_basis[r]] / m_singleValue0[m_basis[r]];
  // One equation per other column: its entries in the rows no single-entry
  // column holds, against its cost less what the priced rows give it.
  const int k = int(others.size()), w = k + 1;
  std::vector<double> sys(std::size_t(k) * w), scale(static_cast<std::size_t>(k), 1.0);
  std::vector<int> priced;  // the rows a single-entry column holds, in order
  priced.reserve(std::size_t(m));
  for (int i = 0; i < m; ++i)
    if (singleOf[i] >= 0)
      priced.push_back(i);
  for (int q = 0; q < k; ++q) {
    const int c = m_basis[others[q]];
    double given = 0.0;
    for (const int i : priced)
      given += m_a0[std::size_t(i) * m_dense0 + c] * y[i];
    double *row = &sys[std::size_t(q) * w];
    for (int p = 0; p < k; ++p) {
      row[p] = m_a0[std::size_t(rest[p]) * m_dense0 + c];
      scale[q] = std::max(scale[q], std::fabs(row[p]));
    }
    row[k] = m_c[c] - given;
  }
  std::vector<double> x;
  if (!solveSquare(sys, k, scale, x))
    return false;
  for (int p = 0; p < k; ++p)
    y[rest[p]] = x[p];
  std::fill(m_z.begin(), m_z.end(), 0.0);
  for (int i = 0; i < m; ++i)
    if (const double yi = y[i]; yi != 0.0)
      m_kernels->addScaled(m_z.data(), m_a0.data() + std::size_t(i) * m_dense0, yi, m_dense0);
  // A column of one entry sums its other rows' zeros, which leave a sum
  // as it is, unless a price is not finite.
  const bool finite = std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); });
  for (int c = m_dense0; c < m_cols; ++c) {
    if (finite) {
      const double yi = y[m_singleRow0[c]];
      m_z[c] = yi != 0.0 ? 0.0 + yi * m_singleValue0[c] : 0.0;
      continue;
    }
    for (int i = 0; i < m; ++i)
      if (const double yi = y[i]; yi != 0.0)
        m_z[c] += yi * (i == m_singleRow0[c] ? m_singleValue0[c] : 0.0);
  }
  for (int c = 0; c < m_cols; ++c)
    m_d[c] = m_z[c] - m_c[c];
  for (int r = 0; r < m; ++r) {
    const int c = m_basis[r];
    m_cb[r] = m_c[c];
    m_z[c] = m_c[c];
    m_d[c] = 0.0;
  }
  return true;
}

// The criteria a verdict is read with: after a stall, computed afresh from
// the loaded data when the tableau has been pivoted on since it was (see
// settle()); otherwise, and should that fail, from the tableau, as a solve
// that never stalled always has them.
void SimplexSolver::verdictCriteria()
{
  // Taking the perturbation off has just computed them so, mostly, and
  // no pivot has come since: the same numbers again.
  if (m_freshCriteria)
    return;
  if (!(m_stallTools && m_pivotsSinceRefactor > 0 && freshCriteria()))
    computeCriterion();
}

// A fresh Gauss-Jordan elimination of the loaded tableau (and the
// right-hand sides with the perturbation, if any) for the current basis:
// row r again has the unit entry of its basic column (see eliminate()).
// Returns false when the basis has become singular, the tableau then being
// that of the last basis refactorised (see backToGoodBasis()).
bool SimplexSolver::refactor()
{
  const int m = m_rows, n = m_stored;
  // Worked in place: a second tableau would cost each solve its page
  // faults. Should the basis be singular, the tableau goes back to the last
  // basis that was not.
  Tableau &a = m_a;
  fillLoaded();
  std::vector<double> b;
  std::vector<int> rowFor;
  std::vector<int> columns(static_cast<std::size_t>(m));
  std::vector<double> signs(static_cast<std::size_t>(m));
  for (int r = 0; r < m; ++r) {
    columns[r] = m_storedOf[m_basis[r]];
    signs[r] = m_sign[m_basis[r]];
  }
  if (!eliminate(a, n, columns, signs, b, rowFor, m_stallTools)) {
    backToGoodBasis();
    return false;
  }
  // Row r is to hold the row eliminated for basis position r: follow the
  // cycles of that permutation with one spare row.
  std::vector<std::uint8_t> taken(std::size_t(m), 0);
  std::vector<double> &spare = m_spareRow;
  spare.resize(std::size_t(n));
  for (int r = 0; r < m; ++r) {
    m_b[r] = b[rowFor[r]];
    if (taken[r] || rowFor[r] == r)
      continue;
    std::copy_n(&a[std::size_t(r) * m_stride], n, spare.data());
    int j = r;
    for (;;) {
      taken[j] = 1;
      const int from = rowFor[j];
      if (from == r) {
        std::copy_n(spare.data(), n, &a[std::size_t(j) * m_stride]);
        break;
      }
      std::copy_n(&a[std::size_t(from) * m_stride], n, &a[std::size_t(j) * m_stride]);
      j = from;
    }
  }
  m_goodBasis = m_basis;
  // The basic columns are exact unit columns.
  for (int r = 0; r < m; ++r) {
    const int c = m_basis[r];
    for (int i = 0; i < m; ++i)
      setAt(i, c, i == r ? 1.0 : 0.0);
  }
  m_columnIndex = -1;
  m_normsValid = false;
  m_pivotsSinceRefactor = 0;
  m_freshPivots = -1;
  ++m_refactorisations;
  computeCriterion();
  return true;
}

// Lifts every basic variable by a small amount of its own (a pseudo-random
// 2 to 4 millionths of its row's largest entry for a slack, surplus or
// artificial, a tenth of that for any other column), so that no ratio test
// ties and no pivot is degenerate. The single-entry columns lifted the more
// stay basic the longer, and the run leaves the corner through the feeds:
// of 1000 degenerate 85 x 45 problems, 59499 pivots after the first stall
// against 62925 with one lift for all, of 1000 85 x 60 ones 69679 against
// 77045, of 1000 infeasible 85 x 60 ones 96017 against 115459, and no more
// tableaux computed afresh. The lift is kept as a change of the loaded
// right-hand sides, so that a refactorisation carries it and taking it off
// is exact.
void SimplexSolver::perturb()
{
  aboutToChangeTableau();
  std::vector<double> lift(static_cast<std::size_t>(m_rows));
  // Per stored column, 1, or 0 for one that holds barred columns alone (and
  // for the padding): the barred ones take no part in a row's scale.
  // The basic columns, which lie after the others (see arrangeStored()),
  // are unit columns: they never raise the scale above 1, and a row is
  // read only up to them (in whole vectors).
  std::vector<double> keep(std::size_t(m_stride), 0.0);
  for (int k = 0; k < m_stored; ++k)
    keep[k] = m_storedBarred[k] ? 0.0 : 1.0;
  const int read = std::min(m_stride, (m_stored - m_rows + 3) / 4 * 4);
  for (int r = 0; r < m_rows; ++r) {
    const double largest = m_kernels->largestKept(&m_a[std::size_t(r) * m_stride], keep.data(), read);
    m_seed = m_seed * 1664525u + 1013904223u;
    const double u = double(m_seed >> 8) / double(1u << 24);
    lift[r] = (1.0 + u) * (m_singleRow0[m_basis[r]] >= 0 ? 2e-6 : 2e-7) * largest;
    m_b[r] += lift[r];
  }
  if (!m_perturbed)
    std::fill(m_shift.begin(), m_shift.end(), 0.0);
  // Each row's shift sums its entries in the basic columns, in the order of
  // the columns, times their rows' lifts. The sums are taken column by
  // column, every row's at once, each still in the order of the columns:
  // one chain of additions per row waited on each addition in turn. A zero
  // entry adds a zero, which leaves a sum as it is (none is ever -0), and a
  // single-entry column adds to its own row alone.
  const std::vector<int> basic = basicColumnsInOrder();
  std::vector<double> sums(static_cast<std::size_t>(m_rows), 0.0);
  for (const int c : basic) {
    const double l = lift[m_rowOf[c]];
    if (const int i = m_singleRow0[c]; i >= 0) {
      sums[i] += l * m_singleValue0[c];
      continue;
    }
    const double *from = m_a0.data() + std::size_t(c);
    for (int i = 0; i < m_rows; ++i, from += m_dense0)
      sums[i] += l * *from;
  }
  for (int i = 0; i < m_rows; ++i)
    m_shift[i] += sums[i];
  m_perturbed = true;
  ++m_stalls;
}

// Takes the perturbation off: levels and criteria computed afresh on the
// loaded right-hand sides (a whole fresh tableau only where those cannot
// be had), and dual pivots for the rows that fall below zero. False when
// that fails.
bool SimplexSolver::settle()
{
  m_perturbed = false;
  std::fill(m_shift.begin(), m_shift.end(), 0.0);
  // After a stall, the levels and the criteria are computed afresh from the
  // loaded data without the tableau, at a tenth of the cost of a whole fresh
  // one: the tableau only guides the pivots, should there be any, and is
  // computed afresh every so many of them anyway (see RefactorEvery). Rows
  // that fall below zero are mended by dual pivots on the tableau as it
  // stands, from those levels and criteria, and the levels are computed
  // afresh once more after them: a whole fresh tableau cost as much as
  // some forty pivots, and one in seven of the large degenerate problems
  // paid for it here. Only should that fail does the whole tableau come.
  if (m_stallTools && m_pivotsSinceRefactor > 0) {
    std::vector<double> levels;
    auto below = [&levels] { return std::any_of(levels.begin(), levels.end(), [](double v) { return v < -Tol; }); };
    for (int round = 0; round < 2; ++round) {
      if (!freshLevels(levels) || (round > 0 && below()) || !freshCriteria())
        break;
      if (!below()) {
        aboutToChangeTableau();
        for (int r = 0; r < m_rows; ++r)
          m_b[r] = std::max(levels[r], 0.0);  // within the tolerance: this is the level
        m_freshPivots = m_pivotsSinceRefactor;
        m_freshCriteria = true;
        return true;
      }
      aboutToChangeTableau();
      std::copy(levels.begin(), levels.end(), m_b.begin());
      if (!dualRepair())
        break;
    }
  }
  if (!refactor())
    return false;
  // refactor() leaves the criteria computed afresh; only dual pivots, when
  // there were any, carried them on by updates.
  const int before = m_iterations;
  if (!dualRepair())
    return false;
  if (m_iterations != before)
    computeCriterion();
  return true;
}

// The basis is (nearly) optimal but some basic variables are below zero:
// the dual simplex brings them back, keeping the criteria as they are.
bool SimplexSolver::dualRepair()
{
  for (int guard = 0; guard < 4 * m_rows + 100; ++guard) {
    int r = -1;
    double worst = 0.0;
    for (int i = 0; i < m_rows; ++i) {
      if (m_b[i] >= -Tol)
        continue;
      // The most negative against the scale of the row.
      double scale = 1.0;
      const double *row = &m_a[std::size_t(i) * m_stride];
      for (int k = 0; k < m_stored; ++k)
        scale = std::max(scale, std::fabs(row[k]));
      const double v = m_b[i] / scale;
      if (v < worst) {
        worst = v;
        r = i;
      }
    }
    if (r < 0) {
      aboutToChangeTableau();
      for (int i = 0; i < m_rows; ++i)
        if (m_b[i] < 0.0)
          m_b[i] = 0.0;  // within the tolerance: this is the level
      return true;
    }
    int e = -1;
    double bestRatio = 0.0, bestAbs = 0.0;
    for (int c = 0; c < m_cols; ++c) {
      const double v = at(r, c);
      if (m_barred[c] || m_rowOf[c] >= 0 || v > -Tol)
        continue;
      const double ratio = std::max(0.0, -m_d[c]) / -v;
      if (e < 0 || ratio < bestRatio - Tol || (ratio < bestRatio + Tol && -v > bestAbs)) {
        e = c;
        bestRatio = ratio;
        bestAbs = -v;
      }
    }
    if (e < 0)
      return false;
    pivot(r, e);
    ++m_iterations;
  }
  return false;
}

// A refactorisation met a singular basis and left the tableau spent: redo it
// for the last basis refactorised, or, should that fail as well, take the
// tableau as loaded with its own basis.
void SimplexSolver::backToGoodBasis()
{
  if (!m_restoring && m_goodBasis != m_basis) {
    m_restoring = true;
    restoreBasis(m_goodBasis);
    m_restoring = false;
    return;
  }
  aboutToChangeTableau();
  m_b.assign(m_b0.begin(), m_b0.end());
  m_perturbed = false;
  std::fill(m_shift.begin(), m_shift.end(), 0.0);
  m_basis = m_basis0;
  std::fill(m_rowOf.begin(), m_rowOf.end(), -1);
  for (int r = 0; r < m_rows; ++r)
    m_rowOf[m_basis[r]] = r;
  fillLoaded();
  refreshPenalties();
  m_columnIndex = -1;
  m_normsValid = false;
  m_pivotsSinceRefactor = 0;
  computeCriterion();
}

// The first change phase one makes to the tableau: what stood before it is
// kept, for an infeasible end to be reported on.
void SimplexSolver::keepTableau()
{
  m_keepOnChange = false;
  m_tableauKept = true;
  m_keptA = m_a;
  m_keptB = m_b;
  m_keptStoredOf.assign(m_storedOf.begin(), m_storedOf.end());
  m_keptStoredColumns.assign(m_storedColumns.begin(), m_storedColumns.end());
  m_keptStoredBarred.assign(m_storedBarred.begin(), m_storedBarred.end());
}

void SimplexSolver::restoreBasis(const std::vector<int> &basis)
{
  m_basis = basis;
  std::fill(m_rowOf.begin(), m_rowOf.end(), -1);
  for (int r = 0; r < m_rows; ++r)
    m_rowOf[m_basis[r]] = r;
  refreshPenalties();
  m_perturbed = false;
  std::fill(m_shift.begin(), m_shift.end(), 0.0);
  refactor();
}

} // namespace vz
