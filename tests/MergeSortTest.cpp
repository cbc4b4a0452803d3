// The merge sorts: exact traces with their range marks, the order of the
// merges, and the merge's order of equal items; the in-place merge sort
// against a model on plain integers, and the run-merging sorts (natural merge
// sort, strand sort, powersort) against their counts by formula; drop-merge
// sort's keeping phase against a model of its rules; quad sort's counts on
// sorted and reversed input and against a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Permutations.h"
#include "RoleTrace.h"
#include "SortAlgo.h"
#include "SortSweep.h"
#include "Trace.h"

namespace {

struct MergeCase
{
    const char* sort;
    void (*func)(SortArray&);
    std::vector<int> input;
    std::string trace;
    // sounded values, two per comparison, left operand first
    std::vector<int> sounds;
};

// The case's trace and sounds, a sorted result, and no mark left behind.
void ExpectTrace(const MergeCase& c)
{
    SortArray A;
    SetValues(A, c.input);
    std::vector<int> sorted = c.input;
    std::sort(sorted.begin(), sorted.end());
    RoleTraceRecorder trace(A);
    SoundCapture sound(A);
    c.func(A);
    EXPECT_EQ(trace.str(), c.trace) << c.sort << " on " << ::testing::PrintToString(c.input);
    EXPECT_EQ(sound.Values(), c.sounds) << c.sort << " on " << ::testing::PrintToString(c.input);
    EXPECT_EQ(Values(A), sorted) << c.sort;
    EXPECT_EQ(Marks(A), std::vector<int>(c.input.size(), 0)) << c.sort;
}

TEST(MergeSortTrace, AccessesComparisonsAndMarks)
{
    const MergeCase cases[] = {
        // two items: three reads, one comparison, two writes
        {"MergeSort", &MergeSort, {2, 1}, "m0:2,1:2 r0 r1 c1 r0 m0:2 w0 w1", {2, 1}},
        {"MergeSortIterative", &MergeSortIterative, {2, 1}, "m0:2,1:2 r0 r1 c1 r0 m0:2 w0 w1", {2, 1}},
        {"MergeSort", &MergeSort, {1, 2}, "m0:2,1:2 r0 r1 c1 m0:2 r0 r1", {1, 2}},
        {"MergeSortIterative", &MergeSortIterative, {1, 2}, "m0:2,1:2 r0 r1 c1 m0:2 r0 r1", {1, 2}},
        // (1, 2, 3) then (0, 1, 3); the first ends on a right run of one item
        {"MergeSort", &MergeSort, {3, 1, 2},
         "m1:2,2:2 r1 r2 c1 m1:2 r1 r2 m0:2,1:3,2:2 r0 r1 c1 r0 r2 c1 r0 m0:2,2:2 w0 w1 w2",
         {1, 2, 3, 1, 3, 2}},
        // (0, 1, 2) then (0, 2, 3)
        {"MergeSortIterative", &MergeSortIterative, {3, 1, 2},
         "m0:2,1:2 r0 r1 c1 r0 m0:2 w0 w1 m0:2,2:2 r0 r2 c1 r1 r2 c1 r1 m0:2 r0 w1 w2",
         {3, 1, 1, 2, 3, 2}},
        {"MergeSort", &MergeSort, {4}, "", {}},
        {"MergeSortIterative", &MergeSortIterative, {4}, "", {}},
    };
    for (const MergeCase& c : cases) ExpectTrace(c);
}

// Writes down each Merge(lo, mid, hi) from the marks it shows while it reads:
// its ends carry 2 and the start of the right run 3, unless that is the last
// item, whose 2 wins. While writing back, mid is unmarked, which for a right
// run of one item leaves only lo marked.
class MergeCallRecorder : public SortDelay
{
public:
    explicit MergeCallRecorder(SortArray& A) : m_array(A) { m_array.run().pacer = this; }
    ~MergeCallRecorder() { m_array.run().pacer = nullptr; }

