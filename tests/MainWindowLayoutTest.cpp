// The main window as it opens: controls, start values, layout, title and icon;
// the slider mappings; the status refresh; the About dialog.
#include <cmath>
#include <cstdio>
#include <regex>
#include <vector>

#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "GroupDigits.h"
#include "MainWindowTest.h"
#include "WAbout.h"

namespace {

// Returns the tip text of the window's tooltip, or the literal "(none)" when no tooltip is set. A
// missing tooltip then fails the comparison with a readable value instead of dereferencing a null
// pointer.
wxString ToolTipOf(wxWindow* w)
{
    return w->GetToolTip() ? w->GetToolTip()->GetTip() : wxString("(none)");
}

} // namespace

TEST_F(MainWindowTest, ControlsHaveTheirIdsLabelsAndTooltips)
{
    // Pairs each button with the id and the mnemonic label it must carry. The label is also
    // streamed as the failure message, so a mismatch names the button.
    struct Control
    {
        wxWindow* window;
        int id;
        const char* label;
    };
    const std::vector<Control> buttons = {
        {frame->runButton, 6999, "&Run"},     {frame->resetButton, 7000, "R&eset"},
        {frame->stepButton, 7001, "&Step"},   {frame->soundButton, 7002, "S&ound"},
        {frame->aboutButton, 5014, "&About"}, {frame->randomButton, 7003, "Ran&dom"},
    };
    // Every button must be a direct child of the control panel, not of a nested panel or a group
    // box's inner window.
    for (const Control& c : buttons) {
        EXPECT_EQ(c.window->GetId(), c.id) << c.label;
        EXPECT_EQ(c.window->GetLabel(), c.label);
        EXPECT_EQ(c.window->GetParent(), frame->controlPanel) << c.label;
    }
    // wxDynamicCast yields null when the window is not a wxToggleButton, so these fail if Run or
    // Sound were built as plain push buttons.
    EXPECT_TRUE(wxDynamicCast(frame->runButton, wxToggleButton));
    EXPECT_TRUE(wxDynamicCast(frame->soundButton, wxToggleButton));

    EXPECT_EQ(frame->speedSlider->GetId(), 7005);
    EXPECT_EQ(frame->soundSustainSlider->GetId(), 7006);
    EXPECT_EQ(frame->labelInversionsValue->GetId(), 7007);
    EXPECT_EQ(frame->arraySizeSlider->GetId(), 7008);
    EXPECT_EQ(frame->algoList->GetId(), 7009);

    // Expected bounds per slider. The array size slider starts at 1, so a zero-length array cannot
    // be chosen from it.
    struct Range
    {
        wxSlider* slider;
        int min, max;
    };
    for (const Range& r : {Range{frame->speedSlider, 0, 2000}, Range{frame->soundSustainSlider, 0, 2000},
                           Range{frame->arraySizeSlider, 1, 2048}}) {
        EXPECT_EQ(r.slider->GetMin(), r.min);
        EXPECT_EQ(r.slider->GetMax(), r.max);
        // Without the wxSL_VERTICAL flag, wxSlider lays out horizontally.
        EXPECT_FALSE(r.slider->HasFlag(wxSL_VERTICAL));
    }

    EXPECT_EQ(ToolTipOf(frame->speedSlider),
              "Changes the animation speed by setting the delay for each array access.");
    EXPECT_EQ(ToolTipOf(frame->soundSustainSlider),
              "Changes the duration of each access sound as a multiple of the delay.");
    EXPECT_EQ(ToolTipOf(frame->labelInversionsValue),
              "Current number of inversions. Click to enable or disable.");
    EXPECT_EQ(ToolTipOf(frame->labelRunsValue), "Current number of runs.");

    // the four status values are clickable texts; only the inversion value has an id of its own
    for (wxClickText* t : {frame->labelComparisonsValue, frame->labelAccessesValue,
                           frame->labelInversionsValue, frame->labelRunsValue}) {
        EXPECT_EQ(t->GetName(), "staticText");
        EXPECT_TRUE(t->HasFlag(0x20000));
    }
    // wxWidgets gives windows created with wxID_ANY negative generated ids, so these two values
    // were created without an id of their own.
    EXPECT_LT(frame->labelComparisonsValue->GetId(), 0);
    EXPECT_LT(frame->labelRunsValue->GetId(), 0);

    // the captions of the two groups and of the rows
    std::vector<wxString> texts;
    // Collects the labels of plain static texts only. wxClickText is itself a wxStaticText, so the
    // second cast keeps the changing value texts out and leaves just the fixed captions.
    for (wxWindow* w : frame->controlPanel->GetChildren())
        if (dynamic_cast<wxStaticText*>(w) && !dynamic_cast<wxClickText*>(w)) texts.push_back(w->GetLabel());
    // The captions are matched exactly, trailing colon and space included.
    for (const char* caption : {"Speed: ", "Delay: ", "Sound Sustain: ", "Comparisons: ", "Array Accesses: ",
                                "Inversions: ", "Runs: ", "Input Type: ", "Array Size: "})
        EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
    EXPECT_EQ(frame->animationControlsBox->GetLabel(), "Animation Controls");
    EXPECT_EQ(frame->inputAlgorithmBox->GetLabel(), "Input and Algorithm");

    // Label and choice share pivotRulePanel, so showing or hiding that one panel toggles the whole
    // row.
    EXPECT_EQ(frame->labelPivotRule->GetLabel(), "Pivot Rule: ");
    EXPECT_EQ(frame->labelPivotRule->GetParent(), frame->pivotRulePanel);
    EXPECT_EQ(frame->pivotRuleChoice->GetParent(), frame->pivotRulePanel);
    EXPECT_TRUE(frame->infoTextctrl->IsMultiLine());
    EXPECT_FALSE(frame->infoTextctrl->IsEditable());
    EXPECT_FALSE(frame->algoList->HasMultipleSelection());

    EXPECT_EQ(frame->splitter->GetName(), "splitter");
    EXPECT_EQ(frame->sortview->GetParent(), frame->viewPanel);
    // The view's minimum size is one bound on how small the frame's left pane can become.
    EXPECT_EQ(frame->sortview->GetMinSize(), wxSize(640, 480));
}

