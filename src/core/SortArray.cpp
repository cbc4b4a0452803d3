#include "SortArray.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <wx/intl.h>
#include <wx/log.h>

#include "SortAlgo.h"
#include "SortInput.h"

// ---------------------------------------------------------------------------
// Accesses

SortArray::SortArray()
    : m_max_value(0), m_inversions_on(false), m_inversion_count(-1),
      m_latest(0), m_partner(0), m_sorted_ok(false)
{
}

// Called with m_guard held.
void SortArray::AppendHighlight(const AccessRecord& record)
{
    if (m_highlights.size() >= MAX_HIGHLIGHTS)
        m_highlights.erase(m_highlights.begin(), m_highlights.begin() + MAX_HIGHLIGHTS / 2);
    m_highlights.push_back(record);
}

// Called with m_guard held.
void SortArray::RecordAccess(size_t i, uint16_t colour, uint16_t hold, uint16_t priority)
{
    m_latest = AccessRecord(static_cast<uint32_t>(i), colour, hold, priority);
    AppendHighlight(m_latest);
    NoteChange();
}

void SortArray::FlushHighlights()
{
    if (m_batch_size == 0) return;
    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    // as AppendHighlight one record at a time: once full, the list drops
    // its older half before the next record
    for (size_t k = 0; k < m_batch_size;) {
        if (m_highlights.size() >= MAX_HIGHLIGHTS)
            m_highlights.erase(m_highlights.begin(), m_highlights.begin() + MAX_HIGHLIGHTS / 2);
        const size_t end = std::min(m_batch_size, k + (MAX_HIGHLIGHTS - m_highlights.size()));
        m_highlights.insert(m_highlights.end(), m_batch + k, m_batch + end);
        k = end;
    }
    m_batch_size = 0;
    NoteChange();
}

void SortArray::Accessed(size_t i)
{
    const AccessRecord record(static_cast<uint32_t>(i));
    if (!m_painted) {
        m_latest = record;
        return;
    }
    if (Batched()) {
        m_latest = record;
        KeepHighlight(record);
        NoteChange();
        return;
    }
    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    RecordAccess(i);
}

const SortItem& SortArray::ObservedRead(size_t i)
{
    Accessed(i);
    note_access();
    return m_array[i];
}

SortItem& SortArray::ObservedMutable(size_t i)
{
    if (i != m_latest.index) {
        Accessed(i);
        note_access();
    }
    RecountInversions();
    return m_array[i];
}

const SortItem& SortArray::get_nocount(size_t i)
{
    ASSERT(i < m_array.size());
    m_run.MakeCurrent();
    if (i == m_latest.index) return m_array[i];
    Accessed(i);
    if (m_run.pacer) m_run.pacer->Pace();
    return m_array[i];
}

void SortArray::set(size_t i, const SortItem& item)
{
    ASSERT(i < m_array.size());
    m_run.MakeCurrent();
    if (m_painted && Batched()) {
        const AccessRecord record(static_cast<uint32_t>(i));
        m_latest = record;
        KeepHighlight(record);
        m_array[i] = item;
        NoteChange();
    }
    else if (m_painted) {
        wxMutexLocker lock(m_guard);
        ASSERT(lock.IsOk());
        RecordAccess(i);
        m_array[i] = item;
    }
    else {
        m_latest = AccessRecord(static_cast<uint32_t>(i));
        m_array[i] = item;
    }
    RecountInversions();
    note_access();
}

