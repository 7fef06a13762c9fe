// Picture files from anywhere: any bytes must load without a crash, the two arrays must stay
// equal in length, and the pictures must be exactly those that reading the bytes line by line
// with the text-mode rules gives.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "mojie/MojieFileReader.h"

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

// The pictures' texts as the plain rules give them: lines between a "[MojieName=" line and an
// "[END]" line, each followed by LF; a picture still open at the end is dropped.
std::vector<std::string> PlainTexts(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> texts;
  std::string text;
  bool inside = false;
  for (const std::string& line : PlainLines(data, size)) {
    if (!inside) {
      inside = line.starts_with("[MojieName=");
      text.clear();
    } else if (line == "[END]") {
      texts.push_back(text);
      inside = false;
    } else {
      text += line + "\n";
    }
  }
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  ReadMojieFile(path.c_str(), texts, infos);
  ::close(fd);
  if (texts.GetSize() != infos.GetSize()) std::abort();
  if (done == size) {
    const std::vector<std::string> plain = PlainTexts(data, size);
    if (plain.size() != static_cast<std::size_t>(texts.GetSize())) std::abort();
    for (int i = 0; i < texts.GetSize(); ++i) {
      if (texts[i].Str() != plain[static_cast<std::size_t>(i)]) std::abort();
    }
  }
  return 0;
}
