// Reading profile files with the platform's semantics: where the file lives, name matching,
// trimming, defaults and truncation.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/PrivateProfile.h"
#include "unit/core_temp_dir.h"

namespace {

// Pairs the returned count with the text up to the first NUL, so a test can check that the two
// agree.
struct Read {
  DWORD count;
  std::string text;
};

// Passes `size` to the call but allots 8 bytes more, all '#'. A result left without its terminator
// would therefore run on into visible '#' characters and fail the comparison, instead of looking
// right by luck.
Read Get(const char* section, const char* key, const char* def, const char* file, DWORD size = 256) {
  std::string buffer(size + 8, '#');
  DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file);
  return {n, std::string(buffer.c_str())};
}

// The order of the lines carries the tests. "top" stands before any header, "Dup" occurs twice in
// the first General and once more in the second, and "Late" follows the duplicates. "Second"
// exists only under the repeated "[general]", so finding it would mean that sections of one name
// are merged. "Jp" contains the bytes 0x41 and 0x43, which are also ASCII letters, and must come
// back byte for byte.
const char* kIni =
    "; a comment line\r\n"
    "top=outside any section\r\n"
    "[General]\r\n"
    "Random=True\r\n"
    "  ZoomLevel  =   150   \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Mixed=\"a'\r\n"
    "Empty=\r\n"
    "Blank=    \r\n"
    "Tabbed=\tv\t\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "NoEquals\r\n"
    "Jp=\x83\x41\x83\x43\r\n"
    "Late=from the first General\r\n"
    "[ Other ]\r\n"
    "Random=False\r\n"
    "[general]\r\n"
    "Second=only in the second General\r\n"
    "Dup=third\r\n";

class ProfileReadTest : public ::testing::Test {
protected:
  CoreTempDir tmp;
  // The file goes to "config/", where a bare name such as "Test.ini" is looked up. Each test has
  // its own fixture object and so starts from a fresh copy.
  void SetUp() override { tmp.Write("config/Test.ini", kIni); }
};

TEST_F(ProfileReadTest, ValuesWithThePlatformsTrimmingAndMatching) {
  // Quotes are removed only as a matching pair at both ends, and after the trimming: the quoted
  // value keeps its inner blanks and is 10 characters long, while "Half" and "Mixed" keep their
  // quote characters.
  struct {
    const char *section, *key, *want;
  } cases[] = {
      {"General", "Random", "True"},
      {"GENERAL", "random", "True"},
      {"general", "ZOOMLEVEL", "150"},
      {"General", "Quoted", "  spaced  "},
      {"General", "Single", "x"},
      {"General", "Half", "\"open"},
      {"General", "Mixed", "\"a'"},
      {"General", "Empty", ""},
      {"General", "Blank", ""},
      {"General", "Tabbed", "v"},
      {"General", "Dup", "first"},
      {"General", "Late", "from the first General"},
      {"Other", "Random", "False"},
      {"General", "Jp", "\x83\x41\x83\x43"},
  };
  for (const auto& c : cases) {
    Read r = Get(c.section, c.key, "DEFAULT", "Test.ini");
    EXPECT_EQ(r.text, c.want) << c.section << "/" << c.key;
    // The count leaves out the terminator and is in bytes, so "Jp" gives 4.
    EXPECT_EQ(r.count, std::string(c.want).size()) << c.section << "/" << c.key;
  }
}

