// Reading into the kept block, and finding lines in it.
#include "framework/core/KeptLineReader.h"

#include "framework/core/LineStartScan.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fw {

KeptLineReader::KeptLineReader(int fd, PageBuffer& block, Mode mode, std::size_t readSize)
    : m_fd(fd),
      m_block(block),
      m_mode(mode),
      m_readSize(readSize < 16 ? 16 : readSize),
      m_start(block.Size()),
      m_begin(block.Size()),
      m_scanned(block.Size()) {}

bool KeptLineReader::Hand(Line& line, std::size_t stop, std::size_t next) {
  line.text = std::string_view(m_block.Data() + m_begin, stop - m_begin);
  line.begin = m_begin;
  line.next = next;
  m_begin = m_scanned = next;
  m_forget = kNone;
  return true;
}

bool KeptLineReader::Next(Line& line) {
  for (;;) {
    const char* base = m_block.Data();
    const std::size_t end = m_block.Size();
    if (m_scanned < end) {
      const std::size_t lf = FindLineEnd(m_scanned);
      if (lf < m_block.Size()) {
        // Only a CR directly before the LF belongs to the line end.
        const bool cr = m_mode == Mode::Text && lf > m_begin && base[lf - 1] == '\r';
        return Hand(line, cr ? lf - 1 : lf, lf + 1);
      }
      m_scanned = m_block.Size();
    }
    if (!Fill()) {
      // A last line without a line end counts.
      if (m_begin < m_block.Size()) return Hand(line, m_block.Size(), m_block.Size());
      m_forget = kNone;
      return false;
    }
  }
}

bool KeptLineReader::SkipTo(std::string_view wanted, Line& line) {
  m_forget = kNone;
  if (wanted.empty()) return Next(line);
  std::size_t at = m_begin;  // a line start still to be tested
  bool test = true;
  std::size_t from = m_begin;  // LFs from here on are not looked at yet
  for (;;) {
    if (test) {
      std::size_t next = 0;
      const int match = MatchAt(at, wanted, next);
      if (match > 0) {
        m_begin = at;
        return Hand(line, at + wanted.size(), next);
      }
      if (match < 0) {
        Fill();  // at the end of the file the test then decides
        continue;
      }
      test = false;
      from = at;  // the tested line's own LF may be followed by the next candidate
    }
    const std::size_t lf = FindCandidate(from, wanted);
    if (lf != kNone) {
      at = lf + 1;
      test = true;
      from = at;
      continue;
    }
    if (!Fill() && m_eof && from >= m_block.Size()) {
      m_begin = m_scanned = m_block.Size();
      return false;
    }
  }
}

int KeptLineReader::MatchAt(std::size_t at, std::string_view wanted, std::size_t& next) {
  const std::size_t n = wanted.size();
  const bool text = m_mode == Mode::Text;
  if (at + n + 2 <= m_block.Size()) {
    // Usually every byte that decides is there and none is a 0x1A: one pass over them, as this
    // runs once for every picture of a file.
    const char* base = m_block.Data();
    std::size_t k = 0;
    while (k < n && base[at + k] == wanted[k]) ++k;
    if (k < n) {
      if (!text || base[at + k] != 0x1A) return 0;
    } else {
      const char c = base[at + n];
      if (c == '\n') {
        next = at + n + 1;
        return 1;
      }
      if (text && c == '\r' && base[at + n + 1] == '\n') {
        next = at + n + 2;
        return 1;
      }
      if (!text || (c != 0x1A && base[at + n + 1] != 0x1A)) return 0;
    }
    // A 0x1A decides: the careful way below.
  }
  // The bytes that decide may reach past what the scans have looked at: a 0x1A among them ends
  // the file first.
  const std::size_t window = at + n + 2 < m_block.Size() ? at + n + 2 : m_block.Size();
  EndsAt(at, window);
  const char* base = m_block.Data();
  const std::size_t end = m_block.Size();
  if (at + n > end) {
    // What is there already may differ; else only the end of the file decides.
    if (end > at && std::memcmp(base + at, wanted.data(), end - at) != 0) return 0;
    return m_eof ? 0 : -1;
  }
  if (std::memcmp(base + at, wanted.data(), n) != 0) return 0;
  const std::size_t after = at + n;
  if (after == end) {
    if (!m_eof) return -1;
    next = end;
    return 1;
  }
  if (base[after] == '\n') {
    next = after + 1;
    return 1;
  }
  if (m_mode == Mode::Text && base[after] == '\r') {
    // A CR at the very end of the file stays in the line, which then differs.
    if (after + 1 == end) return m_eof ? 0 : -1;
    if (base[after + 1] == '\n') {
      next = after + 2;
      return 1;
    }
  }
  return 0;
}

