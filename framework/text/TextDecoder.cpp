// Code page 932 and UTF-8 decoding of one line of text.
#include "framework/text/TextDecoder.h"

#include <cstdint>
#include <cstring>

#include "framework/core/Utf8.h"

namespace fw {

TextDecoder::TextDecoder() : m_iconv("UTF-32LE", "CP932") {
  for (int b = 0; b < 256; ++b) {
    unsigned char byte = static_cast<unsigned char>(b);
    m_single[b] = b < 0x80 ? char32_t(b) : Convert(&byte, 1);
  }
}

void TextDecoder::DecodeLine(std::string_view line, std::vector<DecodedChar>& out, bool utf8) {
  out.clear();
  if (utf8) DecodeUtf8(line, out);
  else DecodeCp932(line, out);
}

void TextDecoder::DecodeUtf8(std::string_view line, std::vector<DecodedChar>& out) {
  auto* base = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t pos = 0;
  while (pos < line.size()) {
    char32_t cp = 0;
    const int n = Utf8Sequence(base + pos, line.size() - pos, &cp);
    out.push_back({n > 0 ? cp : kReplacement, static_cast<int>(pos)});
    pos += n > 0 ? static_cast<std::size_t>(n) : 1;
  }
}

char32_t TextDecoder::Convert(const unsigned char* bytes, std::size_t length) {
  char out[4];
  std::size_t written = 0;
  if (!m_iconv.ConvertExactly(std::string_view(reinterpret_cast<const char*>(bytes), length), out, sizeof out,
                              &written) ||
      written != sizeof out)
    return 0;
  std::uint32_t u32 = 0;
  std::memcpy(&u32, out, sizeof u32);  // UTF-32LE on a little-endian machine
  return static_cast<char32_t>(u32);
}

const std::vector<char32_t>& TextDecoder::TrailRow(unsigned char lead) {
  std::vector<char32_t>& row = m_trail[lead];
  if (row.empty()) {
    row.assign(256, 0);
    for (int t = 0x40; t <= 0xFC; ++t) {
      unsigned char pair[2] = {lead, static_cast<unsigned char>(t)};
      row[t] = Convert(pair, 2);
    }
  }
  return row;
}

void TextDecoder::DecodeCp932(std::string_view line, std::vector<DecodedChar>& out) {
  auto* base = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t pos = 0;
  while (pos < line.size()) {
    unsigned char b = base[pos];
    int offset = static_cast<int>(pos);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead) {
      // 0 is the NUL byte itself or a byte the code page leaves undefined.
      char32_t code = m_single[b];
      out.push_back({code != 0 || b == 0 ? code : kReplacement, offset});
      pos += 1;
      continue;
    }
    if (pos + 1 < line.size()) {
      unsigned char t = base[pos + 1];
      if (t >= 0x40 && t <= 0xFC && t != 0x7F) {
        // A lead and trail byte pair the code page leaves undefined is one unknown character.
        char32_t code = TrailRow(b)[t];
        out.push_back({code != 0 ? code : kReplacement, offset});
        pos += 2;
        continue;
      }
    }
    // A lead byte whose next byte cannot be a trail byte, or that ends the line, is replaced
    // alone, so that a valid character after it is still seen.
    out.push_back({kReplacement, offset});
    pos += 1;
  }
}

}  // namespace fw
