// A preview's shrink, one destination row in one pass over the source rows it covers: for
// spans of 1 to 4 source columns in source order, the shape text takes when shrunk into a
// small window. The source is read once and no row buffer is written or read back, where the
// general way ANDs rows into a buffer, builds a table from it and gathers the row from the table
// (that gather alone takes as long as a whole nearest-pixel scale).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/gdi/StretchVectors.h"

namespace fw {

// The source columns [begin, end) that one destination pixel covers.
struct SourceSpan {
  int begin;
  int end;
};

// Where the spans begin, per chunk of eight source columns (sixteen with AVX-512).
struct PackedSpans {
  static constexpr int kMaxRows = 8;  // source rows per destination row it takes at once

  bool wide = false;                   // sixteen columns at a time
  int shortest = 1;                    // 1 to 3: spans are this long or one longer
  std::vector<std::uint32_t> at;       // per chunk (and one past the last): its first destination pixel
  std::size_t fullChunks = 0;          // leading chunks whose whole store stays inside the row
  // Eight columns: per source column 0xFF where the span beginning there is the longer; per
  // chunk, eight lane indices: the columns where its spans begin.
  std::vector<std::uint8_t> longer, lanes;
  // Sixteen columns: per chunk, bits of the columns where a span begins and where it is the longer.
  std::vector<std::uint16_t> begins16, longer16;
};

// The chunk tables for `spans` (source columns, `first` the first of the `n` columns they lie
// in), or false when the one-pass shrink does not apply: no AVX2, spans longer than 4 or of
// lengths more than one apart, or not in source order (mirrored).
bool MakePackedSpans(const std::vector<SourceSpan>& spans, int first, std::size_t n, StretchVectors vectors,
                     PackedSpans* p);

// The destination row `out` from the `count` (1 to kMaxRows) source rows it covers, each given
// from the first of the `n` columns.
void ShrinkPackedRow(const PackedSpans& p, const std::uint32_t* const* rows, int count, std::size_t n,
                     std::uint32_t* out);

}  // namespace fw
