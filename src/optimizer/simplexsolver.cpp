// SimplexSolver: the run of a solve, the pivot rules, the loop with its
// stalls, and the verdicts. The pivots themselves are in simplexpivot.cpp,
// what is computed afresh in simplexrefactor.cpp, the load in
// simplexload.cpp, and the passes over the tableau that all of them make
// in the kernels (simplexkernels.h).
#include "simplexsolver.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vz {

namespace {

constexpr double Tol = SimplexSolver::Tolerance;

// Pivots since the tableau was loaded or last computed afresh below which it
// still counts as fresh when a further stall is met. A solve that never
// stalls takes its verdict on a tableau updated by up to some four hundred
// pivots, and after a stall the tableau is computed afresh every
// RefactorEvery pivots anyway and every verdict on data computed afresh of
// its own, so a stall brings a fresh tableau only past that. At 150, two in
// three of the large degenerate 85 x 60 problems computed one afresh at a
// stall, each costing as much as some fifty pivots, for no verdict and next
// to no pivot saved.
constexpr int FreshPivots = 400;

// Pivots after a stall between two tableaux computed afresh, to keep the
// round-off of a long run from building up. Every verdict is taken on data
// computed afresh of its own (see settle()), so this only guards the pivots
// on the way: at 100, one in five of the large infeasible problems paid for
// a further refactorisation a few dozen pivots before its verdict, and the
// round-off of the longer stretch changed no verdict and no pivot count to
// speak of.
constexpr int RefactorEvery = 150;

// Pivots without the cost falling that count as a stall as well.
int progressWindow(int rows)
{
  return std::max(50, rows);
}

} // namespace

SimplexSolver::Status SimplexSolver::solve()
{
  startSolve();
  // The Big-M run, from the loaded basis of artificials and slacks.
  LoopEnd end = iterate(true);
  if (end == LoopEnd::IterationLimit) {
    computeCriterion();
    return m_status = Status::IterationLimit;
  }
  bool anyArtificialBasic = false;
  for (int r = 0; r < m_rows; ++r)
    anyArtificialBasic = anyArtificialBasic || m_artificial[m_basis[r]];
  if (!anyArtificialBasic && end != LoopEnd::Feasible) {
    verdictCriteria();
    return m_status = (end == LoopEnd::Optimal ? Status::Optimal : Status::Unbounded);
  }
  // Minimise the sum of the artificials from here before calling it
  // infeasible: the Big-M may simply have been too small.
  if (end != LoopEnd::Feasible && hasPositiveArtificial())
    if (const std::optional<Status> ended = phaseOne())
      return m_status = *ended;
  // Feasible with artificials at level zero: take them out, bar them, and
  // finish on the true costs.
  barArtificials();
  // A solve that has stalled before the artificials were taken out starts
  // the true costs at the corner it stalled at, mostly, or near it: the
  // stall would be met again after a run of degenerate pivots, so the
  // perturbation comes at once.
  end = iterate(false, m_stallTools && !m_perturbed);
  verdictCriteria();
  switch (end) {
  case LoopEnd::Optimal:
  case LoopEnd::Feasible: return m_status = Status::Optimal;
  case LoopEnd::Unbounded: return m_status = Status::Unbounded;
  case LoopEnd::IterationLimit: break;
  }
  return m_status = Status::IterationLimit;
}

// The state of a solve set back to the loaded one.
void SimplexSolver::startSolve()
{
  m_iterations = 0;
  m_blandPivots = 0;
  m_ranPhaseOne = false;
  m_stalls = 0;
  m_refactorisations = 0;
  m_seed = 20261210u;
  m_pathHash = 14695981039346656037ull;
  m_stallTools = false;
  m_pivotsBeforeStall = -1;
  m_perturbed = false;
  m_steepest = false;
  m_normsValid = false;
  m_goodBasis = m_basis;
  m_restoring = false;
  m_someStoredBarred = false;
  m_stallBasis.clear();
  m_freshPivots = -1;
  m_freshCriteria = false;
  std::fill(m_shift.begin(), m_shift.end(), 0.0);
  m_iterationLimit = 100 * (m_rows + m_cols) + 1000;
  std::copy(m_cost0.begin(), m_cost0.end(), m_c.begin());
  std::fill(m_barred.begin(), m_barred.end(), 0);
  std::fill(m_storedBarred.begin(), m_storedBarred.end(), 0);
  refreshPenalties();
  computeCriterion();
}

