// The profile (INI) file format as the platform's profile functions read and edit it: sections
// in brackets, "key=value" lines, names compared without letter case, values trimmed.
#pragma once

#include <string>
#include <string_view>

namespace fw::profile {

struct Line {
  enum Kind { Other, Section, Key };
  Kind kind = Other;
  std::string_view name;   // section or key name, trimmed of blanks
  std::string_view value;  // a key's value, trimmed of blanks and of one pair of quotes
};

// One line of the file without its LF; a CR before the LF is part of the line end.
Line ClassifyLine(std::string_view line);

// Section and key names match without letter case, as on the platform; only single-byte ASCII
// letters fold, never the trail byte of a code-page-932 character.
bool NamesEqual(std::string_view a, std::string_view b);

// Blanks (space, tab) around the text removed, then one pair of matching quotes (" or ').
std::string_view TrimValue(std::string_view value);

// Walks the lines of a file in order and finds a key's value: the first matching key in any
// section of that name. Feed it lines until Done().
class ValueFinder {
public:
  ValueFinder(std::string_view section, std::string_view key) : m_section(section), m_key(key) {}
  void Feed(std::string_view line);
  bool Done() const { return m_found; }
  const std::string& Value() const { return m_value; }

private:
  std::string_view m_section, m_key;
  bool m_inSection = false;
  bool m_found = false;
  std::string m_value;
};

// The file's bytes with one change and every other byte kept: the key's line rewritten as
// "key=value", or the key added at the end of its section, or the section added at the end of
// the file. A null `value` removes the key's line; a null `key` removes the whole section.
std::string EditText(std::string_view text, std::string_view section, const char* key, const char* value);

}  // namespace fw::profile
