// The status lines of videos and races fitted to their strips: counts
// shortened, lesser fields dropped, names elided, and never two texts over
// one another, as the pixels drawn show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "RacePicture.h"
#include "StatusStrip.h"

namespace {

// The first and last column (x0, x1) where a strip of width x height that
// shows only `left` and `right` has a lit pixel; x1 < x0 if none.
void LitColumns(int width, int height, const std::string& left, const std::string& right, int& x0, int& x1)
{
    std::vector<uint32_t> px(static_cast<size_t>(width) * height, 0);
    StatusStrip strip(px.data(), width, height, width);
    strip.Draw(left, right);
    x0 = width, x1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((px[static_cast<size_t>(y) * width + x] & 0xFFFFFF) != 0) x0 = std::min(x0, x), x1 = std::max(x1, x);
}

} // namespace

TEST(StatusStrip, ShortCounts)
{
    struct Case { uint64_t n; const char* shown; };
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {9999, "9,999"}, {10000, "10k"}, {12345, "12k"}, {99499, "99k"},
        {99500, "100k"}, {999499, "999k"}, {999500, "1.0M"}, {1048576, "1.0M"}, {1234567, "1.2M"},
        {1250000, "1.3M"}, {9949999, "9.9M"}, {9950000, "10M"}, {35000000, "35M"}, {4321000000, "4.3G"},
        {UINT64_MAX, "18447P"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortCount(c.n), c.shown) << c.n;
}

// A race panel's line over strips from wide to narrow: where it all fits it
// is the full line; else each narrower strip gives up at least as much as a
// wider one, in order (counts shortened, comparisons dropped, the name
// elided, accesses dropped, the place dropped), and the left text ends left
// of where the right text starts, the left inside the strip.
TEST(StatusStrip, RaceLinesGiveWayInOrderAndNeverCollide)
{
    const PanelStatus status =
        RacePanelStatus("Quick Sort (ternary, LR ptrs)", 12, 123456789, 2345678901ull, false);
    const std::vector<std::string>& forms = status.text.right;
    ASSERT_EQ(forms.size(), 5u);
    for (int height : {16, 22, 27, 54}) {
        size_t last_form = 0;
        for (int width = 1400; width >= 30; width -= 7) {
            std::vector<uint32_t> px(static_cast<size_t>(width) * height);
            StatusStrip strip(px.data(), width, height, width);
            std::string left, right;
            strip.Fit(status.text, left, right);
            const std::string where = std::to_string(width) + " x " + std::to_string(height) + ": \"" + left +
                                      "\" | \"" + right + "\"";
            const size_t form = static_cast<size_t>(std::find(forms.begin(), forms.end(), right) - forms.begin());
            ASSERT_LT(form, forms.size()) << where;
            if (width == 1400 && height <= 27) {
                EXPECT_EQ(form, 0u) << where; // all fits
            }
            EXPECT_GE(form, last_form) << where;
            // the left text is elided only once the comparisons went
            if (left != status.left) {
                EXPECT_TRUE(left.find("\u2026") != std::string::npos || left.empty()) << where;
                EXPECT_GE(form, 3u) << where; // not before the comparisons went
            }
            if (left.find("\u00b7") == std::string::npos) {
                EXPECT_EQ(right, "") << where; // the place goes last
            }
            last_form = form;

            int l0, l1, r0, r1;
            LitColumns(width, height, left, "", l0, l1);
            LitColumns(width, height, "", right, r0, r1);
            EXPECT_LT(l1, width - 1) << where; // not cut at the right edge
            if (!right.empty() && l1 >= 0) {
                EXPECT_LT(l1 + 2, r0) << where << ": left ends at " << l1 << ", right starts at " << r0;
            }
        }
        EXPECT_EQ(last_form, forms.size() - 1);
    }
}

// The panels of a 16-panel race at 1920 x 1080 and of a 6-panel race in a
// window strip of 22 rows show the name's start and the place, the texts
// apart.
TEST(StatusStrip, RacePanelsOfCrowdedRaces)
{
    struct Case { size_t panels; int width, height, strip; };
    for (const Case& c : {Case{16, 1920, 1080, 0}, Case{6, 640, 560, 22}, Case{16, 1000, 700, 22}}) {
        RacePicture race;
        race.Layout(c.panels, c.width, c.height, true, c.strip);
        std::vector<SortArray> arrays(c.panels);
        for (size_t i = 0; i < c.panels; ++i) {
            arrays[i].FillArray(0, 2048, 7);
            race.DrawPanel(i, arrays[i], true, "Quick Sort (ternary, LR ptrs)", 1, 1002003, 31415926);
            const PanelStatus& s = race.Status(i);
            const std::string where = std::to_string(c.panels) + " panels at " + std::to_string(c.width) + ": \"" +
                                      s.shown_left + "\" | \"" + s.shown_right + "\"";
            EXPECT_EQ(s.shown_left.rfind("Quick So", 0), 0u) << where;
            EXPECT_NE(s.shown_left.find("1st"), std::string::npos) << where;
            const PanelRect& r = race.panel(i);
            int l0, l1, r0, r1;
            LitColumns(r.width, std::max(16, c.strip), s.shown_left, "", l0, l1);
            LitColumns(r.width, std::max(16, c.strip), "", s.shown_right, r0, r1);
            if (!s.shown_right.empty()) {
                EXPECT_LT(l1 + 2, r0) << where;
            }
        }
    }
}
