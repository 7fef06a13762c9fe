// Picture files from anywhere: any bytes must load without a crash, and the list's two arrays
// must stay equal in length with texts made only of whole lines.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mojie/MojieFileReader.h"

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
  ::close(fd);
  if (list.Ranges().GetSize() != list.Infos().GetSize()) std::abort();
  // The texts lie one after another in the block, each made of whole lines, and the block holds
  // no more than the file's bytes (or a built-in picture's).
  std::size_t next = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    const std::string_view text = list.GetTextView(i);
    if (list.Ranges()[i].offset != next) std::abort();
    next += text.size();
    if (!text.empty() && text.back() != '\n') std::abort();
  }
  if (next != list.TextBytes() || (next > size && next > 4096)) std::abort();
  return 0;
}
