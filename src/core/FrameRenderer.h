// One frame of the bar view, drawn into a plain 32-bit pixel buffer with no
// display: the window blits it, the video export encodes it.
#ifndef QUORVEX_FRAMERENDERER_H
#define QUORVEX_FRAMERENDERER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SortArray.h"

// The bars' colours by colour index, as 0xAARRGGBB words with full alpha.
constexpr int BAR_COLOUR_COUNT = COLOUR_INDEX_COUNT;
extern const uint32_t g_bar_colours[BAR_COLOUR_COUNT];
constexpr uint32_t FRAME_BACKGROUND = 0xFF000000; // black

// Where one pixel column stands for several items, it shows the colour role
// of the highest rank among them, so that an access, a mark or a watched
// pointer anywhere in the column stays visible. Plain ranks lowest.
int ColourRank(int clr);

// What one frame shows: each bar's value and colour index, and the largest
// value, which scales the bars.
struct FrameSnapshot
{
    std::vector<int32_t> values;
    std::vector<int> colours;
    int32_t max_value = 0;
    // The array's change count when the frame was taken, and whether a
    // recorded highlight coloured a bar in it: then the next frame differs
    // even if nothing changes.
    uint64_t changes = 0;
    bool highlights_shown = false;

    // Takes the array's state, holding its lock for as long as copying n
    // values takes: the colours consume the highlights exactly as a painting
    // does (SortArray::TakeFrame). The vectors keep their storage from frame
    // to frame.
    void Take(SortArray& array);
};

// The frame column by column: every pixel column x is black above row top[x]
// and from row `bottom` down, and colour[x] in between (a column without a
// bar has top[x] == bottom). Bars never overlap, so this is all a frame is.
struct FrameColumns
{
    std::vector<int32_t> top;
    std::vector<uint32_t> colour;
    int32_t bottom = 0;

    // Lays out the frame at width x height: the 10-pixel margin, the bar
    // width and step with the two-pixel rule, and each bar's height scaled
    // by the largest value. With more items than the W = width - 20 columns
    // of the drawable area, column x stands for items x n / W ..
    // (x + 1) n / W - 1: its bar is as tall as the tallest of them (at least
    // one row where that is above zero), in the highest-ranked colour role
    // among them.
    void Layout(const FrameSnapshot& frame, int width, int height);

private:
    void LayoutFolded(const FrameSnapshot& frame, int width, int height);
};

// ---------------------------------------------------------------------------
// Looks: the same frame drawn as bars, dots, a colour circle, a spiral and
// more. Each is a function of the frame's values, colour indices and largest
// value and of the pixel rectangle, written straight into the pixels, inside
// the same 10-pixel margin as the bars.

enum Look
{
    LOOK_BARS,            // the bars (the default)
    LOOK_RAINBOW_BARS,
    LOOK_PYRAMID,
    LOOK_DISPARITY_BARS,
    LOOK_DOTS,
    LOOK_DISPARITY_DOTS,
    LOOK_WAVE,
    LOOK_COLOUR_CIRCLE,
    LOOK_DISPARITY_CIRCLE,
    LOOK_DISPARITY_CHORDS,
    LOOK_SPIRAL,
    LOOK_PIXEL_MESH,
    LOOK_COUNT
};

// How a look shows an item's colour role (access, pivot, watched pointer,
// heap level, sorted part, ...).
enum class RoleShown
{
    Colour, // the item is drawn in its role's colour, exactly as a bar is
    Marker, // colour shows the value: a red marker for an access, a white one
            // for any other role
};

struct LookEntry
{
    const char* name;  // as the window and `quorvex list` show it
    const char* shows; // what each item is
    RoleShown roles;
    const char* marker; // where a Marker look draws its marker
};
// The looks in the order the window and `quorvex list` show them.
extern const LookEntry g_looks[LOOK_COUNT];

// The colour that shows a value in the colour looks: its hue from red (0 and
// below) through yellow, green, cyan and blue to violet (max_value and above).
uint32_t ValueHue(int32_t value, int32_t max_value);
constexpr uint32_t MARKER_ACCESS = 0xFFFF0000; // red
constexpr uint32_t MARKER_ROLE = 0xFFFFFFFF;   // white

