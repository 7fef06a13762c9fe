// X protocol errors recorded per connection.
//
// Xlib offers one process-wide error handler and no place for a caller's data, but it lets each
// connection carry extension hooks that see every error first, and extension data that a hook
// can find again. The trap registers itself that way, so two connections (or two drivers in a
// test) keep their own records and nothing global holds state.
#include "framework/drivers/x11/X11ErrorTrap.h"

#include <X11/Xlibint.h>
#include <cstdlib>

namespace fw {

namespace {

// Never reached while a trap is installed on the connection; it keeps Xlib's default (which
// exits) away from any connection without one.
int QuietErrorHandler(Display*, XErrorEvent*) { return 0; }

// Xlib frees the record (not the trap) when the connection closes.
int FreeNothing(XExtData*) { return 0; }

int OnError(Display* display, xError* error, XExtCodes* codes, int* result) {
  XEDataObject object;
  object.display = display;
  XExtData* data = XFindOnExtensionList(XEHeadOfExtensionList(object), codes->extension);
  if (!data || !data->private_data) return 0;
  reinterpret_cast<X11ErrorTrap*>(data->private_data)->Record(error->errorCode);
  *result = 0;
  return 1;  // handled: no other handler sees it
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : m_display(display) {
  XSetErrorHandler(QuietErrorHandler);
  XExtCodes* codes = XAddExtension(display);
  if (!codes) return;
  XESetError(display, codes->extension, &OnError);
  auto* data = static_cast<XExtData*>(std::calloc(1, sizeof(XExtData)));
  if (!data) return;
  data->number = codes->extension;
  data->private_data = reinterpret_cast<XPointer>(this);
  data->free_private = &FreeNothing;
  XEDataObject object;
  object.display = display;
  XAddToExtensionList(XEHeadOfExtensionList(object), data);
}

void X11ErrorTrap::Sync() { XSync(m_display, False); }

bool X11ErrorTrap::CleanSince(unsigned long before) { return m_count == before; }

}  // namespace fw
