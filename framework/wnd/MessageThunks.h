// The thunks between a message's wParam/lParam and a handler's typed parameters, and the
// ON_WM_* entries that name them. Each handler is called on the class that declares it, which
// the message's window object is, or derives from.
#pragma once

#include <type_traits>

#include "framework/wnd/CPoint.h"
#include "framework/wnd/MessageMap.h"
#include "framework/wnd/WindowConstants.h"
#include "framework/wnd/Wnd.h"

namespace fw::thunk {

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
  using Class = C;
};

// Compile-time check that a handler has the signature its message delivers.
template <auto F, class Sig>
constexpr bool HasSignature = std::is_same_v<decltype(F), Sig MemberOf<decltype(F)>::Class::*>;

template <auto F>
auto* Self(CWnd* w) {
  return static_cast<typename MemberOf<decltype(F)>::Class*>(w);
}

inline CPoint PointOf(LPARAM lp) { return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }

// void OnXxx(UINT nFlags, CPoint point): mouse buttons and motion, client coordinates.
template <auto F>
LRESULT Mouse(CWnd* w, WPARAM wp, LPARAM lp) {
  static_assert(HasSignature<F, void(UINT, CPoint)>, "mouse handlers are void (UINT nFlags, CPoint point)");
  (Self<F>(w)->*F)(static_cast<UINT>(wp), PointOf(lp));
  return 0;
}

// BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt): screen coordinates.
template <auto F>
LRESULT MouseWheel(CWnd* w, WPARAM wp, LPARAM lp) {
  static_assert(HasSignature<F, BOOL(UINT, short, CPoint)>, "BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)");
  return (Self<F>(w)->*F)(LOWORD(wp), static_cast<short>(HIWORD(wp)), PointOf(lp));
}

// void OnXxx(UINT nChar, UINT nRepCnt, UINT nFlags): key messages.
template <auto F>
LRESULT Key(CWnd* w, WPARAM wp, LPARAM lp) {
  static_assert(HasSignature<F, void(UINT, UINT, UINT)>, "key handlers are void (UINT nChar, UINT nRepCnt, UINT nFlags)");
  auto bits = static_cast<std::uintptr_t>(lp);
  (Self<F>(w)->*F)(static_cast<UINT>(wp), LOWORD(bits), HIWORD(bits));
  return 0;
}

template <auto F>
LRESULT SetCursor(CWnd* w, WPARAM wp, LPARAM lp) {
  static_assert(HasSignature<F, BOOL(CWnd*, UINT, UINT)>, "BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)");
  auto bits = static_cast<std::uintptr_t>(lp);
  // wParam carries the window under the pointer: a pointer on Windows, an integer elsewhere.
  return (Self<F>(w)->*F)(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wp)), LOWORD(bits), HIWORD(bits));
}

template <auto F>
LRESULT SysCommand(CWnd* w, WPARAM wp, LPARAM lp) {
  static_assert(HasSignature<F, void(UINT, LPARAM)>, "void OnSysCommand(UINT nID, LPARAM lParam)");
  (Self<F>(w)->*F)(static_cast<UINT>(wp), lp);
  return 0;
}

template <auto F>
LRESULT Timer(CWnd* w, WPARAM wp, LPARAM) {
  static_assert(HasSignature<F, void(UINT_PTR)>, "void OnTimer(UINT_PTR nIDEvent)");
  (Self<F>(w)->*F)(static_cast<UINT_PTR>(wp));
  return 0;
}

// void OnXxx(): messages without parameters (WM_DESTROY, WM_CLOSE).
template <auto F>
LRESULT Void(CWnd* w, WPARAM, LPARAM) {
  static_assert(HasSignature<F, void()>, "this handler is void ()");
  (Self<F>(w)->*F)();
  return 0;
}

// LRESULT OnXxx(WPARAM, LPARAM): any message, unconverted.
template <auto F>
LRESULT Raw(CWnd* w, WPARAM wp, LPARAM lp) {
  static_assert(HasSignature<F, LRESULT(WPARAM, LPARAM)>, "LRESULT OnMessage(WPARAM wParam, LPARAM lParam)");
  return (Self<F>(w)->*F)(wp, lp);
}

}  // namespace fw::thunk

#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, &::fw::thunk::Mouse<&ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, &::fw::thunk::Mouse<&ThisClass::OnLButtonUp>},
#define ON_WM_MBUTTONDOWN() {WM_MBUTTONDOWN, &::fw::thunk::Mouse<&ThisClass::OnMButtonDown>},
#define ON_WM_RBUTTONDOWN() {WM_RBUTTONDOWN, &::fw::thunk::Mouse<&ThisClass::OnRButtonDown>},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, &::fw::thunk::Mouse<&ThisClass::OnMouseMove>},
#define ON_WM_MOUSEWHEEL() {WM_MOUSEWHEEL, &::fw::thunk::MouseWheel<&ThisClass::OnMouseWheel>},
#define ON_WM_KEYDOWN() {WM_KEYDOWN, &::fw::thunk::Key<&ThisClass::OnKeyDown>},
#define ON_WM_KEYUP() {WM_KEYUP, &::fw::thunk::Key<&ThisClass::OnKeyUp>},
#define ON_WM_SYSKEYDOWN() {WM_SYSKEYDOWN, &::fw::thunk::Key<&ThisClass::OnSysKeyDown>},
#define ON_WM_SETCURSOR() {WM_SETCURSOR, &::fw::thunk::SetCursor<&ThisClass::OnSetCursor>},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, &::fw::thunk::SysCommand<&ThisClass::OnSysCommand>},
#define ON_WM_TIMER() {WM_TIMER, &::fw::thunk::Timer<&ThisClass::OnTimer>},
#define ON_WM_DESTROY() {WM_DESTROY, &::fw::thunk::Void<&ThisClass::OnDestroy>},
#define ON_WM_CLOSE() {WM_CLOSE, &::fw::thunk::Void<&ThisClass::OnClose>},
#define ON_MESSAGE(message, memberFxn) {message, &::fw::thunk::Raw<&ThisClass::memberFxn>},
