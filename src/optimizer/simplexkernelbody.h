// The simplex's vector kernels, written once for every instruction-set
// path (see simplexkernels.h). simplexkernels.cpp includes this file once
// per path, each time in a namespace of its own and under the path's target
// instructions, after the headers it uses and the constants Tol, Line,
// CriterionBlock and LineInRegister (whether a line of eight doubles fits
// one vector register); it has no include guard on purpose.
//
// The vectors are written out with the compiler's vector extensions, four
// doubles at a time: that is one instruction with AVX2, two without, and
// every path computes the same lanes in the same order.

// Four doubles, loaded from wherever a double may lie, and the mask that a
// comparison of two such gives (each lane 0 or -1).
typedef double Quad __attribute__((vector_size(32), aligned(8), may_alias));
typedef std::int64_t QuadMask __attribute__((vector_size(32)));

void addSquares(double *__restrict sums, const double *__restrict row, int cols)
{
  for (int c = 0; c < cols; ++c)
    sums[c] += row[c] * row[c];
}

// The first block of columns, from column `from` on and before `end` (both
// whole blocks), in which a criterion with its penalty reaches `value`;
// `end` when none does. A block is two vectors of four and one test, on
// every path: most blocks hold basic, barred or not improving columns alone
// and are passed over so.
int nextBlockReaching(const double *d, const double *penalty, int from, int end, double value)
{
  for (int c = from; c < end; c += CriterionBlock) {
    const Quad *dh = reinterpret_cast<const Quad *>(d + c);
    const Quad *ph = reinterpret_cast<const Quad *>(penalty + c);
    const QuadMask reaches = (dh[0] + ph[0] >= value) | (dh[1] + ph[1] >= value);
    if ((reaches[0] | reaches[1] | reaches[2] | reaches[3]) != 0)
      return c;
  }
  return end;
}

// The largest criterion with its penalty over all the columns, without a
// branch per block: the blocks that the scan of chooseEntering() stops at
// follow no pattern a branch predictor could learn from one pivot to the
// next, nor from one problem to the next. Into `lanes`, four per block:
// the larger of each block's two halves, lane by lane, for
// lanesReaching(). The running largest is kept twice, over the even
// blocks and over the odd ones: kept once, each block waited on the
// compare and select of the one before (on deg 85 x 45 #5 this pass took
// 2.7 per cent of the solve, and 2.0 so; four running values took longer
// again). Neither ever takes a NaN, and no value is -0 (a criterion plus a
// penalty of 0 or -1e300 never is), so the larger of the two is the
// largest of all, exactly.
double largestCriterion(const double *d, const double *penalty, int cols, double *lanes)
{
  constexpr double Low = -std::numeric_limits<double>::infinity();
  Quad even = {Low, Low, Low, Low}, odd = even;
  const int blocksEnd = cols / CriterionBlock * CriterionBlock;
  auto block = [&](int c, Quad &m) __attribute__((always_inline)) {
    const Quad *dh = reinterpret_cast<const Quad *>(d + c);
    const Quad *ph = reinterpret_cast<const Quad *>(penalty + c);
    const Quad v0 = dh[0] + ph[0], v1 = dh[1] + ph[1];
    const Quad v = v1 > v0 ? v1 : v0;
    *reinterpret_cast<Quad *>(lanes + c / 2) = v;
    m = v > m ? v : m;
  };
  int c = 0;
  for (; c + 2 * CriterionBlock <= blocksEnd; c += 2 * CriterionBlock) {
    block(c, even);
    block(c + CriterionBlock, odd);
  }
  if (c < blocksEnd)
    block(c, even);
  const Quad m = odd > even ? odd : even;
  double largest = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
  for (int c = blocksEnd; c < cols; ++c)
    largest = std::max(largest, d[c] + penalty[c]);
  return largest;
}

// How many of `count` lanes reach a value, and in `numbers` the sum of
// their numbers: where one lane does, its number. Mostly one does, and
// its block was then searched for, block by block from the first, where
// the place it stopped at followed no pattern a branch predictor could
// learn from one pivot to the next (on deg 85 x 45 #5 the solve took 1.5
// to 2 per cent longer so, on infeasible #36 3).
int lanesReaching(const double *lanes, int count, double value, int &numbers)
{
  QuadMask reached = {0, 0, 0, 0};  // minus the lanes that reach it
  QuadMask sum = {0, 0, 0, 0};
  QuadMask number = {0, 1, 2, 3};
  for (int k = 0; k < count; k += 4) {
    const QuadMask reaches = *reinterpret_cast<const Quad *>(lanes + k) >= value;
    reached += reaches;
    sum += reaches & number;
    number += 4;
  }
  numbers = int(sum[0] + sum[1] + sum[2] + sum[3]);
  return -int(reached[0] + reached[1] + reached[2] + reached[3]);
}

// The improving columns (a criterion with its penalty at or above the
// tolerance), in the order of the columns, into `listed`; their count. Only
// they are scored (see edgeScores()). Every column is written and kept or
// not: after a stall the improving columns lie scattered, and passing over
// blocks without one stopped at places no branch predictor could foresee.
int improvingColumns(int *listed, const double *d, const double *penalty, int cols)
{
  int count = 0;
  for (int c = 0; c < cols; ++c) {
    listed[count] = c;
    count += d[c] + penalty[c] >= Tol ? 1 : 0;
  }
  return count;
}

// Per listed column, its steepest-edge score: the criterion with its
// penalty squared over the column's weight.
void edgeScores(double *__restrict score, const int *__restrict listed, int count, const double *__restrict d,
                const double *__restrict penalty, const double *__restrict norms)
{
  for (int k = 0; k < count; ++k) {
    const int c = listed[k];
    const double v = d[c] + penalty[c];
    score[k] = v * v / norms[c];
  }
}

