// The application's mode selection from the command line, and the preview instance's walk over
// the top-level windows that closes an earlier preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SaverApp.h"
#include "framework/wnd/WindowFunctions.h"
#include "saver/MojieWnd.h"
#include "saver/SaverWnd.h"
#include "tests/unit/core_temp_dir.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

using test::HeadlessApp;

enum class Mode { Saver, Preview, Settings };

// One row of the command line table. The args hold the whole argument vector with the program name
// first, and the name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct ModeCase {
  const char* name;
  std::vector<std::string> args;
  Mode mode;
  HWND host;  // for Preview
};

// What InitInstance started, read from its result and the windows it left.
struct Outcome {
  BOOL result;
  Mode mode;
  HWND host;
};

// Starts the application once and works out the mode from what is left behind. A FALSE result
// counts as Settings; otherwise the window's title tells the preview from the saver, which has an
// empty title. Pass an application that has not been started yet.
Outcome RunInit(HeadlessApp<CSaverApp>& t) {
  // The braces are evaluated in order and InitInstance runs here, so the main window read on the
  // next line is the one it left.
  Outcome o{t.app.InitInstance(), Mode::Settings, 0};
  auto* wnd = static_cast<CSaverWnd*>(t.app.m_pMainWnd);
  if (o.result) {
    EXPECT_NE(wnd, nullptr);
    EXPECT_EQ(t.driver.OwnWindows().size(), 1u);
    CString title;
    wnd->GetWindowText(title);
    bool visible = t.driver.Window(wnd->m_hWnd)->visible;
    o.host = wnd->m_hHost;
    if (title == "GravnelPreview") {
      o.mode = Mode::Preview;
      // A preview with a real host is expected to be still hidden at this point.
      EXPECT_EQ(visible, o.host == 0);  // a preview with host 0 is shown full screen
    } else {
      EXPECT_EQ(title, "");
      EXPECT_TRUE(visible);
      EXPECT_EQ(o.host, 0u);
      o.mode = Mode::Saver;
    }
  } else {
    EXPECT_EQ(wnd, nullptr);
    EXPECT_TRUE(t.driver.OwnWindows().empty());
  }
  return o;
}

