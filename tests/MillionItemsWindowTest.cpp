// The window at its largest size, 2^20 items typed into the Array Size
// field: a run started at no delay, paused, stepped back and resumed, with
// the inversion count recounted on a copy, and the window closed while the
// run goes on. Every wait is for a state the session or the labels report,
// with deadlines far above a passing run on a busy machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GroupDigits.h"
#include "MainWindowTest.h"

namespace {

constexpr int MILLION = 1 << 20;
// far above a passing run: a re-execution of quick sort at 2^20 items takes
// about half a second on an idle machine
constexpr long DEADLINE_MS = 30000;
// two million paced accesses at no delay: about a second on an idle machine,
// a few under AddressSanitizer
constexpr long RUN_DEADLINE_MS = 120000;

// Inversions counted with a Fenwick tree over the values' ranks: a count
// independent of the window's merge count.
uint64_t FenwickInversions(const std::vector<int32_t>& values)
{
    std::vector<int32_t> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<uint32_t> tree(sorted.size() + 1, 0);
    uint64_t count = 0, seen = 0;
    for (int32_t v : values) {
        const size_t rank = static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin()) + 1;
        // items seen so far that are not greater than v
        uint64_t not_greater = 0;
        for (size_t i = rank; i > 0; i -= i & (~i + 1)) not_greater += tree[i];
        count += seen - not_greater;
        for (size_t i = rank; i < tree.size(); i += i & (~i + 1)) ++tree[i];
        ++seen;
    }
    return count;
}

class MillionItemsWindowTest : public MainWindowTest
{
protected:
    RunState State() { return frame->Session().State(); }

    void TypeSize(int size)
    {
        frame->arraySizeSpin->SetValue(size);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->arraySizeSpin->GetId());
        enter.SetEventObject(frame->arraySizeSpin);
        frame->arraySizeSpin->GetEventHandler()->ProcessEvent(enter);
    }
    void Menu(int id)
    {
        wxCommandEvent ce(wxEVT_MENU, id);
        ce.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(ce);
    }
    std::vector<int32_t> Values()
    {
        std::vector<int32_t> v(A().size());
        for (size_t i = 0; i < v.size(); ++i) v[i] = A().m_array[i].raw();
        return v;
    }
};

TEST_F(MillionItemsWindowTest, TypedSizeRunPauseStepBackResumeAndClose)
{
    using Clock = std::chrono::steady_clock;
    Select(Position("Quick Sort (LR ptrs)"));
    TypeSize(MILLION);
    EXPECT_EQ(frame->arraySizeSlider->GetValue(), ARRAY_SIZE_MAX);
    Reset();
    ASSERT_EQ(A().size(), static_cast<size_t>(MILLION));
    // the fill's count, exact
    const wxString fill_count = GroupDigits(FenwickInversions(Values()));
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == fill_count; }, DEADLINE_MS));

    Scroll(frame->speedSlider, 0); // no delay
    // the worker is held two million paced accesses in, however far a busy
    // machine lets this thread look meanwhile, and paused there
    gate->HoldAt(gate->Begun() + 2000000);
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return State() == RunState::Running; }, DEADLINE_MS));
    ASSERT_NE(gate->WaitHeld(RUN_DEADLINE_MS), 0u);
    RunReleased();
    gate->Release();
    ASSERT_TRUE(PumpUntil([&] { return State() == RunState::Paused; }, DEADLINE_MS));
    gate->WaitAsleep(0, DEADLINE_MS);
    const uint64_t reached = frame->Session().LiveReached();

    // at rest, the recount of the array's copy is exact, and says what it is
    EXPECT_TRUE(A().m_inversions_deferred);
    const wxString paused_count = GroupDigits(FenwickInversions(Values()));
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == paused_count; }, DEADLINE_MS))
        << frame->labelInversionsValue->GetLabel() << " for " << paused_count;
    EXPECT_NE(frame->labelInversionsValue->GetToolTipText().Find("recounted on a copy"), wxNOT_FOUND);

    // one step back: the moment before the pause, the run executed again
    const Clock::time_point back = Clock::now();
    Menu(ID_MENU_STEP_BACK);
    ASSERT_TRUE(PumpUntil([&] {
        return frame->sortview->ShowsMoment() && frame->Session().Moment().access == reached - 1;
    }, DEADLINE_MS));
    const double back_ms = std::chrono::duration<double, std::milli>(Clock::now() - back).count();
    EXPECT_EQ(State(), RunState::TravelledBack);
    EXPECT_EQ(frame->Session().Moment().values.size(), static_cast<size_t>(MILLION));
    // the moment's own count, recounted from its copy
    const wxString moment_count = GroupDigits(FenwickInversions(frame->Session().Moment().values));
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == moment_count; }, DEADLINE_MS))
        << frame->labelInversionsValue->GetLabel() << " for " << moment_count;
    // once found, the timeline no longer says it is looking
    EXPECT_TRUE(PumpUntil([&] { return !frame->ShowsFinding(); }, DEADLINE_MS));
    EXPECT_EQ(frame->labelTimelineValue->GetLabel().Find(L"finding"), wxNOT_FOUND);

    // Run goes on from the moment shown, and the view follows the run live
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return State() == RunState::Running; }, DEADLINE_MS));
    ASSERT_TRUE(PumpUntil([&] { return !frame->sortview->ShowsMoment() && frame->Session().LiveReached() > reached + 1000; },
                          DEADLINE_MS));

    // the window closed while the run goes on at no delay
    const Clock::time_point close = Clock::now();
    Close();
    const double close_ms = std::chrono::duration<double, std::milli>(Clock::now() - close).count();
    std::printf("step back %.0f ms, close %.0f ms\n", back_ms, close_ms);
    RecordProperty("step_back_ms", static_cast<int>(back_ms));
    RecordProperty("close_ms", static_cast<int>(close_ms));
    EXPECT_LT(close_ms, DEADLINE_MS);
}

} // namespace