// Line ends and white space as the platform's profile functions take them; a null `want` is
// the default.
TEST(ProfileReadCases, LineEndsWhiteSpaceAndRepeatedSections) {
  using namespace std::string_literals;
  // A lone CR, a lone LF, CR LF and CR CR LF each end one line. "[S\r]\nk=v\n" is thus the three
  // lines "[S", "]" and "k=v"; no line is a whole header, so k belongs to no section and the
  // default comes back.
  struct {
    const char* what;
    // A std::string because the last case has a NUL inside; with its `s` suffix the literal keeps
    // its full length, where a plain one would end at the NUL and lose "m=2".
    std::string file;
    const char *section, *key, *want;
  } cases[] = {
      {"CR-only line ends", "[General]\rRandom=True\rZoomLevel=150\r", "General", "ZoomLevel", "150"},
      {"CR-only, first line", "[General]\rRandom=True\rZoomLevel=150", "General", "Random", "True"},
      {"CR CR LF leaves no CR in the value", "[General]\r\r\nRandom=True\r\r\nShrink=False\r\r\n", "General",
       "Random", "True"},
      {"CR CR LF, last key", "[General]\r\r\nRandom=True\r\r\nShrink=False\r\r\n", "General", "Shrink", "False"},
      {"a lone CR ends the line", "[General]\nFilez=a;b;\rRandom=True\n", "General", "Filez", "a;b;"},
      {"the key after a lone CR", "[General]\nFilez=a;b;\rRandom=True\n", "General", "Random", "True"},
      {"a section header ended by a lone CR", "[S]\rk=v\n", "S", "k", "v"},
      {"a header cut by a lone CR is no header", "[S\r]\nk=v\n", "S", "k", nullptr},
      {"0x09-0x0D, 0x1A and space around a value", "[S]\nk=\x0b\x0c\t value \x1a\x0b\n", "S", "k", "value"},
      {"inner white space kept", "[S]\nk= a\x1a\x0b b \n", "S", "k", "a\x1a\x0b b"},
      {"white space around the file's names", "[\x1a S\x0c]\n\x0b k\x1a=v\n", "S", "k", "v"},
      {"the caller's names trimmed", "[S]\nk=v\n", " \tS\x1a", "\x0bk  ", "v"},
      {"quotes inside the trimmed white space", "[S]\nk=\x0c\"  q  \"\x1a\n", "S", "k", "  q  "},
      {"only the first section of a name", "[S]\na=1\n[T]\nb=2\n[s]\nb=3\na=9\n", "S", "b", nullptr},
      {"the first section's key", "[S]\na=1\n[T]\nb=2\n[s]\nb=3\na=9\n", "S", "a", "1"},
      {"a later section of another name still read", "[S]\na=1\n[T]\nb=2\n[s]\nb=3\n", "T", "b", "2"},
      {"first key wins, CR-only", "[S]\rk=1\rk=2\r", "S", "k", "1"},
      {"a comment is no key", "[S]\n ;k=1\nk=2\n", "S", "k", "2"},
      {"NUL and 0x1A inside a value", "[S]\nk=a\x1a\0b\nm=2\n"s, "S", "m", "2"},
  };
  CoreTempDir tmp;
  for (const auto& c : cases) {
    // The same name is rewritten for each case, so a read has to take the file's present content
    // and not that of an earlier read.
    tmp.Write("config/Case.ini", c.file);
    // "DEFAULT" occurs in none of the files, which keeps a missing entry apart from an empty
    // value.
    const char* want = c.want != nullptr ? c.want : "DEFAULT";
    Read r = Get(c.section, c.key, "DEFAULT", "Case.ini");
    EXPECT_EQ(r.text, want) << c.what;
    EXPECT_EQ(r.count, std::string(want).size()) << c.what;
  }
}

TEST_F(ProfileReadTest, DefaultWhenFileSectionOrKeyIsMissing) {
  // The default is treated too: its trailing blanks are cut, so "trail  \t" gives "trail", and a
  // null default gives an empty text. A line without '=' is no key, and a null or empty file name
  // acts like a missing file.
  struct {
    const char *section, *key, *file, *def, *want;
  } cases[] = {
      {"General", "Absent", "Test.ini", "dflt", "dflt"},
      {"Nowhere", "Random", "Test.ini", "dflt", "dflt"},
      {"General", "Random", "Missing.ini", "dflt", "dflt"},
      {"General", "NoEquals", "Test.ini", "dflt", "dflt"},
      {"General", "top", "Test.ini", "dflt", "dflt"},
      {"General", "Second", "Test.ini", "dflt", "dflt"},
      {"General", "Absent", "Test.ini", "trail  \t", "trail"},
      {"General", "Absent", "Test.ini", nullptr, ""},
      {"General", "Random", "", "dflt", "dflt"},
      {"General", "Random", nullptr, "dflt", "dflt"},
  };
  for (const auto& c : cases) {
    Read r = Get(c.section, c.key, c.def, c.file);
    EXPECT_EQ(r.text, c.want) << c.section << "/" << c.key << " in " << (c.file ? c.file : "(null)");
    EXPECT_EQ(r.count, std::string(c.want).size());
  }
}

