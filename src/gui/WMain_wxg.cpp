#include "WMain_wxg.h"

#include <wx/font.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

#include "FrameRenderer.h"


namespace {

// The control column, scrolled when the window is too short for it. The
// toolkit scrolls a window by moving each of its children, hidden ones
// too, and warns on the terminal for each hidden one it moves (the pivot
// row and the description are often hidden). The column moves its shown
// children only; a hidden one is placed by the column's sizer, at the scroll
// position of the time, when it is shown.
class ScrolledColumn : public wxScrolledWindow
{
public:
    ScrolledColumn(wxWindow* parent, long style)
        : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style) {}

    void ScrollWindow(int dx, int dy, const wxRect*) override
    {
        for (wxWindow* child : GetChildren())
            if (child->IsShown()) child->Move(child->GetPosition() + wxPoint(dx, dy));
        Refresh();
    }
};

} // namespace

// ---------------------------------------------------------------------------
// The main window

WMain_wxg::WMain_wxg(WMain* frame, wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxSP_3D | wxSP_LIVE_UPDATE, "splitter");
    controlPanel = new ScrolledColumn(splitter, wxVSCROLL);
    pivotRulePanel = new wxPanel(controlPanel, wxID_ANY);
    animationControlsBox = new wxStaticBox(controlPanel, wxID_ANY, _("Animation Controls"));
    inputAlgorithmBox = new wxStaticBox(controlPanel, wxID_ANY, _("Input and Algorithm"));
    viewPanel = new wxPanel(splitter, wxID_ANY);
    // the view keeps the pointer to the frame it belongs to; nothing of the
    // frame is reached before its construction is complete
    sortview = new WSortView(viewPanel, wxID_ANY, frame);
    // the run's paced accesses from the first to the latest reached; no run
    // yet: nothing to show
    timelineSlider = new wxSlider(viewPanel, ID_TIMELINE_SLIDER, 0, 0, 1);
    labelTimelineValue = new wxStaticText(viewPanel, wxID_ANY, wxEmptyString);
    // as wide as the view: a new text never lays the view out again
    labelRunState = new wxStaticText(viewPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    runButton = new wxToggleButton(controlPanel, ID_RUN_BUTTON, _("&Run"));
    resetButton = new wxButton(controlPanel, ID_RESET_BUTTON, _("R&eset"));
    stepButton = new wxButton(controlPanel, ID_STEP_BUTTON, _("&Step"));
    soundButton = new wxToggleButton(controlPanel, ID_SOUND_BUTTON, _("S&ound"));
    aboutButton = new wxButton(controlPanel, wxID_ABOUT, _("&About"));
    randomButton = new wxButton(controlPanel, ID_RANDOM_BUTTON, _("Ran&dom"));
    // drawn inverted: the right end, no delay, is the fastest
    speedSlider = new wxSlider(controlPanel, ID_SPEED_SLIDER, 0, 0, 2000, wxDefaultPosition, wxDefaultSize,
                               wxSL_HORIZONTAL | wxSL_INVERSE);
    labelDelayValue = new wxStaticText(controlPanel, wxID_ANY, wxEmptyString);
    soundSustainSlider = new wxSlider(controlPanel, ID_SOUND_SUSTAIN_SLIDER, 0, 0, 2000);
    // created with the widest text it will show: it never resizes itself
    labelSoundSustainValue = new wxStaticText(controlPanel, wxID_ANY, _("50.0"), wxDefaultPosition,
                                              wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE);
    // the counters keep the width their column gives them as their text
    // changes: a click anywhere right of the caption reaches them
    labelComparisonsValue = new wxClickText(controlPanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                            wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    labelAccessesValue = new wxClickText(controlPanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    labelInversionsValue = new wxClickText(controlPanel, ID_INVERSION_LABEL, wxEmptyString,
                                           wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    labelRunsValue = new wxClickText(controlPanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxST_NO_AUTORESIZE, "staticText");
    inputTypeChoice = new wxChoice(controlPanel, ID_INPUT_TYPE_CHOICE);
    arraySizeSlider = new wxSlider(controlPanel, ID_ARRAY_SIZE_SLIDER, 1, 1, ARRAY_SIZE_MAX);
    arraySizeSpin = new wxSpinCtrl(controlPanel, ID_ARRAY_SIZE_SPIN, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER, 1, ARRAY_SIZE_TYPED_MAX, 1);
    familyChoice = new wxChoice(controlPanel, ID_FAMILY_CHOICE);
    algoList = new wxListBox(controlPanel, ID_ALGO_LIST, wxDefaultPosition, wxDefaultSize, 0,
                             nullptr, wxLB_SINGLE);
    labelPivotRule = new wxStaticText(pivotRulePanel, wxID_ANY, _("Pivot Rule: "));
    pivotRuleChoice = new wxChoice(pivotRulePanel, wxID_ANY);
    infoTextctrl = new wxTextCtrl(controlPanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);

    set_properties();
    do_menus();
    do_layout();
}

// The menu bar lists every command with its shortcut. Its titles' mnemonics
// (Alt+F, Alt+V, Alt+U, Alt+H) leave the buttons' Alt accelerators alone:
// Alt+R is the Run button's, so the Run menu answers to Alt+U. A key reaches
// the focused control before the menu, so Space acts where no control takes
// it itself (a button presses on it). GTK takes no bare arrow key as a menu
// shortcut: Step is Ctrl+Right, and Right alone in the view; Step Back is
// Ctrl+Left, and Left alone in the view.
void WMain_wxg::do_menus()
{
    fileMenu = new wxMenu;
    fileMenu->Append(ID_MENU_OPEN_ALGORITHM, _(L"&Open Algorithm\u2026\tCtrl+O"),
                     _("Adds a sorting algorithm of your own, a Python script, to the list and selects it."));
    fileMenu->Append(ID_MENU_REMOVE_ALGORITHM, _("&Remove From List"),
                     _("Takes the selected algorithm of your own off the list; its file stays."));
    fileMenu->Append(ID_MENU_EXPORT_VIDEO, _(L"&Export Video\u2026\tCtrl+E"),
                     _("Renders the selected algorithm on the array shown now into a video file."));
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT, _("&Quit\tCtrl+Q"));

    viewMenu = new wxMenu;
    wxMenu* lookMenu = new wxMenu;
    for (int look = 0; look < LOOK_COUNT; ++look)
        lookMenu->AppendRadioItem(ID_MENU_LOOK_FIRST + look, wxGetTranslation(g_looks[look].name));
    viewMenu->AppendSubMenu(lookMenu, _("&Look"), _("How the view draws the array; also during a run."));
    viewMenu->AppendCheckItem(ID_MENU_FULL_SCREEN, _("&Full Screen\tF11"));
    viewMenu->AppendSeparator();
    viewMenu->Append(ID_MENU_RESET_SETTINGS, _("&Reset Settings"),
                     _("Takes every choice, the window's size and the race's and export's settings back to "
                       "those of a first start."));

    runMenu = new wxMenu;
    runMenu->Append(ID_MENU_RUN_PAUSE, _("&Run/Pause\tSpace"),
                    _("Starts the selected algorithm, or pauses and resumes it."));
    runMenu->Append(ID_MENU_STEP, _("&Step\tCtrl+Right"), _("Advances the run by one array access."));
    runMenu->Append(ID_MENU_STEP_BACK, _("Step &Back\tCtrl+Left"),
                    _("Shows the run one array access earlier, with that access's tone; "
                      "Run and Step go on from there."));
    runMenu->Append(ID_MENU_RESET, _("R&eset\tCtrl+R"), _("Stops the run and fills the array anew."));
    runMenu->Append(ID_MENU_RANDOM, _("Ran&dom\tCtrl+D"), _("Picks an algorithm at random and runs it."));
    runMenu->Append(ID_MENU_RUN_ALL, _("Run &All"),
                    _("Runs every algorithm of the catalogue in turn, each on a fresh array at the current "
                      "settings."));
    runMenu->AppendSeparator();
    runMenu->Append(ID_MENU_RACE, _(L"Ra&ce\u2026\tCtrl+Shift+R"),
                    _("Races several algorithms on the same input, side by side."));

    helpMenu = new wxMenu;
    helpMenu->Append(ID_MENU_SHORTCUTS, _("&Keyboard Shortcuts\tCtrl+?"));
    helpMenu->Append(wxID_ABOUT, _("&About"));

    menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(viewMenu, _("&View"));
    menuBar->Append(runMenu, _("R&un"));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);
}

void WMain_wxg::set_properties()
{
    SetTitle(wxString(_("Quorvex - ")) + g_web_address);
    sortview->SetMinSize(wxSize(640, 480));
    speedSlider->SetToolTip(_("Changes the animation speed by setting the delay for each array access."));
    soundSustainSlider->SetToolTip(_("Changes the duration of each access sound as a multiple of the delay."));
    timelineSlider->SetToolTip(_("The run's array accesses: drag to see the run at any of them. "
                                 "Left steps back one access, Right steps forward."));
    timelineSlider->Disable();
    labelInversionsValue->SetToolTip(_("Current number of inversions. Click to enable or disable."));
    labelRunsValue->SetToolTip(_("Current number of runs."));
    runButton->SetToolTip(_("Starts the selected algorithm, or pauses and resumes it (Space)."));
    resetButton->SetToolTip(_("Stops the run and fills the array anew (Ctrl+R)."));
    stepButton->SetToolTip(_("Advances the run by one array access (Ctrl+Right)."));
    soundButton->SetToolTip(_("Turns the sound of the array accesses on or off."));
    aboutButton->SetToolTip(_("Shows the program's version and authors."));
    randomButton->SetToolTip(_("Picks an algorithm at random and runs it (Ctrl+D)."));
    labelDelayValue->SetToolTip(_("The delay for each array access."));
    labelSoundSustainValue->SetToolTip(_("The duration of each access sound as a multiple of the delay."));
    labelComparisonsValue->SetToolTip(_("Current number of comparisons."));
    labelAccessesValue->SetToolTip(_("Current number of array accesses."));
    arraySizeSlider->SetToolTip(_("The number of items of the next fill of the array."));
    arraySizeSpin->SetToolTip(_("The number of items of the next fill of the array."));
    familyChoice->SetToolTip(_("Lists only the algorithms of one family; Random picks among them."));
    algoList->SetToolTip(_("The algorithm to run. A double click runs it."));
    pivotRuleChoice->SetToolTip(_("How the quick sorts choose their pivot."));
    infoTextctrl->SetToolTip(_("About the selected algorithm."));
    labelTimelineValue->SetToolTip(_("The array access shown, of those the run has reached."));
    labelRunState->SetToolTip(_("What the view shows: the algorithm, the input, the array's size and the run's state."));
    // wide enough for the largest size, not wider
    arraySizeSpin->SetMinSize(
        arraySizeSpin->GetSizeFromTextSize(arraySizeSpin->GetTextExtent(wxString::Format("%d", ARRAY_SIZE_TYPED_MAX)).x));
    pivotRulePanel->Hide();
    // The description box is never shorter than its vertical scrollbar
    // needs (with room for three lines of text): allocated less, the
    // toolkit's scrollbar complains on the terminal at every layout.
    infoTextctrl->SetMinSize(wxSize(-1, 3 * infoTextctrl->GetCharHeight() + 16));
    // a wider frame widens the view only: the control column keeps its width
    splitter->SetSashGravity(1.0);
}

void WMain_wxg::do_layout()
{
    const int B = 4; // every border of the window
    // the smallest the frame can be made: it fits an 800 x 600 screen
    const int MIN_WIDTH = 800, MIN_HEIGHT = 600;
    const int LIST_MIN_ROWS = 5; // the algorithm list's, in a short column

    wxBoxSizer* sizerFrame = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* sizerControls = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* sizerInputAlgorithm = new wxStaticBoxSizer(inputAlgorithmBox, wxVERTICAL);
    wxBoxSizer* sizerPivotRule = new wxBoxSizer(wxHORIZONTAL);
    wxFlexGridSizer* gridInput = new wxFlexGridSizer(3, 2, 0, 0);
    wxBoxSizer* sizerArraySize = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* sizerAnimationControls = new wxStaticBoxSizer(animationControlsBox, wxVERTICAL);
    wxBoxSizer* sizerAnimationInner = new wxBoxSizer(wxVERTICAL);
    wxFlexGridSizer* gridStatus = new wxFlexGridSizer(7, 2, 0, 0);
    wxBoxSizer* sizerSoundSustain = new wxBoxSizer(wxHORIZONTAL);
    wxGridSizer* gridButtons = new wxGridSizer(3, 2, 0, 0);
    wxBoxSizer* sizerView = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* sizerTimeline = new wxBoxSizer(wxHORIZONTAL);

    // the state over the view, the view, and the run's timeline under it
    sizerView->Add(labelRunState, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, B);
    sizerView->Add(sortview, 1, wxEXPAND, 0);
    sizerTimeline->Add(timelineSlider, 1, wxALIGN_CENTER_VERTICAL, 0);
    sizerTimeline->Add(labelTimelineValue, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, B);
    sizerView->Add(sizerTimeline, 0, wxEXPAND | wxLEFT, B);
    viewPanel->SetSizer(sizerView);

    // "Animation Controls": the buttons, then the status grid
    const int buttonFlags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    gridButtons->Add(runButton, 0, buttonFlags, B);
    gridButtons->Add(resetButton, 0, buttonFlags, B);
    gridButtons->Add(stepButton, 0, buttonFlags, B);
    gridButtons->Add(soundButton, 0, buttonFlags, B);
    gridButtons->Add(aboutButton, 0, buttonFlags, B);
    gridButtons->Add(randomButton, 0, buttonFlags, B);
    sizerAnimationInner->Add(gridButtons, 0, wxEXPAND, 0);

    const int rowFlags = wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL;
    wxStaticText* labelSpeed = new wxStaticText(controlPanel, wxID_ANY, _("Speed: "));
    gridStatus->Add(labelSpeed, 0, wxALIGN_CENTER_VERTICAL, 0);
    gridStatus->Add(speedSlider, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
    wxStaticText* labelDelay = new wxStaticText(controlPanel, wxID_ANY, _("Delay: "));
    gridStatus->Add(labelDelay, 0, rowFlags, B);
    gridStatus->Add(labelDelayValue, 0, rowFlags | wxEXPAND, B);
    wxStaticText* labelSoundSustain = new wxStaticText(controlPanel, wxID_ANY, _("Sound Sustain: "));
    gridStatus->Add(labelSoundSustain, 0, rowFlags, B);
    sizerSoundSustain->Add(soundSustainSlider, 1, rowFlags, B);
    sizerSoundSustain->Add(labelSoundSustainValue, 0, rowFlags | wxLEFT | wxFIXED_MINSIZE, B);
    gridStatus->Add(sizerSoundSustain, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
    wxStaticText* labelComparisons = new wxStaticText(controlPanel, wxID_ANY, _("Comparisons: "));
    gridStatus->Add(labelComparisons, 0, rowFlags, B);
    gridStatus->Add(labelComparisonsValue, 0, rowFlags | wxEXPAND, B);
    wxStaticText* labelAccesses = new wxStaticText(controlPanel, wxID_ANY, _("Array Accesses: "));
    gridStatus->Add(labelAccesses, 0, rowFlags, B);
    gridStatus->Add(labelAccessesValue, 0, rowFlags | wxEXPAND, B);
    wxStaticText* labelInversions = new wxStaticText(controlPanel, wxID_ANY, _("Inversions: "));
    gridStatus->Add(labelInversions, 0, rowFlags, B);
    gridStatus->Add(labelInversionsValue, 0, rowFlags | wxEXPAND, B);
    wxStaticText* labelRuns = new wxStaticText(controlPanel, wxID_ANY, _("Runs: "));
    gridStatus->Add(labelRuns, 0, rowFlags, B);
    gridStatus->Add(labelRunsValue, 0, rowFlags | wxEXPAND, B);
    gridStatus->AddGrowableCol(1);
    sizerAnimationInner->Add(gridStatus, 1, wxEXPAND, 0);
    sizerAnimationControls->Add(sizerAnimationInner, 1, wxEXPAND, 0);
    sizerControls->Add(sizerAnimationControls, 0, wxALL | wxEXPAND, B);

    // "Input and Algorithm": input grid (with the list's family filter), list,
    // pivot rule row, description
    wxStaticText* labelInputType = new wxStaticText(controlPanel, wxID_ANY, _("Input Type: "));
    gridInput->Add(labelInputType, 0, rowFlags, B);
    gridInput->Add(inputTypeChoice, 0, rowFlags | wxEXPAND, B);
    wxStaticText* labelArraySize = new wxStaticText(controlPanel, wxID_ANY, _("Array Size: "));
    gridInput->Add(labelArraySize, 0, rowFlags, B);
    sizerArraySize->Add(arraySizeSlider, 1, rowFlags, B);
    sizerArraySize->Add(arraySizeSpin, 0, rowFlags | wxLEFT, B);
    gridInput->Add(sizerArraySize, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);
    wxStaticText* labelFamily = new wxStaticText(controlPanel, wxID_ANY, _("Family: "));
    gridInput->Add(labelFamily, 0, rowFlags, B);
    gridInput->Add(familyChoice, 0, rowFlags | wxEXPAND, B);
    gridInput->AddGrowableCol(1);
    sizerInputAlgorithm->Add(gridInput, 0, wxEXPAND, 0);
    sizerInputAlgorithm->Add(algoList, 1, wxEXPAND, 0);
    sizerPivotRule->Add(labelPivotRule, 0, rowFlags, B);
    sizerPivotRule->Add(pivotRuleChoice, 1, rowFlags, B);
    pivotRulePanel->SetSizer(sizerPivotRule);
    sizerInputAlgorithm->Add(pivotRulePanel, 0, wxEXPAND, 0);
    sizerInputAlgorithm->Add(infoTextctrl, 0, wxEXPAND, 0);
    sizerControls->Add(sizerInputAlgorithm, 1, wxALL | wxEXPAND, B);
    controlPanel->SetSizer(sizerControls);
    // too short for the column: it scrolls, never sideways; the list keeps a
    // few rows then
    controlPanel->SetScrollRate(0, 8);
    // its scroll bar stays, whether or not the column is short: it never
    // comes and goes as the window's height changes
    controlPanel->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
    algoList->SetMinSize(wxSize(-1, LIST_MIN_ROWS * algoList->GetCharHeight() * 3 / 2));
    // the frame fits itself to the whole column first
    controlPanel->SetMinSize(wxSize(sizerControls->GetMinSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                                    sizerControls->GetMinSize().y));

    splitter->SplitVertically(viewPanel, controlPanel, 10);
    sizerFrame->Add(splitter, 1, wxEXPAND, 0);
    SetSizer(sizerFrame);
    sizerFrame->Fit(this);
    // a frame smaller than its content shows all of it still: the column
    // scrolls and the view draws smaller
    SetMinSize(wxSize(std::min(GetSize().x, MIN_WIDTH), std::min(GetSize().y, MIN_HEIGHT)));
    controlPanel->SetMinSize(wxSize(controlPanel->GetMinSize().x, -1));
    Layout();
    Centre();
}

// ---------------------------------------------------------------------------
// The About dialog

WAbout_wxg::WAbout_wxg(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    labelTitle = new wxStaticText(this, wxID_ANY, _("Quorvex"));
    labelBuildDate = new wxStaticText(this, wxID_ANY, _("Build Time: "), wxDefaultPosition,
                                      wxDefaultSize, wxALIGN_CENTRE);
    buttonOK = new wxButton(this, wxID_OK, wxEmptyString);

    set_properties();
    do_layout();
}

void WAbout_wxg::set_properties()
{
    SetTitle(_("About"));
    labelTitle->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                               false, wxEmptyString));
}

void WAbout_wxg::do_layout()
{
    const int B = 12;
    const int centred = wxALIGN_CENTER_HORIZONTAL;

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(labelTitle, 0, wxALL | centred, B);
    wxStaticText* labelDescription = new wxStaticText(
        this, wxID_ANY,
        _("Visualization and \"audibilization\" of many\n"
          "popular sorting algorithms for integers.\n"
          "Also counts the number of comparisons\n"
          "and array accesses while running."));
    sizer->Add(labelDescription, 0, wxLEFT | wxRIGHT | wxBOTTOM | centred, B);
    wxStaticText* labelAuthors = new wxStaticText(
        this, wxID_ANY, _("2025-2026\nThe Quorvex developers <developers@quorvex.org>"),
        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
    sizer->Add(labelAuthors, 1, wxLEFT | wxRIGHT | wxBOTTOM | centred, B);
    wxHyperlinkCtrl* hyperlink = new wxHyperlinkCtrl(this, wxID_ANY, g_web_address, g_web_address);
    sizer->Add(hyperlink, 0, wxLEFT | wxRIGHT | wxBOTTOM | centred, B);
    sizer->Add(labelBuildDate, 0, wxLEFT | wxRIGHT | wxBOTTOM | centred, B);
    sizer->Add(buttonOK, 0, wxLEFT | wxRIGHT | wxBOTTOM | centred | wxFIXED_MINSIZE, 15);
    SetSizer(sizer);
    sizer->Fit(this);
    Layout();
    Centre();
}
