#include "RunSession.h"

#include <algorithm>
#include <random>
#include <system_error>

#include <wx/intl.h>
#include <wx/log.h>

#include "SortAlgo.h"
#include "SortInput.h"
#include "StateReport.h"
#include "UserAlgo.h"

namespace {

uint32_t DeviceSeed()
{
    return std::random_device("/dev/urandom")();
}

bool PerAlgorithmInput(int type)
{
    return type >= 0 && static_cast<size_t>(type) < g_input_types_size && g_input_types[type].per_algorithm;
}

} // namespace

RunSession::RunSession(SortArray& array, RunDisplay& display, std::function<RunChoice()> chosen)
    : m_array(array), m_display(display), m_chosen(std::move(chosen)), m_pacer(array),
      m_next_seed(DeviceSeed())
{
    m_array.run().pacer = &m_pacer;
    // a script is held between its accesses too
    m_array.run().pause_flag = &m_pacer.PausedFlag();
    Bind(wxEVT_THREAD, &RunSession::HandleRunFinished, this, ID_RUN_FINISHED);
    Bind(wxEVT_THREAD, &RunSession::HandleMomentFound, this, ID_MOMENT_FOUND);
}

RunSession::~RunSession()
{
    m_array.run().pause_flag = nullptr;
    // the worker sorts the window's array: it ends before the array goes;
    // nothing is reported to a window that is going away
    m_observers.clear();
    m_travel.reset();
    Stop();
}

void RunSession::Report(Change change)
{
    for (const Observer& observer : m_observers) observer(change);
}

RunState RunSession::State() const
{
    if (m_worker) {
        if (m_pacer.Paused()) return RunState::Paused;
        if (m_pacer.StepMode()) return RunState::Stepping;
        return RunState::Running;
    }
    if (m_travel) return RunState::TravelledBack;
    switch (m_ended) {
    case Ended::Done: return RunState::Done;
    case Ended::Stopped: return RunState::Stopped;
    case Ended::Failed: return RunState::Failed;
    case Ended::Not: break;
    }
    return RunState::Ready;
}

// ---------------------------------------------------------------------------
// Filling

void RunSession::Refill(const RunChoice& choice)
{
    EndTravel();
    m_recorded = false;
    m_reached = 0;
    m_pacer.m_reached = 0;
    FillChosenInput(choice);
    m_fill_input = choice.input;
    m_ended = Ended::Not;
    Report(Change::State);
}

void RunSession::FillChosenInput(const RunChoice& c)
{
    if (static_cast<size_t>(c.input) == g_input_types_size && !m_file_values.empty()) {
        m_array.SetValues(m_file_values);
        return;
    }
    if (PerAlgorithmInput(c.input) && c.algorithm >= 0) {
        // made for the run that takes the next seed, as the run will
        m_array.run().pivot_rule = c.pivot;
        m_array.FillArrayFor(static_cast<unsigned>(c.input), c.size, m_next_seed, static_cast<size_t>(c.algorithm));
        m_adversary_algorithm = c.algorithm;
        m_adversary_pivot = c.pivot;
        return;
    }
    m_array.FillArray(static_cast<unsigned>(c.input), c.size);
}

// ---------------------------------------------------------------------------
// The worker

bool RunSession::Start(const RunChoice& c)
{
    ASSERT(!m_worker);
    if (c.algorithm < 0) {
        wxLogError(_("Please select a sorting algorithm"));
        return false;
    }
    const size_t algorithm = static_cast<size_t>(c.algorithm);

    // the previous run left the array sorted: start on a fresh one; an
    // adversary made for another algorithm or pivot rule is made anew
    const bool stale_adversary =
        PerAlgorithmInput(c.input) && (m_adversary_algorithm != c.algorithm || m_adversary_pivot != c.pivot);
    if (m_array.m_sorted_ok || stale_adversary) Refill(c);
    EndTravel();

    SortRun& run = m_array.run();
    run.pivot_rule = c.pivot;
    // a run counts from zero, also on an array a stopped run left
    run.accesses = 0;
    run.comparisons = 0;
    // the random pivot's numbers: a new stream for every run
    run.Seed(m_next_seed);
    m_next_seed = DeviceSeed();

    m_untravelled = IsUserAlgorithm(algorithm);
    SortRunRecord* record = m_untravelled ? nullptr : &m_worker_record;
    m_worker_resumed = false;
    m_recorded = !m_untravelled;
    m_run_input = c.input;
    m_reached = 0;
    m_pacer.m_reached = 0;
    SortArray& items = m_array;
    return StartWorker([&items, algorithm, record] { return RunSortAlgorithm(items, algorithm, record); },
                       algorithm);
}

