// Opening files for reading: what opens, what does not, and the file's title.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/CFile.h"
#include "framework/core/CStdioFile.h"
#include "unit/core_temp_dir.h"

namespace {

TEST(CFileTest, OpensAReadableFileAndGivesItsTitle) {
  CoreTempDir tmp;
  std::string path = tmp.Write("pictures/cats.txt", "x\n");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  // The title keeps the extension and drops the directories.
  EXPECT_EQ(file.GetDisplayName(), "cats.txt");
  EXPECT_EQ(file.GetFilePath(), CString(path.c_str()));
  EXPECT_EQ(file.GetLength(), 2u);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  // A closed file reports length 0 instead of failing.
  EXPECT_EQ(file.GetLength(), 0u);
}

// File names on this platform are UTF-8 bytes, while the framework's texts (the list box that shows
// a title, for one) are code page 932: a Japanese name must reach the user as itself, not as the
// UTF-8 bytes read as code page 932.
TEST(CFileTest, TitleIsTheNameAsCodePage932Text) {
  CoreTempDir tmp;
  // A character without a code page 932 form becomes one '?', however many bytes it had: the two
  // bytes of the accented e and the four of the emoji give one each. A name that is not valid
  // UTF-8 is passed through whole, with no '?' put in.
  struct Case {
    const char* name;
    const char* title;
  } cases[] = {
      {"\xE7\x8C\xAB\xE3\x81\xAE\xE7\xB5\xB5.txt", "\x94\x4C\x82\xCC\x8A\x47.txt"},  // 猫の絵.txt
      {"\xEF\xBD\xB1.txt", "\xB1.txt"},                 // half-width katakana A
      {"caf\xC3\xA9 \xF0\x9F\x98\x80.txt", "caf? ?.txt"},  // no code page 932 form: '?'
      {"raw\xFF\xFE.txt", "raw\xFF\xFE.txt"},             // not UTF-8: the bytes as they are
  };
  for (const Case& c : cases) {
    std::string path = tmp.Write(std::string("titles/") + c.name, "x\n");
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead)) << c.name;
    EXPECT_EQ(file.GetDisplayName(), c.title) << c.name;
    EXPECT_EQ(file.GetFilePath(), CString(path.c_str())) << "the path stays the file system's bytes";
  }
}

TEST(CFileTest, TitleOfANameWithoutDirectoryIsTheName) {
  CoreTempDir tmp;
  tmp.Write("plain.txt", "x");
  // The working directory belongs to the whole process, so it is remembered here and put back at
  // the end.
  std::string cwd = std::filesystem::current_path();
  ASSERT_EQ(::chdir(tmp.Path().c_str()), 0);
  CFile file;
  // EXPECT, not ASSERT: a failure must not return before the directory is restored, or later tests
  // would run in the wrong place.
  EXPECT_TRUE(file.Open("plain.txt", CFile::modeRead));
  EXPECT_EQ(file.GetDisplayName(), "plain.txt");
  ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

TEST(CFileTest, RefusesWhatCannotBeRead) {
  CoreTempDir tmp;
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(tmp.File("fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"empty name", ""},
      {"missing file", tmp.File("missing.txt")},
      {"directory", tmp.Path()},
      {"FIFO (would block, never ends)", tmp.File("fifo")},
      {"device without end", "/dev/zero"},
  };
  // The system's own open call accepts a directory and /dev/zero for reading, so its success is
  // not enough: the kind of file has to be checked as well. ReadString must also fail, so that a
  // caller who ignores the result of Open gets no lines.
  for (const Case& c : cases) {
    CStdioFile file;
    EXPECT_FALSE(file.Open(c.name.c_str(), CFile::modeRead | CFile::typeText)) << c.what;
    EXPECT_FALSE(file.IsOpen()) << c.what;
    CString line;
    EXPECT_FALSE(file.ReadString(line)) << c.what;
  }
  CFile file;
  EXPECT_FALSE(file.Open(nullptr, CFile::modeRead));
}

// Mode 0 does not stop root from reading, so the attempt is made as an ordinary user. The lambda
// returns true when Open refuses.
TEST(CFileTest, RefusesAnUnreadableFile) {
  CoreTempDir tmp;
  std::string path = tmp.Write("secret.txt", "x\n");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  EXPECT_EQ(AsOrdinaryUser(tmp,
                           [&] {
                             CFile file;
                             return !file.Open(path.c_str(), CFile::modeRead);
                           }),
            "passed");
}

// The first file is still open, with exclusive sharing, when the second one opens. Under Windows
// sharing rules that second open would fail; here the share flags have no such effect.
TEST(CFileTest, ShareModesDoNotStopAReadableFile) {
  CoreTempDir tmp;
  std::string path = tmp.Write("shared.txt", "one\n");
  CStdioFile first, second;
  ASSERT_TRUE(first.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
  ASSERT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  CString line;
  EXPECT_TRUE(second.ReadString(line));
  EXPECT_EQ(line, "one");
}

TEST(CFileTest, ReopeningReadsTheNewFileFromItsStart) {
  CoreTempDir tmp;
  std::string a = tmp.Write("a.txt", "a1\na2\n");
  std::string b = tmp.Write("b.txt", "b1\n");
  CStdioFile file;
  CString line;
  ASSERT_TRUE(file.Open(a.c_str(), CFile::modeRead));
  ASSERT_TRUE(file.ReadString(line));
  // Opened again without a Close, while "a2" is still unread. Any text or position kept from the
  // first file would show up as a wrong line here or as an extra one after "b1".
  ASSERT_TRUE(file.Open(b.c_str(), CFile::modeRead));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "b1");
  EXPECT_FALSE(file.ReadString(line));
}

// Read gives the bytes in order, in pieces as asked, then 0 at the end; a closed file reads nothing.
TEST(CFileTest, ReadGivesTheBytesThenNothing) {
  CoreTempDir tmp;
  // The length is given because the third byte is NUL, where a plain C string would end. The CR LF
  // pair would shrink if Read translated line ends.
  const std::string bytes("ab\0\xff\r\ncd", 8);
  std::string path = tmp.Write("read.dat", bytes);
  CFile file;
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  ASSERT_EQ(file.Read(buffer, 3), 3u);
  // Asks for 13 bytes and gets the 5 that are left: a short count is not an error.
  ASSERT_EQ(file.Read(buffer + 3, sizeof buffer - 3), 5u);
  EXPECT_EQ(std::string(buffer, 8), bytes);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  file.Close();
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
}

// Even in text mode a NUL ends neither a line nor the file. The five bytes give two lines: three
// bytes before the LF, then a single NUL that counts as a line although no LF follows it.
TEST(CFileTest, BinaryFileKeepsNulBytes) {
  CoreTempDir tmp;
  std::string bytes("\0\x01\xff\n\0", 5);
  std::string path = tmp.Write("bin.dat", bytes);
  CStdioFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.GetLength(), 3);
  EXPECT_EQ(line.Str(), std::string("\0\x01\xff", 3));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.Str(), std::string("\0", 1));
}

}  // namespace
