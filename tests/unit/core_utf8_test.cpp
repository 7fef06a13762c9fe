// Deciding once for a whole file whether it is UTF-8: every piece well-formed, and a three-byte
// sequence somewhere; anything else is code page 932.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Utf8.h"

namespace {

// Feeds the lines of each case one by one to a fresh evidence object and compares its verdict with
// the expected one. Valid two-byte or four-byte sequences alone are not enough, and one malformed
// line spoils the whole file, whether it comes before or after the three-byte sequence.
TEST(Utf8EvidenceTest, AWholeFileIsUtf8OnlyWhenValidThroughoutWithAThreeByteSequence) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool utf8;
  } cases[] = {
      {"nothing", {}, false},
      {"ASCII only", {"  (*'-')  ok.", "Time=5"}, false},
      {"half-width katakana that pair up as two-byte UTF-8", {"\xc9\xbc \xc9\xbc"}, false},
      {"the same line beside a full-width space in code page 932", {"\xc9\xbc \xc9\xbc", "\xc9\xbc\x81\x40\xc9\xbc"}, false},
      {"code page 932 kanji", {"\x8a\xbf\x8e\x9a"}, false},
      {"UTF-8 kanji", {"\xe6\xbc\xa2\xe5\xad\x97"}, true},
      {"UTF-8 on a later line, two-byte and ASCII before", {"abc", "\xc2\xb4", "\xe3\x83\xbc"}, true},
      {"four-byte alone", {"\xf0\x9f\x98\x80"}, false},
      {"UTF-8 but one code page 932 line", {"\xe6\xbc\xa2", "\x82\xa0"}, false},
      {"invalid before the three-byte sequence", {"\xff", "\xe6\xbc\xa2"}, false},
      {"overlong", {"\xe6\xbc\xa2", "\xe0\x80\xaf"}, false},
      {"surrogate", {"\xe6\xbc\xa2\xed\xa0\x80"}, false},
      {"truncated at a line's end", {"ok\xe6\xbc", "\xa2"}, false},
  };
  for (const Case& c : cases) {
    fw::Utf8Evidence evidence;
    // Each line is judged as a complete piece: in the last case E6 BC ends one line and A2 starts
    // the next, and the two must not join into one character.
    for (const std::string& line : c.lines) evidence.Add(line);
    EXPECT_EQ(evidence.IsUtf8(), c.utf8) << c.name;
  }
}

}  // namespace
