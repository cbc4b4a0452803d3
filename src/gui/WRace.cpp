/*
 * Runs a race of several sorting algorithms on one shared input and shows it in a window of its
 * own. RaceRunner owns the SortRace and a thread whose Loop advances the race's clock under one
 * mutex. Run, Pause, Step and SetDelay change that state and wake the thread, and Stop ends the
 * runs before joining it. WRace holds the controls and the runner, and its one-shot timer polls
 * the runner's tick and end, asking WRaceView to redraw when either has changed. WRaceView paints
 * a RacePicture built from the runs' arrays and turns a click on a panel into a solo, which
 * ApplySound hands to the AudioOutput.
 */
#include "WRace.h"

#include <algorithm>
#include <random>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "GroupDigits.h"
#include "RaceRecorder.h"
#include "ShowcaseRecorder.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "UserAlgo.h"
#include "AudioOutput.h"
#include "WMain.h" // SpeedDelay, DelayLabel

// ---------------------------------------------------------------------------
// The clock's driver

std::atomic<int> RaceRunner::s_live{0};

namespace {
// The most ticks of one advance: a pause or a step waits for no more.
constexpr uint64_t TICKS_PER_ADVANCE = 64;
// The height of the status lines: text of about the window's own size.
constexpr int RACE_STRIP = 22;
// The niceness of a race's runs: at no delay, up to 16 of them would
// otherwise take the window's thread's share of the processors, and with it
// its painting and its answers to commands.
constexpr int RUN_NICENESS = 10;
// The time between the end of one status update and the next.
constexpr int REFRESH_MS = 33;
} // namespace

// Every run gets the same pivot rule, delay and sustain before the race starts. The live count
// rises before the thread exists, so the decrement in Stop always has a matching increment.
RaceRunner::RaceRunner(const std::vector<size_t>& algorithms, const std::vector<int32_t>& input, uint32_t seed,
                       int32_t pivot_rule, double delay_ms, double sustain)
    : m_race(algorithms), m_input(input), m_seed(seed), m_delay_ms(delay_ms)
{
    for (size_t i = 0; i < m_race.size(); ++i) {
        SortRun& run = m_race.entry(i).array.run();
        run.pivot_rule = pivot_rule;
        run.delay_ms = delay_ms;
        run.sustain = sustain;
    }
    ++s_live;
    m_race.SetNiceness(RUN_NICENESS);
    m_race.Start(input, seed);
    // The thread starts last, once every member Loop reads is set; it waits at once, since
    // m_running starts false. It must be joined by Stop, which the destructor calls, before the
    // members go.
    m_thread = std::thread(&RaceRunner::Loop, this);
}

RaceRunner::~RaceRunner()
{
    Stop();
}

// Rebasing on the current time and tick keeps time spent paused from counting as due ticks: paused
// for 10 s at a 1 ms delay, Loop would otherwise find some 10000 ticks due at once. A race already
// over is not restarted.
void RaceRunner::Run()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_over) return;
    m_running = true;
    m_base_time = std::chrono::steady_clock::now();
    m_base_tick = m_tick.load();
    m_wake.notify_all();
}

// Only clears the flag; an advance already under way finishes, and Loop sees the pause on its next
// pass.
void RaceRunner::Pause()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_running = false;
}

// Steps accumulate: three quick clicks queue three ticks, which Loop takes one per pass even while
// paused. A click on a race that is over is dropped.
void RaceRunner::Step()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_running = false;
    if (m_over) return;
    ++m_steps;
    m_wake.notify_all();
}

bool RaceRunner::Running() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_running;
}

bool RaceRunner::Over() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_over;
}

// m_advancing covers the stretch in which Loop has dropped the lock to call Advance, so an advance
// in flight never counts as idle.
bool RaceRunner::Idle() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_running && m_steps == 0 && !m_advancing;
}

