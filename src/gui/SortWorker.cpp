#include "SortWorker.h"

#include <chrono>

#include <wx/log.h>

#include "SortAlgo.h"
#include "WMain.h"
#include "WSortView.h"

// ---------------------------------------------------------------------------
// The pacer

void WorkerPacer::Pace()
{
    DoDelay(m_run->delay_ms);
}

void WorkerPacer::DoDelay(double delay)
{
    ASSERT(m_run);
    ASSERT(m_wmain->m_thread);
    ASSERT(wxThread::GetCurrentId() == m_wmain->m_thread->GetId());
    const Relaxed<bool>& stop = m_run->stop_requested;

    // the stop point: a stopped worker ends at its next paced access
    if (stop) throw SortAbort();
    m_reached.increment();

    if (m_step_mode) {
        for (;;) {
            if (m_step_gate.WaitTimeout(200) == wxSEMA_NO_ERROR) break;
            // time-out: a pause point, so that a paused stepping worker
            // blocks here, and a chance to notice that step mode ended
            m_wmain->m_thread->TestDestroy();
            wxThread::Yield();
            if (!m_step_mode || stop) break;
        }
    }

    m_wmain->m_thread->TestDestroy(); // pause point; the result is not used

    // A stop request that came while waiting for a step or while paused
    // needs no delay: the worker goes on to its next paced access and ends
    // there. The delay itself is a wait that the request cuts short.
    const unsigned long us = static_cast<unsigned long>(delay * 1000.0);
    if (us == 0 || stop) return;
    std::unique_lock<std::mutex> lock(m_delay_lock);
    m_delay_wake.wait_for(lock, std::chrono::microseconds(us), [&stop] { return static_cast<bool>(stop); });
}

void WorkerPacer::InterruptDelay()
{
    {
        // taken so that the notification cannot fall between the worker's
        // test of the request and the start of its wait
        std::lock_guard<std::mutex> lock(m_delay_lock);
    }
    m_delay_wake.notify_all();
    // a worker waiting for a step leaves its wait at once
    m_step_gate.Post();
}

void WorkerPacer::DoStepwise()
{
    const wxSemaError se = m_step_gate.Post();
    if (se != wxSEMA_NO_ERROR) wxLogError(_("Error posting to semaphore: %d"), static_cast<int>(se));
}

// ---------------------------------------------------------------------------
// The worker

SortAlgoThread::SortAlgoThread(WMain* wmain, WSortView* sortview, size_t algo, long serial)
    : wxThread(wxTHREAD_JOINABLE), m_main(wmain), m_view(sortview), m_algo(algo),
      m_serial(serial)
{
}

wxThread::ExitCode SortAlgoThread::Entry()
{
    SortArray& items = m_view->m_items;
    const RunEnd end = m_resuming ? ResumeSortRun(m_resume, items, m_resume_from, m_record)
                                  : RunSortAlgorithm(items, m_algo, m_record);
    // stopped: no completion event
    if (end == RunEnd::Stopped) return 0;

    // the toolkit's way to post from a worker thread: the event is queued
    // whole, and the window's thread takes it
    wxThreadEvent* evt = new wxThreadEvent(wxEVT_THREAD, ID_RUN_FINISHED);
    evt->SetExtraLong(m_serial); // tells the window which worker finished
    // the user's script failed: its message, the array as it left it
    if (end == RunEnd::Failed) evt->SetString(wxString::FromUTF8(items.run().failure));
    wxQueueEvent(m_main, evt);
    return 0;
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

// ---------------------------------------------------------------------------
// The audio callback

void WindowSoundCallback(void* udata, uint8_t* stream, int len)
{
    WindowSound* sound = static_cast<WindowSound*>(udata);
    SortArray& items = sound->view->m_items;
    std::lock_guard<std::mutex> lock(sound->race_lock);
    sound->mix.assign(1, SoundRenderer::Source{&items.run(), items.m_max_value});
    sound->mix.insert(sound->mix.end(), sound->race.begin(), sound->race.end());
    sound->renderer.Render(sound->mix.data(), sound->mix.size(), stream, len);
}
