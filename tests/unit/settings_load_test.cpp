// Reading the settings file: defaults, the text forms, the "Filez" split and its buffer size.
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

std::vector<std::string> Files(const SaverSettings& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.files.GetSize(); ++i) out.push_back(s.files[i].Str());
  return out;
}

// A record whose fields hold garbage, as callers may pass one.
SaverSettings Garbage() {
  SaverSettings s;
  s.files.Add("stale");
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
Options OptionsOf(const SaverSettings& s) {
  return {s.random,    s.maximize, s.shrink,     s.zoomEffect, s.zooming,       s.zoomLevel,   s.fixedTime,
          s.fixedTimeCount, s.margin, s.topMargin, s.leftMargin, s.rightMargin, s.bottomMargin};
}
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
  for (LPCSTR key : SettingsKeys::kOrder) ini += std::string(key) + "=   \n";
  ExpectDefaults(LoadFrom(tmp, ini));
  ExpectDefaults(LoadFrom(tmp, "[Other]\nRandom=True\nZoomLevel=5\n"));
}

TEST(LoadSettingsTest, EveryKeyIsReadIntoItsField) {
  CoreTempDir tmp;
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

TEST(LoadSettingsTest, FilezLongerThanTheBufferLosesTheCutEntry) {
  CoreTempDir tmp;
  std::string a(12000, 'a'), b(12000, 'b'), c(12000, 'c');
  SaverSettings s = LoadFrom(tmp, "[General]\nFilez=" + a + ";" + b + ";" + c + ";\n");
  EXPECT_EQ(Files(s), (std::vector<std::string>{a, b}));
  // One byte short of the buffer still fits whole, with its ";".
  std::string fits(0x7FFF - 1, 'f');
  s = LoadFrom(tmp, "[General]\nFilez=" + fits + ";\n");
  EXPECT_EQ(Files(s), (std::vector<std::string>{fits}));
  std::string cut(0x7FFF, 'g');
  s = LoadFrom(tmp, "[General]\nFilez=" + cut + ";\n");
  EXPECT_TRUE(Files(s).empty());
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
  s = LoadFrom(tmp, "[General]\nRandom=1\nShrink=yes\nZooming=\"True\"\n");
  EXPECT_EQ(s.random, FALSE) << "a digit one is not TRUE";
  EXPECT_EQ(s.shrink, FALSE);
  EXPECT_EQ(s.zooming, TRUE) << "the profile functions take off one pair of quotes";
}

TEST(SettingsTextTest, TextForms) {
  EXPECT_EQ(ParseBool("TRUE"), TRUE);
  EXPECT_EQ(ParseBool("tRUe"), TRUE);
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
