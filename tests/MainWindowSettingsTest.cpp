// What the main window remembers between runs: a first start takes the start
// values, every remembered setting changed comes back after a restart, and
// View > Reset Settings goes back to the start values. Also the Array Size
// field and the Speed slider's drawing, which a user reaches by the mouse.
#include <gtk/gtk.h>
#include <wx/checklst.h>
#include <wx/filename.h>
#include <wx/pickerbase.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "MainWindowTest.h"
#include "RaceDriver.h"
#include "UserAlgo.h"
#include "WExport.h"

namespace {

class MainWindowSettings : public MainWindowTest
{
protected:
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
        wxCommandEvent ce(wxEVT_CHOICE, frame->familyChoice->GetId());
        ce.SetInt(choice);
        ce.SetEventObject(frame->familyChoice);
        frame->familyChoice->GetEventHandler()->ProcessEvent(ce);
    }
    void TypeSize(int size)
    {
        frame->arraySizeSpin->SetValue(size);
        wxSpinEvent se(wxEVT_SPINCTRL, frame->arraySizeSpin->GetId());
        se.SetPosition(size);
        se.SetEventObject(frame->arraySizeSpin);
        frame->arraySizeSpin->GetEventHandler()->ProcessEvent(se);
    }
    // The window with a device to play on, so that Sound can be pressed.
    void Reopen()
    {
        Close();
        Open("dummy");
    }
    std::vector<size_t> RacePicksShown()
    {
        WRace* race = OpenRace(frame);
        EXPECT_NE(race, nullptr);
        if (!race) return {};
        std::vector<size_t> picks = race->Picks();
        race->Close();
        PumpUntil([&] { return frame->m_race == nullptr; }, 20000);
        return picks;
    }
    // The export dialog as File > Export Video opens it, and what it keeps
    // when it closes with Export.
    std::unique_ptr<WExportDialog> OpenExport()
    {
        auto dialog = std::make_unique<WExportDialog>(frame, frame->ExportSettings());
        dialog->Restore(frame->m_settings);
        return dialog;
    }

    // Everything the window shows of its start values.
    void ExpectStartValues()
    {
        EXPECT_EQ(frame->GetSize(), frame->m_fitted_size);
        EXPECT_EQ(frame->familyChoice->GetSelection(), 0);
        EXPECT_EQ(frame->algoList->GetCount(), AlgoCount());
        EXPECT_EQ(frame->algoList->GetSelection(), 0);
        EXPECT_FALSE(frame->infoTextctrl->IsShown());
        EXPECT_FALSE(frame->pivotRulePanel->IsShown());
        EXPECT_EQ(frame->inputTypeChoice->GetSelection(), 0);
        EXPECT_EQ(frame->arraySizeSlider->GetValue(), 100);
        EXPECT_EQ(frame->arraySizeSpin->GetValue(), 100);
        EXPECT_EQ(frame->m_array_size, 100u);
        EXPECT_EQ(A().size(), 100u);
        EXPECT_EQ(frame->speedSlider->GetValue(), 1000);
        EXPECT_NEAR(frame->Run().delay_ms, 14.142135623730947, 1e-9);
        EXPECT_EQ(frame->soundSustainSlider->GetValue(), 700);
        EXPECT_NEAR(frame->Run().sustain, 3.932235335728215, 1e-9);
        EXPECT_EQ(frame->sortview->GetLook(), LOOK_BARS);
        EXPECT_TRUE(frame->menuBar->IsChecked(ID_MENU_LOOK_FIRST + LOOK_BARS));
        EXPECT_FALSE(frame->soundButton->GetValue());
        EXPECT_FALSE(frame->Run().sound_on);
        EXPECT_EQ(frame->pivotRuleChoice->GetSelection(), 0);
        EXPECT_TRUE(frame->m_race_picks.empty());
        auto dialog = OpenExport();
        EXPECT_EQ(dialog->sizeChoice->GetSelection(), 0);
        EXPECT_EQ(dialog->rateChoice->GetSelection(), static_cast<int>(dialog->rateChoice->GetCount()) - 1);
        EXPECT_TRUE(dialog->soundCheck->GetValue());
        EXPECT_FALSE(dialog->losslessCheck->GetValue());
        EXPECT_EQ(dialog->lengthSpin->GetValue(), 10);
        EXPECT_EQ(wxFileName(dialog->filePicker->GetPath()).GetPath(), m_start_folder);
    }

