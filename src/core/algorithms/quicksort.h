// Quick sorts: left and right pointers, two pointers on the left, the two
// ternary splits and dual pivot, with the pivot rule chosen in the window;
// and with pivots of their own: Hoare's partition around a random item, the
// median of medians, the exact median by introselect, a stable quick sort
// through a buffer, and BlockQuicksort.
#ifndef QUORVEX_ALGORITHMS_QUICKSORT_H
#define QUORVEX_ALGORITHMS_QUICKSORT_H

#include <cstdint>

#include <wx/arrstr.h>

#include "AlgoListing.h"
#include "SortArray.h"

// The pivot rule is the run's (SortRun::pivot_rule): 0 first item, 1 last
// item, 2 middle item, 3 random item (from the run's random numbers), 4 median
// of three; any other value picks the first item.

// The rule names in index order, for the pivot rule choice.
// The pseudo-code of this file's entries.
extern const AlgoListing g_quicksort_listings[];
extern const size_t g_quicksort_listings_size;

wxArrayString PivotRuleNames();

// A position in lo to hi - 1 by the run's pivot rule.
int64_t QuickSortSelectPivot(SortArray& A, int64_t lo, int64_t hi);

void QuickSortLR(SortArray& A);
void QuickSortLL(SortArray& A);
void QuickSortTernaryLR(SortArray& A);
void QuickSortTernaryLL(SortArray& A);
void QuickSortDualPivot(SortArray& A);

void QuickSortHoareRandom(SortArray& A);
void QuickSortMedianOfMedians(SortArray& A);
void QuickSortIntroselect(SortArray& A);
void QuickSortStable(SortArray& A);
void BlockQuicksort(SortArray& A);

// The median of the medians of groups of five of lo to hi - 1 (hi > lo): its
// position after the groups have been sorted and their medians gathered at
// the front of the range.
int64_t MedianOfMediansPivot(SortArray& A, int64_t lo, int64_t hi);

// BlockQuicksort's partition of lo to hi - 1 (hi > lo) around the item at lo:
// the items below it end before it, the others after it; returns its
// position.
int64_t BlockQuicksortPartition(SortArray& A, int64_t lo, int64_t hi);

#endif
