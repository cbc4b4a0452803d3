// Intro sort and merge insertion: pinned traces with their roles, intro
// sort's depth limit and heap sort fallback on Musser's median-of-3 killer,
// and merge insertion's comparison counts against Ford and Johnson's bound.
// Pattern-defeating quicksort written out against Boost's own pdqsort, and
// vergesort's counts on runs; flux sort against quad sort on small ranges, on
// equal keys by formula and against a model; crum sort the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Permutations.h"
#include "RoleTrace.h"
#include "SortAlgo.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

void ExpectTrace(void (*func)(SortArray&), const TraceCase& c)
{
    SortArray A;
    SetValues(A, c.input);
    std::vector<int> sorted = c.input;
    std::sort(sorted.begin(), sorted.end());
    RoleTraceRecorder trace(A, true);
    func(A);
    const std::string input = ::testing::PrintToString(c.input);
    EXPECT_EQ(trace.str(), c.trace) << input;
    EXPECT_EQ(A.run().comparisons, c.comparisons) << input;
    EXPECT_EQ(Values(A), sorted) << input;
}

TEST(HybridSort, SortsEveryInputTypeUpTo300Items)
{
    wxArrayString types;
    SortArray::ListInputTypes(types);
    for (void (*sort)(SortArray&) : {&IntroSort, &MergeInsertionSort}) {
        for (unsigned type = 0; type < types.size(); ++type) {
            for (size_t n = 1; n <= 300; ++n) {
                SortArray A;
                A.FillArray(type, n);
                std::vector<int> expected = Values(A);
                std::sort(expected.begin(), expected.end());
                A.m_inversions_on = false;
                sort(A);
                ASSERT_EQ(Values(A), expected) << "input type " << type << ", " << n << " items";
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Intro sort

TEST(IntroSort, DepthLimitIsTwiceTheFloorOfLog2)
{
    const size_t sizes[][2] = {{1, 0}, {2, 2}, {3, 2}, {16, 8}, {17, 8}, {1023, 18}, {1024, 20}, {2048, 22}};
    for (const auto& s : sizes) EXPECT_EQ(introsort::DepthLimit(s[0]), s[1]) << s[0] << " items";
}

TEST(IntroSort, Traces)
{
    const TraceCase cases[] = {
        {"", &IntroSort, {7}, "", 0},
        // 16 items or fewer: the insertion pass alone; the watched hole
        // follows the key as greater items shift up
        {"", &IntroSort, {3, 1, 2}, "W2:0 r1 W2:1 r0 c1 w1 W2:0 w0 r2 W2:2 r1 c1 w2 W2:1 r0 c1 w1", 3},
        // 17 items: the median of 1, 9 and 17 is 9 (position 8, watched as
        // the pivot); i stops at 16, j at 2, which are exchanged; both scans
        // then stop at the pivot itself and the cut is 8; both sides are
        // short, and the insertion pass finds everything in order
        {"", &IntroSort, {1, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 17},
         "r0 r8 r16 c2 r8 W2:8,3:0,3:17 r0 c1 W2:8,3:1,3:17 r1 c1 W2:8,3:1,3:16 r16 c1 "
         "W2:8,3:1,3:15 r15 c1 s1,15 W2:8,3:2,3:15 r2 c1 W2:8,3:3,3:15 r3 c1 W2:8,3:4,3:15 r4 c1 "
         "W2:8,3:5,3:15 r5 c1 W2:8,3:6,3:15 r6 c1 W2:8,3:7,3:15 r7 c1 W2:8,3:8,3:15 r8 c1 "
         "W2:8,3:8,3:14 r14 c1 W2:8,3:8,3:13 r13 c1 W2:8,3:8,3:12 r12 c1 W2:8,3:8,3:11 r11 c1 "
         "W2:8,3:8,3:10 r10 c1 W2:8,3:8,3:9 r9 c1 W2:8,3:8,3:8 r8 c1 "
         "W2:0 r1 W2:1 r0 c1 r2 W2:2 r1 c1 r3 W2:3 r2 c1 r4 W2:4 r3 c1 r5 W2:5 r4 c1 r6 W2:6 r5 c1 "
         "r7 W2:7 r6 c1 r8 W2:8 r7 c1 r9 W2:9 r8 c1 r10 W2:10 r9 c1 r11 W2:11 r10 c1 "
         "r12 W2:12 r11 c1 r13 W2:13 r12 c1 r14 W2:14 r13 c1 r15 W2:15 r14 c1 r16 W2:16 r15 c1",
         36},
    };
    for (const TraceCase& c : cases) ExpectTrace(&IntroSort, c);
}

// Musser's median-of-3 killer for n = 2k items, k even:
// 1, k+1, 3, k+3, ..., k-1, 2k-1, then 2, 4, ..., 2k.
std::vector<int> MedianOfThreeKiller(int n)
{
    const int k = n / 2;
    std::vector<int> v;
    for (int i = 1; i <= k; ++i) v.push_back(i % 2 == 1 ? i : k + i - 1);
    for (int i = 1; i <= k; ++i) v.push_back(2 * i);
    return v;
}

// Notes every position accessed while it is marked with a heap level: heap
// sort swaps every item of its heap out of the root while the item's place
// still carries its level.
class HeapWatch : public SortDelay
{
public:
    explicit HeapWatch(SortArray& A) : m_A(A) { m_A.run().pacer = this; }
    ~HeapWatch() { m_A.run().pacer = nullptr; }
    void Pace() override
    {
        for (const uint32_t i : {m_A.m_latest.index.load(), m_A.m_partner.index.load()}) {
            if (i == AccessRecord::NONE) continue;
            const int c = m_A.m_mark_colours[i].load();
            if (c >= COLOUR_HEAP_LEVEL_BASE && c <= COLOUR_HEAP_LEVEL_LAST) heap_sorted.insert(i);
        }
    }
    std::set<size_t> heap_sorted;

private:
    SortArray& m_A;
};

TEST(IntroSort, MedianOfThreeKillerFallsBackToHeapSort)
{
    for (int n : {64, 256, 1024}) {
        SortArray A;
        SetValues(A, MedianOfThreeKiller(n));
        A.m_inversions_on = false;
        HeapWatch heap(A);
        IntroSort(A);
        const std::vector<int> result = Values(A);
        EXPECT_TRUE(std::is_sorted(result.begin(), result.end())) << n;
        const size_t m = heap.heap_sorted.size();
        EXPECT_GT(m, size_t(n) / 2) << n << " items: the killer leaves most items to heap sort";
        const double bound = 2 * n * std::log2(n) + 2 * m * std::log2(m);
        EXPECT_LE(A.run().comparisons, bound) << n << " items, " << m << " heap sorted";

        // shuffled, the same items never reach the depth limit
        SortArray B;
        B.FillArray(0, n);
        B.m_inversions_on = false;
        HeapWatch none(B);
        IntroSort(B);
        EXPECT_TRUE(none.heap_sorted.empty()) << n;
    }
}

// ---------------------------------------------------------------------------
// Merge insertion

// Ford and Johnson's worst case, F(n) = sum over k = 1..n of ceil(log2(3k/4))
// (Knuth, TAOCP 5.3.1; OEIS A001768).
uint64_t FordJohnsonBound(uint64_t n)
{
    uint64_t total = 0;
    for (uint64_t k = 1; k <= n; ++k) {
        uint64_t c = 0; // the least c with 2^c >= 3k/4
        while ((uint64_t(4) << c) < 3 * k) ++c;
        total += c;
    }
    return total;
}

uint64_t Comparisons(const std::vector<int>& input)
{
    SortArray A;
    SetValues(A, input);
    A.m_inversions_on = false;
    MergeInsertionSort(A);
    std::vector<int> sorted = input;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Values(A), sorted);
    return A.run().comparisons;
}

TEST(MergeInsertionSort, WorstCaseOverAllPermutationsIsA001768)
{
    const uint64_t a001768[] = {0, 1, 3, 5, 7, 10, 13, 16};
    for (int n = 1; n <= 8; ++n) {
        ASSERT_EQ(FordJohnsonBound(n), a001768[n - 1]);
        std::vector<int> v(n);
        std::iota(v.begin(), v.end(), 1);
        uint64_t most = 0;
        do {
            most = std::max(most, Comparisons(v));
        } while (std::next_permutation(v.begin(), v.end()));
        EXPECT_EQ(most, a001768[n - 1]) << n << " items";
    }
}

TEST(MergeInsertionSort, NoInputExceedsTheBound)
{
    std::mt19937 rng(20261210);
    for (int n = 9; n <= 300; ++n) {
        for (int distinct : {n, 3}) {
            std::uniform_int_distribution<int> value(1, distinct);
            for (int sample = 0; sample < 4; ++sample) {
                std::vector<int> v(n);
                for (int& x : v) x = value(rng);
                ASSERT_LE(Comparisons(v), FordJohnsonBound(n)) << n << " items";
            }
        }
    }
    for (unsigned type = 0; type < 6; ++type) {
        SortArray A;
        A.FillArray(type, 2048);
        EXPECT_LE(Comparisons(Values(A)), FordJohnsonBound(2048)) << "input type " << type;
    }
}

TEST(MergeInsertionSort, Traces)
{
    const TraceCase cases[] = {
        {"", &MergeInsertionSort, {7}, "", 0},
        // (0, 1) pairs 3 over 1; the chain is 1, 3 and the odd item 2 is
        // inserted into all of it: against 3, then 1; the permutation's one
        // cycle then moves 1 and 2 down and 3 to the end, each marked sorted
        {"", &MergeInsertionSort, {3, 1, 2}, "r0 r1 c1 r2 m2:2 r0 c1 r1 c1 m- r0 r1 w0 m0:2 r2 w1 m0:2,1:2 w2", 3},
        // pairs 4 over 3 and 2 over 1; 4 over 2 in the recursion gives the
        // chain 1, 2, 4; 3 goes into the part before its partner 4: one
        // comparison with 2; two cycles of two
        {"", &MergeInsertionSort, {4, 3, 2, 1},
         "r0 r1 c1 r2 r3 c1 r0 r2 c1 r1 m1:2 r2 c1 m- r0 r3 w0 m0:2 w3 m0:2,3:2 r1 r2 w1 m0:2,1:2,3:2 w2",
         4},
    };
    for (const TraceCase& c : cases) ExpectTrace(&MergeInsertionSort, c);
}

// ---------------------------------------------------------------------------

// The values a run compares, left operand first, its comparison count and
// the arrangement it leaves (items tagged with their input positions, so
// that equal keys are told apart).
struct Compared
{
    std::vector<int> sounds;
    uint64_t comparisons;
    std::vector<int> arrangement;
};

Compared RunTagged(void (*sort)(SortArray&), const std::vector<int>& keys)
{
    TaggedKeys tags(12);
    SortArray A;
    tags.Fill(A, keys);
    A.m_inversions_on = false;
    SoundCapture sound(A);
    sort(A);
    return {sound.Values(), A.run().comparisons, Values(A)};
}

std::vector<std::vector<int>> PdqInputs()
{
    std::vector<std::vector<int>> inputs;
    wxArrayString types;
    SortArray::ListInputTypes(types);
    for (unsigned type = 0; type < types.size(); ++type) {
        for (size_t n : {1u, 2u, 3u, 23u, 24u, 25u, 60u, 128u, 129u, 300u, 1000u, 2048u}) {
            SortArray A;
            A.FillArray(type, n, static_cast<uint32_t>(n + 13 * type));
            inputs.push_back(Values(A));
        }
    }
    // patterns that unbalance partitions: the pattern-breaking swaps and the
    // heap sort fallback
    for (int n : {256, 1024}) {
        inputs.push_back(MedianOfThreeKiller(n));
        std::vector<int> pipe(n), saw(n);
        for (int i = 0; i < n; ++i) {
            pipe[i] = std::min(i, n - 1 - i);
            saw[i] = i % 32;
        }
        inputs.push_back(pipe);
        inputs.push_back(saw);
    }
    return inputs;
}

TEST(PdqSort, MakesBoostsComparisonsInBoostsOrder)
{
    // The library is the reference: Boost.Sort's pdqsort, run through the
    // array iterator, on the same keys. Every comparison, with its operands
    // in order, and the final order of equal keys are the same.
    for (const std::vector<int>& keys : PdqInputs()) {
        const Compared mine = RunTagged(&PdqSort, keys);
        const Compared boost = RunTagged(&BoostPdqSort, keys);
        ASSERT_EQ(mine.comparisons, boost.comparisons) << keys.size() << " items";
        ASSERT_EQ(mine.sounds, boost.sounds) << keys.size() << " items";
        ASSERT_EQ(mine.arrangement, boost.arrangement) << keys.size() << " items";
    }
}

TEST(PdqSort, InsertionSortsFewItems)
{
    // 3 items: insertion sort. 1 moves in front of 3; 2 is compared with 3
    // and 1 on its way to the middle.
    ExpectTrace(&PdqSort, {"", &PdqSort, {3, 1, 2}, "r1 r0 c1 w1 w0 r2 r1 c1 w2 r0 c1 w1", 3});
}

TEST(Vergesort, RunsCostOneScan)
{
    // Morwenn's vergesort description: a sorted or reversed input is one
    // run; the scan compares each pair of neighbours once, n - 1 in all,
    // and a reversed run costs n/2 swaps more.
    for (int n : {128, 300, 2048}) {
        std::vector<int> up(n);
        std::iota(up.begin(), up.end(), 1);
        SortArray A;
        SetValues(A, up);
        TraceRecorder trace(A);
        Vergesort(A);
        EXPECT_EQ(A.run().comparisons, uint64_t(n - 1));
        EXPECT_EQ(trace.str().find('w'), std::string::npos);
        EXPECT_EQ(trace.str().find('s'), std::string::npos);

        std::vector<int> down(up.rbegin(), up.rend());
        SetValues(A, down);
        TraceRecorder trace2(A);
        Vergesort(A);
        EXPECT_EQ(A.run().comparisons, uint64_t(n - 1));
        EXPECT_EQ(std::count_if(trace2.tokens.begin(), trace2.tokens.end(),
                                [](const std::string& t) { return t[0] == 's'; }),
                  n / 2);
        EXPECT_EQ(Values(A), up);
    }
}

// The comparisons of merging two sorted runs that take the right item on a
// tie: one per item output until a run is used up.
uint64_t MergeComparisons(const std::vector<int>& left, const std::vector<int>& right)
{
    size_t i = 0, j = 0;
    uint64_t c = 0;
    while (i < left.size() && j < right.size()) {
        ++c;
        if (left[i] < right[j]) ++i;
        else ++j;
    }
    return c;
}

TEST(Vergesort, SortsTheStretchesBetweenLongRunsAndMerges)
{
    std::mt19937 rng(2026);
    for (int n : {128, 500, 2048}) {
        // a long ascending run, then a shuffled stretch too short to hold one
        const int run = n * 3 / 4;
        std::vector<int> v(n);
        std::iota(v.begin(), v.end(), 1);
        std::shuffle(v.begin(), v.end(), rng);
        std::sort(v.begin(), v.begin() + run);
        const std::vector<int> stretch(v.begin() + run, v.end());

        const RunCounts stretch_alone = CountRun(&PdqSort, stretch);
        std::vector<int> sorted_stretch = stretch;
        std::sort(sorted_stretch.begin(), sorted_stretch.end());
        const uint64_t expected = uint64_t(n - 1) + stretch_alone.comparisons +
                                  MergeComparisons(std::vector<int>(v.begin(), v.begin() + run), sorted_stretch);
        const RunCounts r = CountRun(&Vergesort, v);
        EXPECT_TRUE(r.sorted);
        EXPECT_EQ(r.comparisons, expected) << n;

        // no run long enough: the scan, then pdqsort on everything
        std::shuffle(v.begin(), v.end(), rng);
        EXPECT_EQ(CountRun(&Vergesort, v).comparisons, uint64_t(n - 1) + CountRun(&PdqSort, v).comparisons) << n;
    }
    // below 128 items it is pdqsort
    std::vector<int> small(127);
    std::iota(small.begin(), small.end(), 1);
    std::shuffle(small.begin(), small.end(), rng);
    EXPECT_EQ(RunTagged(&Vergesort, small).sounds, RunTagged(&PdqSort, small).sounds);
}

TEST(FluxSort, SmallRangesAreQuadSorted)
{
    // up to 32 items flux sort is quad sort, access for access
    std::mt19937 rng(32);
    for (int n : {1, 2, 5, 17, 32}) {
        std::vector<int> v(n);
        for (int& x : v) x = int(rng() % 10);
        SortArray A, B;
        SetValues(A, v);
        SetValues(B, v);
        TraceRecorder flux(A), quad(B);
        FluxSort(A);
        QuadSort(B);
        EXPECT_EQ(flux.str(), quad.str()) << n;
        EXPECT_EQ(Values(A), Values(B));
    }
}

TEST(FluxSort, EqualKeysCostThePivotAndTwoScans)
{
    // The pivot of equal items is the largest, so the first scan keeps every
    // item in front and the second splits off all of them as equal: n + n
    // comparisons after the pivot's median of 3 (3 comparisons of equal
    // items) or pseudomedian of 9 above 128 items (4 medians, 12).
    for (int n : {33, 100, 128, 129, 2048}) {
        const RunCounts r = CountRun(&FluxSort, std::vector<int>(n, 7));
        EXPECT_TRUE(r.sorted);
        EXPECT_EQ(r.comparisons, uint64_t(2 * n + (n > 128 ? 12 : 3))) << n;
    }
}

// Flux sort on plain integers, counting comparisons; small ranges are
// counted by running quad sort on their values.
struct FluxModel
{
    uint64_t comparisons = 0;

    int Median(int a, int b, int c)
    {
        ++comparisons;
        if (a < b) {
            ++comparisons;
            if (b < c) return b;
            ++comparisons;
            return (a < c) ? c : a;
        }
        ++comparisons;
        if (a < c) return a;
        ++comparisons;
        return (b < c) ? c : b;
    }
    void Sort(std::vector<int>& v, size_t lo, size_t hi)
    {
        for (;;) {
            const size_t n = hi - lo;
            if (n <= 32) {
                if (n < 2) return;
                const std::vector<int> part(v.begin() + lo, v.begin() + hi);
                comparisons += CountRun(&QuadSort, part).comparisons;
                std::stable_sort(v.begin() + lo, v.begin() + hi);
                return;
            }
            int pivot;
            if (n > 128) {
                const size_t s = n / 8;
                const int m1 = Median(v[lo], v[lo + s], v[lo + 2 * s]);
                const int m2 = Median(v[lo + 3 * s], v[lo + 4 * s], v[lo + 5 * s]);
                const int m3 = Median(v[lo + 6 * s], v[lo + 7 * s], v[hi - 1]);
                pivot = Median(m1, m2, m3);
            }
            else {
                pivot = Median(v[lo], v[lo + n / 2], v[hi - 1]);
            }
            comparisons += n;
            auto mid = std::stable_partition(v.begin() + lo, v.begin() + hi, [&](int x) { return x <= pivot; });
            if (mid == v.begin() + hi) {
                comparisons += n;
                mid = std::stable_partition(v.begin() + lo, v.begin() + hi, [&](int x) { return x < pivot; });
                hi = static_cast<size_t>(mid - v.begin());
                continue;
            }
            Sort(v, lo, static_cast<size_t>(mid - v.begin()));
            lo = static_cast<size_t>(mid - v.begin());
        }
    }
};

TEST(FluxSort, FollowsTheModel)
{
    std::mt19937 rng(33);
    for (int n : {33, 64, 129, 500, 2048}) {
        for (int distinct : {2, 20, 100000}) {
            std::vector<int> v(n);
            for (int& x : v) x = int(rng() % distinct);
            FluxModel model;
            std::vector<int> w = v;
            model.Sort(w, 0, w.size());
            const RunCounts r = CountRun(&FluxSort, v);
            EXPECT_TRUE(r.sorted);
            EXPECT_EQ(r.comparisons, model.comparisons) << n << " items, " << distinct << " keys";
        }
    }
}

TEST(CrumSort, SmallRangesAreQuadSortedAndEqualKeysCostTwoScans)
{
    std::mt19937 rng(31);
    for (int n : {1, 2, 5, 17, 32}) {
        std::vector<int> v(n);
        for (int& x : v) x = int(rng() % 10);
        SortArray A, B;
        SetValues(A, v);
        SetValues(B, v);
        TraceRecorder crum(A), quad(B);
        CrumSort(A);
        QuadSort(B);
        EXPECT_EQ(crum.str(), quad.str()) << n;
    }
    // as flux sort: the pivot, then one partition that keeps everything in
    // front and one that puts everything at the back
    for (int n : {33, 100, 129, 2048}) {
        const RunCounts r = CountRun(&CrumSort, std::vector<int>(n, 7));
        EXPECT_TRUE(r.sorted);
        EXPECT_EQ(r.comparisons, uint64_t(2 * n + (n > 128 ? 12 : 3))) << n;
    }
}

// Crum sort on plain integers: the fulcrum partition as a second, direct
// implementation (a buffer of the 16 items at each end, the next item from
// the end with the smaller gap, each item to the front gap or the back gap).
struct CrumModel : FluxModel
{
    template <typename GoesLeft>
    size_t Fulcrum(std::vector<int>& v, size_t lo, size_t hi, GoesLeft goes_left)
    {
        std::vector<int> lifted(v.begin() + lo, v.begin() + lo + 16);
        lifted.insert(lifted.end(), v.begin() + hi - 16, v.begin() + hi);
        size_t front = lo, back = hi - 1, left = lo + 16, right = hi - 16;
        auto place = [&](int x) {
            ++comparisons;
            if (goes_left(x)) v[front++] = x;
            else v[back--] = x;
        };
        while (left < right) {
            if (left - front <= back + 1 - right) place(v[left++]);
            else place(v[--right]);
        }
        for (int x : lifted) place(x);
        return front;
    }
    void Sort(std::vector<int>& v, size_t lo, size_t hi)
    {
        for (;;) {
            const size_t n = hi - lo;
            if (n <= 32) {
                if (n < 2) return;
                const std::vector<int> part(v.begin() + lo, v.begin() + hi);
                comparisons += CountRun(&QuadSort, part).comparisons;
                std::sort(v.begin() + lo, v.begin() + hi);
                return;
            }
            int pivot;
            if (n > 128) {
                const size_t s = n / 8;
                const int m1 = Median(v[lo], v[lo + s], v[lo + 2 * s]);
                const int m2 = Median(v[lo + 3 * s], v[lo + 4 * s], v[lo + 5 * s]);
                const int m3 = Median(v[lo + 6 * s], v[lo + 7 * s], v[hi - 1]);
                pivot = Median(m1, m2, m3);
            }
            else {
                pivot = Median(v[lo], v[lo + n / 2], v[hi - 1]);
            }
            const size_t mid = Fulcrum(v, lo, hi, [&](int x) { return x <= pivot; });
            if (mid == hi) {
                hi = Fulcrum(v, lo, hi, [&](int x) { return x < pivot; });
                continue;
            }
            Sort(v, lo, mid);
            lo = mid;
        }
    }
};

TEST(CrumSort, FollowsTheModel)
{
    std::mt19937 rng(34);
    for (int n : {33, 64, 129, 500, 2048}) {
        for (int distinct : {2, 20, 100000}) {
            std::vector<int> v(n);
            for (int& x : v) x = int(rng() % distinct);
            CrumModel model;
            std::vector<int> w = v;
            model.Sort(w, 0, w.size());
            const RunCounts r = CountRun(&CrumSort, v);
            EXPECT_TRUE(r.sorted);
            EXPECT_EQ(r.comparisons, model.comparisons) << n << " items, " << distinct << " keys";
        }
    }
}

} // namespace
