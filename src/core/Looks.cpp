// The looks other than the bars: each item of the frame drawn as a bar of
// another kind, a dot, a point of a line, a wedge, a chord or a cell, written
// straight into the pixels, clipped to the rectangle asked for.
//
// Every look draws inside the drawable area of the bars (a 10-pixel black
// margin) and is defined on whole pixels, so that a plain drawing of it item
// by item gives exactly the same pixels.
//
// More items than pixel columns: the bars let each column stand for the
// items that fall into it (FrameColumns::Layout); the other looks keep their time bounded by the pixels,
// not the items, and never let items of a fraction of a pixel beat against
// the pixel grid:
// - Looks of one column per item (rainbow bars, pyramid, disparity bars)
//   fold the items into one slot per pixel column, as the bars do: slot s
//   of S = min(n, W) takes items s*n/S .. (s+1)*n/S - 1; its bar is that of
//   the item that matters most for the look (the tallest bar; the item
//   farthest from its place), its colour role the highest-ranked among the
//   slot's items (ColourRank: so an access never vanishes). Slot widths
//   differ by at most one pixel, and gaps between bars are drawn only when
//   every slot is at least three pixels wide, so that narrow bars make no
//   stripes.
// - Dots, disparity dots and the spiral draw every item as a square dot of
//   one size for the whole frame (at least 2 pixels), at its rounded-down
//   pixel position: more dots than columns make a denser cloud, never a
//   pattern.
// - Disparity chords draw one chord per item up to one per twelve pixels of
//   the rim, the wave one point per item up to one per five columns; beyond
//   that items fold into slots as above, each slot drawn as one of its
//   items: the one with the highest-ranked role if any, else the farthest
//   from its place, or the first.
// - The circles colour each pixel by the wedge its centre lies in (a point
//   sample, looked up in a map kept while the size and the item count stay):
//   a wedge narrower than a pixel shows where it is hit, and the time is the
//   circle's pixels whatever the item count.
// - The pixel mesh shrinks its cells to fit every item, down to one pixel;
//   beyond that each pixel holds as many consecutive items as it takes to
//   fit them all, drawn as the one with the highest-ranked role if any,
//   else the first.
// In every look, plain items are drawn first and items with a role after
// them, so that a role is never hidden by its neighbours.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define QUORVEX_AVX2_ROWS 1 // (chosen at run time, where the processor has it)
#endif

#include "FrameRenderer.h"

// What each look shows, and how it shows a role.
const LookEntry g_looks[LOOK_COUNT] = {
    {"Bars", "a bar rising from the bottom, its height the value", RoleShown::Colour, ""},
    {"Rainbow Bars", "a bar coloured by its value's hue (red to violet)", RoleShown::Marker,
     "a block under the bar, in a strip along the bottom"},
    {"Pyramid", "a bar centred on the middle line, growing up and down", RoleShown::Colour, ""},
    {"Disparity Bars", "a bar whose height is how close the item is to its sorted place", RoleShown::Colour, ""},
    {"Dots", "a dot at (index, value)", RoleShown::Colour, ""},
    {"Disparity Dots", "a dot above the middle line by how far right of its sorted place it lies (below: left)",
     RoleShown::Colour, ""},
    {"Wave", "a point of a line through all items; an item with a role also a dot", RoleShown::Colour, ""},
    {"Colour Circle", "a wedge of a full circle coloured by its value's hue", RoleShown::Marker,
     "a tick in the ring around the circle"},
    {"Disparity Circle", "a wedge whose radius is how close the item is to its sorted place", RoleShown::Colour, ""},
    {"Disparity Chords", "a chord from the item's position to its sorted place on a circle", RoleShown::Colour, ""},
    {"Spiral", "a dot on an Archimedean spiral, its distance from the centre the value", RoleShown::Colour, ""},
    {"Pixel Mesh", "a square cell of a grid, row by row, coloured by its value's hue", RoleShown::Marker,
     "an outline of the cell"},
};

uint32_t ValueHue(int32_t value, int32_t max_value)
{
    // 1148 steps along the edge of the colour cube: red, yellow, green, cyan,
    // blue, and half way on to magenta (violet)
    const int64_t v = std::max<int64_t>(0, std::min<int64_t>(value, max_value));
    const int p = max_value > 0 ? static_cast<int>(v * 1148 / max_value) : 0;
    int r, g, b;
    if (p < 255) r = 255, g = p, b = 0;
    else if (p < 510) r = 510 - p, g = 255, b = 0;
    else if (p < 765) r = 0, g = 255, b = p - 510;
    else if (p < 1020) r = 0, g = 1020 - p, b = 255;
    else r = p - 1020, g = 0, b = 255;
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

namespace {

const int MARGIN = 10;
const double TWO_PI = 6.283185307179586;

// Sizes of the shapes, in pixels.
const int DOT_MIN = 3, DOT_MAX = 8;      // dots: the column width, within these
const int SPIRAL_DOT_MAX = 6;
const int WAVE_ROLE_DOT_MIN = 3;         // a role on the wave line stays visible

// count pixels of one colour, four at a time.
void FillRow(uint32_t* row, int count, uint32_t colour)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    for (; x + 4 <= count; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), c);
#endif
    for (; x < count; ++x) row[x] = colour;
}