// The saver and preview modes read the settings file when their window is created: every test
// gets its own configuration directory, so the user's own Gravnel.ini never decides a result.
class HermeticConfig : public ::testing::Test {
protected:
  // Built before the test body runs, so the directory is in place before InitInstance reads any
  // settings.
  CoreTempDir m_dir;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {
protected:
  // Repeated here because this fixture derives from TestWithParam and not from HermeticConfig.
  CoreTempDir m_dir;
};

TEST_P(ModeTest, SelectsTheMode) {
  HeadlessApp<CSaverApp> t(GetParam().args);
  Outcome o = RunInit(t);
  EXPECT_EQ(o.mode, GetParam().mode);
  EXPECT_EQ(o.result, GetParam().mode == Mode::Settings ? FALSE : TRUE);
  // The host is compared only for previews; for the saver, RunInit has already required it to be
  // 0.
  if (GetParam().mode == Mode::Preview) {
    EXPECT_EQ(o.host, GetParam().host);
  }
}

// Switches match in either case but only as a whole, so "/S:1" is not the saver. "/S" ignores
// further arguments, while "/P" needs exactly one more. The handle is read as a decimal number
// after blanks and a sign, up to the first other character: "  +12abc" gives 12 and "4660:1" gives
// 4660. Values are held to the signed 32-bit range, so -99999999999 becomes -2147483648, which as
// a handle is 0x80000000. Everything else ends in Settings.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ModeTest,
    ::testing::Values(
        ModeCase{"NoArgument", {"gravnel"}, Mode::Settings, 0},
        ModeCase{"NoArgumentsAtAll", {}, Mode::Settings, 0},
        ModeCase{"Configure", {"gravnel", "/C"}, Mode::Settings, 0},
        ModeCase{"ConfigureWithParent", {"gravnel", "/C:1234"}, Mode::Settings, 0},
        ModeCase{"ConfigureLower", {"gravnel", "/c"}, Mode::Settings, 0},
        ModeCase{"Saver", {"gravnel", "/S"}, Mode::Saver, 0},
        ModeCase{"SaverLower", {"gravnel", "/s"}, Mode::Saver, 0},
        ModeCase{"SaverWithExtraArguments", {"gravnel", "/S", "7", "x"}, Mode::Saver, 0},
        ModeCase{"SaverWithSuffixIsNotSaver", {"gravnel", "/S:1"}, Mode::Settings, 0},
        ModeCase{"SaverWithoutSlash", {"gravnel", "S"}, Mode::Settings, 0},
        ModeCase{"Preview", {"gravnel", "/P", "4660"}, Mode::Preview, 4660},
        ModeCase{"PreviewLower", {"gravnel", "/p", "77"}, Mode::Preview, 77},
        ModeCase{"PreviewLeadingSpaceAndSign", {"gravnel", "/P", "  +12abc"}, Mode::Preview, 12},
        ModeCase{"PreviewNoDigitsIsHostZero", {"gravnel", "/P", "xyz"}, Mode::Preview, 0},
        ModeCase{"PreviewZero", {"gravnel", "/P", "0"}, Mode::Preview, 0},
        ModeCase{"PreviewClampedTo32Bits", {"gravnel", "/P", "99999999999"}, Mode::Preview, 0x7FFFFFFF},
        ModeCase{"PreviewNegativeClampedTo32Bits", {"gravnel", "/P", "-99999999999"}, Mode::Preview, 0x80000000u},
        ModeCase{"PreviewHandleWithColonSuffix", {"gravnel", "/P", "4660:1"}, Mode::Preview, 4660},
        ModeCase{"PreviewWithoutHandle", {"gravnel", "/P"}, Mode::Settings, 0},
        ModeCase{"PreviewWithTwoMore", {"gravnel", "/P", "5", "6"}, Mode::Settings, 0},
        ModeCase{"Empty", {"gravnel", ""}, Mode::Settings, 0},
        ModeCase{"Other", {"gravnel", "--help"}, Mode::Settings, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// These empty fixtures only give each group of tests its own suite name over the same private
// configuration directory.
class AppPreviewWalk : public HermeticConfig {};
class AppLifecycle : public HermeticConfig {};
class AppSettingsFile : public HermeticConfig {};

TEST_F(AppSettingsFile, SaverAndPreviewReadTheSettingsFileOfTheConfigurationDirectory) {
  // The list ends with a semicolon, yet two files are expected below: the empty piece after the
  // last separator is no entry. The paths need not exist, as only the parsed settings are checked.
  m_dir.Write("config/Gravnel.ini", "[General]\r\nFilez=/nowhere/a.txt;/nowhere/b.txt;\r\n"
                                    "FixedTime=True\r\nFixedTimeCount=7\r\n");
  for (const char* mode : {"/S", "/P"}) {
    HeadlessApp<CSaverApp> t(std::string(mode) == "/S" ? std::vector<std::string>{"gravnel", "/S"}
                                                       : std::vector<std::string>{"gravnel", "/P", "0"});
    ASSERT_TRUE(t.app.InitInstance()) << mode;
    // Both kinds of window must share this base class, which holds the settings. The check for
    // null stops the test before the pointer is used.
    auto* wnd = dynamic_cast<CMojieWnd*>(t.app.m_pMainWnd);
    ASSERT_NE(wnd, nullptr) << mode;
    EXPECT_TRUE(wnd->m_settings.fixedTime) << mode;
    EXPECT_EQ(wnd->m_settings.fixedTimeCount, 7) << mode;
    ASSERT_EQ(wnd->m_settings.files.GetSize(), 2) << mode;
    EXPECT_EQ(wnd->m_settings.files[0], "/nowhere/a.txt") << mode;
  }
}

// The driver stacks each added window above the earlier ones, so the walk meets the newer of the
// two exact matches first.
TEST_F(AppPreviewWalk, ClosesOnlyTheFirstWindowWithExactlyThePreviewTitle) {
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  HWND older = t.driver.AddForeignWindow("GravnelPreview");
  t.driver.AddForeignWindow("gravnelpreview");    // case differs
  t.driver.AddForeignWindow("GravnelPreview ");   // a trailing space differs
  HWND newer = t.driver.AddForeignWindow("GravnelPreview");
  t.driver.AddForeignWindow("Terminal");          // the top of the stacking order
  ASSERT_TRUE(t.app.InitInstance());
  // Comparing the whole list shows both that the newer window got the request and that no other
  // foreign window, the older match included, got one.
  EXPECT_EQ(t.driver.ForeignCloseRequests(), std::vector<HWND>{newer});
  (void)older;
}

// A longer title that begins with the wanted one, and an empty title, must not match. Finding
// nothing is no error: the preview still starts.
TEST_F(AppPreviewWalk, WalkEndsAtTheEndOfTheListWhenNoneMatches) {
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  t.driver.AddForeignWindow("GravnelPreviewer");
  t.driver.AddForeignWindow("");
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
}

TEST_F(AppPreviewWalk, SaverModeClosesNothing) {
  HeadlessApp<CSaverApp> t({"gravnel", "/S"});
  // The title would match exactly, so only the mode keeps this window open.
  t.driver.AddForeignWindow("GravnelPreview");
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
}

TEST_F(AppPreviewWalk, TheNewInstanceIsTitledAfterTheWalkSoItDoesNotCloseItself) {
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
  // The lookup by title finds the new window itself, which proves that the title was set by the
  // time InitInstance returned.
  EXPECT_EQ(FindWindowA(nullptr, "GravnelPreview"), t.app.m_pMainWnd->m_hWnd);
}

TEST_F(AppLifecycle, FailedCreationReturnsFalseAndLeavesNoWindow) {
  // Every timer refused: the creation fails, and the window object is deleted (the sanitizer
  // run reports it otherwise).
  for (const char* mode : {"/S", "/P"}) {
    HeadlessApp<CSaverApp> t(std::string(mode) == "/S" ? std::vector<std::string>{"gravnel", "/S"}
                                                       : std::vector<std::string>{"gravnel", "/P", "9"});
    // Must come before InitInstance, because the timers are asked for while the window is being
    // created.
    t.driver.RefuseAllTimers();
    EXPECT_FALSE(t.app.InitInstance()) << mode;
    EXPECT_EQ(t.app.m_pMainWnd, nullptr);
    EXPECT_TRUE(t.driver.OwnWindows().empty());
    // A start that fails still gives exit code 0, not an error code.
    EXPECT_EQ(t.app.RunApplication(), 0);
  }
}

TEST_F(AppLifecycle, SaverRunsUntilInputThenTheLoopEndsWithExitCodeZero) {
  HeadlessApp<CSaverApp> t({"gravnel", "/S"});
  ASSERT_TRUE(t.app.InitInstance());
  // Taken before Run, since the window is gone and the main window pointer is null once the loop
  // has ended.
  HWND h = t.app.m_pMainWnd->m_hWnd;
  t.driver.InjectAt(5000, test::Input(h, WM_KEYDOWN, 'Q', 1));
  EXPECT_EQ(t.app.Run(), 0);
  // The driver's clock must have reached the key press at 5000 ms, so the saver did not end
  // earlier for some other reason.
  EXPECT_GE(t.driver.NowMs(), 5000);
  EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
}

TEST_F(AppLifecycle, ClosedPreviewEndsItsLoop) {
  // What the earlier instance sees when a newer one posts WM_CLOSE to it.
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  ASSERT_TRUE(t.app.InitInstance());
  // The close message is queued for 300 ms on the driver's clock, so it arrives while the loop is
  // already running.
  t.driver.InjectAt(300, test::Input(t.app.m_pMainWnd->m_hWnd, WM_CLOSE));
  EXPECT_EQ(t.app.Run(), 0);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
}

TEST_F(AppLifecycle, TerminationEndsTheLoopInOrderWithExitCodeZeroAndLostDisplayWithOne) {
  {
    // Each half has its own scope, so the first application is destroyed before the second one is
    // created.
    HeadlessApp<CSaverApp> t({"gravnel", "/S"});
    ASSERT_TRUE(t.app.InitInstance());
    // Asked for before Run, so the loop has to notice a request that was already waiting when it
    // started.
    t.driver.RequestTerminate();
    EXPECT_EQ(t.app.Run(), 0);
    EXPECT_TRUE(t.driver.OwnWindows().empty());
    EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  }
  {
    HeadlessApp<CSaverApp> t({"gravnel", "/S"});
    ASSERT_TRUE(t.app.InitInstance());
    t.driver.LoseConnection();
    // Losing the display is told apart from an orderly end by exit code 1, but the main window
    // pointer must be cleared all the same.
    EXPECT_EQ(t.app.Run(), 1);
    EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  }
}

}  // namespace
