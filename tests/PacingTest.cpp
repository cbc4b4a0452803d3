// The worker as the main window drives it: the delay, pause, single steps and
// stop all take effect at paced accesses, a finished run reports once, and a
// stopped one never.
//
// Every paced access of the algorithms used here is a counted one, so the
// run's access counter counts paced accesses; a worker waiting in its pacer
// has already counted the access it waits in. Waits are for counts and for the
// paced access the worker sits in, with generous time-outs; the only timed
// claims are bounds that sleeping longer can never break.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <wx/stopwatch.h>

#include "GuiTest.h"
#include "PaceGate.h"
#include "SortAlgo.h"
#include "SortSound.h"
#include "WMain.h"

namespace {

const int SELECTION_SORT = 0; // catalogue position

class Pacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new WMain(nullptr);
        gate = std::make_unique<PaceGate>(&frame->Session().Pacer(), &frame->Run().stop_requested,
                                          &frame->sortview->m_items);
        frame->sortview->m_items.run().pacer = gate.get();
        frame->Session().Observe([this](RunSession::Change change) {
            if (change != RunSession::Change::Finished) return;
            ++completions;
            sorted_at_completion = frame->sortview->m_items.m_sorted_ok;
        });
    }
    void TearDown() override
    {
        gate->Release();
        frame->StopAlgorithm();
        frame->Destroy();
        PumpEvents(20);
    }

    // Starts selection sort on n shuffled items.
    void Start(size_t n, double delay)
    {
        frame->Run().delay_ms = delay;
        frame->sortview->m_items.FillArray(0, n);
        frame->algoList->SetSelection(SELECTION_SORT);
        ASSERT_TRUE(frame->RunAlgorithm());
        ASSERT_TRUE(frame->Session().Working());
    }

    uint64_t Accesses() const { return frame->Run().accesses; }

    // Holds the running worker at the start of a paced access, runs the
    // change there and lets the worker go on, and waits until it sleeps in
    // that paced access (paused or waiting for a step: the change must stop
    // it there). Returns the paced access's number.
    uint64_t StoppedBy(const std::function<void()>& change)
    {
        gate->Hold();
        const uint64_t n = gate->WaitHeld();
        change();
        gate->Release();
        EXPECT_EQ(gate->WaitAsleep(), n);
        return n;
    }

    // Puts the running worker into step mode; it waits for a step in the
    // paced access it reaches next. Returns that access's number.
    uint64_t EnterStepMode()
    {
        return StoppedBy([&] { frame->Session().Pacer().SetStepMode(true); });
    }

    WMain* frame = nullptr;
    std::unique_ptr<PaceGate> gate;
    int completions = 0;
    bool sorted_at_completion = false;
};

} // namespace

TEST_F(Pacing, FinishedRunReportsExactlyOnceAfterTheResultCheck)
{
    Start(60, 0.0);
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    PumpEvents(200); // a second event would have arrived by now
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sorted_at_completion); // the check had finished when the event came
    EXPECT_TRUE(frame->sortview->m_items.m_sorted_ok);

    // a second run on the sorted array refills it and reports once more
    ASSERT_TRUE(frame->RunAlgorithm());
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    PumpEvents(200);
    EXPECT_EQ(completions, 2);
}

TEST_F(Pacing, EachAccessSleepsTheDelayReadAfresh)
{
    wxStopWatch sw;
    Start(2000, 40.0);
    ASSERT_TRUE(PumpUntil([&] { return Accesses() >= 3; }, 20000));
    PumpEvents(200);
    const uint64_t slow = Accesses();
    const long elapsed = sw.Time();
    // every access sleeps at least 40 ms
    EXPECT_LE(slow, static_cast<uint64_t>(elapsed / 40 + 1));

    // a new delay takes effect at the next access
    frame->Run().delay_ms = 0.0;
    EXPECT_TRUE(PumpUntil([&] { return Accesses() > slow + 5000; }, 20000));
}

TEST_F(Pacing, PauseHoldsTheWorkerAndResumeLetsItGoOn)
{
    Start(2000, 0.2);
    ASSERT_TRUE(PumpUntil([&] { return Accesses() > 20; }, 20000));

    StoppedBy([&] { frame->Session().Pause(); });
    const uint64_t held = Accesses();
    PumpEvents(300);
    EXPECT_EQ(Accesses(), held);

    frame->Session().Resume();
    EXPECT_TRUE(PumpUntil([&] { return Accesses() > held + 20; }, 20000));

    // stopping a paused worker resumes it; it ends at its next access
    StoppedBy([&] { frame->Session().Pause(); });
    const uint64_t stopped_at = Accesses();
    frame->StopAlgorithm();
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_LE(Accesses(), stopped_at + 1);
    PumpEvents(200);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(frame->sortview->m_items.m_sorted_ok);
}

