// The distribution sorts: hand-checked traces with their marks, counts by
// formula, no comparisons where the method needs none, and keys of any size
// (the whole non-negative 32-bit range), which no table may be sized by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RoleTrace.h"
#include "SortAlgo.h"
#include "SortSweep.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

struct Sort
{
    const char* name;
    void (*func)(SortArray&);
    bool compares; // only in an insertion-sort phase
};

const Sort kSorts[] = {
    {"CountingSort", &CountingSort, false}, {"PigeonholeSort", &PigeonholeSort, false},
    {"BucketSort", &BucketSort, true},      {"GravitySort", &GravitySort, false},
    {"FlashSort", &FlashSort, true},        {"AmericanFlagSort", &AmericanFlagSort, false},
    {"ProxmapSort", &ProxmapSort, true},    {"RadixSortLSD16", &RadixSortLSD16, false},
    {"RadixSortMSD16", &RadixSortMSD16, false}, {"SleepSort", &SleepSort, false},
    {"BurstSort", &BurstSort, true},
};

std::vector<int> Iota(int from, int to)
{
    std::vector<int> v(static_cast<size_t>(to - from + 1));
    std::iota(v.begin(), v.end(), from);
    return v;
}

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(DistributionSorts, SortEveryInputTypeUpTo300Items)
{
    for (const Sort& s : kSorts) ExpectSortsEveryInputType(s.name, s.func, 300);
}

TEST(DistributionSorts, TracesWithTheirMarks)
{
    const TraceCase cases[] = {
        // one read of each item into the shadow copy; each item then written
        // once, straight to its place, and marked as placed
        {"CountingSort", &CountingSort, {3, 1, 2}, "r0 r1 r2 w2 m2:2 w0 m0:2,2:2 w1", 0, {}, {2, 2, 2}},
        // the smallest and largest key, then every item into its hole, then
        // the holes emptied in order
        {"PigeonholeSort", &PigeonholeSort, {3, 1, 2}, "r0 r1 r2 r0 r1 r2 w0 m0:2 w1 m0:2,1:2 w2",
         0, {}, {2, 2, 2}},
        // keys 1 to 9 over 5 buckets: 1 and 2 share bucket 0, 8 and 7
        // bucket 3 (its start 2 marked), 9 is alone in bucket 4; written back
        // (1, 8 and 7 land where they were), then the two shared buckets are
        // insertion-sorted, each with its key marked: 2 stays, 7 swaps with 8
        {"BucketSort", &BucketSort, {1, 9, 8, 7, 2},
         "r0 r1 r2 r3 r4 r0 w1 m2:3 r2 r3 w4 r1 m1:2,2:3 r0 c1 m2:3 r3 m2:3,3:2 r2 c1 s2,3", 0, {}, {0, 0, 0, 0, 0}},
        // poles at the keys 1, 2, 3: every row reaches 1 (row 2 already holds
        // it, so its write shows as r2) and row 0 ends there; rows 1 to 3
        // reach 2, rows 1 and 2 end there; row 3 reaches 3
        {"GravitySort", &GravitySort, {2, 3, 1, 2},
         "r0 r1 r2 r3 w3 r2 w1 w0 m0:2 w3 w2 w1 m0:2,1:2,2:2 w3", 0, {}, {2, 2, 2, 2}},
        // 4 items, 2 classes: 4 in class 1 (from 3 on, marked), the rest in
        // class 0. The largest goes to the front, then one cycle with j at 0
        // moves 4, 3, 1 and 2 into the ends of their classes; insertion sort
        // finishes with one swap
        {"FlashSort", &FlashSort, {2, 4, 1, 3},
         "r0 r1 r2 r3 r0 r1 r2 r3 m3:3 s1,0 W3:0 r0 r3 w3 r2 w2 r1 w1 r0 w0 m- W- r1 m1:2 r0 c1 s0,1 "
         "m- r2 m2:2 r1 c1 m- r3 m3:2 r2 c1",
         0, {}, {0, 0, 0, 0}},
        // one byte: piles 1, 2, 3 start at 0, 1, 2 (the range ends marked 2,
        // the start of pile 3, the only one of two items, 3). The item in
        // hand 3 goes to the end of pile 3, 2 comes into hand and goes to pile
        // 2, 1 comes into hand and belongs at 0. Positions 1 and 2 are then
        // read and rewritten in place, and pile 3 is complete.
        {"AmericanFlagSort", &AmericanFlagSort, {3, 1, 3, 2},
         "m0:2,3:2 r0 r1 r2 r3 m0:2,2:3,3:2 r0 r3 w3 r1 w1 w0 r1 r1 r2 r2", 0, {}, {0, 0, 0, 0}},
        // keys 1 to 5 over 5 subarrays: map keys 4, 0, 3, 1, 4; the two 5s
        // share the subarray from 3 (marked). Each item goes straight to its
        // place (4 is there already: r2); the second 5 is compared with the
        // first and stays behind it
        {"ProxmapSort", &ProxmapSort, {5, 1, 4, 2, 5}, "r0 r1 r2 r3 r4 m3:3 w3 w0 r2 w1 r3 c1 r4", 0, {}, {0, 0, 0, 0, 0}},
        // the root's buckets by the top byte: 5 alone, the two keys of top
        // byte 1 together (they stay where they are, then the bucket is
        // marked and insertion-sorted), and 0x2000000
        {"BurstSort", &BurstSort, {0x2000000, 0x1000001, 0x1000000, 5},
         "r0 r1 r2 r3 w0 r1 r2 m1:3,2:2 r1 c1 s1,2 m- w3", 0, {}, {0, 0, 0, 0}},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        RoleTraceRecorder trace(A, true);
        c.sort(A);
        EXPECT_EQ(trace.str(), c.trace) << c.name << " on " << ::testing::PrintToString(c.input);
        EXPECT_EQ(Values(A), Sorted(c.input)) << c.name;
        EXPECT_EQ(Marks(A), c.final_marks) << c.name;
        EXPECT_TRUE(A.m_watched.empty()) << c.name;
    }
}

