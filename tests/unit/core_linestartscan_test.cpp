// The vector scans for line starts against the rule written byte by byte, at every vector width
// this processor runs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/core/LineStartScan.h"

namespace {

bool StopsAt(const fw::LineStartScan& scan, const std::string& b, std::size_t p) {
  if (scan.text && b[p] == 0x1A) return true;
  return b[p] == '\n' && b[p + 1] == scan.first && (!scan.two || b[p + 2] == scan.second);
}

using Scan = std::size_t (*)(const fw::LineStartScan&, const char*, std::size_t, std::size_t, bool&);

std::vector<std::pair<const char*, Scan>> Widths() {
  std::vector<std::pair<const char*, Scan>> widths = {{"best", fw::ScanLineStarts}};
#if defined(__SSE2__)
  widths.push_back({"SSE2", fw::ScanLineStartsSse2});
#endif
#if defined(__x86_64__) && defined(__GNUC__)
  if (fw::HaveAvx2()) widths.push_back({"AVX2", fw::ScanLineStartsAvx2});
#endif
  return widths;
}

TEST(LineStartScanTest, StopsAtTheFirstLineStartOrEndOfFileByte) {
  // Bytes drawn from the few that matter, so that near misses ("\n[" without "E", "[E" without
  // an LF before it) fall at every position of the vectors.
  std::mt19937 rng(66);
  const char alphabet[] = {'\n', '[', 'E', 'x', '\r', 0x1A};
  for (const fw::LineStartScan scan : {fw::LineStartScan{'[', 'E', true, true}, fw::LineStartScan{'[', 'E', true, false},
                                       fw::LineStartScan{'[', 0, false, true}}) {
    for (int round = 0; round < 200; ++round) {
      const std::size_t size = rng() % 400;
      const int density = 2 + static_cast<int>(rng() % 60);  // how often a byte that matters comes
      std::string b;
      for (std::size_t i = 0; i < size; ++i) {
        b.push_back(rng() % density == 0 ? alphabet[rng() % 6] : (rng() % 3 ? '\n' : 'a'));
      }
      b.append(3, 'z');  // what the loads may read past the end stays in the string
      const std::size_t end = size;
      for (const auto& [name, fn] : Widths()) {
        for (std::size_t from = 0; from < end; from += 1 + rng() % 40) {
          bool hit = true;
          const std::size_t at = fn(scan, b.data(), from, end, hit);
          std::size_t first = from;
          while (first < at && !StopsAt(scan, b, first)) ++first;
          ASSERT_EQ(first, at) << name << ": passed over a stop, from " << from << ", round " << round;
          if (hit) {
            ASSERT_LT(at, end) << name;
            ASSERT_TRUE(StopsAt(scan, b, at)) << name << ": stopped at " << at << " from " << from;
          } else {
            ASSERT_GE(at, from) << name;
            ASSERT_GT(at + 66, end) << name << ": left a whole stretch unlooked at, from " << from;
          }
        }
      }
    }
  }
}

}  // namespace
