// The header over the view: what the view shows (algorithm, input, size), the
// run's state as the session reports it, a Random pick kept secret until its
// run is over, and a size or input chosen for the next fill.
#include <string>

#include "GroupDigits.h"
#include "MainWindowTest.h"
#include "ScriptDir.h"
#include "UserAlgo.h"

namespace {

const wxString DOT = wxString::FromUTF8("  \u00b7  ");
const wxString DASH = wxString::FromUTF8("  \u2014  ");

class WindowHeader : public MainWindowTest
{
protected:
    wxString Header() const { return frame->labelRunState->GetLabel(); }
    RunState State() const { return frame->Session().State(); }
    // Pumps until the session reports the state.
    bool Reports(RunState state, long timeout_ms = 60000)
    {
        return PumpUntil([&] { return State() == state; }, timeout_ms);
    }
    void Menu(int id)
    {
        wxCommandEvent ce(wxEVT_MENU, id);
        ce.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(ce);
    }
    void ChooseInput(int type)
    {
        frame->inputTypeChoice->SetSelection(type);
        wxCommandEvent ce(wxEVT_CHOICE, frame->inputTypeChoice->GetId());
        ce.SetInt(type);
        ce.SetEventObject(frame->inputTypeChoice);
        frame->inputTypeChoice->GetEventHandler()->ProcessEvent(ce);
    }
    void ChooseFamily(int choice)
    {
        frame->familyChoice->SetSelection(choice);
        frame->ApplyFamilyFilter(choice);
    }
};

TEST_F(WindowHeader, FollowsTheRunThroughItsStates)
{
    const wxString shown = "Selection Sort" + DOT + "Random Shuffle, 100 items" + DASH;
    EXPECT_EQ(Header(), shown + "Ready");

    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Reports(RunState::Running));
    EXPECT_EQ(Header(), shown + "Running");
    ASSERT_TRUE(Advances(20));

    RunReleased();
    ASSERT_TRUE(Reports(RunState::Paused));
    EXPECT_EQ(Header(), shown + "Paused");

    Step();
    ASSERT_TRUE(Reports(RunState::Stepping));
    EXPECT_EQ(Header(), shown + "Stepping");

    // back through the record: the access shown of those reached
    Menu(ID_MENU_STEP_BACK);
    ASSERT_TRUE(Reports(RunState::TravelledBack));
    const uint64_t at = frame->Session().Shown(), of = frame->Session().Reached();
    ASSERT_GT(at, 0u);
    EXPECT_EQ(at + 1, of);
    EXPECT_EQ(Header(), shown + "Stepping back (access " + GroupDigits(at) + " of " + GroupDigits(of) + ")");

    // on from there to the end
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(Reports(RunState::Done));
    ASSERT_TRUE(A().m_sorted_ok);
    EXPECT_EQ(Header(), shown + "Done (sorted)");

    // a fresh fill is ready; a run ended before its end is stopped
    Reset();
    ASSERT_TRUE(Reports(RunState::Ready));
    EXPECT_EQ(Header(), shown + "Ready");
    Scroll(frame->speedSlider, SPEED_START);
    RunPressed();
    ASSERT_TRUE(Reports(RunState::Running));
    frame->StopAlgorithm();
    ASSERT_TRUE(Reports(RunState::Stopped));
    EXPECT_EQ(Header(), shown + "Stopped");
}