TEST_F(MainWindowTest, StartsWithItsStartValues)
{
    // The title must match exactly, with name, version and address as one string.
    EXPECT_EQ(frame->GetTitle(), "Quorvex 0.6.5 - https://quorvex.org/");
    EXPECT_TRUE(frame->IsShown());

    // the catalogue in order, the first entry selected
    ASSERT_EQ(frame->algoList->GetCount(), g_algolist_size);
    for (size_t i = 0; i < g_algolist_size; ++i) EXPECT_EQ(frame->algoList->GetString(i), g_algolist[i].name);
    EXPECT_EQ(frame->algoList->GetSelection(), 0);

    // the input types, then the file dialog's entry
    wxArrayString types;
    SortArray::ListInputTypes(types);
    types.Add(wxString::FromUTF8("From File\u2026"));
    EXPECT_EQ(frame->inputTypeChoice->GetStrings(), types);
    EXPECT_EQ(frame->inputTypeChoice->GetStringSelection(), "Random Shuffle");
    // The choice's tooltip describes the currently selected input type.
    EXPECT_EQ(frame->inputTypeChoice->GetToolTipText(), "The values 1 to n in random order.");

    // The size 100 must agree in four places: the frame field, the filled array, the slider and
    // the spin control.
    EXPECT_EQ(frame->m_array_size, 100u);
    EXPECT_EQ(A().size(), 100u);
    EXPECT_EQ(frame->arraySizeSlider->GetValue(), 100);
    EXPECT_EQ(frame->arraySizeSpin->GetValue(), 100);

    EXPECT_EQ(frame->speedSlider->GetValue(), 1000);
    // Slider position 1000 gives about 14.142 ms. Delays of 10 ms and more are shown without
    // decimals, so the label reads "14 ms per access".
    EXPECT_NEAR(frame->Run().delay_ms, 14.142135623730947, 1e-9);
    EXPECT_EQ(frame->labelDelayValue->GetLabel(), "14 ms per access");
    EXPECT_EQ(frame->soundSustainSlider->GetValue(), 700);
    // Position 700 gives about 3.932, shown with one decimal as "3.9".
    EXPECT_NEAR(frame->Run().sustain, 3.932235335728215, 1e-9);
    EXPECT_EQ(frame->labelSoundSustainValue->GetLabel(), "3.9");

    EXPECT_EQ(frame->pivotRuleChoice->GetSelection(), 0);
    EXPECT_EQ(frame->pivotRuleChoice->GetStringSelection(), "First Item");

    EXPECT_FALSE(frame->Run().sound_on);
    EXPECT_FALSE(frame->soundButton->GetValue());
    EXPECT_FALSE(frame->runButton->GetValue());
    EXPECT_FALSE(frame->Session().Working());

    // ASSERT_NE guards the dereferences below. The timer repeats every 33 ms, about thirty
    // refreshes a second.
    ASSERT_NE(frame->m_refresh_timer, nullptr);
    EXPECT_TRUE(frame->m_refresh_timer->IsRunning());
    EXPECT_EQ(frame->m_refresh_timer->GetInterval(), 33);
    EXPECT_FALSE(frame->m_refresh_timer->IsOneShot());
}

