// The shipped font aliases, kept in the binary so that no installed file is needed.
#include "framework/text/FontAliases.h"

#include <fontconfig/fontconfig.h>

namespace fw {
namespace {

struct Alias {
  const char* requested;
  const char* preferred[2];
};

// Mona's embedded 16 px strike has the widths of the face the pictures were made for; Monapo has
// the same widths as outlines only.
constexpr Alias kAliases[] = {
    {"ＭＳ Ｐゴシック", {"Mona", "Monapo"}},
    {"MS PGothic", {"Mona", "Monapo"}},
};

}  // namespace

std::vector<std::string> PreferredFamilies(std::string_view requestedFamily) {
  for (const Alias& alias : kAliases) {
    if (requestedFamily == alias.requested) return {alias.preferred[0], alias.preferred[1]};
  }
  return {};
}

std::string FontAliasConfig() {
  std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<fontconfig>\n";
  for (const Alias& alias : kAliases) {
    xml += "  <alias binding=\"strong\">\n    <family>";
    xml += alias.requested;
    xml += "</family>\n    <prefer>";
    for (const char* family : alias.preferred) {
      xml += "<family>";
      xml += family;
      xml += "</family>";
    }
    xml += "</prefer>\n  </alias>\n";
  }
  xml += "</fontconfig>\n";
  return xml;
}

bool RegisterFontAliases() {
  FcConfig* config = FcConfigReference(nullptr);  // the current one, loaded if need be
  if (config == nullptr) return false;
  std::string xml = FontAliasConfig();
  bool ok = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) == FcTrue;
  FcConfigDestroy(config);  // drops our reference only
  return ok;
}

std::string FamilyInCurrentConfig(std::string_view family) {
  FcConfig* config = FcConfigGetCurrent();
  FcPattern* pattern = FcPatternCreate();
  if (config == nullptr || pattern == nullptr) {
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return {};
  }
  std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string found;
  FcChar8* value = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr) {
    found = reinterpret_cast<const char*>(value);
  }
  if (match != nullptr) FcPatternDestroy(match);
  return found;
}

}  // namespace fw
