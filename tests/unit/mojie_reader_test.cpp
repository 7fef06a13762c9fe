// Reading picture files: states, attribute lines, text-mode lines, and the built-in pictures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/CArray.h"
#include "framework/core/CStringArray.h"
#include "mojie/BuiltinMojie.h"
#include "mojie/MojieFileReader.h"
#include "unit/core_temp_dir.h"

namespace {

using namespace std::string_literals;

// The two arrays are members, so a second Load or Read within one test gets them still filled from
// the first. Several tests depend on that to show that nothing of an earlier file is left behind.
class MojieReaderTest : public ::testing::Test {
protected:
  CoreTempDir tmp;
  CStringArray texts;
  CArray<MojieInfo> infos;

  // The bytes travel as a std::string, so a NUL inside a picture file reaches the disk. Reading
  // then goes through Read, which brings its check on the array lengths to each loaded file.
  void Load(const std::string& bytes) {
    std::string path = tmp.Write("pictures.txt", bytes);
    Read(path.c_str());
  }
  // Reads as the show does, and checks that the two arrays stay equal in length.
  void Read(LPCTSTR path) {
    ReadMojieFile(path, texts, infos);
    EXPECT_EQ(texts.GetSize(), infos.GetSize());
  }
  int Count() const { return texts.GetSize(); }
  // Each text is copied by way of Str() into a std::string, whose comparison covers the full
  // length, so bytes after an embedded NUL count too.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < texts.GetSize(); ++i) out.push_back(texts[i].Str());
    return out;
  }
  // The ASSERT here returns from this helper alone; a calling test carries on after it. It stands
  // first because the indexing below needs two entries.
  void ExpectBuiltins() const {
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(texts[0], BuiltinMojieA());
    EXPECT_EQ(texts[1], BuiltinMojieB());
    for (int i = 0; i < 2; ++i) {
      const MojieInfo& info = infos[i];
      EXPECT_EQ(info.time, 20);
      EXPECT_EQ(info.foreColor, 0x000000u);
      EXPECT_EQ(info.backColor, 0xEFEFEFu);
      EXPECT_EQ(info.colorReverse, FALSE);
      EXPECT_EQ(info.zoom, 1.0f);
    }
  }
};

// The first picture mixes CR LF endings with double-byte text and outer spaces. Each stored line
// ends with a single line feed, the spaces stay, and the lines before, between and around the
// pictures leave no trace in the text.
TEST_F(MojieReaderTest, PicturesWithTheirTextAndDefaultAttributes) {
  Load("A comment before the pictures\r\n"
       "[MojieName=first]\r\n"
       "\x81\x40\x83\x41\r\n"
       " line two \r\n"
       "[END]\r\n"
       "text between pictures is ignored\r\n"
       "[MojieName=second]\n"
       "only\n"
       "[END]\n");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"\x81\x40\x83\x41\n line two \n", "only\n"}));
  const MojieInfo& info = infos.GetAt(1);
  EXPECT_EQ(info.time, 20);
  EXPECT_EQ(info.backColor, 0xEFEFEFu);
  EXPECT_EQ(info.zoom, 1.0f);
}

TEST_F(MojieReaderTest, AttributesApplyToEveryLaterPictureOfTheFile) {
  // The second block of attributes changes just two of the five, so picture b shows both sides of
  // the rule: time goes from 30 to 5 and the reversal goes off, while zoom 1.5 and the back colour
  // carry over from before picture a.
  Load("Time=30\nZoom=1.5\nForeColor=0000FF\nBackColor=FF0000\nColorReverse=true\n"
       "[MojieName=a]\nA\n[END]\n"
       "Time=5\nColorReverse=no\n"
       "[MojieName=b]\nB\n[END]\n");
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(infos.GetAt(0).time, 30);
  EXPECT_EQ(infos.GetAt(0).zoom, 1.5f);
  EXPECT_EQ(infos.GetAt(0).foreColor, 0x0000FFu) << "COLORREF as written: red";
  EXPECT_EQ(infos.GetAt(0).backColor, 0xFF0000u) << "blue";
  EXPECT_EQ(infos.GetAt(0).colorReverse, TRUE);
  EXPECT_EQ(infos.GetAt(1).time, 5);
  EXPECT_EQ(infos.GetAt(1).zoom, 1.5f);
  EXPECT_EQ(infos.GetAt(1).backColor, 0xFF0000u);
  EXPECT_EQ(infos.GetAt(1).colorReverse, FALSE);
  // A new file starts again from the defaults.
  Load("[MojieName=c]\nC\n[END]\n");
  EXPECT_EQ(infos.GetAt(0).time, 20);
  EXPECT_EQ(infos.GetAt(0).backColor, 0xEFEFEFu);
}

