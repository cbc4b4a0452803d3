#include "SortAlgo.h"

#include <wx/intl.h>

// Every catalogue text goes through the translation lookup; with no catalogue
// installed the texts appear as written.
static const unsigned int UNLIMITED = 0xFFFFFFFF;

const AlgoListEntry g_algolist[] = {
    { _("Selection Sort"), &SelectionSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_SELECTION, TRAIT_NONE },
    { _("Insertion Sort"), &InsertionSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_INSERTION, TRAIT_NONE },
    { _("Binary Insertion Sort"), &BinaryInsertionSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_INSERTION, TRAIT_NONE },
    { _("Merge Sort"), &MergeSort, UNLIMITED, 512,
      _("Merge sort which merges two sorted sequences into a shadow array,"
        "and then copies it back to the shown array."),
      FAMILY_MERGE, TRAIT_NONE },
    { _("Merge Sort (iterative)"), &MergeSortIterative, UNLIMITED, 512,
      _("Merge sort variant which iteratively merges subarrays of sizes of powers of two."),
      FAMILY_MERGE, TRAIT_NONE },
    { _("Quick Sort (LR ptrs)"), &QuickSortLR, UNLIMITED, UNLIMITED,
      _("Quick sort variant with left and right pointers."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE },
    { _("Quick Sort (LL ptrs)"), &QuickSortLL, UNLIMITED, UNLIMITED,
      _("Quick sort variant from 3rd edition of CLRS: two pointers on left."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE },
    { _("Quick Sort (ternary, LR ptrs)"), &QuickSortTernaryLR, UNLIMITED, UNLIMITED,
      _("Ternary-split quick sort variant, adapted from multikey quicksort by "
        "Bentley & Sedgewick: partitions \"=<?>=\" using two pairs of pointers "
        "at left and right, then copied to middle."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE },
    { _("Quick Sort (ternary, LL ptrs)"), &QuickSortTernaryLL, UNLIMITED, UNLIMITED,
      _("Ternary-split quick sort variant: partitions \"<>?=\" using two pointers "
        "at left and one at right. Afterwards copies the \"=\" to middle."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE },
    { _("Quick Sort (dual pivot)"), &QuickSortDualPivot, UNLIMITED, UNLIMITED,
      _("Dual pivot quick sort variant: partitions \"<1<2?>\" using three pointers, "
        "two at left and one at right."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE },
    { _("Bubble Sort"), &BubbleSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_EXCHANGE, TRAIT_NONE },
    { _("Cocktail Shaker Sort"), &CocktailShakerSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_EXCHANGE, TRAIT_NONE },
    { _("Gnome Sort"), &GnomeSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_EXCHANGE, TRAIT_NONE },
    { _("Comb Sort"), &CombSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_EXCHANGE, TRAIT_NONE },
    { _("Shell Sort"), &ShellSort, UNLIMITED, 1024, wxEmptyString,
      FAMILY_INSERTION, TRAIT_NONE },
    { _("Heap Sort"), &HeapSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_SELECTION, TRAIT_NONE },
    { _("Smooth Sort"), &SmoothSort, UNLIMITED, 1024, wxEmptyString,
      FAMILY_SELECTION, TRAIT_NONE },
    { _("Odd-Even Sort"), &OddEvenSort, UNLIMITED, 1024, wxEmptyString,
      FAMILY_EXCHANGE, TRAIT_NONE },
    { _("Batcher's Bitonic Sort"), &BitonicSort, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_NETWORK, TRAIT_NONE },
    { _("Batcher's Odd-Even Merge Sort"), &BatcherSortNetwork, UNLIMITED, UNLIMITED, wxEmptyString,
      FAMILY_NETWORK, TRAIT_NONE },
    { _("Cycle Sort"), &CycleSort, 512, UNLIMITED, wxEmptyString,
      FAMILY_SELECTION, TRAIT_NONE },
    { _("Radix Sort (LSD)"), &RadixSortLSD, UNLIMITED, 512,
      _("Least significant digit radix sort, which copies item into a shadow array during counting."),
      FAMILY_DISTRIBUTION, TRAIT_NONE },
    { _("Radix Sort (MSD)"), &RadixSortMSD, UNLIMITED, UNLIMITED,
      _("Most significant digit radix sort, which permutes items in-place by walking cycles."),
      FAMILY_DISTRIBUTION, TRAIT_NONE },
    { _("std::sort (gcc)"), &StlSort, UNLIMITED, 512, wxEmptyString,
      FAMILY_LIBRARY, TRAIT_NONE },
    { _("std::stable_sort (gcc)"), &StlStableSort, UNLIMITED, 512, wxEmptyString,
      FAMILY_LIBRARY, TRAIT_NONE },
    { _("std::sort_heap (gcc)"), &StlHeapSort, UNLIMITED, 512, wxEmptyString,
      FAMILY_LIBRARY, TRAIT_NONE },
    { _("Tim Sort"), &TimSort, UNLIMITED, 512, wxEmptyString,
      FAMILY_HYBRID, TRAIT_NONE },
    { _("Block Merge Sort (WikiSort)"), &WikiSort, UNLIMITED, 512,
      _("An O(1) place O(n log n) time stable merge sort."),
      FAMILY_MERGE, TRAIT_NONE },
    { _("Bogo Sort"), &BogoSort, 10, UNLIMITED, wxEmptyString,
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE },
    { _("Bozo Sort"), &BozoSort, 10, UNLIMITED, wxEmptyString,
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE },
    { _("Stooge Sort"), &StoogeSort, 256, 512, wxEmptyString,
      FAMILY_IMPRACTICAL, TRAIT_NONE },
    { _("Slow Sort"), &SlowSort, 128, 512, wxEmptyString,
      FAMILY_IMPRACTICAL, TRAIT_NONE },
    { _("Intro Sort"), &IntroSort, UNLIMITED, 512,
      _("Musser's introspective sort: median-of-3 quick sort that hands a range to heap sort "
        "once partitioning goes 2 log2 n levels deep; one insertion pass finishes the short ranges."),
      FAMILY_HYBRID, TRAIT_NONE },
    { _("Merge-Insertion Sort"), &MergeInsertionSort, UNLIMITED, 512,
      _("Ford and Johnson's merge insertion: sorts the larger items of pairs recursively, then "
        "binary-inserts the smaller ones in Jacobsthal order, nearly the fewest comparisons possible."),
      FAMILY_HYBRID, TRAIT_NONE },
    { _("Grail Sort"), &GrailSort, UNLIMITED, 512,
      _("Astrelin's Grail sort: a stable in-place block merge sort that gathers distinct keys "
        "for its internal buffer."),
      FAMILY_HYBRID, TRAIT_NONE },
    { _("Pairwise Sorting Network"), &PairwiseSortNetwork, UNLIMITED, UNLIMITED,
      _("Parberry's pairwise sorting network: sorts pairs first, then merges them with as many "
        "comparators as Batcher's odd-even merge network."),
      FAMILY_NETWORK, TRAIT_NONE },
    { _("Bose-Nelson Network"), &BoseNelsonSortNetwork, UNLIMITED, UNLIMITED,
      _("Bose and Nelson's recursive merging network, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_NONE },
    { _("boost::sort::pdqsort"), &BoostPdqSort, UNLIMITED, 512,
      _("Boost.Sort's pattern-defeating quick sort by Orson Peters, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_NONE },
    { _("boost::sort::spinsort"), &BoostSpinSort, UNLIMITED, 512,
      _("Boost.Sort's spinsort: a stable merge sort with a buffer of half the size, run through "
        "the array iterator."),
      FAMILY_LIBRARY, TRAIT_NONE },
    { _("boost::sort::flat_stable_sort"), &BoostFlatStableSort, UNLIMITED, 512,
      _("Boost.Sort's flat_stable_sort: a stable merge sort of blocks that needs little extra "
        "memory, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_NONE },
};

wxString AlgoFamilyName(AlgoFamily family)
{
    switch (family) {
    case FAMILY_INSERTION: return _("Insertion");
    case FAMILY_SELECTION: return _("Selection");
    case FAMILY_EXCHANGE: return _("Exchange");
    case FAMILY_MERGE: return _("Merge");
    case FAMILY_DISTRIBUTION: return _("Distribution");
    case FAMILY_HYBRID: return _("Hybrid");
    case FAMILY_NETWORK: return _("Network");
    case FAMILY_LIBRARY: return _("Library");
    case FAMILY_IMPRACTICAL: return _("Impractical");
    }
    ASSERT(false);
    return wxString();
}

bool FindAlgoFamily(const wxString& text, AlgoFamily& family)
{
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) {
        if (AlgoFamilyName(static_cast<AlgoFamily>(f)).CmpNoCase(text) == 0) {
            family = static_cast<AlgoFamily>(f);
            return true;
        }
    }
    return false;
}

const size_t g_algolist_size = sizeof(g_algolist) / sizeof(g_algolist[0]);
const AlgoListEntry* g_algolist_end = g_algolist + g_algolist_size;
