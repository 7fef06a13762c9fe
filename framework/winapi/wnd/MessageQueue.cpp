// The posted-message queue of the user-interface thread.
#include "framework/winapi/wnd/MessageQueue.h"

#include <algorithm>

namespace fw {

bool MessageQueue::Post(const MSG& msg, bool fromInput) {
  if (m_count >= kLimit) return false;
  if (m_count == m_ring.size()) {
    // Full ring: unroll it into a larger one, oldest first.
    std::vector<Entry> grown;
    grown.reserve(std::max<std::size_t>(16, m_ring.size() * 2));
    for (std::size_t i = 0; i < m_count; ++i) grown.push_back(m_ring[(m_head + i) % m_ring.size()]);
    grown.resize(grown.capacity());
    m_ring = std::move(grown);
    m_head = 0;
  }
  m_ring[(m_head + m_count) % m_ring.size()] = Entry{msg, fromInput};
  ++m_count;
  return true;
}

bool MessageQueue::Pop(MSG* out, bool* fromInput) {
  if (m_count == 0) return false;
  const Entry& e = m_ring[m_head];
  *out = e.msg;
  if (fromInput) *fromInput = e.fromInput;
  m_head = (m_head + 1) % m_ring.size();
  --m_count;
  return true;
}

void MessageQueue::RemoveFor(HWND hwnd) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_count; ++i) {
    const Entry e = m_ring[(m_head + i) % m_ring.size()];
    if (e.msg.hwnd != hwnd) m_ring[(m_head + kept++) % m_ring.size()] = e;
  }
  m_count = kept;
}

void MessageQueue::PostQuit(int exitCode) {
  if (m_quit) return;  // the first request's code is the one the process ends with
  m_quit = true;
  m_quitCode = exitCode;
}

}  // namespace fw
