// The user's own algorithms in the window: listed after the catalogue from
// the user's folder, opened from a file, run, their errors shown in a message
// box, and stopped at once by Reset and by closing the window, even in a
// loop that never touches the array.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtk/gtk.h>

#include "MainWindowTest.h"
#include "PythonScript.h"
#include "Trace.h"
#include "UserAlgo.h"

#ifndef QUORVEX_EXAMPLES
#error "QUORVEX_EXAMPLES names the folder of the shipped example scripts"
#endif

namespace {

// The user's folder for the whole suite, with one script in it, set before
// the first window reads it.
class UserFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        char tmpl[] = "/tmp/quorvex-data-XXXXXX";
        dir = mkdtemp(tmpl);
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "/quorvex/algorithms'").c_str()), 0);
        std::ofstream(dir + "/quorvex/algorithms/gnome.py")
            << "NAME = 'Gnome Sort (mine)'\n"
               "def sort(a):\n"
               "    i = 0\n"
               "    while i < len(a):\n"
               "        if i == 0 or not a[i - 1] > a[i]:\n"
               "            i += 1\n"
               "        else:\n"
               "            a.swap(i - 1, i)\n"
               "            i -= 1\n";
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    static std::string dir;
};
std::string UserFolder::dir;
::testing::Environment* const g_user_folder = ::testing::AddGlobalTestEnvironment(new UserFolder);

class MainWindowScriptTest : public MainWindowTest
{
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = UserFolder::dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Opens the script, runs it at full speed and pumps until the run has
    // ended.
    void RunToEnd(const std::string& path)
    {
        ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(path)));
        Scroll(frame->speedSlider, 0);
        const int before = frame->Session().Completions();
        RunPressed();
        ASSERT_TRUE(PumpUntil([&] { return frame->Session().Completions() > before; }, 60000));
        EXPECT_FALSE(frame->runButton->GetValue());
    }
};

TEST_F(MainWindowScriptTest, ListsTheUsersFolderAfterTheCatalogue)
{
    ASSERT_EQ(frame->algoList->GetCount(), AlgoCount());
    EXPECT_EQ(frame->algoList->GetString(static_cast<unsigned>(g_algolist_size)), "Gnome Sort (mine)");
    for (size_t i = 0; i < g_algolist_size; ++i) EXPECT_EQ(frame->algoList->GetString(i), g_algolist[i].name);
}

TEST_F(MainWindowScriptTest, OpensRunsAndChecksAScript)
{
    const std::string quick = std::string(QUORVEX_EXAMPLES) + "/quick.py";
    const size_t count = frame->algoList->GetCount();
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(quick)));
    EXPECT_EQ(frame->algoList->GetCount(), count + 1);
    const int sel = frame->algoList->GetSelection();
    EXPECT_EQ(frame->algoList->GetString(sel), "Quick Sort (Python)");
    // a script takes no pivot rule, whatever its name says
    EXPECT_FALSE(frame->pivotRulePanel->IsShown());
    EXPECT_TRUE(frame->infoTextctrl->IsShown());
    EXPECT_TRUE(frame->infoTextctrl->GetValue().Contains("Your own algorithm, from " + wxString::FromUTF8(quick)));

    // opened again: the same entry
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(quick)));
    EXPECT_EQ(frame->algoList->GetCount(), count + 1);

    RunToEnd(quick);
    EXPECT_TRUE(A().m_sorted_ok);
    EXPECT_GT(A().run().comparisons.load(), 0u);
    EXPECT_FALSE(TestLog::Logged(wxString::FromUTF8(quick))) << "no error of the script";
}

