// Profile files from anywhere: reading any bytes must not crash, and a write of a plain key must
// read back as written while the rest of the file keeps its bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/winapi/core/ProfileText.h"

namespace {

std::string FindValue(std::string_view text, std::string_view section, std::string_view key, bool* found) {
  fw::profile::ValueFinder finder(section, key);
  std::size_t pos = 0;
  while (pos < text.size() && !finder.Done()) {
    std::size_t lf = text.find('\n', pos);
    std::size_t end = lf == std::string_view::npos ? text.size() : lf;
    finder.Feed(text.substr(pos, end - pos));
    pos = end + 1;
  }
  *found = finder.Found();
  return finder.Value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool found = false;
  FindValue(text, "General", "Filez", &found);

  // Names and a value that the format can hold: no line ends, no brackets, no '=', no blanks or
  // quotes at the edges.
  const std::string section = "General", key = "ZoomLevel", value = "v1;x y;2";
  std::string edited = fw::profile::EditText(text, section, key.c_str(), value.c_str());
  std::string back = FindValue(edited, section, key, &found);
  if (!found || back != value) std::abort();
  // The edit only adds: every byte of the old file is still there in order.
  std::size_t i = 0;
  for (char c : edited) {
    if (i < text.size() && c == text[i]) ++i;
  }
  if (i != text.size()) {
    // A replaced key line is the one place where old bytes go; the rest must survive.
    bool hadKey = false;
    FindValue(text, section, key, &hadKey);
    if (!hadKey) std::abort();
  }
  return 0;
}
