// Input generation, the start state after a fill, and the paced result check.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <wx/log.h>

#include "SortArray.h"
#include "SortInput.h"
#include "SortSound.h"
#include "Trace.h"

namespace {

// Takes its argument by value and returns it sorted, so two arrays holding the same values in any
// order compare equal after passing through it.
std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Counts each value; std::map keeps the keys ascending, so begin() and rbegin() give the smallest
// and largest values present.
std::map<int, int> Histogram(const std::vector<int>& v)
{
    std::map<int, int> h;
    for (int x : v) ++h[x];
    return h;
}

TEST(InputTypes, ListedInPositionOrder)
{
    wxArrayString list;
    // The entry already in the list must survive: ListInputTypes is expected to append after it,
    // not to clear the list.
    list.Add("before");
    SortArray::ListInputTypes(list);
    const char* expected[] = {"Random Shuffle", "Ascending", "Descending", "Shuffled Cubic",
                              "Shuffled Quintic", "Shuffled n-2 Equal", "Few Unique", "All Equal",
                              "Almost Sorted", "Scrambled Tail", "Scrambled Head", "Sawtooth",
                              "Reversed Sawtooth", "Pipe Organ", "Final Merge Pass", "Sine Wave",
                              "Bell Curve", "Heapified", "Bit Reversal", "Adversary"};
    // 20 type names plus the "before" entry gives 21; indexes below are shifted by one to skip
    // that entry.
    ASSERT_EQ(list.size(), 1 + sizeof expected / sizeof expected[0]);
    for (size_t k = 0; k + 1 < list.size(); ++k) EXPECT_EQ(list[k + 1], expected[k]);
    EXPECT_EQ(g_input_types[INPUT_ADVERSARY].name, "Adversary");
    // one line each, for a tooltip and quorvex list
    for (size_t t = 0; t < g_input_types_size; ++t) {
        // Every description in the table must be non-empty, hold no newline and be at most 100
        // characters long.
        const wxString& d = g_input_types[t].description;
        EXPECT_FALSE(d.empty()) << t;
        EXPECT_EQ(d.Find('\n'), wxNOT_FOUND) << t;
        EXPECT_LE(d.length(), 100u) << t;
    }
}

TEST(FillArray, ValuesOfEveryType)
{
    SortArray A;
    A.FillArray(1, 5);
    // Type 1 fills ascending and type 2 descending, as the two expectations show for 5 items.
    EXPECT_EQ(Values(A), (std::vector<int>{1, 2, 3, 4, 5}));
    A.FillArray(2, 5);
    EXPECT_EQ(Values(A), (std::vector<int>{5, 4, 3, 2, 1}));

    std::vector<int> one_to_100;
    for (int i = 1; i <= 100; ++i) one_to_100.push_back(i);
    A.FillArray(0, 100);
    EXPECT_EQ(Sorted(Values(A)), one_to_100);
    // The first index past the table must still give a permutation of 1..100.
    A.FillArray(static_cast<unsigned>(g_input_types_size), 100); // unknown types fill like Random Shuffle
    EXPECT_EQ(Sorted(Values(A)), one_to_100);
    A.FillArray(0, 100, 1);
    const std::vector<int> random_shuffle = Values(A);
    // With the same seed, an index five past the table gives exactly type 0's values, so unknown
    // types take type 0's path, seed included.
    A.FillArray(static_cast<unsigned>(g_input_types_size + 5), 100, 1);
    EXPECT_EQ(Values(A), random_shuffle);

    // before shuffling both hold one 1, four 2s and five 3s
    for (unsigned type : {3u, 4u}) {
        A.FillArray(type, 10);
        EXPECT_EQ(Histogram(Values(A)), (std::map<int, int>{{1, 1}, {2, 4}, {3, 5}})) << type;
    }

    // values 1 to 33, crowded around the middle
    for (unsigned type : {3u, 4u}) {
        A.FillArray(type, 100);
        const std::map<int, int> h = Histogram(Values(A));
        EXPECT_EQ(h.begin()->first, 1);
        EXPECT_EQ(h.rbegin()->first, 33);
        // Both types reach 1 and 33, but type 3 hits all 33 values while type 4 leaves 4 of them
        // unused.
        EXPECT_EQ(h.size(), type == 3 ? 33u : 29u);
        // Value 17 must occur more often than value 2, which is what crowding around the middle
        // means here.
        EXPECT_GT(h.at(17), h.at(2));
    }

    A.FillArray(5, 100);
    // For 100 items type 5 gives one 1, one 100 and 98 copies of 51 (that is n/2 + 1); on 2 items
    // only 1 and 2 remain, and on 1 item only 1.
    EXPECT_EQ(Histogram(Values(A)), (std::map<int, int>{{1, 1}, {51, 98}, {100, 1}}));
    A.FillArray(5, 2);
    EXPECT_EQ(Sorted(Values(A)), (std::vector<int>{1, 2}));
    A.FillArray(5, 1);
    EXPECT_EQ(Values(A), std::vector<int>{1});
}

TEST(FillArray, SizeZeroFillsOneItemOfValueOne)
{
    SortArray A;
    for (unsigned type = 0; type < g_input_types_size; ++type) {
        // A requested size of 0 is treated as 1 for every type, and the mark colours shrink to
        // that one item as well.
        A.FillArray(type, 0);
        EXPECT_EQ(Values(A), std::vector<int>{1}) << type;
        EXPECT_EQ(A.m_mark_colours.size(), 1u);
    }
}

TEST(FillArray, ShufflesDifferentlyEachTime)
{
    // two fills of 100 items agreeing by chance: about 1 in 100!
    SortArray A;
    A.FillArray(0, 100);
    const std::vector<int> first = Values(A);
    A.FillArray(0, 100);
    EXPECT_NE(Values(A), first);
    std::vector<int> ascending = Sorted(first);
    // Besides differing from each other, the first shuffle must also differ from its own sorted
    // order.
    EXPECT_NE(first, ascending);
}

TEST(FillArray, ShuffleIsUniform)
{
    // every value reaches every position of a 4-item array about equally often
    SortArray A;
    int counts[4][4] = {};
    // Each of the 16 cells expects 4000 / 4 = 1000 hits; a count is binomial with standard
    // deviation about sqrt(4000 * 0.25 * 0.75) ≈ 27, so the ±150 band is roughly 5.5 deviations
    // wide.
    const int rounds = 4000;
    for (int r = 0; r < rounds; ++r) {
        A.FillArray(0, 4);
        // Values are 1..4, so raw() - 1 turns the value into the column 0..3.
        for (int p = 0; p < 4; ++p) ++counts[p][A.m_array[p].raw() - 1];
    }
    for (int p = 0; p < 4; ++p)
        for (int v = 0; v < 4; ++v) {
            EXPECT_GT(counts[p][v], rounds / 4 - 150) << p << "," << v;
            EXPECT_LT(counts[p][v], rounds / 4 + 150) << p << "," << v;
        }
}

TEST(FillArray, LeavesTheStartState)
{
    SortArray A;
    A.FillArray(2, 10);
    A.swap(0, 9);
    A.mark(3, COLOUR_SORTED);
    Watched<uint64_t> w = 1;
    A.watch(&w, COLOUR_POINTER);
    A.m_sorted_ok = true;
    // Counting is on after SetValues or a fill, so this toggle switches it off; the refill below
    // must switch it back on.
    A.ToggleInversions();

    A.FillArray(2, 10);
    EXPECT_EQ(A.run().accesses, 0u);
    EXPECT_EQ(A.run().comparisons, 0u);
    EXPECT_FALSE(A.m_sorted_ok);
    EXPECT_TRUE(A.m_inversions_on);
    // A descending fill of 10 has 10 * 9 / 2 = 45 inversions, which the fill recounts from
    // scratch.
    EXPECT_EQ(A.m_inversion_count, 45);
    EXPECT_EQ(A.m_max_value, 10);
    EXPECT_EQ(Marks(A), std::vector<int>(10, 0));
    EXPECT_TRUE(A.m_highlights.empty());
    EXPECT_TRUE(A.m_watched.empty());
    EXPECT_EQ(A.m_latest.index, AccessRecord::NONE);
    EXPECT_EQ(A.m_partner.index, AccessRecord::NONE);

    A.FillArray(1, 10);
    // An ascending fill has no inversions.
    EXPECT_EQ(A.m_inversion_count, 0);
}

// ---------------------------------------------------------------------------
// CheckSorted

// Collects the error messages logged while it lives.
class LogCapture : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which is kept so the destructor can put it
    // back.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<wxString> errors;

protected:
    // Only error-level records are kept; records of every other level are dropped.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error) errors.push_back(msg);
    }

