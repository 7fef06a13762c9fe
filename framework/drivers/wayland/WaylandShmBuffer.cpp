// wl_shm buffers in memfd memory.
#include "framework/drivers/wayland/WaylandShmBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <limits>

namespace fw {

namespace {

// The bytes of width x height pixels in whole pages; 0 when a pool cannot be that large.
std::size_t PagesFor(int width, int height) {
  if (width <= 0 || height <= 0 || width > std::numeric_limits<std::int32_t>::max() / 4 / height) return 0;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t bytes = (static_cast<std::size_t>(width) * height * 4 + page - 1) / page * page;
  return bytes <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? bytes : 0;
}

}  // namespace

std::unique_ptr<WaylandShmBuffer> WaylandShmBuffer::Create(wl_shm* shm, int width, int height) {
  const std::size_t bytes = PagesFor(width, height);
  if (bytes == 0) return nullptr;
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
  b->m_fd = fd;
  b->m_pixels = static_cast<std::uint32_t*>(map);
  b->m_capacity = bytes;
  b->m_width = width;
  b->m_height = height;
  b->m_pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
  b->MakeBuffer();
  return b;
}

WaylandShmBuffer::~WaylandShmBuffer() {
  if (m_buffer) wl_buffer_destroy(m_buffer);
  if (m_pool) wl_shm_pool_destroy(m_pool);
  if (m_pixels) munmap(m_pixels, m_capacity);
  if (m_fd >= 0) close(m_fd);
}

void WaylandShmBuffer::MakeBuffer() {
  if (m_buffer) wl_buffer_destroy(m_buffer);
  m_buffer = wl_shm_pool_create_buffer(m_pool, 0, m_width, m_height, m_width * 4, WL_SHM_FORMAT_XRGB8888);
  static const wl_buffer_listener listener = {.release = &WaylandShmBuffer::OnRelease};
  wl_buffer_add_listener(m_buffer, &listener, this);
}

bool WaylandShmBuffer::Reshape(int width, int height) {
  if (width == m_width && height == m_height) return true;
  const std::size_t bytes = PagesFor(width, height);
  if (bytes == 0 || m_busy) return false;
  if (bytes > m_capacity) {
    // The pool only grows: the compositor maps it whole.
    if (ftruncate(m_fd, static_cast<off_t>(bytes)) != 0) return false;
    void* map = mremap(m_pixels, m_capacity, bytes, MREMAP_MAYMOVE);
    if (map == MAP_FAILED) return false;
    m_pixels = static_cast<std::uint32_t*>(map);
    m_capacity = bytes;
    wl_shm_pool_resize(m_pool, static_cast<std::int32_t>(bytes));
  } else if (bytes < m_capacity) {
    // The pages of a larger picture go; reading them again gives black.
    fallocate(m_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(bytes),
              static_cast<off_t>(m_capacity - bytes));
  }
  m_width = width;
  m_height = height;
  m_stale = RECT{};
  MakeBuffer();
  return true;
}

void WaylandShmBuffer::OnRelease(void* self, wl_buffer*) { static_cast<WaylandShmBuffer*>(self)->m_busy = false; }

}  // namespace fw
