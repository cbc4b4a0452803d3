// Double selection sort and tournament sort: exact traces with their marks
// and watched pointers on small inputs; double selection's counts on sorted
// and reversed input, and tournament sort's comparisons over every
// permutation against Knuth's count for tree selection.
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
    // 1 and 4 found in the first scan; the largest moves with the smallest
    // from position 0 to 1 before it goes to the end. The second scan swaps
    // both positions with themselves.
    {"DoubleSelection", &DoubleSelectionSort, {4, 1, 3, 2},
     "W3:0,3:0 r1 r0 c1 W3:1,3:0 r2 r1 c1 r0 c1 r3 r1 c1 r0 c1 s0,1 W3:1,3:1 s3,1 "
     "m0:2,3:2 r2 r1 c2 W3:1,3:2 s1,1 s2,2",
     7, {1, 4, 3, 1, 3, 4, 2, 1, 2, 4, 3, 2, 3, 2}, {0, 2, 2, 0}},
    // leaves at tree nodes 3, 4, 5: 3 meets 1 below the root, then 1 meets 2;
    // after 1 goes out, 3 plays 2 again; then nothing is left to play
    {"Tournament", &TournamentSort, {2, 3, 1}, "r1 r2 c1 r0 c1 r2 m2:2 r1 r0 c1 m0:2,2:2 r1 m- w0 w1 w2", 3,
     {3, 1, 1, 2, 3, 2}, {0, 0, 0}},
};

class SelectionTrace : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(SelectionTrace, FollowsItsStepsExactly)
{
    ExpectTraceCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Selection, SelectionTrace, ::testing::ValuesIn(kTraces), TraceCaseName);

TEST(DoubleSelectionSortCounts, SortedAndReversedInput)
{
    // The scans cover n, n - 2, n - 4, ... items: floor(n^2 / 4) items are
    // scanned after the first of each. On sorted input each of them is
    // compared with the smallest and the largest; on reversed input each is
    // a new smallest, and the swapped ends leave the middle reversed.
    for (size_t n : {1u, 2u, 3u, 10u, 11u, 100u}) {
        const uint64_t scanned = n * n / 4;
        SortArray A;
        A.FillArray(1, n);
        DoubleSelectionSort(A);
        EXPECT_EQ(A.run().comparisons, 2 * scanned) << n;
        A.FillArray(2, n);
        DoubleSelectionSort(A);
        EXPECT_EQ(A.run().comparisons, scanned) << n;
    }
}

TEST(TournamentSortCounts, KnuthsTreeSelectionCountOverEveryPermutation)
{
    // Knuth (5.2.3): with a match against an empty place not counted, tree
    // selection on n items makes at most n*ceil(lg n) - 2^ceil(lg n) + 1
    // comparisons, n - 1 of them to build the tree; some permutation of
    // every size needs them all.
    for (int n = 1; n <= 8; ++n) {
        const int k = CeilLog2(n);
        const uint64_t bound = uint64_t(n) * k - (uint64_t(1) << k) + 1;
        uint64_t most = 0, least = UINT64_MAX;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&TournamentSort, p);
            ASSERT_TRUE(r.sorted) << ::testing::PrintToString(p);
            most = std::max(most, r.comparisons);
            least = std::min(least, r.comparisons);
        });
        EXPECT_EQ(most, bound) << n << " items";
        EXPECT_GE(least, uint64_t(n - 1)) << n << " items";
    }
}

} // namespace
