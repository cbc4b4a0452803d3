// Radix sorts on base-4 and base-16 digits, least and most significant digit
// first, and cycle sort.
#ifndef QUORVEX_ALGORITHMS_RADIXSORT_H
#define QUORVEX_ALGORITHMS_RADIXSORT_H

#include <cstddef>
#include <cstdint>

#include "AlgoListing.h"
#include "SortArray.h"

void RadixSortLSD(SortArray& A);
// The catalogue entry: the whole array from the most significant digit.
void RadixSortMSD(SortArray& A);
// Sorts [lo, hi) by the base-4 digits at positions pmax - depth down to 0; the
// items of the range agree in every more significant digit.
void RadixSortMSD(SortArray& A, uint64_t lo, uint64_t hi, uint64_t depth);
void CycleSort(SortArray& A);
// Stable radix sorts on base-16 digits through a shadow copy.
void RadixSortLSD16(SortArray& A);
void RadixSortMSD16(SortArray& A);

// The pseudo-code of this file's entries.
extern const AlgoListing g_radixsort_listings[];
extern const size_t g_radixsort_listings_size;

#endif
