// The window system on a Wayland compositor (wayland-client, xkbcommon): the show's window as one
// surface per output (the picture on the first output announced, the others black), input from
// the seat, the loop's sleep in poll() on the display's descriptor until input or the next timer,
// SIGTERM and the compositor going away as orderly ends. Wayland shows a client no other
// client's windows: there are no foreign windows and no roles to hand over.
#pragma once

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <memory>
#include <vector>

#include "framework/drivers/wayland/WaylandGlobals.h"
#include "framework/drivers/wayland/WaylandOutputSurface.h"
#include "framework/winapi/wnd/WindowDriver.h"

namespace fw {

class WaylandWindowDriver : public WindowDriver {
public:
  // Connects to $WAYLAND_DISPLAY; nullptr when no compositor answers there, or one without the
  // shared memory, the compositor or a shell the show needs.
  static std::unique_ptr<WaylandWindowDriver> Open();
  ~WaylandWindowDriver() override;
  WaylandWindowDriver(const WaylandWindowDriver&) = delete;
  WaylandWindowDriver& operator=(const WaylandWindowDriver&) = delete;

  SIZE PrimaryScreenSize() override;
  int LogicalDpiY() override { return 96; }
  std::int64_t NowMs() override;
  HWND CreateOwnWindow(const WindowCreateParams& params) override;
  void DestroyWindow(HWND hwnd) override;
  void SetWindowTitle(HWND hwnd, const CString& title) override;
  HWND FirstTopLevelWindow() override { return 0; }
  HWND NextTopLevelWindow(HWND) override { return 0; }
  bool GetWindowTitle(HWND hwnd, CString* title) override;
  bool PostCloseToForeignWindow(HWND) override { return false; }
  WaitResult WaitForEvents(int timeoutMs, std::vector<WindowEvent>& out) override;
  bool CanAddTimer(HWND, UINT_PTR) override { return true; }
  // Idle daemons start the show on Wayland; there is no screen saver of the compositor's to start.
  void ActivateScreenSaver() override {}
  void SetPointerVisible(bool visible) override;
  bool GetClientSize(HWND hwnd, SIZE* size) override;
  bool BeginDraw(HWND target, SIZE* client, RECT* shown) override;
  void FillRect(HWND target, const RECT& r, COLORREF color) override;
  bool PixelsFor(HWND target, const RECT& r, Surface* out) override;
  void PutPixels(HWND target, const RECT& r) override;
  void EndDraw(HWND target) override;

private:
  struct Output {
    std::uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    SIZE mode{};              // the current mode, in the output's pixels
    int scale = 1;
    bool off = false;  // the compositor closed the show's surface there: it shows nothing now
    std::unique_ptr<WaylandOutputSurface> surface;  // while the show is up
  };
  struct OwnWindow {
    CString title;
    SIZE size{};
    bool visible = false;
    bool hideCursor = false;
  };

  explicit WaylandWindowDriver(wl_display* display);
  bool Bind();
  static void OnGlobal(void* self, wl_registry*, std::uint32_t name, const char* iface, std::uint32_t version);
  static void OnGlobalRemove(void* self, wl_registry*, std::uint32_t name);
  static void OnSeatCapabilities(void* self, wl_seat*, std::uint32_t caps);
  static void OnPointerEnter(void* self, wl_pointer*, std::uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y);
  static void OnPointerMotion(void* self, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
  static void OnPointerButton(void* self, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                              std::uint32_t state);
  static void OnPointerAxis(void* self, wl_pointer*, std::uint32_t time, std::uint32_t axis, wl_fixed_t value);
  static void OnKeymap(void* self, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size);
  static void OnKey(void* self, wl_keyboard*, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
                    std::uint32_t state);
  static void OnModifiers(void* self, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);

  Output* FindOutput(std::uint32_t name);
  static SIZE ShowSizeOf(const Output& o);
  Output* PictureOutput();  // the first output announced that is still there and on
  // After outputs came, went or changed: the show window takes the picture output's size and
  // gets WM_DISPLAYCHANGE when that output or its size is not the one it was drawn for.
  void FollowPictureOutput();
  HWND ShowHandle() const;  // the visible own window, 0 when none
  void CoverOutput(Output& o);
  void DropClosedSurfaces();
  // The picture's surface lost what it showed to a new size or scale: the show draws it again.
  void RedrawCleared();
  void PointerAt(wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  // The surface a drawing of `target` goes to: the picture's, while the show is up and drawn.
  WaylandOutputSurface* Drawing(HWND target);
  WPARAM MouseKeys() const;
  bool Lose();

  wl_display* m_display;
  wl_registry* m_registry = nullptr;
  WaylandGlobals m_globals;
  wl_seat* m_seat = nullptr;
  wl_pointer* m_pointer = nullptr;
  wl_keyboard* m_keyboard = nullptr;
  std::vector<Output> m_outputs;  // in the order the compositor announced them
  std::map<HWND, OwnWindow> m_windows;
  HWND m_nextHandle = 0x1000;
  std::vector<WindowEvent> m_pending;  // what the listeners made since the last wait
  bool m_lost = false;
  std::uint32_t m_pictureOutput = 0;  // the registry name of the output the show was drawn for

  xkb_context* m_xkb = nullptr;
  xkb_keymap* m_keymap = nullptr;
  xkb_state* m_keyState = nullptr;
  std::uint32_t m_enterSerial = 0;  // of the pointer's last entry, for its cursor
  bool m_pointerHidden = false;
  POINT m_pointerPos{};
  wl_surface* m_pointerSurface = nullptr;
  WPARAM m_buttons = 0;
  // The drawing under way: its surface (nullptr when it shows nowhere), and the pixels of a put
  // that cannot be written in the buffer itself (a scaled output).
  WaylandOutputSurface* m_drawing = nullptr;
  std::vector<std::uint32_t> m_scratch;
  bool m_putInPlace = false;
};

}  // namespace fw
