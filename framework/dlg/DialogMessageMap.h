// Control notifications in a dialog's message map. They travel through the same maps as window
// messages, each under a message number made from the control's id and the notification, above
// every window message, so ON_BN_CLICKED(1001, OnAdd) reaches OnAdd and nothing else.
#pragma once

#include "framework/core/Types.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/MessageThunks.h"
#include "framework/wnd/WindowConstants.h"
#include "framework/wnd/Wnd.h"

namespace fw {

constexpr UINT ControlNotifyMessage(int id, UINT code) {
  return 0x80000000u | ((code & 0x7FFFu) << 16) | (static_cast<UINT>(id) & 0xFFFFu);
}
static_assert(ControlNotifyMessage(0, 0) != 0, "0 ends a message map");

namespace thunk {
// void OnXxx(): control notifications carry nothing the handler reads.
template <auto F>
LRESULT Notify(CWnd* w, WPARAM, LPARAM) {
  static_assert(HasSignature<F, void()>, "notification handlers are void OnXxx()");
  (Self<F>(w)->*F)();
  return 0;
}
}  // namespace thunk

}  // namespace fw

#define ON_BN_CLICKED(id, memberFxn) \
  {::fw::ControlNotifyMessage((id), BN_CLICKED), &::fw::thunk::Notify<&ThisClass::memberFxn>},
#define ON_LBN_SELCHANGE(id, memberFxn) \
  {::fw::ControlNotifyMessage((id), LBN_SELCHANGE), &::fw::thunk::Notify<&ThisClass::memberFxn>},
