// Text-mode lines of CStdioFile, checked against the rules read byte by byte: line ends, 0x1A,
// block boundaries and very long lines. ctest runs this at every vector level.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/core/CStdioFile.h"
#include "framework/winapi/core/ProcessSignals.h"
#include "framework/core/VectorLevel.h"
#include "unit/core_temp_dir.h"

namespace {

using namespace std::string_literals;

constexpr std::size_t kBlock = CStdioFile::kBlockSize;

// The rules written plainly: the data up to 0x1A (text mode), split at LF, a CR right before the
// LF dropped (text mode), a last line without an end counted.
std::vector<std::string> ReferenceLines(const std::string& bytes, bool text = true) {
  const std::string data = text ? bytes.substr(0, bytes.find('\x1A')) : bytes;
  std::vector<std::string> lines;
  std::string line;
  for (char c : data) {
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    if (text && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class StdioFileTest : public ::testing::Test {
protected:
  CoreTempDir tmp;

  std::vector<std::string> ReadAll(const std::string& bytes, UINT flags = CFile::modeRead | CFile::typeText) {
    CStdioFile file;
    EXPECT_TRUE(file.Open(tmp.Write("case.txt", bytes).c_str(), flags));
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line.Str());
    EXPECT_TRUE(line.IsEmpty()) << "the end gives an empty string";
    EXPECT_FALSE(file.ReadString(line)) << "the end stays the end";
    return lines;
  }
};

TEST_F(StdioFileTest, TextModeCases) {
  const std::string longLine(3 * kBlock + 5, 'm');
  // Bytes that bring a line end, or the next byte, to the first block's last byte.
  auto upTo = [](std::size_t at) { return std::string(at, 'p'); };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"LF ends a line", "a\nb\n", {"a", "b"}},
      {"CR LF ends a line", "a\r\nb\r\n", {"a", "b"}},
      {"last line without an end counts", "a\nb", {"a", "b"}},
      {"lone CR stays in the line", "a\rb\n", {"a\rb"}},
      {"CR at the very end stays", "a\r", {"a\r"}},
      {"CR CR LF keeps the first CR", "a\r\r\n", {"a\r"}},
      {"LF CR: the CR starts the next line", "a\n\rb\n", {"a", "\rb"}},
      {"empty lines count", "\n\r\n\n", {"", "", ""}},
      {"0x1A ends the file", "a\nb\x1A" "c\nd\n", {"a", "b"}},
      {"0x1A at the start gives no line", "\x1A" "abc\n", {}},
      {"0x1A right after a line end", "a\n\x1A\n", {"a"}},
      {"CR before 0x1A stays", "a\r\x1A\n", {"a\r"}},
      {"NUL bytes are kept", "a\0b\n\0\n"s, {"a\0b"s, "\0"s}},
      {"code page 932 bytes pass through", "\x83\x41\x82\xa0\n\x5c\n", {"\x83\x41\x82\xa0", "\x5c"}},
      {"a line longer than the block", longLine + "\r\nshort\n" + longLine, {longLine, "short", longLine}},
      {"a line across two blocks", upTo(kBlock - 10) + "\n" + "spans" + upTo(30) + "\r\nnext",
       {upTo(kBlock - 10), "spans" + upTo(30), "next"}},
      {"CR LF split by the block's end", upTo(kBlock - 1) + "\r\nafter\r\n", {upTo(kBlock - 1), "after"}},
      {"lone CR at the block's end", upTo(kBlock - 1) + "\rx\n", {upTo(kBlock - 1) + "\rx"}},
      {"LF as the block's last byte", upTo(kBlock - 1) + "\n\r\n", {upTo(kBlock - 1), ""}},
      {"0x1A as the next block's first byte", upTo(kBlock) + "\x1A" "gone\n", {upTo(kBlock)}},
      {"0x1A deep in a later block", upTo(2 * kBlock + 100) + "\nx\x1A\n", {upTo(2 * kBlock + 100), "x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReferenceLines(c.bytes), c.lines) << "reference: " << c.what;
    EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.what;
  }
}

// Line ends at every offset of a vector window and of a block's last bytes.
TEST_F(StdioFileTest, LineEndsAtEveryOffsetNearABlocksEnd) {
  for (std::size_t at = kBlock - 140; at <= kBlock + 2; ++at) {
    for (const char* end : {"\n", "\r\n", "\r\r\n", "\x1A"}) {
      std::string bytes = std::string(at, 'q');
      for (std::size_t i = 7; i < at; i += 61) bytes[i] = '\n';  // lines before it, at odd places
      bytes += end;
      bytes += "tail\r";
      ASSERT_EQ(ReadAll(bytes), ReferenceLines(bytes)) << "at " << at << ", end " << static_cast<int>(end[0]);
    }
  }
}

TEST_F(StdioFileTest, ManyShortLinesMatchThePlainRules) {
  // Lines of 0 to 150 bytes with CRs, NULs and 0x1A-neighbours scattered in, over several blocks.
  std::mt19937 rng(1234);
  std::string bytes;
  while (bytes.size() < 5 * kBlock) {
    const int length = static_cast<int>(rng() % 151);
    for (int i = 0; i < length; ++i) {
      const unsigned pick = rng() % 40;
      bytes.push_back(pick == 0 ? '\r' : pick == 1 ? '\0' : pick == 2 ? '\x19' : static_cast<char>('a' + rng() % 26));
    }
    if (rng() % 2) bytes.push_back('\r');
    bytes.push_back('\n');
  }
  bytes.append("tail without an end\r");
  const std::vector<std::string> want = ReferenceLines(bytes);
  ASSERT_GT(want.size(), 5000u);
  EXPECT_EQ(ReadAll(bytes), want);
  // 0x1A in the middle of a later block ends the file there.
  bytes.insert(3 * kBlock + 33, "\x1A");
  EXPECT_EQ(ReadAll(bytes), ReferenceLines(bytes));
}

TEST_F(StdioFileTest, BinaryModeSplitsAtLfOnly) {
  const std::string bytes = "a\r\nb\x1A" "c\nd" + std::string(kBlock, '\x1A') + "\r\ne\r";
  EXPECT_EQ(ReadAll(bytes, CFile::modeRead | CFile::typeBinary), ReferenceLines(bytes, false));
  EXPECT_EQ(ReadAll("a\r\nb\x1A" "c\nd", CFile::modeRead | CFile::typeBinary),
            (std::vector<std::string>{"a\r", "b\x1A" "c", "d"}));
}

TEST_F(StdioFileTest, ReadStringReplacesWhatTheStringHeld) {
  CStdioFile file;
  ASSERT_TRUE(file.Open(tmp.Write("two.txt", std::string(5000, 'x') + "\nab\n").c_str(), CFile::modeRead));
  CString line("held before");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.GetLength(), 5000);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "ab") << "a shorter line leaves nothing of the longer one";
  EXPECT_FALSE(file.ReadString(line));
  EXPECT_EQ(line, "");
}

// A line past kMaxLine gives its first megabyte and says so; the rest is not kept, and the lines
// after it read as ever.
TEST_F(StdioFileTest, LinesPastTheLimitAreCutAndTheRestReadsOn) {
  constexpr std::size_t kMax = CStdioFile::kMaxLine;
  const std::string exact(kMax, 'e');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<bool> cut;
  } cases[] = {
      {"exactly the limit, CR LF after it", exact + "\r\nnext\n", {exact, "next"}, {false, false}},
      {"one byte more", exact + "x\nnext\n", {exact, "next"}, {true, false}},
      {"many blocks more", exact + std::string(9 * kBlock + 3, 'y') + "\r\nnext", {exact, "next"}, {true, false}},
      {"cut, then the end of the file", std::string(3 * kMax, 'z'), {std::string(kMax, 'z')}, {true}},
      {"cut, then 0x1A", exact + "q\x1A" "gone\n", {exact}, {true}},
      {"short lines around a cut one", "a\n" + exact + "++\nb\n", {"a", exact, "b"}, {false, true, false}},
  };
  for (const Case& c : cases) {
    CStdioFile file;
    ASSERT_TRUE(file.Open(tmp.Write("cut.txt", c.bytes).c_str(), CFile::modeRead));
    std::vector<std::string> lines;
    std::vector<bool> cut;
    CString line;
    while (file.ReadString(line)) {
      lines.push_back(line.Str());
      cut.push_back(file.LineWasCut() != FALSE);
    }
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(cut, c.cut) << c.what;
    EXPECT_FALSE(file.WasInterrupted()) << c.what;
  }
}