// File > Remove From List and the list's context menu take a script of the
// user's off the list, stopping its run; the catalogue's entries stay, and
// opening the script again lists it again.
TEST_F(MainWindowScriptTest, RemoveFromListTakesOnlyTheUsersOwnOff)
{
    const wxString quick = wxString::FromUTF8(std::string(QUORVEX_EXAMPLES) + "/quick.py");
    const wxString name = "Quick Sort (Python)";
    // without the script, which another test may have opened in this process
    const size_t count = frame->algoList->GetCount() - (frame->algoList->FindString(name, true) != wxNOT_FOUND);
    auto remove_offered = [&] {
        const std::unique_ptr<wxMenu> context = frame->MakeAlgoContextMenu();
        const wxMenuItem* item = context->FindItem(ID_MENU_REMOVE_ALGORITHM);
        EXPECT_NE(item, nullptr);
        const bool in_context = item && item->IsEnabled();
        EXPECT_EQ(frame->menuBar->IsEnabled(ID_MENU_REMOVE_ALGORITHM), in_context);
        return in_context;
    };

    // a catalogue entry cannot be removed
    Select(0);
    EXPECT_FALSE(remove_offered());
    const size_t listed = frame->algoList->GetCount();
    EXPECT_FALSE(frame->RemoveAlgorithm(0));
    EXPECT_EQ(frame->algoList->GetCount(), listed);
    EXPECT_EQ(frame->algoList->GetString(0), g_algolist[0].name);

    // the script, running slowly, is removed by the menu entry
    ASSERT_TRUE(frame->OpenAlgorithm(quick));
    ASSERT_EQ(frame->algoList->GetCount(), count + 1);
    EXPECT_TRUE(remove_offered());
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().Working(); }, 20000));
    wxCommandEvent ce(wxEVT_MENU, ID_MENU_REMOVE_ALGORITHM);
    frame->GetEventHandler()->ProcessEvent(ce);
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_FALSE(frame->runButton->GetValue());
    EXPECT_EQ(frame->algoList->GetCount(), count);
    EXPECT_EQ(frame->algoList->FindString(name, true), wxNOT_FOUND);
    // the selection moved to a catalogue entry, which offers no removal
    ASSERT_NE(frame->SelectedAlgorithm(), wxNOT_FOUND);
    EXPECT_FALSE(IsUserAlgorithm(static_cast<size_t>(frame->SelectedAlgorithm())));
    EXPECT_FALSE(remove_offered());
    // switching families does not bring it back
    for (int family : {1, 0}) {
        frame->familyChoice->SetSelection(family);
        wxCommandEvent choice(wxEVT_CHOICE, ID_FAMILY_CHOICE);
        frame->GetEventHandler()->ProcessEvent(choice);
    }
    EXPECT_EQ(frame->algoList->FindString(name, true), wxNOT_FOUND);

    // opened again, it is listed again and can run
    ASSERT_TRUE(frame->OpenAlgorithm(quick));
    EXPECT_EQ(frame->algoList->GetCount(), count + 1);
    EXPECT_EQ(frame->algoList->GetStringSelection(), name);
}

// A script taken off the list stays off at the next start, although its file
// is still in the user's folder; opened again, it is listed at the next start
// too.
TEST_F(MainWindowScriptTest, ARemovedScriptStaysOffTheListAfterARestartUntilOpenedAgain)
{
    const wxString name = "Gnome Sort (mine)";
    const int position = WMain::UserAlgorithmPosition(wxString::FromUTF8(UserFolder::dir + "/quorvex/algorithms/gnome.py"));
    ASSERT_NE(position, wxNOT_FOUND);
    ASSERT_NE(frame->algoList->FindString(name, true), wxNOT_FOUND);
    ASSERT_TRUE(frame->RemoveAlgorithm(static_cast<size_t>(position)));

    Close();
    Open();
    EXPECT_EQ(frame->algoList->FindString(name, true), wxNOT_FOUND);
    EXPECT_EQ(frame->algoList->GetCount(), AlgoCount() - 1);
    // nor under a family's list and back
    for (int family : {1, 0}) {
        frame->familyChoice->SetSelection(family);
        wxCommandEvent choice(wxEVT_CHOICE, ID_FAMILY_CHOICE);
        frame->GetEventHandler()->ProcessEvent(choice);
    }
    EXPECT_EQ(frame->algoList->FindString(name, true), wxNOT_FOUND);

    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(UserAlgorithmAt(static_cast<size_t>(position))->path)));
    Close();
    Open();
    EXPECT_NE(frame->algoList->FindString(name, true), wxNOT_FOUND);
    EXPECT_EQ(frame->algoList->GetCount(), AlgoCount());
}

GtkTextIter& start_of(GtkTextView* view)
{
    static GtkTextIter start;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(view), &start);
    return start;
}

