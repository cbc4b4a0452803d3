// The heap sorts with their heap-level marks (binary top-down and bottom-up,
// ternary and weak heap), and smooth sort: exact traces on small inputs, the counts on an ascending
// input, the heap orders after the build, and weak-heap sort's published
// bound over every permutation of small sizes; poplar sort against a model of
// its rules and the skew binary sizes of its poplars; bottom-up heap sort
// against a model of Wegener's rules and his bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Permutations.h"
#include "RoleTrace.h"
#include "SortAlgo.h"
#include "Trace.h"

namespace {

struct SortCase
{
    std::vector<int> input;
    std::string trace;
    uint64_t comparisons;
    std::vector<int> final_marks;
    // sounded values, two per comparison, left operand first
    std::vector<int> sounds;
};

void ExpectTrace(void (*func)(SortArray&), const SortCase& c)
{
    SortArray A;
    SetValues(A, c.input);
    std::vector<int> sorted = c.input;
    std::sort(sorted.begin(), sorted.end());
    RoleTraceRecorder trace(A);
    SoundCapture sound(A);
    func(A);
    const std::string input = ::testing::PrintToString(c.input);
    EXPECT_EQ(trace.str(), c.trace) << input;
    EXPECT_EQ(sound.Values(), c.sounds) << input;
    EXPECT_EQ(A.run().comparisons, c.comparisons) << input;
    EXPECT_EQ(Values(A), sorted) << input;
    EXPECT_EQ(Marks(A), c.final_marks) << input;
}

std::vector<int> Ascending(size_t n)
{
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 1);
    return v;
}

TEST(HeapSortTrace, AccessesComparisonsAndLevelMarks)
{
    const SortCase cases[] = {
        // one item: only the leaf marks, nothing read
        {{5}, "", 0, {4}, {}},
        {{1, 3, 2},
         "m1:5,2:5 r2 r1 c1 r0 c1 s0,1 m0:4,1:5,2:5 s0,2 m0:4,1:5,2:2 r1 r0 c1 s0,1", 3, {4, 2, 0},
         {2, 3, 3, 1, 1, 2}},
        // the root's sift goes two levels down in the build and in the first extraction
        {{2, 4, 1, 3},
         "m2:5,3:6 r3 r1 c1 m1:5,2:5,3:6 r2 r1 c1 r0 c1 s0,1 r3 r1 c1 s1,3 "
         "m0:4,1:5,2:5,3:6 s0,3 m0:4,1:5,2:5,3:2 r2 r1 c1 r0 c1 s0,1 s0,2 "
         "m0:4,1:5,2:2 r1 r0 c1 s0,1 s0,1", 7, {4, 2, 0, 0},
         {3, 4, 1, 4, 4, 2, 3, 2, 1, 3, 3, 2, 2, 1}},
    };
    for (const SortCase& c : cases) ExpectTrace(&HeapSort, c);
}

// Takes a copy of the marks and the values at the first extraction's swap,
// when the heap has just been built: the root carries its level mark only
// from the end of its sift.
class BuiltHeapProbe : public SortDelay
{
public:
    explicit BuiltHeapProbe(SortArray& A) : m_array(A) { m_array.run().pacer = this; }
    ~BuiltHeapProbe() { m_array.run().pacer = nullptr; }

    void Pace() override
    {
        if (!marks.empty()) return;
        if (m_array.m_latest.index == 0 && m_array.m_partner.index == m_array.size() - 1 &&
            m_array.m_mark_colours[0] == COLOUR_HEAP_LEVEL_BASE) {
            marks = Marks(m_array);
            values = Values(m_array);
        }
    }

    std::vector<int> marks, values;

private:
    SortArray& m_array;
};

