// Building a GTK window from a dialog template: base units of the dialog font, compact styling,
// controls at their places in tab order, and the keys and signals that reach the dialog.
#include <string>

#include "framework/winapi/core/Cp932Utf8.h"
#include "framework/wnd/WindowConstants.h"

#include "framework/drivers/gtk/GtkDialogDriver.h"

// Last, for GLib's TRUE and FALSE macros.
#include <gtk/gtk.h>

namespace fw {

namespace {

// The platform's dialog base units: the average width of the 52 Latin letters, rounded, and the
// font's height. A dialog unit is a quarter of the one horizontally and an eighth of the other.
void DialogBaseUnits(GtkWidget* window, const std::string& family, int pointSize, int* baseX, int* baseY) {
  PangoContext* context = gtk_widget_get_pango_context(window);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_size(font, pointSize * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  const int fontHeight = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(font);
  *baseX = width > 0 ? (width / 26 + 1) / 2 : 6;
  *baseY = fontHeight > 0 ? fontHeight : height > 0 ? height : 13;
}

// The dialog's controls sized as the template says: GTK's default theme pads controls for touch
// and large screens, which would make them overlap at the template's places.
std::string DialogCss(const std::string& family, int pointSize) {
  std::string css;
  css += ".gravnel-dialog, .gravnel-dialog * { font-family: \"" + family + "\"; font-size: " +
         std::to_string(pointSize) + "pt; }\n";
  css +=
      ".gravnel-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
      ".gravnel-dialog entry { min-height: 0; min-width: 0; padding: 0 3px; }\n"
      ".gravnel-dialog checkbutton { min-height: 0; padding: 0; }\n"
      ".gravnel-dialog checkbutton check { min-width: 12px; min-height: 12px; margin: 0 4px 0 0; }\n"
      ".gravnel-dialog frame > border { border-radius: 3px; }\n"
      ".gravnel-dialog frame > label { padding: 0 2px; }\n"
      ".gravnel-dialog list row { min-height: 0; padding: 0 3px; }\n";
  return css;
}

int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

// Tab and Shift+Tab go round the controls in the template's order, past the last to the first,
// skipping those that are disabled or hidden, as on the platform; GTK's own Tab would also walk a
// list's rows, and stop at the ends.
void MoveFocus(GtkDialogDriver::Dialog* dialog, GtkWidget* focus, bool forward) {
  const DialogTemplate& resource = *dialog->resource;
  int from = kNoItemId;
  for (const DialogItemTemplate& item : resource.items) {
    auto it = dialog->controls.find(item.id);
    if (it == dialog->controls.end() || !focus) continue;
    GtkWidget* w = it->second->widget;
    if (focus == w || gtk_widget_is_ancestor(focus, w)) from = item.id;
  }
  auto usable = [dialog](int id) {
    auto it = dialog->controls.find(id);
    if (it == dialog->controls.end()) return false;
    GtkWidget* w = it->second->widget;
    return gtk_widget_get_visible(w) && gtk_widget_is_sensitive(w);
  };
  // A control that does not take the focus after all is passed by, as a disabled one is.
  for (std::size_t tries = 0; tries < resource.items.size(); ++tries) {
    const int next = resource.NextTabStop(from, forward, usable);
    if (next == kNoItemId) return;
    dialog->driver->SetFocus(dialog->handle, next);
    GtkWidget* now = gtk_window_get_focus(GTK_WINDOW(dialog->window));
    GtkWidget* target = dialog->controls[next]->widget;
    if (now && (now == target || gtk_widget_is_ancestor(now, target))) return;
    from = next;
  }
}

gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
  auto* dialog = static_cast<GtkDialogDriver::Dialog*>(data);
  if (event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab || event->keyval == GDK_KEY_KP_Tab) {
    const bool back = event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK) != 0;
    MoveFocus(dialog, gtk_window_get_focus(GTK_WINDOW(window)), !back);
    return TRUE;
  }
  if (event->keyval == GDK_KEY_Escape) {
    dialog->events->OnControlNotify(IDCANCEL, BN_CLICKED);
    return TRUE;
  }
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter && event->keyval != GDK_KEY_ISO_Enter)
    return FALSE;
  // Enter on a focused push button presses that button, as on the platform; anywhere else it
  // presses the default button.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus)) return FALSE;
  dialog->events->OnEnterKey();
  return TRUE;
}

