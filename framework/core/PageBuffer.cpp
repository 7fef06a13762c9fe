// The block's mapping: huge-page aligned anonymous memory, grown and shrunk with mremap.
#include "framework/core/PageBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace fw {

namespace {

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

std::size_t SmallPage() {
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// A fresh mapping of `size` bytes (a multiple of the huge page for large blocks) whose start is
// a huge-page boundary, so the kernel can back all of it with huge pages. Null on failure.
char* MapAligned(std::size_t size) {
  const bool huge = size >= PageBuffer::kHugeFrom;
  const std::size_t slack = huge ? PageBuffer::kHugePage : 0;
  void* raw = ::mmap(nullptr, size + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* start = static_cast<char*>(raw);
  if (huge) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    char* aligned = start + (RoundUp(at, PageBuffer::kHugePage) - at);
    if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = aligned + size;
    char* rawEnd = start + size + slack;
    if (rawEnd > end) ::munmap(end, static_cast<std::size_t>(rawEnd - end));
    start = aligned;
    // Only a wish: without huge pages the block still works with small ones.
    ::madvise(start, size, MADV_HUGEPAGE);
  }
  return start;
}

}  // namespace

PageBuffer::~PageBuffer() {
  if (m_data != nullptr) ::munmap(m_data, m_capacity);
}

std::size_t PageBuffer::MappingSize(std::size_t bytes) noexcept {
  const std::size_t small = RoundUp(bytes, SmallPage());
  return small >= kHugeFrom ? RoundUp(bytes, kHugePage) : small;
}

bool PageBuffer::Reserve(std::size_t bytes) noexcept {
  if (bytes <= m_capacity) return true;
  if (bytes > SIZE_MAX / 2) return false;
  const std::size_t size = MappingSize(bytes);
  char* data = nullptr;
  if (m_capacity >= kHugeFrom) {
    // The kernel moves the page table entries, not the bytes: growing copies nothing and keeps
    // the pages already faulted in.
    void* moved = ::mremap(m_data, m_capacity, size, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) return false;
    data = static_cast<char*>(moved);
    ::madvise(data, size, MADV_HUGEPAGE);
  } else {
    // A small block moves by copy into an aligned mapping, so a large one starts at a huge-page
    // boundary.
    data = MapAligned(size);
    if (data == nullptr) return false;
    if (m_data != nullptr) {
      std::memcpy(data, m_data, m_size);
      ::munmap(m_data, m_capacity);
    }
  }
  m_data = data;
  m_capacity = size;
  return true;
}

void PageBuffer::Grow(std::size_t more) {
  // No caller needs zero more bytes: that is a count that wrapped around.
  if (more == 0 || more > SIZE_MAX / 4 - m_size) throw std::bad_alloc();
  const std::size_t needed = m_size + more;
  // Doubling keeps the number of moves logarithmic when no size was reserved beforehand.
  const std::size_t wanted = needed > 2 * m_capacity ? needed : 2 * m_capacity;
  if (!Reserve(wanted) && !Reserve(needed)) throw std::bad_alloc();
}

void PageBuffer::ReleaseBeyond(std::size_t keep) noexcept {
  if (keep < m_size) keep = m_size;
  if (m_data == nullptr) return;
  if (keep == 0) {
    ::munmap(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = 0;
    return;
  }
  const std::size_t size = MappingSize(keep);
  if (size >= m_capacity) return;
  if (size < kHugeFrom) {
    // Cutting into a huge page leaves the kernel holding all of it until it splits the page
    // later; a fresh small mapping gives every huge page back at once.
    char* data = MapAligned(size);
    if (data != nullptr) {
      std::memcpy(data, m_data, m_size);
      ::munmap(m_data, m_capacity);
      m_data = data;
      m_capacity = size;
      return;
    }
  }
  // Shrinking in place never moves the block; the tail's pages go back to the system.
  if (::mremap(m_data, m_capacity, size, 0) == MAP_FAILED) ::munmap(m_data + size, m_capacity - size);
  m_capacity = size;
}

}  // namespace fw
