// The race view: opened from the Run menu with the main window's choices,
// refusing fewer than two picks, running, stepping, soloing and closing.
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <wx/uiaction.h>

#include "GroupDigits.h"
#include "MainWindowTest.h"
#include "RaceDriver.h"
#include "RaceRecorder.h"

namespace {

class RaceWindow : public MainWindowTest
{
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // every race's threads end with its window
        EXPECT_EQ(RaceRunner::Live(), 0);
    }

    WRace* OpenRace() { return ::OpenRace(frame); }
    static void Pick(WRace* race, const std::vector<int>& positions) { PickRaceEntries(race, positions); }
    WRace* RunSixteen() { return ::RunSixteen(frame); }
    // Waits until the race's clock stands still after the commands given.
    static bool Settled(WRace* race) { return PumpUntil([&] { return race->m_runner->Idle(); }, 60000); }
};

TEST_F(RaceWindow, OpensFromTheRunMenuWithTheMainWindowsChoices)
{
    Select(Position("Heap Sort"));
    frame->inputTypeChoice->SetSelection(2);
    wxCommandEvent input(wxEVT_CHOICE, frame->inputTypeChoice->GetId());
    input.SetInt(2);
    frame->inputTypeChoice->GetEventHandler()->ProcessEvent(input);
    Scroll(frame->arraySizeSlider, 321);
    Scroll(frame->speedSlider, SPEED_FAST);
    frame->pivotRuleChoice->SetSelection(1);

    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(race->IsShown());
    EXPECT_EQ(race->m_input->GetSelection(), 2);
    EXPECT_EQ(race->m_size->GetValue(), 321);
    EXPECT_EQ(race->m_speed->GetValue(), SPEED_FAST);
    EXPECT_EQ(race->m_pivot->GetSelection(), 1);
    EXPECT_EQ(race->Picks(), std::vector<size_t>{static_cast<size_t>(Position("Heap Sort"))});
    // the menu again brings the same window
    EXPECT_EQ(OpenRace(), race);
}

TEST_F(RaceWindow, RefusesFewerThanTwoOrMoreThanSixteenPicks)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    std::vector<int> seventeen;
    for (int i = 0; i < 17; ++i) seventeen.push_back(i);
    for (const std::vector<int>& picks : {std::vector<int>{}, {Position("Bubble Sort")}, seventeen}) {
        Pick(race, picks);
        race->RunPause(true);
        EXPECT_EQ(race->m_runner, nullptr) << picks.size();
        EXPECT_FALSE(race->m_run->GetValue());
        EXPECT_EQ(race->m_message->GetLabel(),
                  wxString::Format("Pick 2 to 16 algorithms to race (%d picked).", static_cast<int>(picks.size())));
    }
    Pick(race, {Position("Bubble Sort"), Position("Heap Sort")});
    race->Step();
    ASSERT_NE(race->m_runner, nullptr);
    EXPECT_EQ(race->m_message->GetLabel(), "");
}

TEST_F(RaceWindow, RunsToTheEndWithEachRunsOwnCountsAndPlaces)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    const std::vector<int> picks = {Position("Bubble Sort"), Position("Insertion Sort"), Position("Heap Sort"),
                                    Position("Quick Sort (LR ptrs)"), Position("Merge Sort")};
    Pick(race, picks);
    race->m_size->SetValue(64);
    race->ApplySpeed(0);
    race->RunPause(true);
    ASSERT_NE(race->m_runner, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return race->m_runner->Over() && !race->m_run->GetValue(); }, 120000));
    // the view shows the end once the refresh has drawn it
    SortRace& r = race->m_runner->race();
    ASSERT_TRUE(PumpUntil([&] { return race->m_view->picture().Status(0).left.find("\u00b7") != std::string::npos; },
                          20000));

    int first = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        // the same algorithm alone on the same input and seed
        SortArray alone;
        alone.m_painted = false;
        alone.run().pivot_rule = race->m_pivot->GetSelection();
        alone.SetValues(race->m_runner->input());
        alone.run().Seed(race->m_runner->seed());
        ASSERT_EQ(RunSortAlgorithm(alone, r.entry(i).algorithm), RunEnd::Sorted);
        const uint64_t comparisons = alone.run().comparisons, accesses = alone.run().accesses;
        EXPECT_EQ(r.entry(i).array.run().comparisons, comparisons) << i;
        EXPECT_EQ(r.entry(i).array.run().accesses, accesses) << i;

        const int place = r.Place(i);
        EXPECT_GE(place, 1);
        first += place == 1;
        const PanelStatus& shown = race->m_view->picture().Status(i);
        EXPECT_NE(shown.left.find(Ordinal(place)), std::string::npos) << shown.left;
        EXPECT_NE(shown.right.find(GroupDigits(comparisons)), std::string::npos) << shown.right;
        EXPECT_NE(shown.right.find(GroupDigits(accesses)), std::string::npos) << shown.right;
    }
    EXPECT_GE(first, 1);
    // the panels follow the catalogue; bubble sort on 64 shuffled items
    // finishes after heap sort
    size_t bubble = r.size(), heap = r.size();
    for (size_t i = 0; i < r.size(); ++i) {
        if (r.entry(i).algorithm == static_cast<size_t>(Position("Bubble Sort"))) bubble = i;
        if (r.entry(i).algorithm == static_cast<size_t>(Position("Heap Sort"))) heap = i;
    }
    ASSERT_LT(bubble, r.size());
    ASSERT_LT(heap, r.size());
    EXPECT_GT(r.Place(bubble), r.Place(heap));
}