bool RunSession::StartWorker(SortWorker::Body body, size_t algorithm, bool step)
{
    ASSERT(!m_worker);
    m_run_algorithm = algorithm;
    // steps posted while no worker took them must not release accesses of
    // the new run
    m_pacer.SetStepMode(step);
    m_pacer.DropSteps();
    m_pacer.SetPaused(false);
    m_array.run().stop_requested = false;
    m_ended = Ended::Not;
    try {
        m_worker.reset(new SortWorker(this, ++m_serial, m_array.run(), std::move(body)));
    }
    catch (const std::system_error&) {
        wxLogError(_("Couldn't start the algorithm thread"));
        Report(Change::State);
        return false;
    }
    Report(Change::State);
    return true;
}

void RunSession::JoinWorker()
{
    m_worker->Join();
    switch (m_worker->End()) {
    case RunEnd::Sorted:
    case RunEnd::NotSorted: m_ended = Ended::Done; break;
    case RunEnd::Stopped: m_ended = Ended::Stopped; break;
    case RunEnd::Failed:
        m_ended = Ended::Failed;
        m_failure = m_array.run().failure;
        break;
    }
    m_worker.reset();
    TakeWorkerRecord();
}

void RunSession::Stop()
{
    m_run_all = -1; // a stop ends Run All, whatever ended the run before
    if (!m_worker) return;

    // the order matters: the worker must meet the flag once it moves again
    m_array.run().stop_requested = true;
    m_pacer.InterruptDelay();
    m_pacer.SetPaused(false);
    m_pacer.SetStepMode(false);
    JoinWorker();
    Report(Change::State);
}

void RunSession::Reap()
{
    if (m_worker && m_worker->Ended()) {
        JoinWorker();
        Report(Change::State);
    }
}

void RunSession::TakeWorkerRecord()
{
    const uint64_t reached = m_pacer.m_reached;
    if (m_worker_resumed) {
        // a resumed run draws the recorded numbers before any fresh one: the
        // shorter list of draws is the start of the longer
        if (m_worker_record.draws.size() < m_record.draws.size()) m_worker_record.draws.swap(m_record.draws);
        m_reached = std::max(m_reached, reached);
    }
    else {
        m_reached = reached;
    }
    m_record = std::move(m_worker_record);
    m_worker_record = SortRunRecord();
}

void RunSession::Pause()
{
    if (!m_worker) return;
    m_pacer.SetPaused(true);
    Report(Change::State);
}

void RunSession::Resume()
{
    m_pacer.SetStepMode(false);
    m_pacer.SetPaused(false);
    Report(Change::State);
}

void RunSession::StepOnce()
{
    m_pacer.SetPaused(false);
    m_pacer.SetStepMode(true);
    m_pacer.DoStepwise();
    Report(Change::State);
}

void RunSession::HandleRunFinished(wxThreadEvent& te)
{
    ++m_completions;
    // a completion event of a worker that was stopped and replaced meanwhile:
    // joining now would block on the newer worker
    if (m_worker && te.GetExtraLong() != m_worker->Serial()) return;

    if (m_worker) JoinWorker();
    // resumed at the run's last access: nothing went live to show
    if (m_live_after) EndTravel();
    m_finish_message = std::string(te.GetString().utf8_str());
    Report(Change::Finished);

    // Run All's entry completed: the next one starts
    if (m_run_all >= 0 && te.GetExtraLong() == m_run_all_serial) {
        StateReport::Write(wxString::Format("run all %s: %s", g_algolist[m_run_all].name,
                                            m_array.m_sorted_ok ? "sorted" : "not sorted"));
        const size_t next = static_cast<size_t>(m_run_all) + 1;
        if (next < g_algolist_size) {
            StartRunAllEntry(next, m_chosen());
        }
        else {
            m_run_all = -1;
            Report(Change::State);
            StateReport::Write("run all done");
        }
    }
}

