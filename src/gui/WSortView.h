// The array view: owns the array, paints it, and paces the algorithm worker.
#ifndef QUORVEX_WSORTVIEW_H
#define QUORVEX_WSORTVIEW_H

#include <atomic>
#include <vector>

#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/thread.h>

#include "FrameRenderer.h"
#include "SortArray.h"
#include "RunSession.h"

typedef struct _cairo_surface cairo_surface_t;

class WMain;

// The view owns the window's array (and with it the window's run) and paints
// it, or a moment of the run.
class WSortView : public wxPanel, public RunDisplay
{
public:
    WSortView(wxWindow* parent, int id, WMain* wmain);
    ~WSortView() override;

    WMain* wmain;
    SortArray m_items;

    virtual void HandlePaint(wxPaintEvent& pe);
    virtual void HandleSize(wxSizeEvent& se);
    // A click gives the view the focus, so that its keys reach it: Space runs
    // and pauses (the Run menu's shortcut), Right steps, Left steps back.
    void HandleLeftDown(wxMouseEvent& me);
    void HandleKeyDown(wxKeyEvent& ke);

    // Draws one frame of width by height pixels.
    void paint(wxDC& dc, const wxSize& size);

    // True if a painting now would differ from the last one: the array
    // changed since, or a highlight shown then is still to be held or taken
    // away. The refresh timer repaints only then.
    bool NeedsRepaint() const;
    // What the last painting showed; once a moment is to be shown, the
    // moment.
    const FrameSnapshot& LastFrame() const { return m_frame; }

    // Paints a moment of the run instead of the array, until ShowLive: the
    // moment a run was travelled back to.
    void ShowMoment(const RunMoment& moment) override;
    void ShowLive() override;
    bool ShowsMoment() const { return m_still_on; }
    // Draws the array in one of the looks (LOOK_BARS, ...) from the next
    // painting on, also while a run goes on; any thread. On the GUI thread it
    // also asks for that painting at once.
    void SetLook(int look);
    int GetLook() const { return m_look.load(std::memory_order_relaxed); }

private:
    // Writes the frame straight into the context's pixels where they are
    // plain memory; false if they are not (then the canvas is blitted).
    bool PaintInPlace(wxDC& dc, const wxSize& size, int look);
    // Draws the canvas on the context in one blit.
    void Blit(wxDC& dc);

    FrameSnapshot m_frame;  // the last frame's state
    FrameCanvas m_canvas;   // its pixels, kept from frame to frame
    LookLayout m_layout;    // its layout, for painting in place
    std::atomic<int> m_look{LOOK_BARS};
    int m_painted_look = LOOK_BARS; // the look of the last painting
    struct PaintPart { int x0, y0, x1, y1; };
    std::vector<PaintPart> m_parts; // the frame's parts inside the clip
    bool m_painted = false; // m_frame holds a painted frame
    // m_frame holds the moment shown instead of the array
    bool m_still_on = false;
    bool m_still_painted = false; // the last painting showed the moment as it is
    // the canvas's pixels as a drawing surface, remade when they move
    cairo_surface_t* m_surface = nullptr;
    const uint32_t* m_surface_pixels = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// A static text that sends a button command event with its id when clicked.
class wxClickText : public wxStaticText
{
public:
    wxClickText(wxWindow* parent, wxWindowID id, const wxString& label,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = wxStaticTextNameStr);

    void HandleLeftDown(wxMouseEvent& me);

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