TEST_F(Pacing, APausedRunHasHandedEveryHighlightToThePainter)
{
    // the window's own pacer lets the array keep highlights back between its
    // lock's holds (the gate only counts here: it holds nothing); a pause
    // must hand them all over before the worker waits
    ASSERT_TRUE(gate->flushes_highlights);
    Start(2000, 0.0);
    ASSERT_TRUE(PumpUntil([&] { return Accesses() > 20; }, 20000));
    frame->Session().Pause();
    ASSERT_GT(gate->WaitAsleep(), 0u);

    // The list's newest record is that of the access the worker waits in:
    // the latest, or in an exchange its partner (both recorded before the
    // exchange's two paced accesses).
    SortArray& A = frame->sortview->m_items;
    wxMutexLocker lock(A.m_guard);
    ASSERT_FALSE(A.m_highlights.empty());
    const uint32_t newest = A.m_highlights.back().index;
    EXPECT_TRUE(newest == A.m_latest.index || newest == A.m_partner.index)
        << newest << " " << A.m_latest.index << " " << A.m_partner.index;
}

TEST_F(Pacing, EachStepReleasesOnePacedAccess)
{
    Start(2000, 0.2);
    ASSERT_TRUE(PumpUntil([&] { return Accesses() > 20; }, 20000));
    const uint64_t n = EnterStepMode();
    const uint64_t waiting = Accesses();
    PumpEvents(300);
    ASSERT_EQ(Accesses(), waiting); // nothing moves without a step

    frame->Session().Pacer().DoStepwise();
    EXPECT_EQ(gate->WaitAsleep(n), n + 1);
    PumpEvents(300);
    EXPECT_EQ(Accesses(), waiting + 1);

    // three quick presses release three accesses
    for (int k = 0; k < 3; ++k) frame->Session().Pacer().DoStepwise();
    EXPECT_TRUE(PumpUntil([&] { return Accesses() == waiting + 4; }, 20000));
    EXPECT_EQ(gate->WaitAsleep(n + 3), n + 4);
    PumpEvents(300);
    EXPECT_EQ(Accesses(), waiting + 4);

    // leaving step mode lets the worker run on by itself
    frame->Session().Pacer().SetStepMode(false);
    EXPECT_TRUE(PumpUntil([&] { return Accesses() > waiting + 100; }, 20000));
}

TEST_F(Pacing, StopWhileWaitingForAStepEndsWithoutReport)
{
    Start(2000, 0.2);
    ASSERT_TRUE(PumpUntil([&] { return Accesses() > 20; }, 20000));
    EnterStepMode();
    const uint64_t waiting = Accesses();

    frame->StopAlgorithm(); // clears step mode; the wait ends within 200 ms
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_FALSE(frame->Session().Pacer().StepMode());
    // the access after the wait is where the worker ended
    EXPECT_EQ(Accesses(), waiting + 1);
    PumpEvents(300);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(frame->sortview->m_items.m_sorted_ok);

    // the window can start again, and that run reports once
    frame->sortview->m_items.FillArray(0, 30);
    frame->Run().delay_ms = 0.0;
    ASSERT_TRUE(frame->RunAlgorithm());
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    PumpEvents(200);
    EXPECT_EQ(completions, 1);
}

TEST_F(Pacing, StopAtNearlyFullSpeedEndsWithoutReport)
{
    Start(2000, 0.01); // millions of accesses to go: the run cannot finish first
    ASSERT_TRUE(PumpUntil([&] { return Accesses() > 1000; }, 20000));
    frame->StopAlgorithm();
    EXPECT_FALSE(frame->Session().Working());
    const uint64_t at_stop = Accesses();
    PumpEvents(300);
    EXPECT_EQ(Accesses(), at_stop);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(frame->sortview->m_items.m_sorted_ok);
}

// The stop point unwinds the algorithm's frames: what an algorithm holds is
// released before the worker ends, and nothing after the stop point runs.
namespace {

struct Released
{
    bool* flag;
    ~Released() { *flag = true; }
};

// An algorithm that holds a buffer and a guard while it reads the array far
// longer than the test waits.
RunEnd HoldingBody(SortArray& A, bool* released, bool* caught, bool* went_on)
{
    try {
        Released guard{released};
        std::vector<int> buffer(100000, 1);
        // far more accesses than the test waits for: without a stop
        // point the loop would end by itself
        for (size_t k = 0; k < 100000; ++k) {
            const SortItem& item = A[k % A.size()];
            buffer[k % buffer.size()] += item.raw();
        }
        *went_on = true;
    }
    catch (const SortAbort&) {
        *caught = true;
    }
    return RunEnd::Stopped;
}

} // namespace

TEST_F(Pacing, StopUnwindsTheAlgorithmAndReleasesWhatItHolds)
{
    bool released = false, caught = false, went_on = false;
    frame->Run().delay_ms = 0.1;
    frame->sortview->m_items.FillArray(0, 100);
    frame->Run().stop_requested = false;
    SortArray& A = frame->sortview->m_items;
    ASSERT_TRUE(frame->Session().StartWorker([&] { return HoldingBody(A, &released, &caught, &went_on); }, 0));
    ASSERT_TRUE(PumpUntil([&] { return Accesses() > 50; }, 20000));

    frame->StopAlgorithm(); // joined: the flags are settled
    EXPECT_TRUE(caught);
    EXPECT_TRUE(released);
    EXPECT_FALSE(went_on);
}
