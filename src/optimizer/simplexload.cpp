// SimplexSolver: the load, and the tableau laid out in stored columns.
#include "simplexsolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vz {

namespace {

// The survey of a column (see SimplexKernels::surveyTable): its one
// entry's row, or -1.
int singleRow(double entries)
{
  return entries >= 4294967296.0 && entries < 2 * 4294967296.0 ? int(entries - 4294967296.0) : -1;
}

// largest = max(largest, |v|), compared as surveyTable() compares them.
void raiseLargest(double &largest, double v)
{
  std::uint64_t top, bits;
  std::memcpy(&top, &largest, sizeof top);
  std::memcpy(&bits, &v, sizeof bits);
  top = std::max(top, bits & ~(std::uint64_t(1) << 63));
  std::memcpy(&largest, &top, sizeof top);
}

} // namespace

bool SimplexSolver::load(int rows, int cols, std::vector<double> entries, std::vector<double> rhs,
                         std::vector<double> costs, std::vector<int> basis,
                         std::vector<std::uint8_t> artificial, int addedColumnsFrom)
{
  m_status = Status::NotSolved;
  m_pivotsSinceRefactor = 0;  // the loaded tableau is as fresh as one gets
  if (rows < 0 || cols < 0 || entries.size() != std::size_t(rows) * std::size_t(cols)
      || rhs.size() != std::size_t(rows) || costs.size() != std::size_t(cols)
      || basis.size() != std::size_t(rows) || artificial.size() != std::size_t(cols))
    return false;
  for (int col : basis)
    if (col < 0 || col >= cols)
      return false;

  layOut(rows, cols);
  surveyLoaded(entries.data(), rows, cols, cols);
  // The columns from the last one of more entries than one on are kept by
  // their one entry alone.
  int dense = cols;
  while (dense > 0 && m_singleRow0[dense - 1] >= 0)
    --dense;
  m_a0.resize(std::size_t(rows) * dense);
  for (int r = 0; r < rows; ++r)
    std::copy_n(entries.data() + std::size_t(r) * cols, dense, m_a0.data() + std::size_t(r) * dense);
  finishLoad(rows, cols, dense, std::move(rhs), std::move(costs), std::move(basis), std::move(artificial),
             addedColumnsFrom);
  return true;
}

bool SimplexSolver::load(int rows, int denseCols, const double *const *denseRows, std::span<const SingleEntry> singles,
                         std::vector<double> rhs, std::vector<double> costs, std::vector<int> basis,
                         std::vector<std::uint8_t> artificial, int addedColumnsFrom)
{
  m_status = Status::NotSolved;
  m_pivotsSinceRefactor = 0;
  const int cols = denseCols + int(singles.size());
  if (rows < 0 || denseCols < 0 || (rows > 0 && denseCols > 0 && !denseRows) || rhs.size() != std::size_t(rows)
      || costs.size() != std::size_t(cols) || basis.size() != std::size_t(rows)
      || artificial.size() != std::size_t(cols))
    return false;
  for (int col : basis)
    if (col < 0 || col >= cols)
      return false;
  for (const SingleEntry &e : singles)
    if (e.row < 0 || e.row >= rows || e.value == 0.0)
      return false;

  layOut(rows, cols);
  m_a0.resize(std::size_t(rows) * denseCols);
  for (int r = 0; r < rows; ++r)
    std::copy_n(denseRows[r], denseCols, m_a0.data() + std::size_t(r) * denseCols);
  surveyLoaded(m_a0.data(), rows, denseCols, denseCols);
  for (int k = 0; k < int(singles.size()); ++k) {
    const int c = denseCols + k;
    m_singleRow0[c] = singles[k].row;
    m_singleValue0[c] = singles[k].value;
    raiseLargest(m_scale0[singles[k].row], singles[k].value);
  }
  finishLoad(rows, cols, denseCols, std::move(rhs), std::move(costs), std::move(basis), std::move(artificial),
             addedColumnsFrom);
  return true;
}

// The first n columns of a loaded table `a` (rows `stride` apart)
// surveyed: their one entry's row and value, and in m_scale0 each row's
// largest magnitude. The survey is taken into m_singleValue0, and read
// from there.
void SimplexSolver::surveyLoaded(const double *a, int rows, int n, int stride)
{
  m_kernels->surveyTable(a, rows, n, stride, m_singleValue0.data(), m_scale0.data());
  for (int c = 0; c < n; ++c) {
    const int r = m_singleRow0[c] = singleRow(m_singleValue0[c]);
    m_singleValue0[c] = r >= 0 ? a[std::size_t(r) * stride + c] : 0.0;
  }
}

