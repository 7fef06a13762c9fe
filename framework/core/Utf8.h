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

}  // namespace fw