void SortArray::swap(size_t i, size_t j)
{
    ASSERT(i < m_array.size());
    ASSERT(j < m_array.size());
    m_run.MakeCurrent();
    if (m_painted && Batched()) {
        const AccessRecord latest(static_cast<uint32_t>(i)), partner(static_cast<uint32_t>(j));
        m_latest = latest;
        m_partner = partner;
        KeepHighlight(latest);
        KeepHighlight(partner);
        NoteChange();
    }
    else if (m_painted) {
        wxMutexLocker lock(m_guard);
        ASSERT(lock.IsOk());
        m_latest = AccessRecord(static_cast<uint32_t>(i));
        m_partner = AccessRecord(static_cast<uint32_t>(j));
        AppendHighlight(m_latest);
        AppendHighlight(m_partner);
        NoteChange();
    }
    else {
        m_latest = AccessRecord(static_cast<uint32_t>(i));
        m_partner = AccessRecord(static_cast<uint32_t>(j));
    }
    AdjustInversions(i, j);
    note_access();
    // the exchange happens between the two pacing calls, so that in step
    // mode both bars stay highlighted while it is shown
    SortItem t = m_array[i];
    m_array[i] = m_array[j];
    m_array[j] = t;
    if (m_painted) NoteChange();
    note_access();
    m_partner = AccessRecord();
    if (m_painted) NoteChange();
}

void SortArray::touch(size_t i, uint16_t colour, uint16_t hold, uint16_t priority)
{
    ASSERT(i < m_array.size());
    const AccessRecord record(static_cast<uint32_t>(i), colour, hold, priority);
    if (!m_painted) {
        m_latest = record;
        return;
    }
    if (Batched()) {
        m_latest = record;
        KeepHighlight(record);
        NoteChange();
        return;
    }
    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    RecordAccess(i, colour, hold, priority);
}

// ---------------------------------------------------------------------------
// Marks and watches

void SortArray::mark(size_t i, uint8_t colour)
{
    ASSERT(i < m_array.size());
    m_mark_colours[i] = colour;
    NoteChange();
}

void SortArray::unmark(size_t i)
{
    ASSERT(i < m_array.size());
    m_mark_colours[i] = COLOUR_PLAIN;
    NoteChange();
}

void SortArray::mark_swap(size_t i, size_t j)
{
    ASSERT(i < m_array.size());
    ASSERT(j < m_array.size());
    const uint8_t t = m_mark_colours[i];
    m_mark_colours[i] = m_mark_colours[j].load();
    m_mark_colours[j] = t;
    NoteChange();
}

void SortArray::ForgetLatestAccess()
{
    m_latest = AccessRecord();
    m_partner = AccessRecord();
    NoteChange();
}

void SortArray::unmark_all()
{
    m_batch_size = 0; // older than the clearing: dropped with the list
    m_latest = AccessRecord();
    m_partner = AccessRecord();
    for (Relaxed<uint8_t>& m : m_mark_colours) m = COLOUR_PLAIN;
    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    m_highlights.clear();
    ++m_highlights_cleared;
    NoteChange();
}

void SortArray::watch(const Relaxed<uint64_t>* variable, uint8_t colour)
{
    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    m_watched.push_back(WatchEntry{variable, colour});
    NoteChange();
}

void SortArray::unwatch_all()
{
    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    m_watched.clear();
    NoteChange();
}

// ---------------------------------------------------------------------------
// Painting lookups

int SortArray::IndexColour(size_t i)
{
    if (i == m_latest.index) return m_latest.colour;
    if (i == m_partner.index) return m_partner.colour;

    for (const WatchEntry& w : m_watched) {
        if (w.variable && w.variable->load() == i) {
            if (w.colour != COLOUR_PLAIN) return w.colour;
            break;
        }
    }

    if (i < m_mark_colours.size() && m_mark_colours[i] != COLOUR_PLAIN) return m_mark_colours[i];

    int best_colour = -1, best_priority = -1;
    for (auto it = m_highlights.begin(); it != m_highlights.end();) {
        if (it->index != i) { ++it; continue; }
        if (static_cast<int>(it->priority) >= best_priority) {
            best_colour = it->colour;
            best_priority = it->priority;
        }
        if (it->hold > 0) {
            it->hold = static_cast<uint16_t>(it->hold - 1);
            ++it;
        }
        else {
            it = m_highlights.erase(it);
        }
    }
    return best_colour > COLOUR_PLAIN ? best_colour : COLOUR_PLAIN;
}

bool SortArray::IndexColours(std::vector<int>& colours)
{
    CopyFixedState(m_fixed);
    FixedColours(m_fixed, colours);
    return ConsumeHighlights(m_highlights, colours);
}