TEST_F(MainWindowTest, ColumnKeepsItsWidthAndHiddenRowsTakeNoSpace)
{
    // Sizes are meaningful only after the first layout, so this waits up to 20000 ms for the
    // control panel to get a width.
    ASSERT_TRUE(PumpUntil([&] { return frame->controlPanel->GetSize().x > 0; }, 20000));
    const wxSize start = frame->GetSize();
    // the frame can be made smaller than it starts, down to 800 x 600
    EXPECT_LE(frame->GetMinSize().x, 800);
    EXPECT_LE(frame->GetMinSize().y, 600);
    // The minimum is the start size capped at 800 x 600 on each axis. For example, a 1024 x 700
    // start gives 800 x 600, while a 700 x 500 start keeps 700 x 500.
    EXPECT_EQ(frame->GetMinSize(), wxSize(std::min(start.x, 800), std::min(start.y, 600)));

    // the control column starts 280 pixels from the right edge, or as far as
    // its content needs
    EXPECT_GE(frame->ColumnWidth(), 280);
    // The sash sits ColumnWidth pixels from the right edge. For example, a 1200-pixel frame with a
    // 280-pixel column puts the sash at 920.
    EXPECT_EQ(frame->splitter->GetSashPosition(), start.x - frame->ColumnWidth());
    const int column = frame->controlPanel->GetSize().x;
    // The control panel gets the column width minus the sash itself, and that must still hold the
    // sizer's minimum.
    EXPECT_EQ(column, frame->ColumnWidth() - frame->splitter->GetSashSize());
    EXPECT_GE(column, frame->controlPanel->GetSizer()->GetMinSize().x);

    // hidden at start, and the list takes the rest of the column
    EXPECT_FALSE(frame->pivotRulePanel->IsShown());
    EXPECT_FALSE(frame->infoTextctrl->IsShown());
    const wxRect box = frame->inputAlgorithmBox->GetRect();
    const wxRect list = frame->algoList->GetRect();
    // The list's bottom lies within 16 pixels of its group box's bottom, which shows it stretches
    // into the space the hidden rows leave.
    EXPECT_GT(list.GetBottom(), box.GetBottom() - 16);
    EXPECT_LE(list.GetBottom(), box.GetBottom());

    // a wider and taller frame: only the view grows sideways
    const int view = frame->sortview->GetSize().x;
    // Growing the frame by 200 x 100 must widen only the view, by exactly 200. The column keeps
    // its width, and the extra height goes to the list.
    frame->SetSize(start.x + 200, start.y + 100);
    ASSERT_TRUE(PumpUntil([&] { return frame->sortview->GetSize().x == view + 200; }, 20000))
        << frame->sortview->GetSize().x << " " << view;
    EXPECT_EQ(frame->controlPanel->GetSize().x, column);
    EXPECT_GT(frame->algoList->GetSize().y, list.height);

    // never smaller than its minimum; at that, the column scrolls to its end
    frame->SetSize(200, 150);
    PumpEvents(100);
    EXPECT_GE(frame->GetSize().x, frame->GetMinSize().x);
    EXPECT_GE(frame->GetSize().y, frame->GetMinSize().y);
    // The first SetSize to 399 is clamped by the earlier minimum of up to 600. So the minimum is
    // lowered to 399 and the size set again.
    frame->SetSize(800, 400 - 1);
    frame->SetMinSize(wxSize(800, 400 - 1));
    frame->SetSize(800, 400 - 1);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetSize().y == 400 - 1; }, 20000)) << frame->GetSize().y;
    // Waits until the column's content is taller than its visible area, that is, until the panel
    // actually has something to scroll.
    ASSERT_TRUE(PumpUntil([&] {
        return frame->controlPanel->GetVirtualSize().y > frame->controlPanel->GetClientSize().y;
    }, 20000)) << frame->controlPanel->GetVirtualSize().y << " " << frame->controlPanel->GetClientSize().y;
    // the list keeps a few rows rather than vanishing
    EXPECT_GE(frame->algoList->GetSize().y, 3 * frame->algoList->GetCharHeight());
    // scrolled with its pivot row and description hidden, without a word
    // from the toolkit on the terminal
    int criticals = 0;
    // Catches GTK criticals and warnings while the column scrolls. The callback is a capture-less
    // lambda converted to a plain function pointer, so the counter reaches it through the gpointer
    // user data. Each message is counted and echoed to stderr.
    const guint handler = g_log_set_handler(
        "Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar* message, gpointer count) {
            ++*static_cast<int*>(count);
            std::fprintf(stderr, "Gtk: %s\n", message);
        },
        &criticals);
    // Records the list's top in panel coordinates. Scrolling moves the children, so this value
    // falls while the panel is scrolled down.
    const int top = frame->algoList->GetRect().GetTop();
    // Asks for the full virtual height; the panel clamps that to its last scroll position, which
    // is the end of the column.
    frame->controlPanel->Scroll(0, frame->controlPanel->GetVirtualSize().y);
    PumpEvents(50);
    // The visible area in client coordinates; the list's bottom-left corner must fall inside it
    // once the column is scrolled to its end.
    const wxRect shown(wxPoint(0, 0), frame->controlPanel->GetClientSize());
    EXPECT_TRUE(shown.Contains(frame->algoList->GetRect().GetBottomLeft()))
        << frame->algoList->GetRect().GetBottom() << " " << shown.GetBottom();
    EXPECT_LT(frame->algoList->GetRect().GetTop(), top) << "the column did not scroll";
    frame->controlPanel->Scroll(0, 0);
    PumpEvents(50);
    EXPECT_EQ(frame->algoList->GetRect().GetTop(), top) << "the column did not scroll back";
    // The handler is removed before the count is checked, so later tests' messages are not counted
    // here.
    g_log_remove_handler("Gtk", handler);
    EXPECT_EQ(criticals, 0);
}

