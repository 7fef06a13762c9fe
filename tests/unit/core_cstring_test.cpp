// The byte string: code page 932 aware upper-casing, clamped substrings, byte-wise search.
#include <gtest/gtest.h>

#include "framework/core/CString.h"

namespace {

using namespace std::string_literals;

TEST(CStringTest, MakeUpperNeverTouchesATrailByte) {
  struct {
    std::string in, out;
  } cases[] = {
      {"true", "TRUE"},
      {"TrUe1", "TRUE1"},
      // 0x83 0x61 is a katakana whose trail byte looks like 'a'; 0x82 0x79 likewise 'y'.
      {"a\x83" "a" "b", "A\x83" "a" "B"},
      {"\x82y\x82z", "\x82y\x82z"},
      {"\xE0" "a" "c", "\xE0" "a" "C"},
      // Half-width katakana (0xA1-0xDF) are single bytes: the letter after one changes.
      {"\xB1" "a", "\xB1" "A"},
      // A lead byte at the very end has no trail to skip.
      {"a\x83", "A\x83"},
      {"x\0y"s, "X\0Y"s},
  };
  for (const auto& c : cases) {
    CString s{std::string_view(c.in)};
    s.MakeUpper();
    EXPECT_EQ(s.Str(), c.out) << c.in;
  }
}

TEST(CStringTest, FindLeftMidClamp) {
  CString s("abcabc");
  EXPECT_EQ(s.Find('c'), 2);
  EXPECT_EQ(s.Find('c', 3), 5);
  EXPECT_EQ(s.Find('c', 6), -1);
  EXPECT_EQ(s.Find('c', 100), -1);
  EXPECT_EQ(s.Find('a', -5), 0);
  EXPECT_EQ(s.Find("ca"), 2);
  EXPECT_EQ(s.Find("", 6), 6);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "abcabc");
  EXPECT_EQ(s.Mid(4), "bc");
  EXPECT_EQ(s.Mid(99), "");
  EXPECT_EQ(s.Mid(-3, 2), "ab");
  EXPECT_EQ(s.Mid(2, 99), "cabc");
  EXPECT_EQ(s.Mid(2, -1), "");
  EXPECT_EQ(s.Right(2), "bc");
}

TEST(CStringTest, HoldsNulBytesAndCountsBytes) {
  CString s("ab\0cd", 5);
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_EQ(s.Find('d'), 4);
  EXPECT_EQ(s.Mid(2).GetLength(), 3);
  CString jp("\x83\x41\x83\x43");  // two double-byte characters
  EXPECT_EQ(jp.GetLength(), 4);
  EXPECT_NE(CString("ab\0c", 4), CString("ab\0d", 4)) << "comparison sees every byte";
}

TEST(CStringTest, MultibyteComparison) {
  auto cmp = [](const char* a, const char* b) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
  };
  EXPECT_EQ(cmp("TRUE", "TRUE"), 0);
  EXPECT_LT(cmp("TRU", "TRUE"), 0);
  EXPECT_GT(cmp("b", "a"), 0);
  EXPECT_NE(cmp("True", "TRUE"), 0) << "case-sensitive";
  // A double-byte character compares as one 16-bit value: 0x8140 sorts after any single byte.
  EXPECT_GT(cmp("\x81\x40", "z"), 0);
}

}  // namespace