// Fills A with the input type's items at size n, live inversion counting off.
void Fill(SortArray& A, unsigned type, size_t n)
{
    A.FillArray(type, n, static_cast<uint32_t>(7 * n + type));
    A.m_inversions_on = false;
}

// Calls check(A, description) on A filled with every input type at each size.
template <typename Check>
void ForEachInput(std::initializer_list<size_t> sizes, Check check)
{
    wxArrayString types;
    SortArray::ListInputTypes(types);
    for (unsigned type = 0; type < types.size(); ++type) {
        for (size_t n : sizes) {
            SortArray A;
            Fill(A, type, n);
            check(A, "input type " + std::to_string(type) + ", " + std::to_string(n) + " items");
        }
    }
}

TEST(DistributionSorts, CountingPigeonholeGravityAndAmericanFlagNeverCompare)
{
    for (const Sort& s : kSorts) {
        if (s.compares) continue;
        ForEachInput({1, 2, 3, 17, 300, 2048}, [&](SortArray& A, const std::string& input) {
            s.func(A);
            EXPECT_EQ(A.run().comparisons, 0u) << s.name << ", " << input;
        });
    }
}

// Counting sort reads each item once and writes it once; pigeonhole sort reads
// each item once more, for the span of the keys first. A wide span takes two
// passes: 4n and 5n.
TEST(DistributionSorts, CountingAndPigeonholeAccessesByFormula)
{
    ForEachInput({2, 3, 100, 2048}, [](SortArray& A, const std::string& input) {
        const uint64_t n = A.size();
        const std::vector<int> values = Values(A);
        CountingSort(A);
        EXPECT_EQ(A.run().accesses, 2 * n) << "counting, " << input;
        SortArray B;
        SetValues(B, values);
        B.m_inversions_on = false;
        PigeonholeSort(B);
        EXPECT_EQ(B.run().accesses, 3 * n) << "pigeonhole, " << input;
    });
    // span 2^31: the keys' low halves 65535, 0, 5, 4464 put the last item
    // read (70000) at position 2, so the second pass's first read counts
    const std::vector<int> wide = {2147483647, 0, 5, 70000};
    SortArray A;
    SetValues(A, wide);
    CountingSort(A);
    EXPECT_EQ(A.run().accesses, 4u * 4u);
    EXPECT_EQ(Values(A), Sorted(wide));
    SetValues(A, wide);
    PigeonholeSort(A);
    EXPECT_EQ(A.run().accesses, 5u * 4u);
    EXPECT_EQ(Values(A), Sorted(wide));
}