// Phase one from the end of the Big-M run: its verdict when it confirms
// that run's end (infeasible, or the iteration limit), the state then being
// that end's; nothing when it finds a feasible point, the solve then going
// on from there with the true costs.
std::optional<SimplexSolver::Status> SimplexSolver::phaseOne()
{
  m_ranPhaseOne = true;
  // Mostly phase one finds nothing to do and confirms the end as it
  // stands: the tableau, two hundred kilobytes on a large problem, is
  // copied only should phase one go on to change it.
  m_keepOnChange = true;
  m_tableauKept = false;
  const int pivotsSinceRefactor = m_pivotsSinceRefactor;
  const std::vector<int> basis = m_basis, rowOf(m_rowOf.begin(), m_rowOf.end());
  // The Big-M criteria, computed afresh for its verdict: an end that
  // phase one has not changed keeps them, instead of computing them again.
  const int pivotsBefore = m_iterations;
  const std::vector<double> z(m_z.begin(), m_z.end()), d(m_d.begin(), m_d.end());
  for (int c = 0; c < m_cols; ++c)
    m_c[c] = m_artificial[c] ? 1.0 : 0.0;
  m_freshCriteria = false;
  verdictCriteria();
  const LoopEnd run = iterate();
  const bool ended = run == LoopEnd::IterationLimit
                     || (hasPositiveArtificial() && confirmedInfeasible());
  m_keepOnChange = false;
  if (ended && m_tableauKept) {
    m_a.swap(m_keptA);
    m_b.swap(m_keptB);
    std::copy(m_keptStoredOf.begin(), m_keptStoredOf.end(), m_storedOf.begin());
    std::copy(m_keptStoredColumns.begin(), m_keptStoredColumns.end(), m_storedColumns.begin());
    std::copy(m_keptStoredBarred.begin(), m_keptStoredBarred.end(), m_storedBarred.begin());
    m_pivotsSinceRefactor = pivotsSinceRefactor;
  }
  Tableau().swap(m_keptA);
  std::vector<double>().swap(m_keptB);
  if (ended) {
    m_columnIndex = -1;
    m_normsValid = false;
    m_basis = basis;
    std::copy(rowOf.begin(), rowOf.end(), m_rowOf.begin());
    refreshPenalties();
    std::copy(m_cost0.begin(), m_cost0.end(), m_c.begin());
    if (m_iterations == pivotsBefore && !m_tableauKept) {
      std::copy(z.begin(), z.end(), m_z.begin());
      std::copy(d.begin(), d.end(), m_d.begin());
      for (int r = 0; r < m_rows; ++r)
        m_cb[r] = m_c[m_basis[r]];
    } else {
      computeCriterion();
    }
    return run == LoopEnd::IterationLimit ? Status::IterationLimit : Status::Infeasible;
  }
  std::copy(m_cost0.begin(), m_cost0.end(), m_c.begin());
  for (int r = 0; r < m_rows; ++r)
    m_cb[r] = m_c[m_basis[r]];
  return std::nullopt;
}

// The artificials taken out of the basis (see driveOutZeroArtificials())
// and barred from entering it again, the criteria computed for the costs
// as they then stand.
void SimplexSolver::barArtificials()
{
  driveOutZeroArtificials();
  for (int c = 0; c < m_cols; ++c)
    m_barred[c] = m_artificial[c];
  // A stored column is barred when every column it holds is.
  std::fill(m_storedBarred.begin(), m_storedBarred.end(), 1);
  for (int c = 0; c < m_cols; ++c)
    if (!m_barred[c])
      m_storedBarred[m_storedOf[c]] = 0;
  m_someStoredBarred = std::find(m_storedBarred.begin(), m_storedBarred.end(), 1) != m_storedBarred.end();
  refreshPenalties();
  computeCriterion();
}

