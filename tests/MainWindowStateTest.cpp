// The header over the view: what the view shows (algorithm, input, size), the
// run's state as the session reports it, a Random pick kept secret until its
// run is over, and a size or input chosen for the next fill.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "CloseRequest.h"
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

// A run above the size its catalogue entry lists goes on, and the header
// says the limit beside the size, from the choice to the run's end; at or
// below the limit it says nothing of it.
TEST_F(WindowHeader, SaysWhenARunIsAboveItsListedSizeLimit)
{
    const int cycle = Position("Cycle Sort"); // listed up to 512 items
    ASSERT_EQ(g_algolist[cycle].size_limit, 512u);
    frame->algoList->SetSelection(cycle);
    Scroll(frame->arraySizeSlider, 513);
    Reset();
    const wxString shown = "Cycle Sort" + DOT + "Random Shuffle, 513 items, above its listed size limit of 512" + DASH;
    EXPECT_EQ(Header(), shown + "Ready");

    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Reports(RunState::Running));
    EXPECT_EQ(Header(), shown + "Running");
    Scroll(frame->speedSlider, 0);
    ASSERT_TRUE(Reports(RunState::Done));
    EXPECT_EQ(A().size(), 513u); // run at the size chosen, not cut to the limit
    EXPECT_EQ(Header(), shown + "Done (sorted)");

    Scroll(frame->arraySizeSlider, 512);
    Reset();
    EXPECT_EQ(Header(), "Cycle Sort" + DOT + "Random Shuffle, 512 items" + DASH + "Ready");
}