TEST(HeapSortMarks, LevelsAfterTheBuild)
{
    {
        SortArray A;
        A.FillArray(0, 15);
        BuiltHeapProbe probe(A);
        HeapSort(A);
        EXPECT_EQ(probe.marks, (std::vector<int>{4, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7}));
    }
    {
        // every level up to the deepest of the largest array
        SortArray A;
        A.FillArray(0, 2048);
        A.m_inversions_on = false;
        BuiltHeapProbe probe(A);
        HeapSort(A);
        ASSERT_EQ(probe.marks.size(), 2048u);
        for (size_t t = 0; t < 2048; ++t) {
            int depth = 0;
            for (size_t x = t + 1; x > 1; x >>= 1) ++depth;
            ASSERT_EQ(probe.marks[t], 4 + depth) << "position " << t;
        }
        EXPECT_EQ(probe.marks[2047], 15);
    }
}

TEST(HeapSortMarks, RootAndFirstSortedPositionStayMarked)
{
    for (size_t n : {2u, 3u, 16u, 17u, 100u}) {
        for (unsigned type : {0u, 1u, 2u, 5u}) {
            SortArray A;
            A.FillArray(type, n);
            HeapSort(A);
            std::vector<int> expected(n, 0);
            expected[0] = 4;
            expected[1] = 2;
            EXPECT_EQ(Marks(A), expected) << n << " items, type " << type;
        }
    }
}

TEST(HeapSortCounts, AscendingHundred)
{
    SortArray A;
    SetValues(A, Ascending(100));
    HeapSort(A);
    EXPECT_EQ(A.run().comparisons, 1081u);
    EXPECT_EQ(Values(A), Ascending(100));
}

TEST(BottomUpHeapSortTrace, AccessesComparisonsAndLevelMarks)
{
    const SortCase cases[] = {
        {{5}, "", 0, {4}, {}},
        // the build's sift at 1 finds its only child less and stays; at the
        // root it goes down 2 (the larger child), 3 (an only child, no
        // comparison), climbs no further since 3 is not less than 2, and the
        // path 0-1-3 rotates by two swaps; one comparison fewer than HeapSort
        // on the same input. Then sifts that move a level each
        {{2, 4, 1, 3},
         "m2:5,3:6 r3 r1 c1 m1:5,2:5,3:6 r2 r1 c1 r3 r0 c1 s0,1 s1,3 m0:4,1:5,2:5,3:6 "
         "s0,3 m0:4,1:5,2:5,3:2 r2 r1 c1 r0 c1 s0,1 s0,2 m0:4,1:5,2:2 r1 r0 c1 s0,1 s0,1",
         6, {4, 2, 0, 0}, {3, 4, 1, 4, 3, 2, 1, 3, 3, 2, 2, 1}},
    };
    for (const SortCase& c : cases) ExpectTrace(&BottomUpHeapSort, c);
}

// Bottom-up heap sort on plain integers, written from Wegener's description
// with 1-based positions: the leaf search takes the larger child (the left
// one of equals) down to a leaf, the bottom-up search climbs while the item
// found is less than the one being sifted, and the sifted item is put there
// while the path above moves up a level. Counts comparisons and the levels
// moved, one swap each.
struct BottomUpModel
{
    std::vector<int> a; // a[0] unused
    uint64_t comparisons = 0, moves = 0;

    explicit BottomUpModel(const std::vector<int>& keys) : a(1, 0)
    {
        a.insert(a.end(), keys.begin(), keys.end());
    }

    void Reheap(size_t root, size_t m)
    {
        size_t leaf = root;
        while (2 * leaf <= m) {
            if (2 * leaf + 1 <= m) {
                ++comparisons;
                leaf = a[2 * leaf + 1] > a[2 * leaf] ? 2 * leaf + 1 : 2 * leaf;
            }
            else {
                leaf = 2 * leaf;
            }
        }
        const int x = a[root];
        size_t place = leaf;
        while (place != root) {
            ++comparisons;
            if (!(a[place] < x)) break;
            place /= 2;
        }
        // the path from root down to place moves up one level; x goes to place
        std::vector<size_t> path;
        for (size_t p = place; p != root; p /= 2) path.push_back(p);
        size_t up = root;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            a[up] = a[*it];
            up = *it;
            ++moves;
        }
        a[place] = x;
    }

    std::vector<int> Sort()
    {
        const size_t n = a.size() - 1;
        for (size_t root = n / 2; root >= 1; --root) Reheap(root, n);
        for (size_t m = n; m >= 2; --m) {
            std::swap(a[1], a[m]);
            Reheap(1, m - 1);
        }
        return std::vector<int>(a.begin() + 1, a.end());
    }
};

