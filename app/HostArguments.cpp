// The screen-saver hosts' arguments, the usage and the version.
#include "app/HostArguments.h"

#include <cstdint>
#include <cstring>

namespace {

// Turns a screen-saver host's argument line into one HostArguments value, returned by copy with no
// state kept between calls. The first argument decides whether the line is a host's at all; if it
// is, each later one must also be a known form, and the first bad one ends the reading with an
// Invalid result carrying its message. ReadWindowId checks both sources of a handle, the option's
// value and the host's text, so the two follow the same rules.
bool Is(const char* arg, const char* longForm, const char* shortForm) {
  return std::strcmp(arg, longForm) == 0 || std::strcmp(arg, shortForm) == 0;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Needs a character that IsHexDigit accepted. Digits sort below letters in ASCII, and setting bit
// 0x20 folds upper case to lower: 'B' (0x42) becomes 'b' (0x62), giving 1 + 10 = 11.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A value for a one-line message: control bytes as \xNN, and a long one cut short.
CString Quoted(const char* text) {
  CString q("\"");
  int n = 0;
  for (const char* p = text; *p; ++p, ++n) {
    // n counts bytes read, not characters written: a text of exactly 40 bytes is quoted whole, and
    // the dots appear only when a 41st exists.
    if (n == 40) {
      q += "...";
      break;
    }
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // bytes; as unsigned they are copied unchanged.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      CString hex;
      hex.Format("\\x%02X", c);
      q += hex;
    } else {
      q += *p;
    }
  }
  return q + "\"";
}

constexpr const char* kWindowIdForm = " is not a window id: 0x and hex digits, or decimal, not 0, at most 32 bits";

HostArguments Invalid(const CString& why) {
  HostArguments a;
  a.mode = HostMode::Invalid;
  a.error = why;
  return a;
}

}  // namespace

bool ReadWindowId(const char* text, HWND* window) {
  if (!text) return false;
  // text[1] is read only after a leading '0', so an empty text is never read past its terminator.
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* p = hex ? text + 2 : text;
  if (*p == '\0') return false;
  std::uint64_t value = 0;
  for (; *p; ++p) {
    if (hex ? !IsHexDigit(*p) : !(*p >= '0' && *p <= '9')) return false;
    // "0x1F" goes 0, 1, then 1 * 16 + 15 = 31. The value is limited, not the length, so leading
    // zeros are accepted.
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(hex ? HexValue(*p) : *p - '0');
    if (value > 0xFFFFFFFFu) return false;  // checked on every digit, so it cannot wrap
  }
  // *window is written only on success, so a failed call leaves the caller's handle as it was.
  if (value == 0) return false;
  // A handle is an integer on X11 and a pointer on Windows; the cast is the identity on the first.
  *window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  return true;
}

HostArguments ReadHostArguments(int argc, char** argv, const char* hostWindow) {
  if (argc < 2 || !argv || !argv[1]) return HostArguments{};
  const char* first = argv[1];
  if (Is(first, "--help", "-h")) return HostArguments{HostMode::Help, 0, false, CString()};
  if (std::strcmp(first, "--version") == 0) return HostArguments{HostMode::Version, 0, false, CString()};
  // Only the first argument is tested here: "/S --root" stays Ordinary, while "--root --help"
  // enters the loop and is Invalid.
  if (!Is(first, "--root", "-root") && !Is(first, "--window-id", "-window-id")) return HostArguments{};

  // The hosts put these in any order (the settings program appends --window-id to the programs
  // line), so every argument is one of them.
  bool windowId = false;
  HWND window = 0;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* arg = argv[i];
    if (Is(arg, "--root", "-root")) continue;
    if (!Is(arg, "--window-id", "-window-id")) return Invalid(CString("unknown argument ") + Quoted(arg));
    if (i + 1 >= argc || !argv[i + 1]) return Invalid(CString(arg) + " needs a window id");
    // Steps over the value so that the loop doesn't read it as an option. A repeated --window-id
    // replaces the earlier handle.
    ++i;
    if (!ReadWindowId(argv[i], &window))
      return Invalid(CString(arg) + " " + Quoted(argv[i]) + kWindowIdForm);
    windowId = true;
  }
  HostArguments a;
  a.mode = HostMode::Hosted;
  // With --window-id given, hostWindow isn't looked at, so a malformed one can't fail the line.
  // When it is null or empty without that option, host stays 0.
  if (windowId) {
    a.preview = true;
    a.host = window;
  } else if (hostWindow && *hostWindow) {
    if (!ReadWindowId(hostWindow, &a.host))
      return Invalid(CString("XSCREENSAVER_WINDOW ") + Quoted(hostWindow) + kWindowIdForm);
  }
  return a;
}

const char* UsageText() {
  // The adjacent literals join into one static string, which the caller must not free. Its wording
  // is separate from the parsing, so a changed option must be changed here too.
  return "Usage: gravnel [/S | /P HANDLE | /C | --root | --window-id ID | --help | --version]\n"
         "A slide show of Japanese text-art pictures, as a screen saver.\n"
         "\n"
         "  /S               run the show full screen; any key, button, wheel turn or mouse\n"
         "                   movement ends it. Several monitors: the picture on the primary one,\n"
         "                   the others black.\n"
         "  /P HANDLE        preview: draw into the window HANDLE (decimal) and close every\n"
         "                   earlier preview, so that one preview runs at a time.\n"
         "  /C               open the settings dialog; so does no argument, or any other.\n"
         "  --root, -root    as a screen-saver host's hack: draw into the window named by\n"
         "                   XSCREENSAVER_WINDOW until that window goes or SIGTERM comes;\n"
         "                   without the variable, as /S.\n"
         "  --window-id ID, -window-id ID\n"
         "                   preview for a host's settings program: draw into the window ID\n"
         "                   (0x and hex digits, or decimal) and close every earlier preview;\n"
         "                   it wins over --root.\n"
         "  -h, --help       print this text and exit.\n"
         "  --version        print the version and exit.\n"
         "\n"
         "\"/S\", \"/P\" and \"/C\" may be written in lower case. SIGTERM ends the show with status 0.\n"
         "With --root or --window-id every argument must be one of those two; anything else,\n"
         "or a window id that is not one, is reported on standard error with exit status 2.\n"
         "\n"
         "Environment:\n"
         "  XSCREENSAVER_WINDOW  the window a screen-saver host (XScreenSaver, xsecurelock)\n"
         "                       hands over, read with --root.\n"
         "\n"
         "Settings: $XDG_CONFIG_HOME/Gravnel.ini, else ~/.config/Gravnel.ini, written by the\n"
         "settings dialog (gravnel /C).\n"
         "More: man 6 gravnel, and the README.\n";
}