// Rebasing keeps a new delay from applying to time already past: going from 100 ms to 1 ms 10 s
// after base tick 100 would otherwise make about 9900 ticks due. The notify cuts short a
// wait_until that was timed with the old delay.
void RaceRunner::SetDelay(double delay_ms)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_delay_ms = delay_ms;
    m_base_time = std::chrono::steady_clock::now();
    m_base_tick = m_tick.load();
    for (size_t i = 0; i < m_race.size(); ++i) m_race.entry(i).array.run().delay_ms = delay_ms;
    m_wake.notify_all();
}

// The sustain lives only in the runs; the runner keeps no copy of it.
void RaceRunner::SetSustain(double sustain)
{
    for (size_t i = 0; i < m_race.size(); ++i) m_race.entry(i).array.run().sustain = sustain;
}

// Each pass chooses how many ticks to advance: a queued step gives one and comes first; paused or
// over, it sleeps until woken; at no delay, it takes 64; otherwise, the ticks due since the base.
// The lock is held while choosing and dropped only around Advance, so commands are not held up by
// an advance.
void RaceRunner::Loop()
{
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_quit) {
        uint64_t ticks = 0;
        if (m_steps > 0) {
            --m_steps;
            ticks = 1;
        }
        else if (!m_running || m_over) {
            // Woken by Run, Step, SetDelay or Stop; a spurious wake only loops back to the same
            // checks.
            m_wake.wait(lock);
            continue;
        }
        else if (m_delay_ms <= 0) {
            ticks = TICKS_PER_ADVANCE;
        }
        else {
            // the ticks due by now, counted from when the delay was set
            using ms = std::chrono::duration<double, std::milli>;
            // Worked example: base tick 100, delay 2.5 ms and 26 ms since the base give 26 / 2.5 =
            // 10.4, truncated to 10, so tick 110 is due.
            const double since = ms(std::chrono::steady_clock::now() - m_base_time).count();
            const uint64_t due = m_base_tick + static_cast<uint64_t>(since / m_delay_ms);
            const uint64_t tick = m_tick.load();
            // Nothing is due yet, so sleep until tick+1 falls due: at tick 110 with base 100 and
            // delay 2.5 ms, that is 27.5 ms after the base, or sooner if notified.
            if (due <= tick) {
                const auto next = m_base_time + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    ms((tick + 1 - m_base_tick) * m_delay_ms));
                m_wake.wait_until(lock, next);
                continue;
            }
            // Catching up by at most 64 ticks per advance lets a pause or a step take effect soon;
            // the rest stays due and is taken on later passes.
            ticks = std::min(due - tick, TICKS_PER_ADVANCE);
        }
        // Marks the advance as in flight for Idle while the lock is down.
        m_advancing = true;
        lock.unlock();
        // The stored clock is the tick Advance returns, not the old tick plus the ticks asked for.
        const uint64_t tick = m_race.Advance(ticks);
        const bool over = m_race.AllFinished();
        lock.lock();
        m_advancing = false;
        m_tick = tick;
        // Once every run has finished, the race stays over: queued steps are dropped, and Run
        // refuses to restart it.
        if (over) {
            m_over = true;
            m_running = false;
            m_steps = 0;
        }
    }
}

// Can be called more than once: the destructor calls it again after EndRace has. Setting m_quit
// and notifying under the lock ends any wait. m_race.Stop must come before the join, since Loop
// may be inside Advance.
void RaceRunner::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopped) return;
        m_stopped = true;
        m_quit = true;
        m_over = true;
        m_running = false;
        m_wake.notify_all();
    }
    // the runs end at their next paced access, and with them an advance
    m_race.Stop();
    if (m_thread.joinable()) m_thread.join();
    // The live count drops only once the thread has been joined.
    --s_live;
}

// ---------------------------------------------------------------------------
// The grid

WRaceView::WRaceView(wxWindow* parent, WRace* race) : wxPanel(parent, wxID_ANY), m_race(race)
{
    // HandlePaint covers the whole client area with its bitmap, so the panel does not erase its
    // background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(480, 360));
    Bind(wxEVT_PAINT, &WRaceView::HandlePaint, this);
    Bind(wxEVT_LEFT_DOWN, &WRaceView::HandleLeftDown, this);
    // the second of two quick clicks comes as a double click
    Bind(wxEVT_LEFT_DCLICK, &WRaceView::HandleLeftDown, this);
}

