// The posted-message queue of the user-interface thread.
#include "framework/wnd/MessageQueue.h"

#include <algorithm>

namespace fw {

bool MessageQueue::Post(const MSG& msg, bool fromInput) {
  if (m_messages.size() >= kLimit) return false;
  m_messages.push_back(Entry{msg, fromInput});
  return true;
}

bool MessageQueue::Pop(MSG* out, bool* fromInput) {
  if (m_messages.empty()) return false;
  *out = m_messages.front().msg;
  if (fromInput) *fromInput = m_messages.front().fromInput;
  m_messages.pop_front();
  return true;
}

void MessageQueue::RemoveFor(HWND hwnd) {
  m_messages.erase(std::remove_if(m_messages.begin(), m_messages.end(),
                                  [hwnd](const Entry& e) { return e.msg.hwnd == hwnd; }),
                   m_messages.end());
}

void MessageQueue::PostQuit(int exitCode) {
  if (m_quit) return;  // the first request's code is the one the process ends with
  m_quit = true;
  m_quitCode = exitCode;
}

}  // namespace fw
