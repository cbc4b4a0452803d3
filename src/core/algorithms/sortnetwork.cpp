#include "algorithms/sortnetwork.h"

#include <algorithm>
#include <vector>

// Each sort generates its whole network first, touching no array position,
// orders it by stage so that the picture shows the parallel stages sweeping
// over the array, and then executes it comparator by comparator.

typedef std::vector<SortNetworkComparator> Network;

static void ExecuteNetwork(SortArray& A, const Network& network)
{
    for (const SortNetworkComparator& c : network) {
        const SortItem& a = A[c.first];
        const SortItem& b = A[c.second];
        if (a > b) A.swap(c.first, c.second);
    }
}

static void BitonicMerge(Network& net, uint32_t lo, uint32_t count, bool up, uint32_t depth, uint32_t layer)
{
    if (count <= 1) return;
    uint32_t m = 1; // the greatest power of two below count
    while (m < count) m *= 2;
    m /= 2;
    for (uint32_t i = lo; i < lo + count - m; ++i) {
        if (up) net.push_back(SortNetworkComparator{i, i + m, depth, layer});
        else net.push_back(SortNetworkComparator{i + m, i, depth, layer});
    }
    BitonicMerge(net, lo, m, up, depth, layer + 1);
    BitonicMerge(net, lo + m, count - m, up, depth, layer + 1);
}

static void BitonicGenerate(Network& net, uint32_t lo, uint32_t count, bool up, uint32_t depth)
{
    if (count <= 1) return;
    const uint32_t m = count / 2;
    BitonicGenerate(net, lo, m, !up, depth + 1);
    BitonicGenerate(net, lo + m, count - m, up, depth + 1);
    BitonicMerge(net, lo, count, up, depth, 0);
}

Network BitonicNetwork(uint32_t n)
{
    Network net;
    BitonicGenerate(net, 0, n, true, 0);

    // a merge runs its outermost comparators first, then its halves
    std::sort(net.begin(), net.end(),
              [](const SortNetworkComparator& a, const SortNetworkComparator& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.layer != b.layer) return a.layer < b.layer;
                  return a.first < b.first;
              });
    return net;
}

void BitonicSort(SortArray& A)
{
    ExecuteNetwork(A, BitonicNetwork(static_cast<uint32_t>(A.size())));
}

// The odd-even merge network is built for a power of two; comparators that
// reach beyond the array's n items are dropped.
static void compare(Network& net, uint32_t i, uint32_t j, uint32_t depth, uint32_t layer, uint32_t n)
{
    ASSERT(i < j);
    if (j >= n) return;
    net.push_back(SortNetworkComparator{i, j, depth, layer});
}

static void BatcherMerge(Network& net, uint32_t lo, uint32_t count, uint32_t r, uint32_t depth,
                         uint32_t layer, uint32_t n)
{
    const uint32_t step = 2 * r;
    if (step < count) {
        BatcherMerge(net, lo, count, step, depth, layer + 1, n);     // even subsequence
        BatcherMerge(net, lo + r, count, step, depth, layer + 1, n); // odd subsequence
        for (uint32_t i = lo + r; i + r < lo + count; i += step) compare(net, i, i + r, depth, layer, n);
    }
    else {
        compare(net, lo, lo + r, depth, layer, n);
    }
}

static void BatcherGenerate(Network& net, uint32_t lo, uint32_t count, uint32_t depth, uint32_t n)
{
    if (count <= 1) return;
    const uint32_t m = count / 2;
    BatcherGenerate(net, lo, m, depth + 1, n);
    BatcherGenerate(net, lo + m, m, depth + 1, n);
    BatcherMerge(net, lo, count, 1, depth, 0, n);
}

Network BatcherNetwork(uint32_t n)
{
    uint32_t N = 1; // the smallest power of two not below n
    while (N < n) N *= 2;
    Network net;
    BatcherGenerate(net, 0, N, 0, n);

    // a merge merges its odd and even subsequences (deeper layers) first,
    // then applies its outermost comparators
    std::sort(net.begin(), net.end(),
              [](const SortNetworkComparator& a, const SortNetworkComparator& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.layer != b.layer) return a.layer > b.layer;
                  return a.first < b.first;
              });
    return net;
}

void BatcherSortNetwork(SortArray& A)
{
    ExecuteNetwork(A, BatcherNetwork(static_cast<uint32_t>(A.size())));
}
