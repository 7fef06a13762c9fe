// Recognising UTF-8. The framework's texts are code page 932, but this platform's file names and
// some users' picture files are UTF-8; both the text engine and file titles tell them apart the
// same way, here.
#pragma once

#include <cstddef>
#include <string_view>

namespace fw {

// Length of the well-formed UTF-8 sequence at `p` (no overlong forms, no surrogates, nothing past
// U+10FFFF), storing its code point in `*code`; 0 when none starts there.
int Utf8Sequence(const unsigned char* p, std::size_t left, char32_t* code);

// Whether `text` is well-formed UTF-8 holding at least one multi-byte sequence. Plain ASCII is not:
// it reads the same in code page 932.
bool IsMultibyteUtf8(std::string_view text);

// Whether a whole file is UTF-8, seen a piece at a time (pieces end between characters, as lines
// do): every piece well-formed and at least one three-byte sequence somewhere, where Japanese
// lives. Two-byte sequences alone are as likely code page 932 half-width katakana ("\xC9\xBC").
class Utf8Evidence {
public:
  void Add(std::string_view piece);
  bool IsUtf8() const { return m_valid && m_threeByte; }

private:
  bool m_valid = true;
  bool m_threeByte = false;
};

}  // namespace fw
