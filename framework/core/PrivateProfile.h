// The platform's profile (INI) file functions, which the system uses for its settings file.
#pragma once

#include <string>

#include "framework/core/AtomicFile.h"
#include "framework/core/CString.h"
#include "framework/core/ProfileName.h"
#include "framework/core/Types.h"

// On Windows the profile functions are the platform's own, with its rules; these are the other
// platforms'.
#ifndef _WIN32
// Copies the value of `key` in `section` of profile file `fileName` into `buffer`, or
// `defaultValue` (NULL: "", trailing blanks removed) when the file, the section or the key is
// missing. Lines end at CR LF, LF or a lone CR. Names match without letter case, the caller's
// trimmed like the file's; only the first section of a name counts. The value is trimmed of
// surrounding white space (space, 0x09 to 0x0D, 0x1A) and one pair of surrounding quotes. At most size - 1 bytes are copied and terminated; the result is the
// count copied. A name without a directory lives in the user's configuration directory
// ($XDG_CONFIG_HOME, else ~/.config). The listing forms of a NULL section or key are not part of
// this framework: they copy "" and give 0.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// Stores "key=value" in `section`, changing that key's line alone and keeping every other byte;
// creates the file, the section or the key as needed (and the configuration directory, mode
// 0700). A NULL value removes the key, a NULL key the section; names are trimmed and the first
// section of the name is the one changed. The file is replaced atomically (see
// fw::ReplaceFileContents), not written in place, or changed in memory while a
// fw::ProfileWriteBatch for it is open. FALSE when the file cannot be read or written, and when
// the section, key or value holds a CR or LF (it would split its line, EINVAL); the file is then
// left as it was and errno says why. All three NULL commits the open batch of `fileName`, as it
// flushes the platform's cached file; without one it does nothing.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
#endif  // _WIN32

namespace fw {

// For telling the user that a profile file could not be written, on every platform alike.
// Where the profile functions keep `fileName` (on Windows: the file the last write went to), as
// the system's text.
CString ProfileLocation(LPCSTR fileName);
// The system's words for why the profile call that has just failed (a write, or a batch's
// Commit) did, as a phrase without a closing full stop: errno's text here, the last-error message
// on Windows. Ask before anything else runs, as the reason is the one the system holds then.
CString ProfileErrorText();

#ifdef _WIN32
// The platform's profile functions for a name without a directory, with the rule its file
// virtualisation applies to a program that may not write the Windows directory: the copy in
// %LOCALAPPDATA%\VirtualStore\Windows is read first when it exists and written once it does;
// a write that the Windows directory refuses makes that copy (from the Windows directory's file,
// when there is one) and goes there. Names with a directory are the platform's alone. The last
// error is the one of the last write tried.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               ProfileName fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, ProfileName fileName);
#else

// Where a profile file name leads: names holding a '/' as given, others in the configuration
// directory. Empty when there is no such place (no name, no home directory).
std::string ProfilePath(LPCSTR fileName);

// WritePrivateProfileStringA with the replacement's hooks, for tests of an interrupted write.
BOOL WriteProfileEntry(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName, const ReplaceHooks* hooks);
#endif  // _WIN32

// Several writes to one profile file in one replacement. While the batch lives, the profile
// functions change and read a copy of `fileName` held in memory; Commit (or the flush call, or
// the end of the scope) replaces the file once with the bytes the writes one by one would have
// left. A crash before that leaves the file as it was before the first write.
// On Windows the platform writes each key itself; the batch passes the writes through and its
// Commit is the platform's flush of its cached file (the hooks are not used there).
class ProfileWriteBatch {
public:
  explicit ProfileWriteBatch(LPCSTR fileName);
  ~ProfileWriteBatch();
  ProfileWriteBatch(const ProfileWriteBatch&) = delete;
  ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

  // FALSE when the file could not be read or replaced (ProfileErrorText says why); nothing
  // pending gives TRUE.
  BOOL Commit(const ReplaceHooks* hooks = nullptr);
  // Forgets the writes not committed yet, so that the end of the scope writes nothing. On Windows
  // the writes have reached the platform already, and this does nothing.
  void Discard();

#ifdef _WIN32
private:
  std::string m_fileName;
#else
  // The open batch for the file at `path`, innermost first; null when there is none.
  static ProfileWriteBatch* For(const std::string& path);
  BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value);
  // The file's text as the writes so far leave it; null when it is missing or unreadable.
  const std::string* Text();

private:
  void Load();
  std::string m_path;
  bool m_makeDirectory;
  ProfileWriteBatch* m_outer;
  bool m_loaded = false, m_exists = false, m_failed = false, m_dirty = false;
  int m_error = 0;  // errno of the failed read
  std::string m_text;
#endif  // _WIN32
};

}  // namespace fw
