// Reading profile files with the platform's semantics: where the file lives, name matching,
// trimming, defaults and truncation.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/PrivateProfile.h"
#include "unit/core_temp_dir.h"

namespace {

// The call's return value beside the text it stored, so a test can check that both tell of the
// same length; the count leaves out the terminator.
struct Read {
  DWORD count;
  std::string text;
};

// The buffer is 8 bytes longer than the size given to the call and filled with '#', so a missing
// terminator shows up as extra '#' in the text.
Read Get(const char* section, const char* key, const char* def, const char* file, DWORD size = 256) {
  std::string buffer(size + 8, '#');
  DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file);
  return {n, std::string(buffer.c_str())};
}

// [General] comes twice, in different case, and Dup three times, so the table below can tell the
// first match from a later one.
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
    "[ Other ]\r\n"
    "Random=False\r\n"
    "[general]\r\n"
    "Late=from the second General\r\n"
    "Dup=third\r\n";

class ProfileReadTest : public ::testing::Test {
protected:
  CoreTempDir tmp;
  // A bare "Test.ini" is looked up in the configuration directory, so the file has to be written
  // there.
  void SetUp() override { tmp.Write("config/Test.ini", kIni); }
};

TEST_F(ProfileReadTest, ValuesWithThePlatformsTrimmingAndMatching) {
  // Blanks around a value go first, then one matching pair of quotes, so Quoted keeps its inner
  // spaces. Half and Mixed have no matching pair and keep their quote. Late shows that the search
  // goes on into the second [general] when the first lacks the key.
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
      {"General", "Late", "from the second General"},
      {"Other", "Random", "False"},
      {"General", "Jp", "\x83\x41\x83\x43"},
  };
  for (const auto& c : cases) {
    Read r = Get(c.section, c.key, "DEFAULT", "Test.ini");
    EXPECT_EQ(r.text, c.want) << c.section << "/" << c.key;
    EXPECT_EQ(r.count, std::string(c.want).size()) << c.section << "/" << c.key;
  }
}

TEST_F(ProfileReadTest, DefaultWhenFileSectionOrKeyIsMissing) {
  // A line without "=" is no key, and "top" stands before the first header, so neither is found in
  // General. The default loses its trailing blanks too, and a null default acts as an empty one.
  struct {
    const char *section, *key, *file, *def, *want;
  } cases[] = {
      {"General", "Absent", "Test.ini", "dflt", "dflt"},
      {"Nowhere", "Random", "Test.ini", "dflt", "dflt"},
      {"General", "Random", "Missing.ini", "dflt", "dflt"},
      {"General", "NoEquals", "Test.ini", "dflt", "dflt"},
      {"General", "top", "Test.ini", "dflt", "dflt"},
      {"General", "Absent", "Test.ini", "trail  \t", "trail"},
      {"General", "Absent", "Test.ini", nullptr, ""},
      {"General", "Random", "", "dflt", "dflt"},
      {"General", "Random", nullptr, "dflt", "dflt"},
  };
  for (const auto& c : cases) {
    Read r = Get(c.section, c.key, c.def, c.file);
    // A null char pointer must not be streamed, so the null file name is replaced by a printable
    // word.
    EXPECT_EQ(r.text, c.want) << c.section << "/" << c.key << " in " << (c.file ? c.file : "(null)");
    EXPECT_EQ(r.count, std::string(c.want).size());
  }
}

TEST_F(ProfileReadTest, CopyIsCutToSizeMinusOne) {
  // Size 5 leaves four characters and the terminator: "from the second General" becomes "from". A
  // default is cut the same way.
  Read r = Get("General", "Late", "", "Test.ini", 5);
  EXPECT_EQ(r.text, "from");
  EXPECT_EQ(r.count, 4u);
  r = Get("General", "Absent", "defaultvalue", "Test.ini", 4);
  EXPECT_EQ(r.text, "def");
  EXPECT_EQ(r.count, 3u);
  // Size 1 has room for the terminator alone.
  r = Get("General", "Random", "", "Test.ini", 1);
  EXPECT_EQ(r.text, "");
  EXPECT_EQ(r.count, 0u);
  char untouched = 'U';
  // With size 0 not even the terminator fits.
  EXPECT_EQ(GetPrivateProfileStringA("General", "Random", "", &untouched, 0, "Test.ini"), 0u);
  EXPECT_EQ(untouched, 'U') << "a zero-sized buffer is not written";
}

TEST_F(ProfileReadTest, LongValuesAndLinesWithoutEnd) {
  std::string big(100000, 'v');
  tmp.Write("config/Big.ini", "[General]\nFilez=" + big + "\nLast=no line end");
  std::string buffer(0x8000, '\0');
  // 0x8000 bytes hold 32767 characters of the 100000 and the terminator.
  DWORD n = GetPrivateProfileStringA("General", "Filez", "", buffer.data(), 0x8000, "Big.ini");
  EXPECT_EQ(n, 0x7FFFu);
  EXPECT_EQ(std::string(buffer.c_str()), big.substr(0, 0x7FFF));
  // Found only if the long line before it is passed over whole and the end of the file also ends a
  // line.
  EXPECT_EQ(Get("General", "Last", "", "Big.ini").text, "no line end");
}

TEST_F(ProfileReadTest, NameWithDirectoryIsUsedAsGiven) {
  std::string path = tmp.Write("elsewhere/Own.ini", "[S]\nk=v\n");
  EXPECT_EQ(Get("S", "k", "", path.c_str()).text, "v");
  EXPECT_EQ(fw::ProfilePath("Own.ini"), tmp.ConfigDir() + "/Own.ini");
  EXPECT_EQ(fw::ProfilePath(path.c_str()), path);
}

TEST(ProfileLocationTest, HomeConfigWhenXdgIsUnsetOrRelative) {
  CoreTempDir tmp;  // restores XDG_CONFIG_HOME afterwards
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  std::string oldHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  ::setenv("HOME", tmp.Path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(fw::ProfilePath("Gravnel.ini"), tmp.Path() + "/.config/Gravnel.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  // A relative directory is ignored like an unset one; otherwise the file's place would depend on
  // the working directory.
  EXPECT_EQ(fw::ProfilePath("Gravnel.ini"), tmp.Path() + "/.config/Gravnel.ini");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(fw::ProfilePath("Gravnel.ini"), tmp.Path() + "/.config/Gravnel.ini");
  ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(ProfileLocationTest, DirectoryInsteadOfFileGivesTheDefault) {
  CoreTempDir tmp;
  std::filesystem::create_directories(tmp.ConfigDir() + "/Dir.ini");
  // A directory under the file's name reads like a missing file, while the write reports failure.
  EXPECT_EQ(Get("General", "Random", "dflt", "Dir.ini").text, "dflt");
  EXPECT_FALSE(WritePrivateProfileStringA("General", "Random", "True", "Dir.ini"));
}

}  // namespace
