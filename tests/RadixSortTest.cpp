// The two radix sorts: their exact access order, bucket marks and digit
// counts, and that they never compare. Cycle sort: the exact order of its
// scans, its in-place exchanges through the two references, its
// final-position marks and its two watched variables. The base-16 radix
// sorts: their traces, and their accesses by formula and by a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RoleTrace.h"
#include "SortAlgo.h"
#include "TraceCase.h"

namespace {

// Runs sort on the case's input in A and checks its role trace and that the
// result is the sorted input.
void ExpectTraceAndSorted(void (*sort)(SortArray&), const TraceCase& c, SortArray& A)
{
    SetValues(A, c.input);
    RoleTrace trace(A);
    sort(A);

    std::vector<int> sorted = c.input;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(trace.str(), c.trace) << c.input.size() << " items";
    EXPECT_EQ(Values(A), sorted);
}

// Worked by hand from the digits. In the traces a set that stores the value
// already in place shows as a read (r), as the recorder cannot tell them apart.
TEST(RadixSortLSD, DistributesByDigitsThroughTheShadowCopy)
{
    // max 6 needs two base-4 digits: 6 = 12, 1 = 01, 4 = 10.
    // Pass 0 (digits 2, 1, 0): buckets start at 0, 1, 2, all marked;
    // 6 goes to 2, 1 stays at 1, 4 goes to 0. Pass 1 on 4, 1, 6 (digits 1, 0,
    // 1): buckets 0 and 1 start at 0 and 1; 4 to 1, 1 to 0, 6 stays at 2.
    SortArray A;
    SetValues(A, {6, 1, 4});
    RoleTrace trace(A);
    RadixSortLSD(A);

    EXPECT_EQ(trace.str(), "r0 r1 r2 m3,3,3 w2 r1 w0 m0,0,0 r0 r1 r2 m3,3,0 w1 w0 r2");
    EXPECT_EQ(Values(A), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(Marks(A), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(A.run().comparisons, 0u);
}

TEST(RadixSortMSD, WalksCyclesInPlaceAndRecursesIntoBuckets)
{
    const TraceCase cases[] = {
        // max 6: pmax 1. Depth 0 (digits 1 0 1 1): bucket 0 is [0, 1), bucket 1
        // [1, 4); position 0 sends 6, 5, 4 to the ends of bucket 1 until 1
        // comes to it, then position 1 finds bucket 1 complete. Depth 1 on
        // 4 5 6 (digits 0 1 2) in [1, 4): nothing moves.
        {"", &RadixSortMSD, {6, 1, 4, 5},
         "m2,0,0,2 r0 r1 r2 r3 m3,0,0,3 r0 s0,3 s0,2 s0,1 r1 "
         "m0,2,0,2 r1 r2 r3 m0,3,3,3 r1 r2 r3"},
        // equal items: n - 1 swaps at every depth, position lo with hi - 1,
        // hi - 2, ..., lo + 1; the repeated reads of lo are not counted
        {"", &RadixSortMSD, {5, 5, 5}, "m2,0,2 r0 r1 r2 m2,0,3 r0 s0,2 s0,1 m2,0,2 r0 r1 r2 m2,0,3 r0 s0,2 s0,1"},
        // one item: marked, its digit counted, nothing to move, no recursion
        {"", &RadixSortMSD, {1}, "m2 r0"},
        {"", &RadixSortMSD, {100}, "m2 r0"},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        ExpectTraceAndSorted(RadixSortMSD, c, A);
        EXPECT_EQ(Marks(A), std::vector<int>(c.input.size(), 0));
        EXPECT_EQ(A.run().comparisons, 0u);
    }
}

// The number of base-4 digits comes from the largest value of the fill: the
// LSD sort makes one pass per digit of max, the MSD sort works through the
// positions pmax = floor(log4(max + 1)) down to 0.
TEST(RadixSort, DigitCountsFollowTheLargestValue)
{
    struct Digits
    {
        int max;
        unsigned passes;
        unsigned pmax;
    };
    const Digits cases[] = {
        {100, 4, 3}, // 1210 in base 4
        {63, 3, 3},  // 333: the top position pmax is 0 for every item
        {64, 4, 3},  // 1000
        {15, 2, 2},  {16, 3, 2}, {3, 1, 1}, {4, 2, 1}, {1, 1, 0},
        {0, 0, 0},   // no digit: the LSD sort makes no pass
        // the largest value an item holds: max + 1 = 2^31 needs 64 bits
        {2147483647, 16, 15}, {2147483646, 16, 15}, {1073741823, 15, 15}, {1073741824, 16, 15},
    };
    for (const Digits& d : cases) {
        SCOPED_TRACE("max " + std::to_string(d.max));

        // every LSD pass reads each item once and sets each item once
        SortArray A;
        SetValues(A, {d.max, 0, d.max / 2});
        RadixSortLSD(A);
        EXPECT_EQ(A.run().accesses, 2u * 3u * d.passes);
        EXPECT_EQ(A.run().comparisons, 0u);
        if (d.passes > 0) {
            EXPECT_EQ(Values(A), (std::vector<int>{0, d.max / 2, d.max}));
        }

        // on equal items the MSD sort makes n - 1 swaps at each of the
        // depths 0 to pmax
        SortArray B;
        SetValues(B, {d.max, d.max, d.max, d.max});
        TraceRecorder trace(B);
        RadixSortMSD(B);
        std::string swaps, expected;
        for (const std::string& t : trace.tokens)
            if (t[0] == 's') swaps += t + " ";
        for (unsigned depth = 0; depth <= d.pmax; ++depth) expected += "s0,3 s0,2 s0,1 ";
        EXPECT_EQ(swaps, expected);
        EXPECT_EQ(A.run().comparisons, 0u);
    }
}

// Worked by hand; the watches show as v<cycleStart>,<pos>. The exchanges
// write through references and pace nothing: a value moved by one shows up
// only in the next scan.
TEST(CycleSort, PlacesEveryItemAtItsCountedPosition)
{
    const TraceCase cases[] = {
        // ascending: every cycle ends at once, with pos = cycleStart
        {"", &CycleSort, {1, 2, 3}, "v0,0 r0 r1 c1 r2 c1 m2,0,0 v1,0 r1 v1,1 r2 c1"},
        // 3 goes to 2 (the test of 3 == A[2] reads the repeated index 2), the
        // displaced 2 to 1, the displaced 1 stays at 0
        {"", &CycleSort, {3, 1, 2},
         "v0,0 r0 r1 c1 v0,1 r2 c2 m0,0,2 v0,0 r1 c1 v0,1 r2 c1 r1 "
         "c2 m0,2,2 v0,0 r2 c1 m2,2,2 v1,0 r1 v1,1 r2 c1"},
        // the first 2 counts one smaller item, finds an equal item at 1 and
        // goes behind it, to 2
        {"", &CycleSort, {2, 2, 1},
         "v0,0 r0 r1 c1 r2 c1 v0,1 r1 c1 v0,2 r2 c1 m0,0,2 v0,0 r1 c1 r2 "
         "c1 m2,0,2 v1,0 r1 v1,1 r2 c1"},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        ExpectTraceAndSorted(CycleSort, c, A);
        EXPECT_TRUE(A.m_watched.empty());
    }
}

TEST(CycleSort, FinalMarksAndWatchColours)
{
    // the watches: cycleStart in COLOUR_CYCLE_START, pos in COLOUR_POINTER
    struct WatchSpy : SortDelay
    {
        SortArray* A;
        std::vector<int> colours;
        void Pace() override
        {
            if (colours.empty())
                for (const WatchEntry& w : A->m_watched) colours.push_back(w.colour);
        }
    };
    SortArray A;
    SetValues(A, {3, 1, 2});
    WatchSpy spy;
    spy.A = &A;
    A.run().pacer = &spy;
    CycleSort(A);
    A.run().pacer = nullptr;
    EXPECT_EQ(spy.colours, (std::vector<int>{COLOUR_CYCLE_START, COLOUR_POINTER}));
    // a cycle that closes marks its start as well: every position ends marked
    EXPECT_EQ(Marks(A), (std::vector<int>{2, 2, 2}));
}

TEST(CycleSort, AscendingInputMovesNothing)
{
    const size_t n = 50;
    std::vector<int> v;
    for (size_t i = 0; i < n; ++i) v.push_back(static_cast<int>(i + 1));
    SortArray A;
    SetValues(A, v);
    TraceRecorder trace(A);
    CycleSort(A);

    EXPECT_EQ(Values(A), v);
    for (const std::string& t : trace.tokens) EXPECT_NE(t[0], 'w') << t;
    // one scan per cycleStart, each taking the item in hand first
    EXPECT_EQ(A.run().comparisons, n * (n - 1) / 2);
    EXPECT_EQ(A.run().accesses, (n - 1) + n * (n - 1) / 2);
    std::vector<int> marks(n, 2);
    marks.back() = 0; // the last position is never a cycle start
    EXPECT_EQ(Marks(A), marks);
}

TEST(CycleSort, SingleItemOnlyWatches)
{
    SortArray A;
    SetValues(A, {7});
    TraceRecorder trace(A);
    CycleSort(A);
    EXPECT_EQ(trace.str(), "");
    EXPECT_EQ(A.run().accesses, 0u);
    EXPECT_EQ(Marks(A), (std::vector<int>{0}));
    EXPECT_TRUE(A.m_watched.empty());
}

TEST(RadixSort16, DistributesByHexDigitsThroughTheShadowCopy)
{
    const TraceCase lsd[] = {
        // digit 0 (1, 2, 1): buckets at 0 and 2, marked; 0x21 stays, 0x12
        // to 2, 0x11 to 1. Digit 1 (2, 1, 1): 0x21 to 2, 0x11 to 0, 0x12 to 1
        {"", &RadixSortLSD16, {0x21, 0x12, 0x11}, "r0 r1 r2 m3,0,3 r0 w2 w1 m0,0,0 r0 r1 r2 m3,0,3 w2 w0 w1"},
    };
    for (const TraceCase& c : lsd) {
        SortArray A;
        ExpectTraceAndSorted(&RadixSortLSD16, c, A);
        EXPECT_EQ(A.run().comparisons, 0u);
    }
    const TraceCase msd[] = {
        // the scan for the largest key, then digit 1 (2, 1, 1, 0): buckets
        // at 0, 1 and 3; 0x21 to 3, 0x12 and 0x11 stay, 0x3 to 0. Then the
        // bucket [1, 3) by digit 0: 0x12 and 0x11 trade places
        {"", &RadixSortMSD16, {0x21, 0x12, 0x11, 0x3}, "r0 r1 r2 r3 r0 r1 r2 r3 m3,3,0,3 w3 r1 r2 w0 m0,0,0,0 r1 r2 m0,3,3,0 w2 w1"},
    };
    for (const TraceCase& c : msd) {
        SortArray A;
        ExpectTraceAndSorted(&RadixSortMSD16, c, A);
        EXPECT_EQ(A.run().comparisons, 0u);
    }
}

// The number of base-16 digits of the largest key, at least one.
uint64_t HexDigitsOfMax(const std::vector<int>& v)
{
    uint32_t max = 0;
    for (int x : v) max = std::max(max, static_cast<uint32_t>(x));
    uint64_t d = 1;
    while (d < 8 && (max >> (4 * d)) != 0) ++d;
    return d;
}

std::vector<std::vector<int>> RadixInputs()
{
    std::mt19937 rng(16);
    std::vector<std::vector<int>> inputs = {{0}, {5, 5}, {0xF, 0x10}, {2147483647, 0, 0x7FFF0000, 16}};
    for (int n : {2, 17, 300, 2048}) {
        for (int bits : {4, 11, 31}) {
            std::uniform_int_distribution<int> pick(0, int((int64_t(1) << bits) - 1));
            std::vector<int> v(n);
            for (int& x : v) x = pick(rng);
            inputs.push_back(v);
        }
    }
    return inputs;
}

// The array's counting rule on plain positions: a read of the position
// accessed last is free, every write counts.
struct AccessModel
{
    uint64_t accesses = 0;
    int64_t last = -1;
    void Read(size_t i)
    {
        if (static_cast<int64_t>(i) != last) ++accesses;
        last = static_cast<int64_t>(i);
    }
    void Write(size_t i)
    {
        ++accesses;
        last = static_cast<int64_t>(i);
    }
};

// One distribution of v[lo, hi) by a base-16 digit: every item read in
// order, then written to its place in the stable order of the digit. Gives
// the buckets' sizes.
std::vector<size_t> ModelDistribute(std::vector<uint32_t>& v, size_t lo, size_t hi, int digit, AccessModel& m)
{
    std::vector<size_t> count(16, 0);
    for (size_t i = lo; i < hi; ++i) {
        m.Read(i);
        ++count[(v[i] >> (4 * digit)) & 15];
    }
    std::vector<size_t> next(16, lo);
    for (int r = 1; r < 16; ++r) next[r] = next[r - 1] + count[r - 1];
    const std::vector<uint32_t> copy(v.begin() + lo, v.begin() + hi);
    for (uint32_t x : copy) {
        const size_t to = next[(x >> (4 * digit)) & 15]++;
        v[to] = x;
        m.Write(to);
    }
    m.last = -1; // clearing the bucket marks forgets the latest access
    return count;
}

TEST(RadixSortLSD16, OneReadAndOneWriteOfEveryItemPerDigit)
{
    // Knuth, The Art of Computer Programming 3, 5.2.5: LSD radix sort by
    // counting moves every record once per digit of the keys. Here each pass
    // reads the array into the copy and writes it back, one pass for each
    // base-16 digit of the largest key: 2n accesses a pass.
    for (const std::vector<int>& v : RadixInputs()) {
        SortArray A;
        SetValues(A, v);
        A.m_inversions_on = false;
        RadixSortLSD16(A);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(Values(A), sorted);
        const uint64_t n = v.size();
        EXPECT_EQ(A.run().accesses, n < 2 ? 0 : 2 * n * HexDigitsOfMax(v)) << ::testing::PrintToString(v);
    }
}

// MSD radix sort on a range, as a recursion on plain values: the range
// distributed by its digit, then each bucket of two items or more by the
// next digit.
void ModelMSD16(std::vector<uint32_t>& v, size_t lo, size_t hi, int digit, AccessModel& m)
{
    const std::vector<size_t> count = ModelDistribute(v, lo, hi, digit, m);
    if (digit == 0) return;
    for (int r = 0; r < 16; ++r) {
        if (count[r] > 1) ModelMSD16(v, lo, lo + count[r], digit - 1, m);
        lo += count[r];
    }
}

TEST(RadixSortMSD16, AccessesFollowTheRecursionOverBuckets)
{
    for (const std::vector<int>& v : RadixInputs()) {
        std::vector<uint32_t> keys(v.begin(), v.end());
        AccessModel model;
        if (v.size() > 1) {
            for (size_t i = 0; i < v.size(); ++i) model.Read(i); // the scan for the largest key
            ModelMSD16(keys, 0, keys.size(), static_cast<int>(HexDigitsOfMax(v)) - 1, model);
        }
        SortArray A;
        SetValues(A, v);
        A.m_inversions_on = false;
        RadixSortMSD16(A);
        ASSERT_EQ(Values(A), std::vector<int>(keys.begin(), keys.end()));
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(Values(A), sorted);
        EXPECT_EQ(A.run().accesses, model.accesses) << ::testing::PrintToString(v);
    }
}

} // namespace
