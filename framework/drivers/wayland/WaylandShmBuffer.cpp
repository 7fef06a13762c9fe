// wl_shm buffers in memfd memory.
#include "framework/drivers/wayland/WaylandShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

namespace fw {

std::unique_ptr<WaylandShmBuffer> WaylandShmBuffer::Create(wl_shm* shm, int width, int height) {
  if (width <= 0 || height <= 0 || width > std::numeric_limits<std::int32_t>::max() / 4 / height) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  int fd = memfd_create("gravnel-frame", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  // Fresh pages of a memfd are zero: black, and untouched until drawn on.
  void* map = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto b = std::unique_ptr<WaylandShmBuffer>(new WaylandShmBuffer);
  b->m_pixels = static_cast<std::uint32_t*>(map);
  b->m_bytes = bytes;
  b->m_width = width;
  b->m_height = height;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  b->m_buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener = {.release = &WaylandShmBuffer::OnRelease};
  wl_buffer_add_listener(b->m_buffer, &listener, b.get());
  return b;
}

WaylandShmBuffer::~WaylandShmBuffer() {
  if (m_buffer) wl_buffer_destroy(m_buffer);
  if (m_pixels) munmap(m_pixels, m_bytes);
}

void WaylandShmBuffer::OnRelease(void* self, wl_buffer*) { static_cast<WaylandShmBuffer*>(self)->m_busy = false; }

}  // namespace fw