// Pixels left .. right - 1 of row y of columns that each hold one run of
// colour, rows top[x] .. bottom[x] - 1, black elsewhere: all the bar looks
// are drawn so, row by row in one pass.
void SpanRow(const int32_t* top, const int32_t* bottom, const uint32_t* colour, int left, int right, int32_t y,
             uint32_t* row)
{
    int x = left;
#if defined(__SSE2__)
    const __m128i yv = _mm_set1_epi32(y);
    const __m128i black = _mm_set1_epi32(static_cast<int>(FRAME_BACKGROUND));
    for (; x + 4 <= right; x += 4) {
        // inside: top <= y < bottom; colours are opaque, so clearing one
        // outside its run and setting the alpha bits leaves black
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + x));
        const __m128i in = _mm_andnot_si128(_mm_cmpgt_epi32(t, yv), _mm_cmpgt_epi32(b, yv));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x - left), _mm_or_si128(_mm_and_si128(in, c), black));
    }
#endif
    for (; x < right; ++x) row[x - left] = top[x] <= y && y < bottom[x] ? colour[x] : FRAME_BACKGROUND;
}

// One row of the colour circle's map: each pixel its wedge's colour.
void ColourCircleRow(const uint16_t* item, const uint32_t* colour, int count, uint32_t* row)
{
    for (int x = 0; x < count; ++x) row[x] = colour[item[x]];
}

// One row of the disparity circle's map: each pixel its wedge's colour if
// the wedge's distance lies below the pixel's reach, else black.
void DisparityCircleRow(const uint32_t* item_reach, const int32_t* distance, const uint32_t* colour, int count,
                        uint32_t* row)
{
    for (int x = 0; x < count; ++x) {
        // (without branches: neighbouring wedges end anywhere)
        const uint32_t k = item_reach[x] & 0xFFFF;
        const uint32_t inside = 0u - static_cast<uint32_t>(distance[k] < static_cast<int32_t>(item_reach[x] >> 16));
        row[x] = (colour[k] & inside) | FRAME_BACKGROUND;
    }
}

#ifdef QUORVEX_AVX2_ROWS
// The same, eight pixels at a time with the processor's gathers.
__attribute__((target("avx2"))) void ColourCircleRowAvx2(const uint16_t* item, const uint32_t* colour, int count,
                                                         uint32_t* row)
{
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i k = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(item + x)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x),
                            _mm256_i32gather_epi32(reinterpret_cast<const int*>(colour), k, 4));
    }
    ColourCircleRow(item + x, colour, count - x, row + x);
}

__attribute__((target("avx2"))) void DisparityCircleRowAvx2(const uint32_t* item_reach, const int32_t* distance,
                                                            const uint32_t* colour, int count, uint32_t* row)
{
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    const __m256i black = _mm256_set1_epi32(static_cast<int>(FRAME_BACKGROUND));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i cell = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(item_reach + x));
        const __m256i k = _mm256_and_si256(cell, low);
        const __m256i in = _mm256_cmpgt_epi32(_mm256_srli_epi32(cell, 16), _mm256_i32gather_epi32(distance, k, 4));
        const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(colour), k, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_or_si256(_mm256_and_si256(c, in), black));
    }
    DisparityCircleRow(item_reach + x, distance, colour, count - x, row + x);
}

// Whether the processor has AVX2, asked once.
bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

void ColourCircleRowFast(const uint16_t* item, const uint32_t* colour, int count, uint32_t* row)
{
#ifdef QUORVEX_AVX2_ROWS
    if (HasAvx2()) return ColourCircleRowAvx2(item, colour, count, row);
#endif
    ColourCircleRow(item, colour, count, row);
}

void DisparityCircleRowFast(const uint32_t* item_reach, const int32_t* distance, const uint32_t* colour, int count,
                            uint32_t* row)
{
#ifdef QUORVEX_AVX2_ROWS
    if (HasAvx2()) return DisparityCircleRowAvx2(item_reach, distance, colour, count, row);
#endif
    DisparityCircleRow(item_reach, distance, colour, count, row);
}

// The rectangle being drawn: pixels x0 .. x1 - 1 of rows y0 .. y1 - 1, already
// cut to the drawable area; `pixels` is where (left, top) of the whole
// rectangle asked for goes.
struct Clip
{
    int x0, y0, x1, y1;
    int left, top;
    uint32_t* pixels;
    ptrdiff_t stride;

    uint32_t* Row(int y) const { return pixels + (y - top) * stride - left; }
    bool Inside(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }

    void Fill(int ax, int ay, int bx, int by, uint32_t colour) const
    {
        ax = std::max(ax, x0), ay = std::max(ay, y0), bx = std::min(bx, x1), by = std::min(by, y1);
        if (ax >= bx) return;
        for (int y = ay; y < by; ++y) FillRow(Row(y) + ax, bx - ax, colour);
    }

