// One end-to-end run of the real program on a private X server.
#include "tests/e2e/support/SaverSession.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace e2e {

// The order of the members in the class matters: the server must be up before m_client can connect
// to the display it picked, and destruction in reverse closes the connection before the server
// ends.
SaverSession::SaverSession(int width, int height, const std::vector<std::string>& serverArgs)
    : m_server(width, height, serverArgs), m_client(m_server.Display()) {
  // Made up front because WriteSettings opens a file in it, and an ofstream creates no
  // directories.
  m_home.Sub(".config");
}

std::string SaverSession::WriteFile(const std::string& name, const std::string& bytes) const {
  std::string path = m_home.Path() + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

void SaverSession::WriteSettings(const std::string& bytes) const {
  std::ofstream out(ConfigDir() + "/Gravnel.ini", std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write the settings file");
}

std::string SaverSession::WriteShowWithoutPictures() const {
  const std::string file = WriteFile("no-pictures.txt", "no picture here\r\n");
  WriteSettings("[General]\r\nFilez=" + file + ";\r\n");
  return file;
}

std::string SaverSession::WriteRedShow() const {
  // BackColor is read as blue 00, green 00, red FF, so a captured pixel compares equal to
  // kRedShowPixel, 0xFF0000.
  const std::string file = WriteFile("red.txt", "Time=0\r\nBackColor=0000FF\r\n[MojieName=red]\r\n#\r\n[END]\r\n");
  WriteSettings("[General]\r\nFilez=" + file + ";\r\n");
  return file;
}

std::string SaverSession::ProgramLog() const {
  std::ifstream in(LogPath(), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A log that could not be opened reads as empty too, and gives the same message as a silent
  // program.
  return text.empty() ? std::string("the program printed nothing") : "the program printed:\n" + text;
}

std::string SaverSession::Binary() {
  // The environment variable wins over the compiled-in path; set but empty, it counts as unset.
  if (const char* env = std::getenv("GRAVNEL_BINARY"); env && *env) return env;
#ifdef GRAVNEL_BINARY
  return GRAVNEL_BINARY;
#else
  return "gravnel";
#endif
}

std::vector<std::string> SaverSession::Environment() const {
  // Built from nothing rather than copied from the test's environment, so a variable of the
  // developer's session reaches the program only if it is named here or passed to Start.
  std::vector<std::string> env{"DISPLAY=" + m_server.Display(), "HOME=" + m_home.Path(),
                               "XDG_CONFIG_HOME=" + ConfigDir(), "PATH=/usr/local/bin:/usr/bin:/bin",
                               // GTK's own settings (the file chooser's) stay in memory: a test
                               // machine has no session bus to store them through.
                               "GSETTINGS_BACKEND=memory"};
  // A sanitizer build of the program reads its options (and the suppressions of the libraries'
  // own leaks) from the test run.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}

ChildProcess SaverSession::Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                                 const StandardDescriptors& stdio) {
  std::vector<std::string> argv{Binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = Environment();
  // Appended, not merged: a name that Environment() already sets would then stand in the list
  // twice.
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // Each Start names the same log path, the one ProgramLog() reads.
  return ChildProcess(argv, env, LogPath(), stdio);
}

int SaverSession::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // RunTool's default limit of 10 s applies; an xdotool that hangs or is killed gives -1.
  return RunTool(argv, Environment());
}

std::optional<WindowInfo> SaverSession::WaitForMappedWindowOf(const ChildProcess& p, int timeoutMs) {
  // Matching relies on _NET_WM_PID: a window that does not set it has pid 0 and is not found, nor
  // is one made by a child process of p.
  long pid = p.Pid();
  return m_client.WaitForWindow([pid](const WindowInfo& w) { return w.pid == pid && w.mapped; }, timeoutMs);
}

std::optional<WindowInfo> SaverSession::WaitForWindowTitled(const ChildProcess& p, const std::string& title,
                                                            int timeoutMs) {
  long pid = p.Pid();
  // Unlike WaitForMappedWindowOf this does not ask for `mapped`, so the window returned may not be
  // viewable yet.
  return m_client.WaitForWindow([&](const WindowInfo& w) { return w.pid == pid && w.title == title; }, timeoutMs);
}

}  // namespace e2e