// Rebuilds m_picture from the runner, laying it out again only when the size or the panel count
// changes. With no runner, the picture is all background; once a finished race's board is due, the
// finish board replaces the grid.
void WRaceView::Draw()
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    RaceRunner* runner = m_race->m_runner.get();
    const size_t panels = runner ? runner->race().size() : 0;
    if (m_picture.width() != size.x || m_picture.height() != size.y || m_picture.panels() != panels)
        m_picture.Layout(panels, size.x, size.y, true, RACE_STRIP);
    if (!runner) {
        std::fill(m_picture.pixels(), m_picture.pixels() + static_cast<size_t>(size.x) * size.y, FRAME_BACKGROUND);
        return;
    }
    SortRace& race = runner->race();
    // The title names the input type by its position in the input choice and gives the input's
    // length.
    const std::string title = RaceTitle(static_cast<size_t>(m_race->m_input->GetSelection()), runner->input().size());
    // at the end, the finish board the video ends with
    if (m_race->ShowsBoard() && race.AllFinished()) {
        DrawFinishBoard(m_picture.pixels(), size.x, size.y, title, Standings(race));
        return;
    }
    m_picture.DrawHeader(RaceHeader(title, runner->Tick()));
    for (size_t i = 0; i < race.size(); ++i) {
        SortRace::Entry& e = race.entry(i);
        // the panel heard alone is marked with a note
        const std::string name = (m_race->Solo() == static_cast<int>(i) ? "\u266a " : "") +
                                 std::string(AlgoShownName(e.algorithm).utf8_str());
        // the counters are the run's own, readable at any time; the frame is
        // a copy taken under the array's lock
        m_picture.DrawPanel(i, e.array, race.Finished(i), name, race.Place(i), e.array.run().comparisons, e.array.run().accesses);
    }
}

// Calls Draw only when the size has changed since the last one; otherwise it paints the picture
// the last Draw made, which UpdateView or Reset triggered.
void WRaceView::HandlePaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (m_picture.width() != size.x || m_picture.height() != size.y) Draw();
    if (m_picture.width() <= 0 || m_picture.height() <= 0) return;
    const size_t n = static_cast<size_t>(m_picture.width()) * m_picture.height();
    // The buffer is a member so it is reused from paint to paint.
    m_rgb.resize(3 * n);
    const uint32_t* p = m_picture.pixels();
    // Pixels hold red, green and blue in bits 16-23, 8-15 and 0-7; 0x336699, for example, becomes
    // the bytes 0x33, 0x66, 0x99 that wxImage expects.
    for (size_t k = 0; k < n; ++k) {
        m_rgb[3 * k] = static_cast<unsigned char>(p[k] >> 16);
        m_rgb[3 * k + 1] = static_cast<unsigned char>(p[k] >> 8);
        m_rgb[3 * k + 2] = static_cast<unsigned char>(p[k]);
    }
    // the image borrows the pixels for as long as the bitmap is made
    wxImage image(m_picture.width(), m_picture.height(), m_rgb.data(), true);
    dc.DrawBitmap(wxBitmap(image), 0, 0);
}

// A click outside every panel gives a value at or past panels() and is ignored; Skip passes the
// click on to default handling.
void WRaceView::HandleLeftDown(wxMouseEvent& me)
{
    const size_t i = m_picture.PanelAt(me.GetX(), me.GetY());
    if (i < m_picture.panels()) m_race->ToggleSolo(i);
    me.Skip();
}

// ---------------------------------------------------------------------------
// The window

