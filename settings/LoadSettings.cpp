// Filling the settings record from the profile file.
#include "settings/LoadSettings.h"

#include <vector>

#include "framework/core/CRuntime.h"
#include "framework/core/PrivateProfile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsText.h"

namespace {

// One key's value into the shared buffer; the count of bytes read.
DWORD ReadValue(LPCSTR key, LPCSTR defaultText, std::vector<char>& buffer) {
  // A missing key yields defaultText, so its length is counted: "100" returns 3 and is parsed like
  // a stored value. The count excludes the terminator, so 0 means an empty text. The next read
  // overwrites the buffer.
  return GetPrivateProfileStringA(SettingsKeys::kSection, key, defaultText, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), SettingsKeys::kProfileFile);
}

// An empty text leaves the field untouched, so the caller must have set it beforehand.
void ReadBool(LPCSTR key, LPCSTR defaultText, BOOL& field, std::vector<char>& buffer) {
  if (ReadValue(key, defaultText, buffer) > 0) field = ParseBool(buffer.data());
}

void ReadInt(LPCSTR key, LPCSTR defaultText, int& field, std::vector<char>& buffer) {
  // Parsing stops at the first character that is no digit: "50x" gives 50, and a text with no
  // leading number gives 0, not the default.
  if (ReadValue(key, defaultText, buffer) > 0) field = crt::strtol(buffer.data(), nullptr, 10);
}

}  // namespace

void LoadSettings(SaverSettings& settings) {
  using namespace SettingsKeys;
  // These values serve keys that are present but empty; missing keys take the default texts in
  // SettingsKeys. Change both together, such as 100 here and "100" there.
  settings.random = FALSE;
  settings.maximize = FALSE;
  settings.shrink = TRUE;
  settings.zoomEffect = TRUE;
  settings.zooming = TRUE;
  settings.zoomLevel = 100;
  settings.fixedTime = FALSE;
  settings.fixedTimeCount = 50;
  settings.margin = FALSE;
  settings.topMargin = 16;
  settings.leftMargin = 16;
  settings.rightMargin = 16;
  settings.bottomMargin = 16;

  std::vector<char> buffer(kValueBufferSize);
  // Emptied even if nothing is read below, so loading into a used record keeps no old files.
  settings.files.RemoveAll();
  if (ReadValue(kFilez, kDefaultFilez, buffer) > 0) SplitFileList(buffer.data(), settings.files);

  ReadBool(kRandom, kDefaultRandom, settings.random, buffer);
  ReadBool(kMaximize, kDefaultMaximize, settings.maximize, buffer);
  ReadBool(kShrink, kDefaultShrink, settings.shrink, buffer);
  ReadBool(kZoomEffect, kDefaultZoomEffect, settings.zoomEffect, buffer);
  ReadBool(kZooming, kDefaultZooming, settings.zooming, buffer);
  ReadInt(kZoomLevel, kDefaultZoomLevel, settings.zoomLevel, buffer);
  ReadBool(kFixedTime, kDefaultFixedTime, settings.fixedTime, buffer);
  ReadInt(kFixedTimeCount, kDefaultFixedTimeCount, settings.fixedTimeCount, buffer);
  ReadBool(kMargin, kDefaultMargin, settings.margin, buffer);
  ReadInt(kTopMargin, kDefaultMarginSize, settings.topMargin, buffer);
  ReadInt(kLeftMargin, kDefaultMarginSize, settings.leftMargin, buffer);
  ReadInt(kBottomMargin, kDefaultMarginSize, settings.bottomMargin, buffer);
  ReadInt(kRightMargin, kDefaultMarginSize, settings.rightMargin, buffer);
}
