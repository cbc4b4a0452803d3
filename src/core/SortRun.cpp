#include "SortRun.h"

#include <cstring>
#include <random>

#include "SortAlgo.h"
#include "SortArray.h"
#include "UserAlgo.h"

// ---------------------------------------------------------------------------
// Random numbers

void RandomStream::Seed(uint32_t seed)
{
    // initstate_r reads the structure it fills: it starts zeroed
    std::memset(&m_data, 0, sizeof m_data);
    const int ok = initstate_r(seed, m_state, sizeof m_state, &m_data);
    ASSERT(ok == 0);
}

int32_t RandomStream::Next()
{
    int32_t value = 0;
    const int ok = random_r(&m_data, &value);
    ASSERT(ok == 0);
    return value;
}

// ---------------------------------------------------------------------------
// The run

SortRun::~SortRun()
{
    // comparisons on this thread must not reach a run that is gone
    if (t_current == this) t_current = nullptr;
}

void SortRun::Seed(uint32_t seed)
{
    m_seed = seed;
    m_random.Seed(seed);
}

uint32_t SortRun::Draw(uint32_t fresh)
{
    if (m_draw_log) m_draw_log->push_back(fresh);
    return fresh;
}

int32_t SortRun::Random()
{
    const uint32_t fresh = static_cast<uint32_t>(m_random.Next());
    if (m_replay && m_replay_next < m_replay->size()) return static_cast<int32_t>(Draw((*m_replay)[m_replay_next++]));
    return static_cast<int32_t>(Draw(fresh));
}

uint32_t SortRun::DeviceRandom()
{
    if (m_replay && m_replay_next < m_replay->size()) return Draw((*m_replay)[m_replay_next++]);
    std::random_device device("/dev/urandom");
    return Draw(device());
}

void SortRun::NoteLine(uint16_t n)
{
    if (lines_reached->size() <= n) lines_reached->resize(n + 1u, false);
    (*lines_reached)[n] = true;
}

void SortRun::AddSound(uint32_t value)
{
    wxMutexLocker lock(m_sound_lock);
    ASSERT(lock.IsOk());
    m_pending_sounds.push_back(value);
}

void SortRun::TakeSounds(std::vector<uint32_t>& into)
{
    into.clear();
    wxMutexLocker lock(m_sound_lock);
    ASSERT(lock.IsOk());
    into.swap(m_pending_sounds);
}

std::vector<uint32_t> SortRun::PendingSounds() const
{
    wxMutexLocker lock(m_sound_lock);
    ASSERT(lock.IsOk());
    return m_pending_sounds;
}

void SortRun::ClearSounds()
{
    wxMutexLocker lock(m_sound_lock);
    ASSERT(lock.IsOk());
    m_pending_sounds.clear();
}

// ---------------------------------------------------------------------------
// Running an algorithm

RunEnd RunSortAlgorithm(SortArray& A, size_t algorithm, SortRunRecord* record)
{
    ASSERT(algorithm < AlgoCount());
    const AlgoListEntry& entry = AlgoEntry(algorithm);
    UserAlgorithm* const user = UserAlgorithmAt(algorithm);
    SortRun& run = A.run();
    RunBinding current(run);

    if (record) {
        record->algorithm = algorithm;
        record->initial.resize(A.size());
        for (size_t i = 0; i < A.size(); ++i) record->initial[i] = A.m_array[i].raw();
        record->pivot_rule = run.pivot_rule;
        record->key_shift = run.key_shift;
        record->delay_ms = run.delay_ms;
        record->sustain = run.sustain;
        record->seed = run.seed();
        record->draws.clear();
    }
    // the record is kept only while the run lasts, however it ends
    struct KeptDraws
    {
        SortRun& run;
        ~KeptDraws() { run.KeepDraws(nullptr); }
    } kept{run};
    run.KeepDraws(record ? &record->draws : nullptr);

    RunEnd end;
    run.failure.clear();
    // The run's first access counts whatever the array's previous run (one
    // stopped on this array, say) accessed last.
    A.ForgetLatestAccess();
    A.m_in_run = true;
    try {
        run.line = 0;
        A.PrepareInversions(entry);
        if (user)
            user->Sort(A, [&run] { return run.StopRequested(); }); // stopped between accesses as well
        else
            entry.func(A);
        // the watched variables lived in the algorithm's frames, now gone
        A.unwatch_all();
        run.line = 0; // the result check is on no line of the listing
        end = A.CheckSorted() ? RunEnd::Sorted : RunEnd::NotSorted;
    }
    catch (const SortAbort&) {
        // stopped: the algorithm's frames are unwound, and with them every
        // variable it watched
        A.unwatch_all();
        end = RunEnd::Stopped;
    }
    catch (const SortFailure& f) {
        A.unwatch_all();
        run.failure = f.message;
        end = RunEnd::Failed;
    }
    // the highlights of the last accesses reach the painter however the run ended
    A.m_in_run = false;
    A.FlushHighlights();
    return end;
}

