// Distribution sorts: counting, pigeonhole, bucket, gravity (bead), flash,
// American flag, proxmap and burst sort. (The radix sorts live in radixsort.)
#ifndef QUORVEX_ALGORITHMS_DISTRIBUTION_H
#define QUORVEX_ALGORITHMS_DISTRIBUTION_H

#include <cstddef>

#include "AlgoListing.h"
#include "SortArray.h"

void CountingSort(SortArray& A);
void PigeonholeSort(SortArray& A);
void BucketSort(SortArray& A);
void GravitySort(SortArray& A);
void FlashSort(SortArray& A);
void AmericanFlagSort(SortArray& A);
void ProxmapSort(SortArray& A);
void BurstSort(SortArray& A);

// The pseudo-code of this file's entries.
extern const AlgoListing g_distribution_listings[];
extern const size_t g_distribution_listings_size;

#endif
