#pragma once
// Primal simplex on a dense tableau, minimising the cost row, started from a
// basis of artificial and slack columns with Big-M costs on the artificials.
//
// Pivot rules: the column with the largest positive criterion z_j - c_j enters
// (the lowest-numbered one among equal ones; a column without a positive entry
// is passed over); the leaving row is the first smallest quotient, ties broken
// by comparing the scaled tied rows column by column, the added columns first.
// Values closer than Tolerance compare equal. When no criterion is above the
// tolerance, a column whose criterion is still above zero enters all the
// same if the fall of the cost along its edge is more than a trifle (1e-9)
// of the cost: the tolerance is one for all columns, whatever their scale,
// and a criterion of 5e-8 on a long edge can leave the cost a tenth of a
// percent above the optimum.
//
// What keeps it sound on any input:
//  - artificial columns are known by their index, never by their cost;
//  - a stall (a run of degenerate pivots, or a long run without the cost
//    falling) brings in the tools for degenerate corners, and nothing before
//    it does: until the first stall every pivot is chosen by the rules above
//    alone, so a solve that never stalls takes the same path, to the same
//    numbers, whatever those tools become. From the first stall on, the
//    entering column is the steepest edge (its lengths computed exactly now
//    and then, and kept up by the devex rule in between), which leaves a
//    degenerate corner in a few pivots where the largest criterion wanders
//    along it for hundreds, and every verdict is taken on levels and
//    criteria computed afresh from the loaded data (from the basic columns
//    alone, or with the whole tableau where rows below zero need dual
//    pivots). A stall met at a feasible point under the Big-M costs, the
//    first one as well, ends the Big-M run there (the true costs then
//    start perturbed); a further stall otherwise is met by a small bounded
//    perturbation of the right-hand sides, under which no pivot is
//    degenerate; from then on the tableau is recomputed every so many
//    pivots, and before any verdict the perturbation is taken off on
//    freshly computed data and the few rows it leaves below zero are
//    mended by dual pivots. A solve that
//    never stalled is mended the same way, and only then, when it ends with
//    a basic variable below zero. Bland's rule is the last resort, should
//    that fail; an iteration limit ends the run in any case;
//  - an optimum that still holds an artificial at a positive level is checked
//    by a phase one (sum of the artificials); when that finds a feasible point
//    the solve goes on from it with the artificials barred, so a Big-M that
//    is too small never turns a feasible problem into an infeasible one. An
//    infeasible end of phase one is confirmed on levels computed afresh,
//    each artificial measured against the scale of its own row;
//  - an artificial left basic at level zero is driven out by a degenerate
//    pivot on its own row; one that no column can replace (a row nothing can
//    move) gets cost 0, so the row's dual is a true price, never the Big-M.
//
// The solver is independent of the ration problem, so that benchmarks and the
// tests drive it directly.
//
// Its code, by what it does:
//  - simplexsolver.cpp: the pivot rules, the loop, the stalls and the
//    verdicts;
//  - simplexpivot.cpp: the pivot, and the update of the other rows that
//    waits for the next pivot;
//  - simplexrefactor.cpp: the tableau, the levels and the criteria computed
//    afresh from the loaded data, the perturbation and taking it off;
//  - simplexload.cpp: the load, and the tableau's layout in stored columns;
//  - simplexkernels.h: the vector kernels all of them call, one table per
//    instruction-set path.
#include "simplexarrays.h"
#include "simplexkernels.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vz {

class SimplexSolver : private SimplexArrays {
public:
  static constexpr double Tolerance = 1e-7;
  // Degenerate pivots in a row taken for a stall, unless set otherwise. On
  // the problems that stall at all, a short limit costs far fewer pivots
  // than a long one: the run only grows once the corner is badly degenerate.
  // The longer max(50, rows) would spare few ordinary problems a stall (3 of
  // the 360 random ones in the tests have a run between the two) and cost
  // the degenerate ones about a third more pivots.
  static constexpr int DefaultStallLimit = 10;
  // How far below zero a level may fall by a pivot taken while the
  // right-hand sides are perturbed (see ratioTest()).
  static constexpr double PerturbedSlack = 3 * Tolerance;

  enum class Status {
    NotSolved,
    Optimal,         // no artificial at a positive level
    Infeasible,      // confirmed by phase one; the Big-M end state is kept
    Unbounded,       // an improving column without a positive entry stopped it
    IterationLimit,  // safety net; the state is the last basis reached
  };

