// A run: one algorithm working on one array, with its own counters, settings,
// random numbers, sound tap, pacer and stop request. Any number of runs can
// go on at once, each on a thread of its own; a run can be executed again
// exactly from its record.
#ifndef QUORVEX_SORTRUN_H
#define QUORVEX_SORTRUN_H

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/thread.h>

#include "Assertion.h"
#include "Relaxed.h"

class SortArray;
struct AlgoListEntry;

// ---------------------------------------------------------------------------
// The run's pacing hook (the window's view, the video recorder, a test's
// tracer). Nothing is ever deleted through it.
class SortDelay
{
public:
    virtual void Pace() = 0;

    // True for a pacer that has the array hand its painter everything held
    // back (SortArray::FlushHighlights) before it waits, paints or lets
    // anything else see the array: the array may then keep a few highlights
    // between its lock's holds instead of taking the lock at every access.
    bool flushes_highlights = false;

protected:
    ~SortDelay() = default;
};

// Thrown by a pacer to end the running algorithm at its current access (the
// view's stop point) and caught where the run started: the algorithm's frames
// unwind, so every buffer it holds is released.
struct SortAbort
{
};

// Decides an item's key when it is compared or read, instead of the item's
// value (an input whose values are settled only as the algorithm asks). It
// gets the raw values and replaces them with the keys that decide.
class SortKeyHook
{
public:
    // A comparison of a with b (in the algorithm's operand order).
    virtual void Keys(int32_t& a, int32_t& b) = 0;
    // A single item read for its key (a radix sort's digit).
    virtual int32_t Key(int32_t value) = 0;

protected:
    ~SortKeyHook() = default;
};

// A stream of random numbers with exactly the numbers of the C library's
// srand(seed) and rand(): glibc's rand() is random_r on a state of type 3
// (128 bytes), which this owns instead of sharing the process's one.
class RandomStream
{
public:
    explicit RandomStream(uint32_t seed = 1) { Seed(seed); }
    RandomStream(const RandomStream&) = delete;
    RandomStream& operator=(const RandomStream&) = delete;

    void Seed(uint32_t seed);
    // The next number, from 0 to RAND_MAX.
    int32_t Next();

private:
    char m_state[128];
    random_data m_data;
};

// ---------------------------------------------------------------------------
// Everything needed to execute a run again exactly: the input as the run
// found it, the settings, the seed and every number the run drew at random.
struct SortRunRecord
{
    size_t algorithm = 0; // catalogue position
    std::vector<int32_t> initial;
    int32_t pivot_rule = 0;
    int key_shift = 0;
    double delay_ms = 0;
    double sustain = 0;
    uint32_t seed = 1;
    std::vector<uint32_t> draws; // rand() numbers and device numbers, in the run's order
};

class SortRun
{
public:
    SortRun() = default;
    SortRun(const SortRun&) = delete;
    SortRun& operator=(const SortRun&) = delete;
    ~SortRun();

    // Counted comparisons and counted array accesses; reset by every fill.
    // Written by the run's thread during a run, read by anyone.
    Relaxed<uint64_t> comparisons;
    Relaxed<uint64_t> accesses;

    // Settings. The delay and the sustain are read by the pacer and the
    // sound renderer and may change during a run (the window's sliders);
    // the pivot rule and the key shift are read by the run's thread.
    Relaxed<double> delay_ms{10.0}; // milliseconds per paced access
    Relaxed<double> sustain{2.0};   // tone length as a multiple of the delay
    Relaxed<bool> sound_on{false};  // every sounded value goes to the tap
    // Set by the run's own thread while it executes a stretch nobody hears
    // (the way to the moment a run resumes from): nothing goes to the tap.
    bool muted = false;
    Relaxed<int32_t> pivot_rule{0}; // the quick sorts' rule: PivotRuleNames() order
    // Tests of stability keep an item's original position in the low bits of
    // its value and set this, so that equal keys can be told apart
    // afterwards; otherwise 0, and the key is the value.
    int key_shift = 0;
    // Decides keys at comparison time when set; unset, keys are values.
    SortKeyHook* key_hook = nullptr;

    // Called at every paced access of the array when set.
    SortDelay* pacer = nullptr;
    // Set by whoever wants the run to end; its pacer ends it at the next
    // paced access.
    Relaxed<bool> stop_requested{false};
    // Another stop request when set (a signal handler's flag): an algorithm
    // that can be stopped between its accesses (a script) asks both.
    const std::atomic<int>* stop_flag = nullptr;
    bool StopRequested() const { return stop_requested || (stop_flag && stop_flag->load() != 0); }
    // Set while the run's owner holds it paused (its pacer waits then): an
    // algorithm that can be held between its accesses (a script) asks it.
    const Relaxed<bool>* pause_flag = nullptr;
    bool PauseRequested() const { return pause_flag && *pause_flag; }

    // Why the last run ended Failed: the algorithm's message (a script's
    // file, line and error). Written by the run's thread during the run.
    std::string failure;

    // Random numbers. Seed restarts the stream; Random gives the stream's
    // next number (rand()'s numbers after srand(seed)); DeviceRandom a number
    // from the system's random device, which no seed repeats. Both are
    // recorded while a record is kept and come from it during a replay.
    void Seed(uint32_t seed);
    uint32_t seed() const { return m_seed; }
    int32_t Random();
    uint32_t DeviceRandom();

