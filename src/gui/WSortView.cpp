#include "WSortView.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/rawbmp.h>

#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include "WMain.h"

// ---------------------------------------------------------------------------
// The view

wxBEGIN_EVENT_TABLE(WSortView, wxPanel)
    EVT_PAINT(WSortView::HandlePaint)
    EVT_SIZE(WSortView::HandleSize)
    EVT_LEFT_DOWN(WSortView::HandleLeftDown)
    EVT_KEY_DOWN(WSortView::HandleKeyDown)
wxEND_EVENT_TABLE()

WSortView::WSortView(wxWindow* parent, int id, WMain* wmain_)
    : wxPanel(parent, id),
      wmain(wmain_),
      m_items()
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// ---------------------------------------------------------------------------
// Painting

void WSortView::HandlePaint(wxPaintEvent&)
{
    // A painting of part of the view (where a dialog was over it) takes the
    // array as it is now, and the refresh then sees nothing left to show: if
    // the array changed since the last painting, the rest is painted too.
    const bool changed = NeedsRepaint();
    {
        wxAutoBufferedPaintDC dc(this);
        paint(dc, GetSize());
    }
    if (changed && GetUpdateRegion().Contains(wxRect(GetClientSize())) != wxInRegion) Refresh(false);
}

void WSortView::HandleSize(wxSizeEvent&)
{
    Refresh(false);
}

void WSortView::HandleLeftDown(wxMouseEvent& me)
{
    SetFocus();
    me.Skip();
}

void WSortView::HandleKeyDown(wxKeyEvent& ke)
{
    // the menu's commands; held down, Right repeats and so does the step, and
    // Left and the step back
    int command = wxID_NONE;
    if (ke.GetModifiers() == wxMOD_NONE && ke.GetKeyCode() == WXK_RIGHT) command = ID_MENU_STEP;
    if (ke.GetModifiers() == wxMOD_NONE && ke.GetKeyCode() == WXK_LEFT) command = ID_MENU_STEP_BACK;
    if (ke.GetModifiers() == wxMOD_NONE && ke.GetKeyCode() == WXK_SPACE) command = ID_MENU_RUN_PAUSE;
    if (command == wxID_NONE) {
        ke.Skip();
        return;
    }
    wxCommandEvent ce(wxEVT_MENU, command);
    wmain->GetEventHandler()->ProcessEvent(ce);
}

WSortView::~WSortView()
{
#ifdef __WXGTK3__
    if (m_surface) cairo_surface_destroy(m_surface);
#endif
}

void WSortView::paint(wxDC& dc, const wxSize& size)
{
    // the lock is held only while the frame's colours and values are taken;
    // the pixels are drawn from that copy
    if (m_still_on) m_still_painted = true; // the moment is in m_frame already
    else m_frame.Take(m_items);
    m_painted = true;
    const int look = m_look.load(std::memory_order_relaxed);
    m_painted_look = look;
    if (PaintInPlace(dc, size, look)) return;
    m_canvas.Render(m_frame, size.GetWidth(), size.GetHeight(), look);
    Blit(dc);
}

void WSortView::SetLook(int look)
{
    ASSERT(look >= 0 && look < LOOK_COUNT);
    m_look.store(look, std::memory_order_relaxed);
    if (wxThread::IsMain()) Refresh(false);
}

bool WSortView::PaintInPlace(wxDC& dc, const wxSize& size, int look)
{
#ifdef __WXGTK3__
    // The frame is written straight into the context's pixels, where the
    // context lets them be reached as plain memory (a bitmap's pixels; the
    // display's buffer through the drawing library's mapping), one rectangle
    // of its clip at a time: no pass over the pixels but this one. Only for
    // a plain whole-pixel offset and a clip made of rectangles.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr) return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    const bool image = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
    if (image) {
        const cairo_format_t format = cairo_image_surface_get_format(target);
        if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    }
    double scale_x, scale_y, offset_x, offset_y;
    cairo_surface_get_device_scale(target, &scale_x, &scale_y);
    cairo_surface_get_device_offset(target, &offset_x, &offset_y);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (scale_x != 1 || scale_y != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
    const double shift_x = m.x0 + offset_x, shift_y = m.y0 + offset_y;
    if (shift_x != std::floor(shift_x) || shift_y != std::floor(shift_y)) return false;
    const int dx = static_cast<int>(shift_x), dy = static_cast<int>(shift_y);

    // the parts of the frame inside the clip, in whole pixels
    const int width = std::max(0, size.GetWidth()), height = std::max(0, size.GetHeight());
    std::vector<PaintPart>& parts = m_parts;
    parts.clear();
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    bool ok = clip->status == CAIRO_STATUS_SUCCESS;
    for (int k = 0; ok && k < clip->num_rectangles; ++k) {
        const cairo_rectangle_t& r = clip->rectangles[k];
        if (r.x != std::floor(r.x) || r.y != std::floor(r.y) || r.width != std::floor(r.width) ||
            r.height != std::floor(r.height)) {
            ok = false;
            break;
        }
        // (clamped as doubles first: a clip of an unbounded surface is huge)
        const PaintPart p{static_cast<int>(std::max(0.0, std::min<double>(width, r.x))),
                          static_cast<int>(std::max(0.0, std::min<double>(height, r.y))),
                          static_cast<int>(std::max(0.0, std::min<double>(width, r.x + r.width))),
                          static_cast<int>(std::max(0.0, std::min<double>(height, r.y + r.height)))};
        if (p.x0 < p.x1 && p.y0 < p.y1) parts.push_back(p);
    }
    cairo_rectangle_list_destroy(clip);
    if (!ok) return false;
    if (image) {
        for (const PaintPart& p : parts)
            if (p.x0 + dx < 0 || p.y0 + dy < 0 || p.x1 + dx > cairo_image_surface_get_width(target) ||
                p.y1 + dy > cairo_image_surface_get_height(target))
                return false;
    }

    m_layout.Layout(m_frame, look, width, height);
    if (image) cairo_surface_flush(target);
    for (const PaintPart& p : parts) {
        cairo_surface_t* pixels = target;
        cairo_rectangle_int_t extents{p.x0 + dx, p.y0 + dy, p.x1 - p.x0, p.y1 - p.y0};
        int x = extents.x, y = extents.y;
        if (!image) {
            pixels = cairo_surface_map_to_image(target, &extents);
            x = y = 0;
            const cairo_format_t format = cairo_image_surface_get_format(pixels);
            if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS ||
                (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)) {
                cairo_surface_unmap_image(target, pixels);
                return false; // the blit below covers whatever was written
            }
        }
        const int stride = cairo_image_surface_get_stride(pixels);
        uint32_t* at = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pixels) +
                                                   static_cast<ptrdiff_t>(y) * stride) + x;
        m_layout.Render(p.x0, p.x1, p.y0, p.y1, at, stride / 4);
        if (image) cairo_surface_mark_dirty_rectangle(target, extents.x, extents.y, extents.width, extents.height);
        else {
            // (unmapping sends back only an image marked as changed)
            cairo_surface_mark_dirty(pixels);
            cairo_surface_unmap_image(target, pixels);
        }
    }
    return true;