TEST(BottomUpHeapSortCounts, FollowsTheModelOnEveryInput)
{
    auto check = [](const std::vector<int>& keys) {
        BottomUpModel model(keys);
        const std::vector<int> sorted = model.Sort();
        SortArray A;
        SetValues(A, keys);
        A.m_inversions_on = keys.size() <= 100;
        TraceRecorder trace(A);
        BottomUpHeapSort(A);
        const std::string input = ::testing::PrintToString(keys);
        ASSERT_EQ(Values(A), sorted) << input;
        ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << input;
        ASSERT_EQ(A.run().comparisons, model.comparisons) << input;
        // the extractions' swaps to the end, then one per level moved
        const uint64_t swaps = std::count_if(trace.tokens.begin(), trace.tokens.end(),
                                             [](const std::string& t) { return t[0] == 's'; });
        ASSERT_EQ(swaps, model.moves + (keys.empty() ? 0 : keys.size() - 1)) << input;
    };
    for (int n = 1; n <= 7; ++n) ForEachPermutation(n, check);
    std::vector<int> keys(7);
    for (int code = 0; code < 2187; ++code) {
        for (int i = 0, c = code; i < 7; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
    std::mt19937 rng(1993);
    for (int n : {10, 33, 100, 1000, 2048}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<int> v(n);
            for (int& x : v) x = int(rng() % (round == 2 ? 8 : 100000));
            check(v);
        }
        std::vector<int> v = Ascending(n);
        check(v);
        std::reverse(v.begin(), v.end());
        check(v);
    }
}

TEST(BottomUpHeapSortCounts, WithinWegenersBoundAndBelowTopDownHeapSort)
{
    // Wegener, "Bottom-up-heapsort, a new variant of heapsort beating, on an
    // average, quicksort (if n is not very small)", TCS 118 (1993): at most
    // 1.5 n lg n + O(n) comparisons; top-down heap sort needs about 2 n lg n.
    // The O(n) term is taken as 2n here.
    std::mt19937 rng(118);
    for (size_t n : {64u, 500u, 1000u, 2048u}) {
        const double bound = 1.5 * n * std::log2(double(n)) + 2.0 * n;
        for (unsigned type = 0; type < 6; ++type) {
            SortArray A;
            A.FillArray(type, n, rng());
            A.m_inversions_on = false;
            BottomUpHeapSort(A);
            EXPECT_LE(double(A.run().comparisons), bound) << n << " items, type " << type;
        }
        std::vector<int> v(n);
        std::iota(v.begin(), v.end(), 1);
        std::shuffle(v.begin(), v.end(), rng);
        const RunCounts bottom_up = CountRun(&BottomUpHeapSort, v);
        const RunCounts top_down = CountRun(&HeapSort, v);
        EXPECT_TRUE(bottom_up.sorted);
        EXPECT_LE(double(bottom_up.comparisons), bound) << n << " items shuffled";
        EXPECT_LT(bottom_up.comparisons, top_down.comparisons) << n << " items shuffled";
    }
}

TEST(TernaryHeapSortTrace, AccessesComparisonsAndLevelMarks)
{
    const SortCase cases[] = {
        {{5}, "", 0, {4}, {}},
        // node 0's three children 1, 2, 3 are levels 5; 4, the child of 1, level 6
        {{2, 5, 1, 4, 3},
         "m2:5,3:5,4:6 r4 r1 c1 m1:5,2:5,3:5,4:6 r2 r1 c1 r3 r1 c1 r0 c1 s0,1 r4 r1 c1 s1,4 "
         "m0:4,1:5,2:5,3:5,4:6 s0,4 m0:4,1:5,2:5,3:5,4:2 r2 r1 c1 r3 r1 c1 r3 r0 c1 s0,3 s0,3 "
         "m0:4,1:5,2:5,3:2 r2 r1 c1 r0 c1 s0,1 s0,2 m0:4,1:5,2:2 r1 r0 c1 s0,1 s0,1",
         11, {4, 2, 0, 0, 0},
         {3, 5, 1, 5, 4, 5, 5, 2, 3, 2, 1, 3, 4, 3, 4, 2, 1, 3, 3, 2, 2, 1}},
    };
    for (const SortCase& c : cases) ExpectTrace(&TernaryHeapSort, c);
}

// Every parent, at position (t - 1) / 3, is not less than its child t.
bool IsTernaryMaxHeap(const std::vector<int>& v)
{
    for (size_t t = 1; t < v.size(); ++t)
        if (v[(t - 1) / 3] < v[t]) return false;
    return true;
}

TEST(TernaryHeapSortCounts, BuildsATernaryHeapOnEveryInput)
{
    for (size_t n : {2u, 4u, 5u, 13u, 40u, 121u, 300u}) {
        for (unsigned type = 0; type < 6; ++type) {
            SortArray A;
            A.FillArray(type, n);
            BuiltHeapProbe probe(A);
            TernaryHeapSort(A);
            EXPECT_TRUE(IsTernaryMaxHeap(probe.values)) << n << " items, type " << type;
        }
    }
}

TEST(TernaryHeapSortCounts, EqualItemsCostOneComparisonPerChildOfEachSiftedNode)
{
    // Nothing ever moves: building compares every item once with its
    // siblings or parent (n - 1), and every extraction from a heap of m
    // items sifts the root once past its min(3, m - 1) children.
    for (size_t n : {1u, 2u, 3u, 4u, 5u, 10u, 100u}) {
        SortArray A;
        SetValues(A, std::vector<int>(n, 7));
        TernaryHeapSort(A);
        uint64_t expected = n - 1;
        for (size_t m = 1; m < n; ++m) expected += std::min<size_t>(3, m - 1);
        EXPECT_EQ(A.run().comparisons, expected) << n << " items";
    }
}

TEST(WeakHeapSortTrace, AccessesComparisonsAndLevelMarks)
{
    const SortCase cases[] = {
        {{5}, "", 0, {0}, {}},
        // joins with the distinguished ancestors 1, 0, 0; reverse bit of 1 flips twice
        {{2, 4, 1, 3},
         "r1 r3 c1 m3:6 r0 r2 c1 m2:6,3:6 r0 r1 c1 s0,1 m0:4,1:5,2:6,3:6 s0,3 "
         "m0:4,1:5,2:6,3:2 r1 c1 s0,2 m0:4,1:5,2:2 r1 c1 s0,1 s0,1",
         5, {4, 2, 0, 0}, {4, 3, 2, 1, 2, 4, 3, 2, 1, 2}},
    };
    for (const SortCase& c : cases) ExpectTrace(&WeakHeapSort, c);
}

TEST(WeakHeapSortCounts, WorstCaseOverEveryPermutationWithinThePublishedBounds)
{
    // Edelkamp and Wegener: weak-heap sort makes at most
    // n*ceil(lg n) - 2^ceil(lg n) + n - 1 comparisons. The build joins every
    // item but the root once (n - 1); the sorting phase then needs at most
    // sum of ceil(lg m) for m up to n, n*ceil(lg n) - 2^ceil(lg n) + 1,
    // since each root sift in a heap of m items follows a path of at most
    // ceil(lg m) positions (m = 2 .. n - 1). The worst case reaches that.
    for (int n = 1; n <= 8; ++n) {
        const int k = CeilLog2(n);
        const uint64_t published = uint64_t(n) * k - (uint64_t(1) << k) + n - 1;
        const uint64_t sorting_phase = uint64_t(n) * k - (uint64_t(1) << k) + 1;
        uint64_t path_sum = 0;
        for (int m = 2; m < n; ++m) path_sum += CeilLog2(m);
        uint64_t most = 0;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&WeakHeapSort, p);
            ASSERT_TRUE(r.sorted) << ::testing::PrintToString(p);
            most = std::max(most, r.comparisons);
        });
        if (n > 1) {
            EXPECT_LE(most, published) << n << " items";
        }
        EXPECT_LE(most - (n - 1), sorting_phase) << n << " items";
        EXPECT_EQ(most, n - 1 + path_sum) << n << " items";
    }
}