SimplexSolver::LoopEnd SimplexSolver::iterate(bool mayEndFeasible, bool perturbAtOnce)
{
  const int stallLimit = m_stallLimit >= 0 ? m_stallLimit : DefaultStallLimit;
  // Bland's rule for a run of degenerate pivots only, when tests ask for it
  // from the first one on.
  const bool blandOnStall = m_stallLimit == 0;
  // Pivots without the cost falling that count as a stall as well: round-off
  // can make pivots that should be degenerate move by a hair, in a cycle.
  const int window = std::max(stallLimit, progressWindow(m_rows));
  int degenerateRun = 0;
  bool bland = false;
  bool lastResort = false;
  // Stall handling has begun, in this run or an earlier one of this solve
  // (whose round-off this run inherits).
  bool stalled = m_stalls > 0 && !m_stallBasis.empty();
  int sinceRefresh = 0;
  int sinceRefactor = 0;
  int sinceProgress = 0;
  int rounds = 0;
  double best = progressCost();
  const bool wait = m_stride >= m_waitFrom;

  // Back onto the unperturbed problem, on fresh data, and feasible again
  // (the fresh data may also show round-off the updates had hidden).
  // When that cannot be done, the last resort starts from the feasible basis
  // the first stall was met at.
  auto leavePerturbation = [&] {
    if (settle())
      return;
    restoreBasis(m_stallBasis.empty() ? m_goodBasis : m_stallBasis);
    lastResort = true;
  };
  auto onStall = [&]() -> bool {
    flushPending();
    if (!m_stallTools) {
      // The first stall of the solve: the steepest edge from here on. Only
      // should that stall as well does the rest come in.
      m_stallTools = true;
      m_pivotsBeforeStall = m_iterations;
      m_steepest = true;
      m_normsValid = false;
      // Stalled at a feasible point under the Big-M costs: the corner is
      // left under the true costs, perturbed at once (see solve()). The
      // steepest edge under the Big-M costs mostly met a second stall
      // there after a run of degenerate pivots (of 2000 feasible 85 x 45
      // problems, 387626 pivots in all against 400710, of 2000 85 x 60 ones
      // 478314 against 492421).
      if (mayEndFeasible && !hasPositiveArtificial())
        return true;
      degenerateRun = 0;
      sinceProgress = 0;
      best = progressCost();
      return false;
    }
    if (!stalled) {
      stalled = true;
      m_stallBasis = m_basis;
    }
    ++rounds;
    // A tableau computed afresh a few pivots ago needs no second one.
    if (rounds > 3 || (m_pivotsSinceRefactor >= FreshPivots && !refactor())) {
      if (m_perturbed)
        leavePerturbation();
      lastResort = true;
    } else if (mayEndFeasible && !m_perturbed && !hasPositiveArtificial()) {
      // Stalled at a feasible point under the Big-M costs: the artificials
      // only weigh on the pivots from here on. The caller takes them out.
      return true;
    } else {
      perturb();
      m_steepest = true;
    }
    degenerateRun = 0;
    sinceProgress = 0;
    sinceRefactor = 0;
    sinceRefresh = 0;
    best = progressCost();
    return false;
  };

  if (perturbAtOnce)
    onStall();
  // Every caller computes the criteria just before: until the first pivot
  // they need no second computation before a verdict (phase one mostly
  // ends so, without a pivot).
  const int startedAt = m_iterations;
  for (;;) {
    if (m_iterations >= m_iterationLimit) {
      flushPending();
      if (m_perturbed && m_someStoredBarred)
        refactor();  // the last state on fresh data
      return LoopEnd::IterationLimit;
    }
    // The criterion row is carried through the pivots; recompute it now and
    // then, and always before taking a stop for an optimum.
    if (++sinceRefresh >= 64) {
      flushPending();
      computeCriterion();
      sinceRefresh = 0;
    }
    // After a stall the run may be long: keep round-off from building up
    // (see RefactorEvery).
    if (stalled && ++sinceRefactor >= RefactorEvery) {
      flushPending();
      refactor();
      sinceRefactor = 0;
      sinceRefresh = 0;
    }
    const bool useBland = bland || lastResort;
    // The edge lengths computed afresh read the whole tableau.
    if (m_steepest && !m_normsValid)
      flushPending();
    int e = chooseEntering(useBland);
    int r = -1;
    if (e >= 0)
      r = ratioTest(e, useBland);
    if (e < 0 || r < 0) {
      flushPending();
      if (e < 0 && m_iterations != startedAt) {
        computeCriterion();
        sinceRefresh = 0;
        e = chooseEntering(useBland);
        if (e >= 0)
          r = ratioTest(e, useBland);
      }
      // Once a stall has been met, the pivots since may have drifted from
      // the problem (steepest-edge pivots take small pivot entries, and the
      // ratio test passes over entries below the tolerance, which can leave
      // a basic variable below zero): the verdict is taken on levels and
      // criteria computed afresh (see settle()), with dual pivots for what
      // falls below zero. A solve that never stalled keeps the tableau it
      // has, unless it too has a basic variable below zero: a ration that
      // breaks a limit is no optimum, however few pivots led there.
      // Levels and criteria computed afresh since the last pivot, off the
      // perturbation, are already what that would make again (phase one
      // starts where the Big-M run ended).
      const bool fresh =
          !m_perturbed && (m_pivotsSinceRefactor == 0 || m_pivotsSinceRefactor == m_freshPivots);
      if ((e < 0 || r < 0)
          && (anyBelowZero() || (!fresh && (stalled || (m_stallTools && m_pivotsSinceRefactor > 0))))) {
        // A verdict is near: take it on the problem as loaded.
        leavePerturbation();
        sinceRefactor = 0;
        sinceRefresh = 0;
        e = chooseEntering(lastResort);
        r = e >= 0 ? ratioTest(e, lastResort) : -1;
        degenerateRun = 0;
        sinceProgress = 0;
        best = progressCost();
      }
      if (e == -1 && !lastResort) {
        e = longEdge();
        r = e >= 0 ? ratioTest(e, false) : -1;
        if (e < 0 || r < 0)
          e = -1;
      }
      if (e == -1)
        return LoopEnd::Optimal;
      if (e < 0 || r < 0)
        return LoopEnd::Unbounded;
    }
    const bool degenerate = std::max(m_b[r], 0.0) / current(r, e) < Tol;
    // The next pivot's choice reads the tableau only where current(),
    // gatherColumn() and the tie-break's copies see the waiting update;
    // anything else flushes it first.
    pivot(r, e, wait && !useBland);
    ++m_iterations;
    if (bland || lastResort)
      ++m_blandPivots;
    if (lastResort)
      continue;
    // Whether a pivot was degenerate, and whether it lowered the cost,
    // follow the data: the counts are kept by selects, and only a stall
    // branches.
    degenerateRun = degenerate ? degenerateRun + 1 : 0;
    bland = bland & degenerate;
    if (degenerateRun > stallLimit) {
      if (blandOnStall)
        bland = true;
      else if (onStall())
        return LoopEnd::Feasible;
    }
    if (blandOnStall)
      continue;
    const double now = progressCost();
    const bool progressed = now < best - 1e-9 * std::max(1.0, std::fabs(best));
    best = progressed ? now : best;
    sinceProgress = progressed ? 0 : sinceProgress + 1;
    if (sinceProgress > window && onStall())
      return LoopEnd::Feasible;
  }
}

