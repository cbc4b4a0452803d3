// Circle, pancake and binary quick sort: exact traces with their marks and
// watched pointers on small inputs, and facts about their counts: circle
// sort's passes on sorted and reversed input, pancake sort's 2n - 3 flips,
// and the radix exchange's average number of exchanges; exchange sort's
// fixed comparison count, and Knuth's counts of passes and exchanges for
// bubble sort with a bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "Permutations.h"
#include "SortAlgo.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

const TraceCase kTraces[] = {
    // a pass on 0..2, then on 0..1; the second whole pass swaps nothing
    {"Circle", &CircleSort, {3, 1, 2},
     "m0:2,2:2 W3:0,3:2 r0 r2 c1 s0,2 W3:1,3:1 r1 r2 c1 m0:2,1:2 W3:0,3:1 r0 r1 c1 s0,1 "
     "m0:2,2:2 W3:0,3:2 r2 c1 W3:1,3:1 r1 r2 c1 m0:2,1:2 W3:0,3:1 r0 r1 c1",
     6, {3, 2, 1, 3, 2, 1, 1, 3, 2, 3, 1, 2}, {0, 0, 0}},
    // 3 flips to the front and on to the end; 2 is already last of 2 1
    {"Pancake", &PancakeSort, {2, 3, 1}, "W3:0 r1 r0 c1 W3:1 r2 r1 c1 s0,1 s0,2 m2:2 W3:0 r1 r0 c1",
     3, {3, 2, 1, 3, 2, 1}, {0, 2, 0}},
    // bit 1: 3 and 1 trade places; bit 0 within 1 0 and within 2 3
    {"BinaryQuick", &BinaryQuickSort, {3, 0, 2, 1},
     "m0:2,3:2 W3:0,3:3 r0 r3 s0,3 W3:1,3:2 r1 W3:2,3:2 r2 m0:2,1:2 W3:0,3:1 r0 r1 s0,1 "
     "m2:2,3:2 W3:2,3:3 r2 W3:3,3:3 r3",
     0, {3, 1, 0, 2, 2, 1, 0, 2, 3, 3}, {0, 0, 0, 0}},
    // position 0 takes 2, then 1; position 1 takes 2 from 3
    {"Exchange", &ExchangeSort, {3, 2, 1},
     "m0:2 W3:1 r0 r1 c1 s0,1 W3:2 r2 c1 s0,2 m1:2 r1 r2 c1 s1,2", 3, {3, 2, 2, 1, 3, 2}, {0, 0, 0}},
    // the first pass ends its last exchange at 1 2, so the second compares 0 1 only
    {"OptimizedBubble", &OptimizedBubbleSort, {2, 3, 1, 4}, "r0 r1 c1 r2 c1 s1,2 r2 r3 c1 m2:2 r0 r1 c1 s0,1", 4,
     {2, 3, 3, 1, 3, 4, 2, 1}, {0, 0, 0, 0}},
};

class ExchangeTrace : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(ExchangeTrace, FollowsItsStepsExactly)
{
    ExpectTraceCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeTrace, ::testing::ValuesIn(kTraces), TraceCaseName);

// Runs the sort on the values with a recorder attached: its swaps, and the
// swaps of position 0 (the first of every flip).
struct Swaps
{
    uint64_t all = 0, from_front = 0;
};

Swaps CountSwaps(void (*sort)(SortArray&), const std::vector<int>& values)
{
    SortArray A;
    SetValues(A, values);
    TraceRecorder trace(A);
    sort(A);
    Swaps s;
    for (const std::string& t : trace.tokens) {
        if (t[0] != 's') continue;
        ++s.all;
        s.from_front += t.compare(0, 3, "s0,") == 0;
    }
    return s;
}

