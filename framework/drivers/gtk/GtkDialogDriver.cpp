// The GTK dialog driver: start-up of GTK, the modal loop, and the state of the controls.
#include "framework/drivers/gtk/GtkPlatform.h"
#include "framework/text/FontAliases.h"
#include "framework/winapi/core/Cp932Utf8.h"
#include "framework/wnd/WindowConstants.h"

#include "framework/drivers/gtk/GtkDialogDriver.h"

#include <algorithm>

// Last, for GLib's TRUE and FALSE macros.
#include <gtk/gtk.h>

namespace fw {

// Runs template dialogs as GTK windows and reads and changes their controls through a dialog
// handle and a control id; an unknown handle or id does nothing or gives a neutral value. RunModal
// blocks in a nested main loop until EndModal stores a result and stops it, and the stack of
// running dialogs supplies owners for boxes opened meanwhile. Changes made from code raise the
// dialog's quiet count, which the signal handlers test before they notify. Refilling a list box
// reuses its old rows, and FinishRebuild drops the surplus before the list is next read, selected
// in or focused.
std::unique_ptr<DialogDriver> CreateGtkDialogDriver() { return std::make_unique<GtkDialogDriver>(); }

namespace {
// While the framework itself changes a control, the signals GTK raises for it are not the user's.
class Quiet {
public:
  // A count, not a flag, so guards can nest: SetFocus on a list holds one while FinishRebuild
  // takes another, 0 to 2 and back to 0, and signals stay muted throughout.
  explicit Quiet(GtkDialogDriver::Dialog* dialog) : m_dialog(dialog) { ++m_dialog->quiet; }
  ~Quiet() { --m_dialog->quiet; }
  // A copy would lower the count twice for one raise.
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

private:
  GtkDialogDriver::Dialog* m_dialog;
};
}  // namespace

GtkDialogDriver::~GtkDialogDriver() {
  for (auto& [handle, dialog] : m_dialogs)
    if (dialog->window) gtk_widget_destroy(dialog->window);
}

bool GtkDialogDriver::EnsureGtk() {
  if (!m_gtkTried) {
    m_gtkTried = true;
    // The dialog font is asked for by its platform name; the alias must be in fontconfig's
    // configuration before GTK builds its font map from it.
    RegisterFontAliases();
    m_gtkReady = gtk_init_check(nullptr, nullptr);
    if (m_gtkReady) LetForeignDestroyErrorsPass();
  }
  return m_gtkReady;
}

GtkDialogDriver::Dialog* GtkDialogDriver::Find(DialogHandle handle) {
  auto it = m_dialogs.find(handle);
  return it == m_dialogs.end() ? nullptr : it->second.get();
}

GtkDialogDriver::Control* GtkDialogDriver::FindControl(DialogHandle handle, int id) {
  Dialog* dialog = Find(handle);
  if (!dialog || dialog->lost) return nullptr;
  auto it = dialog->controls.find(id);
  return it == dialog->controls.end() ? nullptr : it->second.get();
}

DialogHandle GtkDialogDriver::OwnerHandle(DialogHandle owner) const {
  return owner == 0 && !m_modal.empty() ? m_modal.back() : owner;
}

bool GtkDialogDriver::OwnerLost(DialogHandle owner) {
  // Nothing may wait for the user over a dialog that is ending for want of a window.
  const Dialog* dialog = Find(OwnerHandle(owner));
  return dialog && dialog->lost;
}

GtkWindow* GtkDialogDriver::OwnerWindow(DialogHandle owner) {
  Dialog* dialog = Find(OwnerHandle(owner));
  return dialog && dialog->window ? GTK_WINDOW(dialog->window) : nullptr;
}

void GtkDialogDriver::LoseDialog(Dialog& dialog, bool windowDestroyed) {
  if (windowDestroyed) dialog.window = nullptr;
  if (dialog.lost) return;
  dialog.lost = true;
  // What GTK signals while it takes the widgets down is not the user's doing.
  ++dialog.quiet;
  dialog.events->OnWindowLost();
}

// Reached from an idle callback, by which time the dialog may have ended or been destroyed. Hence
// the lookup by handle rather than a kept pointer, and the notification is dropped unless the loop
// is still running.
void GtkDialogDriver::DeliverNotify(DialogHandle handle, int id, UINT code) {
  Dialog* dialog = Find(handle);
  if (dialog && dialog->loop && !dialog->ended) dialog->events->OnControlNotify(id, code);
}

int GtkDialogDriver::RunModal(DialogHandle handle) {
  Dialog* dialog = Find(handle);
  if (!dialog) return -1;
  if (dialog->ended || dialog->lost) return dialog->result;
  for (auto& [id, control] : dialog->controls)
    if (control->kind == DialogItemKind::ListBox) FinishRebuild(*control);
  gtk_widget_realize(dialog->window);
  if ((dialog->resource->style & dialog_style::kSystemMenu) == 0) {
    // A caption without a system menu has no buttons at all: the dialog ends by OK or Cancel.
    // Said without the "all but" form GTK uses for a window that only may not close, which some
    // window managers read as "everything".
    GdkWindow* frame = gtk_widget_get_window(dialog->window);
    gdk_window_set_decorations(frame, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE));
    gdk_window_set_functions(frame, GDK_FUNC_MOVE);
  }
  gtk_widget_show(dialog->window);
  gtk_window_present(GTK_WINDOW(dialog->window));
  m_modal.push_back(handle);
  dialog->loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(dialog->loop);
  g_main_loop_unref(dialog->loop);
  dialog->loop = nullptr;
  m_modal.pop_back();
  if (dialog->window) {
    gtk_widget_hide(dialog->window);
    // The window leaves the screen now, not when the process next looks at its events.
    gdk_display_flush(gtk_widget_get_display(dialog->window));
  }
  return dialog->result;
}