  // Takes a tableau of `rows` x `cols` entries (row-major), the right-hand
  // sides (>= 0), the column costs, the initial basis (one column per row,
  // each a unit column in its row) and which columns are artificial.
  // `addedColumnsFrom` is the first column that the tie-break examines first
  // (the columns after the feed columns). Returns false, and keeps nothing,
  // when the sizes do not agree or a basis entry is out of range.
  bool load(int rows, int cols, std::vector<double> entries, std::vector<double> rhs,
            std::vector<double> costs, std::vector<int> basis, std::vector<std::uint8_t> artificial,
            int addedColumnsFrom);

  // A column of a single non-zero entry: its row and its value.
  struct SingleEntry {
    int row;
    double value;
  };
  // The same, the tableau given without a table of rows x cols: its first
  // `denseCols` columns row by row (row i's entries at denseRows[i]), then
  // one column for each of `singles`. A ration problem's added columns are
  // all such columns, and most of its table: written out whole, the table
  // of a large problem was most of the cost of its load, written, read
  // through for those columns and copied. Returns false, and keeps
  // nothing, also when a single entry is 0 or in no row.
  bool load(int rows, int denseCols, const double *const *denseRows, std::span<const SingleEntry> singles,
            std::vector<double> rhs, std::vector<double> costs, std::vector<int> basis,
            std::vector<std::uint8_t> artificial, int addedColumnsFrom);

  // Degenerate pivots in a row taken for a stall; a negative value (the
  // default) means DefaultStallLimit. Tests set 0 to run on the last resort,
  // Bland's rule, from the first degenerate pivot on.
  void setStallLimit(int pivots) { m_stallLimit = pivots; }

  // Solves the loaded tableau; never fails (see Status).
  Status solve();

  int rows() const { return m_rows; }
  int cols() const { return m_cols; }
  Status status() const { return m_status; }
  bool found() const { return m_status == Status::Optimal; }

  // After solve(): the final state.
  int basicColumn(int row) const { return m_basis[row]; }
  double rhs(int row) const { return m_b[row]; }
  double basicCost(int row) const { return m_cb[row]; }
  int rowOfColumn(int col) const { return m_rowOf[col]; }  // -1 when not basic
  double entry(int row, int col) const { return at(row, col); }
  double z(int col) const { return m_z[col]; }
  double criterion(int col) const { return m_d[col]; }  // z_j - c_j
  double value(int col) const;                           // 0 when not basic
  double objective() const;                              // sum of c_B * b

  // Statistics of the last solve, for tests and benchmarks.
  int iterations() const { return m_iterations; }
  int blandPivots() const { return m_blandPivots; }
  bool ranPhaseOne() const { return m_ranPhaseOne; }
  int stalls() const { return m_stalls; }                // perturbations made
  int refactorisations() const { return m_refactorisations; }
  // Pivots before the first stall, all of them when the solve never
  // stalled: the part of the path the ordinary pivot rule makes alone.
  int pivotsBeforeStall() const { return m_pivotsBeforeStall < 0 ? m_iterations : m_pivotsBeforeStall; }
  // A hash of every pivot made (its row, entering and leaving column), in
  // order: two solves with the same value took the same path.
  std::uint64_t pivotPathHash() const { return m_pathHash; }

  // Whether an artificial column is basic above the feasibility tolerance
  // of its own row.
  bool hasPositiveArtificial() const;

private:
  // Feasible: a stall under the Big-M costs met with no artificial above
  // zero, which the run ends on only when asked to.
  enum class LoopEnd { Optimal, Unbounded, IterationLimit, Feasible };

  // The tableau keeps one stored column for each pair of columns that are
  // the negation of each other (a surplus and the artificial of its row):
  // every pivot changes both alike, so one of them is enough, and on
  // problems with many lower limits a pivot works through about a quarter
  // less of the tableau. at() reads a column by its own number.
  using Tableau = std::vector<double, CacheLineAllocator<double>>;
  double at(int r, int c) const { return m_sign[c] * m_a[std::size_t(r) * m_stride + m_storedOf[c]]; }
  void setAt(int r, int c, double v) { m_a[std::size_t(r) * m_stride + m_storedOf[c]] = m_sign[c] * v; }

