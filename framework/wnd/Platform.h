// The back ends the running application uses. Chosen once at start-up (the desktop entry point,
// or a test that installs the headless ones) and reached through the application object.
#pragma once

namespace fw {

class WindowDriver;
class DialogDriver;
class TextDriver;

struct Platform {
  WindowDriver* windows = nullptr;  // not owned
  DialogDriver* dialogs = nullptr;  // not owned
  TextDriver* text = nullptr;       // not owned
};

}  // namespace fw
