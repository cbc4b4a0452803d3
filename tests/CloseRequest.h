// The window manager's close request for a window, put into the toolkit's
// queue as GDK receives it.
#ifndef QUORVEX_TESTS_CLOSEREQUEST_H
#define QUORVEX_TESTS_CLOSEREQUEST_H

#include <gtk/gtk.h>
#include <wx/toplevel.h>

inline void PutCloseRequest(wxTopLevelWindow* window)
{
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->GetHandle())));
    event->any.send_event = TRUE;
    gdk_event_put(event);
    gdk_event_free(event);
}

#endif