  // The rules, the loop and the verdicts (simplexsolver.cpp).
  void startSolve();
  std::optional<Status> phaseOne();
  void barArtificials();
  void computeCriterion();
  // The cost as the stall rule weighs a pivot's progress (see iterate()).
  double progressCost() const;
  LoopEnd iterate(bool mayEndFeasible = false, bool perturbAtOnce = false);
  int chooseEntering(bool bland) const;
  int ratioTest(int e, bool bland) const;
  int longEdge() const;
  void refreshPenalties();
  bool artificialPositive(int row) const;
  bool anyBelowZero() const;
  void driveOutZeroArtificials();
  bool confirmedInfeasible();

  // The pivot (simplexpivot.cpp).
  void gatherColumn(int c) const;  // into m_column
  // `mayWait`: the main loop chose this pivot, and its update of the other
  // rows may wait for the next pivot (see pivot()).
  void pivot(int r, int e, bool mayWait = false);
  void pivotOnTwin(int r, int e);
  // Divides a pivot row through (multiplies it by `inv`) and plans the
  // update of the other rows into m_planLines and m_planRuns (see
  // SimplexKernels::divideAndPlan()); the count of runs.
  int planUpdate(double *prow, double inv, int moved = -1);
  // What every pivot does beside its rows: its step in the path hash; the
  // criteria and (after a stall) the pricing weights followed by the pivot
  // row, divided through; the basis taking e in row r for `leaving`.
  void notePivot(int r, int e);
  void followPivotRow(const double *prow, int e, int leaving, double p, bool weights, double we);
  void enterBasis(int r, int e, int leaving);
  // at(), with a pivot whose row updates wait applied to the entry.
  double current(int r, int c) const;
  void flushPending();
  // The waiting pivot as the kernels take it.
  PendingUpdate pendingUpdate() const
  {
    return PendingUpdate{m_pendingRow,         m_pendingEntering,    m_pendingLeaving,  m_pendingPivotRow.data(),
                         m_pendingMult.data(), m_pendingRuns.data(), m_pendingRunCount, m_pendingLines.data()};
  }

  // Computed afresh from the loaded data; the perturbation and taking it
  // off (simplexrefactor.cpp; see the top of this file).
  double rowScale(int originalRow) const;
  bool refactor();
  bool eliminate(Tableau &a, int n, const std::vector<int> &columns,
                 const std::vector<double> &signs, std::vector<double> &b, std::vector<int> &rowFor,
                 bool singlesFirst);
  bool splitBasis(std::vector<int> &singleOf, std::vector<int> &others, std::vector<int> &rest) const;
  bool solveSquare(std::vector<double> &sys, int k, const std::vector<double> &scale, std::vector<double> &x) const;
  bool freshLevels(std::vector<double> &levels);
  bool freshCriteria();
  void verdictCriteria();
  void perturb();
  bool settle();
  bool dualRepair();
  std::vector<int> basicColumnsInOrder() const;
  void restoreBasis(const std::vector<int> &basis);
  void backToGoodBasis();
  void aboutToChangeTableau()
  {
    if (m_keepOnChange)
      keepTableau();
  }
  void keepTableau();

  // The load, and the tableau laid out in stored columns (simplexload.cpp).
  void surveyLoaded(const double *a, int rows, int n, int stride);
  // What both loads share, once the loaded tableau is in m_a0,
  // m_singleRow0 and m_singleValue0, and m_scale0 holds each row's largest
  // magnitude.
  void finishLoad(int rows, int cols, int dense, std::vector<double> rhs, std::vector<double> costs,
                  std::vector<int> basis, std::vector<std::uint8_t> artificial, int addedColumnsFrom);
  void mapTwins();
  void arrangeStored();
  void swapStored(int p, int q, int row);
  void fillLoaded();
  void fillStoredRows();

  // Basic and barred columns carry this as a negative penalty, so that
  // the scans for the entering column need no branch per column to pass
  // them over.
  static constexpr double Excluded = 1e300;

