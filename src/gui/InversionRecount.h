// The inversion count of a large array, recounted on a copy by a thread of
// its own, where a run keeps no live count (SortArray::m_inversions_deferred):
// the window hands it copies of what it shows, one at a time, and shows the
// latest count, which is late by at most the time between two copies plus
// one count.
#ifndef QUORVEX_INVERSIONRECOUNT_H
#define QUORVEX_INVERSIONRECOUNT_H

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "Relaxed.h"

class InversionRecount
{
public:
    InversionRecount();
    // Ends the count in flight, if any, with its thread.
    ~InversionRecount();
    InversionRecount(const InversionRecount&) = delete;
    InversionRecount& operator=(const InversionRecount&) = delete;

    // True while a copy waits or is being counted.
    bool Busy() const;
    // Counts `values`, the state known as `key` (the caller's own names for
    // the states it shows). Ignored while Busy().
    void Count(uint64_t key, std::vector<int32_t> values);
    // The count done last and the state it is of; false if none yet.
    bool Latest(uint64_t& key, uint64_t& count) const;

private:
    void Loop();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_quit = false;
    Relaxed<bool> m_cancel{false}; // m_quit, for the count in flight
    bool m_pending = false, m_counting = false;
    uint64_t m_pending_key = 0;
    std::vector<int32_t> m_values, m_scratch;
    bool m_done = false;
    uint64_t m_done_key = 0, m_done_count = 0;
    std::thread m_thread;
};

#endif