// -1: no column improves (optimal); -2: the improving columns all lack a
// positive entry (an unbounded direction).
int SimplexSolver::chooseEntering(bool bland) const
{
  // The column is copied out once here, as a waiting update leaves it, its
  // rows at or above the tolerance counted as it is: the ratio test reads
  // the chosen one again.
  auto hasPositiveEntry = [this](int c) {
    gatherColumn(c);
    return m_qualifying > 0;
  };
  // Basic and barred columns carry a huge negative penalty, so the scans
  // below need no branch per column to pass them over.
  const double *d = m_d.data();
  const double *penalty = m_penalty.data();

  bool anyCandidate = false;
  if (bland) {
    for (int c = 0; c < m_cols; ++c) {
      if (d[c] + penalty[c] < Tol)
        continue;
      anyCandidate = true;
      if (hasPositiveEntry(c))
        return c;
    }
    return anyCandidate ? -2 : -1;
  }

  if (m_steepest) {
    // The criterion per unit length of the column's edge: at a degenerate
    // corner the steepest edge leaves it in far fewer pivots than the
    // largest criterion. The lengths are computed exactly here when this
    // pricing starts and after the tableau was computed afresh, and kept
    // up by the pivots in between (see pivot()).
    std::vector<double> &norms = m_norms;
    if (!m_normsValid) {
      const Array<double> &sums = m_zStored;
      std::fill(sums.begin(), sums.end(), 1.0);
      for (int r = 0; r < m_rows; ++r)
        m_kernels->addSquares(sums.data(), &m_a[std::size_t(r) * m_stride], m_stored);
      norms.resize(std::size_t(m_cols));
      for (int c = 0; c < m_cols; ++c)
        norms[c] = sums[m_storedOf[c]];
      m_normsValid = true;
    }
    // The best score, the first of equal ones, among the columns with a
    // positive entry: the best of all, unless it has none, and then the
    // next best; a column is gone through for a positive entry only when it
    // would be chosen. Only the improving columns are scored, the
    // divisions with them.
    std::vector<int> &listed = m_improving;
    listed.resize(std::size_t(m_cols));
    const int count = m_kernels->improvingColumns(listed.data(), d, penalty, m_cols);
    if (count == 0)
      return -1;
    std::vector<double> &scores = m_quotients;
    scores.resize(std::size_t(count));
    m_kernels->edgeScores(scores.data(), listed.data(), count, d, penalty, norms.data());
    const double *score = scores.data();
    // Mostly the best column has a positive entry: the first of the largest
    // score.
    int first = 0;
    for (int k = 1; k < count; ++k)
      first = score[k] > score[first] ? k : first;
    if (score[first] <= 0.0)
      return -2;  // improving columns, but none scores above zero
    if (hasPositiveEntry(listed[first]))
      return listed[first];
    std::vector<int> &passed = m_scratch;
    passed.assign(1, first);
    for (;;) {
      int best = -1;
      double bestScore = 0.0;
      for (int k = 0; k < count; ++k)
        if (score[k] > bestScore && std::find(passed.begin(), passed.end(), k) == passed.end()) {
          best = k;
          bestScore = score[k];
        }
      if (best < 0)
        return -2;
      if (hasPositiveEntry(listed[best]))
        return listed[best];
      passed.push_back(best);
    }
  }

  // Largest criterion first; the first of equal ones. A column without a
  // positive entry is passed over for the next largest.
  std::vector<int> &skipped = m_scratch;
  skipped.clear();
  // Mostly the largest criterion stands clear of every other one, by far
  // more than the tolerance: the scan below would take that column
  // whatever it took before it (it comes to it with a best below it by more
  // than the tolerance) and keep it against all that come after. That is
  // found over all the columns at once, with the same additions; only
  // near-ties need the scan.
  const int blocksEnd = m_cols / SimplexKernels::CriterionBlock * SimplexKernels::CriterionBlock;
  std::vector<double> &lanes = m_criterionLanes;
  lanes.resize(std::size_t(blocksEnd / 2));
  const double largest = m_kernels->largestCriterion(d, penalty, m_cols, lanes.data());
  if (!(largest >= Tol))
    return -1;
  const double clear = largest - (4 * Tol + 1e-15 * std::fabs(largest));
  auto reaches = [&](int c) { return d[c] + penalty[c] >= clear; };
  int lane = 0;
  const int reachingLanes = m_kernels->lanesReaching(lanes.data(), blocksEnd / 2, clear, lane);
  int reaching = reachingLanes;
  for (int c = blocksEnd; c < m_cols; ++c)
    reaching += reaches(c) ? 1 : 0;
  if (reaching == 1) {
    // The one lane holds the larger of two columns four apart: the first
    // column that reaches is the one, unless the other reaches as well.
    // Lane t of a block's four holds its columns t and t + 4; both are
    // tested, and the column taken by a select, where which one it is
    // follows no pattern a branch predictor could learn.
    int c = blocksEnd;
    bool alone = true;
    if (reachingLanes == 1) {
      const int first = lane / 4 * SimplexKernels::CriterionBlock + lane % 4;
      const bool low = reaches(first), high = reaches(first + SimplexKernels::CriterionBlock / 2);
      c = low ? first : first + SimplexKernels::CriterionBlock / 2;
      alone = !(low & high);
    } else {
      while (!reaches(c))
        ++c;
    }
    if (alone) {
      if (hasPositiveEntry(c))
        return c;
      skipped.push_back(c);
    }
  }
  for (;;) {
    int best = -1;
    double bestValue = Tol;
    auto consider = [&](int c) {
      const double v = d[c] + penalty[c];
      if (v >= bestValue && (best < 0 || v - bestValue >= Tol)) {
        if (!skipped.empty() && std::find(skipped.begin(), skipped.end(), c) != skipped.end())
          return;
        best = c;
        bestValue = v;
      }
    };
    // Most columns are basic, barred or not improving: a block of them in
    // which none reaches the best so far is passed over with one test.
    const int blocksEnd = m_cols / SimplexKernels::CriterionBlock * SimplexKernels::CriterionBlock;
    for (int c = 0; (c = m_kernels->nextBlockReaching(d, penalty, c, blocksEnd, bestValue)) < blocksEnd;
         c += SimplexKernels::CriterionBlock)
      for (int k = c; k < c + SimplexKernels::CriterionBlock; ++k)
        consider(k);
    for (int c = blocksEnd; c < m_cols; ++c)
      consider(c);
    if (best < 0)
      return skipped.empty() ? -1 : -2;
    if (hasPositiveEntry(best))
      return best;
    skipped.push_back(best);
  }
}

