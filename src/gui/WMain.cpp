#include "WMain.h"
#include "WRace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include <SDL.h>
#include <gtk/gtk.h>
#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/icon.h>
#include <wx/infobar.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "GroupDigits.h"
#include "InputFile.h"
#include "PythonScript.h"
#include "SortAlgo.h"
#include "UserAlgo.h"
#include "Version.h"
#include "ChoiceAgain.h"
#include "ModalCloseWatch.h"
#include "StateReport.h"
#include "Translations.h"
#include "Settings.h"
#include "WAbout.h"
#include "WCodePane.h"
#include "WExport.h"
#include "WShortcuts.h"

#include "quorvex.xpm"

// ---------------------------------------------------------------------------
// The application

bool MyApp::OnInit()
{
    // the user's language, before the first text is made
    InitTranslations(InstalledLocaleDir());
    // errors in boxes that a close request for the window ends
    delete wxLog::SetActiveTarget(new WatchedLogGui);
    if (SDL_Init(SDL_INIT_AUDIO) < 0) {
        wxLogError(wxString("Couldn't initialize SDL: ") + wxString(SDL_GetError(), wxConvISO8859_1));
        wxLog::FlushActive();
        return false;
    }

    m_audio.reset(new AudioOutput);
    WMain* frame = new WMain(nullptr, m_audio.get());
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int MyApp::OnExit()
{
    m_audio.reset();
    SDL_Quit();
    return wxApp::OnExit();
}

int MyApp::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_ACTIVATE)
        if (auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()))
            StateReport::WriteWhenLooping((static_cast<wxActivateEvent&>(event).GetActive() ? "active " : "inactive ") +
                                          window->GetTitle());
    return Event_Skip;
}

// ---------------------------------------------------------------------------
// The main window

wxBEGIN_EVENT_TABLE(WMain, WMain_wxg)
    EVT_TOGGLEBUTTON(ID_RUN_BUTTON, WMain::HandleRunToggle)
    EVT_BUTTON(ID_RESET_BUTTON, WMain::HandleReset)
    EVT_BUTTON(ID_STEP_BUTTON, WMain::HandleStep)
    EVT_TOGGLEBUTTON(ID_SOUND_BUTTON, WMain::HandleSoundToggle)
    EVT_BUTTON(ID_RANDOM_BUTTON, WMain::HandleRandom)
    EVT_BUTTON(wxID_ABOUT, WMain::HandleAbout)
    EVT_COMMAND_SCROLL(ID_SPEED_SLIDER, WMain::HandleSpeedScroll)
    EVT_COMMAND_SCROLL(ID_SOUND_SUSTAIN_SLIDER, WMain::HandleSustainScroll)
    EVT_BUTTON(ID_INVERSION_LABEL, WMain::HandleInversionsClick)
    EVT_COMMAND_SCROLL(ID_ARRAY_SIZE_SLIDER, WMain::HandleArraySizeScroll)
    EVT_SPINCTRL(ID_ARRAY_SIZE_SPIN, WMain::HandleArraySizeSpin)
    EVT_TEXT_ENTER(ID_ARRAY_SIZE_SPIN, WMain::HandleArraySizeEnter)
    EVT_CLOSE(WMain::HandleClose)
    EVT_CHOICE(ID_FAMILY_CHOICE, WMain::HandleFamilyChoice)
    EVT_LISTBOX(ID_ALGO_LIST, WMain::HandleAlgoSelect)
    EVT_LISTBOX_DCLICK(ID_ALGO_LIST, WMain::HandleAlgoActivate)
    EVT_CHOICE(ID_INPUT_TYPE_CHOICE, WMain::HandleInputTypeSelect)
    EVT_MENU(wxID_EXIT, WMain::HandleQuit)
    EVT_MENU(ID_MENU_FULL_SCREEN, WMain::HandleFullScreen)
    EVT_MENU(ID_MENU_RUN_PAUSE, WMain::HandleRunPause)
    EVT_MENU(ID_MENU_STEP, WMain::HandleStep)
    EVT_MENU(ID_MENU_RESET, WMain::HandleReset)
    EVT_MENU(ID_MENU_RANDOM, WMain::HandleRandom)
    EVT_MENU(ID_MENU_SHORTCUTS, WMain::HandleShortcuts)
    EVT_MENU(ID_MENU_EXPORT_VIDEO, WMain::HandleExportVideo)
    EVT_MENU_RANGE(ID_MENU_LOOK_FIRST, ID_MENU_LOOK_FIRST + LOOK_COUNT - 1, WMain::HandleLook)
    EVT_MENU(ID_MENU_RUN_ALL, WMain::HandleRunAll)
    EVT_MENU(wxID_ABOUT, WMain::HandleAbout)
    EVT_MENU(ID_MENU_STEP_BACK, WMain::HandleStepBack)
    EVT_MENU(ID_MENU_OPEN_ALGORITHM, WMain::HandleOpenAlgorithm)
    EVT_MENU(ID_MENU_REMOVE_ALGORITHM, WMain::HandleRemoveAlgorithm)
    EVT_MENU(ID_MENU_RACE, WMain::HandleRace)
    EVT_MENU(ID_MENU_CODE, WMain::HandleCode)
    EVT_MENU(ID_MENU_RESET_SETTINGS, WMain::HandleResetSettings)
    EVT_COMMAND_SCROLL(ID_TIMELINE_SLIDER, WMain::HandleTimelineScroll)
wxEND_EVENT_TABLE()

