// Picture files from anywhere: any bytes must load without a crash, the list's two arrays must
// stay equal in length, and the pictures must be exactly those that reading the file line by
// line with the text-mode rules gives.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/LineReader.h"
#include "mojie/MojieFileReader.h"

namespace {

// The pictures' texts as the plain rules give them: lines between a "[MojieName=" line and an
// "[END]" line, each followed by LF; a picture still open at the end is dropped.
std::vector<std::string> PlainTexts(int fd) {
  ::lseek(fd, 0, SEEK_SET);
  fw::LineReader reader(fd, fw::LineReader::Mode::Text, 16);
  std::vector<std::string> texts;
  std::string text;
  bool inside = false;
  std::string_view line;
  while (reader.Next(line)) {
    if (!inside) {
      inside = line.starts_with("[MojieName=");
      text.clear();
    } else if (line == "[END]") {
      texts.push_back(text);
      inside = false;
    } else {
      text.append(line);
      text.push_back('\n');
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
  // One list across inputs, as the show keeps one across files: each load overwrites the entries
  // of the previous one in place.
  static MojieList list;
  ReadMojieFile(path.c_str(), list);
  if (list.Ranges().GetSize() != list.Infos().GetSize()) std::abort();
  if (size > 0) {
    const std::vector<std::string> plain = PlainTexts(fd);
    if (plain.size() != static_cast<std::size_t>(list.GetSize())) std::abort();
    for (int i = 0; i < list.GetSize(); ++i) {
      if (list.GetText(i).Str() != plain[static_cast<std::size_t>(i)]) std::abort();
    }
  }
  ::close(fd);
  // The block holds no more than the file's bytes (or a built-in picture's).
  if (list.TextEnd() > size && list.TextEnd() > 4096) std::abort();
  return 0;
}
