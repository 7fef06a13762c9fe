// One end-to-end run of the real program: a private Xvfb, a private HOME and configuration
// directory, the test's own X connection, and the program started on that display.
//
//   e2e::SaverSession s;                       // Xvfb 640x480, empty HOME
//   auto saver = s.Start({"/S"});              // gravnel /S on it
//   auto w = s.WaitForMappedWindowOf(saver);   // its full-screen window
//   s.Xdotool({"key", "a"});                   // input as a user gives it
//   EXPECT_TRUE(saver.WaitExit(2000));
//
// The binary is the one the build made (GRAVNEL_BINARY at compile time, or the environment
// variable of that name when set).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/FileOpens.h"
#include "tests/e2e/support/TempDir.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/XvfbServer.h"

namespace e2e {

// Generous limits for what the show does within a few ticks, and for an exit, on a loaded
// machine under the sanitizers.
inline constexpr int kShowMs = 10000;
inline constexpr int kExitMs = 20000;
// The red show's pixels as the server holds them (its file says BackColor=0000FF, as 0x00BBGGRR).
inline constexpr std::uint32_t kRedShowPixel = 0xFF0000;

class SaverSession {
public:
  explicit SaverSession(int width = 640, int height = 480, const std::vector<std::string>& serverArgs = {});

  XvfbServer& Server() { return m_server; }
  XClient& Client() { return m_client; }
  const TempDir& Home() const { return m_home; }
  // HOME, XDG_CONFIG_HOME (inside HOME) and DISPLAY of this session, and a plain PATH.
  std::vector<std::string> Environment() const;
  std::string ConfigDir() const { return m_home.Path() + "/.config"; }
  // A file in HOME with exactly these bytes; its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) const;
  // The settings file (Gravnel.ini in the configuration directory), e.g.
  // "[General]\r\nFilez=/path/a.txt;\r\n".
  void WriteSettings(const std::string& bytes) const;
  // Settings whose one file holds no picture: the show draws nothing and reads that file again
  // on every tick (count them with FileOpens). The file's path.
  std::string WriteShowWithoutPictures() const;
  // Settings whose one file holds a red picture drawn again on every tick (Time=0), so the file's
  // opens count the ticks. The file's path.
  std::string WriteRedShow() const;
  // What the program started by Start printed, for a test's failure message.
  std::string ProgramLog() const;

  // The program with these arguments (after its name) and these variables beside the session's
  // ("XSCREENSAVER_WINDOW=0x..."); its output goes to a log in HOME.
  ChildProcess Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                     const StandardDescriptors& stdio = {});
  // xdotool on this display; its exit code.
  int Xdotool(const std::vector<std::string>& args);

  std::optional<WindowInfo> WaitForMappedWindowOf(const ChildProcess& p, int timeoutMs = 5000);
  std::optional<WindowInfo> WaitForWindowTitled(const ChildProcess& p, const std::string& title, int timeoutMs = 5000);

  static std::string Binary();

private:
  std::string LogPath() const { return m_home.Path() + "/gravnel.log"; }

  TempDir m_home;
  XvfbServer m_server;
  XClient m_client;
};

}  // namespace e2e
