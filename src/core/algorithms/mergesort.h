// Merge sorts: top-down and iterative, both through a shadow buffer; in place
// by rotations; and the run-merging sorts (natural merge sort, strand sort,
// powersort), which merge stably through a buffer for the left run;
// drop-merge sort and quad sort.
#ifndef QUORVEX_ALGORITHMS_MERGESORT_H
#define QUORVEX_ALGORITHMS_MERGESORT_H

#include <cstddef>
#include <vector>

#include "AlgoListing.h"
#include "SortArray.h"
#include "algorithms/elementary.h"

// The pseudo-code of this file's entries.
extern const AlgoListing g_mergesort_listings[];
extern const size_t g_mergesort_listings_size;

// Merges the sorted runs lo to mid - 1 and mid to hi - 1 through a shadow
// buffer; requires lo < mid < hi. Takes the right item first on a tie. Its
// markers name the lines of MERGE_CODE, which every listing of an entry that
// calls it opens with.
void Merge(SortArray& A, size_t lo, size_t mid, size_t hi);
#define MERGE_CODE \
    "procedure Merge(A, lo, mid, hi):\n"                       /*  1 */ \
    "    out = empty buffer; i = lo; j = mid\n"               /*  2 */ \
    "    while i < mid and j < hi:\n"                          /*  3 */ \
    "        if A[i] < A[j]:\n"                                /*  4 */ \
    "            append A[i] to out; i = i + 1\n"              /*  5 */ \
    "        else:\n"                                          /*  6 */ \
    "            append A[j] to out; j = j + 1\n"              /*  7 */ \
    "    while i < mid: append A[i] to out; i = i + 1\n"       /*  8 */ \
    "    while j < hi: append A[j] to out; j = j + 1\n"        /*  9 */ \
    "    for k from 0 to hi - lo - 1: A[lo + k] = out[k]\n"    /* 10 */

void MergeSort(SortArray& A);
void MergeSortIterative(SortArray& A);
void InPlaceMergeSort(SortArray& A);
void NaturalMergeSort(SortArray& A);
void StrandSort(SortArray& A);
void Powersort(SortArray& A);
void DropMergeSort(SortArray& A);
void QuadSort(SortArray& A);
// Quad sort of A[lo, hi) alone. Its markers name the lines of
// QUAD_SORT_RANGE_CODE, which every listing of an entry that calls it opens
// with (after insertion sort's, which it calls).
void QuadSortRange(SortArray& A, size_t lo, size_t hi);
#define QUAD_SORT_RANGE_CODE INSERTION_SORT_RANGE_CODE \
    "procedure QuadSort(A, first, end):\n"                                  /*  8 */ \
    "    n = end - first; if n < 2: return\n"                               /*  9 */ \
    "    for lo = first, first + 4, ... while lo + 4 <= end - n mod 4:\n"   /* 10 */ \
    "        sort the pairs A[lo], A[lo + 1] and A[lo + 2], A[lo + 3]\n"    /* 11 */ \
    "        if A[lo + 1] > A[lo + 2]:\n"                                   /* 12 */ \
    "            if A[lo] > A[lo + 3]: exchange the pairs\n"                /* 13 */ \
    "            else: ParityMerge(lo, lo + 2, lo + 4)\n"                   /* 14 */ \
    "    InsertionSort(A, end - n mod 4, end)\n"                            /* 15 */ \
    "    for width = 4, 8, ... while width < n:\n"                          /* 16 */ \
    "        for lo = first, first + 2width, ... while lo + width < end:\n" /* 17 */ \
    "            mid = lo + width; hi = min(lo + 2width, end)\n"            /* 18 */ \
    "            if A[mid - 1] > A[mid]:\n"                                 /* 19 */ \
    "                if hi - mid == width: ParityMerge(lo, mid, hi)\n"      /* 20 */ \
    "                else: FrontMerge(lo, mid, hi)\n"                       /* 21 */
// Drop-merge sort's first phase: leaves the kept items, non-decreasing, at the
// front of the array and gives their number; the dropped ones go into
// `dropped` in the order they were dropped.
size_t DropMergeKeep(SortArray& A, std::vector<SortItem>& dropped);

// The power of the boundary between the adjacent runs [s1, e1) and [e1, e2)
// of an array of n items, as powersort defines it: the first binary digit in
// which the two runs' midpoints, taken as fractions of n, differ.
unsigned PowersortNodePower(size_t s1, size_t e1, size_t e2, size_t n);

#endif