// Every criterion is within the tolerance of zero, but a column whose
// criterion is above zero may still lead a long way downhill: the
// tolerance is one for all columns, whatever their scale. The column of
// the largest fall, when that fall is more than a trifle of the cost; -1
// when none is.
int SimplexSolver::longEdge() const
{
  const double trifle = 1e-9 * std::max(1.0, std::fabs(objective()));
  int chosen = -1;
  double largest = trifle;
  for (int c = 0; c < m_cols; ++c) {
    const double d = m_d[c] + m_penalty[c];
    if (d <= 0.0)
      continue;
    const int r = ratioTest(c, false);
    if (r < 0)
      continue;
    const double fall = d * std::max(m_b[r], 0.0) / at(r, c);
    if (fall > largest) {
      largest = fall;
      chosen = c;
    }
  }
  return chosen;
}

int SimplexSolver::ratioTest(int e, bool bland) const
{
  // The qualifying rows are counted as the column is gathered; the
  // quotients are then taken for all rows at once, and the ties found among
  // them.
  std::vector<double> &quotients = m_quotients;
  quotients.resize(std::size_t(m_rows));
  gatherColumn(e);
  const double *column = m_column.data();
  if (m_qualifying <= 1)
    return m_qualifying == 1 ? m_firstQualifying : -1;
  const double *q = quotients.data();
  int alone = -1;
  const double least = m_kernels->rowQuotients(quotients.data(), m_b.data(), column, m_rows, alone);
  if (m_perturbed && !bland) {
    // Perturbed, no quotient ties, but the least one may come with a tiny
    // pivot entry, which the next pivots then pay for. Of the rows whose
    // quotient lets no level fall below zero by more than PerturbedSlack
    // the one of the largest entry leaves (the first of equal ones), as in
    // Harris's ratio test: the perturbation is taken off and what falls
    // below zero mended before any verdict (see iterate()). Of 2000
    // degenerate 85 x 45 problems, 113697 pivots after the first stall
    // against 118287 with the least quotient, of 2000 85 x 60 ones 127855
    // against 137531, of 2000 infeasible 85 x 45 ones 100838 against 104030.
    const double bound = m_kernels->leastQuotientWithSlack(m_b.data(), column, m_rows, PerturbedSlack);
    int chosen = -1;
    double largest = 0.0;
    for (int r = 0; r < m_rows; ++r) {
      const bool better = q[r] <= bound && column[r] > largest;
      chosen = better ? r : chosen;
      largest = better ? column[r] : largest;
    }
    return chosen;
  }
  // Mostly one row's quotient is below every other's by the tolerance or
  // more: the scan below would take that row whatever came before it, keep
  // it against all that come after, and find no row tied with it. That is
  // checked as the quotients are taken, with the same comparisons; only
  // near-ties need the scan.
  if (alone >= 0)
    return alone;
  std::vector<int> &tied = m_scratch;
  tied.resize(std::size_t(m_rows));
  int best;
  // At a degenerate corner the rows near the least quotient mostly tie with
  // it all but exactly (a quarter of the tolerance), and every other row is
  // clear of them by more than twice the tolerance. The scan below then
  // takes the first of them, whatever it took before (it comes to it with
  // a best above it by more than the tolerance), and keeps it against all
  // that come after; the rows tied with it are those near ones. That too
  // is found over all rows at once, with the same comparisons.
  const double tight = least + Tol / 4;
  const double clear = least + (3 * Tol + 1e-15 * std::fabs(least));
  int near = 0;
  if (m_kernels->rowsBelow(q, m_rows, tight, clear, near) == near) {
    int count = 0;
    for (int r = 0; r < m_rows; ++r) {
      tied[count] = r;
      count += q[r] <= tight ? 1 : 0;
    }
    tied.resize(std::size_t(count));
    best = tied.front();
  } else {
    // The first smallest quotient, a smaller one taken only when it is
    // smaller by the tolerance or more. The rows the column does not
    // qualify have an infinite quotient, which is never smaller than
    // another by the tolerance nor within it, so all rows are gone
    // through, as they lie.
    best = m_firstQualifying;
    double bestQ = q[best];
    for (int r = best; (r = m_kernels->nextRowBelow(q, r + 1, m_rows, bestQ)) < m_rows;) {
      best = r;
      bestQ = q[r];
    }
    tied.resize(std::size_t(m_kernels->rowsTiedWith(tied.data(), q, m_rows, bestQ)));
  }
  if (tied.size() <= 1)
    return best;

  if (bland) {
    int chosen = tied.front();
    for (int r : tied)
      if (m_basis[r] < m_basis[chosen])
        chosen = r;
    return chosen;
  }

  // Compare the tied rows divided by their pivot entries, the added columns
  // (surplus, then basic) first, then the feed columns. While perturbed, and
  // some stored column holds barred columns alone, barred columns are passed
  // over: they cannot enter, and the degenerate solves were tuned so.
  const bool passBarred = m_perturbed && m_someStoredBarred;
  // The tied rows' entries are read a column at a time, times the
  // column's sign, as a waiting pivot's update leaves them (see
  // SimplexKernels::tiedEntries): the tie is mostly decided within some
  // twenty columns, where copies of the tied rows with the update made went
  // through every line of them.
  const int tiedCount = int(tied.size());
  const PendingUpdate u = pendingUpdate();
  std::vector<double> &entries = m_tiedEntries;
  entries.resize(2 * tied.size());
  double *piv = entries.data();
  double *v = piv + tiedCount;
  auto tiedColumn = [&](int c, double *out) {
    m_kernels->tiedEntries(out, m_a.data(), tied.data(), tiedCount, m_stride, m_storedOf[c], m_sign[c], u);
  };
  // Each tied row's pivot entry, read once for all the columns compared.
  tiedColumn(e, piv);
  // A column whose stored column is basic holds 0 in every row but its
  // basic one (see arrangeStored()), exactly: where that row is not among
  // the tied ones, the tied rows' entries in it are all 0 and it is passed
  // over unread. Most of the added columns gone through here are so.
  std::vector<std::uint8_t> &isTied = m_tiedRow;
  isTied.assign(std::size_t(m_rows), 0);
  for (const int r : tied)
    isTied[r] = 1;
  const int basicFrom = m_stored - m_rows;
  auto zeroInTied = [&](int c) {
    if (m_storedOf[c] < basicFrom)
      return false;
    const int t = m_twin[c];
    const int row = m_rowOf[c] >= 0 ? m_rowOf[c] : m_rowOf[t];
    return !isTied[row];
  };
  auto decide = [&](int c) -> int {
    if (passBarred && m_barred[c])
      return -1;
    if (zeroInTied(c))
      return -1;
    tiedColumn(c, v);
    // A column all the tied rows hold zero in divides out to zeros, which
    // never differ: it is passed over without its divisions, as most of the
    // columns gone through here are (the basic ones among them).
    bool nonZero = false;
    for (int k = 0; k < tiedCount; ++k)
      nonZero |= v[k] != 0.0;
    if (!nonZero)
      return -1;
    const double first = v[0] / piv[0];
    bool differs = false;
    for (int k = 1; k < tiedCount && !differs; ++k)
      differs = std::fabs(v[k] / piv[k] - first) >= Tol;
    if (!differs)
      return -1;
    int chosen = tied.front();
    double low = first;
    for (int k = 1; k < tiedCount; ++k) {
      const double q = v[k] / piv[k];
      if (low - q >= Tol) {
        chosen = tied[k];
        low = q;
      }
    }
    return chosen;
  };
  for (int c = m_tieFrom; c < m_cols; ++c)
    if (const int r = decide(c); r >= 0)
      return r;
  for (int c = 0; c < m_tieFrom; ++c)
    if (const int r = decide(c); r >= 0)
      return r;
  return best;
}

