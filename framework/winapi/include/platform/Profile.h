// The profile (INI) file functions where the platform has none, over the user's configuration
// directory, and what a batch of writes holds here.
#pragma once

#include <string>

#include "framework/core/Types.h"
#include "framework/winapi/core/AtomicFile.h"

// Copies the value of `key` in `section` of profile file `fileName` into `buffer`, or
// `defaultValue` (NULL: "", trailing blanks removed) when the file, the section or the key is
// missing. Lines end at CR LF, LF or a lone CR. Names match without letter case, the caller's
// trimmed like the file's; only the first section of a name counts. The value is trimmed of
// surrounding white space (space, 0x09 to 0x0D, 0x1A) and one pair of surrounding quotes. At
// most size - 1 bytes are copied and terminated; the result is the count copied. A name without
// a directory lives in the user's configuration directory ($XDG_CONFIG_HOME, else ~/.config).
// The listing forms of a NULL section or key are not part of this framework: they copy "" and
// give 0.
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

namespace fw {

// Where a profile file name leads: names holding a '/' as given, others in the configuration
// directory. Empty when there is no such place (no name, no home directory).
std::string ProfilePath(LPCSTR fileName);

// WritePrivateProfileStringA with the replacement's hooks, for tests of an interrupted write.
BOOL WriteProfileEntry(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName, const ReplaceHooks* hooks);

// What a ProfileWriteBatch holds here: the file's text as the writes so far leave it. While it
// lives, the profile functions find it by the file's path among the batches open in the process
// (ProfileCache) and change or read it instead of the file.
class ProfileBatchState {
public:
  explicit ProfileBatchState(LPCSTR fileName);
  ~ProfileBatchState();
  ProfileBatchState(const ProfileBatchState&) = delete;
  ProfileBatchState& operator=(const ProfileBatchState&) = delete;

  const std::string& Path() const { return m_path; }
  BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value);
  // The file's text as the writes so far leave it; null when it is missing or unreadable.
  const std::string* Text();
  BOOL Commit(const ReplaceHooks* hooks);
  void Discard();

private:
  friend class ProfileCache;
  void Load();
  std::string m_path;
  bool m_makeDirectory;
  ProfileBatchState* m_outer = nullptr;  // the batch opened before this one, in the cache's list
  bool m_loaded = false, m_exists = false, m_failed = false, m_dirty = false;
  int m_error = 0;  // errno of the failed read
  std::string m_text;
};

// The batches open in this process, innermost first: what the profile functions look a file up
// in, as the platform that has its own keeps its cached profile files. One per process, since the
// profile functions name a file and nothing else.
class ProfileCache {
public:
  static ProfileCache& OfProcess();
  // The innermost open batch for the file at `path`; null when there is none.
  ProfileBatchState* For(const std::string& path) const;
  void Open(ProfileBatchState* batch);
  // Batches end in the reverse order of their start (they are scope objects), but any may go.
  void Close(ProfileBatchState* batch);

private:
  ProfileBatchState* m_innermost = nullptr;
};

}  // namespace fw
