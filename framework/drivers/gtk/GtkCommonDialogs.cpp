// GTK's message dialog and file chooser for the framework's message boxes and file-open dialog.
#include <algorithm>
#include <cctype>
#include <string>

#include "framework/winapi/core/Cp932Utf8.h"
#include "framework/wnd/WindowConstants.h"

#include "framework/drivers/gtk/GtkDialogDriver.h"

// Last, for GLib's TRUE and FALSE macros.
#include <gtk/gtk.h>

namespace fw {

namespace {

// The platform matches file patterns without letter case: "*.txt" also finds "A.TXT".
std::string CaseFreePattern(const std::string& pattern) {
  std::string out;
  for (char ch : pattern) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalpha(c)) {
      out += '[';
      out += static_cast<char>(std::tolower(c));
      out += static_cast<char>(std::toupper(c));
      out += ']';
    } else {
      out += ch;
    }
  }
  return out;
}

void AddFilter(GtkFileChooser* chooser, const FileFilter& filter) {
  GtkFileFilter* f = gtk_file_filter_new();
  gtk_file_filter_set_name(f, Cp932ToUtf8(filter.name).c_str());
  const std::string patterns = Cp932ToUtf8(filter.pattern);
  std::size_t start = 0;
  while (start <= patterns.size()) {
    std::size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    const std::string one = patterns.substr(start, end - start);
    // "*.*" means every file on the platform, also those without a dot in their name.
    if (one == "*.*" || one == "*") gtk_file_filter_add_pattern(f, "*");
    else if (!one.empty()) gtk_file_filter_add_pattern(f, CaseFreePattern(one).c_str());
    start = end + 1;
  }
  gtk_file_chooser_add_filter(chooser, f);  // the chooser takes the filter's floating reference
}

// The chooser sizes itself from its font when it is shown, which can exceed a small screen: it is
// kept within the screen's work area (the user may still resize it).
void KeepOnScreen(GtkWidget* chooser, gpointer) {
  GdkRectangle area{0, 0, 1024, 768};
  if (GdkMonitor* monitor = gdk_display_get_primary_monitor(gtk_widget_get_display(chooser)))
    gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(chooser), &width, &height);
  const int maxWidth = area.width * 9 / 10, maxHeight = area.height * 9 / 10;
  if (width <= maxWidth && height <= maxHeight) return;
  gtk_window_resize(GTK_WINDOW(chooser), std::min(width, maxWidth), std::min(height, maxHeight));
  gtk_window_move(GTK_WINDOW(chooser), area.x + area.width / 20, area.y + area.height / 20);
}

// A window shown over the settings dialog takes the keyboard as it appears. A window manager
// does this for a new transient window anyway; without one, the X focus stays where the settings
// dialog's own activation put it, and the chooser's file list then never sees the keyboard nor a
// Ctrl or Shift click's extended selection.
void TakeFocus(GtkWidget* window, gpointer) { gtk_window_present(GTK_WINDOW(window)); }

gboolean NoteDestroyedOutside(GtkWidget*, GdkEvent*, gpointer run) {
  static_cast<GtkDialogDriver::CommonRun*>(run)->destroyedOutside = true;
  return FALSE;  // GTK destroys the widget, which ends the run
}

void NoteGone(GtkWidget*, gpointer run) { static_cast<GtkDialogDriver::CommonRun*>(run)->gone = true; }

}  // namespace

int GtkDialogDriver::RunCommonDialog(GtkWidget* window, CommonRun* run) {
  // It goes with the dialog it is over, should another program destroy that one.
  gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
  g_signal_connect(window, "destroy-event", G_CALLBACK(NoteDestroyedOutside), run);
  g_signal_connect(window, "destroy", G_CALLBACK(NoteGone), run);
  // Held, so that a window GTK has destroyed meanwhile is still ours to let go.
  g_object_ref(window);
  return gtk_dialog_run(GTK_DIALOG(window));
}

void GtkDialogDriver::EndCommonDialog(GtkWidget* window, DialogHandle owner, const CommonRun& run) {
  if (!run.gone) gtk_widget_destroy(window);
  g_object_unref(window);
  if (!run.destroyedOutside) return;
  if (Dialog* dialog = Find(owner)) LoseDialog(*dialog, false);
}

int GtkDialogDriver::ShowMessageBox(DialogHandle owner, const CString& text, const CString& caption, UINT type) {
  if (!EnsureGtk() || OwnerLost(owner)) return IDCANCEL;
  GtkWindow* parent = OwnerWindow(owner);
  const GtkMessageType kind = (type & 0xF0) == MB_ICONEXCLAMATION ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
  GtkWidget* box = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                          kind, GTK_BUTTONS_OK, "%s", Cp932ToUtf8(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), Cp932ToUtf8(caption).c_str());
  // Over its dialog once that is on the screen; a message while the dialog is still being set
  // up (a stored value fails its check) comes before the dialog shows, in the screen's centre.
  const bool parentShown = parent && gtk_widget_get_visible(GTK_WIDGET(parent));
  gtk_window_set_position(GTK_WINDOW(box), parentShown ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  g_signal_connect_after(box, "map", G_CALLBACK(TakeFocus), nullptr);
  const DialogHandle ownerHandle = OwnerHandle(owner);
  CommonRun run;
  RunCommonDialog(box, &run);
  EndCommonDialog(box, ownerHandle, run);
  return run.gone ? IDCANCEL : IDOK;
}

bool GtkDialogDriver::GetOpenFileNames(DialogHandle owner, const FileOpenRequest& request, std::vector<CString>* paths) {
  if (!EnsureGtk() || OwnerLost(owner)) return false;
  GtkWidget* chooser = gtk_file_chooser_dialog_new("Open", OwnerWindow(owner), GTK_FILE_CHOOSER_ACTION_OPEN,
                                                   "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  g_signal_connect_after(chooser, "map", G_CALLBACK(KeepOnScreen), nullptr);
  g_signal_connect_after(chooser, "map", G_CALLBACK(TakeFocus), nullptr);
  gtk_window_set_modal(GTK_WINDOW(chooser), TRUE);
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), request.multiSelect);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  for (const FileFilter& filter : request.filters) AddFilter(GTK_FILE_CHOOSER(chooser), filter);
  // The platform's open dialog starts in the current directory, not in a list of recent files.
  if (gchar* cwd = g_get_current_dir()) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), cwd);
    g_free(cwd);
  }
  const DialogHandle ownerHandle = OwnerHandle(owner);
  CommonRun run;
  bool chosen = false;
  if (RunCommonDialog(chooser, &run) == GTK_RESPONSE_ACCEPT && !run.gone) {
    // File names in the file system's own bytes: the settings file stores them as they are.
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
    for (GSList* n = names; n; n = n->next) paths->emplace_back(static_cast<const char*>(n->data));
    g_slist_free_full(names, g_free);
    chosen = !paths->empty();
  }
  EndCommonDialog(chooser, ownerHandle, run);
  return chosen;
}

}  // namespace fw
