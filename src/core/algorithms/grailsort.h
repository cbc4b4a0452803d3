// Grail sort: Astrelin's stable in-place block merge sort.
#ifndef QUORVEX_ALGORITHMS_GRAILSORT_H
#define QUORVEX_ALGORITHMS_GRAILSORT_H

#include "SortArray.h"

// The catalogue entry "Grail Sort".
void GrailSort(SortArray& A);

#endif
