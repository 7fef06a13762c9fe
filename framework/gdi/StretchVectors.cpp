// The stretch's vector level: the processor's, capped by GRAVNEL_STRETCH_VECTORS.
#include "framework/gdi/StretchVectors.h"

#include <cstdlib>
#include <cstring>

namespace fw {
namespace {

StretchVectors ProcessorVectors() {
#if defined(__GNUC__) && defined(__x86_64__)
  // The binary must run on any x86-64, so the wider paths are chosen here at run time.
  if (__builtin_cpu_supports("avx512f")) return StretchVectors::Avx512;
  if (__builtin_cpu_supports("avx2")) return StretchVectors::Avx2;
#endif
  return StretchVectors::Sse2;
}

StretchVectors Chosen() {
  StretchVectors level = ProcessorVectors();
  if (const char* cap = std::getenv("GRAVNEL_STRETCH_VECTORS")) {
    if (std::strcmp(cap, "sse2") == 0) level = StretchVectors::Sse2;
    else if (std::strcmp(cap, "avx2") == 0 && level > StretchVectors::Avx2) level = StretchVectors::Avx2;
  }
  return level;
}

}  // namespace

StretchVectors StretchVectorsInUse() {
  static const StretchVectors level = Chosen();
  return level;
}

}  // namespace fw
