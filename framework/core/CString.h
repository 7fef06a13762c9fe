// The framework's byte string. It holds any byte, NUL included; lengths and positions count
// bytes, as the system's picture files and settings are byte strings in code page 932.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "framework/core/Types.h"

class CString {
public:
  CString() = default;
  CString(const char* text);  // NULL gives the empty string
  CString(const char* bytes, int length);
  CString(char ch, int repeat = 1);
  explicit CString(std::string_view bytes) : m_data(bytes) {}
  explicit CString(std::string&& bytes) : m_data(std::move(bytes)) {}

  int GetLength() const { return static_cast<int>(m_data.size()); }
  bool IsEmpty() const { return m_data.empty(); }
  void Empty() { m_data.clear(); }
  char GetAt(int index) const { return m_data[static_cast<std::size_t>(index)]; }
  char operator[](int index) const { return GetAt(index); }
  void SetAt(int index, char ch) { m_data[static_cast<std::size_t>(index)] = ch; }

  // The platform hands a CString wherever a C string is expected; bytes after an embedded NUL
  // are then not seen, as there.
  operator LPCTSTR() const { return m_data.c_str(); }

  // -1 when not found; a start beyond the end finds nothing.
  int Find(char ch, int start = 0) const;
  int Find(LPCTSTR sub, int start = 0) const;
  int Find(const CString& sub, int start = 0) const;
  int ReverseFind(char ch) const;

  // Counts are clamped to the string, as the framework does, so no call reads outside it.
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Only single-byte ASCII letters change; the trail byte of a double-byte code-page-932
  // character is never touched, though it may look like a letter.
  void MakeUpper();
  void MakeLower();

  // Byte-wise and multibyte-aware over the whole length (see _mbscmp).
  int Compare(LPCTSTR other) const;
  int Compare(const CString& other) const;

  CString& operator=(const char* text);
  // Inline and growing geometrically: a text built line by line costs little more than its bytes.
  CString& operator+=(const CString& other) {
    m_data += other.m_data;
    return *this;
  }
  CString& operator+=(const char* text);
  CString& operator+=(char ch) {
    m_data += ch;
    return *this;
  }
  void Append(const char* bytes, int length) { m_data.append(bytes, static_cast<std::size_t>(length)); }
  // Replaces the content, reusing the storage when it is large enough: a file read line by line
  // into one string allocates only for its longest line.
  void Assign(std::string_view bytes) { m_data.assign(bytes); }
  // Bytes the string can hold without allocating.
  int GetAllocLength() const { return static_cast<int>(m_data.capacity()); }

  void Format(LPCTSTR format, ...);

  std::string_view View() const { return m_data; }
  const std::string& Str() const { return m_data; }

private:
  std::string m_data;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);

// Texts are equal as characters exactly when they are equal byte for byte, so equality needs no
// decoding; inline, as a picture file's every line is compared with "[END]".
inline bool operator==(const CString& a, const CString& b) { return a.View() == b.View(); }
inline bool operator==(const CString& a, const char* b) { return a.View() == std::string_view(b == nullptr ? "" : b); }
inline bool operator==(const char* a, const CString& b) { return b == a; }
bool operator<(const CString& a, const CString& b);

// The C library's multibyte comparison for code page 932: a lead byte and its trail byte compare
// as one 16-bit character. Stops at the first NUL, as the C library does.
int _mbscmp(const unsigned char* a, const unsigned char* b);

namespace fw {
// Whether `byte` begins a double-byte character in code page 932.
constexpr bool IsLeadByte932(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
// _mbscmp over explicit lengths, so strings holding NUL bytes compare by all their bytes.
int CompareMultibyte(std::string_view a, std::string_view b);
}  // namespace fw