// The timeline steps through the result check's reads as well, which
// Array Accesses does not count: its label says so; both group digits alike.
TEST_F(WindowHeader, TheTimelineSaysItCountsTheResultCheck)
{
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(Reports(RunState::Done));
    ASSERT_TRUE(A().m_sorted_ok);
    const uint64_t accesses = Accesses(), reached = frame->Session().Reached();
    // selection sort on 100 items: thousands of accesses, then at most one
    // read of each item in the check
    ASSERT_GT(accesses, 1000u);
    EXPECT_GT(reached, accesses);
    EXPECT_LE(reached, accesses + 100);
    EXPECT_TRUE(PumpUntil([&] { return frame->labelAccessesValue->GetLabel() == GroupDigits(accesses); }, 20000))
        << frame->labelAccessesValue->GetLabel();
    const wxString total = GroupDigits(reached);
    EXPECT_TRUE(total.Contains(","));
    EXPECT_TRUE(PumpUntil([&] {
        return frame->labelTimelineValue->GetLabel() == "access " + total + " of " + total + " (counting the result check)";
    }, 20000)) << frame->labelTimelineValue->GetLabel();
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

// --- commands leave the whole window true ---

// The processor time of the process's threads but this one, in ms.
double OtherThreadsCpuMs()
{
    rusage all{}, self{};
    getrusage(RUSAGE_SELF, &all);
    getrusage(RUSAGE_THREAD, &self);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(all.ru_utime) + ms(all.ru_stime) - ms(self.ru_utime) - ms(self.ru_stime);
}

class WindowTruth : public WindowHeader
{
protected:
    std::string TempFile(const std::string& name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + "quorvex_truth_" + std::to_string(getpid()) + "_" + name;
        std::ofstream(path) << text;
        return path;
    }
    // The view's pixels on the screen, and as a painting of it now gives them.
    wxImage OnScreen()
    {
        const wxRect r = frame->sortview->GetScreenRect();
        wxBitmap bitmap(r.width, r.height, 24);
        wxMemoryDC dc(bitmap);
        wxScreenDC screen;
        dc.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    wxImage Painted()
    {
        const wxSize size = frame->sortview->GetSize();
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        frame->sortview->paint(dc, size);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    static size_t Differing(const wxImage& a, const wxImage& b)
    {
        if (a.GetSize() != b.GetSize()) return SIZE_MAX;
        size_t n = 0;
        const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
        for (size_t i = 0; i < bytes; i += 3)
            n += a.GetData()[i] != b.GetData()[i] || a.GetData()[i + 1] != b.GetData()[i + 1] ||
                 a.GetData()[i + 2] != b.GetData()[i + 2];
        return n;
    }
};

// A file loaded while the refresh rests (as it does behind the file dialog)
// shows at once: the counters, the header, and the whole view, also when a
// part of the view is painted first (where the dialog was).
TEST_F(WindowTruth, AFileShowsWholeWithItsCountersAndABadOneLeavesWhatIsShown)
{
    ASSERT_TRUE(PumpUntil([&] { return !frame->m_refresh_timer->IsRunning(); }, 20000)) << "the window never rested";
    std::string values;
    for (int v = 20; v >= 1; --v) values += std::to_string(v * 7) + " "; // one line: one array
    ASSERT_TRUE(frame->LoadInputFile(TempFile("twenty.txt", values)));
    frame->sortview->RefreshRect(wxRect(0, 0, 40, 40));
    frame->sortview->Update();

    // 20 values in descending order: 190 inversions, 20 runs
    EXPECT_TRUE(PumpUntil([&] {
        return frame->labelInversionsValue->GetLabel() == "190" && frame->labelRunsValue->GetLabel() == "20" &&
               frame->labelAccessesValue->GetLabel() == "0";
    }, 20000)) << frame->labelInversionsValue->GetLabel() << " " << frame->labelRunsValue->GetLabel();
    EXPECT_EQ(Header(), "Selection Sort" + DOT + "From File, 20 items" + DASH + "Ready");
    ASSERT_TRUE(PumpUntil([&] { return !frame->sortview->NeedsRepaint(); }, 20000));
    size_t differing = SIZE_MAX;
    EXPECT_TRUE(PumpUntil([&] { return (differing = Differing(OnScreen(), Painted())) == 0; }, 20000))
        << differing << " pixels of the view still show the old array";

    // a bad file: the choice and the view stay as they were, and the header
    // says what is shown and what a refill would take
    ChooseInput(2);
    EXPECT_FALSE(frame->LoadInputFile(TempFile("bad.txt", "1 2 x\n")));
    EXPECT_EQ(frame->inputTypeChoice->GetSelection(), 2);
    EXPECT_EQ(A().size(), 20u);
    ASSERT_TRUE(PumpUntil([&] {
        return Header() == "Selection Sort" + DOT + "From File, 20 items" + DASH + "Ready" +
                               "    (next run: 100 items, Descending)";
    }, 20000)) << Header().utf8_str();
}

// Opening a script while a run goes on stops that run: the list never shows
// a script selected while another algorithm runs. The script's run counts
// from zero, and paused it takes no processor time, even in a loop that
// never touches the array.
TEST_F(WindowTruth, AScriptOpenedStopsTheRunCountsFromZeroAndPausedTakesNoProcessor)
{
    ScriptDir dir;
    const std::string spin =
        dir.Write("spin.py", "NAME = 'Spin'\ndef sort(a):\n    a[0]\n    x = 0\n    while True:\n        x += 1\n");
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances(50));
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(spin)));
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_EQ(State(), RunState::Stopped);
    EXPECT_FALSE(frame->runButton->GetValue());
    EXPECT_GT(Accesses(), 50u) << "the stopped run's array and counts stay shown";

    RunPressed();
    ASSERT_TRUE(Reports(RunState::Running));
    // the script's one access, counted from zero
    EXPECT_TRUE(PumpUntil([&] { return frame->labelAccessesValue->GetLabel() == "1"; }, 20000))
        << frame->labelAccessesValue->GetLabel();
    EXPECT_EQ(Accesses(), 1u);

    RunReleased();
    ASSERT_TRUE(Reports(RunState::Paused));
    // The pause takes hold within a few milliseconds, but a busy machine may
    // run the script a while longer before it does: so the processor time
    // is measured over one second at a time until a second shows the script
    // held, or the deadline. A spinning script takes most of a processor in
    // every second; paused, the waits take a few milliseconds.
    double cpu = 0, wall = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        const double cpu_before = OtherThreadsCpuMs();
        const auto wall_before = std::chrono::steady_clock::now();
        PumpEvents(1000);
        cpu = OtherThreadsCpuMs() - cpu_before;
        wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_before).count();
    } while (cpu >= 0.1 * wall && std::chrono::steady_clock::now() < deadline);
    RecordProperty("paused_cpu_ms", std::to_string(cpu));
    EXPECT_LT(cpu, 0.1 * wall) << cpu << " ms of processor time in " << wall << " ms paused";

    // it goes on, and a Reset still ends it at once
    RunPressed();
    ASSERT_TRUE(Reports(RunState::Running));
    Reset();
    EXPECT_FALSE(frame->Session().Working());
}