TEST_F(MainWindowTest, SelectionShowsThePivotRowForQuickSortsAndTheDescription)
{
    ASSERT_TRUE(PumpUntil([&] { return frame->algoList->GetSize().y > 0; }, 20000));
    // The list's height while nothing is shown below it is the baseline for every entry.
    const int list_height = frame->algoList->GetSize().y;
    int quick_sorts = 0;
    for (size_t i = 0; i < g_algolist_size; ++i) {
        const AlgoListEntry& e = g_algolist[i];
        Select(static_cast<int>(i));
        // The pivot row must be shown exactly for the entries whose UsesPivotRule is true.
        const bool quick = e.UsesPivotRule();
        quick_sorts += quick;
        EXPECT_EQ(frame->pivotRulePanel->IsShown(), quick) << e.name;
        // every entry is described, its traits on the line below
        EXPECT_TRUE(frame->infoTextctrl->IsShown()) << e.name;
        EXPECT_EQ(frame->infoTextctrl->GetValue(), e.description + "\n" + AlgoTraitsText(e));
        // the shown rows take their height from the list
        const int below = (quick ? frame->pivotRulePanel->GetSize().y : 0) + frame->infoTextctrl->GetSize().y;
        EXPECT_TRUE(PumpUntil([&] { return std::abs(frame->algoList->GetSize().y + below - list_height) <= 8; },
                              2000))
            << e.name << ": list " << frame->algoList->GetSize().y << " + " << below << " vs " << list_height;
    }
    // Counts the entries that showed the pivot row; the catalogue must hold exactly five of them.
    EXPECT_EQ(quick_sorts, 5);

    // Heap Sort after a quick sort: the pivot row hidden again, Heap Sort described
    Select(Position("Quick Sort (dual pivot)"));
    EXPECT_TRUE(frame->pivotRulePanel->IsShown());
    Select(Position("Heap Sort"));
    EXPECT_FALSE(frame->pivotRulePanel->IsShown());
    // The traits line is written out here rather than built with AlgoTraitsText, so this also
    // checks that helper's wording for one entry.
    EXPECT_EQ(frame->infoTextctrl->GetValue(), g_algolist[Position("Heap Sort")].description + "\n" +
                                                   "Not stable, in place, compares items.");
}

