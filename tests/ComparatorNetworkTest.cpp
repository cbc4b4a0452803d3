// Parberry's pairwise network, Bose and Nelson's network, the best known
// networks, odd-even transposition and bubble sort as a network: their sizes
// against published counts, formulas and recurrences, their stages, the 0-1
// principle, and their execution on the array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SortAlgo.h"
#include "SortInput.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

typedef std::vector<SortNetworkComparator> Network;

struct NetworkKind
{
    const char* name;
    Network (*network)(uint32_t n);
    void (*sort)(SortArray&);
};

const NetworkKind kPairwise = {"pairwise", &PairwiseNetwork, &PairwiseSortNetwork};
const NetworkKind kBoseNelson = {"Bose-Nelson", &BoseNelsonNetwork, &BoseNelsonSortNetwork};
const NetworkKind kBestKnown = {"best known", &BestKnownNetwork, &BestKnownSortNetwork};
const NetworkKind kTransposition = {"odd-even transposition", &OddEvenTranspositionNetwork,
                                    &OddEvenTranspositionSortNetwork};
const NetworkKind kBubble = {"bubble", &BubbleNetwork, &BubbleSortNetwork};
const NetworkKind* const kKinds[] = {&kPairwise, &kBoseNelson, &kBestKnown, &kTransposition, &kBubble};

// The fewest comparators known to sort n items, n = 0 to 16: OEIS A003075
// (Knuth, The Art of Computer Programming, vol. 3, 5.3.4).
const uint64_t kA003075[17] = {0, 0, 1, 3, 5, 9, 12, 16, 19, 25, 29, 35, 39, 45, 51, 56, 60};

// Batcher's odd-even merge sort on 2^k items: (k^2 - k + 4) 2^(k-2) - 1
// comparators (Knuth, vol. 3, 5.3.4).
uint64_t BatcherCount(uint32_t k)
{
    return (uint64_t(k) * k - k + 4) * (uint64_t(1) << (k - 2)) - 1;
}

// Every n from 1 to 16: exactly A003075(n) comparators in the network, and
// exactly that many comparisons on any input, every input type and several
// shuffles of each.
TEST(BestKnownNetwork, MakesExactlyTheFewestComparisonsKnownUpToSixteenItems)
{
    for (uint32_t n = 1; n <= BEST_KNOWN_MAX; ++n) {
        EXPECT_EQ(BestKnownNetwork(n).size(), kA003075[n]) << n << " items";
        for (unsigned type = 0; type < g_input_types_size; ++type) {
            for (uint32_t seed = 1; seed <= 5; ++seed) {
                SortArray A;
                A.FillArray(type, n, seed);
                const std::vector<int> input = Values(A);
                BestKnownSortNetwork(A);
                EXPECT_EQ(A.run().comparisons, kA003075[n]) << n << " items, input type " << type;
                std::vector<int> sorted = input;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(Values(A), sorted);
            }
        }
    }
}

// Above 16 items, blocks of 16 take 60 comparators where Batcher's network
// takes 63 for them, and the merges are Batcher's: on 2^k items, Batcher's
// count less 3 for each of the 2^(k-4) blocks.
TEST(BestKnownNetwork, AboveSixteenItemsMergesBlocksOfSixteenByBatchersMerges)
{
    EXPECT_EQ(BatcherCount(4), 63u);
    for (uint32_t k = 5; k <= 11; ++k)
        EXPECT_EQ(BestKnownNetwork(1u << k).size(), BatcherCount(k) - 3 * (uint64_t(1) << (k - 4))) << "2^" << k;
    // between powers of two no comparator reaches beyond the array, and
    // fewer are needed than at the next power of two
    for (uint32_t n = 17; n <= 300; ++n) {
        uint32_t k = 5;
        while ((1u << k) < n) ++k;
        EXPECT_LE(BestKnownNetwork(n).size(), BestKnownNetwork(1u << k).size()) << n;
    }
}

// The 0-1 principle on 15 and 16 items too, which the table below stops
// short of.
TEST(BestKnownNetwork, SortsEveryZeroOneSequenceOfFifteenAndSixteen)
{
    for (uint32_t n : {15u, 16u}) {
        const Network net = BestKnownNetwork(n);
        for (uint32_t bits = 0; bits < (1u << n); ++bits) {
            uint32_t v = bits;
            for (const SortNetworkComparator& c : net) {
                const uint32_t a = (v >> c.first) & 1, b = (v >> c.second) & 1;
                if (a > b) v ^= (1u << c.first) | (1u << c.second);
            }
            // sorted: the ones form a block at the top
            const uint32_t ones = __builtin_popcount(v);
            ASSERT_EQ(v, ((1u << n) - 1) & ~((1u << (n - ones)) - 1)) << n << " items, bits " << bits;
        }
    }
}

