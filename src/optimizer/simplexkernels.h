#pragma once
// The simplex's vector kernels: the passes over rows, columns and the
// tableau that take most of a solve's time. They are written once
// (simplexkernelbody.h) and built for each instruction-set path of this
// build: plain (any processor), AVX2 and AVX-512 on x86-64. The solver
// calls them through one table, chosen once per run: the best path the
// processor has, unless the environment variable VZ_SIMD names another
// ("plain", "avx2" or "avx512"), so that the tests run every path the
// machine has, whatever path a user's processor would take.
//
// Every path gives the same numbers, bit for bit: no kernel fuses a
// multiply and an add (the module is built with -ffp-contract=off), and
// none sums in an order that depends on the width of the machine. The
// wider paths are only faster.
#include <cstdint>
#include <string>

namespace vz {

enum class SimdPath { Plain, Avx2, Avx512 };

struct SimdChoice {
  SimdPath path = SimdPath::Plain;
  // Why the path taken is not the one asked for; empty when it is, or when
  // none was asked for.
  std::string note;
};

// "plain", "avx2" or "avx512".
const char *simdPathName(SimdPath path);
// The path a run takes when VZ_SIMD reads `asked` (nullptr: not set) on a
// processor whose best path is `best`: the one asked for where the
// processor has it, else `best` with a note. Never a path above `best`,
// which would stop the program on an instruction the processor lacks.
SimdChoice chooseSimdPath(const char *asked, SimdPath best);
// This run's choice, made on the first call from VZ_SIMD and kept; a note
// goes to the standard error once.
const SimdChoice &simdChoice();

// A pivot whose update of the rows other than its own waits for the next
// pivot (see SimplexSolver::pivot()): its row (-1 when none waits), the
// stored columns that enter and leave, its row divided through as it
// stood before those swapped places, each row's multiplier (the row's
// entry in the entering column before the pivot, times its sign; 0 for
// its own row), and the plan of the update: the runs of lines it goes
// through and, per line, whether the line takes part.
struct PendingUpdate {
  int row;
  int entering;
  int leaving;
  const double *prow;
  const double *mult;
  const int *runs;
  int runCount;
  const std::uint8_t *lines;
};

// The kernels of one path. Rows of the tableau start on cache lines and
// are padded to whole lines of `Line` entries.
struct SimplexKernels {
  static constexpr int Line = 8;
  // The criteria are scanned in blocks of eight columns, two halves of
  // four; `lanes` holds four per block (see largestCriterion).
  static constexpr int CriterionBlock = 8;

  // Pricing (the entering column).
  // The largest criterion with its penalty over `cols` columns; into
  // `lanes`, per block, the larger of its two halves, lane by lane.
  double (*largestCriterion)(const double *d, const double *penalty, int cols, double *lanes);
  // How many of `count` lanes reach `value`; in `numbers` the sum of their
  // numbers (where one lane does, its number).
  int (*lanesReaching)(const double *lanes, int count, double value, int &numbers);
  // The first block from `from` on, before `end`, in which a criterion
  // with its penalty reaches `value`; `end` when none does.
  int (*nextBlockReaching)(const double *d, const double *penalty, int from, int end, double value);
  // The columns whose criterion with its penalty is at or above the
  // tolerance, in order, into `listed`; their count.
  int (*improvingColumns)(int *listed, const double *d, const double *penalty, int cols);
  // Per listed column, its criterion with its penalty squared over its
  // weight.
  void (*edgeScores)(double *score, const int *listed, int count, const double *d, const double *penalty,
                     const double *norms);
  // sums[c] += row[c] * row[c].
  void (*addSquares)(double *sums, const double *row, int cols);
  // sums[c] += scale * row[c].
  void (*addScaled)(double *sums, const double *row, double scale, int cols);