WMain::WMain(wxWindow* parent, AudioOutput* audio)
    : WMain_wxg(this, parent, wxID_ANY, wxEmptyString),
      m_array_size(100),
      m_refresh_timer(nullptr), m_export(nullptr), m_shortcuts(nullptr),
      m_pick_random(static_cast<uint32_t>(wxGetLocalTime())),
      m_own_audio(audio ? nullptr : new AudioOutput), m_audio(audio ? audio : m_own_audio.get()),
      m_session(new RunSession(sortview->m_items, *sortview, [this] { return Chosen(); }))
{
    m_session->Observe([this](RunSession::Change change) { SessionChanged(change); });
    Run().sound_on = false;

    pivotRulePanel->Hide();
    infoTextctrl->Hide();

    SetIcon(wxIcon(quorvex_xpm));
    SetTitle(wxString(_("Quorvex " QUORVEX_VERSION " - ")) + g_web_address);

    // the control column starts about 280 pixels wide, wider where its
    // content needs it (larger text), and keeps its width
    splitter->SetSashPosition(GetSize().GetWidth() - ColumnWidth(), true);

    // the user's own scripts follow the catalogue
    for (const std::string& error : LoadUserAlgorithms()) wxLogWarning("%s", wxString::FromUTF8(error));
    for (size_t k = 0; k < AlgoCount(); ++k) {
        algoList->Append(ListName(k));
        m_listed.push_back(k);
    }
    // the run's keys, wherever the focus is
    Bind(wxEVT_CHAR_HOOK, &WMain::HandleCharHook, this);
    // the description's lines follow the column's size
    controlPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& se) {
        se.Skip();
        FitInfoText();
    });
    // "Open Algorithm…" is also in the list's context menu
    algoList->Bind(wxEVT_CONTEXT_MENU, &WMain::HandleAlgoContextMenu, this);
    // set from code: no selection event, pivot row and description stay hidden
    algoList->SetSelection(0);

    familyChoice->Append(_("All"));
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) familyChoice->Append(AlgoFamilyName(static_cast<AlgoFamily>(f)));
    familyChoice->SetSelection(0);

    wxArrayString inputTypes;
    SortArray::ListInputTypes(inputTypes);
    for (wxString& type : inputTypes) type = wxGetTranslation(type);
    inputTypeChoice->Append(inputTypes);
    // the ellipsis is not ASCII: the text is taken as UTF-8 whatever the locale
    inputTypeChoice->Append(wxGetTranslation(wxString::FromUTF8("From File\u2026")));
    // picked again while selected, it asks for a file again
    BindChoiceAgain(inputTypeChoice, [this](int type) {
        if (type == FromFilePosition()) ChooseInputFile();
    });
    sortview->m_items.FillArray(0, 100);
    inputTypeChoice->SetSelection(0);
    inputTypeChoice->SetToolTip(wxGetTranslation(g_input_types[0].description));

    arraySizeSlider->SetValue(100);
    ApplyArraySize(100);

    pivotRuleChoice->Append(PivotRuleNames());
    pivotRuleChoice->SetSelection(0);

    speedSlider->SetValue(1000);
    ApplySpeed(1000);

    soundSustainSlider->SetValue(700);
    ApplySustain(700);

    // the audio device, paused until Sound is pressed; it mixes the window's
    // run (and a race's)
    m_audio->SetWindowArray(&sortview->m_items);
    if (!m_audio->Ok()) {
        ShowNoSoundDevice(wxString(m_audio->Error().c_str(), wxConvISO8859_1));
        soundButton->Disable();
    }

    soundButton->SetValue(false);
    // the window's place and the choices of the last run of the program
    m_fitted_size = GetSize();
    ApplySettings(Settings::Load(), true);
    UpdateHeader();

    // View > Code: the pane under the view, hidden until asked for
    m_code_pane = new WCodePane(viewPanel);
    viewPanel->GetSizer()->Add(m_code_pane, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    m_code_pane->Hide();
    viewMenu->AppendCheckItem(ID_MENU_CODE, _("&Code\tCtrl+L"),
                              _("Shows the algorithm's pseudo-code (or your script) with the line of the access shown."));

    Show(true);
    // the toolkit sizes a window anew as it first shows it
    ApplyPlace(m_settings, true);

    m_refresh_timer = new RefreshTimer(this);
    WakeRefresh();
}

void WMain::ShowNoSoundDevice(const wxString& details)
{
    // a bar over the window, not a box: the program runs well without sound
    soundInfoBar = new wxInfoBar(this);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(soundInfoBar, 0, wxEXPAND);
    GetSizer()->Detach(splitter);
    column->Add(splitter, 1, wxEXPAND);
    SetSizer(column);
    m_sound_details = details;
    soundInfoBar->AddButton(ID_SOUND_DETAILS, _("Details"));
    soundInfoBar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // the bar tells the audio library's own words, and stays
        const wxString text = NoSoundDeviceText() + "\n" + wxString::Format(_("Couldn't open audio: %s"), m_sound_details);
        soundInfoBar->ShowMessage(text, wxICON_INFORMATION);
        StateReport::Write("info " + text);
    }, ID_SOUND_DETAILS);
    soundInfoBar->ShowMessage(NoSoundDeviceText(), wxICON_INFORMATION);
    StateReport::Write("info " + NoSoundDeviceText());
}

wxString WMain::NoSoundDeviceText()
{
    return _("There is no sound device: Quorvex runs silently.");
}

int WMain::ColumnWidth() const
{
    // room for the column's content beside its scrollbar
    const int content = controlPanel->GetSizer()->GetMinSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    return std::max(280, content + splitter->GetSashSize());
}

void WMain::WakeRefresh()
{
    if (m_refresh_timer && !m_closing && !m_refresh_timer->IsRunning()) m_refresh_timer->Start(33, wxTIMER_CONTINUOUS);
}

bool WMain::TryBefore(wxEvent& event)
{
    // a command may start a worker, fill the array or change what a label
    // shows, and so may a worker's completion; the toolkit's interface
    // updates change nothing of that
    const wxEventType type = event.GetEventType();
    if ((event.IsCommandEvent() && type != wxEVT_UPDATE_UI) || type == wxEVT_THREAD) WakeRefresh();
    return WMain_wxg::TryBefore(event);
}

WMain::~WMain()
{
    // what the window shows now is what the next start shows
    CurrentSettings().Save();
    // the timer must never fire on a frame that is going away
    if (m_refresh_timer) {
        m_refresh_timer->Stop();
        delete m_refresh_timer;
        m_refresh_timer = nullptr;
    }
    // the worker sorts the view's array and the audio callback reads it: both
    // end before the base class destroys the view
    m_session.reset();
    // a race ends with its window's owner, before the sound goes
    if (m_race) m_race->Detach();
    m_race = nullptr;
    m_audio->SetWindowHeard(false);
    m_audio->SetWindowArray(nullptr);
}

RunChoice WMain::Chosen() const
{
    RunChoice c;
    c.algorithm = SelectedAlgorithm();
    c.input = inputTypeChoice->GetSelection();
    c.size = m_array_size;
    c.pivot = pivotRuleChoice->GetSelection();
    return c;
}

void WMain::SessionChanged(RunSession::Change change)
{
    switch (change) {
    case RunSession::Change::State:
        break;
    case RunSession::Change::Finished:
        runButton->SetValue(false);
        // the user's script failed: file, line and exception, in a message box
        if (!m_session->FinishMessage().empty()) wxLogError("%s", wxString::FromUTF8(m_session->FinishMessage()));
        break;
    case RunSession::Change::Moment:
        m_refresh_timer->Notify();
        break;
    case RunSession::Change::RunAllEntry:
        // Run All's entry is selected in the list as it starts, and scrolled
        // into sight
        algoList->SetSelection(static_cast<int>(m_session->RunAlgorithm()));
        algoList->EnsureVisible(static_cast<int>(m_session->RunAlgorithm()));
        ShowAlgorithmInfo();
        runButton->SetValue(m_session->Working());
        break;
    }
    ShowTravelAllowed();
    UpdateTimeline();
    UpdateHeader();
    WakeRefresh();
}

