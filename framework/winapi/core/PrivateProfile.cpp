// Profile file reading and writing over the user's configuration directory.
#include "framework/core/PrivateProfile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "framework/core/CStdioFile.h"
#include "framework/winapi/core/Cp932Utf8.h"
#include "framework/winapi/core/ProfileText.h"
#include "framework/core/Utf8.h"

namespace fw {
namespace {

std::string ConfigDirectory() {
  // The XDG rule: a relative or empty XDG_CONFIG_HOME is ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  std::string dir;
  if (home != nullptr && home[0] != '\0') {
    dir = home;
  } else {
    std::vector<char> scratch(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      dir = found->pw_dir;
    }
  }
  if (dir.empty()) return {};
  return dir + "/.config";
}

// mkdir -p for the configuration directory; the user's settings are private to them. False, with
// errno from the mkdir that failed, when the directory is not there afterwards.
bool MakeDirectories(const std::string& dir) {
  int error = 0;
  for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos == dir.size() || dir[pos] == '/') {
      std::string part = dir.substr(0, pos);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) error = errno;
    }
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  errno = error != 0 ? error : ENOTDIR;
  return false;
}

enum class ReadResult { Ok, Missing, Failed };

// Failed leaves errno saying why.
ReadResult ReadWholeFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno != 0 ? errno : EINVAL;
    ::close(fd);
    errno = error;
    return ReadResult::Failed;
  }
  out.clear();
  char block[65536];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Each name and value is one line of the file. A line end inside one (this platform's file names
// may hold one) would split it: the rest would be lost, or read as a key of its own. Names are
// trimmed first, as the edit trims them.
bool ValidEdit(LPCSTR section, LPCSTR key, LPCSTR value) {
  const bool valid = !HasLineEnd(profile::TrimSpace(section)) &&
                     (key == nullptr || !HasLineEnd(profile::TrimSpace(key))) &&
                     (value == nullptr || !HasLineEnd(value));
  if (!valid) errno = EINVAL;
  return valid;
}

// A FALSE result with errno set to `error`.
BOOL Fail(int error) {
  errno = error;
  return FALSE;
}

// File names and the C library's messages are UTF-8 here (the messages in the user's language),
// the system's text is code page 932.
CString SystemText(const std::string& text) {
  if (!IsMultibyteUtf8(text)) return CString(text.c_str());
  return Utf8ToCp932(text.c_str());
}

DWORD CopyOut(std::string_view text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

}  // namespace

std::string ProfilePath(LPCSTR fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return {};
  if (std::strchr(fileName, '/') != nullptr) return fileName;
  std::string dir = ConfigDirectory();
  if (dir.empty()) return {};
  return dir + "/" + fileName;
}

BOOL WriteProfileEntry(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName, const ReplaceHooks* hooks) {
  std::string path = ProfilePath(fileName);
  if (section == nullptr && key == nullptr && value == nullptr) {  // the flush of a cached file
    ProfileBatchState* batch = path.empty() ? nullptr : ProfileCache::OfProcess().For(path);
    return batch == nullptr ? TRUE : batch->Commit(hooks);
  }
  if (section == nullptr) return Fail(EINVAL);
  if (path.empty()) return Fail(fileName == nullptr || fileName[0] == '\0' ? EINVAL : ENOENT);  // no home
  if (ProfileBatchState* batch = ProfileCache::OfProcess().For(path)) return batch->Write(section, key, value);
  if (!ValidEdit(section, key, value)) return FALSE;
  std::string text;
  ReadResult read = ReadWholeFile(path, text);
  // A file that exists but cannot be read is never overwritten: its content would be lost.
  if (read == ReadResult::Failed) return FALSE;
  if (read == ReadResult::Missing && (key == nullptr || value == nullptr)) return TRUE;  // nothing to remove
  std::string edited = profile::EditText(text, section, key, value);
  if (read == ReadResult::Ok && edited == text) return TRUE;
  if (std::strchr(fileName, '/') == nullptr && !MakeDirectories(path.substr(0, path.rfind('/')))) return FALSE;
  return ReplaceFileContents(path, edited, hooks) ? TRUE : FALSE;
}

ProfileCache& ProfileCache::OfProcess() {
  static ProfileCache cache;
  return cache;
}

ProfileBatchState* ProfileCache::For(const std::string& path) const {
  for (ProfileBatchState* b = m_innermost; b != nullptr; b = b->m_outer) {
    if (b->m_path == path) return b;
  }
  return nullptr;
}

void ProfileCache::Open(ProfileBatchState* batch) {
  batch->m_outer = m_innermost;
  m_innermost = batch;
}

void ProfileCache::Close(ProfileBatchState* batch) {
  for (ProfileBatchState** link = &m_innermost; *link != nullptr; link = &(*link)->m_outer) {
    if (*link == batch) {
      *link = batch->m_outer;
      break;
    }
  }
}

ProfileBatchState::ProfileBatchState(LPCSTR fileName)
    : m_path(ProfilePath(fileName)), m_makeDirectory(fileName != nullptr && std::strchr(fileName, '/') == nullptr) {
  ProfileCache::OfProcess().Open(this);
}

ProfileBatchState::~ProfileBatchState() { ProfileCache::OfProcess().Close(this); }

ProfileWriteBatch::ProfileWriteBatch(LPCSTR fileName) : m_state(fileName) {}

ProfileWriteBatch::~ProfileWriteBatch() { Commit(); }

BOOL ProfileWriteBatch::Commit(const ReplaceHooks* hooks) { return m_state.Commit(hooks); }

void ProfileWriteBatch::Discard() { m_state.Discard(); }

void ProfileBatchState::Load() {
  if (m_loaded) return;
  m_loaded = true;
  ReadResult read = m_path.empty() ? ReadResult::Failed : ReadWholeFile(m_path, m_text);
  m_failed = read == ReadResult::Failed;
  m_error = m_path.empty() ? ENOENT : m_failed ? errno : 0;
  m_exists = read == ReadResult::Ok;
  if (!m_exists) m_text.clear();
}

const std::string* ProfileBatchState::Text() {
  Load();
  return m_exists ? &m_text : nullptr;
}

BOOL ProfileBatchState::Write(LPCSTR section, LPCSTR key, LPCSTR value) {
  if (section == nullptr) return Fail(EINVAL);
  if (!ValidEdit(section, key, value)) return FALSE;
  Load();
  if (m_failed) return Fail(m_error);
  if (!m_exists && (key == nullptr || value == nullptr)) return TRUE;
  std::string edited = profile::EditText(m_text, section, key, value);
  if (m_exists && edited == m_text) return TRUE;
  m_text.swap(edited);
  m_exists = true;
  m_dirty = true;
  return TRUE;
}

BOOL ProfileBatchState::Commit(const ReplaceHooks* hooks) {
  const bool failed = m_failed;
  const bool dirty = m_dirty;
  const int error = m_error;
  // Later writes start again from the file as it is then.
  m_loaded = m_exists = m_failed = m_dirty = false;
  m_error = 0;
  if (!dirty) return failed ? Fail(error) : TRUE;
  BOOL ok = !m_makeDirectory || MakeDirectories(m_path.substr(0, m_path.rfind('/')));
  if (ok) ok = ReplaceFileContents(m_path, m_text, hooks) ? TRUE : FALSE;
  const int reason = errno;
  m_text.clear();
  errno = reason;
  return ok;
}

void ProfileBatchState::Discard() {
  m_loaded = m_exists = m_failed = m_dirty = false;
  m_error = 0;
  m_text.clear();
}

CString ProfileLocation(LPCSTR fileName) {
  const std::string path = ProfilePath(fileName);
  return SystemText(path.empty() ? std::string(fileName != nullptr ? fileName : "") : path);
}

CString ProfileErrorText() {
  const int error = errno;
  return SystemText(std::strerror(error));
}

}  // namespace fw

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
  std::string_view fallback = defaultValue == nullptr ? "" : defaultValue;
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  if (section == nullptr || key == nullptr) return fw::CopyOut("", buffer, size);

  std::string path = fw::ProfilePath(fileName);
  fw::profile::ValueFinder finder(section, key);
  if (fw::ProfileBatchState* batch = path.empty() ? nullptr : fw::ProfileCache::OfProcess().For(path)) {
    const std::string* text = batch->Text();
    if (text == nullptr) return fw::CopyOut(fallback, buffer, size);
    std::string_view rest = *text;
    while (!finder.Done() && !rest.empty()) {
      std::size_t lf = rest.find('\n');
      finder.Feed(rest.substr(0, lf));
      rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    }
    return fw::CopyOut(finder.Found() ? std::string_view(finder.Value()) : fallback, buffer, size);
  }
  CStdioFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) return fw::CopyOut(fallback, buffer, size);
  // Line by line, so that a huge file costs no more memory than its longest line.
  CString line;
  while (!finder.Done() && file.ReadString(line)) finder.Feed(line.View());
  file.Close();
  return fw::CopyOut(finder.Found() ? std::string_view(finder.Value()) : fallback, buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  return fw::WriteProfileEntry(section, key, value, fileName, nullptr);
}