std::string Where(GtkTextView* view)
{
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(gtk_text_view_get_buffer(view), &end);
    GdkRectangle last, shown;
    gtk_text_view_get_iter_location(view, &end, &last);
    gtk_text_view_get_visible_rect(view, &shown);
    return std::string(gtk_text_buffer_get_text(gtk_text_view_get_buffer(view), &start_of(view), &end, FALSE)) + " / last character at " + std::to_string(last.y) + "+" + std::to_string(last.height) + ", shown " +
           std::to_string(shown.y) + "+" + std::to_string(shown.height);
}

// The description box grows to the lines its text wraps into: a script's
// description and its path are read whole, without scrolling.
TEST_F(MainWindowScriptTest, TheDescriptionWrapsAndShowsWhole)
{
    // a path longer than the column is wide
    const std::string deep = UserFolder::dir + "/a-folder-with-a-long-name/and-another-one-below-it";
    ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
    std::ofstream(deep + "/described.py")
        << "NAME = 'Described Sort'\n"
           "DESCRIPTION = 'Swaps neighbours that are out of order, pass after pass, until a whole pass swaps none; "
           "written out at length so that it takes more than three lines of the column.'\n"
           "def sort(a):\n"
           "    pass\n";
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(deep + "/described.py")));
    EXPECT_TRUE(frame->infoTextctrl->GetValue().Contains("Swaps neighbours"));
    // the toolkit's own text view: the text's last character lies inside
    // the part of the text the box shows
    GtkTextView* view = nullptr;
    {
        GtkWidget* box = frame->infoTextctrl->GetHandle();
        GtkWidget* child = GTK_IS_BIN(box) ? gtk_bin_get_child(GTK_BIN(box)) : nullptr;
        ASSERT_TRUE(child && GTK_IS_TEXT_VIEW(child));
        view = GTK_TEXT_VIEW(child);
    }
    auto whole = [&] {
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(gtk_text_view_get_buffer(view), &end);
        GdkRectangle last, shown;
        gtk_text_view_get_iter_location(view, &end, &last);
        gtk_text_view_get_visible_rect(view, &shown);
        return shown.height > 0 && shown.y == 0 && last.y + last.height <= shown.height;
    };
    // in a short column the list keeps a few rows, and the box scrolls
    PumpEvents(50);
    EXPECT_GE(frame->algoList->GetSize().GetHeight(), 4 * frame->algoList->GetCharHeight());
    // with room, the box shows the whole text
    frame->SetSize(wxSize(frame->GetSize().GetWidth(), 1100));
    EXPECT_TRUE(PumpUntil([&] { return frame->GetSize().GetHeight() == 1100; }, 20000));
    PumpEvents(50);
    EXPECT_TRUE(PumpUntil(whole, 20000)) << "the text runs below the box: " << Where(view);
    const int high = frame->infoTextctrl->GetSize().GetHeight();
    EXPECT_GT(high, 3 * frame->infoTextctrl->GetCharHeight() + 16) << "not above the three lines it starts with";

    // a catalogue entry's shorter text: a lower box, read whole as well
    Select(0);
    PumpEvents(50);
    EXPECT_TRUE(PumpUntil(whole, 20000)) << "the text runs below the box";
    EXPECT_LT(frame->infoTextctrl->GetMinSize().GetHeight(), high);
}

TEST_F(MainWindowScriptTest, AnErrorIsShownAndTheArrayStaysAsTheScriptLeftIt)
{
    const std::string broken =
        Write("broken.py", "def sort(a):\n    a.swap(0, 1)\n    a[2] = 'two'\n");
    const std::vector<int> before = Values(A());
    RunToEnd(broken);
    EXPECT_TRUE(TestLog::Logged(wxString::FromUTF8(broken) + ":3: TypeError: a[2] = ...: the array holds items "
                                                            "and ints, not str\n    a[2] = 'two'"));
    std::vector<int> expected = before;
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(Values(A()), expected);
    EXPECT_FALSE(A().m_sorted_ok);

    // a file that cannot be read is an error of its own, and the list stays
    const size_t count = frame->algoList->GetCount();
    TestLog::Clear();
    EXPECT_FALSE(frame->OpenAlgorithm("/nonexistent/quorvex.py"));
    EXPECT_TRUE(TestLog::Logged("/nonexistent/quorvex.py: cannot read the script"));
    EXPECT_EQ(frame->algoList->GetCount(), count);
}

