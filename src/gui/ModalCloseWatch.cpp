#include "ModalCloseWatch.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "StateReport.h"

namespace {

ModalCloseWatch* g_watch = nullptr; // the watch in place, if any

void HandleEvent(GdkEvent* event, gpointer)
{
    if (g_watch && gdk_event_get_event_type(event) == GDK_DELETE &&
        gdk_event_get_window(event) == g_watch->m_gdk_window) {
        g_watch->m_requested = true;
        // a message box is the toolkit's own dialog, run by GTK; other boxes
        // run their modal loop in wxWidgets
        GtkWidget* box = g_watch->m_box->GetHandle();
        if (g_watch->m_box->IsModal()) g_watch->m_box->EndModal(wxID_CANCEL);
        else if (box && GTK_IS_DIALOG(box)) gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        return;
    }
    gtk_main_do_event(event);
}

// The toolkit's own dispatch, as installed before the watch.
void DispatchEvent(GdkEvent* event, gpointer)
{
    gtk_main_do_event(event);
}

} // namespace

ModalCloseWatch::ModalCloseWatch(wxTopLevelWindow* window, wxDialog* box)
    : m_box(box), m_gdk_window(nullptr), m_requested(false), m_previous(g_watch)
{
    // told from within the box's modal loop, once it runs
    // (the toolkit's file dialog keeps its title in its GTK window alone)
    wxString title = box->GetTitle();
    GtkWidget* handle = box->GetHandle();
    if (title.empty() && handle && GTK_IS_WINDOW(handle) && gtk_window_get_title(GTK_WINDOW(handle)))
        title = wxString::FromUTF8(gtk_window_get_title(GTK_WINDOW(handle)));
    wxString line = "box " + title;
    if (auto* message = dynamic_cast<wxMessageDialog*>(box)) line += ": " + message->GetMessage();
    StateReport::WriteWhenLooping(line);
    GtkWidget* widget = window->GetHandle();
    m_gdk_window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!m_gdk_window) return;
    // Every event passes through this handler before the toolkit's own
    // dispatch, which drops the window's close request while the box
    // holds the input grab. A box opened from a box (Export Video's
    // "Replace it?") is watched in its turn: the watch of the box on top
    // ends it, and the outer one takes over again when it closes.
    m_installed = true;
    g_watch = this;
    if (!m_previous) gdk_event_handler_set(&HandleEvent, nullptr, nullptr);
}

ModalCloseWatch::~ModalCloseWatch()
{
    if (!m_installed) return;
    // watches end in the reverse order of their start: they live in scopes
    g_watch = m_previous;
    if (m_previous) {
        // the outer box goes on: it learns of a request the inner one had
        m_previous->m_requested = m_previous->m_requested || m_requested;
        return;
    }
    gdk_event_handler_set(&DispatchEvent, nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Log boxes

void WatchedLogGui::DoShowSingleLogMessage(const wxString& message, const wxString& title, int style)
{
    wxTopLevelWindow* window = dynamic_cast<wxTopLevelWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!window || window->IsBeingDeleted()) {
        wxMessageBox(message, title, style);
        return;
    }
    wxMessageDialog box(window, message, title, style);
    ModalCloseWatch watch(window, &box);
    box.ShowModal();
    if (watch.CloseRequested()) window->Close();
}

void WatchedLogGui::DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt&,
                                              const wxArrayLong&, const wxString& title, int style)
{
    // one box with every message, the latest last
    wxString all;
    for (const wxString& m : messages) all += (all.empty() ? "" : "\n") + m;
    DoShowSingleLogMessage(all, title, style);
}