wxString WMain::HeaderText() const
{
    const RunSession& session = *m_session;
    const RunState state = session.State();
    const SortArray& A = sortview->m_items;

    // the algorithm of the run on the array shown, or the one chosen for it
    wxString name;
    if (m_random_pick) {
        const bool over = state == RunState::Done || state == RunState::Stopped || state == RunState::Failed;
        name = over ? wxString::Format(_("Random pick: %s"), AlgoShownName(session.RunAlgorithm()))
                    : wxString(_("Random pick"));
    }
    else if (state != RunState::Ready) {
        name = AlgoShownName(session.RunAlgorithm());
    }
    else {
        const int sel = SelectedAlgorithm();
        name = sel == wxNOT_FOUND ? wxString(_("No algorithm selected")) : AlgoShownName(static_cast<size_t>(sel));
    }

    const int fill = session.FillInput();
    const auto input_name = [](int input) {
        return wxGetTranslation(InputName(input == FromFilePosition() ? INPUT_FROM_FILE : static_cast<size_t>(input)));
    };
    const size_t size = A.size();
    wxString text = name + wxString::FromUTF8("  ·  ") + input_name(fill) + ", " +
                    wxString::Format(size == 1 ? _("%s item") : _("%s items"), GroupDigits(size));
    // an algorithm runs at any size; above the size its catalogue entry
    // lists (as Run All keeps to), the header says so beside the size
    const int named = m_random_pick                ? wxNOT_FOUND
                      : state != RunState::Ready ? static_cast<int>(session.RunAlgorithm())
                                                 : SelectedAlgorithm();
    if (named != wxNOT_FOUND && !IsUserAlgorithm(static_cast<size_t>(named)) &&
        size > g_algolist[named].size_limit)
        text += wxString::Format(_(", above its listed size limit of %s"), GroupDigits(g_algolist[named].size_limit));

    wxString what;
    switch (state) {
    case RunState::Ready: what = _("Ready"); break;
    case RunState::Running: what = _("Running"); break;
    case RunState::Paused: what = _("Paused"); break;
    case RunState::Stepping: what = _("Stepping"); break;
    case RunState::TravelledBack:
        what = wxString::Format(_("Stepping back (access %s of %s)"), GroupDigits(session.Shown()),
                                GroupDigits(session.Reached()));
        break;
    case RunState::Done: what = A.m_sorted_ok ? _("Done (sorted)") : _("Done (not sorted)"); break;
    case RunState::Stopped: what = _("Stopped"); break;
    case RunState::Failed: {
        // the reason's first line: the box has the whole message
        const wxString reason = wxString::FromUTF8(session.Failure()).BeforeFirst('\n');
        what = wxString::Format(_("Failed: %s"), reason);
        break;
    }
    }
    text += wxString::FromUTF8("  —  ") + what;

    // a size or input chosen for the next fill
    const int input = inputTypeChoice->GetSelection();
    const bool file = input == FromFilePosition();
    const bool other_size = !file && m_array_size != size;
    if (input != fill || other_size) {
        wxString next = file ? input_name(input)
                             : wxString::Format(m_array_size == 1 ? _("%s item") : _("%s items"),
                                                GroupDigits(m_array_size)) +
                                   ", " + input_name(input);
        text += wxString::Format(_("    (next run: %s)"), next);
    }
    return text;
}

void WMain::UpdateHeader()
{
    if (m_random_pick && m_session->RunAlgorithm() != m_random_algorithm) m_random_pick = false;
    const wxString text = HeaderText();
    if (labelRunState->GetLabel() != text) labelRunState->SetLabel(text);
}

int WMain::SelectedAlgorithm() const
{
    const int row = algoList->GetSelection();
    if (row == wxNOT_FOUND) return wxNOT_FOUND;
    return static_cast<int>(m_listed[static_cast<size_t>(row)]);
}

void WMain::ApplyFamilyFilter(int choice)
{
    const int selected = SelectedAlgorithm();
    m_listed.clear();
    wxArrayString names;
    // the user's own belong to no family: they are listed under all
    const size_t count = choice > 0 ? g_algolist_size : AlgoCount();
    for (size_t k = 0; k < count; ++k) {
        if (choice > 0 && g_algolist[k].family != static_cast<AlgoFamily>(choice - 1)) continue;
        if (m_removed.count(k)) continue;
        m_listed.push_back(k);
        names.Add(ListName(k));
    }
    algoList->Set(names);

    int row = m_listed.empty() ? wxNOT_FOUND : 0;
    for (size_t r = 0; r < m_listed.size(); ++r)
        if (static_cast<int>(m_listed[r]) == selected) row = static_cast<int>(r);
    algoList->SetSelection(row);
    ShowAlgorithmInfo();
}

bool WMain::RunAlgorithm()
{
    m_random_pick = false;
    const bool started = m_session->Start(Chosen());
    runButton->SetValue(started);
    return started;
}

// ---------------------------------------------------------------------------
// Time travel

void WMain::StepBack()
{
    if (m_session->StepBack()) runButton->SetValue(false);
}

void WMain::TravelTo(uint64_t access)
{
    if (m_session->TravelTo(access)) runButton->SetValue(false);
}

void WMain::ShowTravelAllowed()
{
    const bool untravelled = m_session->Untravelled();
    if (untravelled == m_untravelled_shown) return;
    m_untravelled_shown = untravelled;
    menuBar->Enable(ID_MENU_STEP_BACK, !untravelled);
    timelineSlider->SetToolTip(untravelled ? _("Your own algorithm's run is shown only as it goes: a script may "
                                               "not do the same thing when run again, so there is no going back "
                                               "in it.")
                                           : _("The run's array accesses, then the result check's reads: drag "
                                               "to see the run at any of them. Left steps back one access, Right "
                                               "steps forward."));
}

void WMain::UpdateTimeline()
{
    const RunSession& session = *m_session;
    // a live run is where its worker is; the accesses reached before a
    // travel back stay on the timeline
    const uint64_t live = session.Working() ? session.LiveReached() : session.Reached();
    const uint64_t total = !session.Recorded() ? 0 : std::max<uint64_t>(session.Reached(), live);
    const uint64_t at = sortview->ShowsMoment() || session.Travelling() ? session.Shown() : live;
    if (total == 0) {
        if (timelineSlider->IsEnabled()) {
            timelineSlider->SetRange(0, 1);
            timelineSlider->SetValue(0);
            timelineSlider->Disable();
            labelTimelineValue->SetLabel(wxEmptyString);
            labelTimelineValue->GetContainingSizer()->Layout();
        }
        return;
    }
    // the slider's positions are ints: long runs take several accesses a step
    const uint64_t most = 1u << 30;
    m_timeline_scale = (total + most - 1) / most;
    const int last = static_cast<int>(total / m_timeline_scale), pos = static_cast<int>(at / m_timeline_scale);
    if (!timelineSlider->IsEnabled()) timelineSlider->Enable();
    if (timelineSlider->GetMax() != last || timelineSlider->GetMin() != 0) timelineSlider->SetRange(0, last);
    if (timelineSlider->GetValue() != pos) timelineSlider->SetValue(pos);
    // the timeline steps through every paced access, the result check's
    // reads too, which Array Accesses does not count: it says so
    const wxString text =
        m_finding_shown
            ? wxString::Format(_(L"finding access %s of %s\u2026"), GroupDigits(at), GroupDigits(total))
            : wxString::Format(_("access %s of %s (counting the result check)"), GroupDigits(at), GroupDigits(total));
    const wxString before = labelTimelineValue->GetLabel();
    if (before != text) {
        labelTimelineValue->SetLabel(text);
        // digits are all as wide: the row is laid out again only when the
        // text's length changes, not at every tick of a running run
        if (before.length() != text.length()) labelTimelineValue->GetContainingSizer()->Layout();
    }
}

// ---------------------------------------------------------------------------
// Value mappings of the sliders

double SpeedDelay(unsigned int pos)
{
    // 20000^(pos/2000) / 10 ms: about 0.1 ms at 1, 14.1 ms at 1000, 2 s at 2000
    if (pos == 0) return 0.0;
    return std::exp2(pos / 2000.0 * 9.903487552536127 / 1.3862943611198906 * 2) / 10.0;
}

wxString DelayLabel(double delay)
{
    if (delay > 10) return wxString::Format(_("%.0f ms per access"), delay);
    if (delay > 1) return wxString::Format(_("%.1f ms per access"), delay);
    return wxString::Format(_("%.2f ms per access"), delay);
}

void WMain::ApplySpeed(unsigned int pos)
{
    SortRun& run = Run();
    run.delay_ms = SpeedDelay(pos);
    labelDelayValue->SetLabel(DelayLabel(run.delay_ms));
    labelDelayValue->GetContainingSizer()->Layout();
}

