// The adversary input: McIlroy's gas-and-solid construction run on each
// catalogue entry, the quadratic counts it forces on every quick sort, the
// bound an introsort keeps, and the entries that make no comparisons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <wx/log.h>

#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"
#include "Trace.h"

namespace {

enum { MERGE = 3, STD_SORT = 23 };

size_t Position(const AlgoListEntry& entry)
{
    return static_cast<size_t>(&entry - g_algolist);
}

// The adversary's input for the entry and a run of the entry on it, as every
// command runs one: the counts of that run.
struct AdversaryRun
{
    std::vector<int32_t> input;
    uint64_t forced = 0; // comparisons of the adversary's own run
    uint64_t comparisons = 0;
    bool sorted = false;
};

AdversaryRun RunOnAdversary(size_t algorithm, size_t n, int32_t pivot_rule, uint32_t seed)
{
    AdversaryRun r;
    EXPECT_TRUE(AdversaryInput(algorithm, n, pivot_rule, seed, r.input, &r.forced));
    SortArray A;
    A.m_painted = false;
    A.run().pivot_rule = pivot_rule;
    EXPECT_TRUE(A.FillArrayFor(static_cast<unsigned>(INPUT_ADVERSARY), n, seed, algorithm));
    std::vector<int> filled(r.input.begin(), r.input.end());
    EXPECT_EQ(Values(A), filled);
    A.run().Seed(seed);
    r.sorted = RunSortAlgorithm(A, algorithm) == RunEnd::Sorted;
    r.comparisons = A.run().comparisons;
    return r;
}

TEST(Adversary, EveryQuickSortWithEveryPivotRuleGoesQuadratic)
{
    const size_t n = 512;
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e) {
        if (!e->UsesPivotRule()) continue;
        for (size_t rule = 0; rule < PivotRuleNames().size(); ++rule)
            for (uint32_t seed : {1u, 2u}) {
                const AdversaryRun r = RunOnAdversary(Position(*e), n, static_cast<int32_t>(rule), seed);
                SCOPED_TRACE(std::string(e->name.utf8_str()) + ", " + std::string(PivotRuleNames()[rule].utf8_str()));
                EXPECT_TRUE(r.sorted);
                EXPECT_GE(r.comparisons, n * n / 8);
                // the real run is the adversary's run again, the random pivot's draws included
                EXPECT_EQ(r.comparisons, r.forced);
            }
    }
}

TEST(Adversary, StdSortStaysWithinFourNLogNThroughItsHeapSortFallback)
{
    for (size_t n : {256u, 512u, 2048u}) {
        const AdversaryRun r = RunOnAdversary(STD_SORT, n, 0, 1);
        const double bound = 4.0 * n * std::log2(static_cast<double>(n));
        EXPECT_TRUE(r.sorted);
        EXPECT_LE(static_cast<double>(r.comparisons), bound) << n;
        EXPECT_EQ(r.comparisons, r.forced);
        // the adversary still bites: far more than on a shuffle, which stays
        // near 1.1 n log2 n
        SortArray A;
        A.m_painted = false;
        A.FillArray(0, n, 1);
        RunSortAlgorithm(A, STD_SORT);
        EXPECT_GT(r.comparisons, A.run().comparisons * 3 / 2) << n;
    }
}

TEST(Adversary, ForcesTheKnownWorstCaseOfMergeSort)
{
    for (size_t n : {5u, 64u, 100u, 512u, 1000u}) {
        // top-down merge sort: n ceil(lg n) - 2^ceil(lg n) + 1 (Knuth, vol. 3, 5.2.4)
        size_t lg = 0;
        while ((size_t(1) << lg) < n) ++lg;
        const AdversaryRun merge = RunOnAdversary(MERGE, n, 0, 1);
        EXPECT_EQ(merge.comparisons, n * lg - (size_t(1) << lg) + 1) << n;
    }
}

TEST(Adversary, EveryComparingEntryGetsAPermutationItSortsWithTheSameComparisons)
{
    wxLogNull quiet;
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e) {
        if (!e->MakesComparisons()) continue;
        const size_t n = std::min<size_t>(e->size_limit <= 10 ? 6 : 64, e->size_limit);
        const AdversaryRun r = RunOnAdversary(Position(*e), n, 3, 5);
        SCOPED_TRACE(std::string(e->name.utf8_str()));
        std::vector<int32_t> sorted = r.input;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(sorted[i], static_cast<int32_t>(i + 1));
        EXPECT_TRUE(r.sorted);
        if (e->IsRepeatable()) {
            EXPECT_EQ(r.comparisons, r.forced);
        }
    }
}

TEST(Adversary, EntriesThatMakeNoComparisonsAreMarkedAndGetAShuffle)
{
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e) {
        const size_t n = e->size_limit <= 10 ? 3 : 16;
        SortArray A;
        A.m_painted = false;
        A.FillArray(0, n, 3);
        wxLogNull quiet;
        RunSortAlgorithm(A, Position(*e));
        SCOPED_TRACE(std::string(e->name.utf8_str()));
        EXPECT_EQ(e->MakesComparisons(), A.run().comparisons > 0);

        if (e->MakesComparisons()) continue;
        std::vector<int32_t> values = {7};
        EXPECT_FALSE(AdversaryInput(Position(*e), n, 0, 3, values));
        EXPECT_EQ(values, std::vector<int32_t>{7});
        EXPECT_FALSE(A.FillArrayFor(static_cast<unsigned>(INPUT_ADVERSARY), n, 3, Position(*e)));
        const std::vector<int> stand_in = Values(A);
        A.FillArray(0, n, 3);
        EXPECT_EQ(stand_in, Values(A));
    }
}

} // namespace
