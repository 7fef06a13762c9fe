// The X11 window driver's factory.
#include "framework/drivers/x11/X11Platform.h"

#include "framework/drivers/x11/X11WindowDriver.h"

namespace fw {

std::unique_ptr<WindowDriver> CreateX11WindowDriver() { return X11WindowDriver::Open(); }

}  // namespace fw