    void Pace() override
    {
        const std::vector<int> marks = Marks(m_array);
        int first = -1, last = -1, right = -1;
        for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
            if (marks[i] == 2) {
                if (first < 0) first = i;
                last = i;
            }
            if (marks[i] == 3) right = i;
        }
        ASSERT_GE(first, 0) << "an access outside a merge";
        if (first == last && right < 0) return; // writing back after a one-item right run
        // the first access of a merge sees all three marks; later ones of the
        // same merge see the same ends
        if (!calls.empty() && std::get<0>(calls.back()) == first && std::get<2>(calls.back()) == last + 1)
            return;
        calls.emplace_back(first, right >= 0 ? right : last, last + 1);
    }

    std::vector<std::tuple<int, int, int>> calls;

private:
    SortArray& m_array;
};

TEST(MergeSortOrder, MergesOnFiveItems)
{
    typedef std::tuple<int, int, int> Call;
    struct Case { const char* sort; void (*func)(SortArray&); std::vector<Call> calls; };
    const Case cases[] = {
        {"MergeSortIterative", &MergeSortIterative, {Call(0, 1, 2), Call(2, 3, 4), Call(0, 2, 4), Call(0, 4, 5)}},
        {"MergeSort", &MergeSort, {Call(0, 1, 2), Call(3, 4, 5), Call(2, 3, 5), Call(0, 2, 5)}},
    };
    for (const Case& c : cases) {
        SortArray A;
        SetValues(A, {5, 4, 3, 2, 1});
        MergeCallRecorder recorder(A);
        c.func(A);
        EXPECT_EQ(recorder.calls, c.calls) << c.sort;
        EXPECT_EQ(Values(A), (std::vector<int>{1, 2, 3, 4, 5})) << c.sort;
    }
}

TEST(MergeSortOrder, EqualItemsFromAdjacentRunsSwapPlaces)
{
    TaggedKeys tags;
    for (void (*func)(SortArray&) : {&MergeSort, &MergeSortIterative}) {
        SortArray A;
        tags.Fill(A, {1, 1});
        func(A);
        EXPECT_EQ(Values(A), (std::vector<int>{(1 << 12) | 1, (1 << 12) | 0}));

        // every merge takes the right one first: four equal items end reversed
        tags.Fill(A, {7, 7, 7, 7});
        func(A);
        EXPECT_EQ(Values(A), (std::vector<int>{(7 << 12) | 3, (7 << 12) | 2, (7 << 12) | 1, (7 << 12) | 0}));
    }
}

// Merge on its own: runs of different lengths anywhere in the array, and
// nothing outside lo to hi - 1 touched.
TEST(MergeStep, MergesTwoRunsInPlace)
{
    SortArray A;
    SetValues(A, {9, 2, 5, 8, 1, 3, 4, 9, 0});
    TraceRecorder trace(A);
    Merge(A, 1, 4, 7);
    EXPECT_EQ(Values(A), (std::vector<int>{9, 1, 2, 3, 4, 5, 8, 9, 0}));
    EXPECT_EQ(A.run().comparisons, 4u); // 2-1, 2-3, 5-3, 5-4; the left run's rest is copied
    for (const std::string& t : trace.tokens) {
        if (t[0] == 'c') continue;
        const int i = std::stoi(t.substr(1));
        EXPECT_TRUE(i >= 1 && i < 7) << t;
    }
    EXPECT_EQ(Marks(A), std::vector<int>(9, 0));
}

// ---------------------------------------------------------------------------
// In-place merge sort, natural merge sort, strand sort, powersort.

std::vector<int> Iota(int from, int to)
{
    std::vector<int> v(static_cast<size_t>(to - from + 1));
    std::iota(v.begin(), v.end(), from);
    return v;
}

std::vector<int> Reversed(int n)
{
    std::vector<int> v = Iota(1, n);
    std::reverse(v.begin(), v.end());
    return v;
}

TEST(RunMergeSorts, SortEveryInputTypeUpTo300Items)
{
    ExpectSortsEveryInputType("InPlaceMergeSort", &InPlaceMergeSort, 300);
    ExpectSortsEveryInputType("NaturalMergeSort", &NaturalMergeSort, 300);
    ExpectSortsEveryInputType("StrandSort", &StrandSort, 300);
    ExpectSortsEveryInputType("Powersort", &Powersort, 300);
}

