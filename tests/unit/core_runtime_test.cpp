// The C run-time conversions with the platform's 32-bit long and locale-free syntax.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "framework/core/CRuntime.h"

namespace {

// Each row gives the text, the expected value and how far the end pointer moves. The last two are
// separate results: "abc", "-" and " - 5" give 0 with the pointer back at the very start, even
// past blanks or a sign, while a number too large clamps and still has all of its digits consumed.
TEST(RuntimeTest, StrtolBase10) {
  struct {
    const char* text;
    LONG value;
    int consumed;
  } cases[] = {
      {"123", 123, 3},
      {"  \t\n+42x", 42, 7},
      {"-17", -17, 3},
      {"", 0, 0},
      {"abc", 0, 0},
      {"-", 0, 0},
      {" - 5", 0, 0},
      {"2147483647", 2147483647, 10},
      {"2147483648", 2147483647, 10},
      {"-2147483648", std::numeric_limits<LONG>::min(), 11},
      {"-2147483649", std::numeric_limits<LONG>::min(), 11},
      {"99999999999999999999999", 2147483647, 23},
      {"0x10", 0, 1},
      {"12.5", 12, 2},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    EXPECT_EQ(crt::strtol(c.text, &end, 10), c.value) << '"' << c.text << '"';
    // The distance counts skipped blanks and the sign as well as digits: "  \t\n+42x" is four
    // blanks, one sign and two digits, so 7.
    EXPECT_EQ(end - c.text, c.consumed) << '"' << c.text << '"';
  }
}

// The prefix counts as read only when a hex digit follows it. Values clamp to the signed 32-bit
// range, so "FFFFFFFF" gives 0x7FFFFFFF and not -1.
TEST(RuntimeTest, StrtolBase16) {
  struct {
    const char* text;
    LONG value;
    int consumed;
  } cases[] = {
      {"0000FF", 0xFF, 6},
      {"ff0000", 0xFF0000, 6},
      {"0x1A", 0x1A, 4},
      {"0XaBc", 0xABC, 5},
      {"  EFEFEF\r", 0xEFEFEF, 8},
      {"FFFFFFFF", 0x7FFFFFFF, 8},
      {"7FFFFFFF", 0x7FFFFFFF, 8},
      {"-1", -1, 2},
      {"-80000000", std::numeric_limits<LONG>::min(), 9},
      {"-80000001", std::numeric_limits<LONG>::min(), 9},
      {"0xg", 0, 1},  // the 0 is read, the x is not
      {"g", 0, 0},
      {"12G4", 0x12, 2},
  };
  for (const auto& c : cases) {
    char* end = nullptr;
    EXPECT_EQ(crt::strtol(c.text, &end, 16), c.value) << '"' << c.text << '"';
    EXPECT_EQ(end - c.text, c.consumed) << '"' << c.text << '"';
  }
  // A null text reads as 0, and the end pointer may be null too.
  EXPECT_EQ(crt::strtol(nullptr, nullptr, 16), 0);
}

// 4294967296 is 2 to the 32nd, which plain truncation to 32 bits would turn into 0, so these rows
// tell clamping from wrapping.
TEST(RuntimeTest, AtoiClampsLikeStrtol) {
  EXPECT_EQ(crt::atoi(" 30"), 30);
  EXPECT_EQ(crt::atoi("5 ticks"), 5);
  EXPECT_EQ(crt::atoi("-0"), 0);
  EXPECT_EQ(crt::atoi("x"), 0);
  EXPECT_EQ(crt::atoi("4294967296"), 2147483647);
  EXPECT_EQ(crt::atoi("-4294967296"), std::numeric_limits<int>::min());
}

// An exponent without digits is dropped, so "2e+" is 2.0. Hex, "inf" and "nan", which the standard
// strtod accepts, must not be taken as numbers here.
TEST(RuntimeTest, AtofDecimalSyntax) {
  struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5},     {"  -2.25x", -2.25}, {"+.5", 0.5},   {"3.", 3.0},   {"1e3", 1000.0},
      {"1E-2", 0.01},   {"2e", 2.0},         {"2e+", 2.0},   {".", 0.0},    {"", 0.0},
      {"abc", 0.0},     {"0x10", 0.0},       {"inf", 0.0},   {"nan", 0.0},  {"1.2.3", 1.2},
      {"1e-999", 0.0},  {"007.50", 7.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(crt::atof(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(crt::atof("1e999"), HUGE_VAL);
  EXPECT_EQ(crt::atof("-1e999"), -HUGE_VAL);
  // The size of the whole number decides, not the exponent alone: this is 1e394, beyond a double's
  // range of about 1.8e308. The next one is about 1.2e-395, too small even for a denormal, so it
  // becomes 0.
  EXPECT_EQ(crt::atof("0.000001e400"), HUGE_VAL);
  EXPECT_EQ(crt::atof("123456e-400"), 0.0);
}

TEST(RuntimeTest, AtofIgnoresTheProcessLocale) {
  // A desktop toolkit sets the user's locale; one with a decimal comma must not change "1.5".
  const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // A failed setlocale returns null and leaves the locale unchanged.
  if (set == nullptr) set = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_DOUBLE_EQ(crt::atof("1.5"), 1.5);
  // The locale belongs to the whole process, so it is put back before the skip below, which
  // returns from the test.
  std::setlocale(LC_NUMERIC, "C");
  if (set == nullptr) GTEST_SKIP() << "no decimal-comma locale installed to try";
}

TEST(RuntimeTest, RandIsNonNegative) {
  crt::srand(static_cast<unsigned>(crt::time(nullptr)));
  for (int i = 0; i < 1000; ++i) ASSERT_GE(crt::rand(), 0);
  crt::srand(7);
  int a = crt::rand();
  crt::srand(7);
  EXPECT_EQ(crt::rand(), a) << "the same seed gives the same sequence";
}

}  // namespace
