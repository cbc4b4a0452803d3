#include "SortAlgo.h"

#include <wx/intl.h>

// Every catalogue text goes through the translation lookup; with no catalogue
// installed the texts appear as written.
static const unsigned int UNLIMITED = 0xFFFFFFFF;

const AlgoListEntry g_algolist[] = {
    { _("Selection Sort"), &SelectionSort, UNLIMITED, UNLIMITED,
      _("Scans the unsorted rest for its smallest item and swaps it to the front of the rest."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Insertion Sort"), &InsertionSort, UNLIMITED, UNLIMITED,
      _("Takes each item in turn and swaps it leftwards past the greater items before it."),
      FAMILY_INSERTION, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Binary Insertion Sort"), &BinaryInsertionSort, UNLIMITED, UNLIMITED,
      _("Finds each item's place in the sorted prefix by binary search, then swaps it there; an "
        "item goes in front of equal ones."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { _("Merge Sort"), &MergeSort, UNLIMITED, 512,
      _("Merge sort which merges two sorted sequences into a shadow array, "
        "and then copies it back to the shown array."),
      FAMILY_MERGE, TRAIT_NONE },
    { _("Merge Sort (iterative)"), &MergeSortIterative, UNLIMITED, 512,
      _("Merge sort variant which iteratively merges subarrays of sizes of powers of two."),
      FAMILY_MERGE, TRAIT_NONE },
    { _("Quick Sort (LR ptrs)"), &QuickSortLR, UNLIMITED, UNLIMITED,
      _("Quick sort variant with left and right pointers."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { _("Quick Sort (LL ptrs)"), &QuickSortLL, UNLIMITED, UNLIMITED,
      _("Quick sort variant from 3rd edition of CLRS: two pointers on left."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { _("Quick Sort (ternary, LR ptrs)"), &QuickSortTernaryLR, UNLIMITED, UNLIMITED,
      _("Ternary-split quick sort variant, adapted from multikey quicksort by "
        "Bentley & Sedgewick: partitions \"=<?>=\" using two pairs of pointers "
        "at left and right, then copied to middle."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { _("Quick Sort (ternary, LL ptrs)"), &QuickSortTernaryLL, UNLIMITED, UNLIMITED,
      _("Ternary-split quick sort variant: partitions \"<>?=\" using two pointers "
        "at left and one at right. Afterwards copies the \"=\" to middle."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { _("Quick Sort (dual pivot)"), &QuickSortDualPivot, UNLIMITED, UNLIMITED,
      _("Dual pivot quick sort variant: partitions \"<1<2?>\" using three pointers, "
        "two at left and one at right."),
      FAMILY_EXCHANGE, TRAIT_PIVOT_RULE | TRAIT_IN_PLACE },
    { _("Bubble Sort"), &BubbleSort, UNLIMITED, UNLIMITED,
      _("Compares neighbours from left to right and swaps them when out of order, n - 1 passes, "
        "each one shorter."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Cocktail Shaker Sort"), &CocktailShakerSort, UNLIMITED, UNLIMITED,
      _("Bubble sort in both directions: passes alternate right to left and left to right, each "
        "ending where the last swap was."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Gnome Sort"), &GnomeSort, UNLIMITED, UNLIMITED,
      _("Walks right while neighbours are in order; on a pair out of order swaps it and steps "
        "back one place."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Comb Sort"), &CombSort, UNLIMITED, UNLIMITED,
      _("Bubble sort over a gap that shrinks by the factor 1.3 each pass, then gap 1 passes until "
        "nothing moves."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Shell Sort"), &ShellSort, UNLIMITED, 1024,
      _("Insertion sort over shrinking gaps (..., 112, 48, 21, 7, 3, 1), so items travel far in few steps."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { _("Heap Sort"), &HeapSort, UNLIMITED, UNLIMITED,
      _("Builds a binary max-heap, coloured by level, then moves its top to the end of the array, "
        "one item at a time."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Smooth Sort"), &SmoothSort, UNLIMITED, 1024,
      _("Dijkstra's heap sort on a string of Leonardo heaps: nearly linear on nearly sorted input."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Odd-Even Sort"), &OddEvenSort, UNLIMITED, 1024,
      _("Compares and swaps the odd pairs, then the even pairs, until a round changes nothing."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Batcher's Bitonic Sort"), &BitonicSort, UNLIMITED, UNLIMITED,
      _("Batcher's bitonic sorting network built for n items, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { _("Batcher's Odd-Even Merge Sort"), &BatcherSortNetwork, UNLIMITED, UNLIMITED,
      _("Batcher's odd-even merge network for the next power of two, comparators beyond the array "
        "dropped, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { _("Cycle Sort"), &CycleSort, 512, UNLIMITED,
      _("Counts the smaller items to find each item's final place and writes it there, following "
        "the cycle it displaces: each item is written once."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Radix Sort (LSD)"), &RadixSortLSD, UNLIMITED, 512,
      _("Least significant digit radix sort, which copies item into a shadow array during counting."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Radix Sort (MSD)"), &RadixSortMSD, UNLIMITED, UNLIMITED,
      _("Most significant digit radix sort, which permutes items in-place by walking cycles."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE },
    { _("std::sort (gcc)"), &StlSort, UNLIMITED, 512,
      _("The C++ library's introsort (libstdc++), run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("std::stable_sort (gcc)"), &StlStableSort, UNLIMITED, 512,
      _("The C++ library's stable merge sort with a buffer (libstdc++), run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { _("std::sort_heap (gcc)"), &StlHeapSort, UNLIMITED, 512,
      _("The C++ library's std::make_heap, then std::sort_heap (libstdc++), run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("Tim Sort"), &TimSort, UNLIMITED, 512,
      _("Peters' Tim sort: natural runs extended by binary insertion, merged by stack rules with galloping."),
      FAMILY_HYBRID, TRAIT_STABLE },
    { _("Block Merge Sort (WikiSort)"), &WikiSort, UNLIMITED, 512,
      _("An O(1) place O(n log n) time stable merge sort."),
      FAMILY_MERGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Bogo Sort"), &BogoSort, 10, UNLIMITED,
      _("Shuffles the whole array at random until it happens to be sorted."),
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE },
    { _("Bozo Sort"), &BozoSort, 10, UNLIMITED,
      _("Swaps two positions chosen at random until the array happens to be sorted."),
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE },
    { _("Stooge Sort"), &StoogeSort, 256, 512,
      _("Sorts the first two thirds, then the last two thirds, then the first two thirds again."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { _("Slow Sort"), &SlowSort, 128, 512,
      _("Multiply and surrender: sorts both halves, puts the larger of their maxima last, then "
        "sorts all but the last again."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { _("Shell Sort (Ciura gaps)"), &ShellSortCiura, UNLIMITED, 1024,
      _("Shell sort on the gaps Ciura found by experiment: 1, 4, 10, 23, 57, 132, 301, 701, "
        "then each 2.25 times the one before."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { _("Library Sort"), &LibrarySort, UNLIMITED, 1024,
      _("Gapped insertion sort: binary insertion into a buffer that keeps a gap beside every item, "
        "spread out again after each doubling; the sorted prefix is shown after every spreading."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { _("Patience Sort"), &PatienceSort, UNLIMITED, 1024,
      _("Deals the items onto piles whose tops ascend, each onto the leftmost pile with a greater "
        "top, then merges the piles through a heap of their tops."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { _("Tree Sort"), &TreeSort, UNLIMITED, 1024,
      _("Inserts every item into an unbalanced binary search tree over the array's positions, "
        "then writes them back in order; quadratic on sorted input."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { _("Double Selection Sort"), &DoubleSelectionSort, UNLIMITED, UNLIMITED,
      _("Selection sort that finds the smallest and the largest unsorted item in one scan and puts "
        "them at both ends."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Tournament Sort"), &TournamentSort, UNLIMITED, 1024,
      _("A knockout tournament over the items: the champion goes out, its place is left empty and "
        "only its path is replayed."),
      FAMILY_SELECTION, TRAIT_STABLE },
    { _("Weak Heap Sort"), &WeakHeapSort, UNLIMITED, UNLIMITED,
      _("Dutton's heap sort on a weak heap, which needs at most n log n + 0.1n comparisons."),
      FAMILY_SELECTION, TRAIT_NONE },
    { _("Ternary Heap Sort"), &TernaryHeapSort, UNLIMITED, UNLIMITED,
      _("Heap sort on a heap in which every item has three children."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Circle Sort"), &CircleSort, UNLIMITED, UNLIMITED,
      _("Swaps items mirrored around the middle of a range, then of each half, and repeats the whole "
        "pass until nothing moves."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Pancake Sort"), &PancakeSort, UNLIMITED, 512,
      _("Sorts only by reversing prefixes: flips the largest unsorted item to the front, then to the "
        "end of the unsorted part."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Binary Quick Sort"), &BinaryQuickSort, UNLIMITED, UNLIMITED,
      _("Radix exchange sort: partitions by the highest bit with two pointers as quick sort "
        "partitions by a pivot, then each part by the next bit; no comparisons."),
      FAMILY_EXCHANGE, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE },
    { _("In-Place Merge Sort"), &InPlaceMergeSort, UNLIMITED, 1024,
      _("Stable merge sort with no buffer: merges by binary search and rotation "
        "(Dudzinski and Dydek)."),
      FAMILY_MERGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Natural Merge Sort"), &NaturalMergeSort, UNLIMITED, 512,
      _("Stable bottom-up merge sort over the ascending runs of the input: "
        "sorted input costs a single scan."),
      FAMILY_MERGE, TRAIT_STABLE },
    { _("Strand Sort"), &StrandSort, UNLIMITED, 128,
      _("Pulls ascending strands out of the unsorted rest and merges each into "
        "the sorted front."),
      FAMILY_MERGE, TRAIT_STABLE },
    { _("Powersort"), &Powersort, UNLIMITED, 512,
      _("Stable merge sort over the input's runs, merged in the order of their "
        "node powers (Munro and Wild)."),
      FAMILY_MERGE, TRAIT_STABLE },
    { _("Counting Sort"), &CountingSort, UNLIMITED, 512,
      _("Counts the items of each key, then writes every item from a shadow "
        "copy straight to its place. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Pigeonhole Sort"), &PigeonholeSort, UNLIMITED, 512,
      _("Drops every item into the hole of its key, then empties the holes in "
        "order. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Bucket Sort"), &BucketSort, UNLIMITED, 512,
      _("Spreads the items over n buckets by key, then insertion-sorts each "
        "bucket in place."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Gravity Sort"), &GravitySort, UNLIMITED, 128,
      _("Bead sort: every item is a row of beads, and the beads fall, lowest "
        "level first. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Flash Sort"), &FlashSort, UNLIMITED, 512,
      _("Neubert's flash sort: classifies the items by key, permutes them into "
        "their classes in place, then finishes with insertion sort."),
      FAMILY_DISTRIBUTION, TRAIT_NONE },
    { _("American Flag Sort"), &AmericanFlagSort, UNLIMITED, 512,
      _("In-place radix sort on bytes, most significant first, permuting each "
        "range into its piles in cycles. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_IN_PLACE },
    { _("Intro Sort"), &IntroSort, UNLIMITED, 512,
      _("Musser's introspective sort: median-of-3 quick sort that hands a range to heap sort "
        "once partitioning goes 2 log2 n levels deep; one insertion pass finishes the short ranges."),
      FAMILY_HYBRID, TRAIT_IN_PLACE },
    { _("Merge-Insertion Sort"), &MergeInsertionSort, UNLIMITED, 512,
      _("Ford and Johnson's merge insertion: sorts the larger items of pairs recursively, then "
        "binary-inserts the smaller ones in Jacobsthal order, nearly the fewest comparisons possible."),
      FAMILY_HYBRID, TRAIT_NONE },
    { _("Grail Sort"), &GrailSort, UNLIMITED, 512,
      _("Astrelin's Grail sort: a stable in-place block merge sort that gathers distinct keys "
        "for its internal buffer."),
      FAMILY_HYBRID, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Pairwise Sorting Network"), &PairwiseSortNetwork, UNLIMITED, UNLIMITED,
      _("Parberry's pairwise sorting network: sorts pairs first, then merges them with as many "
        "comparators as Batcher's odd-even merge network."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { _("Bose-Nelson Network"), &BoseNelsonSortNetwork, UNLIMITED, UNLIMITED,
      _("Bose and Nelson's recursive merging network, executed stage by stage."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { _("boost::sort::pdqsort"), &BoostPdqSort, UNLIMITED, 512,
      _("Boost.Sort's pattern-defeating quick sort by Orson Peters, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("boost::sort::spinsort"), &BoostSpinSort, UNLIMITED, 512,
      _("Boost.Sort's spinsort: a stable merge sort with a buffer of half the size, run through "
        "the array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { _("boost::sort::flat_stable_sort"), &BoostFlatStableSort, UNLIMITED, 512,
      _("Boost.Sort's flat_stable_sort: a stable merge sort of blocks that needs little extra "
        "memory, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { _("Best Known Sorting Network"), &BestKnownSortNetwork, UNLIMITED, UNLIMITED,
      _("Up to 16 items the smallest sorting network known for their number (60 comparators for 16, "
        "Green's count); above, blocks of 16 sorted so, then merged by Batcher's odd-even merges."),
      FAMILY_NETWORK, TRAIT_IN_PLACE },
    { _("Odd-Even Transposition Network"), &OddEvenTranspositionSortNetwork, UNLIMITED, 1024,
      _("n rounds comparing neighbours, the odd pairs and the even pairs in turn: n(n - 1) / 2 "
        "comparators, all executed whatever the input."),
      FAMILY_NETWORK, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Bubble Sorting Network"), &BubbleSortNetwork, UNLIMITED, 1024,
      _("Bubble sort's passes as a comparator network, run stage by stage: each pass starts two "
        "stages after the one before, so the passes sweep through together."),
      FAMILY_NETWORK, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Quick Sort (Hoare, random pivot)"), &QuickSortHoareRandom, UNLIMITED, UNLIMITED,
      _("Hoare's original partition: two scans from the ends that stop at items not on their side and "
        "exchange them, around an item drawn at random from the run's seed."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Quick Sort (median of medians)"), &QuickSortMedianOfMedians, UNLIMITED, 1024,
      _("Three-way quick sort whose pivot is the median of the medians of groups of five (Blum, Floyd, "
        "Pratt, Rivest and Tarjan): O(n log n) comparisons even in the worst case."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Quick Sort (introselect median)"), &QuickSortIntroselect, UNLIMITED, 512,
      _("Quick sort on exact medians: the C++ library's introselect (std::nth_element) puts the "
        "median of each range in its place, then both halves are sorted alike."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Quick Sort (stable)"), &QuickSortStable, UNLIMITED, 512,
      _("Compares each item once with the middle item and writes the smaller, equal and greater ones "
        "back in their order of arrival, so equal items keep their order."),
      FAMILY_EXCHANGE, TRAIT_STABLE },
    { _("BlockQuicksort"), &BlockQuicksort, UNLIMITED, 512,
      _("Edelkamp and Weiss's quick sort: compares a block of 32 items from each end with the pivot, "
        "noting the ones on the wrong side, then swaps them pairwise."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Merge Exchange Sort"), &MergeExchangeSort, UNLIMITED, UNLIMITED,
      _("Batcher's merge exchange (Knuth's Algorithm M): passes over the whole array compare items "
        "p apart, then merge by ever closer pairs; the same comparisons for every input."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("std::partial_sort (gcc)"), &StlPartialSort, UNLIMITED, 512,
      _("The C++ library's std::partial_sort over the whole range (libstdc++): its heap select "
        "builds the heap that std::sort_heap then empties, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("std::list::sort (gcc)"), &StlListSort, UNLIMITED, 512,
      _("Reads the items into a std::list, whose own merge sort (libstdc++) relinks the nodes, then "
        "writes them back in order."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { _("Merge Sort (std::inplace_merge)"), &StlInplaceMergeSort, UNLIMITED, 512,
      _("Top-down merge sort whose merges are the C++ library's std::inplace_merge (libstdc++), with "
        "the buffer it takes."),
      FAMILY_LIBRARY, TRAIT_STABLE },
    { _("boost::sort::pdqsort_branchless"), &BoostPdqSortBranchless, UNLIMITED, 512,
      _("Boost.Sort's pattern-defeating quick sort in its branchless form: block partitions that "
        "compare a block of items before moving any, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("boost::sort::spreadsort"), &BoostSpreadSort, UNLIMITED, 512,
      _("Boost.Sort's spreadsort for integers: bins by the leading bits of the keys from 1000 items "
        "on, pdqsort for fewer and for small bins, run through the array iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("boost::sort::heap_sort"), &BoostHeapSort, UNLIMITED, 512,
      _("Boost.Sort's heap sort: the heap built by sifting each item up, run through the array "
        "iterator."),
      FAMILY_LIBRARY, TRAIT_IN_PLACE },
    { _("boost::sort::insert_sort"), &BoostInsertSort, UNLIMITED, 1024,
      _("Boost.Sort's insertion sort, used inside its other sorts for short ranges, run through the "
        "array iterator."),
      FAMILY_LIBRARY, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Exchange Sort"), &ExchangeSort, UNLIMITED, UNLIMITED,
      _("Compares the first position with every later one and exchanges whenever the later item is "
        "smaller, then the second, and so on: always n(n-1)/2 comparisons."),
      FAMILY_EXCHANGE, TRAIT_IN_PLACE },
    { _("Optimized Bubble Sort"), &OptimizedBubbleSort, UNLIMITED, UNLIMITED,
      _("Knuth's bubble sort: each pass stops at the last exchange of the pass before, and the sort "
        "ends after a pass without one."),
      FAMILY_EXCHANGE, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Splay Sort"), &SplaySort, UNLIMITED, 1024,
      _("Tree sort on a splay tree: every new item is splayed to the root, so input that is nearly in "
        "order costs nearly linear time."),
      FAMILY_INSERTION, TRAIT_STABLE },
    { _("Cartesian Tree Sort"), &CartesianTreeSort, UNLIMITED, 1024,
      _("Builds the Cartesian tree of the input, then picks the items in order through a heap that "
        "holds only the children of the items already picked."),
      FAMILY_SELECTION, TRAIT_STABLE },
    { _("Drop-Merge Sort"), &DropMergeSort, UNLIMITED, 512,
      _("Keeps a non-decreasing subsequence in place and drops the items that break it, then sorts "
        "the dropped items and merges them in: fast when few are out of place."),
      FAMILY_MERGE, TRAIT_NONE },
    { _("Radix Sort (LSD, base 16)"), &RadixSortLSD16, UNLIMITED, 512,
      _("Least significant digit radix sort on four bits at a time, through a shadow copy. "
        "No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Radix Sort (MSD, base 16)"), &RadixSortMSD16, UNLIMITED, 512,
      _("Most significant digit radix sort on four bits at a time: distributes a range through a "
        "shadow copy, then each of its 16 buckets by the next digit. No comparisons."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Proxmap Sort"), &ProxmapSort, UNLIMITED, 512,
      _("Standish's proxmap sort: maps every key to a subarray whose start the map's hit counts "
        "give, and inserts each item straight into its subarray."),
      FAMILY_DISTRIBUTION, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Sleep Sort"), &SleepSort, UNLIMITED, 512,
      _("Every item sleeps as many ticks as its key and then takes the next place; simulated on a "
        "virtual clock, so nobody waits. No comparisons."),
      FAMILY_IMPRACTICAL, TRAIT_NO_COMPARISONS | TRAIT_STABLE },
    { _("Stupid Sort"), &StupidSort, 64, UNLIMITED,
      _("Walks from the front to the first pair out of order, swaps it and walks again from the "
        "front."),
      FAMILY_IMPRACTICAL, TRAIT_STABLE | TRAIT_IN_PLACE },
    { _("Silly Sort"), &SillySort, 64, UNLIMITED,
      _("Sorts both halves, puts the smaller of their minima first, then sorts all the rest again "
        "from scratch."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { _("Permutation Sort"), &PermutationSort, 8, UNLIMITED,
      _("Tries the orders of the items one by one, each a single swap from the one before (Heap's "
        "algorithm), until one is sorted."),
      FAMILY_IMPRACTICAL, TRAIT_IN_PLACE },
    { _("Bogobogo Sort"), &BogobogoSort, 7, UNLIMITED,
      _("Bogobogo-sorts all but the last item, and shuffles everything to start over unless the "
        "last item is not below them."),
      FAMILY_IMPRACTICAL, TRAIT_RANDOM_DEVICE | TRAIT_IN_PLACE },
    { _("Pattern-Defeating Quicksort"), &PdqSort, UNLIMITED, 512,
      _("Peters's pdqsort written out: median-of-3 quick sort that spots equal pivots and sorted "
        "partitions, breaks up bad patterns and falls back on heap sort; Boost's comparisons exactly."),
      FAMILY_HYBRID, TRAIT_IN_PLACE },
    { _("Vergesort"), &Vergesort, UNLIMITED, 512,
      _("Morwenn's vergesort: keeps the runs of at least n/log n items, reversing descending ones, "
        "sorts the rest by pdqsort and merges the pieces."),
      FAMILY_HYBRID, TRAIT_NONE },
    { _("Poplar Sort"), &PoplarSort, UNLIMITED, 1024,
      _("Bron and Hesselink's smooth sort on poplars, perfect binary heaps in a row with their roots "
        "last; the greatest root goes to the end each time."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Bingo Sort"), &BingoSort, UNLIMITED, UNLIMITED,
      _("Selection sort by value: each scan moves every item of the largest remaining value to the "
        "end and finds the next value; fast on few distinct values."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
    { _("Burst Sort"), &BurstSort, UNLIMITED, 512,
      _("Sinha and Zobel's burst sort on the keys' bytes: a trie whose buckets burst into new nodes "
        "when they grow too big, then each bucket insertion-sorted in place."),
      FAMILY_DISTRIBUTION, TRAIT_STABLE },
    { _("Quad Sort"), &QuadSort, UNLIMITED, 512,
      _("In the manner of Van den Hoven's quadsort: sorts blocks of four, then merges neighbours from "
        "both ends at once (parity merges), skipping runs already in order."),
      FAMILY_MERGE, TRAIT_STABLE },
    { _("Shell Sort (Pratt gaps)"), &ShellSortPratt, UNLIMITED, 1024,
      _("Shell sort on Pratt's gaps, every product of a power of 2 and a power of 3: each pass moves "
        "every item at most one gap, n log^2 n in all."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { _("Flux Sort"), &FluxSort, UNLIMITED, 512,
      _("In the manner of Van den Hoven's fluxsort: a stable quick sort that splits each range through "
        "a buffer and hands small ranges to quad sort."),
      FAMILY_HYBRID, TRAIT_STABLE },
    { _("Crum Sort"), &CrumSort, UNLIMITED, 512,
      _("In the manner of Van den Hoven's crumsort: an in-place quick sort whose fulcrum partition "
        "fills gaps at both ends of the range from a small buffer; small ranges to quad sort."),
      FAMILY_HYBRID, TRAIT_IN_PLACE },
    { _("Shell Sort (Knuth gaps)"), &ShellSortKnuth, UNLIMITED, 1024,
      _("Shell sort on Knuth's gaps 1, 4, 13, 40, 121, ..., each three times the one before plus "
        "one, starting a little below n/3."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { _("Shell Sort (Sedgewick gaps)"), &ShellSortSedgewick, UNLIMITED, 1024,
      _("Shell sort on Sedgewick's gaps 1, 8, 23, 77, 281, ..., 4^k + 3*2^(k-1) + 1: at most "
        "n^(4/3) steps, up to a constant factor."),
      FAMILY_INSERTION, TRAIT_IN_PLACE },
    { _("Bottom-Up Heap Sort"), &BottomUpHeapSort, UNLIMITED, UNLIMITED,
      _("Wegener's heap sort: each sift follows the larger children down to a leaf, then climbs "
        "back to where the item belongs, saving about half the comparisons."),
      FAMILY_SELECTION, TRAIT_IN_PLACE },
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

wxString AlgoTraitsText(const AlgoListEntry& entry)
{
    wxString text = entry.IsStable() ? _("Stable") : _("Not stable");
    text += ", ";
    text += entry.IsInPlace() ? _("in place") : _("uses a buffer");
    text += ", ";
    text += entry.MakesComparisons() ? _("compares items.") : _("orders by keys, no comparisons.");
    return text;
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

const AlgoListing* FindListing(const AlgoListEntry& entry)
{
    struct Table
    {
        const AlgoListing* listings;
        size_t size;
    };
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
    };
    if (!entry.func) return nullptr;
    for (const Table& t : TABLES)
        for (size_t k = 0; k < t.size; ++k)
            if (t.listings[k].func == entry.func) return &t.listings[k];
    return nullptr;
}