TEST_F(RaceWindow, StepAdvancesEveryRunByOnePacedAccess)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    Pick(race, {Position("Bubble Sort"), Position("Selection Sort"), Position("Heap Sort")});
    race->m_size->SetValue(50);
    for (uint64_t k = 1; k <= 3; ++k) {
        race->Step();
        ASSERT_NE(race->m_runner, nullptr);
        ASSERT_TRUE(Settled(race));
        EXPECT_EQ(race->m_runner->Tick(), k);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(race->m_runner->race().Paced(i), k) << i;
    }
    // running on and pausing leaves every run at the same tick
    race->RunPause(true);
    ASSERT_TRUE(PumpUntil([&] { return race->m_runner->Tick() > 10; }, 60000));
    race->RunPause(false);
    ASSERT_TRUE(Settled(race));
    const uint64_t tick = race->m_runner->Tick();
    for (size_t i = 0; i < 3; ++i)
        if (!race->m_runner->race().Finished(i)) {
            EXPECT_EQ(race->m_runner->race().Paced(i), tick) << i;
        }
}

TEST_F(RaceWindow, ClickingAPanelSolosItAndClickingAgainMixesAll)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    Pick(race, {Position("Bubble Sort"), Position("Selection Sort"), Position("Heap Sort"), Position("Merge Sort")});
    race->SetSound(true);
    race->Step();
    ASSERT_TRUE(Settled(race));
    race->m_view->Draw();
    const auto click = [&](size_t i, wxEventType type = wxEVT_LEFT_DOWN) {
        const PanelRect& p = race->m_view->picture().panel(i);
        wxMouseEvent me(type);
        me.SetPosition(wxPoint(p.x + p.width / 2, p.y + p.height / 2));
        me.SetEventObject(race->m_view);
        race->m_view->GetEventHandler()->ProcessEvent(me);
    };
    const auto heard = [&]() {
        std::vector<bool> h;
        for (size_t i = 0; i < 4; ++i) h.push_back(race->m_runner->race().entry(i).array.run().sound_on);
        return h;
    };
    EXPECT_EQ(heard(), (std::vector<bool>{true, true, true, true}));
    click(2);
    EXPECT_EQ(race->Solo(), 2);
    EXPECT_EQ(heard(), (std::vector<bool>{false, false, true, false}));
    // only the panel heard sounds its accesses
    for (size_t i = 0; i < 4; ++i) race->m_runner->race().entry(i).array.run().ClearSounds();
    for (int k = 0; k < 5; ++k) race->Step();
    ASSERT_TRUE(Settled(race));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(race->m_runner->race().entry(i).array.run().PendingSounds().empty(), i != 2) << i;
    click(1);
    EXPECT_EQ(race->Solo(), 1);
    click(1);
    EXPECT_EQ(race->Solo(), -1);
    // a quick second click comes as a double click: it is a click all the same
    click(3);
    click(3, wxEVT_LEFT_DCLICK);
    EXPECT_EQ(race->Solo(), -1);
    EXPECT_EQ(heard(), (std::vector<bool>{true, true, true, true}));

    // all mixed at once: the level follower keeps every sample within the limit
    for (int k = 0; k < 40; ++k) race->Step();
    ASSERT_TRUE(Settled(race));
    std::vector<int16_t> samples(8192);
    frame->Audio().Mix(reinterpret_cast<uint8_t*>(samples.data()), 2 * 8192);
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, SOUND_CLAMP);
}

