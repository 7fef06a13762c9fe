// Code page 932 <-> UTF-8 with replacement, through the framework's one iconv wrapper.
#include "framework/winapi/core/Cp932Utf8.h"

#include <cstring>

#include "framework/winapi/core/IconvConverter.h"

namespace fw {

std::string Cp932ToUtf8(const CString& text) {
  IconvConverter converter("UTF-8", "CP932");
  return converter.ConvertReplacing(text.Str(), "\xEF\xBF\xBD", false);
}

CString Utf8ToCp932(const char* utf8) {
  if (!utf8) return CString();
  IconvConverter converter("CP932", "UTF-8");
  return CString(std::string_view(converter.ConvertReplacing(std::string_view(utf8, std::strlen(utf8)), "?", true)));
}

}  // namespace fw
