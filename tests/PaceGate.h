// A gate between the array and the window's pacing. It numbers the paced
// accesses the worker begins and ends, and it can hold the worker at the
// start of one. A test changes the worker's state (pause, step mode) while
// the worker is held at a known paced access, lets it go, and then waits for
// the place that state leaves it in, instead of guessing from quiet time how
// far a worker on a busy machine has come.
#ifndef QUORVEX_TESTS_PACEGATE_H
#define QUORVEX_TESTS_PACEGATE_H

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "GuiTest.h"
#include "SortArray.h"

class PaceGate final : public SortDelay
{
public:
    // abort: the window's stop request, which ends a hold (a stop joins the
    // worker, so it must never wait for the test to let it go). With the
    // array, the gate lets it keep highlights back as the inner pacer does
    // (SortDelay::flushes_highlights) and hands them over before a hold.
    PaceGate(SortDelay* inner, const Relaxed<bool>* abort, SortArray* array = nullptr)
        : m_inner(inner), m_abort(abort), m_array(array)
    {
        flushes_highlights = array && inner->flushes_highlights;
    }

    // Worker thread.
    void Pace() override
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            ++m_begun;
            m_tid = static_cast<long>(syscall(SYS_gettid));
            const auto held = [&] { return (m_hold || (m_hold_at != 0 && m_begun >= m_hold_at)) && !*m_abort; };
            if (held() && flushes_highlights) m_array->FlushHighlights();
            while (held()) {
                m_waiting = true;
                m_change.wait_for(lock, std::chrono::milliseconds(10));
            }
            m_waiting = false;
        }
        struct Ended
        {
            PaceGate& gate;
            ~Ended()
            {
                std::lock_guard<std::mutex> lock(gate.m_lock);
                ++gate.m_ended;
            }
        } ended{*this};
        m_inner->Pace(); // may end the worker
    }

    // --- the test's thread ---

    // The worker stops at the start of its next paced access.
    void Hold()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hold = true;
    }
    // The worker stops at the start of paced access number `n` (counted as
    // WaitHeld counts them), or at its next one if it is past it already:
    // a test that wants the run far along gets there however fast or slow
    // the worker goes meanwhile.
    void HoldAt(uint64_t n)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hold_at = n;
    }
    // The number of paced accesses begun so far.
    uint64_t Begun() { return Snapshot().begun; }
    // Pumps events until the worker is held; returns the number of the paced
    // access it is held in (counted from 1 since the gate was put in), or 0
    // if it did not come within the time-out.
    uint64_t WaitHeld(long timeout_ms = 20000)
    {
        if (!PumpUntil([&] { return Snapshot().waiting; }, timeout_ms)) {
            ADD_FAILURE() << "the worker never reached a paced access";
            return 0;
        }
        return Snapshot().begun;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hold = false;
        m_hold_at = 0;
        m_change.notify_all();
    }

    // Pumps events until the worker sleeps in the kernel inside one paced
    // access numbered above `after`, at two looks 20 ms apart (a worker
    // that is merely slow runs, or waits to run, at one of them; its delay
    // is far shorter than that). Paused, or waiting for a step, it sleeps
    // there until the window wakes it. Returns the access's number, or 0
    // if the worker did not come to sleep within the time-out.
    uint64_t WaitAsleep(uint64_t after = 0, long timeout_ms = 20000)
    {
        uint64_t k = 0;
        const bool asleep = PumpUntil([&] {
            const State a = Snapshot();
            if (!Inside(a) || a.begun <= after || !Sleeping(a.tid)) return false;
            PumpEvents(20);
            const State b = Snapshot();
            k = a.begun;
            return Inside(b) && b.begun == k && Sleeping(b.tid);
        }, timeout_ms);
        const State s = Snapshot();
        EXPECT_TRUE(asleep) << "the worker never came to sleep in a paced access after " << after << "; "
                            << s.begun << " begun and " << s.ended << " ended";
        return asleep ? k : 0;
    }

private:
    struct State { uint64_t begun, ended; bool waiting; long tid; };
    static bool Inside(const State& s) { return !s.waiting && s.ended + 1 == s.begun; }
    // The thread's scheduling state is S: asleep until woken.
    static bool Sleeping(long tid)
    {
        std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
        std::string stat;
        std::getline(in, stat);
        const size_t name_end = stat.rfind(')'); // the name may hold anything
        return name_end != std::string::npos && stat.compare(name_end, 4, ") S ") == 0;
    }
    State Snapshot()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return {m_begun, m_ended, m_waiting, m_tid};
    }

    SortDelay* m_inner;
    const Relaxed<bool>* m_abort;
    SortArray* m_array;
    std::mutex m_lock;
    std::condition_variable m_change;
    uint64_t m_begun = 0, m_ended = 0;
    uint64_t m_hold_at = 0; // 0: no hold at a number
    bool m_hold = false, m_waiting = false;
    long m_tid = 0; // the worker's thread
};

#endif
