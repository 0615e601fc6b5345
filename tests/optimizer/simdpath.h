#pragma once
// The solver's suites run once per instruction-set path (VZ_SIMD, see
// src/optimizer/simplexkernels.h). On a processor that lacks the path asked
// for, the solver falls back to another and says why: each suite then skips
// as a whole with that reason (`if (const char *why = simdPathMissing())
// QSKIP(why);` in its initTestCase()), instead of testing another path
// under this one's name.
#include "optimizer/simplexkernels.h"

namespace vz::test {

// Why the path VZ_SIMD asks for does not run; nullptr when it does (or
// none is asked for).
inline const char *simdPathMissing()
{
  const SimdChoice &choice = simdChoice();
  return choice.note.empty() ? nullptr : choice.note.c_str();
}

} // namespace vz::test