// The least quotient of the rows the ratio test qualifies (an entry not
// below the tolerance), `slack` added to each level where `WithSlack`, and
// where not, each row's quotient into `q` (infinity for a row not
// qualified), and into `alone` the row of the least quotient when every
// other row's is above it by the tolerance or more, as the ratio test
// compares them (q - least >= Tol), -1 when not (and when a quotient is
// NaN, which that comparison takes for near); four rows at a time, as
// rowQuotients() says why. For `alone` each lane keeps, beside its least
// quotient and its row, the least of its other quotients: q - least grows
// with q, so every other row is clear of the least when the least of them
// is. Found so, in the shadow of the divisions, and not by a pass of its
// own over the quotients and a search for the row, the solve of
// deg 85 x 45 #5 took 1 to 2 per cent less (the median of 500).
template <bool WithSlack>
[[gnu::always_inline]] inline double leastQuotient(double *__restrict q, const double *__restrict b,
                                                   const double *__restrict column, int rows, double slack,
                                                   int *alone)
{
  constexpr double Inf = std::numeric_limits<double>::infinity();
  const Quad zero = {0.0, 0.0, 0.0, 0.0};
  const Quad inf = {Inf, Inf, Inf, Inf};
  Quad least4 = inf;
  Quad others4 = inf;               // the least of each lane's others
  QuadMask at4 = {-1, -1, -1, -1};  // the row of each lane's least
  QuadMask nan4 = {0, 0, 0, 0};
  const QuadMask lane = {0, 1, 2, 3};
  int r = 0;
  for (; r + 4 <= rows; r += 4) {
    const Quad bv = *reinterpret_cast<const Quad *>(b + r);
    const Quad cv = *reinterpret_cast<const Quad *>(column + r);
    Quad level = bv < zero ? zero : bv;
    if constexpr (WithSlack)
      level += slack;
    Quad v = level / cv;
    v = cv < Tol ? inf : v;
    const Quad before = least4;
    least4 = v < least4 ? v : least4;
    if constexpr (!WithSlack) {
      *reinterpret_cast<Quad *>(q + r) = v;
      // Of v and the least before it the larger is another quotient (a
      // NaN is flagged, and then nothing else counts). The row is taken
      // where the least has changed, not by a comparison of its own: the
      // compiler then made the least a compare and a select, which each
      // vector of rows waited on, where the least alone is one minimum.
      const Quad other = v > before ? v : before;
      others4 = other < others4 ? other : others4;
      at4 = least4 != before ? lane + r : at4;
      nan4 |= v != v;
    }
  }
  double least = Inf, others = Inf;
  int at = -1;
  bool nan = false;
  // The least so far against a lane's least or a row past the vectors, as
  // the lanes keep it.
  auto take = [&](double v, int row) {
    if constexpr (!WithSlack) {
      const bool below = v < least;
      const double other = below ? least : v;
      others = other < others ? other : others;
      at = below ? row : at;
      nan |= v != v;
    }
    least = v < least ? v : least;
  };
  for (int k = 0; k < 4; ++k) {
    take(least4[k], int(at4[k]));
    if constexpr (!WithSlack) {
      others = others4[k] < others ? others4[k] : others;
      nan |= nan4[k] != 0;
    }
  }
  for (; r < rows; ++r) {
    double level = std::max(b[r], 0.0);
    if constexpr (WithSlack)
      level += slack;
    const double v = column[r] < Tol ? Inf : level / column[r];
    if constexpr (!WithSlack)
      q[r] = v;
    take(v, r);
  }
  if constexpr (!WithSlack)
    *alone = !nan && least < Inf && others - least >= Tol ? at : -1;
  return least;
}

// Per row, the ratio test's quotient of a row the column qualifies (an
// entry not below the tolerance), and infinity for any other row, which
// then never comes first; the smallest of them comes back, and in `alone`
// its row, when it stands clear of every other (see leastQuotient()). The
// quotients are the very divisions the ratio test makes, four at a time
// (written out in vectors: a division under a condition is never
// vectorised, lest it trap).
double rowQuotients(double *__restrict q, const double *__restrict b, const double *__restrict column, int rows,
                    int &alone)
{
  return leastQuotient<false>(q, b, column, rows, 0.0, &alone);
}

// The least of the quotients with `slack` added to each level.
double leastQuotientWithSlack(const double *b, const double *column, int rows, double slack)
{
  return leastQuotient<true>(nullptr, b, column, rows, slack, nullptr);
}

// How many quotients are at or below `tight` (into `atMost`), and how many
// below `clear`, four rows at a time.
int rowsBelow(const double *q, int rows, double tight, double clear, int &atMost)
{
  const Quad t = {tight, tight, tight, tight}, c = {clear, clear, clear, clear};
  QuadMask inT = {0, 0, 0, 0}, inC = {0, 0, 0, 0};  // minus the rows in each
  int r = 0;
  for (; r + 4 <= rows; r += 4) {
    const Quad v = *reinterpret_cast<const Quad *>(q + r);
    inT += v <= t;
    inC += v < c;
  }
  atMost = -int(inT[0] + inT[1] + inT[2] + inT[3]);
  int below = -int(inC[0] + inC[1] + inC[2] + inC[3]);
  for (; r < rows; ++r) {
    atMost += q[r] <= tight ? 1 : 0;
    below += q[r] < clear ? 1 : 0;
  }
  return below;
}

