// Reading and editing profile file text without disturbing the bytes around the change.
#include "framework/winapi/core/ProfileText.h"

#include <vector>

#include "framework/core/CString.h"

namespace fw::profile {
namespace {

unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// One line of a whole file's text: where it starts, where its content ends (before CR LF, LF or
// a lone CR), and where the next line starts.
struct Span {
  std::size_t begin, contentEnd, next;
};

std::vector<Span> SplitLines(std::string_view text) {
  std::vector<Span> spans;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    std::size_t next;
    if (end == std::string_view::npos) {
      end = next = text.size();
    } else {
      next = end + 1;
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    }
    spans.push_back({pos, end, next});
    pos = next;
  }
  return spans;
}

}  // namespace

bool IsSpace(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x1A; }

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (IsLeadByte932(ca)) {
      // A double-byte character compares exactly, lead and trail together.
      if (ca != cb) return false;
      if (i + 1 < a.size()) {
        if (a[i + 1] != b[i + 1]) return false;
        ++i;
      }
      continue;
    }
    if (FoldAscii(ca) != FoldAscii(cb)) return false;
  }
  return true;
}

std::string_view TrimValue(std::string_view value) {
  value = TrimSpace(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

Line ClassifyLine(std::string_view line) {
  std::string_view body = TrimSpace(line);
  Line out;
  if (body.empty() || body.front() == ';') return out;
  if (body.front() == '[') {
    std::size_t close = body.find(']');
    if (close == std::string_view::npos) return out;
    out.kind = Line::Section;
    out.name = TrimSpace(body.substr(1, close - 1));
    return out;
  }
  std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return out;
  out.kind = Line::Key;
  out.name = TrimSpace(body.substr(0, eq));
  out.value = TrimValue(body.substr(eq + 1));
  return out;
}

void ValueFinder::Feed(std::string_view text) {
  for (;;) {
    std::size_t cr = text.find('\r');
    FeedLine(text.substr(0, cr));
    if (cr == std::string_view::npos) return;
    text.remove_prefix(cr + 1);
  }
}

void ValueFinder::FeedLine(std::string_view text) {
  if (Done()) return;
  Line line = ClassifyLine(text);
  if (line.kind == Line::Section) {
    // Keys are read from the first section of the name alone, as the platform does.
    if (m_inSection) m_passed = true;
    m_inSection = NamesEqual(line.name, m_section);
  } else if (line.kind == Line::Key && m_inSection && NamesEqual(line.name, m_key)) {
    m_value.assign(line.value);
    m_found = true;
  }
}

std::string EditText(std::string_view text, std::string_view section, const char* keyName, const char* value) {
  section = TrimSpace(section);
  const std::string_view key = keyName == nullptr ? std::string_view() : TrimSpace(keyName);
  std::vector<Span> spans = SplitLines(text);
  // New lines end the way the file's first line ends (CR LF, LF, CR, or CR CR LF from a CR LF
  // file converted once more), so the file keeps one kind of line end.
  std::string eol = "\n";
  if (!spans.empty() && spans[0].next > spans[0].contentEnd) {
    eol.assign(text.substr(spans[0].contentEnd, spans[0].next - spans[0].contentEnd));
    if (eol == "\r" && spans.size() > 1 && spans[1].begin == spans[1].contentEnd &&
        text.substr(spans[1].contentEnd, spans[1].next - spans[1].contentEnd) == "\r\n") {
      eol = "\r\r\n";
    }
  }

  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t firstSection = kNone;  // index of the first header of that name
  std::size_t sectionEnd = kNone;    // index past the last non-blank line of that section
  std::size_t sectionStop = kNone;   // index of the next header after the first section
  std::size_t keyLine = kNone;
  bool inFirst = false;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    std::string_view raw = text.substr(spans[i].begin, spans[i].contentEnd - spans[i].begin);
    Line line = ClassifyLine(raw);
    if (line.kind == Line::Section) {
      if (inFirst && sectionStop == kNone) sectionStop = i;
      inFirst = false;
      if (firstSection == kNone && NamesEqual(line.name, section)) {
        firstSection = i;
        sectionEnd = i + 1;
        inFirst = true;
      }
      continue;
    }
    if (inFirst && !TrimSpace(raw).empty()) sectionEnd = i + 1;
    if (keyName != nullptr && inFirst && keyLine == kNone && line.kind == Line::Key && NamesEqual(line.name, key)) {
      keyLine = i;
    }
  }
  if (inFirst && sectionStop == kNone) sectionStop = spans.size();

  std::string out;
  auto offsetOf = [&](std::size_t index) { return index < spans.size() ? spans[index].begin : text.size(); };

  if (keyName == nullptr) {  // remove the section, header to the next header
    if (firstSection == kNone) return std::string(text);
    out.append(text.substr(0, offsetOf(firstSection)));
    out.append(text.substr(offsetOf(sectionStop)));
    return out;
  }
  if (keyLine != kNone) {
    const Span& s = spans[keyLine];
    out.append(text.substr(0, s.begin));
    if (value != nullptr) {
      out.append(key).append("=").append(value);
      out.append(text.substr(s.contentEnd));
    } else {
      out.append(text.substr(s.next));
    }
    return out;
  }
  if (value == nullptr) return std::string(text);
  std::string entry = std::string(key) + "=" + value + eol;
  if (firstSection != kNone) {
    std::size_t at = offsetOf(sectionEnd);
    // Never between the CR and the CR LF of a doubled line end.
    if (at > 0 && text[at - 1] == '\r' && text.substr(at, 2) == "\r\n") at += 2;
    out.append(text.substr(0, at));
    // The section's last line may be the file's last line without a line end.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append(eol);
    out.append(entry);
    out.append(text.substr(at));
    return out;
  }
  out.assign(text);
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out.append(eol);
  out.append("[").append(section).append("]").append(eol).append(entry);
  return out;
}

}  // namespace fw::profile