TEST(RunMergeSorts, TracesWithTheirMarks)
{
    const MergeCase cases[] = {
        // (1, 2, 3): two items, no swap. (0, 1, 3): the right run is the
        // longer; its middle item 2 (index 2, read last) goes before 3, found
        // by one probe; the rotation of [3][1] is one reversal of two items;
        // then (1, 2, 3) again, now with a swap
        {"InPlaceMergeSort", &InPlaceMergeSort, {3, 1, 2},
         "m1:2,2:2 r1 r2 c1 m0:2,1:3,2:2 r0 c1 s0,1 r1 r2 c1 s1,2", {2, 1, 2, 3, 2, 3}},
        // (0, 1, 2) and (2, 3, 4) need no swap; (0, 2, 4): 4 stays where it
        // is (cut1 = 2, nothing to rotate), then (0, 2, 3) cuts the longer
        // left run at 3, rotates [3][1] and finishes with (0, 1, 2)
        {"InPlaceMergeSort", &InPlaceMergeSort, {2, 3, 1, 4},
         "m0:2,1:2 r0 r1 c1 m2:2,3:2 r2 r3 c1 m0:2,2:3,3:2 r1 c1 r2 c1 s1,2 r0 r1 c1 s0,1",
         {3, 2, 4, 1, 4, 3, 1, 3, 1, 2}},
        // runs [2 3] [1], found by two comparisons; one merge through the
        // left run's buffer: 1 first, then the buffer's rest
        {"NaturalMergeSort", &NaturalMergeSort, {2, 3, 1},
         "r0 r1 c1 r2 c1 m0:2,2:2 r0 r1 r2 c1 w0 w1 w2", {3, 2, 1, 3, 1, 2}},
        // three runs of one: the run starts 1 and 2 are marked as found; the
        // first pass merges (0, 1, 2), the odd run waits; then (0, 2, 3)
        {"NaturalMergeSort", &NaturalMergeSort, {3, 2, 1},
         "r0 r1 c1 m1:3 r2 c1 m0:2,1:2,2:3 r0 r1 c1 w0 w1 m0:2,2:2 r0 r1 r2 c1 w0 w1 w2",
         {2, 3, 1, 2, 2, 3, 1, 2}},
        // strand [2 3], rest [1]: written back (2 is rewritten in place, so
        // it shows as r0); the second strand is [1] alone, read at the index
        // just written and rewritten in place, then merged in
        {"StrandSort", &StrandSort, {2, 1, 3},
         "m0:3 r0 r1 c1 r2 c1 m- r0 w1 w2 r2 m0:2,2:2 r0 r1 r2 c1 w0 w1 w2", {1, 2, 3, 2, 1, 2}},
        // two runs: one boundary of power 1, merged at the end
        {"Powersort", &Powersort, {2, 3, 1},
         "r0 r1 c1 r2 c1 m0:2,2:2 r0 r1 r2 c1 w0 w1 w2", {3, 2, 1, 3, 1, 2}},
        // 1 and 4 kept; 2 is below 4 but not below 1, so it replaces 4,
        // which is dropped; 3 is kept; the dropped 4 goes behind the kept
        // items and one merge finishes
        // the block 4 1 3 2: both pairs swapped, 4 > 2 and 1 < 2, so the
        // pairs are parity merged: 1 from the front, 4 from the back, then 2
        // and 3. The left-over 0 is merged from the front: it goes first
        {"QuadSort", &QuadSort, {4, 1, 3, 2, 0},
         "r0 r1 c1 s0,1 r2 r3 c1 s2,3 r1 r2 c1 r0 r3 c1 r0 r1 r2 r3 c1 r0 c1 w3 c1 w1 c1 w2 r3 r4 c1 "
         "m0:2,4:2 r0 r1 r2 r3 r4 c1 w0 w1 w2 w3 w4",
         {4, 1, 3, 2, 4, 2, 1, 3, 1, 2, 4, 3, 4, 2, 1, 3, 4, 0, 1, 0}},
        {"DropMergeSort", &DropMergeSort, {1, 4, 2, 3},
         "r0 r1 r0 c1 r2 r1 c1 r0 c1 r1 w1 r3 r1 c1 w2 w3 m0:2,3:2 r0 r3 c1 r1 r3 c1 r2 r3 c1 m0:2 r0 r1 r2 r3",
         {1, 4, 4, 2, 1, 2, 2, 3, 1, 4, 2, 4, 3, 4}},
    };
    for (const MergeCase& c : cases) ExpectTrace(c);
}

