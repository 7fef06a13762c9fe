// Line-by-line reading of an open file: large blocks, and the line ends found 64 bytes at a time.
#include "framework/core/CStdioFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "framework/core/VectorLevel.h"

#include "platform/Files.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// A read into less room than this grows the buffer instead: only a very long line gets there.
constexpr std::size_t kLeastRead = 4 << 10;

// One bit per byte of the 64 at `p` that is LF or `other` (0x1A in text mode, else LF again).
#if defined(__SSE2__)
std::uint64_t StopMaskSse2(const char* p, char other) {
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i second = _mm_set1_epi8(other);
  auto part = [&](int i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, second));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit)));
  };
  return part(0) | (part(1) << 16) | (part(2) << 32) | (part(3) << 48);
}

// A lambda would not take the function's target, so the two halves are written out.
__attribute__((target("avx2"))) std::uint64_t StopMaskAvx2(const char* p, char other) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i second = _mm256_set1_epi8(other);
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i lowHit = _mm256_or_si256(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(low, second));
  const __m256i highHit = _mm256_or_si256(_mm256_cmpeq_epi8(high, lf), _mm256_cmpeq_epi8(high, second));
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(lowHit))) |
         (static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(highHit))) << 32);
}
#endif

std::uint64_t StopMask(const char* p, char other, bool wide) {
#if defined(__SSE2__)
  return wide ? StopMaskAvx2(p, other) : StopMaskSse2(p, other);
#else
  (void)wide;
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    if (p[i] == '\n' || p[i] == other) mask |= std::uint64_t{1} << i;
  }
  return mask;
#endif
}

}  // namespace

// Reads lines through a reader set on the descriptor that `CFile` opens. `Open` builds it in text
// or binary mode, and `Close` drops it before the descriptor goes.
CStdioFile::~CStdioFile() { CStdioFile::Close(); }

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* pError) {
  Close();
  if (!CFile::Open(fileName, openFlags, pError)) return FALSE;
  m_text = (openFlags & typeBinary) == 0;
  m_wide = fw::VectorLevelInUse() == fw::VectorLevel::Avx2;
  m_eof = false;
  m_cut = false;
  m_interrupted = false;
  m_left = GetLength();
  return TRUE;
}

void CStdioFile::Close() {
  m_buffer.reset();
  m_capacity = m_begin = m_scan = m_end = 0;
  m_mask = 0;
  m_eof = true;
  m_cut = false;
  m_left = 0;
  CFile::Close();
}

std::size_t CStdioFile::FindStop() {
  if (m_mask != 0) return m_window + static_cast<std::size_t>(__builtin_ctzll(m_mask));
  const char* base = m_buffer.get();
  const char other = m_text ? '\x1A' : '\n';
  while (m_end - m_scan >= 64) {
    m_window = m_scan;
    m_mask = StopMask(base + m_scan, other, m_wide);
    m_scan += 64;
    if (m_mask != 0) return m_window + static_cast<std::size_t>(__builtin_ctzll(m_mask));
  }
  // The last bytes read, fewer than a window: one stop at a time.
  while (m_scan < m_end) {
    const std::size_t at = m_scan++;
    if (base[at] == '\n' || base[at] == other) {
      m_window = at;
      m_mask = 1;
      return at;
    }
  }
  return m_end;
}

bool CStdioFile::Fill() {
  if (m_eof) return false;
  if (m_left == 0 || fw::TerminationRequested()) {
    m_interrupted = m_left != 0;
    m_eof = true;
    return false;
  }
  if (m_begin > 0) {
    std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_scan -= m_begin;
    m_begin = 0;
  }
  if (m_capacity - m_end < kLeastRead) {
    // Only a line longer than the buffer grows it; the buffer is twice its longest line at most.
    const std::size_t capacity = m_capacity == 0 ? CStdioFile::kBlockSize : 2 * m_capacity;
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (m_end > 0) std::memcpy(grown.get(), m_buffer.get(), m_end);
    m_buffer = std::move(grown);
    m_capacity = capacity;
  }
  const std::size_t room = static_cast<std::size_t>(std::min<unsigned long long>(m_capacity - m_end, m_left));
  const UINT got = Read(m_buffer.get() + m_end, static_cast<UINT>(room));
  // A read error ends the file quietly, as the C library's reading does.
  if (got == 0) {
    m_eof = true;
    return false;
  }
  m_end += static_cast<std::size_t>(got);
  m_left -= static_cast<unsigned long long>(got);
  return true;
}

BOOL CStdioFile::ReadString(CString& line) {
  m_cut = false;
  for (;;) {
    const std::size_t stop = FindStop();
    if (stop < m_end) {
      const char* base = m_buffer.get();
      if (base[stop] == '\n') {
        if (m_cut) {
          m_begin = stop + 1;  // the end of a line cut before: its head is in `line` already
        } else {
          // The unfinished line is kept across reads, so a CR before its LF is always here.
          std::size_t last = stop;
          if (m_text && last > m_begin && base[last - 1] == '\r') --last;
          if (last - m_begin > kMaxLine) {
            m_cut = true;
            last = m_begin + kMaxLine;
          }
          line.Assign(std::string_view(base + m_begin, last - m_begin));
          m_begin = stop + 1;
        }
        m_mask &= m_mask - 1;  // stops are taken in order: this one was the lowest
        return TRUE;
      }
      // 0x1A: nothing after it is the file's.
      m_end = m_scan = stop;
      m_mask = 0;
      m_eof = true;
    }
    // A line past the limit keeps its head; the bytes after it are dropped as they are scanned.
    // A CR LF may still end it, so one more byte than the limit is kept before cutting.
    if (!m_cut && m_end - m_begin > kMaxLine + 1) {
      line.Assign(std::string_view(m_buffer.get() + m_begin, kMaxLine));
      m_cut = true;
    }
    if (m_cut) m_begin = m_end;
    if (!Fill()) break;
  }
  if (m_cut) return TRUE;
  if (m_begin < m_end) {
    std::size_t length = m_end - m_begin;
    if (length > kMaxLine) {
      length = kMaxLine;
      m_cut = true;
    }
    line.Assign(std::string_view(m_buffer.get() + m_begin, length));
    m_begin = m_end;
    return TRUE;
  }
  line.Empty();
  return FALSE;
}
