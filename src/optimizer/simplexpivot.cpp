// SimplexSolver: the pivot, and the update of the other rows that waits
// for the next pivot (see pivot()).
#include "simplexsolver.h"

#include <algorithm>
#include <cmath>

namespace vz {

void SimplexSolver::gatherColumn(int c) const
{
  if (m_columnIndex == c)
    return;
  m_column.resize(std::size_t(m_rows));
  double *column = m_column.data();
  const double sign = m_sign[c];
  if (m_pendingRow >= 0) {
    m_kernels->pendingColumn(m_a.data(), 0, m_rows, m_stride, m_storedOf[c], sign, pendingUpdate(), column);
  } else {
    const double *p = m_a.data() + m_storedOf[c];
    for (int r = 0; r < m_rows; ++r, p += m_stride)
      column[r] = sign * *p;
  }
  m_qualifying = m_kernels->qualifyingRows(column, m_rows, m_firstQualifying);
  m_columnIndex = c;
}

double SimplexSolver::current(int r, int c) const
{
  if (m_pendingRow < 0)
    return at(r, c);
  double v;
  m_kernels->pendingColumn(m_a.data(), r, r + 1, m_stride, m_storedOf[c], m_sign[c], pendingUpdate(), &v);
  return v;
}

// The waiting pivot's update of the other rows, before anything but the
// ordinary rules reads the tableau.
void SimplexSolver::flushPending()
{
  if (m_pendingRow < 0)
    return;
  m_kernels->applyPending(m_a.data(), 0, m_rows, m_stride, pendingUpdate());
  m_pendingRow = -1;
  m_columnIndex = -1;
}

// A pivot of the main loop, before or after a stall, but not by Bland's
// rule (`mayWait`), makes its own row and the levels at once, and leaves
// the update of the other rows to the next pivot, which makes both in one
// pass over the tableau (see SimplexKernels::clearColumnAfter): the pass
// waits on its loads and stores, and a line of a row is then loaded and
// stored once for two pivots. The rules in between read the tableau only
// through gatherColumn() (the steepest edge's test for a positive entry as
// well), the tie-break's copies of the tied rows and current(), which all
// see the waiting update, and everything else flushes it first (see
// iterate()). Every entry still takes the same operations in the same
// order, so the numbers are the same.
void SimplexSolver::pivot(int r, int e, bool mayWait)
{
  notePivot(r, e);
  aboutToChangeTableau();
  const bool fused = m_pendingRow >= 0;
  const bool wait = !fused && mayWait;
  if (wait || fused)
    gatherColumn(e);  // the multipliers, as the tableau stands (after the waiting pivot)
  const int pe = m_storedOf[e];
  const double se = m_sign[e];
  double *prow = &m_a[std::size_t(r) * m_stride];
  if (fused)
    m_kernels->applyPending(m_a.data(), r, r + 1, m_stride, pendingUpdate());
  const double p = se * prow[pe];
  // The pricing weights after a stall (see chooseEntering()) follow the
  // pivot by the pivot row alone, as the devex rule has it: a column's
  // weight grows to its entry over the pivot, squared, times the entering
  // column's weight, when that is more; the leaving column's is the
  // entering one's over the pivot squared. They only ever grow, so that a
  // long edge is never taken for a short one.
  const bool weights = m_steepest && m_normsValid;
  const double we = weights ? m_norms[e] : 0.0;
  const double inv = p != 1.0 ? 1.0 / p : 1.0;
  m_b[r] *= inv;

  // Only the pivot row's non-zero columns change (see planUpdate()). A pivot
  // that waits, or goes with the waiting one, computes what moves from the
  // leaving column on its own (see MovedPlaces in simplexkernelbody.h):
  // where its line holds basic columns alone, as it mostly does, no row's
  // line there is loaded (on deg 85 x 45 #5 the pass went through 12.8
  // lines of a row for the two pivots, 11 of them for the columns outside
  // the basis).
  const int leaving = m_basis[r];
  const int pl = m_storedOf[leaving];
  const int planned = planUpdate(prow, inv, wait || fused ? pl : -1);
  prow[pe] = se;  // column e reads 1 in the pivot row
  if (wait) {
    std::swap(m_pendingMult, m_column);
    m_columnIndex = -1;
    m_pendingMult[r] = 0.0;  // its row is done
    m_kernels->updateLevels(m_b.data(), m_pendingMult.data(), m_rows, m_b[r]);
    m_pendingPivotRow.resize(std::size_t(m_stride));
    std::copy_n(prow, m_stride, m_pendingPivotRow.data());
    m_pendingRuns.resize(m_planRuns.size());
    m_pendingLines.resize(m_planLines.size());
    std::swap(m_pendingRuns, m_planRuns);
    std::swap(m_pendingLines, m_planLines);
    m_pendingRunCount = planned;
    m_pendingRow = r;
    m_pendingEntering = pe;
    m_pendingLeaving = pl;
  } else if (fused) {
    const int lineCount = m_stride / SimplexKernels::Line;
    m_unionRuns.resize(std::size_t(lineCount) + 1);
    const int runCount = m_kernels->unionRuns(m_pendingLines.data(), m_planLines.data(), lineCount, m_unionRuns.data());
    m_activeRows.resize(2 * std::size_t(m_rows));
    // Every other pass goes through the rows backwards, from the rows the
    // pass before ended on (see clearColumnAfterIn() in
    // simplexkernelbody.h): on deg 85 x 45 #5 the solve takes some 4 per
    // cent less time so.
    m_passBackwards = !m_passBackwards;
    m_kernels->clearColumnAfter(m_a.data(), m_b.data(), m_rows, m_stride, r, pe, pl, m_column.data(),
                                m_unionRuns.data(), runCount, pendingUpdate(), m_activeRows.data(), m_passBackwards);
    m_pendingRow = -1;
  } else {
    m_kernels->clearColumn(m_a.data(), m_b.data(), m_rows, m_stride, r, pe, pl, se, m_planRuns.data(), planned);
  }
  followPivotRow(prow, e, leaving, p, weights, we);
  swapStored(pe, pl, r);
  enterBasis(r, e, leaving);
}

int SimplexSolver::planUpdate(double *prow, double inv, int moved)
{
  return m_kernels->divideAndPlan(prow, inv, m_stride, moved, m_planLines.data(), m_planRuns.data());
}

void SimplexSolver::notePivot(int r, int e)
{
  // FNV-1a over the row, the entering and the leaving column.
  for (const std::uint64_t v : {std::uint64_t(r), std::uint64_t(e), std::uint64_t(m_basis[r])}) {
    m_pathHash ^= v;
    m_pathHash *= 1099511628211ull;
  }
}

void SimplexSolver::followPivotRow(const double *prow, int e, int leaving, double p, bool weights, double we)
{
  // The criteria and the weights are kept per column, each read through its
  // stored column.
  const double de = m_d[e];
  if (weights && de != 0.0)
    m_kernels->updateCriteriaAndWeights(m_d.data(), m_norms.data(), m_sign.data(), m_storedOf.data(), prow, de, we,
                                        m_cols);
  else if (weights)
    m_kernels->growWeights(m_norms.data(), m_storedOf.data(), prow, we, m_cols);
  else if (de != 0.0)
    m_kernels->updateCriteria(m_d.data(), m_sign.data(), m_storedOf.data(), prow, de, m_cols);
  if (de != 0.0)
    m_d[e] = 0.0;
  if (weights)
    m_norms[leaving] = std::max(we / (p * p), 1.0);
  m_freshCriteria = false;
  m_columnIndex = -1;
  ++m_pivotsSinceRefactor;
}

void SimplexSolver::enterBasis(int r, int e, int leaving)
{
  m_rowOf[leaving] = -1;
  m_penalty[leaving] = m_barred[leaving] ? -Excluded : 0.0;
  m_basis[r] = e;
  m_rowOf[e] = r;
  m_penalty[e] = -Excluded;
  m_cb[r] = m_c[e];
}

// pivot(r, e) where e is the negated twin of row r's basic column: both
// are held by one stored column, which reads 0 in every other row, so the
// pivot entry is -1 and the rows other than r keep every entry as it is
// (pivot() would only write a zero over a zero there). Only row r changes,
// and the criteria and the pricing weights as pivot() changes them. The
// rows left alone are most of the cost of such a pivot: each is a line of
// its own to fetch.
void SimplexSolver::pivotOnTwin(int r, int e)
{
  flushPending();  // row r is changed in place
  notePivot(r, e);
  aboutToChangeTableau();
  const int pe = m_storedOf[e];
  const double se = m_sign[e];
  double *prow = &m_a[std::size_t(r) * m_stride];
  const double p = se * prow[pe];
  const bool weights = m_steepest && m_normsValid;
  const double we = weights ? m_norms[e] : 0.0;
  const double inv = p != 1.0 ? 1.0 / p : 1.0;
  m_b[r] *= inv;
  for (int k = 0; k < m_stride; ++k)
    prow[k] *= inv;
  prow[pe] = se;
  const int leaving = m_basis[r];
  followPivotRow(prow, e, leaving, p, weights, we);
  enterBasis(r, e, leaving);
}

} // namespace vz