TEST_F(MojieReaderTest, AttributeValuesFollowTheCConversions) {
  // Each row changes at most one column from the defaults 20, 0, 0xEFEFEF, FALSE and 1.0. Numbers
  // stop at the first character that does not fit: " -7 ticks" gives -7, "12G" gives 0x12, and
  // "zz" gives 0 rather than the default. Values too large stick at the signed 32-bit maximum, so
  // FFFFFFFF becomes 0x7FFFFFFF, while -1 wraps to 0xFFFFFFFF. Names must match exactly, in case
  // and without a leading space; the value TRUE ignores case but not a trailing space.
  struct {
    const char* line;
    int time;
    COLORREF fore, back;
    BOOL reverse;
    float zoom;
  } cases[] = {
      {"Time=abc", 0, 0, 0xEFEFEF, FALSE, 1.0f},
      {"Time= -7 ticks", -7, 0, 0xEFEFEF, FALSE, 1.0f},
      {"Time=99999999999", 2147483647, 0, 0xEFEFEF, FALSE, 1.0f},
      {"ForeColor=FFFFFFFF", 20, 0x7FFFFFFF, 0xEFEFEF, FALSE, 1.0f},
      {"ForeColor=0x00ff00", 20, 0x00FF00, 0xEFEFEF, FALSE, 1.0f},
      {"ForeColor=-1", 20, 0xFFFFFFFF, 0xEFEFEF, FALSE, 1.0f},
      {"BackColor=zz", 20, 0, 0, FALSE, 1.0f},
      {"BackColor=12G", 20, 0, 0x12, FALSE, 1.0f},
      {"ColorReverse=TrUe", 20, 0, 0xEFEFEF, TRUE, 1.0f},
      {"ColorReverse=TRUE ", 20, 0, 0xEFEFEF, FALSE, 1.0f},
      {"ColorReverse=1", 20, 0, 0xEFEFEF, FALSE, 1.0f},
      {"Zoom=x", 20, 0, 0xEFEFEF, FALSE, 0.0f},
      {"Zoom=2.5e0fold", 20, 0, 0xEFEFEF, FALSE, 2.5f},
      {"Zoom=1e300", 20, 0, 0xEFEFEF, FALSE, HUGE_VALF},
      {"zoom=3", 20, 0, 0xEFEFEF, FALSE, 1.0f},
      {" Time=3", 20, 0, 0xEFEFEF, FALSE, 1.0f},
  };
  for (const auto& c : cases) {
    // Attributes can be seen only through a picture that follows them, so each line gets a small
    // one behind it.
    Load(std::string(c.line) + "\n[MojieName=x]\nx\n[END]\n");
    ASSERT_EQ(Count(), 1) << c.line;
    const MojieInfo& info = infos.GetAt(0);
    EXPECT_EQ(info.time, c.time) << c.line;
    EXPECT_EQ(info.foreColor, c.fore) << c.line;
    EXPECT_EQ(info.backColor, c.back) << c.line;
    EXPECT_EQ(info.colorReverse, c.reverse) << c.line;
    EXPECT_EQ(info.zoom, c.zoom) << c.line;
  }
}

