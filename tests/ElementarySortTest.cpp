// The elementary sorts: their exact sequences of accesses and comparisons on
// a small input, their counts on sorted input, and their marks; the gap
// sequences of Shell sort as Ciura, Knuth and Sedgewick published them, and
// Pratt's bound on the moves of a pass on his gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "SortAlgo.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

// Input 3 1 2 for all: r/w = counted access, s = swap, c = comparisons.
const TraceCase kTraces[] = {
    {"Selection", SelectionSort, {3, 1, 2}, "r1 r0 c1 r2 r1 c1 s0,1 r2 r1 c1 s1,2"},
    {"Insertion", InsertionSort, {3, 1, 2}, "r1 r0 c1 s0,1 r2 r1 c1 s1,2 r0 c1"},
    {"BinaryInsertion", BinaryInsertionSort, {3, 1, 2}, "r1 r0 c1 s0,1 r2 r1 c1 r0 c1 s1,2"},
    {"Bubble", BubbleSort, {3, 1, 2}, "r0 r1 c1 s0,1 r1 r2 c1 s1,2 r0 r1 c1"},
    {"CocktailShaker", CocktailShakerSort, {3, 1, 2}, "r1 r2 c1 r0 r1 c1 s0,1 r1 r2 c1 s1,2"},
    // after swap(1, 0) index 1 is the latest access, so re-reading it is free
    {"Gnome", GnomeSort, {3, 1, 2}, "r1 r0 c1 s1,0 r0 c1 r2 r1 c1 s2,1 r1 r0 c1 r2 r1 c1"},
    // gaps 2, 1, 1
    {"Comb", CombSort, {3, 1, 2}, "r0 r2 c1 s0,2 r1 c1 s0,1 r1 r2 c1 r0 r1 c1 r2 c1"},
    // gap 3 is skipped for 3 items; A[j - h] is read again as the source of set
    {"Shell", ShellSort, {3, 1, 2}, "r1 r0 c1 w1 w0 r2 r1 c1 w2 r0 c1 w1"},
    {"OddEven", OddEvenSort, {3, 1, 2}, "r1 r2 c1 r0 r1 c1 s0,1 r1 r2 c1 s1,2 r0 r1 c1 r2 c1 r0 r1 c1"},
    // Ciura's gaps 4 and 1; a set of an unchanged value shows as r
    {"ShellCiura", ShellSortCiura, {5, 2, 4, 1, 3},
     "r4 r0 c1 w4 w0 r1 r0 c1 w1 w0 r2 r1 c1 r2 r3 r2 c1 w3 r1 c1 w2 r0 c1 w1 w0 r4 r3 c1 r4"},
    // Pratt's gaps 4, 3, 2 and 1: 3 and 1 each move one gap to the front,
    // the 2-pass moves nothing, and the last pass moves 4 one step
    {"ShellPratt", ShellSortPratt, {5, 2, 4, 1, 3},
     "r4 r0 c1 w4 w0 r3 r0 c1 w3 w0 r4 r1 c1 r4 r2 r0 c1 r2 r3 r1 c1 r3 r4 r2 c1 r4 r1 r0 c1 r1 r2 r1 c1 r2 r3 r2 c1 "
     "w3 r1 c1 w2 r4 r3 c1 r4"},
    // Knuth's and Sedgewick's first gaps above 1 are 4 (from 14 items on) and
    // 8: on 5 items both are insertion sort by sets. A set of a value read
    // just before is free; every item moves until it meets a smaller one
    {"ShellKnuth", ShellSortKnuth, {5, 2, 4, 1, 3},
     "r1 r0 c1 w1 w0 r2 r1 c1 w2 r0 c1 w1 r3 r2 c1 w3 r1 c1 w2 r0 c1 w1 w0 r4 r3 c1 w4 r2 c1 w3 r1 c1 w2"},
    {"ShellSedgewick", ShellSortSedgewick, {5, 2, 4, 1, 3},
     "r1 r0 c1 w1 w0 r2 r1 c1 w2 r0 c1 w1 r3 r2 c1 w3 r1 c1 w2 r0 c1 w1 w0 r4 r3 c1 w4 r2 c1 w3 r1 c1 w2"},
    // 4 3 2 1: both passes of the shaker, mov carried from pass to pass
    {"CocktailShaker4", CocktailShakerSort, {4, 3, 2, 1},
     "r2 r3 c1 s2,3 r1 r2 c1 s1,2 r0 r1 c1 s0,1 r1 r2 c1 s1,2 r2 r3 c1 s2,3 r1 r2 c1 s1,2"},
};