WRace::WRace(wxWindow* parent, const RaceDefaults& defaults, AudioOutput& audio, const Relaxed<double>& sustain,
             std::function<void(WRace*)> closed)
    : wxFrame(parent, wxID_ANY, _("Race"), wxDefaultPosition, wxSize(1100, 720)), m_audio(&audio),
      m_sustain(&sustain), m_closed(std::move(closed)), m_timer(this)
{
    // The controls go on a side panel next to the view. No race exists until Run, Step or Reset
    // creates one.
    wxPanel* controls = new wxPanel(this);
    m_view = new WRaceView(this, this);

    m_picks = new wxCheckListBox(controls, wxID_ANY);
    // Position i in the list is catalogue index i, which Picks relies on.
    for (size_t i = 0; i < g_algolist_size; ++i) m_picks->Append(AlgoShownName(i));
    m_pivot = new wxChoice(controls, wxID_ANY);
    m_pivot->Append(PivotRuleNames());
    m_input = new wxChoice(controls, wxID_ANY);
    wxArrayString types;
    SortArray::ListInputTypes(types);
    // Names are translated for display only; the race uses the selected index.
    for (wxString& type : types) type = wxGetTranslation(type);
    m_input->Append(types);
    // The size ranges from 1 to ARRAY_SIZE_MAX and starts at 100.
    m_size = new wxSpinCtrl(controls, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1,
                            ARRAY_SIZE_MAX, 100);
    m_run = new wxToggleButton(controls, wxID_ANY, _("&Run"));
    m_step = new wxButton(controls, wxID_ANY, _("&Step"));
    m_reset = new wxButton(controls, wxID_ANY, _("R&eset"));
    // as the main window's: drawn inverted, the right end the fastest
    m_speed = new wxSlider(controls, wxID_ANY, 1000, 0, 2000, wxDefaultPosition, wxDefaultSize,
                           wxSL_HORIZONTAL | wxSL_INVERSE);
    m_delay_label = new wxStaticText(controls, wxID_ANY, wxEmptyString);
    m_sound = new wxToggleButton(controls, wxID_ANY, _("S&ound"));
    m_message = new wxStaticText(controls, wxID_ANY, wxEmptyString);
    m_message->SetForegroundColour(*wxRED);
    m_picks->SetToolTip(_("The algorithms to race, 2 to 16 of them."));
    m_pivot->SetToolTip(_("How the quick sorts choose their pivot."));
    m_input->SetToolTip(_("The input every algorithm of the race sorts."));
    m_size->SetToolTip(_("The number of items of the race's input."));
    m_run->SetToolTip(_("Starts the race, or pauses and resumes it."));
    m_step->SetToolTip(_("Advances every run of the race by one array access."));
    m_reset->SetToolTip(_("Starts a new race from the choices, paused."));
    m_speed->SetToolTip(_("Changes the animation speed by setting the delay for each array access."));
    m_delay_label->SetToolTip(_("The delay for each array access."));
    m_sound->SetToolTip(_("Turns the race's sound on or off; a click on a panel hears it alone."));
    m_view->SetToolTip(_("Click a panel to hear it alone; click it again to hear all."));

    // the main window's choices are the defaults
    const int selected = defaults.algorithm;
    // Saved picks outside the catalogue are dropped. With none saved, the main window's algorithm
    // is checked alone, if it is valid.
    for (size_t p : defaults.picks)
        if (p < g_algolist_size) m_picks->Check(static_cast<unsigned>(p));
    if (defaults.picks.empty() && selected >= 0 && static_cast<size_t>(selected) < g_algolist_size)
        m_picks->Check(selected);
    // A negative pivot becomes 0, and an input out of range becomes 0.
    m_pivot->SetSelection(std::max(0, defaults.pivot));
    const int input = defaults.input;
    m_input->SetSelection(input >= 0 && input < static_cast<int>(g_input_types_size) ? input : 0);
    m_size->SetValue(static_cast<int>(defaults.size));
    m_speed->SetValue(defaults.speed);
    m_delay_label->SetLabel(DelayLabel(SpeedDelay(m_speed->GetValue())));
    m_sound->SetValue(defaults.sound);
    m_sound->Enable(defaults.sound_enabled);

    const int B = 4;
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(controls, wxID_ANY, _("Algorithms (2 to 16):")), 0, wxALL, B);
    column->Add(m_picks, 1, wxALL | wxEXPAND, B);
    wxFlexGridSizer* choices = new wxFlexGridSizer(2, B, B);
    choices->AddGrowableCol(1);
    choices->Add(new wxStaticText(controls, wxID_ANY, _("Pivot Rule:")), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(m_pivot, 1, wxEXPAND);
    choices->Add(new wxStaticText(controls, wxID_ANY, _("Input:")), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(m_input, 1, wxEXPAND);
    choices->Add(new wxStaticText(controls, wxID_ANY, _("Size:")), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(m_size, 1, wxEXPAND);
    choices->Add(new wxStaticText(controls, wxID_ANY, _("Delay:")), 0, wxALIGN_CENTER_VERTICAL);
    choices->Add(m_delay_label, 1, wxEXPAND);
    column->Add(choices, 0, wxALL | wxEXPAND, B);
    column->Add(m_speed, 0, wxALL | wxEXPAND, B);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_run, 1, wxRIGHT, B);
    buttons->Add(m_step, 1, wxRIGHT, B);
    buttons->Add(m_reset, 1);
    column->Add(buttons, 0, wxALL | wxEXPAND, B);
    column->Add(m_sound, 0, wxALL | wxEXPAND, B);
    column->Add(m_message, 0, wxALL | wxEXPAND, B);
    controls->SetSizer(column);

    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_view, 1, wxEXPAND);
    top->Add(controls, 0, wxEXPAND);
    SetSizer(top);
    // never larger than the screen it opens on
    const int display = wxDisplay::GetFromWindow(parent ? parent : this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    SetSize(std::min(GetSize().x, area.width), std::min(GetSize().y, area.height));

    m_run->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& ce) { RunPause(ce.IsChecked()); });
    m_step->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(); });
    m_reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Reset(); });
    // Both thumb tracking and the final change apply the speed, so the delay follows a drag as it
    // happens.
    m_speed->Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& se) { ApplySpeed(se.GetPosition()); });
    m_speed->Bind(wxEVT_SCROLL_CHANGED, [this](wxScrollEvent& se) { ApplySpeed(se.GetPosition()); });
    m_sound->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& ce) { SetSound(ce.IsChecked()); });
    // a refusal's count follows the picks
    m_picks->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) {
        // Only a message already shown is reconsidered: it is cleared once the picks fit, and
        // ShowPickProblem rewrites it with the new count while they don't. That includes a size
        // note left by Prepare.
        if (!m_message->GetLabel().empty() && !ShowPickProblem()) {
            m_message->SetLabel(wxEmptyString);
            m_message->GetParent()->Layout();
        }
    });
    Bind(wxEVT_CHAR_HOOK, &WRace::HandleCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &WRace::HandleClose, this);
    Bind(wxEVT_TIMER, &WRace::HandleTimer, this);

    // A one-shot timer, restarted by HandleTimer after each update.
    m_timer.StartOnce(REFRESH_MS);
    Show();
}

