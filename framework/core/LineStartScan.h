// Finding the lines that may start with a given text, many bytes at a time: a reader looking
// for one line among millions tests only the rare line starts these scans stop at.
#pragma once

#include <cstddef>

namespace fw {

// What the scans stop at: an LF followed by `first` (and by `second` when `two`), and in text
// mode a 0x1A, which ends a file read in text mode.
struct LineStartScan {
  char first;
  char second;
  bool two;
  bool text;
};

// The first position in [from, end) where `base` holds what `scan` stops at (`hit` set), or,
// when there is none, where the scan stopped: it looks at whole stretches only and leaves up to
// the last 66 bytes, whose following bytes may not be there yet, to the caller. The widest
// vectors the processor has are used.
std::size_t ScanLineStarts(const LineStartScan& scan, const char* base, std::size_t from, std::size_t end, bool& hit);

// Each vector width on its own (for tests: every width must give the same answer).
#if defined(__SSE2__)
std::size_t ScanLineStartsSse2(const LineStartScan& scan, const char* base, std::size_t from, std::size_t end, bool& hit);
#endif
#if defined(__x86_64__) && defined(__GNUC__)
std::size_t ScanLineStartsAvx2(const LineStartScan& scan, const char* base, std::size_t from, std::size_t end, bool& hit);
// Whether this processor can run the AVX2 scan.
bool HaveAvx2();
#endif

}  // namespace fw