TEST(SmoothSortTrace, Accesses)
{
    const SortCase cases[] = {
        // the final trinkle and its sift: two reads (the second free) and two writes
        {{5}, "r0 r0 r0", 0, {0}, {}},
        {{2, 3, 1}, "r0 r0 r1 r1 r2 r2 r0 c1 r1 c1 w2 w1 r0 r1 r0 c1 w1 w0 r0", 3, {0, 0, 0},
         {1, 2, 2, 3, 2, 1}},
        // sifts that stop at once; a sift down the order-3 heap in the final trinkle
        {{1, 2, 5, 4, 3},
         "r0 r0 r1 r1 r2 r0 c1 r1 c1 r2 r3 r3 r4 r4 r2 c1 r3 c1 r2 w4 r0 c1 r1 c1 w2 "
         "r3 r2 c1 r0 r1 r0 c1", 8, {0, 0, 0, 0, 0},
         {5, 1, 5, 2, 3, 5, 5, 4, 3, 1, 3, 2, 3, 4, 1, 2}},
        // the final trinkle compares both children with the stepson before
        // moving it; then the dequeue's trinkles move roots leftwards
        {{1, 2, 3, 4, 8, 5, 6, 7},
         "r0 r0 r1 r1 r2 r0 c1 r1 c1 r2 r3 r3 r4 r4 r2 c1 r3 c1 r4 r5 r5 r6 r6 "
         "r7 r4 c1 r6 r4 c1 r5 r4 c1 w7 w4 r2 c1 r3 c1 r4 "
         "r5 r4 c1 w5 w4 r2 c1 r3 c1 r4 r6 r5 c1 w6 r4 c1 w5 r5 "
         "r2 r3 r2 c1 r0 r1 r0 c1", 16, std::vector<int>(8, 0),
         {3, 1, 3, 2, 8, 3, 8, 4, 8, 7, 6, 8, 5, 8, 7, 3, 7, 4, 7, 5, 5, 3, 5, 4, 7, 6, 5, 6, 3, 4, 1, 2}},
    };
    for (const SortCase& c : cases) ExpectTrace(&SmoothSort, c);
}

