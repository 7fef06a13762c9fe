// What the Windows back end's window pieces tell each other: which windows are the framework's,
// and the two checks the entry point and window creation make.
#pragma once

namespace fw::win32 {

// Every class name AfxRegisterWndClass hands out begins so; a window of such a class in another
// process is a window of this framework there.
inline constexpr char kClassPrefix[] = "Gravnel:";

// Destroys every window still tied to an object, so that each object gets its last messages
// (and deletes itself, when it owns itself) before the process ends.
void DestroyOwnWindows();

// Whether this process claimed a display role that a newer instance has taken since.
bool LostDisplayRole();

}  // namespace fw::win32
