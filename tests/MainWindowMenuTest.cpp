// The menu bar: every entry runs its command, the shortcuts reach it from the
// keyboard, and the Keyboard Shortcuts window lists them all.
#include <set>

#include <wx/uiaction.h>

#include "MainWindowTest.h"
#include "WShortcuts.h"

namespace {

class MainWindowMenu : public MainWindowTest
{
protected:
    void Menu(int id)
    {
        wxCommandEvent ce(wxEVT_MENU, id);
        ce.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(ce);
    }

    // Gives the view the keyboard focus as a click would, and waits until the
    // toolkit reports it there.
};

TEST_F(MainWindowMenu, RunPauseStartsPausesAndResumesLikeTheRunButton)
{
    Scroll(frame->speedSlider, SPEED_FAST);
    Menu(ID_MENU_RUN_PAUSE);
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_TRUE(frame->runButton->GetValue());
    EXPECT_TRUE(Advances());

    const uint64_t n = AtNextPacedAccess([&] { Menu(ID_MENU_RUN_PAUSE); });
    EXPECT_FALSE(frame->runButton->GetValue());
    ASSERT_EQ(gate->WaitAsleep(), n);
    EXPECT_TRUE((frame->Session().State() == RunState::Paused));

    Menu(ID_MENU_RUN_PAUSE);
    EXPECT_TRUE(frame->runButton->GetValue());
    EXPECT_FALSE((frame->Session().State() == RunState::Paused));
    EXPECT_TRUE(Advances());
}

TEST_F(MainWindowMenu, StepResetAndRandomAreTheButtonsCommands)
{
    Scroll(frame->speedSlider, SPEED_FAST);
    const uint64_t n = HoldingTheNewWorker([&] { Menu(ID_MENU_STEP); }) + 1;
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_TRUE(frame->Session().Pacer().StepMode());
    ASSERT_EQ(gate->WaitAsleep(), n);
    Menu(ID_MENU_STEP);
    EXPECT_EQ(gate->WaitAsleep(n), n + 1);

    Menu(ID_MENU_RESET);
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_FALSE(frame->runButton->GetValue());
    EXPECT_EQ(Accesses(), 0u); // a fill resets the counters

    Menu(ID_MENU_RANDOM);
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_EQ(frame->algoList->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(Advances());
}

// Run All: each entry that completes starts the next, selected in the list,
// on a fresh array; Reset ends it, also when it comes between a run's end and
// its completion event, and also during a run. An entry listed with a smaller size limit runs at its limit.
TEST_F(MainWindowMenu, RunAllGoesOnWithTheNextEntryUntilReset)
{
    Scroll(frame->speedSlider, 0); // no delay
    Scroll(frame->arraySizeSlider, 6);
    frame->familyChoice->SetSelection(2);
    frame->ApplyFamilyFilter(2);

    gate->Hold();
    Menu(ID_MENU_RUN_ALL);
    ASSERT_GT(gate->WaitHeld(), 0u);
    EXPECT_EQ(frame->familyChoice->GetSelection(), 0); // every entry listed
    EXPECT_EQ(frame->SelectedAlgorithm(), 0);
    EXPECT_EQ(frame->Session().RunAllEntry(), 0);
    EXPECT_TRUE(frame->runButton->GetValue());

    // the first run ends; its completion starts the second, held at its first access
    gate->Release();
    ASSERT_TRUE(WaitThreadEnded());
    EXPECT_TRUE(A().m_sorted_ok);
    gate->Hold();
    ASSERT_GT(gate->WaitHeld(), 0u);
    EXPECT_EQ(frame->Session().Completions(), 1);
    EXPECT_EQ(frame->SelectedAlgorithm(), 1);
    EXPECT_EQ(frame->Session().RunAllEntry(), 1);
    EXPECT_FALSE(A().m_sorted_ok); // a fresh fill
    EXPECT_EQ(A().size(), 6u);
    ASSERT_TRUE(frame->Session().Working());

    // the second run ends, and Reset comes before its completion event:
    // that event starts nothing
    gate->Release();
    ASSERT_TRUE(WaitThreadEnded());
    Menu(ID_MENU_RESET);
    EXPECT_EQ(frame->Session().RunAllEntry(), -1);
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().Completions() == 2; }, 20000));
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_EQ(frame->SelectedAlgorithm(), 1);
    EXPECT_FALSE(frame->runButton->GetValue());

    // from an entry listed at 10 items, at 40
    Scroll(frame->arraySizeSlider, 40);
    const int bogo = Position("Bogo Sort");
    gate->Hold();
    frame->RunAll(static_cast<size_t>(bogo));
    ASSERT_GT(gate->WaitHeld(), 0u);
    EXPECT_EQ(frame->SelectedAlgorithm(), bogo);
    EXPECT_EQ(A().size(), 10u);
    gate->Release();
    Menu(ID_MENU_RESET);
    EXPECT_EQ(frame->Session().RunAllEntry(), -1);
    EXPECT_EQ(A().size(), 40u); // the slider's size again

    // the entry running is scrolled into sight, the catalogue's last too
    const int last = static_cast<int>(g_algolist_size) - 1;
    frame->algoList->SetFirstItem(0);
    ASSERT_TRUE(PumpUntil([&] { return frame->algoList->GetTopItem() == 0; }, 20000));
    ASSERT_LT(frame->algoList->GetCountPerPage(), last) << "the list shows every entry at once";
    gate->Hold();
    frame->RunAll(static_cast<size_t>(last));
    ASSERT_GT(gate->WaitHeld(), 0u);
    EXPECT_EQ(frame->SelectedAlgorithm(), last);
    EXPECT_TRUE(PumpUntil([&] {
        const int top = frame->algoList->GetTopItem();
        // the rows counted as shown are the whole ones; the top row may be
        // cut by the scrolling that brings the last one in
        return top <= last && last <= top + frame->algoList->GetCountPerPage();
    }, 20000)) << "top row " << frame->algoList->GetTopItem() << ", " << frame->algoList->GetCountPerPage() << " rows shown";
    gate->Release();
    Menu(ID_MENU_RESET);
}