    // The sound tap: the values sounded since the renderer last took them.
    // Sound hands one value (its low 32 bits) over; it returns at once while
    // the sound is off. TakeSounds swaps the values into `into` (emptied
    // first), holding the tap's lock only for the swap.
    void Sound(uint64_t value)
    {
        if (!sound_on || muted) return;
        AddSound(static_cast<uint32_t>(value));
    }
    void TakeSounds(std::vector<uint32_t>& into);
    std::vector<uint32_t> PendingSounds() const;
    void ClearSounds();

    // The record of this run's draws: while `log` is set, every number drawn
    // is appended to it; while `replay` is set, numbers come from it in
    // order instead of from the stream or the device (the stream moves on as
    // if it had given them), and from those again once it is used up, so
    // that a run executed again from an unfinished record can go on.
    void KeepDraws(std::vector<uint32_t>* log) { m_draw_log = log; }
    void ReplayDraws(const std::vector<uint32_t>* replay)
    {
        m_replay = replay;
        m_replay_next = 0;
    }

    // The run whose counters and settings serve comparisons of items on this
    // thread: the one whose array this thread accessed last, or the one bound
    // by a RunBinding. Asserts that there is one: nothing may go uncounted.
    static SortRun& Current()
    {
        ASSERT(t_current);
        return *t_current;
    }
    static SortRun* CurrentOrNull() { return t_current; }
    void MakeCurrent() { t_current = this; }

private:
    friend class RunBinding;
    static inline thread_local SortRun* t_current = nullptr;

    void AddSound(uint32_t value);
    void NoteLine(uint16_t n);
    uint32_t Draw(uint32_t fresh);

    RandomStream m_random;
    uint32_t m_seed = 1;
    std::vector<uint32_t>* m_draw_log = nullptr;
    const std::vector<uint32_t>* m_replay = nullptr;
    size_t m_replay_next = 0;

    mutable wxMutex m_sound_lock;
    std::vector<uint32_t> m_pending_sounds;

public:
    // The line of the entry's listing (AlgoListing.h) the algorithm is on:
    // set by its markers before the accesses of that line, 0 before the first
    // marker and during the result check. Written by the run's thread, read
    // by anyone at a paced access.
    Relaxed<uint16_t> line{0};
    // When set, every marker also notes its line here, at its number (tests
    // of a listing's coverage).
    std::vector<bool>* lines_reached = nullptr;
    // Above 0 while a listing shows a call as one line (LineHold): the
    // markers of the called code, which name another listing's lines, are
    // left out.
    uint16_t line_hold = 0;
    void SetLine(uint16_t n)
    {
        if (line_hold) return;
        line = n;
        if (lines_reached) NoteLine(n);
    }
    // (declared last, so that the words the counting reads keep their places)
};

// Makes a run the current one on this thread while it lives, and restores
// the one before.
class RunBinding
{
public:
    explicit RunBinding(SortRun& run) : m_previous(SortRun::t_current) { SortRun::t_current = &run; }
    ~RunBinding() { SortRun::t_current = m_previous; }
    RunBinding(const RunBinding&) = delete;
    RunBinding& operator=(const RunBinding&) = delete;

private:
    SortRun* m_previous;
};

// ---------------------------------------------------------------------------
// Running an algorithm

// How a run ended.
enum class RunEnd
{
    Sorted,   // the algorithm and the result check ran; the result is sorted
    NotSorted, // the same, and the check found the result out of order
    Stopped,  // the pacer ended the run (SortAbort) before the check was done
    Failed,   // the algorithm ended with an error of its own (a script's): see SortRun::failure
};

// Runs the catalogue entry, or the user's algorithm at that position (see
// UserAlgo.h), on the array as it is filled, on this thread: the live
// inversion count prepared for the entry, the algorithm, the result check.
// An algorithm that fails on its own (SortFailure) ends the run Failed with
// its message in the run's `failure`, the array as it left it, unchecked. The array's run is current on this thread meanwhile. With `record`,
// the record is filled: the input, the settings, the seed and every number
// drawn. Every way of running an algorithm (the window's worker, the video,
// quorvex count, tests) goes through here.
RunEnd RunSortAlgorithm(SortArray& A, size_t algorithm, SortRunRecord* record = nullptr);

// Executes a recorded run again on the array, with no pacing, no sound and
// nothing painted: the same input, settings and random numbers give the same
// accesses and comparisons, token for token. With `pacer`, it is the run's
// pacer (a tracer); with `stop_after`, the run ends at that paced access
// (counting from 1), after its access; the array then holds the state of that
// moment. Returns how the run ended.
RunEnd ReplaySortRun(const SortRunRecord& record, SortArray& A, SortDelay* pacer = nullptr,
                     uint64_t stop_after = 0);

// Brings the array and its run to where the recorded run started: the input,
// the pivot rule, the key shift, the seed, and the draws to come from the
// record (which must outlive the run); nothing painted. The delay, the
// sustain, the sound switch and the stop request stay as they are.
void LoadSortRun(const SortRunRecord& record, SortArray& A);

// Goes on with a recorded run from the moment of its paced access `from`
// (counting from 1; 0 starts it afresh): executes it again up to that access
// with no pacing, no sound and nothing painted, but with the live inversion
// count as the window keeps it, then goes on live, with the painting, the
// sound and the pacer the array and its run had on entry. Draws beyond the
// record's come fresh. With `record` (another one), the whole continued run
// is recorded. A stop request ends it at any paced access, also before `from`.
// The delay and the sustain are the run's own.
RunEnd ResumeSortRun(const SortRunRecord& from_record, SortArray& A, uint64_t from,
                     SortRunRecord* record = nullptr);

#endif