void SimplexSolver::driveOutZeroArtificials()
{
  // The caller computes the criteria afresh right after: with them all 0,
  // the pivots here leave them as they are instead of carrying them along.
  std::fill(m_d.begin(), m_d.end(), 0.0);
  for (int r = 0; r < m_rows; ++r) {
    const int art = m_basis[r];
    if (!m_artificial[art])
      continue;
    // After a stall, an artificial that is the negation of its row's
    // surplus gives way to that surplus: the same corner, the basis with one
    // column negated, so the pivot changes the pivot row alone, where any
    // other column's would go through the whole tableau (on the degenerate
    // problems some forty pivots of a solve's two hundred). A solve that
    // never stalled keeps its largest-entry choice, the path it always took.
    if (const int twin = m_twin[art]; m_stallTools && twin >= 0 && !m_artificial[twin] && m_rowOf[twin] < 0) {
      m_b[r] = 0.0;
      pivotOnTwin(r, twin);
      continue;
    }
    int best = -1;
    double bestAbs = 0.0;
    for (int c = 0; c < m_cols; ++c) {
      if (m_artificial[c] || m_rowOf[c] >= 0)
        continue;
      const double v = std::fabs(at(r, c));
      if (v >= Tol && v > bestAbs) {
        best = c;
        bestAbs = v;
      }
    }
    m_b[r] = 0.0;  // within the feasibility tolerance: this is its level
    if (best >= 0) {
      pivot(r, best);
    } else {
      // No column reaches this row: the artificial stays at zero for good,
      // and its cost must not pass into the row's dual.
      m_c[art] = 0.0;
      m_cb[r] = 0.0;
      m_freshCriteria = false;
    }
  }
}

