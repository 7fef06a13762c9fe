// The "&" prefix rule.
#include "framework/winapi/gdi/MnemonicLine.h"

#include "framework/core/CString.h"

namespace fw {

// Scans one line left to right, resolving each prefix while copying the other characters.
MnemonicLine ApplyMnemonicPrefix(std::string_view line) {
  MnemonicLine out;
  out.bytes.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '&') {
      if (i + 1 < line.size() && line[i + 1] == '&') {
        out.bytes += '&';
        i += 2;
        continue;
      }
      // The offset counts output bytes: "a&&b&c" becomes "a&bc" with offset 3.
      if (i + 1 < line.size() && out.underlineAt < 0) out.underlineAt = static_cast<int>(out.bytes.size());
      ++i;
      continue;
    }
    // A lead byte ending the line has no partner and is copied alone.
    const std::size_t n = (IsLeadByte932(c) && i + 1 < line.size()) ? 2 : 1;
    out.bytes.append(line.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace fw