void GtkDialogDriver::EndModal(DialogHandle handle, int result) {
  Dialog* dialog = Find(handle);
  if (!dialog) return;
  dialog->result = result;
  dialog->ended = true;
  // Only stops the loop; RunModal then hides the window and returns the stored result.
  if (dialog->loop) g_main_loop_quit(dialog->loop);
}

void GtkDialogDriver::DestroyDialog(DialogHandle handle) {
  auto it = m_dialogs.find(handle);
  if (it == m_dialogs.end()) return;
  if (it->second->window) gtk_widget_destroy(it->second->window);
  m_dialogs.erase(it);
}

void GtkDialogDriver::SetItemText(DialogHandle handle, int id, const CString& text) {
  Control* c = FindControl(handle, id);
  if (!c) return;
  Quiet quiet(c->dialog);
  const std::string utf8 = Cp932ToUtf8(text);
  if (GTK_IS_ENTRY(c->inner)) {
    gtk_entry_set_text(GTK_ENTRY(c->inner), utf8.c_str());
    // A value set into an edit shows whole: a longer one than its box widens it (the place
    // stays), a shorter one gives it back its template width. Typing scrolls, as before.
    const glong chars = g_utf8_strlen(utf8.c_str(), -1);
    gtk_entry_set_width_chars(GTK_ENTRY(c->inner), static_cast<gint>(std::clamp<glong>(chars, 1, 256)));
  } else if (GTK_IS_BUTTON(c->inner)) gtk_button_set_label(GTK_BUTTON(c->inner), utf8.c_str());
  else if (GTK_IS_LABEL(c->inner)) gtk_label_set_text(GTK_LABEL(c->inner), utf8.c_str());
}

CString GtkDialogDriver::GetItemText(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  if (!c) return CString();
  if (GTK_IS_ENTRY(c->inner)) return Utf8ToCp932(gtk_entry_get_text(GTK_ENTRY(c->inner)));
  if (GTK_IS_BUTTON(c->inner)) return Utf8ToCp932(gtk_button_get_label(GTK_BUTTON(c->inner)));
  if (GTK_IS_LABEL(c->inner)) return Utf8ToCp932(gtk_label_get_text(GTK_LABEL(c->inner)));
  return CString();
}

void GtkDialogDriver::SetCheck(DialogHandle handle, int id, int state) {
  Control* c = FindControl(handle, id);
  if (!c || !GTK_IS_TOGGLE_BUTTON(c->inner)) return;
  Quiet quiet(c->dialog);
  gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(c->inner), state == BST_INDETERMINATE);
  // GTK emits "clicked" when this changes the state; without the guard OnClicked would report it
  // as the user's click.
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->inner), state == BST_CHECKED);
}

int GtkDialogDriver::GetCheck(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  if (!c || !GTK_IS_TOGGLE_BUTTON(c->inner)) return BST_UNCHECKED;
  // Tested first, because SetCheck leaves an indeterminate box inactive and it would otherwise
  // read as unchecked.
  if (gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(c->inner))) return BST_INDETERMINATE;
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->inner)) ? BST_CHECKED : BST_UNCHECKED;
}

void GtkDialogDriver::EnableItem(DialogHandle handle, int id, bool enable) {
  // For a list box, widget is the scrolled window around it, so the scroll bars follow along with
  // the rows.
  if (Control* c = FindControl(handle, id)) gtk_widget_set_sensitive(c->widget, enable);
}

bool GtkDialogDriver::IsItemEnabled(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  return c && gtk_widget_get_sensitive(c->widget);
}

void GtkDialogDriver::ShowItem(DialogHandle handle, int id, bool show) {
  if (Control* c = FindControl(handle, id)) gtk_widget_set_visible(c->widget, show);
}

bool GtkDialogDriver::IsItemVisible(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  // The control's own flag, which can be true while the dialog itself is not on the screen.
  return c && gtk_widget_get_visible(c->widget);
}

