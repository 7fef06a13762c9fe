// Paths as the file dialog's messages show them: file names are UTF-8 here.
#include "framework/dlg/CFileDialog.h"

#include "framework/core/Utf8.h"
#include "framework/winapi/core/Cp932Utf8.h"

namespace fw {

CString PathText(const CString& path) {
  // As a file's title is shown: text that is not UTF-8 gives no sign of how else to read it.
  if (!IsMultibyteUtf8(path.Str())) return path;
  return Utf8ToCp932(path);
}

}  // namespace fw
