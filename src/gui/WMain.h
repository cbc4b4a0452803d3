// The application and its main window.
#ifndef QUORVEX_WMAIN_H
#define QUORVEX_WMAIN_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/infobar.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "AudioOutput.h"
#include "InversionRecount.h"
#include "RunRecorder.h"
#include "RunSession.h"
#include "Settings.h"
#include "VideoFile.h"
#include "SortArray.h"
#include "SortInput.h"
#include "SortSound.h"
#include "WMain_wxg.h"
#include "WSortView.h"

class WCodePane;
class WRace;
struct RaceDefaults;

// The delay per paced access at a position of the speed slider (0 to 2000),
// and the label that shows it.
double SpeedDelay(unsigned int pos);
wxString DelayLabel(double delay_ms);

class MyApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    // Tells a driver from outside when a window becomes active.
    int FilterEvent(wxEvent& event) override;

private:
    // the audio device, for every window of the program
    std::unique_ptr<AudioOutput> m_audio;
};

// The main window: widgets that send their commands to the run session and
// show what it reports.
class WMain : public WMain_wxg
{
public:
    // The window plays through `audio`, or through a device of its own.
    explicit WMain(wxWindow* parent, AudioOutput* audio = nullptr);
    ~WMain() override;

    // The runs on the view's array; the window shows what it reports.
    RunSession& Session() { return *m_session; }
    // What the controls choose now.
    RunChoice Chosen() const;
    // The window says it is finding a moment of the run (ShowFinding).
    bool ShowsFinding() const { return m_finding_shown; }

    // The size of every refill.
    uint64_t m_array_size;

    // Samples the counters into the status labels and repaints the view if
    // its picture changed. It ticks only while something can change: a
    // worker exists or the view still has a change to show; any command
    // starts it again (WakeRefresh).
    class RefreshTimer : public wxTimer
    {
    public:
        explicit RefreshTimer(WMain* wmain) : m_wmain(wmain) {}
        void Notify() override;

        WMain* m_wmain;
        // the access count last told to a driver from outside
        uint64_t m_reported_accesses = 0;
    };
    RefreshTimer* m_refresh_timer;
    // The control column's width: 280 pixels, or what its content needs.
    int ColumnWidth() const;

    // Starts the refresh ticking if it is at rest.
    void WakeRefresh();

    // Starts the algorithm selected in the list; true if a worker started.
    bool RunAlgorithm();
    // Ends the current worker, if any.
    void StopAlgorithm() { m_session->Stop(); }

    // Lists only the entries of one family (choice 1 onward, in family
    // order), or all (choice 0), keeping the selected entry selected if it
    // is still listed and selecting the first row otherwise.
    void ApplyFamilyFilter(int choice);
    // The catalogue position of the selected row, or wxNOT_FOUND.
    int SelectedAlgorithm() const;

    // Adds the user's script at `path` to the algorithm list (or finds it
    // there), shows all families and selects it; a file that cannot be read
    // is reported in a message box. True if it is in the list.
    bool OpenAlgorithm(const wxString& path);

    void ApplySpeed(unsigned int pos);
    void ApplySustain(unsigned int pos);
    void ApplyArraySize(unsigned int pos);

    virtual void HandleRunToggle(wxCommandEvent& ce);
    virtual void HandleReset(wxCommandEvent& ce);
    virtual void HandleStep(wxCommandEvent& ce);
    virtual void HandleSoundToggle(wxCommandEvent& ce);
    virtual void HandleRandom(wxCommandEvent& ce);
    virtual void HandleAbout(wxCommandEvent& ce);
    virtual void HandleSpeedScroll(wxScrollEvent& se);
    virtual void HandleSustainScroll(wxScrollEvent& se);
    virtual void HandleInversionsClick(wxCommandEvent& ce);
    virtual void HandleArraySizeScroll(wxScrollEvent& se);
    virtual void HandleArraySizeSpin(wxSpinEvent& se);
    virtual void HandleArraySizeEnter(wxCommandEvent& ce);
    void HandleClose(wxCloseEvent& ce);
    virtual void HandleFamilyChoice(wxCommandEvent& ce);
    virtual void HandleAlgoSelect(wxCommandEvent& ce);
    virtual void HandleAlgoActivate(wxCommandEvent& ce);
    virtual void HandleOpenAlgorithm(wxCommandEvent& ce);
    virtual void HandleAlgoContextMenu(wxContextMenuEvent& ce);
    // The list's context menu: Open Algorithm…, and Remove From List for a
    // selected algorithm of the user's.
    std::unique_ptr<wxMenu> MakeAlgoContextMenu() const;
    // The list's text for the algorithm at a catalogue or user position.
    static wxString ListName(size_t position);
    // Takes a user's algorithm off the window's list (its file stays; opening
    // it again lists it again); a run of it stops. False for a catalogue
    // entry or one already removed. Remembered between runs by its path.
    bool RemoveAlgorithm(size_t position);
    // The position of the user's algorithm read from a file's full path, or
    // wxNOT_FOUND.
    static int UserAlgorithmPosition(const wxString& path);
    virtual void HandleRemoveAlgorithm(wxCommandEvent& ce);
    std::set<size_t> m_removed;
    virtual void HandleInputTypeSelect(wxCommandEvent& ce);