// The same merge sort on plain integers, its merge written with the standard
// library's binary searches and rotation; rotating blocks of a and b items by
// three reversals takes a/2 + b/2 + (a+b)/2 swaps (rounded down each).
class RotationMergeModel
{
public:
    explicit RotationMergeModel(std::vector<int> v) : m_v(std::move(v)) { Sort(0, m_v.size()); }
    uint64_t comparisons = 0, swaps = 0;

private:
    void Sort(size_t lo, size_t hi)
    {
        if (hi - lo < 2) return;
        const size_t mid = (lo + hi) / 2;
        Sort(lo, mid);
        Sort(mid, hi);
        Merge(lo, mid, hi);
    }
    void Merge(size_t lo, size_t mid, size_t hi)
    {
        const auto less = [this](int a, int b) { ++comparisons; return a < b; };
        if (lo == mid || mid == hi) return;
        if (hi - lo == 2) {
            if (less(m_v[mid], m_v[lo])) {
                std::swap(m_v[lo], m_v[mid]);
                ++swaps;
            }
            return;
        }
        const auto at = [this](size_t i) { return m_v.begin() + static_cast<std::ptrdiff_t>(i); };
        size_t cut1, cut2;
        if (mid - lo > hi - mid) {
            cut1 = lo + (mid - lo) / 2;
            cut2 = static_cast<size_t>(std::lower_bound(at(mid), at(hi), m_v[cut1], less) - at(0));
        }
        else {
            cut2 = mid + (hi - mid) / 2;
            cut1 = static_cast<size_t>(std::upper_bound(at(lo), at(mid), m_v[cut2], less) - at(0));
        }
        if (cut1 != mid && mid != cut2) {
            swaps += (mid - cut1) / 2 + (cut2 - mid) / 2 + (cut2 - cut1) / 2;
            std::rotate(at(cut1), at(mid), at(cut2));
        }
        const size_t newMid = cut1 + (cut2 - mid);
        Merge(lo, cut1, newMid);
        Merge(newMid, cut2, hi);
    }
    std::vector<int> m_v;
};

TEST(InPlaceMergeSort, CountsMatchTheModelOnEveryPermutation)
{
    for (int n = 1; n <= 7; ++n) {
        std::vector<int> v = Iota(1, n);
        do {
            const RotationMergeModel model(v);
            SortArray A;
            SetValues(A, v);
            TraceRecorder trace(A);
            InPlaceMergeSort(A);
            uint64_t swaps = 0;
            for (const std::string& t : trace.tokens) swaps += t[0] == 's';
            ASSERT_EQ(A.run().comparisons, model.comparisons) << ::testing::PrintToString(v);
            ASSERT_EQ(swaps, model.swaps) << ::testing::PrintToString(v);
            ASSERT_EQ(Values(A), Iota(1, n));
        } while (std::next_permutation(v.begin(), v.end()));
    }
}

// The run-merging sorts find the runs with n - 1 comparisons and n reads.
// Merging two runs of L items whose right run sorts wholly before the left
// costs L comparisons and 4L accesses (the left run copied, the right read,
// both written). On descending input of n = 2^k items both sorts merge the
// balanced tree over the n runs of one item. Powersort finds each run only
// after the merges that the previous boundary asks for, so the scan reads the
// run's first item again after the merges at every even boundary but the last
// (whose run of one item is not scanned): n/2 - 2 more reads.
TEST(RunMergeSorts, CountsOnRunsOfKnownLengths)
{
    for (void (*sort)(SortArray&) : {&NaturalMergeSort, &Powersort}) {
        const bool lazy_scan = sort == &Powersort;
        for (int n = 2; n <= 100; ++n) {
            SortArray A;
            SetValues(A, Iota(1, n));
            sort(A);
            ASSERT_EQ(A.run().comparisons, static_cast<uint64_t>(n - 1)) << n << " ascending";
            ASSERT_EQ(A.run().accesses, static_cast<uint64_t>(n)) << n << " ascending";
        }
        for (int k = 1; k <= 11; ++k) {
            const int n = 1 << k;
            SortArray A;
            SetValues(A, Reversed(n));
            A.m_inversions_on = false; // their live recount dominates at 2048 items
            sort(A);
            EXPECT_EQ(A.run().comparisons, static_cast<uint64_t>(n - 1 + n / 2 * k)) << n << " descending";
            const int rereads = lazy_scan ? std::max(0, n / 2 - 2) : 0;
            EXPECT_EQ(A.run().accesses, static_cast<uint64_t>(n + 2 * n * k + rereads)) << n << " descending";
            EXPECT_EQ(Values(A), Iota(1, n));
        }
        // two interleaved runs, 1 3 5 ... and 2 4 6 ...: one merge that
        // compares before every output item but the last
        for (int m = 2; m <= 50; ++m) {
            std::vector<int> v;
            for (int i = 0; i < m; ++i) v.push_back(2 * i + 1);
            for (int i = 0; i < m; ++i) v.push_back(2 * i + 2);
            SortArray A;
            SetValues(A, v);
            sort(A);
            EXPECT_EQ(A.run().comparisons, static_cast<uint64_t>(2 * (2 * m - 1))) << m;
            EXPECT_EQ(Values(A), Iota(1, 2 * m));
        }
    }
}

