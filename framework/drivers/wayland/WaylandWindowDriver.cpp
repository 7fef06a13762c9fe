// The window system on Wayland: globals, outputs, the show's surfaces, input, the wait.
#include "framework/drivers/wayland/WaylandWindowDriver.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "framework/core/Diagnostic.h"
#include "framework/winapi/core/ProcessSignals.h"
#include "framework/drivers/wayland/WaylandKeys.h"
#include "framework/core/RectOps.h"
#include "framework/winapi/wnd/TimerTable.h"
#include "framework/wnd/WindowConstants.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace fw {

namespace {

// Runs the window system over one Wayland connection. Open connects, and the listeners set up from
// Bind record globals, outputs and the seat. The first visible window becomes the show and gets a
// surface on each output in use; PictureOutput, the first of these, is the one drawn on. Listeners
// run while the connection is dispatched and queue input in m_pending, which WaitForEvents hands
// to the caller. A drawing goes from BeginDraw through FillRect or the pair PixelsFor and
// PutPixels to EndDraw. Once m_lost is set, no window is created and waits report the loss.
template <typename... A>
void Ignore(void*, A...) {}

// The compositor may treat a client that leaves pings unanswered as hung, so the reply goes out
// from the listener itself.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

// How many round trips a new surface waits for its first configure; compositors answer the first.
constexpr int kConfigureRoundTrips = 4;

}  // namespace

// If Bind fails, the unique_ptr destroys the half-bound driver, which also disconnects the
// display.
std::unique_ptr<WaylandWindowDriver> WaylandWindowDriver::Open() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  auto driver = std::unique_ptr<WaylandWindowDriver>(new WaylandWindowDriver(display));
  if (!driver->Bind()) return nullptr;
  return driver;
}

