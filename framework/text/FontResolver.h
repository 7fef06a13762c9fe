// Finds the installed font file for a requested family through fontconfig, with our aliases in a
// configuration of its own, so that resolving never changes what the rest of the process sees.
#pragma once

#include <memory>
#include <string>

namespace fw {

struct ResolvedFont {
  bool found = false;
  std::string file;
  int index = 0;           // face index inside the file (collections)
  std::string family;      // the family of the font that was found
  bool embolden = false;   // bold asked for, only a lighter face there: make it bold by hand
  bool oblique = false;    // italic asked for, only an upright face there: slant it by hand
};

class FontResolver {
public:
  FontResolver();
  ~FontResolver();
  FontResolver(const FontResolver&) = delete;
  FontResolver& operator=(const FontResolver&) = delete;

  // `family` in UTF-8; weight on the 100..900 scale of the platform's font record.
  ResolvedFont Resolve(const std::string& family, int weight, bool italic);

private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace fw
