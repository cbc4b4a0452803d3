// Time travel: the state of a recorded run at any of its paced accesses,
// found by executing the run again up to that access. Runs are exact given
// their record, so nothing but the record and a few recent states is kept.
#ifndef QUORVEX_TIMETRAVEL_H
#define QUORVEX_TIMETRAVEL_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "SortArray.h"
#include "SortRun.h"

// A run at one of its paced accesses, as the window shows it while the run
// rests there (paused, or waiting for a step) once the highlights recorded
// on the way have had their paintings.
struct RunMoment
{
    uint64_t access = 0; // which paced access, counting from 1
    std::vector<int32_t> values;
    std::vector<uint8_t> colours; // each bar's colour index
    int32_t max_value = 0;
    // the watched index variables: position and colour, in watch order
    std::vector<std::pair<uint64_t, uint8_t>> watches;
    uint64_t comparisons = 0, accesses = 0;
    int64_t inversions = -1; // the live count; -1 while not counted
    uint32_t runs = 1;
    uint16_t line = 0; // the line of the entry's listing it was on (SortRun::line)
    // the values sounded on the way from the access before to this one: the
    // tone of a step to it
    std::vector<uint32_t> sounds;

    // Takes the array's state at this access (its sounds are not touched).
    void Take(SortArray& A, uint64_t paced_access);

    bool operator==(const RunMoment& o) const;
    bool operator!=(const RunMoment& o) const { return !(*this == o); }
};

class TimeTravel
{
public:
    // The moments the last execution keeps take about this much memory at
    // most (and never fewer than MIN_KEPT of them: a step back and the one
    // after it). Up to 2048 items that is a thousand moments and more; at
    // 2^20 items, three.
    static constexpr size_t DEFAULT_KEPT_BYTES = 16u << 20;
    static constexpr size_t MIN_KEPT = 2;

    explicit TimeTravel(const SortRunRecord& record, size_t kept_bytes = DEFAULT_KEPT_BYTES);
    TimeTravel(const TimeTravel&) = delete;
    TimeTravel& operator=(const TimeTravel&) = delete;

    // The moment at paced access k (from 1): kept from the last execution if
    // it is one of the moments kept, otherwise by executing the run again up
    // to k, with no pacing, sound or painting, keeping the moments just
    // before k for the steps back that follow. False if k is 0, the run has
    // fewer paced accesses than k, or *cancel became true on the way (it is
    // read at every paced access).
    bool MomentAt(uint64_t k, RunMoment& moment, const Relaxed<bool>* cancel = nullptr);

    // A longer record of the same run (its continuation): the moments kept
    // stay true.
    void Extend(const SortRunRecord& record);

    const SortRunRecord& record() const { return m_record; }
    // How many moments an execution keeps, and how many executions so far.
    size_t Kept() const { return m_ring.size(); }
    uint64_t Executions() const { return m_executions; }
    // Moments first .. last are kept (none if last < first).
    uint64_t FirstKept() const { return m_first; }
    uint64_t LastKept() const { return m_last; }

private:
    friend class MomentKeeper;
    RunMoment& Slot(uint64_t k) { return m_ring[k % m_ring.size()]; }

    SortRunRecord m_record;
    SortArray m_array;
    std::vector<RunMoment> m_ring; // moment k in slot k % size
    uint64_t m_first = 1, m_last = 0;
    uint64_t m_executions = 0;
};

#endif