// What the file held when it was opened is what is read: a file that grows is not followed, and
// a /proc file, which says it is empty, reads as empty without reading on and on.
TEST_F(StdioFileTest, ReadsTheSizeTheFileHadWhenOpened) {
  const std::string path = tmp.Write("grows.txt", "one\ntwo");
  CStdioFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string(3 * kBlock, 'g') << "\nthree\n";
  std::vector<std::string> lines;
  CString line;
  while (file.ReadString(line)) lines.push_back(line.Str());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));

  for (const char* special : {"/proc/self/pagemap", "/proc/self/maps"}) {
    CStdioFile proc;
    if (!proc.Open(special, CFile::modeRead)) continue;  // not readable here: nothing to check
    EXPECT_FALSE(proc.ReadString(line)) << special;
    EXPECT_FALSE(proc.WasInterrupted()) << special;
  }
}

// A waiting SIGTERM stops the read at the next block, so that the message loop gets to it.
// In a child, which SIGTERM then ends: the read gives way at its next block, and a process that
// does not end by itself is ended by the signal's default action after the deadline.
TEST_F(StdioFileTest, SigtermStopsTheReadAtTheNextBlockAndEndsABusyProcess) {
  const std::string path = tmp.Write("long.txt", "first\n" + std::string(40 * kBlock, 'x') + "\nlast\n");
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    fw::WatchProcessSignals();
    CStdioFile file;
    CString line;
    long result[4] = {0, 0, 0, 0};  // first line right, interrupted, reached the last line, bytes after
    if (file.Open(path.c_str(), CFile::modeRead) && file.ReadString(line)) {
      result[0] = line == "first" && !file.WasInterrupted();
      raise(SIGTERM);
      while (file.ReadString(line)) {
        result[3] += line.GetLength();
        result[2] = result[2] || line == "last";
      }
      result[1] = file.WasInterrupted();
    }
    [[maybe_unused]] ssize_t n = write(report[1], result, sizeof result);
    for (;;) pause();  // busy elsewhere, never looking at the request again
  }
  close(report[1]);
  long result[4] = {};
  ASSERT_EQ(read(report[0], result, sizeof result), static_cast<ssize_t>(sizeof result));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(result[0], 1) << "the first block was not read untroubled";
  EXPECT_EQ(result[1], 1) << "the read did not say it was interrupted";
  EXPECT_EQ(result[2], 0) << "the read went on to the file's end";
  EXPECT_LT(result[3], static_cast<long>(kBlock)) << "a block was read after the signal came";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(VectorLevelTest, ReportsTheLevelThisRunUses) {
  const fw::VectorLevel level = fw::VectorLevelInUse();
  const char* cap = std::getenv("GRAVNEL_VECTORS");
  if (cap != nullptr && std::string(cap) == "sse2") {
    EXPECT_EQ(level, fw::VectorLevel::Sse2);
  }
  RecordProperty("vector_level", level == fw::VectorLevel::Avx2 ? "avx2" : "sse2");
}

}  // namespace
