// The application's mode selection from the command line (the design's forms and the screen-saver
// hosts' arguments), the usage and the version, and the preview instance's walk over the
// top-level windows that closes every earlier preview, and the preview role it takes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GravnelConfig.h"
#include "app/Usage.h"
#include "app/SaverApp.h"
#include "framework/wnd/WindowFunctions.h"
#include "saver/MojieWnd.h"
#include "saver/SaverWnd.h"
#include "tests/unit/core_temp_dir.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

using test::HeadlessApp;

// Preview and Hosted both draw into a host window, and only the window title tells them apart.
// Settings stands for a start that prints nothing and has no window after InitInstance. Help and
// Version end with status 0 and Invalid with another one, all three before InitInstance.
enum class Mode { Saver, Preview, Hosted, Windowed, Settings, Help, Version, Invalid };

// The last two members have defaults, so a row of the table may stop after the mode. A row that
// needs a host text has to spell out the host before it, even when that is 0 and not compared.
struct ModeCase {
  const char* name;
  std::vector<std::string> args;
  Mode mode;
  // The test compares this value for these two modes alone. In any other row it is a placeholder
  // that lets hostWindow follow.
  HWND host = 0;                     // for Preview and Hosted
  // Null and the empty string are separate inputs, and the table expects both to give the
  // full-screen saver under --root. Text that is there but no valid window number makes the start
  // invalid.
  const char* hostWindow = nullptr;  // what the screen-saver host handed over (XSCREENSAVER_WINDOW)
};

// What the start did, read from its results, what it printed and the windows it left.
struct Outcome {
  // A start whose InitInstance returns FALSE leaves this value as it is, so the default is itself
  // the result for the settings mode.
  Mode mode = Mode::Settings;
  HWND host = 0;
  CString title;
  std::string out, err;
  // Set only when InitApplication refuses to go on. For a start that gets further, 0 says nothing
  // about how the loop would end.
  int exitCode = 0;
};

// Follows a start through its two stages. If InitApplication returns FALSE, the status and the
// printed text decide the mode. If InitInstance returns FALSE, it is Settings. Otherwise the
// window left behind decides. The message loop is never run, and the host window text has to be
// set on the app before the call.
Outcome RunStart(HeadlessApp<CSaverApp>& t) {
  Outcome o;
  // Only InitApplication runs under capture. Both streams are fetched before any return, because
  // googletest allows one capture per stream at a time and the next case starts its own.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const BOOL started = t.app.InitApplication();
  o.out = testing::internal::GetCapturedStdout();
  o.err = testing::internal::GetCapturedStderr();
  if (!started) {
    o.exitCode = t.app.ExitWithoutLoop();
    // The status is tested first, so an error can't be taken for help. rfind from position 0 is a
    // prefix test: output that begins with the usage line is Help, and any other output with
    // status 0 counts as Version.
    o.mode = o.exitCode != 0 ? Mode::Invalid : o.out.rfind("Usage: gravnel", 0) == 0 ? Mode::Help : Mode::Version;
    // Help, version and errors have to be settled before a window is made.
    EXPECT_TRUE(t.driver.OwnWindows().empty());
    return o;
  }
  // Output is allowed only from a start that ends here. A mode that goes on must have printed
  // nothing on either stream.
  EXPECT_TRUE(o.out.empty() && o.err.empty()) << o.out << o.err;
  const BOOL result = t.app.InitInstance();
  // The cast checks nothing, but it keeps null as null, and the branch for a start without a
  // window relies on that.
  auto* wnd = static_cast<CSaverWnd*>(t.app.m_pMainWnd);
  if (!result) {
    EXPECT_EQ(wnd, nullptr);
    EXPECT_TRUE(t.driver.OwnWindows().empty());
    return o;
  }
  EXPECT_NE(wnd, nullptr);
  EXPECT_EQ(t.driver.OwnWindows().size(), 1u);
  wnd->GetWindowText(o.title);
  const fw::HeadlessWindow* own = t.driver.Window(wnd->m_hWnd);
  const bool visible = own->visible;
  o.host = wnd->m_hHost;
  // This has to come before the host is looked at. A windowed start has its own handle as the
  // host, which is not 0, so the last step would otherwise report it as Hosted.
  if (wnd->m_bWindowed) {
    // An ordinary window that the window manager places: no popup, and it draws into itself.
    o.mode = Mode::Windowed;
    EXPECT_TRUE(visible);
    EXPECT_EQ(own->style & WS_POPUP, 0u);
    EXPECT_NE(own->style & WS_CAPTION, 0u);
    EXPECT_EQ(o.host, wnd->m_hWnd);
    EXPECT_EQ(o.title, "Gravnel");
    return o;
  }
  EXPECT_NE(own->style & WS_POPUP, 0u);
  // A window that draws into a host stays hidden; one with host 0 is shown full screen.
  EXPECT_EQ(visible, o.host == 0);
  // The title is asked first because a preview may have host 0. For example, "/P 0" has host 0 and
  // the preview title, so it is Preview and not Saver. With --root and host text 0x60 the title is
  // empty and the host is 0x60, which gives Hosted. "/S" has neither and gives Saver.
  o.mode = o.title == "GravnelPreview" ? Mode::Preview : o.host != 0 ? Mode::Hosted : Mode::Saver;
  if (o.mode != Mode::Preview) {
    EXPECT_EQ(o.title, "");
  }
  return o;
}

