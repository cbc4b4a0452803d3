// The window's runs: the worker thread that runs the chosen algorithm on the
// view's array, the pacer that slows it down (delay, steps, pause, stop), and
// the audio device's callback that sounds it.
#ifndef QUORVEX_SORTWORKER_H
#define QUORVEX_SORTWORKER_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include <wx/event.h>
#include <wx/thread.h>

#include "SortArray.h"
#include "SortSound.h"

class WMain;
class WSortView;

// Id of the wxThreadEvent a worker queues to the main window when its
// algorithm and the result check have run to their end.
enum { ID_RUN_FINISHED = 7999 };

// Paces the window's run at every paced access: ends it at a stop request,
// waits for a step in step mode, honours a pause, then sleeps the run's delay.
class WorkerPacer : public SortDelay
{
public:
    explicit WorkerPacer(WMain* wmain) : m_step_mode(false), m_step_gate(0, 0), m_wmain(wmain) {}

    Relaxed<bool> m_step_mode;
    wxSemaphore m_step_gate;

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

// The worker: runs one catalogue entry on the view's array.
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

    ExitCode Entry() override;
};

// What the window's audio callback mixes: the window's run, with its array's
// largest value scaling the pitch, and the renderer.
struct WindowSound
{
    WSortView* view;
    SoundRenderer renderer;
};

// The audio device's callback; udata is the window's WindowSound.
void WindowSoundCallback(void* udata, uint8_t* stream, int len);

#endif
