// Every look of the frame renderer against a slow drawing of the same frame
// written for the tests alone: plain loops over the items drawing rectangles,
// dots, lines and wedges pixel by pixel, on random small frames, roles and
// sizes (also with more items than pixel columns).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "FrameRenderer.h"
#include "SortArray.h"

namespace {

const double PI = 3.141592653589793;

// A frame drawn by hand: black, and shapes cut to the drawable area.
struct Drawing
{
    int width, height, W, H;
    std::vector<uint32_t> px;

    Drawing(int w, int h)
        : width(w), height(h), W(w - 20), H(h - 20), px(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), FRAME_BACKGROUND)
    {
    }
    void Put(long x, long y, uint32_t c)
    {
        if (x >= 10 && x < 10 + W && y >= 10 && y < 10 + H) px[static_cast<size_t>(y) * width + x] = c;
    }
    void Rect(long x0, long y0, long x1, long y1, uint32_t c)
    {
        for (long y = y0; y < y1; ++y)
            for (long x = x0; x < x1; ++x) Put(x, y, c);
    }
    void Square(long x, long y, long d, uint32_t c) { Rect(x - d / 2, y - d / 2, x - d / 2 + d, y - d / 2 + d, c); }
    // one pixel per step along the longer axis, the other coordinate rounded
    // half up
    void Line(long xa, long ya, long xb, long yb, uint32_t c)
    {
        const long dx = xb - xa, dy = yb - ya, D = std::max(std::labs(dx), std::labs(dy));
        if (D == 0) {
            Put(xa, ya, c);
            return;
        }
        for (long k = 0; k <= D; ++k) {
            if (std::labs(dx) >= std::labs(dy))
                Put(xa + (dx > 0 ? k : -k), ya + (dy >= 0 ? 1 : -1) * ((2 * k * std::labs(dy) + D) / (2 * D)), c);
            else
                Put(xa + (dx >= 0 ? 1 : -1) * ((2 * k * std::labs(dx) + D) / (2 * D)), ya + (dy > 0 ? k : -k), c);
        }
    }
};

double Fraction(int32_t v, int32_t max) { return std::max(0.0, std::min(1.0, static_cast<double>(v) / max)); }

// Each item's nearest place in the sorted order (its value's run of places).
std::vector<long> Places(const std::vector<int32_t>& values)
{
    std::vector<int32_t> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::vector<long> place(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const long first = std::lower_bound(sorted.begin(), sorted.end(), values[i]) - sorted.begin();
        const long last = std::upper_bound(sorted.begin(), sorted.end(), values[i]) - sorted.begin() - 1;
        place[i] = std::max(first, std::min(last, static_cast<long>(i)));
    }
    return place;
}

uint32_t Marker(int clr) { return clr == COLOUR_ACCESS ? 0xFFFF0000 : 0xFFFFFFFF; }

// The colour roles from rarest to most common: an access, a pointer, a
// touch, heap levels from the root, the sorted part, plain.
const int ROLES_BY_RANK[BAR_COLOUR_COUNT] = {1, 3, 16, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 0};
int Rank(int clr) { return static_cast<int>(std::find(ROLES_BY_RANK, ROLES_BY_RANK + BAR_COLOUR_COUNT, clr) - ROLES_BY_RANK); }

// The items that stand for `slots` slots: of each run of items, the one with
// the largest key (the first of those); with `own_role`, the first with the
// rarest role instead if that is not plain. `roles` gets the rarest role of
// each run.
std::vector<size_t> Fold(const FrameSnapshot& f, size_t slots, const std::vector<long>& key, bool own_role,
                         std::vector<int>* roles = nullptr)
{
    const size_t n = f.values.size();
    std::vector<size_t> items;
    for (size_t s = 0; s < slots; ++s) {
        size_t best = s * n / slots, role = best;
        for (size_t i = s * n / slots; i < (s + 1) * n / slots; ++i) {
            if (Rank(f.colours[i]) < Rank(f.colours[role])) role = i;
            if (key[i] > key[best]) best = i;
        }
        items.push_back(own_role && f.colours[role] != 0 ? role : best);
        if (roles) roles->push_back(f.colours[role]);
    }
    return items;
}

