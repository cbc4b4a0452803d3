// A close request that arrives while a modal box of the main window is open.
#ifndef QUORVEX_MODALCLOSEWATCH_H
#define QUORVEX_MODALCLOSEWATCH_H

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/toplevel.h>

// While a modal box is open the toolkit drops a close request for the window
// behind it (the window manager's WM_DELETE_WINDOW): the window is disabled
// and the box holds the input grab. This watch, alive for the time the box
// is shown, catches that request on the window itself, ends the box, and
// remembers it, so that the caller then closes the window as any close
// request would.
class ModalCloseWatch
{
public:
    ModalCloseWatch(wxTopLevelWindow* window, wxDialog* box);
    ~ModalCloseWatch();
    ModalCloseWatch(const ModalCloseWatch&) = delete;
    ModalCloseWatch& operator=(const ModalCloseWatch&) = delete;

    // True once a close request for the window arrived.
    bool CloseRequested() const { return m_requested; }

    // Read by the event handler while the watch is in place.
    wxDialog* m_box;
    GdkWindow* m_gdk_window; // the window's, null if it has none yet
    bool m_requested;

private:
    ModalCloseWatch* m_previous; // the watch of the box under this one, if any
    bool m_installed = false;
};

// The program's log target: shows errors and warnings in message boxes as
// the toolkit's own target does, each under a close watch for the top
// window, so that a close request while such a box is open ("Couldn't open
// audio: ...", "Please select a sorting algorithm") ends the box and closes
// the window.
class WatchedLogGui : public wxLogGui
{
private:
    void DoShowSingleLogMessage(const wxString& message, const wxString& title, int style) override;
    void DoShowMultipleLogMessages(const wxArrayString& messages, const wxArrayInt& severities,
                                   const wxArrayLong& times, const wxString& title, int style) override;
};

#endif