// Stops the timer first, so no UpdateView runs against a race that is being ended.
WRace::~WRace()
{
    m_timer.Stop();
    EndRace();
}

// Indices come in list order, which is catalogue order.
std::vector<size_t> WRace::Picks() const
{
    std::vector<size_t> picks;
    for (unsigned i = 0; i < m_picks->GetCount(); ++i)
        if (m_picks->IsChecked(i)) picks.push_back(i);
    return picks;
}

// With one pick, for example, the message reads "Pick 2 to 16 algorithms to race (1 picked)", with
// the upper bound taken from MAX_RUNS. It wraps to the panel's width less 8.
bool WRace::ShowPickProblem()
{
    const std::vector<size_t> picks = Picks();
    if (picks.size() >= 2 && picks.size() <= SortRace::MAX_RUNS) return false;
    m_message->SetLabel(wxString::Format(_("Pick 2 to %d algorithms to race (%d picked)."),
                                         static_cast<int>(SortRace::MAX_RUNS), static_cast<int>(picks.size())));
    m_message->Wrap(m_message->GetParent()->GetClientSize().x - 8);
    m_message->GetParent()->Layout();
    return true;
}

// Every other key is skipped on, so the focused control still gets it.
void WRace::HandleCharHook(wxKeyEvent& ke)
{
    // Esc and Ctrl+W close the window, wherever the focus is in it
    const bool escape = ke.GetModifiers() == wxMOD_NONE && ke.GetKeyCode() == WXK_ESCAPE;
    const bool ctrl_w = ke.GetModifiers() == wxMOD_CONTROL && ke.GetKeyCode() == 'W';
    if (!escape && !ctrl_w) {
        ke.Skip();
        return;
    }
    Close();
}