// Every row is written once for each pole it reaches: an item of the k-th
// smallest distinct key costs k writes, after one read of every item.
TEST(GravitySort, AccessesByFormula)
{
    ForEachInput({2, 3, 50, 300}, [](SortArray& A, const std::string& input) {
        const std::vector<int> values = Values(A);
        const std::set<int> distinct(values.begin(), values.end());
        uint64_t writes = 0;
        for (int v : values) writes += static_cast<uint64_t>(std::distance(distinct.begin(), distinct.find(v))) + 1;
        GravitySort(A);
        EXPECT_EQ(A.run().accesses, values.size() + writes) << input;
    });
    // the keys 1 to n: n + n(n+1)/2
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    GravitySort(A);
    EXPECT_EQ(A.run().accesses, 4u + 10u);
}

// Ascending keys below 256, one byte: counting reads every item, then every
// item is in its pile already, and each position is read and rewritten in
// place. n equal items of
// D bytes: at each of the D levels one cycle moves them all round: 3n per
// level (each level ends with unmark_all, so the next one's first read counts).
TEST(AmericanFlagSort, AccessesByFormula)
{
    for (uint64_t n : {2u, 3u, 100u, 255u}) {
        SortArray A;
        SetValues(A, Iota(1, static_cast<int>(n)));
        AmericanFlagSort(A);
        EXPECT_EQ(A.run().accesses, 3 * n) << n << " ascending";
    }
    struct Equal
    {
        int value;
        uint64_t bytes;
    };
    for (const Equal& e : {Equal{7, 1}, Equal{300, 2}, Equal{70000, 3}, Equal{2147483647, 4}}) {
        for (uint64_t n : {2u, 5u, 64u}) {
            SortArray A;
            SetValues(A, std::vector<int>(n, e.value));
            AmericanFlagSort(A);
            EXPECT_EQ(A.run().accesses, 3 * n * e.bytes) << n << " items of " << e.value;
        }
    }
}

// Keys 1 to n fall into n buckets one each: no comparison, one read and one
// write per item. Keys that share a bucket are insertion-sorted: 9 descending
// keys in one bucket take 9 * 8 / 2 comparisons.
TEST(BucketSort, ComparesOnlyWithinBuckets)
{
    for (int n : {2, 3, 100, 2048}) {
        std::vector<int> v = Iota(1, n);
        std::shuffle(v.begin(), v.end(), std::mt19937(static_cast<uint32_t>(n)));
        SortArray A;
        SetValues(A, v);
        A.m_inversions_on = false;
        BucketSort(A);
        EXPECT_EQ(A.run().comparisons, 0u) << n;
        EXPECT_EQ(A.run().accesses, 2u * static_cast<uint64_t>(n)) << n;
        EXPECT_EQ(Values(A), Iota(1, n));
    }
    // span 1 to 1000 over 10 buckets of width 100
    const std::vector<int> v = {9, 8, 7, 6, 5, 4, 3, 2, 1, 1000};
    SortArray A;
    SetValues(A, v);
    BucketSort(A);
    EXPECT_EQ(A.run().comparisons, 36u);
    EXPECT_EQ(Values(A), Sorted(v));
}

// With every class holding a single key, the permutation leaves the array
// sorted and the insertion pass makes exactly n - 1 comparisons and no swap.
// 10 items make 4 classes; the keys 0, 3, 6, 9 fall into classes 0 to 3. The
// largest item is at the front already, so nothing at all is swapped.
TEST(FlashSort, OneKeyPerClassLeavesOnlyTheInsertionScan)
{
    const std::vector<int> v = {9, 0, 6, 3, 3, 9, 0, 6, 0, 3};
    SortArray A;
    SetValues(A, v);
    TraceRecorder trace(A);
    FlashSort(A);
    EXPECT_EQ(A.run().comparisons, v.size() - 1);
    EXPECT_EQ(std::count_if(trace.tokens.begin(), trace.tokens.end(),
                            [](const std::string& t) { return t[0] == 's'; }),
              0);
    EXPECT_EQ(Values(A), Sorted(v));

    // all keys equal: the span scan alone
    SetValues(A, std::vector<int>(20, 5));
    FlashSort(A);
    EXPECT_EQ(A.run().accesses, 20u);
    EXPECT_EQ(A.run().comparisons, 0u);
}

