// Recognising UTF-8.
#include "framework/core/Utf8.h"

namespace fw {

// Decodes one UTF-8 sequence at a time and judges from the results whether text is UTF-8. Both
// judges advance by the length the decoder returns and stop at its first 0. Utf8Evidence also
// keeps its verdict from one piece to the next.
int Utf8Sequence(const unsigned char* p, std::size_t left, char32_t* code) {
  if (left == 0) return 0;
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    *code = b0;
    return 1;
  }
  int len;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only start overlong ASCII, and 80 to BF only continue a sequence, so none may
  // lead.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Keeps the loop from reading past the end of a truncated sequence.
  if (left < static_cast<std::size_t>(len)) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // E0 80 80 decodes to 0, below the three-byte minimum 0x800; ED A0 80 gives the surrogate D800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *code = cp;
  return len;
}

bool IsMultibyteUtf8(std::string_view text) {
  auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t left = text.size();
  bool multibyte = false;
  while (left > 0) {
    char32_t cp;
    const int n = Utf8Sequence(p, left, &cp);
    if (n == 0) return false;
    multibyte |= n > 1;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return multibyte;
}

void Utf8Evidence::Add(std::string_view piece) {
  // One malformed piece settles it; later pieces cannot restore validity.
  if (!m_valid) return;
  auto* p = reinterpret_cast<const unsigned char*>(piece.data());
  std::size_t left = piece.size();
  while (left > 0) {
    if (*p < 0x80) {  // ASCII, the bulk of text art's lines
      ++p;
      --left;
      continue;
    }
    char32_t cp;
    const int n = Utf8Sequence(p, left, &cp);
    if (n == 0) {
      m_valid = false;
      return;
    }
    m_threeByte |= n == 3;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace fw