// Space, Ctrl+Right, Ctrl+Left and Ctrl+R are the run's whatever control has
// the focus; the control keeps its value.
TEST_F(WindowTruth, RunKeysWorkWhereverTheFocusIs)
{
    ASSERT_TRUE(FocusView()); // the window has the keyboard
    Scroll(frame->speedSlider, SPEED_START);
    wxWindow* const controls[] = {frame->speedSlider, frame->arraySizeSlider, frame->algoList, frame->runButton,
                                  frame->familyChoice, frame->soundSustainSlider, frame->sortview};
    wxUIActionSimulator sim;
    for (wxWindow* control : controls) {
        SCOPED_TRACE(control->GetClassInfo()->GetClassName());
        control->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == control; }, 20000));
        const int speed = frame->speedSlider->GetValue(), size = frame->arraySizeSlider->GetValue();
        const int row = frame->algoList->GetSelection(), family = frame->familyChoice->GetSelection();
        ASSERT_EQ(State(), RunState::Ready);

        sim.Char(WXK_RIGHT, wxMOD_CONTROL);
        ASSERT_TRUE(Reports(RunState::Stepping));
        ASSERT_TRUE(PumpUntil([&] { return frame->Session().LiveReached() >= 2; }, 20000));
        sim.Char(WXK_LEFT, wxMOD_CONTROL);
        ASSERT_TRUE(Reports(RunState::TravelledBack));
        sim.Char(' ');
        ASSERT_TRUE(Reports(RunState::Running));
        sim.Char(' ');
        ASSERT_TRUE(Reports(RunState::Paused));
        sim.Char('r', wxMOD_CONTROL);
        ASSERT_TRUE(Reports(RunState::Ready));

        EXPECT_EQ(frame->speedSlider->GetValue(), speed);
        EXPECT_EQ(frame->arraySizeSlider->GetValue(), size);
        EXPECT_EQ(frame->algoList->GetSelection(), row);
        EXPECT_EQ(frame->familyChoice->GetSelection(), family);
        EXPECT_EQ(wxWindow::FindFocus(), control);
    }
}

// The popup menu of a choice, opened as a click on the choice opens it.
GtkWidget* OpenedList(wxChoice* choice)
{
    GtkComboBox* combo = GTK_COMBO_BOX(choice->GetHandle());
    gtk_combo_box_popup(combo);
    gboolean shown = FALSE;
    if (!PumpUntil([&] {
            g_object_get(combo, "popup-shown", &shown, nullptr);
            return shown == TRUE;
        }, 20000))
        return nullptr;
    AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo);
    return accessible ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
}

// Events posted so far have been handled: a marker posted now has come out
// of the queue.
bool QueueHandled(wxWindow* window)
{
    bool handled = false;
    window->CallAfter([&handled] { handled = true; });
    return PumpUntil([&] { return handled; }, 20000);
}

// The modal dialogs open now, the latest last: the toolkit's file dialog
// is no top-level window of wxWidgets, but each dialog shown modally passes
// this hook.
class ModalDialogs : public wxModalDialogHook
{
public:
    ModalDialogs() { Register(); }
    // The dialog on top, once its modal loop runs; null before.
    wxDialog* Top() const { return m_open.empty() || !m_open.back()->IsModal() ? nullptr : m_open.back(); }

private:
    int Enter(wxDialog* dialog) override
    {
        m_open.push_back(dialog);
        return wxID_NONE; // shown as usual
    }
    void Exit(wxDialog* dialog) override
    {
        m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
    }
    std::vector<wxDialog*> m_open;
};

// A dialog's title as its window shows it: the toolkit's file dialog keeps
// it in its GTK window alone.
wxString Title(wxDialog* dialog)
{
    const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog->GetHandle()));
    return title ? wxString::FromUTF8(title) : wxString();
}

