#include "TimeTravel.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// A moment

void RunMoment::Take(SortArray& A, uint64_t paced_access)
{
    access = paced_access;
    const size_t n = A.size();
    values.resize(n);
    for (size_t i = 0; i < n; ++i) values[i] = A.m_array[i].raw();
    A.RestingColours(colours, watches);
    max_value = A.m_max_value;
    comparisons = A.run().comparisons;
    accesses = A.run().accesses;
    inversions = A.m_inversion_count;
    runs = A.CountRuns();
    line = A.run().line;
}

bool RunMoment::operator==(const RunMoment& o) const
{
    return access == o.access && values == o.values && colours == o.colours && max_value == o.max_value &&
           watches == o.watches && comparisons == o.comparisons && accesses == o.accesses &&
           inversions == o.inversions && runs == o.runs && line == o.line && sounds == o.sounds;
}

// ---------------------------------------------------------------------------
// Executing the run again

// The pacer of an execution: keeps the moments from `first` on, each with the
// values sounded since the access before, and ends the run at `last`.
class MomentKeeper : public SortDelay
{
public:
    MomentKeeper(TimeTravel& travel, uint64_t first, uint64_t last, const Relaxed<bool>* cancel)
        : m_travel(travel), m_run(travel.m_array.run()), m_first(first), m_last(last), m_cancel(cancel)
    {
        // the sounds of the first moment kept start with the run
        m_run.sound_on = first <= 1;
    }

    void Pace() override
    {
        if (m_cancel && *m_cancel) throw SortAbort();
        ++m_paced;
        if (m_paced + 1 == m_first) {
            m_run.ClearSounds();
            m_run.sound_on = true;
        }
        else if (m_paced >= m_first) {
            RunMoment& moment = m_travel.Slot(m_paced);
            moment.Take(m_travel.m_array, m_paced);
            m_run.TakeSounds(moment.sounds);
            m_travel.m_last = m_paced;
            if (m_paced >= m_last) throw SortAbort();
        }
    }

    uint64_t m_paced = 0;

private:
    TimeTravel& m_travel;
    SortRun& m_run;
    uint64_t m_first, m_last;
    const Relaxed<bool>* m_cancel;
};

TimeTravel::TimeTravel(const SortRunRecord& record, size_t kept_bytes) : m_record(record)
{
    // a moment holds n values and n colours, and a few words more
    const size_t per_moment = record.initial.size() * (sizeof(int32_t) + sizeof(uint8_t)) + 256;
    m_ring.resize(std::max(MIN_KEPT, kept_bytes / per_moment));
    // executions keep the live inversion count as the window did
    m_array.m_keep_inversions = true;
}

void TimeTravel::Extend(const SortRunRecord& record)
{
    m_record = record;
}

bool TimeTravel::MomentAt(uint64_t k, RunMoment& moment, const Relaxed<bool>* cancel)
{
    if (k == 0) return false;
    if (k < m_first || k > m_last) {
        ++m_executions;
        const uint64_t first = k >= m_ring.size() ? k - m_ring.size() + 1 : 1;
        m_first = first;
        m_last = first - 1; // nothing kept until the execution keeps it
        SortRun& run = m_array.run();
        LoadSortRun(m_record, m_array);
        run.stop_requested = false;
        MomentKeeper keeper(*this, first, k, cancel);
        run.pacer = &keeper;
        RunSortAlgorithm(m_array, m_record.algorithm);
        run.pacer = nullptr;
        run.sound_on = false;
        run.ClearSounds();
        run.ReplayDraws(nullptr);
        if (cancel && *cancel && m_last < k) {
            // what was kept before the cancel is true, but not what is asked
            return false;
        }
        if (m_last < k) return false; // the run ended before k
    }
    moment = Slot(k);
    return true;
}
