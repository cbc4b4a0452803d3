// The catalogue: its fixed order, names, functions, limits, families and
// traits, every entry described; and one suite over every entry: it sorts
// every input type at several sizes, stops at any paced access, executes
// again exactly from its record, and keeps equal items in order exactly when
// it claims to be stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "InputFile.h"
#include "ParamName.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "SortRun.h"
#include "Trace.h"

namespace {

const unsigned int U = 0xFFFFFFFF; // unlimited

struct Row
{
    const char* name;
    void (*func)(SortArray&);
    unsigned int size_limit;
    unsigned int inversion_limit;
    AlgoFamily family;
    unsigned traits;
};

const Row kCatalogue[] = {
    {"Selection Sort", &SelectionSort, U, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Insertion Sort", &InsertionSort, U, U, FAMILY_INSERTION, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Binary Insertion Sort", &BinaryInsertionSort, U, U, FAMILY_INSERTION, TRAIT_IN_PLACE},
    {"Merge Sort", &MergeSort, U, 512, FAMILY_MERGE, TRAIT_NONE},
    {"Merge Sort (iterative)", &MergeSortIterative, U, 512, FAMILY_MERGE, TRAIT_NONE},
    {"Quick Sort (LR ptrs)", &QuickSortLR, U, U, FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE},
    {"Quick Sort (LL ptrs)", &QuickSortLL, U, U, FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE},
    {"Quick Sort (ternary, LR ptrs)", &QuickSortTernaryLR, U, U, FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE},
    {"Quick Sort (ternary, LL ptrs)", &QuickSortTernaryLL, U, U, FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE},
    {"Quick Sort (dual pivot)", &QuickSortDualPivot, U, U, FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE},
    {"Bubble Sort", &BubbleSort, U, U, FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Cocktail Shaker Sort", &CocktailShakerSort, U, U, FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Gnome Sort", &GnomeSort, U, U, FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Comb Sort", &CombSort, U, U, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Shell Sort", &ShellSort, U, 1024, FAMILY_INSERTION, TRAIT_IN_PLACE},
    {"Heap Sort", &HeapSort, U, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Smooth Sort", &SmoothSort, U, 1024, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Odd-Even Sort", &OddEvenSort, U, 1024, FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Batcher's Bitonic Sort", &BitonicSort, U, U, FAMILY_NETWORK, TRAIT_IN_PLACE},
    {"Batcher's Odd-Even Merge Sort", &BatcherSortNetwork, U, U, FAMILY_NETWORK, TRAIT_IN_PLACE},
    {"Cycle Sort", &CycleSort, 512, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Radix Sort (LSD)", &RadixSortLSD, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Radix Sort (MSD)", &RadixSortMSD, U, U, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE},
    {"std::sort (gcc)", &StlSort, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"std::stable_sort (gcc)", &StlStableSort, U, 512, FAMILY_LIBRARY, TRAIT_STABLE},
    {"std::sort_heap (gcc)", &StlHeapSort, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"Tim Sort", &TimSort, U, 512, FAMILY_HYBRID, TRAIT_STABLE},
    {"Block Merge Sort (WikiSort)", &WikiSort, U, 512, FAMILY_MERGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Bogo Sort", &BogoSort, 10, U, FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE},
    {"Bozo Sort", &BozoSort, 10, U, FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE},
    {"Stooge Sort", &StoogeSort, 256, 512, FAMILY_IMPRACTICAL, TRAIT_IN_PLACE},
    {"Slow Sort", &SlowSort, 128, 512, FAMILY_IMPRACTICAL, TRAIT_IN_PLACE},
    {"Shell Sort (Ciura gaps)", &ShellSortCiura, U, 1024, FAMILY_INSERTION, TRAIT_IN_PLACE},
    {"Library Sort", &LibrarySort, U, 1024, FAMILY_INSERTION, TRAIT_STABLE},
    {"Patience Sort", &PatienceSort, U, 1024, FAMILY_INSERTION, TRAIT_STABLE},
    {"Tree Sort", &TreeSort, U, 1024, FAMILY_INSERTION, TRAIT_STABLE},
    {"Double Selection Sort", &DoubleSelectionSort, U, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Tournament Sort", &TournamentSort, U, 1024, FAMILY_SELECTION, TRAIT_STABLE},
    {"Weak Heap Sort", &WeakHeapSort, U, U, FAMILY_SELECTION, TRAIT_NONE},
    {"Ternary Heap Sort", &TernaryHeapSort, U, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Circle Sort", &CircleSort, U, U, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Pancake Sort", &PancakeSort, U, 512, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Binary Quick Sort", &BinaryQuickSort, U, U, FAMILY_EXCHANGE, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE},
    {"In-Place Merge Sort", &InPlaceMergeSort, U, 1024, FAMILY_MERGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Natural Merge Sort", &NaturalMergeSort, U, 512, FAMILY_MERGE, TRAIT_STABLE},
    {"Strand Sort", &StrandSort, U, 128, FAMILY_MERGE, TRAIT_STABLE},
    {"Powersort", &Powersort, U, 512, FAMILY_MERGE, TRAIT_STABLE},
    {"Counting Sort", &CountingSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Pigeonhole Sort", &PigeonholeSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Bucket Sort", &BucketSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Gravity Sort", &GravitySort, U, 128, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Flash Sort", &FlashSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_NONE},
    {"American Flag Sort", &AmericanFlagSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE},
    {"Intro Sort", &IntroSort, U, 512, FAMILY_HYBRID, TRAIT_IN_PLACE},
    {"Merge-Insertion Sort", &MergeInsertionSort, U, 512, FAMILY_HYBRID, TRAIT_NONE},
    {"Grail Sort", &GrailSort, U, 512, FAMILY_HYBRID, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Pairwise Sorting Network", &PairwiseSortNetwork, U, U, FAMILY_NETWORK, TRAIT_IN_PLACE},
    {"Bose-Nelson Network", &BoseNelsonSortNetwork, U, U, FAMILY_NETWORK, TRAIT_IN_PLACE},
    {"boost::sort::pdqsort", &BoostPdqSort, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"boost::sort::spinsort", &BoostSpinSort, U, 512, FAMILY_LIBRARY, TRAIT_STABLE},
    {"boost::sort::flat_stable_sort", &BoostFlatStableSort, U, 512, FAMILY_LIBRARY, TRAIT_STABLE},
    {"Best Known Sorting Network", &BestKnownSortNetwork, U, U, FAMILY_NETWORK, TRAIT_IN_PLACE},
    {"Odd-Even Transposition Network", &OddEvenTranspositionSortNetwork, U, 1024, FAMILY_NETWORK,
     TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Bubble Sorting Network", &BubbleSortNetwork, U, 1024, FAMILY_NETWORK, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Quick Sort (Hoare, random pivot)", &QuickSortHoareRandom, U, U, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Quick Sort (median of medians)", &QuickSortMedianOfMedians, U, 1024, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Quick Sort (introselect median)", &QuickSortIntroselect, U, 512, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Quick Sort (stable)", &QuickSortStable, U, 512, FAMILY_EXCHANGE, TRAIT_STABLE},
    {"BlockQuicksort", &BlockQuicksort, U, 512, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Merge Exchange Sort", &MergeExchangeSort, U, U, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"std::partial_sort (gcc)", &StlPartialSort, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"std::list::sort (gcc)", &StlListSort, U, 512, FAMILY_LIBRARY, TRAIT_STABLE},
    {"Merge Sort (std::inplace_merge)", &StlInplaceMergeSort, U, 512, FAMILY_LIBRARY, TRAIT_STABLE},
    {"boost::sort::pdqsort_branchless", &BoostPdqSortBranchless, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"boost::sort::spreadsort", &BoostSpreadSort, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"boost::sort::heap_sort", &BoostHeapSort, U, 512, FAMILY_LIBRARY, TRAIT_IN_PLACE},
    {"boost::sort::insert_sort", &BoostInsertSort, U, 1024, FAMILY_LIBRARY, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Exchange Sort", &ExchangeSort, U, U, FAMILY_EXCHANGE, TRAIT_IN_PLACE},
    {"Optimized Bubble Sort", &OptimizedBubbleSort, U, U, FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Splay Sort", &SplaySort, U, 1024, FAMILY_INSERTION, TRAIT_STABLE},
    {"Cartesian Tree Sort", &CartesianTreeSort, U, 1024, FAMILY_SELECTION, TRAIT_STABLE},
    {"Drop-Merge Sort", &DropMergeSort, U, 512, FAMILY_MERGE, TRAIT_NONE},
    {"Radix Sort (LSD, base 16)", &RadixSortLSD16, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Radix Sort (MSD, base 16)", &RadixSortMSD16, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Proxmap Sort", &ProxmapSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Sleep Sort", &SleepSort, U, 512, FAMILY_IMPRACTICAL, TRAIT_NO_COMPARISONS | TRAIT_STABLE},
    {"Stupid Sort", &StupidSort, 64, U, FAMILY_IMPRACTICAL, TRAIT_STABLE | TRAIT_IN_PLACE},
    {"Silly Sort", &SillySort, 64, U, FAMILY_IMPRACTICAL, TRAIT_IN_PLACE},
    {"Permutation Sort", &PermutationSort, 8, U, FAMILY_IMPRACTICAL, TRAIT_IN_PLACE},
    {"Bogobogo Sort", &BogobogoSort, 7, U, FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE},
    {"Pattern-Defeating Quicksort", &PdqSort, U, 512, FAMILY_HYBRID, TRAIT_IN_PLACE},
    {"Vergesort", &Vergesort, U, 512, FAMILY_HYBRID, TRAIT_NONE},
    {"Poplar Sort", &PoplarSort, U, 1024, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Bingo Sort", &BingoSort, U, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
    {"Burst Sort", &BurstSort, U, 512, FAMILY_DISTRIBUTION, TRAIT_STABLE},
    {"Quad Sort", &QuadSort, U, 512, FAMILY_MERGE, TRAIT_STABLE},
    {"Shell Sort (Pratt gaps)", &ShellSortPratt, U, 1024, FAMILY_INSERTION, TRAIT_IN_PLACE},
    {"Flux Sort", &FluxSort, U, 512, FAMILY_HYBRID, TRAIT_STABLE},
    {"Crum Sort", &CrumSort, U, 512, FAMILY_HYBRID, TRAIT_IN_PLACE},
    {"Shell Sort (Knuth gaps)", &ShellSortKnuth, U, 1024, FAMILY_INSERTION, TRAIT_IN_PLACE},
    {"Shell Sort (Sedgewick gaps)", &ShellSortSedgewick, U, 1024, FAMILY_INSERTION, TRAIT_IN_PLACE},
    {"Bottom-Up Heap Sort", &BottomUpHeapSort, U, U, FAMILY_SELECTION, TRAIT_IN_PLACE},
};

constexpr size_t kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);

// The first 32 entries keep their positions for good: scripts call them by number.
constexpr size_t kOriginalEntries = 32;

TEST(Catalogue, HoldsTheEntriesInTheirOrder)
{
    ASSERT_EQ(g_algolist_size, kCatalogueSize);
    ASSERT_EQ(g_algolist_end, g_algolist + kCatalogueSize);
    for (size_t k = 0; k < kCatalogueSize; ++k) {
        const AlgoListEntry& e = g_algolist[k];
        const Row& r = kCatalogue[k];
        EXPECT_EQ(e.name, r.name) << k;
        EXPECT_EQ(e.func, r.func) << r.name;
        EXPECT_EQ(e.size_limit, r.size_limit) << r.name;
        EXPECT_EQ(e.inversion_limit, r.inversion_limit) << r.name;
        EXPECT_EQ(e.family, r.family) << r.name;
        EXPECT_EQ(e.traits, r.traits) << r.name;
    }
}

TEST(Catalogue, ExactlyTheFiveQuickSortsCarryTheName)
{
    ASSERT_GE(g_algolist_size, kOriginalEntries);
    for (size_t k = 0; k < kOriginalEntries; ++k)
        EXPECT_EQ(g_algolist[k].name.Contains("Quick Sort"), k >= 5 && k <= 9) << g_algolist[k].name;
}

TEST(Catalogue, ExactlyTheFiveQuickSortsTakeThePivotRule)
{
    // later entries may carry "Quick Sort" in their names (a radix exchange
    // sort does) without taking a pivot rule: the window goes by the trait
    for (size_t k = 0; k < g_algolist_size; ++k)
        EXPECT_EQ(g_algolist[k].UsesPivotRule(), k >= 5 && k <= 9) << g_algolist[k].name;
}

TEST(Catalogue, FamiliesHaveDistinctNames)
{
    std::set<wxString> names;
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) {
        const wxString name = AlgoFamilyName(static_cast<AlgoFamily>(f));
        EXPECT_FALSE(name.empty()) << f;
        EXPECT_TRUE(names.insert(name.Lower()).second) << name;
    }
}

TEST(Catalogue, FamiliesAreFoundByNameInAnyCase)
{
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) {
        const wxString name = AlgoFamilyName(static_cast<AlgoFamily>(f));
        for (const wxString& text : {name, name.Upper(), name.Lower()}) {
            AlgoFamily found = FAMILY_IMPRACTICAL;
            ASSERT_TRUE(FindAlgoFamily(text, found)) << text;
            EXPECT_EQ(int(found), f) << text;
        }
    }
    AlgoFamily untouched = FAMILY_MERGE;
    EXPECT_FALSE(FindAlgoFamily("Merge Sort", untouched));
    EXPECT_FALSE(FindAlgoFamily("", untouched));
    EXPECT_EQ(untouched, FAMILY_MERGE);
}

TEST(Catalogue, NamesAreDistinctAndNonEmpty)
{
    std::set<wxString> names;
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e) {
        EXPECT_FALSE(e->name.empty());
        EXPECT_TRUE(names.insert(e->name).second) << e->name;
        EXPECT_NE(e->func, nullptr) << e->name;
    }
}

// One line each, a sentence with a space after every comma ("array,and" was
// once shown).
TEST(Catalogue, EveryEntryHasAOneLineDescription)
{
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e) {
        const wxString& d = e->description;
        ASSERT_FALSE(d.empty()) << e->name;
        EXPECT_EQ(d.Find('\n'), wxNOT_FOUND) << e->name;
        EXPECT_TRUE(d.EndsWith(".")) << e->name;
        for (size_t i = 0; i + 1 < d.length(); ++i)
            if (d[i] == ',') {
                EXPECT_EQ(d[i + 1], ' ') << e->name << ": " << d;
            }
    }
}

TEST(Catalogue, TraitsInWords)
{
    EXPECT_EQ(AlgoTraitsText(g_algolist[1]), "Stable, in place, compares items.");        // Insertion Sort
    EXPECT_EQ(AlgoTraitsText(g_algolist[3]), "Not stable, uses a buffer, compares items."); // Merge Sort
    EXPECT_EQ(AlgoTraitsText(g_algolist[21]), "Stable, uses a buffer, orders by keys, no comparisons.");
    EXPECT_EQ(AlgoTraitsText(g_algolist[22]), "Not stable, in place, orders by keys, no comparisons.");
}

// ---------------------------------------------------------------------------
// Every entry

// Entries that draw from the system's random device (bogo and bozo sort)
// finish in reasonable time on tiny shuffled inputs only.
bool Unbounded(const AlgoListEntry& e)
{
    return !e.IsRepeatable();
}

// The largest size worth running: the full 2048 items, or the entry's listed
// limit below that.
size_t LargeSize(const AlgoListEntry& e)
{
    if (Unbounded(e)) return 2048;
    return std::min<size_t>(2048, e.size_limit);
}

// Runs an entry as the worker does: inversion counting by its limit, then the
// algorithm.
void RunEntry(const AlgoListEntry& e, SortArray& A)
{
    A.PrepareInversions(e);
    e.func(A);
}

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::string Describe(const AlgoListEntry& e, unsigned type, size_t n)
{
    return std::string(e.name.utf8_str()) + ", input type " + std::to_string(type) + ", " +
           std::to_string(n) + " items";
}

// A test on one catalogue entry, the parameter being its index.
class CatalogueEntry : public ::testing::TestWithParam<size_t>
{
protected:
    const AlgoListEntry& entry() const { return g_algolist[GetParam()]; }

    void ExpectSorts(unsigned type, size_t n)
    {
        SortArray A;
        A.FillArrayFor(type, n, 1000 + type, GetParam());
        std::vector<int> expected = Values(A);
        std::sort(expected.begin(), expected.end());
        RunEntry(entry(), A);
        ASSERT_EQ(Values(A), expected) << Describe(entry(), type, n);
    }
};

TEST_P(CatalogueEntry, SortsEveryInputTypeAtSmallSizes)
{
    for (unsigned type = 0; type < g_input_types_size; ++type) {
        const size_t max_n = (Unbounded(entry()) && type != 1) ? 6 : std::min<size_t>(70, entry().size_limit);
        for (size_t n = 1; n <= max_n; ++n) ExpectSorts(type, n);
    }
}

TEST_P(CatalogueEntry, SortsEveryInputTypeAtLargerSizes)
{
    for (unsigned type = 0; type < g_input_types_size; ++type) {
        if (Unbounded(entry()) && type != 1) continue; // only a sorted input ends
        for (size_t n : {size_t(257), LargeSize(entry())})
            if (n <= LargeSize(entry())) ExpectSorts(type, n);
    }
}

// A stop ends a run by throwing SortAbort from the pacer at a paced access:
// the entry lets it through at that access and makes no further one, and the
// same input then sorts again with the same counts as before (nothing the
// stopped run left behind, such as a network's comparator list, changes it).
// The special inputs reach the parts of some entries that a shuffle seldom
// does.
struct StopRow
{
    const char* what;
    bool (*applies)(const AlgoListEntry&);
    std::vector<int> (*input)();
    uint64_t stride; // every stride-th access, besides the first few and the last
};

std::vector<int> Shuffled(size_t n, uint32_t seed)
{
    SortArray A;
    A.FillArray(0, n, seed);
    return Values(A);
}

bool Everyone(const AlgoListEntry& e) { return e.IsRepeatable(); }

const StopRow kStopRows[] = {
    {"40 shuffled items", &Everyone, [] { return Shuffled(40, 1); }, 0}, // stride 0: 1/40 of the run
    {"300 shuffled items", &Everyone, [] { return Shuffled(300, 2); }, 0},
    {"16 shuffled items, every access", [](const AlgoListEntry& e) { return e.family == FAMILY_NETWORK; },
     [] { return Shuffled(16, 8); }, 1},
    // internal buffers from the left range
    {"64 shuffled items, every access", [](const AlgoListEntry& e) { return e.name == "Block Merge Sort (WikiSort)"; },
     [] { return Shuffled(64, 77); }, 1},
    // three distinct keys: merges by rotation
    {"40 items of 3 keys, every access", [](const AlgoListEntry& e) { return e.name == "Block Merge Sort (WikiSort)"; },
     [] {
         std::mt19937 rng(77);
         std::vector<int> few(40);
         for (int& x : few) x = static_cast<int>(rng() % 3);
         return few;
     },
     1},
    {"300 shuffled cubic items", [](const AlgoListEntry& e) { return e.name == "Tim Sort"; },
     [] {
         SortArray A;
         A.FillArray(3, 300, 3);
         return Values(A);
     },
     13},
    {"300 shuffled items, every 97th", [](const AlgoListEntry& e) { return e.name == "Grail Sort"; },
     [] { return Shuffled(300, 4); }, 97},
    {"200 shuffled items, every 37th", [](const AlgoListEntry& e) { return e.family == FAMILY_LIBRARY; },
     [] { return Shuffled(200, 5); }, 37},
};

// Every run below starts its random numbers afresh from this seed.
constexpr uint32_t kSeed = 4711;

// How a full run went: its paced accesses and its counts.
struct FullRun
{
    uint64_t paces = 0, accesses = 0, comparisons = 0;
    std::vector<int> result;
};

FullRun RunFully(const AlgoListEntry& e, const std::vector<int>& input)
{
    SortArray A;
    SetValues(A, input);
    A.m_inversions_on = false; // the full recount per access is not the subject here
    A.run().Seed(kSeed);
    StopAt count(A, UINT64_MAX);
    e.func(A);
    return {count.paces, A.run().accesses, A.run().comparisons, Values(A)};
}

TEST_P(CatalogueEntry, StopsAtAnyAccess)
{
    const AlgoListEntry& e = entry();
    for (const StopRow& row : kStopRows) {
        if (!row.applies(e)) continue;
        SCOPED_TRACE(row.what);
        const std::vector<int> input = row.input();
        if (input.size() > e.size_limit) continue;
        const FullRun full = RunFully(e, input);
        ASSERT_EQ(full.result, Sorted(input));
        // every paced access counted: the count stops exactly at the stop too
        const bool all_counted = full.accesses == full.paces;
        const uint64_t stride = row.stride ? row.stride : std::max<uint64_t>(1, full.paces / 40);
        std::vector<uint64_t> stops = {1, 2, 17, 150, full.paces};
        for (uint64_t k = 3; k < full.paces; k += stride) stops.push_back(k);
        int rerun = 0;
        for (uint64_t k : stops) {
            if (k == 0 || k > full.paces) continue;
            SortArray A;
            SetValues(A, input);
            A.m_inversions_on = false;
            A.run().Seed(kSeed);
            {
                StopAt stop(A, k);
                EXPECT_THROW(e.func(A), SortAbort) << "stop at access " << k;
                EXPECT_EQ(stop.paces, k);
                if (all_counted) {
                    EXPECT_EQ(A.run().accesses, k);
                }
            }
            if (rerun++ < 4) { // the same array, filled again, runs the whole way
                SetValues(A, input);
                A.m_inversions_on = false;
                A.run().Seed(kSeed);
                e.func(A);
                EXPECT_EQ(A.run().comparisons, full.comparisons) << "after a stop at " << k;
                EXPECT_EQ(A.run().accesses, full.accesses) << "after a stop at " << k;
                EXPECT_EQ(Values(A), full.result) << "after a stop at " << k;
            }
        }
    }
}

// Bogo and bozo sort never end on a large shuffle by themselves: a stop ends
// them at once, with the items still a permutation of the input (they only
// swap).
class UnboundedEntry : public CatalogueEntry
{
};

TEST_P(UnboundedEntry, StopsAtAnyAccessOfARunThatWouldNotEnd)
{
    for (uint64_t k : {1u, 2u, 3u, 4097u, 20001u}) {
        SortArray A;
        A.FillArray(0, 2048, 6);
        const std::vector<int> before = Values(A);
        StopAt stop(A, k);
        EXPECT_THROW(entry().func(A), SortAbort);
        EXPECT_EQ(stop.paces, k) << "no access after the stop";
        EXPECT_EQ(Sorted(Values(A)), Sorted(before)) << "still a permutation";
    }
}

// Executed again from its record, a run makes the same accesses and
// comparisons token for token, random pivots and random devices included.
TEST_P(CatalogueEntry, ExecutesAgainExactlyFromItsRecord)
{
    const AlgoListEntry& e = entry();
    const size_t n = Unbounded(e) ? 6 : std::min<size_t>(100, e.size_limit);
    for (unsigned type : {0u, 5u, 6u}) {
        SortArray A;
        A.FillArray(type, n, 40 + type);
        A.run().pivot_rule = e.UsesPivotRule() ? 3 : 0; // the random pivot
        A.run().Seed(4711);
        SortRunRecord record;
        std::string live;
        {
            TraceRecorder trace(A);
            ASSERT_EQ(RunSortAlgorithm(A, GetParam(), &record), RunEnd::Sorted) << Describe(e, type, n);
            live = trace.str();
        }
        SortArray B;
        TraceRecorder again(B);
        EXPECT_EQ(ReplaySortRun(record, B, &again), RunEnd::Sorted);
        EXPECT_EQ(again.str(), live) << Describe(e, type, n);
        EXPECT_EQ(Values(B), Values(A));
    }
}

// Stability, checked by running: an entry that claims it keeps equal keys in
// order on every input here; one that does not claim it breaks the order on
// at least one of them.
TEST_P(CatalogueEntry, KeepsEqualItemsInOrderExactlyWhenItClaimsTo)
{
    const AlgoListEntry& e = entry();
    std::mt19937 rng(20261210);
    TaggedKeys tags;
    bool broken = false;
    std::string first_break;
    const size_t top = Unbounded(e) ? 6 : e.size_limit;
    for (size_t n : {2u, 3u, 5u, 7u, 16u, 33u, 70u, 300u}) {
        if (n > top) continue;
        for (int distinct : {1, 2, 5, 40}) {
            for (int attempt = 0; attempt < 3; ++attempt) {
                std::uniform_int_distribution<int> key(1, distinct);
                std::vector<int> keys(n);
                for (int& k : keys) k = key(rng);

                SortArray A;
                tags.Fill(A, keys);
                RunEntry(e, A);
                ASSERT_EQ(tags.Keys(A), Sorted(keys)) << e.name << ", " << n << " items";
                if (!tags.Stable(A) && !broken) {
                    broken = true;
                    first_break = std::to_string(n) + " items of " + std::to_string(distinct) + " keys";
                }
            }
        }
    }
    if (e.IsStable())
        EXPECT_FALSE(broken) << e.name << " claims to be stable, but not on " << first_break;
    else
        EXPECT_TRUE(broken) << e.name << " claims not to be stable, yet kept every order";
}

// The values an input file may hold at their extremes: the largest and the
// smallest, their neighbours, and many equal ones. Every entry sorts them
// (as the command line and the window run it) or refuses them with a message
// of one line; none leaves them unsorted.
std::vector<std::vector<int32_t>> ExtremeInputs(size_t n, uint32_t seed)
{
    const int32_t top = INPUT_FILE_MAX_VALUE;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> any(0, top);
    std::vector<std::vector<int32_t>> inputs;
    const auto make = [&](auto value) {
        std::vector<int32_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = value(i);
        inputs.push_back(v);
    };
    const int32_t corners[] = {0, 1, top - 1, top};
    make([&](size_t) { return top; });                                  // all the largest
    make([&](size_t) { return 0; });                                    // all the smallest
    make([&](size_t i) { return i % 2 ? 0 : top; });                    // the two alternating
    make([&](size_t) { return corners[rng() % 4]; });                   // the four corners shuffled
    make([&](size_t i) { return top - static_cast<int32_t>(i); });      // descending from the top
    make([&](size_t i) { return i % 3 ? top : any(rng); });             // two in three the largest
    make([&](size_t i) { return i == n / 2 ? top : i == 0 ? 0 : any(rng); }); // the whole range
    return inputs;
}

TEST_P(CatalogueEntry, SortsTheExtremeValuesOfAnInputFileOrRefusesThem)
{
    const AlgoListEntry& e = entry();
    std::vector<std::vector<int32_t>> inputs = {{5, INPUT_FILE_MAX_VALUE, 3, 0, 9}};
    for (size_t n : {1u, 2u, 3u, 5u, 6u, 17u, 64u, 300u}) {
        // bogo and bozo sort end in reasonable time on tiny inputs only
        if (n > e.size_limit || (Unbounded(e) && n > 6)) continue;
        for (uint32_t seed : {1u, 2u, 3u})
            for (const std::vector<int32_t>& input : ExtremeInputs(n, seed)) inputs.push_back(input);
    }
    for (const std::vector<int32_t>& input : inputs) {
        std::string shown;
        for (size_t i = 0; i < input.size() && i < 8; ++i) shown += std::to_string(input[i]) + " ";
        SCOPED_TRACE(std::string(e.name.utf8_str()) + " on " + std::to_string(input.size()) + " items: " + shown +
                     "...");
        SortArray A;
        A.SetValues(input);
        const RunEnd end = RunSortAlgorithm(A, GetParam());
        if (end == RunEnd::Failed) {
            // a refusal: it says why, in one line
            EXPECT_FALSE(A.run().failure.empty());
            EXPECT_EQ(A.run().failure.find('\n'), std::string::npos) << A.run().failure;
            continue;
        }
        ASSERT_EQ(end, RunEnd::Sorted);
        std::vector<int> expected(input.begin(), input.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(Values(A), expected);
    }
}

std::string EntryName(const ::testing::TestParamInfo<size_t>& info)
{
    return std::to_string(info.param) + "_" + ParamName(std::string(g_algolist[info.param].name.utf8_str()));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueEntry, ::testing::Range<size_t>(0, g_algolist_size), EntryName);

std::vector<size_t> UnboundedEntries()
{
    std::vector<size_t> unbounded;
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (Unbounded(g_algolist[k])) unbounded.push_back(k);
    return unbounded;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, UnboundedEntry, ::testing::ValuesIn(UnboundedEntries()), EntryName);

} // namespace