WaylandWindowDriver::WaylandWindowDriver(wl_display* display) : m_display(display) {
  m_xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

// Also runs after a failed Bind, hence the null tests. Every proxy goes before
// wl_display_disconnect, which ends the connection they belong to.
WaylandWindowDriver::~WaylandWindowDriver() {
  for (Output& o : m_outputs) {
    o.surface.reset();
    wl_output_destroy(o.output);
  }
  if (m_pointer) wl_pointer_destroy(m_pointer);
  if (m_keyboard) wl_keyboard_destroy(m_keyboard);
  if (m_seat) wl_seat_destroy(m_seat);
  if (m_globals.fractionalScale) wp_fractional_scale_manager_v1_destroy(m_globals.fractionalScale);
  if (m_globals.viewporter) wp_viewporter_destroy(m_globals.viewporter);
  if (m_globals.layerShell) zwlr_layer_shell_v1_destroy(m_globals.layerShell);
  if (m_globals.wmBase) xdg_wm_base_destroy(m_globals.wmBase);
  if (m_globals.shm) wl_shm_destroy(m_globals.shm);
  if (m_globals.subcompositor) wl_subcompositor_destroy(m_globals.subcompositor);
  if (m_globals.compositor) wl_compositor_destroy(m_globals.compositor);
  if (m_registry) wl_registry_destroy(m_registry);
  if (m_keyState) xkb_state_unref(m_keyState);
  if (m_keymap) xkb_keymap_unref(m_keymap);
  if (m_xkb) xkb_context_unref(m_xkb);
  wl_display_disconnect(m_display);
}

bool WaylandWindowDriver::Bind() {
  m_registry = wl_display_get_registry(m_display);
  static const wl_registry_listener registry = {.global = &OnGlobal, .global_remove = &OnGlobalRemove};
  wl_registry_add_listener(m_registry, &registry, this);
  // The globals, then what the outputs and the seat say about themselves.
  if (wl_display_roundtrip(m_display) < 0 || wl_display_roundtrip(m_display) < 0) return false;
  // One of the two shells is enough. The viewporter, the subcompositor and fractional scaling are
  // optional and may stay null.
  return m_globals.compositor && m_globals.shm && (m_globals.layerShell || m_globals.wmBase);
}

void WaylandWindowDriver::OnGlobal(void* self, wl_registry* registry, std::uint32_t name, const char* iface,
                                   std::uint32_t version) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  // Binding above the advertised version is a protocol error, so the lower of the compositor's
  // version and the one handled here is used.
  auto bind = [&](const wl_interface* i, std::uint32_t most) {
    return wl_registry_bind(registry, name, i, std::min(version, most));
  };
  const std::string_view n(iface);
  // Version 4 brought wl_surface_damage_buffer, which the whole-surface buffers use for their
  // damage.
  if (n == wl_compositor_interface.name && version >= 4) {
    d->m_globals.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (n == wl_subcompositor_interface.name) {
    d->m_globals.subcompositor = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (n == wl_shm_interface.name) {
    d->m_globals.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (n == xdg_wm_base_interface.name) {
    d->m_globals.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    static const xdg_wm_base_listener base = {.ping = &OnPing};
    xdg_wm_base_add_listener(d->m_globals.wmBase, &base, d);
  } else if (n == zwlr_layer_shell_v1_interface.name) {
    d->m_globals.layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
  } else if (n == wp_viewporter_interface.name) {
    d->m_globals.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (n == wp_fractional_scale_manager_v1_interface.name) {
    d->m_globals.fractionalScale =
        static_cast<wp_fractional_scale_manager_v1*>(bind(&wp_fractional_scale_manager_v1_interface, 1));
  } else if (n == wl_seat_interface.name && !d->m_seat) {
    d->m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
    static const wl_seat_listener seat = {.capabilities = &OnSeatCapabilities, .name = &Ignore};
    wl_seat_add_listener(d->m_seat, &seat, d);
  } else if (n == wl_output_interface.name && version >= 2) {
    // Version 2 is needed for the scale and done events; done closes a group of changes, so mode
    // and scale are acted on together there.
    Output o;
    o.name = name;
    o.output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    d->m_outputs.push_back(std::move(o));
    // The null entries belong to version 4 of wl_output. This one is bound at 2, so those events
    // are not sent.
    static const wl_output_listener output = {
        .geometry = &Ignore,
        .mode = [](void* self, wl_output* out, std::uint32_t flags, std::int32_t w, std::int32_t h, std::int32_t) {
          auto* d = static_cast<WaylandWindowDriver*>(self);
          for (Output& o : d->m_outputs)
            if (o.output == out && (flags & WL_OUTPUT_MODE_CURRENT)) o.mode = SIZE{w, h};
        },
        .done =
            [](void* self, wl_output* out) {
              // An output that came while the show is up gets its black cover once it is described.
              auto* d = static_cast<WaylandWindowDriver*>(self);
              for (Output& o : d->m_outputs)
                if (o.output == out) {
                  // An output whose surface was closed counts again from here on; as its surface
                  // is gone, it is covered anew below if there is a show.
                  o.off = false;
                  if (o.surface)
                    o.surface->SetScale(o.scale);
                  else if (d->ShowHandle())
                    d->CoverOutput(o);
                }
              d->FollowPictureOutput();
            },
        .scale =
            [](void* self, wl_output* out, std::int32_t scale) {
              auto* d = static_cast<WaylandWindowDriver*>(self);
              // Never below 1, because ShowSizeOf divides by it.
              for (Output& o : d->m_outputs)
                if (o.output == out) o.scale = std::max(1, scale);
            },
        .name = nullptr,
        .description = nullptr,
    };
    // The driver, not the local Output, is the listener's data: the entry now lives in m_outputs,
    // and the callbacks find it by its wl_output.
    wl_output_add_listener(o.output, &output, d);
  }
}

// Called for a global of any kind; a name that matches no output is ignored. If the first usable
// output went, FollowPictureOutput moves the picture to the next one.
void WaylandWindowDriver::OnGlobalRemove(void* self, wl_registry*, std::uint32_t name) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  auto it = std::find_if(d->m_outputs.begin(), d->m_outputs.end(), [&](const Output& o) { return o.name == name; });
  if (it == d->m_outputs.end()) return;
  // Compared before the reset, while the surface still exists, so that no pointer to a destroyed
  // wl_surface is kept.
  if (it->surface && it->surface->Surface() == d->m_pointerSurface) d->m_pointerSurface = nullptr;
  it->surface.reset();
  wl_output_destroy(it->output);
  d->m_outputs.erase(it);
  d->FollowPictureOutput();
}

void WaylandWindowDriver::OnSeatCapabilities(void* self, wl_seat* seat, std::uint32_t caps) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !d->m_pointer) {
    d->m_pointer = wl_seat_get_pointer(seat);
    // axis_value120 may be null: it came with version 8, and the seat is bound at 5 at most.
    static const wl_pointer_listener pointer = {
        .enter = &OnPointerEnter,
        .leave = &Ignore,
        .motion = &OnPointerMotion,
        .button = &OnPointerButton,
        .axis = &OnPointerAxis,
        .frame = &Ignore,
        .axis_source = &Ignore,
        .axis_stop = &Ignore,
        .axis_discrete = &Ignore,
        .axis_value120 = nullptr,
    };
    wl_pointer_add_listener(d->m_pointer, &pointer, d);
  }
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !d->m_keyboard) {
    d->m_keyboard = wl_seat_get_keyboard(seat);
    static const wl_keyboard_listener keyboard = {
        .keymap = &OnKeymap,
        .enter = &Ignore,
        .leave = &Ignore,
        .key = &OnKey,
        .modifiers = &OnModifiers,
        .repeat_info = &Ignore,
    };
    wl_keyboard_add_listener(d->m_keyboard, &keyboard, d);
  }
}