TEST_F(MainWindowTest, IconShowsSixteenBarsInFiveColours)
{
    const wxIcon icon = frame->GetIcon();
    ASSERT_TRUE(icon.IsOk());
    wxBitmap bitmap;
    // The icon is copied into a bitmap and converted to an image to read single pixels.
    bitmap.CopyFromIcon(icon);
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_EQ(image.GetWidth(), 32);
    ASSERT_EQ(image.GetHeight(), 32);

    // Bar heights in pixels from left to right, each measured up from the bottom edge.
    const int heights[16] = {4, 20, 10, 18, 28, 14, 16, 22, 12, 26, 8, 6, 30, 2, 24, 32};
    for (int x = 0; x < 32; ++x) {
        // Each bar is two pixels wide: x 0 and 1 belong to bar 1, and x 30 and 31 to bar 16.
        const int bar = x / 2 + 1;
        wxColour colour(255, 255, 255);
        // Bars are white unless listed here: bars 2 and 11 cyan, 4 and 10 red, 16 green.
        if (bar == 2 || bar == 11) colour = wxColour(0, 255, 255);
        if (bar == 4 || bar == 10) colour = wxColour(255, 0, 0);
        if (bar == 16) colour = wxColour(0, 255, 0);
        for (int y = 0; y < 32; ++y) {
            // A bar fills the bottom rows up to its height. For example, x = 4 is bar 3 with
            // height 10, so rows 22 to 31 are coloured and rows 0 to 21 are black.
            const bool in_bar = y >= 32 - heights[bar - 1];
            const wxColour expected = in_bar ? colour : wxColour(0, 0, 0);
            const wxColour seen(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            // ASSERT stops at the first wrong pixel instead of reporting up to 1024 failures.
            ASSERT_EQ(seen, expected) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(MainWindowTest, SlidersShowTheirValuesInTheirFormats)
{
    struct Speed
    {
        int pos;
        const char* label;
        double delay;
    };
    // Positions around the format thresholds: under 1 ms shows two decimals, 1 to under 10 ms one
    // decimal, and 10 ms and more none. Position 465 gives 0.99998, which rounds to "1.00" but
    // keeps two decimals; 466 gives 1.0049 and reads "1.0".
    const Speed speeds[] = {
        {0, "0.00 ms per access", 0.0},
        {1, "0.10 ms per access", 0.100496402392049},
        {465, "1.00 ms per access", 0.9999757632643183},
        {466, "1.0 ms per access", 1.004939666873073},
        {930, "10.0 ms per access", 9.999515271160558},
        {931, "10 ms per access", 10.04915310415991},
        {1000, "14 ms per access", 14.142135623730947},
        {2000, "2000 ms per access", 2000.0},
    };
    for (const Speed& s : speeds) {
        Scroll(frame->speedSlider, s.pos);
        EXPECT_EQ(frame->labelDelayValue->GetLabel(), s.label) << s.pos;
        // The tolerance is relative to the expected delay, so at position 0 it is zero and the
        // delay must be exactly 0.
        EXPECT_NEAR(frame->Run().delay_ms, s.delay, 1e-9 * s.delay) << s.pos;
    }
    Scroll(frame->speedSlider, 0);
    EXPECT_EQ(frame->Run().delay_ms, 0.0);

    struct Sustain
    {
        int pos;
        const char* label;
        double sustain;
    };
    // Sustain runs from 1.0 at the left end to 50.0 at the right, always shown with one decimal.
    for (const Sustain& s : {Sustain{0, "1.0", 1.0}, Sustain{700, "3.9", 3.932235335728215},
                             Sustain{2000, "50.0", 50.0}}) {
        Scroll(frame->soundSustainSlider, s.pos);
        EXPECT_EQ(frame->labelSoundSustainValue->GetLabel(), s.label) << s.pos;
        EXPECT_NEAR(frame->Run().sustain, s.sustain, 1e-9) << s.pos;
    }

    // the array size takes effect at the next refill, not at once
    const std::vector<int> before = [&] {
        std::vector<int> v;
        for (size_t i = 0; i < A().size(); ++i) v.push_back(A().direct(i).raw());
        return v;
    }();
    // Visits both slider ends, 1 and 2048, and ends at 37, the size the Reset below must use.
    for (int pos : {1, 2048, 100, 37}) {
        Scroll(frame->arraySizeSlider, pos);
        EXPECT_EQ(frame->arraySizeSpin->GetValue(), pos);
        EXPECT_EQ(frame->m_array_size, static_cast<uint64_t>(pos));
    }
    ASSERT_EQ(A().size(), before.size());
    // Length and every value are unchanged; ASSERT stops at the first difference.
    for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(A().direct(i).raw(), before[i]);
    // Reset refills the array at the last chosen size, 37.
    Reset();
    EXPECT_EQ(A().size(), 37u);
}

TEST_F(MainWindowTest, StatusShowsTheCountersAndSkippedWhileInversionsAreOff)
{
    // right after start-up
    ASSERT_TRUE(PumpUntil([&] { return !frame->labelRunsValue->GetLabel().empty(); }, 20000));
    EXPECT_EQ(frame->labelComparisonsValue->GetLabel(), "0");
    EXPECT_EQ(frame->labelAccessesValue->GetLabel(), "0");
    EXPECT_EQ(frame->labelRunsValue->GetLabel(), wxString(GroupDigits(A().CountRuns())));
    EXPECT_EQ(frame->labelInversionsValue->GetLabel(), wxString(GroupDigits(A().FullInversionCount())));
    // A nonzero inversion count in the start fill keeps the equality above from passing on a
    // trivial "0".
    EXPECT_GT(A().FullInversionCount(), 0u);

    // a paused run: the labels catch up with the counters
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances(50));
    // Releases Run at the worker's next paced access. The returned value must match what
    // gate->WaitAsleep reports, so the counters are read only while the worker is asleep and no
    // longer changing them.
    const uint64_t paused_in = AtNextPacedAccess([&] { RunReleased(); });
    ASSERT_EQ(gate->WaitAsleep(), paused_in);
    const uint64_t accesses = Accesses();
    const uint64_t comparisons = frame->Run().comparisons;
    // All four labels must match the frozen counters together, each formatted by GroupDigits the
    // same way the window formats them.
    EXPECT_TRUE(PumpUntil([&] {
        return frame->labelAccessesValue->GetLabel() == wxString(GroupDigits(accesses)) &&
               frame->labelComparisonsValue->GetLabel() == wxString(GroupDigits(comparisons)) &&
               frame->labelInversionsValue->GetLabel() ==
                   wxString(GroupDigits(static_cast<uint64_t>(A().m_inversion_count.load()))) &&
               frame->labelRunsValue->GetLabel() == wxString(GroupDigits(A().CountRuns()));
    }, 20000)) << frame->labelAccessesValue->GetLabel() << " " << accesses;

    // the inversion value as a button: off, "skipped" within a period
    Click(frame->labelInversionsValue);
    EXPECT_FALSE(A().m_inversions_on);
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == "skipped"; }, 20000));
    // on again: still skipped until the worker next recounts
    Click(frame->labelInversionsValue);
    EXPECT_TRUE(A().m_inversions_on);
    PumpEvents(100);
    EXPECT_EQ(frame->labelInversionsValue->GetLabel(), "skipped");
    RunPressed();
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() != "skipped"; }, 20000));

    // a sorted array is one run
    Reset();
    frame->inputTypeChoice->SetSelection(1); // Ascending
    Reset();
    EXPECT_TRUE(PumpUntil([&] { return frame->labelRunsValue->GetLabel() == "1"; }, 20000));
    // An ascending fill has no inversions and forms a single run.
    EXPECT_EQ(frame->labelInversionsValue->GetLabel(), "0");
}