// How many of `rows` entries of a column the ratio test qualifies (an
// entry not below the tolerance), and in `first` the first of them (`rows`
// when none is). The count takes no branch per row (which rows qualify
// follows no pattern a branch predictor could learn) and counts those
// below, four rows at a time.
int qualifyingRows(const double *column, int rows, int &first)
{
  QuadMask below = {0, 0, 0, 0};  // minus the rows below, per lane
  int r = 0;
  for (; r + 4 <= rows; r += 4)
    below += *reinterpret_cast<const Quad *>(column + r) < Tol;
  int count = r + int(below[0] + below[1] + below[2] + below[3]);
  for (; r < rows; ++r)
    count += column[r] < Tol ? 0 : 1;
  first = 0;
  while (first < rows && column[first] < Tol)
    ++first;
  return count;
}

// The first row from `from` on, before `rows`, whose quotient is below
// `bestQ` by the tolerance or more, as the ratio test compares them
// (bestQ - q >= Tol); `rows` when none is. Four rows are tested at a time:
// mostly none of them is.
int nextRowBelow(const double *q, int from, int rows, double bestQ)
{
  const Quad best = {bestQ, bestQ, bestQ, bestQ};
  int r = from;
  for (; r + 4 <= rows; r += 4) {
    const QuadMask below = best - *reinterpret_cast<const Quad *>(q + r) >= Tol;
    if ((below[0] | below[1] | below[2] | below[3]) != 0)
      break;
  }
  for (; r < rows; ++r)
    if (bestQ - q[r] >= Tol)
      return r;
  return rows;
}

// The rows whose quotient is within the tolerance of `bestQ`, as the ratio
// test compares them (|q - bestQ| < Tol), in order, into `tied`; their
// count. Four rows are tested at a time: mostly none of them is.
int rowsTiedWith(int *tied, const double *q, int rows, double bestQ)
{
  const Quad best = {bestQ, bestQ, bestQ, bestQ};
  int count = 0;
  auto consider = [&](int r) {
    tied[count] = r;
    count += std::fabs(q[r] - bestQ) < Tol ? 1 : 0;
  };
  int r = 0;
  for (; r + 4 <= rows; r += 4) {
    Quad d = *reinterpret_cast<const Quad *>(q + r) - best;
    d = d < 0.0 ? -d : d;
    const QuadMask near = d < Tol;
    if ((near[0] | near[1] | near[2] | near[3]) != 0)
      for (int k = r; k < r + 4; ++k)
        consider(k);
  }
  for (; r < rows; ++r)
    consider(r);
  return count;
}

// sums[c] += scale * row[c]: a multiply and an add, never fused, on every
// path.
void addScaled(double *__restrict sums, const double *__restrict row, double scale, int cols)
{
  for (int c = 0; c < cols; ++c)
    sums[c] += scale * row[c];
}

// The criteria after a pivot: each column's falls by the entering one's
// times the column's entry in the pivot row, read through its stored column.
void updateCriteria(double *__restrict d, const double *__restrict sign, const int *__restrict storedOf,
                    const double *__restrict prow, double de, int cols)
{
  for (int c = 0; c < cols; ++c)
    d[c] -= de * (sign[c] * prow[storedOf[c]]);
}

// updateCriteria() and, in the same pass, the pricing weights after a stall
// (see SimplexSolver::pivot()): each column's weight grows to its entry in
// the pivot row squared times the entering column's weight `we`, when that
// is more. Both read the pivot row through the same stored column, which
// is then gathered once.
void updateCriteriaAndWeights(double *__restrict d, double *__restrict w, const double *__restrict sign,
                              const int *__restrict storedOf, const double *__restrict prow, double de, double we,
                              int cols)
{
  for (int c = 0; c < cols; ++c) {
    const double t = prow[storedOf[c]];
    d[c] -= de * (sign[c] * t);
    const double grown = t * t * we;
    w[c] = w[c] < grown ? grown : w[c];
  }
}

// The weights alone, as updateCriteriaAndWeights() grows them.
void growWeights(double *__restrict w, const int *__restrict storedOf, const double *__restrict prow, double we,
                 int cols)
{
  for (int c = 0; c < cols; ++c) {
    const double t = prow[storedOf[c]];
    const double grown = t * t * we;
    w[c] = w[c] < grown ? grown : w[c];
  }
}

// Multiplies `lineCount` lines of eight entries by `inv` and marks the lines
// that hold an entry other than zero.
void divideAndMark(double *prow, double inv, int lineCount, std::uint8_t *lines)
{
  // A line as two vectors of four: the compiler keeps these in registers on
  // every path.
  typedef double HalfLine __attribute__((vector_size(32), may_alias));
  HalfLine *halves = reinterpret_cast<HalfLine *>(prow);
  // Per line, per lane of four, whether either half holds a non-zero entry
  // there (either zero counts as zero).
  auto line = [&](int l, QuadMask &nonZero) __attribute__((always_inline)) {
    const HalfLine low = halves[2 * l] * inv, high = halves[2 * l + 1] * inv;
    halves[2 * l] = low;
    halves[2 * l + 1] = high;
    nonZero = (low != 0.0) | (high != 0.0);
  };
  // Four lines' lanes are folded together, two shuffles and an or at a
  // time, into one vector of a lane per line: folded line by line, each
  // line took its own extracts of four lanes (on deg 85 x 45 #5 the solve
  // took 1 to 2 per cent longer).
  int l = 0;
  for (; l + 4 <= lineCount; l += 4) {
    QuadMask m0, m1, m2, m3;
    line(l, m0);
    line(l + 1, m1);
    line(l + 2, m2);
    line(l + 3, m3);
    const QuadMask a = __builtin_shufflevector(m0, m1, 0, 4, 2, 6) | __builtin_shufflevector(m0, m1, 1, 5, 3, 7);
    const QuadMask b = __builtin_shufflevector(m2, m3, 0, 4, 2, 6) | __builtin_shufflevector(m2, m3, 1, 5, 3, 7);
    const QuadMask any = __builtin_shufflevector(a, b, 0, 1, 4, 5) | __builtin_shufflevector(a, b, 2, 3, 6, 7);
    for (int t = 0; t < 4; ++t)
      lines[l + t] = std::uint8_t(any[t] & 1);
  }
  for (; l < lineCount; ++l) {
    QuadMask nonZero;
    line(l, nonZero);
    lines[l] = (nonZero[0] | nonZero[1] | nonZero[2] | nonZero[3]) != 0 ? 1 : 0;
  }
}

