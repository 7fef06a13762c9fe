// Picture files from anywhere: any bytes must load without a crash, the two arrays must stay
// equal in length, and the pictures must be exactly those that reading the bytes line by line
// with the text-mode rules and the limits gives. An input whose first byte is 0xF0 or more
// is repeated into a file of many blocks (up to 2 MB), so that lines and pictures cross blocks
// and pass the line limit.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/CStdioFile.h"
#include "framework/core/Utf8.h"
#include "mojie/MojieFileReader.h"
#include "mojie/MojieLimits.h"

namespace {

// The text-mode lines written plainly, byte by byte: the data up to 0x1A, split at LF, a CR
// right before the LF dropped, a last line without an end counted.
std::vector<std::string> PlainLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < size && data[i] != 0x1A; ++i) {
    if (data[i] != '\n') {
      line.push_back(static_cast<char>(data[i]));
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct Plain {
  std::vector<std::string> texts;
  bool utf8 = false;
};

// The pictures' texts as the plain rules give them: lines between a "[MojieName=" line and an
// "[END]" line, each followed by LF; a picture still open at the end is dropped, and so is one
// with a line past the line limit or a text past the text limit. A byte-order mark starts UTF-8.
Plain PlainTexts(const std::uint8_t* data, std::size_t size) {
  Plain plain;
  std::string text;
  bool inside = false, skipping = false, first = true, bom = false;
  fw::Utf8Evidence utf8;
  for (std::string line : PlainLines(data, size)) {
    if (first && line.starts_with("\xEF\xBB\xBF")) {
      bom = true;
      line.erase(0, 3);
    }
    first = false;
    const bool cut = line.size() > CStdioFile::kMaxLine;
    if (!cut) utf8.Add(line);
    if (!inside) {
      inside = line.starts_with("[MojieName=");
      skipping = false;
      text.clear();
    } else if (line == "[END]") {
      if (!skipping) plain.texts.push_back(text);
      inside = false;
    } else if (!skipping) {
      skipping = cut || text.size() + line.size() + 1 > kMaxMojieTextBytes;
      if (!skipping) text += line + "\n";
    }
  }
  plain.utf8 = bom || utf8.IsUtf8();
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  std::string file(reinterpret_cast<const char*>(input), inputSize);
  if (inputSize > 1 && input[0] >= 0xF0) {
    const std::string piece = file.substr(1);
    const std::size_t repeats = ((input[0] & 0x0Fu) + 1u) * 64u;
    file.clear();
    while (file.size() < (std::size_t{2} << 20) && file.size() < repeats * piece.size()) file += piece;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
  const std::size_t size = file.size();
  // An in-memory regular file, so the reader opens it by name as it opens any picture file.
  int fd = ::memfd_create("picture", MFD_CLOEXEC);
  if (fd < 0) return 0;
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  // One pair of arrays across inputs, as the show keeps one across files.
  static CStringArray texts;
  static CArray<MojieInfo> infos;
  BOOL utf8 = FALSE;
  ReadMojieFile(path.c_str(), texts, infos, &utf8);
  ::close(fd);
  if (texts.GetSize() != infos.GetSize()) std::abort();
  if (done == size) {
    const Plain plain = PlainTexts(data, size);
    if (plain.texts.size() != static_cast<std::size_t>(texts.GetSize())) std::abort();
    for (int i = 0; i < texts.GetSize(); ++i) {
      if (texts[i].Str() != plain.texts[static_cast<std::size_t>(i)]) std::abort();
    }
    if ((utf8 != FALSE) != plain.utf8) std::abort();
  }
  return 0;
}
