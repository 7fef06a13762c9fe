// The block-wise line splitter under CStdioFile and the picture and profile readers.
#include "framework/core/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fw {

LineReader::LineReader(int fd, Mode mode, std::size_t blockSize)
    : m_fd(fd), m_mode(mode), m_blockSize(blockSize < 16 ? 16 : blockSize) {}

bool LineReader::NextAfterFill(std::string_view& line) {
  for (;;) {
    m_scanned = m_end;
    if (!Fill()) {
      if (m_begin < m_end) {
        line = std::string_view(m_buffer.get() + m_begin, m_end - m_begin);
        m_begin = m_scanned = m_end;
        return true;
      }
      return false;
    }
    if (FindLineFeed() < m_end) return Next(line);
  }
}

bool LineReader::Fill() {
  if (m_eof) return false;
  std::size_t kept = m_end - m_begin;
  m_haveWindow = false;  // the bytes move
  if (m_buffer == nullptr) {
    m_capacity = m_blockSize;
    m_buffer.reset(new char[m_capacity]);  // not zeroed: only what is read is used
  } else if (m_begin > 0) {
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, kept);
    m_scanned -= m_begin;
    m_begin = 0;
    m_end = kept;
  }
  if (m_capacity - m_end < m_blockSize / 2) {
    // One line fills the buffer: grow it, so a line of any length is read whole. Memory stays
    // bounded by about twice the longest line plus one block.
    std::size_t grown = m_capacity * 2;
    std::unique_ptr<char[]> bigger(new char[grown]);
    std::memcpy(bigger.get(), m_buffer.get(), m_end);
    m_buffer = std::move(bigger);
    m_capacity = grown;
  }
  ssize_t got;
  do {
    got = ::read(m_fd, m_buffer.get() + m_end, m_capacity - m_end);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    m_eof = true;
    return false;
  }
  std::size_t fresh = static_cast<std::size_t>(got);
  if (m_mode == Mode::Text) {
    const void* ctrlZ = std::memchr(m_buffer.get() + m_end, 0x1A, fresh);
    if (ctrlZ != nullptr) {
      // Text mode takes 0x1A as the end of the file: nothing after it is read.
      fresh = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - (m_buffer.get() + m_end));
      m_eof = true;
    }
  }
  m_end += fresh;
  return fresh > 0;
}

}  // namespace fw