// The runs of the lines marked in `x` or `y` (`lineCount` + 1 entries of
// `runs`); their count. The marks are gathered into a word of a bit per
// line, sixteen lines at a time, and a run starts or ends where a bit
// differs from the one below it: only those lines are visited. A step
// per line, each waiting on the one before, took half of what a pivot
// spends in SimplexSolver::pivot() itself (on deg 85 x 45 #5 the solve
// now takes 1 per cent less).
[[gnu::always_inline]] inline int markedRuns(const std::uint8_t *x, const std::uint8_t *y, int lineCount, int *runs)
{
  constexpr int Word = 64;
  int n = 0;
  std::uint64_t before = 0;  // the last line before the word is marked
  for (int from = 0; from < lineCount; from += Word) {
    const int width = std::min(Word, lineCount - from);
    std::uint64_t word = 0;
    int l = 0;
#if defined(__x86_64__)
    for (; l + 16 <= width; l += 16) {
      const __m128i marks = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(x + from + l)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(y + from + l)));
      const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(marks, _mm_setzero_si128())) ^ 0xFFFF;
      word |= std::uint64_t(bits) << l;
    }
#endif
    for (; l < width; ++l)
      word |= std::uint64_t((x[from + l] | y[from + l]) != 0) << l;
    const std::uint64_t below = (word << 1) | before;
    std::uint64_t edges = word ^ below;
    if (width < Word)
      edges &= (std::uint64_t(1) << width) - 1;
    for (; edges != 0; edges &= edges - 1)
      runs[n++] = (from + __builtin_ctzll(edges)) * Line;
    before = (word >> (width - 1)) & 1;
  }
  if (before)
    runs[n++] = lineCount * Line;
  return n / 2;
}

// Which entries of a pivot row a row update goes through: the runs of whole
// cache lines (eight entries, where the rows start) that hold a non-zero
// entry of the pivot row, neighbouring lines in one run. An entry in a
// column the pivot row holds 0 in loses a zero (at most the sign of a zero
// changes, which nothing reads), so every plan gives the same numbers; the
// plan only saves work. The basic columns lie in lines of their own after
// the others (see SimplexSolver::arrangeStored()) and, but for the one that
// leaves, hold 0 in the pivot row; early in a solve the added columns are
// mostly zero in it as well. A line is one vector instruction where the
// machine has the width: an entry taken one at a time from a list cost
// about as much as a whole line and had to wait for it all the same.
//
// The pivot row divided through (multiplied by `inv`) and its plan; an
// update that computes the entries of stored column `moved` itself, and
// has no other use for them, passes it (else -1): its line then takes
// part only for another entry of the pivot row.
int divideAndPlan(double *prow, double inv, int stride, int moved, std::uint8_t *lines, int *runs)
{
  const int lineCount = stride / Line;
  divideAndMark(prow, inv, lineCount, lines);
  if (moved >= 0) {
    const int first = moved - moved % Line;
    bool others = false;
    for (int k = first; k < first + Line; ++k)
      others |= k != moved && prow[k] != 0.0;
    lines[moved / Line] = others ? 1 : 0;
  }
  return markedRuns(lines, lines, lineCount, runs);
}

// The largest of 1 and the magnitudes of row[k] * keep[k] over `n` entries
// (a whole number of vectors of four), keep[k] being 1 or 0. The largest of
// some numbers is the same in any order, so four lanes at a time.
double largestKept(const double *row, const double *keep, int n)
{
  Quad top = {1.0, 1.0, 1.0, 1.0};
  for (int k = 0; k + 4 <= n; k += 4) {
    Quad v = *reinterpret_cast<const Quad *>(row + k) * *reinterpret_cast<const Quad *>(keep + k);
    v = v < 0.0 ? -v : v;
    top = v > top ? v : top;
  }
  return std::max(std::max(top[0], top[1]), std::max(top[2], top[3]));
}

int unionRuns(const std::uint8_t *x, const std::uint8_t *y, int lineCount, int *runs)
{
  return markedRuns(x, y, lineCount, runs);
}

// to[k] -= mult * from[k] over `count` entries, a whole number of lines
// that start on cache lines and do not overlap: a line is one vector
// instruction, or two, with no checks for overlap and no loose ends.
[[gnu::always_inline]] inline void subtractLines(double *__restrict to, const double *__restrict from, int count,
                                                 double mult)
{
  to = static_cast<double *>(__builtin_assume_aligned(to, 64));
  from = static_cast<const double *>(__builtin_assume_aligned(from, 64));
  for (int k = 0; k < count; k += Line)
    for (int t = 0; t < Line; ++t)
      to[k + t] -= mult * from[k + t];
}