std::size_t KeptLineReader::FindCandidate(std::size_t& from, std::string_view wanted) {
  const char first = wanted[0];
  const bool two = wanted.size() >= 2;
  const char second = two ? wanted[1] : '\0';
  const bool text = m_mode == Mode::Text;
  std::size_t i = from;
  for (;;) {
    const char* base = m_block.Data();
    const std::size_t end = m_block.Size();
    bool hit = false;
    i = ScanLineStarts(LineStartScan{first, second, two, text}, base, i, end, hit);
    if (!hit) break;
    if (base[i] == '\n') {
      from = i;
      return i;
    }
    Cut(i);  // a 0x1A: the file ends here, and the rest below finds what is left
    break;
  }
  // The rest one byte at a time; before the end of the file only where the bytes that decide
  // are there.
  const char* base = m_block.Data();
  const std::size_t need = two ? 2 : 1;
  for (; i < m_block.Size(); ++i) {
    if (text && base[i] == 0x1A) {
      Cut(i);
      break;
    }
    if (base[i] != '\n') continue;
    if (i + need >= m_block.Size()) {
      if (!m_eof) break;
      if (i + 1 < m_block.Size()) {
        from = i;
        return i;
      }
      continue;
    }
    if (base[i + 1] == first && (!two || base[i + 2] == second)) {
      from = i;
      return i;
    }
  }
  from = i;
  return kNone;
}

void KeptLineReader::Cut(std::size_t at) {
  m_block.Truncate(at);
  m_eof = true;
}

bool KeptLineReader::EndsAt(std::size_t from, std::size_t end) {
  if (m_mode != Mode::Text || from >= end) return false;
  const void* ctrlZ = std::memchr(m_block.Data() + from, 0x1A, end - from);
  if (ctrlZ == nullptr) return false;
  Cut(static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - m_block.Data()));
  return true;
}

std::size_t KeptLineReader::FindLineEnd(std::size_t from) {
  const char* base = m_block.Data();
  const std::size_t end = m_block.Size();
  const bool text = m_mode == Mode::Text;
  std::size_t i = from;
#if defined(__SSE2__)
  // Lines outside pictures are short: one or two vectors find their end, where a call to
  // memchr costs more than the bytes; 0x1A is looked for in the same pass.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i sub = text ? _mm_set1_epi8(0x1A) : lf;
  for (; end >= 16 && i <= end - 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, sub)));
    if (mask != 0) {
      i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      break;
    }
  }
#endif
  for (; i < end; ++i) {
    if (base[i] == '\n' || (text && base[i] == 0x1A)) break;
  }
  if (i < end && base[i] == 0x1A && text) {
    Cut(i);
    return i;
  }
  return i;
}

void KeptLineReader::ApplyForget() {
  if (m_forget == kNone || m_forget >= m_begin) {
    m_forget = kNone;
    return;
  }
  const std::size_t to = m_forget < m_start ? m_start : m_forget;
  m_forget = kNone;
  const std::size_t kept = m_block.Size() - m_begin;
  std::memmove(m_block.MutableData() + to, m_block.Data() + m_begin, kept);
  m_scanned -= m_begin - to;
  m_begin = to;
  m_block.Truncate(to + kept);
}

bool KeptLineReader::Fill() {
  if (m_eof) return false;
  ApplyForget();
  // Reads into the room there is, as long as it is a fair piece: a block reserved for the file
  // then takes the whole file without growing.
  if (m_block.Room() < m_readSize / 2) m_block.MakeRoom(m_readSize);
  const std::size_t want = m_block.Room() < m_readSize ? m_block.Room() : m_readSize;
  char* at = m_block.MutableData() + m_block.Size();
  ssize_t got;
  do {
    got = ::read(m_fd, at, want);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    m_eof = true;
    return false;
  }
  // A 0x1A, which ends the file in text mode, is found by the searches as they pass it.
  m_block.Extend(static_cast<std::size_t>(got));
  return true;
}

}  // namespace fw
