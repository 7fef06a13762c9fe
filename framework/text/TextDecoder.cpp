// Code page 932 and UTF-8 decoding of one line of text.
#include "framework/text/TextDecoder.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>

namespace fw {
namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));

// Length and value of the well-formed UTF-8 sequence at `p`, or 0 when there is none.
int Utf8Sequence(const unsigned char* p, std::size_t left, char32_t* code) {
  unsigned char b0 = p[0];
  if (b0 < 0x80) {
    *code = b0;
    return 1;
  }
  int len;
  char32_t cp;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (left < static_cast<std::size_t>(len)) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *code = cp;
  return len;
}

}  // namespace

TextDecoder::TextDecoder() : m_iconv(iconv_open("UTF-32LE", "CP932")) {}

TextDecoder::~TextDecoder() {
  if (m_iconv != kNoIconv) iconv_close(static_cast<iconv_t>(m_iconv));
}

bool TextDecoder::IsMultibyteUtf8(std::string_view line) {
  auto* p = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t left = line.size();
  bool multibyte = false;
  while (left > 0) {
    char32_t cp;
    int n = Utf8Sequence(p, left, &cp);
    if (n == 0) return false;
    multibyte |= n > 1;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return multibyte;
}

void TextDecoder::DecodeLine(std::string_view line, std::vector<DecodedChar>& out) {
  out.clear();
  if (!IsMultibyteUtf8(line)) {
    DecodeCp932(line, out);
    return;
  }
  auto* base = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t pos = 0;
  while (pos < line.size()) {
    char32_t cp = 0;
    int n = Utf8Sequence(base + pos, line.size() - pos, &cp);
    out.push_back({cp, static_cast<int>(pos)});
    pos += static_cast<std::size_t>(n);  // n > 0: the whole line was checked above
  }
}

void TextDecoder::DecodeCp932(std::string_view line, std::vector<DecodedChar>& out) {
  auto* base = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t pos = 0;
  if (m_iconv == kNoIconv) {
    // Without the converter only ASCII is known; everything else still takes its place.
    for (; pos < line.size(); ++pos) {
      out.push_back({base[pos] < 0x80 ? char32_t(base[pos]) : kReplacement, static_cast<int>(pos)});
    }
    return;
  }
  auto cd = static_cast<iconv_t>(m_iconv);
  while (pos < line.size()) {
    // One character at a time, so that each keeps its byte offset (the mnemonic underline is
    // placed by offset). A code page 932 character is one or two bytes.
    std::size_t want = 1;
    if (line.size() - pos >= 2) {
      unsigned char b = base[pos];
      if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) want = 2;
    }
    std::uint32_t u32 = 0;
    char* in = const_cast<char*>(line.data() + pos);
    std::size_t inLeft = want;
    char* outp = reinterpret_cast<char*>(&u32);
    std::size_t outLeft = sizeof u32;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    if (r == static_cast<std::size_t>(-1) || outLeft != 0) {
      // A lead and trail byte pair the code page leaves undefined is one unknown character; a
      // lead byte whose next byte cannot be a trail byte, or an undefined single byte, is
      // replaced alone, so that a valid character after it is still seen.
      std::size_t used = 1;
      if (want == 2) {
        unsigned char t = base[pos + 1];
        if (t >= 0x40 && t <= 0xFC && t != 0x7F) used = 2;
      }
      out.push_back({kReplacement, static_cast<int>(pos)});
      pos += used;
      continue;
    }
    out.push_back({static_cast<char32_t>(u32), static_cast<int>(pos)});
    pos += want;
  }
}

}  // namespace fw