// ---------------------------------------------------------------------------
// Time travel

bool RunSession::EnterTravel()
{
    if (m_travel) return true;
    // a script's run goes on untouched
    if (m_untravelled) return false;
    Reap();
    // a resumed worker not yet live: the view still shows where it resumes
    const uint64_t pending = m_live_after;
    if (m_worker) {
        // the worker goes on to its next paced access to end there: unheard
        SortRun& run = m_array.run();
        const bool sound = run.sound_on;
        run.sound_on = false;
        Stop();
        run.sound_on = sound;
    }
    m_live_after = 0;
    if (!m_recorded || m_reached == 0) return false;
    m_shown = pending ? pending : m_reached;
    m_travel.reset(new TravelWorker(this, m_record));
    return true;
}

bool RunSession::StepBack()
{
    if (!EnterTravel()) return false;
    if (m_shown > 1) --m_shown;
    m_sound_moment = true;
    m_travel->Request(m_shown);
    Report(Change::State);
    return true;
}

bool RunSession::TravelTo(uint64_t access)
{
    if (!EnterTravel()) return false;
    m_shown = std::min(std::max<uint64_t>(access, 1), m_reached);
    m_sound_moment = false;
    m_travel->Request(m_shown);
    Report(Change::State);
    return true;
}

void RunSession::EndTravel()
{
    m_travel.reset();
    m_live_after = 0;
    m_shown = 0;
    m_display.ShowLive();
}

void RunSession::FollowLive()
{
    if (m_live_after && m_pacer.m_reached > m_live_after) {
        EndTravel();
        Report(Change::State);
    }
}

void RunSession::HandleMomentFound(wxThreadEvent&)
{
    if (!m_travel || !m_travel->Take(m_moment)) return;
    m_display.ShowMoment(m_moment);
    // a step back sounds the tone of the access it arrives at, as a step
    // forward does
    if (m_sound_moment && m_moment.access == m_shown) {
        for (uint32_t v : m_moment.sounds) m_array.run().Sound(v);
        m_sound_moment = false;
    }
    Report(Change::Moment);
}

bool RunSession::SameRunChosen(const RunChoice& c) const
{
    // no selection (a random pick hides it) chooses nothing new
    if (c.algorithm >= 0) {
        if (static_cast<size_t>(c.algorithm) != m_record.algorithm) return false;
        if (AlgoEntry(static_cast<size_t>(c.algorithm)).UsesPivotRule() && c.pivot != m_record.pivot_rule) return false;
    }
    return c.input == m_run_input && c.size == m_record.initial.size();
}

bool RunSession::GoOnFromShown(const RunChoice& c, bool step)
{
    ASSERT(!m_worker);
    if (!SameRunChosen(c)) {
        EndTravel();
        Refill(c);
        if (!Start(c)) return false;
        // stepping, the Run toggle stays pressed as the start left it
        if (step) StepOnce();
        return true;
    }

    const uint64_t from = m_shown;
    m_travel.reset();
    m_pacer.m_reached = from;
    m_worker_resumed = true;
    // the view shows the moment until the run is past it; stepping, the
    // worker then waits at the access after it
    m_live_after = from;
    SortArray& items = m_array;
    SortRunRecord* record = &m_worker_record;
    const bool started = StartWorker(
        [&items, resume = m_record, from, record] { return ResumeSortRun(resume, items, from, record); },
        m_record.algorithm, step);
    return started && !step;
}

// ---------------------------------------------------------------------------
// Run All

void RunSession::RunAll(size_t from, const RunChoice& choice)
{
    Stop();
    EndTravel();
    if (from < g_algolist_size) StartRunAllEntry(from, choice);
}

bool RunSession::StartRunAllEntry(size_t position, RunChoice choice)
{
    ASSERT(!m_worker);
    choice.algorithm = static_cast<int>(position);
    choice.size = std::min<uint64_t>(choice.size, g_algolist[position].size_limit);
    Refill(choice);
    // the next entry's fill is at the chosen size again
    const bool started = Start(choice);
    m_run_all = started ? static_cast<int>(position) : -1;
    m_run_all_serial = m_serial;
    if (started) StateReport::Write(wxString("run all ") + g_algolist[position].name);
    Report(Change::RunAllEntry);
    return started;
}