TEST_F(WindowHeader, SaysWhetherAScriptLeftItsArraySortedOrFailed)
{
    ScriptDir dir;
    Scroll(frame->speedSlider, 0);
    const struct
    {
        const char* name;
        const char* body;
        RunState state;
    } cases[] = {
        {"idle.py", "NAME = 'Idle'\ndef sort(a):\n    a[0]\n", RunState::Done},
        {"raises.py", "NAME = 'Raises'\ndef sort(a):\n    a[0]\n    raise ValueError('no pivot today')\n",
         RunState::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(dir.Write(c.name, c.body))));
        Reset();
        RunPressed();
        ASSERT_TRUE(Reports(c.state));
        const wxString shown = wxString(c.name[0] == 'i' ? "Idle" : "Raises") + DOT + "Random Shuffle, 100 items" + DASH;
        if (c.state == RunState::Done) {
            EXPECT_FALSE(A().m_sorted_ok);
            EXPECT_EQ(Header(), shown + "Done (not sorted)");
        }
        else {
            const wxString failure = wxString::FromUTF8(frame->Session().Failure());
            ASSERT_TRUE(failure.Contains("no pivot today")) << failure.utf8_str();
            EXPECT_EQ(Header(), shown + "Failed: " + failure.BeforeFirst('\n'));
        }
    }
}

TEST_F(WindowHeader, NamesARandomPickOnlyOnceItsRunIsOver)
{
    // among the insertion family's entries: quick to finish on 30 items
    ChooseFamily(1 + FAMILY_INSERTION);
    Scroll(frame->arraySizeSlider, 30);
    Scroll(frame->speedSlider, 0);
    frame->m_pick_random.Seed(4711);
    HoldingTheNewWorker([&] {
        Random();
        EXPECT_EQ(Header(), "Random pick" + DOT + "Random Shuffle, 30 items" + DASH + "Running");
    });
    EXPECT_EQ(frame->algoList->GetSelection(), wxNOT_FOUND);
    ASSERT_TRUE(Reports(RunState::Done));
    const size_t picked = frame->Session().RunAlgorithm();
    EXPECT_EQ(g_algolist[picked].family, FAMILY_INSERTION);
    EXPECT_EQ(Header(), "Random pick: " + AlgoEntry(picked).name + DOT + "Random Shuffle, 30 items" + DASH +
                            "Done (sorted)");
    EXPECT_EQ(frame->algoList->GetSelection(), wxNOT_FOUND) << "the list stays unselected";

    // a stopped pick is named too; a run of a chosen algorithm is no pick
    gate->Hold();
    Random();
    ASSERT_GT(gate->WaitHeld(), 0u);
    frame->StopAlgorithm();
    gate->Release();
    ASSERT_TRUE(Reports(RunState::Stopped));
    EXPECT_TRUE(Header().StartsWith("Random pick: " + AlgoEntry(frame->Session().RunAlgorithm()).name + DOT));
    Select(0);
    DoubleClick(0);
    ASSERT_TRUE(Reports(RunState::Done));
    EXPECT_TRUE(Header().StartsWith(AlgoEntry(frame->Session().RunAlgorithm()).name + DOT)) << Header().utf8_str();
}

TEST_F(WindowHeader, ShowsASizeAndInputChosenUntilTheRefillAppliesThem)
{
    const wxString shown = "Selection Sort" + DOT + "Random Shuffle, 100 items" + DASH + "Ready";
    Scroll(frame->arraySizeSlider, 300);
    EXPECT_EQ(A().size(), 100u) << "the array is not refilled";
    ASSERT_TRUE(PumpUntil([&] { return Header() == shown + "    (next run: 300 items, Random Shuffle)"; }, 20000))
        << Header().utf8_str();
    ChooseInput(2);
    ASSERT_TRUE(PumpUntil([&] { return Header() == shown + "    (next run: 300 items, Descending)"; }, 20000))
        << Header().utf8_str();

    // back to what is shown: nothing pending
    Scroll(frame->arraySizeSlider, 100);
    ChooseInput(0);
    ASSERT_TRUE(PumpUntil([&] { return Header() == shown; }, 20000)) << Header().utf8_str();

    // the refill applies them
    Scroll(frame->arraySizeSlider, 1234);
    ChooseInput(2);
    Reset();
    ASSERT_TRUE(Reports(RunState::Ready));
    EXPECT_EQ(Header(), "Selection Sort" + DOT + "Descending, 1,234 items" + DASH + "Ready");
}

} // namespace
