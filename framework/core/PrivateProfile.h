// The platform's profile (INI) file functions, which the system uses for its settings file.
#pragma once

#include "framework/core/CString.h"
#include "framework/core/ProfileName.h"
#include "framework/core/Types.h"

// The profile functions and what a batch holds on this platform.
#include "platform/Profile.h"

namespace fw {

// For telling the user that a profile file could not be written, on every platform alike.
// Where the profile functions keep `fileName` (on Windows: the file the last write went to), as
// the system's text.
CString ProfileLocation(LPCSTR fileName);
// The system's words for why the profile call that has just failed (a write, or a batch's
// Commit) did, as a phrase without a closing full stop: errno's text here, the last-error message
// on Windows. Ask before anything else runs, as the reason is the one the system holds then.
CString ProfileErrorText();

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

private:
  ProfileBatchState m_state;
};

}  // namespace fw
