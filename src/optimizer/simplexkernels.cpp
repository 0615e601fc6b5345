#include "simplexkernels.h"

#include "simplexsolver.h"

// The headers the kernels use come before the first path's target region:
// a function or template defined inside one is built for that path's
// instructions, and one that the linker shares with the rest of the program
// (an inline function, a template) could then run on a processor without
// them. The kernels themselves are defined in a namespace of their path,
// inside an unnamed one: no other code ever links to them.
#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

// The wide paths are built where the compiler can build a function for
// instructions beyond those of the whole program, and the program can ask
// the processor whether it has them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VZ_SIMD_PATHS 1
#else
#define VZ_SIMD_PATHS 0
#endif

namespace vz {

namespace {

constexpr double Tol = SimplexSolver::Tolerance;
constexpr int Line = SimplexKernels::Line;
constexpr int CriterionBlock = SimplexKernels::CriterionBlock;

namespace plain {
constexpr bool LineInRegister = false;
#include "simplexkernelbody.h"
} // namespace plain

#if VZ_SIMD_PATHS
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr bool LineInRegister = false;
#include "simplexkernelbody.h"
} // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace avx512 {
constexpr bool LineInRegister = true;
#include "simplexkernelbody.h"
} // namespace avx512
#pragma GCC pop_options
#endif

const SimplexKernels &kernelsOf(SimdPath path)
{
#if VZ_SIMD_PATHS
  switch (path) {
  case SimdPath::Avx512: return avx512::kernels;
  case SimdPath::Avx2: return avx2::kernels;
  case SimdPath::Plain: break;
  }
#else
  (void)path;
#endif
  return plain::kernels;
}

// The widest path this processor runs and this build has.
SimdPath bestSimdPath()
{
#if VZ_SIMD_PATHS
  if (__builtin_cpu_supports("avx512f"))
    return SimdPath::Avx512;
  if (__builtin_cpu_supports("avx2"))
    return SimdPath::Avx2;
#endif
  return SimdPath::Plain;
}

} // namespace

const char *simdPathName(SimdPath path)
{
  switch (path) {
  case SimdPath::Avx512: return "avx512";
  case SimdPath::Avx2: return "avx2";
  case SimdPath::Plain: break;
  }
  return "plain";
}

SimdChoice chooseSimdPath(const char *asked, SimdPath best)
{
  if (!asked || !*asked)
    return {best, {}};
  for (const SimdPath path : {SimdPath::Plain, SimdPath::Avx2, SimdPath::Avx512}) {
    if (std::string_view(asked) != simdPathName(path))
      continue;
    if (path <= best)
      return {path, {}};
    return {best, std::string("VZ_SIMD=") + asked + ": this processor or build has no " + asked + " path; the "
                      + simdPathName(best) + " path runs"};
  }
  return {best, std::string("VZ_SIMD=") + asked + " is none of plain, avx2 and avx512; the " + simdPathName(best)
                    + " path runs"};
}

const SimdChoice &simdChoice()
{
  static const SimdChoice choice = [] {
    SimdChoice c = chooseSimdPath(std::getenv("VZ_SIMD"), bestSimdPath());
    if (!c.note.empty())
      std::fprintf(stderr, "%s\n", c.note.c_str());
    return c;
  }();
  return choice;
}

const SimplexKernels &simplexKernels()
{
  return kernelsOf(simdChoice().path);
}

} // namespace vz