void WaylandWindowDriver::OnPointerEnter(void* self, wl_pointer* p, std::uint32_t serial, wl_surface* s,
                                         wl_fixed_t x, wl_fixed_t y) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  // Setting a cursor needs the serial of the latest enter, so SetPointerVisible can hide the
  // pointer later without a new event.
  d->m_enterSerial = serial;
  d->m_pointerSurface = s;
  HWND show = d->ShowHandle();
  // The cursor image is undefined after each enter, so hiding has to be repeated here; a null
  // surface hides it.
  if (d->m_pointerHidden || (show && d->m_windows[show].hideCursor)) wl_pointer_set_cursor(p, serial, nullptr, 0, 0);
  // The first position the show reports is this one, given once the surface has the pointer.
  d->PointerAt(s, x, y);
}

void WaylandWindowDriver::OnPointerMotion(void* self, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  d->PointerAt(d->m_pointerSurface, x, y);
}

// Coordinates arrive relative to the surface, in fixed point; the surface converts them to the
// show's pixels. The result stays in m_pointerPos because button and axis events carry no position
// of their own.
void WaylandWindowDriver::PointerAt(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
  HWND show = ShowHandle();
  if (!show || !surface) return;
  for (Output& o : m_outputs)
    if (o.surface && o.surface->Surface() == surface)
      m_pointerPos = o.surface->ToShowPixels(wl_fixed_to_double(x), wl_fixed_to_double(y));
  m_pending.push_back(WindowEvent{show, WM_MOUSEMOVE, MouseKeys(), MAKELPARAM(m_pointerPos.x, m_pointerPos.y)});
}

