// Heap sorts, which colour every position by its level in the heap: on a
// binary heap (top-down and bottom-up), on a ternary heap and on a weak heap;
// smooth sort on Leonardo heaps; and poplar sort on perfect binary heaps kept
// in a row.
#ifndef QUORVEX_ALGORITHMS_HEAPSORT_H
#define QUORVEX_ALGORITHMS_HEAPSORT_H

#include <cstdint>

#include "AlgoListing.h"
#include "SortArray.h"

// The pseudo-code of this file's entries.
extern const AlgoListing g_heapsort_listings[];
extern const size_t g_heapsort_listings_size;

void HeapSort(SortArray& A);
void TernaryHeapSort(SortArray& A);
// Wegener's bottom-up heap sort on the same heap, coloured the same way.
void BottomUpHeapSort(SortArray& A);
void PoplarSort(SortArray& A);
void WeakHeapSort(SortArray& A);

// Leonardo numbers: 1, 1 and each further one the sum of the two before plus 1.
extern const int32_t LeonardoNumbers[43];

void SmoothSort(SortArray& A);

#endif
