// Reading the settings file: defaults, the text forms, the "Filez" split, values of any length.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/core/PrivateProfile.h"
#include "settings/LoadSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsText.h"
#include "unit/core_temp_dir.h"

namespace {

// These tests write ini text under a CoreTempDir, run LoadSettings and compare the record that
// comes back; the last ones check the text helpers and the way back through the file. LoadFrom
// carries most cases along that path, starting from a record that Garbage has filled with wrong
// values, so a field the loader skipped shows up instead of passing by luck. Files and OptionsOf
// turn the record into plain containers that one comparison can cover. LoadSettings is given no
// path, so the CoreTempDir has to exist before it is called.
std::vector<std::string> Files(const SaverSettings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.files.GetSize(); ++i) out.push_back(s.files[i].Str());
  return out;
}

// A record whose fields hold garbage, as callers may pass one.
SaverSettings Garbage() {
  SaverSettings s;
  s.files.Add("stale");
  // 77 is neither TRUE nor FALSE, and -999 is neither a default nor a value expected by these
  // tests, so a leftover can't be mistaken for a loaded value.
  s.random = s.maximize = s.shrink = s.zoomEffect = s.zooming = s.fixedTime = s.margin = 77;
  s.zoomLevel = s.fixedTimeCount = s.topMargin = s.leftMargin = s.rightMargin = s.bottomMargin = -999;
  return s;
}

SaverSettings LoadFrom(const CoreTempDir& tmp, const std::string& ini) {
  tmp.Write("config/Gravnel.ini", ini);
  SaverSettings s = Garbage();
  LoadSettings(s);
  return s;
}

// The thirteen options in the record's order: random, maximize, shrink, zoomEffect, zooming,
// zoomLevel, fixedTime, fixedTimeCount, margin, topMargin, leftMargin, rightMargin, bottomMargin.
using Options = std::array<int, 13>;
// Position is the only label here. A list with fewer than thirteen values still compiles and is
// filled up with 0, which equals FALSE, so a new option needs its place in kDefaults and in the
// expected lists too.
Options OptionsOf(const SaverSettings& s) {
  return {s.random,    s.maximize, s.shrink,     s.zoomEffect, s.zooming,       s.zoomLevel,   s.fixedTime,
          s.fixedTimeCount, s.margin, s.topMargin, s.leftMargin, s.rightMargin, s.bottomMargin};
}
// Three of the flags default to TRUE, so a loader that only zeroed the record would fail.
constexpr Options kDefaults = {FALSE, FALSE, TRUE, TRUE, TRUE, 100, FALSE, 50, FALSE, 16, 16, 16, 16};

void ExpectDefaults(const SaverSettings& s) {
  EXPECT_TRUE(s.files.IsEmpty());
  EXPECT_EQ(OptionsOf(s), kDefaults);
}

TEST(LoadSettingsTest, MissingFileGivesAllDefaults) {
  CoreTempDir tmp;
  SaverSettings s = Garbage();
  LoadSettings(s);
  ExpectDefaults(s);
}

TEST(LoadSettingsTest, EmptyOrBlankValuesKeepDefaults) {
  CoreTempDir tmp;
  std::string ini = "[General]\n";
  // Blanks count as no value at all: ZoomLevel with three spaces gives 100, where the text "abc"
  // gives 0.
  for (LPCSTR key : SettingsKeys::kOrder) ini += std::string(key) + "=   \n";
  ExpectDefaults(LoadFrom(tmp, ini));
  // The same keys under another section are not picked up: ZoomLevel stays 100, not 5.
  ExpectDefaults(LoadFrom(tmp, "[Other]\nRandom=True\nZoomLevel=5\n"));
}

TEST(LoadSettingsTest, EveryKeyIsReadIntoItsField) {
  CoreTempDir tmp;
  // Section and key names match in any case, and the keys are found by name: the file has
  // BottomMargin before RightMargin, the record the other way round. "no" reads as FALSE because
  // it isn't "true".
  SaverSettings s = LoadFrom(tmp,
                             "[general]\r\n"
                             "filez=/p/a.txt;/p/b.txt;\r\n"
                             "Random=True\r\nMaximize=true\r\nShrink=False\r\nZoomEffect=no\r\nZooming=FALSE\r\n"
                             "ZoomLevel=250\r\nFixedTime=TRUE\r\nFixedTimeCount=7\r\nMargin=tRuE\r\n"
                             "TopMargin=1\r\nLeftMargin=2\r\nBottomMargin=3\r\nRightMargin=4\r\n");
  EXPECT_EQ(Files(s), (std::vector<std::string>{"/p/a.txt", "/p/b.txt"}));
  // In the record's order, which holds right (4) before bottom (3).
  EXPECT_EQ(OptionsOf(s), (Options{TRUE, TRUE, FALSE, FALSE, FALSE, 250, TRUE, 7, TRUE, 1, 2, 4, 3}));
}

TEST(LoadSettingsTest, FilezSplitRules) {
  // A ';' closes an entry, and text after the last one is dropped: "a;b" gives only "a", and ";;"
  // closes two empty entries. Backslashes and bytes above 0x7F pass through unchanged.
  struct {
    const char* value;
    std::vector<std::string> files;
  } cases[] = {
      {"a;b;", {"a", "b"}},
      {"a;b", {"a"}},
      {"a", {}},
      {";;", {"", ""}},
      {"a;;b;", {"a", "", "b"}},
      {"C:\\x y\\\x83\x41.txt;", {"C:\\x y\\\x83\x41.txt"}},
  };
  CoreTempDir tmp;
  for (const auto& c : cases) {
    SaverSettings s = LoadFrom(tmp, std::string("[General]\nFilez=") + c.value + "\n");
    EXPECT_EQ(Files(s), c.files) << c.value;
  }
}