private:
    wxLog* m_previous;
};

TEST(CheckSorted, WalksPacedUncountedMarksGreenAndClearsAfterwards)
{
    SortArray A;
    SetValues(A, {1, 2, 2, 5});
    // This mark is set before the check and must already be gone at its first pace.
    A.mark(2, COLOUR_EQUAL_TO_PIVOT);
    // Pending sounds are emptied so that only the check's own sounds are compared below.
    A.run().ClearSounds();
    A.run().sound_on = true;

    // Records a snapshot of the marks at every Pace call, showing what the check has coloured at
    // each step.
    struct MarkProbe : SortDelay {
        SortArray* a;
        std::vector<std::vector<int>> marks;
        void Pace() override { marks.push_back(Marks(*a)); }
    } probe;
    probe.a = &A;
    A.run().pacer = &probe;
    LogCapture log;

    EXPECT_TRUE(A.CheckSorted());
    // The probe is declared after A, so it is destroyed first; clearing the pacer here means A
    // holds no pointer to it by then.
    A.run().pacer = nullptr;
    A.run().sound_on = false;

    EXPECT_TRUE(A.m_sorted_ok);
    EXPECT_TRUE(log.errors.empty());
    // The check reads the items but adds nothing to the access or comparison counts.
    EXPECT_EQ(A.run().accesses, 0u);
    EXPECT_EQ(A.run().comparisons, 0u);
    // each pace sees the items confirmed so far (the earlier mark is gone)
    EXPECT_EQ(probe.marks, (std::vector<std::vector<int>>{
                               {0, 0, 0, 0}, {2, 0, 0, 0}, {2, 2, 0, 0}, {2, 2, 2, 0}}));
    EXPECT_EQ(Marks(A), std::vector<int>(4, 0));
    // neighbours sounded in pairs, previous first, like comparisons
    EXPECT_EQ(A.run().PendingSounds(), (std::vector<uint32_t>{1, 2, 2, 2, 2, 5}));
}

