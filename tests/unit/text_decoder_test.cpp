// Line decoding: which lines are UTF-8, code page 932 characters and their byte offsets, and
// bytes that decode to nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/text/TextDecoder.h"

namespace fw {
namespace {

// One line of raw bytes with the expected answer for the line as a whole; the name labels a failed
// check.
struct EncodingCase {
  const char* name;
  std::string bytes;
  bool utf8;
};

TEST(TextDecoderTest, LineIsUtf8OnlyWhenWellFormedWithAMultiByteSequence) {
  // The malformed cases each break one rule: C0 AF spells a slash in two bytes, ED A0 80 would be
  // U+D800 and F4 90 80 80 would be U+110000. The literal "\x80" "abc" is split because a hex
  // escape takes in every hex digit after it, and a, b and c are hex digits.
  const EncodingCase cases[] = {
      {"empty", "", false},
      {"pure ASCII", "  (*'-')  ok.", false},
      {"cp932 kanji", "\x8a\xbf\x8e\x9a", false},                       // 漢字 in code page 932
      {"cp932 half-width kana", "\xb1\xb2\xb3", false},                 // ｱｲｳ
      {"cp932 kana that looks like a UTF-8 lead", "\x82\xa0\x82\xa2", false},  // あい
      {"utf8 kanji", "\xe6\xbc\xa2\xe5\xad\x97", true},                 // 漢字
      {"utf8 mixed with ASCII", "ab \xe3\x83\xbc!", true},              // ab ー!
      {"utf8 four-byte", "\xf0\x9f\x98\x80", true},
      {"overlong slash", "a\xc0\xaf", false},
      {"overlong three-byte", "\xe0\x80\xaf", false},
      {"surrogate", "\xed\xa0\x80", false},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
      {"truncated at line end", "ok\xe6\xbc", false},
      {"stray continuation", "\x80" "abc", false},
      {"valid then invalid", "\xe6\xbc\xa2\xff", false},
  };
  for (const EncodingCase& c : cases) {
    EXPECT_EQ(TextDecoder::IsMultibyteUtf8(c.bytes), c.utf8) << c.name;
  }
}

// Codes and offsets are pulled into separate lists so that each can be compared with a plain
// expected vector.
std::vector<char32_t> Codes(const std::vector<DecodedChar>& chars) {
  std::vector<char32_t> codes;
  for (const DecodedChar& c : chars) codes.push_back(c.code);
  return codes;
}

std::vector<int> Offsets(const std::vector<DecodedChar>& chars) {
  std::vector<int> offsets;
  for (const DecodedChar& c : chars) offsets.push_back(c.offset);
  return offsets;
}

// Offsets count bytes, not characters: B1 sits at 0, 8A BF at 1, "a" at 3, 81 40 at 4 and 5C at 6.
// The trail byte 40 would be "@" on its own, so it has to be consumed with its lead byte.
TEST(TextDecoderTest, DecodesCodePage932WithByteOffsets) {
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  decoder.DecodeLine("\xb1\x8a\xbf" "a\x81\x40\\", out);  // ｱ漢a　 and the byte 0x5C
  EXPECT_EQ(Codes(out), (std::vector<char32_t>{U'\uFF71', U'\u6F22', U'a', U'\u3000', U'\\'}));
  EXPECT_EQ(Offsets(out), (std::vector<int>{0, 1, 3, 4, 6}));
}

// The three-byte character moves the space to offset 4, and the four-byte one becomes a single
// code rather than a surrogate pair.
TEST(TextDecoderTest, DecodesUtf8LinesAsUtf8) {
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  decoder.DecodeLine("a\xe6\xbc\xa2 \xf0\x9f\x98\x80", out);
  EXPECT_EQ(Codes(out), (std::vector<char32_t>{U'a', U'\u6F22', U' ', U'\U0001F600'}));
  EXPECT_EQ(Offsets(out), (std::vector<int>{0, 1, 4, 5}));
}

TEST(TextDecoderTest, DecidesPerLine) {
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  // The same bytes 0xE6 0xBC 0xA2 are one UTF-8 character on a line of their own, and two code
  // page 932 characters on a line that is not UTF-8 as a whole.
  decoder.DecodeLine("\xe6\xbc\xa2", out);
  EXPECT_EQ(Codes(out), (std::vector<char32_t>{U'\u6F22'}));
  // The added 82 can't start a UTF-8 sequence, so the whole line falls back to E6 BC, A2 and 82
  // A0, at offsets 0, 2 and 3.
  decoder.DecodeLine("\xe6\xbc\xa2\x82\xa0", out);
  // A size of 3 also shows that the second call replaced the character left in the vector by the
  // first. The check must stop the test here, because the third element is read below.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(Offsets(out), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(out[2].code, U'\u3042');  // あ
}

// How many bytes a failure consumes decides where decoding resumes. In 81 20 the space is no trail
// byte, so only the lead is replaced and the space survives at offset 1. 85 40 has the form of a
// pair, so both bytes go into one replacement and "z" follows at offset 2.
TEST(TextDecoderTest, UndecodableBytesBecomeTheReplacementAndDecodingGoesOn) {
  const char32_t R = TextDecoder::kReplacement;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codes;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {"lead byte at line end", "a\x81", {U'a', R}, {0, 1}},
      {"lead byte before a non-trail byte", "\x81 b", {R, U' ', U'b'}, {0, 1, 2}},
      {"undefined pair is one character", "\x85\x40z", {R, U'z'}, {0, 2}},
      {"undefined single bytes", "\xa0\xfd" "c", {R, R, U'c'}, {0, 1, 2}},
  };
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  for (const Case& c : cases) {
    decoder.DecodeLine(c.bytes, out);
    EXPECT_EQ(Codes(out), c.codes) << c.name;
    EXPECT_EQ(Offsets(out), c.offsets) << c.name;
  }
}

TEST(TextDecoderTest, AnyBytesDecodeWithIncreasingOffsetsInsideTheLine) {
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  // The fixed seed gives the same lines on every run, so a failing round can be repeated.
  std::mt19937 rng(4);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 39, so empty lines and sequences cut off at the end can both occur.
    std::string line(rng() % 40, '\0');
    for (char& ch : line) ch = static_cast<char>(rng() & 0xFF);
    decoder.DecodeLine(line, out);
    // This holds in both directions: an empty line clears the previous round's result, and a line
    // with bytes gives at least one character.
    ASSERT_EQ(out.empty(), line.empty());
    for (std::size_t i = 0; i < out.size(); ++i) {
      ASSERT_LT(out[i].offset, static_cast<int>(line.size()));
      if (i > 0) {
        ASSERT_GT(out[i].offset, out[i - 1].offset);
      }
    }
    if (!out.empty()) {
      ASSERT_EQ(out[0].offset, 0);
    }
  }
}

}  // namespace
}  // namespace fw
