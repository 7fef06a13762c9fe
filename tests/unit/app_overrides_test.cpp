// The options a host passes over the settings file for one run (--random, --no-random,
// --maximize, --zoom-level, --fixed-time, --file): read from the command line, applied by the show
// after the settings file on every start of the show, and the file itself left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SaverApp.h"
#include "saver/MojieWnd.h"
#include "tests/unit/core_temp_dir.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

using test::HeadlessApp;

// Builds argv the way main receives it: the program name first and a null pointer after the last
// argument, with argc counting the name but not the null. The argument vector is taken by value,
// so its strings own the bytes that argv points into until the call returns.
CommandLine Read(std::vector<std::string> args) {
  args.insert(args.begin(), "gravnel");
  std::vector<char*> argv;
  // The pointers are taken only after the insert above, which may move the strings and so leave
  // earlier pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return ReadCommandLine(static_cast<int>(args.size()), argv.data(), nullptr);
}

std::vector<std::string> Files(const CStringArray& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.GetSize(); ++i) out.emplace_back(static_cast<LPCTSTR>(a[i]));
  return out;
}

// The values a command line should give. random has three states: -1 when neither option was
// given, 1 for --random, 0 for --no-random. zoomLevel and fixedTimeCount use 0 for "not given",
// which no accepted value can collide with, since both ranges start at 1.
struct ReadCase {
  const char* name;
  std::vector<std::string> args;
  int random, zoomLevel, fixedTimeCount;
  BOOL maximize;
  std::vector<std::string> files;
};
// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class AppOverridesRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AppOverridesRead, EachOptionSetsItsOwnValueAndNothingElse) {
  const ReadCase& c = GetParam();
  const CommandLine line = Read(c.args);
  ASSERT_NE(line.mode, StartMode::Invalid) << line.error;
  EXPECT_EQ(line.overrides.random, c.random);
  EXPECT_EQ(line.overrides.maximize, c.maximize);
  EXPECT_EQ(line.overrides.zoomLevel, c.zoomLevel);
  EXPECT_EQ(line.overrides.fixedTimeCount, c.fixedTimeCount);
  EXPECT_EQ(Files(line.overrides.files), c.files);
}