WPARAM WaylandWindowDriver::MouseKeys() const {
  WPARAM mk = m_buttons;
  // The call returns -1 when the keymap has no such modifier, so only a value above 0 means it is
  // held.
  if (m_keyState && xkb_state_mod_name_is_active(m_keyState, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0)
    mk |= MK_SHIFT;
  if (m_keyState && xkb_state_mod_name_is_active(m_keyState, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0)
    mk |= MK_CONTROL;
  return mk;
}

void WaylandWindowDriver::OnPointerButton(void* self, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                                          std::uint32_t state) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  HWND show = d->ShowHandle();
  if (!show) return;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  UINT message = 0;
  WPARAM mask = 0;
  switch (button) {
    case BTN_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; mask = MK_LBUTTON; break;
    case BTN_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; mask = MK_MBUTTON; break;
    case BTN_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; mask = MK_RBUTTON; break;
    default: return;  // extra buttons make no message, as on X11
  }
  // The state before the event, as X reports it.
  const WPARAM keys = d->MouseKeys();
  d->m_buttons = down ? (d->m_buttons | mask) : (d->m_buttons & ~mask);
  d->m_pending.push_back(WindowEvent{show, message, keys, MAKELPARAM(d->m_pointerPos.x, d->m_pointerPos.y)});
}

void WaylandWindowDriver::OnPointerAxis(void* self, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  HWND show = d->ShowHandle();
  if (!show || value == 0) return;
  // Up and left are the wheel's positive turns, as X's buttons 4 and 6.
  (void)axis;
  // Only the sign of the value counts: 10 and 25 both give one step of -WHEEL_DELTA.
  const int delta = value < 0 ? WHEEL_DELTA : -WHEEL_DELTA;
  d->m_pending.push_back(WindowEvent{show, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(d->MouseKeys()), delta),
                                     MAKELPARAM(d->m_pointerPos.x, d->m_pointerPos.y)});
}

void WaylandWindowDriver::OnKeymap(void* self, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && d->m_xkb) {
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      // The size includes the closing zero byte, which is not part of the keymap text; strnlen
      // leaves it out and stays within the mapping.
      xkb_keymap* keymap = xkb_keymap_new_from_buffer(d->m_xkb, static_cast<const char*>(map), strnlen(static_cast<const char*>(map), size),
                                                      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(map, size);
      // A keymap that does not compile leaves the earlier one in use. The state is made anew with
      // the keymap, as it belongs to it.
      if (keymap) {
        if (d->m_keyState) xkb_state_unref(d->m_keyState);
        if (d->m_keymap) xkb_keymap_unref(d->m_keymap);
        d->m_keymap = keymap;
        d->m_keyState = xkb_state_new(keymap);
      }
    }
  }
  // The descriptor is ours for every format and outcome, so it is closed on all paths.
  close(fd);
}

void WaylandWindowDriver::OnKey(void* self, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                                std::uint32_t state) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  HWND show = d->ShowHandle();
  if (!show) return;
  // Evdev codes are XKB's less 8. The symbol is the key's own, unshifted, as X11's driver reads it.
  const xkb_keycode_t code = key + 8;
  xkb_keysym_t sym = XKB_KEY_NoSymbol;
  bool alt = false;
  if (d->m_keyState) {
    const xkb_keysym_t* syms = nullptr;
    // Level 0 of the active layout is read, so Shift does not change the symbol but a layout
    // switch does. A key without layouts falls back to layout 0.
    const xkb_layout_index_t layout = xkb_state_key_get_layout(d->m_keyState, code);
    if (xkb_keymap_key_get_syms_by_level(d->m_keymap, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0, &syms) > 0)
      sym = syms[0];
    alt = xkb_state_mod_name_is_active(d->m_keyState, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
  }
  // Without a keymap the message still goes out, with XKB_KEY_NoSymbol. Repeat settings are
  // ignored and none are made here, so one key event gives one message.
  d->m_pending.push_back(KeyMessage(show, sym, code, alt, state != WL_KEYBOARD_KEY_STATE_PRESSED));
}

void WaylandWindowDriver::OnModifiers(void* self, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                                      std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  auto* d = static_cast<WaylandWindowDriver*>(self);
  // The compositor sends the effective layout as one number, which goes in as the locked layout;
  // the depressed and latched ones stay 0.
  if (d->m_keyState) xkb_state_update_mask(d->m_keyState, depressed, latched, locked, 0, 0, group);
}

SIZE WaylandWindowDriver::PrimaryScreenSize() {
  Output* o = PictureOutput();
  return o ? ShowSizeOf(*o) : SIZE{0, 0};
}

std::int64_t WaylandWindowDriver::NowMs() { return MonotonicMs(); }

