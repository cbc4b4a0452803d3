// More comparator networks: Parberry's pairwise sorting network, Bose and
// Nelson's network, the best known networks for up to 16 items, the
// odd-even transposition network and bubble sort as a network. (Batcher's two live in sortnetwork.)
#ifndef QUORVEX_ALGORITHMS_COMPARATORNETWORK_H
#define QUORVEX_ALGORITHMS_COMPARATORNETWORK_H

#include <cstdint>
#include <vector>

#include "SortArray.h"
#include "algorithms/sortnetwork.h"

// The networks for n items, in the order they are executed: stage by stage,
// each comparator in the earliest stage after every earlier comparator on
// one of its two positions (its `layer`; `depth` is 0). first < second in
// every comparator.
std::vector<SortNetworkComparator> PairwiseNetwork(uint32_t n);
std::vector<SortNetworkComparator> BoseNelsonNetwork(uint32_t n);
// Up to BEST_KNOWN_MAX items the smallest network known for n; above, blocks
// of BEST_KNOWN_MAX sorted so and merged by Batcher's odd-even merges.
constexpr uint32_t BEST_KNOWN_MAX = 16;
std::vector<SortNetworkComparator> BestKnownNetwork(uint32_t n);
// n rounds of neighbours, odd and even pairs in turn: n(n - 1) / 2
// comparators, in stages of one round each.
std::vector<SortNetworkComparator> OddEvenTranspositionNetwork(uint32_t n);
// Bubble sort's passes as a network, n(n - 1) / 2 comparators; staged, the
// passes overlap.
std::vector<SortNetworkComparator> BubbleNetwork(uint32_t n);

void PairwiseSortNetwork(SortArray& A);
void BoseNelsonSortNetwork(SortArray& A);
void BestKnownSortNetwork(SortArray& A);
void OddEvenTranspositionSortNetwork(SortArray& A);
void BubbleSortNetwork(SortArray& A);

extern const AlgoListing g_comparatornetwork_listings[];
extern const size_t g_comparatornetwork_listings_size;

#endif