TEST(CheckSorted, ReportsTheFirstItemOutOfOrder)
{
    SortArray A;
    // In 1 3 2 the fault is found at item 2 (2 < 3), so the check reads n0, n1 and n2, logs one
    // error and returns false.
    SetValues(A, {1, 3, 2});
    TraceRecorder trace(A);
    LogCapture log;

    EXPECT_FALSE(A.CheckSorted());
    EXPECT_FALSE(A.m_sorted_ok);
    EXPECT_EQ(trace.str(), "n0 n1 n2");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Result of sorting algorithm is incorrect!");
    // The marks and highlights are cleared after a failed check as well as after a passing one.
    EXPECT_EQ(Marks(A), std::vector<int>(3, 0));
    EXPECT_TRUE(A.m_highlights.empty());
}

TEST(CheckSorted, OneItemIsSortedAfterOnePacedRead)
{
    SortArray A;
    A.FillArray(0, 1);
    TraceRecorder trace(A);
    EXPECT_TRUE(A.CheckSorted());
    // A single item needs no pair, so the check makes one read and succeeds.
    EXPECT_EQ(trace.str(), "n0");
}

TEST(CheckSorted, RecountsInversionsFirst)
{
    SortArray A;
    SetValues(A, {2, 1, 3});
    // This write bypasses the count, which still holds 1 from 2 1 3; the array is now 4 1 3, with
    // 2 inversions.
    A.m_array[0] = SortItem(4); // written behind the array's back
    LogCapture log;
    A.CheckSorted();
    // The check recounts before it walks: the 2 comes from the values actually stored.
    EXPECT_EQ(A.m_inversion_count, 2);
    A.ToggleInversions();
    A.CheckSorted();
    // With counting switched off the recount leaves -1.
    EXPECT_EQ(A.m_inversion_count, -1);
}

// ---------------------------------------------------------------------------
// The defining property of each type after the first six, on several sizes
// and seeds

enum {
    // Starting at 6 makes each enumerator equal to its type's index: FEW_UNIQUE is 6 and ADVERSARY
    // is 19, matching positions 6..19 of the list tested above.
    FEW_UNIQUE = 6, ALL_EQUAL, ALMOST_SORTED, SCRAMBLED_TAIL, SCRAMBLED_HEAD, SAWTOOTH, REVERSED_SAWTOOTH,
    PIPE_ORGAN, FINAL_MERGE_PASS, SINE_WAVE, BELL_CURVE, HEAPIFIED, BIT_REVERSAL, ADVERSARY,
};

