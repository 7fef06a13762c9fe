// The vector level: the processor's, capped by GRAVNEL_VECTORS.
#include "framework/core/VectorLevel.h"

#include <cstdlib>
#include <cstring>

namespace fw {
namespace {

VectorLevel Chosen() {
  VectorLevel level = VectorLevel::Sse2;
#if defined(__GNUC__) && defined(__x86_64__)
  // The binary must run on any x86-64, so the wider path is chosen here at run time.
  if (__builtin_cpu_supports("avx2")) level = VectorLevel::Avx2;
#endif
  if (const char* cap = std::getenv("GRAVNEL_VECTORS"); cap != nullptr && std::strcmp(cap, "sse2") == 0)
    level = VectorLevel::Sse2;
  return level;
}

}  // namespace

VectorLevel VectorLevelInUse() {
  static const VectorLevel level = Chosen();
  return level;
}

}  // namespace fw