namespace {

// Ends a replay after a given paced access, after handing it to the tracer.
class StopAfter : public SortDelay
{
public:
    StopAfter(SortDelay* inner, uint64_t last) : m_inner(inner), m_last(last) {}

    void Pace() override
    {
        if (m_inner) m_inner->Pace();
        if (++m_paced >= m_last) throw SortAbort();
    }

private:
    SortDelay* m_inner;
    uint64_t m_last;
    uint64_t m_paced = 0;
};

} // namespace

void LoadSortRun(const SortRunRecord& record, SortArray& A)
{
    SortRun& run = A.run();
    A.SetValues(record.initial);
    A.m_painted = false;
    run.pivot_rule = record.pivot_rule;
    run.key_shift = record.key_shift;
    run.Seed(record.seed);
    run.ReplayDraws(&record.draws);
}

RunEnd ReplaySortRun(const SortRunRecord& record, SortArray& A, SortDelay* pacer, uint64_t stop_after)
{
    SortRun& run = A.run();
    LoadSortRun(record, A);
    run.sound_on = false;
    run.stop_requested = false;
    run.delay_ms = record.delay_ms;
    run.sustain = record.sustain;

    StopAfter stop(pacer, stop_after);
    run.pacer = stop_after > 0 ? &stop : pacer;
    const RunEnd end = RunSortAlgorithm(A, record.algorithm);
    run.pacer = nullptr;
    run.ReplayDraws(nullptr);
    return end;
}

namespace {

// Lets a run go unpaced, unsounded and unpainted up to a paced access, then
// hands it to its live pacer, painting and sound.
class GoLiveAfter : public SortDelay
{
public:
    GoLiveAfter(SortArray& A, uint64_t from, SortDelay* live, bool painted)
        : m_array(A), m_from(from), m_live(live), m_painted(painted)
    {
    }

    void Pace() override
    {
        SortRun& run = m_array.run();
        if (run.stop_requested) throw SortAbort();
        if (++m_paced < m_from) return;
        // the moment reached: what follows is shown, sounded and paced
        m_array.m_painted = m_painted;
        run.muted = false;
        run.pacer = m_live;
        m_array.NoteChange();
    }

private:
    SortArray& m_array;
    uint64_t m_from;
    SortDelay* m_live;
    bool m_painted;
    uint64_t m_paced = 0;
};

} // namespace

RunEnd ResumeSortRun(const SortRunRecord& from_record, SortArray& A, uint64_t from, SortRunRecord* record)
{
    ASSERT(record != &from_record);
    SortRun& run = A.run();
    SortDelay* const live = run.pacer;
    const bool painted = A.m_painted, keep = A.m_keep_inversions;

    LoadSortRun(from_record, A);
    GoLiveAfter prefix(A, from, live, painted);
    if (from > 0) {
        A.m_keep_inversions = painted;
        run.muted = true;
        run.pacer = &prefix;
    }
    else {
        A.m_painted = painted;
    }
    const RunEnd end = RunSortAlgorithm(A, from_record.algorithm, record);

    A.m_painted = painted;
    A.m_keep_inversions = keep;
    run.muted = false;
    run.pacer = live;
    run.ReplayDraws(nullptr);
    return end;
}