// Phase one has ended with an artificial above zero: recompute its level on
// fresh data and compare it with the scale of the row it belongs to. When
// the fresh data shows no such artificial, the updated tableau had drifted.
bool SimplexSolver::confirmedInfeasible()
{
  auto infeasible = [this](const std::vector<double> &levels) {
    for (int r = 0; r < m_rows; ++r) {
      const int col = m_basis[r];
      if (m_artificial[col] && levels[r] > Tol * rowScale(m_homeRow[col]))
        return true;
    }
    return false;
  };
  // Levels computed afresh since the last pivot, off the perturbation (the
  // Big-M run mostly ends so after a stall, and phase one without a pivot),
  // are what a second computation would give.
  const bool fresh = !m_perturbed && m_pivotsSinceRefactor == m_freshPivots;
  if (m_pivotsSinceRefactor > 0 && !fresh) {
    // Mostly the end is confirmed, and the caller then goes back to the
    // state before phase one: the levels alone tell, at a fraction of a
    // whole tableau. Only a solve that goes on needs the tableau.
    std::vector<double> levels;
    if (!freshLevels(levels) || infeasible(levels))
      return true;
    if (!refactor())
      return true;
  }
  return infeasible(m_b);
}

void SimplexSolver::computeCriterion()
{
  m_freshCriteria = false;
  for (int r = 0; r < m_rows; ++r)
    m_cb[r] = m_c[m_basis[r]];
  const Array<double> &z = m_zStored;
  std::fill(z.begin(), z.end(), 0.0);
  for (int r = 0; r < m_rows; ++r) {
    const double cb = m_cb[r];
    if (cb == 0.0)
      continue;
    m_kernels->addScaled(z.data(), &m_a[std::size_t(r) * m_stride], cb, m_stored);
  }
  for (int c = 0; c < m_cols; ++c) {
    m_z[c] = m_sign[c] * z[m_storedOf[c]];
    m_d[c] = m_z[c] - m_c[c];
  }
}