// An option given twice keeps its last value, so each limits case proves both ends of a range at
// once: 1 and then 999 are both accepted, and 999 remains. After /S even a zoom level of 0 is no
// error, though the suite below refuses it after --root. The case names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AppOverridesRead,
    ::testing::Values(
        ReadCase{"None", {"--root"}, -1, 0, 0, FALSE, {}},
        ReadCase{"Random", {"--root", "--random"}, 1, 0, 0, FALSE, {}},
        ReadCase{"NoRandom", {"--root", "-no-random"}, 0, 0, 0, FALSE, {}},
        ReadCase{"TheLastOfRandomAndNoRandomWins", {"--root", "--random", "--no-random"}, 0, 0, 0, FALSE, {}},
        ReadCase{"Maximize", {"-root", "-maximize"}, -1, 0, 0, TRUE, {}},
        ReadCase{"ZoomLimits", {"--root", "--zoom-level", "1", "--zoom-level", "999"}, -1, 999, 0, FALSE, {}},
        ReadCase{"FixedTimeLimits", {"--root", "--fixed-time", "9999", "--fixed-time", "1"}, -1, 0, 1, FALSE, {}},
        ReadCase{"FilesInTheirOrder", {"--file", "/b.txt", "--root", "--file", "a b.mlt", "--file", "/b.txt"}, -1, 0,
                 0, FALSE, {"/b.txt", "a b.mlt", "/b.txt"}},
        // A value is taken as it is, even one that looks like an option.
        ReadCase{"AFileNamedLikeAnOption", {"--root", "--file", "--maximize"}, -1, 0, 0, FALSE, {"--maximize"}},
        ReadCase{"AfterSlashSTheyAreIgnored", {"/S", "--random", "--zoom-level", "0"}, -1, 0, 0, FALSE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class AppOverridesInError : public ::testing::TestWithParam<std::vector<std::string>> {};

// Each parameter is laid out as mode, option, value; the value is left out where the option stands
// last on the line.
TEST_P(AppOverridesInError, AValueOutOfItsRangeIsAnErrorThatNamesIt) {
  const CommandLine line = Read(GetParam());
  ASSERT_EQ(line.mode, StartMode::Invalid);
  // The message names the option as it was written and the value it got.
  const std::string error = static_cast<LPCTSTR>(line.error);
  // Position 0, not merely found: the message has to begin with the option.
  EXPECT_EQ(error.find(GetParam()[1]), 0u) << error;
  // A missing or empty value has no text to look for. Otherwise an opening quote and the first 20
  // characters are enough, so the message may shorten a long value such as the run of nines.
  if (GetParam().size() > 2 && !GetParam()[2].empty()) {
    EXPECT_NE(error.find("\"" + GetParam()[2].substr(0, 20)), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, AppOverridesInError,
    ::testing::Values(std::vector<std::string>{"--root", "--zoom-level", "0"},
                      std::vector<std::string>{"--root", "--zoom-level", "1000"},
                      std::vector<std::string>{"--root", "--zoom-level", "50%"},
                      std::vector<std::string>{"--root", "--zoom-level", "+5"},
                      std::vector<std::string>{"--root", "--zoom-level", "99999999999999999999999"},
                      std::vector<std::string>{"--root", "--fixed-time", "0"},
                      std::vector<std::string>{"--root", "--fixed-time", "10000"},
                      std::vector<std::string>{"--root", "--fixed-time", "1.5"},
                      std::vector<std::string>{"--root", "--fixed-time"},
                      std::vector<std::string>{"--root", "--file", ""},
                      std::vector<std::string>{"--root", "--file"}));

class AppOverridesShow : public ::testing::Test {
protected:
  CoreTempDir m_dir;
  // Every value the first test overrides differs from the one given here (three files against two,
  // 150 against 400, 7 against 30, False against true), so an override that was not applied shows
  // up.
  const std::string kSettings =
      "[General]\r\nFilez=/nowhere/a.txt;/nowhere/b.txt;/nowhere/c.txt;\r\nRandom=False\r\nMaximize=False\r\n"
      "Zooming=False\r\nZoomLevel=150\r\nFixedTime=False\r\nFixedTimeCount=7\r\nShrink=False\r\n";

  // Returns null when the main window is missing or of another class, so callers check the result
  // before using it. The checks in here are EXPECT because ASSERT can only be used in a function
  // returning void.
  CMojieWnd* Start(HeadlessApp<CSaverApp>& t) {
    EXPECT_TRUE(t.app.InitApplication());
    EXPECT_TRUE(t.app.InitInstance());
    return dynamic_cast<CMojieWnd*>(t.app.m_pMainWnd);
  }
};

TEST_F(AppOverridesShow, TakeThePlaceOfTheSettingsForTheRunAndLeaveTheFileAsItWas) {
  m_dir.Write("config/Gravnel.ini", kSettings);
  HeadlessApp<CSaverApp> t({"gravnel", "--root", "--file", "/x/one.txt", "--file", "/x/two.txt", "--maximize",
                            "--zoom-level", "400", "--fixed-time", "30"});
  CMojieWnd* wnd = Start(t);
  ASSERT_NE(wnd, nullptr);
  const SaverSettings& s = wnd->m_settings;
  // The list is replaced, not extended: none of the three files from the settings remains.
  EXPECT_EQ(Files(s.files), (std::vector<std::string>{"/x/one.txt", "/x/two.txt"}));
  EXPECT_TRUE(s.maximize);
  // The file has Zooming and FixedTime off, so each of these two options must turn its switch on
  // as well as set its number.
  EXPECT_TRUE(s.zooming) << "a zoom asked for must apply";
  EXPECT_EQ(s.zoomLevel, 400);
  EXPECT_TRUE(s.fixedTime);
  EXPECT_EQ(s.fixedTimeCount, 30);
  EXPECT_FALSE(s.random);
  EXPECT_FALSE(s.shrink) << "what the command line does not name stays as the file says";

  // A new start of the show (as after a reset) reads the file again and applies them again.
  wnd->m_settings = SaverSettings{};
  // The settings were blanked just before, so the two files and the 400 checked next can only come
  // from this call, not from the first start.
  wnd->ResetShow();
  EXPECT_EQ(Files(wnd->m_settings.files), (std::vector<std::string>{"/x/one.txt", "/x/two.txt"}));
  EXPECT_EQ(wnd->m_settings.zoomLevel, 400);
  // Lets the show run on before the comparison, so that a write made while it runs would be
  // noticed too.
  t.AdvanceAndPump(1000);
  EXPECT_EQ(CoreTempDir::Read(m_dir.File("config/Gravnel.ini")), kSettings) << "the settings file changed";
}

TEST_F(AppOverridesShow, RandomAndNoRandomOverTheSettingsOwnChoice) {
  for (const char* file : {"Random=False", "Random=True"}) {
    for (const char* option : {"--random", "--no-random"}) {
      // Written before the app is created and started, because the start reads it. Eight files
      // make the order check below meaningful: a shuffle would leave them as listed only once in
      // 40320 times.
      m_dir.Write("config/Gravnel.ini", std::string("[General]\r\nFilez=/a;/b;/c;/d;/e;/f;/g;/h;\r\n") + file + "\r\n");
      HeadlessApp<CSaverApp> t({"gravnel", "--root", option});
      CMojieWnd* wnd = Start(t);
      ASSERT_NE(wnd, nullptr);
      EXPECT_EQ(wnd->m_settings.random, std::string(option) == "--random") << file << " " << option;
      // With --random no order is checked, as any order may come out.
      if (std::string(option) == "--no-random") {
        EXPECT_EQ(Files(wnd->m_settings.files),
                  (std::vector<std::string>{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}))
            << file << ": the listed order";
      }
    }
  }
}

TEST(AppDisplay, TheDisplayOptionIsHandedToTheFrameworkBeforeAnyDisplayIsOpened) {
  for (const char* form : {"-display", "--display"}) {
    HeadlessApp<CSaverApp> t({"gravnel", "--root", form, "otherhost:3.0"});
    // InitInstance is not called here: the name must already be in place when InitApplication
    // returns.
    ASSERT_TRUE(t.app.InitApplication());
    ASSERT_NE(t.app.DisplayName(), nullptr);
    EXPECT_STREQ(t.app.DisplayName(), "otherhost:3.0");
  }
  HeadlessApp<CSaverApp> t({"gravnel", "--root"});
  ASSERT_TRUE(t.app.InitApplication());
  // No option gives null rather than an empty name.
  EXPECT_EQ(t.app.DisplayName(), nullptr) << "without the option, the environment's display";
}

}  // namespace
