// Text-mode and binary line splitting, across block boundaries and for very long lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "framework/core/CStdioFile.h"
#include "framework/core/LineReader.h"
#include "unit/core_temp_dir.h"

namespace {

std::vector<std::string> ReadAll(const std::string& path, fw::LineReader::Mode mode, std::size_t block) {
  int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  std::vector<std::string> lines;
  {
    fw::LineReader reader(fd, mode, block);
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    EXPECT_FALSE(reader.Next(line)) << "the end stays the end";
  }
  ::close(fd);
  return lines;
}

struct TextCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

const std::vector<TextCase>& TextCases() {
  using namespace std::string_literals;
  static const std::vector<TextCase> cases = {
      {"empty file", "", {}},
      {"LF ends a line", "a\nb\n", {"a", "b"}},
      {"CR LF ends a line", "a\r\nb\r\n", {"a", "b"}},
      {"last line without an end counts", "a\nb", {"a", "b"}},
      {"lone CR stays in the line", "a\rb\n", {"a\rb"}},
      {"CR at the very end stays", "a\r", {"a\r"}},
      {"CR CR LF keeps the first CR", "a\r\r\n", {"a\r"}},
      {"empty lines count", "\n\r\n\n", {"", "", ""}},
      {"0x1A ends the file", "a\nb\x1A" "c\nd\n", {"a", "b"}},
      {"0x1A at the start gives no line", "\x1A" "abc\n", {}},
      {"0x1A right after a line end", "a\n\x1A\n", {"a"}},
      {"CR before 0x1A stays", "a\r\x1A\n", {"a\r"}},
      {"NUL bytes are kept", "a\0b\n\0\n"s, {"a\0b"s, "\0"s}},
      {"LF CR: the CR starts the next line", "a\n\rb\n", {"a", "\rb"}},
      {"code page 932 bytes pass through", "\x83\x41\x82\xa0\n\x5c\n", {"\x83\x41\x82\xa0", "\x5c"}},
  };
  return cases;
}

TEST(LineReaderTest, TextModeRulesAtEveryBlockSize) {
  CoreTempDir tmp;
  for (const TextCase& c : TextCases()) {
    std::string path = tmp.Write("case.txt", c.bytes);
    // Small blocks put every line end, and every CR LF pair, across a block boundary somewhere.
    for (std::size_t block : {16u, 17u, 19u, 64u, 1u << 20}) {
      EXPECT_EQ(ReadAll(path, fw::LineReader::Mode::Text, block), c.lines) << c.what << ", block " << block;
    }
  }
}

TEST(LineReaderTest, CrLfSplitAcrossBlockBoundary) {
  CoreTempDir tmp;
  // With blocks of 16 the CR is byte 15 and its LF byte 16 of the first read's neighbour.
  std::string first(15, 'x');
  std::string path = tmp.Write("split.txt", first + "\r\n" + "tail\r\n");
  EXPECT_EQ(ReadAll(path, fw::LineReader::Mode::Text, 16), (std::vector<std::string>{first, "tail"}));
}

// The rules written plainly, byte by byte, to check the block-wise reader against.
std::vector<std::string> ReferenceTextLines(const std::string& bytes) {
  std::string data = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(data[i]);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(LineReaderTest, ManyShortLinesMatchThePlainRules) {
  // Lines of 0 to 150 bytes with CRs scattered in and before the LFs, so that line ends fall at
  // every position of the reader's 64-byte windows and of its blocks.
  std::mt19937 rng(1234);
  std::string bytes;
  while (bytes.size() < 300000) {
    int length = static_cast<int>(rng() % 151);
    for (int i = 0; i < length; ++i) bytes.push_back(rng() % 13 == 0 ? '\r' : static_cast<char>('a' + rng() % 26));
    if (rng() % 2) bytes.push_back('\r');
    bytes.push_back('\n');
  }
  bytes.append("tail without an end\r");
  CoreTempDir tmp;
  std::string path = tmp.Write("short.txt", bytes);
  std::vector<std::string> want = ReferenceTextLines(bytes);
  for (std::size_t block : {16u, 63u, 64u, 65u, 1000u, 4096u, 1u << 20}) {
    EXPECT_EQ(ReadAll(path, fw::LineReader::Mode::Text, block), want) << "block " << block;
  }
  // 0x1A in the middle of a window ends the file there.
  bytes.insert(150001, "\x1A");
  path = tmp.Write("short.txt", bytes);
  EXPECT_EQ(ReadAll(path, fw::LineReader::Mode::Text, 4096), ReferenceTextLines(bytes));
}

TEST(LineReaderTest, BinaryModeSplitsAtLfOnly) {
  CoreTempDir tmp;
  std::string path = tmp.Write("bin.txt", "a\r\nb\x1A" "c\nd");
  EXPECT_EQ(ReadAll(path, fw::LineReader::Mode::Binary, 16), (std::vector<std::string>{"a\r", "b\x1A" "c", "d"}));
}

TEST(LineReaderTest, MegabyteLinesAreReadWhole) {
  CoreTempDir tmp;
  std::string big(1 << 20, 'm');
  big[12345] = '\r';  // a lone CR deep inside stays
  std::string path = tmp.Write("big.txt", big + "\r\nshort\n" + big);
  auto lines = ReadAll(path, fw::LineReader::Mode::Text, 4096);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], "short");
  EXPECT_EQ(lines[2], big);
}

TEST(LineReaderTest, ReadStringFollowsTheSameRules) {
  CoreTempDir tmp;
  for (const TextCase& c : TextCases()) {
    std::string path = tmp.Write("case.txt", c.bytes);
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText)) << c.what;
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line.Str());
    EXPECT_TRUE(line.IsEmpty()) << "the end gives an empty string";
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

}  // namespace