// The caption has no close box; a close request from the window manager (Alt+F4) is Cancel, as
// the platform treats a dialog's close command.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<GtkDialogDriver::Dialog*>(data)->events->OnControlNotify(IDCANCEL, BN_CLICKED);
  return TRUE;
}

// GDK reports a top-level window that another program destroyed (XDestroyWindow, xdotool
// windowclose) as this event; GTK then destroys the widget, and the modal loop waiting for the
// dialog's end must not wait on for good.
gboolean OnDestroyedOutside(GtkWidget*, GdkEvent*, gpointer data) {
  auto* dialog = static_cast<GtkDialogDriver::Dialog*>(data);
  dialog->driver->LoseDialog(*dialog, true);
  return FALSE;
}

void OnClicked(GtkButton*, gpointer data) {
  auto* control = static_cast<GtkDialogDriver::Control*>(data);
  if (control->dialog->quiet == 0) control->dialog->events->OnControlNotify(control->id, BN_CLICKED);
}

struct PendingNotify {
  GtkDialogDriver* driver;
  DialogHandle dialog;
  int id;
};

// Whether the event GTK is handling now is the user choosing a row: a click, or a key other than
// the Tab that brought the focus. GTK also selects the first row when the list merely takes the
// focus, which the platform's list box does not do.
bool IsUserSelection() {
  GdkEvent* event = gtk_get_current_event();
  if (!event) return false;
  bool user = false;
  switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_TOUCH_END:
      user = true;
      break;
    case GDK_KEY_PRESS: {
      const guint key = event->key.keyval;
      user = key != GDK_KEY_Tab && key != GDK_KEY_ISO_Left_Tab && key != GDK_KEY_KP_Tab;
      break;
    }
    default:
      break;
  }
  gdk_event_free(event);
  return user;
}

// A selection change is delivered once GTK has finished its own work on the list: the dialog's
// refresh rebuilds the rows, which must not happen inside the list's signal.
void OnRowSelected(GtkListBox* list, GtkListBoxRow*, gpointer data) {
  auto* control = static_cast<GtkDialogDriver::Control*>(data);
  if (control->dialog->quiet != 0) return;
  if (!IsUserSelection()) {
    ++control->dialog->quiet;
    GtkListBoxRow* keep = control->selected >= 0 ? gtk_list_box_get_row_at_index(list, control->selected) : nullptr;
    if (keep) gtk_list_box_select_row(list, keep);
    else gtk_list_box_unselect_all(list);
    --control->dialog->quiet;
    return;
  }
  GtkListBoxRow* now = gtk_list_box_get_selected_row(list);
  control->selected = now ? gtk_list_box_row_get_index(now) : -1;
  auto* pending = new PendingNotify{control->dialog->driver, control->dialog->handle, control->id};
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer p) -> gboolean {
        auto* n = static_cast<PendingNotify*>(p);
        n->driver->DeliverNotify(n->dialog, n->id, LBN_SELCHANGE);
        return G_SOURCE_REMOVE;
      },
      pending, [](gpointer p) { delete static_cast<PendingNotify*>(p); });
}

float XAlign(DWORD style) {
  switch (style & item_style::kAlignMask) {
    case item_style::kAlignCentre:
      return 0.5f;
    case item_style::kAlignRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

DialogHandle GtkDialogDriver::BuildDialog(const DialogTemplate& resource, DialogHandle owner, DialogEvents* events) {
  if (!EnsureGtk()) return 0;
  auto dialog = std::make_unique<Dialog>();
  dialog->driver = this;
  dialog->resource = &resource;
  dialog->events = events;
  const std::string family = Cp932ToUtf8(CString(resource.faceName));

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  dialog->window = window;
  gtk_window_set_title(GTK_WINDOW(window), Cp932ToUtf8(CString(resource.caption)).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_deletable(GTK_WINDOW(window), (resource.style & dialog_style::kSystemMenu) != 0);
  if (GtkWindow* parent = OwnerWindow(owner)) {
    gtk_window_set_transient_for(GTK_WINDOW(window), parent);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
  } else {
    // The template leaves the dialog unplaced (0, 0) and it has no owner: centred on the screen.
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  }
  gtk_style_context_add_class(gtk_widget_get_style_context(window), "gravnel-dialog");

  GtkCssProvider* css = gtk_css_provider_new();
  const std::string sheet = DialogCss(family, resource.pointSize);
  gtk_css_provider_load_from_data(css, sheet.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  int baseX = 0, baseY = 0;
  DialogBaseUnits(window, family, resource.pointSize, &baseX, &baseY);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, Scale(resource.cx, baseX, 4), Scale(resource.cy, baseY, 8));
  gtk_container_add(GTK_CONTAINER(window), fixed);
  gtk_widget_show(fixed);
  BuildControls(*dialog, fixed, baseX, baseY);

  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), dialog.get());
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), dialog.get());
  g_signal_connect(window, "destroy-event", G_CALLBACK(OnDestroyedOutside), dialog.get());

  const DialogHandle handle = m_next++;
  dialog->handle = handle;
  m_dialogs[handle] = std::move(dialog);
  return handle;
}

