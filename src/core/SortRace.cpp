/*
 * Runs several sorting algorithms in lockstep, one thread and one array per entry, paced by a
 * shared tick counter. Each entry's Gate routes its run's paced accesses into Paced, which counts
 * them and blocks on m_go until m_tick passes the count. Advance raises m_tick and blocks on
 * m_done until every unfinished run has caught up. All of `paced`, `finished`, `end`, `m_tick` and
 * `m_stop` change only under m_lock. The order of calls is construct, configure, Start, Advance
 * repeatedly, then Stop, which the destructor also calls.
 */
#include "SortRace.h"

#include <sys/resource.h>
#include <unistd.h>

#include "Assertion.h"

// Each run's pacer: holds the run at every paced access the clock has not
// reached yet.
class SortRace::Gate : public SortDelay
{
public:
    Gate(SortRace& race, Entry& entry) : m_race(race), m_entry(entry) {}
    void Pace() override { m_race.Paced(m_entry); }

private:
    SortRace& m_race;
    Entry& m_entry;
};

SortRace::SortRace(const std::vector<size_t>& algorithms)
{
    ASSERT(!algorithms.empty() && algorithms.size() <= MAX_RUNS);
    for (size_t algorithm : algorithms) {
        // Entries are held by pointer so that the references kept by their Gate and thread stay
        // valid as the vector grows.
        m_entries.emplace_back(new Entry);
        m_entries.back()->algorithm = algorithm;
        // no panel shows a live inversion count: none is kept
        m_entries.back()->array.m_live_inversions = false;
        m_gates.emplace_back(new Gate(*this, *m_entries.back()));
    }
}

SortRace::~SortRace()
{
    Stop();
}

void SortRace::Start(const std::vector<int32_t>& input, uint32_t seed)
{
    ASSERT(m_threads.empty());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        e.array.SetValues(input);
        e.array.run().Seed(seed);
        e.array.run().stop_requested = false;
        e.array.run().pacer = m_gates[i].get();
    }
    // Each thread blocks in Work until the first Advance, so no array is touched before tick 1.
    for (auto& e : m_entries) m_threads.emplace_back(&SortRace::Work, this, std::ref(*e));
}

void SortRace::Work(Entry& e)
{
    // (on Linux each thread has a niceness of its own)
    if (m_niceness != 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), m_niceness);
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_go.wait(lock, [this] { return m_stop || m_tick > 0; });
    }
    // a stop before the first tick still goes through the run, which ends
    // at its first paced access: the array holds the input
    const RunEnd end = RunSortAlgorithm(e.array, e.algorithm, e.record);
    std::lock_guard<std::mutex> lock(m_lock);
    e.end = end;
    e.finished = true;
    m_done.notify_all();
}

void SortRace::Paced(Entry& e)
{
    std::unique_lock<std::mutex> lock(m_lock);
    ++e.paced;
    // With m_tick at 3, the third paced access brings paced to 3, wakes Advance and waits until
    // m_tick reaches 4, so one tick allows exactly one access per run.
    if (!m_stop && e.paced >= m_tick) {
        m_done.notify_all();
        m_go.wait(lock, [this, &e] { return m_stop || m_tick > e.paced; });
    }
    // SortAbort unwinds the algorithm; RunSortAlgorithm catches it and returns Stopped.
    if (m_stop) throw SortAbort();
}

uint64_t SortRace::Advance(uint64_t ticks)
{
    ASSERT(!m_threads.empty());
    std::unique_lock<std::mutex> lock(m_lock);
    m_tick += ticks;
    m_go.notify_all();
    // Advance(2) from tick 5 sets the clock to 7 and returns once each run has paced 7 or has
    // finished.
    m_done.wait(lock, [this] {
        for (const auto& e : m_entries)
            if (!e->finished && e->paced < m_tick) return false;
        return true;
    });
    return m_tick;
}

std::vector<int32_t> SortRace::FillInput(unsigned int input, size_t size, uint32_t seed, int32_t pivot_rule,
                                         size_t first_algorithm)
{
    SortArray fill;
    fill.m_painted = false;
    fill.run().pivot_rule = pivot_rule;
    fill.FillArrayFor(input, size, seed, first_algorithm);
    std::vector<int32_t> values;
    for (const SortItem& item : fill.m_array) values.push_back(item.raw());
    return values;
}

bool SortRace::Finished(size_t i) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries[i]->finished;
}

bool SortRace::AllFinished() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& e : m_entries)
        if (!e->finished) return false;
    return true;
}

uint64_t SortRace::Paced(size_t i) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries[i]->paced;
}

int SortRace::Place(size_t i) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto placed = [](const Entry& e) { return e.finished && e.end == RunEnd::Sorted; };
    const Entry& me = *m_entries[i];
    if (me.finished && me.end == RunEnd::NotSorted) return NOT_SORTED;
    if (!placed(me)) return 0;
    // Sorted runs that finished with paced 10, 10 and 12 take places 1, 1 and 3.
    int place = 1;
    for (const auto& e : m_entries)
        if (placed(*e) && e->paced < me.paced) ++place;
    return place;
}

void SortRace::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        // a script's run is stopped between its accesses as well
        for (auto& e : m_entries) e->array.run().stop_requested = true;
        // Both sides are woken so that neither a run in Paced nor a caller in Advance waits
        // forever.
        m_go.notify_all();
        m_done.notify_all();
    }
    // This lock serializes concurrent Stop calls, and joinable() makes any later call skip threads
    // already joined.
    std::lock_guard<std::mutex> lock(m_threads_lock);
    for (std::thread& t : m_threads)
        if (t.joinable()) t.join();
}
