// A solid fill of a window's pixel store that is not written yet. The show clears the whole
// screen and then stretches the picture over most of it; holding the clear back until something
// needs those pixels lets the stretched area be written once instead of twice. The driver keeps
// one beside each window's store, so every device context of that window sees the same state.
#pragma once

#include <cstdint>

#include "framework/core/Types.h"

namespace fw {

struct PendingFill {
  RECT area{};  // empty when nothing is pending
  std::uint32_t pixel = 0;

  bool Empty() const { return area.right <= area.left || area.bottom <= area.top; }
};

}  // namespace fw
