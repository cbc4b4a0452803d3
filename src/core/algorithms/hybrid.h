// Hybrid sorts: Musser's intro sort, Ford and Johnson's merge insertion and
// Peters's pattern-defeating quicksort, Morwenn's vergesort on top of it, and
// flux and crum sort, stable and in-place quick sorts over quad sort.
// (Grail sort, a hybrid as well, lives in grailsort.)
#ifndef QUORVEX_ALGORITHMS_HYBRID_H
#define QUORVEX_ALGORITHMS_HYBRID_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArray.h"

void IntroSort(SortArray& A);
void MergeInsertionSort(SortArray& A);
void PdqSort(SortArray& A);
// Pattern-defeating quicksort of A[lo, hi) alone.
void PdqSortRange(SortArray& A, size_t lo, size_t hi);
void Vergesort(SortArray& A);
void FluxSort(SortArray& A);
void CrumSort(SortArray& A);

// The pseudo-code of this file's entries.
extern const AlgoListing g_hybrid_listings[];
extern const size_t g_hybrid_listings_size;

namespace introsort {

// Ranges of at most this many items are left to the final insertion pass.
const size_t SIZE_THRESHOLD = 16;

// The number of partitioning levels before a range is heap sorted instead:
// 2 floor(log2 n).
size_t DepthLimit(size_t n);

} // namespace introsort

#endif