class ElementaryTrace : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(ElementaryTrace, FollowsItsStepsExactly)
{
    const TraceCase& c = GetParam();
    SortArray A;
    SetValues(A, c.input);
    TraceRecorder trace(A);
    c.sort(A);
    EXPECT_EQ(trace.str(), c.trace);
    std::vector<int> sorted = c.input;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Values(A), sorted);
}

INSTANTIATE_TEST_SUITE_P(Elementary, ElementaryTrace, ::testing::ValuesIn(kTraces),
                         [](const ::testing::TestParamInfo<TraceCase>& info) {
                             return std::string(info.param.name);
                         });

struct CountCase
{
    const char* name;
    void (*func)(SortArray&);
    uint64_t comparisons;
    uint64_t accesses;
};

// 10 items already ascending. Accesses: two per comparison, except where the
// left operand is the index read last (free) and the swaps' two each.
const CountCase kAscendingCounts[] = {
    {"Selection", SelectionSort, 45, 45 * 2 + 9 * 2}, // and 9 swaps of a position with itself
    {"Insertion", InsertionSort, 9, 9 * 2},           // the key, then its left neighbour
    {"Bubble", BubbleSort, 45, 45 + 9},               // each pass: one more than its comparisons
    {"CocktailShaker", CocktailShakerSort, 18, 18 + 10}, // one pass each way
    {"OddEven", OddEvenSort, 9, 9 * 2},
};

TEST(ElementaryCounts, OnAscendingInput)
{
    for (const CountCase& c : kAscendingCounts) {
        SortArray A;
        A.FillArray(1, 10);
        c.func(A);
        EXPECT_EQ(A.run().comparisons, c.comparisons) << c.name;
        EXPECT_EQ(A.run().accesses, c.accesses) << c.name;
        EXPECT_EQ(A.m_inversion_count, 0) << c.name;
    }
}

TEST(ElementaryCounts, OneItemMakesNoComparisonAndNoAccess)
{
    for (auto func : {SelectionSort, InsertionSort, BinaryInsertionSort, BubbleSort, CocktailShakerSort,
                      GnomeSort, CombSort, ShellSort, ShellSortCiura, ShellSortKnuth, ShellSortSedgewick,
                      OddEvenSort}) {
        SortArray A;
        A.FillArray(0, 1);
        func(A);
        EXPECT_EQ(A.run().comparisons, 0u);
        EXPECT_EQ(A.run().accesses, 0u);
        EXPECT_TRUE(A.m_watched.empty()); // selection sort's watch is gone again
    }
}

TEST(ElementaryCounts, CombSortOnTwoItemsPassesOnceInOrderTwiceOtherwise)
{
    SortArray A;
    SetValues(A, {1, 2});
    CombSort(A);
    EXPECT_EQ(A.run().comparisons, 1u);
    SetValues(A, {2, 1});
    CombSort(A);
    EXPECT_EQ(A.run().comparisons, 2u);
}

TEST(ElementaryCounts, ShellSortUsesTheGapsBelowTheSizeLargestFirst)
{
    // the first step of a gap h reads A[h], then A[0]
    SortArray A;
    A.FillArray(1, 100);
    TraceRecorder trace(A);
    ShellSort(A);
    const std::string t = trace.str();
    size_t at = 0;
    for (const char* start : {"r48 r0 ", "r21 r0 ", "r7 r0 ", "r3 r0 ", "r1 r0 "}) {
        const size_t found = t.find(start, at);
        ASSERT_NE(found, std::string::npos) << start;
        at = found + 1;
    }
    EXPECT_EQ(t.rfind("r48 r0 "), t.find("r48 r0 ")) << "gap 48 ran once";
    EXPECT_EQ(t.find("r112 "), std::string::npos);
    EXPECT_EQ(t.compare(0, 7, "r48 r0 "), 0);
}

TEST(ElementaryCounts, CiuraGapsArePublishedOnesThenTimesTwoAndAQuarter)
{
    EXPECT_EQ(CiuraGaps(1), (std::vector<size_t>{}));
    EXPECT_EQ(CiuraGaps(5), (std::vector<size_t>{4, 1}));
    EXPECT_EQ(CiuraGaps(701), (std::vector<size_t>{301, 132, 57, 23, 10, 4, 1}));
    EXPECT_EQ(CiuraGaps(2048), (std::vector<size_t>{1577, 701, 301, 132, 57, 23, 10, 4, 1}));
    EXPECT_EQ(CiuraGaps(4000).front(), 3548u);
}