// Gauss-Jordan step on a row-major tableau of m rows, `stride` entries
// apart (a whole number of lines), each starting on a cache line: column e
// is cleared from every row but the pivot row r, which is already divided
// through. Column e is read times `sign` (see SimplexSolver::at()). In the
// same pass the cleared column changes places with column `leaving` in
// every row but r (see SimplexSolver::swapStored()), the basic column of row
// r, whose entries there are all 0 before the step. Each entry is one
// multiply and one subtraction (no fused multiply-add, not even where the
// machine has one), so every path gives the same numbers; the wider ones are
// only faster.
void clearColumn(double *a, double *b, int m, int stride, int r, int e, int leaving, double sign, const int *runs,
                 int runCount)
{
  const double *prow = static_cast<const double *>(__builtin_assume_aligned(a + std::size_t(r) * stride, 64));
  const double br = b[r];
  for (int i = 0; i < m; ++i) {
    if (i == r)
      continue;
    double *row = static_cast<double *>(__builtin_assume_aligned(a + std::size_t(i) * stride, 64));
    const double mult = sign * row[e];
    if (mult != 0.0) {
      for (int j = 0; j < runCount; ++j)
        subtractLines(row + runs[2 * j], prow + runs[2 * j], runs[2 * j + 1] - runs[2 * j], mult);
      b[i] -= mult * br;
    }
    row[e] = row[leaving];
    row[leaving] = 0.0;
  }
}

// What clearColumn() makes of one row, with its multiplier given. The
// plan of a waiting pivot leaves out the line of its leaving column where
// nothing else of the pivot row lies (see SimplexSolver::pivot()): the entry
// that moves from there is computed on its own, by the same operations.
[[gnu::always_inline]] inline void updateRow(double *row, const PendingUpdate &u, double mult)
{
  const double was = row[u.leaving];
  if (mult != 0.0)
    for (int j = 0; j < u.runCount; ++j)
      subtractLines(row + u.runs[2 * j], u.prow + u.runs[2 * j], u.runs[2 * j + 1] - u.runs[2 * j], mult);
  row[u.entering] = mult != 0.0 ? was - mult * u.prow[u.leaving] : was;
  row[u.leaving] = 0.0;
}

// The update of rows [from, to) of a waiting pivot, but for its own row.
void applyPending(double *a, int from, int to, int stride, const PendingUpdate &u)
{
  for (int i = from; i < to; ++i)
    if (i != u.row)
      updateRow(static_cast<double *>(__builtin_assume_aligned(a + std::size_t(i) * stride, 64)), u, u.mult[i]);
}

// b[i] -= mult[i] * br for every row whose multiplier is not 0 (the pivot
// row's is kept as 0), as clearColumn() does. Every row's is computed and
// kept or not, a vector at a time: which rows have a multiplier follows no
// pattern a branch predictor could learn.
void updateLevels(double *__restrict b, const double *__restrict mult, int m, double br)
{
  // Written out in vectors: the compiler would not compute a subtraction
  // the condition may not need (lest it trap).
  const Quad zero = {0.0, 0.0, 0.0, 0.0};
  int i = 0;
  for (; i + 4 <= m; i += 4) {
    const Quad bv = *reinterpret_cast<const Quad *>(b + i);
    const Quad mv = *reinterpret_cast<const Quad *>(mult + i);
    const Quad moved = bv - mv * br;
    *reinterpret_cast<Quad *>(b + i) = mv != zero ? moved : bv;
  }
  for (; i < m; ++i)
    if (mult[i] != 0.0)
      b[i] -= mult[i] * br;
}

// The rows but row r that either of two multipliers is not 0 in, into
// `active`, and the others into `idle`; their count, and the others' in
// `idleCount`. Which rows take part follows no pattern a branch predictor
// could learn from one pivot to the next: the rows are tested four at a
// time into a word of a bit per row, and the lists read from its bits, a
// step per listed row, where a list written a row at a time, its place
// moved on or not, waited on each row's test.
[[gnu::always_inline]] inline int rowsTakingPart(const double *mu, const double *mt, int m, int r, int *active,
                                                 int *idle, int &idleCount)
{
  constexpr int Word = 64;
  const Quad none = {0.0, 0.0, 0.0, 0.0};
  const QuadMask bit = {1, 2, 4, 8};
  int count = 0;
  idleCount = 0;
  for (int from = 0; from < m; from += Word) {
    const int end = std::min(m, from + Word);
    std::uint64_t takes = 0;
    int i = from;
    for (; i + 4 <= end; i += 4) {
      const QuadMask t = ((*reinterpret_cast<const Quad *>(mu + i) != none)
                          | (*reinterpret_cast<const Quad *>(mt + i) != none)) & bit;
      takes |= std::uint64_t(t[0] | t[1] | t[2] | t[3]) << (i - from);
    }
    for (; i < end; ++i)
      takes |= std::uint64_t(int(mu[i] != 0.0) | int(mt[i] != 0.0)) << (i - from);
    std::uint64_t others = end - from == Word ? ~std::uint64_t(0) : (std::uint64_t(1) << (end - from)) - 1;
    if (r >= from && r < end)
      others &= ~(std::uint64_t(1) << (r - from));
    takes &= others;
    for (std::uint64_t rest = others & ~takes; rest != 0; rest &= rest - 1)
      idle[idleCount++] = from + __builtin_ctzll(rest);
    for (; takes != 0; takes &= takes - 1)
      active[count++] = from + __builtin_ctzll(takes);
  }
  return count;
}

