// The application and its main window.
#ifndef QUORVEX_WMAIN_H
#define QUORVEX_WMAIN_H

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "RunRecorder.h"
#include "VideoFile.h"
#include "SortArray.h"
#include "SortInput.h"
#include "SortSound.h"
#include "SortWorker.h"
#include "WMain_wxg.h"
#include "WSortView.h"

class WRace;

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
};

class WMain : public WMain_wxg
{
public:
    explicit WMain(wxWindow* parent);
    ~WMain() override;

    // The current worker, or null; owned here.
    SortAlgoThread* m_thread;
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
    // Starts the refresh ticking if it is at rest.
    void WakeRefresh();

    // Starts the algorithm selected in the list; true if a worker started.
    bool RunAlgorithm();
    // Ends, joins and deletes the current worker, if any.
    void StopAlgorithm();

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
    virtual void HandleFamilyChoice(wxCommandEvent& ce);
    virtual void HandleAlgoSelect(wxCommandEvent& ce);
    virtual void HandleAlgoActivate(wxCommandEvent& ce);
    virtual void HandleRunFinished(wxThreadEvent& ce);
    virtual void HandleOpenAlgorithm(wxCommandEvent& ce);
    virtual void HandleAlgoContextMenu(wxContextMenuEvent& ce);
    // The list's text for the algorithm at a catalogue or user position.
    static wxString ListName(size_t position);
    virtual void HandleInputTypeSelect(wxCommandEvent& ce);

    // The position of "From File…" in the input type choice: after the types.
    static int FromFilePosition() { return static_cast<int>(g_input_types_size); }
    // Reads the first array of the file and makes it the input: a running
    // algorithm is stopped, the array shows the file's values, and "From
    // File…" is selected, so that refills take them again. A bad file is
    // reported in an error box (the file, the line, the problem) and changes
    // nothing. Returns whether the file was taken.
    bool LoadInputFile(const wxString& path);
    // The values read by the last LoadInputFile.
    std::vector<int32_t> m_file_values;

    virtual void HandleQuit(wxCommandEvent& ce);
    virtual void HandleFullScreen(wxCommandEvent& ce);
    virtual void HandleRunPause(wxCommandEvent& ce);
    virtual void HandleShortcuts(wxCommandEvent& ce);
    virtual void HandleExportVideo(wxCommandEvent& ce);
    virtual void HandleLook(wxCommandEvent& ce);
    virtual void HandleRace(wxCommandEvent& ce);

    // The race window while it is open, or null. Opening it stops the
    // window's own run.
    WRace* m_race = nullptr;
    // The race window's runs to mix into the sound (none: the window's run
    // alone), and whether the race is heard: the audio device plays while
    // it or the window's Sound is on.
    void SetRaceSound(const std::vector<SoundRenderer::Source>& sources, bool heard);
    // The race window is closing.
    void RaceClosed(WRace* race);
    // What the audio callback mixes.
    WindowSound& Sound() { return m_sound; }

    virtual void HandleRunAll(wxCommandEvent& ce);

    // Run All: runs the catalogue's entries in order, each selected in the
    // list as it starts, on a fresh fill of the chosen input type at the
    // size (cut to the entry's listed size limit); a run that completes
    // starts the next. Anything that stops the run ends it. Starts at the
    // entry at catalogue position `from`.
    void RunAll(size_t from = 0);
    // The entry Run All runs now, while it goes on; otherwise -1.
    int m_run_all = -1;

    // What a video of the window's run takes from the window: the selected
    // algorithm, pivot rule, input type, the array shown now, the speed, the
    // sustain and the look.
    RenderSettings ExportSettings();
    // Starts rendering the job on a worker thread with its progress window.
    void StartExport(const VideoJob& job);
    // The export in progress, or null.
    wxDialog* m_export;

    // The Keyboard Shortcuts window while it is open, or null.
    wxDialog* m_shortcuts;

    virtual void HandleStepBack(wxCommandEvent& ce);
    virtual void HandleTimelineScroll(wxScrollEvent& se);
    virtual void HandleMomentFound(wxThreadEvent& te);

