// Reading a picture file: attribute lines outside a picture, text lines inside one.
#include "mojie/MojieFileReader.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "framework/core/CFileException.h"
#include "framework/core/CRuntime.h"
#include "framework/core/CStdioFile.h"
#include "framework/core/Utf8.h"
#include "mojie/BuiltinMojie.h"
#include "mojie/CollectionReader.h"
#include "mojie/MojieLimits.h"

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

// The show's fallback: the two built-in pictures with the default attributes.
CString ShowBuiltins(CStringArray& texts, CArray<MojieInfo>& infos, const CString& why, const char* verb) {
  texts.RemoveAll();
  infos.RemoveAll();
  MojieInfo defaults;
  texts.Add(BuiltinMojieA());
  infos.Add(defaults);
  texts.Add(BuiltinMojieB());
  infos.Add(defaults);
  return CString(verb) + " (" + why + "): the built-in pictures are shown instead";
}

// The reading itself; ReadMojieFile catches what runs out of memory anywhere in it.
CString ReadPictures(LPCTSTR path, CStringArray& texts, CArray<MojieInfo>& infos, BOOL* pUtf8) {
  CStdioFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::typeText, &error)) {
    char why[256];
    if (!error.GetErrorMessage(why, sizeof why)) why[0] = '\0';
    return ShowBuiltins(texts, infos, why, "cannot be opened");
  }
  if (file.GetLength() > kMaxMojieFileBytes)
    return ShowBuiltins(texts, infos, "larger than 256 MB", "cannot be loaded");
  // The editors' collection files, known by their names' endings.
  if (const CollectionFormat format = CollectionFormatOf(path); format != CollectionFormat::kNone) {
    const CString trouble = ReadCollection(file, format, texts, infos, pUtf8);
    if (file.WasInterrupted()) return ShowBuiltins(texts, infos, "the program is ending", "cannot be loaded");
    return trouble;
  }
  MojieInfo current;  // attributes in force; not reset after a picture
  bool inside = false;
  bool skipping = false;  // the picture being read is past a limit and is not kept
  bool skipped = false;
  bool started = false;  // a "[MojieName=" line was seen
  bool anyLine = false;
  bool bom = false;
  fw::Utf8Evidence utf8;
  CString line;
  CString text;
  while (file.ReadString(line)) {
    if (!anyLine && line.Left(3) == "\xEF\xBB\xBF") {
      bom = true;
      line = line.Mid(3);
    }
    anyLine = true;
    const bool cut = file.LineWasCut() != FALSE;
    if (!cut) utf8.Add(line.View());
    if (!inside) {
      // A cut line still starts a picture or sets an attribute from its first megabyte.
      inside = ApplyOutsideLine(line, current);
      started = started || inside;
      skipping = false;
    } else if (line == "[END]") {
      if (!skipping) {
        // A copy of the exact size: the collected text keeps its room for the next picture.
        texts.Add(text);
        infos.Add(current);
      }
      text.Empty();
      inside = false;
    } else if (!skipping) {
      if (cut || static_cast<std::size_t>(text.GetLength()) + line.GetLength() + 1 > kMaxMojieTextBytes) {
        skipping = skipped = true;
        text = CString();  // its room goes too
      } else {
        text += line;
        text += '\n';
      }
    }
  }
  if (file.WasInterrupted()) return ShowBuiltins(texts, infos, "the program is ending", "cannot be loaded");
  // A picture still Inside at the end of the file is dropped.
  file.Close();
  if (pUtf8 != nullptr) *pUtf8 = bom || utf8.IsUtf8();
  if (texts.GetSize() > 0) return CString();
  if (!anyLine) return CString("holds no picture: it is empty; it is passed over");
  if (!started) return CString("holds no picture: no line begins with \"[MojieName=\"; it is passed over");
  if (skipped)
    return CString("holds no picture: each is larger than 16 MB or has a line longer than 1 MB; it is passed over");
  return CString("holds no picture: no \"[END]\" line ends its picture; it is passed over");
}

}  // namespace

CString ReadMojieFile(LPCTSTR path, CStringArray& texts, CArray<MojieInfo>& infos, BOOL* pUtf8) {
  if (pUtf8 != nullptr) *pUtf8 = FALSE;
  texts.RemoveAll();
  infos.RemoveAll();
  try {
    return ReadPictures(path, texts, infos, pUtf8);
  } catch (const std::bad_alloc&) {
    if (pUtf8 != nullptr) *pUtf8 = FALSE;
    return ShowBuiltins(texts, infos, "out of memory", "cannot be loaded");
  }
}
