#include "SortInput.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

#include "SortAlgo.h"

void ShuffleItems(std::vector<SortItem>& items, size_t first, size_t last, std::mt19937& engine)
{
    if (last - first < 2) return;
    for (size_t p = first; p + 1 < last; ++p) {
        std::uniform_int_distribution<size_t> pick(0, last - 1 - p);
        const size_t k = pick(engine);
        if (k != 0) {
            SortItem t = items[p];
            items[p] = items[p + k];
            items[p + k] = t;
        }
    }
}

namespace {

SortItem Value(size_t v)
{
    return SortItem(static_cast<int32_t>(v));
}

void FillAscending(std::vector<SortItem>& items, std::mt19937&)
{
    for (size_t i = 0; i < items.size(); ++i) items[i] = Value(i + 1);
}

void FillDescending(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) items[i] = Value(n - i);
}

// Values on a polynomial curve of odd degree through the middle: many items
// near the middle value, few near the ends.
template <int DEGREE>
void FillOddPower(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const double x = 2.0 * static_cast<double>(i) / static_cast<double>(n) - 1.0;
        double p = x;
        for (int d = 1; d < DEGREE; ++d) p *= x;
        const double v = ((p + 1.0) * 0.5 * static_cast<double>(n) + 1.0) / 3.0 + 1.0;
        items[i] = SortItem(static_cast<int32_t>(v));
    }
}

// 1, then n - 2 items of the middle value, then n.
void FillAllButTwoEqual(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    items[0] = SortItem(1);
    for (size_t i = 1; i + 1 < n; ++i) items[i] = Value(n / 2 + 1);
    items[n - 1] = Value(n);
}

const size_t FEW_UNIQUE_VALUES = 8;

// Eight equal groups (as equal as n allows) of the values n/8, 2n/8, ...
void FillFewUnique(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    const size_t step = std::max<size_t>(1, n / FEW_UNIQUE_VALUES);
    for (size_t i = 0; i < n; ++i) items[i] = Value((i * FEW_UNIQUE_VALUES / n + 1) * step);
}

void FillAllEqual(std::vector<SortItem>& items, std::mt19937&)
{
    for (SortItem& item : items) item = Value(items.size() / 2 + 1);
}

// About one swap per 32 items, each with a neighbour at most this far on.
const size_t ALMOST_SORTED_REACH = 4;

void FillAlmostSorted(std::vector<SortItem>& items, std::mt19937& engine)
{
    FillAscending(items, engine);
    const size_t n = items.size();
    if (n < 2) return;
    const size_t swaps = std::max<size_t>(1, n / 32);
    for (size_t s = 0; s < swaps; ++s) {
        std::uniform_int_distribution<size_t> pick_at(0, n - 2);
        const size_t p = pick_at(engine);
        std::uniform_int_distribution<size_t> pick_reach(1, std::min(ALMOST_SORTED_REACH, n - 1 - p));
        const size_t q = p + pick_reach(engine);
        std::swap(items[p], items[q]);
    }
}

void FillScrambledTail(std::vector<SortItem>& items, std::mt19937& engine)
{
    FillAscending(items, engine);
    ShuffleItems(items, items.size() - items.size() / 8, items.size(), engine);
}

void FillScrambledHead(std::vector<SortItem>& items, std::mt19937& engine)
{
    FillAscending(items, engine);
    ShuffleItems(items, 0, items.size() / 8, engine);
}

const size_t SAWTOOTH_TEETH = 4;

// Four teeth of (nearly) equal length, each climbing over the whole range of
// values: the values 1 to n dealt out to the teeth in turn, as cards.
void FillSawtooth(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    size_t start[SAWTOOTH_TEETH + 1];
    for (size_t t = 0; t <= SAWTOOTH_TEETH; ++t) start[t] = t * n / SAWTOOTH_TEETH;
    size_t next[SAWTOOTH_TEETH];
    for (size_t t = 0; t < SAWTOOTH_TEETH; ++t) next[t] = start[t];
    size_t value = 1;
    for (size_t j = 0; value <= n; ++j)
        for (size_t t = 0; t < SAWTOOTH_TEETH; ++t)
            if (start[t] + j < start[t + 1]) items[next[t]++] = Value(value++);
}

void FillReversedSawtooth(std::vector<SortItem>& items, std::mt19937& engine)
{
    FillSawtooth(items, engine);
    const size_t n = items.size();
    for (size_t t = 0; t < SAWTOOTH_TEETH; ++t)
        std::reverse(items.begin() + static_cast<std::ptrdiff_t>(t * n / SAWTOOTH_TEETH),
                     items.begin() + static_cast<std::ptrdiff_t>((t + 1) * n / SAWTOOTH_TEETH));
}