    wxString m_start_folder;
};

TEST_F(MainWindowSettings, ComeBackAfterARestartAndResetToTheStartValues)
{
    // a first start: no file, the start values
    EXPECT_FALSE(wxFileName::FileExists(Settings::File()));
    Reopen();
    m_start_folder = wxFileName(OpenExport()->filePicker->GetPath()).GetPath();
    ExpectStartValues();
    ASSERT_TRUE(frame->soundButton->IsEnabled()) << "the dummy audio driver opens";

    // every remembered setting changed
    frame->SetSize(wxRect(40, 30, 1000, 700));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxRect(40, 30, 1000, 700); }, 20000))
        << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width << "x"
        << frame->GetRect().height;
    const int family = 1 + static_cast<int>(g_algolist[Position("Quick Sort (LR ptrs)")].family);
    ChooseFamily(family);
    int row = -1;
    for (unsigned r = 0; r < frame->algoList->GetCount(); ++r)
        if (frame->algoList->GetString(r) == "Quick Sort (LL ptrs)") row = static_cast<int>(r);
    ASSERT_GT(row, 0); // not the row a family's list starts with
    Select(row);
    ChooseInput(3);
    TypeSize(345);
    Scroll(frame->speedSlider, 1500);
    Scroll(frame->soundSustainSlider, 250);
    Menu(ID_MENU_LOOK_FIRST + LOOK_SPIRAL);
    Toggle(frame->soundButton, true);
    frame->pivotRuleChoice->SetSelection(2);
    WRace* race = OpenRace(frame);
    ASSERT_NE(race, nullptr);
    PickRaceEntries(race, {3, 7, 11});
    race->Close();
    ASSERT_TRUE(PumpUntil([&] { return frame->m_race == nullptr; }, 20000));
    const wxString folder = wxFileName::CreateTempFileName("quorvex-export-");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    {
        auto dialog = OpenExport();
        dialog->filePicker->SetPath(folder + "/x.mkv");
        dialog->sizeChoice->SetSelection(4);
        dialog->rateChoice->SetSelection(1);
        dialog->soundCheck->SetValue(false);
        dialog->losslessCheck->SetValue(true);
        dialog->lengthSpin->SetValue(25);
        dialog->Remember(frame->m_settings);
    }

    // ... all found again after a restart
    Reopen();
    EXPECT_EQ(frame->GetRect(), wxRect(40, 30, 1000, 700));
    EXPECT_EQ(frame->familyChoice->GetSelection(), family);
    EXPECT_EQ(frame->algoList->GetStringSelection(), "Quick Sort (LL ptrs)");
    EXPECT_TRUE(frame->pivotRulePanel->IsShown());
    EXPECT_EQ(frame->inputTypeChoice->GetSelection(), 3);
    EXPECT_EQ(frame->inputTypeChoice->GetToolTipText(), g_input_types[3].description);
    EXPECT_EQ(frame->arraySizeSlider->GetValue(), 345);
    EXPECT_EQ(frame->arraySizeSpin->GetValue(), 345);
    EXPECT_EQ(A().size(), 345u);
    EXPECT_EQ(frame->speedSlider->GetValue(), 1500);
    EXPECT_DOUBLE_EQ(frame->Run().delay_ms, SpeedDelay(1500));
    EXPECT_EQ(frame->soundSustainSlider->GetValue(), 250);
    EXPECT_EQ(frame->sortview->GetLook(), LOOK_SPIRAL);
    EXPECT_TRUE(frame->menuBar->IsChecked(ID_MENU_LOOK_FIRST + LOOK_SPIRAL));
    EXPECT_TRUE(frame->soundButton->GetValue());
    EXPECT_TRUE(frame->Run().sound_on);
    EXPECT_EQ(frame->pivotRuleChoice->GetSelection(), 2);
    EXPECT_EQ(RacePicksShown(), (std::vector<size_t>{3, 7, 11}));
    {
        auto dialog = OpenExport();
        EXPECT_EQ(wxFileName(dialog->filePicker->GetPath()).GetPath(), folder);
        EXPECT_EQ(dialog->sizeChoice->GetSelection(), 4);
        EXPECT_EQ(dialog->rateChoice->GetSelection(), 1);
        EXPECT_FALSE(dialog->soundCheck->GetValue());
        EXPECT_TRUE(dialog->losslessCheck->GetValue());
        EXPECT_EQ(dialog->lengthSpin->GetValue(), 25);
    }

    // View > Reset Settings: the start values at once, and at the next start
    Menu(ID_MENU_RESET_SETTINGS);
    ExpectStartValues();
    Reopen();
    ExpectStartValues();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(MainWindowSettings, SizeFieldAndSliderStayInStep)
{
    EXPECT_EQ(frame->arraySizeSpin->GetMin(), 1);
    // the field reaches 2^20; the slider's positions stay one size each up to 2048
    EXPECT_EQ(frame->arraySizeSpin->GetMax(), 1 << 20);
    EXPECT_EQ(frame->arraySizeSlider->GetMax(), 2048);
    struct Typed
    {
        int size, slider;
    };
    for (const Typed& t : {Typed{1, 1}, Typed{2048, 2048}, Typed{2049, 2048}, Typed{1 << 20, 2048}, Typed{777, 777},
                           Typed{300000, 2048}}) {
        TypeSize(t.size);
        EXPECT_EQ(frame->arraySizeSlider->GetValue(), t.slider) << t.size;
        EXPECT_EQ(frame->arraySizeSpin->GetValue(), t.size);
        EXPECT_EQ(frame->m_array_size, static_cast<uint64_t>(t.size));
    }
    // a size above the slider's end is remembered at the next start
    Reopen();
    EXPECT_EQ(frame->m_array_size, 300000u);
    EXPECT_EQ(frame->arraySizeSpin->GetValue(), 300000);
    EXPECT_EQ(frame->arraySizeSlider->GetValue(), 2048);
    EXPECT_EQ(A().size(), 300000u);
    for (int size : {5, 1999}) {
        Scroll(frame->arraySizeSlider, size);
        EXPECT_EQ(frame->arraySizeSpin->GetValue(), size);
        EXPECT_EQ(frame->m_array_size, static_cast<uint64_t>(size));
    }
    // a number typed and Enter: the next fill takes it
    frame->arraySizeSpin->SetValue(64);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->arraySizeSpin->GetId());
    enter.SetEventObject(frame->arraySizeSpin);
    frame->arraySizeSpin->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(frame->arraySizeSlider->GetValue(), 64);
    Reset();
    EXPECT_EQ(A().size(), 64u);
}

