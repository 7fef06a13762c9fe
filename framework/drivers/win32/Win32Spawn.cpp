// Running a program and waiting for it, with each argument quoted for the C run-time's parser.
#include "framework/core/Spawn.h"

#include <cstdarg>
#include <string>
#include <string_view>

namespace {

// The C run-time reads a command line back into arguments by these rules: blanks split them
// unless quoted, a quote is escaped by a backslash, and backslashes count only before a quote.
// A double-byte character of the ANSI code page is copied whole: its trail byte may be 0x5C.
void AppendArgument(std::string& line, std::string_view argument) {
  if (!line.empty()) line += ' ';
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    line += argument;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
    if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < argument.size()) line += argument[++i];
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::intptr_t _spawnl(int mode, const char* cmdname, const char* arg0, ...) {
  if (mode != _P_WAIT || cmdname == nullptr || arg0 == nullptr) return -1;
  std::string line;
  AppendArgument(line, arg0);
  va_list args;
  va_start(args, arg0);
  while (const char* a = va_arg(args, const char*)) AppendArgument(line, a);
  va_end(args);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The exact program named (no search path), no handles of this process.
  if (!::CreateProcessA(cmdname, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  ::CloseHandle(process.hThread);
  DWORD code = 0;
  const bool ended = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  return ended ? static_cast<std::intptr_t>(code) : -1;
}
