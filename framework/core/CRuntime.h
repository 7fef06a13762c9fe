// The C run-time library as the system's code expects it on the platform it was made for, where
// `long` is 32 bits: strtol and atoi clamp to the signed 32-bit range, and the number syntax does
// not depend on the user's locale (a GTK dialog sets one; "Zoom=1.5" must still read as 1.5).
//
// How the system calls them: as crt::strtol, crt::atoi, crt::atof (and crt::rand, crt::srand,
// crt::time). The host's own ::strtol and ::atoi return 64-bit values, so "FFFFFFFF" would not
// clamp; a separate namespace keeps both usable without an overload that silently picks one.
#pragma once

#include <cstdlib>
#include <ctime>

#include "framework/core/Types.h"

namespace crt {

// Leading white space, an optional sign, then digits of `base` (10 or 16; 16 also takes an
// optional 0x or 0X). Reading stops at the first other character; no digits gives 0 and sets
// *end to `text`. Values beyond the range give LONG's limit on that side.
LONG strtol(const char* text, char** end, int base);
// strtol in base 10, clamped the same way.
int atoi(const char* text);
// A decimal number with optional fraction and exponent after leading white space and a sign;
// stops at the first character that does not belong to it; no number gives 0. Too large gives
// plus or minus HUGE_VAL, too small 0, as the C library does. No hexadecimal, "inf" or "nan".
double atof(const char* text);

// The generator stays the host C library's: non-negative values, seeded by srand. The sequence
// itself is the host's, as the system relies only on it being non-negative.
inline int rand() { return std::rand(); }
inline void srand(unsigned seed) { std::srand(seed); }
inline std::time_t time(std::time_t* out) { return std::time(out); }

}  // namespace crt