std::vector<uint32_t> Reference(const FrameSnapshot& f, int look, int width, int height)
{
    Drawing d(width, height);
    const long n = static_cast<long>(f.values.size());
    const long W = d.W, H = d.H;
    const int32_t M = f.max_value;
    if (n == 0 || W <= 0 || H <= 0 || M <= 0) return d.px;
    const std::vector<long> place = Places(f.values);
    std::vector<long> distance(n), value(n), none(n, 0);
    for (long i = 0; i < n; ++i) distance[i] = std::labs(i - place[i]), value[i] = f.values[i];
    const auto role_colour = [&](long i) { return g_bar_colours[f.colours[i]]; };
    const auto hue = [&](long i) { return ValueHue(f.values[i], M); };
    const auto roles_last = [&](auto&& draw) {
        for (long i = 0; i < n; ++i)
            if (f.colours[i] == 0) draw(i);
        for (long i = 0; i < n; ++i)
            if (f.colours[i] != 0) draw(i);
    };
    const double cx = 10 + W / 2.0, cy = 10 + H / 2.0, R = std::min(W, H) / 2.0;
    const auto angle_of = [&](double x, double y) {
        double a = std::atan2(x - cx, cy - y);
        return a < 0 ? a + 2 * PI : a;
    };

    switch (look) {
    case LOOK_BARS: return d.px; // (its own tests)
    case LOOK_RAINBOW_BARS:
    case LOOK_PYRAMID:
    case LOOK_DISPARITY_BARS: {
        const long S = std::min(n, W);
        std::vector<int> role;
        const std::vector<size_t> item = Fold(f, S, look == LOOK_DISPARITY_BARS ? distance : value, false, &role);
        const long strip = std::max(2L, H / 40), bar_area = look == LOOK_RAINBOW_BARS ? H - strip - 1 : H;
        for (long s = 0; s < S; ++s) {
            const long i = static_cast<long>(item[s]);
            const long x0 = 10 + s * W / S, x1 = 10 + (s + 1) * W / S - (W >= 3 * S ? 1 : 0);
            if (look == LOOK_PYRAMID) {
                const long h = static_cast<long>(Fraction(f.values[i], M) * H + 1e-9);
                d.Rect(x0, 10 + (H - h) / 2, x1, 10 + (H - h) / 2 + h, g_bar_colours[role[s]]);
            }
            else if (look == LOOK_DISPARITY_BARS) {
                const long h = (n - distance[i]) * H / n;
                d.Rect(x0, 10 + H - h, x1, 10 + H, g_bar_colours[role[s]]);
            }
            else {
                const long h = bar_area > 0 ? static_cast<long>(Fraction(f.values[i], M) * bar_area + 1e-9) : 0;
                d.Rect(x0, 10 + bar_area - h, x1, 10 + bar_area, hue(i));
                if (role[s] != 0) d.Rect(x0, 10 + H - strip, x1, 10 + H, Marker(role[s]));
            }
        }
        break;
    }
    case LOOK_DOTS:
    case LOOK_DISPARITY_DOTS: {
        const long size = std::max(3L, std::min(8L, W / n));
        roles_last([&](long i) {
            const long x = 10 + (2 * i + 1) * W / (2 * n);
            const long y = look == LOOK_DOTS ? 10 + (H - 1) - static_cast<long>(Fraction(f.values[i], M) * (H - 1) + 1e-9)
                                             : 10 + (H - 1) / 2 - (i - place[i]) * ((H - 1) / 2) / n;
            d.Square(x, y, size, role_colour(i));
        });
        break;
    }
    case LOOK_WAVE: {
        const long S = std::min(n, std::max(1L, W / 5));
        const std::vector<size_t> item = Fold(f, S, none, true);
        const auto px = [&](long s) { return 10 + (2 * s + 1) * W / (2 * S); };
        const auto py = [&](long s) {
            return 10 + (H - 1) - static_cast<long>(Fraction(f.values[item[s]], M) * (H - 1) + 1e-9);
        };
        for (long s = 0; s < S; ++s) d.Line(px(s), py(s), px(std::min(s + 1, S - 1)), py(std::min(s + 1, S - 1)), 0xFFFFFFFF);
        const long size = std::max(3L, std::min(8L, W / S));
        for (long s = 0; s < S; ++s)
            if (f.colours[item[s]] != 0) d.Square(px(s), py(s), size, role_colour(static_cast<long>(item[s])));
        break;
    }
    case LOOK_COLOUR_CIRCLE:
    case LOOK_DISPARITY_CIRCLE: {
        const double ring = std::max(3.0, std::floor(std::min(W, H) / 12.0) / 2.0);
        for (long i = 0; i < n; ++i) {
            const double radius = look == LOOK_COLOUR_CIRCLE ? R - ring : R * (n - distance[i]) / n;
            for (long y = 10; y < 10 + H; ++y)
                for (long x = 10; x < 10 + W; ++x) {
                    const double a = angle_of(x + 0.5, y + 0.5);
                    if (a >= 2 * PI * i / n && a < 2 * PI * (i + 1) / n &&
                        std::hypot(x + 0.5 - cx, y + 0.5 - cy) < std::min(radius, R))
                        d.Put(x, y, look == LOOK_COLOUR_CIRCLE ? hue(i) : role_colour(i));
                }
        }
        if (look == LOOK_COLOUR_CIRCLE)
            for (long i = 0; i < n; ++i) {
                if (f.colours[i] == 0) continue;
                const double a = 2 * PI * (i + 0.5) / n, from = R - ring + 1, to = R - 1;
                d.Line(static_cast<long>(std::floor(cx + from * std::sin(a))), static_cast<long>(std::floor(cy - from * std::cos(a))),
                       static_cast<long>(std::floor(cx + to * std::sin(a))), static_cast<long>(std::floor(cy - to * std::cos(a))),
                       Marker(f.colours[i]));
            }
        break;
    }
    case LOOK_DISPARITY_CHORDS: {
        const long S = std::min(n, static_cast<long>(std::max(1.0, PI * std::min(W, H) / 12.0)));
        const std::vector<size_t> item = Fold(f, S, distance, true);
        const auto rim = [&](long k, long& x, long& y) {
            const double a = 2 * PI * (k + 0.5) / n;
            x = static_cast<long>(std::floor(cx + (R - 1) * std::sin(a)));
            y = static_cast<long>(std::floor(cy - (R - 1) * std::cos(a)));
        };
        for (int pass = 0; pass < 2; ++pass)
            for (long s = 0; s < S; ++s) {
                const long i = static_cast<long>(item[s]);
                if ((f.colours[i] != 0) != (pass == 1)) continue;
                long xa, ya, xb, yb;
                rim(i, xa, ya);
                rim(place[i], xb, yb);
                d.Line(xa, ya, xb, yb, role_colour(i));
            }
        break;
    }
    case LOOK_SPIRAL: {
        const long size = static_cast<long>(std::max(3.0, std::min(6.0, PI * std::min(W, H) / n)));
        roles_last([&](long i) {
            const double a = 2 * PI * i / n, rho = Fraction(f.values[i], M) * (std::min(W, H) - size) / 2.0;
            d.Square(static_cast<long>(std::floor(cx + rho * std::sin(a))), static_cast<long>(std::floor(cy - rho * std::cos(a))),
                     size, role_colour(i));
        });
        break;
    }
    case LOOK_PIXEL_MESH: {
        long cols = 0, rows = 0, side = 0;
        for (long c = 1; c <= std::min(n, W); ++c) {
            const long r = (n + c - 1) / c;
            if (std::min(W / c, H / r) > side) side = std::min(W / c, H / r), cols = c, rows = r;
        }
        // more items than pixels: pixels of `group` items each, row by row
        // across the width, each drawn as its item of the highest-ranked
        // role, else its first
        long group = 1;
        if (side == 0 && W > 0 && H > 0) {
            group = (n + W * H - 1) / (W * H);
            const long cells = (n + group - 1) / group;
            cols = std::min(cells, W), rows = (cells + cols - 1) / cols, side = 1;
        }
        if (side == 0) break;
        const long x0 = 10 + (W - cols * side) / 2, y0 = 10 + (H - rows * side) / 2, t = std::max(1L, side / 8);
        for (long cell = 0; cell * group < n; ++cell) {
            long i = cell * group;
            for (long j = i + 1; j < std::min(n, (cell + 1) * group); ++j)
                if (Rank(f.colours[j]) < Rank(f.colours[i])) i = j;
            const long x = x0 + cell % cols * side, y = y0 + cell / cols * side;
            for (long v = 0; v < side; ++v)
                for (long u = 0; u < side; ++u) {
                    const bool edge = u < t || v < t || u >= side - t || v >= side - t;
                    d.Put(x + u, y + v, f.colours[i] != 0 && edge ? Marker(f.colours[i]) : hue(i));
                }
        }
        break;
    }
    }
    return d.px;
}

