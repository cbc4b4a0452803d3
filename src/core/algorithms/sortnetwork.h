// The two sorting networks: Batcher's bitonic sort and Batcher's odd-even
// merge sort.
#ifndef QUORVEX_ALGORITHMS_SORTNETWORK_H
#define QUORVEX_ALGORITHMS_SORTNETWORK_H

#include <cstdint>
#include <vector>

#include "AlgoListing.h"
#include "SortArray.h"

// One comparator: after it, position first holds the smaller item of the two.
struct SortNetworkComparator
{
    uint32_t first;
    uint32_t second;
    uint32_t depth; // recursion depth of the sort whose merge made it
    uint32_t layer; // recursion depth within that merge
};

// Each network sort's comparators for n items, in the order the sort
// executes them.
std::vector<SortNetworkComparator> BitonicNetwork(uint32_t n);
std::vector<SortNetworkComparator> BatcherNetwork(uint32_t n);

// Every network listing opens with Execute, so that its markers name the
// same lines in each.
#define EXECUTE_NETWORK_CODE \
    "procedure Execute(A, net):\n"                       /* 1 */ \
    "    for each comparator (i, j) of net, in order:\n" /* 2 */ \
    "        if A[i] > A[j]: swap A[i], A[j]\n"           /* 3 */

// Compares and exchanges as the network says, on Execute's lines.
void ExecuteNetwork(SortArray& A, const std::vector<SortNetworkComparator>& network);

// A network being built: for a run, its markers name the listing's lines as
// it goes (no item is touched); built on its own it has no run to tell.
struct NetworkBuild
{
    std::vector<SortNetworkComparator> net;
    SortArray* A;
    void line(uint16_t n) const
    {
        if (A) A->line(n);
    }
};

void BitonicSort(SortArray& A);
void BatcherSortNetwork(SortArray& A);

extern const AlgoListing g_sortnetwork_listings[];
extern const size_t g_sortnetwork_listings_size;

#endif
