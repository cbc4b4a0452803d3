#include "ChoiceAgain.h"

#include <gtk/gtk.h>

namespace {

struct Watch
{
    wxChoice* choice;
    std::function<void(int)> again;
    int shown_with = -1;          // the entry selected when the list opened
    GtkWidget* menu = nullptr;    // the popup menu watched; null once it is gone
};

// Stops watching the menu, if it is still there.
void Forget(Watch* watch)
{
    if (!watch->menu) return;
    g_signal_handlers_disconnect_by_data(watch->menu, watch);
    g_object_remove_weak_pointer(G_OBJECT(watch->menu), reinterpret_cast<gpointer*>(&watch->menu));
    watch->menu = nullptr;
}

void HandleMenuActivate(GtkWidget*, const gchar* path, gpointer data)
{
    Watch* watch = static_cast<Watch*>(data);
    GtkTreePath* tree_path = gtk_tree_path_new_from_string(path);
    const int picked = tree_path && gtk_tree_path_get_depth(tree_path) == 1 ? gtk_tree_path_get_indices(tree_path)[0] : -1;
    if (tree_path) gtk_tree_path_free(tree_path);
    // another entry changes the selection, and the choice tells it itself
    if (picked < 0 || picked != watch->shown_with) return;
    wxChoice* choice = watch->choice;
    auto again = watch->again;
    // once the list is closed and its grab let go
    choice->CallAfter([again, picked] { again(picked); });
}

void HandlePopupShown(GObject* combo, GParamSpec*, gpointer data)
{
    Watch* watch = static_cast<Watch*>(data);
    gboolean shown = FALSE;
    g_object_get(combo, "popup-shown", &shown, nullptr);
    if (!shown) return;
    watch->shown_with = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
    // the list is a menu unless the theme shows it as a list view: its
    // entries' activation tells a pick from a list closed without one
    AtkObject* accessible = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(combo));
    GtkWidget* menu = accessible && GTK_IS_ACCESSIBLE(accessible) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
    if (!menu || menu == watch->menu || !g_signal_lookup("menu-activate", G_OBJECT_TYPE(menu))) return;
    Forget(watch);
    watch->menu = menu;
    g_object_add_weak_pointer(G_OBJECT(menu), reinterpret_cast<gpointer*>(&watch->menu));
    g_signal_connect(menu, "menu-activate", G_CALLBACK(HandleMenuActivate), watch);
}

void DeleteWatch(gpointer data, GClosure*)
{
    Watch* watch = static_cast<Watch*>(data);
    Forget(watch);
    delete watch;
}

} // namespace

void BindChoiceAgain(wxChoice* choice, std::function<void(int)> again)
{
    GtkWidget* combo = choice->GetHandle();
    if (!combo || !GTK_IS_COMBO_BOX(combo)) return;
    Watch* watch = new Watch{choice, std::move(again)};
    // the watch goes with the combo box's signal handler
    g_signal_connect_data(combo, "notify::popup-shown", G_CALLBACK(HandlePopupShown), watch, &DeleteWatch,
                          GConnectFlags(0));
}