// Reversed input: every strand is the largest item left, found by comparing
// it with all the others, and its merge into the front takes one comparison.
// Round r (r = 0 to n - 1) reads and writes the n - r items left; from the
// second round on, the merge copies the r items of the front, reads the new
// one and writes r + 1. In all 2n^2 + 2n - 2 accesses (from 3 items on; with
// 2, one read falls on the index written last).
TEST(StrandSort, ReversedInputByFormula)
{
    for (uint64_t n = 3; n <= 60; ++n) {
        SortArray A;
        SetValues(A, Reversed(static_cast<int>(n)));
        StrandSort(A);
        EXPECT_EQ(A.run().comparisons, n * (n - 1) / 2 + n - 1) << n;
        EXPECT_EQ(A.run().accesses, 2 * n * n + 2 * n - 2) << n;
        EXPECT_EQ(Values(A), Iota(1, static_cast<int>(n)));
    }
}

// n = 2^k runs of one item: the midpoints of runs b - 1 and b are (2b - 1)/2n
// and (2b + 1)/2n, which first differ in binary digit k - v, 2^v being the
// largest power of two dividing b: the boundaries of the balanced tree.
TEST(Powersort, NodePowersOfUnitRunsFollowTheBalancedTree)
{
    for (unsigned k = 1; k <= 11; ++k) {
        const size_t n = size_t(1) << k;
        for (size_t b = 1; b < n; ++b) {
            unsigned v = 0;
            while ((b >> v) % 2 == 0) ++v;
            EXPECT_EQ(PowersortNodePower(b - 1, b, b + 1, n), k - v) << n << " items, boundary " << b;
        }
    }
}

// Worked by hand on 10 items in runs [0, 5) [5, 6) [6, 7) [7, 10). Midpoints
// as fractions of n: 0.25, 0.55, 0.65, 0.85, in binary 0.01, 0.10001...,
// 0.10100..., 0.11011...: the boundaries have the powers 1, 3 and 2. The
// stack takes (run 1, power 1) and (run 2, power 3); the boundary of power 2
// merges runs 2 and 3 first; at the end [5, 7) merges with [7, 10), then
// [0, 5) with the rest.
TEST(Powersort, MergesInTheOrderOfNodePowers)
{
    EXPECT_EQ(PowersortNodePower(0, 5, 6, 10), 1u);
    EXPECT_EQ(PowersortNodePower(5, 6, 7, 10), 3u);
    EXPECT_EQ(PowersortNodePower(6, 7, 10, 10), 2u);

    // each merge shows its ends with colour 2 (run starts carry 3)
    struct MergeEnds : SortDelay
    {
        explicit MergeEnds(SortArray& A) : array(A) { array.run().pacer = this; }
        ~MergeEnds() { array.run().pacer = nullptr; }
        void Pace() override
        {
            const std::vector<int> marks = Marks(array);
            int first = -1, last = -1;
            for (int i = 0; i < static_cast<int>(marks.size()); ++i)
                if (marks[i] == COLOUR_RANGE_END) (first < 0 ? first : last) = i;
            if (first < 0) return; // finding runs
            const std::pair<int, int> merge(first, last + 1);
            if (merges.empty() || merges.back() != merge) merges.push_back(merge);
        }
        SortArray& array;
        std::vector<std::pair<int, int>> merges;
    };
    SortArray A;
    SetValues(A, {2, 4, 6, 8, 10, 5, 3, 1, 7, 9});
    MergeEnds ends(A);
    Powersort(A);
    EXPECT_EQ(ends.merges, (std::vector<std::pair<int, int>>{{5, 7}, {5, 10}, {0, 10}}));
    EXPECT_EQ(Values(A), Iota(1, 10));
}