void WMain::ApplySustain(unsigned int pos)
{
    // 50^(pos/2000): from 1 to 50 times the delay
    Run().sustain = std::exp2(pos / 2000.0 * 3.912023005428146 / 1.3862943611198906 * 2);

    labelSoundSustainValue->SetLabel(wxString::Format(_("%.1f"), static_cast<double>(Run().sustain)));
    labelSoundSustainValue->GetContainingSizer()->Layout();
}

void WMain::ApplyArraySize(unsigned int pos)
{
    // takes effect at the next refill
    m_array_size = pos;

    // the slider and the field show the same size, whichever was moved; a
    // size typed beyond the slider's end puts the slider at its end
    const int slider = std::min(static_cast<int>(pos), arraySizeSlider->GetMax());
    if (arraySizeSlider->GetValue() != slider) arraySizeSlider->SetValue(slider);
    if (arraySizeSpin->GetValue() != static_cast<int>(pos)) arraySizeSpin->SetValue(static_cast<int>(pos));
}

// ---------------------------------------------------------------------------
// Handlers, in the order of the event table

void WMain::HandleRunToggle(wxCommandEvent& ce)
{
    // a worker that ended but whose completion event is still queued
    m_session->Reap();

    if (ce.IsChecked()) {
        if (m_session->Travelling()) {
            runButton->SetValue(m_session->GoOnFromShown(Chosen(), false));
            StateReport::Write(runButton->GetValue() ? "running" : "paused");
            return;
        }
        if (!m_session->Working()) {
            RunAlgorithm(); // sets the button itself
            StateReport::Write(runButton->GetValue() ? "running" : "paused");
            return;
        }
        m_session->Resume();
    }
    else {
        m_session->Pause();
    }
    StateReport::Write(ce.IsChecked() ? "running" : "paused");
}

void WMain::HandleReset(wxCommandEvent&)
{
    m_random_pick = false;
    m_session->Stop();
    runButton->SetValue(false);
    m_session->Refill(Chosen());
}

void WMain::HandleStep(wxCommandEvent&)
{
    if (m_session->Travelling()) {
        runButton->SetValue(m_session->GoOnFromShown(Chosen(), true));
    }
    else if (m_session->Working()) {
        runButton->SetValue(false);
        m_session->StepOnce();
    }
    else if (RunAlgorithm()) {
        // the Run button stays pressed, as RunAlgorithm left it
        m_session->StepOnce();
    }
}

void WMain::HandleSoundToggle(wxCommandEvent& ce)
{
    if (ce.IsChecked()) {
        // the renderer starts afresh before the device calls back, and
        // recording starts after that
        m_audio->SetWindowHeard(true);
        Run().sound_on = true;
    }
    else {
        // recording stops before the device is paused; a race heard goes on
        Run().sound_on = false;
        m_audio->SetWindowHeard(false);
    }
    StateReport::Write(ce.IsChecked() ? "sound on" : "sound off");
}

void WMain::HandleRace(wxCommandEvent&)
{
    // the window's own run stops: the race is the one to watch and hear
    m_session->Stop();
    runButton->SetValue(false);
    if (m_race) m_race->Raise();
    else m_race = new WRace(this, RaceChoices(), *m_audio, Run().sustain, [this](WRace* race) { RaceClosed(race); });
}

RaceDefaults WMain::RaceChoices() const
{
    RaceDefaults d;
    d.algorithm = SelectedAlgorithm();
    d.pivot = pivotRuleChoice->GetSelection();
    d.input = inputTypeChoice->GetSelection();
    d.size = m_array_size;
    d.speed = speedSlider->GetValue();
    d.sound = soundButton->GetValue();
    d.sound_enabled = soundButton->IsEnabled();
    d.picks = m_race_picks;
    return d;
}

void WMain::RaceClosed(WRace* race)
{
    m_race_picks = race->Picks();
    if (m_race == race) m_race = nullptr;
}

void WMain::HandleRandom(wxCommandEvent&)
{
    m_session->Stop();

    // among the algorithms listed, all of them unless a family is chosen; the
    // user's own, listed last, are run by choice only
    const uint32_t count = static_cast<uint32_t>(
        std::count_if(m_listed.begin(), m_listed.end(), [](size_t k) { return !IsUserAlgorithm(k); }));
    if (count == 0) return;
    algoList->SetSelection(static_cast<int>(static_cast<uint32_t>(m_pick_random.Next()) % count));

    m_session->Refill(Chosen());
    if (RunAlgorithm()) {
        m_random_pick = true;
        m_random_algorithm = m_session->RunAlgorithm();
    }

    // the random choice stays a surprise: nothing is shown as selected
    algoList->SetSelection(wxNOT_FOUND);
    UpdateHeader();
    StateReport::Write("random");
}

void WMain::HandleAbout(wxCommandEvent&)
{
    WAbout dlg(this);
    // a close request for this window while the box is open ends the box,
    // then closes the window as it would have without the box
    ModalCloseWatch watch(this, &dlg);
    dlg.ShowModal();
    if (watch.CloseRequested()) Close();
}

void WMain::HandleSpeedScroll(wxScrollEvent& se)
{
    ApplySpeed(se.GetInt());
}

void WMain::HandleSustainScroll(wxScrollEvent& se)
{
    ApplySustain(se.GetInt());
}

void WMain::HandleInversionsClick(wxCommandEvent&)
{
    sortview->m_items.ToggleInversions();
}

void WMain::HandleArraySizeScroll(wxScrollEvent& se)
{
    ApplyArraySize(se.GetInt());
}

void WMain::HandleArraySizeSpin(wxSpinEvent& se)
{
    ApplyArraySize(static_cast<unsigned>(std::clamp(se.GetPosition(), 1, ARRAY_SIZE_TYPED_MAX)));
}

void WMain::HandleArraySizeEnter(wxCommandEvent&)
{
    // Enter takes the number typed, as leaving the field does
    ApplyArraySize(static_cast<unsigned>(std::clamp(arraySizeSpin->GetValue(), 1, ARRAY_SIZE_TYPED_MAX)));
}

void WMain::HandleClose(wxCloseEvent& ce)
{
    // A closing window has nothing more to show: its run, its travel and
    // its refresh end now, not once the toolkit destroys it, which waits
    // until no event is pending: with a million items to paint at every
    // tick on a busy machine, that could be seconds away.
    m_closing = true;
    if (m_refresh_timer) m_refresh_timer->Stop();
    m_session->Stop();
    m_session->EndTravel();
    ce.Skip(); // the toolkit's own handling: the window is destroyed
}

void WMain::HandleFamilyChoice(wxCommandEvent&)
{
    ApplyFamilyFilter(familyChoice->GetSelection());
}

void WMain::HandleAlgoSelect(wxCommandEvent&)
{
    ShowAlgorithmInfo();
    StateReport::Write("selected " + algoList->GetStringSelection());
}