TEST_F(MojieReaderTest, WhatEndsAndStartsAPicture) {
  // An expected list of {""} means one picture with empty text, while {} means no picture at all.
  // The row with a NUL needs the s suffix on its literals, since building a string from a plain
  // literal would stop at the NUL.
  struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> texts;
  } cases[] = {
      {"[END] with a trailing space is text", "[MojieName=a]\nx\n[END] \ny\n[END]\n", {"x\n[END] \ny\n"}},
      {"[END] with a leading space is text", "[MojieName=a]\n [END]\n[END]\n", {" [END]\n"}},
      {"attribute lines inside are text", "[MojieName=a]\nTime=5\nZoom=2\n[END]\n", {"Time=5\nZoom=2\n"}},
      {"another [MojieName= inside is text", "[MojieName=a]\n[MojieName=b]\n[END]\n", {"[MojieName=b]\n"}},
      {"[MojieName= in another case is ignored", "[mojiename=a]\nx\n[END]\n", {}},
      {"[MojieName= with nothing after starts one", "[MojieName=\nx\n[END]\n", {"x\n"}},
      {"a picture with no lines", "[MojieName=a]\n[END]\n", {""}},
      {"[END] outside is ignored", "[END]\n[MojieName=a]\nx\n[END]\n", {"x\n"}},
      {"last picture without [END] is dropped", "[MojieName=a]\nx\n[END]\n[MojieName=b]\ny\n", {"x\n"}},
      {"empty lines inside are kept", "[MojieName=a]\n\n\n[END]\n", {"\n\n"}},
      {"CR LF ends lines, a lone CR stays", "[MojieName=a]\r\nx\ry\r\n[END]\r\n", {"x\ry\n"}},
      {"[END] followed by a lone CR is text", "[MojieName=a]\n[END]\r\r\n[END]", {"[END]\r\n"}},
      {"[END] as a last line without an end", "[MojieName=a]\nx\n[END]", {"x\n"}},
      {"0x1A ends the file", "[MojieName=a]\nx\n[END]\n[MojieName=b]\ny\x1A\n[END]\n", {"x\n"}},
      {"NUL bytes are kept", "[MojieName=a]\nx\0y\n[END]\n"s, {"x\0y\n"s}},
      {"empty file", "", {}},
      {"only attributes", "Time=3\nZoom=2\n", {}},
  };
  for (const auto& c : cases) {
    Load(c.bytes);
    EXPECT_EQ(Texts(), c.texts) << c.what;
    EXPECT_EQ(infos.GetSize(), Count()) << c.what;
  }
}

TEST_F(MojieReaderTest, UnopenableFileGivesExactlyTheBuiltinPictures) {
  // Three pictures are more than the two built-in ones, and their time and colour differ from the
  // defaults, so a leftover entry or attribute would show in the checks below.
  Load("Time=3\nBackColor=0000FF\n[MojieName=a]\n1\n[END]\n[MojieName=b]\n2\n[END]\n[MojieName=c]\n3\n[END]\n");
  ASSERT_EQ(Count(), 3);
  for (std::string path : {tmp.File("missing.txt"), std::string(""), tmp.Path()}) {
    // One ordinary picture is loaded before each bad path, so the built-in pictures have to
    // replace something each time instead of being left from the previous round.
    Load("[MojieName=a]\n1\n[END]\n");
    Read(path.c_str());
    ExpectBuiltins();
  }
  Read(nullptr);
  ExpectBuiltins();
}

TEST_F(MojieReaderTest, ALaterFileReplacesEveryEntryOfAnEarlierOne) {
  Load("Time=9\nColorReverse=TRUE\n[MojieName=a]\nlong long long text\n[END]\n"
       "[MojieName=b]\nb\n[END]\n[MojieName=c]\nc\n[END]\n");
  ASSERT_EQ(Count(), 3);
  // Two entries replace three, and the second text is far longer than the one it replaces. Time=4
  // stands between the pictures, so x must have the default 20 and y must have 4.
  Load("[MojieName=x]\nx\n[END]\nTime=4\n[MojieName=y]\n" + std::string(5000, 'y') + "\n[END]\n");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"x\n", std::string(5000, 'y') + "\n"}));
  ASSERT_EQ(infos.GetSize(), 2);
  EXPECT_EQ(infos.GetAt(0).time, 20) << "no attribute is left from the earlier file";
  EXPECT_EQ(infos.GetAt(0).colorReverse, FALSE);
  EXPECT_EQ(infos.GetAt(1).time, 4);
}

TEST_F(MojieReaderTest, EmptyFileGivesAnEmptyListNotTheBuiltins) {
  // The empty path fills the list with the two built-in pictures first; the empty file must then
  // bring the count from 2 down to 0.
  Read("");
  ASSERT_EQ(Count(), 2);
  Load("");
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(infos.GetSize(), 0);
}

