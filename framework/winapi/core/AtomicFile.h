// Replacing a file's whole content so that a crash at any moment leaves either the old file or
// the new one, never a torn mixture: the user's settings must survive a power cut mid-save.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fw {

struct ReplaceHooks {
  // Called with the finished temporary file's path just before the rename. Returning false
  // stops the replacement there exactly as if the process had ended: nothing is renamed and
  // nothing is cleaned up. Tests use it to check what an interrupted write leaves behind.
  std::function<bool(const std::string& tempPath)> beforeRename;
};

// Writes `contents` to a new file in the target's directory (".NAME.tmp-PID-N", hidden and never
// the name any reader asks for), then renames it over the target. The temporary gets the old
// file's owner and group where this process may give them, and the old file's permissions
// before a byte is written (fewer, without group bits, when the group could not be kept); a new
// file gets 0666 less the umask. Symbolic links are followed, also a dangling one, so the link
// stays and its target is replaced or created. Temporaries of this name left by a writer that
// died (its process is gone, or the file is older than kStaleTempSeconds) are removed first.
// False on any failure, with the target untouched, the temporary file removed and errno set by
// the step that failed (ENOSPC for a full file system, EROFS, EACCES ...).
bool ReplaceFileContents(const std::string& path, std::string_view contents, const ReplaceHooks* hooks = nullptr);

// A temporary older than this is taken as left behind even when its process id is in use again.
inline constexpr long kStaleTempSeconds = 600;

// The writer's process id when `name` is a temporary file of ReplaceFileContents for a file named
// `base` (also the older ".NAME.PID.N.tmp" form); 0 otherwise.
long TempFileOwner(std::string_view name, std::string_view base);

}  // namespace fw