    // A square of side d whose top left corner is (x - d/2, y - d/2).
    void Dot(int x, int y, int d, uint32_t colour) const { Fill(x - d / 2, y - d / 2, x - d / 2 + d, y - d / 2 + d, colour); }

    // The pixels of a line from (xa, ya) to (xb, yb): one per step k = 0 .. D
    // along the longer axis, the other coordinate moved by k * d / D rounded
    // half up (D and d the lengths along the two axes).
    void Line(int xa, int ya, int xb, int yb, uint32_t colour) const
    {
        if (std::max(xa, xb) < x0 || std::min(xa, xb) >= x1 || std::max(ya, yb) < y0 || std::min(ya, yb) >= y1)
            return;
        const int dx = std::abs(xb - xa), dy = std::abs(yb - ya);
        const int sx = xb < xa ? -1 : 1, sy = yb < ya ? -1 : 1;
        const bool x_major = dx >= dy;
        const int D = x_major ? dx : dy, d = x_major ? dy : dx;
        // err = (2 k d + D) mod 2D, the minor coordinate moving on each wrap
        int err = D;
        int x = xa, y = ya;
        if (Inside(xa, ya) && Inside(xb, yb)) {
            // all inside: by pointer
            uint32_t* p = Row(ya) + xa;
            const ptrdiff_t major = x_major ? sx : sy * stride, minor = x_major ? sy * stride : sx;
            // (without branches: a line's steps follow no pattern a
            // processor could predict)
            for (int k = 0;; ++k) {
                *p = colour;
                if (k == D) break;
                err += 2 * d;
                const int wrap = -static_cast<int>(err >= 2 * D);
                err -= wrap & (2 * D);
                p += major + (minor & wrap);
            }
            return;
        }
        for (int k = 0;; ++k) {
            if (Inside(x, y)) Row(y)[x] = colour;
            if (k == D) break;
            err += 2 * d;
            if (x_major) x += sx;
            else y += sy;
            if (err >= 2 * D) {
                err -= 2 * D;
                if (x_major) y += sy;
                else x += sx;
            }
        }
    }
};

uint32_t MarkerColour(int clr) { return clr == COLOUR_ACCESS ? MARKER_ACCESS : MARKER_ROLE; }

// Values scaled to pixels: 0 (and below) to 0, max_value (and above) to `span`.
int Scale(int32_t value, int32_t max_value, int span)
{
    const int64_t v = std::max<int64_t>(0, std::min<int64_t>(value, max_value));
    return static_cast<int>(v * span / max_value);
}

// The pixel where the point (cx2 / 2 + rho sin a, cy2 / 2 - rho cos a) lies.
int RimX(int cx2, double rho, double sin_a) { return static_cast<int>(std::floor(cx2 / 2.0 + rho * sin_a)); }
int RimY(int cy2, double rho, double cos_a) { return static_cast<int>(std::floor(cy2 / 2.0 - rho * cos_a)); }

// The geometry every look shares: the drawable area W x H at (10, 10) and
// the circle inscribed in it, centre (cx2 / 2, cy2 / 2), diameter r2.
struct Area
{
    int W, H;
    int cx2, cy2, r2;
    explicit Area(int width, int height)
        : W(width - 2 * MARGIN), H(height - 2 * MARGIN), cx2(2 * MARGIN + W), cy2(2 * MARGIN + H),
          r2(std::min(W, H))
    {
    }
};

// The wedge of the circle that holds the centre of pixel (x, y), numbered
// clockwise from 12 o'clock, with the pixel's squared distance from the
// centre in quarter pixels.
size_t Wedge(const Area& a, int x, int y, size_t n, int64_t& q)
{
    const int64_t dx2 = 2 * x + 1 - a.cx2, dy2 = 2 * y + 1 - a.cy2;
    q = dx2 * dx2 + dy2 * dy2;
    double angle = std::atan2(static_cast<double>(dx2), static_cast<double>(-dy2));
    if (angle < 0) angle += TWO_PI;
    const size_t k = static_cast<size_t>(angle / TWO_PI * static_cast<double>(n));
    return std::min(k, n - 1);
}

// How much of the radius a disparity circle wedge gets: (n - distance) / n;
// the pixels inside it are those whose squared distance from the centre, in
// quarter pixels, lies below the threshold (never larger for a larger
// distance).
uint32_t DisparityThreshold(const Area& a, size_t n, int32_t distance)
{
    const double t = static_cast<double>(static_cast<int64_t>(n) - distance) * a.r2 / static_cast<double>(n);
    return static_cast<uint32_t>(std::ceil(t * t));
}

// The ring of the colour circle: twice its thickness.
int RingThickness2(const Area& a) { return std::max(6, a.r2 / 12); }

int DotSize(int W, size_t n)
{
    return static_cast<int>(std::max<int64_t>(DOT_MIN, std::min<int64_t>(DOT_MAX, W / static_cast<int64_t>(n))));
}

