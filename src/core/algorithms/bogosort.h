// The slow ones: bogo, bozo and bogobogo sort, which shuffle until the array
// is in order, permutation sort, which tries every order, the recursive
// stooge, slow and silly sort, stupid sort, and sleep sort.
#ifndef QUORVEX_ALGORITHMS_BOGOSORT_H
#define QUORVEX_ALGORITHMS_BOGOSORT_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArray.h"

// Scans for ascending order, marking every position found in order; a failed
// scan removes its marks again.
bool BogoCheckSorted(SortArray& A);
void BogoSort(SortArray& A);
void BozoSort(SortArray& A);
void StoogeSort(SortArray& A);
void SlowSort(SortArray& A);
void BogobogoSort(SortArray& A);
void PermutationSort(SortArray& A);
void SillySort(SortArray& A);
void StupidSort(SortArray& A);
void SleepSort(SortArray& A);

// The pseudo-code of this file's entries.
extern const AlgoListing g_bogosort_listings[];
extern const size_t g_bogosort_listings_size;

#endif
