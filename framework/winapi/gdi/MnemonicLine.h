// The platform's "&" prefix rule for one line of DrawText output.
#pragma once

#include <string>
#include <string_view>

namespace fw {

struct MnemonicLine {
  std::string bytes;    // what is drawn: "&&" as one "&", a single "&" left out
  int underlineAt = -1;  // byte offset in `bytes` of the underlined character, -1 for none
};

// One "&" underlines the character after it and is not drawn; "&&" draws one "&"; a "&" at the
// end of the line is dropped. Only the first prefixed character is underlined (the text engine
// underlines one). Double-byte code page 932 characters are stepped over whole, so the rule looks
// at characters, not at trail bytes.
MnemonicLine ApplyMnemonicPrefix(std::string_view line);

}  // namespace fw
