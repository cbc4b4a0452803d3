// A word shared between threads with relaxed atomic operations.
#ifndef QUORVEX_RELAXED_H
#define QUORVEX_RELAXED_H

#include <atomic>

// A word shared between the worker, the GUI and the audio thread. Every thread
// reads and writes it with relaxed atomic operations: a stale value shifts one
// access, one frame or one tone, and no read is ever torn. Copyable, so that it
// can live in records and vectors.
template <typename T>
class Relaxed
{
public:
    Relaxed(T v = T()) : m_value(v) {}
    Relaxed(const Relaxed& other) : m_value(other.load()) {}
    Relaxed& operator=(const Relaxed& other) { store(other.load()); return *this; }
    Relaxed& operator=(T v) { store(v); return *this; }

    operator T() const { return load(); }
    T load() const { return m_value.load(std::memory_order_relaxed); }
    void store(T v) { m_value.store(v, std::memory_order_relaxed); }

    // Replaces the value with desired if it still equals expected; otherwise
    // loads the current value into expected. One indivisible step.
    bool compare_exchange(T& expected, T desired)
    {
        return m_value.compare_exchange_weak(expected, desired, std::memory_order_relaxed);
    }

    // Adds one. Not a read-modify-write: two threads adding at once could
    // lose one. Only a run's comparison and access counters use it, and only
    // one thread writes those at a time (the run's thread during a run, the
    // GUI thread otherwise).
    void increment() { store(load() + 1); }

private:
    std::atomic<T> m_value;
};

#endif
