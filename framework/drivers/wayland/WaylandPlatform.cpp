// The Wayland window driver's factory.
#include "framework/drivers/wayland/WaylandPlatform.h"

#include "framework/drivers/wayland/WaylandWindowDriver.h"

namespace fw {

std::unique_ptr<WindowDriver> CreateWaylandWindowDriver() { return WaylandWindowDriver::Open(); }

}  // namespace fw
