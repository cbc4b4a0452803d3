// Time travel in the window: stepping back shows exactly what stepping
// forward showed, the timeline shows any access reached, Run and Step go on
// from the access shown, and Reset and close end a re-execution at once.
#include <string>
#include <vector>

#include "GroupDigits.h"
#include "MainWindowTest.h"

namespace {

// The timeline's label ends so: it counts the result check's reads, which
// Array Accesses does not.
const wxString CHECK_COUNTED = " (counting the result check)";

// What the window shows at rest: the view's frame and the four labels.
struct Shown
{
    std::vector<int32_t> values;
    std::vector<int> colours;
    wxString comparisons, accesses, inversions, runs;

    bool operator==(const Shown& o) const
    {
        return values == o.values && colours == o.colours && comparisons == o.comparisons &&
               accesses == o.accesses && inversions == o.inversions && runs == o.runs;
    }
};

class TimeTravelWindowTest : public MainWindowTest
{
protected:
    uint64_t Reached() const { return frame->Session().LiveReached(); }

    // Waits until the view has painted everything it would and the labels
    // have caught up, and takes what it shows.
    Shown Settled()
    {
        EXPECT_TRUE(PumpUntil([&] { return !frame->sortview->NeedsRepaint(); }, 10000));
        frame->m_refresh_timer->Notify();
        frame->sortview->Update();
        EXPECT_TRUE(PumpUntil([&] { return !frame->sortview->NeedsRepaint(); }, 10000));
        Shown s;
        s.values = frame->sortview->LastFrame().values;
        s.colours = frame->sortview->LastFrame().colours;
        s.comparisons = frame->labelComparisonsValue->GetLabel();
        s.accesses = frame->labelAccessesValue->GetLabel();
        s.inversions = frame->labelInversionsValue->GetLabel();
        s.runs = frame->labelRunsValue->GetLabel();
        return s;
    }

    // Waits until the moment at `access` is shown.
    bool ShowsMoment(uint64_t access)
    {
        return PumpUntil([&] { return frame->sortview->ShowsMoment() && frame->Session().Moment().access == access; }, 20000);
    }

    void StepBack()
    {
        wxCommandEvent ce(wxEVT_MENU, ID_MENU_STEP_BACK);
        frame->GetEventHandler()->ProcessEvent(ce);
    }

