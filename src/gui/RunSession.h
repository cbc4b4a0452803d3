// The window's run session: the lifecycle of the runs on the window's array,
// without any widget. It owns the worker and its serial numbers, the input the
// array is filled from, the pause and the steps, the record of the run and the
// travel through it, and Run All. The window sends it commands with what its
// controls have chosen, and shows what the session reports.
#ifndef QUORVEX_RUNSESSION_H
#define QUORVEX_RUNSESSION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>

#include "SortArray.h"
#include "SortWorker.h"
#include "TimeTravel.h"

// What the window's controls choose for the next fill and run.
struct RunChoice
{
    int algorithm = -1; // catalogue position; -1: none selected (a Random pick hides it)
    int input = 0;      // input type position; g_input_types_size: the file loaded
    uint64_t size = 100;
    int pivot = 0;      // the quick sorts' pivot rule
};

// Where the session is; the window shows it.
enum class RunState
{
    Ready,         // filled, nothing run on this fill yet
    Running,
    Paused,
    Stepping,      // a worker waits for each step
    TravelledBack, // a moment of the run is shown instead of the array
    Done,          // the run and its result check ended (see SortArray::m_sorted_ok)
    Stopped,       // the run was ended before its end
    Failed,        // the user's script failed: see Failure()
};

// Shows a moment of the run instead of the array, and the array again.
class RunDisplay
{
public:
    virtual void ShowMoment(const RunMoment& moment) = 0;
    virtual void ShowLive() = 0;

protected:
    ~RunDisplay() = default;
};

class RunSession : public wxEvtHandler
{
public:
    // What a report is about.
    enum class Change
    {
        State,       // any command's effect
        Finished,    // a completion was taken: FinishMessage() is a failed script's message
        Moment,      // a moment asked for is shown
        RunAllEntry, // Run All started its entry RunAlgorithm() (or failed to)
    };
    using Observer = std::function<void(Change)>;

    // The array is the window's; the display shows its moments. Run All asks
    // `chosen` for the choice of each entry after the first.
    RunSession(SortArray& array, RunDisplay& display, std::function<RunChoice()> chosen);
    // Ends the travel and the worker.
    ~RunSession() override;

    // Observers are called on the GUI thread after each change.
    void Observe(Observer observer) { m_observers.push_back(std::move(observer)); }

    // --- what the session reports ---

    RunState State() const;
    // The failed script's message (file, line, exception).
    const std::string& Failure() const { return m_failure; }
    // The failure message of the completion taken last, if it was a failure.
    const std::string& FinishMessage() const { return m_finish_message; }
    // The algorithm of the run the state is about.
    size_t RunAlgorithm() const { return m_run_algorithm; }
    // True while a worker exists; its serial number, and true once its
    // thread has ended (its completion, if any, then waits in the queue).
    bool Working() const { return m_worker != nullptr; }
    long WorkerSerial() const { return m_worker ? m_worker->Serial() : 0; }
    bool WorkerEnded() const { return m_worker && m_worker->Ended(); }
    // Completion events taken, also those of a worker stopped meanwhile.
    int Completions() const { return m_completions; }
    // The entry Run All runs now, while it goes on; otherwise -1.
    int RunAllEntry() const { return m_run_all; }

    // The record of the run as far as it went, once its worker is joined,
    // and the paced accesses of it known.
    const SortRunRecord& Record() const { return m_record; }
    bool Recorded() const { return m_recorded; }
    uint64_t Reached() const { return m_reached; }
    // A script's run is never executed again: no moment of it but the live one.
    bool Untravelled() const { return m_untravelled; }
    // The paced accesses the live run has reached (the worker's count).
    uint64_t LiveReached() const { return m_pacer.m_reached; }
    // Travel: the access the view shows instead of the array (0: none), the
    // moment found for it last, and the thread that finds moments.
    bool Travelling() const { return m_travel != nullptr; }
    uint64_t Shown() const { return m_shown; }
    const RunMoment& Moment() const { return m_moment; }
    TravelWorker* Travel() { return m_travel.get(); }
    // The pacer of the window's runs.
    WorkerPacer& Pacer() { return m_pacer; }
    // The seed of the next run's random numbers (the random pivot's): each
    // start takes it and puts a new number from the random device in its place.
    uint32_t NextSeed() const { return m_next_seed; }
    void SetNextSeed(uint32_t seed) { m_next_seed = seed; }
    // The input the array was last filled from (a choice's input).
    int FillInput() const { return m_fill_input; }
    // The values of the file taken as input, if any.
    const std::vector<int32_t>& FileValues() const { return m_file_values; }