// One frame laid out in one look, ready to be drawn into any rectangle of
// the pixels. The frame given to Layout must outlive the Render calls.
class LookLayout
{
public:
    void Layout(const FrameSnapshot& frame, int look, int width, int height);
    // Writes pixels left .. right - 1 of rows first .. last - 1; `pixels` is
    // where pixel (left, first) goes.
    void Render(int left, int right, int first, int last, uint32_t* pixels, ptrdiff_t stride) const;

    int look() const { return m_look; }
    const FrameColumns& columns() const { return m_columns; }

    // Per pixel of the circle's box: the item whose wedge holds the pixel's
    // centre (the colour circle: n outside its wedges); the disparity circle
    // packs it with the pixel's reach, how many distances from the sorted
    // place still leave the pixel inside its wedge: the item in the low 16
    // bits, the reach in the high 16 (0 outside the circle).
    struct Polar
    {
        int width = -1, height = -1;
        size_t n = 0;
        int look = -1;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the box
        std::vector<uint16_t> item;
        std::vector<uint32_t> item_reach;
        // each position's point on the rim of the chords' circle, and the
        // spiral's direction of each index
        std::vector<int32_t> rim_x, rim_y;
        std::vector<double> spiral_sin, spiral_cos;
    };

private:
    const FrameSnapshot* m_frame = nullptr;
    int m_look = LOOK_BARS;
    int m_width = 0, m_height = 0;
    FrameColumns m_columns; // the bars
    bool m_blank = true;    // nothing but black
    // the items that stand for the frame's slots, when items are folded
    std::vector<uint32_t> m_slot_item;
    std::vector<uint8_t> m_slot_role; // the highest-ranked role among each slot's items
    // how far each item lies from its sorted place (item minus place)
    std::vector<int32_t> m_offset;
    std::vector<uint32_t> m_colour; // per item (and one past: black)
    // the disparity circle's wedges: each item's distance from its sorted
    // place; with too many items for the map, a pixel whose squared distance
    // from the centre lies below the threshold
    std::vector<int32_t> m_distance;
    std::vector<uint32_t> m_threshold;
    // the bar looks: each column's bar, rows top .. bottom - 1, and the
    // rainbow bars' markers from row m_strip_top down
    std::vector<int32_t> m_top, m_bottom;
    std::vector<uint32_t> m_span_colour, m_marker;
    int m_strip_top = 0;
    Polar m_polar;
    std::vector<int32_t> m_lo, m_count; // (scratch of the sorted places)
};

// Draws the frame the view paints at width x height pixels in the given
// look: for the bars, black, a 10-pixel margin, one bar per item rising from
// the bottom of the drawable area. Pixels are 0xAARRGGBB words, rows from the
// top, `stride` words apart.
void RenderFrame(const FrameSnapshot& frame, int width, int height, uint32_t* pixels,
                 ptrdiff_t stride, int look = LOOK_BARS);

// Writes rows first to last - 1 of a laid-out frame of columns.size() pixels
// per row; `pixels` is where row `first` goes.
void RenderRows(const FrameColumns& columns, int first, int last, uint32_t* pixels, ptrdiff_t stride);
// The same for columns left to right - 1 only; `pixels` is where pixel
// (left, first) goes.
void RenderRect(const FrameColumns& columns, int left, int right, int first, int last, uint32_t* pixels,
                ptrdiff_t stride);

// A frame buffer kept from one frame to the next, for a view that paints
// again and again: it is reallocated only when the size changes, and each
// frame rewrites only the rows in which some column differs from the frame
// before.
class FrameCanvas
{
public:
    // Brings the pixels to the frame at width x height in the given look;
    // false if they were already showing it.
    bool Render(const FrameSnapshot& frame, int width, int height, int look = LOOK_BARS);

    const uint32_t* pixels() const { return m_pixels.data(); }
    uint32_t* pixels() { return m_pixels.data(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    ptrdiff_t stride() const { return m_width; }

private:
    std::vector<uint32_t> m_pixels;
    int m_width = 0, m_height = 0;
    FrameColumns m_shown, m_next; // what the pixels show, and the new layout
    int m_shown_look = LOOK_BARS;
    LookLayout m_layout; // the other looks, drawn whole each frame
};

#endif
