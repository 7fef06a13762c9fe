// Reading MLT and AST collections: one line loop, the separators of each format, and one
// collector through which every picture's text passes.
#include "mojie/CollectionReader.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "framework/core/Utf8.h"
#include "mojie/MojieLimits.h"

namespace {

constexpr std::string_view kSplit = "[SPLIT]";
constexpr std::string_view kTitle = "[AA][";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  name.remove_prefix(name.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != suffix[i]) return false;
  return true;
}

// "[SPLIT]" and nothing after it but spaces and tabs, which editors and hand edits leave unseen.
bool IsSplitLine(std::string_view line) {
  if (line.substr(0, kSplit.size()) != kSplit) return false;
  for (char c : line.substr(kSplit.size()))
    if (c != ' ' && c != '\t') return false;
  return true;
}

// One picture at a time; every picture of a collection passes through AddLine and Finish, so a
// bound on a line or a picture, or a change of encoding, belongs there and nowhere else.
class PictureCollector {
public:
  PictureCollector(CStringArray& texts, CArray<MojieInfo>& infos) : m_texts(texts), m_infos(infos) {}

  // `cut`: the line was longer than CStdioFile keeps, which skips its picture.
  void AddLine(const CString& line, bool cut) {
    if (m_skipping) return;
    // Empty lines are only counted until a line with text follows, so trailing ones cost nothing.
    if (line.IsEmpty()) {
      if (!m_text.IsEmpty()) ++m_emptyLines;
      return;
    }
    const unsigned long long grown = static_cast<unsigned long long>(m_text.GetLength()) + m_emptyLines +
                                     static_cast<unsigned long long>(line.GetLength()) + 1;
    if (cut || grown > kMaxMojieTextBytes) {
      m_skipping = m_skipped = true;
      m_text = CString();  // its room goes too
      m_emptyLines = 0;
      return;
    }
    for (; m_emptyLines > 0; --m_emptyLines) m_text += '\n';
    m_text += line;
    m_text += '\n';
  }

  // Whether a picture was past a limit.
  bool Skipped() const { return m_skipped; }

  // Ends the picture being collected; one without a line of text, or past a limit, is not kept.
  void Finish() {
    m_emptyLines = 0;
    m_skipping = false;
    if (m_text.IsEmpty()) return;
    // A copy of the exact size: the collected text keeps its room for the next picture.
    m_texts.Add(m_text);
    m_infos.Add(MojieInfo{});
    m_text.Empty();
  }

private:
  CStringArray& m_texts;
  CArray<MojieInfo>& m_infos;
  CString m_text;
  long long m_emptyLines = 0;
  bool m_skipping = false;
  bool m_skipped = false;
};

}  // namespace

CollectionFormat CollectionFormatOf(LPCTSTR path) {
  const std::string_view name = path == nullptr ? std::string_view() : std::string_view(path);
  if (EndsWithNoCase(name, ".mlt")) return CollectionFormat::kMlt;
  if (EndsWithNoCase(name, ".ast")) return CollectionFormat::kAst;
  return CollectionFormat::kNone;
}

CString ReadCollection(CStdioFile& file, CollectionFormat format, CStringArray& texts, CArray<MojieInfo>& infos,
                       BOOL* pUtf8) {
  texts.RemoveAll();
  infos.RemoveAll();
  PictureCollector collector(texts, infos);
  const bool mlt = format == CollectionFormat::kMlt;
  bool inside = mlt;  // an MLT file starts with a picture, an AST file with its first title line
  bool anyLine = false;
  bool anyTitle = false;
  bool bom = false;
  fw::Utf8Evidence utf8;
  CString line;
  while (file.ReadString(line)) {
    if (!anyLine && line.View().substr(0, kBom.size()) == kBom) {
      bom = true;
      line = line.Mid(static_cast<int>(kBom.size()));
    }
    anyLine = true;
    const bool cut = file.LineWasCut() != FALSE;
    if (!cut) utf8.Add(line.View());
    const std::string_view view = line.View();
    // Only a line that starts with '[' can be a separator: the common line costs one compare.
    if (!view.empty() && view[0] == '[') {
      if (mlt ? IsSplitLine(view) : view.substr(0, kTitle.size()) == kTitle) {
        collector.Finish();
        inside = true;
        anyTitle = true;
        continue;
      }
    }
    if (inside) collector.AddLine(line, cut);
  }
  collector.Finish();
  if (file.WasInterrupted()) return CString();  // the caller gives the show's fallback
  file.Close();
  if (pUtf8 != nullptr) *pUtf8 = bom || utf8.IsUtf8();
  if (texts.GetSize() > 0) return CString();
  if (!anyLine) return CString("holds no picture: it is empty; it is passed over");
  if (collector.Skipped())
    return CString("holds no picture: each is larger than 16 MB or has a line longer than 1 MB; it is passed over");
  if (mlt) return CString("holds no picture: every picture between its \"[SPLIT]\" lines is empty; it is passed over");
  if (!anyTitle) return CString("holds no picture: no line begins with \"[AA][\"; it is passed over");
  return CString("holds no picture: every picture after its \"[AA][\" lines is empty; it is passed over");
}
