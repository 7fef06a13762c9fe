// Reading a picture file: attribute lines outside a picture, text lines inside one.
#include "mojie/MojieFileReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/CRuntime.h"
#include "framework/core/CStdioFile.h"
#include "mojie/BuiltinMojie.h"

namespace {

// The bytes after an attribute's prefix as a C string: the line is a view into the reader's
// buffer and has no terminator, and the C conversions read up to one.
std::string ValueText(std::string_view line, std::size_t prefixLength) {
  return std::string(line.substr(prefixLength));
}

// The value as the 32-bit float the record holds; beyond the float's range it is infinite, as
// the conversion gives on the platform's floating-point unit.
float ToFloat(double value) {
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

BOOL IsTrueText(const std::string& value) {
  CString upper(value.c_str());
  upper.MakeUpper();
  return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(upper)),
                 reinterpret_cast<const unsigned char*>("TRUE")) == 0;
}

// Applies one line read Outside a picture; true when it starts a picture.
bool ApplyOutsideLine(std::string_view line, MojieInfo& info) {
  if (line.empty()) return false;
  // The prefixes are tested in this order; the first that matches decides.
  if (line.starts_with("[MojieName=")) return true;
  if (line.starts_with("Zoom=")) {
    info.zoom = ToFloat(crt::atof(ValueText(line, 5).c_str()));
  } else if (line.starts_with("Time=")) {
    info.time = crt::atoi(ValueText(line, 5).c_str());
  } else if (line.starts_with("ColorReverse=")) {
    info.colorReverse = IsTrueText(ValueText(line, 13)) ? TRUE : FALSE;
  } else if (line.starts_with("ForeColor=")) {
    info.foreColor = static_cast<COLORREF>(crt::strtol(ValueText(line, 10).c_str(), nullptr, 16));
  } else if (line.starts_with("BackColor=")) {
    info.backColor = static_cast<COLORREF>(crt::strtol(ValueText(line, 10).c_str(), nullptr, 16));
  }
  return false;
}

}  // namespace

void ReadMojieFile(LPCTSTR path, MojieList& list) {
  CStdioFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
    MojieInfo defaults;
    list.RemoveAll();
    list.Add(BuiltinMojieA().View(), defaults);
    list.Add(BuiltinMojieB().View(), defaults);
    list.FinishLoad();
    return;
  }
  // The file is read into the list's block, whose size it bounds; reserving a read's worth more
  // lets the last read find the end of the file without growing the block.
  const ULONGLONG size = file.GetLength();
  const ULONGLONG room = size + fw::KeptLineReader::kReadSize;
  list.RemoveAll(size > SIZE_MAX / 2 ? 0 : static_cast<std::size_t>(room));
  fw::KeptLineReader reader = file.KeepLines(list.Block());
  MojieInfo current;  // attributes in force; not reset after a picture
  fw::KeptLineReader::Line line;
  while (reader.Next(line)) {
    if (ApplyOutsideLine(line.text, current)) {
      // The picture's lines lie between its name line and the "[END]" line; a picture still
      // open at the end of the file is dropped with its lines.
      const std::size_t begin = line.next;
      if (!reader.SkipTo("[END]", line)) break;
      list.AddFromBlock(begin, line.begin, current);
    }
    // Lines outside pictures are not kept.
    reader.Forget(list.TextEnd());
  }
  file.Close();
  list.FinishLoad();
}