TEST(SmoothSortCounts, AscendingHundredWritesItemsOnlyOntoThemselves)
{
    SortArray A;
    SetValues(A, Ascending(100));
    TraceRecorder trace(A);
    SmoothSort(A);
    EXPECT_EQ(A.run().comparisons, 188u);
    // with distinct values any write elsewhere would change a value: w or s
    for (const std::string& t : trace.tokens) EXPECT_TRUE(t[0] == 'r' || t[0] == 'c') << t;
    EXPECT_EQ(Values(A), Ascending(100));
}

TEST(SmoothSort, LeonardoNumbers)
{
    EXPECT_EQ(LeonardoNumbers[0], 1);
    EXPECT_EQ(LeonardoNumbers[1], 1);
    for (int k = 2; k < 43; ++k)
        EXPECT_EQ(LeonardoNumbers[k], LeonardoNumbers[k - 1] + LeonardoNumbers[k - 2] + 1) << k;
    EXPECT_EQ(LeonardoNumbers[9], 109);
    EXPECT_EQ(LeonardoNumbers[42], 866988873);
}

// Poplar sort on plain integers: poplars of 2^k - 1 items with their roots
// last, joined when the last two have the same size; the greatest root (the
// later of equal ones) goes to the end. Counts comparisons and swaps, and
// keeps the poplar sizes the build leaves.
struct PoplarModel
{
    std::vector<int> v;
    uint64_t comparisons = 0, swaps = 0;
    std::vector<size_t> built_sizes;

