// The tests' Wayland client.
#include "tests/wayland/support/WaylandTestClient.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace e2e {

namespace {

// The parameter pack lets &Ignore convert to whichever callback type a listener field has.
// libwayland cannot dispatch an event to a null entry, so events that may arrive but do not matter
// still need a function.
template <typename... A>
void Ignore(void*, A...) {}

// Returns an anonymous in-memory file holding a copy of the bytes, the form in which Wayland
// passes pixels and keymaps between processes. The descriptor belongs to the caller, who closes
// it.
int MemFile(const void* bytes, std::size_t size) {
  int fd = memfd_create("gravnel-test", MFD_CLOEXEC);
  // A new memfd is empty; it must have its full size before the mapping below is written to, or
  // the write would raise SIGBUS.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) throw std::runtime_error("memfd");
  if (bytes && size) {
    void* map = mmap(nullptr, size, PROT_WRITE, MAP_SHARED, fd, 0);
    std::memcpy(map, bytes, size);
    munmap(map, size);
  }
  return fd;
}

}  // namespace

// Holds the protocol objects and what the listeners record. Its address is the user data of the
// listeners, so it must stay where it is while the connection lives; the unique_ptr sees to that.
// A null global means that the compositor did not announce it.
struct WaylandTestClient::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  wl_seat* seat = nullptr;
  wl_output* firstOutput = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;
  zwlr_virtual_pointer_v1* pointer = nullptr;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  // Timestamp of the virtual input events: a counter that goes up by one per event, not a clock.
  std::uint32_t time = 1;

  // The logging window and the panel.
  struct Painted {
    State* state = nullptr;
    wl_surface* surface = nullptr;
    std::uint32_t rgb = 0;
    int width = 0, height = 0;
    // Set by Paint; the configure handlers test it so that they paint the first time alone, and
    // the Open methods wait for it.
    bool shown = false;
  };
  Painted window, panel;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  wl_pointer* seatPointer = nullptr;
  wl_keyboard* seatKeyboard = nullptr;
  WindowLog log;
  // Kept until the destructor, because the compositor may go on reading a buffer long after it was
  // attached.
  std::vector<wl_buffer*> buffers;

  void Paint(Painted& p, int w, int h) {
    // A size of 0 in a configure event leaves the choice to the client, and 640x480 is used then.
    // A panel configured as 640x40 keeps that size and needs 640 * 40 * 4 = 102400 bytes.
    p.width = w > 0 ? w : 640;
    p.height = h > 0 ? h : 480;
    const std::size_t bytes = static_cast<std::size_t>(p.width) * p.height * 4;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(p.width) * p.height, p.rgb);
    int fd = MemFile(pixels.data(), bytes);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int>(bytes));
    // XRGB8888 is a 32-bit word whose top byte is ignored, so `rgb` serves as a pixel unchanged.
    // Rows follow each other without padding, hence a stride of width * 4.
    wl_buffer* b = wl_shm_pool_create_buffer(pool, 0, p.width, p.height, p.width * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when it
    // queued the request, so neither is needed here any more.
    wl_shm_pool_destroy(pool);
    close(fd);
    buffers.push_back(b);
    wl_surface_attach(p.surface, b, 0, 0);
    // This request exists from version 4 of wl_surface on, which is why the registry handler binds
    // wl_compositor at 4.
    wl_surface_damage_buffer(p.surface, 0, 0, p.width, p.height);
    // Attach and damage are pending state until this commit, which makes the surface visible.
    wl_surface_commit(p.surface);
    p.shown = true;
  }
};

