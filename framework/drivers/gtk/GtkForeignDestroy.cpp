// X errors that another client's XDestroyWindow brings: GTK's requests on a window that is gone
// before GDK has read of its end.
#include "framework/drivers/gtk/GtkDialogDriver.h"

// GDK's X11 back end, last for GLib's TRUE and FALSE macros.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace fw {

void LetForeignDestroyErrorsPass() {
#ifdef GDK_WINDOWING_X11
  // GDK ends the process with status 1 on an X error nobody trapped. A request on a window another
  // client has just destroyed (GTK setting its cursor, selecting its input) fails so, and the
  // dialog would end so instead of as Cancel, which its window's loss gives it. One trap held for
  // the life of the dialogs lets these pass; GDK's own traps nest inside it as before, and a lost
  // connection still ends the process.
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr && GDK_IS_X11_DISPLAY(display)) gdk_x11_display_error_trap_push(display);
#endif
}

}  // namespace fw
