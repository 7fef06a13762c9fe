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

// One line of the file without its line end (CR LF, LF or a lone CR).
Line ClassifyLine(std::string_view line);

// The platform's white space around names and values: space, 0x09 to 0x0D and 0x1A (the old
// end-of-file mark).
bool IsSpace(char c);
std::string_view TrimSpace(std::string_view s);

// Section and key names match without letter case, as on the platform; only single-byte ASCII
// letters fold, never the trail byte of a code-page-932 character.
bool NamesEqual(std::string_view a, std::string_view b);

// White space around the text removed, then one pair of matching quotes (" or ').
std::string_view TrimValue(std::string_view value);

// Walks the lines of a file in order and finds a key's value: the first matching key of the
// first section of that name (the caller's names trimmed). Feed it the file's text split at LF,
// in order, until Done(); a CR inside a piece ends a line there too.
class ValueFinder {
public:
  ValueFinder(std::string_view section, std::string_view key) : m_section(TrimSpace(section)), m_key(TrimSpace(key)) {}
  void Feed(std::string_view text);
  bool Done() const { return m_found || m_passed; }
  bool Found() const { return m_found; }
  const std::string& Value() const { return m_value; }

private:
  void FeedLine(std::string_view line);
  std::string_view m_section, m_key;
  bool m_inSection = false;
  bool m_passed = false;  // the first section of that name has ended
  bool m_found = false;
  std::string m_value;
};

// The file's bytes with one change and every other byte kept: the key's line rewritten as
// "key=value", or the key added at the end of its section, or the section added at the end of
// the file. A null `value` removes the key's line; a null `key` removes the whole section. The
// names are trimmed; only the first section of that name is changed.
std::string EditText(std::string_view text, std::string_view section, const char* key, const char* value);

}  // namespace fw::profile