// Ends each file dialog that comes up, counting them.
class FileDialogs
{
public:
    FileDialogs()
    {
        // the dialog runs its own loop: it is ended from a timer
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (wxDialog* dialog = m_dialogs.Top()) {
                titles.push_back(Title(dialog));
                dialog->EndModal(wxID_CANCEL);
            }
        });
        m_timer.Start(20);
    }
    std::vector<wxString> titles;

private:
    ModalDialogs m_dialogs;
    wxTimer m_timer;
};

// "From File…" picked from the list again while it is selected asks for a
// file again; cancelled, the file's values stay. The list closed without a
// pick asks nothing.
TEST_F(WindowTruth, FromFilePickedAgainAsksForAFileAgain)
{
    ASSERT_TRUE(frame->LoadInputFile(TempFile("ten.txt", "5 3 9 1 7 2 8 4 6 10\n")));
    const int from_file = WMain::FromFilePosition();
    ASSERT_EQ(frame->inputTypeChoice->GetSelection(), from_file);
    FileDialogs dialogs;

    GtkWidget* list = OpenedList(frame->inputTypeChoice);
    ASSERT_NE(list, nullptr) << "the list did not open";
    GList* entries = gtk_container_get_children(GTK_CONTAINER(list));
    GtkWidget* entry = GTK_WIDGET(g_list_nth_data(entries, static_cast<guint>(from_file)));
    g_list_free(entries);
    ASSERT_NE(entry, nullptr);
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(list), entry, TRUE);
    ASSERT_TRUE(PumpUntil([&] { return !dialogs.titles.empty(); }, 60000)) << "no file dialog";
    EXPECT_EQ(dialogs.titles, std::vector<wxString>{"Open an array of values"});
    EXPECT_EQ(frame->inputTypeChoice->GetSelection(), from_file);
    EXPECT_EQ(A().size(), 10u);
    EXPECT_EQ(Header(), "Selection Sort" + DOT + "From File, 10 items" + DASH + "Ready");

    // opened and closed without a pick
    ASSERT_NE(OpenedList(frame->inputTypeChoice), nullptr);
    gtk_combo_box_popdown(GTK_COMBO_BOX(frame->inputTypeChoice->GetHandle()));
    ASSERT_TRUE(QueueHandled(frame));
    EXPECT_EQ(dialogs.titles.size(), 1u) << "a file was asked for without a pick";
}

// A close request for the window while one of its modal boxes is open ends
// the box, then closes the window: for each box a command opens. (The error
// boxes, About and "Replace it?" have tests of their own.)
TEST_F(WindowTruth, ACloseRequestWhileADialogIsOpenEndsItAndTheWindow)
{
    const struct
    {
        const char* title;
        std::function<void()> open;
    } cases[] = {
        {"Open Algorithm", [this] { Menu(ID_MENU_OPEN_ALGORITHM); }},
        {"Open an array of values", [this] { ChooseInput(WMain::FromFilePosition()); }},
        {"Export Video\u2026", [this] { Menu(ID_MENU_EXPORT_VIDEO); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        if (!frame) Open();
        bool requested = false, lost = false;
        wxStopWatch since_request;
        ModalDialogs dialogs;
        wxTimer driver;
        // the dialog runs its own loop: the steps are taken from a timer
        driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxDialog* dialog = dialogs.Top();
            if (!dialog) return;
            if (!requested) {
                EXPECT_EQ(Title(dialog), wxString::FromUTF8(c.title));
                PutCloseRequest(frame);
                requested = true;
                since_request.Start();
            }
            else if (since_request.Time() > 30000) {
                // the request was lost: the test ends the dialog
                lost = true;
                dialog->EndModal(wxID_CANCEL);
            }
        });
        driver.Start(20);
        c.open();
        driver.Stop();

        EXPECT_TRUE(requested) << "the dialog never opened";
        EXPECT_FALSE(lost) << "the close request was lost while the dialog was open";
        wxWindow* const w = frame;
        EXPECT_TRUE(PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(w); }, 20000));
        const bool closed = wxTopLevelWindows.Find(w) == nullptr;
        EXPECT_TRUE(closed) << "the window is still open";
        if (!closed) return;
        frame = nullptr;
    }
}

} // namespace