TEST(ElementaryCounts, ShellSortsOnSortedInputCompareOncePerItemAndGap)
{
    // On sorted input an h-pass compares each of the n - h items from
    // position h on once with the item h before it.
    for (size_t n : {1u, 2u, 10u, 100u, 1000u, 2048u}) {
        uint64_t expected = 0;
        for (size_t h : CiuraGaps(n)) expected += n - h;
        SortArray A;
        A.FillArray(1, n);
        A.m_inversions_on = false;
        ShellSortCiura(A);
        EXPECT_EQ(A.run().comparisons, expected) << n;
    }
}

TEST(ElementaryCounts, KnuthGapsStopWhereTheGapTwoFurtherReachesTheSize)
{
    // Knuth, The Art of Computer Programming 3, 5.2.1: h_1 = 1,
    // h_{s+1} = 3 h_s + 1, stop with h_t when h_{t+2} >= n.
    EXPECT_EQ(KnuthGaps(1), (std::vector<size_t>{}));
    EXPECT_EQ(KnuthGaps(2), (std::vector<size_t>{1}));
    EXPECT_EQ(KnuthGaps(13), (std::vector<size_t>{1}));
    EXPECT_EQ(KnuthGaps(14), (std::vector<size_t>{4, 1}));
    EXPECT_EQ(KnuthGaps(40), (std::vector<size_t>{4, 1}));
    EXPECT_EQ(KnuthGaps(41), (std::vector<size_t>{13, 4, 1}));
    EXPECT_EQ(KnuthGaps(100), (std::vector<size_t>{13, 4, 1}));
    EXPECT_EQ(KnuthGaps(1000), (std::vector<size_t>{121, 40, 13, 4, 1}));
    EXPECT_EQ(KnuthGaps(2048), (std::vector<size_t>{364, 121, 40, 13, 4, 1}));
    // the same rule from the sequence's closed form h_s = (3^s - 1) / 2
    std::vector<size_t> h = {0};
    for (size_t p = 3; h.size() < 12; p *= 3) h.push_back((p - 1) / 2);
    for (size_t n = 2; n <= 5000; ++n) {
        size_t t = 1;
        while (h[t + 2] < n) ++t;
        const std::vector<size_t> expected(h.rend() - 1 - t, h.rend() - 1);
        ASSERT_EQ(KnuthGaps(n), expected) << n;
    }
}

TEST(ElementaryCounts, SedgewickGapsAreOneThenFourToTheKPlusThreeTimesTwoToTheKMinusOnePlusOne)
{
    // Sedgewick (1986), OEIS A036562: 1, 8, 23, 77, 281, 1073, 4193, 16577, 65921
    EXPECT_EQ(SedgewickGaps(1), (std::vector<size_t>{}));
    EXPECT_EQ(SedgewickGaps(2), (std::vector<size_t>{1}));
    EXPECT_EQ(SedgewickGaps(8), (std::vector<size_t>{1}));
    EXPECT_EQ(SedgewickGaps(9), (std::vector<size_t>{8, 1}));
    EXPECT_EQ(SedgewickGaps(100), (std::vector<size_t>{77, 23, 8, 1}));
    EXPECT_EQ(SedgewickGaps(2048), (std::vector<size_t>{1073, 281, 77, 23, 8, 1}));
    EXPECT_EQ(SedgewickGaps(65922), (std::vector<size_t>{65921, 16577, 4193, 1073, 281, 77, 23, 8, 1}));
}

TEST(ElementaryCounts, KnuthAndSedgewickShellSortsOnSortedInputPassOnceOverEveryGap)
{
    // On sorted input the h-pass reads each item from position h on, the one
    // h before it, compares them once and puts the item back unchanged: the
    // whole trace follows from the gaps, n - h comparisons per gap.
    struct GapCase
    {
        const char* name;
        void (*sort)(SortArray&);
        std::vector<size_t> (*gaps)(size_t);
    };
    for (const GapCase& g : {GapCase{"Knuth", ShellSortKnuth, KnuthGaps},
                             GapCase{"Sedgewick", ShellSortSedgewick, SedgewickGaps}}) {
        for (size_t n : {2u, 5u, 9u, 14u, 41u, 100u, 300u}) {
            std::string expected;
            uint64_t comparisons = 0;
            for (size_t h : g.gaps(n)) {
                comparisons += n - h;
                for (size_t i = h; i < n; ++i)
                    expected += "r" + std::to_string(i) + " r" + std::to_string(i - h) + " c1 r" +
                                std::to_string(i) + " ";
            }
            if (!expected.empty()) expected.pop_back();
            SortArray A;
            A.FillArray(1, n);
            TraceRecorder trace(A);
            g.sort(A);
            EXPECT_EQ(trace.str(), expected) << g.name << ", " << n << " items";
            EXPECT_EQ(A.run().comparisons, comparisons) << g.name << ", " << n << " items";
        }
        for (size_t n : {1000u, 2048u}) {
            uint64_t comparisons = 0;
            for (size_t h : g.gaps(n)) comparisons += n - h;
            SortArray A;
            A.FillArray(1, n);
            A.m_inversions_on = false;
            g.sort(A);
            EXPECT_EQ(A.run().comparisons, comparisons) << g.name << ", " << n << " items";
        }
    }
}