std::vector<int> Ascending(int n, int first)
{
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

TEST(CircleSortCounts, SortedAndReversedPowersOfTwo)
{
    // On n = 2^k items a pass compares n/2 mirrored pairs at each of k
    // levels. Sorted input needs one pass; reversed input is reversed by the
    // first level of the first pass and needs a second pass to confirm it.
    for (int k = 1; k <= 10; ++k) {
        const int n = 1 << k;
        const RunCounts up = CountRun(&CircleSort, Ascending(n, 1));
        EXPECT_EQ(up.comparisons, uint64_t(n / 2) * k) << n;
        EXPECT_EQ(CountSwaps(&CircleSort, Ascending(n, 1)).all, 0u) << n;

        std::vector<int> down = Ascending(n, 1);
        std::reverse(down.begin(), down.end());
        EXPECT_EQ(CountRun(&CircleSort, down).comparisons, uint64_t(n) * k) << n;
        EXPECT_EQ(CountSwaps(&CircleSort, down).all, uint64_t(n / 2)) << n;
    }
}

TEST(PancakeSortCounts, AtMostTwoNMinusThreeFlipsAndAlwaysNChooseTwoComparisons)
{
    // The bound Gates and Papadimitriou cite for the simple method, reached
    // by some permutation of every size from 2 on.
    for (int n = 1; n <= 7; ++n) {
        uint64_t most_flips = 0;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&PancakeSort, p);
            ASSERT_TRUE(r.sorted);
            ASSERT_EQ(r.comparisons, uint64_t(n) * (n - 1) / 2) << ::testing::PrintToString(p);
            most_flips = std::max(most_flips, CountSwaps(&PancakeSort, p).from_front);
        });
        EXPECT_EQ(most_flips, n < 2 ? 0u : uint64_t(2 * n - 3)) << n << " items";
    }
}

TEST(BinaryQuickSortCounts, AverageExchangesOverEveryPermutation)
{
    // Partitioning a random permutation of 2^k keys by their top bit exchanges
    // as many items as have that bit set among the first half: n/4 on
    // average, and the parts are random permutations again. So the average
    // over all permutations of 0..n-1 is (n/4) lg n exchanges.
    for (int k = 1; k <= 3; ++k) {
        const int n = 1 << k;
        uint64_t swaps = 0, permutations = 0;
        ForEachPermutation(n, [&](std::vector<int> p) {
            for (int& v : p) --v; // 0..n-1: every bit pattern of k bits
            const RunCounts r = CountRun(&BinaryQuickSort, p);
            ASSERT_TRUE(r.sorted);
            ASSERT_EQ(r.comparisons, 0u);
            swaps += CountSwaps(&BinaryQuickSort, p).all;
            ++permutations;
        });
        EXPECT_EQ(swaps * 4, permutations * n * k) << n << " items";
    }
}

TEST(BinaryQuickSortCounts, NoComparisonOnAnyInput)
{
    for (unsigned type = 0; type < 6; ++type) {
        SortArray A;
        A.FillArray(type, 300);
        BinaryQuickSort(A);
        EXPECT_EQ(A.run().comparisons, 0u) << "type " << type;
        EXPECT_TRUE(std::is_sorted(A.m_array.begin(), A.m_array.end(),
                                   [](const SortItem& a, const SortItem& b) { return a.raw() < b.raw(); }));
    }
}

// Batcher's merge exchange on 2^t items makes (t^2 - t + 4) 2^(t-2) - 1
// comparisons whatever the input (Knuth, The Art of Computer Programming,
// vol. 3, 5.2.2, Algorithm M and its analysis), as many as Batcher's
// odd-even merge network.
TEST(MergeExchangeSortCounts, BatchersCountOnEveryInput)
{
    for (unsigned t = 1; t <= 11; ++t) {
        const size_t n = size_t(1) << t;
        const uint64_t expected = t == 1 ? 1 : (uint64_t(t) * t - t + 4) * (uint64_t(1) << (t - 2)) - 1;
        for (unsigned type : {0u, 1u, 2u, 6u}) {
            SortArray A;
            A.FillArray(type, n, 3 + t);
            A.m_inversions_on = false;
            MergeExchangeSort(A);
            EXPECT_EQ(A.run().comparisons, expected) << n << " items, input type " << type;
        }
    }
    // between powers of two: one count for every input, and no more than
    // Batcher's network with the comparators beyond n dropped
    for (size_t n = 1; n <= 300; ++n) {
        SortArray B;
        B.FillArray(0, n, 5);
        B.m_inversions_on = false;
        BatcherSortNetwork(B);
        uint64_t count = 0;
        for (unsigned type : {0u, 1u, 2u, 7u}) {
            SortArray A;
            A.FillArray(type, n, 5);
            A.m_inversions_on = false;
            MergeExchangeSort(A);
            if (type == 0) count = A.run().comparisons;
            EXPECT_EQ(A.run().comparisons, count) << n << " items, input type " << type;
        }
        EXPECT_LE(count, B.run().comparisons) << n << " items";
    }
}