    // Time travel. While a run is paused, stepping or over, the view can show
    // it at any paced access it reached: StepBack shows the access before the
    // one shown (and sounds its tone), TravelTo any access; Run and Step go
    // on from the access shown, by executing the run again up to there.
    void StepBack();
    void TravelTo(uint64_t access);
    // The view shows the array again; the moments found are dropped.
    void EndTravel();

    // The record of the window's run as far as it went, once its worker is
    // joined (the worker writes m_worker_record meanwhile), and the paced
    // accesses of it known: the run can be travelled back through them.
    SortRunRecord m_record;
    bool m_recorded = false; // m_record is the array's run
    // The window's run is a script's, which is never executed again: a script
    // may draw on more than the run's numbers (the time, a file, the hash
    // seed), so no moment of it is shown but the live one.
    bool m_untravelled = false;
    // Step Back and the timeline as they serve the run: off, with a reason,
    // for a script's.
    void ShowTravelAllowed();
    uint64_t m_reached = 0;
    // The access the view shows instead of the array (0: none), and the
    // moment found for it last.
    uint64_t m_shown = 0;
    RunMoment m_moment;
    // Finds the moments while the window travels, or null.
    std::unique_ptr<TravelWorker> m_travel;

    // The window's run: the view's array's, which every run of the window
    // reuses; the sliders and buttons set its delay, sustain and sound.
    SortRun& Run() { return sortview->m_items.run(); }

    // The Random button's picks: a stream of their own, seeded with the
    // start time.
    RandomStream m_pick_random;
    // The seed of the next run's random numbers (the random pivot's): each
    // start takes it and puts a new number from the random device in its place.
    uint32_t m_next_seed;

protected:
    // Every command the window handles wakes the refresh first.
    bool TryBefore(wxEvent& event) override;

private:
    // Starts Run All's entry at this catalogue position.
    bool RunAllEntry(size_t position);
    long m_run_all_serial = 0; // the worker of Run All's entry

    // Fills the array with the chosen input type at m_array_size (the
    // adversary: for the selected algorithm, its pivot rule and the next
    // run's seed).
    void RefillArray();
    // fills the view's array with the chosen input type, file or adversary
    void FillChosenInput();

    int m_input_type = 0;          // the input type choice's last selection taken
    int m_adversary_algorithm = -1; // what the adversary in the array was made for
    int m_adversary_pivot = -1;
    // Joins and deletes a worker whose thread has ended.
    void ReapThread();

    // Shows the pivot rule row and the description for the selection, and a
    // note when the adversary is chosen for an entry that makes no comparisons.
    void ShowAlgorithmInfo();

    // Stops a worker and starts finding moments of its run; false if there
    // is no run to travel through.
    bool EnterTravel();
    // Goes on with the run from the access shown, paused at the next one
    // (step) or running; or, if another algorithm, pivot rule, input type
    // or size is chosen now, starts a new run on a fresh fill.
    void GoOnFromShown(bool step);
    bool SameRunChosen() const;
    // Takes over the record of a worker just joined.
    void TakeWorkerRecord();
    // Brings the timeline to the run's accesses and the access shown.
    void UpdateTimeline();

    SortRunRecord m_worker_record;
    bool m_worker_resumed = false; // the worker goes on with m_record
    int m_run_input = 0;           // the input type of the run recorded
    // A resumed worker not yet past the access it resumed from: until it is,
    // the view shows the moment.
    uint64_t m_live_after = 0;
    bool m_sound_moment = false; // the moment asked for sounds its tone
    uint64_t m_timeline_scale = 1; // paced accesses per timeline position
    // The refresh's ticks, and how many of them a running run's timeline
    // waits between updates.
    unsigned m_timeline_ticks = 0;
    static constexpr unsigned TIMELINE_TICKS = 8;

    long m_run_serial; // numbers the workers this window started
    WindowSound m_sound; // the audio callback's renderer
    bool m_race_heard = false;
    // The catalogue position of each row of the algorithm list.
    std::vector<size_t> m_listed;

    wxDECLARE_EVENT_TABLE();
};

#endif
