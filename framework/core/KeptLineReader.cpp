// Reading into the kept block, and finding lines in it.
#include "framework/core/KeptLineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

namespace {

// The stretch scans below look for an LF followed by the first two bytes wanted: rare enough in
// text art that a 64-byte stretch usually costs three compares per vector and one test. Each
// returns the first such LF (`hit` set) or where it stopped, short of the last 66 bytes, as
// the loads reach two bytes past each vector.

#if defined(__SSE2__)
std::size_t ScanSse2(const char* base, std::size_t i, std::size_t end, char first, char second, bool two, bool& hit) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i c1 = _mm_set1_epi8(first);
  const __m128i c2 = _mm_set1_epi8(second);
  auto load = [&](std::size_t p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p)); };
  auto hits = [&](std::size_t p) {
    __m128i m = _mm_and_si128(_mm_cmpeq_epi8(load(p), lf), _mm_cmpeq_epi8(load(p + 1), c1));
    if (two) m = _mm_and_si128(m, _mm_cmpeq_epi8(load(p + 2), c2));
    return m;
  };
  for (; end >= 64 + 2 && i <= end - (64 + 2); i += 64) {
    const __m128i m0 = hits(i), m1 = hits(i + 16), m2 = hits(i + 32), m3 = hits(i + 48);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) == 0) continue;
    const std::uint64_t mask = static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m0))) |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m1))) << 16 |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m2))) << 32 |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m3))) << 48;
    hit = true;
    return i + static_cast<std::size_t>(__builtin_ctzll(mask));
  }
  return i;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The same twice as wide, for processors that have it (nearly all that run this), chosen at run
// time so the program still runs on those that do not. Written without lambdas: they would not
// take the function's instruction set.
__attribute__((target("avx2"))) std::size_t ScanAvx2(const char* base, std::size_t i, std::size_t end, char first,
                                                      char second, bool two, bool& hit) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i c1 = _mm256_set1_epi8(first);
  const __m256i c2 = two ? _mm256_set1_epi8(second) : _mm256_set1_epi8(0);
  const __m256i any = _mm256_set1_epi8(-1);
  for (; end >= 64 + 2 && i <= end - (64 + 2); i += 64) {
    const char* p = base + i;
    __m256i m0 = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), lf),
                                  _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), c1));
    __m256i m1 = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), lf),
                                  _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 33)), c1));
    const __m256i t0 = two ? _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2)), c2) : any;
    const __m256i t1 = two ? _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 34)), c2) : any;
    m0 = _mm256_and_si256(m0, t0);
    m1 = _mm256_and_si256(m1, t1);
    const __m256i both = _mm256_or_si256(m0, m1);
    if (_mm256_testz_si256(both, both)) continue;
    const std::uint64_t mask = static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(m0))) |
                               static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(m1))) << 32;
    hit = true;
    return i + static_cast<std::size_t>(__builtin_ctzll(mask));
  }
  return i;
}
#endif

}  // namespace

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
      const void* hit = std::memchr(base + m_scanned, '\n', end - m_scanned);
      if (hit != nullptr) {
        const std::size_t lf = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        // Only a CR directly before the LF belongs to the line end.
        const bool cr = m_mode == Mode::Text && lf > m_begin && base[lf - 1] == '\r';
        return Hand(line, cr ? lf - 1 : lf, lf + 1);
      }
      m_scanned = end;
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

int KeptLineReader::MatchAt(std::size_t at, std::string_view wanted, std::size_t& next) const {
  const char* base = m_block.Data();
  const std::size_t end = m_block.Size();
  const std::size_t n = wanted.size();
  if (at + n > end) {
    // What is there already may differ; else only the end of the file decides.
    if (std::memcmp(base + at, wanted.data(), end - at) != 0) return 0;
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

std::size_t KeptLineReader::FindCandidate(std::size_t& from, std::string_view wanted) const {
  const char* base = m_block.Data();
  const std::size_t end = m_block.Size();
  const char first = wanted[0];
  const bool two = wanted.size() >= 2;
  const char second = two ? wanted[1] : '\0';
  std::size_t i = from;
  bool hit = false;
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    i = ScanAvx2(base, i, end, first, second, two, hit);
  } else {
    i = ScanSse2(base, i, end, first, second, two, hit);
  }
#elif defined(__SSE2__)
  i = ScanSse2(base, i, end, first, second, two, hit);
#endif
  if (hit) {
    from = i;
    return i;
  }
  // The rest one byte at a time; before the end of the file only where the bytes that decide
  // are there.
  const std::size_t need = two ? 2 : 1;
  for (; i < end; ++i) {
    if (base[i] != '\n') continue;
    if (i + need >= end) {
      if (!m_eof) break;
      if (i + 1 < end) {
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
  std::size_t fresh = static_cast<std::size_t>(got);
  if (m_mode == Mode::Text) {
    // Text mode takes 0x1A as the end of the file: nothing after it is read.
    const void* ctrlZ = std::memchr(at, 0x1A, fresh);
    if (ctrlZ != nullptr) {
      fresh = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - at);
      m_eof = true;
    }
  }
  m_block.Extend(fresh);
  return fresh > 0;
}

}  // namespace fw