    // Quick sort on 50 items, stepped forward access by access from the
    // start: what the window showed at each access reached.
    std::vector<Shown> StepThrough(uint64_t steps, uint64_t& first)
    {
        Select(Position("Quick Sort (LR ptrs)"));
        Scroll(frame->arraySizeSlider, 50);
        Reset();
        Scroll(frame->speedSlider, SPEED_FAST);
        Step();
        gate->WaitAsleep();
        first = Reached();
        std::vector<Shown> shown;
        for (uint64_t s = 0; s <= steps; ++s) {
            EXPECT_EQ(Reached(), first + s);
            shown.push_back(Settled());
            if (s == steps) break;
            Step();
            EXPECT_TRUE(PumpUntil([&] { return Reached() == first + s + 1; }, 20000));
        }
        return shown;
    }
};

// Twenty steps forward, twenty back: each access shows again what it showed
// (values, every colour, the counters, inversions and runs); Step then goes
// on from the access shown to the next one, as it went before, and Run to
// the end with the counts of the run uninterrupted.
TEST_F(TimeTravelWindowTest, StepsBackThroughWhatTheStepsForwardShowed)
{
    uint64_t first = 0;
    const std::vector<Shown> forward = StepThrough(20, first);
    ASSERT_FALSE(HasFailure());
    const uint64_t last = first + 20;
    const uint64_t live_comparisons = A().run().comparisons;

    // each step back sounds the values the step forward to its access sounded
    frame->Run().sound_on = true;
    size_t sounded = 0;
    for (uint64_t k = last - 1; k + 20 >= last && k >= first; --k) {
        frame->Run().ClearSounds();
        StepBack();
        ASSERT_FALSE(frame->Session().Working()) << "stepping back ends the worker";
        ASSERT_TRUE(ShowsMoment(k));
        EXPECT_EQ(frame->Run().PendingSounds(), frame->Session().Moment().sounds) << "access " << k;
        sounded += frame->Session().Moment().sounds.size();
        EXPECT_TRUE(Settled() == forward[k - first]) << "access " << k;
        EXPECT_EQ(frame->labelTimelineValue->GetLabel(),
                  wxString("access ") + GroupDigits(k) + " of " + GroupDigits(last) + CHECK_COUNTED);
        EXPECT_EQ(frame->timelineSlider->GetValue(), static_cast<int>(k));
        EXPECT_EQ(frame->timelineSlider->GetMax(), static_cast<int>(last));
    }
    const uint64_t back = first > last - 20 ? first : last - 20;
    EXPECT_GT(sounded, 0u);
    frame->Run().sound_on = false;

    // Step: the run goes on from there, and waits at the next access
    Step();
    ASSERT_TRUE(PumpUntil([&] { return !frame->sortview->ShowsMoment(); }, 20000));
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_TRUE(PumpUntil([&] { return Reached() == back + 1; }, 20000));
    EXPECT_TRUE(Settled() == forward[back + 1 - first]);
    EXPECT_EQ(frame->Session().Shown(), 0u);

    // the timeline still spans what the run reached before
    EXPECT_EQ(frame->timelineSlider->GetMax(), static_cast<int>(last));
    const wxString at = wxString("access ") + GroupDigits(back + 1) + " of " + GroupDigits(last) + CHECK_COUNTED;
    EXPECT_TRUE(PumpUntil([&] { return frame->labelTimelineValue->GetLabel() == at; }, 20000))
        << frame->labelTimelineValue->GetLabel();
    EXPECT_EQ(frame->timelineSlider->GetValue(), static_cast<int>(back + 1));

    // Run: to the end, as the run went uninterrupted
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working() && frame->Session().Completions() == 1; }, 60000));
    EXPECT_TRUE(A().m_sorted_ok);
    SortArray B;
    ASSERT_EQ(ReplaySortRun(frame->Session().Record(), B), RunEnd::Sorted);
    EXPECT_EQ(A().run().comparisons, B.run().comparisons);
    EXPECT_EQ(A().run().accesses, B.run().accesses);
    EXPECT_GE(B.run().comparisons, live_comparisons);
}

// Dragging the timeline of a running run pauses it and shows the access
// dragged to; the label tells it and the total. Stepping back from the first
// access stays there.
TEST_F(TimeTravelWindowTest, TheTimelineShowsAnyAccessReached)
{
    EXPECT_FALSE(frame->timelineSlider->IsEnabled()) << "no run yet";
    Select(Position("Heap Sort"));
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances(200));
    EXPECT_TRUE(PumpUntil([&] { return frame->timelineSlider->IsEnabled(); }, 20000));

    Scroll(frame->timelineSlider, 100);
    EXPECT_FALSE(frame->Session().Working()) << "dragging pauses the run";
    EXPECT_FALSE(frame->runButton->GetValue());
    const uint64_t total = frame->Session().Reached();
    ASSERT_GE(total, 200u);
    ASSERT_TRUE(ShowsMoment(100));
    EXPECT_EQ(frame->labelAccessesValue->GetLabel(), wxString(GroupDigits(frame->Session().Moment().accesses)));
    Settled();
    EXPECT_EQ(frame->labelTimelineValue->GetLabel(),
              wxString("access 100 of ") + GroupDigits(total) + CHECK_COUNTED);

    // what the engine finds on its own for that access
    TimeTravel travel(frame->Session().Record());
    RunMoment m;
    ASSERT_TRUE(travel.MomentAt(100, m));
    EXPECT_TRUE(m == frame->Session().Moment());
    EXPECT_EQ(frame->sortview->LastFrame().values, m.values);

    Scroll(frame->timelineSlider, 1);
    ASSERT_TRUE(ShowsMoment(1));
    StepBack();
    PumpEvents(100);
    EXPECT_EQ(frame->Session().Shown(), 1u);

    // Reset: a new fill, nothing to travel through
    Reset();
    EXPECT_FALSE(frame->sortview->ShowsMoment());
    EXPECT_FALSE(frame->timelineSlider->IsEnabled());
    EXPECT_EQ(frame->labelTimelineValue->GetLabel(), wxString());
    StepBack();
    EXPECT_EQ(frame->Session().Travel(), nullptr);
}