void WMain::ShowAlgorithmInfo()
{
    const int sel = SelectedAlgorithm();
    const bool listed = sel >= 0 && static_cast<size_t>(sel) < g_algolist_size;

    // by the entry's trait, not its name: "Binary Quick Sort" takes no pivot
    pivotRulePanel->Show(listed && g_algolist[sel].UsesPivotRule());

    // the description, and a note where the adversary cannot drive the entry
    const bool own = sel != wxNOT_FOUND && IsUserAlgorithm(static_cast<size_t>(sel));
    menuBar->Enable(ID_MENU_REMOVE_ALGORITHM, own);
    wxString text = listed ? AlgoShownDescription(static_cast<size_t>(sel)) + "\n" + AlgoTraitsText(g_algolist[sel]) : wxString();
    if (own) {
        const UserAlgorithm& user = *UserAlgorithmAt(static_cast<size_t>(sel));
        text = user.entry.description;
        if (!text.empty()) text += "\n";
        text += wxString::Format(_("Your own algorithm, from %s"), wxString::FromUTF8(user.path));
    }
    const int type = inputTypeChoice->GetSelection();
    if (sel != wxNOT_FOUND && !AdversaryDrives(static_cast<size_t>(sel)) && type >= 0 && type < FromFilePosition() &&
        g_input_types[type].per_algorithm) {
        if (!text.empty()) text += "\n";
        text += own ? wxString::Format(_("%s is your own: no adversary runs it, and its input is a shuffle."),
                                       AlgoShownName(static_cast<size_t>(sel)))
                    : wxString::Format(_("%s makes no comparisons, so no adversary can drive it: its input is a shuffle."),
                                       AlgoShownName(static_cast<size_t>(sel)));
    }

    if (!text.empty()) {
        infoTextctrl->SetValue(text);
        infoTextctrl->Show();
    }
    else {
        infoTextctrl->Hide();
    }

    infoTextctrl->GetContainingSizer()->Layout();
    FitInfoText();
    // a shorter list still shows the selected row
    if (algoList->GetSelection() != wxNOT_FOUND) algoList->EnsureVisible(algoList->GetSelection());
}