// Full screen shows the view alone; the entry, F11 and Esc leave it, and the
// layout comes back as it was.
TEST_F(MainWindowMenu, FullScreenShowsTheViewAloneAndEscOrF11LeavesIt)
{
    PumpEvents(20);
    const int controls = frame->controlPanel->GetSize().GetWidth();
    auto windowed = [&](const char* how) {
        SCOPED_TRACE(how);
        PumpEvents(20);
        EXPECT_FALSE(frame->IsFullScreen());
        EXPECT_FALSE(frame->menuBar->IsChecked(ID_MENU_FULL_SCREEN));
        EXPECT_TRUE(frame->menuBar->IsShown());
        EXPECT_TRUE(frame->splitter->IsSplit());
        EXPECT_TRUE(frame->controlPanel->IsShown());
        // the column as wide as before, also where the window itself keeps
        // the screen's size (the test's display has no window manager)
        EXPECT_EQ(frame->controlPanel->GetSize().GetWidth(), controls);
        for (wxWindow* w : {static_cast<wxWindow*>(frame->labelRunState), static_cast<wxWindow*>(frame->timelineSlider)})
            EXPECT_TRUE(w->IsShown());
        EXPECT_TRUE(frame->soundInfoBar && frame->soundInfoBar->IsShown()) << "the bar of the missing sound device";
    };
    auto full = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(frame->IsFullScreen());
        EXPECT_TRUE(frame->menuBar->IsChecked(ID_MENU_FULL_SCREEN));
        EXPECT_FALSE(frame->menuBar->IsShown());
        EXPECT_FALSE(frame->splitter->IsSplit());
        EXPECT_FALSE(frame->controlPanel->IsShown());
        EXPECT_FALSE(frame->soundInfoBar->IsShown());
        // nothing but the view in the window
        EXPECT_EQ(frame->sortview->GetSize(), frame->viewPanel->GetClientSize());
        EXPECT_EQ(frame->viewPanel->GetSize(), frame->GetClientSize());
    };
    windowed("at start");
    Menu(ID_MENU_FULL_SCREEN);
    full("by the entry");
    Menu(ID_MENU_FULL_SCREEN);
    windowed("the entry again");

    ASSERT_TRUE(FocusView());
    wxUIActionSimulator sim;
    sim.Char(WXK_F11);
    EXPECT_TRUE(PumpUntil([&] { return frame->IsFullScreen(); }, 20000));
    full("by F11");
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !frame->IsFullScreen(); }, 20000));
    windowed("Esc");
    sim.Char(WXK_F11);
    EXPECT_TRUE(PumpUntil([&] { return frame->IsFullScreen(); }, 20000));
    sim.Char(WXK_F11);
    EXPECT_TRUE(PumpUntil([&] { return !frame->IsFullScreen(); }, 20000));
    windowed("F11 again");
    // Esc out of full screen is no command
    sim.Char(WXK_ESCAPE);
    PumpEvents(20);
    windowed("Esc in the window");
}