    // The position of "From File…" in the input type choice: after the types.
    static int FromFilePosition() { return static_cast<int>(g_input_types_size); }
    // Reads the first array of the file and makes it the input: a running
    // algorithm is stopped, the array shows the file's values, and "From
    // File…" is selected, so that refills take them again. A bad file is
    // reported in an error box (the file, the line, the problem) and changes
    // nothing. Returns whether the file was taken.
    bool LoadInputFile(const wxString& path);
    // Asks for a file of values (the choice's "From File…", also picked
    // again while selected) and loads it; cancelled or a bad file, the
    // choice goes back to the input shown.
    void ChooseInputFile();

    // The run's keys, before any control sees them.
    void HandleCharHook(wxKeyEvent& ke);
    virtual void HandleQuit(wxCommandEvent& ce);
    virtual void HandleFullScreen(wxCommandEvent& ce);
    // Full screen shows the view alone; leaving it restores the layout.
    void SetFullScreen(bool on);
    int m_controls_width_before_full_screen = 0;
    bool m_info_bar_before_full_screen = false;

    // Without a sound device: a bar over the window says so, the details
    // (the audio library's words) on request. Null with a device.
    wxInfoBar* soundInfoBar = nullptr;
    static wxString NoSoundDeviceText();
    virtual void HandleRunPause(wxCommandEvent& ce);
    virtual void HandleShortcuts(wxCommandEvent& ce);
    virtual void HandleExportVideo(wxCommandEvent& ce);
    virtual void HandleLook(wxCommandEvent& ce);
    virtual void HandleRace(wxCommandEvent& ce);
    virtual void HandleCode(wxCommandEvent& ce);

    // View > Code: the pane with the code of the algorithm shown, its line
    // of the access shown lit (live, stepping, or travelled back to), updated
    // at every refresh while it shows.
    WCodePane* m_code_pane = nullptr;
    void ShowCode(bool show);
    void UpdateCodePane();

    virtual void HandleResetSettings(wxCommandEvent& ce);

    // What the window remembers between runs, as it shows it now.
    Settings CurrentSettings() const;
    // Takes the remembered settings: the window's place, every choice, the
    // race picks; `start` for the window's own start (its array is filled
    // with the default input and size already).
    void ApplySettings(const Settings& s, bool start);
    // The window's place and size, as remembered, or as fitted at first;
    // never larger than the screen.
    void ApplyPlace(const Settings& s, bool start);
    // The settings as the last ApplySettings took them, with the export
    // dialog's as it last closed with Export.
    Settings m_settings;
    // The size the window fits itself to: its size with no settings.
    wxSize m_fitted_size;

    // The race window while it is open, or null. Opening it stops the
    // window's own run.
    WRace* m_race = nullptr;
    // What a race window opened now starts with.
    RaceDefaults RaceChoices() const;
    // The race window is closing: its picks are kept for the next.
    void RaceClosed(WRace* race);
    std::vector<size_t> m_race_picks;
    // The audio device the window plays through.
    AudioOutput& Audio() { return *m_audio; }

    virtual void HandleRunAll(wxCommandEvent& ce);
    // Run All from the entry at catalogue position `from`, every entry
    // listed, each selected in the list as it starts.
    void RunAll(size_t from = 0);