// Keys anywhere in 0 to 2^31 - 1: no table follows the largest key, every
// sort still sorts, and the ones that never compare still do not.
TEST(DistributionSorts, KeysOfAnySize)
{
    std::mt19937 rng(20261210);
    std::vector<std::vector<int>> inputs = {
        {2147483647, 0},
        {2147483647, 2147483647, 0, 2147483646, 1},
        {0, 65535, 7, 65535, 0},  // a span of exactly 2^16 keys: one pass
        {0, 65536, 7, 65536, 0},  // one more: two passes
        {1 << 30, (1 << 30) + 3, (1 << 30) + 1, (1 << 30) + 2},
    };
    for (size_t n : {2u, 10u, 300u}) {
        std::uniform_int_distribution<int> any(0, 2147483647);
        std::vector<int> v(n);
        for (int& x : v) x = any(rng);
        inputs.push_back(v);
        for (int& x : v) x = x % 3 == 0 ? x % 100 : x; // clumps at both ends
        inputs.push_back(v);
    }
    for (const Sort& s : kSorts) {
        for (const std::vector<int>& v : inputs) {
            SortArray A;
            SetValues(A, v);
            A.m_inversions_on = false;
            s.func(A);
            ASSERT_EQ(Values(A), Sorted(v)) << s.name << " on " << ::testing::PrintToString(v);
            if (!s.compares) {
                EXPECT_EQ(A.run().comparisons, 0u) << s.name;
            }
        }
    }
}

// The stable ones stay stable when the span is too wide for one pass.
TEST(DistributionSorts, StableOnWideSpans)
{
    std::mt19937 rng(7);
    TaggedKeys tags(12); // keys below 2^19
    for (void (*sort)(SortArray&) : {&CountingSort, &PigeonholeSort, &BucketSort, &GravitySort, &ProxmapSort,
                                     &RadixSortLSD16, &RadixSortMSD16, &SleepSort, &BurstSort}) {
        for (int distinct : {2, 40}) {
            std::uniform_int_distribution<int> pick(0, distinct - 1);
            std::vector<int> keys(200);
            for (int& k : keys) k = pick(rng) * ((1 << 18) / distinct); // span above 2^16
            SortArray A;
            tags.Fill(A, keys);
            A.m_inversions_on = false;
            sort(A);
            EXPECT_EQ(tags.Keys(A), Sorted(keys));
            EXPECT_TRUE(tags.Stable(A));
        }
    }
}

TEST(ProxmapSort, APermutationMapsOneKeyToEverySubarray)
{
    // Standish and Jacobson (Data Structures in Java, 2006): proxmap sort
    // runs in linear time when the keys spread evenly. The keys 1 to n map
    // one to each subarray: no comparison, one read and one write per item.
    for (int n : {2, 3, 100, 2048}) {
        std::vector<int> v = Iota(1, n);
        std::shuffle(v.begin(), v.end(), std::mt19937(static_cast<uint32_t>(n)));
        SortArray A;
        SetValues(A, v);
        A.m_inversions_on = false;
        ProxmapSort(A);
        EXPECT_EQ(A.run().comparisons, 0u) << n;
        EXPECT_EQ(A.run().accesses, 2u * static_cast<uint64_t>(n)) << n;
        EXPECT_EQ(Values(A), Iota(1, n));
    }
}