// Left in the view and Ctrl+Left (the Run menu's Step Back) step back.
TEST_F(TimeTravelWindowTest, LeftAndCtrlLeftStepBack)
{
    Select(Position("Insertion Sort"));
    Scroll(frame->speedSlider, SPEED_FAST);
    for (int s = 0; s < 4; ++s) Step();
    ASSERT_TRUE(PumpUntil([&] { return Reached() >= 4; }, 20000));
    gate->WaitAsleep();
    const uint64_t at = Reached();
    ASSERT_TRUE(FocusView());
    wxUIActionSimulator sim;
    sim.Char(WXK_LEFT);
    EXPECT_TRUE(ShowsMoment(at - 1));
    sim.Char(WXK_LEFT, wxMOD_CONTROL);
    EXPECT_TRUE(ShowsMoment(at - 2));
    EXPECT_EQ(frame->Session().Shown(), at - 2);
}

// Another algorithm chosen while travelling: Run starts it on a fresh fill.
TEST_F(TimeTravelWindowTest, AnotherAlgorithmStartsANewRun)
{
    Select(Position("Bubble Sort"));
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances(100));
    StepBack();
    ASSERT_NE(frame->Session().Travel(), nullptr);
    Select(Position("Insertion Sort"));
    RunPressed();
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_FALSE(frame->sortview->ShowsMoment());
    EXPECT_EQ(frame->Session().Record().algorithm, static_cast<size_t>(Position("Bubble Sort")));
    frame->StopAlgorithm();
    EXPECT_EQ(frame->Session().Record().algorithm, static_cast<size_t>(Position("Insertion Sort")));
}

// Reset and close in the middle of executing a long run again (finding a
// moment, or on the way to resuming) end it at its next access.
enum class Midway { Finding, Resuming };
enum class Ending { Reset, Close };

class TimeTravelStopTest : public TimeTravelWindowTest,
                           public ::testing::WithParamInterface<std::pair<Midway, Ending>>
{
};

TEST_P(TimeTravelStopTest, EndsTheReExecutionAtOnce)
{
    const Midway midway = GetParam().first;
    const Ending ending = GetParam().second;
    Select(Position("Bubble Sort"));
    Scroll(frame->arraySizeSlider, 2048);
    Reset();
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(Advances(300000, 60000));
    StepBack();
    ASSERT_NE(frame->Session().Travel(), nullptr);
    if (midway == Midway::Finding) {
        // the first step back's execution may be done: ask for another far away
        ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Travel()->Busy(); }, 60000));
        frame->TravelTo(frame->Session().Reached() / 2);
        ASSERT_TRUE(frame->Session().Travel()->Busy());
    }
    else {
        ASSERT_TRUE(ShowsMoment(frame->Session().Reached() - 1));
        RunPressed();
        ASSERT_TRUE(frame->Session().Working());
        ASSERT_TRUE(frame->sortview->ShowsMoment()) << "still on the way";
    }

    wxStopWatch sw;
    if (ending == Ending::Reset)
        Reset();
    else
        Close();
    const long took = sw.Time();
    std::printf("ended after %ld ms\n", took);
    // far below what waiting for the whole re-execution would take on a
    // sanitized build, far above a stop on a busy machine
    EXPECT_LT(took, 5000);
    if (ending == Ending::Close) return;
    EXPECT_EQ(frame->Session().Travel(), nullptr);
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_FALSE(frame->sortview->ShowsMoment());
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeTravelStopTest,
                         ::testing::Values(std::make_pair(Midway::Finding, Ending::Reset),
                                           std::make_pair(Midway::Finding, Ending::Close),
                                           std::make_pair(Midway::Resuming, Ending::Reset),
                                           std::make_pair(Midway::Resuming, Ending::Close)),
                         [](const ::testing::TestParamInfo<std::pair<Midway, Ending>>& info) {
                             return std::string(info.param.first == Midway::Finding ? "Finding" : "Resuming") +
                                    (info.param.second == Ending::Reset ? "Reset" : "Close");
                         });

} // namespace
