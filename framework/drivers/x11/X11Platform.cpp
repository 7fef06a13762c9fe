// The X11 window driver's factory.
#include "framework/drivers/x11/X11Platform.h"

#include "framework/drivers/x11/X11ShmPresenter.h"
#include "framework/drivers/x11/X11WindowDriver.h"

namespace fw {

std::unique_ptr<WindowDriver> CreateX11WindowDriver(const char* displayName) {
  std::unique_ptr<X11WindowDriver> driver = X11WindowDriver::Open(displayName);
  // Shared memory where the server can reach ours; the plain XPutImage presenter stays otherwise.
  if (driver) driver->SetPresenter(X11ShmPresenter::Create(driver->GetDisplay(), driver->Errors()));
  return driver;
}

}  // namespace fw