// The four places of a row but the pivot row that a pivot after the
// waiting one moves, the two pivots' moves one after the other: `u`'s
// entering column takes what its leaving column held, after `u`'s
// subtraction and this pivot's, and its leaving column 0 after this
// pivot's (the waiting pivot's own row takes no move of `u`); then column
// e takes what column `leaving` holds (that is `u`'s entering column's
// place, where this pivot leaves on `u`'s row), and `leaving` 0. `was` is
// the row's entry in `u`'s leaving column before either update, mu and mt
// its multipliers for `u` and this pivot: each result is computed and kept
// or not by them, where a branch per row followed no pattern the
// predictor could learn.
//
// A leaving column is a basic one until the pivot, 0 in every row but its
// own, and its line often holds only basic columns: the pass then leaves
// that line alone (see SimplexSolver::pivot()), and what moves from there
// is computed here by the operations the pass would have made on a 0
// (only the sign of a 0 may differ, which nothing reads); the place it
// leaves holds 0 already.
struct MovedPlaces {
  int uRow;
  int uEntering;
  int uLeaving;
  int e;
  int leaving;
  double uLeavingEntry;  // `u`'s pivot row in its leaving column
  double atEntering;     // this pivot's row in `u`'s entering column
  double atLeaving;      // and in `u`'s leaving column
  double uAtOwn;         // `u`'s pivot row in this pivot's leaving column
  double own;            // this pivot's row there
  bool uInPass;          // `u`'s leaving column's line is in the pass
  bool ownInPass;        // this pivot's leaving column's line is

  [[gnu::always_inline]] void make(double *row, int i, double was, double mu, double mt) const
  {
    double uLeft = 0.0;  // `u`'s leaving column after both pivots
    if (i != uRow) {
      const double lifted = was - mu * uLeavingEntry;
      const double x = mu != 0.0 ? lifted : was;
      const double lowered = x - mt * atEntering, zero = 0.0 - mt * atLeaving;
      row[uEntering] = mt != 0.0 ? lowered : x;
      uLeft = mt != 0.0 ? zero : 0.0;
      if (uInPass)
        row[uLeaving] = uLeft;
    }
    if (leaving == uLeaving)  // this pivot is on `u`'s row, which takes no move here
      row[e] = uLeft;
    else
      row[e] = ownInPass ? row[leaving] : (0.0 - mu * uAtOwn) - mt * own;
    if (ownInPass)
      row[leaving] = 0.0;
  }

  // `u`'s leaving column's entry in a row but its own before either update.
  [[gnu::always_inline]] double before(const double *row) const { return uInPass ? row[uLeaving] : 0.0; }
};

// Whether stored column s lies in one of `runCount` runs.
inline bool inRuns(const int *runs, int runCount, int s)
{
  for (int j = 0; j < runCount; ++j)
    if (s >= runs[2 * j] && s < runs[2 * j + 1])
      return true;
  return false;
}

// clearColumn() after the waiting pivot `u`, the two updates made in one
// pass: each line of a row is loaded and stored once for both. Row r has
// taken `u`'s update already; `mult` holds each row's multiplier for this
// pivot, its entry in column e after `u` (see pendingColumn()), and `runs`
// the lines that either pivot row holds a non-zero entry in. A line that
// only one of them takes part in takes a subtraction of 0 * 0 from the
// other, which leaves a number as it is (at most a zero's sign changes,
// see divideAndPlan()), as does a multiplier of 0.
//
// `u` moves the entry of its leaving column to its entering column's place
// after its subtraction, this pivot's subtraction comes after that, and
// then this pivot moves its own two places (see MovedPlaces). Those places
// lie in lines the pass goes through, and each row's are made over right
// after its own lines, while they are still at hand: made once the whole
// pass was done, they loaded a line of every row again, and the entry of
// u's leaving column, read before the pass, one more (on deg 85 x 45 #5,
// where the rows a pass changes do not fit in the first-level cache, some
// fifth of the pass's time). `active` is scratch of 2m rows.
//
// `backwards` goes through the rows from the last to the first. The rows a
// pass changes may not fit in the first-level cache (on deg 85 x 45 #5 some
// 62 KB of them, against 48 KB): a pass that goes on from where the one
// before ended starts on the rows that one left in the cache, where one that
// starts over from the first row finds none of them (see
// SimplexSolver::pivot()).
template <bool WholeLines>
[[gnu::always_inline]] inline void clearColumnAfterIn(double *a, double *b, int m, int stride, int r, int e,
                                                      int leaving, const double *mult, const int *runs, int runCount,
                                                      const PendingUpdate &u, int *active, bool backwards)
{
  const double *prow = static_cast<const double *>(__builtin_assume_aligned(a + std::size_t(r) * stride, 64));
  const double *urow = static_cast<const double *>(__builtin_assume_aligned(u.prow, 64));
  const MovedPlaces places{u.row,           u.entering,        u.leaving,
                           e,               leaving,           urow[u.leaving],
                           prow[u.entering], prow[u.leaving],  urow[leaving],
                           prow[leaving],   inRuns(runs, runCount, u.leaving), inRuns(runs, runCount, leaving)};
  auto rowOf = [&](int i) { return static_cast<double *>(__builtin_assume_aligned(a + std::size_t(i) * stride, 64)); };
  int *idle = active + m;
  int idleCount = 0;
  const int count = rowsTakingPart(u.mult, mult, m, r, active, idle, idleCount);
  if (backwards)
    std::reverse(active, active + count);
  const double br = b[r];
  updateLevels(b, mult, m, br);
  b[r] = br;  // its multiplier is the pivot
  // Several rows at a time: a line of each pivot row is loaded once for
  // them, where the loads are what the pass waits on. Where a line fits in
  // one vector register (`WholeLines`), it is written as one vector of
  // eight: the compiler then keeps each line of the pivot rows in a
  // register for the rows, where from arrays of eight it made some eight
  // per cent more of the pass's time. There eight rows go together, whose
  // lines and the two pivot rows' fit the registers (the solves of the
  // deg 85 x 45 and deg 85 x 60 benchmarks took 4-5 per cent less time
  // than with four).
  // The narrower paths take the arrays, four rows at a time: split into
  // halves there, the vectors of eight made the pass twice as slow, and so
  // did eight rows.
  constexpr int Rows = WholeLines ? 8 : 4;
  int k = 0;
  for (; k + Rows <= count; k += Rows) {
    double *row[Rows];
    double mu[Rows], mt[Rows], was[Rows];
    for (int q = 0; q < Rows; ++q) {
      row[q] = rowOf(active[k + q]);
      mu[q] = u.mult[active[k + q]];
      mt[q] = mult[active[k + q]];
      was[q] = places.before(row[q]);
    }
    if constexpr (WholeLines) {
      typedef double LineVector __attribute__((vector_size(64), aligned(64)));
      const LineVector *ul = reinterpret_cast<const LineVector *>(urow);
      const LineVector *tl = reinterpret_cast<const LineVector *>(prow);
      LineVector *lines[Rows];
      for (int q = 0; q < Rows; ++q)
        lines[q] = reinterpret_cast<LineVector *>(row[q]);
      for (int j = 0; j < runCount; ++j)
        for (int l = runs[2 * j] / Line; l < runs[2 * j + 1] / Line; ++l) {
          const LineVector up = ul[l], tp = tl[l];
          for (int q = 0; q < Rows; ++q)
            lines[q][l] = (lines[q][l] - mu[q] * up) - mt[q] * tp;
        }
    } else {
      for (int j = 0; j < runCount; ++j)
        for (int c = runs[2 * j]; c < runs[2 * j + 1]; c += Line) {
          double up[Line], tp[Line];
          for (int t = 0; t < Line; ++t) {
            up[t] = urow[c + t];
            tp[t] = prow[c + t];
          }
          for (int q = 0; q < Rows; ++q)
            for (int t = 0; t < Line; ++t)
              row[q][c + t] = (row[q][c + t] - mu[q] * up[t]) - mt[q] * tp[t];
        }
    }
    for (int q = 0; q < Rows; ++q)
      places.make(row[q], active[k + q], was[q], mu[q], mt[q]);
  }
  for (; k < count; ++k) {
    double *row = rowOf(active[k]);
    const double mu = u.mult[active[k]], mt = mult[active[k]], was = places.before(row);
    for (int j = 0; j < runCount; ++j)
      for (int c = runs[2 * j]; c < runs[2 * j + 1]; c += Line)
        for (int t = 0; t < Line; ++t)
          row[c + t] = (row[c + t] - mu * urow[c + t]) - mt * prow[c + t];
    places.make(row, active[k], was, mu, mt);
  }
  for (k = 0; k < idleCount; ++k) {
    double *row = rowOf(idle[k]);
    places.make(row, idle[k], places.before(row), 0.0, 0.0);
  }
}

