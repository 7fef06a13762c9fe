// The platform's profile (INI) file functions, which the system uses for its settings file.
#pragma once

#include <string>

#include "framework/core/AtomicFile.h"
#include "framework/core/Types.h"

// Copies the value of `key` in `section` of profile file `fileName` into `buffer`, or
// `defaultValue` (NULL: "", trailing blanks removed) when the file, the section or the key is
// missing. Names match without letter case; the value is trimmed of surrounding blanks and one
// pair of surrounding quotes. At most size - 1 bytes are copied and terminated; the result is the
// count copied. A name without a directory lives in the user's configuration directory
// ($XDG_CONFIG_HOME, else ~/.config). The listing forms of a NULL section or key are not part of
// this framework: they copy "" and give 0.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// Stores "key=value" in `section`, changing that key's line alone and keeping every other byte;
// creates the file, the section or the key as needed (and the configuration directory, mode
// 0700). A NULL value removes the key, a NULL key the section. The file is replaced atomically
// (see fw::ReplaceFileContents), not written in place. FALSE when the file cannot be read or
// written, and when the section, key or value holds a CR or LF (it would split its line); the
// file is then left as it was.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

namespace fw {

// Where a profile file name leads: names holding a '/' as given, others in the configuration
// directory. Empty when there is no such place (no name, no home directory).
std::string ProfilePath(LPCSTR fileName);

// WritePrivateProfileStringA with the replacement's hooks, for tests of an interrupted write.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName, const ReplaceHooks* hooks);

}  // namespace fw
