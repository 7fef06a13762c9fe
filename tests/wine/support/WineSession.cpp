// Windows programs under Wine on a private X server.
#include "tests/wine/support/WineSession.h"

#include <iconv.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/support/WaitUntil.h"

namespace wine {

namespace {

// FilesDir and WindowsPath both build on this name, so that a file written through the one is
// found by a program given the other.
constexpr const char* kFilesFolder = "gravnel-check";

// getline cuts at \n only, so a line printed by a Windows program still ends in \r, which is
// dropped here along with the blanks. A line of blanks alone gives an empty string.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  std::size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

}  // namespace

// The order matters: the old Wine server must be gone before the registry file and the files of
// the last check are touched, and the new display comes last, so the tools run here get an empty
// DISPLAY.
WineSession::WineSession(int width, int height, Setup setup) : m_prefix(GRAVNEL_WINE_PREFIX), m_setup(std::move(setup)) {
  if (!std::filesystem::exists(m_prefix + "/.gravnel-prefix-ready"))
    throw std::runtime_error("no Wine prefix at " + m_prefix + " (scripts/wine-prefix makes it)");
  // A check that was stopped short may have left its Wine server, tied to a display now gone.
  e2e::RunTool({"wineserver", "-k"}, Environment(), 20000);
  // -k only tells the server to end; -w returns when it has. The server writes user.reg as it
  // goes, so SetDpi would otherwise read a file about to change.
  e2e::RunTool({"wineserver", "-w"}, Environment(), 20000);
  SetDpi(m_setup.dpi);
  // remove reports a missing file by its result, not by throwing, so a prefix without these files
  // is fine.
  std::filesystem::remove(SettingsFile());
  std::filesystem::remove(VirtualStoreFile());
  std::filesystem::remove_all(FilesDir());
  std::filesystem::create_directories(FilesDir());
  // The client connects to this server's display, so the server is made first; as members go in
  // reverse order of declaration, the client is also gone before it.
  m_server = std::make_unique<e2e::XvfbServer>(width, height);
  m_client = std::make_unique<e2e::XClient>(m_server->Display());
}

// The body runs before the members are destroyed, so the display and the home folder still exist
// while Wine shuts down.
WineSession::~WineSession() {
  // Every Windows process of the prefix, and its server, so that none outlives this display.
  e2e::RunTool({"wineserver", "-k"}, Environment(), 20000);
  e2e::RunTool({"wineserver", "-w"}, Environment(), 20000);
}

std::string WineSession::WindowsDir() const { return m_prefix + "/drive_c/windows"; }
std::string WineSession::VirtualStoreFile() const {
  // Wine names the user's profile folder after the Unix user, and its Windows directory
  // "windows", which the copy's folder repeats.
  const passwd* user = ::getpwuid(::getuid());
  const std::string name = user != nullptr ? user->pw_name : "unknown";
  return m_prefix + "/drive_c/users/" + name + "/AppData/Local/VirtualStore/windows/Gravnel.ini";
}

std::string WineSession::FilesDir() const { return m_prefix + "/drive_c/" + kFilesFolder; }
// Only the folder is put in front: "fish.txt" gives C:\gravnel-check\fish.txt.
std::string WineSession::WindowsPath(const std::string& name) {
  return std::string("C:\\") + kFilesFolder + "\\" + name;
}

void WineSession::SetDpi(int dpi) {
  // Wine reads the DPI from the user's desktop settings when its server starts. A check stopped
  // short may have left another value, so the file is looked at every time; changing it costs a
  // start of Wine, which most checks do not need.
  char wanted[40];
  // The spelling of user.reg, eight hex digits: 96 gives dword:00000060 and 120 gives
  // dword:00000078.
  std::snprintf(wanted, sizeof wanted, "\"LogPixels\"=dword:%08x", dpi);
  const std::string user = ReadFile(m_prefix + "/user.reg");
  // user.reg doubles the backslash in key names, hence four in the literal. The newline ties the
  // match to the start of a line, and the closing bracket keeps out the keys below Desktop.
  const std::size_t desktop = user.find("\n[Control Panel\\\\Desktop]");
  // For the last section of the file this is npos, which is greater than any position found, so
  // the test below still holds.
  const std::size_t end = desktop == std::string::npos ? desktop : user.find("\n[", desktop + 1);
  const std::size_t found = user.find("\"LogPixels\"=", desktop);
  const bool set = desktop != std::string::npos && found != std::string::npos && found < end;
  // A missing value counts as 96, Wine's default: a prefix without one returns here for 96 and
  // goes on for 120. A value that is there must match exactly.
  if (set ? user.compare(found, std::strlen(wanted), wanted) == 0 : dpi == 96) return;
  // reg takes the number in decimal, and /f overwrites an old value without asking, which would
  // otherwise wait for an answer.
  e2e::RunTool({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                std::to_string(dpi), "/f"},
               Environment(), kStartMs);
  e2e::RunTool({"wineserver", "-w"}, Environment(), 20000);
}

// DISPLAY is empty as long as m_server is not set. Turning off mscoree and mshtml keeps Wine from
// offering to install Mono and Gecko, a dialog nobody would answer.
std::vector<std::string> WineSession::Environment() const {
  const char* path = std::getenv("PATH");
  return {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
          "HOME=" + m_home.Path(),
          "DISPLAY=" + (m_server ? m_server->Display() : std::string()),
          "WINEPREFIX=" + m_prefix,
          "WINEDEBUG=-all",
          "WINEDLLOVERRIDES=mscoree,mshtml=",
          // Wine's ANSI code page follows the locale.
          "LANG=" + m_setup.locale,
          "LC_ALL=" + m_setup.locale};
}

e2e::ChildProcess WineSession::Start(const std::string& program, const std::vector<std::string>& args,
                                     const std::string& logName) {
  std::vector<std::string> argv = {"wine", program};
  argv.insert(argv.end(), args.begin(), args.end());
  return e2e::ChildProcess(argv, Environment(), LogPath(logName));
}

std::string WineSession::Log(const std::string& logName) const { return ReadFile(LogPath(logName)); }

// Each try reads the whole log again and counts from 0, so no state is carried from one try to the
// next.
std::optional<std::string> WineSession::WaitForLine(const std::string& logName, const std::string& prefix, int index,
                                                    int timeoutMs) const {
  std::optional<std::string> found;
  e2e::WaitUntil(
      timeoutMs,
      [&] {
        std::istringstream in(Log(logName));
        int seen = 0;
        for (std::string line; std::getline(in, line);) {
          if (in.eof()) break;  // a line still being written
          line = Trim(line);
          // seen goes up only for lines that match: with index 1 the first match compares 0 and
          // the second compares 1, which is returned.
          if (line.rfind(prefix, 0) == 0 && seen++ == index) return (found = line).has_value();
        }
        return false;
      },
      20);
  return found;
}

// The width keeps out smaller windows of the same process, so a caller can ask for the full-screen
// one by giving the screen's width.
std::optional<e2e::WindowInfo> WineSession::WaitForWindowOf(e2e::ChildProcess& process, int minWidth, int timeoutMs) {
  const long pid = process.Pid();
  return m_client->WaitForWindow(
      [&](const e2e::WindowInfo& w) { return w.pid == pid && w.mapped && w.width >= minWidth; }, timeoutMs);
}

// --sync waits until the focus has moved; without it the key could reach the window that had the
// focus before.
void WineSession::SendKeyTo(unsigned long window, const std::string& key) {
  const std::vector<std::string> env = {"DISPLAY=" + m_server->Display()};
  e2e::RunTool({"xdotool", "windowfocus", "--sync", std::to_string(window)}, env);
  e2e::RunTool({"xdotool", "key", key}, env);
}

void WineSession::Click(int x, int y) {
  e2e::RunTool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"},
               {"DISPLAY=" + m_server->Display()});
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before a program is started to read them.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {
// Converts the whole text in one call; a character that the target lacks, or a malformed one,
// throws instead of being replaced.
std::string Convert(const std::string& text, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv knows no CP932");
  // A half-width katakana grows from one byte to three.
  std::string out(text.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error(std::string("not ") + to + ": " + text);
  // outLeft is what was not used: a one-byte katakana gets a buffer of 7, leaves 4 and so gives 3
  // bytes.
  out.resize(out.size() - outLeft);
  return out;
}
}  // namespace

std::string ToCp932(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }
std::string FromCp932(const std::string& cp932) { return Convert(cp932, "UTF-8", "CP932"); }

// Section names are compared exactly, case included. A section that appears twice gives the pairs
// of both, and a repeated key is kept each time.
std::vector<std::pair<std::string, std::string>> ProfileSection(const std::string& text, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    const std::size_t eq = line.find('=');
    // Only the first = divides, so a value may contain more of them.
    if (inside && eq != std::string::npos) out.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return out;
}

std::vector<Pixels> ParsePixels(const std::string& output, const std::string& header) {
  std::vector<Pixels> out;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    // The space after the header keeps "text" from matching a line that starts with "text2".
    if (line.rfind(header + " ", 0) != 0) continue;
    Pixels p;
    std::istringstream figures(line.substr(header.size()));
    if (!(figures >> p.width >> p.height) || p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096)
      return {};
    for (int y = 0; y < p.height; ++y) {
      std::string row;
      // Rows come from the same stream as the headers, so the outer loop goes on after the block's
      // last row.
      if (!std::getline(in, row)) return {};
      row = Trim(row);
      if (row.size() != static_cast<std::size_t>(p.width) * 6) return {};
      for (int x = 0; x < p.width; ++x) {
        const std::string digits = row.substr(static_cast<std::size_t>(x) * 6, 6);
        // stoul alone would accept a sign, blanks or 0x and stop quietly at the first wrong
        // character, so the digits are checked first.
        if (digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) return {};
        p.rgb.push_back(static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

// `pixels` must hold width × height values, as the header promises that many. The casts keep the
// low byte: 0x00FF8000 is written as FF 80 00.
void WritePpm(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (std::uint32_t p : pixels) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
    out.write(rgb, 3);
  }
}

}  // namespace wine
