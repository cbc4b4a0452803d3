// Intro sort and merge insertion: pinned traces with their roles, intro
// sort's depth limit and heap sort fallback on Musser's median-of-3 killer,
// and merge insertion's comparison counts against Ford and Johnson's bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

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

} // namespace
