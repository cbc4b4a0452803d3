// Exchange sorts: circle sort, pancake sort, binary quick sort (radix
// exchange) and Batcher's merge exchange.
#ifndef QUORVEX_ALGORITHMS_EXCHANGE_H
#define QUORVEX_ALGORITHMS_EXCHANGE_H

#include "SortArray.h"

void CircleSort(SortArray& A);
void PancakeSort(SortArray& A);
void BinaryQuickSort(SortArray& A);
void MergeExchangeSort(SortArray& A);

#endif