// Odd-even transposition sort as a network: n rounds of n(n - 1) / 2
// comparators in all, depth n (Knuth, vol. 3, 5.3.4).
// Bubble sort as a network: also n(n - 1) / 2 comparators, and staged, a
// depth of 2n - 3 (Knuth, vol. 3, 5.3.4).
TEST(OddEvenTranspositionAndBubbleNetworks, ComparatorsAndDepth)
{
    for (uint32_t n = 2; n <= 100; ++n) {
        const Network transposition = OddEvenTranspositionNetwork(n);
        EXPECT_EQ(transposition.size(), uint64_t(n) * (n - 1) / 2) << n;
        EXPECT_EQ(transposition.back().layer + 1, n == 2 ? 1 : n) << n;
        const Network bubble = BubbleNetwork(n);
        EXPECT_EQ(bubble.size(), uint64_t(n) * (n - 1) / 2) << n;
        EXPECT_EQ(bubble.back().layer + 1, 2 * n - 3) << n;
    }
    EXPECT_TRUE(OddEvenTranspositionNetwork(1).empty());
    EXPECT_TRUE(BubbleNetwork(1).empty());
}

// Parberry: the pairwise network on 2^k items has as many comparators as
// Batcher's odd-even merge network, (k^2 - k + 4) 2^(k-2) - 1.
TEST(PairwiseNetwork, HasBatchersComparatorCountOnPowersOfTwo)
{
    for (uint32_t k = 2; k <= 11; ++k) {
        const uint64_t expected = (uint64_t(k) * k - k + 4) * (uint64_t(1) << (k - 2)) - 1;
        EXPECT_EQ(PairwiseNetwork(1u << k).size(), expected) << "2^" << k << " items";
    }
    EXPECT_EQ(PairwiseNetwork(2).size(), 1u);
    EXPECT_EQ(PairwiseNetwork(1).size(), 0u);
}

// Bose and Nelson's count: S(1) = 0, S(n) = S(floor(n/2)) + S(ceil(n/2)) +
// M(floor(n/2), ceil(n/2)), where merging m and k items costs M(1,1) = 1,
// M(1,2) = M(2,1) = 2 and otherwise M(a,b) + M(m-a,k-b) + M(m-a,b) with
// a = floor(m/2) and b = floor(k/2) for odd m, ceil(k/2) for even m.
uint64_t MergeCount(uint32_t m, uint32_t k, std::map<std::pair<uint32_t, uint32_t>, uint64_t>& memo)
{
    if (m == 0 || k == 0) return 0;
    if (m == 1 && k == 1) return 1;
    if ((m == 1 && k == 2) || (m == 2 && k == 1)) return 2;
    const auto key = std::make_pair(m, k);
    const auto found = memo.find(key);
    if (found != memo.end()) return found->second;
    const uint32_t a = m / 2, b = (m % 2 == 1) ? k / 2 : (k + 1) / 2;
    const uint64_t count = MergeCount(a, b, memo) + MergeCount(m - a, k - b, memo) + MergeCount(m - a, b, memo);
    memo[key] = count;
    return count;
}

uint64_t SortCount(uint32_t n, std::map<std::pair<uint32_t, uint32_t>, uint64_t>& memo)
{
    if (n < 2) return 0;
    return SortCount(n / 2, memo) + SortCount(n - n / 2, memo) + MergeCount(n / 2, n - n / 2, memo);
}

TEST(BoseNelsonNetwork, ComparatorCountFollowsTheRecurrence)
{
    // the sizes Bose and Nelson list for 1 to 8 items, the best possible there
    const size_t small[] = {0, 1, 3, 5, 9, 12, 16, 19};
    for (uint32_t n = 1; n <= 8; ++n) EXPECT_EQ(BoseNelsonNetwork(n).size(), small[n - 1]) << n << " items";
    EXPECT_EQ(BoseNelsonNetwork(16).size(), 65u);

    std::map<std::pair<uint32_t, uint32_t>, uint64_t> memo;
    for (uint32_t n = 1; n <= 300; ++n)
        EXPECT_EQ(BoseNelsonNetwork(n).size(), SortCount(n, memo)) << n << " items";
    EXPECT_EQ(BoseNelsonNetwork(2048).size(), SortCount(2048, memo));
}