TEST_F(ProfileReadTest, CopyIsCutToSizeMinusOne) {
  // Size 5 leaves room for 4 characters and the terminator, so "from the first General" gives
  // "from" with count 4.
  Read r = Get("General", "Late", "", "Test.ini", 5);
  EXPECT_EQ(r.text, "from");
  EXPECT_EQ(r.count, 4u);
  // A default is cut by the same rule as a value from the file.
  r = Get("General", "Absent", "defaultvalue", "Test.ini", 4);
  EXPECT_EQ(r.text, "def");
  EXPECT_EQ(r.count, 3u);
  // Size 1 has room for the terminator alone.
  r = Get("General", "Random", "", "Test.ini", 1);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.count, 0u);
  char untouched = 'U';
  EXPECT_EQ(GetPrivateProfileStringA("General", "Random", "", &untouched, 0, "Test.ini"), 0u);
  EXPECT_EQ(untouched, 'U') << "a zero-sized buffer is not written";
}

TEST_F(ProfileReadTest, LongValuesAndLinesWithoutEnd) {
  // 100000 bytes against a buffer of 0x8000 (32768): the read returns 0x7FFF, which is 32767. The
  // key after the long line must still be found, and its value ends with the file instead of a
  // line end.
  std::string big(100000, 'v');
  tmp.Write("config/Big.ini", "[General]\nFilez=" + big + "\nLast=no line end");
  std::string buffer(0x8000, '\0');
  DWORD n = GetPrivateProfileStringA("General", "Filez", "", buffer.data(), 0x8000, "Big.ini");
  EXPECT_EQ(n, 0x7FFFu);
  EXPECT_EQ(std::string(buffer.c_str()), big.substr(0, 0x7FFF));
  EXPECT_EQ(Get("General", "Last", "", "Big.ini").text, "no line end");
}

TEST_F(ProfileReadTest, NameWithDirectoryIsUsedAsGiven) {
  std::string path = tmp.Write("elsewhere/Own.ini", "[S]\nk=v\n");
  EXPECT_EQ(Get("S", "k", "", path.c_str()).text, "v");
  // A bare name is placed in the configuration directory; a name that already has a directory
  // comes back unchanged.
  EXPECT_EQ(fw::ProfilePath("Own.ini"), tmp.ConfigDir() + "/Own.ini");
  EXPECT_EQ(fw::ProfilePath(path.c_str()), path);
}

TEST(ProfileLocationTest, HomeConfigWhenXdgIsUnsetOrRelative) {
  CoreTempDir tmp;  // restores XDG_CONFIG_HOME afterwards
  // Copied, since a later setenv may invalidate the pointer from getenv. HOME is put back by hand
  // at the end of the test.
  std::string oldHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  ::setenv("HOME", tmp.Path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(fw::ProfilePath("Gravnel.ini"), tmp.Path() + "/.config/Gravnel.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  // A relative or empty XDG_CONFIG_HOME counts as unset, so the location does not depend on the
  // current directory.
  EXPECT_EQ(fw::ProfilePath("Gravnel.ini"), tmp.Path() + "/.config/Gravnel.ini");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(fw::ProfilePath("Gravnel.ini"), tmp.Path() + "/.config/Gravnel.ini");
  ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(ProfileLocationTest, DirectoryInsteadOfFileGivesTheDefault) {
  CoreTempDir tmp;
  // The path exists but cannot be read as a file. The read falls back to the default, while the
  // write has to report failure.
  std::filesystem::create_directories(tmp.ConfigDir() + "/Dir.ini");
  EXPECT_EQ(Get("General", "Random", "dflt", "Dir.ini").text, "dflt");
  EXPECT_FALSE(WritePrivateProfileStringA("General", "Random", "True", "Dir.ini"));
}

}  // namespace
