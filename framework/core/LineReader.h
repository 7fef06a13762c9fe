// Splits a file into lines in large blocks, handing each line out as a view into its buffer
// without an allocation per line: the line-by-line reading of CStdioFile and the profile files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

class LineReader {
public:
  // Text mode follows the C library's text-mode reading on the platform the picture files come
  // from: CR LF or LF ends a line, a CR not followed by LF stays in the line, the byte 0x1A ends
  // the file. Binary mode splits at LF only and keeps every byte.
  enum class Mode { Text, Binary };

  // Small enough that a block the kernel has just copied in is still in the core's own cache
  // while its lines are split and copied out: a 1 MB block is pushed out by the copies, and a
  // 100 MB file then loads ~6-10% slower.
  static constexpr std::size_t kBlockSize = 128 << 10;

  // Reads from `fd`, which stays owned by the caller and must outlive the reader.
  explicit LineReader(int fd, Mode mode = Mode::Text, std::size_t blockSize = kBlockSize);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its line end; false at the end of the file. A last line without a
  // line end counts; an empty file has no line. The view stays valid until the next call.
  // A read error ends the file quietly, as the C library's fgets does.
  // Inline, as a large file has millions of short lines and a call per line shows.
  bool Next(std::string_view& line) {
    std::size_t lf = FindLineFeed();
    if (lf >= m_end) return NextAfterFill(line);
    const char* base = m_buffer.get();
    std::size_t stop = lf;
    // Only a CR directly before the LF belongs to the line end; it is in the buffer even when
    // the pair was split across two reads, because the unfinished line is kept.
    if (m_mode == Mode::Text && stop > m_begin && base[stop - 1] == '\r') --stop;
    line = std::string_view(base + m_begin, stop - m_begin);
    m_begin = m_scanned = lf + 1;
    return true;
  }

private:
  // Offset of the next LF at or after m_scanned, or m_end when the bytes read hold none.
  std::size_t FindLineFeed() {
    const char* base = m_buffer.get();
#if defined(__SSE2__)
    // A memchr call per short line costs more than the bytes it reads; one mask of a 64-byte
    // window serves every line that ends in it.
    for (;;) {
      if (m_scanned >= m_window + 64 || !m_haveWindow) {
        if (m_end - m_scanned < 64) break;
        m_window = m_scanned;
        m_mask = LineFeedMask(base + m_window);
        m_haveWindow = true;
      } else {
        // Bits of bytes before m_scanned belong to lines already handed out.
        m_mask &= ~std::uint64_t{0} << (m_scanned - m_window);
      }
      if (m_mask != 0) return m_window + static_cast<std::size_t>(__builtin_ctzll(m_mask));
      m_scanned = m_window + 64;
    }
    m_haveWindow = false;
#endif
    if (m_scanned >= m_end) return m_end;
    const void* hit = std::memchr(base + m_scanned, '\n', m_end - m_scanned);
    return hit == nullptr ? m_end : static_cast<std::size_t>(static_cast<const char*>(hit) - base);
  }

#if defined(__SSE2__)
  // One bit per byte of the 64 bytes at `p` that equals LF.
  static std::uint64_t LineFeedMask(const char* p) {
    const __m128i lf = _mm_set1_epi8('\n');
    auto part = [&](int i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))));
    };
    return part(0) | (part(1) << 16) | (part(2) << 32) | (part(3) << 48);
  }
#endif

  // The slow path of Next: reads more until a line is complete or the file ends.
  bool NextAfterFill(std::string_view& line);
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
  // The LF positions of the 64-byte window at m_window, one bit each (SSE2 only): each byte is
  // compared once, however short the lines are.
  std::size_t m_window = 0;
  std::uint64_t m_mask = 0;
  bool m_haveWindow = false;
  bool m_eof = false;
};

}  // namespace fw