TEST(ProxmapSort, ComparesAsInsertionIntoEachSubarray)
{
    // A model of the comparisons: the items of each subarray, in input
    // order, inserted one by one from the right, one comparison per item
    // passed and one for the item it stops at, if any.
    std::mt19937 rng(33);
    for (int n : {5, 40, 300}) {
        for (int span : {3, 50, 5000}) {
            std::uniform_int_distribution<int> pick(1, span);
            std::vector<int> v(n);
            for (int& x : v) x = pick(rng);
            const int lo = *std::min_element(v.begin(), v.end()), hi = *std::max_element(v.begin(), v.end());
            std::vector<std::vector<int>> subarrays(n);
            uint64_t model = 0;
            for (int x : v) {
                std::vector<int>& sub = subarrays[size_t(int64_t(x - lo) * n / (int64_t(hi - lo) + 1))];
                size_t j = sub.size();
                while (j > 0) {
                    ++model;
                    if (!(sub[j - 1] > x)) break;
                    --j;
                }
                sub.insert(sub.begin() + j, x);
            }
            SortArray A;
            SetValues(A, v);
            A.m_inversions_on = false;
            ProxmapSort(A);
            EXPECT_EQ(A.run().comparisons, model) << n << " items, span " << span;
            EXPECT_EQ(Values(A), Sorted(v));
        }
    }
}

TEST(SleepSort, WakesAsATickingClockWouldWakeThem)
{
    // The model: a clock that ticks from 0 and, at every tick, wakes the
    // sleepers whose time has come in the order they went to sleep. Items
    // tagged with their positions show the order of equal keys.
    std::mt19937 rng(5);
    TaggedKeys tags(12);
    for (int n : {1, 7, 200}) {
        std::uniform_int_distribution<int> pick(0, 30);
        std::vector<int> keys(n);
        for (int& k : keys) k = pick(rng);
        std::vector<int> model;
        for (int tick = 0; tick <= 30; ++tick)
            for (int i = 0; i < n; ++i)
                if (keys[i] == tick) model.push_back((keys[i] << 12) | i);
        SortArray A;
        tags.Fill(A, keys);
        A.m_inversions_on = false;
        SleepSort(A);
        EXPECT_EQ(Values(A), model) << n;
        EXPECT_EQ(A.run().accesses, 2u * n) << "every sleeper reads its item once and writes it once";
        EXPECT_EQ(A.run().comparisons, 0u);
    }
}

// The trie a burst sort ends with, built at once: the root splits the items
// by their top byte; the items sharing a prefix of `depth` bytes stay one
// bucket if there are at most 16 of them (or no byte is left), and are split
// by their next byte otherwise, since a bucket bursts as soon as it holds
// more than 16 and every later item of its prefix goes below it. Counts the
// comparisons of insertion-sorting each bucket of more than one key, its
// items in input order.
uint64_t ModelBurstComparisons(const std::vector<int>& keys, const std::vector<size_t>& group, unsigned depth)
{
    if (depth == 4) return 0; // one key
    if (depth > 0 && group.size() <= 16) {
        std::vector<int> bucket;
        uint64_t c = 0;
        for (size_t k : group) {
            const int x = keys[k];
            size_t j = bucket.size();
            while (j > 0) {
                ++c;
                if (!(bucket[j - 1] > x)) break;
                --j;
            }
            bucket.insert(bucket.begin() + j, x);
        }
        return c;
    }
    std::vector<std::vector<size_t>> by_byte(256);
    for (size_t k : group) by_byte[(static_cast<uint32_t>(keys[k]) >> (8 * (3 - depth))) & 0xFF].push_back(k);
    uint64_t c = 0;
    for (const auto& sub : by_byte)
        if (!sub.empty()) c += ModelBurstComparisons(keys, sub, depth + 1);
    return c;
}

TEST(BurstSort, ComparesWithinTheBucketsOfItsTrie)
{
    std::mt19937 rng(17);
    for (int n : {2, 16, 17, 300, 2048}) {
        for (int bits : {3, 11, 20, 24, 31}) {
            std::uniform_int_distribution<int> pick(0, int((int64_t(1) << bits) - 1));
            std::vector<int> v(n);
            for (int& x : v) x = pick(rng);
            std::vector<size_t> all(n);
            std::iota(all.begin(), all.end(), size_t(0));
            SortArray A;
            SetValues(A, v);
            A.m_inversions_on = false;
            BurstSort(A);
            EXPECT_EQ(Values(A), Sorted(v));
            const uint64_t model = ModelBurstComparisons(v, all, 0);
            EXPECT_EQ(A.run().comparisons, model) << n << " items of " << bits << " bits";
        }
    }
}

} // namespace