WaylandTestClient::WaylandTestClient(const std::string& runtimeDir, const std::string& display)
    : m_s(std::make_unique<State>()) {
  // With an absolute path libwayland goes straight to that socket and does not consult the
  // XDG_RUNTIME_DIR of the test process.
  const std::string path = runtimeDir + "/" + display;
  m_s->display = wl_display_connect(path.c_str());
  if (!m_s->display) throw std::runtime_error("cannot connect to " + path);
  m_s->registry = wl_display_get_registry(m_s->display);
  // libwayland stores the pointer to a listener and not a copy, so the table has to outlive the
  // constructor; the other listeners here are static for the same reason.
  static const wl_registry_listener registry = {
      .global =
          [](void* data, wl_registry* r, std::uint32_t name, const char* iface, std::uint32_t version) {
            auto* s = static_cast<State*>(data);
            const std::string n(iface);
            // The version bound limits which events can arrive. The seat is capped at 5, so the
            // axis_value120 entry of the pointer listener, an event of version 8, may stay null.
            // Of several seats or outputs, the first announced is kept.
            if (n == wl_compositor_interface.name)
              s->compositor = static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
            else if (n == wl_shm_interface.name)
              s->shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
            else if (n == wl_seat_interface.name && !s->seat)
              s->seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, std::min(version, 5u)));
            else if (n == wl_output_interface.name && !s->firstOutput)
              s->firstOutput = static_cast<wl_output*>(wl_registry_bind(r, name, &wl_output_interface, 1));
            else if (n == xdg_wm_base_interface.name)
              s->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(r, name, &xdg_wm_base_interface, 1));
            else if (n == zwlr_layer_shell_v1_interface.name)
              s->layerShell =
                  static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(r, name, &zwlr_layer_shell_v1_interface, 1));
            else if (n == zwlr_virtual_pointer_manager_v1_interface.name)
              s->pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                  wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
            else if (n == zwp_virtual_keyboard_manager_v1_interface.name)
              s->keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
                  wl_registry_bind(r, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
          },
      .global_remove = &Ignore,
  };
  wl_registry_add_listener(m_s->registry, &registry, m_s.get());
  // Once this returns, the globals announced at connection have gone through the handler, so the
  // members tested below are settled.
  wl_display_roundtrip(m_s->display);
  if (m_s->wmBase) {
    // A client that leaves pings unanswered counts as hanging. The pong is sent while events are
    // dispatched, which happens here during roundtrips.
    static const xdg_wm_base_listener base = {
        .ping = [](void*, xdg_wm_base* b, std::uint32_t serial) { xdg_wm_base_pong(b, serial); }};
    xdg_wm_base_add_listener(m_s->wmBase, &base, m_s.get());
  }
  if (m_s->pointerManager && m_s->seat)
    m_s->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_s->pointerManager, m_s->seat);
  if (m_s->keyboardManager && m_s->seat) {
    // One keyboard for the whole test, with the default layout: a new one per key would make the
    // compositor give the focus anew.
    m_s->keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_s->keyboardManager, m_s->seat);
    // The protocol demands a keymap before the first key event, so it is compiled and sent here,
    // ahead of any call of Key.
    xkb_context* ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{};
    names.layout = "us";
    xkb_keymap* keymap = xkb_keymap_new_from_names(ctx, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    if (text) {
      // The size counts the terminating NUL, which belongs to the keymap text as it is shared.
      const std::size_t size = std::strlen(text) + 1;
      int fd = MemFile(text, size);
      zwp_virtual_keyboard_v1_keymap(m_s->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
      close(fd);
      free(text);
    }
    if (keymap) xkb_keymap_unref(keymap);
    xkb_context_unref(ctx);
  }
  // After this the compositor has handled the creation of the virtual devices and the keymap, so
  // input can follow.
  wl_display_roundtrip(m_s->display);
}

WaylandTestClient::~WaylandTestClient() {
  State& s = *m_s;
  for (wl_buffer* b : s.buffers) wl_buffer_destroy(b);
  // Children before their parents; the connection frees no object of its own accord.
  for (void* p : {static_cast<void*>(s.seatPointer), static_cast<void*>(s.seatKeyboard), static_cast<void*>(s.layer),
                  static_cast<void*>(s.toplevel), static_cast<void*>(s.xdgSurface), static_cast<void*>(s.window.surface),
                  static_cast<void*>(s.panel.surface), static_cast<void*>(s.pointer), static_cast<void*>(s.keyboard),
                  static_cast<void*>(s.pointerManager), static_cast<void*>(s.keyboardManager),
                  static_cast<void*>(s.layerShell), static_cast<void*>(s.wmBase), static_cast<void*>(s.firstOutput),
                  static_cast<void*>(s.seat), static_cast<void*>(s.shm), static_cast<void*>(s.compositor),
                  static_cast<void*>(s.registry)})
    if (p) wl_proxy_destroy(static_cast<wl_proxy*>(p));
  // wl_proxy_destroy frees the client's side without sending a request; closing the connection
  // makes the compositor drop its own objects.
  wl_display_disconnect(s.display);
}

// Each is null if its manager or the seat is missing. Key, Click, Wheel and Move then return
// without doing anything, so a test that depends on input should assert this first.
bool WaylandTestClient::HasVirtualInput() const { return m_s->pointer && m_s->keyboard; }