// The saver and preview modes read the settings file when their window is created: every test
// gets its own configuration directory, so the user's own Gravnel.ini never decides a result.
class HermeticConfig : public ::testing::Test {
protected:
  // As a fixture member it is built before the test body and destroyed after it, so it outlives
  // each app that the body creates. googletest makes a new fixture for every test, so no file
  // carries over from one to the next.
  CoreTempDir m_dir;
};

// TestWithParam already derives from ::testing::Test, as HermeticConfig does, so the directory is
// a member again here instead of coming from a second base.
class ModeTest : public ::testing::TestWithParam<ModeCase> {
protected:
  CoreTempDir m_dir;
};

TEST_P(ModeTest, SelectsTheMode) {
  HeadlessApp<CSaverApp> t(GetParam().args);
  // This must come before RunStart, whose InitApplication already rejects a malformed host window.
  // Rows without a text pass null.
  t.app.SetHostWindowText(GetParam().hostWindow);
  Outcome o = RunStart(t);
  EXPECT_EQ(o.mode, GetParam().mode) << o.out << o.err;
  // The host is left out for the other modes because it isn't theirs to choose. A windowed start,
  // for instance, has its own new handle there.
  if (GetParam().mode == Mode::Preview || GetParam().mode == Mode::Hosted) {
    EXPECT_EQ(o.host, GetParam().host);
  }
  if (GetParam().mode == Mode::Invalid) {
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err.rfind("gravnel: ", 0), 0u) << o.err;
    // Counting the line feeds also proves that the message ends its line: text without a final
    // line feed would count 0, and a message with usage after it more than 1.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << "one line: " << o.err;
    EXPECT_TRUE(o.out.empty());
  }
}