TEST_F(RaceWindow, ClosingTheRaceMidRunEndsItsRunsPromptly)
{
    WRace* race = RunSixteen();
    ASSERT_NE(race, nullptr);
    // the window answers commands while the race runs flat out
    race->RunPause(false);
    race->RunPause(true);
    EXPECT_TRUE(race->m_runner->Running());
    race->Close();
    EXPECT_TRUE(PumpUntil([&] { return frame->m_race == nullptr && RaceRunner::Live() == 0; }, 20000));
}

TEST_F(RaceWindow, ClosingTheMainWindowEndsARunningRace)
{
    WRace* race = RunSixteen();
    ASSERT_NE(race, nullptr);
    Close();
    EXPECT_EQ(RaceRunner::Live(), 0);
}

// The picks stay for the session; Esc and Ctrl+W close the window wherever
// its focus is.
TEST_F(RaceWindow, KeysCloseTheWindowAndItsPicksAreKept)
{
    wxUIActionSimulator sim;
    const struct
    {
        int key, modifiers;
    } keys[] = {{WXK_ESCAPE, wxMOD_NONE}, {'w', wxMOD_CONTROL}};
    std::vector<int> picks = {3, 5, 7};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        WRace* race = OpenRace();
        ASSERT_NE(race, nullptr);
        Pick(race, picks);
        // the keyboard goes where the pointer is
        race->Raise();
        sim.MouseMove(race->GetScreenRect().GetPosition() + race->GetSize() / 2);
        race->m_picks->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == race->m_picks; }, 20000));
        sim.Char(k.key, k.modifiers);
        ASSERT_TRUE(PumpUntil([&] { return frame->m_race == nullptr; }, 20000)) << "the key did not close the window";
        // opened again: the picks of the window closed
        race = OpenRace();
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->Picks(), std::vector<size_t>(picks.begin(), picks.end()));
        race->Close();
        ASSERT_TRUE(PumpUntil([&] { return frame->m_race == nullptr; }, 20000));
        picks = {1, 2};
    }
}

// A refusal names the number picked, and follows the picks as they change.
TEST_F(RaceWindow, ThePickedCountFollowsThePicks)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    const auto toggle = [&](unsigned i, bool on) {
        race->m_picks->Check(i, on);
        wxCommandEvent ce(wxEVT_CHECKLISTBOX, race->m_picks->GetId());
        ce.SetInt(static_cast<int>(i));
        ce.SetEventObject(race->m_picks);
        race->m_picks->GetEventHandler()->ProcessEvent(ce);
    };
    std::vector<int> seventeen;
    for (int i = 0; i < 17; ++i) seventeen.push_back(i);
    Pick(race, seventeen);
    race->RunPause(true);
    EXPECT_EQ(race->m_runner, nullptr);
    EXPECT_TRUE(race->m_message->GetLabel().Contains("(17 picked)")) << race->m_message->GetLabel();
    toggle(16, false); // sixteen can race: nothing to complain of
    EXPECT_EQ(race->m_message->GetLabel(), "");
    Pick(race, {4});
    race->RunPause(true);
    EXPECT_TRUE(race->m_message->GetLabel().Contains("(1 picked)")) << race->m_message->GetLabel();
    toggle(4, false);
    EXPECT_TRUE(race->m_message->GetLabel().Contains("(0 picked)")) << race->m_message->GetLabel();
    toggle(9, true);
    toggle(10, true);
    EXPECT_EQ(race->m_message->GetLabel(), "");
}

