/*
 * Runs one worker thread that counts one copy at a time. Count hands a copy over under m_lock and
 * wakes the thread, Loop counts it outside the lock and publishes the result for Latest, and the
 * destructor stops the thread.
 */
#include "InversionRecount.h"

#include "SortArray.h"

InversionRecount::InversionRecount() : m_thread(&InversionRecount::Loop, this) {}

InversionRecount::~InversionRecount()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    // This is set outside the lock because CountInversions reads it while the lock is released, so
    // a count in flight can see the quit.
    m_cancel = true;
    m_wake.notify_one();
    m_thread.join();
}

bool InversionRecount::Busy() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_pending || m_counting;
}

void InversionRecount::Count(uint64_t key, std::vector<int32_t> values)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A copy handed in while another waits or is counted is dropped, not queued.
        if (m_pending || m_counting) return;
        m_pending = true;
        m_pending_key = key;
        // m_values is empty here because Loop clears it after each count, so the swap moves the
        // copy in without copying.
        m_values.swap(values);
    }
    m_wake.notify_one();
}

bool InversionRecount::Latest(uint64_t& key, uint64_t& count) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    key = m_done_key;
    count = m_done_count;
    return m_done;
}

void InversionRecount::Loop()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        // The predicate covers a notify sent before the wait began and spurious wakeups.
        m_wake.wait(guard, [&] { return m_quit || m_pending; });
        if (m_quit) return;
        // the values are this thread's until the count is done: Count leaves
        // them alone while counting
        m_pending = false;
        m_counting = true;
        const uint64_t key = m_pending_key;
        guard.unlock();
        const uint64_t count = SortArray::CountInversions(m_values, m_scratch, &m_cancel);
        // the copy and the working space are not kept between counts
        std::vector<int32_t>().swap(m_values);
        std::vector<int32_t>().swap(m_scratch);
        guard.lock();
        m_counting = false;
        // A quit during the count discards its result, which m_cancel may have cut short.
        if (m_quit) return;
        m_done = true;
        m_done_key = key;
        m_done_count = count;
    }
}