// The refresh ticks only while something can change, and any command wakes
// it: at rest the window takes no processor time, yet every label is exact.
TEST_F(MainWindowTest, RefreshRestsWhileNothingCanChangeAndWakesOnEveryCommand)
{
    // At rest means the refresh timer has stopped.
    auto resting = [&] { return !frame->m_refresh_timer->IsRunning(); };
    ASSERT_TRUE(PumpUntil(resting, 20000)) << "the refresh never came to rest after start-up";
    EXPECT_EQ(frame->labelAccessesValue->GetLabel(), "0");
    // At rest the view has nothing left to paint.
    EXPECT_FALSE(frame->sortview->NeedsRepaint());

    // a run to its end: ticking while the worker lives, exact at its end, then at rest
    Scroll(frame->speedSlider, 0);
    Scroll(frame->arraySizeSlider, 20);
    Reset();
    // A fill wakes the refresh before any run starts.
    EXPECT_TRUE(frame->m_refresh_timer->IsRunning());
    RunPressed();
    // Waits for both the worker's end and the timer's rest, so the labels read next are the final
    // ones.
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working() && resting(); }, 20000));
    EXPECT_EQ(frame->labelAccessesValue->GetLabel(), wxString(GroupDigits(Accesses())));
    EXPECT_EQ(frame->labelComparisonsValue->GetLabel(),
              wxString(GroupDigits(frame->Run().comparisons.load())));
    // A finished sort leaves one run.
    EXPECT_EQ(frame->labelRunsValue->GetLabel(), "1");
    EXPECT_GT(Accesses(), 0u);

    // a click on the inversion count: awake, and the label follows
    Click(frame->labelInversionsValue);
    EXPECT_TRUE(frame->m_refresh_timer->IsRunning());
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == "skipped" && resting(); }, 20000));

    // a menu command: a fill shows its counters and picture, then rest again
    wxCommandEvent reset(wxEVT_MENU, ID_MENU_RESET);
    frame->GetEventHandler()->ProcessEvent(reset);
    EXPECT_TRUE(frame->m_refresh_timer->IsRunning());
    EXPECT_TRUE(PumpUntil([&] { return frame->labelAccessesValue->GetLabel() == "0" && resting(); }, 20000));
    // The new fill has been painted before the refresh comes to rest.
    EXPECT_FALSE(frame->sortview->NeedsRepaint());
}