// The two ways to name a window differ in strictness. After /P the leading decimal number is taken
// and the rest ignored: "  +12abc" gives 12, "0x20" stops at the x and gives 0, and 99999999999 is
// clamped to 0x7FFFFFFF. After --window-id the whole text must be a decimal or 0x number from 1 to
// 32 bits' end, so "12 ", " 5", "0x12g", "0" and 4294967296 are errors. The row names become test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ModeTest,
    ::testing::Values(
        ModeCase{"NoArgument", {"gravnel"}, Mode::Settings},
        ModeCase{"NoArgumentsAtAll", {}, Mode::Settings},
        ModeCase{"Configure", {"gravnel", "/C"}, Mode::Settings},
        ModeCase{"ConfigureWithParent", {"gravnel", "/C:1234"}, Mode::Settings},
        ModeCase{"ConfigureLower", {"gravnel", "/c"}, Mode::Settings},
        ModeCase{"Saver", {"gravnel", "/S"}, Mode::Saver},
        ModeCase{"SaverLower", {"gravnel", "/s"}, Mode::Saver},
        ModeCase{"SaverWithExtraArguments", {"gravnel", "/S", "7", "x"}, Mode::Saver},
        ModeCase{"SaverIgnoresAWindowIdAfterIt", {"gravnel", "/S", "--window-id", "0x10"}, Mode::Saver},
        ModeCase{"SaverWithSuffixIsNotSaver", {"gravnel", "/S:1"}, Mode::Settings},
        ModeCase{"SaverWithoutSlash", {"gravnel", "S"}, Mode::Settings},
        ModeCase{"Preview", {"gravnel", "/P", "4660"}, Mode::Preview, 4660},
        ModeCase{"PreviewLower", {"gravnel", "/p", "77"}, Mode::Preview, 77},
        ModeCase{"PreviewLeadingSpaceAndSign", {"gravnel", "/P", "  +12abc"}, Mode::Preview, 12},
        ModeCase{"PreviewNoDigitsIsHostZero", {"gravnel", "/P", "xyz"}, Mode::Preview, 0},
        ModeCase{"PreviewZero", {"gravnel", "/P", "0"}, Mode::Preview, 0},
        ModeCase{"PreviewClampedTo32Bits", {"gravnel", "/P", "99999999999"}, Mode::Preview, 0x7FFFFFFF},
        ModeCase{"PreviewNegativeClampedTo32Bits", {"gravnel", "/P", "-99999999999"}, Mode::Preview, 0x80000000u},
        ModeCase{"PreviewHandleWithColonSuffix", {"gravnel", "/P", "4660:1"}, Mode::Preview, 4660},
        ModeCase{"PreviewHandleInHexIsReadAsDecimal", {"gravnel", "/P", "0x20"}, Mode::Preview, 0},
        ModeCase{"PreviewWithoutHandle", {"gravnel", "/P"}, Mode::Settings},
        ModeCase{"PreviewWithTwoMore", {"gravnel", "/P", "5", "6"}, Mode::Settings},
        ModeCase{"Empty", {"gravnel", ""}, Mode::Settings},
        ModeCase{"Other", {"gravnel", "-x"}, Mode::Settings},
        ModeCase{"UpperCaseRootIsNoHostArgument", {"gravnel", "--ROOT"}, Mode::Settings, 0, "0x10"},
        ModeCase{"HelpLaterIsNoHelp", {"gravnel", "/C", "--help"}, Mode::Settings},
        // The screen-saver hosts' arguments.
        ModeCase{"Help", {"gravnel", "--help"}, Mode::Help},
        ModeCase{"HelpShort", {"gravnel", "-h"}, Mode::Help},
        ModeCase{"Version", {"gravnel", "--version"}, Mode::Version},
        ModeCase{"HelpSingleDash", {"gravnel", "-help"}, Mode::Help},
        ModeCase{"VersionSingleDash", {"gravnel", "-version"}, Mode::Version},
        ModeCase{"HelpAmongHackOptions", {"gravnel", "--root", "--fps", "--help"}, Mode::Help},
        // The common options every hack takes, as the hosts write them: accepted, the mode kept.
        ModeCase{"RootWithTheCommonOptions", {"gravnel", "--root", "--fps", "--delay", "20000"}, Mode::Hosted, 0x60,
                 "0x60"},
        ModeCase{"CommonOptionsSingleDashBeforeRoot",
                 {"gravnel", "-fps", "-install", "-visual", "TrueColor", "-delay", "0", "-root"}, Mode::Saver},
        ModeCase{"WindowIdWithTheCommonOptions", {"gravnel", "-window-id", "0x2a", "-fps"}, Mode::Preview, 42},
        ModeCase{"Window", {"gravnel", "--window"}, Mode::Windowed},
        ModeCase{"WindowSingleDash", {"gravnel", "-window", "--fps"}, Mode::Windowed},
        ModeCase{"HackOptionsAloneAreAWindow", {"gravnel", "--maximize", "--file", "/a.txt"}, Mode::Windowed},
        ModeCase{"RootWinsOverWindow", {"gravnel", "--window", "--root"}, Mode::Hosted, 0x60, "0x60"},
        ModeCase{"WindowIdWinsOverWindow", {"gravnel", "--window", "--window-id", "7"}, Mode::Preview, 7},
        ModeCase{"Display", {"gravnel", "-display", ":3", "-root"}, Mode::Saver},
        ModeCase{"DelayNotANumber", {"gravnel", "--root", "--delay", "fast"}, Mode::Invalid},
        ModeCase{"DelayNegative", {"gravnel", "--root", "--delay", "-1"}, Mode::Invalid},
        ModeCase{"DelayMissing", {"gravnel", "--root", "--delay"}, Mode::Invalid},
        ModeCase{"DisplayEmpty", {"gravnel", "--root", "--display", ""}, Mode::Invalid},
        ModeCase{"VisualMissing", {"gravnel", "--root", "-visual"}, Mode::Invalid},
        ModeCase{"RootWithoutHostWindowIsFullScreen", {"gravnel", "--root"}, Mode::Saver},
        ModeCase{"RootWithEmptyHostWindowIsFullScreen", {"gravnel", "-root"}, Mode::Saver, 0, ""},
        ModeCase{"RootHostWindowHex", {"gravnel", "--root"}, Mode::Hosted, 0x600008, "0x600008"},
        ModeCase{"RootHostWindowHexUpper", {"gravnel", "-root"}, Mode::Hosted, 0xABCDEF, "0XabCDef"},
        ModeCase{"RootHostWindowDecimal", {"gravnel", "--root"}, Mode::Hosted, 6291464, "6291464"},
        ModeCase{"RootHostWindowLargest", {"gravnel", "--root"}, Mode::Hosted, 0xFFFFFFFFu, "0xFFFFFFFF"},
        ModeCase{"RootHostWindowLeadingZeros", {"gravnel", "--root"}, Mode::Hosted, 0x1F, "0x0000001f"},
        ModeCase{"WindowId", {"gravnel", "--window-id", "0x600008"}, Mode::Preview, 0x600008},
        ModeCase{"WindowIdSingleDash", {"gravnel", "-window-id", "4660"}, Mode::Preview, 4660},
        ModeCase{"WindowIdWinsOverRoot", {"gravnel", "--root", "--window-id", "0x2a"}, Mode::Preview, 42, "0x99"},
        ModeCase{"WindowIdBeforeRoot", {"gravnel", "-window-id", "0x2a", "-root"}, Mode::Preview, 42},
        ModeCase{"WindowIdIgnoresAMalformedHostWindow", {"gravnel", "--window-id", "7"}, Mode::Preview, 7, "junk"},
        ModeCase{"LastWindowIdWins", {"gravnel", "--window-id", "7", "--window-id", "8"}, Mode::Preview, 8},
        // In error: one line on standard error, exit status 2, no display needed.
        ModeCase{"WindowIdMissing", {"gravnel", "--window-id"}, Mode::Invalid},
        ModeCase{"WindowIdMissingAfterRoot", {"gravnel", "--root", "-window-id"}, Mode::Invalid},
        ModeCase{"WindowIdZero", {"gravnel", "--window-id", "0"}, Mode::Invalid},
        ModeCase{"WindowIdHexZero", {"gravnel", "--window-id", "0x0"}, Mode::Invalid},
        ModeCase{"WindowIdNotANumber", {"gravnel", "--window-id", "abc"}, Mode::Invalid},
        ModeCase{"WindowIdTrailingJunk", {"gravnel", "--window-id", "0x12g"}, Mode::Invalid},
        ModeCase{"WindowIdDecimalTrailingJunk", {"gravnel", "--window-id", "12 "}, Mode::Invalid},
        ModeCase{"WindowIdBareHexPrefix", {"gravnel", "--window-id", "0x"}, Mode::Invalid},
        ModeCase{"WindowIdSigned", {"gravnel", "--window-id", "-5"}, Mode::Invalid},
        ModeCase{"WindowIdLeadingSpace", {"gravnel", "--window-id", " 5"}, Mode::Invalid},
        ModeCase{"WindowIdEmpty", {"gravnel", "--window-id", ""}, Mode::Invalid},
        ModeCase{"WindowIdBeyond32Bits", {"gravnel", "--window-id", "0x100000000"}, Mode::Invalid},
        ModeCase{"WindowIdDecimalBeyond32Bits", {"gravnel", "--window-id", "4294967296"}, Mode::Invalid},
        ModeCase{"WindowIdFarBeyond64Bits", {"gravnel", "--window-id", "0x1234567890abcdef1234567890"}, Mode::Invalid},
        ModeCase{"RootUnknownArgument", {"gravnel", "--root", "--frames"}, Mode::Invalid},
        ModeCase{"RootUnknownValue", {"gravnel", "--root", "rainbow"}, Mode::Invalid},
        ModeCase{"RootHostWindowNotANumber", {"gravnel", "--root"}, Mode::Invalid, 0, "window"},
        ModeCase{"RootHostWindowTrailingJunk", {"gravnel", "--root"}, Mode::Invalid, 0, "0x600008\n"},
        ModeCase{"RootHostWindowZero", {"gravnel", "--root"}, Mode::Invalid, 0, "0"},
        ModeCase{"RootHostWindowBeyond32Bits", {"gravnel", "--root"}, Mode::Invalid, 0, "99999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each entry is looked for as an exact piece of the text. The usage may be reworded and rearranged
// freely, but renaming an argument or a path means changing this list too.
TEST(AppHelp, UsageNamesEveryModeArgumentAndWhereSettingsLive) {
  const std::string usage = UsageText();
  for (const char* needle : {"/S", "/P", "/C", "--root", "-root", "--window-id", "-window-id", "--window", "--help",
                             "-h", "--version", "--display", "--fps", "--delay", "--install", "--visual", "--random",
                             "--no-random", "--maximize", "--zoom-level", "--fixed-time", "--file", "SIGUSR1",
                             "leave the file unchanged", "XSCREENSAVER_WINDOW", "$XDG_CONFIG_HOME/Gravnel.ini",
                             "~/.config/Gravnel.ini", "man 6 gravnel", "README"})
    EXPECT_NE(usage.find(needle), std::string::npos) << needle;
}

TEST(AppHelp, HelpAndVersionPrintToStandardOutputAndExitZero) {
  for (const char* arg : {"--help", "-h", "--version"}) {
    HeadlessApp<CSaverApp> t({"gravnel", arg});
    Outcome o = RunStart(t);
    EXPECT_EQ(o.exitCode, 0) << arg;
    EXPECT_TRUE(o.err.empty()) << arg;
    // The whole output is compared, so a greeting or an extra line feed would fail. The version
    // line is the program name, a space, the version and one line feed.
    EXPECT_EQ(o.out, std::string(arg) == "--version" ? std::string("gravnel ") + GRAVNEL_VERSION + "\n"
                                                     : std::string(UsageText()))
        << arg;
  }
  // This pins the number itself, since the comparison above would follow any value. A new version
  // has to be entered here as well.
  EXPECT_STREQ(GRAVNEL_VERSION, "0.9.0");
}

// These three add nothing to the base. The separate names only group the tests in the output and
// let a filter pick one group.
class AppPreviewWalk : public HermeticConfig {};
class AppLifecycle : public HermeticConfig {};
class AppSettingsFile : public HermeticConfig {};

TEST_F(AppSettingsFile, SaverAndPreviewReadTheSettingsFileOfTheConfigurationDirectory) {
  // The file list ends with a semicolon, and the count of 2 below shows that no empty third entry
  // comes from it. The named files need not exist, since only the settings are checked.
  m_dir.Write("config/Gravnel.ini", "[General]\r\nFilez=/nowhere/a.txt;/nowhere/b.txt;\r\n"
                                    "FixedTime=True\r\nFixedTimeCount=7\r\n");
  for (const char* mode : {"/S", "/P"}) {
    HeadlessApp<CSaverApp> t(std::string(mode) == "/S" ? std::vector<std::string>{"gravnel", "/S"}
                                                       : std::vector<std::string>{"gravnel", "/P", "0"});
    ASSERT_TRUE(t.app.InitApplication());
    ASSERT_TRUE(t.app.InitInstance()) << mode;
    // The checked cast gives null if the main window is of another type, and the assertion then
    // stops the test before the settings are read through it.
    auto* wnd = dynamic_cast<CMojieWnd*>(t.app.m_pMainWnd);
    ASSERT_NE(wnd, nullptr) << mode;
    EXPECT_TRUE(wnd->m_settings.fixedTime) << mode;
    EXPECT_EQ(wnd->m_settings.fixedTimeCount, 7) << mode;
    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_EQ(wnd->m_settings.files.GetSize(), 2) << mode;
    EXPECT_EQ(wnd->m_settings.files[0], "/nowhere/a.txt") << mode;
  }
}

TEST_F(AppPreviewWalk, ClosesEveryWindowWithExactlyThePreviewTitle) {
  // Previews started close together leave several alive: the newest closes them all.
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  HWND older = t.driver.AddForeignWindow("GravnelPreview");
  t.driver.AddForeignWindow("gravnelpreview");    // case differs
  t.driver.AddForeignWindow("GravnelPreview ");   // a trailing space differs
  HWND newer = t.driver.AddForeignWindow("GravnelPreview");
  t.driver.AddForeignWindow("Terminal");          // the top of the stacking order
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  // The walk goes from the top of the stacking order down, and newer was added after older, so it
  // comes first. Comparing the whole vector also shows that no near miss was closed and that
  // neither match was closed twice.
  EXPECT_EQ(t.driver.ForeignCloseRequests(), (std::vector<HWND>{newer, older}));
}

// A title that merely begins with the right text and an empty title are the two near misses here,
// so a prefix comparison in the walk would fail.
TEST_F(AppPreviewWalk, WalkEndsAtTheEndOfTheListWhenNoneMatches) {
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  t.driver.AddForeignWindow("GravnelPreviewer");
  t.driver.AddForeignWindow("");
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
}

TEST_F(AppPreviewWalk, WindowIdClosesAnEarlierPreviewAsSlashPDoes) {
  HeadlessApp<CSaverApp> t({"gravnel", "--root", "--window-id", "0x4242"});
  HWND older = t.driver.AddForeignWindow("GravnelPreview");
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  // The braces matter because HWND is an integer here: they make a list with this one handle,
  // while round brackets would make a vector of that many zeros.
  EXPECT_EQ(t.driver.ForeignCloseRequests(), std::vector<HWND>{older});
}

TEST_F(AppPreviewWalk, RootIntoTheHostWindowClosesNothing) {
  // The host runs one instance per monitor: none may close another.
  HeadlessApp<CSaverApp> t({"gravnel", "--root"});
  t.app.SetHostWindowText("0x4242");
  // A window the walk would match if it ran. Without it the empty list of close requests would
  // prove nothing.
  t.driver.AddForeignWindow("GravnelPreview");
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
  CString title;
  t.app.m_pMainWnd->GetWindowText(title);
  EXPECT_EQ(title, "") << "a later preview would close it by its title";
}

TEST_F(AppPreviewWalk, SaverModeClosesNothing) {
  HeadlessApp<CSaverApp> t({"gravnel", "/S"});
  t.driver.AddForeignWindow("GravnelPreview");
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
}

TEST_F(AppPreviewWalk, TheNewInstanceIsTitledAfterTheWalkSoItDoesNotCloseItself) {
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
  // A null class name makes the search go by title alone. Finding the app's own window shows that
  // it has the title once InitInstance returns, so the next preview can find it.
  EXPECT_EQ(FindWindowA(nullptr, "GravnelPreview"), t.app.m_pMainWnd->m_hWnd);
}

struct RoleCase {
  const char* name;
  std::vector<std::string> args;
  // Whether this start must take the preview role. A false value demands that no claim is made at
  // all.
  bool claims;
};
// googletest finds this by argument-dependent lookup and uses it for the parameter in its
// messages. Without it the struct would be printed as raw bytes, which include pointers.
void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }

class AppPreviewRole : public ::testing::TestWithParam<RoleCase> {
protected:
  CoreTempDir m_dir;
};

TEST_P(AppPreviewRole, APreviewTakesTheRoleBeforeItHasAWindowAndNoOtherModeDoes) {
  HeadlessApp<CSaverApp> t(GetParam().args);
  // Given to every row, so that the Root case runs as a real hosted instance and not as the
  // full-screen saver.
  t.app.SetHostWindowText("0x4242");
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  using Claims = std::vector<std::pair<CString, std::size_t>>;
  if (GetParam().claims) {
    // The vector holds one entry per claim, so a second claim fails as surely as none. The number
    // in the pair must be 0.
    EXPECT_EQ(t.driver.RoleClaims(), (Claims{{CString("GRAVNEL_PREVIEW"), 0u}})) << "claimed late, or not once";
    EXPECT_TRUE(t.driver.HoldsRole("GRAVNEL_PREVIEW"));
  } else {
    EXPECT_TRUE(t.driver.RoleClaims().empty()) << "one host instance per monitor: none may end another";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AppPreviewRole,
    ::testing::Values(RoleCase{"SlashP", {"gravnel", "/P", "0"}, true},
                      RoleCase{"WindowId", {"gravnel", "--window-id", "0x4242"}, true},
                      RoleCase{"Saver", {"gravnel", "/S"}, false},
                      RoleCase{"Root", {"gravnel", "--root"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppPreviewWalk, APreviewWhoseRoleIsTakenClosesBeforeItsNextTick) {
  // Taken while it runs, or at once after its claim, before it had a window to be found by.
  for (bool beforeItsWindow : {false, true}) {
    HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
    // This has to be arranged before InitInstance, because the claim is made in there. The claim
    // itself still succeeds and the role is lost straight after it, so InitInstance returns TRUE
    // and the loss shows only in Run.
    if (beforeItsWindow) t.driver.TakeRoleAtClaim("GRAVNEL_PREVIEW");
    ASSERT_TRUE(t.app.InitApplication());
    ASSERT_TRUE(t.app.InitInstance()) << beforeItsWindow;
    if (!beforeItsWindow) {
      // The control for this round: the preview runs for 250 ms with its role held and must still
      // have its window. Otherwise an early exit for some other reason would pass as a reaction to
      // the loss.
      t.AdvanceAndPump(250);
      ASSERT_EQ(t.driver.OwnWindows().size(), 1u) << "it closed with its role still held";
      t.driver.TakeRoleElsewhere("GRAVNEL_PREVIEW");
    }
    const std::int64_t taken = t.driver.NowMs();
    EXPECT_EQ(t.app.Run(), 0) << beforeItsWindow;
    EXPECT_TRUE(t.driver.OwnWindows().empty()) << beforeItsWindow;
    EXPECT_EQ(t.app.m_pMainWnd, nullptr) << beforeItsWindow;
    // Measured on the driver's clock from just before the loop. The limit is strict, so closing at
    // exactly 100 ms is already too late.
    EXPECT_LT(t.driver.NowMs() - taken, 100) << "it ticked on after losing the role; " << beforeItsWindow;
  }
}

// A refused claim differs from a role lost after the claim: InitInstance returns FALSE and no
// window is ever made. The status is still 0, because giving way to a newer preview is no failure,
// unlike a creation that fails, which ends with 1.
TEST_F(AppPreviewWalk, APreviewThatANewerOneBeatToTheRoleEndsWithoutAWindowAndClosesNothing) {
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  t.driver.AddForeignWindow("GravnelPreview");  // may be the newer one's
  t.driver.RefuseClaim("GRAVNEL_PREVIEW");
  ASSERT_TRUE(t.app.InitApplication());
  EXPECT_FALSE(t.app.InitInstance());
  EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
  EXPECT_EQ(t.app.ExitWithoutLoop(), 0);
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
}

TEST_F(AppPreviewWalk, TheWalkClosesNothingOnceANewerPreviewHasTakenTheRole) {
  // Taken between the claim and the walk: the window the walk finds may be the newer one's.
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  t.driver.AddForeignWindow("GravnelPreview");
  // The claim succeeds and is lost at once, so the preview still gets its window. The walk
  // therefore has to ask again whether the role is held before it closes anything, and can't rely
  // on the claim's result.
  t.driver.TakeRoleAtClaim("GRAVNEL_PREVIEW");
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  EXPECT_TRUE(t.driver.ForeignCloseRequests().empty());
  EXPECT_EQ(t.app.Run(), 0) << "it closes itself instead";
  EXPECT_TRUE(t.driver.OwnWindows().empty());
}

TEST_F(AppLifecycle, FailedCreationReturnsFalseLeavesNoWindowAndEndsWithStatusOne) {
  // Every timer refused: the creation fails, and the window object is deleted (the sanitizer
  // run reports it otherwise).
  for (const char* mode : {"/S", "/P"}) {
    HeadlessApp<CSaverApp> t(std::string(mode) == "/S" ? std::vector<std::string>{"gravnel", "/S"}
                                                       : std::vector<std::string>{"gravnel", "/P", "9"});
    // Set before InitInstance, since it is the window's creation that needs the timers.
    t.driver.RefuseAllTimers();
    ASSERT_TRUE(t.app.InitApplication());
    EXPECT_FALSE(t.app.InitInstance()) << mode;
    EXPECT_EQ(t.app.m_pMainWnd, nullptr);
    EXPECT_TRUE(t.driver.OwnWindows().empty());
    // A show that could not start is no success for the host that started it.
    EXPECT_EQ(t.app.RunApplication(), 1);
  }
}

TEST_F(AppLifecycle, SaverRunsUntilInputThenTheLoopEndsWithExitCodeZero) {
  HeadlessApp<CSaverApp> t({"gravnel", "/S"});
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  // Kept now because the main window pointer is null once the loop has ended, and the input needs
  // the handle before that.
  HWND h = t.app.m_pMainWnd->m_hWnd;
  t.driver.InjectAt(5000, test::Input(h, WM_KEYDOWN, 'Q', 1));
  EXPECT_EQ(t.app.Run(), 0);
  // The key arrives at 5000 ms, so an earlier time would mean that the saver ended without any
  // input.
  EXPECT_GE(t.driver.NowMs(), 5000);
  EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
}

TEST_F(AppLifecycle, ClosedPreviewEndsItsLoop) {
  // What the earlier instance sees when a newer one posts WM_CLOSE to it.
  HeadlessApp<CSaverApp> t({"gravnel", "/P", "0"});
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  t.driver.InjectAt(300, test::Input(t.app.m_pMainWnd->m_hWnd, WM_CLOSE));
  EXPECT_EQ(t.app.Run(), 0);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
}

TEST_F(AppLifecycle, RootDrawsIntoTheHostWindowAndEndsWhenItGoes) {
  HeadlessApp<CSaverApp> t({"gravnel", "--root"});
  HWND host = t.driver.AddForeignWindow("the host's window", 320, 240);
  // The handle goes over as decimal text, one of the two forms the host may use.
  t.app.SetHostWindowText(std::to_string(host).c_str());
  ASSERT_TRUE(t.app.InitApplication());
  ASSERT_TRUE(t.app.InitInstance());
  t.AdvanceAndPump(150);
  // Nothing of its own is visible, so what was presented went into the host's client area.
  ASSERT_FALSE(t.driver.Presented().empty()) << "the first tick drew nothing";
  const RECT drawn = t.driver.Presented().back();
  // The host is 320 by 240, so the last picture presented has to cover its whole client area from
  // the corner. A size taken from the screen or the hidden window would fail here.
  EXPECT_TRUE(drawn.left == 0 && drawn.top == 0 && drawn.right == 320 && drawn.bottom == 240);
  t.driver.DestroyForeignWindow(host);
  EXPECT_EQ(t.app.Run(), 0);
  EXPECT_TRUE(t.driver.OwnWindows().empty());
  // The host goes at 150 ms, and the loop has 22 * 100 = 2200 ms to notice, so it must have ended
  // by 2350 ms on the driver's clock.
  EXPECT_LE(t.driver.NowMs(), 150 + 22 * 100) << "it went on after the next drawing tick";
}

// Each block destroys its app before the next one is built, so the second start begins with a
// fresh driver.
TEST_F(AppLifecycle, TerminationEndsTheLoopInOrderWithExitCodeZeroAndLostDisplayWithOne) {
  {
    HeadlessApp<CSaverApp> t({"gravnel", "/S"});
    ASSERT_TRUE(t.app.InitApplication());
    ASSERT_TRUE(t.app.InitInstance());
    // The request is made before the loop starts, so Run has to honour one that is already waiting
    // and still destroy the window on its way out.
    t.driver.RequestTerminate();
    EXPECT_EQ(t.app.Run(), 0);
    EXPECT_TRUE(t.driver.OwnWindows().empty());
    EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  }
  {
    HeadlessApp<CSaverApp> t({"gravnel", "/S"});
    ASSERT_TRUE(t.app.InitApplication());
    ASSERT_TRUE(t.app.InitInstance());
    t.driver.LoseConnection();
    // A lost display ends with 1 where a requested end gives 0, so whoever started the saver can
    // tell the two apart. The main window pointer must be cleared in both cases.
    EXPECT_EQ(t.app.Run(), 1);
    EXPECT_EQ(t.app.m_pMainWnd, nullptr);
  }
}

}  // namespace
