// A race drawn as a grid of panels, one per run, each a frame of the frame
// renderer under its own status line (the algorithm, its place once it has
// finished, its comparisons and accesses), below an optional line about the
// whole race. The video of a race and the window's race view both draw it.
#ifndef QUORVEX_RACEPICTURE_H
#define QUORVEX_RACEPICTURE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameRenderer.h"
#include "SortArray.h"
#include "StatusStrip.h"

// The grid for this many panels: 2 side by side, up to 4 in 2x2, 6 in 3x2,
// 9 in 3x3, 16 in 4x4.
void RaceGrid(size_t panels, int& columns, int& rows);

// The pixel rectangle of panel i in a frame of width x height below `top`.
struct PanelRect
{
    int x, y, width, height;
};
PanelRect RacePanel(size_t i, size_t panels, int width, int height, int top);

// The height of each panel's status line and of the line above the grid.
int RaceStripHeight(int frame_height, int panel_height);

// "1st", "2nd", "3rd", "4th", ..., "11th", "21st".
std::string Ordinal(int place);

// The line above the grid: the input type and the size.
std::string RaceTitle(size_t input, size_t size);
// The same with the race's clock at the right ("access 1,234"), to be
// fitted to its strip.
StatusText RaceHeader(const std::string& title, uint64_t tick);

// A panel's status line: the algorithm and its place (0: none yet;
// SortRace::NOT_SORTED: "not sorted") at the left, the counters at the right, with short names on narrow panels. What
// the strip shows is `text` fitted to it: counters shortened (1.2M), then
// the comparisons dropped, then the name elided, the counters dropped and
// last the place.
struct PanelStatus
{
    std::string left, right;
    StatusText text;
    // what the strip shows of it
    std::string shown_left, shown_right;
};
PanelStatus RacePanelStatus(const std::string& name, int place, uint64_t comparisons, uint64_t accesses,
                            bool short_names);

class RacePicture
{
public:
    // Lays out `panels` panels in a picture of width x height; with
    // `status`, each has its status line and a line about the race lies
    // above the grid. The lines are `strip` pixels high (0: as high as the
    // picture's size suggests), with short counter names on panels less
    // than 40 lines wide.
    void Layout(size_t panels, int width, int height, bool status, int strip = 0);

    uint32_t* pixels() { return m_pixels.data(); }
    const uint32_t* pixels() const { return m_pixels.data(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    size_t panels() const { return m_panels.size(); }
    const PanelRect& panel(size_t i) const { return m_panels[i].rect; }
    // The panel under pixel (x, y), or panels() if none.
    size_t PanelAt(int x, int y) const;

    // The line above the grid (nothing without status lines).
    void DrawHeader(const std::string& left, const std::string& right);
    void DrawHeader(const StatusText& text);
    // Takes panel i's frame from the array (under its lock, for as long as
    // the copy takes) and draws it with its status line. A finished run
    // whose result was sorted is drawn all in the confirmed colour.
    void DrawPanel(size_t i, SortArray& array, bool finished, const std::string& name, int place,
                   uint64_t comparisons, uint64_t accesses, int look = LOOK_BARS);
    // The status line panel i shows since it was drawn last.
    const PanelStatus& Status(size_t i) const { return m_panels[i].status; }
    // The frame panel i shows.
    const FrameSnapshot& Frame(size_t i) const { return m_panels[i].snapshot; }
    // Panel i is drawn whole again at its next DrawPanel, its status line
    // too, say after something else was drawn over it.
    void Invalidate(size_t i);

private:
    struct Panel
    {
        PanelRect rect;
        FrameSnapshot snapshot;
        // the bars as drawn last, and the next ones: from one frame to the
        // next only the columns that changed are drawn again
        FrameColumns shown, next;
        bool whole = true; // nothing drawn yet, or something else since
        std::unique_ptr<StatusStrip> strip;
        PanelStatus status;
    };
    // Draws the bars of p.next where they differ from p.shown.
    void DrawChangedColumns(Panel& p, uint32_t* origin);
    std::vector<uint32_t> m_pixels;
    int m_width = 0, m_height = 0;
    std::unique_ptr<StatusStrip> m_header;
    std::vector<Panel> m_panels;
    bool m_short = false; // narrow panels: short counter names
};

#endif