// The odd values ascending, then the even ones descending.
void FillPipeOrgan(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    for (size_t v = 1; v <= n; ++v) items[v % 2 ? (v - 1) / 2 : n - v / 2] = Value(v);
}

// The odd values ascending, then the even ones ascending: the two halves
// that a merge sort's last merge takes turns from, item by item.
void FillFinalMergePass(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    const size_t left = (n + 1) / 2;
    for (size_t v = 1; v <= n; ++v) items[v % 2 ? (v - 1) / 2 : left + v / 2 - 1] = Value(v);
}

// One period, from the middle value up to n, down to 1 and back.
void FillSineWave(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < n; ++i) {
        const double s = std::sin(2.0 * pi * static_cast<double>(i) / static_cast<double>(n));
        items[i] = SortItem(static_cast<int32_t>(std::lround(1.0 + (s + 1.0) * 0.5 * static_cast<double>(n - 1))));
    }
}

// Mean n/2, standard deviation n/8: nearly every value lies in 1 to n, and
// the few beyond are clamped to it.
void FillBellCurve(std::vector<SortItem>& items, std::mt19937& engine)
{
    const double n = static_cast<double>(items.size());
    std::normal_distribution<double> draw(n / 2.0, n / 8.0);
    for (SortItem& item : items) {
        const double v = std::min(std::max(std::round(draw(engine)), 1.0), n);
        item = SortItem(static_cast<int32_t>(v));
    }
}

void FillHeapified(std::vector<SortItem>& items, std::mt19937& engine)
{
    FillAscending(items, engine);
    ShuffleItems(items, 0, items.size(), engine);
    std::vector<int32_t> values(items.size());
    for (size_t i = 0; i < items.size(); ++i) values[i] = items[i].raw();
    std::make_heap(values.begin(), values.end());
    for (size_t i = 0; i < items.size(); ++i) items[i] = SortItem(values[i]);
}

// The positions 0 to 2^b - 1 (2^b the smallest power of two from n) in the
// order of their bit-reversed numbers, those below n kept: for n a power of
// two, item i holds i's bit reversal plus one.
void FillBitReversal(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    unsigned bits = 0;
    while ((size_t(1) << bits) < n) ++bits;
    size_t i = 0;
    for (size_t k = 0; k < (size_t(1) << bits); ++k) {
        size_t r = 0;
        for (unsigned b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
        if (r < n) items[i++] = Value(r + 1);
    }
}

} // namespace

// Every text is marked for translation and translated where it is shown;
// with no catalogue installed the texts appear as written. New types go at the end: the
// positions are what commands and scripts name.
const InputType g_input_types[] = {
    { wxTRANSLATE("Random Shuffle"), wxTRANSLATE("The values 1 to n in random order."), &FillAscending, true },
    { wxTRANSLATE("Ascending"), wxTRANSLATE("The values 1 to n in order."), &FillAscending, false },
    { wxTRANSLATE("Descending"), wxTRANSLATE("The values n down to 1."), &FillDescending, false },
    { wxTRANSLATE("Shuffled Cubic"), wxTRANSLATE("Values from 1 to n/3 crowded around the middle on a cubic curve, in random order."),
      &FillOddPower<3>, true },
    { wxTRANSLATE("Shuffled Quintic"), wxTRANSLATE("Values from 1 to n/3 crowded around the middle on a quintic curve, in random order."),
      &FillOddPower<5>, true },
    { wxTRANSLATE("Shuffled n-2 Equal"), wxTRANSLATE("One 1, one n and n-2 equal values between them, in random order."),
      &FillAllButTwoEqual, true },
    { wxTRANSLATE("Few Unique"), wxTRANSLATE("Eight distinct values, each on an eighth of the items, in random order."),
      &FillFewUnique, true },
    { wxTRANSLATE("All Equal"), wxTRANSLATE("Every item holds the same value."), &FillAllEqual, false },
    { wxTRANSLATE("Almost Sorted"), wxTRANSLATE("Ascending, then about n/32 random swaps of near neighbours."), &FillAlmostSorted,
      false, true },
    { wxTRANSLATE("Scrambled Tail"), wxTRANSLATE("Ascending, with the last eighth in random order."), &FillScrambledTail, false, true },
    { wxTRANSLATE("Scrambled Head"), wxTRANSLATE("Ascending, with the first eighth in random order."), &FillScrambledHead, false, true },
    { wxTRANSLATE("Sawtooth"), wxTRANSLATE("Four ascending runs, each climbing over the whole range of values."), &FillSawtooth,
      false },
    { wxTRANSLATE("Reversed Sawtooth"), wxTRANSLATE("Four descending runs, each falling over the whole range of values."),
      &FillReversedSawtooth, false },
    { wxTRANSLATE("Pipe Organ"), wxTRANSLATE("Ascending to the middle, then descending."), &FillPipeOrgan, false },
    { wxTRANSLATE("Final Merge Pass"), wxTRANSLATE("Two ascending halves whose values interleave, as a merge sort's last pass finds them."),
      &FillFinalMergePass, false },
    { wxTRANSLATE("Sine Wave"), wxTRANSLATE("Values following one period of a sine over the index."), &FillSineWave, false },
    { wxTRANSLATE("Bell Curve"), wxTRANSLATE("Values drawn from a normal distribution around n/2, in random order."), &FillBellCurve,
      true },
    { wxTRANSLATE("Heapified"), wxTRANSLATE("A random order arranged into a max-heap, as a heap sort's first phase leaves it."),
      &FillHeapified, false, true },
    { wxTRANSLATE("Bit Reversal"), wxTRANSLATE("Item i holds the value at i's bit-reversed position."), &FillBitReversal, false },
    { wxTRANSLATE("Adversary"),
      wxTRANSLATE("The input that forces the most comparisons of the selected algorithm (McIlroy's adversary)."),
      &FillAscending, true, false, true },
};

