// Boost.Sort's single-threaded sorts over SortArrayIterator: pdqsort,
// spinsort and flat_stable_sort.
#ifndef QUORVEX_ALGORITHMS_BOOSTSORT_H
#define QUORVEX_ALGORITHMS_BOOSTSORT_H

#include "SortArrayIterator.h"

void BoostPdqSort(SortArray& A);
void BoostSpinSort(SortArray& A);
void BoostFlatStableSort(SortArray& A);

#endif
