// The command line: the design's mode selection, then a screen-saver host's hack forms.
#include "app/CommandLine.h"

#include <cstdint>
#include <cstring>

#include "framework/core/CRuntime.h"

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A value for a one-line message: control bytes as \xNN, and a long one cut short.
CString Quoted(const char* text) {
  CString q("\"");
  int n = 0;
  for (const char* p = text; *p; ++p, ++n) {
    if (n == 40) {
      q += "...";
      break;
    }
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

CommandLine Only(StartMode mode) {
  CommandLine c;
  c.mode = mode;
  return c;
}

CommandLine Invalid(const CString& why) {
  CommandLine c = Only(StartMode::Invalid);
  c.error = why;
  return c;
}

// The hacks' options come with one dash or two ("-root", "--root"); the name without them, or
// nullptr for what is no option.
const char* OptionName(const char* arg) {
  if (arg[0] != '-') return nullptr;
  const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
  return *name ? name : nullptr;
}

bool Named(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

// Every option a hack's command line may hold; a first argument that is one of them makes it one.
constexpr const char* kOptions[] = {"root",    "window-id", "window",    "display",   "fps",  "delay",
                                    "install", "visual",    "random",    "no-random", "maximize",
                                    "zoom-level", "fixed-time", "file",  "help",      "h",    "version"};

bool IsOption(const char* name) {
  if (!name) return false;
  for (const char* known : kOptions)
    if (std::strcmp(name, known) == 0) return true;
  return false;
}

// Decimal digits alone, within [low, high].
bool ReadNumber(const char* text, std::uint64_t low, std::uint64_t high, std::uint64_t* out) {
  if (*text == '\0') return false;
  std::uint64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    if (value > high) return false;  // checked on every digit, so it cannot wrap
  }
  if (value < low) return false;
  *out = value;
  return true;
}

CommandLine ReadHackLine(int argc, char** argv, const char* hostWindow) {
  CommandLine c;
  bool root = false, windowId = false;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const char* arg = argv[i];
    const char* name = OptionName(arg);
    if (!IsOption(name)) return Invalid(CString("unknown argument ") + Quoted(arg));
    if (Named(name, "help") || Named(name, "h")) return Only(StartMode::Help);
    if (Named(name, "version")) return Only(StartMode::Version);
    if (Named(name, "root")) {
      root = true;
      continue;
    }
    if (Named(name, "window")) continue;  // the mode when neither of the others is given
    if (Named(name, "fps") || Named(name, "install")) continue;  // accepted, as every hack does
    if (Named(name, "random") || Named(name, "no-random")) {
      c.overrides.random = Named(name, "random") ? 1 : 0;
      continue;
    }
    if (Named(name, "maximize")) {
      c.overrides.maximize = TRUE;
      continue;
    }

    // The options with a value.
    if (i + 1 >= argc || !argv[i + 1]) return Invalid(CString(arg) + " needs a value");
    const char* value = argv[++i];
    std::uint64_t number = 0;
    if (Named(name, "window-id")) {
      if (!ReadWindowId(value, &c.host)) return Invalid(CString(arg) + " " + Quoted(value) + kWindowIdForm);
      windowId = true;
    } else if (Named(name, "display")) {
      if (*value == '\0') return Invalid(CString(arg) + " needs a display name, such as :0");
      c.display = value;
    } else if (Named(name, "visual")) {
      if (*value == '\0') return Invalid(CString(arg) + " needs a visual name");
    } else if (Named(name, "delay")) {
      if (!ReadNumber(value, 0, 0xFFFFFFFFu, &number))
        return Invalid(CString(arg) + " " + Quoted(value) + " is not a number of microseconds");
    } else if (Named(name, "zoom-level")) {
      if (!ReadNumber(value, 1, 999, &number))
        return Invalid(CString(arg) + " " + Quoted(value) + " is not a zoom: 1 to 999 (percent)");
      c.overrides.zoomLevel = static_cast<int>(number);
    } else if (Named(name, "fixed-time")) {
      if (!ReadNumber(value, 1, 9999, &number))
        return Invalid(CString(arg) + " " + Quoted(value) + " is not a time: 1 to 9999 (tenths of a second)");
      c.overrides.fixedTimeCount = static_cast<int>(number);
    } else {  // file
      if (*value == '\0') return Invalid(CString(arg) + " needs a picture file");
      c.overrides.files.Add(value);
    }
  }

  if (windowId) {
    c.mode = StartMode::Preview;
  } else if (root) {
    c.mode = StartMode::Saver;
    if (hostWindow && *hostWindow) {
      if (!ReadWindowId(hostWindow, &c.host))
        return Invalid(CString("XSCREENSAVER_WINDOW ") + Quoted(hostWindow) + kWindowIdForm);
      c.mode = StartMode::Hosted;
    }
  } else {
    c.mode = StartMode::Windowed;
  }
  return c;
}

}  // namespace

bool ReadWindowId(const char* text, HWND* window) {
  if (!text) return false;
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* p = hex ? text + 2 : text;
  if (*p == '\0') return false;
  std::uint64_t value = 0;
  for (; *p; ++p) {
    if (hex ? !IsHexDigit(*p) : !(*p >= '0' && *p <= '9')) return false;
    value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(hex ? HexValue(*p) : *p - '0');
    if (value > 0xFFFFFFFFu) return false;  // checked on every digit, so it cannot wrap
  }
  if (value == 0) return false;
  // A handle is an integer on X11 and a pointer on Windows; the cast is the identity on the first.
  *window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  return true;
}

CommandLine ReadCommandLine(int argc, char** argv, const char* hostWindow) {
  CommandLine c;
  if (!argv) return c;
  CString mode = argc >= 2 && argv[1] ? CString(argv[1]) : CString("/C");
  mode.MakeUpper();
  if (mode == "/S") {
    c.mode = StartMode::Saver;
  } else if (mode == "/P" && argc == 3 && argv[2]) {
    c.mode = StartMode::Preview;
    // The host handle is a 32-bit value on the command line; a handle is a pointer on Windows.
    const auto value = static_cast<std::uint32_t>(crt::strtol(argv[2], nullptr, 10));
    c.host = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
  } else if (argc >= 2 && argv[1] && IsOption(OptionName(argv[1]))) {
    c = ReadHackLine(argc, argv, hostWindow);
  }
  return c;
}
