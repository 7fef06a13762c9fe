// Reading a picture file: attribute lines outside a picture, text lines inside one.
#include "mojie/MojieFileReader.h"

#include <cfloat>
#include <cmath>

#include "framework/core/CFileException.h"
#include "framework/core/CRuntime.h"
#include "framework/core/CStdioFile.h"
#include "mojie/BuiltinMojie.h"
#include "mojie/CollectionReader.h"

namespace {

// The value as the 32-bit float the record holds; beyond the float's range it is infinite, as
// the conversion gives on the platform's floating-point unit.
float ToFloat(double value) {
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

BOOL IsTrueText(LPCTSTR value) {
  CString upper(value);
  upper.MakeUpper();
  return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(upper)),
                 reinterpret_cast<const unsigned char*>("TRUE")) == 0;
}

// Applies one line read Outside a picture; true when it starts a picture. The prefixes are
// tested in this order and the first that matches decides.
bool ApplyOutsideLine(const CString& line, MojieInfo& info) {
  LPCTSTR text = line;
  if (line.Left(11) == "[MojieName=") return true;
  if (line.Left(5) == "Zoom=") {
    info.zoom = ToFloat(crt::atof(text + 5));
  } else if (line.Left(5) == "Time=") {
    info.time = crt::atoi(text + 5);
  } else if (line.Left(13) == "ColorReverse=") {
    info.colorReverse = IsTrueText(text + 13);
  } else if (line.Left(10) == "ForeColor=") {
    info.foreColor = static_cast<COLORREF>(crt::strtol(text + 10, nullptr, 16));
  } else if (line.Left(10) == "BackColor=") {
    info.backColor = static_cast<COLORREF>(crt::strtol(text + 10, nullptr, 16));
  }
  return false;
}

}  // namespace

CString ReadMojieFile(LPCTSTR path, CStringArray& texts, CArray<MojieInfo>& infos) {
  texts.RemoveAll();
  infos.RemoveAll();
  CStdioFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeText, &error)) {
    MojieInfo defaults;
    texts.Add(BuiltinMojieA());
    infos.Add(defaults);
    texts.Add(BuiltinMojieB());
    infos.Add(defaults);
    char why[256];
    if (!error.GetErrorMessage(why, sizeof why)) why[0] = '\0';
    return CString("cannot be opened (") + why + "): the built-in pictures are shown instead";
  }
  // The editors' collection files, known by their names' endings.
  if (const CollectionFormat format = CollectionFormatOf(path); format != CollectionFormat::kNone)
    return ReadCollection(file, format, texts, infos);
  MojieInfo current;  // attributes in force; not reset after a picture
  bool inside = false;
  bool started = false;  // a "[MojieName=" line was seen
  bool anyLine = false;
  CString line;
  CString text;
  while (file.ReadString(line)) {
    anyLine = true;
    if (!inside) {
      inside = ApplyOutsideLine(line, current);
      started = started || inside;
    } else if (line == "[END]") {
      // A copy of the exact size: the collected text keeps its room for the next picture.
      texts.Add(text);
      infos.Add(current);
      text.Empty();
      inside = false;
    } else {
      text += line;
      text += '\n';
    }
  }
  // A picture still Inside at the end of the file is dropped.
  file.Close();
  if (texts.GetSize() > 0) return CString();
  if (!anyLine) return CString("holds no picture: it is empty; it is passed over");
  if (!started) return CString("holds no picture: no line begins with \"[MojieName=\"; it is passed over");
  return CString("holds no picture: no \"[END]\" line ends its picture; it is passed over");
}
