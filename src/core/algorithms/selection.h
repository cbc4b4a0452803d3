// Selection sorts: double selection sort, which takes both ends of the
// unsorted part in one scan, tournament sort on a winner tree, Cartesian
// tree sort and bingo sort.
#ifndef QUORVEX_ALGORITHMS_SELECTION_H
#define QUORVEX_ALGORITHMS_SELECTION_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArray.h"

void DoubleSelectionSort(SortArray& A);
void TournamentSort(SortArray& A);
void CartesianTreeSort(SortArray& A);
void BingoSort(SortArray& A);

// The pseudo-code of this file's entries.
extern const AlgoListing g_selection_listings[];
extern const size_t g_selection_listings_size;

#endif