// Follows the xdg-shell handshake: give the surface its role, commit it without a buffer, wait for
// the configure event, acknowledge it, and commit the first buffer. Listeners are added before
// that first commit so that no event is missed.
bool WaylandTestClient::OpenLoggingWindow() {
  State& s = *m_s;
  if (!s.wmBase || !s.compositor || !s.shm) return false;
  s.window.state = &s;
  s.window.rgb = 0x2040A0;
  s.window.surface = wl_compositor_create_surface(s.compositor);
  s.xdgSurface = xdg_wm_base_get_xdg_surface(s.wmBase, s.window.surface);
  s.toplevel = xdg_surface_get_toplevel(s.xdgSurface);
  xdg_toplevel_set_title(s.toplevel, "logging window");
  // The null entries belong to events of later xdg_toplevel versions, which cannot come because
  // wmBase is bound at version 1. The size is just noted here; the xdg_surface configure that
  // closes the sequence acts on it.
  static const xdg_toplevel_listener toplevel = {
      .configure =
          [](void* data, xdg_toplevel*, std::int32_t w, std::int32_t h, wl_array*) {
            auto* s = static_cast<State*>(data);
            s->window.width = w;
            s->window.height = h;
          },
      .close = &Ignore,
      .configure_bounds = nullptr,
      .wm_capabilities = nullptr,
  };
  xdg_toplevel_add_listener(s.toplevel, &toplevel, &s);
  static const xdg_surface_listener surface = {.configure = [](void* data, xdg_surface* x, std::uint32_t serial) {
    auto* s = static_cast<State*>(data);
    // The acknowledgement has to precede the commit inside Paint. Later configures are
    // acknowledged too, but the window keeps the size it was first painted with.
    xdg_surface_ack_configure(x, serial);
    if (!s->window.shown) s->Paint(s->window, s->window.width, s->window.height);
  }};
  xdg_surface_add_listener(s.xdgSurface, &surface, &s);
  // No buffer is attached yet: this commit asks for the first configure, and attaching one earlier
  // would be a protocol error.
  wl_surface_commit(s.window.surface);
  // Without a seat the window is still shown, but its counts stay at zero.
  if (s.seat) {
    s.seatPointer = wl_seat_get_pointer(s.seat);
    static const wl_pointer_listener pointer = {
        .enter = [](void* d, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {
          ++static_cast<State*>(d)->log.enters;
        },
        .leave = &Ignore,
        .motion = [](void* d, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) { ++static_cast<State*>(d)->log.motions; },
        .button = [](void* d, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
          if (state == WL_POINTER_BUTTON_STATE_PRESSED) ++static_cast<State*>(d)->log.buttons;
        },
        .axis = [](void* d, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) { ++static_cast<State*>(d)->log.axes; },
        .frame = &Ignore,
        .axis_source = &Ignore,
        .axis_stop = &Ignore,
        .axis_discrete = &Ignore,
        .axis_value120 = nullptr,
    };
    wl_pointer_add_listener(s.seatPointer, &pointer, &s);
    s.seatKeyboard = wl_seat_get_keyboard(s.seat);
    // The keymap event hands over a descriptor that the client owns; closing it keeps one from
    // leaking with each keymap sent.
    static const wl_keyboard_listener keyboard = {
        .keymap = [](void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t) { close(fd); },
        .enter = &Ignore,
        .leave = &Ignore,
        .key = [](void* d, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
          if (state == WL_KEYBOARD_KEY_STATE_PRESSED) ++static_cast<State*>(d)->log.keys;
        },
        .modifiers = &Ignore,
        .repeat_info = &Ignore,
    };
    wl_keyboard_add_listener(s.seatKeyboard, &keyboard, &s);
  }
  // The compositor may send the configure later than the reply to the first roundtrip, so a few
  // are allowed before giving up.
  for (int i = 0; i < 5 && !s.window.shown; ++i) wl_display_roundtrip(s.display);
  // Paint has just queued its commit during dispatch; this roundtrip delivers it and reads what
  // comes of it, such as the pointer entering.
  wl_display_roundtrip(s.display);
  return s.window.shown;
}

// The roundtrip runs the listeners for events already on their way. The result is a copy, so a
// test can compare the counts from before and after a step.
WindowLog WaylandTestClient::Logged() {
  Sync();
  return m_s->log;
}

bool WaylandTestClient::OpenPanel(int height, std::uint32_t rgb) {
  State& s = *m_s;
  if (!s.layerShell || !s.compositor || !s.shm) return false;
  s.panel.state = &s;
  s.panel.rgb = rgb;
  s.panel.surface = wl_compositor_create_surface(s.compositor);
  // A null firstOutput is allowed and leaves the choice of output to the compositor.
  s.layer = zwlr_layer_shell_v1_get_layer_surface(s.layerShell, s.panel.surface, s.firstOutput,
                                                  ZWLR_LAYER_SHELL_V1_LAYER_TOP, "panel");
  zwlr_layer_surface_v1_set_anchor(s.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
  // Width 0 is valid because the panel is anchored to both the left and the right edge; the
  // compositor answers with the real width, 640 on an output 640 wide.
  zwlr_layer_surface_v1_set_size(s.layer, 0, static_cast<std::uint32_t>(height));
  // Reserves the strip, so that ordinary windows are laid out below the panel.
  zwlr_layer_surface_v1_set_exclusive_zone(s.layer, height);
  static const zwlr_layer_surface_v1_listener layer = {
      .configure =
          [](void* data, zwlr_layer_surface_v1* l, std::uint32_t serial, std::uint32_t w, std::uint32_t h) {
            auto* s = static_cast<State*>(data);
            zwlr_layer_surface_v1_ack_configure(l, serial);
            if (!s->panel.shown) s->Paint(s->panel, static_cast<int>(w), static_cast<int>(h));
          },
      .closed = &Ignore,
  };
  zwlr_layer_surface_v1_add_listener(s.layer, &layer, &s);
  wl_surface_commit(s.panel.surface);
  for (int i = 0; i < 5 && !s.panel.shown; ++i) wl_display_roundtrip(s.display);
  wl_display_roundtrip(s.display);
  return s.panel.shown;
}

// Takes evdev codes such as KEY_A, without the offset of 8 that xkb keycodes have. Flushing sends
// the events but does not wait for them to be handled; Sync does.
void WaylandTestClient::Key(std::uint32_t code) {
  if (!m_s->keyboard) return;
  zwp_virtual_keyboard_v1_key(m_s->keyboard, m_s->time++, code, WL_KEYBOARD_KEY_STATE_PRESSED);
  zwp_virtual_keyboard_v1_key(m_s->keyboard, m_s->time++, code, WL_KEYBOARD_KEY_STATE_RELEASED);
  wl_display_flush(m_s->display);
}

void WaylandTestClient::Click(std::uint32_t button) {
  if (!m_s->pointer) return;
  zwlr_virtual_pointer_v1_button(m_s->pointer, m_s->time++, button, WL_POINTER_BUTTON_STATE_PRESSED);
  // A frame closes a group of pointer events. Press and release get one each, so they arrive as
  // two separate steps.
  zwlr_virtual_pointer_v1_frame(m_s->pointer);
  zwlr_virtual_pointer_v1_button(m_s->pointer, m_s->time++, button, WL_POINTER_BUTTON_STATE_RELEASED);
  zwlr_virtual_pointer_v1_frame(m_s->pointer);
  wl_display_flush(m_s->display);
}

void WaylandTestClient::Wheel(int notches) {
  if (!m_s->pointer) return;
  // One notch is sent as 10 axis units: Wheel(1) gives 10.0 downwards, Wheel(-2) gives 20.0
  // upwards.
  zwlr_virtual_pointer_v1_axis(m_s->pointer, m_s->time++, WL_POINTER_AXIS_VERTICAL_SCROLL, wl_fixed_from_int(10 * notches));
  zwlr_virtual_pointer_v1_frame(m_s->pointer);
  wl_display_flush(m_s->display);
}

void WaylandTestClient::Move(int dx, int dy) {
  if (!m_s->pointer) return;
  // The motion is relative, in 24.8 fixed point: a dx of 7 travels as 7 * 256 = 1792. Five calls
  // of Move(7, 5) add up to 35 and 25, before any acceleration or screen edge.
  zwlr_virtual_pointer_v1_motion(m_s->pointer, m_s->time++, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
  zwlr_virtual_pointer_v1_frame(m_s->pointer);
  wl_display_flush(m_s->display);
}

// Blocks until the compositor has answered, and runs the listeners for events read meanwhile, so
// the counts in the log can change during this call.
void WaylandTestClient::Sync() { wl_display_roundtrip(m_s->display); }

}  // namespace e2e
