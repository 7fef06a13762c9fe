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

// Writes `contents` to a new file in the target's directory (".NAME.PID.N.tmp", hidden and never
// the name any reader asks for), flushes it, gives it the old file's permissions (a new file gets
// the process's umask applied to 0666), then renames it over the target. A symbolic link is
// followed, so the link stays and its target is replaced. False on any failure, with the target
// untouched and the temporary file removed.
bool ReplaceFileContents(const std::string& path, std::string_view contents, const ReplaceHooks* hooks = nullptr);

}  // namespace fw
