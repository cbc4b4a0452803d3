// The array model: items whose comparisons are counted and sounded, and the
// instrumented array through which every algorithm reaches them.
#ifndef QUORVEX_SORTARRAY_H
#define QUORVEX_SORTARRAY_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "Assertion.h"
#include "Relaxed.h"
#include "SortRun.h"

struct AlgoListEntry;

// ---------------------------------------------------------------------------
// One value handled by a sorting algorithm. Copying it is free; comparing two
// items counts one comparison in the thread's current run and sounds both
// values (left operand first).
class SortItem
{
public:
    typedef int32_t value_type;

    SortItem() : m_value(0) {}
    explicit SortItem(value_type v) : m_value(v) {}

    bool operator==(const SortItem& o) const { value_type a, b; Compared(o, a, b); return a == b; }
    bool operator!=(const SortItem& o) const { value_type a, b; Compared(o, a, b); return a != b; }
    bool operator<(const SortItem& o) const { value_type a, b; Compared(o, a, b); return a < b; }
    bool operator<=(const SortItem& o) const { value_type a, b; Compared(o, a, b); return a <= b; }
    bool operator>(const SortItem& o) const { value_type a, b; Compared(o, a, b); return a > b; }
    bool operator>=(const SortItem& o) const { value_type a, b; Compared(o, a, b); return a >= b; }

    // One counted comparison whose outcome callers may test several times:
    // negative, zero or positive as this item is below, equal to or above o.
    int compare_to(const SortItem& o) const
    {
        value_type a, b;
        Compared(o, a, b);
        return a < b ? -1 : (a > b ? 1 : 0);
    }

    // The key, sounded but not counted (a radix sort taking a digit).
    value_type read() const
    {
        SortRun& run = SortRun::Current();
        run.Sound(Widen(raw()));
        return run.key_hook ? run.key_hook->Key(raw()) : raw() >> run.key_shift;
    }

    // The value with no side effect: for the array model and the view only.
    value_type raw() const { return m_value.load(); }

    // A value as the sound receives it: sign-extended to 64 bits.
    static uint64_t Widen(value_type v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }

private:
    // Counts one comparison of this item with o in the current run, sounds
    // both values and gives the two keys that decide it.
    void Compared(const SortItem& o, value_type& a, value_type& b) const
    {
        SortRun& run = SortRun::Current();
        run.comparisons.increment();
        a = raw();
        b = o.raw();
        if (run.sound_on) {
            run.Sound(Widen(a));
            run.Sound(Widen(b));
        }
        if (run.key_hook) {
            run.key_hook->Keys(a, b);
        }
        else {
            a >>= run.key_shift;
            b >>= run.key_shift;
        }
    }

    Relaxed<value_type> m_value;
};

// The colour roles: indices 0 to 16 into the view's palette, shared by marks,
// watches and highlights. Several roles share one index (and so one colour);
// algorithms use the name that says why they colour a bar.
enum ColourRole : uint8_t {
    COLOUR_PLAIN = 0,            // white: no role; a mark or watch of 0 is none
    COLOUR_ACCESS = 1,           // red: an ordinary recorded access
    COLOUR_SORTED = 2,           // green: the sorted part, an item placed for good
    COLOUR_PIVOT = 2,            //   a pivot, marked or watched
    COLOUR_CONFIRMED = 2,        //   an item found in order by a scan (the result check, bogo sort)
    COLOUR_KEY = 2,              //   the item being inserted
    COLOUR_RANGE_END = 2,        //   an end of the range being merged or distributed
    COLOUR_POINTER = 3,          // cyan: a watched index variable
    COLOUR_BOUNDARY = 3,         //   a bucket boundary, the start of a right run, a stooge range end
    COLOUR_EQUAL_TO_PIVOT = 4,   // yellow: an item equal to the pivot
    COLOUR_HEAP_LEVEL_BASE = 4,  // heap level 0 (the root); level k is 4 + k ...
    COLOUR_HEAP_LEVEL_LAST = 15, //   ... up to level 11
    COLOUR_TOUCH = 16,           // blue: an item the block merge sort reaches directly
    COLOUR_CYCLE_START = 16,     //   the cycle sort's watched start of the current cycle
};