void SortArray::CopyFixedState(FixedState& state, bool marks) const
{
    state.latest = m_latest.index;
    state.latest_colour = m_latest.colour;
    state.partner = m_partner.index;
    state.partner_colour = m_partner.colour;
    if (marks) {
        const size_t n = m_array.size();
        state.marks.resize(n);
        for (size_t i = 0; i < n; ++i) state.marks[i] = m_mark_colours[i];
    }
    state.watches.clear();
    for (const WatchEntry& w : m_watched)
        if (w.variable) state.watches.emplace_back(w.variable->load(), w.colour);
}

void SortArray::FixedColours(const FixedState& state, std::vector<int>& colours)
{
    // from the lowest precedence up, each overriding the ones before: the
    // marks, the first watch entry pointing at an index (colour 0 hands the
    // index on to the marks), the partner, the latest access; -1 where none
    // decides (the highlights do)
    const size_t n = state.marks.size();
    colours.resize(n);
    for (size_t i = 0; i < n; ++i) colours[i] = state.marks[i] != COLOUR_PLAIN ? state.marks[i] : -1;
    for (const std::pair<uint64_t, size_t>& w : DecidingWatches(state.watches, n)) {
        const uint8_t colour = state.watches[w.second].second;
        if (colour != COLOUR_PLAIN) colours[w.first] = colour;
    }
    if (state.partner < n && state.partner != state.latest) colours[state.partner] = state.partner_colour;
    if (state.latest < n) colours[state.latest] = state.latest_colour;
}

const std::vector<std::pair<uint64_t, size_t>>& SortArray::DecidingWatches(
    const std::vector<std::pair<uint64_t, uint8_t>>& watches, size_t n)
{
    // the entries by position, then by place in the list: the first of each
    // position decides (in time and space of the watches, not of the array)
    std::vector<std::pair<uint64_t, size_t>>& order = m_watch_order;
    order.clear();
    for (size_t k = 0; k < watches.size(); ++k)
        if (watches[k].first < n) order.emplace_back(watches[k].first, k);
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end(),
                            [](const std::pair<uint64_t, size_t>& a, const std::pair<uint64_t, size_t>& b) {
                                return a.first == b.first;
                            }),
                order.end());
    return order;
}

void SortArray::RestingColours(std::vector<uint8_t>& colours, std::vector<std::pair<uint64_t, uint8_t>>& watches)
{
    // what FixedColours decides, with the undecided plain, painted from the
    // lowest precedence up: the marks, the watches, the partner, the latest
    // access (no working space as large as the array)
    const size_t n = m_array.size();
    colours.resize(n);
    {
        wxMutexLocker lock(m_guard);
        ASSERT(lock.IsOk());
        CopyFixedState(m_fixed, false);
        for (size_t i = 0; i < n; ++i) colours[i] = m_mark_colours[i];
    }
    for (const std::pair<uint64_t, size_t>& w : DecidingWatches(m_fixed.watches, n)) {
        const uint8_t colour = m_fixed.watches[w.second].second;
        if (colour != COLOUR_PLAIN) colours[w.first] = colour;
    }
    if (m_fixed.partner < n && m_fixed.partner != m_fixed.latest)
        colours[m_fixed.partner] = static_cast<uint8_t>(m_fixed.partner_colour);
    if (m_fixed.latest < n) colours[m_fixed.latest] = static_cast<uint8_t>(m_fixed.latest_colour);
    watches = m_fixed.watches;
}