std::vector<int> OneTo(size_t n)
{
    std::vector<int> v;
    // For n = 0 the result is empty.
    for (size_t i = 1; i <= n; ++i) v.push_back(static_cast<int>(i));
    return v;
}

// The lengths of the maximal runs in which each item is above (`up`) or below
// its predecessor.
std::vector<size_t> StrictRuns(const std::vector<int>& v, bool up)
{
    // The first item opens a run, so even an empty vector reports {1}. Equal neighbours end a run
    // in either direction; for example, 1 3 2 5 with up gives {2, 2}.
    std::vector<size_t> runs = {1};
    for (size_t i = 1; i < v.size(); ++i) {
        if (up ? v[i] > v[i - 1] : v[i] < v[i - 1]) ++runs.back();
        else runs.push_back(1);
    }
    return runs;
}

size_t BitReverse(size_t k, unsigned bits)
{
    size_t r = 0;
    // Moves bit b to bit bits - 1 - b; with 3 bits, 1 (001) becomes 4 (100) and 6 (110) becomes 3
    // (011).
    for (unsigned b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
    return r;
}

// Mixes powers of two (8, 64, 1024) with other sizes (7, 100, 1000), so Bit Reversal's two
// branches and uneven quarters and eighths are both exercised.
const size_t SIZES[] = {1, 2, 7, 8, 64, 100, 1000, 1024};
const uint32_t SEEDS[] = {1, 2, 77};

class InputProperty : public ::testing::TestWithParam<unsigned>
{
};

TEST_P(InputProperty, HoldsOnEverySizeAndSeed)
{
    const unsigned type = GetParam();
    SortArray A;
    for (size_t n : SIZES)
        for (uint32_t seed : SEEDS) {
            A.FillArray(type, n, seed);
            const std::vector<int> v = Values(A);
            SCOPED_TRACE(std::string(g_input_types[type].name.utf8_str()) + ", n " + std::to_string(n) +
                         ", seed " + std::to_string(seed));
            ASSERT_EQ(v.size(), n);
            const std::vector<int> sorted = Sorted(v);
            switch (type) {
            case FEW_UNIQUE: {
                // eight values (fewer only on fewer items), each on n/8 or n/8 + 1 items
                const std::map<int, int> h = Histogram(v);
                // n = 7 gives 7 values once each. For n = 100 the counts are 12 or 13, and 4 * 13
                // + 4 * 12 = 100.
                EXPECT_EQ(h.size(), std::min<size_t>(8, n));
                for (const auto& [value, count] : h) {
                    EXPECT_GE(count, static_cast<int>(n / 8));
                    EXPECT_LE(count, static_cast<int>(n / 8 + 1));
                }
                if (n >= 64) {
                    // At 64 items, for example, the values must fall into more than 8 strictly
                    // rising runs.
                    EXPECT_GT(StrictRuns(v, true).size(), n / 8) << "shuffled";
                }
                break;
            }
            case ALL_EQUAL:
                // Every item holds n/2 + 1, for example 4 for n = 7 and 1 for n = 1.
                EXPECT_EQ(v, std::vector<int>(n, static_cast<int>(n / 2 + 1)));
                break;
            case ALMOST_SORTED: {
                // a permutation with at most 2 * max(1, n/32) items out of place, each near its place
                EXPECT_EQ(sorted, OneTo(n));
                size_t misplaced = 0;
                for (size_t i = 0; i < n; ++i) {
                    misplaced += v[i] != static_cast<int>(i + 1);
                    // For n = 1000, n/32 is 31: at most 62 items may be out of place, each within
                    // 124 of its place. For n = 64 the limits are 4 items and a distance of 8.
                    EXPECT_LE(std::abs(v[i] - static_cast<int>(i + 1)), 4 * std::max<int>(1, n / 32));
                }
                EXPECT_LE(misplaced, 2 * std::max<size_t>(1, n / 32));
                if (n >= 64) {
                    EXPECT_GT(misplaced, 0u);
                }
                break;
            }
            case SCRAMBLED_TAIL:
            case SCRAMBLED_HEAD: {
                // the other seven eighths in place; the scrambled eighth holds its own values
                EXPECT_EQ(sorted, OneTo(n));
                // k = n/8: for n = 100 the tail is positions 88..99 and must hold 89..100. For n =
                // 7, k is 0 and the whole array must be sorted.
                const size_t k = n / 8;
                const size_t from = type == SCRAMBLED_TAIL ? n - k : 0, to = from + k;
                size_t moved = 0;
                for (size_t i = 0; i < n; ++i) {
                    if (i >= from && i < to) {
                        EXPECT_GT(v[i], static_cast<int>(from));
                        EXPECT_LE(v[i], static_cast<int>(to));
                        moved += v[i] != static_cast<int>(i + 1);
                    }
                    else EXPECT_EQ(v[i], static_cast<int>(i + 1));
                }
                // Only when 8 or more items are scrambled must more than half of them have moved.
                if (k >= 8) {
                    EXPECT_GT(moved, k / 2);
                }
                break;
            }
            case SAWTOOTH:
            case REVERSED_SAWTOOTH: {
                // four runs of n/4 items (as near as n allows), each over the whole range
                EXPECT_EQ(sorted, OneTo(n));
                // Below 8 items only the permutation is checked.
                if (n < 8) break;
                const std::vector<size_t> runs = StrictRuns(v, type == SAWTOOTH);
                ASSERT_EQ(runs.size(), 4u);
                for (size_t r : runs) EXPECT_TRUE(r == n / 4 || r == n / 4 + 1) << r;
                for (size_t t = 0; t < 4; ++t) {
                    // Tooth t starts at t*n/4, for example 0, 25, 50 and 75 for n = 100. A
                    // sawtooth's minimum is the tooth's first item; a reversed tooth's minimum is
                    // its last item.
                    const int lo = type == SAWTOOTH ? v[t * n / 4] : v[(t + 1) * n / 4 - 1];
                    EXPECT_LE(lo, 4);
                }
                break;
            }
            case PIPE_ORGAN: {
                // strictly up to n in the middle, then strictly down
                EXPECT_EQ(sorted, OneTo(n));
                const size_t top = static_cast<size_t>(std::max_element(v.begin(), v.end()) - v.begin());
                // The peak sits at n/2: for n = 8 that is index 4, with five items rising up to it
                // and three falling after it.
                EXPECT_EQ(top, n / 2);
                for (size_t i = 1; i <= top; ++i) EXPECT_LT(v[i - 1], v[i]);
                for (size_t i = top + 1; i < n; ++i) EXPECT_GT(v[i - 1], v[i]);
                break;
            }
            case FINAL_MERGE_PASS: {
                // two ascending halves, and a merge of them takes from each in turn
                EXPECT_EQ(sorted, OneTo(n));
                // The first h = (n+1)/2 items are the odd values, the rest the even values; for n
                // = 7 that is 1 3 5 7 2 4 6. Below 3 items this leaves one run.
                const size_t h = (n + 1) / 2;
                EXPECT_EQ(StrictRuns(v, true).size(), n >= 3 ? 2u : 1u);
                for (size_t i = 0; i < h; ++i) EXPECT_EQ(v[i], static_cast<int>(2 * i + 1));
                for (size_t i = h; i < n; ++i) EXPECT_EQ(v[i], static_cast<int>(2 * (i - h) + 2));
                break;
            }
            case SINE_WAVE: {
                // within 1..n, highest a quarter in, lowest three quarters in, the middle value at the start
                EXPECT_GE(sorted.front(), 1);
                EXPECT_LE(sorted.back(), static_cast<int>(n));
                if (n < 8) break;
                const size_t top = static_cast<size_t>(std::max_element(v.begin(), v.end()) - v.begin());
                const size_t bottom = static_cast<size_t>(std::min_element(v.begin(), v.end()) - v.begin());
                // The tolerance grows with n; for n = 1000 the peak must be within about 16.6 of
                // 250 and the trough within about 16.6 of 750.
                EXPECT_NEAR(static_cast<double>(top), n / 4.0, 1.0 + n / 64.0);
                EXPECT_NEAR(static_cast<double>(bottom), 3 * n / 4.0, 1.0 + n / 64.0);
                // For n = 100 the first item must be 50 or 51, within 1 of 50.5.
                EXPECT_NEAR(v[0], (n + 1) / 2.0, 1.0);
                for (size_t i = 1; i <= top; ++i) EXPECT_LE(v[i - 1], v[i]);
                for (size_t i = top + 1; i <= bottom; ++i) EXPECT_GE(v[i - 1], v[i]);
                break;
            }
            case BELL_CURVE: {
                // within 1..n; for enough items: mean n/2, about 68 % within n/8 of it, 95 % within n/4
                EXPECT_GE(sorted.front(), 1);
                EXPECT_LE(sorted.back(), static_cast<int>(n));
                if (n < 1000) break;
                double sum = 0;
                size_t one = 0, two = 0;
                for (int x : v) {
                    sum += x;
                    one += std::abs(x - n / 2.0) <= n / 8.0;
                    two += std::abs(x - n / 2.0) <= n / 4.0;
                }
                EXPECT_NEAR(sum / n, n / 2.0, n / 50.0);
                // These shares are those of a normal distribution with standard deviation n/8:
                // 68.3 % lie within one deviation and 95.4 % within two.
                EXPECT_NEAR(static_cast<double>(one) / n, 0.683, 0.05);
                EXPECT_NEAR(static_cast<double>(two) / n, 0.954, 0.03);
                EXPECT_GT(StrictRuns(v, true).size(), n / 4) << "shuffled";
                break;
            }
            case HEAPIFIED:
                EXPECT_EQ(sorted, OneTo(n));
                // A max-heap: the parent of i is (i-1)/2, so items 1 and 2 answer to 0 and item 5
                // to 2.
                for (size_t i = 1; i < n; ++i) EXPECT_GE(v[(i - 1) / 2], v[i]) << i;
                break;
            case BIT_REVERSAL: {
                EXPECT_EQ(sorted, OneTo(n));
                unsigned bits = 0;
                while ((size_t(1) << bits) < n) ++bits;
                if ((size_t(1) << bits) == n) {
                    // a power of two: item i holds rev(i) + 1, and the permutation is its own inverse
                    for (size_t i = 0; i < n; ++i) {
                        // For n = 8, item 1 holds rev(1) + 1 = 5 and item 4 holds rev(4) + 1 = 2,
                        // so following v twice returns to the start.
                        EXPECT_EQ(v[i], static_cast<int>(BitReverse(i, bits) + 1));
                        EXPECT_EQ(v[static_cast<size_t>(v[i] - 1)], static_cast<int>(i + 1));
                    }
                }
                else {
                    // otherwise the reversals below n, in the order of k
                    size_t i = 0;
                    // For n = 7 with 3 bits, k = 0..7 reverses to 0 4 2 6 1 5 3 7. Dropping 7
                    // gives the values 1 5 3 7 2 6 4.
                    for (size_t k = 0; k < (size_t(1) << bits); ++k) {
                        if (BitReverse(k, bits) < n) {
                            EXPECT_EQ(v[i++], static_cast<int>(BitReverse(k, bits) + 1));
                        }
                    }
                }
                break;
            }
            case ADVERSARY: {
                // with no algorithm to work against: Random Shuffle's values
                SortArray B;
                // The same size and seed through type 0 must give exactly the same values.
                B.FillArray(0, n, seed);
                EXPECT_EQ(v, Values(B));
                break;
            }
            default:
                // Any type in the instantiated range without a case here fails the test.
                FAIL() << "no property for type " << type;
            }
        }
}

// Range is half-open, so types 6..19 are tested. Each test is named after its type with spaces
// removed, for example PipeOrgan, since parameter names may not contain spaces.
INSTANTIATE_TEST_SUITE_P(NewTypes, InputProperty, ::testing::Range(6u, 20u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             std::string name(g_input_types[info.param].name.utf8_str());
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST(InputTypes, ASeedRepeatsEveryTypeAndOnlyTheRandomOnesChangeWithIt)
{
    SortArray A;
    for (unsigned type = 0; type < g_input_types_size; ++type) {
        // Refilling with seed 9 must repeat the values exactly. Seed 10 must change them only for
        // types whose IsRandom is true; every other type must ignore the seed.
        A.FillArray(type, 500, 9);
        const std::vector<int> first = Values(A);
        A.FillArray(type, 500, 9);
        EXPECT_EQ(Values(A), first) << type;
        A.FillArray(type, 500, 10);
        if (g_input_types[type].IsRandom()) {
            EXPECT_NE(Values(A), first) << type;
        }
        else {
            EXPECT_EQ(Values(A), first) << type;
        }
    }
}

} // namespace
