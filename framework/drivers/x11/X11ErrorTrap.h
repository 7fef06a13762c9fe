// X protocol errors of one display connection, recorded instead of ending the process. Xlib's
// default handler exits on any error; a window of another process can vanish between two
// requests at any time (a preview host closed by the user), so errors are data here.
#pragma once

#include <X11/Xlib.h>

namespace fw {

class X11ErrorTrap {
public:
  explicit X11ErrorTrap(Display* display);
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Errors seen on the connection so far; a caller notes the count, makes its requests, calls
  // Sync and compares.
  unsigned long Count() const { return m_count; }
  int LastCode() const { return m_lastCode; }
  // Waits until the server has answered every request sent, so their errors have arrived.
  void Sync();
  // True when no error arrived since `before` (after a Sync).
  bool CleanSince(unsigned long before);

  // Called by the connection's error hook.
  void Record(int code) {
    ++m_count;
    m_lastCode = code;
  }

private:

  Display* m_display;
  unsigned long m_count = 0;
  int m_lastCode = 0;
};

}  // namespace fw