// A random frame: values in 1 .. n + 1 (so with equal values), or few
// distinct values, or wild ones (negative, above the largest); some items
// with a random role.
FrameSnapshot RandomFrame(std::mt19937& rng, size_t n)
{
    FrameSnapshot f;
    const int kind = static_cast<int>(rng() % 4);
    for (size_t i = 0; i < n; ++i) {
        int32_t v = static_cast<int32_t>(1 + rng() % (n + 1));
        if (kind == 1) v = static_cast<int32_t>(1 + rng() % 3);
        if (kind == 2) v = static_cast<int32_t>(rng() % 4000) - 1000;
        f.values.push_back(v);
        f.colours.push_back(rng() % 3 == 0 ? static_cast<int>(rng() % BAR_COLOUR_COUNT) : 0);
    }
    if (kind == 3) std::sort(f.values.begin(), f.values.end()); // in place: zero distances
    f.max_value = static_cast<int32_t>(n + 1);
    return f;
}

// Pixels of `got` that differ from the reference. `edge_ok`: a differing
// pixel is allowed where the reference shows its colour at a neighbour (the
// wedges' edges, where the renderer's exact integer test of the distance and
// the reference's square root may fall apart by one pixel).
::testing::AssertionResult Matches(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, int width,
                                   int height, bool edge_ok, int& edge_pixels)
{
    int wrong = 0;
    std::ostringstream os;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t g = got[static_cast<size_t>(y) * width + x], w = want[static_cast<size_t>(y) * width + x];
            if (g == w) continue;
            bool near = false;
            for (int v = std::max(0, y - 1); edge_ok && v <= std::min(height - 1, y + 1); ++v)
                for (int u = std::max(0, x - 1); u <= std::min(width - 1, x + 1); ++u)
                    near = near || want[static_cast<size_t>(v) * width + u] == g;
            if (near) {
                ++edge_pixels;
                continue;
            }
            if (wrong++ < 4) os << std::hex << " (" << std::dec << x << ", " << y << "): " << std::hex << g << " not " << w;
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::dec << wrong << " pixels differ:" << os.str();
}

} // namespace