void clearColumnAfter(double *a, double *b, int m, int stride, int r, int e, int leaving, const double *mult,
                      const int *runs, int runCount, const PendingUpdate &u, int *active, bool backwards)
{
  clearColumnAfterIn<LineInRegister>(a, b, m, stride, r, e, leaving, mult, runs, runCount, u, active, backwards);
}

// column[k] = sign * (mult[k] != 0 ? p[k * stride] - mult[k] * pv :
// p[k * stride]) for `count` rows: every row's entry is computed and kept
// or not, four rows at a time, where a branch per row followed no pattern
// the predictor could learn (and the compiler would not compute a
// subtraction the condition may not need, lest it trap).
void changedColumn(const double *p, int stride, const double *mult, int count, double pv, double sign,
                   double *column)
{
  const Quad zero = {0.0, 0.0, 0.0, 0.0};
  const std::size_t step = std::size_t(stride);
  int k = 0;
  for (; k + 4 <= count; k += 4, p += 4 * step) {
    const Quad x = {p[0], p[step], p[2 * step], p[3 * step]};
    const Quad m = *reinterpret_cast<const Quad *>(mult + k);
    const Quad moved = x - m * pv;
    *reinterpret_cast<Quad *>(column + k) = sign * (m != zero ? moved : x);
  }
  for (; k < count; ++k, p += step)
    column[k] = sign * (mult[k] != 0.0 ? *p - mult[k] * pv : *p);
}

// How stored column s reads as the waiting pivot `u` will leave it: after
// the pivot the entering column holds what the leaving one's stored column
// had, and the leaving one 0 (see clearColumn()); the pivot's own row is up
// to date. The leaving column changes whether its line is in the plan or
// not (see updateRow()).
struct PendingRead {
  int s;
  int source;
  bool zero;
  bool changes;
  double pv;

  PendingRead(const PendingUpdate &u, int s)
      : s(s), source(s == u.entering ? u.leaving : s), zero(s == u.leaving),
        changes(source == u.leaving || u.lines[source / Line] != 0), pv(u.prow[source])
  {
  }

  // Row i's entry, by the operations its update makes, so the number is
  // that of the updated tableau.
  [[gnu::always_inline]] double entry(const double *a, int stride, int i, const PendingUpdate &u) const
  {
    if (i == u.row)
      return a[std::size_t(i) * stride + s];
    if (zero)
      return 0.0;
    double v = a[std::size_t(i) * stride + source];
    if (changes && u.mult[i] != 0.0)
      v -= u.mult[i] * pv;
    return v;
  }
};