TEST_F(MainWindowTest, AboutIsModalAndShowsItsTexts)
{
    // A running worker keeps the counters changing while the dialog is open.
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances());

    // runs inside the dialog's modal loop
    class Inspector : public wxTimer
    {
    public:
        explicit Inspector(WMain* frame) : m_frame(frame) {}
        WMain* m_frame;
        // Found on a tick, not passed in, because the dialog exists only inside the modal loop
        // that Click starts.
        WAbout* m_dialog = nullptr;
        bool m_modal = false, m_refreshed = false;
        wxString m_accesses_at_open;
        wxStopWatch m_open;

        // Called every 20 ms, also inside the dialog's modal loop. Early ticks may come before the
        // dialog exists and just return. The first tick that finds it records its modality, the
        // access label and the start time. Later ticks end the dialog once the label has changed,
        // or after 30 s.
        void Notify() override
        {
            if (!m_dialog) {
                for (wxWindow* w : wxTopLevelWindows)
                    if (WAbout* d = dynamic_cast<WAbout*>(w)) m_dialog = d;
                if (!m_dialog) return;
                m_modal = m_dialog->IsModal();
                m_accesses_at_open = m_frame->labelAccessesValue->GetLabel();
                m_open.Start();
                return;
            }
            // the status refresh goes on behind the dialog
            if (m_frame->labelAccessesValue->GetLabel() != m_accesses_at_open) m_refreshed = true;
            if (m_refreshed || m_open.Time() > 30000) {
                // Stop comes first, so no further tick runs while the modal loop is left and the
                // dialog goes away.
                Stop();
                Inspect();
                m_dialog->EndModal(wxID_OK);
            }
        }

        // Filled by Inspect while the dialog is alive; read by the test after Click returns.
        wxString m_title, m_build, m_link, m_link_text, m_caption;
        std::vector<wxString> m_texts;
        int m_title_points = 0;
        bool m_ok_button = false, m_fits = true;

        void Inspect()
        {
            m_caption = m_dialog->GetTitle();
            m_title = m_dialog->labelTitle->GetLabel();
            m_title_points = m_dialog->labelTitle->GetFont().GetPointSize();
            m_build = m_dialog->labelBuildDate->GetLabel();
            m_ok_button = m_dialog->buttonOK->GetId() == wxID_OK;
            const wxSize client = m_dialog->GetClientSize();
            for (wxWindow* w : m_dialog->GetChildren()) {
                if (wxHyperlinkCtrl* h = dynamic_cast<wxHyperlinkCtrl*>(w)) {
                    m_link = h->GetURL();
                    m_link_text = h->GetLabel();
                }
                else if (dynamic_cast<wxStaticText*>(w)) {
                    m_texts.push_back(w->GetLabel());
                }
                const wxRect r = w->GetRect();
                // GetRight and GetBottom are the last pixel inside the rectangle, so a value at or
                // past the client size means the child sticks out of the dialog.
                if (r.x < 0 || r.y < 0 || r.GetRight() >= client.x || r.GetBottom() >= client.y) m_fits = false;
            }
        }
    } inspector(frame);
    // Started before the click, because Click blocks in the dialog's modal loop until the dialog
    // closes.
    inspector.Start(20);

    Click(frame->aboutButton); // returns when the dialog has closed

    EXPECT_TRUE(inspector.m_modal);
    // Shows the status refresh kept updating the labels while the modal loop ran.
    EXPECT_TRUE(inspector.m_refreshed);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(Advances()) << "the worker went on";

    EXPECT_EQ(inspector.m_caption, "About");
    EXPECT_EQ(inspector.m_title, "Quorvex 0.6.5");
    EXPECT_EQ(inspector.m_title_points, 14);
    EXPECT_EQ(inspector.m_link, "https://quorvex.org/");
    EXPECT_EQ(inspector.m_link_text, "https://quorvex.org/");
    // Three-letter month, day padded with a space or a leading digit, four-digit year, the form of
    // the standard __DATE__ macro.
    EXPECT_TRUE(std::regex_match(std::string(inspector.m_build.utf8_str()),
                                 std::regex("Build Date: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}")))
        << inspector.m_build;
    EXPECT_TRUE(inspector.m_ok_button);
    EXPECT_TRUE(inspector.m_fits);
    const wxString description = "Visualization and \"audibilization\" of many\n"
                                 "popular sorting algorithms for integers.\n"
                                 "Also counts the number of comparisons\n"
                                 "and array accesses while running.";
    EXPECT_NE(std::find(inspector.m_texts.begin(), inspector.m_texts.end(), description),
              inspector.m_texts.end());

    // the dialog is gone once it has closed
    for (wxWindow* w : wxTopLevelWindows) EXPECT_FALSE(dynamic_cast<WAbout*>(w));
}

