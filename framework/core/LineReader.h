// Splits a file into lines in large blocks, handing each line out as a view into its buffer, so
// that a 100 MB picture file loads at memory speed without an allocation per line.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace fw {

class LineReader {
public:
  // Text mode follows the C library's text-mode reading on the platform the picture files come
  // from: CR LF or LF ends a line, a CR not followed by LF stays in the line, the byte 0x1A ends
  // the file. Binary mode splits at LF only and keeps every byte.
  enum class Mode { Text, Binary };

  static constexpr std::size_t kBlockSize = 1 << 20;

  // Reads from `fd`, which stays owned by the caller and must outlive the reader.
  explicit LineReader(int fd, Mode mode = Mode::Text, std::size_t blockSize = kBlockSize);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its line end; false at the end of the file. A last line without a
  // line end counts; an empty file has no line. The view stays valid until the next call.
  // A read error ends the file quietly, as the C library's fgets does.
  bool Next(std::string_view& line);

private:
  // Keeps the unfinished line, makes room (growing only when one line fills the whole buffer)
  // and reads one more block. False when nothing more came.
  bool Fill();

  int m_fd;
  Mode m_mode;
  std::size_t m_blockSize;
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_capacity = 0;
  std::size_t m_begin = 0;    // first byte of the line being read
  std::size_t m_scanned = 0;  // bytes before this hold no LF of the current line
  std::size_t m_end = 0;      // end of the bytes read
  bool m_eof = false;
};

}  // namespace fw
