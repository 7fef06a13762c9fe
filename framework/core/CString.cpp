// The framework's byte string.
#include "framework/core/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Builds, searches, cuts, compares and formats a byte string held in one std::string. Searching
// and cutting count plain bytes; case changes and comparison instead walk the text by character,
// pairing a code page 932 lead byte with its trail byte. Both Compare forms, operator< and _mbscmp
// end in fw::CompareMultibyte, so they share one ordering.
CString::CString(const char* text) {
  if (text != nullptr) m_data.assign(text);
}

CString::CString(const char* bytes, int length) {
  if (bytes != nullptr && length > 0) m_data.assign(bytes, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_data.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
  if (text == nullptr) m_data.clear();
  else m_data.assign(text);
  return *this;
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  // The explicit length lets the search run past embedded NULs, where strchr would stop.
  const void* hit = std::memchr(m_data.data() + start, static_cast<unsigned char>(ch), m_data.size() - static_cast<std::size_t>(start));
  return hit == nullptr ? -1 : static_cast<int>(static_cast<const char*>(hit) - m_data.data());
}

int CString::Find(LPCTSTR sub, int start) const { return Find(CString(sub), start); }

int CString::Find(const CString& sub, int start) const {
  if (start < 0) start = 0;
  // A start equal to the length is let through, unlike in the single-character search: an empty
  // `sub` is found there, so on "abc" a start of 3 gives 3.
  if (start > GetLength()) return -1;
  std::size_t pos = m_data.find(sub.m_data, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  std::size_t pos = m_data.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(std::string_view(m_data).substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  // Clamped after `first`, against what is left behind it; on 5 bytes, Mid(3, 10) gives the last
  // 2. Subtracting also avoids the overflow that first + count could cause.
  count = std::clamp(count, 0, GetLength() - first);
  return CString(std::string_view(m_data).substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(std::string_view(m_data).substr(m_data.size() - static_cast<std::size_t>(count)));
}

namespace {
// Applies `change` to single-byte characters only: in 0x83 0x61 the second byte equals 'a' but
// stays. A lead byte that ends the string moves `i` past the size, which ends the loop.
template <typename Change>
void ChangeSingleBytes(std::string& data, Change change) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(data[i]);
    if (fw::IsLeadByte932(c)) {
      ++i;  // the trail byte belongs to the character, whatever it looks like
      continue;
    }
    data[i] = static_cast<char>(change(c));
  }
}
}  // namespace

void CString::MakeUpper() {
  ChangeSingleBytes(m_data, [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; });
}

void CString::MakeLower() {
  ChangeSingleBytes(m_data, [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; });
}

int CString::Compare(LPCTSTR other) const { return fw::CompareMultibyte(m_data, other == nullptr ? "" : other); }
int CString::Compare(const CString& other) const { return fw::CompareMultibyte(m_data, other.m_data); }

CString& CString::operator+=(const char* text) {
  if (text != nullptr) m_data += text;
  return *this;
}

void CString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up `args`, so the writing pass needs its own copy, ended on both
  // paths.
  va_copy(again, args);
  int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (needed < 0) {
    va_end(again);
    m_data.clear();
    return;
  }
  // One byte more than the text, for the terminator vsnprintf writes; the resize below drops it
  // again.
  std::string out(static_cast<std::size_t>(needed) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  out.resize(static_cast<std::size_t>(needed));
  // Replaced only after both passes, so an argument may point into this string's own text.
  m_data = std::move(out);
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

namespace fw {
namespace {
// The next character of code page 932 text: a lead byte with its trail as one value, else the byte.
unsigned NextChar(std::string_view s, std::size_t& i) {
  unsigned c = static_cast<unsigned char>(s[i++]);
  // A lead byte with nothing after it counts as a character by itself.
  if (IsLeadByte932(static_cast<unsigned char>(c)) && i < s.size()) {
    c = (c << 8) | static_cast<unsigned char>(s[i++]);
  }
  return c;
}
}  // namespace

int CompareMultibyte(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned ca = NextChar(a, i);
    unsigned cb = NextChar(b, j);
    // Any double-byte value exceeds any single byte: 0x83 0x41 becomes 0x8341 and sorts after
    // 0xB1, though 0x83 alone is smaller.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // One text is a prefix of the other here, and the longer one sorts later.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}
}  // namespace fw

int _mbscmp(const unsigned char* a, const unsigned char* b) {
  return fw::CompareMultibyte(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
}
