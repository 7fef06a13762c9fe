// A growable byte block in anonymous memory of its own, for data of a file's size (all picture
// texts of a 100 MB file) that is refilled load after load.
#pragma once

#include <cstddef>
#include <cstring>

namespace fw {

// Faulting in fresh memory 4 KB at a time costs more than reading the file it holds, so a block
// of several megabytes asks the kernel for transparent huge pages, and the block keeps its pages
// from one fill to the next until it is told to give back what it does not use.
class PageBuffer {
public:
  PageBuffer() = default;
  ~PageBuffer();
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  const char* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }
  // Bytes mapped; memory is only used for the pages written so far.
  std::size_t Capacity() const { return m_capacity; }

  // Room for at least `bytes` without moving. False when the memory cannot be had; the block is
  // then unchanged, so a size that is only a hint may be refused without harm.
  bool Reserve(std::size_t bytes) noexcept;

  // Throws std::bad_alloc when the memory cannot be had, as a string's append does.
  void Append(const char* bytes, std::size_t count) {
    if (count > m_capacity - m_size) Grow(count);
    if (count != 0) std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
  }
  // `count` bytes and one more: a line and its end, with one check of the room for both, as
  // a file of millions of short lines appends millions of times.
  void Append(const char* bytes, std::size_t count, char then) {
    if (count >= m_capacity - m_size) Grow(count + 1);
    if (count != 0) std::memcpy(m_data + m_size, bytes, count);
    m_data[m_size + count] = then;
    m_size += count + 1;
  }
  void Append(char byte) {
    if (m_size == m_capacity) Grow(1);
    m_data[m_size++] = byte;
  }

  // Writing in place, for a reader that reads a file straight into the block: room for at
  // least `wanted` more bytes after the end (throws std::bad_alloc as Append does), then the
  // bytes written there are taken in with Extend.
  char* MutableData() { return m_data; }
  std::size_t Room() const { return m_capacity - m_size; }
  char* MakeRoom(std::size_t wanted) {
    if (wanted > m_capacity - m_size) Grow(wanted);
    return m_data + m_size;
  }
  void Extend(std::size_t count) { m_size += count; }

  // Keeps the first `size` bytes (nothing happens for a size beyond the end); the pages stay.
  void Truncate(std::size_t size) {
    if (size < m_size) m_size = size;
  }
  void Clear() { m_size = 0; }

  // Gives the memory beyond max(`keep`, the bytes held) back to the system, in whole pages.
  void ReleaseBeyond(std::size_t keep) noexcept;

  // Blocks from this size on are mapped at huge-page boundaries and asked for huge pages; a
  // smaller one would turn one written byte into 2 MB of memory.
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kHugeFrom = 4 * kHugePage;

private:
  void Grow(std::size_t more);
  // The mapping size that holds `bytes`: whole huge pages for a large block, whole pages else.
  static std::size_t MappingSize(std::size_t bytes) noexcept;

  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

}  // namespace fw