// A 2560x1440 mode at scale 2 gives 1280x720; 1366x768 at scale 3 gives 456x256, where 456 blocks
// need 1368 pixels and the last column is cut.
SIZE WaylandWindowDriver::ShowSizeOf(const Output& o) {
  // The show's pixels: the output's own divided by its scale, each one a scale x scale block.
  // Rounded up: at a fractional scale the blocks of the last row and column are cut, so the
  // picture's background still reaches the output's edges.
  return SIZE{(o.mode.cx + o.scale - 1) / o.scale, (o.mode.cy + o.scale - 1) / o.scale};
}

// The choice follows the order in which outputs were announced. The pointer is into m_outputs, so
// look it up again after anything that dispatches events, as those can add or remove outputs.
WaylandWindowDriver::Output* WaylandWindowDriver::PictureOutput() {
  for (Output& o : m_outputs)
    if (!o.off) return &o;
  return nullptr;
}

void WaylandWindowDriver::FollowPictureOutput() {
  const HWND show = ShowHandle();
  Output* o = PictureOutput();
  if (!show || !o) return;
  OwnWindow& w = m_windows[show];
  const SIZE size = ShowSizeOf(*o);
  // Name and size are recorded before the message is queued, so a repeated done event with nothing
  // new sends no second WM_DISPLAYCHANGE.
  if (o->name == m_pictureOutput && size.cx == w.size.cx && size.cy == w.size.cy) return;
  // Another output holds the picture now, or its own changed size: the show draws it again there.
  m_pictureOutput = o->name;
  w.size = size;
  m_pending.push_back(WindowEvent{show, WM_DISPLAYCHANGE, 0, 0});
}

HWND WaylandWindowDriver::ShowHandle() const {
  for (const auto& [h, w] : m_windows)
    if (w.visible) return h;
  return 0;
}

// Needs a show to exist, since the title is looked up by its handle. A close comes back through
// the callback as a queued WM_CLOSE, so the window's owner decides what happens.
void WaylandWindowDriver::CoverOutput(Output& o) {
  HWND show = ShowHandle();
  const CString& title = m_windows[show].title;
  const SIZE guess = ShowSizeOf(o);
  o.surface = std::make_unique<WaylandOutputSurface>(m_globals, o.output, o.scale, guess, static_cast<LPCTSTR>(title), [this, show] {
    m_pending.push_back(WindowEvent{show, WM_CLOSE, 0, 0});
  });
}

HWND WaylandWindowDriver::CreateOwnWindow(const WindowCreateParams& p) {
  if (m_lost) return 0;
  WatchProcessSignals();
  const HWND hwnd = m_nextHandle += 0x100;
  OwnWindow& w = m_windows[hwnd];
  w.title = p.title;
  w.size = SIZE{p.width, p.height};
  w.hideCursor = p.hideCursor;
  // A visible window of a screen saver is its show: it covers every output.
  const bool show = (p.style & WS_VISIBLE) != 0 && !ShowHandle();
  if (!show) return hwnd;
  // Set before the outputs are covered, because CoverOutput finds the window through ShowHandle.
  w.visible = true;
  if (Output* picture = PictureOutput()) m_pictureOutput = picture->name;
  for (Output& o : m_outputs)
    if (!o.off) CoverOutput(o);
  // A surface may be drawn on only once the compositor has configured it.
  for (int i = 0; i < kConfigureRoundTrips; ++i) {
    // Looked up on each pass, since the round trip below may change the outputs. No usable output
    // ends the wait at once.
    Output* picture = PictureOutput();
    if (!picture || picture->surface->Configured()) break;
    if (wl_display_roundtrip(m_display) < 0) {
      // The handle is still returned; the caller learns of the loss from the next WaitForEvents.
      Lose();
      break;
    }
  }
  if (Output* picture = PictureOutput(); picture && picture->surface->Begin()) {
    picture->surface->Fill(RECT{0, 0, p.width, p.height}, PixelFromColor(p.background));
    picture->surface->Present();
  }
  return hwnd;
}

// Destroying the show removes the surfaces from all outputs; another window only loses its entry.
// An unknown handle is ignored.
void WaylandWindowDriver::DestroyWindow(HWND hwnd) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return;
  if (it->second.visible) {
    for (Output& o : m_outputs) o.surface.reset();
    m_pointerSurface = nullptr;
    // Sends the destroy requests now, as no wait that would flush them need follow.
    wl_display_flush(m_display);
  }
  m_windows.erase(it);
}

