// One wl_shm buffer of 32-bit pixels in anonymous shared memory (memfd), and whether the
// compositor still reads it: a busy buffer is never written.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "framework/core/Types.h"

namespace fw {

class WaylandShmBuffer {
public:
  // A black buffer of width x height pixels; nullptr when the memory cannot be had.
  static std::unique_ptr<WaylandShmBuffer> Create(wl_shm* shm, int width, int height);
  ~WaylandShmBuffer();
  WaylandShmBuffer(const WaylandShmBuffer&) = delete;
  WaylandShmBuffer& operator=(const WaylandShmBuffer&) = delete;

  wl_buffer* Buffer() const { return m_buffer; }
  std::uint32_t* Row(int y) const { return m_pixels + static_cast<std::ptrdiff_t>(y) * m_width; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Busy() const { return m_busy; }
  // Attached and committed: the compositor holds it until it says it is done.
  void MarkBusy() { m_busy = true; }
  // What other buffers drew since this one was last shown, which it must copy before it is drawn on.
  RECT& Stale() { return m_stale; }

private:
  WaylandShmBuffer() = default;
  static void OnRelease(void* self, wl_buffer*);

  wl_buffer* m_buffer = nullptr;
  std::uint32_t* m_pixels = nullptr;
  std::size_t m_bytes = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_busy = false;
  RECT m_stale{};
};

}  // namespace fw
