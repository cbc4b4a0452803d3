// View > Code: the pane lights the line of the access shown, stepping forward
// and back, with the watched variables' values, for a listing and for a
// script; it waits for what the window shows, never on time.
#include <fstream>
#include <string>
#include <vector>

#include "MainWindowTest.h"
#include "Trace.h"
#include "WCodePane.h"

namespace {

// What the pane must show at one paced access.
struct Expected
{
    int line;
    wxString watches;
};

// Attached as a run's pacer: the line and the watched variables at each
// paced access, as the pane words them.
class Expecting : public SortDelay
{
public:
    Expecting(SortArray& array, std::vector<std::string> names) : m_array(array), m_names(std::move(names))
    {
        m_array.run().pacer = this;
    }
    ~Expecting() { m_array.run().pacer = nullptr; }
    void Pace() override
    {
        wxString text;
        for (size_t k = 0; k < m_array.m_watched.size(); ++k) {
            if (!text.empty()) text += "    ";
            text += wxString::FromUTF8(m_names[k]) + " = " +
                    wxString::Format("%lld", static_cast<long long>(m_array.m_watched[k].variable->load()));
        }
        at.push_back({m_array.run().line, text});
    }
    std::vector<Expected> at;

private:
    SortArray& m_array;
    std::vector<std::string> m_names;
};

class CodePaneTest : public MainWindowTest
{
protected:
    void Menu(int id)
    {
        wxCommandEvent ce(wxEVT_MENU, id);
        ce.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(ce);
    }
    uint64_t Reached() const { return frame->Session().LiveReached(); }
    WCodePane& Pane() { return *frame->m_code_pane; }

    // Waits until the pane shows what it must at the access.
    bool PaneShows(const Expected& e)
    {
        return PumpUntil([&] { return Pane().LitLine() == e.line && Pane().WatchText() == e.watches; }, 20000);
    }
    bool ShowsMoment(uint64_t access)
    {
        return PumpUntil([&] { return frame->sortview->ShowsMoment() && frame->Session().Moment().access == access; },
                         20000);
    }
};

// Quick sort stepped through access by access, then back: at each access the
// lit line and the pointers p, i, j are those of the same run made apart.
TEST_F(CodePaneTest, LightsTheLineOfEachStepForwardAndBack)
{
    const int quick = Position("Quick Sort (LR ptrs)");
    Select(quick);
    Scroll(frame->arraySizeSlider, 12);
    Reset();
    Menu(ID_MENU_CODE);
    ASSERT_TRUE(Pane().IsShown());
    EXPECT_TRUE(frame->menuBar->IsChecked(ID_MENU_CODE));
    const AlgoListing* listing = FindListing(g_algolist[quick]);
    ASSERT_NE(listing, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return Pane().Algorithm() == static_cast<size_t>(quick); }, 20000));
    EXPECT_EQ(Pane().LineCount(), ListingLines(*listing).size());
    EXPECT_EQ(Pane().LitLine(), 0) << "nothing run yet";

    // the same run apart, on the same input
    std::vector<Expected> expected;
    {
        SortArray B;
        SetValues(B, Values(A()));
        B.run().pivot_rule = A().run().pivot_rule;
        Expecting recorder(B, WatchNames(*listing));
        ASSERT_EQ(RunSortAlgorithm(B, static_cast<size_t>(quick)), RunEnd::Sorted);
        expected = recorder.at;
    }

    Scroll(frame->speedSlider, SPEED_FAST);
    Step();
    const uint64_t first = gate->WaitAsleep();
    ASSERT_GT(first, 0u);
    const uint64_t steps = 30;
    ASSERT_GT(expected.size(), first + steps);
    for (uint64_t s = 0; s <= steps; ++s) {
        const uint64_t k = first + s;
        ASSERT_EQ(Reached(), k);
        EXPECT_TRUE(PaneShows(expected[k - 1])) << "access " << k << ": line " << Pane().LitLine() << ", "
                                                << Pane().WatchText() << " instead of line " << expected[k - 1].line
                                                << ", " << expected[k - 1].watches;
        if (s == steps) break;
        Step();
        ASSERT_TRUE(PumpUntil([&] { return Reached() == k + 1; }, 20000));
    }

    // stepping back: the run is executed again, and the line comes with it
    for (uint64_t k = first + steps - 1; k >= first; --k) {
        wxCommandEvent ce(wxEVT_MENU, ID_MENU_STEP_BACK);
        frame->GetEventHandler()->ProcessEvent(ce);
        ASSERT_TRUE(ShowsMoment(k));
        EXPECT_TRUE(PaneShows(expected[k - 1])) << "back at access " << k << ": line " << Pane().LitLine() << ", "
                                                << Pane().WatchText();
    }

    Menu(ID_MENU_CODE);
    EXPECT_FALSE(Pane().IsShown());
    EXPECT_FALSE(frame->menuBar->IsChecked(ID_MENU_CODE));
}

// A script shows its own text, the line that made each access lit.
TEST_F(CodePaneTest, AScriptShowsItsOwnLines)
{
    const std::string path = std::string(QUORVEX_EXAMPLES) + "/insertion.py";
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(path)));
    size_t lines = 0;
    {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) ++lines;
    }
    Scroll(frame->arraySizeSlider, 8);
    Reset();
    Menu(ID_MENU_CODE);
    ASSERT_TRUE(PumpUntil([&] { return Pane().LineCount() == lines; }, 20000));

    // the script's accesses are made on line 18 (a[j - 1] > a[j]) and line
    // 20 (a.swap); at each step the pane lights the line the run is on
    Scroll(frame->speedSlider, SPEED_FAST);
    Step();
    ASSERT_GT(gate->WaitAsleep(), 0u);
    bool read = false, swapped = false;
    for (int s = 0; s < 40 && !(read && swapped); ++s) {
        const int line = A().run().line;
        ASSERT_TRUE(line == 18 || line == 20) << line;
        EXPECT_TRUE(PaneShows({line, ""})) << Pane().LitLine() << " instead of " << line;
        read = read || line == 18;
        swapped = swapped || line == 20;
        const uint64_t k = Reached();
        Step();
        ASSERT_TRUE(PumpUntil([&] { return Reached() == k + 1; }, 20000));
    }
    EXPECT_TRUE(read);
    EXPECT_TRUE(swapped);
}

} // namespace
