/*
 * Holds the catalogue of sorting algorithms as one table. Each entry pairs a name and a
 * description, both marked for translation, with the sort's function, two limits that are either
 * UNLIMITED or a number, a family and a set of trait flags. The functions after the table turn an
 * entry's family and traits into translated text, and FindAlgoFamily turns typed text back into a
 * family by comparing it with those same translated names. FindListing ties an entry to its code
 * listing by the address of its sort function, searching listing tables defined elsewhere. The
 * size and end pointer let callers walk the table without hard-coding its length.
 */
#include "SortAlgo.h"

#include <wx/intl.h>

// Every catalogue text goes through the translation lookup; with no catalogue
// installed the texts appear as written.
static const unsigned int UNLIMITED = 0xFFFFFFFF;

// Names and descriptions are marked for translation here and translated
// where they are shown: the table is built before any language is chosen,
// and the command line and the scripts know the entries by these names.
const AlgoListEntry g_algolist[] = {
    { wxTRANSLATE("Selection Sort"), &SelectionSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Scans the unsorted rest for its smallest item and swaps it to the front of the rest."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Insertion Sort"), &InsertionSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Takes each item in turn and swaps it leftwards past the greater items before it."),
      FAMILY_INSERTION, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Binary Insertion Sort"), &BinaryInsertionSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Finds each item's place in the sorted prefix by binary search, then swaps it there; an "
        "item goes in front of equal ones."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Merge Sort"), &MergeSort, UNLIMITED, 512,
      wxTRANSLATE("Merge sort which merges two sorted sequences into a shadow array, "
        "and then copies it back to the shown array."),
      FAMILY_MERGE, TRAIT_NONE },
    { wxTRANSLATE("Merge Sort (iterative)"), &MergeSortIterative, UNLIMITED, 512,
      wxTRANSLATE("Merge sort variant which iteratively merges subarrays of sizes of powers of two."),
      FAMILY_MERGE, TRAIT_NONE },
    { wxTRANSLATE("Quick Sort (LR ptrs)"), &QuickSortLR, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Quick sort variant with left and right pointers."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (LL ptrs)"), &QuickSortLL, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Quick sort variant from 3rd edition of CLRS: two pointers on left."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (ternary, LR ptrs)"), &QuickSortTernaryLR, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Ternary-split quick sort variant, adapted from multikey quicksort by "
        "Bentley & Sedgewick: partitions \"=<?>=\" using two pairs of pointers "
        "at left and right, then copied to middle."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (ternary, LL ptrs)"), &QuickSortTernaryLL, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Ternary-split quick sort variant: partitions \"<>?=\" using two pointers "
        "at left and one at right. Afterwards copies the \"=\" to middle."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (dual pivot)"), &QuickSortDualPivot, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Dual pivot quick sort variant: partitions \"<1<2?>\" using three pointers, "
        "two at left and one at right."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Bubble Sort"), &BubbleSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Compares neighbours from left to right and swaps them when out of order, n - 1 passes, "
        "each one shorter."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Cocktail Shaker Sort"), &CocktailShakerSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Bubble sort in both directions: passes alternate right to left and left to right, each "
        "ending where the last swap was."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Gnome Sort"), &GnomeSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Walks right while neighbours are in order; on a pair out of order swaps it and steps "
        "back one place."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Comb Sort"), &CombSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Bubble sort over a gap that shrinks by the factor 1.3 each pass, then gap 1 passes until "
        "nothing moves."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Shell Sort"), &ShellSort, UNLIMITED, 1024,
      wxTRANSLATE("Insertion sort over shrinking gaps (..., 112, 48, 21, 7, 3, 1), so items travel far in few steps."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Heap Sort"), &HeapSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Builds a binary max-heap, coloured by level, then moves its top to the end of the array, "
        "one item at a time."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Smooth Sort"), &SmoothSort, UNLIMITED, 1024,
      wxTRANSLATE("Dijkstra's heap sort on a string of Leonardo heaps: nearly linear on nearly sorted input."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Odd-Even Sort"), &OddEvenSort, UNLIMITED, 1024,
      wxTRANSLATE("Compares and swaps the odd pairs, then the even pairs, until a round changes nothing."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Batcher's Bitonic Sort"), &BitonicSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Batcher's bitonic sorting network built for n items, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { wxTRANSLATE("Batcher's Odd-Even Merge Sort"), &BatcherSortNetwork, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Batcher's odd-even merge network for the next power of two, comparators beyond the array "
        "dropped, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { wxTRANSLATE("Cycle Sort"), &CycleSort, 512, UNLIMITED,
      wxTRANSLATE("Counts the smaller items to find each item's final place and writes it there, following "
        "the cycle it displaces: each item is written once."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Radix Sort (LSD)"), &RadixSortLSD, UNLIMITED, 512,
      wxTRANSLATE("Least significant digit radix sort, which copies item into a shadow array during counting."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Radix Sort (MSD)"), &RadixSortMSD, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Most significant digit radix sort, which permutes items in-place by walking cycles."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE },
    { wxTRANSLATE("std::sort (gcc)"), &StlSort, UNLIMITED, 512,
      wxTRANSLATE("The C++ library's introsort (libstdc++), run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("std::stable_sort (gcc)"), &StlStableSort, UNLIMITED, 512,
      wxTRANSLATE("The C++ library's stable merge sort with a buffer (libstdc++), run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { wxTRANSLATE("std::sort_heap (gcc)"), &StlHeapSort, UNLIMITED, 512,
      wxTRANSLATE("The C++ library's std::make_heap, then std::sort_heap (libstdc++), run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("Tim Sort"), &TimSort, UNLIMITED, 512,
      wxTRANSLATE("Peters' Tim sort: natural runs extended by binary insertion, merged by stack rules with galloping."),
      FAMILY_HYBRID, TRAIT_STABLE },
    { wxTRANSLATE("Block Merge Sort (WikiSort)"), &WikiSort, UNLIMITED, 512,
      wxTRANSLATE("An O(1) place O(n log n) time stable merge sort."),
      FAMILY_MERGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Bogo Sort"), &BogoSort, 10, UNLIMITED,
      wxTRANSLATE("Shuffles the whole array at random until it happens to be sorted."),
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE },
    { wxTRANSLATE("Bozo Sort"), &BozoSort, 10, UNLIMITED,
      wxTRANSLATE("Swaps two positions chosen at random until the array happens to be sorted."),
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Stooge Sort"), &StoogeSort, 256, 512,
      wxTRANSLATE("Sorts the first two thirds, then the last two thirds, then the first two thirds again."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { wxTRANSLATE("Slow Sort"), &SlowSort, 128, 512,
      wxTRANSLATE("Multiply and surrender: sorts both halves, puts the larger of their maxima last, then "
        "sorts all but the last again."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { wxTRANSLATE("Shell Sort (Ciura gaps)"), &ShellSortCiura, UNLIMITED, 1024,
      wxTRANSLATE("Shell sort on the gaps Ciura found by experiment: 1, 4, 10, 23, 57, 132, 301, 701, "
        "then each 2.25 times the one before."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Library Sort"), &LibrarySort, UNLIMITED, 1024,
      wxTRANSLATE("Gapped insertion sort: binary insertion into a buffer that keeps a gap beside every item, "
        "spread out again after each doubling; the sorted prefix is shown after every spreading."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { wxTRANSLATE("Patience Sort"), &PatienceSort, UNLIMITED, 1024,
      wxTRANSLATE("Deals the items onto piles whose tops ascend, each onto the leftmost pile with a greater "
        "top, then merges the piles through a heap of their tops."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { wxTRANSLATE("Tree Sort"), &TreeSort, UNLIMITED, 1024,
      wxTRANSLATE("Inserts every item into an unbalanced binary search tree over the array's positions, "
        "then writes them back in order; quadratic on sorted input."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { wxTRANSLATE("Double Selection Sort"), &DoubleSelectionSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Selection sort that finds the smallest and the largest unsorted item in one scan and puts "
        "them at both ends."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Tournament Sort"), &TournamentSort, UNLIMITED, 1024,
      wxTRANSLATE("A knockout tournament over the items: the champion goes out, its place is left empty and "
        "only its path is replayed."),
      FAMILY_SELECTION, TRAIT_STABLE },
    { wxTRANSLATE("Weak Heap Sort"), &WeakHeapSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Dutton's heap sort on a weak heap, which needs at most n log n + 0.1n comparisons."),
      FAMILY_SELECTION, TRAIT_NONE },
    { wxTRANSLATE("Ternary Heap Sort"), &TernaryHeapSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Heap sort on a heap in which every item has three children."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Circle Sort"), &CircleSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Swaps items mirrored around the middle of a range, then of each half, and repeats the whole "
        "pass until nothing moves."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Pancake Sort"), &PancakeSort, UNLIMITED, 512,
      wxTRANSLATE("Sorts only by reversing prefixes: flips the largest unsorted item to the front, then to the "
        "end of the unsorted part."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Binary Quick Sort"), &BinaryQuickSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Radix exchange sort: partitions by the highest bit with two pointers as quick sort "
        "partitions by a pivot, then each part by the next bit; no comparisons."),
      FAMILY_EXCHANGE, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE },
    { wxTRANSLATE("In-Place Merge Sort"), &InPlaceMergeSort, UNLIMITED, 1024,
      wxTRANSLATE("Stable merge sort with no buffer: merges by binary search and rotation "
        "(Dudzinski and Dydek)."),
      FAMILY_MERGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Natural Merge Sort"), &NaturalMergeSort, UNLIMITED, 512,
      wxTRANSLATE("Stable bottom-up merge sort over the ascending runs of the input: "
        "sorted input costs a single scan."),
      FAMILY_MERGE, TRAIT_STABLE },
    { wxTRANSLATE("Strand Sort"), &StrandSort, UNLIMITED, 128,
      wxTRANSLATE("Pulls ascending strands out of the unsorted rest and merges each into "
        "the sorted front."),
      FAMILY_MERGE, TRAIT_STABLE },
    { wxTRANSLATE("Powersort"), &Powersort, UNLIMITED, 512,
      wxTRANSLATE("Stable merge sort over the input's runs, merged in the order of their "
        "node powers (Munro and Wild)."),
      FAMILY_MERGE, TRAIT_STABLE },
    { wxTRANSLATE("Counting Sort"), &CountingSort, UNLIMITED, 512,
      wxTRANSLATE("Counts the items of each key, then writes every item from a shadow "
        "copy straight to its place. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Pigeonhole Sort"), &PigeonholeSort, UNLIMITED, 512,
      wxTRANSLATE("Drops every item into the hole of its key, then empties the holes in "
        "order. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Bucket Sort"), &BucketSort, UNLIMITED, 512,
      wxTRANSLATE("Spreads the items over n buckets by key, then insertion-sorts each "
        "bucket in place."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Gravity Sort"), &GravitySort, UNLIMITED, 128,
      wxTRANSLATE("Bead sort: every item is a row of beads, and the beads fall, lowest "
        "level first. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Flash Sort"), &FlashSort, UNLIMITED, 512,
      wxTRANSLATE("Neubert's flash sort: classifies the items by key, permutes them into "
        "their classes in place, then finishes with insertion sort."),
      FAMILY_DISTRIBUTION, TRAIT_NONE },
    { wxTRANSLATE("American Flag Sort"), &AmericanFlagSort, UNLIMITED, 512,
      wxTRANSLATE("In-place radix sort on bytes, most significant first, permuting each "
        "range into its piles in cycles. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE },
    { wxTRANSLATE("Intro Sort"), &IntroSort, UNLIMITED, 512,
      wxTRANSLATE("Musser's introspective sort: median-of-3 quick sort that hands a range to heap sort "
        "once partitioning goes 2 log2 n levels deep; one insertion pass finishes the short ranges."),
      FAMILY_HYBRID, TRAIT_IN_PLACE },
    { wxTRANSLATE("Merge-Insertion Sort"), &MergeInsertionSort, UNLIMITED, 512,
      wxTRANSLATE("Ford and Johnson's merge insertion: sorts the larger items of pairs recursively, then "
        "binary-inserts the smaller ones in Jacobsthal order, nearly the fewest comparisons possible."),
      FAMILY_HYBRID, TRAIT_NONE },
    { wxTRANSLATE("Grail Sort"), &GrailSort, UNLIMITED, 512,
      wxTRANSLATE("Astrelin's Grail sort: a stable in-place block merge sort that gathers distinct keys "
        "for its internal buffer."),
      FAMILY_HYBRID, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Pairwise Sorting Network"), &PairwiseSortNetwork, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Parberry's pairwise sorting network: sorts pairs first, then merges them with as many "
        "comparators as Batcher's odd-even merge network."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { wxTRANSLATE("Bose-Nelson Network"), &BoseNelsonSortNetwork, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Bose and Nelson's recursive merging network, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { wxTRANSLATE("boost::sort::pdqsort"), &BoostPdqSort, UNLIMITED, 512,
      wxTRANSLATE("Boost.Sort's pattern-defeating quick sort by Orson Peters, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("boost::sort::spinsort"), &BoostSpinSort, UNLIMITED, 512,
      wxTRANSLATE("Boost.Sort's spinsort: a stable merge sort with a buffer of half the size, run through "
        "the array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { wxTRANSLATE("boost::sort::flat_stable_sort"), &BoostFlatStableSort, UNLIMITED, 512,
      wxTRANSLATE("Boost.Sort's flat_stable_sort: a stable merge sort of blocks that needs little extra "
        "memory, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { wxTRANSLATE("Best Known Sorting Network"), &BestKnownSortNetwork, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Up to 16 items the smallest sorting network known for their number (60 comparators for 16, "
        "Green's count); above, blocks of 16 sorted so, then merged by Batcher's odd-even merges."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { wxTRANSLATE("Odd-Even Transposition Network"), &OddEvenTranspositionSortNetwork, UNLIMITED, 1024,
      wxTRANSLATE("n rounds comparing neighbours, the odd pairs and the even pairs in turn: n(n - 1) / 2 "
        "comparators, all executed whatever the input."),
      FAMILY_NETWORK, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Bubble Sorting Network"), &BubbleSortNetwork, UNLIMITED, 1024,
      wxTRANSLATE("Bubble sort's passes as a comparator network, run stage by stage: each pass starts two "
        "stages after the one before, so the passes sweep through together."),
      FAMILY_NETWORK, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (Hoare, random pivot)"), &QuickSortHoareRandom, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Hoare's original partition: two scans from the ends that stop at items not on their side and "
        "exchange them, around an item drawn at random from the run's seed."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (median of medians)"), &QuickSortMedianOfMedians, UNLIMITED, 1024,
      wxTRANSLATE("Three-way quick sort whose pivot is the median of the medians of groups of five (Blum, Floyd, "
        "Pratt, Rivest and Tarjan): O(n log n) comparisons even in the worst case."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (introselect median)"), &QuickSortIntroselect, UNLIMITED, 512,
      wxTRANSLATE("Quick sort on exact medians: the C++ library's introselect (std::nth_element) puts the "
        "median of each range in its place, then both halves are sorted alike."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Quick Sort (stable)"), &QuickSortStable, UNLIMITED, 512,
      wxTRANSLATE("Compares each item once with the middle item and writes the smaller, equal and greater ones "
        "back in their order of arrival, so equal items keep their order."),
      FAMILY_EXCHANGE, TRAIT_STABLE },
    { wxTRANSLATE("BlockQuicksort"), &BlockQuicksort, UNLIMITED, 512,
      wxTRANSLATE("Edelkamp and Weiss's quick sort: compares a block of 32 items from each end with the pivot, "
        "noting the ones on the wrong side, then swaps them pairwise."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Merge Exchange Sort"), &MergeExchangeSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Batcher's merge exchange (Knuth's Algorithm M): passes over the whole array compare items "
        "p apart, then merge by ever closer pairs; the same comparisons for every input."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("std::partial_sort (gcc)"), &StlPartialSort, UNLIMITED, 512,
      wxTRANSLATE("The C++ library's std::partial_sort over the whole range (libstdc++): its heap select "
        "builds the heap that std::sort_heap then empties, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("std::list::sort (gcc)"), &StlListSort, UNLIMITED, 512,
      wxTRANSLATE("Reads the items into a std::list, whose own merge sort (libstdc++) relinks the nodes, then "
        "writes them back in order."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { wxTRANSLATE("Merge Sort (std::inplace_merge)"), &StlInplaceMergeSort, UNLIMITED, 512,
      wxTRANSLATE("Top-down merge sort whose merges are the C++ library's std::inplace_merge (libstdc++), with "
        "the buffer it takes."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { wxTRANSLATE("boost::sort::pdqsort_branchless"), &BoostPdqSortBranchless, UNLIMITED, 512,
      wxTRANSLATE("Boost.Sort's pattern-defeating quick sort in its branchless form: block partitions that "
        "compare a block of items before moving any, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("boost::sort::spreadsort"), &BoostSpreadSort, UNLIMITED, 512,
      wxTRANSLATE("Boost.Sort's spreadsort for integers: bins by the leading bits of the keys from 1000 items "
        "on, pdqsort for fewer and for small bins, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("boost::sort::heap_sort"), &BoostHeapSort, UNLIMITED, 512,
      wxTRANSLATE("Boost.Sort's heap sort: the heap built by sifting each item up, run through the array "
        "iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { wxTRANSLATE("boost::sort::insert_sort"), &BoostInsertSort, UNLIMITED, 1024,
      wxTRANSLATE("Boost.Sort's insertion sort, used inside its other sorts for short ranges, run through the "
        "array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Exchange Sort"), &ExchangeSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Compares the first position with every later one and exchanges whenever the later item is "
        "smaller, then the second, and so on: always n(n-1)/2 comparisons."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { wxTRANSLATE("Optimized Bubble Sort"), &OptimizedBubbleSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Knuth's bubble sort: each pass stops at the last exchange of the pass before, and the sort "
        "ends after a pass without one."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Splay Sort"), &SplaySort, UNLIMITED, 1024,
      wxTRANSLATE("Tree sort on a splay tree: every new item is splayed to the root, so input that is nearly in "
        "order costs nearly linear time."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { wxTRANSLATE("Cartesian Tree Sort"), &CartesianTreeSort, UNLIMITED, 1024,
      wxTRANSLATE("Builds the Cartesian tree of the input, then picks the items in order through a heap that "
        "holds only the children of the items already picked."),
      FAMILY_SELECTION, TRAIT_STABLE },
    { wxTRANSLATE("Drop-Merge Sort"), &DropMergeSort, UNLIMITED, 512,
      wxTRANSLATE("Keeps a non-decreasing subsequence in place and drops the items that break it, then sorts "
        "the dropped items and merges them in: fast when few are out of place."),
      FAMILY_MERGE, TRAIT_NONE },
    { wxTRANSLATE("Radix Sort (LSD, base 16)"), &RadixSortLSD16, UNLIMITED, 512,
      wxTRANSLATE("Least significant digit radix sort on four bits at a time, through a shadow copy. "
        "No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Radix Sort (MSD, base 16)"), &RadixSortMSD16, UNLIMITED, 512,
      wxTRANSLATE("Most significant digit radix sort on four bits at a time: distributes a range through a "
        "shadow copy, then each of its 16 buckets by the next digit. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Proxmap Sort"), &ProxmapSort, UNLIMITED, 512,
      wxTRANSLATE("Standish's proxmap sort: maps every key to a subarray whose start the map's hit counts "
        "give, and inserts each item straight into its subarray."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Sleep Sort"), &SleepSort, UNLIMITED, 512,
      wxTRANSLATE("Every item sleeps as many ticks as its key and then takes the next place; simulated on a "
        "virtual clock, so nobody waits. No comparisons."),
      FAMILY_IMPRACTICAL, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { wxTRANSLATE("Stupid Sort"), &StupidSort, 64, UNLIMITED,
      wxTRANSLATE("Walks from the front to the first pair out of order, swaps it and walks again from the "
        "front."),
      FAMILY_IMPRACTICAL, TRAIT_STABLE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Silly Sort"), &SillySort, 64, UNLIMITED,
      wxTRANSLATE("Sorts both halves, puts the smaller of their minima first, then sorts all the rest again "
        "from scratch."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { wxTRANSLATE("Permutation Sort"), &PermutationSort, 8, UNLIMITED,
      wxTRANSLATE("Tries the orders of the items one by one, each a single swap from the one before (Heap's "
        "algorithm), until one is sorted."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { wxTRANSLATE("Bogobogo Sort"), &BogobogoSort, 7, UNLIMITED,
      wxTRANSLATE("Bogobogo-sorts all but the last item, and shuffles everything to start over unless the "
        "last item is not below them."),
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE },
    { wxTRANSLATE("Pattern-Defeating Quicksort"), &PdqSort, UNLIMITED, 512,
      wxTRANSLATE("Peters's pdqsort written out: median-of-3 quick sort that spots equal pivots and sorted "
        "partitions, breaks up bad patterns and falls back on heap sort; Boost's comparisons exactly."),
      FAMILY_HYBRID, TRAIT_IN_PLACE },
    { wxTRANSLATE("Vergesort"), &Vergesort, UNLIMITED, 512,
      wxTRANSLATE("Morwenn's vergesort: keeps the runs of at least n/log n items, reversing descending ones, "
        "sorts the rest by pdqsort and merges the pieces."),
      FAMILY_HYBRID, TRAIT_NONE },
    { wxTRANSLATE("Poplar Sort"), &PoplarSort, UNLIMITED, 1024,
      wxTRANSLATE("Bron and Hesselink's smooth sort on poplars, perfect binary heaps in a row with their roots "
        "last; the greatest root goes to the end each time."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Bingo Sort"), &BingoSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Selection sort by value: each scan moves every item of the largest remaining value to the "
        "end and finds the next value; fast on few distinct values."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Burst Sort"), &BurstSort, UNLIMITED, 512,
      wxTRANSLATE("Sinha and Zobel's burst sort on the keys' bytes: a trie whose buckets burst into new nodes "
        "when they grow too big, then each bucket insertion-sorted in place."),
      FAMILY_DISTRIBUTION, TRAIT_STABLE },
    { wxTRANSLATE("Quad Sort"), &QuadSort, UNLIMITED, 512,
      wxTRANSLATE("In the manner of Van den Hoven's quadsort: sorts blocks of four, then merges neighbours from "
        "both ends at once (parity merges), skipping runs already in order."),
      FAMILY_MERGE, TRAIT_STABLE },
    { wxTRANSLATE("Shell Sort (Pratt gaps)"), &ShellSortPratt, UNLIMITED, 1024,
      wxTRANSLATE("Shell sort on Pratt's gaps, every product of a power of 2 and a power of 3: each pass moves "
        "every item at most one gap, n log^2 n in all."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Flux Sort"), &FluxSort, UNLIMITED, 512,
      wxTRANSLATE("In the manner of Van den Hoven's fluxsort: a stable quick sort that splits each range through "
        "a buffer and hands small ranges to quad sort."),
      FAMILY_HYBRID, TRAIT_STABLE },
    { wxTRANSLATE("Crum Sort"), &CrumSort, UNLIMITED, 512,
      wxTRANSLATE("In the manner of Van den Hoven's crumsort: an in-place quick sort whose fulcrum partition "
        "fills gaps at both ends of the range from a small buffer; small ranges to quad sort."),
      FAMILY_HYBRID, TRAIT_IN_PLACE },
    { wxTRANSLATE("Shell Sort (Knuth gaps)"), &ShellSortKnuth, UNLIMITED, 1024,
      wxTRANSLATE("Shell sort on Knuth's gaps 1, 4, 13, 40, 121, ..., each three times the one before plus "
        "one, starting a little below n/3."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Shell Sort (Sedgewick gaps)"), &ShellSortSedgewick, UNLIMITED, 1024,
      wxTRANSLATE("Shell sort on Sedgewick's gaps 1, 8, 23, 77, 281, ..., 4^k + 3*2^(k-1) + 1: at most "
        "n^(4/3) steps, up to a constant factor."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { wxTRANSLATE("Bottom-Up Heap Sort"), &BottomUpHeapSort, UNLIMITED, UNLIMITED,
      wxTRANSLATE("Wegener's heap sort: each sift follows the larger children down to a leaf, then climbs "
        "back to where the item belongs, saving about half the comparisons."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
};

// Translates at call time through _(), so the name follows the language in force when it is
// called, not when the table was built. FindAlgoFamily parses with the same names, so whatever
// this returns for a family in the current language is exactly the text that parses back to it.
wxString AlgoFamilyName(AlgoFamily family)
{
    // There is no default, and every case returns. A value with no case here leaves the switch and
    // reaches the assertion below. Compilers that check switches over enums can also flag a family
    // added to AlgoFamily but left out here.
    switch (family) {
    // Each name is looked up in the catalogue by its English text. Changing a word here loses its
    // translation until the catalogue has the new text, and it changes which text FindAlgoFamily
    // accepts for that family.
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
    // Reached only for a value with no case, such as a new family or an integer cast into
    // AlgoFamily. If the assertion lets execution go on, the caller gets an empty name, and
    // FindAlgoFamily then compares the user's text against that empty name.
    ASSERT(false);
    return wxString();
}

// Builds one sentence from three yes-or-no answers of the entry, always in the same order:
// stability, then whether it works in place, then whether it compares items. For example, an entry
// that is stable, not in place and makes no comparisons gives "Stable, uses a buffer, orders by
// keys, no comparisons."
wxString AlgoTraitsText(const AlgoListEntry& entry)
{
    // Each phrase is its own catalogue entry, chosen by the entry's accessor. Only the first
    // phrase starts with a capital, because it opens the sentence.
    wxString text = entry.IsStable() ? _("Stable") : _("Not stable");
    // The separators are not translated, and the order of the three parts is fixed here. A
    // translation can change each phrase but not how the phrases are joined. Only the last phrase
    // carries the full stop, so that phrase must stay last.
    text += ", ";
    text += entry.IsInPlace() ? _("in place") : _("uses a buffer");
    text += ", ";
    text += entry.MakesComparisons() ? _("compares items.") : _("orders by keys, no comparisons.");
    return text;
}

// Parses a family name as the user sees it back into an AlgoFamily. On the first match it sets
// family and returns true. Otherwise it returns false and leaves family untouched, so a caller can
// preset a default and ignore the result.
bool FindAlgoFamily(const wxString& text, AlgoFamily& family)
{
    // Walks the integers from 0 up to ALGO_FAMILY_COUNT - 1 and casts each one to AlgoFamily. Any
    // value in that range with no case in AlgoFamilyName trips the assertion there on every call
    // that gets this far without an earlier match.
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) {
        // Compares with the translated name, ignoring case but not spaces. With no catalogue
        // installed, "merge" and "MERGE" both give FAMILY_MERGE, while " Merge" with a leading
        // space matches nothing. Under a catalogue, the English word matches only where the
        // translation keeps it.
        if (AlgoFamilyName(static_cast<AlgoFamily>(f)).CmpNoCase(text) == 0) {
            family = static_cast<AlgoFamily>(f);
            return true;
        }
    }
    // The text named no family in the current language, so family keeps whatever the caller put
    // there.
    return false;
}

// Counts the entries from the array's size in bytes. Adding or removing an entry above updates
// this count with no edit here. The count is computed in the one place where g_algolist's full
// array type, and so its length, is known.
const size_t g_algolist_size = sizeof(g_algolist) / sizeof(g_algolist[0]);
// Points one past the last entry, for loops in the style of standard iterators. It marks where the
// table ends and never addresses an entry to read.
const AlgoListEntry* g_algolist_end = g_algolist + g_algolist_size;

// Returns the listing whose function pointer equals the entry's function, or nullptr when none
// does, so callers must check before use. The result points at the listing inside its table, not
// at a copy. The match rests only on the function's address: the entry's name and family play no
// part.
const AlgoListing* FindListing(const AlgoListEntry& entry)
{
    // Pairs a listing array with its length, so that arrays of different sizes, defined in other
    // files, can be searched in one loop.
    struct Table
    {
        const AlgoListing* listings;
        size_t size;
    };
    // Built once, on the first call, as a function-local static. The order of the rows is the
    // search order: if two listings name the same function, the one in the earlier table wins. A
    // new listing table must be added here, or none of its listings can ever be found.
    static const Table TABLES[] = {
        {g_elementary_listings, g_elementary_listings_size},
        {g_quicksort_listings, g_quicksort_listings_size},
        {g_mergesort_listings, g_mergesort_listings_size},
        {g_heapsort_listings, g_heapsort_listings_size},
        {g_exchange_listings, g_exchange_listings_size},
        {g_selection_listings, g_selection_listings_size},
        {g_distribution_listings, g_distribution_listings_size},
        {g_radixsort_listings, g_radixsort_listings_size},
        {g_bogosort_listings, g_bogosort_listings_size},
        {g_insertion_listings, g_insertion_listings_size},
        {g_hybrid_listings, g_hybrid_listings_size},
        {g_sortnetwork_listings, g_sortnetwork_listings_size},
        {g_comparatornetwork_listings, g_comparatornetwork_listings_size},
        {g_timsort_listings, g_timsort_listings_size},
        {g_grailsort_listings, g_grailsort_listings_size},
        {g_blockmerge_listings, g_blockmerge_listings_size},
        {g_stdsort_listings, g_stdsort_listings_size},
        {g_boostsort_listings, g_boostsort_listings_size},
    };
    // An entry with no function returns at once. Without this check, it could match some listing
    // whose function is also null and get a listing that belongs to something else.
    if (!entry.func) return nullptr;
    // A plain linear search over the tables in turn. Each call can scan every listing of every
    // table, and nothing keeps the result between calls.
    for (const Table& t : TABLES)
        for (size_t k = 0; k < t.size; ++k)
            if (t.listings[k].func == entry.func) return &t.listings[k];
    // No table holds a listing for this entry's function.
    return nullptr;
}
