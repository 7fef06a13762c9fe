// The dialog's number fields with any text a user can type: the reading agrees with a plain
// reference (blanks, decimal digits, blanks; at most 32 bits), the ranges the settings dialog
// uses are inclusive, and the exchange stops at the first bad field with one message and focus.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/dlg/CDataExchange.h"
#include "framework/dlg/CDialog.h"
#include "tests/unit/support/HeadlessDialogs.h"

namespace {

using fw::DialogItemKind;
namespace is = fw::item_style;

constexpr fw::DialogItemTemplate kItems[] = {
    {10, DialogItemKind::Edit, "", 5, 5, 30, 12, is::kTabStop | is::kBorder},
    {11, DialogItemKind::Edit, "", 5, 20, 30, 12, is::kTabStop | is::kBorder},
    {12, DialogItemKind::Edit, "", 5, 35, 30, 12, is::kTabStop | is::kBorder},
    {1, DialogItemKind::DefPushButton, "OK", 5, 70, 40, 14, is::kTabStop},
    {2, DialogItemKind::PushButton, "Cancel", 50, 70, 40, 14, is::kTabStop},
};
constexpr fw::DialogTemplate kTemplate = {
    900, "Numbers", 0, 0, 100, 90, fw::dialog_style::kPopup | fw::dialog_style::kCaption, 10, "Sans", kItems};

// The settings dialog's ranges: zoom level, ticks per picture, a margin.
struct Field {
  int id;
  UINT lo, hi;
};
constexpr Field kFields[] = {{10, 1, 999}, {11, 1, 9999}, {12, 0, 100}};
constexpr UINT kUnset = 0xA5A5A5A5u;

class NumbersDlg : public CDialog {
public:
  NumbersDlg() : CDialog(kTemplate) {}
  UINT values[3] = {kUnset, kUnset, kUnset};

protected:
  void DoDataExchange(CDataExchange* pDX) override {
    for (int i = 0; i < 3; ++i) {
      DDX_Text(pDX, kFields[i].id, values[i]);
      DDV_MinMaxUInt(pDX, values[i], kFields[i].lo, kFields[i].hi);
    }
  }
};

// The reference: trim spaces and tabs, then all digits, then compare as a decimal string.
bool Reference(const std::string& text, UINT* value) {
  const std::size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  const std::size_t e = text.find_last_not_of(" \t");
  std::string digits = text.substr(b, e - b + 1);
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  const std::size_t nz = digits.find_first_not_of('0');
  digits = nz == std::string::npos ? "0" : digits.substr(nz);
  if (digits.size() > 10 || (digits.size() == 10 && digits > "4294967295")) return false;
  *value = static_cast<UINT>(std::stoull(digits));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Three fields, separated by NUL bytes (an edit's text cannot hold one).
  std::vector<std::string> texts(3);
  std::size_t field = 0;
  for (std::size_t i = 0; i < size && field < 3; ++i) {
    if (data[i] == 0)
      ++field;
    else
      texts[field] += static_cast<char>(data[i]);
  }

  UINT ref[3] = {};
  bool parsed[3];
  for (int i = 0; i < 3; ++i) {
    parsed[i] = Reference(texts[i], &ref[i]);
    UINT got = kUnset;
    if (fw::ParseUnsignedField(texts[i].c_str(), &got) != parsed[i]) std::abort();
    if (got != (parsed[i] ? ref[i] : kUnset)) std::abort();
  }

  // The first field that fails to read or is out of range stops the exchange.
  int bad = -1;
  for (int i = 0; i < 3 && bad < 0; ++i)
    if (!parsed[i] || ref[i] < kFields[i].lo || ref[i] > kFields[i].hi) bad = i;

  HeadlessDialogs dialogs;
  fw::HeadlessDialogDriver& d = dialogs.driver;
  NumbersDlg dlg;
  bool checked = false;
  d.SetScript([&](fw::HeadlessDialogDriver& drv, fw::DialogHandle h) {
    for (int i = 0; i < 3; ++i) drv.SetItemText(h, kFields[i].id, CString(texts[i].c_str()));
    drv.ClearMessages();
    const BOOL ok = dlg.UpdateData(TRUE);
    if ((ok != FALSE) != (bad < 0)) std::abort();
    for (int i = 0; i < 3; ++i) {
      const bool reached = bad < 0 || i < bad || (i == bad && parsed[i]);
      if (dlg.values[i] != (reached ? ref[i] : kUnset)) std::abort();
    }
    if (drv.Messages().size() != (bad < 0 ? 0u : 1u)) std::abort();
    if (bad >= 0 && drv.FocusedItem(h) != kFields[bad].id) std::abort();
    // What was read shows again as the same number.
    if (bad < 0) {
      if (!dlg.UpdateData(FALSE)) std::abort();
      for (int i = 0; i < 3; ++i) {
        UINT again = kUnset;
        if (!fw::ParseUnsignedField(drv.ControlState(h, kFields[i].id).text, &again) || again != ref[i]) std::abort();
      }
    }
    checked = true;
    drv.PressEscape(h);
  });
  if (dlg.DoModal() != IDCANCEL || !checked) std::abort();
  return 0;
}