// Stages in ascending order; within one stage the comparators touch disjoint
// positions, so they could all run at once; every comparator lies inside the
// array with its smaller position first.
TEST(ComparatorNetwork, StagesAreOrderedAndParallel)
{
    for (const NetworkKind* kind : kKinds) {
        for (uint32_t n = 1; n <= 70; ++n) {
            const Network net = kind->network(n);
            std::vector<int64_t> stage_of(n, -1);
            for (size_t k = 0; k < net.size(); ++k) {
                const SortNetworkComparator& c = net[k];
                ASSERT_LT(c.first, c.second) << kind->name << ", " << n << " items, comparator " << k;
                ASSERT_LT(c.second, n) << kind->name << ", " << n << " items, comparator " << k;
                if (k > 0) {
                    ASSERT_LE(net[k - 1].layer, c.layer) << kind->name << ", " << n << " items";
                }
                // each comparator runs in the first stage its positions are free
                const int64_t ready = std::max(stage_of[c.first], stage_of[c.second]) + 1;
                ASSERT_EQ(int64_t(c.layer), ready) << kind->name << ", " << n << " items, comparator " << k;
                stage_of[c.first] = stage_of[c.second] = c.layer;
            }
        }
    }
    // Parberry's network on 2^k items has depth k(k+1)/2, as Batcher's has
    for (uint32_t k = 1; k <= 8; ++k) EXPECT_EQ(PairwiseNetwork(1u << k).back().layer + 1, k * (k + 1) / 2) << k;
}

// The 0-1 principle: a comparator network sorts every input if it sorts every
// sequence of zeros and ones.
TEST(ComparatorNetwork, SortsEveryZeroOneSequence)
{
    for (const NetworkKind* kind : kKinds) {
        for (uint32_t n = 1; n <= 14; ++n) {
            const Network net = kind->network(n);
            for (uint32_t bits = 0; bits < (1u << n); ++bits) {
                std::vector<int> v(n);
                for (size_t i = 0; i < n; ++i) v[i] = (bits >> i) & 1;
                for (const SortNetworkComparator& c : net)
                    if (v[c.first] > v[c.second]) std::swap(v[c.first], v[c.second]);
                ASSERT_TRUE(std::is_sorted(v.begin(), v.end())) << kind->name << ", " << n << " items, bits " << bits;
            }
        }
    }
}

TEST(ComparatorNetwork, SortsEveryInputTypeUpTo300Items)
{
    wxArrayString types;
    SortArray::ListInputTypes(types);
    for (const NetworkKind* kind : kKinds) {
        for (unsigned type = 0; type < types.size(); ++type) {
            for (size_t n = 1; n <= 300; ++n) {
                SortArray A;
                A.FillArray(type, n);
                std::vector<int> expected = Values(A);
                std::sort(expected.begin(), expected.end());
                A.m_inversions_on = false;
                kind->sort(A);
                ASSERT_EQ(Values(A), expected) << kind->name << ", input type " << type << ", " << n << " items";
            }
        }
    }
}

// The sort executes its network, one comparison per comparator whatever the
// input, and sets no marks or watches.
TEST(ComparatorNetwork, ExecutesItsNetworkOnTheArray)
{
    const TraceCase cases[] = {
        {kPairwise.name, kPairwise.sort, {7}, ""},
        {kBoseNelson.name, kBoseNelson.sort, {7}, ""},
        {kPairwise.name, kPairwise.sort, {2, 1}, "r0 r1 c1 s0,1"},
        // Bose-Nelson on 3: (1, 2), then the merge of 1 with 2: (0, 2), (0, 1)
        // (the read of the index exchanged last is not counted again)
        {kBoseNelson.name, kBoseNelson.sort, {3, 2, 1}, "r1 r2 c1 s1,2 r0 r2 c1 s0,2 r1 c1 s0,1"},
        // pairwise on 3 is the one on 4 without (1, 3) and (2, 3): (0, 1),
        // (0, 2), (1, 2); positions 0 and 1 are not free for (0, 2) before
        // (0, 1) has run
        {kPairwise.name, kPairwise.sort, {3, 2, 1}, "r0 r1 c1 s0,1 r2 c1 s0,2 r1 r2 c1 s1,2"},
        // both are (0, 1) (2, 3) (0, 2) (1, 3) (1, 2) on 4 items
        {kPairwise.name, kPairwise.sort, {4, 3, 2, 1}, "r0 r1 c1 s0,1 r2 r3 c1 s2,3 r0 r2 c1 s0,2 r1 r3 c1 s1,3 r2 c1"},
        {kBoseNelson.name, kBoseNelson.sort, {1, 2, 3, 4}, "r0 r1 c1 r2 r3 c1 r0 r2 c1 r1 r3 c1 r1 r2 c1"},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        TraceRecorder trace(A);
        c.sort(A);

        std::vector<int> sorted = c.input;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(trace.str(), c.trace) << c.name << ", " << c.input.size() << " items";
        EXPECT_EQ(Values(A), sorted);
        EXPECT_EQ(Marks(A), std::vector<int>(c.input.size(), 0)) << "no marks";
        EXPECT_TRUE(A.m_watched.empty()) << "no watches";
    }

    for (const NetworkKind* kind : kKinds) {
        for (unsigned type : {0u, 1u, 2u}) {
            SortArray A;
            A.FillArray(type, 100);
            kind->sort(A);
            EXPECT_EQ(A.run().comparisons, kind->network(100).size()) << kind->name << ", input type " << type;
        }
    }
}

} // namespace