    // --- commands ---

    // Fills the array with the chosen input at the chosen size (the
    // adversary: for the chosen algorithm, its pivot rule and the next run's
    // seed); ends a travel.
    void Refill(const RunChoice& choice);
    // The input a file gave: refills take it while the choice is the file.
    void SetFileValues(const std::vector<int32_t>& values) { m_file_values = values; }
    // Starts the chosen algorithm (choice.algorithm must be one); a sorted
    // array or an adversary made for another algorithm is filled afresh
    // first. True if a worker started.
    bool Start(const RunChoice& choice);
    // Starts a worker running `body` on the array: every run starts here.
    // `algorithm` is what the run is reported as.
    bool StartWorker(SortWorker::Body body, size_t algorithm, bool step = false);
    // Ends, joins and forgets the current worker, if any; ends Run All.
    void Stop();
    // Joins a worker whose thread has ended.
    void Reap();
    // A worker waits at its next paced access until Resume.
    void Pause();
    // Leaves step mode and the pause.
    void Resume();
    // Releases one paced access: the run waits at the next; a paused run
    // leaves its pause.
    void StepOnce();

    // Time travel. While a run is paused, stepping or over, the view can show
    // it at any paced access it reached: StepBack shows the access before the
    // one shown (and sounds its tone), TravelTo any access. True if the
    // session travels (a running worker is stopped for it).
    bool StepBack();
    bool TravelTo(uint64_t access);
    // The view shows the array again; the moments found are dropped.
    void EndTravel();
    // Goes on with the run from the access shown, paused at the next one
    // (step) or running; or, if another algorithm, pivot rule, input or size
    // is chosen now, starts a new run on a fresh fill. Returns whether the
    // Run toggle shows a run going on.
    bool GoOnFromShown(const RunChoice& choice, bool step);
    // Called at every refresh: a resumed run past the moment it resumed from
    // is followed live.
    void FollowLive();

    // Run All: runs the catalogue's entries in order from `from`, each on a
    // fresh fill of the chosen input at the chosen size (cut to the entry's
    // listed size limit); a run that completes starts the next. Anything
    // that stops the run ends it.
    void RunAll(size_t from, const RunChoice& choice);

private:
    void HandleRunFinished(wxThreadEvent& te);
    void HandleMomentFound(wxThreadEvent& te);
    void Report(Change change);
    // Joins and forgets the worker: the one place a worker ends.
    void JoinWorker();
    void TakeWorkerRecord();
    void FillChosenInput(const RunChoice& choice);
    bool EnterTravel();
    bool SameRunChosen(const RunChoice& choice) const;
    bool StartRunAllEntry(size_t position, RunChoice choice);

    SortArray& m_array;
    RunDisplay& m_display;
    std::function<RunChoice()> m_chosen;
    std::vector<Observer> m_observers;
    WorkerPacer m_pacer;
    std::unique_ptr<SortWorker> m_worker;
    long m_serial = 0; // numbers the workers this session started
    int m_completions = 0;

    enum class Ended { Not, Done, Stopped, Failed }; // (not None: X11 defines it)
    Ended m_ended = Ended::Not; // how the last run ended, since the fill
    std::string m_failure;
    std::string m_finish_message;
    size_t m_run_algorithm = 0;

    std::vector<int32_t> m_file_values;
    int m_fill_input = 0;
    int m_adversary_algorithm = -1; // what the adversary in the array was made for
    int m_adversary_pivot = -1;
    uint32_t m_next_seed;

    SortRunRecord m_record;
    bool m_recorded = false; // m_record is the array's run
    bool m_untravelled = false;
    uint64_t m_reached = 0;
    uint64_t m_shown = 0;
    RunMoment m_moment;
    std::unique_ptr<TravelWorker> m_travel;
    SortRunRecord m_worker_record; // written by the worker until it is joined
    bool m_worker_resumed = false; // the worker goes on with m_record
    int m_run_input = 0;           // the input of the run recorded
    // A resumed worker not yet past the access it resumed from: until it is,
    // the view shows the moment.
    uint64_t m_live_after = 0;
    bool m_sound_moment = false; // the moment asked for sounds its tone

    int m_run_all = -1;
    long m_run_all_serial = 0; // the worker of Run All's entry
};

#endif
