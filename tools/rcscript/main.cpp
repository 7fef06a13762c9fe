// gravnel_rc: writes res/gravnel.rc from the settings dialog's template and the project's version,
// or checks that the committed script is what they make.
//   gravnel_rc              the script, to standard output
//   gravnel_rc -o FILE      the script, into FILE
//   gravnel_rc --check FILE exit 1 when FILE differs, naming the first line that does
//
// The icon beside it, res/gravnel.ico, was made once from dist/gravnel.svg with ImageMagick
// (its SVG reader needs rsvg-convert, Debian's librsvg2-bin):
//   convert -background none dist/gravnel.svg -define icon:auto-resize=48,32,16 res/gravnel.ico
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "GravnelConfig.h"
#include "res/SettingsDialogTemplate.h"
#include "res/resource.h"
#include "tools/rcscript/ResourceScript.h"

namespace {

bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

std::string LineAt(const std::string& text, std::size_t start) {
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int Check(const char* path, const std::string& expected) {
  std::string actual;
  if (!ReadFile(path, &actual)) {
    std::fprintf(stderr, "gravnel_rc: cannot read %s\n", path);
    return 1;
  }
  if (actual == expected) return 0;
  std::size_t line = 1, start = 0, i = 0;
  for (; i < actual.size() && i < expected.size() && actual[i] == expected[i]; ++i)
    if (actual[i] == '\n') ++line, start = i + 1;
  std::fprintf(stderr,
               "gravnel_rc: %s is not what res/SettingsDialogTemplate.cpp and the version make; from line %zu:\n"
               "  committed: %s\n  generated: %s\n"
               "Write it again with: cmake --build build --target update_rc\n",
               path, line, LineAt(actual, start).c_str(), LineAt(expected, start).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const rcscript::ProgramResources program = {
      IDI_GRAVNEL, "gravnel.ico", "gravnel.manifest", "Gravnel", "Gravnel text-art screen saver", "gravnel.scr",
      {GRAVNEL_VERSION_MAJOR, GRAVNEL_VERSION_MINOR, GRAVNEL_VERSION_PATCH}};
  const std::string script = rcscript::ResourceScript(program, SettingsDialogTemplate());
  const std::string option = argc > 1 ? argv[1] : "";
  if (argc == 1) {
    std::cout << script;
    return std::cout ? 0 : 1;
  }
  if (argc == 3 && option == "--check") return Check(argv[2], script);
  if (argc == 3 && option == "-o") {
    std::ofstream out(argv[2], std::ios::binary);
    out << script;
    return out.flush() ? 0 : 1;
  }
  std::fprintf(stderr, "usage: gravnel_rc [-o FILE | --check FILE]\n");
  return 2;
}
