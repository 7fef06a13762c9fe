// The resource script windres compiles into gravnel.scr, written from the dialog template data so
// the layout has one source on every platform.
#pragma once

#include <string>
#include <string_view>

#include "framework/dlg/DialogTemplate.h"

namespace rcscript {

// A code page 932 text as a quoted string of the resource compiler: the bytes stay code page 932,
// escaped where the compiler, which reads bytes and not characters, would misread them.
std::string QuotedText(std::string_view cp932);

// What the program says of itself besides the dialog: its icon and manifest (files found beside
// the script), the name the platform lists it by, and what Explorer shows of the file.
struct ProgramResources {
  unsigned iconId;
  std::string_view iconFile;
  std::string_view manifestFile;  // resource 1 of type 24, which the loader reads at start
  std::string_view name;          // string 1, a screen saver's display name, and the product
  std::string_view description;
  std::string_view fileName;      // the name the file was built as
  int version[3];                 // major, minor, patch
};

// The whole script: the code page, the icon, the manifest, string 1 and the version resource,
// then the dialog with its controls in tab order.
std::string ResourceScript(const ProgramResources& program, const fw::DialogTemplate& dialog);

}  // namespace rcscript
