// The layout classes of the main window and the About dialog: controls,
// their properties and their sizers, nothing else. The behaviour lives in the
// derived classes WMain and WAbout.
#ifndef QUORVEX_WMAIN_WXG_H
#define QUORVEX_WMAIN_WXG_H

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "WSortView.h"

// The project's web address, in the titles and the About dialog.
const char g_web_address[] = "https://quorvex.org/";

// The Array Size slider's largest position (each of its positions is one
// size, up to this one), and the race's largest Size: a race paints up to
// sixteen arrays at every frame.
constexpr int ARRAY_SIZE_MAX = 2048;
// The largest array the main window fills, typed into the field beside the
// slider: 2^20 items.
constexpr int ARRAY_SIZE_TYPED_MAX = 1 << 20;

// Command ids of the main window's controls.
enum {
    ID_RUN_BUTTON = 6999,
    ID_RESET_BUTTON = 7000,
    ID_STEP_BUTTON = 7001,
    ID_SOUND_BUTTON = 7002,
    ID_RANDOM_BUTTON = 7003,
    ID_SPEED_SLIDER = 7005,
    ID_SOUND_SUSTAIN_SLIDER = 7006,
    ID_INVERSION_LABEL = 7007,
    ID_ARRAY_SIZE_SLIDER = 7008,
    ID_ARRAY_SIZE_SPIN = 7013,
    ID_ALGO_LIST = 7009,
    ID_FAMILY_CHOICE = 7010,
    ID_TIMELINE_SLIDER = 7011,
    ID_INPUT_TYPE_CHOICE = 7012,
    // the menu bar's own commands
    ID_MENU_EXPORT_VIDEO = 7100,
    ID_MENU_FULL_SCREEN = 7101,
    ID_MENU_RUN_PAUSE = 7102,
    ID_MENU_STEP = 7103,
    ID_MENU_RESET = 7104,
    ID_MENU_RANDOM = 7105,
    ID_MENU_SHORTCUTS = 7106,
    ID_MENU_STEP_BACK = 7107,
    ID_MENU_OPEN_ALGORITHM = 7108,
    ID_MENU_RACE = 7109,
    ID_MENU_RUN_ALL = 7112,
    ID_MENU_REMOVE_ALGORITHM = 7150,
    ID_SOUND_DETAILS = 7151, // the info bar's button without a sound device
    ID_MENU_RESET_SETTINGS = 7098, // below the menu range, away from the looks' ids
    ID_MENU_LOOK_FIRST = 7120, // View > Look: one entry per look, in their order
};

class WMain;

class WMain_wxg : public wxFrame
{
public:
    // `frame` is the derived window under construction, handed to the view
    // as its main window; it is only stored, never used, while this base is
    // built.
    WMain_wxg(WMain* frame, wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE);

protected:
    void set_properties();
    void do_layout();
    void do_menus();

public:
    wxMenuBar* menuBar;
    wxMenu* fileMenu;
    wxMenu* viewMenu;
    wxMenu* runMenu;
    wxMenu* helpMenu;
    wxSplitterWindow* splitter;
    // the control column: it scrolls when the window is too short for it
    wxScrolledWindow* controlPanel;
    wxPanel* pivotRulePanel;
    wxStaticBox* animationControlsBox;
    wxStaticBox* inputAlgorithmBox;
    wxPanel* viewPanel;
    WSortView* sortview;
    wxSlider* timelineSlider;
    wxStaticText* labelTimelineValue;
    // over the view: what the view shows (algorithm, input, size) and the
    // run's state
    wxStaticText* labelRunState;
    wxToggleButton* runButton;
    wxButton* resetButton;
    wxButton* stepButton;
    wxToggleButton* soundButton;
    wxButton* aboutButton;
    wxButton* randomButton;
    wxSlider* speedSlider;
    wxStaticText* labelDelayValue;
    wxSlider* soundSustainSlider;
    wxStaticText* labelSoundSustainValue;
    wxClickText* labelComparisonsValue;
    wxClickText* labelAccessesValue;
    wxClickText* labelInversionsValue;
    wxClickText* labelRunsValue;
    wxChoice* inputTypeChoice;
    wxSlider* arraySizeSlider;
    // the size typed; in step with the slider both ways
    wxSpinCtrl* arraySizeSpin;
    wxChoice* familyChoice;
    wxListBox* algoList;
    wxStaticText* labelPivotRule;
    wxChoice* pivotRuleChoice;
    wxTextCtrl* infoTextctrl;
};

class WAbout_wxg : public wxDialog
{
public:
    WAbout_wxg(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE);

protected:
    void set_properties();
    void do_layout();

public:
    wxStaticText* labelTitle;
    wxStaticText* labelBuildDate;
    wxButton* buttonOK;
};

#endif