// Reset while the script spins without touching the array: the worker ends
// within the watcher's few milliseconds, not at a paced access that never
// comes.
TEST_F(MainWindowScriptTest, ResetEndsAScriptThatNeverTouchesTheArray)
{
    const std::string spin = Write("spin.py", "def sort(a):\n    a.swap(0, 1)\n    while True:\n        pass\n");
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(spin)));
    Scroll(frame->speedSlider, 0);
    RunPressed();
    // the run counts from zero: its swap's two accesses, however soon they came
    ASSERT_TRUE(PumpUntil([&] { return Accesses() >= 2; }, 20000));
    PumpEvents(50); // well inside the loop
    const auto start = std::chrono::steady_clock::now();
    Reset();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(frame->Session().Working());
    EXPECT_LT(ms, 5000.0); // the goal is 100 ms; the bound leaves room for a slow machine
    RecordProperty("reset_ms", std::to_string(ms));
    EXPECT_FALSE(TestLog::Logged(wxString::FromUTF8(spin))) << "a stop is no error";
}

TEST_F(MainWindowScriptTest, ClosingEndsAScriptThatNeverTouchesTheArray)
{
    const std::string spin = Write("spin2.py", "x = 0\nwhile True:\n    x += 1\n");
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(spin)));
    RunPressed();
    PumpEvents(50);
    ASSERT_TRUE(frame->Session().Working());
    Close(); // waits until the window is gone: the worker was joined
}


// A script's run is never executed again (a script may read the time or a
// file): Step Back and the timeline are off for it, with the reason on the
// timeline, and a Step Back, by the menu or the view's Left key, neither
// stops the running script nor sounds anything. A built-in's run has them
// again.
TEST_F(MainWindowScriptTest, TimeTravelIsOffForAScriptsRun)
{
    // two accesses, then a loop that touches nothing and sounds nothing
    const std::string spin = Write("spin3.py", "def sort(a):\n    a.swap(0, 1)\n    while True:\n        pass\n");
    ASSERT_TRUE(frame->OpenAlgorithm(wxString::FromUTF8(spin)));
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return Accesses() >= 2; }, 20000));
    PumpEvents(50);
    EXPECT_FALSE(frame->menuBar->IsEnabled(ID_MENU_STEP_BACK));
    EXPECT_FALSE(frame->timelineSlider->IsEnabled());
    EXPECT_TRUE(frame->timelineSlider->GetToolTipText().Contains("no going back"));

    const long worker = frame->Session().WorkerSerial();
    ASSERT_TRUE(frame->Session().Working());
    frame->Run().ClearSounds();
    frame->Run().sound_on = true; // the audio device stays paused: the tones stay pending
    wxCommandEvent back(wxEVT_MENU, ID_MENU_STEP_BACK);
    frame->GetEventHandler()->ProcessEvent(back);
    PumpEvents(20);
    EXPECT_TRUE(frame->Session().Working());
    EXPECT_EQ(frame->Session().WorkerSerial(), worker) << "the script goes on";
    EXPECT_EQ(frame->Session().Travel(), nullptr);
    EXPECT_FALSE(frame->sortview->ShowsMoment());
    EXPECT_TRUE(frame->Run().PendingSounds().empty());
    frame->Run().sound_on = false;

    Reset();
    EXPECT_FALSE(frame->timelineSlider->IsEnabled());

    // a built-in's run: back to the timeline and Step Back
    frame->algoList->SetSelection(0);
    RunPressed();
    EXPECT_TRUE(frame->menuBar->IsEnabled(ID_MENU_STEP_BACK));
    EXPECT_TRUE(frame->timelineSlider->GetToolTipText().Contains("drag to see the run"));
    ASSERT_TRUE(Advances());
    EXPECT_TRUE(PumpUntil([&] { return frame->timelineSlider->IsEnabled(); }, 20000));
    Reset();
}

} // namespace
