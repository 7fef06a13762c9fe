// The 32-bit, locale-free number conversions of the C run-time library.
#include "framework/core/CRuntime.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace crt {
namespace {

// The C library's isspace in the "C" locale, without consulting the process's locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

LONG strtol(const char* text, char** end, int base) {
  if (end != nullptr) *end = const_cast<char*>(text);
  if (text == nullptr || (base != 10 && base != 16)) return 0;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) p += 2;
  // Accumulate the magnitude; one past LONG's maximum is the most a negative value may reach.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t value = 0;
  bool overflow = false;
  const char* digits = p;
  while (DigitValue(*p) < base) {
    if (!overflow) {
      value = value * base + DigitValue(*p);
      if (value > limit) overflow = true;
    }
    ++p;
  }
  if (p == digits) return 0;
  if (end != nullptr) *end = const_cast<char*>(p);
  if (overflow) value = limit;
  return static_cast<LONG>(negative ? -value : value);
}

int atoi(const char* text) { return strtol(text, nullptr, 10); }

double atof(const char* text) {
  if (text == nullptr) return 0.0;
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // Find the extent of the number by the C library's decimal syntax, and the decimal magnitude
  // of its first non-zero digit, which tells an overflow from an underflow.
  const char* start = p;
  bool seenDigit = false, seenNonZero = false;
  long long magnitude = 0;
  for (; IsDigit(*p); ++p) {
    seenDigit = true;
    seenNonZero = seenNonZero || *p != '0';
    if (seenNonZero) ++magnitude;
  }
  if (*p == '.') {
    for (++p; IsDigit(*p); ++p) {
      seenDigit = true;
      if (!seenNonZero) {
        if (*p != '0') seenNonZero = true;
        else --magnitude;
      }
    }
  }
  if (!seenDigit) return 0.0;
  long long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool expNegative = false;
    if (*q == '+' || *q == '-') expNegative = *q++ == '-';
    if (IsDigit(*q)) {
      for (; IsDigit(*q); ++q) {
        if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
      }
      if (expNegative) exponent = -exponent;
      p = q;
    }
  }
  double value = 0.0;
  auto result = std::from_chars(start, p, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = seenNonZero && magnitude + exponent > 0 ? HUGE_VAL : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace crt
