// Exchange sorts: circle sort, pancake sort, binary quick sort (radix
// exchange), Batcher's merge exchange, the textbook exchange sort and Knuth's
// bubble sort with a bound.
#ifndef QUORVEX_ALGORITHMS_EXCHANGE_H
#define QUORVEX_ALGORITHMS_EXCHANGE_H

#include "SortArray.h"

void CircleSort(SortArray& A);
void PancakeSort(SortArray& A);
void BinaryQuickSort(SortArray& A);
void MergeExchangeSort(SortArray& A);
void ExchangeSort(SortArray& A);
void OptimizedBubbleSort(SortArray& A);

#endif