// The Speed slider is drawn inverted: a click at its right end gives no
// delay, at its left end the longest; its positions and their delays are
// today's (the table in SlidersShowTheirValuesInTheirFormats).
TEST_F(MainWindowSettings, SpeedSliderIsFastestToTheRight)
{
    // the toolkit's own inverted drawing: its Right key moves the thumb to
    // the right, towards position 0 and no delay; Left back towards 2000
    auto keyOn = [&](wxSlider* slider, int key) {
        wxTopLevelWindow* window = static_cast<wxTopLevelWindow*>(wxGetTopLevelParent(slider));
        window->Raise();
        slider->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == slider; }, 20000));
        wxUIActionSimulator sim;
        sim.Char(key);
    };
    auto check = [&](wxSlider* slider, wxStaticText* label) {
        EXPECT_TRUE(slider->HasFlag(wxSL_INVERSE));
        ASSERT_TRUE(GTK_IS_RANGE(slider->GetHandle()));
        EXPECT_TRUE(gtk_range_get_inverted(GTK_RANGE(slider->GetHandle())));
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 2000);
        slider->SetValue(1000);
        keyOn(slider, WXK_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return slider->GetValue() == 999 && label->GetLabel() == DelayLabel(SpeedDelay(999)); },
                              20000))
            << "value " << slider->GetValue() << ", " << label->GetLabel().utf8_str();
        keyOn(slider, WXK_LEFT);
        keyOn(slider, WXK_LEFT);
        EXPECT_TRUE(PumpUntil([&] { return slider->GetValue() == 1001 && label->GetLabel() == DelayLabel(SpeedDelay(1001)); },
                              20000))
            << "value " << slider->GetValue() << ", " << label->GetLabel().utf8_str();
    };

    check(frame->speedSlider, frame->labelDelayValue);
    EXPECT_EQ(frame->Run().delay_ms, SpeedDelay(1001));

    WRace* race = OpenRace(frame);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->m_delay_label->GetLabel(), DelayLabel(SpeedDelay(1001)));
    check(race->m_speed, race->m_delay_label);
    race->Close();
    PumpUntil([&] { return frame->m_race == nullptr; }, 20000);
}

