// On Windows the profile functions are the platform's own, with its rules; these are the
// framework's overloads beside them, and what a batch holds here.
#pragma once

#include <string>

#include "framework/core/ProfileName.h"
#include "platform/Types.h"

namespace fw {

// Tests of an interrupted write hand these to a Commit; the platform's writes have none.
struct ReplaceHooks;

// The platform's profile functions for a name without a directory, with the rule its file
// virtualisation applies to a program that may not write the Windows directory: the copy in
// %LOCALAPPDATA%\VirtualStore\Windows is read first when it exists and written once it does;
// a write that the Windows directory refuses makes that copy (from the Windows directory's file,
// when there is one) and goes there. Names with a directory are the platform's alone. The last
// error is the one of the last write tried.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               ProfileName fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, ProfileName fileName);

// The file's name, for the platform's flush of its cached copy at Commit.
struct ProfileBatchState {
  std::string fileName;
};

}  // namespace fw
