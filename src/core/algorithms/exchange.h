// Exchange sorts: circle sort, pancake sort, binary quick sort (radix
// exchange), Batcher's merge exchange, the textbook exchange sort and Knuth's
// bubble sort with a bound.
#ifndef QUORVEX_ALGORITHMS_EXCHANGE_H
#define QUORVEX_ALGORITHMS_EXCHANGE_H

#include "AlgoListing.h"
#include "SortArray.h"

// The pseudo-code of this file's entries.
extern const AlgoListing g_exchange_listings[];
extern const size_t g_exchange_listings_size;

void CircleSort(SortArray& A);
void PancakeSort(SortArray& A);
void BinaryQuickSort(SortArray& A);
void MergeExchangeSort(SortArray& A);
void ExchangeSort(SortArray& A);
void OptimizedBubbleSort(SortArray& A);

#endif