// Stored column s of rows [from, to) as the waiting pivot `u` will leave
// it, times `sign`, into `column` (from its start).
void pendingColumn(const double *a, int from, int to, int stride, int s, double sign, const PendingUpdate &u,
                   double *column)
{
  const PendingRead read(u, s);
  if (read.source == s && !read.zero) {
    // Any other column: a multiplier of 0 leaves the entry as it is, as in
    // the update; its own row's is 0.
    const double *p = a + std::size_t(from) * stride + s;
    if (!read.changes)
      for (int i = from; i < to; ++i, p += stride)
        column[i - from] = sign * *p;
    else
      changedColumn(p, stride, u.mult + from, to - from, read.pv, sign, column);
    return;
  }
  for (int i = from; i < to; ++i)
    column[i - from] = sign * read.entry(a, stride, i, u);
}

// Per row of `rows`, its entry in stored column `s` times `sign`, as the
// waiting pivot `u` leaves it (as pendingColumn() computes it: the same
// operations as the update), or as it stands when no pivot waits
// (`u.row` < 0).
void tiedEntries(double *out, const double *a, const int *rows, int count, int stride, int s, double sign,
                 const PendingUpdate &u)
{
  if (u.row < 0) {
    for (int k = 0; k < count; ++k)
      out[k] = sign * a[std::size_t(rows[k]) * stride + s];
    return;
  }
  const PendingRead read(u, s);
  for (int k = 0; k < count; ++k)
    out[k] = sign * read.entry(a, stride, rows[k], u);
}

// `one` where a magnitude (see surveyTable()) is not zero, else 0, without
// a branch: a select of doubles kept the vectoriser off the loops below
// for AVX2.
inline double whereNotZero(std::int64_t magnitude, double one)
{
  std::int64_t bits;
  std::memcpy(&bits, &one, sizeof bits);
  bits &= -std::int64_t(magnitude != 0);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Per column of a row-major table of m rows by n columns, `stride` apart:
// how many of its entries are not zero, times 2^32, plus the sum of the
// rows they are in (for a column with one entry, its row), summed exactly
// as doubles (below two million rows); per row the largest magnitude of
// its entries. Without a branch per entry, and four rows to a pass over
// the sums: with the count,
// the sum of the rows and that of the values apart, updated row by row,
// the survey of the feeds of an 85 x 45 problem (88 rows) took 2.0 us
// against 1.4 with AVX-512, 3.2 against 1.8 with AVX2.
void surveyTable(const double *a, int m, int n, int stride, double *entries, double *largest)
{
  // Magnitudes compare as their bit patterns with the sign cleared.
  constexpr std::int64_t Magnitude = ~(std::int64_t(1) << 63);
  std::fill_n(entries, n, 0.0);
  int r = 0;
  for (; r + 4 <= m; r += 4) {
    const double *row = a + std::size_t(r) * stride;
    const double one = 4294967296.0 + r;
    std::int64_t top0 = 0, top1 = 0, top2 = 0, top3 = 0;
    for (int c = 0; c < n; ++c) {
      std::int64_t b0, b1, b2, b3;
      std::memcpy(&b0, &row[c], sizeof b0);
      std::memcpy(&b1, &row[std::size_t(stride) + c], sizeof b1);
      std::memcpy(&b2, &row[2 * std::size_t(stride) + c], sizeof b2);
      std::memcpy(&b3, &row[3 * std::size_t(stride) + c], sizeof b3);
      b0 &= Magnitude;
      b1 &= Magnitude;
      b2 &= Magnitude;
      b3 &= Magnitude;
      entries[c] += (whereNotZero(b0, one) + whereNotZero(b1, one + 1))
                    + (whereNotZero(b2, one + 2) + whereNotZero(b3, one + 3));
      top0 = std::max(top0, b0);
      top1 = std::max(top1, b1);
      top2 = std::max(top2, b2);
      top3 = std::max(top3, b3);
    }
    std::memcpy(&largest[r], &top0, sizeof top0);
    std::memcpy(&largest[r + 1], &top1, sizeof top1);
    std::memcpy(&largest[r + 2], &top2, sizeof top2);
    std::memcpy(&largest[r + 3], &top3, sizeof top3);
  }
  for (; r < m; ++r) {
    const double *row = a + std::size_t(r) * stride;
    std::int64_t top = 0;
    for (int c = 0; c < n; ++c) {
      std::int64_t bits;
      std::memcpy(&bits, &row[c], sizeof bits);
      bits &= Magnitude;
      entries[c] += whereNotZero(bits, 4294967296.0 + r);
      top = std::max(top, bits);
    }
    std::memcpy(&largest[r], &top, sizeof top);
  }
}

constexpr SimplexKernels kernels{
    .largestCriterion = largestCriterion,
    .lanesReaching = lanesReaching,
    .nextBlockReaching = nextBlockReaching,
    .improvingColumns = improvingColumns,
    .edgeScores = edgeScores,
    .addSquares = addSquares,
    .addScaled = addScaled,
    .qualifyingRows = qualifyingRows,
    .rowQuotients = rowQuotients,
    .leastQuotientWithSlack = leastQuotientWithSlack,
    .rowsBelow = rowsBelow,
    .nextRowBelow = nextRowBelow,
    .rowsTiedWith = rowsTiedWith,
    .pendingColumn = pendingColumn,
    .tiedEntries = tiedEntries,
    .divideAndPlan = divideAndPlan,
    .unionRuns = unionRuns,
    .clearColumn = clearColumn,
    .applyPending = applyPending,
    .updateLevels = updateLevels,
    .clearColumnAfter = clearColumnAfter,
    .updateCriteria = updateCriteria,
    .updateCriteriaAndWeights = updateCriteriaAndWeights,
    .growWeights = growWeights,
    .surveyTable = surveyTable,
    .largestKept = largestKept,
};
