// A dialog template as data: the dialog's frame and every control with its id, kind, text, place
// and styles. Every back end builds the same dialog from it, so the layout is written once.
#pragma once

#include <span>

#include "framework/core/Types.h"

namespace fw {

enum class DialogItemKind {
  ListBox,
  PushButton,
  DefPushButton,  // the button Enter presses
  AutoCheckBox,   // toggles itself when clicked, then notifies
  Edit,
  Static,
  GroupBox,
};

// Control styles, as bits so a template line reads like the resource it stands for.
namespace item_style {
inline constexpr DWORD kTabStop = 0x0001;
inline constexpr DWORD kHidden = 0x0002;           // created without WS_VISIBLE
inline constexpr DWORD kBorder = 0x0004;
inline constexpr DWORD kVScroll = 0x0008;
inline constexpr DWORD kNotify = 0x0010;           // list box reports selection changes
inline constexpr DWORD kNoIntegralHeight = 0x0020;
inline constexpr DWORD kAutoHScroll = 0x0040;
inline constexpr DWORD kAlignLeft = 0x0000;
inline constexpr DWORD kAlignCentre = 0x0100;
inline constexpr DWORD kAlignRight = 0x0200;
inline constexpr DWORD kAlignMask = 0x0300;
}  // namespace item_style

namespace dialog_style {
inline constexpr DWORD kPopup = 0x0001;
inline constexpr DWORD kCaption = 0x0002;
inline constexpr DWORD kModalFrame = 0x0004;
inline constexpr DWORD kSystemMenu = 0x0008;  // the caption's close box
}  // namespace dialog_style

// A control with no id of its own (labels, group boxes).
inline constexpr int kNoItemId = -1;

struct DialogItemTemplate {
  int id;
  DialogItemKind kind;
  const char* text;  // code page 932 bytes
  short x, y, cx, cy;  // dialog units
  DWORD style;
};

struct DialogTemplate {
  UINT id;
  const char* caption;  // code page 932 bytes
  short x, y, cx, cy;   // dialog units; (0, 0) leaves the placing to the framework: centred
  DWORD style;
  int pointSize;
  const char* faceName;  // code page 932 bytes
  std::span<const DialogItemTemplate> items;  // in tab order

  // The button Enter presses: the default push button, else IDOK (1) as the platform has it.
  int DefaultButtonId() const {
    int id = 1;
    for (const DialogItemTemplate& item : items)
      if (item.kind == DialogItemKind::DefPushButton) id = item.id;
    return id;
  }

  // Where Tab (forward) or Shift+Tab goes from the control `fromId`: round the tab stops in
  // template order, past the last to the first and before the first to the last, skipping those
  // `usable(id)` refuses (disabled, hidden). From no control, the first or the last. kNoItemId
  // when no tab stop is usable; the control itself when it is the only one.
  template <class Usable>
  int NextTabStop(int fromId, bool forward, Usable&& usable) const {
    const int count = static_cast<int>(items.size());
    int current = -1;
    for (int i = 0; i < count && fromId != kNoItemId; ++i)
      if (items[static_cast<std::size_t>(i)].id == fromId) current = i;
    for (int step = 1; step <= count; ++step) {
      const int i = current < 0 ? (forward ? step - 1 : count - step)
                                : ((current + (forward ? step : -step)) % count + count) % count;
      const DialogItemTemplate& item = items[static_cast<std::size_t>(i)];
      if (item.id == kNoItemId || (item.style & item_style::kTabStop) == 0) continue;
      if (usable(item.id)) return item.id;
    }
    return kNoItemId;
  }

  const DialogItemTemplate* FindItem(int itemId) const {
    if (itemId == kNoItemId) return nullptr;
    for (const DialogItemTemplate& item : items)
      if (item.id == itemId) return &item;
    return nullptr;
  }
};

}  // namespace fw
