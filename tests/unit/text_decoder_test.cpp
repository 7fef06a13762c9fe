// Line decoding: code page 932 or UTF-8 as the caller says, characters and their byte offsets,
// and bytes that decode to nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/text/TextDecoder.h"

namespace fw {
namespace {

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

TEST(TextDecoderTest, DecodesUtf8WhenTold) {
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  decoder.DecodeLine("a\xe6\xbc\xa2 \xf0\x9f\x98\x80", out, true);
  EXPECT_EQ(Codes(out), (std::vector<char32_t>{U'a', U'\u6F22', U' ', U'\U0001F600'}));
  EXPECT_EQ(Offsets(out), (std::vector<int>{0, 1, 4, 5}));
  // A byte that is not UTF-8 is replaced alone and decoding goes on.
  decoder.DecodeLine("\xe6\xbc" "b\x80", out, true);
  EXPECT_EQ(Codes(out), (std::vector<char32_t>{TextDecoder::kReplacement, TextDecoder::kReplacement, U'b',
                                               TextDecoder::kReplacement}));
  EXPECT_EQ(Offsets(out), (std::vector<int>{0, 1, 2, 3}));
}

// The line alone never decides: half-width katakana that happen to form UTF-8 stay katakana.
TEST(TextDecoderTest, CodePage932UnlessTold) {
  TextDecoder decoder;
  std::vector<DecodedChar> out;
  decoder.DecodeLine("\xc9\xbc \xc9\xbc", out);  // ﾉｼ ﾉｼ, which is also two-byte UTF-8
  EXPECT_EQ(Codes(out), (std::vector<char32_t>{U'\uFF89', U'\uFF7C', U' ', U'\uFF89', U'\uFF7C'}));
  decoder.DecodeLine("\xe6\xbc\xa2", out);  // valid UTF-8 for 漢, but two code page 932 characters
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(Offsets(out), (std::vector<int>{0, 2}));
  EXPECT_NE(out[0].code, U'\u6F22');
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
  std::mt19937 rng(4);
  for (int round = 0; round < 3000; ++round) {
    std::string line(rng() % 40, '\0');
    for (char& ch : line) ch = static_cast<char>(rng() & 0xFF);
    for (bool utf8 : {false, true}) {
      decoder.DecodeLine(line, out, utf8);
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
}

}  // namespace
}  // namespace fw