// The old race ends only after the picks are accepted, so a refusal leaves the current race in
// place. The new runner exists before ApplySound, which points the audio at its runs.
bool WRace::Prepare()
{
    if (ShowPickProblem()) return false;
    const std::vector<size_t> picks = Picks();
    m_message->SetLabel(wxEmptyString);
    EndRace();
    // A fresh seed for each race, used both for the input and by the runner.
    const uint32_t seed = std::random_device("/dev/urandom")();
    const int32_t pivot = m_pivot->GetSelection();
    // the runs share one input: at most the smallest size limit of the
    // picks, with the showcase's note when that cuts the size
    RenderSettings chosen;
    chosen.size = static_cast<size_t>(m_size->GetValue());
    std::string note;
    const size_t size = ShowcaseRun(chosen, TightestLimit(picks), note).size;
    if (!note.empty()) {
        m_message->SetLabel(wxString::FromUTF8(note.c_str()));
        m_message->Wrap(m_message->GetParent()->GetClientSize().x - 8);
        m_message->GetParent()->Layout();
    }
    const std::vector<int32_t> input =
        SortRace::FillInput(static_cast<unsigned int>(m_input->GetSelection()), size, seed, pivot, picks.front());
    // With no sustain, after Detach, tones last 2 times the delay.
    const double sustain = m_sustain ? static_cast<double>(*m_sustain) : 2.0;
    m_runner.reset(new RaceRunner(picks, input, seed, pivot, SpeedDelay(m_speed->GetValue()), sustain));
    // A new race is heard whole. UINT64_MAX matches no tick, so the next timer update always
    // redraws, and the board is hidden again.
    m_solo = -1;
    ApplySound();
    m_drawn_tick = UINT64_MAX;
    m_drawn_over = false;
    m_board = false;
    return true;
}

// Run on no race, or on one that is over, first prepares a new race; if the picks are refused, the
// button springs back. The button is then set to match the outcome.
void WRace::RunPause(bool run)
{
    if (run) {
        if ((!m_runner || m_runner->Over()) && !Prepare()) {
            m_run->SetValue(false);
            return;
        }
        m_runner->Run();
        m_run->SetValue(true);
    }
    else {
        if (m_runner) m_runner->Pause();
        m_run->SetValue(false);
    }
}

// A step pauses the runner, so Run is unchecked. Stepping with no race, or a finished one, starts
// a fresh race paused and queues its first step.
void WRace::Step()
{
    m_run->SetValue(false);
    if ((!m_runner || m_runner->Over()) && !Prepare()) return;
    m_runner->Step();
}

// When Prepare refuses, there is no runner, and Draw paints only the background. The view is drawn
// at once rather than on the next timer update.
void WRace::Reset()
{
    m_run->SetValue(false);
    EndRace();
    Prepare();
    m_view->Draw();
    m_view->Refresh(false);
}

// Also moves the slider, so a caller other than the slider keeps it in step.
void WRace::ApplySpeed(int pos)
{
    m_speed->SetValue(pos);
    const double delay = SpeedDelay(pos);
    m_delay_label->SetLabel(DelayLabel(delay));
    if (m_runner) m_runner->SetDelay(delay);
}

