// Turns one line of the system's bytes into characters: code page 932 through iconv, or UTF-8
// when the caller says so (a picture file is decided once, as a whole, when it is loaded).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "framework/winapi/core/IconvConverter.h"

namespace fw {

struct DecodedChar {
  char32_t code = 0;
  int offset = 0;  // byte offset of the character's first byte in the line
};

class TextDecoder {
public:
  // What an undecodable byte becomes: the code page's own default character (KATAKANA MIDDLE
  // DOT), which the Japanese fonts have, where U+FFFD is often missing.
  static constexpr char32_t kReplacement = U'\u30FB';

  TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Replaces `out` with the line's characters, read as code page 932 or as UTF-8. Every byte is
  // consumed: one that does not decode becomes kReplacement and decoding goes on after it.
  void DecodeLine(std::string_view line, std::vector<DecodedChar>& out, bool utf8 = false);

private:
  void DecodeCp932(std::string_view line, std::vector<DecodedChar>& out);
  static void DecodeUtf8(std::string_view line, std::vector<DecodedChar>& out);
  // Unicode for one code page 932 byte sequence of one or two bytes, 0 when it has none.
  char32_t Convert(const unsigned char* bytes, std::size_t length);
  const std::vector<char32_t>& TrailRow(unsigned char lead);

  IconvConverter m_iconv;  // kept open: opening one costs far more than decoding a line
  // The code page as tables filled through iconv: the single bytes at once, the characters of a
  // lead byte when that lead byte is first seen. A lookup is then a few nanoseconds, where an
  // iconv call per character cost more than drawing it.
  std::array<char32_t, 256> m_single{};
  std::array<std::vector<char32_t>, 256> m_trail;
};

}  // namespace fw
