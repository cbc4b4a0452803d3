// Double selection sort and tournament sort: exact traces with their marks
// and watched pointers on small inputs; double selection's counts on sorted
// and reversed input, and tournament sort's comparisons over every
// permutation against Knuth's count for tree selection; Cartesian tree sort's
// linear count on presorted input and its tree-building count by formula;
// bingo sort's scans and comparisons.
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
    // the tree: 1 at the root (3 and 2 taken off the spine), 2 its left child
    // with 3 to the right of 2; the heap holds one item at a time, marked
    // until it is read; then the items are written back
    {"CartesianTree", &CartesianTreeSort, {2, 3, 1}, "r0 r1 r0 c1 r2 r1 c1 r0 c1 m2:3 r2 m0:3 r0 m1:3 r1 m- w0 w1 w2",
     3, {2, 3, 3, 1, 2, 1}, {0, 0, 0}},
    // the first scan finds 3, and the 3 at the end is skipped; the next scan
    // swaps the other 3 to position 2 and finds 2, which the last scan swaps
    // to position 1
    {"Bingo", &BingoSort, {2, 3, 1, 3},
     "W3:3 r3 r2 c1 r1 c1 r0 c1 r3 c1 W3:2 r2 c1 r1 c1 s1,2 W3:1 r0 c2 r1 c1 r0 c1 s0,1", 10,
     {1, 3, 3, 3, 2, 3, 3, 3, 1, 3, 3, 3, 2, 3, 2, 1, 1, 2, 2, 2}, {0, 0, 0, 0}},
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

TEST(CartesianTreeSortCounts, LinearOnSortedReversedAndEqualInput)
{
    // Levcopoulos and Petersson, "Heapsort - adapted for presorted files"
    // (1989): the tree of sorted or reversed input is a path, the heap never
    // holds more than one item, and the sort makes n - 1 comparisons.
    for (int n : {1, 2, 3, 10, 300, 2048}) {
        std::vector<int> up(n), equal(n, 5);
        std::iota(up.begin(), up.end(), 1);
        std::vector<int> down(up.rbegin(), up.rend());
        for (const auto& input : {up, down, equal}) {
            const RunCounts r = CountRun(&CartesianTreeSort, input);
            EXPECT_TRUE(r.sorted);
            EXPECT_EQ(r.comparisons, uint64_t(n - 1)) << n << " items";
        }
    }
}

// Records the comparisons made before the first mark, which the heap sets on
// the tree's root: the comparisons that built the tree.
class BuildCounter : public SortDelay
{
public:
    explicit BuildCounter(SortArray& A) : m_A(A) { m_A.run().pacer = this; }
    ~BuildCounter() { m_A.run().pacer = nullptr; }
    void Pace() override
    {
        if (build_comparisons != UINT64_MAX) return;
        for (const auto& m : m_A.m_mark_colours)
            if (m != 0) build_comparisons = m_A.run().comparisons;
    }
    uint64_t build_comparisons = UINT64_MAX;

private:
    SortArray& m_A;
};

TEST(CartesianTreeSortCounts, BuildingTheTreeOnTheStackOverEveryInput)
{
    // Building the tree on a stack of its right spine (Gabow, Bentley and
    // Tarjan, 1984) compares each new item with the items it takes off the
    // spine, and once more with the item it stops at, if any: n - s pops,
    // s being the final spine's length (the items with no smaller item after
    // them), plus n - 1 - m stops, m being the items smaller than every item
    // before them, the first excepted. Over every sequence of 6 keys from 1
    // to 3 and every permutation of 7.
    auto check = [](const std::vector<int>& keys) {
        const int n = static_cast<int>(keys.size());
        int spine = 0, new_minima = 0;
        for (int i = 0; i < n; ++i) {
            bool smaller_after = false, smaller_before = true;
            for (int j = i + 1; j < n; ++j) smaller_after |= keys[j] < keys[i];
            for (int j = 0; j < i; ++j) smaller_before &= keys[i] < keys[j];
            spine += !smaller_after;
            new_minima += i > 0 && smaller_before;
        }
        SortArray A;
        SetValues(A, keys);
        BuildCounter counter(A);
        CartesianTreeSort(A);
        ASSERT_EQ(counter.build_comparisons, uint64_t((n - spine) + (n - 1 - new_minima)))
            << ::testing::PrintToString(keys);
    };
    std::vector<int> keys(6);
    for (int code = 0; code < 729; ++code) {
        for (int i = 0, c = code; i < 6; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
    ForEachPermutation(7, check);
}

TEST(BingoSortCounts, AtMostOneScanPerDistinctValue)
{
    // NIST's Dictionary of Algorithms and Data Structures, "bingo sort": a
    // selection sort that moves all items of a value to their place in one
    // scan, so it scans at most once per distinct value. The comparisons
    // follow a plain model of the scans.
    auto check = [](const std::vector<int>& keys) {
        std::vector<int> v = keys;
        const size_t n = v.size();
        uint64_t comparisons = 0, scans = 0;
        size_t last = n - 1;
        auto skip = [&](int value) {
            while (last > 0) {
                ++comparisons;
                if (v[last] != value) break;
                --last;
            }
        };
        int next = v[last];
        ++scans;
        for (size_t i = last; i-- > 0;) {
            ++comparisons;
            if (v[i] > next) next = v[i];
        }
        skip(next);
        while (last > 0) {
            const int value = next;
            next = v[last];
            ++scans;
            for (size_t i = last; i-- > 0;) {
                ++comparisons;
                if (v[i] == value) std::swap(v[i], v[last--]);
                else if (++comparisons, v[i] > next) next = v[i];
            }
            skip(next);
        }
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        const size_t distinct = std::unique(sorted.begin(), sorted.end()) - sorted.begin();
        ASSERT_LE(scans, distinct) << ::testing::PrintToString(keys);

        const RunCounts r = CountRun(&BingoSort, keys);
        ASSERT_TRUE(r.sorted);
        ASSERT_EQ(r.comparisons, n < 2 ? 0 : comparisons) << ::testing::PrintToString(keys);
    };
    for (int n = 1; n <= 7; ++n) ForEachPermutation(n, check);
    std::vector<int> keys(7);
    for (int code = 0; code < 2187; ++code) {
        for (int i = 0, c = code; i < 7; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
}

} // namespace
