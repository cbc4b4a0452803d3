// Grail sort: Astrelin's stable in-place block merge sort.
#ifndef QUORVEX_ALGORITHMS_GRAILSORT_H
#define QUORVEX_ALGORITHMS_GRAILSORT_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArray.h"

// The catalogue entry "Grail Sort".
void GrailSort(SortArray& A);

extern const AlgoListing g_grailsort_listings[];
extern const size_t g_grailsort_listings_size;

#endif
