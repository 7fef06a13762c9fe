// One iconv conversion, opened once and closed with its owner: the framework's only user of
// <iconv.h>, so that no other folder needs the C library's conversion headers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

class IconvConverter {
public:
  // Encodings by iconv's names ("UTF-8", "CP932"). A converter that cannot be opened converts
  // nothing: IsOpen is false and Convert fails.
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool IsOpen() const;
  // Exactly the bytes of one whole input into `out`, from the initial shift state; false when
  // the input does not convert completely or `out` is too small (then what was written is lost).
  bool ConvertExactly(std::string_view in, char* out, std::size_t outSize, std::size_t* written);
  // The whole input; each sequence that does not convert becomes `replacement` and is stepped
  // over (one byte, or with `utf8Input` one UTF-8 sequence), so no text is lost altogether.
  std::string ConvertReplacing(std::string_view in, std::string_view replacement, bool utf8Input);

private:
  void* m_cd;  // iconv_t
};

}  // namespace fw