int SpiralDotSize(const Area& a, size_t n)
{
    const double d = 3.141592653589793 * a.r2 / static_cast<double>(n);
    return static_cast<int>(std::max(static_cast<double>(DOT_MIN), std::min(static_cast<double>(SPIRAL_DOT_MAX), d)));
}

// The most chords drawn: one per twelve pixels of the rim. (A chord's
// pixels lie on rows and columns far apart: its time is its length.)
size_t ChordSlots(const Area& a, size_t n)
{
    return std::min(n, static_cast<size_t>(std::max(1.0, 3.141592653589793 * a.r2 / 12.0)));
}

// The most points of the wave: one per five columns (steep joins cost a
// row each).
size_t WaveSlots(const Area& a) { return static_cast<size_t>(std::max(1, a.W / 5)); }

// The pixel mesh's grid: the largest square cells that hold n items; with
// more items than pixels, cells of one pixel that each hold `group`
// consecutive items, row by row across the whole width.
struct Mesh
{
    int cols = 0, rows = 0, side = 0, x = 0, y = 0;
    size_t group = 1;
    Mesh() = default;
    Mesh(const Area& a, size_t n)
    {
        for (size_t c = 1; c <= n; ++c) {
            const size_t r = (n + c - 1) / c;
            const int s = static_cast<int>(std::min<size_t>(a.W / c, a.H / r));
            if (s > side) side = s, cols = static_cast<int>(c), rows = static_cast<int>(r);
            if (static_cast<int>(c) > a.W) break;
        }
        if (side == 0 && a.W > 0 && a.H > 0) {
            const size_t pixels = static_cast<size_t>(a.W) * static_cast<size_t>(a.H);
            group = (n + pixels - 1) / pixels;
            const size_t cells = (n + group - 1) / group;
            cols = static_cast<int>(std::min(cells, static_cast<size_t>(a.W)));
            rows = static_cast<int>((cells + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
            side = 1;
        }
        x = MARGIN + (a.W - cols * side) / 2;
        y = MARGIN + (a.H - rows * side) / 2;
    }
};

} // namespace

void LookLayout::Layout(const FrameSnapshot& frame, int look, int width, int height)
{
    m_frame = &frame;
    m_look = look >= 0 && look < LOOK_COUNT ? look : LOOK_BARS;
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    if (m_look == LOOK_BARS) {
        m_columns.Layout(frame, m_width, m_height);
        return;
    }

    const Area a(m_width, m_height);
    const size_t n = frame.values.size();
    m_blank = n == 0 || a.W <= 0 || a.H <= 0 || frame.max_value <= 0;
    if (m_blank) return;
    const std::vector<int32_t>& v = frame.values;
    const std::vector<int>& clr = frame.colours;

    // each item's distance from its sorted place: the values below it come
    // first, those equal to it take the places after them
    const bool disparity = m_look == LOOK_DISPARITY_BARS || m_look == LOOK_DISPARITY_DOTS ||
                           m_look == LOOK_DISPARITY_CIRCLE || m_look == LOOK_DISPARITY_CHORDS;
    if (disparity) {
        m_offset.resize(n);
        const auto [lo_it, hi_it] = std::minmax_element(v.begin(), v.end());
        const int64_t low = *lo_it, range = static_cast<int64_t>(*hi_it) - low + 1;
        std::vector<int32_t>& below = m_lo;
        if (range <= 4 * static_cast<int64_t>(n) + 64) {
            // by counting
            std::vector<int32_t>& count = m_count;
            count.assign(static_cast<size_t>(range) + 1, 0);
            for (int32_t x : v) ++count[static_cast<size_t>(x - low) + 1];
            below.assign(static_cast<size_t>(range) + 1, 0);
            for (size_t k = 1; k <= static_cast<size_t>(range); ++k) below[k] = below[k - 1] + count[k];
            for (size_t i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(v[i] - low);
                const int32_t first = below[k], last = below[k] + count[k + 1] - 1;
                const int32_t place = std::max(first, std::min(last, static_cast<int32_t>(i)));
                m_offset[i] = static_cast<int32_t>(i) - place;
            }
        }
        else {
            // by sorting
            below.assign(v.begin(), v.end());
            std::sort(below.begin(), below.end());
            for (size_t i = 0; i < n; ++i) {
                const auto range_of = std::equal_range(below.begin(), below.end(), v[i]);
                const int32_t first = static_cast<int32_t>(range_of.first - below.begin());
                const int32_t last = static_cast<int32_t>(range_of.second - below.begin()) - 1;
                m_offset[i] = static_cast<int32_t>(i) - std::max(first, std::min(last, static_cast<int32_t>(i)));
            }
        }
    }

    // the slots of the looks that fold items
    size_t slots = 0;
    switch (m_look) {
    case LOOK_RAINBOW_BARS:
    case LOOK_PYRAMID:
    case LOOK_DISPARITY_BARS: slots = std::min(n, static_cast<size_t>(a.W)); break;
    case LOOK_WAVE: slots = std::min(n, WaveSlots(a)); break;
    case LOOK_DISPARITY_CHORDS: slots = ChordSlots(a, n); break;
    default: break;
    }
    m_slot_item.resize(slots);
    m_slot_role.resize(slots);
    const bool bar_slots = m_look == LOOK_RAINBOW_BARS || m_look == LOOK_PYRAMID || m_look == LOOK_DISPARITY_BARS;
    for (size_t s = 0; s < slots; ++s) {
        const size_t first = s * n / slots, last = (s + 1) * n / slots;
        size_t pick = first, role = first;
        if (last - first > 1) {
            // the item of the highest-ranked role, and the item that matters
            // most to the look (the first of each)
            for (size_t i = first + 1; i < last; ++i)
                if (ColourRank(clr[i]) > ColourRank(clr[role])) role = i;
            if (m_look == LOOK_RAINBOW_BARS || m_look == LOOK_PYRAMID) {
                for (size_t i = first + 1; i < last; ++i)
                    if (v[i] > v[pick]) pick = i;
            }
            else if (disparity) {
                for (size_t i = first + 1; i < last; ++i)
                    if (std::abs(m_offset[i]) > std::abs(m_offset[pick])) pick = i;
            }
            // a point or a chord is an item's own: the role's if any
            if (!bar_slots && clr[role] != COLOUR_PLAIN) pick = role;
        }
        m_slot_item[s] = static_cast<uint32_t>(pick);
        m_slot_role[s] = static_cast<uint8_t>(clr[role]);
    }

    // the circles' map of pixels to wedges, and the points on circles
    const bool polar = m_look == LOOK_COLOUR_CIRCLE || m_look == LOOK_DISPARITY_CIRCLE;
    if (polar && n < 0xFFFF && (m_polar.width != m_width || m_polar.height != m_height || m_polar.n != n ||
                                m_polar.look != m_look || (m_polar.item.empty() && m_polar.item_reach.empty()))) {
        Polar& p = m_polar;
        p.width = m_width, p.height = m_height, p.n = n, p.look = m_look;
        // the box of the pixels whose centres can lie inside the circle
        p.x0 = std::max(MARGIN, (a.cx2 - a.r2) / 2), p.x1 = std::min(MARGIN + a.W, (a.cx2 + a.r2) / 2 + 1);
        p.y0 = std::max(MARGIN, (a.cy2 - a.r2) / 2), p.y1 = std::min(MARGIN + a.H, (a.cy2 + a.r2) / 2 + 1);
        const size_t cells = static_cast<size_t>(p.x1 - p.x0) * static_cast<size_t>(p.y1 - p.y0);
        const bool colour_circle = m_look == LOOK_COLOUR_CIRCLE;
        p.item.assign(colour_circle ? cells : 0, 0);
        p.item_reach.assign(colour_circle ? 0 : cells, 0);
        // the colour circle's wedges end at the ring
        const int64_t inner = std::max(0, a.r2 - RingThickness2(a));
        // the disparity circle's thresholds by distance, largest first: a
        // pixel's reach is the number of them above it (none outside the
        // circle, whose threshold for distance 0 is the rim's)
        std::vector<uint32_t> threshold(colour_circle ? 0 : n);
        for (size_t d = 0; d < threshold.size(); ++d) threshold[d] = DisparityThreshold(a, n, static_cast<int32_t>(d));
        size_t c = 0;
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x, ++c) {
                int64_t q;
                const size_t k = Wedge(a, x, y, n, q);
                if (colour_circle) {
                    p.item[c] = static_cast<uint16_t>(q < inner * inner ? k : n);
                    continue;
                }
                // (from a guess near it, moved to the exact count)
                const double guess = static_cast<double>(n) * (1.0 - std::sqrt(static_cast<double>(q)) / a.r2);
                size_t reach = static_cast<size_t>(std::max(0.0, std::min(static_cast<double>(n), guess)));
                while (reach > 0 && threshold[reach - 1] <= q) --reach;
                while (reach < n && threshold[reach] > q) ++reach;
                p.item_reach[c] = static_cast<uint32_t>(k) | static_cast<uint32_t>(reach) << 16;
            }
    }
    if (m_look == LOOK_DISPARITY_CHORDS && (m_polar.rim_x.size() != n || m_polar.width != m_width ||
                                            m_polar.height != m_height || m_polar.n != n)) {
        Polar& p = m_polar;
        p.width = m_width, p.height = m_height, p.n = n;
        p.item.clear();
        p.item_reach.clear();
        p.rim_x.resize(n);
        p.rim_y.resize(n);
        const double rho = (a.r2 - 2) / 2.0;
        for (size_t k = 0; k < n; ++k) {
            const double angle = TWO_PI * (static_cast<double>(k) + 0.5) / static_cast<double>(n);
            p.rim_x[k] = RimX(a.cx2, rho, std::sin(angle));
            p.rim_y[k] = RimY(a.cy2, rho, std::cos(angle));
        }
    }
    if (m_look == LOOK_SPIRAL && m_polar.spiral_sin.size() != n) {
        m_polar.spiral_sin.resize(n);
        m_polar.spiral_cos.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const double angle = TWO_PI * static_cast<double>(i) / static_cast<double>(n);
            m_polar.spiral_sin[i] = std::sin(angle);
            m_polar.spiral_cos[i] = std::cos(angle);
        }
    }

    // colours by item, one more (black) for the pixels outside the circle
    m_colour.resize(n + 1);
    const bool by_value = g_looks[m_look].roles == RoleShown::Marker;
    for (size_t i = 0; i < n; ++i) m_colour[i] = by_value ? ValueHue(v[i], frame.max_value) : g_bar_colours[clr[i]];
    m_colour[n] = FRAME_BACKGROUND;
    if (m_look == LOOK_RAINBOW_BARS || m_look == LOOK_PYRAMID || m_look == LOOK_DISPARITY_BARS) {
        // the bars' columns: slot s covers columns 10 + s W / S .. 10 + (s + 1) W / S - 1,
        // less a gap of one when every slot is at least three wide
        m_top.assign(static_cast<size_t>(m_width), 0);
        m_bottom.assign(static_cast<size_t>(m_width), 0);
        m_span_colour.assign(static_cast<size_t>(m_width), FRAME_BACKGROUND);
        m_marker.assign(static_cast<size_t>(m_width), FRAME_BACKGROUND);
        const int64_t S = static_cast<int64_t>(slots);
        const int gap = a.W >= 3 * S ? 1 : 0;
        // rainbow bars stand on a strip of markers, one black row above it
        const int strip = std::max(2, a.H / 40);
        const int bar_h = m_look == LOOK_RAINBOW_BARS ? a.H - strip - 1 : a.H;
        for (size_t s = 0; s < slots; ++s) {
            const size_t i = m_slot_item[s];
            const int role = m_slot_role[s];
            int top, bottom;
            if (m_look == LOOK_PYRAMID) {
                const int h = Scale(v[i], frame.max_value, a.H);
                top = MARGIN + (a.H - h) / 2, bottom = top + h;
            }
            else {
                const int h = m_look == LOOK_DISPARITY_BARS
                                  ? static_cast<int>((static_cast<int64_t>(n) - std::abs(m_offset[i])) * a.H / static_cast<int64_t>(n))
                                  : (bar_h > 0 ? Scale(v[i], frame.max_value, bar_h) : 0);
                top = MARGIN + bar_h - h, bottom = MARGIN + bar_h;
            }
            const uint32_t colour = m_look == LOOK_RAINBOW_BARS ? ValueHue(v[i], frame.max_value) : g_bar_colours[role];
            const uint32_t marker = m_look == LOOK_RAINBOW_BARS && role != COLOUR_PLAIN ? MarkerColour(role) : FRAME_BACKGROUND;
            const int xa = MARGIN + static_cast<int>(static_cast<int64_t>(s) * a.W / S);
            const int xb = MARGIN + static_cast<int>(static_cast<int64_t>(s + 1) * a.W / S) - gap;
            for (int x = xa; x < xb; ++x) {
                const size_t c = static_cast<size_t>(x);
                m_top[c] = top, m_bottom[c] = bottom, m_span_colour[c] = colour;
                if (marker != FRAME_BACKGROUND) m_marker[c] = marker;
            }
        }
        m_strip_top = m_look == LOOK_RAINBOW_BARS ? MARGIN + a.H - strip : MARGIN + a.H;
    }
    if (m_look == LOOK_DISPARITY_CIRCLE) {
        m_distance.resize(n);
        for (size_t i = 0; i < n; ++i) m_distance[i] = std::abs(m_offset[i]);
        m_threshold.resize(n < 0xFFFF ? 0 : n);
        for (size_t i = 0; i < m_threshold.size(); ++i) m_threshold[i] = DisparityThreshold(a, n, m_distance[i]);
    }
}