// Drop-merge sort's keeping phase on plain integers, as Ernerfeldt's
// description states it: keep an item not below the last kept one; else, if
// nothing was dropped just before and it is not below the kept one before
// the last, it replaces the last kept one, which is dropped; else drop it,
// unless 8 items were dropped in a row: then take those drops back, drop the
// last kept item instead and go on from the first of them.
std::vector<int> ModelDropMergeKeep(const std::vector<int>& input, std::vector<int>& dropped)
{
    std::vector<int> kept;
    dropped.clear();
    size_t in_row = 0;
    for (size_t read = 0; read < input.size();) {
        const int x = input[read];
        if (kept.empty() || kept.back() <= x) {
            kept.push_back(x);
            in_row = 0;
            ++read;
        }
        else if (in_row == 0 && kept.size() >= 2 && kept[kept.size() - 2] <= x) {
            dropped.push_back(kept.back());
            kept.back() = x;
            ++read;
        }
        else if (in_row < 8) {
            dropped.push_back(x);
            ++in_row;
            ++read;
        }
        else {
            dropped.resize(dropped.size() - in_row);
            read -= in_row;
            in_row = 0;
            dropped.push_back(kept.back());
            kept.pop_back();
        }
    }
    return kept;
}

TEST(DropMergeSort, KeepsWhatTheModelKeeps)
{
    auto check = [](const std::vector<int>& input) {
        std::vector<int> model_dropped;
        const std::vector<int> model_kept = ModelDropMergeKeep(input, model_dropped);
        SortArray A;
        SetValues(A, input);
        std::vector<SortItem> dropped;
        const size_t kept = DropMergeKeep(A, dropped);
        const std::vector<int> values = Values(A);
        ASSERT_EQ(std::vector<int>(values.begin(), values.begin() + kept), model_kept)
            << ::testing::PrintToString(input);
        std::vector<int> dropped_values;
        for (const SortItem& x : dropped) dropped_values.push_back(x.raw());
        ASSERT_EQ(dropped_values, model_dropped) << ::testing::PrintToString(input);
    };
    ForEachPermutation(8, check);
    // a large item first, and long descents, force the backtracking after 8
    // drops in a row
    std::vector<int> outlier_first = {100};
    for (int i = 1; i <= 20; ++i) outlier_first.push_back(i);
    check(outlier_first);
    for (int n : {20, 40, 100}) {
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i) v[i] = (i * 37) % 11 + (i % 3 == 0 ? 50 - i : i);
        check(v);
        std::reverse(v.begin(), v.end());
        check(v);
    }
}

TEST(DropMergeSort, AnOutlierCostsOneDrop)
{
    // Ernerfeldt's motivating case: sorted input with one item out of place
    // drops that item alone, and the sort costs O(n + K log K) for K dropped
    // items. Sorted input: n - 1 comparisons and no write at all.
    for (int n : {5, 30, 300}) {
        std::vector<int> sorted(n);
        std::iota(sorted.begin(), sorted.end(), 1);
        {
            SortArray A;
            SetValues(A, sorted);
            TraceRecorder trace(A);
            DropMergeSort(A);
            EXPECT_EQ(A.run().comparisons, uint64_t(n - 1));
            for (const std::string& t : trace.tokens) ASSERT_NE(t[0], 'w') << t;
        }
        if (n < 30) continue; // an item moved to the front drops 8 others before the rule finds it
        for (int from : {0, n / 2, n - 1}) {
            for (int to : {0, n / 3, n - 1}) {
                if (from == to) continue;
                std::vector<int> v = sorted;
                const int x = v[from];
                v.erase(v.begin() + from);
                v.insert(v.begin() + to, x);
                SortArray A;
                SetValues(A, v);
                std::vector<SortItem> dropped;
                DropMergeKeep(A, dropped);
                EXPECT_EQ(dropped.size(), 1u) << ::testing::PrintToString(v);
                const RunCounts r = CountRun(&DropMergeSort, v);
                EXPECT_TRUE(r.sorted);
            }
        }
    }
}