TEST_F(MojieReaderTest, MegabyteLinesAndBinaryFiles) {
  std::string big(1 << 20, '\x82');  // a run of lead bytes, each taking the next as its trail
  // The Time line is itself longer than 1 MB, but it lies outside any picture and is still read,
  // its value held at 2147483647.
  Load("Time=" + std::string(1 << 20, '7') + "\n[MojieName=a]\n" + big + "\n[END]\n");
  ASSERT_EQ(Count(), 1);
  // The extra one is the line feed stored after the single line.
  EXPECT_EQ(texts[0].GetLength(), (1 << 20) + 1);
  EXPECT_EQ(infos.GetAt(0).time, 2147483647);

  // Every byte value but the two that end a line or the file, NUL and lone CRs included.
  std::string binary;
  // Sixteen rounds of 254 values make 4064 bytes. Counting down puts 0x0C after each CR and a NUL
  // at the very end, so no CR stands before a line feed, where it would be dropped as part of the
  // line ending.
  for (int round = 0; round < 16; ++round) {
    for (int b = 255; b >= 0; --b) {
      if (b != '\n' && b != 0x1A) binary.push_back(static_cast<char>(b));
    }
  }
  // The second picture holds the same bytes but has no [END] line, so just one picture is
  // expected.
  Load("[MojieName=b]\n" + binary + "\n[END]\n[MojieName=c]\n" + binary + "\n");
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(texts[0].Str(), binary + "\n");
}

TEST(BuiltinMojieTest, FourLinesOfMixedWidthEachEndingWithASpace) {
  for (const CString& picture : {BuiltinMojieA(), BuiltinMojieB()}) {
    std::string text = picture.Str();
    int lines = 0;
    bool fullWidth = false, halfWidth = false;
    std::size_t start = 0;
    // After the loop, start is one past the last line feed. It equals the size of the text only
    // when nothing follows that line feed, which is what the check below relies on.
    for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
      ++lines;
      // This must come before the look at text[lf - 1]: on an empty line that index would fall on
      // the previous line's end, or before the text.
      ASSERT_GT(lf, start);
      EXPECT_EQ(text[lf - 1], ' ') << "line " << lines;
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line feed";
    EXPECT_EQ(lines, 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      // A lead byte takes the next byte with it. Trail bytes can lie in the ASCII range, so
      // without the extra step one could be counted as a half-width character.
      if (fw::IsLeadByte932(c)) {
        fullWidth = true;
        ++i;
      } else if (c != ' ' && c != '\n') {
        halfWidth = true;
      }
    }
    EXPECT_TRUE(fullWidth);
    EXPECT_TRUE(halfWidth);
  }
  EXPECT_NE(BuiltinMojieA(), BuiltinMojieB());
}

// A text of `bytes` bytes over lines of 99 bytes and their line feeds.
std::string PictureFile(std::size_t bytes) {
  std::string file = "[MojieName=big]\r\n";
  const std::string line(99, 'w');
  // Each line adds 100 bytes to the picture's text but 101 to the file, as CR LF is stored as one
  // line feed. The size is rounded up to whole lines: 250 gives three lines, or 300 bytes of text.
  for (std::size_t done = 0; done < bytes; done += 100) file += line + "\r\n";
  return file + "[END]\r\n";
}

// Files of many blocks, and what a small file, the built-in pictures or an unfinished large file
// leave after one.
TEST_F(MojieReaderTest, LargeFilesAndTheFilesAfterThem) {
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "[MojieName=]\nx\n[END]\n";
  // The big picture's 15 MB stays under the 16 MB limit on a picture's text, so it is kept, and
  // with the 20000 small ones the count is 20001.
  Load(PictureFile(std::size_t{15} << 20) + many);
  ASSERT_EQ(Count(), 20001);
  std::string big;
  for (std::size_t done = 0; done < (std::size_t{15} << 20); done += 100) big += std::string(99, 'w') + "\n";
  EXPECT_EQ(texts[0].Str(), big);
  EXPECT_EQ(texts[20000], "x\n");

  Load("[MojieName=]\nsmall\n[END]\n");
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(texts[0], "small\n");

  Load(PictureFile(std::size_t{15} << 20));
  ASSERT_EQ(Count(), 1);
  Read(nullptr);
  ExpectBuiltins();

  // A large file without a complete picture gives nothing.
  Load(PictureFile(std::size_t{15} << 20).substr(0, std::size_t{12} << 20));
  // The cut at 12 MB takes the [END] line away. The file did open, so the result is an empty list
  // and not the built-in pictures.
  EXPECT_EQ(Count(), 0);
}