// Real pointer clicks, through the windowing system, on the Run button and
// on the inversion value.
TEST_F(MainWindowTest, RealClicksReachTheirHandlers)
{
    wxUIActionSimulator sim;
    // Waits until the window is on screen with a size, then moves the pointer to its centre in
    // screen coordinates.
    auto clickOn = [&](wxWindow* w) {
        ASSERT_TRUE(PumpUntil([&] { return w->IsShownOnScreen() && w->GetSize().x > 0; }, 20000));
        const wxPoint centre = w->GetScreenRect().GetPosition() + w->GetSize() / 2;
        sim.MouseMove(centre);
        // the click goes where the pointer is once the server has moved it:
        // on a busy machine that may take longer than any fixed wait
        ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == centre; }, 20000));
        // A short pump lets the pointer motion reach the window before the click.
        PumpEvents(20);
        sim.MouseClick();
    };
    // Raised so no other window covers the frame where the clicks land.
    frame->Raise();

    // the counters keep their width as their text changes: a click aimed
    // while the text was long still reaches them
    for (wxStaticText* counter : {frame->labelComparisonsValue, frame->labelAccessesValue,
                                  frame->labelInversionsValue, frame->labelRunsValue}) {
        counter->SetLabel("1,234,567");
        const int width = counter->GetSize().x;
        counter->SetLabel("1");
        EXPECT_EQ(counter->GetSize().x, width);
    }

    // A fast speed lets the worker show progress soon after the click.
    Scroll(frame->speedSlider, SPEED_FAST);
    clickOn(frame->runButton);
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().Working(); }, 20000));
    // The real click both started the session and left the toggle button pressed.
    EXPECT_TRUE(frame->runButton->GetValue());
    EXPECT_TRUE(Advances());

    clickOn(frame->labelInversionsValue);
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == "skipped"; }, 20000));
    // The pointer click toggled counting off, the same as the simulated Click.
    EXPECT_FALSE(A().m_inversions_on);

    // a second click on Run releases it: the worker pauses
    clickOn(frame->runButton);
    // A second real click releases the toggle, and the session pauses rather than stops.
    ASSERT_TRUE(PumpUntil([&] { return frame->Session().State() == RunState::Paused; }, 20000));
    EXPECT_FALSE(frame->runButton->GetValue());
}
