// The page block behind the picture list: bytes kept across growth, memory kept across fills
// and given back on request, huge-page alignment of large blocks, refused sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "framework/core/PageBuffer.h"

namespace {

// Bytes that differ from position to position, so a lost or shifted piece shows.
std::string Pattern(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (char& c : out) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return out;
}

std::string Contents(const fw::PageBuffer& buffer) { return std::string(buffer.Data(), buffer.Size()); }

TEST(PageBufferTest, AppendingKeepsEveryByteWhileTheBlockGrowsFromSmallToHuge) {
  fw::PageBuffer buffer;
  EXPECT_EQ(buffer.Size(), 0u);
  EXPECT_EQ(buffer.Capacity(), 0u);
  std::string expected;
  // Pieces of odd sizes cross the small-page growth (copied) and the huge growth (remapped).
  for (unsigned i = 0; expected.size() < 3 * fw::PageBuffer::kHugeFrom; ++i) {
    const std::string piece = Pattern(1 + (i * 7919u) % 300000, i);
    buffer.Append(piece.data(), piece.size());
    buffer.Append(static_cast<char>(i));
    expected += piece;
    expected.push_back(static_cast<char>(i));
    ASSERT_EQ(buffer.Size(), expected.size());
    ASSERT_GE(buffer.Capacity(), buffer.Size());
  }
  EXPECT_TRUE(Contents(buffer) == expected);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.Data()) % fw::PageBuffer::kHugePage, 0u)
      << "a large block starts at a huge-page boundary";
  buffer.Append(nullptr, 0);
  EXPECT_EQ(buffer.Size(), expected.size());
}

TEST(PageBufferTest, ClearAndTruncateKeepTheMemoryForTheNextFill) {
  fw::PageBuffer buffer;
  ASSERT_TRUE(buffer.Reserve(fw::PageBuffer::kHugeFrom + 5));
  const char* data = buffer.Data();
  const std::size_t capacity = buffer.Capacity();
  EXPECT_GE(capacity, fw::PageBuffer::kHugeFrom + 5);
  EXPECT_EQ(capacity % fw::PageBuffer::kHugePage, 0u);
  const std::string bytes = Pattern(capacity, 1);
  buffer.Append(bytes.data(), bytes.size());  // exactly full: no move
  EXPECT_EQ(buffer.Data(), data);
  buffer.Truncate(10);
  EXPECT_EQ(Contents(buffer), bytes.substr(0, 10));
  buffer.Truncate(50);  // beyond the end: nothing
  EXPECT_EQ(buffer.Size(), 10u);
  buffer.Clear();
  buffer.Append("x", 1);
  EXPECT_EQ(buffer.Data(), data);
  EXPECT_EQ(buffer.Capacity(), capacity);
  EXPECT_TRUE(buffer.Reserve(100));  // already there
  EXPECT_EQ(buffer.Capacity(), capacity);
}

TEST(PageBufferTest, ReleaseBeyondGivesBackWholePagesAndKeepsTheBytes) {
  struct Case {
    std::size_t filled, keep;
  };
  const Case cases[] = {
      {3 * fw::PageBuffer::kHugeFrom, 0},                          // shrinks to the bytes held
      {3 * fw::PageBuffer::kHugeFrom, 2 * fw::PageBuffer::kHugeFrom},  // stays huge, remapped in place
      {3 * fw::PageBuffer::kHugeFrom, 100},                        // huge to small
      {50000, 0},
  };
  for (const Case& c : cases) {
    fw::PageBuffer buffer;
    const std::string bytes = Pattern(c.filled, 2);
    buffer.Append(bytes.data(), bytes.size());
    buffer.Truncate(c.filled / 3);
    buffer.ReleaseBeyond(c.keep);
    const std::size_t held = std::max(c.filled / 3, c.keep);
    EXPECT_GE(buffer.Capacity(), held) << c.filled << " " << c.keep;
    EXPECT_LT(buffer.Capacity(), held + fw::PageBuffer::kHugePage) << c.filled << " " << c.keep;
    EXPECT_TRUE(Contents(buffer) == bytes.substr(0, c.filled / 3)) << c.filled << " " << c.keep;
    // Still a working block after the release.
    buffer.Append(bytes.data(), bytes.size());
    EXPECT_TRUE(Contents(buffer) == bytes.substr(0, c.filled / 3) + bytes);
  }
  fw::PageBuffer empty;
  empty.Append("abc", 3);
  empty.Clear();
  empty.ReleaseBeyond(0);
  EXPECT_EQ(empty.Capacity(), 0u);
  EXPECT_EQ(empty.Data(), nullptr);
  empty.Append("de", 2);
  EXPECT_EQ(Contents(empty), "de");
}

TEST(PageBufferTest, SizesThatCannotBeHadAreRefusedAndLeaveTheBlockAsItWas) {
  fw::PageBuffer buffer;
  buffer.Append("keep", 4);
  const std::size_t capacity = buffer.Capacity();
  EXPECT_FALSE(buffer.Reserve(SIZE_MAX));
  EXPECT_FALSE(buffer.Reserve(SIZE_MAX / 2 + 1));
  EXPECT_EQ(Contents(buffer), "keep");
  EXPECT_EQ(buffer.Capacity(), capacity);
  // A length no memory can hold (not known to the compiler, which would refuse the copy).
  volatile std::size_t absurd = SIZE_MAX - 2;
  const char byte = 'x';
  EXPECT_THROW(buffer.Append(&byte, absurd), std::bad_alloc);
  volatile std::size_t wraps = SIZE_MAX;  // one more byte after it wraps to zero
  EXPECT_THROW(buffer.Append(&byte, wraps, '\n'), std::bad_alloc);
  EXPECT_EQ(Contents(buffer), "keep");
}

}  // namespace