// Quad sort on plain integers, counting comparisons: the same blocks of
// four, insertion sort of the rest, and bottom-up merges that are skipped
// when in order; an equal-length merge takes one comparison per item, from
// the front or the back, a shorter last run one per item output until a run
// is used up.
uint64_t ModelQuadSortComparisons(std::vector<int> v)
{
    const size_t n = v.size();
    uint64_t c = 0;
    auto less_eq = [&](int a, int b) { return ++c, a <= b; };
    auto merge = [&](size_t lo, size_t mid, size_t hi) {
        std::vector<int> out;
        if (hi - mid == mid - lo) {
            c += hi - lo; // a parity merge: one comparison per item
            std::merge(v.begin() + lo, v.begin() + mid, v.begin() + mid, v.begin() + hi, std::back_inserter(out));
        }
        else {
            size_t i = lo, j = mid;
            while (i < mid && j < hi) out.push_back(less_eq(v[i], v[j]) ? v[i++] : v[j++]);
            while (i < mid) out.push_back(v[i++]);
            while (j < hi) out.push_back(v[j++]);
        }
        std::copy(out.begin(), out.end(), v.begin() + lo);
    };
    if (n < 2) return 0;
    const size_t blocks_end = n - n % 4;
    for (size_t lo = 0; lo < blocks_end; lo += 4) {
        if (!less_eq(v[lo], v[lo + 1])) std::swap(v[lo], v[lo + 1]);
        if (!less_eq(v[lo + 2], v[lo + 3])) std::swap(v[lo + 2], v[lo + 3]);
        if (less_eq(v[lo + 1], v[lo + 2])) continue;
        if (!less_eq(v[lo], v[lo + 3])) {
            std::rotate(v.begin() + lo, v.begin() + lo + 2, v.begin() + lo + 4);
            continue;
        }
        merge(lo, lo + 2, lo + 4);
    }
    for (size_t i = blocks_end + 1; i < n; ++i)
        for (size_t j = i; j > blocks_end && !less_eq(v[j - 1], v[j]); --j) std::swap(v[j - 1], v[j]);
    for (size_t width = 4; width < n; width *= 2)
        for (size_t lo = 0; lo + width < n; lo += 2 * width)
            if (!less_eq(v[lo + width - 1], v[lo + width])) merge(lo, lo + width, std::min(lo + 2 * width, n));
    return c;
}

TEST(QuadSort, ComparisonsOnSortedReversedAndEveryInput)
{
    // Sorted input: three comparisons per block of four, one per merge
    // check, and the rest's insertion scan: n - 1 in all.
    for (int n = 1; n <= 300; ++n) {
        std::vector<int> up(n);
        std::iota(up.begin(), up.end(), 1);
        EXPECT_EQ(CountRun(&QuadSort, up).comparisons, uint64_t(n - 1)) << n;
    }
    // Reversed input of n = 2^m items, m >= 2: four comparisons per block,
    // then at every width w from 4 to n/2 all n/(2w) merges, each one check
    // and a parity merge of 2w items: n(m - 1) + n/4 - 1.
    for (int m = 2; m <= 11; ++m) {
        const int n = 1 << m;
        std::vector<int> down(n);
        std::iota(down.rbegin(), down.rend(), 1);
        const RunCounts r = CountRun(&QuadSort, down);
        EXPECT_TRUE(r.sorted);
        EXPECT_EQ(r.comparisons, uint64_t(n) * (m - 1) + n / 4 - 1) << n;
    }
    auto check = [](const std::vector<int>& keys) {
        const RunCounts r = CountRun(&QuadSort, keys);
        ASSERT_TRUE(r.sorted);
        ASSERT_EQ(r.comparisons, ModelQuadSortComparisons(keys)) << ::testing::PrintToString(keys);
    };
    for (int n = 1; n <= 8; ++n) ForEachPermutation(n, check);
    std::mt19937 rng(4);
    for (int n : {13, 100, 1000}) {
        std::vector<int> v(n);
        for (int& x : v) x = int(rng() % 50);
        check(v);
    }
}

} // namespace
