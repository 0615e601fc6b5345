// Time per solve of our simplex and of GLPK's glp_simplex on the same ration
// problems, one line per size, with the pivots each needs. Each side starts
// from the problem already in memory and includes loading its own solver.
// Usage: bench_optimizer [--check] [part of a line's label]
// --check solves each problem once and prints, per line, a hash of every
// solve's objective bits, pivot path and pivot count: a change meant to make
// the solver faster and nothing else must leave every hash as it was (the
// tests keep them, see benchlines.h). It also serves as the driver for
// instruction counts (valgrind --tool=callgrind
// --toggle-collect='*solveAllOnce*'). VZ_SIMD=plain, avx2 or avx512 runs
// another instruction-set path of the solver's kernels than the processor's
// best; the first line says which runs.
#include "benchlines.h"
#include "benchtiming.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <vector>

using namespace vz;
using namespace vz::test;
using vz::bench::timePerCall;

int main(int argc, char **argv)
{
  // An argument keeps only the lines whose label contains it.
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  const char *only = argc > (check ? 2 : 1) ? argv[check ? 2 : 1] : nullptr;
  // Freed memory stays with the allocator. Otherwise a side that frees a
  // large block at the top of the heap hands it back to the system, and
  // takes it again page by page on its next solve, and which side meets
  // that depends on what ran before it: GLPK's time on one line varied
  // threefold from run to run, and ours up to twice on another.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // Marked as a comment: what --check prints is a hash file as it stands.
  std::printf("# instruction set: %s\n", simdPathName(simdChoice().path));
  // Pivots per solve of each side, and of ours those before its first stall
  // (the part of the path its ordinary pivot rule makes alone); then
  // microseconds per solve: the best and the median of the rounds, and the
  // ratio of the best ones; last the worst ratio of a single problem, with
  // its number in the line's set.
  if (!check)
    std::printf("%-20s %8s %9s %8s %19s %19s %7s %10s\n", "feeds x nutrients", "pivots", "unstalled", "GLPK", "ours us min/med",
              "GLPK us min/med", "ratio", "worst (#)");
  for (const BenchLine &c : benchLines()) {
    if (only && !std::strstr(c.label, only))
      continue;
    // A fixed set of 40 problems of this size, of the verdict the line is
    // about (GLPK's). Pivots on the degenerate ones vary by a factor of four
    // from one problem to the next: five problems were too few to tell one
    // change of the solver from the luck of the draw.
    std::vector<GlpkReference> references;
    const std::vector<RationModel> models = drawLine(c, check ? CheckedProblems : 40u, &references);
    if (check) {
      std::printf("%-20s %016llx\n", c.label, static_cast<unsigned long long>(solveAllOnce(models)));
      continue;
    }
    int pivots = 0, unstalled = 0, glpkPivots = 0;
    std::vector<int> oursPivots, oursUnstalled, glpkPivotsOf;
    for (std::size_t k = 0; k < models.size(); ++k) {
      SimplexSolver s;
      models[k].loadInto(s);
      s.solve();
      oursPivots.push_back(s.iterations());
      oursUnstalled.push_back(s.pivotsBeforeStall());
      glpkPivotsOf.push_back(references[k].solve().pivots);
      pivots += oursPivots.back();
      unstalled += oursUnstalled.back();
      glpkPivots += glpkPivotsOf.back();
    }
    double sink = 0.0;
    auto oursRun = [&] {
      for (const RationModel &m : models) {
        SimplexSolver s;
        m.loadInto(s);
        s.solve();
        sink += s.objective();
      }
    };
    auto glpkRun = [&] {
      for (const GlpkReference &r : references)
        sink += r.solve().objective;
    };
    // Short alternating rounds, the best of each side: other work on the
    // machine then weighs on both alike and the minimum sheds most of it.
    std::vector<double> ours, glpk;
    for (int round = 0; round < 9; ++round) {
      ours.push_back(timePerCall(oursRun, 0.05) / double(models.size()));
      glpk.push_back(timePerCall(glpkRun, 0.05) / double(models.size()));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(glpk.begin(), glpk.end());
    // Each problem alone: its best time of each side over many rounds, one
    // solve at a time, the sides taking turns problem by problem.
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursBest(models.size(), 1e300), glpkBest(models.size(), 1e300);
    const auto singlesStart = Clock::now();
    for (int round = 0; round < 25 || Clock::now() - singlesStart < std::chrono::milliseconds(250); ++round)
      for (std::size_t k = 0; k < models.size(); ++k) {
        const auto t0 = Clock::now();
        {
          SimplexSolver s;
          models[k].loadInto(s);
          s.solve();
          sink += s.objective();
        }
        const auto t1 = Clock::now();
        sink += references[k].solve().objective;
        const auto t2 = Clock::now();
        oursBest[k] = std::min(oursBest[k], std::chrono::duration<double>(t1 - t0).count());
        glpkBest[k] = std::min(glpkBest[k], std::chrono::duration<double>(t2 - t1).count());
      }
    std::size_t worst = 0;
    for (std::size_t k = 1; k < models.size(); ++k)
      if (oursBest[k] / glpkBest[k] > oursBest[worst] / glpkBest[worst])
        worst = k;
    const double n = double(models.size());
    std::printf("%-20s %8.1f %9.1f %8.1f %9.1f/%9.1f %9.1f/%9.1f %7.2f %5.2f (%2zu)\n", c.label, pivots / n, unstalled / n,
                glpkPivots / n, ours.front(), ours[ours.size() / 2], glpk.front(), glpk[glpk.size() / 2],
                ours.front() / glpk.front(), oursBest[worst] / glpkBest[worst], worst);
    // The worst problem: what each side spends, and what one of our pivots
    // would have to cost for it to take no longer than GLPK.
    std::printf("%20s worst #%zu: ours %d pivots (%d before a stall) in %.1f us, %.2f us a pivot; GLPK %d in %.1f us,"
                " which ours would match at %.2f us a pivot\n",
                "", worst, oursPivots[worst], oursUnstalled[worst], oursBest[worst] * 1e6,
                oursBest[worst] * 1e6 / std::max(1, oursPivots[worst]), glpkPivotsOf[worst], glpkBest[worst] * 1e6,
                glpkBest[worst] * 1e6 / std::max(1, oursPivots[worst]));
    if (sink == 42.4242)
      std::printf(" \n");
  }
  return 0;
}
