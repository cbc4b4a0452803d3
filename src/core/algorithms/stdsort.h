// The standard library's sorts over SortArrayIterator: std::sort,
// std::stable_sort, std::make_heap followed by std::sort_heap,
// std::partial_sort of the whole range, and a top-down merge sort whose
// merges are std::inplace_merge; and std::list::sort on a list of the items.
#ifndef QUORVEX_ALGORITHMS_STDSORT_H
#define QUORVEX_ALGORITHMS_STDSORT_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArrayIterator.h"

void StlSort(SortArray& A);
void StlStableSort(SortArray& A);
void StlHeapSort(SortArray& A);
void StlPartialSort(SortArray& A);
void StlListSort(SortArray& A);
void StlInplaceMergeSort(SortArray& A);

extern const AlgoListing g_stdsort_listings[];
extern const size_t g_stdsort_listings_size;

#endif