void SimplexSolver::finishLoad(int rows, int cols, int dense, std::vector<double> rhs, std::vector<double> costs,
                               std::vector<int> basis, std::vector<std::uint8_t> artificial, int addedColumnsFrom)
{
  m_rows = rows;
  m_cols = cols;
  m_dense0 = dense;
  m_tieFrom = std::clamp(addedColumnsFrom, 0, cols);
  m_basis = std::move(basis);
  m_basis0 = m_basis;
  std::fill(m_rowOf.begin(), m_rowOf.end(), -1);
  std::fill(m_homeRow.begin(), m_homeRow.end(), -1);
  for (int r = 0; r < rows; ++r) {
    m_rowOf[m_basis[r]] = r;
    m_homeRow[m_basis[r]] = r;
  }
  std::fill(m_barred.begin(), m_barred.end(), 0);
  mapTwins();
  setStored(m_stored);
  std::fill(m_zStored.begin(), m_zStored.end(), 0.0);
  for (int r = 0; r < rows; ++r)
    m_scale0[r] = std::max({1.0, std::fabs(rhs[r]), m_scale0[r]});
  arrangeStored();
  // The stored columns, each row padded to whole cache lines.
  m_stride = (m_stored + 7) / 8 * 8;
  m_a.resize(std::size_t(rows) * m_stride);
  fillStoredRows();
  m_planLines.resize(std::size_t(m_stride / SimplexKernels::Line));
  m_planRuns.resize(m_planLines.size() + 1);
  m_columnIndex = -1;
  m_pendingRow = -1;
  m_passBackwards = false;
  m_b = std::move(rhs);
  std::copy(m_b.begin(), m_b.end(), m_b0.begin());
  std::fill(m_shift.begin(), m_shift.end(), 0.0);
  m_perturbed = false;
  m_cost0 = std::move(costs);
  std::copy(m_cost0.begin(), m_cost0.end(), m_c.begin());
  m_artificial = std::move(artificial);
  std::fill(m_cb.begin(), m_cb.end(), 0.0);
  std::fill(m_z.begin(), m_z.end(), 0.0);
  std::fill(m_d.begin(), m_d.end(), 0.0);
  m_iterations = 0;
  m_blandPivots = 0;
  m_ranPhaseOne = false;
  m_stalls = 0;
  m_refactorisations = 0;
}

// A column whose one entry is -1, in a row whose basic column as loaded is
// the unit column of that row, is that column negated, and stays so through
// every pivot: it is stored as that column with the sign -1. Every other
// column has a stored column of its own.
void SimplexSolver::mapTwins()
{
  const int cols = m_cols;
  const int *rowOf = m_singleRow0.data();
  const double *value = m_singleValue0.data();
  std::fill(m_twin.begin(), m_twin.end(), -1);
  std::fill(m_sign.begin(), m_sign.end(), 1.0);
  m_stored = cols;
  // Each pair: the negated column c, and the unit column u it is stored
  // with, basic, and so never a negated column itself: one that has a twin
  // is taken.
  for (int c = 0; c < cols; ++c) {
    const int r = rowOf[c];
    if (r < 0)
      continue;
    const int u = m_basis[r];
    if (u != c && m_rowOf[c] < 0 && m_twin[u] < 0 && rowOf[u] == r && value[c] == -1.0 && value[u] == 1.0) {
      m_twin[c] = u;
      m_twin[u] = c;
      m_sign[c] = -1.0;
      --m_stored;
    }
  }
}