  const SimplexKernels *m_kernels = &simplexKernels();
  int m_rows = 0;
  int m_cols = 0;
  int m_tieFrom = 0;
  Tableau m_a;                    // rows x m_stride, the first m_stored of each row in use
  int m_stored = 0;               // stored columns
  int m_stride = 0;               // m_stored rounded up to whole cache lines
  bool m_someStoredBarred = false;  // some stored column holds barred columns alone
  // The tableau as loaded (see load()): its first m_dense0 columns row by
  // row in m_a0, the others of one entry each, held by m_singleRow0 and
  // m_singleValue0 alone.
  Tableau m_a0;
  int m_dense0 = 0;
  std::vector<int> m_stallBasis; // the feasible basis at the first stall, for the last resort
  bool m_perturbed = false;
  bool m_steepest = false;       // steepest-edge pricing
  bool m_stallTools = false;     // a stall has been met in this solve: the tools for it are in
  mutable bool m_normsValid = false;  // m_norms holds the weights of the current tableau
  mutable std::vector<double> m_norms;
  std::vector<double> m_spareRow; // scratch for refactor()
  std::vector<int> m_basis0;     // the basis as loaded
  std::vector<int> m_goodBasis;  // the last basis refactorised
  bool m_restoring = false;
  // Scratch, sized by the load: the runs of a pivot row's update, and its
  // lines that take part (see planUpdate()).
  std::vector<int> m_planRuns;
  std::vector<std::uint8_t> m_planLines;
  // A pivot made but for its update of the rows other than its own, which
  // the next pivot makes in the same pass as its own (see pivot()): its row
  // (-1 when there is none), the stored columns that enter and leave, its
  // row divided through as it stood before those swapped places, each row's
  // multiplier (0 for its own row), and the plan of the update.
  int m_pendingRow = -1;
  int m_pendingEntering = 0;
  int m_pendingLeaving = 0;
  Tableau m_pendingPivotRow;
  std::vector<double> m_pendingMult;
  std::vector<int> m_pendingRuns;
  std::vector<std::uint8_t> m_pendingLines;
  int m_pendingRunCount = 0;
  std::vector<int> m_unionRuns;  // scratch: the runs of the two pivots' update in one pass
  std::vector<int> m_activeRows;  // likewise: the rows it changes, then the others
  bool m_passBackwards = false;   // whether the last such pass went through the rows backwards
  // The width of a row (stored columns, padded) from which the row updates
  // of the ordinary pivots wait (see pivot()). What the shared pass saves
  // grows with the lines of a row; what the waiting costs (the gathered
  // column corrected, the levels in a pass of their own, the pivot row
  // copied) does not. Per problem, best of 150 rounds: each 40 x 20
  // degenerate one (rows of 72 to 96) took 3 to 25 per cent longer with it,
  // each 30 x 20 one (48 to 64) 15 to 40 per cent, each 85 x 45 one (128 to
  // 152) 2 to 10 per cent less. The tests set it to make every solve wait,
  // or none.
  static constexpr int DefaultWaitFrom = 128;
  int m_waitFrom = DefaultWaitFrom;
  int m_pivotsSinceRefactor = 0;
  // m_pivotsSinceRefactor when settle() last computed the levels and the
  // criteria afresh without the tableau; -1 when it has not since.
  int m_freshPivots = -1;
  // The criteria were computed so (see freshCriteria()) for the current
  // basis and costs, and nothing has changed them since.
  bool m_freshCriteria = false;
  std::vector<double> m_b;
  // The tableau as it stood before phase one, copied only when phase one
  // first changes it (see phaseOne()).
  bool m_keepOnChange = false;
  bool m_tableauKept = false;
  Tableau m_keptA;
  std::vector<double> m_keptB;
  std::vector<int> m_keptStoredOf;
  std::vector<int> m_keptStoredColumns;
  std::vector<std::uint8_t> m_keptStoredBarred;
  std::vector<double> m_cost0;   // costs as loaded
  std::vector<int> m_basis;
  std::vector<std::uint8_t> m_artificial;
  mutable std::vector<int> m_scratch;
  mutable std::vector<double> m_quotients;
  mutable std::vector<int> m_improving;  // scratch: the columns the steepest edge scores
  mutable std::vector<double> m_criterionLanes;  // scratch of chooseEntering()
  mutable std::vector<double> m_column;
  mutable int m_columnIndex = -1;  // the column m_column holds, -1 after a change
  mutable int m_qualifying = 0;    // its rows at or above Tolerance
  mutable int m_firstQualifying = 0;  // the first of them
  mutable std::vector<std::uint8_t> m_tiedRow;  // scratch: per row, whether the ratio test's tie holds it
  mutable std::vector<double> m_tiedEntries;  // scratch: the tie-break's entries of the tied rows, two columns' worth

  Status m_status = Status::NotSolved;
  int m_iterations = 0;
  int m_iterationLimit = 0;
  int m_blandPivots = 0;
  int m_stallLimit = -1;
  int m_stalls = 0;
  int m_refactorisations = 0;
  int m_pivotsBeforeStall = -1;
  std::uint32_t m_seed = 0;
  bool m_ranPhaseOne = false;
  std::uint64_t m_pathHash = 0;
  friend struct SimplexSolverTestAccess;  // the tests' way to a singular basis
};

} // namespace vz
