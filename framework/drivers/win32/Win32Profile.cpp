// The settings file's batch over the platform's profile functions, which write each key themselves.
#include "framework/core/PrivateProfile.h"

namespace fw {

ProfileWriteBatch::ProfileWriteBatch(LPCSTR fileName) : m_state{fileName != nullptr ? fileName : ""} {}

ProfileWriteBatch::~ProfileWriteBatch() { Commit(); }

BOOL ProfileWriteBatch::Commit(const ReplaceHooks*) {
  // Every write has reached the platform already; what is left is the flush of its cached copy.
  if (!m_state.fileName.empty()) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ProfileName{m_state.fileName.c_str()});
  }
  return TRUE;
}

void ProfileWriteBatch::Discard() {}

}  // namespace fw