// The cost summed in eight interleaved parts: the sum in row order waits on
// each addition in turn, once a pivot. The stall rule asks whether a pivot
// lowered the cost by 1e-9 of it, far more than the order of the additions
// can change (some 1e-14 of it: no cost is below zero, and a level at most
// by a hair, so the products hardly cancel).
double SimplexSolver::progressCost() const
{
  const double *cb = m_cb.data(), *b = m_b.data();
  double part[8] = {};
  int r = 0;
  for (; r + 8 <= m_rows; r += 8)
    for (int t = 0; t < 8; ++t)
      part[t] += cb[r + t] * b[r + t];
  for (int t = 0; r < m_rows; ++r, ++t)
    part[t] += cb[r] * b[r];
  return ((part[0] + part[1]) + (part[2] + part[3])) + ((part[4] + part[5]) + (part[6] + part[7]));
}

void SimplexSolver::refreshPenalties()
{
  std::fill(m_penalty.begin(), m_penalty.end(), 0.0);
  for (int c = 0; c < m_cols; ++c)
    if (m_barred[c] || m_rowOf[c] >= 0)
      m_penalty[c] = -Excluded;
}

bool SimplexSolver::artificialPositive(int row) const
{
  const int col = m_basis[row];
  if (!m_artificial[col])
    return false;
  const int home = m_homeRow[col];
  const double scale = home < 0 ? 1.0 : std::max(1.0, std::fabs(m_b0[home]));
  return m_b[row] > Tol * scale;
}

bool SimplexSolver::anyBelowZero() const
{
  for (int r = 0; r < m_rows; ++r)
    if (m_b[r] < -Tol)
      return true;
  return false;
}

bool SimplexSolver::hasPositiveArtificial() const
{
  for (int r = 0; r < m_rows; ++r)
    if (artificialPositive(r))
      return true;
  return false;
}

double SimplexSolver::value(int col) const
{
  const int r = m_rowOf[col];
  return r < 0 ? 0.0 : m_b[r];
}

double SimplexSolver::objective() const
{
  double sum = 0.0;
  for (int r = 0; r < m_rows; ++r)
    sum += m_cb[r] * m_b[r];
  return sum;
}

} // namespace vz
