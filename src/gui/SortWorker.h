// The window's runs: the worker thread that runs an algorithm on the window's
// array, the pacer that slows it down (delay, steps, pause, stop), the thread
// that finds moments of a recorded run, and the audio callback that sounds
// them.
#ifndef QUORVEX_SORTWORKER_H
#define QUORVEX_SORTWORKER_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <wx/event.h>

#include "SortArray.h"
#include "SortSound.h"
#include "TimeTravel.h"

// Ids of the wxThreadEvents the session's threads queue to it: a worker's
// algorithm and result check have run to their end, or the algorithm failed
// on its own (the event's string: its message); the time travel has found a
// moment.
enum { ID_RUN_FINISHED = wxID_HIGHEST + 1, ID_MOMENT_FOUND };

// Paces a run at every paced access: ends it at a stop request, waits for a
// step in step mode, waits while paused, then sleeps the run's delay. Every
// wait is on one condition that the GUI thread's changes wake.
class WorkerPacer final : public SortDelay
{
public:
    // Paces the array's run. The array may keep highlights back between its
    // paced accesses: they are handed to the painter before any wait.
    explicit WorkerPacer(SortArray& array) : m_array(array), m_run(array.run()) { flushes_highlights = true; }

    // The paced accesses the run has reached: each counts once the stop point
    // has let it pass. Written by the worker, set by the GUI thread while no
    // worker exists.
    Relaxed<uint64_t> m_reached;

    void Pace() override;

    // --- GUI thread ---

    // In step mode the worker waits at every paced access for a step.
    void SetStepMode(bool on);
    bool StepMode() const { return m_step_mode; }
    // Releases one paced access in step mode.
    void DoStepwise();
    // Steps released and not yet taken by the worker.
    unsigned PendingSteps();
    // Drops steps released while no worker took them.
    void DropSteps();
    // A paused worker waits at its next paced access until resumed.
    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }
    const Relaxed<bool>& PausedFlag() const { return m_paused; }
    // After the run's stop request is set: cuts short the worker's wait for
    // its delay, a step or a resume, so that it reaches its next paced access
    // (and ends there) at once.
    void InterruptDelay();

private:
    SortArray& m_array;
    SortRun& m_run;
    Relaxed<bool> m_step_mode{false};
    Relaxed<bool> m_paused{false};
    std::mutex m_lock; // guards the waits and m_steps
    std::condition_variable m_wake;
    unsigned m_steps = 0;
};

// The worker thread's name (at most 15 characters, as the system keeps them).
inline constexpr const char* WORKER_THREAD_NAME = "sort worker";

// One worker thread: runs its body, and when the body ends by itself (not at
// a stop request) queues ID_RUN_FINISHED to its owner with its serial number.
class SortWorker
{
public:
    // The body runs the algorithm on the owner's array and says how it ended.
    using Body = std::function<RunEnd()>;
    SortWorker(wxEvtHandler* owner, long serial, SortRun& run, Body body);
    ~SortWorker(); // joins
    // Waits until the thread has ended.
    void Join();
    SortWorker(const SortWorker&) = delete;
    SortWorker& operator=(const SortWorker&) = delete;

    // Numbers the runs of one session, so that a completion event still
    // queued from a stopped worker is never taken for a newer worker's.
    long Serial() const { return m_serial; }
    // True once the thread's body has returned (its event, if any, queued).
    bool Ended() const { return m_ended.load(); }
    // How the body ended; valid once Ended.
    RunEnd End() const { return m_end; }

private:
    void Main();

    wxEvtHandler* m_owner;
    long m_serial;
    SortRun& m_run;
    Body m_body;
    RunEnd m_end = RunEnd::Stopped;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

// Finds moments of the window's run on a thread of its own, so that the
// window stays responsive while the run is executed again: the session asks
// for a paced access and takes the moment when the event ID_MOMENT_FOUND says
// it is there. A newer request replaces one not yet begun; one begun is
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

#endif