// Only the stored title changes; surfaces already made are not told, and later ones get the new
// title from CoverOutput.
void WaylandWindowDriver::SetWindowTitle(HWND hwnd, const CString& title) {
  auto it = m_windows.find(hwnd);
  if (it != m_windows.end()) it->second.title = title;
}

bool WaylandWindowDriver::GetWindowTitle(HWND hwnd, CString* title) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return false;
  *title = it->second.title;
  return true;
}

// With the pointer on none of our surfaces, the flag alone is kept and OnPointerEnter applies it.
void WaylandWindowDriver::SetPointerVisible(bool visible) {
  m_pointerHidden = !visible;
  // No cursor of our own to show: a visible pointer is the compositor's, as it was before entry.
  if (!visible && m_pointer && m_pointerSurface) wl_pointer_set_cursor(m_pointer, m_enterSerial, nullptr, 0, 0);
}

bool WaylandWindowDriver::GetClientSize(HWND hwnd, SIZE* size) {
  auto it = m_windows.find(hwnd);
  if (it == m_windows.end()) return false;
  *size = it->second.size;
  return true;
}

// A null target means the show. False means only that the window is unknown: with no surface or
// free buffer it returns true with the sizes set and m_drawing null, and the drawing calls then
// have no effect.
bool WaylandWindowDriver::BeginDraw(HWND target, SIZE* client, RECT* shown) {
  if (!target) target = ShowHandle();
  auto it = m_windows.find(target);
  if (it == m_windows.end()) return false;
  *client = it->second.size;
  *shown = RECT{0, 0, client->cx, client->cy};
  m_drawing = nullptr;
  Output* picture = PictureOutput();
  if (m_lost || !it->second.visible || !picture || !picture->surface) return true;
  WaylandOutputSurface& s = *picture->surface;
  // Both buffers still with the compositor: what it has answered meanwhile may free one.
  if (s.Begin() || (wl_display_roundtrip(m_display) >= 0 && s.Begin())) m_drawing = &s;
  return true;
}

// The handle is not looked at: there is one drawing at a time, and BeginDraw chose its surface.
WaylandOutputSurface* WaylandWindowDriver::Drawing(HWND) { return m_drawing; }

void WaylandWindowDriver::FillRect(HWND target, const RECT& r, COLORREF color) {
  if (WaylandOutputSurface* s = Drawing(target)) s->Fill(r, PixelFromColor(color));
}

// Gives the caller memory for r, either in the buffer itself or in m_scratch. PutPixels must
// follow with the same r before the next PixelsFor, because both m_putInPlace and the scratch
// memory are shared.
bool WaylandWindowDriver::PixelsFor(HWND target, const RECT& r, Surface* out) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::uint32_t* pixels = nullptr;
  int stride = 0;
  WaylandOutputSurface* s = Drawing(target);
  m_putInPlace = s && s->InPlace(r, &pixels, &stride);
  if (!m_putInPlace) {
    // Scratch pixels are not cleared and may hold an earlier picture, so the caller has to write
    // all of r.
    m_scratch.resize(static_cast<std::size_t>(w) * h);
    pixels = m_scratch.data();
    stride = w;
  }
  *out = Surface{pixels, w, h, stride};
  return true;
}

void WaylandWindowDriver::PutPixels(HWND target, const RECT& r) {
  WaylandOutputSurface* s = Drawing(target);
  if (!s) return;
  if (m_putInPlace)
    s->PutInPlace(r);
  else
    s->Put(r, m_scratch.data(), r.right - r.left);
}

void WaylandWindowDriver::EndDraw(HWND target) {
  if (WaylandOutputSurface* s = Drawing(target)) s->Present();
  m_drawing = nullptr;
}

