#pragma once
// The optimiser benchmark's lines, each a fixed set of ration problems of
// one size and one verdict, and the hash of what the solver makes of them
// (bench_optimizer --check). The tests keep that hash, per line, in
// tests/data/optimizer/checkhashes.txt: a change meant to make the solver
// faster and nothing else, or another instruction-set path of its kernels,
// must leave every hash as it is.
#include "glpkreference.h"
#include "optimizer/rationmodel.h"
#include "optimizer/simplexsolver.h"
#include "rationfixture.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace vz::test {

struct BenchLine {
  const char *label;
  std::function<RationProblem(std::mt19937 &)> make;
  bool feasible = true;
};

inline const std::vector<BenchLine> &benchLines()
{
  auto random = [](RandomShape shape) { return [shape](std::mt19937 &rng) { return randomProblem(rng, shape); }; };
  static const std::vector<BenchLine> lines = {
      {"10 x 10", random({10, 10, 2, false, false})},
      {"30 x 20", random({30, 20, 3, false, false})},
      {"85 x 45", random({85, 45, 4, false, false})},
      {"40 x 20 degenerate", random({40, 20, 2, false, true})},
      // Limits at a reference ration's values, every nutrient row twice.
      {"deg 85 x 45", [](std::mt19937 &rng) { return degenerateProblem(rng, 85, 45); }},
      {"deg 85 x 60", [](std::mt19937 &rng) { return degenerateProblem(rng, 85, 60); }},
      {"infeasible 85 x 45", [](std::mt19937 &rng) { return degenerateProblem(rng, 85, 45, true); }, false},
  };
  return lines;
}

// How many problems the check solves per line; the timed runs take the
// first 40 of them.
constexpr std::size_t CheckedProblems = 150;

// The first `count` problems of a line: drawn one after another from one
// generator, those GLPK gives the other verdict passed over. Into
// `references`, when given, GLPK's own form of each.
inline std::vector<RationModel> drawLine(const BenchLine &line, std::size_t count,
                                         std::vector<GlpkReference> *references = nullptr)
{
  std::mt19937 rng(4242u);
  std::vector<RationModel> models;
  while (models.size() < count) {
    const RationProblem p = line.make(rng);
    RationModel m = RationModel::build(p);
    GlpkReference reference(p);
    if (m.stop() != RationModel::Stop::None || reference.solve(true).feasible != line.feasible)
      continue;
    models.push_back(std::move(m));
    if (references)
      references->push_back(std::move(reference));
  }
  return models;
}

// Each model loaded and solved once, as the timed runs do; a hash (FNV-1a)
// of what every solve ended with: the bits of its cost, its pivot path, its
// count of pivots and its verdict. Never inlined: instruction counts are
// taken of it alone (valgrind --tool=callgrind --toggle-collect='*solveAllOnce*').
[[gnu::noinline]] inline std::uint64_t solveAllOnce(const std::vector<RationModel> &models)
{
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::uint64_t v) {
    hash ^= v;
    hash *= 1099511628211ull;
  };
  for (const RationModel &m : models) {
    SimplexSolver s;
    m.loadInto(s);
    s.solve();
    const double objective = s.objective();
    std::uint64_t bits;
    std::memcpy(&bits, &objective, sizeof bits);
    mix(bits);
    mix(s.pivotPathHash());
    mix(std::uint64_t(s.iterations()));
    mix(std::uint64_t(s.status()));
  }
  return hash;
}

} // namespace vz::test