#else
    (void)dc;
    (void)size;
    (void)look;
    return false;
#endif
}

bool WSortView::NeedsRepaint() const
{
    if (m_still_on) return !m_still_painted || m_look.load(std::memory_order_relaxed) != m_painted_look;
    return !m_painted || m_frame.highlights_shown || m_items.Changes() != m_frame.changes ||
           m_look.load(std::memory_order_relaxed) != m_painted_look;
}

void WSortView::ShowMoment(const RunMoment& moment)
{
    // straight into the frame: at a million items a copy of its own would
    // be 8 MB more
    m_frame.values = moment.values;
    m_frame.colours.assign(moment.colours.begin(), moment.colours.end());
    m_frame.max_value = moment.max_value;
    m_frame.highlights_shown = false;
    m_still_on = true;
    m_still_painted = false;
    Refresh(false);
}

void WSortView::ShowLive()
{
    if (!m_still_on) return;
    m_still_on = false;
    // the array's picture is due whatever it painted last
    m_painted = false;
    Refresh(false);
}

void WSortView::Blit(wxDC& dc)
{
    const int width = m_canvas.width(), height = m_canvas.height();
    if (width == 0 || height == 0) return;

#ifdef __WXGTK3__
    // the context draws with cairo: the canvas's words are cairo's RGB24
    // pixels as they are, so the blit is the only pass over them
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr) {
        if (m_surface && (m_surface_pixels != m_canvas.pixels() ||
                          cairo_image_surface_get_width(m_surface) != width ||
                          cairo_image_surface_get_height(m_surface) != height)) {
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
        }
        if (!m_surface) {
            m_surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(m_canvas.pixels()), CAIRO_FORMAT_RGB24, width, height,
                static_cast<int>(m_canvas.stride() * 4));
            m_surface_pixels = m_canvas.pixels();
        }
        else {
            // the pixels changed behind cairo's back: forget any copy of them
            cairo_surface_mark_dirty(m_surface);
        }
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, m_surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
#endif

    // any other context: through a bitmap's raw pixels
    wxBitmap bitmap(width, height, 24);
    wxNativePixelData data(bitmap);
    if (!data) return;
    wxNativePixelData::Iterator row(data);
    const uint32_t* src = m_canvas.pixels();
    for (int y = 0; y < height; ++y, src += m_canvas.stride()) {
        wxNativePixelData::Iterator p = row;
        for (int x = 0; x < width; ++x, ++p) {
            p.Red() = static_cast<unsigned char>(src[x] >> 16);
            p.Green() = static_cast<unsigned char>(src[x] >> 8);
            p.Blue() = static_cast<unsigned char>(src[x]);
        }
        row.OffsetY(data, 1);
    }
    dc.DrawBitmap(bitmap, 0, 0);
}

// ---------------------------------------------------------------------------
// Clickable text

// wxWidgets' window style bit 0x20000 (wxPOPUP_WINDOW; wxRETAINED on Motif),
// added to the style of every clickable text. On a child control under GTK it
// changes neither the text's size, position nor behaviour: a static text
// created with or without it looks and acts the same. It stays so that the
// texts' style word does not change: GetWindowStyleFlag reports it, and the
// window tests check that the four status texts carry it.
static const long CLICK_TEXT_STYLE = 0x20000;

wxBEGIN_EVENT_TABLE(wxClickText, wxStaticText)
    EVT_LEFT_DOWN(wxClickText::HandleLeftDown)
wxEND_EVENT_TABLE()

wxClickText::wxClickText(wxWindow* parent, wxWindowID id, const wxString& label,
                         const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style | CLICK_TEXT_STYLE, name)
{
}

void wxClickText::HandleLeftDown(wxMouseEvent& me)
{
    wxCommandEvent evt(wxEVT_BUTTON, GetId());
    GetEventHandler()->AddPendingEvent(evt);
    me.Skip();
}