// Exact to the pixel, but for the circles' wedge edges: there at most one
// pixel in 500 of the frame may take a neighbour's colour.
TEST(Looks, EveryLookEqualsItsPlainDrawing)
{
    struct Case { int look; bool edge_ok; };
    const Case cases[] = {
        {LOOK_RAINBOW_BARS, false}, {LOOK_PYRAMID, false},         {LOOK_DISPARITY_BARS, false},
        {LOOK_DOTS, false},         {LOOK_DISPARITY_DOTS, false},  {LOOK_WAVE, false},
        {LOOK_COLOUR_CIRCLE, true}, {LOOK_DISPARITY_CIRCLE, true}, {LOOK_DISPARITY_CHORDS, false},
        {LOOK_SPIRAL, false},       {LOOK_PIXEL_MESH, false},
    };
    ASSERT_EQ(sizeof cases / sizeof cases[0], static_cast<size_t>(LOOK_COUNT - 1)); // every look but the bars
    std::mt19937 rng(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(g_looks[c.look].name);
        int edge_pixels = 0;
        long drawn = 0;
        for (int k = 0; k < 60; ++k) {
            // small frames, sometimes with more items than columns, sometimes
            // too small to draw in
            const int width = k % 10 == 9 ? static_cast<int>(rng() % 25) : 24 + static_cast<int>(rng() % 200);
            const int height = k % 10 == 8 ? static_cast<int>(rng() % 25) : 24 + static_cast<int>(rng() % 160);
            const size_t n = k % 4 == 3 ? 1 + rng() % (3 * static_cast<size_t>(std::max(width, 1))) : 1 + rng() % 40;
            const FrameSnapshot f = RandomFrame(rng, n);
            // rows further apart than the width, with guard words between
            const ptrdiff_t stride = width + 3;
            std::vector<uint32_t> px(static_cast<size_t>(stride) * std::max(height, 0) + 3, 0x12345678);
            RenderFrame(f, width, height, px.data(), stride, c.look);
            std::vector<uint32_t> got;
            for (int y = 0; y < height; ++y) {
                got.insert(got.end(), px.begin() + y * stride, px.begin() + y * stride + width);
                for (int g = 0; g < 3; ++g) ASSERT_EQ(px[y * stride + width + g], 0x12345678u) << "guard overwritten";
            }
            EXPECT_TRUE(Matches(Reference(f, c.look, width, height), got, width, height, c.edge_ok, edge_pixels))
                << width << " x " << height << ", " << n << " items";
            drawn += static_cast<long>(std::max(width, 0)) * std::max(height, 0);
        }
        EXPECT_LE(edge_pixels * 500L, drawn);
    }
}

