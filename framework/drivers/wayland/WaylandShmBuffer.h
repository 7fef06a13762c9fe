// One wl_shm buffer of 32-bit pixels in anonymous shared memory (memfd), and whether the
// compositor still reads it: a busy buffer is never written. Its size can change while the
// compositor does not hold it; its memory follows the size.
#pragma once

#include <wayland-client.h>

#include <cstddef>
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

  // A new size for a buffer the compositor does not hold. The bytes within the new size stay
  // where they are (rows of the old width, then black), so the caller moves what it keeps; the
  // pages past it go back to the system. False when the memory cannot be had: then the buffer is
  // as it was.
  bool Reshape(int width, int height);

private:
  WaylandShmBuffer() = default;
  static void OnRelease(void* self, wl_buffer*);
  void MakeBuffer();

  int m_fd = -1;
  wl_shm_pool* m_pool = nullptr;
  wl_buffer* m_buffer = nullptr;
  std::uint32_t* m_pixels = nullptr;
  std::size_t m_capacity = 0;  // the memfd's size, the mapping's and the pool's: whole pages
  int m_width = 0;
  int m_height = 0;
  bool m_busy = false;
  RECT m_stale{};
};

}  // namespace fw