TEST_F(MainWindowMenu, LookEntriesSwitchTheViewAtOnceAlsoDuringARun)
{
    EXPECT_EQ(frame->sortview->GetLook(), LOOK_BARS); // the start: today's bars
    EXPECT_TRUE(frame->menuBar->IsChecked(ID_MENU_LOOK_FIRST + LOOK_BARS));
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances());
    for (int look : {LOOK_SPIRAL, LOOK_COLOUR_CIRCLE, LOOK_BARS}) {
        Menu(ID_MENU_LOOK_FIRST + look);
        EXPECT_EQ(frame->sortview->GetLook(), look) << g_looks[look].name;
        EXPECT_TRUE(frame->menuBar->IsChecked(ID_MENU_LOOK_FIRST + look)) << g_looks[look].name;
        EXPECT_TRUE(PumpUntil([&] { return !frame->sortview->NeedsRepaint(); }, 20000))
            << "no painting in " << g_looks[look].name;
    }
}

TEST_F(MainWindowMenu, QuitClosesTheWindowAndEndsItsRun)
{
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances());
    wxWindow* w = frame;
    frame = nullptr;
    wxCommandEvent ce(wxEVT_MENU, wxID_EXIT);
    w->GetEventHandler()->ProcessEvent(ce);
    EXPECT_TRUE(PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(w); }, 10000));
}

TEST_F(MainWindowMenu, ShortcutsWindowOpensOnceAndListsEveryShortcut)
{
    Menu(ID_MENU_SHORTCUTS);
    ASSERT_NE(frame->m_shortcuts, nullptr);
    wxDialog* first = frame->m_shortcuts;
    EXPECT_TRUE(first->IsShown());
    Menu(ID_MENU_SHORTCUTS);
    EXPECT_EQ(frame->m_shortcuts, first);

    std::set<wxString> keys;
    for (const ShortcutRow& row : ListShortcuts(*frame)) keys.insert(row.command + "=" + row.keys);
    for (const char* expected :
         {"Open Algorithm\u2026=Ctrl+O", "Export Video\u2026=Ctrl+E", "Quit=Ctrl+Q", "Full Screen=F11",
          "Run/Pause=Space (in the view)",
          "Step=Ctrl+Right", "Reset=Ctrl+R", "Random=Ctrl+D", "Keyboard Shortcuts=Ctrl+?", "Step=Right",
          "Run=Alt+R", "Reset=Alt+E", "Step=Alt+S", "Sound=Alt+O", "About=Alt+A", "Random=Alt+D",
          "Step Back=Ctrl+Left", "Step Back=Left", "Race\u2026=Ctrl+Shift+R", "Leave Full Screen=Esc"})
        EXPECT_EQ(keys.count(wxString::FromUTF8(expected)), 1u) << expected;

    // Esc closes it, as it closes every secondary window
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    esc.SetEventObject(first);
    first->GetEventHandler()->ProcessEvent(esc);
    EXPECT_TRUE(PumpUntil([&] { return frame->m_shortcuts == nullptr; }, 20000)) << "Esc did not close it";
}

TEST_F(MainWindowMenu, KeysReachTheirCommands)
{
    ASSERT_TRUE(FocusView());
    wxUIActionSimulator sim;

    // Space in the view runs, and pauses
    Scroll(frame->speedSlider, SPEED_FAST);
    sim.Char(' ');
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().Working(); }, 20000));
    EXPECT_TRUE(frame->runButton->GetValue());
    EXPECT_TRUE(Advances());
    sim.Char(' ');
    EXPECT_TRUE(PumpUntil([&] { return !frame->runButton->GetValue(); }, 20000));
    const uint64_t paused = gate->WaitAsleep();
    ASSERT_GT(paused, 0u);

    // Right in the view steps, one access at a time
    sim.Char(WXK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return frame->Session().Pacer().StepMode(); }, 20000));
    const uint64_t stepped = gate->WaitAsleep(paused);
    ASSERT_GT(stepped, paused);
    sim.Char(WXK_RIGHT);
    EXPECT_EQ(gate->WaitAsleep(stepped), stepped + 1);

    // Ctrl+R resets; Ctrl+? opens the shortcuts
    sim.Char('r', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    sim.Char('/', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return frame->m_shortcuts != nullptr; }, 20000));
}

} // namespace
