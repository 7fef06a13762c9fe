// Code page 932 <-> UTF-8 with iconv, character by character past anything it cannot convert.
#include "framework/drivers/gtk/Cp932Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace fw {

namespace {

// Converts with `cd`, putting `replacement` for each input sequence that does not convert and
// stepping over it (one byte from code page 932, one UTF-8 sequence from UTF-8).
std::string Convert(iconv_t cd, const char* in, std::size_t inLeft, const char* replacement, bool fromUtf8) {
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in, inLeft);
  char buffer[256];
  char* src = const_cast<char*>(in);
  while (inLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &inLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL (cut off at the end): replace and step over one character.
    out += replacement;
    std::size_t step = 1;
    if (fromUtf8) {
      while (step < inLeft && (static_cast<unsigned char>(src[step]) & 0xC0) == 0x80) ++step;
    }
    src += step;
    inLeft -= step;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace

std::string Cp932ToUtf8(const CString& text) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string out = Convert(cd, text.Str().data(), text.Str().size(), "\xEF\xBF\xBD", false);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return out;
}

CString Utf8ToCp932(const char* utf8) {
  if (!utf8) return CString();
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out = Convert(cd, utf8, std::strlen(utf8), "?", true);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return CString(std::string_view(out));
}

}  // namespace fw
