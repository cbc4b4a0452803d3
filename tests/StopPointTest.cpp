// A run stopped at any paced access: the stop unwinds out of the algorithm,
// and the array can be filled and sorted again at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SortAlgo.h"
#include "Trace.h"

namespace {

// Each of the nine sorts is stopped at four different paced accesses, on a fresh 40-item array
// each time.
TEST(StopPoint, QuickMergeHeapAndSmoothSortsUnwind)
{
    void (*const sorts[])(SortArray&) = {
        &QuickSortLR, &QuickSortLL, &QuickSortTernaryLR, &QuickSortTernaryLL, &QuickSortDualPivot,
        &MergeSort, &MergeSortIterative, &HeapSort, &SmoothSort,
    };
    for (size_t s = 0; s < sizeof(sorts) / sizeof(sorts[0]); ++s) {
        // The test expects a SortAbort even at access 150, so it needs every listed sort to make
        // at least 150 paced accesses on this 40-item input.
        for (unsigned at : {1u, 2u, 17u, 150u}) {
            SortArray A;
            A.FillArray(0, 40);
            {
                StopAt stop(A, at);
                EXPECT_THROW(sorts[s](A), SortAbort) << "sort " << s << ", access " << at;
                // The count equal to the stop point means nothing was paced after the stop, so the
                // algorithm went straight out instead of carrying on.
                EXPECT_EQ(stop.paces, at) << "sort " << s;
            }
            A.FillArray(0, 40);
            // The expected values come from the refilled array, so the check does not depend on
            // what the aborted run left behind.
            std::vector<int> expected = Values(A);
            std::sort(expected.begin(), expected.end());
            sorts[s](A);
            EXPECT_EQ(Values(A), expected) << "sort " << s << ", after a stop at " << at;
        }
    }
}

// Counts the paced accesses of a run.
class PaceCounter : public SortDelay
{
public:
    // Installs itself as the run's pacer for its lifetime and clears it in the destructor, so it
    // must not outlive the array it holds a reference to.
    explicit PaceCounter(SortArray& A) : m_A(A) { m_A.run().pacer = this; }
    ~PaceCounter() { m_A.run().pacer = nullptr; }
    void Pace() override { ++paces; }
    uint64_t paces = 0;

private:
    SortArray& m_A;
};

// Searches the catalogue linearly by name. A missing entry records a non-fatal failure and returns
// the first entry, so the remaining cases still run.
const AlgoListEntry& EntryNamed(const char* name)
{
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e)
        if (e->name == name) return *e;
    ADD_FAILURE() << "no entry " << name;
    return g_algolist[0];
}

TEST(StopPoint, NewerEntriesStopAtEveryAccessAndRepeatThemselves)
{
    struct Case
    {
        const char* name;
        size_t n;
    };
    const Case cases[] = {
        {"Exchange Sort", 12},       {"Optimized Bubble Sort", 12},    {"Splay Sort", 12},
        {"Cartesian Tree Sort", 12}, {"Drop-Merge Sort", 30},          {"Radix Sort (LSD, base 16)", 12},
        {"Radix Sort (MSD, base 16)", 40}, {"Proxmap Sort", 12},       {"Sleep Sort", 12},
        {"Stupid Sort", 12},         {"Silly Sort", 12},               {"Permutation Sort", 5},
        {"Bogobogo Sort", 5},        {"Pattern-Defeating Quicksort", 150}, {"Vergesort", 150},
        {"Poplar Sort", 20},         {"Bingo Sort", 20},
        {"Burst Sort", 60},          {"Quad Sort", 37},
        {"Shell Sort (Pratt gaps)", 40}, {"Flux Sort", 150},
        {"Crum Sort", 150},
    };
    // Declared outside the loop because ReplayDraws keeps a pointer to it across every refill.
    const std::vector<uint32_t> draws = {4242}; // bogobogo sort's one device number
    for (const Case& c : cases) {
        const AlgoListEntry& entry = EntryNamed(c.name);
        // the few-unique input gives equal keys and a shuffled order
        auto fill = [&](SortArray& A) {
            A.FillArray(6, c.n, 33);
            A.m_inversions_on = false;
            A.run().ReplayDraws(&draws);
        };
        std::string first_trace;
        uint64_t total = 0;
        // Two traced runs must match. Each stop run below refills the array and assumes it replays
        // exactly the run that was counted.
        for (int pass = 0; pass < 2; ++pass) {
            SortArray A;
            fill(A);
            TraceRecorder trace(A);
            entry.func(A);
            if (pass == 0) first_trace = trace.str();
            else EXPECT_EQ(trace.str(), first_trace) << c.name << " runs the same way twice";
        }
        SortArray counted;
        fill(counted);
        {
            PaceCounter counter(counted);
            entry.func(counted);
            // Read inside the scope, before the destructor unhooks the counter.
            total = counter.paces;
        }
        // With zero paced accesses, the stop loop would run no iterations and check nothing.
        ASSERT_GT(total, 0u) << c.name;
        // If total is 3, the stops come at 1, 2 and 3. The last access must also throw and leave
        // the count at exactly 3.
        for (uint64_t at = 1; at <= total; ++at) {
            SortArray A;
            fill(A);
            StopAt stop(A, at);
            EXPECT_THROW(entry.func(A), SortAbort) << c.name << ", access " << at;
            ASSERT_EQ(stop.paces, at) << c.name << ": no access after the stop";
        }
        SortArray A;
        fill(A);
        std::vector<int> expected = Values(A);
        std::sort(expected.begin(), expected.end());
        entry.func(A);
        EXPECT_EQ(Values(A), expected) << c.name;
    }
}

} // namespace