bool SortArray::ConsumeHighlights(std::vector<AccessRecord>& records, std::vector<int>& colours)
{
    // An index still open (colours[i] < 0) takes the colour of its record of
    // the highest priority, the latest among equals; records of other indices
    // stay untouched, as IndexColour leaves them. First the winners, oldest
    // record first: an open index holds -1 until a record of it is met, then
    // -2 - r for the winning record r (no working space as large as the
    // array, only a flag a record: whether its index was open).
    const size_t n = colours.size();
    constexpr int OPEN = -1;
    ASSERT(records.size() < static_cast<size_t>(INT32_MAX));
    std::vector<uint8_t>& open = m_record_open;
    open.assign(records.size(), 0);
    bool shown = false;
    for (size_t r = 0; r < records.size(); ++r) {
        const uint32_t i = records[r].index;
        if (i >= n || colours[i] >= 0) continue;
        shown = true;
        open[r] = 1;
        const int best = colours[i];
        if (best == OPEN || records[r].priority >= records[static_cast<size_t>(-2 - best)].priority)
            colours[i] = -2 - static_cast<int>(r);
    }
    for (size_t i = 0; i < n; ++i) {
        const int c = colours[i];
        if (c >= 0) continue;
        const int colour = c == OPEN ? int{COLOUR_PLAIN} : int{records[static_cast<size_t>(-2 - c)].colour.load()};
        colours[i] = colour > COLOUR_PLAIN ? colour : COLOUR_PLAIN;
    }
    // then each record of an open index is held once less, or consumed
    size_t keep = 0;
    for (size_t r = 0; r < records.size(); ++r) {
        AccessRecord& rec = records[r];
        bool consumed = false;
        if (open[r]) {
            if (rec.hold > 0) rec.hold = static_cast<uint16_t>(rec.hold - 1);
            else consumed = true;
        }
        if (!consumed) {
            if (keep != r) records[keep] = rec;
            ++keep;
        }
    }
    records.resize(keep);
    return shown;
}

bool SortArray::TakeFrame(std::vector<int>& colours, std::vector<int32_t>& values, int32_t& max_value,
                          uint64_t& changes)
{
    uint64_t cleared;
    const size_t n = m_array.size();
    values.resize(n);
    m_fixed.marks.resize(n);
    // copies only, in time linear in the piece with nothing allocated once
    // the buffers have grown: a worker waits for the lock no longer than
    // that. An array larger than one piece is copied piece by piece, the
    // lock let go between them; a change meanwhile moves the change count on
    // past the one taken here, so that the view paints again.
    auto copy_piece = [&](size_t lo) {
        const size_t hi = std::min(n, lo + FRAME_COPY_PIECE);
        for (size_t i = lo; i < hi; ++i) values[i] = m_array[i].raw();
        for (size_t i = lo; i < hi; ++i) m_fixed.marks[i] = m_mark_colours[i];
    };
    {
        wxMutexLocker lock(m_guard);
        ASSERT(lock.IsOk());
        changes = Changes();
        cleared = m_highlights_cleared;
        CopyFixedState(m_fixed, false);
        copy_piece(0);
        max_value = m_max_value;
        // the records so far go to the painter; the worker goes on appending
        // to an empty list
        m_taken.clear();
        m_taken.swap(m_highlights);
    }
    for (size_t lo = FRAME_COPY_PIECE; lo < n; lo += FRAME_COPY_PIECE) {
        wxMutexLocker lock(m_guard);
        ASSERT(lock.IsOk());
        copy_piece(lo);
    }

    // what IndexColours would do at the moment of the swap
    FixedColours(m_fixed, colours);
    const bool shown = ConsumeHighlights(m_taken, colours);

    wxMutexLocker lock(m_guard);
    ASSERT(lock.IsOk());
    // the records kept are older than any appended meanwhile, unless the list
    // was cleared meanwhile, which drops them as well
    if (cleared == m_highlights_cleared) {
        m_taken.insert(m_taken.end(), m_highlights.begin(), m_highlights.end());
        m_taken.swap(m_highlights);
    }
    m_taken.clear();
    return shown;
}

// ---------------------------------------------------------------------------
// Input generation and the result check

void SortArray::ListInputTypes(wxArrayString& list)
{
    for (size_t t = 0; t < g_input_types_size; ++t) list.Add(g_input_types[t].name);
}

void SortArray::FillArray(unsigned int type, size_t size)
{
    // a fresh device and engine for every fill
    std::random_device device("/dev/urandom");
    FillArray(type, size, device());
}