// Called between dispatches rather than from a listener, so a surface is not destroyed inside its
// own event. Following the picture once after the loop gives at most one message however many
// surfaces closed.
void WaylandWindowDriver::DropClosedSurfaces() {
  bool dropped = false;
  for (Output& o : m_outputs)
    if (o.surface && o.surface->Closed()) {
      if (o.surface->Surface() == m_pointerSurface) m_pointerSurface = nullptr;
      o.surface.reset();
      // The compositor shows nothing there any more (the output is off) until it describes it anew.
      o.off = true;
      dropped = true;
    }
  if (dropped) FollowPictureOutput();
}

void WaylandWindowDriver::RedrawCleared() {
  const HWND show = ShowHandle();
  Output* picture = PictureOutput();
  // TakeCleared is tested before the show and the picture, so it is called on every surface, not
  // just the picture's.
  for (Output& o : m_outputs)
    if (o.surface && o.surface->TakeCleared() && show && &o == picture)
      m_pending.push_back(WindowEvent{show, WM_DISPLAYCHANGE, 0, 0});
}

bool WaylandWindowDriver::Lose() {
  if (!m_lost) AfxDiagnostic("gravnel: lost the connection to the Wayland compositor");
  m_lost = true;
  return false;
}

// A negative timeout waits without limit, 0 only looks, and a positive one is a limit in
// milliseconds. Ok with nothing added to out means the time ran out or a process signal came.
WaitResult WaylandWindowDriver::WaitForEvents(int timeoutMs, std::vector<WindowEvent>& out) {
  std::int64_t deadline = timeoutMs > 0 ? MonotonicMs() + timeoutMs : -1;
  for (;;) {
    if (m_lost) return WaitResult::ConnectionLost;
    if (wl_display_dispatch_pending(m_display) < 0) {
      Lose();
      return WaitResult::ConnectionLost;
    }
    // Both steps can queue events, so they come after the dispatch that reports the changes and
    // before m_pending is tested.
    DropClosedSurfaces();
    RedrawCleared();
    if (!m_pending.empty()) {
      out.insert(out.end(), m_pending.begin(), m_pending.end());
      m_pending.clear();
      return WaitResult::Ok;
    }
    // prepare_read refuses while events are still queued, so they are dispatched first. Once it
    // succeeds, each path must end in read_events or cancel_read, or a later read could block.
    while (wl_display_prepare_read(m_display) != 0)
      if (wl_display_dispatch_pending(m_display) < 0) {
        Lose();
        return WaitResult::ConnectionLost;
      }
    // Requests have to leave before the sleep, or the compositor would have nothing to answer.
    // EAGAIN means the socket is full, not that the connection is gone.
    if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(m_display);
      Lose();
      return WaitResult::ConnectionLost;
    }
    int wait = timeoutMs;
    // Wakeups that bring nothing for the caller do not extend the wait: with a timeout of 100, one
    // after 30 ms leaves 70.
    if (timeoutMs > 0) wait = static_cast<int>(std::max<std::int64_t>(0, deadline - MonotonicMs()));
    const int signals = ProcessSignalFd();
    // Without a signal descriptor only the first entry is polled.
    pollfd fds[2] = {{wl_display_get_fd(m_display), POLLIN, 0}, {signals, POLLIN, 0}};
    int n = poll(fds, signals >= 0 ? 2 : 1, wait);
    if (n < 0) {
      wl_display_cancel_read(m_display);
      if (errno == EINTR) continue;
      Lose();
      return WaitResult::ConnectionLost;
    }
    if (signals >= 0 && (fds[1].revents & POLLIN)) {
      // The loop looks at what came (an end, a restart) when the wait returns.
      wl_display_cancel_read(m_display);
      DrainProcessSignalFd();
      return WaitResult::Ok;
    }
    // Any flag counts, hang-up and error too, so that the read can report a closed connection.
    // Reading only queues the events; they are dispatched at the top of the loop.
    if (fds[0].revents) {
      // Reads what arrived; a closed connection fails here.
      if (wl_display_read_events(m_display) < 0) {
        Lose();
        return WaitResult::ConnectionLost;
      }
      continue;
    }
    wl_display_cancel_read(m_display);
    if (n == 0) return WaitResult::Ok;  // the timeout: a timer is due
  }
}

}  // namespace fw