    // What a video of the window's run takes from the window: the selected
    // algorithm, pivot rule, input type, the array shown now, the speed, the
    // sustain and the look.
    RenderSettings ExportSettings();
    // Starts rendering the job on a worker thread with its progress window.
    void StartExport(const VideoJob& job);
    // The Export Video dialog, and the export its choices make. After a
    // failed export: with that export's choices and the failure over it.
    void ExportDialog(const VideoJob* again, const wxString& failure);
    // The export in progress, or null.
    wxDialog* m_export;

    // The Keyboard Shortcuts window while it is open, or null.
    wxDialog* m_shortcuts;

    virtual void HandleStepBack(wxCommandEvent& ce);
    virtual void HandleTimelineScroll(wxScrollEvent& se);

    // Time travel: the view shows the access before the one shown, or any.
    void StepBack();
    void TravelTo(uint64_t access);
    // Step Back and the timeline as they serve the run: off, with a reason,
    // for a script's.
    void ShowTravelAllowed();

    // The window's run: the view's array's, which every run of the window
    // reuses; the sliders and buttons set its delay, sustain and sound.
    SortRun& Run() { return sortview->m_items.run(); }

    // The Random button's picks: a stream of their own, seeded with the
    // start time.
    RandomStream m_pick_random;

protected:
    // Every command the window handles wakes the refresh first.
    bool TryBefore(wxEvent& event) override;

private:
    void ShowNoSoundDevice(const wxString& details);
    wxString m_sound_details;
    // Shows what the session reports.
    void SessionChanged(RunSession::Change change);
    // Shows the pivot rule row and the description for the selection, and a
    // note when the adversary is chosen for an entry that makes no comparisons.
    void ShowAlgorithmInfo();
    // The description box as high as its text wraps to, from three lines
    // (as at start) to ten, beyond which it scrolls; it takes no more of
    // the list's height than the list can spare.
    void FitInfoText();
    static constexpr int INFO_TEXT_MIN_LINES = 3, INFO_TEXT_MAX_LINES = 10;
    static constexpr int LIST_MIN_ROWS = 4;
    static constexpr int INFO_TEXT_FRAME = 24; // the box's border and a scrollbar, in pixels
    // Brings the timeline to the run's accesses and the access shown.
    void UpdateTimeline();
    // The header over the view: what it shows, the state, a choice pending.
    wxString HeaderText() const;
    void UpdateHeader();
    // The run shown is a Random pick: the header keeps its name a secret
    // until the run is over.
    bool m_random_pick = false;
    size_t m_random_algorithm = 0;

    int m_input_type = 0; // the input type choice's last selection taken
    uint64_t m_timeline_scale = 1; // paced accesses per timeline position
    // The refresh's ticks, and how many of them a running run's timeline
    // waits between updates.
    unsigned m_timeline_ticks = 0;
    static constexpr unsigned TIMELINE_TICKS = 8;
    bool m_untravelled_shown = false; // what ShowTravelAllowed showed last
    bool m_closing = false;           // the window is closed: nothing refreshes

    // The inversion count where a run keeps none (SortArray::
    // m_inversions_deferred): the latest recount of a copy of what the view
    // shows, the moment or the array, or -1 before the first. `exact`: it is
    // the count of what is shown now. A state that stays is counted at once,
    // a changing one every RECOUNT_INTERVAL.
    int64_t RecountedInversions(const RunMoment* moment, bool& exact);
    static constexpr std::chrono::milliseconds RECOUNT_INTERVAL{500};
    std::unique_ptr<InversionRecount> m_inversion_recount; // made when first needed
    uint64_t m_recount_seen_key = UINT64_MAX; // the state shown at the tick before
    std::chrono::steady_clock::time_point m_recount_asked_at;
    bool m_recount_tip = false; // the inversion count's tooltip tells of the recount

    // A moment of the run asked for and not found yet: once it has taken
    // longer than FINDING_SHOWN_AFTER (a long run executed again), the
    // timeline says so and the view shows a busy pointer.
    void ShowFinding();
    static constexpr std::chrono::milliseconds FINDING_SHOWN_AFTER{100};
    std::chrono::steady_clock::time_point m_finding_since;
    bool m_finding = false, m_finding_shown = false;

    std::unique_ptr<AudioOutput> m_own_audio; // without the application's
    AudioOutput* m_audio;
    std::unique_ptr<RunSession> m_session;
    // The catalogue position of each row of the algorithm list.
    std::vector<size_t> m_listed;

    wxDECLARE_EVENT_TABLE();
};

#endif
