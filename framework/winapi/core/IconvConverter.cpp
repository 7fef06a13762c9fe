// iconv(3) behind one small class.
#include "framework/winapi/core/IconvConverter.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace fw {
namespace {

// Converts whole texts through one iconv descriptor, opened by the constructor and closed by the
// destructor. Both conversions first reset its shift state, so one object can serve several texts
// in turn. One demands a complete result in the caller's buffer; the other builds a string and
// puts a replacement where input fails.
const iconv_t kNoIconv = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (IsOpen()) iconv_close(static_cast<iconv_t>(m_cd));
}

bool IconvConverter::IsOpen() const { return m_cd != kNoIconv; }

bool IconvConverter::ConvertExactly(std::string_view in, char* out, std::size_t outSize, std::size_t* written) {
  *written = 0;
  if (!IsOpen()) return false;
  auto cd = static_cast<iconv_t>(m_cd);
  char* src = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* dst = out;
  std::size_t outLeft = outSize;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &inLeft, &dst, &outLeft) == kFailed || inLeft != 0) return false;
  *written = outSize - outLeft;
  return true;
}

std::string IconvConverter::ConvertReplacing(std::string_view in, std::string_view replacement, bool utf8Input) {
  // Without a descriptor the text comes back unconverted rather than empty.
  if (!IsOpen()) return std::string(in);
  auto cd = static_cast<iconv_t>(m_cd);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buffer[256];
  char* src = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  while (inLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    const std::size_t r = iconv(cd, &src, &inLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    // E2BIG only means the buffer is full: its bytes are already appended and src has advanced, so
    // the loop goes on.
    if (r != kFailed || errno == E2BIG) continue;
    // EILSEQ, or EINVAL for a sequence cut off at the end.
    out += replacement;
    std::size_t step = 1;
    // For E3 81 41, step grows to 2 and stops at 41, giving one replacement and keeping the 'A'.
    if (utf8Input) {
      while (step < inLeft && (static_cast<unsigned char>(src[step]) & 0xC0) == 0x80) ++step;
    }
    src += step;
    inLeft -= step;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace fw
