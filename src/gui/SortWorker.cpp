#include "SortWorker.h"

#include <pthread.h>

#include <chrono>

#include <wx/log.h>

// ---------------------------------------------------------------------------
// The pacer

void WorkerPacer::Pace()
{
    const Relaxed<bool>& stop = m_run.stop_requested;

    // the stop point: a stopped worker ends at its next paced access
    if (stop) throw SortAbort();
    m_reached.increment();

    // no step, no pause and no delay: nothing to wait for, so no lock (a run
    // at no delay passes here tens of millions of times). A pause or a step
    // asked for meanwhile is met at the next paced access.
    // (delay_ms * 1000 < 1: the whole microseconds of the delay below are 0,
    // with no conversion to an integer)
    if (!m_step_mode && !m_paused && m_run.delay_ms * 1000.0 < 1.0) return;

    // a run that waits is painted with every highlight it recorded
    m_array.FlushHighlights();
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_step_mode) {
        m_wake.wait(lock, [&] { return m_steps > 0 || !m_step_mode || stop; });
        if (m_steps > 0) --m_steps;
    }
    // the pause point
    m_wake.wait(lock, [&] { return !m_paused || stop; });

    // A stop request that came while waiting for a step or while paused
    // needs no delay: the worker goes on to its next paced access and ends
    // there. The delay itself is a wait that the request cuts short; the
    // delay is read afresh at every access.
    const unsigned long us = static_cast<unsigned long>(m_run.delay_ms * 1000.0);
    if (us == 0 || stop) return;
    m_wake.wait_for(lock, std::chrono::microseconds(us), [&stop] { return static_cast<bool>(stop); });
}

void WorkerPacer::SetStepMode(bool on)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_step_mode = on;
    }
    m_wake.notify_all();
}

void WorkerPacer::DoStepwise()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_steps;
    }
    m_wake.notify_all();
}

unsigned WorkerPacer::PendingSteps()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_steps;
}

void WorkerPacer::DropSteps()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_steps = 0;
}

void WorkerPacer::SetPaused(bool paused)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_paused = paused;
    }
    m_wake.notify_all();
}

void WorkerPacer::InterruptDelay()
{
    {
        // taken so that the notification cannot fall between the worker's
        // test of the request and the start of its wait
        std::lock_guard<std::mutex> lock(m_lock);
    }
    m_wake.notify_all();
}

// ---------------------------------------------------------------------------
// The worker

SortWorker::SortWorker(wxEvtHandler* owner, long serial, SortRun& run, Body body)
    : m_owner(owner), m_serial(serial), m_run(run), m_body(std::move(body)), m_thread([this] { Main(); })
{
}

SortWorker::~SortWorker()
{
    Join();
}

void SortWorker::Join()
{
    if (m_thread.joinable()) m_thread.join();
}

void SortWorker::Main()
{
    // a name a debugger, top and the tests can tell the worker by
    pthread_setname_np(pthread_self(), WORKER_THREAD_NAME);
    m_end = m_body();
    // stopped: no completion event
    if (m_end != RunEnd::Stopped) {
        // the toolkit's way to post from a worker thread: the event is queued
        // whole, and the owner's thread takes it
        wxThreadEvent* evt = new wxThreadEvent(wxEVT_THREAD, ID_RUN_FINISHED);
        evt->SetExtraLong(m_serial); // tells the owner which worker finished
        // the user's script failed: its message, the array as it left it
        if (m_end == RunEnd::Failed) evt->SetString(wxString::FromUTF8(m_run.failure));
        wxQueueEvent(m_owner, evt);
    }
    m_ended = true;
}

// ---------------------------------------------------------------------------
// Time travel

TravelWorker::TravelWorker(wxEvtHandler* window, const SortRunRecord& record)
    : m_window(window), m_travel(record), m_cancel(false), m_thread([this] { Loop(); })
{
}

TravelWorker::~TravelWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
    }
    m_cancel = true;
    m_wake.notify_all();
    m_thread.join();
}

void TravelWorker::Request(uint64_t k)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_wanted = k;
    }
    m_wake.notify_all();
}

bool TravelWorker::Take(RunMoment& moment)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_found) return false;
    m_found = false;
    std::swap(moment, m_moment);
    // the moment handed back is gone from view: its storage (5 MB at 2^20
    // items) is not kept for the next one
    m_moment = RunMoment();
    return true;
}

bool TravelWorker::Busy()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_wanted != 0 || m_serving;
}

void TravelWorker::Loop()
{
    RunMoment moment;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_wanted != 0; });
        if (m_quit) return;
        const uint64_t k = m_wanted;
        m_wanted = 0;
        m_serving = true;
        lock.unlock();
        const bool found = m_travel.MomentAt(k, moment, &m_cancel);
        lock.lock();
        m_serving = false;
        if (!found) continue;
        std::swap(m_moment, moment);
        m_found = true;
        // the toolkit's way to post from another thread
        wxQueueEvent(m_window, new wxThreadEvent(wxEVT_THREAD, ID_MOMENT_FOUND));
    }
}