void GtkDialogDriver::SetFocus(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  if (!c) return;
  Quiet quiet(c->dialog);
  if (c->kind == DialogItemKind::ListBox) {
    // The rows hold GTK's keyboard focus, not the box: a box that held it itself would take the
    // first Tab for moving into its rows.
    FinishRebuild(*c);
    // Looked up after the rebuild is finished, so the focus cannot land on a row about to be
    // destroyed. An empty list takes the focus itself.
    GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(c->inner));
    if (!row) row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(c->inner), 0);
    gtk_widget_grab_focus(row ? GTK_WIDGET(row) : c->inner);
    return;
  }
  gtk_widget_grab_focus(c->inner);
  // An edit that takes the focus has its whole text selected, so typing replaces a bad value.
  if (GTK_IS_ENTRY(c->inner)) gtk_editable_select_region(GTK_EDITABLE(c->inner), 0, -1);
}

// --- list boxes

void GtkDialogDriver::FinishRebuild(Control& list) {
  if (!list.rebuilding) return;
  list.rebuilding = false;
  Quiet quiet(list.dialog);
  // Trims from the end, so the remaining rows keep their indices: with 5 old rows and 3 added
  // since the reset, rows 4 and 3 go.
  while (list.rows.size() > list.rebuilt) {
    GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list.inner), static_cast<int>(list.rows.size()) - 1);
    if (row) gtk_widget_destroy(GTK_WIDGET(row));
    list.rows.pop_back();
  }
}

void GtkDialogDriver::ListResetContent(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  if (!c || c->kind != DialogItemKind::ListBox) return;
  Quiet quiet(c->dialog);
  gtk_list_box_unselect_all(GTK_LIST_BOX(c->inner));
  c->selected = -1;
  // The rows stay in place for ListAddString to overwrite. Surplus ones remain in the widget until
  // a call that runs FinishRebuild.
  c->rebuilding = true;
  c->rebuilt = 0;
}

int GtkDialogDriver::ListAddString(DialogHandle handle, int id, const CString& text) {
  Control* c = FindControl(handle, id);
  if (!c || c->kind != DialogItemKind::ListBox) return LB_ERR;
  Quiet quiet(c->dialog);
  const std::string utf8 = Cp932ToUtf8(text);
  // After a reset of 5 rows, the first five additions reuse rows 0 to 4; the sixth gets index 5,
  // equal to the row count, and is appended.
  const std::size_t index = c->rebuilding ? c->rebuilt : c->rows.size();
  if (index < c->rows.size()) {
    GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(c->inner), static_cast<int>(index));
    if (c->rows[index] != text) {
      gtk_label_set_text(GTK_LABEL(gtk_bin_get_child(GTK_BIN(row))), utf8.c_str());
      c->rows[index] = text;
    }
  } else {
    GtkWidget* label = gtk_label_new(utf8.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_widget_show(label);
    // GTK wraps the label in a GtkListBoxRow, which is why the reuse branch reaches it as the
    // row's child.
    gtk_list_box_insert(GTK_LIST_BOX(c->inner), label, -1);
    c->rows.push_back(text);
  }
  // Appended rows count too, or FinishRebuild would remove them.
  if (c->rebuilding) ++c->rebuilt;
  return static_cast<int>(index);
}

void GtkDialogDriver::ListSetCurSel(DialogHandle handle, int id, int row) {
  Control* c = FindControl(handle, id);
  if (!c || c->kind != DialogItemKind::ListBox) return;
  // Without this, an index past the new content could select a leftover row; once trimmed, it
  // finds no row and clears the selection.
  FinishRebuild(*c);
  Quiet quiet(c->dialog);
  GtkListBoxRow* r = row >= 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(c->inner), row) : nullptr;
  if (r) gtk_list_box_select_row(GTK_LIST_BOX(c->inner), r);
  else gtk_list_box_unselect_all(GTK_LIST_BOX(c->inner));
  // OnRowSelected restores this row when GTK moves the selection without the user choosing.
  c->selected = r ? row : -1;
}

int GtkDialogDriver::ListGetCurSel(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  if (!c || c->kind != DialogItemKind::ListBox) return LB_ERR;
  FinishRebuild(*c);
  GtkListBoxRow* r = gtk_list_box_get_selected_row(GTK_LIST_BOX(c->inner));
  return r ? gtk_list_box_row_get_index(r) : LB_ERR;
}

int GtkDialogDriver::ListGetCount(DialogHandle handle, int id) {
  Control* c = FindControl(handle, id);
  if (!c || c->kind != DialogItemKind::ListBox) return 0;
  FinishRebuild(*c);
  // rows mirrors the widget's rows one for one once the surplus is gone.
  return static_cast<int>(c->rows.size());
}

CString GtkDialogDriver::ListGetText(DialogHandle handle, int id, int row) {
  Control* c = FindControl(handle, id);
  if (!c || c->kind != DialogItemKind::ListBox) return CString();
  FinishRebuild(*c);
  if (row < 0 || row >= static_cast<int>(c->rows.size())) return CString();
  // Returns the stored code page 932 text rather than the label's, so nothing is lost in
  // converting back from UTF-8.
  return c->rows[static_cast<std::size_t>(row)];
}

}  // namespace fw
