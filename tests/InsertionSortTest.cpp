// Library, patience and tree sort: exact traces with their marks and watched
// pointers on small inputs, and facts about each: library sort's binary
// searches against binary insertion's worst case, patience sort's piles
// against the longest non-decreasing subsequence, and tree sort's average
// comparisons against the random search tree's path length.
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
    // the prefix is written back after 1 and 2 insertions (unchanged: r) and
    // at the end; 3 is searched against 2, then 1 against 3 and 2
    {"Library", &LibrarySort, {2, 3, 1}, "r0 r0 r1 c1 r0 m0:2 r1 m- r2 c2 w0 m0:2 w1 m1:2 w2", 3,
     {3, 2, 1, 3, 1, 2}, {0, 0, 0}},
    // piles 2 1 and 3; the heap merge compares the tops 3 with 1, then 3 with 2
    {"Patience", &PatienceSort, {2, 3, 1}, "r0 r1 c1 r2 c4 w0 m0:2 w1 m1:2 w2", 5,
     {3, 2, 1, 3, 1, 2, 3, 1, 3, 2}, {0, 0, 0}},
    // 3 hangs right of 2, 1 left of it; the walk reads 1, 2, 3
    {"Tree", &TreeSort, {2, 3, 1},
     "W3:0 r1 m1:2 r0 c1 m- r2 m2:2 r0 c1 m- W3:2 r2 W3:0 r0 W3:1 r1 W- w0 m0:2 w1 m1:2 w2", 2,
     {3, 2, 1, 2}, {0, 0, 0}},
};

class InsertionTrace : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(InsertionTrace, FollowsItsStepsExactly)
{
    ExpectTraceCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Insertion, InsertionTrace, ::testing::ValuesIn(kTraces), TraceCaseName);

TEST(LibrarySortCounts, AtMostOneComparisonPerItemAboveBinaryInsertion)
{
    // Binary insertion into a gapless list needs at most
    // n*ceil(lg n) - 2^ceil(lg n) + 1 comparisons; with a gap beside every
    // item the search range is at most about twice as long, which costs at
    // most one more comparison per inserted item.
    for (int n = 1; n <= 8; ++n) {
        const int k = CeilLog2(n);
        const uint64_t binary_insertion = uint64_t(n) * k - (uint64_t(1) << k) + 1;
        uint64_t most = 0;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&LibrarySort, p);
            ASSERT_TRUE(r.sorted) << ::testing::PrintToString(p);
            most = std::max(most, r.comparisons);
        });
        EXPECT_LE(most, binary_insertion + (n - 1)) << n << " items";
        EXPECT_GE(most, binary_insertion) << n << " items"; // no comparison sort does better
    }
}

// The length of the longest non-decreasing subsequence, by the quadratic
// dynamic programme.
size_t LongestNonDecreasing(const std::vector<int>& v)
{
    std::vector<size_t> ending(v.size(), 1);
    size_t best = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (v[j] <= v[i]) ending[i] = std::max(ending[i], ending[j] + 1);
        best = std::max(best, ending[i]);
    }
    return best;
}

TEST(PatienceSortCounts, AsManyPilesAsTheLongestNonDecreasingSubsequence)
{
    // Every sequence of 6 keys from 1 to 3 (ties included), and every
    // permutation of 7 keys.
    auto check = [](const std::vector<int>& keys) {
        SortArray A;
        SetValues(A, keys);
        const auto piles = PatienceDeal(A);
        ASSERT_EQ(piles.size(), LongestNonDecreasing(keys)) << ::testing::PrintToString(keys);
        for (const auto& pile : piles)
            ASSERT_TRUE(std::is_sorted(pile.rbegin(), pile.rend(), [](const SortItem& a, const SortItem& b) {
                return a.raw() <= b.raw();
            })) << "each pile falls strictly from the bottom up";
    };
    std::vector<int> keys(6);
    for (int code = 0; code < 729; ++code) {
        for (int i = 0, c = code; i < 6; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
    ForEachPermutation(7, check);
}

TEST(TreeSortCounts, AverageOverEveryPermutationIsTheRandomTreesPathLength)
{
    // Inserting a random permutation into a binary search tree costs on
    // average 2(n + 1)H(n) - 4n comparisons (the internal path length of a
    // random search tree; the same as quick sort's average). Summed over
    // all n! permutations it is an integer; n!H(n) is the Stirling number
    // [n+1, 2].
    const uint64_t stirling[] = {0, 1, 3, 11, 50, 274, 1764, 13068}; // [n+1, 2], n = 0..7
    uint64_t factorial = 1;
    for (int n = 1; n <= 7; ++n) {
        factorial *= n;
        uint64_t total = 0;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&TreeSort, p);
            ASSERT_TRUE(r.sorted) << ::testing::PrintToString(p);
            total += r.comparisons;
        });
        EXPECT_EQ(total, 2 * (n + 1) * stirling[n] - 4 * n * factorial) << n << " items";
    }
}

TEST(TreeSortCounts, SortedInputBuildsAPath)
{
    for (size_t n : {1u, 2u, 10u, 300u}) {
        SortArray A;
        A.FillArray(1, n);
        TreeSort(A);
        EXPECT_EQ(A.run().comparisons, n * (n - 1) / 2) << n;
    }
}

} // namespace
