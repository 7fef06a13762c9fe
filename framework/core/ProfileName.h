// The name of a profile file as the system hands it to the profile functions.
#pragma once

#include "framework/core/Types.h"

namespace fw {

// Used wherever a name of text is, through its conversion. On Windows its type brings the
// framework's profile functions into the call (they are found in this namespace beside the
// platform's of the same name, and match it exactly): a name without a directory then also
// finds the copy the platform's file virtualisation would keep for it (Win32ProfileStore.cpp).
struct ProfileName {
  LPCSTR name;
  constexpr operator LPCSTR() const { return name; }
};

}  // namespace fw
