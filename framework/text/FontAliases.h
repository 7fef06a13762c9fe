// The font names the system asks for and the fonts of this platform that stand in for them with
// the same character widths, so text art drawn for them keeps its alignment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The families preferred for a requested family name (UTF-8), best first; empty when the name
// has no alias of ours.
std::vector<std::string> PreferredFamilies(std::string_view requestedFamily);

// The aliases as a fontconfig configuration document. The bindings are strong: with a weak one,
// the language of the C locale (en) outranks the family and a Latin font wins the match.
std::string FontAliasConfig();

// Adds the aliases to the process's current fontconfig configuration, the one GTK and Pango
// build their font map from; call it before they do. Adding them again is harmless (the
// preferred families are prepended once more). False when fontconfig refused the document.
bool RegisterFontAliases();

// The family the process's current fontconfig configuration picks for a family name (UTF-8):
// what GTK will draw a label in that face with. Empty when nothing matches.
std::string FamilyInCurrentConfig(std::string_view family);

}  // namespace fw