void WRace::SetSound(bool on)
{
    m_sound->SetValue(on);
    ApplySound();
}

// For example, with sound on and a solo of 2, only run 2 is heard; with sound off, no run is.
bool WRace::Heard(size_t i) const
{
    return m_sound->GetValue() && (m_solo < 0 || static_cast<size_t>(m_solo) == i);
}

// Clicking the soloed panel again sets the solo back to -1, all heard. Resetting m_drawn_tick
// makes the next update redraw the note mark on the panel names.
void WRace::ToggleSolo(size_t i)
{
    if (!m_runner || i >= m_runner->race().size()) return;
    m_solo = m_solo == static_cast<int>(i) ? -1 : static_cast<int>(i);
    ApplySound();
    m_drawn_tick = UINT64_MAX;
}

// Each run's sound_on follows Heard, yet every run is handed to the audio as a source with its
// array's maximum value. The audio is switched on only with the sound on and a race present; with
// no runner, it gets an empty list.
void WRace::ApplySound()
{
    std::vector<SoundRenderer::Source> sources;
    if (m_runner) {
        SortRace& race = m_runner->race();
        for (size_t i = 0; i < race.size(); ++i) {
            SortArray& A = race.entry(i).array;
            A.run().sound_on = Heard(i);
            sources.push_back(SoundRenderer::Source{&A.run(), A.m_max_value});
        }
    }
    if (m_audio) m_audio->SetRace(sources, m_sound->GetValue() && m_runner);
}

// Stop comes first so the runs have ended. Moving the runner out leaves m_runner null while the
// audio drops its sources.
void WRace::EndRace()
{
    if (!m_runner) return;
    m_runner->Stop();
    // the sound lets go of the runs before they go
    std::unique_ptr<RaceRunner> runner = std::move(m_runner);
    if (m_audio) m_audio->SetRace({}, false);
    runner.reset();
}

// From here on, the window never touches the audio, the sustain or the callback: Prepare falls
// back to a sustain of 2, and ApplySound skips the audio.
void WRace::Detach()
{
    m_timer.Stop();
    EndRace();
    m_audio = nullptr;
    m_sustain = nullptr;
    m_closed = nullptr;
}

// The race ends before the callback runs, and clearing m_closed keeps the callback from being
// called twice. The close is never vetoed.
void WRace::HandleClose(wxCloseEvent&)
{
    m_timer.Stop();
    EndRace();
    if (m_closed) m_closed(this);
    m_closed = nullptr;
    Destroy();
}

void WRace::HandleTimer(wxTimerEvent&)
{
    UpdateView();
    // the next update comes a whole period after this one, however long
    // this one took: the window's painting and its other events always get
    // their turn between two
    m_timer.StartOnce(REFRESH_MS);
}

// Redraws only when the tick, the end or the board has changed. Prepare clears m_board; nothing
// here clears it.
void WRace::UpdateView()
{
    if (!m_runner) return;
    // A race that ended by itself unchecks Run.
    if (m_run->GetValue() && m_runner->Over()) m_run->SetValue(false);
    const uint64_t tick = m_runner->Tick();
    const bool over = m_runner->Over();
    // a race run to its end shows its checked results for a second, then
    // the finish board, as its video ends
    const bool finished = over && m_runner->race().AllFinished();
    bool board = m_board;
    // The first update that sees the race finished records the time, since m_drawn_over is still
    // false. The first update at least a second later turns the board on, about 1.03 s after the
    // finish at a 33 ms period. A race that was only stopped never shows the board.
    if (finished && !m_drawn_over) m_finished_at = std::chrono::steady_clock::now();
    else if (finished && std::chrono::steady_clock::now() - m_finished_at >= std::chrono::seconds(1)) board = true;
    if (tick == m_drawn_tick && over == m_drawn_over && board == m_board) return;
    m_drawn_tick = tick;
    m_drawn_over = over;
    m_board = board;
    m_view->Draw();
    m_view->Refresh(false);
}