// The first buffer is the platform's 32 KB; a value that fills it is read again with more room,
// so a list of any length comes back whole, and so does any other key.
TEST(LoadSettingsTest, AValueOfAnyLengthIsReadWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string tail;  // after the last ';': not an entry
  };
  std::vector<std::string> many;
  // Counting from 100000 keeps the names equally long: 39 bytes and a ';' each, 200000 bytes in
  // all.
  for (int i = 0; i < 5000; ++i) many.push_back("/pictures/" + std::to_string(100000 + i) + "-a-rather-long-name.txt");
  // The closing ';' belongs to the value, so the four single-name cases are 32766, 32767, 32768
  // and 65535 bytes long, which puts them on either side of the points where the buffer has to
  // grow.
  const Case cases[] = {
      {"three past the first buffer", {std::string(12000, 'a'), std::string(12000, 'b'), std::string(12000, 'c')}, ""},
      {"one byte short of the buffer", {std::string(0x7FFF - 2, 'f')}, ""},
      {"exactly filling it", {std::string(0x7FFF - 1, 'f')}, ""},
      {"one byte past it", {std::string(0x7FFF, 'g')}, ""},
      {"twice the buffer exactly", {std::string(0xFFFF - 1, 'h')}, ""},
      {"5000 entries", many, ""},
      {"a tail after the last ';' past the buffer", {std::string(20000, 'i')}, std::string(20000, 'j')},
  };
  CoreTempDir tmp;
  for (const Case& c : cases) {
    std::string filez;
    for (const std::string& f : c.files) filez += f + ";";
    const SaverSettings s = LoadFrom(tmp, "[General]\nFilez=" + filez + c.tail + "\nRandom=True\n");
    EXPECT_EQ(Files(s), c.files) << c.name;
    EXPECT_EQ(s.random, TRUE) << c.name << ": the keys after it are read too";
  }
  // Cut off at 32 KB, this value would be nothing but zeros and read as 0.
  const SaverSettings s = LoadFrom(tmp, "[General]\nZoomLevel=" + std::string(40000, '0') + "42\n");
  EXPECT_EQ(s.zoomLevel, 42) << "a number's digits past the first buffer";
}

TEST(LoadSettingsTest, NumbersAsStrtolReadsThemWithoutRangeCheck) {
  struct {
    const char* value;
    int zoomLevel;
  } cases[] = {
      {"abc", 0},     {"  42xyz", 42},        {"-5", -5},         {"0", 0},
      {"+7", 7},      {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"0x20", 0},
  };
  CoreTempDir tmp;
  for (const auto& c : cases) {
    SaverSettings s = LoadFrom(tmp, std::string("[General]\nZoomLevel=") + c.value + "\n");
    EXPECT_EQ(s.zoomLevel, c.zoomLevel) << c.value;
  }
  EXPECT_EQ(LoadFrom(tmp, "[General]\nZoomLevel=\n").zoomLevel, 100);
}

TEST(LoadSettingsTest, BoolsAbsentOrOtherText) {
  CoreTempDir tmp;
  SaverSettings s = LoadFrom(tmp, "[General]\nZoomLevel=3\n");
  EXPECT_EQ(s.random, FALSE);
  EXPECT_EQ(s.maximize, FALSE);
  EXPECT_EQ(s.shrink, TRUE);
  // A value that is present but not "true" gives FALSE even where the default is TRUE, as
  // Shrink=yes shows.
  s = LoadFrom(tmp, "[General]\nRandom=1\nShrink=yes\nZooming=\"True\"\n");
  EXPECT_EQ(s.random, FALSE) << "a digit one is not TRUE";
  EXPECT_EQ(s.shrink, FALSE);
  EXPECT_EQ(s.zooming, TRUE) << "the profile functions take off one pair of quotes";
}

TEST(SettingsTextTest, TextForms) {
  EXPECT_EQ(ParseBool("TRUE"), TRUE);
  EXPECT_EQ(ParseBool("tRUe"), TRUE);
  // ParseBool does not trim, so one trailing space is enough for FALSE.
  EXPECT_EQ(ParseBool("TRUE "), FALSE);
  EXPECT_EQ(ParseBool("1"), FALSE);
  EXPECT_EQ(ParseBool(""), FALSE);
  EXPECT_STREQ(BoolText(TRUE), "True");
  EXPECT_STREQ(BoolText(42), "True");
  EXPECT_STREQ(BoolText(FALSE), "False");
  EXPECT_EQ(IntText(-12), "-12");
  EXPECT_EQ(IntText(2147483647), "2147483647");
  CStringArray files;
  EXPECT_EQ(FileListText(files), "");
  files.Add("a");
  files.Add("b");
  // The last entry needs its ';' as well, since reading drops whatever follows the last separator.
  EXPECT_EQ(FileListText(files), "a;b;");
}

TEST(SettingsTextTest, WrittenListReadsBackTheSame) {
  CoreTempDir tmp;
  CStringArray files;
  files.Add("/home/u/one.txt");
  files.Add("/home/u/\x83\x41\x83\x43 two.txt");
  ASSERT_TRUE(WritePrivateProfileStringA(SettingsKeys::kSection, SettingsKeys::kFilez, FileListText(files),
                                         SettingsKeys::kProfileFile));
  ASSERT_TRUE(WritePrivateProfileStringA(SettingsKeys::kSection, SettingsKeys::kZoomLevel, IntText(-3),
                                         SettingsKeys::kProfileFile));
  SaverSettings s;
  LoadSettings(s);
  EXPECT_EQ(Files(s), (std::vector<std::string>{"/home/u/one.txt", "/home/u/\x83\x41\x83\x43 two.txt"}));
  EXPECT_EQ(s.zoomLevel, -3);
}

}  // namespace
