// The catalogue: its fixed order, names, functions, limits and descriptions;
// and every entry against every input type: the result is sorted, holds the
// same values, and the stable entries keep equal items in order. Entries run
// at small sizes up to their size limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ParamName.h"
#include "SortAlgo.h"
#include "Trace.h"

namespace {

const unsigned int U = 0xFFFFFFFF; // unlimited

struct Row
{
    const char* name;
    void (*func)(SortArray&);
    unsigned int size_limit;
    unsigned int inversion_limit;
    const char* description;
    AlgoFamily family;
    unsigned traits;
    bool stable; // keeps equal keys in their input order
};

constexpr bool STABLE = true, UNSTABLE = false;

const Row kCatalogue[] = {
    {"Selection Sort", &SelectionSort, U, U, "",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Insertion Sort", &InsertionSort, U, U, "",
     FAMILY_INSERTION, TRAIT_NONE, STABLE},
    {"Binary Insertion Sort", &BinaryInsertionSort, U, U, "",
     FAMILY_INSERTION, TRAIT_NONE, UNSTABLE},
    {"Merge Sort", &MergeSort, U, 512,
     "Merge sort which merges two sorted sequences into a shadow array,and then copies it back to the "
     "shown array.",
     FAMILY_MERGE, TRAIT_NONE, UNSTABLE},
    {"Merge Sort (iterative)", &MergeSortIterative, U, 512,
     "Merge sort variant which iteratively merges subarrays of sizes of powers of two.",
     FAMILY_MERGE, TRAIT_NONE, UNSTABLE},
    {"Quick Sort (LR ptrs)", &QuickSortLR, U, U, "Quick sort variant with left and right pointers.",
     FAMILY_EXCHANGE, TRAIT_PIVOT_RULE, UNSTABLE},
    {"Quick Sort (LL ptrs)", &QuickSortLL, U, U,
     "Quick sort variant from 3rd edition of CLRS: two pointers on left.",
     FAMILY_EXCHANGE, TRAIT_PIVOT_RULE, UNSTABLE},
    {"Quick Sort (ternary, LR ptrs)", &QuickSortTernaryLR, U, U,
     "Ternary-split quick sort variant, adapted from multikey quicksort by Bentley & Sedgewick: "
     "partitions \"=<?>=\" using two pairs of pointers at left and right, then copied to middle.",
     FAMILY_EXCHANGE, TRAIT_PIVOT_RULE, UNSTABLE},
    {"Quick Sort (ternary, LL ptrs)", &QuickSortTernaryLL, U, U,
     "Ternary-split quick sort variant: partitions \"<>?=\" using two pointers at left and one at right. "
     "Afterwards copies the \"=\" to middle.",
     FAMILY_EXCHANGE, TRAIT_PIVOT_RULE, UNSTABLE},
    {"Quick Sort (dual pivot)", &QuickSortDualPivot, U, U,
     "Dual pivot quick sort variant: partitions \"<1<2?>\" using three pointers, two at left and one at "
     "right.",
     FAMILY_EXCHANGE, TRAIT_PIVOT_RULE, UNSTABLE},
    {"Bubble Sort", &BubbleSort, U, U, "",
     FAMILY_EXCHANGE, TRAIT_NONE, STABLE},
    {"Cocktail Shaker Sort", &CocktailShakerSort, U, U, "",
     FAMILY_EXCHANGE, TRAIT_NONE, STABLE},
    {"Gnome Sort", &GnomeSort, U, U, "",
     FAMILY_EXCHANGE, TRAIT_NONE, STABLE},
    {"Comb Sort", &CombSort, U, U, "",
     FAMILY_EXCHANGE, TRAIT_NONE, UNSTABLE},
    {"Shell Sort", &ShellSort, U, 1024, "",
     FAMILY_INSERTION, TRAIT_NONE, UNSTABLE},
    {"Heap Sort", &HeapSort, U, U, "",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Smooth Sort", &SmoothSort, U, 1024, "",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Odd-Even Sort", &OddEvenSort, U, 1024, "",
     FAMILY_EXCHANGE, TRAIT_NONE, STABLE},
    {"Batcher's Bitonic Sort", &BitonicSort, U, U, "",
     FAMILY_NETWORK, TRAIT_NONE, UNSTABLE},
    {"Batcher's Odd-Even Merge Sort", &BatcherSortNetwork, U, U, "",
     FAMILY_NETWORK, TRAIT_NONE, UNSTABLE},
    {"Cycle Sort", &CycleSort, 512, U, "",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Radix Sort (LSD)", &RadixSortLSD, U, 512,
     "Least significant digit radix sort, which copies item into a shadow array during counting.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, STABLE},
    {"Radix Sort (MSD)", &RadixSortMSD, U, U,
     "Most significant digit radix sort, which permutes items in-place by walking cycles.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, UNSTABLE},
    {"std::sort (gcc)", &StlSort, U, 512, "",
     FAMILY_LIBRARY, TRAIT_NONE, UNSTABLE},
    {"std::stable_sort (gcc)", &StlStableSort, U, 512, "",
     FAMILY_LIBRARY, TRAIT_NONE, STABLE},
    {"std::sort_heap (gcc)", &StlHeapSort, U, 512, "",
     FAMILY_LIBRARY, TRAIT_NONE, UNSTABLE},
    {"Tim Sort", &TimSort, U, 512, "",
     FAMILY_HYBRID, TRAIT_NONE, STABLE},
    {"Block Merge Sort (WikiSort)", &WikiSort, U, 512, "An O(1) place O(n log n) time stable merge sort.",
     FAMILY_MERGE, TRAIT_NONE, STABLE},
    {"Bogo Sort", &BogoSort, 10, U, "",
     FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE, UNSTABLE},
    {"Bozo Sort", &BozoSort, 10, U, "",
     FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE, UNSTABLE},
    {"Stooge Sort", &StoogeSort, 256, 512, "",
     FAMILY_IMPRACTICAL, TRAIT_NONE, UNSTABLE},
    {"Slow Sort", &SlowSort, 128, 512, "",
     FAMILY_IMPRACTICAL, TRAIT_NONE, UNSTABLE},
    {"Shell Sort (Ciura gaps)", &ShellSortCiura, U, 1024,
     "Shell sort on the gaps Ciura found by experiment: 1, 4, 10, 23, 57, 132, 301, 701, then each 2.25 "
     "times the one before.",
     FAMILY_INSERTION, TRAIT_NONE, UNSTABLE},
    {"Library Sort", &LibrarySort, U, 1024,
     "Gapped insertion sort: binary insertion into a buffer that keeps a gap beside every item, spread out "
     "again after each doubling; the sorted prefix is shown after every spreading.",
     FAMILY_INSERTION, TRAIT_NONE, STABLE},
    {"Patience Sort", &PatienceSort, U, 1024,
     "Deals the items onto piles whose tops ascend, each onto the leftmost pile with a greater top, then "
     "merges the piles through a heap of their tops.",
     FAMILY_INSERTION, TRAIT_NONE, STABLE},
    {"Tree Sort", &TreeSort, U, 1024,
     "Inserts every item into an unbalanced binary search tree over the array's positions, then writes them "
     "back in order; quadratic on sorted input.",
     FAMILY_INSERTION, TRAIT_NONE, STABLE},
    {"Double Selection Sort", &DoubleSelectionSort, U, U,
     "Selection sort that finds the smallest and the largest unsorted item in one scan and puts them at both "
     "ends.",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Tournament Sort", &TournamentSort, U, 1024,
     "A knockout tournament over the items: the champion goes out, its place is left empty and only its path "
     "is replayed.",
     FAMILY_SELECTION, TRAIT_NONE, STABLE},
    {"Weak Heap Sort", &WeakHeapSort, U, U,
     "Dutton's heap sort on a weak heap, which needs at most n log n + 0.1n comparisons.",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Ternary Heap Sort", &TernaryHeapSort, U, U,
     "Heap sort on a heap in which every item has three children.",
     FAMILY_SELECTION, TRAIT_NONE, UNSTABLE},
    {"Circle Sort", &CircleSort, U, U,
     "Swaps items mirrored around the middle of a range, then of each half, and repeats the whole pass until "
     "nothing moves.",
     FAMILY_EXCHANGE, TRAIT_NONE, UNSTABLE},
    {"Pancake Sort", &PancakeSort, U, 512,
     "Sorts only by reversing prefixes: flips the largest unsorted item to the front, then to the end of the "
     "unsorted part.",
     FAMILY_EXCHANGE, TRAIT_NONE, UNSTABLE},
    {"Binary Quick Sort", &BinaryQuickSort, U, U,
     "Radix exchange sort: partitions by the highest bit with two pointers as quick sort partitions by a "
     "pivot, then each part by the next bit; no comparisons.",
     FAMILY_EXCHANGE, TRAIT_NO_COMPARISONS, UNSTABLE},
    {"In-Place Merge Sort", &InPlaceMergeSort, U, 1024,
     "Stable merge sort with no buffer: merges by binary search and rotation (Dudzinski and Dydek).",
     FAMILY_MERGE, TRAIT_NONE, STABLE},
    {"Natural Merge Sort", &NaturalMergeSort, U, 512,
     "Stable bottom-up merge sort over the ascending runs of the input: sorted input costs a single scan.",
     FAMILY_MERGE, TRAIT_NONE, STABLE},
    {"Strand Sort", &StrandSort, U, 128,
     "Pulls ascending strands out of the unsorted rest and merges each into the sorted front.",
     FAMILY_MERGE, TRAIT_NONE, STABLE},
    {"Powersort", &Powersort, U, 512,
     "Stable merge sort over the input's runs, merged in the order of their node powers (Munro and Wild).",
     FAMILY_MERGE, TRAIT_NONE, STABLE},
    {"Counting Sort", &CountingSort, U, 512,
     "Counts the items of each key, then writes every item from a shadow copy straight to its place. "
     "No comparisons.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, STABLE},
    {"Pigeonhole Sort", &PigeonholeSort, U, 512,
     "Drops every item into the hole of its key, then empties the holes in order. No comparisons.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, STABLE},
    {"Bucket Sort", &BucketSort, U, 512,
     "Spreads the items over n buckets by key, then insertion-sorts each bucket in place.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, STABLE},
    {"Gravity Sort", &GravitySort, U, 128,
     "Bead sort: every item is a row of beads, and the beads fall, lowest level first. No comparisons.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, STABLE},
    {"Flash Sort", &FlashSort, U, 512,
     "Neubert's flash sort: classifies the items by key, permutes them into their classes in place, "
     "then finishes with insertion sort.",
     FAMILY_DISTRIBUTION, TRAIT_NONE, UNSTABLE},
    {"American Flag Sort", &AmericanFlagSort, U, 512,
     "In-place radix sort on bytes, most significant first, permuting each range into its piles in "
     "cycles. No comparisons.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS, UNSTABLE},
    {"Intro Sort", &IntroSort, U, 512,
     "Musser's introspective sort: median-of-3 quick sort that hands a range to heap sort once "
     "partitioning goes 2 log2 n levels deep; one insertion pass finishes the short ranges.",
     FAMILY_HYBRID, TRAIT_NONE, UNSTABLE},
    {"Merge-Insertion Sort", &MergeInsertionSort, U, 512,
     "Ford and Johnson's merge insertion: sorts the larger items of pairs recursively, then "
     "binary-inserts the smaller ones in Jacobsthal order, nearly the fewest comparisons possible.",
     FAMILY_HYBRID, TRAIT_NONE, UNSTABLE},
    {"Grail Sort", &GrailSort, U, 512,
     "Astrelin's Grail sort: a stable in-place block merge sort that gathers distinct keys for its "
     "internal buffer.",
     FAMILY_HYBRID, TRAIT_NONE, STABLE},
    {"Pairwise Sorting Network", &PairwiseSortNetwork, U, U,
     "Parberry's pairwise sorting network: sorts pairs first, then merges them with as many "
     "comparators as Batcher's odd-even merge network.",
     FAMILY_NETWORK, TRAIT_NONE, UNSTABLE},
    {"Bose-Nelson Network", &BoseNelsonSortNetwork, U, U,
     "Bose and Nelson's recursive merging network, executed stage by stage.",
     FAMILY_NETWORK, TRAIT_NONE, UNSTABLE},
    {"boost::sort::pdqsort", &BoostPdqSort, U, 512,
     "Boost.Sort's pattern-defeating quick sort by Orson Peters, run through the array iterator.",
     FAMILY_LIBRARY, TRAIT_NONE, UNSTABLE},
    {"boost::sort::spinsort", &BoostSpinSort, U, 512,
     "Boost.Sort's spinsort: a stable merge sort with a buffer of half the size, run through the "
     "array iterator.",
     FAMILY_LIBRARY, TRAIT_NONE, STABLE},
    {"boost::sort::flat_stable_sort", &BoostFlatStableSort, U, 512,
     "Boost.Sort's flat_stable_sort: a stable merge sort of blocks that needs little extra memory, "
     "run through the array iterator.",
     FAMILY_LIBRARY, TRAIT_NONE, STABLE},
    {"Exchange Sort", &ExchangeSort, U, U,
     "Compares the first position with every later one and exchanges whenever the later item is smaller, "
     "then the second, and so on: always n(n-1)/2 comparisons.",
     FAMILY_EXCHANGE, TRAIT_IN_PLACE, UNSTABLE},
    {"Optimized Bubble Sort", &OptimizedBubbleSort, U, U,
     "Knuth's bubble sort: each pass stops at the last exchange of the pass before, and the sort ends "
     "after a pass without one.",
     FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE, STABLE},
    {"Splay Sort", &SplaySort, U, 1024,
     "Tree sort on a splay tree: every new item is splayed to the root, so input that is nearly in order "
     "costs nearly linear time.",
     FAMILY_INSERTION, TRAIT_STABLE, STABLE},
    {"Cartesian Tree Sort", &CartesianTreeSort, U, 1024,
     "Builds the Cartesian tree of the input, then picks the items in order through a heap that holds "
     "only the children of the items already picked.",
     FAMILY_SELECTION, TRAIT_STABLE, STABLE},
    {"Drop-Merge Sort", &DropMergeSort, U, 512,
     "Keeps a non-decreasing subsequence in place and drops the items that break it, then sorts the "
     "dropped items and merges them in: fast when few are out of place.",
     FAMILY_MERGE, TRAIT_NONE, UNSTABLE},
    {"Radix Sort (LSD, base 16)", &RadixSortLSD16, U, 512,
     "Least significant digit radix sort on four bits at a time, through a shadow copy. No comparisons.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE, STABLE},
    {"Radix Sort (MSD, base 16)", &RadixSortMSD16, U, 512,
     "Most significant digit radix sort on four bits at a time: distributes a range through a shadow "
     "copy, then each of its 16 buckets by the next digit. No comparisons.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE, STABLE},
    {"Proxmap Sort", &ProxmapSort, U, 512,
     "Standish's proxmap sort: maps every key to a subarray whose start the map's hit counts give, and "
     "inserts each item straight into its subarray.",
     FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE, STABLE},
    {"Sleep Sort", &SleepSort, U, 512,
     "Every item sleeps as many ticks as its key and then takes the next place; simulated on a virtual "
     "clock, so nobody waits. No comparisons.",
     FAMILY_IMPRACTICAL, TRAIT_NO_COMPARISONS | TRAIT_STABLE, STABLE},
    {"Stupid Sort", &StupidSort, 64, U,
     "Walks from the front to the first pair out of order, swaps it and walks again from the front.",
     FAMILY_IMPRACTICAL, TRAIT_STABLE | TRAIT_IN_PLACE, STABLE},
    {"Silly Sort", &SillySort, 64, U,
     "Sorts both halves, puts the smaller of their minima first, then sorts all the rest again from "
     "scratch.",
     FAMILY_IMPRACTICAL, TRAIT_IN_PLACE, UNSTABLE},
    {"Permutation Sort", &PermutationSort, 8, U,
     "Tries the orders of the items one by one, each a single swap from the one before (Heap's "
     "algorithm), until one is sorted.",
     FAMILY_IMPRACTICAL, TRAIT_IN_PLACE, UNSTABLE},
    {"Bogobogo Sort", &BogobogoSort, 7, U,
     "Bogobogo-sorts all but the last item, and shuffles everything to start over unless the last item "
     "is not below them.",
     FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE, UNSTABLE},
    {"Pattern-Defeating Quicksort", &PdqSort, U, 512,
     "Peters's pdqsort written out: median-of-3 quick sort that spots equal pivots and sorted partitions, "
     "breaks up bad patterns and falls back on heap sort; Boost's comparisons exactly.",
     FAMILY_HYBRID, TRAIT_IN_PLACE, UNSTABLE},
    {"Vergesort", &Vergesort, U, 512,
     "Morwenn's vergesort: keeps the runs of at least n/log n items, reversing descending ones, sorts the "
     "rest by pdqsort and merges the pieces.",
     FAMILY_HYBRID, TRAIT_NONE, UNSTABLE},
    {"Poplar Sort", &PoplarSort, U, 1024,
     "Bron and Hesselink's smooth sort on poplars, perfect binary heaps in a row with their roots last; the "
     "greatest root goes to the end each time.",
     FAMILY_SELECTION, TRAIT_IN_PLACE, UNSTABLE},
    {"Bingo Sort", &BingoSort, U, U,
     "Selection sort by value: each scan moves every item of the largest remaining value to the end and "
     "finds the next value; fast on few distinct values.",
     FAMILY_SELECTION, TRAIT_IN_PLACE, UNSTABLE},
    {"Burst Sort", &BurstSort, U, 512,
     "Sinha and Zobel's burst sort on the keys' bytes: a trie whose buckets burst into new nodes when they "
     "grow too big, then each bucket insertion-sorted in place.",
     FAMILY_DISTRIBUTION, TRAIT_STABLE, STABLE},
    {"Quad Sort", &QuadSort, U, 512,
     "In the manner of Van den Hoven's quadsort: sorts blocks of four, then merges neighbours from both ends "
     "at once (parity merges), skipping runs already in order.",
     FAMILY_MERGE, TRAIT_STABLE, STABLE},
    {"Shell Sort (Pratt gaps)", &ShellSortPratt, U, 1024,
     "Shell sort on Pratt's gaps, every product of a power of 2 and a power of 3: each pass moves every item "
     "at most one gap, n log^2 n in all.",
     FAMILY_INSERTION, TRAIT_IN_PLACE, UNSTABLE},
    {"Flux Sort", &FluxSort, U, 512,
     "In the manner of Van den Hoven's fluxsort: a stable quick sort that splits each range through a "
     "buffer and hands small ranges to quad sort.",
     FAMILY_HYBRID, TRAIT_STABLE, STABLE},
    {"Crum Sort", &CrumSort, U, 512,
     "In the manner of Van den Hoven's crumsort: an in-place quick sort whose fulcrum partition fills gaps "
     "at both ends of the range from a small buffer; small ranges to quad sort.",
     FAMILY_HYBRID, TRAIT_IN_PLACE, UNSTABLE},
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
        EXPECT_EQ(e.description, r.description) << r.name;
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



// Bogo, bozo and bogobogo sort finish in reasonable time on tiny shuffled
// inputs only.
bool IsRandomised(const AlgoListEntry& e)
{
    return !e.IsRepeatable();
}

// The largest size worth running: the full 2048 items, except for the slow
// entries whose running times grow too fast (stooge, slow, silly, stupid and
// permutation sort); they run at their listed limits.
size_t LargeSize(const AlgoListEntry& e)
{
    if (!IsRandomised(e) && e.size_limit <= 256) return e.size_limit;
    return 2048;
}

// Runs an entry as the worker does: inversion counting by its limit, then the
// algorithm.
void RunEntry(const AlgoListEntry& e, SortArray& A)
{
    A.PrepareInversions(e);
    e.func(A);
}

std::string Describe(const AlgoListEntry& e, unsigned type, size_t n)
{
    return std::string(e.name.utf8_str()) + ", input type " + std::to_string(type) + ", " +
           std::to_string(n) + " items";
}

// A test on one catalogue entry, the parameter being its index.
class CatalogueEntryTest : public ::testing::TestWithParam<size_t>
{
protected:
    const AlgoListEntry& entry() const { return g_algolist[GetParam()]; }
};

class CatalogueSort : public CatalogueEntryTest
{
protected:
    void ExpectSorts(unsigned type, size_t n)
    {
        SortArray A;
        A.FillArray(type, n);
        std::vector<int> expected = Values(A);
        std::sort(expected.begin(), expected.end());
        RunEntry(entry(), A);
        ASSERT_EQ(Values(A), expected) << Describe(entry(), type, n);
    }
};

TEST_P(CatalogueSort, SortsEveryInputTypeAtSmallSizes)
{
    for (unsigned type = 0; type < 6; ++type) {
        size_t max_n = (IsRandomised(entry()) && type != 1) ? 6 : 70;
        if (!IsRandomised(entry())) max_n = std::min<size_t>(max_n, entry().size_limit);
        for (size_t n = 1; n <= max_n; ++n) ExpectSorts(type, n);
    }
}

TEST_P(CatalogueSort, SortsEveryInputTypeAtLargeSize)
{
    for (unsigned type = 0; type < 6; ++type) {
        if (IsRandomised(entry()) && type != 1) continue; // only a sorted input ends
        ExpectSorts(type, LargeSize(entry()));
    }
}

// Run over the stable entries only.
class CatalogueStableSort : public CatalogueEntryTest
{
};

TEST_P(CatalogueStableSort, KeepsEqualItemsInOrder)
{
    std::mt19937 rng(20261210);
    TaggedKeys tags;
    for (size_t n : {2u, 3u, 7u, 16u, 33u, 70u, 300u}) {
        for (int distinct : {1, 2, 5, 40}) {
            std::uniform_int_distribution<int> key(1, distinct);
            std::vector<int> keys(n);
            for (int& k : keys) k = key(rng);

            SortArray A;
            tags.Fill(A, keys);
            RunEntry(entry(), A);

            std::vector<int> expected = keys;
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(tags.Keys(A), expected) << entry().name << ", " << n << " items";
            ASSERT_TRUE(tags.Stable(A)) << entry().name << ", " << n << " items, " << distinct
                                        << " distinct keys";
        }
    }
}

std::string EntryName(const ::testing::TestParamInfo<size_t>& info)
{
    return std::to_string(info.param) + "_" + ParamName(std::string(g_algolist[info.param].name.utf8_str()));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueSort, ::testing::Range<size_t>(0, g_algolist_size),
                         EntryName);

std::vector<size_t> StableEntries()
{
    std::vector<size_t> stable;
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (kCatalogue[k].stable) stable.push_back(k);
    return stable;
}

INSTANTIATE_TEST_SUITE_P(Stable, CatalogueStableSort, ::testing::ValuesIn(StableEntries()), EntryName);

TEST(Catalogue, NamesAreDistinctAndNonEmpty)
{
    std::set<wxString> names;
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e) {
        EXPECT_FALSE(e->name.empty());
        EXPECT_TRUE(names.insert(e->name).second) << e->name;
        EXPECT_NE(e->func, nullptr) << e->name;
    }
}

} // namespace
