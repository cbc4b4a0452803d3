// Boost.Sort's single-threaded sorts over SortArrayIterator: pdqsort (its
// branchy and its branchless form), spinsort, flat_stable_sort, spreadsort's
// integer_sort, heap_sort and insert_sort.
#ifndef QUORVEX_ALGORITHMS_BOOSTSORT_H
#define QUORVEX_ALGORITHMS_BOOSTSORT_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArrayIterator.h"

void BoostPdqSort(SortArray& A);
void BoostSpinSort(SortArray& A);
void BoostFlatStableSort(SortArray& A);
void BoostPdqSortBranchless(SortArray& A);
void BoostSpreadSort(SortArray& A);
void BoostHeapSort(SortArray& A);
void BoostInsertSort(SortArray& A);

extern const AlgoListing g_boostsort_listings[];
extern const size_t g_boostsort_listings_size;

#endif