// More items than pixels in the pixel mesh: every pixel of the grid holds
// its share of the items, and one access anywhere among them changes one
// pixel to the red marker, at the cell that holds it.
TEST(Looks, PixelMeshFoldsItemsBeyondOnePerPixel)
{
    struct Case { int width, height; size_t n; };
    const Case cases[] = {{30, 28, 81}, {30, 28, 160}, {41, 33, 5000}, {1280, 720, 1 << 20}};
    std::mt19937 rng(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.n) + " items");
        FrameSnapshot f;
        for (size_t i = 0; i < c.n; ++i) f.values.push_back(static_cast<int32_t>(1 + rng() % c.n));
        f.colours.assign(c.n, COLOUR_PLAIN);
        f.max_value = static_cast<int32_t>(c.n);
        std::vector<uint32_t> plain(static_cast<size_t>(c.width) * c.height), px(plain.size());
        RenderFrame(f, c.width, c.height, plain.data(), c.width, LOOK_PIXEL_MESH);
        const size_t access = rng() % c.n;
        f.colours[access] = COLOUR_ACCESS;
        RenderFrame(f, c.width, c.height, px.data(), c.width, LOOK_PIXEL_MESH);
        if (c.n < 10000) {
            int edge_pixels = 0;
            EXPECT_TRUE(Matches(Reference(f, LOOK_PIXEL_MESH, c.width, c.height), px, c.width, c.height, false, edge_pixels));
        }
        // the grid: the whole width, as many rows as the items need
        const long W = c.width - 20, H = c.height - 20;
        const long group = (static_cast<long>(c.n) + W * H - 1) / (W * H);
        const long cells = (static_cast<long>(c.n) + group - 1) / group, rows = (cells + W - 1) / W;
        const long y0 = 10 + (H - rows) / 2;
        long lit = 0, changed = 0, changed_at = -1;
        for (long y = 10; y < 10 + H; ++y)
            for (long x = 10; x < 10 + W; ++x) {
                const size_t at = static_cast<size_t>(y) * c.width + x;
                lit += plain[at] != FRAME_BACKGROUND;
                if (px[at] != plain[at]) {
                    ++changed, changed_at = (y - y0) * W + (x - 10);
                    EXPECT_EQ(px[at] & 0xFFFFFF, 0xFF0000u);
                }
            }
        EXPECT_EQ(lit, cells);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(changed_at, static_cast<long>(access) / group);
    }
}