void LookLayout::Render(int left, int right, int first, int last, uint32_t* pixels, ptrdiff_t stride) const
{
    if (m_look == LOOK_BARS) {
        RenderRect(m_columns, left, right, first, last, pixels, stride);
        return;
    }
    const Area a(m_width, m_height);
    const bool bars = m_look == LOOK_RAINBOW_BARS || m_look == LOOK_PYRAMID || m_look == LOOK_DISPARITY_BARS;
    const bool circle = (m_look == LOOK_COLOUR_CIRCLE || m_look == LOOK_DISPARITY_CIRCLE) && m_frame->values.size() < 0xFFFF;
    // black, but where the bars or the circle's map will write every pixel
    int keep_x0 = 0, keep_x1 = 0, keep_y0 = 0, keep_y1 = 0;
    if (!m_blank && bars) keep_x0 = left, keep_x1 = right, keep_y0 = MARGIN, keep_y1 = MARGIN + a.H;
    if (!m_blank && circle) keep_x0 = m_polar.x0, keep_x1 = m_polar.x1, keep_y0 = m_polar.y0, keep_y1 = m_polar.y1;
    const Mesh mesh = m_look == LOOK_PIXEL_MESH && !m_blank ? Mesh(a, m_frame->values.size()) : Mesh();
    if (mesh.side > 0)
        keep_x0 = mesh.x, keep_x1 = mesh.x + mesh.cols * mesh.side, keep_y0 = mesh.y, keep_y1 = mesh.y + mesh.rows * mesh.side;
    keep_x0 = std::max(keep_x0, left), keep_x1 = std::max(keep_x0, std::min(keep_x1, right));
    for (int y = first; y < last; ++y) {
        uint32_t* row = pixels + (y - first) * stride;
        if (y < keep_y0 || y >= keep_y1 || keep_x0 == keep_x1) {
            FillRow(row, right - left, FRAME_BACKGROUND);
            continue;
        }
        FillRow(row, keep_x0 - left, FRAME_BACKGROUND);
        FillRow(row + (keep_x1 - left), right - keep_x1, FRAME_BACKGROUND);
    }
    if (m_blank) return;
    if (bars) {
        // the rows of the drawable area; rainbow bars' markers below them
        for (int y = std::max(first, MARGIN); y < std::min(last, MARGIN + a.H); ++y) {
            uint32_t* row = pixels + (y - first) * stride;
            if (y >= m_strip_top) std::copy(m_marker.begin() + left, m_marker.begin() + right, row);
            else SpanRow(m_top.data(), m_bottom.data(), m_span_colour.data(), left, right, y, row);
        }
        return;
    }

    Clip c{std::max(left, MARGIN), std::max(first, MARGIN), std::min(right, MARGIN + a.W), std::min(last, MARGIN + a.H),
           left, first, pixels, stride};
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;

    const FrameSnapshot& f = *m_frame;
    const size_t n = f.values.size();
    const int32_t M = f.max_value;
    const size_t S = m_slot_item.size();
    // items with a role after the plain ones
    const auto in_role_order = [&](auto&& draw) {
        for (size_t i = 0; i < n; ++i)
            if (f.colours[i] == COLOUR_PLAIN) draw(i);
        for (size_t i = 0; i < n; ++i)
            if (f.colours[i] != COLOUR_PLAIN) draw(i);
    };

    switch (m_look) {
    case LOOK_DOTS:
    case LOOK_DISPARITY_DOTS: {
        const int d = DotSize(a.W, n);
        const int64_t N = static_cast<int64_t>(n);
        in_role_order([&](size_t i) {
            const int x = MARGIN + static_cast<int>((2 * static_cast<int64_t>(i) + 1) * a.W / (2 * N));
            const int y = m_look == LOOK_DOTS
                              ? MARGIN + (a.H - 1) - Scale(f.values[i], M, a.H - 1)
                              : MARGIN + (a.H - 1) / 2 - static_cast<int>(m_offset[i] * static_cast<int64_t>((a.H - 1) / 2) / N);
            c.Dot(x, y, d, m_colour[i]);
        });
        break;
    }
    case LOOK_WAVE: {
        const int64_t S64 = static_cast<int64_t>(S);
        const auto point_x = [&](size_t s) { return MARGIN + static_cast<int>((2 * static_cast<int64_t>(s) + 1) * a.W / (2 * S64)); };
        const auto point_y = [&](size_t s) { return MARGIN + (a.H - 1) - Scale(f.values[m_slot_item[s]], M, a.H - 1); };
        for (size_t s = 0; s + 1 < S; ++s)
            c.Line(point_x(s), point_y(s), point_x(s + 1), point_y(s + 1), g_bar_colours[COLOUR_PLAIN]);
        if (S == 1) c.Line(point_x(0), point_y(0), point_x(0), point_y(0), g_bar_colours[COLOUR_PLAIN]);
        const int d = std::max(WAVE_ROLE_DOT_MIN, DotSize(a.W, S));
        for (size_t s = 0; s < S; ++s) {
            const size_t i = m_slot_item[s];
            if (f.colours[i] != COLOUR_PLAIN) c.Dot(point_x(s), point_y(s), d, m_colour[i]);
        }
        break;
    }
    case LOOK_COLOUR_CIRCLE:
    case LOOK_DISPARITY_CIRCLE: {
        const bool colour_circle = m_look == LOOK_COLOUR_CIRCLE;
        const int ring2 = RingThickness2(a);
        const Polar& p = m_polar;
        // the map's box, inside the clip (all of it lies in the drawable area)
        const int xa = std::max(left, p.x0), xb = std::min(right, p.x1);
        if (n < 0xFFFF) {
            for (int y = std::max(first, p.y0); y < std::min(last, p.y1) && xa < xb; ++y) {
                const size_t at = static_cast<size_t>(y - p.y0) * static_cast<size_t>(p.x1 - p.x0) + (xa - p.x0);
                if (colour_circle) ColourCircleRowFast(p.item.data() + at, m_colour.data(), xb - xa, c.Row(y) + xa);
                else
                    DisparityCircleRowFast(p.item_reach.data() + at, m_distance.data(), m_colour.data(), xb - xa,
                                           c.Row(y) + xa);
            }
        }
        else {
            // too many items for the map: each pixel's wedge found on the spot
            const int64_t r2sq = static_cast<int64_t>(a.r2) * a.r2;
            for (int y = c.y0; y < c.y1; ++y)
                for (int x = c.x0; x < c.x1; ++x) {
                    int64_t q;
                    const size_t k = Wedge(a, x, y, n, q);
                    const int64_t inner = std::max(0, a.r2 - ring2);
                    const bool in = q < r2sq && (colour_circle ? q < inner * inner : q < m_threshold[k]);
                    if (in) c.Row(y)[x] = m_colour[k];
                }
        }
        if (colour_circle) {
            // the role ticks across the ring
            const double from = (a.r2 - ring2 + 2) / 2.0, to = (a.r2 - 2) / 2.0;
            for (size_t i = 0; i < n; ++i) {
                if (f.colours[i] == COLOUR_PLAIN) continue;
                const double angle = TWO_PI * (static_cast<double>(i) + 0.5) / static_cast<double>(n);
                const double sa = std::sin(angle), ca = std::cos(angle);
                c.Line(RimX(a.cx2, from, sa), RimY(a.cy2, from, ca), RimX(a.cx2, to, sa), RimY(a.cy2, to, ca),
                       MarkerColour(f.colours[i]));
            }
        }
        break;
    }
    case LOOK_DISPARITY_CHORDS: {
        const Polar& p = m_polar;
        const auto chord = [&](size_t s) {
            const size_t i = m_slot_item[s];
            const size_t place = static_cast<size_t>(static_cast<int64_t>(i) - m_offset[i]);
            c.Line(p.rim_x[i], p.rim_y[i], p.rim_x[place], p.rim_y[place], m_colour[i]);
        };
        for (size_t s = 0; s < S; ++s)
            if (f.colours[m_slot_item[s]] == COLOUR_PLAIN) chord(s);
        for (size_t s = 0; s < S; ++s)
            if (f.colours[m_slot_item[s]] != COLOUR_PLAIN) chord(s);
        break;
    }
    case LOOK_SPIRAL: {
        const int d = SpiralDotSize(a, n);
        in_role_order([&](size_t i) {
            const double value = static_cast<double>(std::max(0, std::min(f.values[i], M)));
            const double rho = value / M * (a.r2 - d) / 2.0;
            c.Dot(RimX(a.cx2, rho, m_polar.spiral_sin[i]), RimY(a.cy2, rho, m_polar.spiral_cos[i]), d, m_colour[i]);
        });
        break;
    }
    case LOOK_PIXEL_MESH: {
        const Mesh& m = mesh;
        if (m.side == 0) break;
        // row by row: each row of cells is two rows of pixels, one through
        // the cells' outlines and one through their insides, copied down
        const int t = std::max(1, m.side / 8);
        const int width = m.cols * m.side;
        std::vector<uint32_t> edge(static_cast<size_t>(width)), inside(static_cast<size_t>(width));
        const int xa = std::max(c.x0, m.x), xb = std::min(c.x1, m.x + width);
        for (int r = 0; r < m.rows && xa < xb; ++r) {
            const int ya = std::max(c.y0, m.y + r * m.side), yb = std::min(c.y1, m.y + (r + 1) * m.side);
            if (ya >= yb) continue;
            for (int k = 0; k < m.cols; ++k) {
                const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(m.cols) + static_cast<size_t>(k);
                // a cell of several items shows the one of the highest-ranked
                // role, else the first
                size_t i = cell * m.group;
                for (size_t j = i + 1; j < std::min(n, (cell + 1) * m.group); ++j)
                    if (ColourRank(f.colours[j]) > ColourRank(f.colours[i])) i = j;
                uint32_t* e = edge.data() + k * m.side;
                uint32_t* in = inside.data() + k * m.side;
                // (the cells past the last item are black)
                const uint32_t fill = i < n ? m_colour[i] : FRAME_BACKGROUND;
                const bool role = i < n && f.colours[i] != COLOUR_PLAIN;
                const uint32_t marker = role ? MarkerColour(f.colours[i]) : fill;
                FillRow(e, m.side, marker);
                if (m.side <= 2 * t) {
                    FillRow(in, m.side, marker);
                    continue;
                }
                FillRow(in, m.side, fill);
                FillRow(in, t, marker);
                FillRow(in + m.side - t, t, marker);
            }
            for (int y = ya; y < yb; ++y) {
                const int v = y - (m.y + r * m.side);
                const std::vector<uint32_t>& from = v < t || v >= m.side - t ? edge : inside;
                std::copy(from.begin() + (xa - m.x), from.begin() + (xb - m.x), c.Row(y) + xa);
            }
        }
        break;
    }
    default: break;
    }
}
