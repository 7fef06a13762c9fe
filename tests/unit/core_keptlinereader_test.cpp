// Reading a file into a kept block: the same lines as the text-mode rules give, skipping to a
// wanted line, and forgetting the bytes a reader does not want.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/core/CStdioFile.h"
#include "framework/core/KeptLineReader.h"
#include "unit/core_temp_dir.h"

namespace {

using namespace std::string_literals;
using Mode = fw::KeptLineReader::Mode;

// The rules written plainly: the data up to 0x1A (text mode), split at LF, a CR before the LF
// dropped in text mode, a last line without an end counted.
std::vector<std::string> ReferenceLines(const std::string& bytes, Mode mode) {
  const std::string data = mode == Mode::Text ? bytes.substr(0, bytes.find('\x1A')) : bytes;
  std::vector<std::string> lines;
  std::string line;
  for (char c : data) {
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    if (mode == Mode::Text && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class KeptLineReaderTest : public ::testing::Test {
protected:
  CoreTempDir tmp;
  int fd = -1;

  void Open(const std::string& bytes) {
    if (fd >= 0) ::close(fd);
    fd = ::open(tmp.Write("kept.txt", bytes).c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
  }
  ~KeptLineReaderTest() override {
    if (fd >= 0) ::close(fd);
  }
};

// Every read size puts line ends, CR LF pairs and the wanted line's bytes across reads somewhere.
const std::size_t kReadSizes[] = {16, 17, 19, 64, 67, 1000, 1 << 20};

TEST_F(KeptLineReaderTest, NextKeepsEveryByteAndFindsTheTextModeLines) {
  std::mt19937 rng(77);
  std::string bytes = "before\n";  // what the block already held stays, and is not a line
  std::string file;
  while (file.size() < 40000) {
    const int length = static_cast<int>(rng() % 90);
    for (int i = 0; i < length; ++i) file.push_back(rng() % 11 == 0 ? '\r' : static_cast<char>('a' + rng() % 26));
    if (rng() % 2) file.push_back('\r');
    file.push_back('\n');
  }
  file += "last\r";
  for (Mode mode : {Mode::Text, Mode::Binary}) {
    for (std::size_t readSize : kReadSizes) {
      Open(file);
      fw::PageBuffer block;
      block.Append(bytes.data(), bytes.size());
      fw::KeptLineReader reader(fd, block, mode, readSize);
      std::vector<std::string> lines;
      fw::KeptLineReader::Line line;
      std::size_t expectedBegin = bytes.size();
      while (reader.Next(line)) {
        lines.emplace_back(line.text);
        ASSERT_EQ(line.begin, expectedBegin) << "lines tile the block";
        ASSERT_EQ(std::string_view(block.Data() + line.begin, line.text.size()), line.text);
        expectedBegin = line.next;
      }
      EXPECT_FALSE(reader.Next(line)) << "the end stays the end";
      EXPECT_EQ(lines, ReferenceLines(file, mode)) << "read size " << readSize;
      EXPECT_EQ(std::string(block.Data(), block.Size()), bytes + file) << "the block holds the file as it is";
      EXPECT_EQ(expectedBegin, block.Size());
    }
  }
}

TEST_F(KeptLineReaderTest, Next0x1AEndsTheFileWhereverItFalls) {
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  // Every position of the first vectors and reads, and a last line cut to nothing.
  for (std::size_t at = 0; at < 200; at += 7) {
    const std::string file = lines.substr(0, at) + "\x1A" + lines.substr(at);
    for (std::size_t readSize : {16u, 64u, 1u << 20}) {
      Open(file);
      fw::PageBuffer block;
      fw::KeptLineReader reader(fd, block, Mode::Text, readSize);
      std::vector<std::string> got;
      fw::KeptLineReader::Line line;
      while (reader.Next(line)) got.emplace_back(line.text);
      EXPECT_EQ(got, ReferenceLines(file, Mode::Text)) << "0x1A at " << at << ", read size " << readSize;
      EXPECT_EQ(std::string(block.Data(), block.Size()), lines.substr(0, at)) << "nothing after it is kept";
    }
  }
}

TEST_F(KeptLineReaderTest, SkipToFindsOnlyAWholeEqualLine) {
  struct {
    const char* what;
    std::string bytes;
    Mode mode;
    std::optional<std::string> before;  // the bytes passed over, when the line is found
    std::string after;                  // what Next gives after it, joined by "|"
  } cases[] = {
      {"first line", "[END]\nx\n", Mode::Text, "", "x"},
      {"after lines", "a\nb\r\n[END]\r\nc", Mode::Text, "a\nb\r\n", "c"},
      {"at the end without a line end", "a\n[END]", Mode::Text, "a\n", ""},
      {"before 0x1A", "a\n[END]\x1A" "b\n", Mode::Text, "a\n", ""},
      {"0x1A cuts it", "a\n[EN\x1A" "D]\n", Mode::Text, std::nullopt, ""},
      {"a lone CR after it", "[END]\rx\n[END]\n", Mode::Text, "[END]\rx\n", ""},
      {"a CR at the very end", "[END]\r", Mode::Text, std::nullopt, ""},
      {"CR CR LF", "[END]\r\r\n[END]\r\n", Mode::Text, "[END]\r\r\n", ""},
      {"longer lines are not it", "[END]x\n [END]\n[ENDS]\n[END]\nz\n", Mode::Text, "[END]x\n [END]\n[ENDS]\n", "z"},
      {"a shorter last line", "a\n[EN", Mode::Text, std::nullopt, ""},
      {"binary mode keeps the CR", "[END]\r\n[END]\n", Mode::Binary, "[END]\r\n", ""},
      {"empty file", "", Mode::Text, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    for (std::size_t readSize : kReadSizes) {
      // Padding puts the interesting bytes at every offset of the first reads.
      for (std::size_t pad : {0u, 5u, 13u, 62u}) {
        const std::string padding = pad == 0 ? "" : std::string(pad - 1, 'p') + "\n";
        Open(padding + c.bytes);
        fw::PageBuffer block;
        fw::KeptLineReader reader(fd, block, c.mode, readSize);
        fw::KeptLineReader::Line line;
        const bool found = reader.SkipTo("[END]", line);
        const std::string where = std::string(c.what) + ", read size " + std::to_string(readSize) + ", pad " + std::to_string(pad);
        ASSERT_EQ(found, c.before.has_value()) << where;
        std::string rest;
        if (found) {
          EXPECT_EQ(line.text, "[END]") << where;
          EXPECT_EQ(std::string(block.Data(), line.begin), padding + *c.before) << where;
          std::string_view ending(block.Data() + line.begin + 5, line.next - line.begin - 5);
          EXPECT_TRUE(ending.empty() || ending == "\n" || ending == "\r\n") << where;
          for (bool first = true; reader.Next(line); first = false) rest += (first ? "" : "|") + std::string(line.text);
        } else {
          EXPECT_FALSE(reader.Next(line)) << "everything was read: " << where;
        }
        EXPECT_EQ(rest, c.after) << where;
      }
    }
  }
}

TEST_F(KeptLineReaderTest, MixedCallsAndForgettingMatchThePlainRules) {
  // Short lines, some of them the wanted one, read by a random mix of Next and SkipTo; whatever
  // lies outside the "kept" stretches is forgotten, as the picture reader does.
  std::mt19937 rng(5);
  std::string file;
  while (file.size() < 60000) {
    if (rng() % 9 == 0) {
      file += rng() % 4 == 0 ? "[END]\r" : "[END]";
    } else {
      const int length = static_cast<int>(rng() % 40);
      for (int i = 0; i < length; ++i) file.push_back(rng() % 7 == 0 ? '\r' : static_cast<char>('A' + rng() % 30));
    }
    file += rng() % 2 ? "\r\n" : "\n";
  }
  // The same file, and cut short by a 0x1A inside a line, right after a line end, and inside an
  // "[END]" line, each found by whichever search passes it.
  std::vector<std::string> files = {file};
  for (std::size_t at : {std::size_t{41234}, file.find('\n', 20000) + 1, file.find("[END]", 50000) + 2}) {
    files.push_back(file.substr(0, at) + "\x1A" + file.substr(at));
  }
  for (std::size_t variant = 0; variant < files.size(); ++variant) {
  file = files[variant];
  const std::vector<std::string> all = ReferenceLines(file, Mode::Text);
  for (std::size_t readSize : kReadSizes) {
    Open(file);
    fw::PageBuffer block;
    fw::KeptLineReader reader(fd, block, Mode::Text, readSize);
    std::mt19937 calls(readSize);
    std::size_t index = 0;     // the next line of `all`
    std::size_t keptEnd = 0;    // the end of the last stretch kept
    std::size_t nextBegin = 0;  // where the next line begins
    struct Stretch {
      std::size_t begin, end;
      std::string text;
    };
    std::vector<Stretch> kept;
    std::size_t largest = 0;
    fw::KeptLineReader::Line line;
    for (;;) {
      if (calls() % 3 != 0) {
        const bool got = reader.Next(line);
        ASSERT_EQ(got, index < all.size()) << "read size " << readSize << ", file " << variant;
        if (!got) break;
        ASSERT_EQ(line.text, all[index]) << "line " << index << ", read size " << readSize;
        ++index;
        nextBegin = line.next;
        reader.Forget(keptEnd);
      } else {
        // Keep every line passed over up to the wanted one, as a picture's text.
        const std::size_t begin = nextBegin;
        std::size_t want = index;
        while (want < all.size() && all[want] != "[END]") ++want;
        const bool got = reader.SkipTo("[END]", line);
        ASSERT_EQ(got, want < all.size()) << "read size " << readSize << ", file " << variant;
        if (!got) {
          EXPECT_FALSE(reader.Next(line)) << "a failed search reads to the end";
          index = all.size();
          break;
        }
        ASSERT_EQ(line.text, "[END]");
        std::string expected;
        for (std::size_t i = index; i < want; ++i) expected += all[i] + "\n";
        std::string stretch(block.Data() + begin, line.begin - begin);
        for (std::size_t at = 0; (at = stretch.find("\r\n", at)) != std::string::npos; ++at) stretch.erase(at, 1);
        ASSERT_EQ(stretch, expected) << "lines passed over, read size " << readSize;
        kept.push_back({begin, line.begin, std::string(block.Data() + begin, line.begin - begin)});
        keptEnd = line.begin;
        nextBegin = line.next;
        index = want + 1;
      }
      if (block.Size() > largest) largest = block.Size();
    }
    EXPECT_EQ(index, all.size());
    // Forgetting never touched a stretch that was kept.
    for (const Stretch& k : kept) {
      ASSERT_EQ(std::string(block.Data() + k.begin, k.end - k.begin), k.text) << "read size " << readSize;
    }
    // Forgotten bytes go when more is read, so only reads smaller than the file show it.
    if (readSize < file.size()) {
      EXPECT_LT(largest, file.size()) << "forgotten bytes were dropped, read size " << readSize;
    }
  }
  }
}

TEST_F(KeptLineReaderTest, ForgettingEverythingHoldsAboutOneRead) {
  std::string file;
  for (int i = 0; i < 20000; ++i) file += "Time=" + std::to_string(i) + "\r\n";
  for (std::size_t readSize : {64u, 4096u}) {
    Open(file);
    fw::PageBuffer block;
    fw::KeptLineReader reader(fd, block, Mode::Text, readSize);
    fw::KeptLineReader::Line line;
    int lines = 0;
    std::size_t largest = 0;
    while (reader.Next(line)) {
      ASSERT_EQ(line.text, "Time=" + std::to_string(lines));
      ++lines;
      reader.Forget(0);
      if (block.Size() > largest) largest = block.Size();
    }
    EXPECT_EQ(lines, 20000);
    EXPECT_LE(largest, readSize + 16) << "read size " << readSize;
  }
}

TEST_F(KeptLineReaderTest, AFileKeepsItsLinesThroughCStdioFile) {
  const std::string path = tmp.Write("file.txt", "a\r\n[END]\r\nb\x1A" "c");
  for (UINT type : {CFile::typeText, CFile::typeBinary}) {
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | type));
    fw::PageBuffer block;
    fw::KeptLineReader reader = file.KeepLines(block);
    fw::KeptLineReader::Line line;
    std::vector<std::string> lines;
    while (reader.Next(line)) lines.emplace_back(line.text);
    if (type == CFile::typeText) {
      EXPECT_EQ(lines, (std::vector<std::string>{"a", "[END]", "b"}));
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "[END]\r", "b\x1A" "c"}));
    }
  }
}

}  // namespace