// A picture past 16 MB of text, or with a line past 1 MB, is skipped; the pictures around it and
// the attributes it held stay as they would be.
TEST_F(MojieReaderTest, PicturesPastTheLimitsAreSkipped) {
  // This line is exactly 1 MB, the longest that is accepted. One more L makes the "long line"
  // picture drop out, short line included, while "at the limit" is kept with its line feed as (1
  // << 20) + 1 bytes.
  const std::string line(1 << 20, 'L');
  Load("[MojieName=first]\nkept\n[END]\n" + PictureFile(std::size_t{17} << 20) +
       "[MojieName=long line]\n" + line + "L\nshort\n[END]\n"
       "[MojieName=at the limit]\n" + line + "\n[END]\nTime=3\n[MojieName=last]\nkept too\n[END]\n");
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(texts[0], "kept\n");
  EXPECT_EQ(texts[1].GetLength(), (1 << 20) + 1);
  EXPECT_EQ(texts[2], "kept too\n");
  EXPECT_EQ(infos[2].time, 3);

  // A file whose every picture is skipped says so.
  const std::string path = tmp.Write("huge.txt", PictureFile(std::size_t{17} << 20));
  const CString why = ReadMojieFile(path.c_str(), texts, infos);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(why, "holds no picture: each is larger than 16 MB or has a line longer than 1 MB; it is passed over");
}

