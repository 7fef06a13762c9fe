// One Windows check: a private Xvfb, the prefix the checks share (made once by scripts/wine-prefix),
// Windows programs started under wine there, and the Windows directory and a folder of the check's
// own files in the prefix's drive C:. When it goes, it ends every Wine process of the prefix, so
// the next check starts on a fresh Wine server and its own display.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/TempDir.h"
#include "tests/e2e/support/XClient.h"
#include "tests/e2e/support/XvfbServer.h"

namespace wine {

// A generous limit for what Wine does at a start (its server, its desktop process, a program).
constexpr int kStartMs = 60000;

// What a check changes of the Windows it runs on.
struct Setup {
  // The locale Wine takes the ANSI code page from: ja_JP.UTF-8 gives 932, as the system's texts
  // are written.
  std::string locale = "ja_JP.UTF-8";
  // The display's DPI (the prefix's LogPixels); the session leaves it at this until the next one.
  int dpi = 96;
};

class WineSession {
public:
  // Throws when the prefix has not been made.
  WineSession(int width = 640, int height = 480, Setup setup = {});
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  e2e::XvfbServer& Server() { return *m_server; }
  e2e::XClient& Client() { return *m_client; }

  // C:\windows in the prefix, where the profile functions keep Gravnel.ini.
  std::string WindowsDir() const;
  std::string SettingsFile() const { return WindowsDir() + "/Gravnel.ini"; }
  // The user's copy of it, where the platform's file virtualisation would keep it.
  std::string VirtualStoreFile() const;
  // A folder of this check's files, emptied when the session starts: its Linux path, and the
  // Windows path of a file in it.
  std::string FilesDir() const;
  static std::string WindowsPath(const std::string& name);

  // `program` (a Windows executable's Linux path) under wine; its output goes to the log `logName`.
  e2e::ChildProcess Start(const std::string& program, const std::vector<std::string>& args, const std::string& logName);
  std::string Log(const std::string& logName) const;
  // Waits until the log has a line starting with `prefix` (the n-th such line, from 0); its text.
  std::optional<std::string> WaitForLine(const std::string& logName, const std::string& prefix, int index = 0,
                                         int timeoutMs = kStartMs) const;
  // The mapped top-level window of a process, waiting for it.
  std::optional<e2e::WindowInfo> WaitForWindowOf(e2e::ChildProcess& process, int minWidth, int timeoutMs = kStartMs);
  // Sends a key (an xdotool key name) to what has the focus, after giving the focus to `window`
  // without any pointer event.
  void SendKeyTo(unsigned long window, const std::string& key);
  void Click(int x, int y);

private:
  std::vector<std::string> Environment() const;
  std::string LogPath(const std::string& logName) const { return m_home.Path() + "/" + logName + ".log"; }

  void SetDpi(int dpi);

  std::string m_prefix;
  Setup m_setup;
  e2e::TempDir m_home;
  std::unique_ptr<e2e::XvfbServer> m_server;
  std::unique_ptr<e2e::XClient> m_client;
};

// Code page 932 text in UTF-8.
std::string FromCp932(const std::string& cp932);

// The file as it is on disk, empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// UTF-8 text in code page 932, as picture files and the Windows programs' arguments are.
std::string ToCp932(const std::string& utf8);

// The keys and values of one section of a profile file, in file order.
std::vector<std::pair<std::string, std::string>> ProfileSection(const std::string& text, const std::string& section);

// Pixels as a Windows program of the checks printed them: a line "<header> <width> <height>",
// then a row of six hex digits (RRGGBB) per pixel for each line of pixels.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB, row by row
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};
// Every such block in the output, in order; empty when one does not parse.
std::vector<Pixels> ParsePixels(const std::string& output, const std::string& header);

// Writes the pixels (0x00RRGGBB) as a binary PPM, for looking at a capture after the check.
void WritePpm(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height);

}  // namespace wine
