// The window's runs: the worker thread that runs the chosen algorithm on the
// view's array, the pacer that slows it down (delay, steps, pause, stop), and
// the audio device's callback that sounds it.
#ifndef QUORVEX_SORTWORKER_H
#define QUORVEX_SORTWORKER_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

#include <wx/event.h>
#include <wx/thread.h>

#include "SortArray.h"
#include "SortSound.h"
#include "TimeTravel.h"

class WMain;
class WSortView;

// Id of the wxThreadEvent a worker queues to the main window when its
// algorithm and the result check have run to their end, or the algorithm
// failed on its own (the event's string: its message), and of the one the
// time travel queues when it has found a moment.
enum { ID_RUN_FINISHED = 7999, ID_MOMENT_FOUND = 7998 };

// Paces the window's run at every paced access: ends it at a stop request,
// waits for a step in step mode, honours a pause, then sleeps the run's delay.
class WorkerPacer : public SortDelay
{
public:
    explicit WorkerPacer(WMain* wmain) : m_step_mode(false), m_step_gate(0, 0), m_wmain(wmain) {}

    Relaxed<bool> m_step_mode;
    wxSemaphore m_step_gate;
    // The paced accesses the run has reached: each counts once the stop point
    // has let it pass. Written by the worker, set by the GUI thread while no
    // worker exists.
    Relaxed<uint64_t> m_reached;

    void Pace() override;

    // Worker thread: the pacing with a delay of this many milliseconds.
    void DoDelay(double delay);
    // GUI thread: releases one paced access in step mode.
    void DoStepwise();
    // GUI thread, after the run's stop request is set: cuts short the
    // worker's wait for its delay or for a step, so that it reaches its next
    // paced access (and ends there) at once.
    void InterruptDelay();

protected:
    ~WorkerPacer() = default;
    // The run it paces; set once by the view that owns the run's array.
    void PaceRun(SortRun& run) { m_run = &run; }

private:
    WMain* m_wmain;
    SortRun* m_run = nullptr;
    // The delay's wait: a timed wait that a stop request ends early.
    std::mutex m_delay_lock;
    std::condition_variable m_delay_wake;
};

// The worker: runs one catalogue entry on the view's array, or goes on with a
// recorded run from one of its moments.
class SortAlgoThread : public wxThread
{
public:
    SortAlgoThread(WMain* wmain, WSortView* sortview, size_t algo, long serial = 0);

    WMain* m_main;
    WSortView* m_view;
    size_t m_algo;
    // Numbers the runs of one window, so that a completion event still queued
    // from a stopped worker is never taken for a newer worker's.
    long m_serial;
    // Where the run's record goes (read by others only once the worker is
    // joined), or null.
    SortRunRecord* m_record = nullptr;
    // Set with ResumeFrom: the run to go on with, from this paced access.
    SortRunRecord m_resume;
    uint64_t m_resume_from = 0;
    bool m_resuming = false;

    void ResumeFrom(const SortRunRecord& record, uint64_t access)
    {
        m_resume = record;
        m_resume_from = access;
        m_resuming = true;
    }

    ExitCode Entry() override;
};

// Finds moments of the window's run on a thread of its own, so that the
// window stays responsive while the run is executed again: the window asks
// for a paced access and takes the moment when the event ID_MOMENT_FOUND
// says it is there. A newer request replaces one not yet begun; one begun is
// finished first, so that a drag shows a moment per execution.
class TravelWorker
{
public:
    TravelWorker(wxEvtHandler* window, const SortRunRecord& record);
    // Ends an execution under way at its next paced access and joins.
    ~TravelWorker();
    TravelWorker(const TravelWorker&) = delete;
    TravelWorker& operator=(const TravelWorker&) = delete;

    // GUI thread: asks for the moment at paced access k (from 1).
    void Request(uint64_t k);
    // GUI thread: the moment found last, if one was found since the last
    // call; false otherwise.
    bool Take(RunMoment& moment);
    // True while a request is pending or being served.
    bool Busy();

private:
    void Loop();

    wxEvtHandler* m_window;
    TimeTravel m_travel; // the travel thread's only
    Relaxed<bool> m_cancel;
    std::mutex m_lock; // guards what follows
    std::condition_variable m_wake;
    uint64_t m_wanted = 0; // the access asked for, 0 for none
    bool m_serving = false;
    bool m_found = false;
    bool m_quit = false;
    RunMoment m_moment;
    std::thread m_thread;
};

// What the window's audio callback mixes: the window's run, with its array's
// largest value scaling the pitch, and the renderer.
struct WindowSound
{
    WSortView* view;
    SoundRenderer renderer;
    // A race's runs, mixed with the window's run; the callback holds the
    // lock for its whole buffer, so runs taken out are never read again.
    std::mutex race_lock;
    std::vector<SoundRenderer::Source> race;
    std::vector<SoundRenderer::Source> mix; // (the callback's)
};

// The audio device's callback; udata is the window's WindowSound.
void WindowSoundCallback(void* udata, uint8_t* stream, int len);

#endif