// The number of colour indices, and so of entries in the view's palette.
constexpr int COLOUR_INDEX_COUNT = 17;

// One recorded access: an index to highlight in a colour for hold + 1
// paintings, with a priority among records of the same index.
struct AccessRecord
{
    Relaxed<uint32_t> index;
    Relaxed<uint16_t> colour;
    Relaxed<uint16_t> hold;
    Relaxed<uint16_t> priority;

    static constexpr uint32_t NONE = 0xFFFFFFFF;

    AccessRecord(uint32_t i = NONE, uint16_t c = COLOUR_ACCESS, uint16_t h = 0, uint16_t p = 0)
        : index(i), colour(c), hold(h), priority(p) {}
};

// An algorithm's index variable that the view paints while the algorithm
// moves it. It behaves like an integer of type T; the painter reads its bits
// as an unsigned 64-bit position.
template <typename T>
class Watched
{
public:
    Watched(T v = T()) : m_bits(static_cast<uint64_t>(v)) {}
    Watched(const Watched& o) : m_bits(o.m_bits.load()) {}
    Watched& operator=(const Watched& o) { m_bits = o.m_bits.load(); return *this; }
    Watched& operator=(T v) { m_bits = static_cast<uint64_t>(v); return *this; }

    operator T() const { return static_cast<T>(m_bits.load()); }

    Watched& operator++() { return *this = T(*this) + 1; }
    Watched& operator--() { return *this = T(*this) - 1; }
    T operator++(int) { T old = *this; ++*this; return old; }
    T operator--(int) { T old = *this; --*this; return old; }
    Watched& operator+=(T d) { return *this = T(*this) + d; }
    Watched& operator-=(T d) { return *this = T(*this) - d; }

    const Relaxed<uint64_t>* bits() const { return &m_bits; }

private:
    Relaxed<uint64_t> m_bits;
};

struct WatchEntry
{
    const Relaxed<uint64_t>* variable;
    uint8_t colour;
};

// ---------------------------------------------------------------------------
// The instrumented array. An access records a highlight for the painter,
// counts in its run's access counter and ends in the run's pacing hook; a
// read or get_mutable of the index accessed last does none of these (set and
// swap always do). Each access also makes the array's run the current one on
// its thread, so that comparisons of items taken out of the array count in
// it. Marks and watches colour bars by role. The fields are open to the view,
// the window and tests.
class SortArray
{
public:
    std::vector<SortItem> m_array;
    Relaxed<int32_t> m_max_value;
    Relaxed<bool> m_inversions_on;
    // Written by the worker during a run and by the GUI thread otherwise, and
    // also by the GUI thread's ToggleInversions during a run: a toggle that
    // crosses an adjustment in flight can leave a stale count until the next
    // access.
    Relaxed<int64_t> m_inversion_count;
    AccessRecord m_latest;
    AccessRecord m_partner;
    std::vector<AccessRecord> m_highlights;
    std::vector<Relaxed<uint8_t>> m_mark_colours;
    std::vector<WatchEntry> m_watched;
    Relaxed<bool> m_sorted_ok;
    wxMutex m_guard;
    // False while nothing shows the array (quorvex count, a replay): then an
    // access records no highlight, takes no lock and notes no change, and no
    // live inversion count is kept (PrepareInversions switches it off); only
    // the indices of the latest accesses, which decide what is counted, are.
    // Set between runs.
    bool m_painted = true;
    // Keeps the live inversion count as a painted array would although
    // nothing paints (a run executed again to find what the window showed).
    bool m_keep_inversions = false;
    // True while a run of a painted array goes on where a live count would
    // cost too much (above the entry's inversion limit or the live count's
    // largest size): the run keeps no count (-1) and what shows the array
    // shows a recount of a copy instead (CountInversions). Set by
    // PrepareInversions, cleared by a fill.
    Relaxed<bool> m_inversions_deferred{false};
    // False: no live inversion count although the array is painted, where
    // what shows the array never shows the count (a race's panels). Set
    // between runs.
    bool m_live_inversions = true;

