// The platform's basic types, handles and constants as this framework defines them where the
// platform has none of its own.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using ULONGLONG = std::uint64_t;
using LONG = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR: red in the low byte
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;
using LPCTSTR = const char*;

// A window handle. On X11 it is the X window ID, so a preview host given on the command line as
// a decimal number is a real window; 0 is no window.
using HWND = std::uintptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Handles the system names without using what they lead to: menus (never any), modules (only the
// running program's, as NULL).
struct MenuResource;
using HMENU = MenuResource*;
using HMODULE = void*;

// Graphics-object handles: this framework's objects (platform/Gdi.h). Every kind derives from one
// base, so that the generic calls take any of them while one kind is not passed for another
// without a cast. The cursor and icon resources are only ever "none" (NULL).
namespace fw {
class GdiObject;
class Brush;
class Bitmap;
class Font;
class DeviceContext;
struct CursorResource;
struct IconResource;
}  // namespace fw

using HGDIOBJ = fw::GdiObject*;
using HBRUSH = fw::Brush*;
using HBITMAP = fw::Bitmap*;
using HFONT = fw::Font*;
using HDC = fw::DeviceContext*;
using HCURSOR = fw::CursorResource*;
using HICON = fw::IconResource*;
