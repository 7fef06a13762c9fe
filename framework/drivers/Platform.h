// The back ends the running application uses. Chosen once at start-up (the desktop entry point,
// or a test that installs the headless ones) and reached through the application object.
#pragma once

namespace fw {

class WindowDriver;
class DialogDriver;
class TextDriver;
class BandWorkers;

struct Platform {
  WindowDriver* windows = nullptr;  // not owned
  DialogDriver* dialogs = nullptr;  // not owned
  TextDriver* text = nullptr;       // not owned
  BandWorkers* workers = nullptr;   // not owned; null: large drawings on the calling thread alone
};

}  // namespace fw