    bool Less(size_t i, size_t j)
    {
        ++comparisons;
        return v[i] < v[j];
    }
    void Swap(size_t i, size_t j)
    {
        std::swap(v[i], v[j]);
        ++swaps;
    }
    void Sift(size_t lo, size_t size)
    {
        while (size > 1) {
            const size_t half = (size - 1) / 2, root = lo + size - 1;
            const size_t left = lo + half - 1, right = lo + 2 * half - 1;
            const size_t bigger = Less(right, left) ? left : right;
            if (!Less(root, bigger)) return;
            Swap(root, bigger);
            if (bigger == left) size = half;
            else {
                lo += half;
                size = half;
            }
        }
    }
    void Sort()
    {
        const size_t n = v.size();
        if (n < 2) return;
        std::vector<std::pair<size_t, size_t>> p; // (lo, size)
        for (size_t i = 0; i < n; ++i) {
            if (p.size() >= 2 && p[p.size() - 2].second == p.back().second) {
                const size_t lo = p[p.size() - 2].first, size = 2 * p.back().second + 1;
                p.resize(p.size() - 2);
                p.emplace_back(lo, size);
                Sift(lo, size);
            }
            else {
                p.emplace_back(i, 1);
            }
        }
        for (const auto& q : p) built_sizes.push_back(q.second);
        for (size_t end = n - 1; end > 0; --end) {
            size_t best = 0;
            for (size_t k = 1; k < p.size(); ++k)
                if (!Less(p[k].first + p[k].second - 1, p[best].first + p[best].second - 1)) best = k;
            if (best != p.size() - 1) {
                Swap(p[best].first + p[best].second - 1, end);
                Sift(p[best].first, p[best].second);
            }
            const auto gone = p.back();
            p.pop_back();
            if (gone.second > 1) {
                const size_t half = (gone.second - 1) / 2;
                p.emplace_back(gone.first, half);
                p.emplace_back(gone.first + half, half);
            }
        }
    }
};

TEST(PoplarSort, FollowsTheModelOnEveryInput)
{
    auto check = [](const std::vector<int>& keys) {
        PoplarModel model;
        model.v = keys;
        model.Sort();
        SortArray A;
        SetValues(A, keys);
        TraceRecorder trace(A);
        PoplarSort(A);
        ASSERT_EQ(Values(A), model.v);
        ASSERT_EQ(A.run().comparisons, model.comparisons) << ::testing::PrintToString(keys);
        ASSERT_EQ(uint64_t(std::count_if(trace.tokens.begin(), trace.tokens.end(),
                                         [](const std::string& t) { return t[0] == 's'; })),
                  model.swaps)
            << ::testing::PrintToString(keys);
        ASSERT_EQ(Marks(A), std::vector<int>(keys.size(), 0));
    };
    for (int n = 1; n <= 7; ++n) ForEachPermutation(n, check);
    std::vector<int> keys(7);
    for (int code = 0; code < 2187; ++code) {
        for (int i = 0, c = code; i < 7; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
    for (int n : {100, 1000}) {
        std::vector<int> v = Ascending(n);
        check(v);
        std::reverse(v.begin(), v.end());
        check(v);
    }
}

TEST(PoplarSort, PoplarSizesAreTheSkewBinaryDigitsOfN)
{
    // Myers, "An applicative random-access stack" (1983): joining the last
    // two trees of 2^k - 1 items whenever they are equal keeps n as its
    // canonical skew binary sum, the greedy one: the largest 2^k - 1 that
    // fits, again and again.
    for (size_t n = 2; n <= 300; ++n) {
        PoplarModel model;
        model.v = std::vector<int>(n, 1);
        model.Sort();
        std::vector<size_t> greedy;
        for (size_t rest = n; rest > 0;) {
            size_t w = 1;
            while (2 * w + 1 <= rest) w = 2 * w + 1;
            greedy.push_back(w);
            rest -= w;
        }
        EXPECT_EQ(model.built_sizes, greedy) << n;
    }
}

TEST(PoplarSort, Trace)
{
    // 2 and 3 are poplars of one; 1 joins them as their root and is sifted
    // below the greater child 3. Then 3 is the last root and gives up its
    // place: poplars 2 and 1 remain, the greater root 2 is swapped to the end
    ExpectTrace(&PoplarSort, {{2, 3, 1}, "r0 r1 c1 r2 r1 c1 s2,1 m0:3,1:3 r0 r1 c1 s0,1", 3, {0, 0, 0},
                              {2, 3, 1, 3, 1, 2}});
}

} // namespace