// The 0-1 principle: a comparator network sorts every input if it sorts every
// sequence of zeros and ones; merge exchange is one whose comparators do not
// depend on the input.
TEST(MergeExchangeSortCounts, SortsEveryZeroOneSequence)
{
    for (size_t n = 1; n <= 12; ++n) {
        for (uint32_t bits = 0; bits < (1u << n); ++bits) {
            std::vector<int> v(n);
            for (size_t i = 0; i < n; ++i) v[i] = (bits >> i) & 1;
            SortArray A;
            SetValues(A, v);
            A.m_inversions_on = false;
            MergeExchangeSort(A);
            const std::vector<int> out = Values(A);
            ASSERT_TRUE(std::is_sorted(out.begin(), out.end())) << n << " items, bits " << bits;
        }
    }
}

// The number of inversions, by definition.
uint64_t Inversions(const std::vector<int>& v)
{
    uint64_t count = 0;
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j) count += v[i] > v[j];
    return count;
}

TEST(ExchangeSortCounts, AlwaysNChooseTwoComparisonsAndTheModelsExchanges)
{
    // Every pair of positions is compared exactly once, whatever the input:
    // n(n-1)/2 comparisons. The exchanges follow a plain model of the rule.
    for (int n = 1; n <= 7; ++n) {
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            std::vector<int> model = p;
            uint64_t model_swaps = 0;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (model[i] > model[j]) {
                        std::swap(model[i], model[j]);
                        ++model_swaps;
                    }
            const RunCounts r = CountRun(&ExchangeSort, p);
            ASSERT_TRUE(r.sorted);
            ASSERT_EQ(r.comparisons, uint64_t(n) * (n - 1) / 2) << ::testing::PrintToString(p);
            ASSERT_EQ(CountSwaps(&ExchangeSort, p).all, model_swaps) << ::testing::PrintToString(p);
        });
    }
}

TEST(OptimizedBubbleSortCounts, KnuthsPassesAndExchangesOverEveryPermutation)
{
    // Knuth, The Art of Computer Programming 3, 5.2.2 (Algorithm B): the
    // exchanges are the inversions, and there are 1 + max(b_j) passes, b_j
    // being the number of greater items left of item j (its inversion-table
    // entry). Knuth's count includes a last pass that compares nothing when
    // the pass before ended with an exchange of the first two items; this
    // sort skips that pass.
    for (int n = 1; n <= 7; ++n) {
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            uint64_t most_greater_left = 0;
            for (int j = 0; j < n; ++j) {
                uint64_t greater = 0;
                for (int i = 0; i < j; ++i) greater += p[i] > p[j];
                most_greater_left = std::max(most_greater_left, greater);
            }

            SortArray A;
            SetValues(A, p);
            TraceRecorder trace(A);
            OptimizedBubbleSort(A);
            uint64_t passes = 0, swaps = 0;
            std::string last_swap;
            for (const std::string& t : trace.tokens) {
                passes += t == "r0"; // every pass starts by reading position 0
                if (t[0] == 's') {
                    ++swaps;
                    last_swap = t;
                }
            }
            if (last_swap == "s0,1") ++passes;
            ASSERT_EQ(Values(A), Ascending(n, 1));
            ASSERT_EQ(swaps, Inversions(p)) << ::testing::PrintToString(p);
            ASSERT_EQ(passes, n < 2 ? 0 : 1 + most_greater_left) << ::testing::PrintToString(p);
        });
    }
}

} // namespace