void WMain::FitInfoText()
{
    // the height the toolkit's text view needs for the text at its width,
    // measured with its own font and wrapping
    int lines = INFO_TEXT_MIN_LINES;
    GtkWidget* box = infoTextctrl->GetHandle();
    GtkWidget* view = box && GTK_IS_BIN(box) ? gtk_bin_get_child(GTK_BIN(box)) : nullptr;
    if (view && GTK_IS_TEXT_VIEW(view)) {
        // the box's width as laid out now (the toolkit's own allocation may
        // still be the last one), less its frame and a scrollbar
        const int width = infoTextctrl->GetSize().GetWidth() - INFO_TEXT_FRAME -
                          gtk_text_view_get_left_margin(GTK_TEXT_VIEW(view)) -
                          gtk_text_view_get_right_margin(GTK_TEXT_VIEW(view));
        if (width > 0) {
            PangoLayout* layout = gtk_widget_create_pango_layout(view, infoTextctrl->GetValue().utf8_str());
            pango_layout_set_width(layout, width * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            g_object_unref(layout);
            // whole lines, and one to spare
            lines = (h + infoTextctrl->GetCharHeight() - 1) / infoTextctrl->GetCharHeight() + 1;
        }
    }
    const int line = infoTextctrl->GetCharHeight();
    const int least = INFO_TEXT_MIN_LINES * line + 16;
    const int wanted = std::max(least, std::min(lines, INFO_TEXT_MAX_LINES) * line + 16);
    // Never at the list's expense below a few rows (its scrollbar needs
    // them): the column laid out with the box at its least, then the box
    // takes what the list can spare. Both layouts come before the toolkit
    // gives the widgets their sizes, so the list is never squeezed.
    infoTextctrl->SetMinSize(wxSize(-1, least));
    controlPanel->Layout();
    const int spare = algoList->GetSize().GetHeight() - (LIST_MIN_ROWS * algoList->GetCharHeight() + 24);
    const int height = std::max(least, std::min(wanted, least + spare));
    if (height == least) return;
    infoTextctrl->SetMinSize(wxSize(-1, height));
    controlPanel->Layout();
}
void WMain::HandleAlgoActivate(wxCommandEvent&)
{
    if (m_session->Working() || m_session->Travelling()) {
        m_session->Stop();
        m_session->Refill(Chosen());
    }
    RunAlgorithm();
}

// ---------------------------------------------------------------------------
// The user's own algorithms

wxString WMain::ListName(size_t position)
{
    return AlgoShownName(position);
}

int WMain::UserAlgorithmPosition(const wxString& path)
{
    const std::string wanted(path.utf8_str());
    for (size_t p = g_algolist_size; p < AlgoCount(); ++p)
        if (UserAlgorithmAt(p)->path == wanted) return static_cast<int>(p);
    return wxNOT_FOUND;
}

bool WMain::RemoveAlgorithm(size_t position)
{
    if (!IsUserAlgorithm(position) || m_removed.count(position)) return false;
    // a run of it ends first: the window never runs what it does not list
    if (m_session->RunAlgorithm() == position && (m_session->Working() || m_session->Travelling())) {
        m_session->Stop();
        runButton->SetValue(false);
    }
    m_removed.insert(position);
    ApplyFamilyFilter(familyChoice->GetSelection());
    return true;
}

void WMain::HandleRemoveAlgorithm(wxCommandEvent&)
{
    const int sel = SelectedAlgorithm();
    if (sel != wxNOT_FOUND) RemoveAlgorithm(static_cast<size_t>(sel));
}

bool WMain::OpenAlgorithm(const wxString& path)
{
    // a run going on is stopped first: the window never shows a script
    // selected while another algorithm runs (and a paused script holds the
    // interpreter that reading one needs)
    if (m_session->Working()) {
        m_session->Stop();
        runButton->SetValue(false);
    }
    size_t position = 0;
    std::string error;
    if (!OpenUserAlgorithm(std::string(path.utf8_str()), position, error)) {
        wxLogError("%s", wxString::FromUTF8(error));
        return false;
    }
    // every family: the user's own are listed under all; the list is made
    // again, so that a name read again shows, and one removed comes back
    m_removed.erase(position);
    familyChoice->SetSelection(0);
    ApplyFamilyFilter(0);
    for (size_t r = 0; r < m_listed.size(); ++r)
        if (m_listed[r] == position) algoList->SetSelection(static_cast<int>(r));
    // as if the user had clicked it: the pivot row and the description follow
    ShowAlgorithmInfo();
    return true;
}

void WMain::HandleOpenAlgorithm(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Open Algorithm"), wxString::FromUTF8(UserAlgorithmFolder()), wxEmptyString,
                        _("Python scripts (*.py)|*.py"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // a close request for this window while the dialog is open ends the
    // dialog, then closes the window
    ModalCloseWatch watch(this, &dialog);
    const int answer = dialog.ShowModal();
    if (watch.CloseRequested()) {
        Close();
        return;
    }
    if (answer == wxID_OK) OpenAlgorithm(dialog.GetPath());
}

std::unique_ptr<wxMenu> WMain::MakeAlgoContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(ID_MENU_OPEN_ALGORITHM, _(L"Open Algorithm\u2026\tCtrl+O"));
    menu->Append(ID_MENU_REMOVE_ALGORITHM, _("Remove From List"));
    const int sel = SelectedAlgorithm();
    menu->Enable(ID_MENU_REMOVE_ALGORITHM, sel != wxNOT_FOUND && IsUserAlgorithm(static_cast<size_t>(sel)));
    return menu;
}

void WMain::HandleAlgoContextMenu(wxContextMenuEvent&)
{
    std::unique_ptr<wxMenu> menu = MakeAlgoContextMenu();
    PopupMenu(menu.get());
}

void WMain::HandleStepBack(wxCommandEvent&)
{
    StepBack();
}

void WMain::HandleTimelineScroll(wxScrollEvent& se)
{
    TravelTo(static_cast<uint64_t>(se.GetPosition()) * m_timeline_scale);
}

void WMain::HandleInputTypeSelect(wxCommandEvent&)
{
    const int type = inputTypeChoice->GetSelection();
    if (type == FromFilePosition()) {
        ChooseInputFile();
        return;
    }
    m_input_type = type;
    inputTypeChoice->SetToolTip(wxGetTranslation(g_input_types[type].description));
    ShowAlgorithmInfo();
}

void WMain::ChooseInputFile()
{
    wxFileDialog dialog(this, _("Open an array of values"), wxEmptyString, wxEmptyString,
                        _("Text files (*.txt;*.csv)|*.txt;*.csv|All files|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // a close request for this window while the dialog is open ends the
    // dialog, then closes the window
    ModalCloseWatch watch(this, &dialog);
    const int answer = dialog.ShowModal();
    if (watch.CloseRequested()) {
        Close();
        return;
    }
    // cancelled or a bad file: the choice goes back to what it was
    if (answer != wxID_OK || !LoadInputFile(dialog.GetPath())) inputTypeChoice->SetSelection(m_input_type);
    ShowAlgorithmInfo();
}

bool WMain::LoadInputFile(const wxString& path)
{
    InputFileLimits limits;
    limits.max_size = static_cast<size_t>(ARRAY_SIZE_TYPED_MAX);
    limits.first_only = true;
    std::vector<std::vector<int32_t>> arrays;
    std::string error;
    if (!ReadInputFile(std::string(path.utf8_str()), limits, arrays, error)) {
        wxLogError("%s", wxString::FromUTF8(error.c_str()));
        return false;
    }

    m_random_pick = false;
    m_session->Stop();
    runButton->SetValue(false);
    m_session->SetFileValues(arrays[0]);
    m_input_type = FromFilePosition();
    inputTypeChoice->SetSelection(m_input_type);
    inputTypeChoice->SetToolTip(wxString::Format(_("The first array of %s"), path));
    m_session->Refill(Chosen());
    return true;
}

void WMain::HandleCharHook(wxKeyEvent& ke)
{
    // Space and Ctrl with Right, Left or R are the run's commands whatever
    // control has the focus: a focused slider would take Ctrl+arrows for
    // itself, and a button Space. Plain arrows stay the sliders' and the list's.
    const int modifiers = ke.GetModifiers(), key = ke.GetKeyCode();
    // F11 also where the menu bar is hidden; Esc leaves full screen
    if (modifiers == wxMOD_NONE && (key == WXK_F11 || (key == WXK_ESCAPE && IsFullScreen()))) {
        SetFullScreen(!IsFullScreen());
        return;
    }
    int command = wxID_NONE;
    if (modifiers == wxMOD_NONE && key == WXK_SPACE) command = ID_MENU_RUN_PAUSE;
    if (modifiers == wxMOD_CONTROL && key == WXK_RIGHT) command = ID_MENU_STEP;
    if (modifiers == wxMOD_CONTROL && key == WXK_LEFT) command = ID_MENU_STEP_BACK;
    if (modifiers == wxMOD_CONTROL && key == 'R') command = ID_MENU_RESET;
    if (command == wxID_NONE) {
        ke.Skip();
        return;
    }
    // as the menu's accelerator would: not while its entry is off
    if (!menuBar->IsEnabled(command)) return;
    wxCommandEvent ce(wxEVT_MENU, command);
    ce.SetEventObject(this);
    GetEventHandler()->ProcessEvent(ce);
}

void WMain::HandleQuit(wxCommandEvent&)
{
    Close();
}

void WMain::HandleFullScreen(wxCommandEvent&)
{
    SetFullScreen(!IsFullScreen());
}

void WMain::SetFullScreen(bool on)
{
    if (on == IsFullScreen()) return;
    // the view alone: no menu bar, controls, header, timeline or info bar;
    // leaving brings back the layout as it was
    if (on) {
        m_controls_width_before_full_screen = splitter->GetClientSize().GetWidth() - splitter->GetSashPosition();
        splitter->Unsplit(controlPanel);
    }
    else {
        // the control column as wide as it was: the window may still have
        // the screen's size, and the sash keeps the column's width as it
        // shrinks back
        splitter->SplitVertically(viewPanel, controlPanel,
                                  splitter->GetClientSize().GetWidth() - m_controls_width_before_full_screen);
    }
    for (wxWindow* w : {static_cast<wxWindow*>(labelRunState), static_cast<wxWindow*>(timelineSlider),
                        static_cast<wxWindow*>(labelTimelineValue)})
        w->Show(!on);
    if (soundInfoBar) {
        if (on) m_info_bar_before_full_screen = soundInfoBar->IsShown();
        soundInfoBar->Show(!on && m_info_bar_before_full_screen);
    }
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    menuBar->Check(ID_MENU_FULL_SCREEN, on);
    viewPanel->Layout();
    Layout();
    StateReport::Write(on ? "full screen" : "windowed");
}

void WMain::HandleCode(wxCommandEvent&)
{
    ShowCode(!m_code_pane->IsShown());
}

void WMain::ShowCode(bool show)
{
    m_code_pane->Show(show);
    menuBar->Check(ID_MENU_CODE, show);
    viewPanel->Layout();
    if (show) UpdateCodePane();
}

void WMain::UpdateCodePane()
{
    if (!m_code_pane->IsShown()) return;
    const RunSession& session = *m_session;
    const RunState state = session.State();
    const int selected = SelectedAlgorithm();
    // a fill shows the selected algorithm's code, a run the run's
    const bool run_shown = state != RunState::Ready || session.Working();
    if (!run_shown && selected == wxNOT_FOUND) return;
    m_code_pane->ShowAlgorithm(run_shown ? session.RunAlgorithm() : static_cast<size_t>(selected));

    std::vector<int64_t> watches;
    int line = 0;
    if (sortview->ShowsMoment() && session.Moment().access != 0) {
        const RunMoment& m = session.Moment();
        line = m.line;
        for (const auto& w : m.watches) watches.push_back(static_cast<int64_t>(w.first));
    }
    else if (run_shown) {
        SortArray& A = sortview->m_items;
        line = A.run().line;
        wxMutexLocker lock(A.m_guard);
        for (const WatchEntry& w : A.m_watched) watches.push_back(static_cast<int64_t>(w.variable->load()));
    }
    m_code_pane->ShowLine(line, watches);
}

void WMain::HandleRunPause(wxCommandEvent&)
{
    // exactly what a click on the Run button does
    runButton->SetValue(!runButton->GetValue());
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, ID_RUN_BUTTON);
    click.SetEventObject(runButton);
    click.SetInt(runButton->GetValue());
    HandleRunToggle(click);
}

void WMain::HandleShortcuts(wxCommandEvent&)
{
    // one window, raised again if it is open; it closes itself
    if (!m_shortcuts) m_shortcuts = new WShortcuts(this, &m_shortcuts);
    m_shortcuts->Show();
    m_shortcuts->Raise();
}

RenderSettings WMain::ExportSettings()
{
    RenderSettings s;
    s.algorithm = static_cast<size_t>(SelectedAlgorithm());
    s.pivot = static_cast<size_t>(pivotRuleChoice->GetSelection());
    const int type = inputTypeChoice->GetSelection();
    s.input = type == FromFilePosition() ? INPUT_FROM_FILE : static_cast<size_t>(type);
    s.delay_ms = Run().delay_ms;
    s.sustain = Run().sustain;
    s.look = sortview->GetLook();
    // the random pivot's numbers: those the next Run would draw
    s.seed = m_session->NextSeed();
    // the array as it is shown now: a moment travelled back to, or the array
    const SortArray& A = sortview->m_items;
    if (sortview->ShowsMoment() && m_session->Moment().access != 0) {
        s.values = m_session->Moment().values;
    }
    else {
        s.values.resize(A.size());
        for (size_t i = 0; i < A.size(); ++i) s.values[i] = A.m_array[i].raw();
    }
    s.size = s.values.size();
    return s;
}

void WMain::HandleLook(wxCommandEvent& ce)
{
    // at once, also during a run; the entry shows the look taken
    const int look = ce.GetId() - ID_MENU_LOOK_FIRST;
    sortview->SetLook(look);
    menuBar->Check(ce.GetId(), true);
}

void WMain::StartExport(const VideoJob& job)
{
    ASSERT(!m_export);
    // a failure opens the dialog again, as it was, with the failure over it
    WExportProgress* progress = new WExportProgress(this, job, &m_export, [this](const VideoJob& failed, const wxString& message) {
        CallAfter([this, failed, message] { ExportDialog(&failed, message); });
    });
    m_export = progress;
    progress->Show();
}

void WMain::HandleExportVideo(wxCommandEvent&)
{
    // one export at a time
    if (m_export) {
        m_export->Raise();
        return;
    }
    if (SelectedAlgorithm() == wxNOT_FOUND) {
        wxLogError(_("Please select a sorting algorithm"));
        return;
    }
    ExportDialog(nullptr, wxEmptyString);
}

void WMain::ExportDialog(const VideoJob* again, const wxString& failure)
{
    if (m_export || IsBeingDeleted()) return;
    WExportDialog dialog(this, again ? again->settings : ExportSettings());
    if (again)
        dialog.ShowChoices(*again);
    else
        dialog.Restore(m_settings);
    // a close request for this window while the dialog or one of its boxes is
    // open ends them, then closes the window
    bool close = false;
    auto ask = [&](const wxString& text, long style, const wxString& more = wxString()) {
        wxMessageDialog box(&dialog, text, _("Export Video"), style);
        if (!more.empty()) box.SetExtendedMessage(more);
        if (style & wxCANCEL) box.SetOKCancelLabels(_("&Replace"), _("&Cancel"));
        ModalCloseWatch watch(this, &box);
        const int answer = box.ShowModal();
        close = close || watch.CloseRequested();
        return answer;
    };
    // the failure over the dialog it came from, once that shows
    if (!failure.empty())
        dialog.CallAfter([&] {
            ask(failure, wxOK | wxICON_ERROR);
            if (close) dialog.EndModal(wxID_CANCEL);
        });
    for (;;) {
        ModalCloseWatch watch(this, &dialog);
        const int answer = dialog.ShowModal();
        close = close || watch.CloseRequested();
        if (answer != wxID_OK || close) break;

        VideoJob job;
        wxString problem;
        if (!dialog.MakeJob(job, problem)) {
            ask(problem, wxOK | wxICON_WARNING);
            if (close) break;
            continue;
        }
        // never overwrite without asking
        if (wxFileName::Exists(wxString::FromUTF8(job.output.c_str()), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
            const wxFileName file(wxString::FromUTF8(job.output.c_str()));
            const int replace = ask(wxString::Format(_(L"Replace \u201c%s\u201d?"), file.GetFullName()),
                                    wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING,
                                    wxString::Format(_(L"A file with this name already exists in \u201c%s\u201d. "
                                                       L"Replacing it overwrites what it holds."),
                                                     file.GetDirs().empty() ? wxString("/") : file.GetDirs().Last()));
            if (close) break;
            if (replace != wxID_OK) continue;
            job.overwrite = true;
        }
        // the folder and options are kept for the next export
        dialog.Remember(m_settings);
        CurrentSettings().Save();
        StartExport(job);
        break;
    }
    if (close) Close();
}

// ---------------------------------------------------------------------------
// Status refresh

void WMain::RefreshTimer::Notify()
{
    WMain& wm = *m_wmain;
    RunSession& session = *wm.m_session;
    SortArray& A = wm.sortview->m_items;

    // a resumed run past the moment it resumed from: the view follows it
    session.FollowLive();
    wm.ShowFinding();

    // the moment shown, or the array
    const bool moment = wm.sortview->ShowsMoment() && session.Moment().access != 0;
    const RunMoment& m = session.Moment();
    const uint64_t accesses = moment ? m.accesses : A.run().accesses.load();
    const uint64_t comparisons = moment ? m.comparisons : A.run().comparisons.load();
    int64_t inversions = !moment ? A.m_inversion_count.load() : (A.m_inversions_on ? m.inversions : -1);
    const unsigned runs = moment ? m.runs : A.CountRuns();
    // a run that keeps no live count: a recount of a copy, a little late
    // while the run goes on, exact at rest
    const bool recounted = A.m_inversions_deferred && A.m_inversions_on;
    bool recount_exact = true;
    if (recounted) inversions = wm.RecountedInversions(moment ? &m : nullptr, recount_exact);
    if (recounted != wm.m_recount_tip) {
        wm.m_recount_tip = recounted;
        wm.labelInversionsValue->SetToolTip(
            recounted ? _("Current number of inversions, recounted on a copy of the array: at most a second late "
                          "while the run goes on, exact at rest. Click to enable or disable.")
                      : _("Current number of inversions. Click to enable or disable."));
    }

    wm.labelAccessesValue->SetLabel(GroupDigits(accesses));
    wm.labelComparisonsValue->SetLabel(GroupDigits(comparisons));

    if (inversions < 0)
        wm.labelInversionsValue->SetLabel(recounted ? _(L"counting\u2026") : _("skipped"));
    else
        wm.labelInversionsValue->SetLabel(GroupDigits(static_cast<uint64_t>(inversions)));

    wm.labelRunsValue->SetLabel(GroupDigits(runs));
    wm.UpdateHeader();
    wm.UpdateCodePane();
    // a running run's timeline moves at every tick: a few times a second is
    // enough for the eye, and spares the GUI thread a slider's redrawing;
    // a stepping one's moves by the step
    if (!session.Working() || session.Pacer().StepMode() || ++wm.m_timeline_ticks % TIMELINE_TICKS == 0)
        wm.UpdateTimeline();

    // a view showing what it would paint now is left alone
    const bool repaint = wm.sortview->NeedsRepaint();
    if (repaint) wm.sortview->Refresh(false);
    if (repaint && accesses != m_reported_accesses) {
        m_reported_accesses = accesses;
        StateReport::Write(wxString::Format("view %llu", static_cast<unsigned long long>(accesses)));
    }

    // at rest: with no worker, only a command can change what the labels and
    // the view show, and every command wakes the refresh again
    if (!session.Working() && !repaint && recount_exact && !wm.m_finding) {
        Stop();
        StateReport::Write("at rest");
    }
}

void WMain::ShowFinding()
{
    const bool finding = m_session->Travelling() && m_session->Travel()->Busy();
    const auto now = std::chrono::steady_clock::now();
    if (finding && !m_finding) m_finding_since = now;
    m_finding = finding;
    const bool shown = finding && now - m_finding_since >= FINDING_SHOWN_AFTER;
    if (shown == m_finding_shown) return;
    m_finding_shown = shown;
    sortview->SetCursor(shown ? wxCursor(wxCURSOR_ARROWWAIT) : wxNullCursor);
    UpdateTimeline();
}

int64_t WMain::RecountedInversions(const RunMoment* moment, bool& exact)
{
    // a moment's key cannot be a count of the array's changes
    constexpr uint64_t MOMENT_KEY = uint64_t(1) << 63;
    SortArray& A = sortview->m_items;
    const uint64_t key = moment ? (moment->access | MOMENT_KEY) : A.Changes();
    if (!m_inversion_recount) m_inversion_recount = std::make_unique<InversionRecount>();
    uint64_t done_key = 0, count = 0;
    const bool done = m_inversion_recount->Latest(done_key, count);
    exact = done && done_key == key;
    if (!exact && !m_inversion_recount->Busy()) {
        const auto now = std::chrono::steady_clock::now();
        if (key == m_recount_seen_key || now - m_recount_asked_at >= RECOUNT_INTERVAL) {
            std::vector<int32_t> values;
            if (moment) {
                values = moment->values;
            }
            else {
                values.resize(A.size());
                for (size_t i = 0; i < values.size(); ++i) values[i] = A.m_array[i].raw();
            }
            m_inversion_recount->Count(key, std::move(values));
            m_recount_asked_at = now;
        }
    }
    m_recount_seen_key = key;
    return done ? static_cast<int64_t>(count) : -1;
}

// ---------------------------------------------------------------------------
// Run All

void WMain::HandleRunAll(wxCommandEvent&)
{
    RunAll();
}

void WMain::RunAll(size_t from)
{
    m_random_pick = false;
    m_session->Stop();
    m_session->EndTravel();
    // every entry is listed, in catalogue order
    familyChoice->SetSelection(0);
    ApplyFamilyFilter(0);
    m_session->RunAll(from, Chosen());
}

// ---------------------------------------------------------------------------
// Settings kept between runs

Settings WMain::CurrentSettings() const
{
    Settings s = m_settings;
    // a maximised or full-screen window keeps the place it goes back to
    if (!IsMaximized() && !IsFullScreen() && !IsIconized()) s.window = GetRect();
    const int sel = SelectedAlgorithm();
    s.family = familyChoice->GetSelection();
    // a Random pick stays a surprise, and the user's scripts are not kept;
    // the whole list's first entry is the start's choice
    if (sel >= 0 && !IsUserAlgorithm(static_cast<size_t>(sel)))
        s.algorithm = s.family == 0 && algoList->GetSelection() == 0 ? wxString() : AlgoEntry(static_cast<size_t>(sel)).name;
    // a file's values are not: the input type chosen before it is
    s.input = m_input_type < FromFilePosition() ? m_input_type : 0;
    s.size = static_cast<int>(m_array_size);
    s.speed = speedSlider->GetValue();
    s.sustain = soundSustainSlider->GetValue();
    s.look = sortview->GetLook();
    s.sound = soundButton->GetValue();
    s.pivot = pivotRuleChoice->GetSelection();
    s.race_picks.clear();
    for (size_t p : m_race ? m_race->Picks() : m_race_picks) s.race_picks.push_back(g_algolist[p].name);
    // the scripts taken off the list, and those remembered as taken off that
    // were not found at this start but whose files are still there
    s.removed_scripts.clear();
    for (size_t p : m_removed) s.removed_scripts.push_back(wxString::FromUTF8(UserAlgorithmAt(p)->path));
    for (const wxString& path : m_settings.removed_scripts)
        if (UserAlgorithmPosition(path) == wxNOT_FOUND && wxFileName::FileExists(path)) s.removed_scripts.push_back(path);
    return s;
}

void WMain::ApplyPlace(const Settings& s, bool start)
{
    if (s.window.width > 0 && s.window.height > 0) {
        // a place off every screen (a screen gone since) is given up
        const wxRect rect = s.window;
        SetSize(rect);
        if (wxDisplay::GetFromPoint(rect.GetTopLeft() + wxPoint(16, 16)) == wxNOT_FOUND) Centre();
    }
    else {
        SetSize(m_fitted_size);
        if (!start) Centre();
    }
    // the window never starts larger than the screen it is on
    int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    const wxSize size = GetSize();
    if (size.x > area.width || size.y > area.height) {
        SetSize(std::min(size.x, area.width), std::min(size.y, area.height));
        Centre();
    }
}

void WMain::ApplySettings(const Settings& s, bool start)
{
    m_settings = s;

    ApplyPlace(s, start);

    m_removed.clear();
    for (const wxString& path : s.removed_scripts) {
        const int position = UserAlgorithmPosition(path);
        if (position != wxNOT_FOUND) m_removed.insert(static_cast<size_t>(position));
    }
    const int family = std::clamp(s.family, 0, static_cast<int>(familyChoice->GetCount()) - 1);
    familyChoice->SetSelection(family);
    if (family != 0 || !start || !m_removed.empty()) ApplyFamilyFilter(family);
    int row = m_listed.empty() ? wxNOT_FOUND : 0;
    for (size_t r = 0; r < m_listed.size(); ++r)
        if (!s.algorithm.empty() && AlgoEntry(m_listed[r]).name == s.algorithm) row = static_cast<int>(r);
    algoList->SetSelection(row);

    const int input = std::clamp(s.input, 0, FromFilePosition() - 1);
    m_input_type = input;
    inputTypeChoice->SetSelection(input);
    inputTypeChoice->SetToolTip(g_input_types[input].description);
    const int size = std::clamp(s.size, 1, ARRAY_SIZE_TYPED_MAX);
    ApplyArraySize(static_cast<unsigned>(size));
    pivotRuleChoice->SetSelection(std::clamp(s.pivot, 0, static_cast<int>(pivotRuleChoice->GetCount()) - 1));
    const int speed = std::clamp(s.speed, speedSlider->GetMin(), speedSlider->GetMax());
    speedSlider->SetValue(speed);
    ApplySpeed(static_cast<unsigned>(speed));
    const int sustain = std::clamp(s.sustain, soundSustainSlider->GetMin(), soundSustainSlider->GetMax());
    soundSustainSlider->SetValue(sustain);
    ApplySustain(static_cast<unsigned>(sustain));

    const int look = std::clamp(s.look, 0, LOOK_COUNT - 1);
    sortview->SetLook(look);
    menuBar->Check(ID_MENU_LOOK_FIRST + look, true);

    // sound only where there is a device to play it
    const bool sound = s.sound && soundButton->IsEnabled();
    if (soundButton->GetValue() != sound) {
        soundButton->SetValue(sound);
        wxCommandEvent toggle(wxEVT_TOGGLEBUTTON, ID_SOUND_BUTTON);
        toggle.SetInt(sound);
        HandleSoundToggle(toggle);
    }

    m_race_picks.clear();
    for (const wxString& name : s.race_picks)
        for (size_t k = 0; k < g_algolist_size; ++k)
            if (g_algolist[k].name == name) m_race_picks.push_back(k);

    // the start's own fill is of the default input and size
    if (!start || input != 0 || size != Settings().size) {
        m_random_pick = false;
        m_session->Stop();
        runButton->SetValue(false);
        m_session->Refill(Chosen());
    }
    // as at a start with the default choices: the first entry selected from
    // code, its pivot row and description hidden until the user selects
    if (s.algorithm.empty() && family == 0) {
        pivotRulePanel->Hide();
        infoTextctrl->Hide();
        infoTextctrl->GetContainingSizer()->Layout();
    }
    else {
        ShowAlgorithmInfo();
    }
}

void WMain::HandleResetSettings(wxCommandEvent&)
{
    ApplySettings(Settings(), false);
    Settings().Save();
    UpdateHeader();
    StateReport::Write("settings reset");
}
