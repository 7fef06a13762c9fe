// The application's own rules on the headless window system: the command line it gives the
// run-time's variables while it lives and takes back when it goes, and the exit code of a start
// that ends with or without its loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/wnd/WinApp.h"
#include "tests/unit/support/HeadlessApp.h"

namespace {

using test::HeadlessApp;

std::vector<std::string> RuntimeArguments() {
  std::vector<std::string> args;
  for (int i = 0; i < __argc; ++i) args.emplace_back(__argv[i]);
  return args;
}

void ExpectNoRuntimeArguments(const char* when) {
  EXPECT_EQ(__argc, 0) << when;
  ASSERT_NE(__argv, nullptr) << when;
  EXPECT_EQ(__argv[0], nullptr) << when;
}

TEST(WinAppCommandLine, TheApplicationsCommandLineIsTheRuntimesWhileItLivesAndNoneAfter) {
  ExpectNoRuntimeArguments("before any application");
  const std::vector<std::vector<std::string>> lines = {
      {"gravnel", "/P", "1234"},
      {},
      {"gravnel", "", "/C:0x10"},  // an empty argument is kept
  };
  for (const auto& line : lines) {
    {
      CWinApp app;
      ExpectNoRuntimeArguments("a new application");
      app.SetCommandLine(line);
      EXPECT_EQ(RuntimeArguments(), line);
      EXPECT_EQ(__argv[__argc], nullptr);
      app.SetCommandLine({"again"});
      EXPECT_EQ(RuntimeArguments(), std::vector<std::string>{"again"});
    }
    ExpectNoRuntimeArguments("after the application");
  }
}

TEST(WinAppCommandLine, ArgumentVectorIsReadUpToItsCountOrItsFirstNull) {
  struct Case {
    std::vector<const char*> argv;
    int argc;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{"gravnel", "/S", nullptr}, 2, {"gravnel", "/S"}},
      {{"gravnel", "/S", "extra", nullptr}, 2, {"gravnel", "/S"}},
      {{"gravnel", nullptr, "hidden"}, 3, {"gravnel"}},
      {{nullptr}, 0, {}},
  };
  for (const Case& c : cases) {
    CWinApp app;
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    app.SetCommandLine(c.argc, argv.data());
    EXPECT_EQ(RuntimeArguments(), c.want) << c.argc;
    // Copied: the caller's strings may go.
    if (__argc > 0) {
      EXPECT_NE(static_cast<const void*>(__argv[0]), static_cast<const void*>(argv[0]));
    }
  }
  {
    CWinApp app;
    app.SetCommandLine(3, nullptr);
    EXPECT_TRUE(RuntimeArguments().empty());
  }
}

// InitInstance asks for a quit or not, and says whether the loop runs.
class StartApp : public CWinApp {
public:
  BOOL InitInstance() override {
    if (quitCode >= 0) AfxPostQuitMessage(quitCode);
    return runLoop ? TRUE : FALSE;
  }
  int quitCode = -1;
  bool runLoop = false;
};

TEST(WinAppExit, AStartEndsWithTheCodeItsQuitAskedFor) {
  struct Case {
    const char* name;
    int quitCode;  // -1: none asked
    bool runLoop;
    int want;
  };
  const Case cases[] = {
      {"refused start, no quit", -1, false, 0},
      {"refused start, quit 3", 3, false, 3},
      {"loop, quit 5", 5, true, 5},
      {"loop, quit 0", 0, true, 0},
  };
  for (const Case& c : cases) {
    HeadlessApp<StartApp> t;
    t.app.quitCode = c.quitCode;
    t.app.runLoop = c.runLoop;
    EXPECT_EQ(t.app.RunApplication(), c.want) << c.name;
  }
}

}  // namespace