// Where each stored column lies in a row: those of the basic columns after
// all the others. A basic column holds 0 in every row but its own, so it
// takes no part in a row update (but for the one that leaves), which then
// runs over one stretch of the others instead of through the whole row; on
// the large problems that is some forty per cent less of the tableau. The
// pivots keep the order (see swapStored()); it is laid out afresh here when
// the tableau is filled from the loaded data. The order changes no number:
// every entry is computed the same wherever it lies.
void SimplexSolver::arrangeStored()
{
  const int cols = m_cols;
  std::fill(m_storedOf.begin(), m_storedOf.end(), -1);
  std::fill(m_storedColumns.begin(), m_storedColumns.end(), -1);
  std::fill(m_storedBarred.begin(), m_storedBarred.end(), 0);
  int next = 0;
  for (int basic = 0; basic < 2; ++basic)
    for (int c = 0; c < cols; ++c) {
      const int t = m_twin[c];
      if (m_sign[c] < 0.0 || (m_rowOf[c] >= 0 || (t >= 0 && m_rowOf[t] >= 0)) != (basic == 1))
        continue;
      m_storedOf[c] = next;
      m_storedColumns[2 * std::size_t(next)] = c;
      if (t >= 0) {
        m_storedOf[t] = next;
        m_storedColumns[2 * std::size_t(next) + 1] = t;
      }
      m_storedBarred[next] = m_barred[c] && (t < 0 || m_barred[t]) ? 1 : 0;
      ++next;
    }
}

// Stored columns p and q change places in the maps, and in row `row` of the
// tableau: a pivot has swapped them in the other rows (see
// SimplexKernels::clearColumn).
void SimplexSolver::swapStored(int p, int q, int row)
{
  if (p == q)
    return;
  std::swap(m_a[std::size_t(row) * m_stride + p], m_a[std::size_t(row) * m_stride + q]);
  for (int k = 0; k < 2; ++k)
    std::swap(m_storedColumns[2 * std::size_t(p) + k], m_storedColumns[2 * std::size_t(q) + k]);
  for (const int s : {p, q})
    for (int k = 0; k < 2; ++k)
      if (const int c = m_storedColumns[2 * std::size_t(s) + k]; c >= 0)
        m_storedOf[c] = s;
  std::swap(m_storedBarred[p], m_storedBarred[q]);
}

// The tableau as loaded, down to its stored columns and laid out as they
// are (see arrangeStored()), each row padded with zeros. Only the columns
// m_a0 holds are copied, the rest of a row is zeroed and the entries of the
// others put in after. As loaded those columns lie in one long run (the
// feeds), or a few, each copied whole; after pivots the basic columns lie
// scattered, in runs of one or two, and a row is zeroed whole and the
// columns are taken one by one, as they are on a short row, where the
// runs are not worth finding.
void SimplexSolver::fillStoredRows()
{
  // Per column m_a0 holds, its stored and its loaded column; then per run
  // of them, its first stored and loaded column and its length.
  std::vector<int> &list = m_scratch;
  list.clear();
  const int *held = m_storedColumns.data();
  const int dense = m_dense0;
  list.reserve(5 * std::size_t(std::min(m_stored, dense)));
  for (int k = 0; k < m_stored; ++k)
    if (const int c = held[2 * k]; c < dense) {
      list.push_back(k);
      list.push_back(c);
    }
  const int kept = int(list.size()) / 2;
  for (int j = 0; m_stored >= 64 && j < kept;) {
    const int k = list[2 * j], c = list[2 * j + 1];
    int n = 1;
    while (j + n < kept && list[2 * (j + n)] == k + n && list[2 * (j + n) + 1] == c + n)
      ++n;
    list.insert(list.end(), {k, c, n});
    j += n;
  }
  const int runs = (int(list.size()) - 2 * kept) / 3;
  const int *run = list.data() + 2 * kept;
  const bool longRuns = runs > 0 && runs * 16 <= m_stored;
  for (int r = 0; r < m_rows; ++r) {
    const double *row = m_a0.data() + std::size_t(r) * dense;
    double *to = &m_a[std::size_t(r) * m_stride];
    if (longRuns) {
      int at = 0;
      for (int j = 0; j < runs; ++j) {
        const int k = run[3 * j], n = run[3 * j + 2];
        std::fill(to + at, to + k, 0.0);
        std::copy_n(row + run[3 * j + 1], n, to + k);
        at = k + n;
      }
      std::fill(to + at, to + m_stride, 0.0);
    } else {
      std::fill_n(to, m_stride, 0.0);
      for (int j = 0; j < kept; ++j)
        to[list[2 * j]] = row[list[2 * j + 1]];
    }
  }
  for (int k = 0; k < m_stored; ++k)
    if (const int c = held[2 * k]; c >= dense)
      m_a[std::size_t(m_singleRow0[c]) * m_stride + k] = m_singleValue0[c];
}

// The tableau as loaded, from its non-zero entries, laid out for the
// current basis.
void SimplexSolver::fillLoaded()
{
  aboutToChangeTableau();
  arrangeStored();
  fillStoredRows();
}

} // namespace vz
