/*
 * Lays a grid of race panels over one shared pixel buffer, with an optional header strip across
 * the top and a status strip at the top of each panel, and builds the text those strips show.
 * Layout must run first, since it sizes the buffer and the panel list that PanelAt, DrawPanel and
 * Invalidate index into. For the bars look, each panel keeps the column layout now on screen
 * (shown) and the new one (next). DrawPanel then repaints only the columns that differ and swaps
 * the two. Any other look, or a call to Invalidate, forces the next bars draw to repaint the whole
 * panel.
 */
#include "RacePicture.h"

#include <algorithm>
#include <cstdint>

#include "GroupDigits.h"
#include "SortRace.h"
#include "SortInput.h"

// Picks the smallest grid that holds the panels, e.g. 5 panels give 3 columns by 2 rows; anything
// above 9 gets 4 by 4.
void RaceGrid(size_t panels, int& columns, int& rows)
{
    if (panels <= 2) columns = 2, rows = 1;
    else if (panels <= 4) columns = 2, rows = 2;
    else if (panels <= 6) columns = 3, rows = 2;
    else if (panels <= 9) columns = 3, rows = 3;
    else columns = 4, rows = 4;
}

// Edges come from integer division of the running offset, so neighbouring panels touch and widths
// add up exactly: width 100 over 3 columns gives x 0, 33, 66 and widths 33, 33, 34. Rows share the
// height left below top.
PanelRect RacePanel(size_t i, size_t panels, int width, int height, int top)
{
    int columns = 0, rows = 0;
    RaceGrid(panels, columns, rows);
    const int c = static_cast<int>(i) % columns, r = static_cast<int>(i) / columns;
    const int h = height - top;
    PanelRect p;
    p.x = c * width / columns;
    p.width = (c + 1) * width / columns - p.x;
    p.y = top + r * h / rows;
    p.height = top + (r + 1) * h / rows - p.y;
    return p;
}

int RaceStripHeight(int frame_height, int panel_height)
{
    // A sixth of the panel height, capped by the strip height for the frame, but never under 16
    // pixels: a 60-pixel panel gives 10, raised to 16.
    return std::max(16, std::min(StatusStrip::HeightFor(frame_height), panel_height / 6));
}

std::string Ordinal(int place)
{
    // Teens take "th" whatever the last digit: 12 gives "12th", 112 "112th", but 22 gives "22nd".
    const int tens = place % 100, ones = place % 10;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return std::to_string(place) + suffix;
}

std::string RaceTitle(size_t input, size_t size)
{
    return std::string(InputName(input).utf8_str()) + ", " + std::to_string(size) + (size == 1 ? " item" : " items");
}

StatusText RaceHeader(const std::string& title, uint64_t tick)
{
    StatusText t;
    t.name = title;
    t.right = {"access " + GroupDigits(tick), "access " + ShortCount(tick), ""};
    return t;
}

PanelStatus RacePanelStatus(const std::string& name, int place, uint64_t comparisons, uint64_t accesses,
                            bool short_names)
{
    PanelStatus s;
    s.text.name = name;
    // Places of zero or below, other than NOT_SORTED, get no suffix.
    if (place == SortRace::NOT_SORTED) s.text.suffix = "  \u00b7  not sorted";
    else if (place > 0) s.text.suffix = "  \u00b7  " + Ordinal(place);
    s.left = s.text.name + s.text.suffix;
    const std::string cmp = GroupDigits(comparisons) + " cmp  " + GroupDigits(accesses) + " acc";
    s.right = short_names ? cmp : GroupDigits(comparisons) + " comparisons  " + GroupDigits(accesses) + " accesses";
    // the comparisons are the lesser field: the race runs on accesses
    s.text.right = {s.right, cmp, ShortCount(comparisons) + " cmp  " + ShortCount(accesses) + " acc",
                    ShortCount(accesses) + " acc", ""};
    // With short names s.right already equals cmp, so the first alternative would just repeat the
    // second.
    if (short_names) s.text.right.erase(s.text.right.begin());
    return s;
}