TEST(ElementaryMarks, SelectionSortLeavesOnlyTheSecondToLastMarked)
{
    for (size_t n : {2u, 3u, 17u}) {
        SortArray A;
        A.FillArray(0, n);
        SelectionSort(A);
        std::vector<int> expected(n, 0);
        expected[n - 2] = 2;
        EXPECT_EQ(Marks(A), expected) << n;
        EXPECT_TRUE(A.m_watched.empty());
    }
}

TEST(ElementaryMarks, InsertionSortsMarkTheItemBeingPlaced)
{
    for (auto func : {InsertionSort, BinaryInsertionSort}) {
        SortArray A;
        SetValues(A, {2, 3, 1});
        struct Probe : SortDelay {
            SortArray* a;
            std::vector<std::vector<int>> marks;
            void Pace() override { marks.push_back(Marks(*a)); }
        } probe;
        probe.a = &A;
        A.run().pacer = &probe;
        func(A);
        A.run().pacer = nullptr;
        // the key is read before its mark is set; every later access sees it
        ASSERT_GE(probe.marks.size(), 3u);
        EXPECT_EQ(probe.marks[0], (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(probe.marks[1], (std::vector<int>{0, 2, 0}));
        EXPECT_EQ(probe.marks.back(), (std::vector<int>{0, 0, 2}));
        EXPECT_EQ(Marks(A), (std::vector<int>{0, 0, 0}));
    }
}

TEST(ElementaryStability, BinaryInsertionGoesInFrontOfEqualsInsertionBehind)
{
    TaggedKeys tags;
    SortArray A;
    tags.Fill(A, {5, 5});
    InsertionSort(A);
    EXPECT_TRUE(tags.Stable(A));
    tags.Fill(A, {5, 5});
    BinaryInsertionSort(A);
    EXPECT_FALSE(tags.Stable(A));
    EXPECT_EQ(tags.Keys(A), (std::vector<int>{5, 5}));
}

TEST(ElementaryCounts, PrattGapsAreTheProductsOfPowersOfTwoAndThree)
{
    EXPECT_EQ(PrattGaps(1), (std::vector<size_t>{}));
    EXPECT_EQ(PrattGaps(2), (std::vector<size_t>{1}));
    EXPECT_EQ(PrattGaps(13), (std::vector<size_t>{12, 9, 8, 6, 4, 3, 2, 1}));
}

// Counts, for each item placed by a pass, how many gaps it moved: the sets
// of a pass between two reads of a new position i.
TEST(ElementaryCounts, PrattPassesMoveEveryItemAtMostOneGap)
{
    // Pratt (1971), in Knuth, The Art of Computer Programming 3, 5.2.1:
    // once an array is 2h-sorted and 3h-sorted, h-sorting it moves every
    // item at most h positions. With the gaps taken largest first this holds
    // in every pass, so each item costs at most two comparisons and one shift
    // per pass: between n_h = n - h and 2 n_h comparisons and at most n_h
    // shifts per pass, summed over the gaps.
    auto check = [](const std::vector<int>& keys) {
        const size_t n = keys.size();
        uint64_t items = 0;
        for (size_t h : PrattGaps(n)) items += n - h;
        SortArray A;
        SetValues(A, keys);
        TraceRecorder trace(A);
        ShellSortPratt(A);
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(Values(A), sorted);
        ASSERT_GE(A.run().comparisons, items);
        ASSERT_LE(A.run().comparisons, 2 * items) << ::testing::PrintToString(keys);
        // a shift is a set of a value changed; each item placed writes once
        // more (its final set), shifted or not
        const uint64_t writes = std::count_if(trace.tokens.begin(), trace.tokens.end(),
                                              [](const std::string& t) { return t[0] == 'w'; });
        ASSERT_LE(writes, 2 * items) << ::testing::PrintToString(keys);
    };
    for (int n = 1; n <= 8; ++n) {
        std::vector<int> p(n);
        for (int i = 0; i < n; ++i) p[i] = i + 1;
        do check(p);
        while (std::next_permutation(p.begin(), p.end()));
    }
    std::mt19937 rng(1971);
    for (int n : {50, 500, 2048}) {
        std::vector<int> v(n);
        for (int& x : v) x = int(rng() % 1000);
        check(v);
    }
}

} // namespace