// The runs share one input: a pick with a size limit below the size chosen
// cuts it to that limit, and the window says so in the words of a showcase.
TEST_F(RaceWindow, EachPicksSizeLimitHoldsWithTheShowcasesNote)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    const struct
    {
        std::vector<const char*> picks;
        int size;
        size_t raced;
        const char* note;
    } cases[] = {
        // Bogo Sort's listed limit is 10 items
        {{"Bubble Sort", "Bogo Sort"}, 100, 10, "Shown on 10 items, the size limit listed for Bogo Sort, instead of 100."},
        {{"Bogo Sort", "Bubble Sort", "Heap Sort"}, 11, 10,
         "Shown on 10 items, the size limit listed for Bogo Sort, instead of 11."},
        // the tightest limit of the picks holds; digits grouped as everywhere
        {{"Heap Sort", "Stooge Sort", "Bogo Sort"}, 1000, 10,
         "Shown on 10 items, the size limit listed for Bogo Sort, instead of 1,000."},
        {{"Heap Sort", "Stooge Sort"}, 1000, 256, "Shown on 256 items, the size limit listed for Stooge Sort, instead of 1,000."},
        {{"Bogo Sort", "Bubble Sort"}, 10, 10, ""},
        {{"Bubble Sort", "Heap Sort"}, 100, 100, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<int> picks;
        for (const char* name : c.picks) picks.push_back(Position(name));
        Pick(race, picks);
        race->m_size->SetValue(c.size);
        race->Reset();
        ASSERT_NE(race->m_runner, nullptr);
        EXPECT_EQ(race->m_runner->input().size(), c.raced);
        wxString shown = race->m_message->GetLabel();
        shown.Replace("\n", " "); // wrapped to the controls' width
        EXPECT_EQ(shown, wxString::FromUTF8(c.note));
        EXPECT_EQ(race->m_size->GetValue(), c.size) << "the choice stays";
    }
}

// Run to its end, the race shows its checked results, then the finish board
// its video ends with: the window's picture is the video's last frame.
TEST_F(RaceWindow, ShowsTheVideosFinishBoardAtTheEnd)
{
    WRace* race = OpenRace();
    ASSERT_NE(race, nullptr);
    const std::vector<int> picks = {Position("Bubble Sort"), Position("Insertion Sort"), Position("Heap Sort"),
                                    Position("Merge Sort")};
    Pick(race, picks);
    race->m_size->SetValue(40);
    race->ApplySpeed(0);
    race->RunPause(true);
    ASSERT_NE(race->m_runner, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return race->m_runner->Over(); }, 120000));
    // the checked results are drawn before the board
    ASSERT_TRUE(PumpUntil([&] { return race->m_view->picture().Status(0).left.find("\u00b7") != std::string::npos; },
                          20000));
    ASSERT_TRUE(PumpUntil([&] { return race->ShowsBoard(); }, 20000)) << "no finish board";
    RacePicture& shown = race->m_view->picture();

    // the video of the same race at the view's size
    struct LastFrame : FrameSink
    {
        int width, height;
        std::vector<uint32_t> pixels;
        void WriteVideo(const uint32_t* p, ptrdiff_t stride) override
        {
            pixels.resize(static_cast<size_t>(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = p[y * stride + x] & 0xffffff;
        }
        void WriteSound(const int16_t*, size_t) override {}
    } video;
    video.width = shown.width();
    video.height = shown.height();
    RenderSettings s;
    s.input = static_cast<size_t>(race->m_input->GetSelection());
    s.values = race->m_runner->input();
    s.seed = race->m_runner->seed();
    s.pivot = static_cast<size_t>(race->m_pivot->GetSelection());
    s.width = video.width;
    s.height = video.height;
    s.sound = false;
    s.fps = 10;
    s.delay_ms = 1.0; // few frames: the clock, and so the places, do not depend on it
    const RenderResult result = RecordRace(s, race->Picks(), video, nullptr, [](uint64_t) {});
    ASSERT_EQ(result.end, RenderEnd::Finished);
    ASSERT_EQ(video.pixels.size(), static_cast<size_t>(shown.width()) * shown.height());
    size_t differing = 0;
    for (size_t k = 0; k < video.pixels.size(); ++k) differing += (shown.pixels()[k] & 0xffffff) != video.pixels[k];
    EXPECT_EQ(differing, 0u) << "pixels of the window's board differ from the video's";
    // the places on it are the window's own
    for (size_t i = 0; i < result.standings.size(); ++i)
        EXPECT_EQ(result.standings[i].place, race->m_runner->race().Place(i)) << i;

    // a new race shows its panels again
    race->Reset();
    EXPECT_FALSE(race->ShowsBoard());
}

} // namespace