    // Counts the changes a painting shows: recorded accesses, exchanged
    // items, marks, watches and fills. Bumped after each change (inside
    // m_guard where the change is made under it), so that a painter that
    // reads it under m_guard before taking the state sees every change after
    // it move it on; a view at rest compares it with the painted count.
    // Like the counters, written by one thread at a time (the worker during a
    // run, the GUI thread otherwise), so no read-modify-write is needed.
    std::atomic<uint64_t> m_changes{0};
    void NoteChange() { m_changes.store(m_changes.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    uint64_t Changes() const { return m_changes.load(std::memory_order_acquire); }

    // With nothing painting, the oldest half of the highlights is dropped once
    // this many wait; the newest accesses always reach the next painting.
    static constexpr size_t MAX_HIGHLIGHTS = 1 << 17;

    // During a run under a pacer that flushes (SortDelay::flushes_highlights),
    // a painted array keeps up to this many highlights on the run's thread and
    // appends them to m_highlights at one hold of m_guard: a run at no delay
    // takes the lock once a batch instead of at every access (64: the lock's
    // cost shared out to a fraction of an access's, while a painting misses
    // at most a few microseconds of a running run's latest highlights).
    static constexpr size_t HIGHLIGHT_BATCH = 64;
    // Appends the highlights kept back to m_highlights at one hold of
    // m_guard. On the thread that accesses the array: its pacer before it
    // waits, and the end of a run.
    void FlushHighlights();
    // True while RunSortAlgorithm runs an algorithm on the array (written and
    // read by the run's thread): only then are highlights kept back, so that
    // an access outside a run (a test's, say) reaches the painter at once.
    bool m_in_run = false;

    SortArray();
    SortArray(const SortArray&) = delete;
    SortArray& operator=(const SortArray&) = delete;

    size_t size() const { return m_array.size(); }

    // The run this array's accesses count in.
    SortRun& run() { return m_run; }
    const SortRun& run() const { return m_run; }

    // Access operations (worker thread). The two most frequent ones take
    // their whole way here when nothing paints or paces (quorvex count).
    const SortItem& operator[](size_t i)
    {
        ASSERT(i < m_array.size());
        m_run.MakeCurrent();
        if (i == m_latest.index) return m_array[i];
        if (Unobserved()) {
            m_latest.index = static_cast<uint32_t>(i);
            m_run.accesses.increment();
            return m_array[i];
        }
        return ObservedRead(i);
    }
    SortItem& get_mutable(size_t i)
    {
        ASSERT(i < m_array.size());
        m_run.MakeCurrent();
        if (!Unobserved()) return ObservedMutable(i);
        if (i != m_latest.index) {
            m_latest.index = static_cast<uint32_t>(i);
            m_run.accesses.increment();
        }
        return m_array[i];
    }
    const SortItem& get_nocount(size_t i);
    void set(size_t i, const SortItem& item);
    void swap(size_t i, size_t j);
    void touch(size_t i, uint16_t colour, uint16_t hold, uint16_t priority);

    void mark(size_t i, uint8_t colour);
    void unmark(size_t i);
    void mark_swap(size_t i, size_t j);
    void unmark_all();
    // Forgets which accesses were the latest, which decide whether the next
    // access counts (between runs, while no worker runs).
    void ForgetLatestAccess();

    template <typename T>
    void watch(const Watched<T>* variable, uint8_t colour) { watch(variable->bits(), colour); }
    void watch(const Relaxed<uint64_t>* variable, uint8_t colour);
    void unwatch_all();

    // The marker of the entry's listing: the accesses that follow belong to
    // its line n (AlgoListing.h). One word written; nothing counted or paced.
    void line(uint16_t n) { m_run.SetLine(n); }
    // Keeps the line where it is while it lives: for a call that the
    // listing shows as one line, of code whose markers name another
    // listing's lines.
    class LineHold
    {
    public:
        explicit LineHold(SortArray& A) : m_run(A.m_run) { ++m_run.line_hold; }
        ~LineHold() { --m_run.line_hold; }
        LineHold(const LineHold&) = delete;
        LineHold& operator=(const LineHold&) = delete;

    private:
        SortRun& m_run;
    };

    // Uncounted, unrecorded, unpaced.
    SortItem& direct(size_t i)
    {
        ASSERT(i < m_array.size());
        m_input_untouched = false;
        return m_array[i];
    }

    // Painting lookups, called with m_guard held; both consume highlights.
    // IndexColours gives exactly what IndexColour(0), ..., IndexColour(n-1)
    // called in that order would, in time linear in n plus the lists. It
    // returns true if a recorded highlight coloured a bar in this painting:
    // the next painting then differs (the highlight is held once less, or
    // gone) without any further change.
    int IndexColour(size_t i);
    bool IndexColours(std::vector<int>& colours);
    // The colours a painting shows once every highlight recorded so far has
    // had its paintings: those the current accesses, the watches and the
    // marks decide, the rest plain. What a view at rest shows while the run
    // waits at a paced access, whatever was painted before. Also gives the
    // watched positions with their colours, in the watch list's order.
    // Consumes nothing. For an array that no painter paints (a run executed
    // again): it shares the painting lookups' buffers.
    void RestingColours(std::vector<uint8_t>& colours, std::vector<std::pair<uint64_t, uint8_t>>& watches);

    // A painter's frame, with m_guard held only to copy the values and the
    // colours that marks, watches and the current accesses decide (O(n)):
    // the highlights recorded so far are taken out of the list under the
    // lock and consumed without it, as IndexColours would have consumed them
    // then, and those kept go back in front of any recorded meanwhile.
    // Returns what IndexColours returns. Takes m_guard itself.
    bool TakeFrame(std::vector<int>& colours, std::vector<int32_t>& values, int32_t& max_value,
                   uint64_t& changes);
    // TakeFrame copies at most this many items at one hold of m_guard: a
    // worker at no delay on a million items waits a sixteenth of the copy
    // at most, and arrays up to this size are copied whole in one hold.
    static constexpr size_t FRAME_COPY_PIECE = size_t(1) << 16;

    // Input generation and the result check. The types are those of
    // g_input_types, by position.
    static void ListInputTypes(wxArrayString& list);
    void FillArray(unsigned int type, size_t size);
    // The same fill with the shuffle's engine seeded by the caller, so that a
    // command can repeat an input exactly.
    void FillArray(unsigned int type, size_t size, uint32_t seed);
    // The fill for a run of the catalogue entry at `algorithm` with this
    // array's pivot rule and its random numbers seeded by `seed`: the
    // adversary's input for that run, other types as above. Returns false
    // when the type is the adversary and the entry makes no comparisons: the
    // array then holds the adversary's stand-in, a shuffle.
    bool FillArrayFor(unsigned int type, size_t size, uint32_t seed, size_t algorithm);
    // Fills the array with exactly these values.
    void SetValues(const std::vector<int32_t>& values);
    // Brings the filled array into its start state: counters 0, marks,
    // watches and highlights cleared, the input's inversions counted.
    void FinishFill();
    bool CheckSorted();

    // Inversion and run counting. The live count follows the array during a
    // run of a painted array up to the entry's inversion limit and the live
    // count's largest size; above them the count is deferred
    // (m_inversions_deferred).
    static constexpr size_t LIVE_INVERSIONS_MAX_SIZE = 2048;
    void PrepareInversions(const AlgoListEntry& entry);
    void RecountInversions();
    void AdjustInversions(size_t i, size_t j);
    void ToggleInversions();
    unsigned int CountRuns() const;
    // The number of pairs i < j with v[i] > v[j], counted in O(n log n).
    uint64_t CountAllInversions();
    // The same count of any values; `values` ends up sorted, `scratch` is
    // working space. Ends early, with no count, once *cancel is true (read
    // between the merge passes).
    static uint64_t CountInversions(std::vector<int32_t>& values, std::vector<int32_t>& scratch,
                                    const Relaxed<bool>* cancel = nullptr);
    // The same count in the 32 bits the window's inversion counting keeps:
    // at most 2096128 for the largest array of 2048 items.
    uint32_t FullInversionCount() { return static_cast<uint32_t>(CountAllInversions()); }
    // The inversions of the input as the last fill left it (CountAllInversions
    // then), counted once per fill.
    uint64_t InputInversions() const { return m_input_inversions; }

private:
    // Nothing paints the array and nothing paces its run.
    bool Unobserved() const { return !m_painted && !m_run.pacer; }
    // The ways of operator[] (to a new index) and get_mutable otherwise.
    const SortItem& ObservedRead(size_t i);
    SortItem& ObservedMutable(size_t i);
    // Counts an access in the run and paces it.
    void note_access()
    {
        m_run.accesses.increment();
        if (m_run.pacer) m_run.pacer->Pace();
    }
    // Records access i for the painter (or, with nothing painting, only its
    // index).
    void Accessed(size_t i);
    // Worker: stores a new inversion count computed while counting was
    // was_on, and writes -1 instead if a click switched counting off meanwhile.
    void PublishInversions(int64_t count, bool was_on);
    void AppendHighlight(const AccessRecord& record);
    void RecordAccess(size_t i, uint16_t colour = COLOUR_ACCESS, uint16_t hold = 0, uint16_t priority = 0);
    // The highlights of a painted array go to m_highlights in batches
    // (HIGHLIGHT_BATCH) rather than one at a time under m_guard.
    bool Batched() const { return m_in_run && m_run.pacer && m_run.pacer->flushes_highlights; }
    // Keeps a highlight for the next batch, which goes out once full.
    void KeepHighlight(const AccessRecord& record)
    {
        m_batch[m_batch_size++] = record;
        if (m_batch_size == HIGHLIGHT_BATCH) FlushHighlights();
    }

    SortRun m_run;
    uint64_t m_input_inversions = 0;
    // no uncounted write since the fill: with no access counted either, the
    // count above holds
    // (the view and tests reach items through direct while a worker runs)
    Relaxed<bool> m_input_untouched{false};
    std::vector<int32_t> m_count_values, m_count_scratch; // for CountAllInversions
    // IndexColours in three steps: a copy of what decides the colours before
    // the highlights (m_guard held), the colours it decides (no lock needed),
    // then the highlights' consumption from a list of records.
    struct FixedState
    {
        uint32_t latest, partner;
        uint16_t latest_colour, partner_colour;
        std::vector<uint8_t> marks;
        std::vector<std::pair<uint64_t, uint8_t>> watches; // each watched variable's value and colour
    };
    // (the marks too unless `marks` is false: the caller copies them itself)
    void CopyFixedState(FixedState& state, bool marks = true) const;
    void FixedColours(const FixedState& state, std::vector<int>& colours);
    // The watch entries that decide a position below n: the first entry of
    // each such position, as (position, entry), by position.
    const std::vector<std::pair<uint64_t, size_t>>& DecidingWatches(
        const std::vector<std::pair<uint64_t, uint8_t>>& watches, size_t n);
    bool ConsumeHighlights(std::vector<AccessRecord>& records, std::vector<int>& colours);

    FixedState m_fixed;                              // for the painting lookups
    std::vector<std::pair<uint64_t, size_t>> m_watch_order; // for the painting lookups
    std::vector<uint8_t> m_record_open;              // for the painting lookups
    std::vector<AccessRecord> m_taken;               // the records a painter consumes
    AccessRecord m_batch[HIGHLIGHT_BATCH];           // highlights kept back (the accessing thread's)
    size_t m_batch_size = 0;
    uint64_t m_highlights_cleared = 0;               // counts clearings of m_highlights (m_guard)
};

#endif