// Every control says what it does when the pointer rests on it, and the row
// captions are in one style: each word of four letters or more capitalised,
// as "Array Size: " and "Pivot Rule: " are.
void ExpectTooltipsAndCaptions(wxWindow* w, const std::string& where)
{
    for (wxWindow* child : w->GetChildren()) {
        if (child->IsTopLevel()) continue;
        const std::string name = where + "/" + std::string(wxString(child->GetClassInfo()->GetClassName()).utf8_str()) +
                                 " \"" + std::string(child->GetLabel().utf8_str()) + "\"";
        const bool control = dynamic_cast<wxAnyButton*>(child) || dynamic_cast<wxSlider*>(child) ||
                             dynamic_cast<wxChoice*>(child) || dynamic_cast<wxListBox*>(child) ||
                             dynamic_cast<wxSpinCtrl*>(child) || dynamic_cast<wxTextCtrl*>(child) ||
                             dynamic_cast<wxClickText*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                             dynamic_cast<wxPickerBase*>(child);
        // a dialog's own Export/OK and Cancel buttons speak for themselves
        const bool dialog_button = child->GetId() == wxID_OK || child->GetId() == wxID_CANCEL;
        // a picker's tooltip is on its parts
        auto* picker = dynamic_cast<wxPickerBase*>(child);
        wxWindow* tipped = picker && picker->GetTextCtrl() ? picker->GetTextCtrl() : child;
        if (control && !dialog_button) {
            EXPECT_FALSE(tipped->GetToolTipText().empty()) << name;
        }
        if (dynamic_cast<wxStaticText*>(child) && !dynamic_cast<wxClickText*>(child)) {
            wxString caption = child->GetLabel();
            caption.Trim();
            if (caption.EndsWith(":")) {
                for (const wxString& word : wxSplit(caption.BeforeLast(':'), ' ', '\0')) {
                    if (word.length() >= 4 && wxIsalpha(word[0])) {
                        EXPECT_TRUE(wxIsupper(word[0])) << name;
                    }
                }
            }
        }
        if (!picker) ExpectTooltipsAndCaptions(child, name);
    }
}

TEST_F(MainWindowSettings, EveryControlHasATooltipAndCaptionsShareOneStyle)
{
    ExpectTooltipsAndCaptions(frame, "main window");
    WRace* race = OpenRace(frame);
    ASSERT_NE(race, nullptr);
    ExpectTooltipsAndCaptions(race, "race");
    race->Close();
    PumpUntil([&] { return frame->m_race == nullptr; }, 20000);
    auto dialog = OpenExport();
    ExpectTooltipsAndCaptions(dialog.get(), "export");
}

} // namespace
