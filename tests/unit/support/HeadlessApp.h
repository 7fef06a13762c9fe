// A test's application on the headless window system: the driver, an application object of the
// class under test with that driver installed and a command line, and helpers to run its loop.
// Reusable by every test that needs windows, timers or device contexts:
//
//   HeadlessApp<CSaverApp> t({"gravnel", "/S"});
//   ASSERT_TRUE(t.app.InitInstance());
//   t.driver.Inject({hwnd, WM_KEYDOWN, 'A', 1});
//   t.Pump();
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/drivers/headless/HeadlessWindowDriver.h"
#include "framework/wnd/WinApp.h"
#include "framework/wnd/WindowConstants.h"

namespace test {

template <class App = CWinApp>
class HeadlessApp {
public:
  explicit HeadlessApp(const std::vector<std::string>& args = {"gravnel"}) {
    app.SetPlatform(fw::Platform{&driver, nullptr});
    app.SetCommandLine(args);
  }
  ~HeadlessApp() { app.Ui().DestroyEveryWindow(); }

  // Does everything that is due now.
  fw::LoopState Pump() { return app.Ui().PumpPending(); }
  // Moves the clock by ms and does what became due, one timer period at a time so that every
  // tick of a periodic timer is delivered.
  fw::LoopState AdvanceAndPump(int ms, int step = 10) {
    fw::LoopState s = Pump();
    for (int done = 0; done < ms && s == fw::LoopState::Idle;) {
      int d = std::min(step, ms - done);
      driver.Advance(d);
      done += d;
      s = Pump();
    }
    return s;
  }

  fw::HeadlessWindowDriver driver;  // declared first: it outlives the application's windows
  App app;
};

// An input event from the window system for one window.
inline fw::WindowEvent Input(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return fw::WindowEvent{hwnd, message, wParam, lParam};
}

}  // namespace test
