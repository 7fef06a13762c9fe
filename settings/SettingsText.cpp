// Converting settings values between the record and the file's text.
#include "settings/SettingsText.h"

#include "settings/SettingsKeys.h"

// Turns settings values into text and back by plain string work; SplitFileList undoes FileListText
// as long as no path holds a ';'.
BOOL ParseBool(LPCTSTR text) {
  CString upper(text);
  upper.MakeUpper();
  return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCTSTR>(upper)),
                 reinterpret_cast<const unsigned char*>("TRUE")) == 0
             ? TRUE
             : FALSE;
}

LPCTSTR BoolText(BOOL value) { return value ? SettingsKeys::kTrue : SettingsKeys::kFalse; }

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

void SplitFileList(LPCTSTR text, CStringArray& files) {
  CString all(text);
  int start = 0, semicolon;
  // With "a;;b", finds at 1 and 2 add "a" and an empty entry; the search from 3 fails, so "b" is
  // dropped.
  while ((semicolon = all.Find(';', start)) >= 0) {
    files.Add(all.Mid(start, semicolon - start));
    start = semicolon + 1;
  }
}

CString FileListText(const CStringArray& files) {
  CString text;
  for (int i = 0; i < files.GetSize(); ++i) {
    text += files[i];
    text += ';';
  }
  return text;
}

// FileListText does not check this itself: "x;y" would be written as "x;y;" and split into two
// entries.
bool FileListCanHold(const CString& path) {
  return path.Find(';') < 0 && path.Find('\n') < 0 && path.Find('\r') < 0;
}