const size_t g_input_types_size = sizeof(g_input_types) / sizeof(g_input_types[0]);
const size_t INPUT_ADVERSARY = g_input_types_size - 1;

wxString InputName(size_t input)
{
    if (input == INPUT_FROM_FILE) return _("From File");
    ASSERT(input < g_input_types_size);
    return g_input_types[input].name;
}

// ---------------------------------------------------------------------------
// The adversary

namespace {

// Each item's value is its identity, 0 to n-1; its key is undecided ("gas",
// above every decided one) until the adversary decides ("freezes") it. Of
// two gas items compared, one is frozen: the one that was compared with a
// frozen item last (the likely pivot) if it is one of them, so that the
// pivot keeps falling low.
class GasAdversary : public SortKeyHook
{
public:
    explicit GasAdversary(size_t n) : m_gas(static_cast<int32_t>(n)), m_keys(n, m_gas) {}

    void Keys(int32_t& a, int32_t& b) override
    {
        ASSERT(Known(a) && Known(b));
        if (m_keys[a] == m_gas && m_keys[b] == m_gas) Freeze(a == m_candidate ? a : b);
        if (m_keys[a] == m_gas) m_candidate = a;
        else if (m_keys[b] == m_gas) m_candidate = b;
        a = m_keys[a];
        b = m_keys[b];
    }

    int32_t Key(int32_t value) override
    {
        // a key read for itself decides it: nothing can be forced on it
        ASSERT(Known(value));
        if (m_keys[value] == m_gas) Freeze(value);
        return m_keys[value];
    }

    // The keys, the undecided ones decided in the order of the items: they
    // were never compared with each other and are above every decided key.
    std::vector<int32_t> Values()
    {
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i] == m_gas) Freeze(static_cast<int32_t>(i));
        std::vector<int32_t> values(m_keys.size());
        for (size_t i = 0; i < m_keys.size(); ++i) values[i] = m_keys[i] + 1;
        return values;
    }

private:
    bool Known(int32_t identity) const { return identity >= 0 && identity < m_gas; }
    void Freeze(int32_t identity) { m_keys[identity] = m_solid++; }

    const int32_t m_gas;
    std::vector<int32_t> m_keys;
    int32_t m_solid = 0;
    int32_t m_candidate = 0;
};

} // namespace

bool AdversaryDrives(size_t algorithm)
{
    return algorithm < g_algolist_size && g_algolist[algorithm].MakesComparisons();
}

bool AdversaryInput(size_t algorithm, size_t size, int32_t pivot_rule, uint32_t seed,
                    std::vector<int32_t>& values, uint64_t* comparisons)
{
    if (!AdversaryDrives(algorithm)) return false;
    const AlgoListEntry& entry = g_algolist[algorithm];
    if (size == 0) size = 1;

    std::vector<int32_t> identities(size);
    for (size_t i = 0; i < size; ++i) identities[i] = static_cast<int32_t>(i);
    SortArray A;
    A.m_painted = false;
    A.SetValues(identities);
    GasAdversary adversary(size);
    SortRun& run = A.run();
    run.key_hook = &adversary;
    run.pivot_rule = pivot_rule;
    run.Seed(seed);
    {
        RunBinding current(run);
        A.PrepareInversions(entry);
        entry.func(A);
    }
    run.key_hook = nullptr;
    values = adversary.Values();
    if (comparisons) *comparisons = run.comparisons;
    return true;
}
