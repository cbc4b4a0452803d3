// A race: several runs on the same input, on one clock. At each tick every
// run that has not finished makes exactly one paced access (its result check
// included); a finished run holds its array. Each run works on its own array
// on a thread of its own, so every run goes exactly as it goes alone; the
// threads wait at their paced accesses for the clock, and whoever drives the
// clock reads the arrays while they all wait.
#ifndef QUORVEX_SORTRACE_H
#define QUORVEX_SORTRACE_H

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SortArray.h"
#include "SortRun.h"

class SortRace
{
public:
    // The most runs in one race.
    static constexpr size_t MAX_RUNS = 16;

    // One run per catalogue position, in this order (the same one may come
    // more than once). Each run's settings (delay, sustain, pivot rule,
    // sound, painting) are set through entry(i).array.run() before Start.
    explicit SortRace(const std::vector<size_t>& algorithms);
    ~SortRace(); // stops the runs
    SortRace(const SortRace&) = delete;
    SortRace& operator=(const SortRace&) = delete;

    struct Entry
    {
        size_t algorithm = 0;
        SortArray array;
        // Filled during the run when set before Start.
        SortRunRecord* record = nullptr;
        // The following are the race's: read them between ticks (after
        // Advance returns) or after Stop.
        uint64_t paced = 0;    // paced accesses made so far
        bool finished = false; // the algorithm and its result check ended
        RunEnd end = RunEnd::Stopped;
    };
    size_t size() const { return m_entries.size(); }
    Entry& entry(size_t i) { return *m_entries[i]; }
    const Entry& entry(size_t i) const { return *m_entries[i]; }

    // The input of a race: `input` (an input type) filled at `size` with
    // the seed, as a single run of the first algorithm with this pivot rule
    // finds it (an adversary's is made for that algorithm).
    static std::vector<int32_t> FillInput(unsigned int input, size_t size, uint32_t seed, int32_t pivot_rule,
                                          size_t first_algorithm);

    // Whether run i has finished, from any thread at any time.
    bool Finished(size_t i) const;

    // From Start on, the runs' threads have this niceness (0: the caller's;
    // higher: they give way to the process's other threads, and to other
    // processes as niceness does).
    void SetNiceness(int niceness) { m_niceness = niceness; }

    // Gives every run the same input and the same seed for its random
    // numbers, and starts the runs, each waiting for the first tick.
    void Start(const std::vector<int32_t>& input, uint32_t seed);

    // Advances the clock by `ticks`: every unfinished run goes on until it
    // has made as many paced accesses as the clock shows or has finished.
    // Returns the clock. Whatever happens in between is exactly what happens
    // tick by tick: the runs never see each other.
    uint64_t Advance(uint64_t ticks = 1);
    uint64_t tick() const { return m_tick; }

    // Whether every run has finished (or was stopped).
    bool AllFinished() const;
    // A run's paced accesses so far, from any thread at any time.
    uint64_t Paced(size_t i) const;

    // A finished run's place: 1 + the number of runs with a sorted result
    // that finished at an earlier tick, so runs that finish at the same tick
    // share it (a run finishes at the tick of its last paced access). 0
    // while it runs, and for a run that was stopped or failed; NOT_SORTED
    // for a run whose result is not sorted, which takes no place however
    // early it ends.
    int Place(size_t i) const;
    static constexpr int NOT_SORTED = -1;

    // Ends every run at its next paced access and waits for the threads.
    // Safe from any thread, also while another one waits in Advance.
    void Stop();

private:
    class Gate;
    void Work(Entry& e);
    void Paced(Entry& e);

    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Gate>> m_gates;
    std::vector<std::thread> m_threads;
    std::mutex m_threads_lock; // joins only once

    mutable std::mutex m_lock;
    std::condition_variable m_go;   // the clock moved on, or stop
    std::condition_variable m_done; // a run reached the clock or finished
    uint64_t m_tick = 0;
    bool m_stop = false;
    int m_niceness = 0;
};

#endif