void SortArray::FillArray(unsigned int type, size_t size, uint32_t seed)
{
    if (size == 0) size = 1;
    m_array.resize(size);
    m_mark_colours.resize(size);

    // an unknown type fills as the first one, Random Shuffle
    const InputType& input = g_input_types[type < g_input_types_size ? type : 0];
    std::mt19937 engine(seed);
    input.fill(m_array, engine);

    if (input.shuffled) ShuffleItems(m_array, 0, size, engine);

    FinishFill();
}

bool SortArray::FillArrayFor(unsigned int type, size_t size, uint32_t seed, size_t algorithm)
{
    if (type < g_input_types_size && g_input_types[type].per_algorithm) {
        std::vector<int32_t> values;
        if (AdversaryInput(algorithm, size, m_run.pivot_rule, seed, values)) {
            SetValues(values);
            return true;
        }
        FillArray(type, size, seed);
        return false;
    }
    FillArray(type, size, seed);
    return true;
}

void SortArray::SetValues(const std::vector<int32_t>& values)
{
    m_array.assign(values.size(), SortItem());
    m_mark_colours.assign(values.size(), COLOUR_PLAIN);
    for (size_t i = 0; i < values.size(); ++i) m_array[i] = SortItem(values[i]);
    FinishFill();
}

void SortArray::FinishFill()
{
    ASSERT(m_array.size() > 0);
    int32_t max_value = m_array[0].raw();
    for (const SortItem& item : m_array) max_value = std::max(max_value, item.raw());
    m_max_value = max_value;
    NoteChange();

    unmark_all();
    unwatch_all();
    m_sorted_ok = false;
    m_run.accesses = 0;
    m_run.comparisons = 0;
    m_input_inversions = CountAllInversions();
    m_input_untouched = true;
    m_inversions_deferred = false;
    m_inversions_on = true;
    // the whole count: above 2048 items it may not fit the live count's 32 bits
    m_inversion_count = static_cast<int64_t>(m_input_inversions);
}

bool SortArray::CheckSorted()
{
    unmark_all();
    RecountInversions();

    const size_t n = m_array.size();
    int32_t prev = get_nocount(0).raw();
    mark(0, COLOUR_CONFIRMED);

    bool sorted = true;
    for (size_t i = 1; i < n; ++i) {
        const int32_t cur = get_nocount(i).raw();
        // sounded like a comparison, not counted as one
        m_run.Sound(SortItem::Widen(prev));
        m_run.Sound(SortItem::Widen(cur));
        if (prev > cur) {
            wxLogError(_("Result of sorting algorithm is incorrect!"));
            sorted = false;
            break;
        }
        mark(i, COLOUR_CONFIRMED);
        prev = cur;
    }

    unmark_all();
    m_sorted_ok = sorted;
    return sorted;
}

// ---------------------------------------------------------------------------
// Inversions and runs

uint64_t SortArray::CountAllInversions()
{
    // bottom-up merge sort of a copy of the values, counting for every item
    // taken from a right run the items of the left run still waiting
    const size_t n = m_array.size();
    m_count_values.resize(n);
    for (size_t i = 0; i < n; ++i) m_count_values[i] = m_array[i].raw();
    const uint64_t count = CountInversions(m_count_values, m_count_scratch);
    // a large array is counted once a fill (no live count): its 8 bytes an
    // item are not kept for a next count
    if (n > LIVE_INVERSIONS_MAX_SIZE) {
        std::vector<int32_t>().swap(m_count_values);
        std::vector<int32_t>().swap(m_count_scratch);
    }
    return count;
}

uint64_t SortArray::CountInversions(std::vector<int32_t>& values, std::vector<int32_t>& scratch,
                                   const Relaxed<bool>* cancel)
{
    const size_t n = values.size();
    scratch.resize(n);
    uint64_t count = 0;
    int32_t* src = values.data();
    int32_t* dst = scratch.data();
    for (size_t width = 1; width < n; width *= 2) {
        if (cancel && *cancel) return 0;
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t a = lo, b = mid, o = lo;
            // without branches on the values: a random array's comparisons
            // go either way, and a mispredicted branch each would take most
            // of the count's time
            while (a < mid && b < hi) {
                const int32_t x = src[a], y = src[b];
                const bool right = y < x;
                dst[o++] = right ? y : x;
                count += right ? mid - a : 0;
                b += right;
                a += !right;
            }
            while (a < mid) dst[o++] = src[a++];
            while (b < hi) dst[o++] = src[b++];
        }
        std::swap(src, dst);
    }
    if (src != values.data()) std::copy(src, src + n, values.data());
    return count;
}

