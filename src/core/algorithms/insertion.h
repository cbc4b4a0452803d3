// Insertion sorts into a structure beside the array: library sort (a gapped
// buffer), patience sort (piles), tree sort (a binary search tree) and
// splay sort (a splay tree).
#ifndef QUORVEX_ALGORITHMS_INSERTION_H
#define QUORVEX_ALGORITHMS_INSERTION_H

#include <cstddef>
#include <vector>

#include "AlgoListing.h"
#include "SortArray.h"

void LibrarySort(SortArray& A);

void PatienceSort(SortArray& A);
// Patience sort's first phase: deals the array's items onto piles, each on the
// leftmost pile whose top is greater, and returns the piles, bottom first.
std::vector<std::vector<SortItem>> PatienceDeal(SortArray& A);

void TreeSort(SortArray& A);
void SplaySort(SortArray& A);

// The pseudo-code of this file's entries.
extern const AlgoListing g_insertion_listings[];
extern const size_t g_insertion_listings_size;

#endif
