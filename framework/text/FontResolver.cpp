// Font file lookup through a private fontconfig configuration holding the shipped aliases.
#include "framework/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>

#include "framework/text/FontAliases.h"

namespace fw {

struct FontResolver::State {
  FcConfig* config = nullptr;
  std::map<std::tuple<std::string, int, bool>, ResolvedFont> cache;
};

namespace {

// Enough for every face, weight and slant a program asks for; a caller inventing names without
// end only makes lookups repeat.
constexpr std::size_t kMaxCached = 64;

ResolvedFont Lookup(FcConfig* config, const std::string& family, int weight, bool italic) {
  ResolvedFont result;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return result;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &res);
  FcPatternDestroy(pattern);
  if (match == nullptr) return result;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
    result.found = true;
    result.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr) {
      result.family = reinterpret_cast<const char*>(name);
    }
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) result.embolden = embolden;
    // An upright face asked for in italic comes back either still roman or, through the
    // synthetic rules of the default configuration, marked oblique with a shearing matrix.
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcMatrix* matrix = nullptr;
    bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr &&
                   matrix->xy != 0;
    result.oblique = italic && (slant == FC_SLANT_ROMAN || sheared);
  }
  FcPatternDestroy(match);
  return result;
}

}  // namespace

FontResolver::FontResolver() : m_state(std::make_unique<State>()) {
  m_state->config = FcInitLoadConfigAndFonts();
  if (m_state->config != nullptr) {
    std::string xml = FontAliasConfig();
    FcConfigParseAndLoadFromMemory(m_state->config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
  }
}

FontResolver::~FontResolver() {
  if (m_state->config != nullptr) FcConfigDestroy(m_state->config);
}

ResolvedFont FontResolver::Resolve(const std::string& family, int weight, bool italic) {
  if (m_state->config == nullptr) return {};
  auto key = std::make_tuple(family, weight, italic);
  auto it = m_state->cache.find(key);
  if (it != m_state->cache.end()) return it->second;
  if (m_state->cache.size() >= kMaxCached) m_state->cache.clear();
  ResolvedFont found = Lookup(m_state->config, family, weight, italic);
  m_state->cache.emplace(std::move(key), found);
  return found;
}

}  // namespace fw