// Files that are not text files of a known size: none hangs the show or costs memory. What cannot
// be loaded gives the built-in pictures, as a file that cannot be opened does.
TEST_F(MojieReaderTest, FilesThatCannotBeLoaded) {
  const std::string sparse = tmp.File("sparse.txt");
  {
    std::ofstream(sparse, std::ios::binary) << "[MojieName=]\nx\n[END]\n";
  }
  // Growing the file by truncate takes almost no disk space, yet its size is far over the 256 MB
  // limit. The valid picture at its start must not be shown.
  ASSERT_EQ(::truncate(sparse.c_str(), std::int64_t{8} << 30), 0);  // 8 GB, nearly all holes
  const std::string fifo = tmp.File("fifo.txt");
  // Nobody writes to this pipe, so an ordinary blocking open for reading would wait without end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A null why means that the exact wording is not fixed. For a row that expects the built-in
  // pictures, the first seven characters must then still be "cannot ".
  struct Case {
    std::string path;
    bool builtins;
    const char* why;
  } cases[] = {
      {sparse, true, "cannot be loaded (larger than 256 MB): the built-in pictures are shown instead"},
      {fifo, true, nullptr},
      {"/dev/zero", true, nullptr},
      {tmp.Path(), true, nullptr},
      {"/proc/self/pagemap", false, "holds no picture: it is empty; it is passed over"},
      {"/sys/kernel/mm/transparent_hugepage/enabled", false, nullptr},
  };
  for (const Case& c : cases) {
    struct stat st {};
    if (::stat(c.path.c_str(), &st) != 0) continue;  // not on this machine
    // Set to TRUE beforehand, so the check for FALSE fails if the reader leaves the flag
    // untouched.
    BOOL utf8 = TRUE;
    const CString why = ReadMojieFile(c.path.c_str(), texts, infos, &utf8);
    EXPECT_EQ(texts.GetSize(), infos.GetSize()) << c.path;
    EXPECT_FALSE(utf8) << c.path;
    if (c.builtins) {
      ExpectBuiltins();
      EXPECT_EQ(why.Left(7), c.why != nullptr ? CString(c.why).Left(7) : CString("cannot ")) << c.path;
    } else {
      EXPECT_EQ(Count(), 0) << c.path;
    }
    if (c.why != nullptr) {
      EXPECT_EQ(why, c.why) << c.path;
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define GRAVNEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse the call, even behind a defined() check on the same line.
#define GRAVNEL_ADDRESS_SANITIZER 1
#endif
#endif

#if !defined(GRAVNEL_ADDRESS_SANITIZER)
// Loads the file with 40 MB of address space to spare: 0 when that gave the built-in pictures.
int LoadWithLittleMemory(const std::string& path) {
  // The first number in statm is the size of the process's address space in pages. It stays 0 when
  // it cannot be read, which is reported below as a failed setup.
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  // The limit counts what is already mapped, so the spare room goes on top: 50000 pages of 4096
  // bytes give 204800000 + 41943040 = 246743040 bytes.
  const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (40u << 20);
  const rlimit limit{room, room};
  // Code 2 means the limit could not be set up, as opposed to 1 for a wrong result. The hard limit
  // is lowered as well, and an ordinary process cannot raise it again, so this has to run in a
  // child process.
  if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  CStringArray texts;
  CArray<MojieInfo> infos;
  const CString why = ReadMojieFile(path.c_str(), texts, infos);
  const bool builtins = texts.GetSize() == 2 && texts[0] == BuiltinMojieA() && texts[1] == BuiltinMojieB();
  return builtins && why == "cannot be loaded (out of memory): the built-in pictures are shown instead" ? 0 : 1;
}
#endif

// Under a memory limit a load that runs out of memory gives the built-in pictures instead of
// ending the process.
TEST_F(MojieReaderTest, RunningOutOfMemoryGivesTheBuiltins) {
#if defined(GRAVNEL_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
  // Three pictures of 15 MB need more than the 40 MB to spare, while each picture stays under 16
  // MB and the file under 256 MB. Memory is therefore the limit that is met, not one of the size
  // rules.
  const std::string path = tmp.Write("three.txt", PictureFile(std::size_t{15} << 20) + PictureFile(std::size_t{15} << 20) +
                                                      PictureFile(std::size_t{15} << 20));
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  // The child runs the test again from its start, with a folder of its own that no destructor
  // of its removes, as it ends with _Exit.
  EXPECT_EXIT(
      {
        const int code = LoadWithLittleMemory(path);
        std::error_code ignored;
        std::filesystem::remove_all(tmp.Path(), ignored);
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

// The encoding is decided once for the file: UTF-8 with a byte-order mark (dropped), or valid
// UTF-8 throughout with a three-byte sequence; every other file is code page 932, its bytes as
// they are.
TEST_F(MojieReaderTest, TheEncodingIsDecidedOncePerFile) {
  const std::string kana = "\xc9\xbc \xc9\xbc";  // ﾉｼ ﾉｼ in code page 932, also two-byte UTF-8
  // The katakana rows are also valid two-byte UTF-8, so they show that two-byte sequences alone do
  // not decide for UTF-8. Text outside the pictures counts as well: one three-byte character there
  // makes the whole file UTF-8. A single invalid byte sends the whole file back to code page 932.
  struct Case {
    const char* what;
    std::string bytes;
    bool utf8;
    std::string text;
  } cases[] = {
      {"half-width katakana lines", "[MojieName=]\n" + kana + "\n" + kana + "\x81\x40\n[END]\n", false,
       kana + "\n" + kana + "\x81\x40\n"},
      {"katakana alone", "[MojieName=]\n" + kana + "\n[END]\n", false, kana + "\n"},
      {"UTF-8 with Japanese", "[MojieName=]\n\xe3\x81\x82 (\xc2\xb4\n[END]\n", true, "\xe3\x81\x82 (\xc2\xb4\n"},
      {"UTF-8 outside the pictures only", "\xe3\x81\x82\n[MojieName=]\n" + kana + "\n[END]\n", true, kana + "\n"},
      {"UTF-8 but for one byte", "[MojieName=]\n\xe3\x81\x82\n\x82\xa0\n[END]\n", false, "\xe3\x81\x82\n\x82\xa0\n"},
      {"byte-order mark, ASCII only", "\xef\xbb\xbf[MojieName=]\nab\n[END]\n", true, "ab\n"},
      {"byte-order mark, CR LF", "\xef\xbb\xbf[MojieName=a]\r\n\xe3\x81\x82\r\n[END]\r\n", true, "\xe3\x81\x82\n"},
      {"ASCII", "[MojieName=]\n(*'-')\n[END]\n", false, "(*'-')\n"},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer makes a flag that is not written fail the
    // check.
    BOOL utf8 = !c.utf8;
    Load(c.bytes);
    const std::string path = tmp.File("pictures.txt");
    // Load has already read this file without asking for the encoding. The second read, of the
    // same file, fetches the flag and replaces the entries, so the count must still be one.
    ReadMojieFile(path.c_str(), texts, infos, &utf8);
    EXPECT_EQ(utf8 != FALSE, c.utf8) << c.what;
    ASSERT_EQ(Count(), 1) << c.what;
    EXPECT_EQ(texts[0].Str(), c.text) << c.what;
  }
  BOOL utf8 = TRUE;
  ReadMojieFile("", texts, infos, &utf8);
  EXPECT_FALSE(utf8) << "the built-in pictures are code page 932";
}

}  // namespace
