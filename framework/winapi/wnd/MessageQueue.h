// The posted-message queue of the user-interface thread: posted messages and input in arrival
// order, and the quit request that ends the loop once the queue is empty.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/wnd/WindowConstants.h"

namespace fw {

class MessageQueue {
public:
  // The platform's per-thread limit: a flood of posted messages (a message posted from its own
  // handler, a burst of pointer motion) is refused rather than taking unbounded memory.
  static constexpr std::size_t kLimit = 10000;

  // `fromInput` marks what the window system reported (as opposed to a posted message): the
  // pointer's messages from input are preceded by WM_SETCURSOR when they are dispatched.
  bool Post(const MSG& msg, bool fromInput = false);
  bool Pop(MSG* out, bool* fromInput = nullptr);
  bool Empty() const { return m_count == 0; }
  std::size_t Size() const { return m_count; }
  // A destroyed window's messages are never delivered.
  void RemoveFor(HWND hwnd);

  void PostQuit(int exitCode);
  bool QuitPosted() const { return m_quit; }
  int QuitCode() const { return m_quitCode; }
  void ClearQuit() { m_quit = false; }

private:
  struct Entry {
    MSG msg;
    bool fromInput;
  };
  // A ring that keeps its room: a loop that posts and takes one message per tick allocates nothing.
  std::vector<Entry> m_ring;
  std::size_t m_head = 0;
  std::size_t m_count = 0;
  bool m_quit = false;
  int m_quitCode = 0;
};

}  // namespace fw
