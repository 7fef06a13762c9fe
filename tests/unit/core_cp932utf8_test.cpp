// Code page 932 <-> UTF-8 for the dialogs: labels to UTF-8, typed UTF-8 back.
#include <gtest/gtest.h>

#include <string>

#include "framework/winapi/core/Cp932Utf8.h"

namespace {

TEST(Cp932Utf8, LabelsOfTheSettingsDialogBecomeTheirUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"Filez", "Filez"},
      {"\x83\x89\x83\x93\x83\x5F\x83\x80\x82\xC9\x95\x5C\x8E\xA6", "ランダムに表示"},
      {"Zoom\x8C\xF8\x89\xCA", "Zoom効果"},
      {"/10\x95\x62", "/10秒"},  // a trail byte that is a Latin letter
      {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "ＭＳ Ｐゴシック"},
      {"\xB1\xB2", "ｱｲ"},  // half-width katakana, single bytes
      {"", ""},
  };
  for (auto [cp932, utf8] : cases) EXPECT_EQ(fw::Cp932ToUtf8(CString(cp932)), utf8) << utf8;
}

TEST(Cp932Utf8, UndecodableBytesBecomeReplacementCharactersAndTheRestSurvives) {
  EXPECT_EQ(fw::Cp932ToUtf8(CString("a\xA0" "b")), "a\xEF\xBF\xBD" "b");  // 0xA0 is no character
  EXPECT_EQ(fw::Cp932ToUtf8(CString("x\x82")), "x\xEF\xBF\xBD");           // a lead byte cut off
}

TEST(Cp932Utf8, TypedTextComesBackAsCp932WithQuestionMarksForTheRest) {
  EXPECT_EQ(fw::Utf8ToCp932("250"), "250");
  EXPECT_EQ(fw::Utf8ToCp932("秒"), "\x95\x62");
  EXPECT_EQ(fw::Utf8ToCp932("1€2"), "1?2");     // not in code page 932
  EXPECT_EQ(fw::Utf8ToCp932("1\xFF" "2"), "1?2");  // not UTF-8
  EXPECT_EQ(fw::Utf8ToCp932(nullptr), "");
}

}  // namespace