  // The ratio test (see SimplexSolver::ratioTest()).
  // How many of a column's `rows` entries are at or above the tolerance;
  // in `first` the first of them (`rows` when none is).
  int (*qualifyingRows)(const double *column, int rows, int &first);
  // Each row's quotient into `q` (infinity where the entry is below the
  // tolerance); the least of them, and in `alone` its row where every other
  // quotient is above it by the tolerance or more, else -1.
  double (*rowQuotients)(double *q, const double *b, const double *column, int rows, int &alone);
  // The least quotient with `slack` added to each level.
  double (*leastQuotientWithSlack)(const double *b, const double *column, int rows, double slack);
  // How many quotients are below `clear`; in `atMost` how many are at or
  // below `tight`.
  int (*rowsBelow)(const double *q, int rows, double tight, double clear, int &atMost);
  // The first row from `from` on whose quotient is below `bestQ` by the
  // tolerance or more; `rows` when none is.
  int (*nextRowBelow)(const double *q, int from, int rows, double bestQ);
  // The rows whose quotient is within the tolerance of `bestQ`, into
  // `tied`; their count.
  int (*rowsTiedWith)(int *tied, const double *q, int rows, double bestQ);

  // Reading the tableau as a waiting pivot `u` will leave it (u.row < 0:
  // none waits).
  // Stored column s of rows [from, to), times `sign`, into `column`.
  void (*pendingColumn)(const double *a, int from, int to, int stride, int s, double sign, const PendingUpdate &u,
                        double *column);
  // Stored column s of the listed rows, times `sign`, into `out`.
  void (*tiedEntries)(double *out, const double *a, const int *rows, int count, int stride, int s, double sign,
                      const PendingUpdate &u);

  // Pivots. A plan is the runs of whole lines an update goes through
  // (start and end of each, in entries) and per line whether it takes
  // part: the lines that hold a non-zero entry of the pivot row.
  // Multiplies `stride` entries (whole lines) of the pivot row by `inv`
  // and plans the update of the other rows into `lines` (stride / Line
  // entries) and `runs` (one more); the count of runs. An update that
  // computes the entries of stored column `moved` itself passes it (else
  // -1): its line then takes part only for another entry.
  int (*divideAndPlan)(double *prow, double inv, int stride, int moved, std::uint8_t *lines, int *runs);
  // The runs of the lines marked in `x` or `y`; their count.
  int (*unionRuns)(const std::uint8_t *x, const std::uint8_t *y, int lineCount, int *runs);
  // Gauss-Jordan step: column e (read times `sign`) cleared from every row
  // of `m` but the pivot row r, already divided through; in the same pass
  // column e takes the place of column `leaving` in those rows.
  void (*clearColumn)(double *a, double *b, int m, int stride, int r, int e, int leaving, double sign,
                      const int *runs, int runCount);
  // The waiting pivot's update of rows [from, to), but for its own row.
  void (*applyPending)(double *a, int from, int to, int stride, const PendingUpdate &u);
  // b[i] -= mult[i] * br for every row whose multiplier is not 0.
  void (*updateLevels)(double *b, const double *mult, int m, double br);
  // clearColumn() after the waiting pivot `u`, both updates in one pass
  // over the rows (backwards when `backwards`); `mult` holds each row's
  // multiplier for this pivot, `runs` the lines of either pivot row,
  // `active` is scratch of 2m rows.
  void (*clearColumnAfter)(double *a, double *b, int m, int stride, int r, int e, int leaving, const double *mult,
                           const int *runs, int runCount, const PendingUpdate &u, int *active, bool backwards);
  // The criteria after a pivot: d[c] -= de * (sign[c] * prow[storedOf[c]]).
  void (*updateCriteria)(double *d, const double *sign, const int *storedOf, const double *prow, double de,
                         int cols);
  // The same, and each pricing weight grown to its pivot-row entry squared
  // times `we` where that is more.
  void (*updateCriteriaAndWeights)(double *d, double *w, const double *sign, const int *storedOf,
                                   const double *prow, double de, double we, int cols);
  // The weights alone.
  void (*growWeights)(double *w, const int *storedOf, const double *prow, double we, int cols);

  // Loading and perturbing.
  // Per column of a table of m rows by n columns (`stride` apart), its
  // count of non-zero entries times 2^32 plus the sum of their rows; per
  // row, the largest magnitude.
  void (*surveyTable)(const double *a, int m, int n, int stride, double *entries, double *largest);
  // The largest of 1 and |row[k] * keep[k]| over `n` entries (whole
  // vectors of four).
  double (*largestKept)(const double *row, const double *keep, int n);
};

// The kernels of this run's path (see simdChoice()).
const SimplexKernels &simplexKernels();

} // namespace vz