// The switch is flipped on the GUI thread while the worker updates the count.
// The flip is one indivisible exchange, and every update of the worker stores
// its count first and reads the switch again afterwards (a full fence between
// them, and between the flip and the GUI thread's own store of -1): either the
// worker sees the switch off and writes -1 itself, or its store comes before
// the GUI thread's -1. So no click is ever lost, and a count while counting is
// off is always -1.
void SortArray::PublishInversions(int64_t count, bool was_on)
{
    m_inversion_count = count;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (was_on && !m_inversions_on) m_inversion_count = -1;
}

void SortArray::PrepareInversions(const AlgoListEntry& entry)
{
    m_inversions_deferred = false;
    if ((!m_painted && !m_keep_inversions) || !m_live_inversions) {
        m_inversions_on = false;
        m_inversion_count = -1;
    }
    else if (m_array.size() > entry.inversion_limit || m_array.size() > LIVE_INVERSIONS_MAX_SIZE) {
        // a live count would cost too much: shown from a recount of a copy
        m_inversions_deferred = true;
        m_inversions_on = true;
        m_inversion_count = -1;
    }
    else {
        m_inversions_on = true;
        // the fill's count holds while nothing has written since
        const bool unchanged = m_input_untouched && m_run.accesses == 0;
        PublishInversions(unchanged ? static_cast<uint32_t>(m_input_inversions) : FullInversionCount(), true);
    }
}

void SortArray::RecountInversions()
{
    if (m_inversions_deferred) return;
    const bool on = m_inversions_on;
    if (!on) {
        // counting is off: the count is -1 already unless a click just
        // switched it off, and then this store agrees with the click's
        if (m_inversion_count != -1) m_inversion_count = -1;
        return;
    }
    PublishInversions(static_cast<int64_t>(FullInversionCount()), on);
}

void SortArray::AdjustInversions(size_t i, size_t j)
{
    if (m_inversions_deferred) return;
    const bool on = m_inversions_on;
    if (!on) {
        if (m_inversion_count != -1) m_inversion_count = -1;
        return;
    }
    // Counting was switched back on since the last count: take the full count
    // of the values before this exchange, then add the exchange's own change
    // below, so that the count is right once the items have moved. The count
    // is read once: a click meanwhile must not leak its -1 into the sum.
    int64_t count = m_inversion_count;
    if (count < 0) count = FullInversionCount();
    if (i == j) {
        PublishInversions(count, on);
        return;
    }

    const size_t lo = std::min<uint32_t>(i, j), hi = std::max<uint32_t>(i, j);
    const int32_t a = m_array[lo].raw(), b = m_array[hi].raw();
    int32_t delta = 0;
    for (size_t k = lo + 1; k < hi; ++k) {
        const int32_t v = m_array[k].raw();
        delta += (v < b) + (a < v) - (v < a) - (b < v);
    }
    delta += (a < b) - (b < a);
    PublishInversions(count + delta, on);
}

void SortArray::ToggleInversions()
{
    bool was_on = m_inversions_on;
    while (!m_inversions_on.compare_exchange(was_on, !was_on)) {
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (was_on) m_inversion_count = -1;
}

unsigned int SortArray::CountRuns() const
{
    // each value read once, and added up without a branch on it
    unsigned int runs = 1;
    const size_t n = m_array.size();
    int32_t previous = n > 0 ? m_array[0].raw() : 0;
    for (size_t i = 1; i < n; ++i) {
        const int32_t v = m_array[i].raw();
        runs += previous > v;
        previous = v;
    }
    return runs;
}