void RacePicture::Layout(size_t panels, int width, int height, bool status, int strip_height)
{
    m_width = width;
    m_height = height;
    // Clearing the whole buffer wipes any previous layout, including gaps no panel covers.
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), FRAME_BACKGROUND);
    int columns = 0, rows = 0;
    RaceGrid(panels, columns, rows);
    // Names go short with more than two columns, or when a column is narrower than 40 strip
    // heights: width 1000 in 2 columns with strip 16 gives 500 < 640.
    m_short = columns > 2 || (strip_height > 0 && width / columns < 40 * strip_height);
    m_header.reset();
    int top = 0;
    if (status) {
        // A positive strip_height overrides the computed height; either way it never exceeds the
        // frame.
        const int strip = std::min(height, strip_height > 0 ? strip_height : RaceStripHeight(height, height / rows));
        m_header.reset(new StatusStrip(m_pixels.data(), width, strip, width));
        top = strip;
    }
    m_panels.clear();
    m_panels.resize(panels);
    for (size_t i = 0; i < panels; ++i) {
        Panel& p = m_panels[i];
        p.rect = RacePanel(i, panels, width, height, top);
        // Empty panels get no strip, so DrawPanel treats them as having none.
        if (status && p.rect.height > 0 && p.rect.width > 0) {
            uint32_t* origin = m_pixels.data() + static_cast<size_t>(p.rect.y) * width + p.rect.x;
            const int strip =
                std::min(p.rect.height, strip_height > 0 ? strip_height : RaceStripHeight(height, p.rect.height));
            p.strip.reset(new StatusStrip(origin, p.rect.width, strip, width));
        }
    }
}

size_t RacePicture::PanelAt(int x, int y) const
{
    for (size_t i = 0; i < m_panels.size(); ++i) {
        const PanelRect& r = m_panels[i].rect;
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return i;
    }
    // Returning the panel count means no panel holds the point, e.g. one in the header strip.
    return m_panels.size();
}

void RacePicture::DrawHeader(const std::string& left, const std::string& right)
{
    if (m_header) m_header->Draw(left, right);
}

void RacePicture::DrawHeader(const StatusText& text)
{
    if (m_header) m_header->Draw(text);
}

void RacePicture::DrawPanel(size_t i, SortArray& array, bool finished, const std::string& name, int place,
                            uint64_t comparisons, uint64_t accesses, int look)
{
    Panel& p = m_panels[i];
    p.snapshot.Take(array);
    // a finished run holds its checked result, all green as a single run's last second
    if (finished && array.m_sorted_ok) p.snapshot.colours.assign(p.snapshot.colours.size(), COLOUR_CONFIRMED);
    p.status = RacePanelStatus(name, place, comparisons, accesses, m_short);
    const int strip = p.strip ? p.strip->height() : 0;
    // The panel body starts below its strip, with rows spaced by the full frame width.
    const int width = p.rect.width, height = p.rect.height - strip;
    if (height > 0 && width > 0) {
        uint32_t* origin = m_pixels.data() + static_cast<size_t>(p.rect.y + strip) * m_width + p.rect.x;
        if (look != LOOK_BARS) {
            RenderFrame(p.snapshot, width, height, origin, m_width, look);
            p.whole = true; // the bars' layout no longer tells what the pixels show
        }
        else {
            p.next.Layout(p.snapshot, width, height);
            if (p.whole) RenderRows(p.next, 0, height, origin, m_width);
            else DrawChangedColumns(p, origin);
            // After the swap, shown holds what the pixels now show, ready for the next diff.
            std::swap(p.shown, p.next);
            p.whole = false;
        }
    }
    if (p.strip) {
        p.strip->Draw(p.status.text);
        // Keeps which text variant the strip chose.
        p.status.shown_left = p.strip->left();
        p.status.shown_right = p.strip->right();
    }
}

void RacePicture::DrawChangedColumns(Panel& p, uint32_t* origin)
{
    // A column's pixels are background above its top and its colour from
    // there to the bottom: where only the top moved, the rows between the
    // two tops change; where the colour changed, every row from the higher
    // top down. Each run of changed columns is drawn as one rectangle.
    const FrameColumns &was = p.shown, &is = p.next;
    const int width = static_cast<int>(is.top.size());
    int x = 0;
    while (x < width) {
        // Both layouts must have been laid out to the same width, since the diff indexes them
        // column by column.
        const auto changed = [&](int c) { return was.top[c] != is.top[c] || was.colour[c] != is.colour[c]; };
        if (!changed(x)) {
            ++x;
            continue;
        }
        int first = INT32_MAX, last = 0;
        const int left = x;
        for (; x < width && changed(x); ++x) {
            const int32_t t0 = was.top[x], t1 = is.top[x];
            first = std::min(first, std::min(t0, t1));
            // Example: a column whose top moves from 30 to 20 in the same colour redraws rows 20
            // to 30; if its colour also changed, rows 20 to the bottom.
            last = std::max(last, was.colour[x] != is.colour[x] ? is.bottom : std::max(t0, t1));
        }
        // The rectangle's origin is moved down to its first row, so RenderRect draws only rows
        // first to last.
        if (first < last) RenderRect(is, left, x, first, last, origin + static_cast<ptrdiff_t>(first) * m_width + left, m_width);
    }
}

void RacePicture::Invalidate(size_t i)
{
    // Forces the next bars draw to repaint the whole panel body, and the strip to redraw.
    m_panels[i].whole = true;
    if (m_panels[i].strip) m_panels[i].strip->Invalidate();
}
