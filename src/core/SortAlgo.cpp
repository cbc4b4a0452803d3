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
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS },
    { _("Radix Sort (MSD)"), &RadixSortMSD, UNLIMITED, UNLIMITED,
      _("Most significant digit radix sort, which permutes items in-place by walking cycles."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS },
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

const size_t g_algolist_size = sizeof(g_algolist) / sizeof(g_algolist[0]);
const AlgoListEntry* g_algolist_end = g_algolist + g_algolist_size;
