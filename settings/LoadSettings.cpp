// Filling the settings record from the profile file.
#include "settings/LoadSettings.h"

#include <iterator>
#include <vector>

#include "framework/core/CRuntime.h"
#include "framework/core/PrivateProfile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsText.h"

namespace {

// The largest buffer a value is read into: far beyond any settings file's line.
constexpr std::size_t kLargestValueBuffer = std::size_t{1} << 30;

// One key's whole value into the shared buffer; the count of bytes read. The profile function
// cuts a value to the buffer and then returns its size - 1, so a value that filled the buffer is
// read again with twice the room: a long file list is never cut short.
DWORD ReadValue(LPCSTR key, LPCSTR defaultText, std::vector<char>& buffer) {
  for (;;) {
    const DWORD n = GetPrivateProfileStringA(SettingsKeys::kSection, key, defaultText, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), SettingsKeys::kProfileFile);
    if (n + std::size_t{1} < buffer.size() || buffer.size() >= kLargestValueBuffer) return n;
    buffer.resize(buffer.size() * 2);
  }
}

// One option: its key, the default text given to the profile function, and the value the record
// keeps when that text or the stored one is empty. In the file's order.
struct Option {
  LPCSTR key;
  LPCSTR defaultText;
  int initial;
  BOOL SaverSettings::*flag;    // a boolean option, or
  int SaverSettings::*number;   // a number, stored as read with no range check
};

constexpr Option kOptions[] = {
    {SettingsKeys::kRandom, SettingsKeys::kDefaultRandom, FALSE, &SaverSettings::random, nullptr},
    {SettingsKeys::kMaximize, SettingsKeys::kDefaultMaximize, FALSE, &SaverSettings::maximize, nullptr},
    {SettingsKeys::kShrink, SettingsKeys::kDefaultShrink, TRUE, &SaverSettings::shrink, nullptr},
    {SettingsKeys::kZoomEffect, SettingsKeys::kDefaultZoomEffect, TRUE, &SaverSettings::zoomEffect, nullptr},
    {SettingsKeys::kZooming, SettingsKeys::kDefaultZooming, TRUE, &SaverSettings::zooming, nullptr},
    {SettingsKeys::kZoomLevel, SettingsKeys::kDefaultZoomLevel, 100, nullptr, &SaverSettings::zoomLevel},
    {SettingsKeys::kFixedTime, SettingsKeys::kDefaultFixedTime, FALSE, &SaverSettings::fixedTime, nullptr},
    {SettingsKeys::kFixedTimeCount, SettingsKeys::kDefaultFixedTimeCount, 50, nullptr, &SaverSettings::fixedTimeCount},
    {SettingsKeys::kMargin, SettingsKeys::kDefaultMargin, FALSE, &SaverSettings::margin, nullptr},
    {SettingsKeys::kTopMargin, SettingsKeys::kDefaultMarginSize, 16, nullptr, &SaverSettings::topMargin},
    {SettingsKeys::kLeftMargin, SettingsKeys::kDefaultMarginSize, 16, nullptr, &SaverSettings::leftMargin},
    {SettingsKeys::kBottomMargin, SettingsKeys::kDefaultMarginSize, 16, nullptr, &SaverSettings::bottomMargin},
    {SettingsKeys::kRightMargin, SettingsKeys::kDefaultMarginSize, 16, nullptr, &SaverSettings::rightMargin},
};
static_assert(std::size(kOptions) == 13, "the thirteen options");

}  // namespace

void LoadSettings(SaverSettings& settings) {
  using namespace SettingsKeys;
  std::vector<char> buffer(kValueBufferSize);
  settings.files.RemoveAll();
  if (ReadValue(kFilez, kDefaultFilez, buffer) > 0) SplitFileList(buffer.data(), settings.files);

  for (const Option& option : kOptions) {
    const bool read = ReadValue(option.key, option.defaultText, buffer) > 0;
    if (option.flag) settings.*option.flag = read ? ParseBool(buffer.data()) : option.initial;
    else settings.*option.number = read ? crt::strtol(buffer.data(), nullptr, 10) : option.initial;
  }
}
