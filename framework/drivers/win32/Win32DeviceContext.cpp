// What the framework asks of the platform's device contexts beyond the platform's own calls.
#include "framework/gdi/Gdi.h"

namespace fw {

bool IsMemoryDC(HDC hdc) { return hdc != nullptr && ::GetObjectType(hdc) == OBJ_MEMDC; }

}  // namespace fw