void GtkDialogDriver::BuildControls(Dialog& dialog, GtkWidget* fixed, int baseX, int baseY) {
  GList* focusChain = nullptr;
  // Group boxes first, so that the controls they frame lie above them.
  for (int pass = 0; pass < 2; ++pass) {
    for (const DialogItemTemplate& item : dialog.resource->items) {
      if ((item.kind == DialogItemKind::GroupBox) != (pass == 0)) continue;
      auto control = std::make_unique<Control>();
      control->dialog = &dialog;
      control->id = item.id;
      control->kind = item.kind;
      const std::string text = Cp932ToUtf8(CString(item.text));
      GtkWidget* widget = nullptr;
      switch (item.kind) {
        case DialogItemKind::ListBox: {
          GtkWidget* list = gtk_list_box_new();
          gtk_list_box_set_selection_mode(GTK_LIST_BOX(list), GTK_SELECTION_SINGLE);
          gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(list), FALSE);
          // An empty list still takes the focus, as on the platform; with rows a row holds it.
          gtk_widget_set_can_focus(list, TRUE);
          widget = gtk_scrolled_window_new(nullptr, nullptr);
          gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget), GTK_POLICY_AUTOMATIC,
                                         (item.style & item_style::kVScroll) ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
          if (item.style & item_style::kBorder) gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(widget), GTK_SHADOW_IN);
          gtk_container_add(GTK_CONTAINER(widget), list);
          gtk_widget_show(list);
          control->inner = list;
          g_signal_connect(list, "row-selected", G_CALLBACK(OnRowSelected), control.get());
          break;
        }
        case DialogItemKind::PushButton:
        case DialogItemKind::DefPushButton:
          widget = gtk_button_new_with_label(text.c_str());
          control->inner = widget;
          g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), control.get());
          if (item.kind == DialogItemKind::DefPushButton) {
            gtk_widget_set_can_default(widget, TRUE);
            gtk_window_set_default(GTK_WINDOW(dialog.window), widget);
          }
          break;
        case DialogItemKind::AutoCheckBox:
          widget = gtk_check_button_new_with_label(text.c_str());
          control->inner = widget;
          g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), control.get());
          break;
        case DialogItemKind::Edit:
          widget = gtk_entry_new();
          gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
          gtk_entry_set_has_frame(GTK_ENTRY(widget), (item.style & item_style::kBorder) != 0);
          control->inner = widget;
          break;
        case DialogItemKind::Static:
          widget = gtk_label_new(text.c_str());
          gtk_label_set_xalign(GTK_LABEL(widget), XAlign(item.style));
          gtk_label_set_yalign(GTK_LABEL(widget), 0.0f);
          control->inner = widget;
          break;
        case DialogItemKind::GroupBox:
          widget = gtk_frame_new(text.c_str());
          control->inner = widget;
          break;
      }
      control->widget = widget;
      gtk_widget_set_size_request(widget, Scale(item.cx, baseX, 4), Scale(item.cy, baseY, 8));
      gtk_fixed_put(GTK_FIXED(fixed), widget, Scale(item.x, baseX, 4), Scale(item.y, baseY, 8));
      if ((item.style & item_style::kHidden) == 0) gtk_widget_show(widget);
      if ((item.style & item_style::kTabStop) == 0) gtk_widget_set_can_focus(control->inner, FALSE);
      // Labels and group boxes have no id and send nothing: GTK owns them with the window.
      if (item.id != kNoItemId) dialog.controls[item.id] = std::move(control);
    }
  }
  // Tab order is the template's order.
  for (const DialogItemTemplate& item : dialog.resource->items) {
    if (item.id == kNoItemId || (item.style & item_style::kTabStop) == 0) continue;
    focusChain = g_list_append(focusChain, dialog.controls[item.id]->widget);
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed), focusChain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(focusChain);
}

}  // namespace fw
