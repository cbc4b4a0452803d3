// Two more comparator networks: Parberry's pairwise sorting network and Bose
// and Nelson's network. (Batcher's two live in sortnetwork.)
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

void PairwiseSortNetwork(SortArray& A);
void BoseNelsonSortNetwork(SortArray& A);

#endif
