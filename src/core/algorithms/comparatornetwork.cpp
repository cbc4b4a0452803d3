#include "algorithms/comparatornetwork.h"

#include <algorithm>
#include <vector>

// Each sort generates its whole network first, touching no array position,
// then executes it comparator by comparator. The generation order of both is
// recursive; ordering by stage lets the picture show the parallel stages
// sweep over the array.

namespace {

typedef std::vector<SortNetworkComparator> Network;

// Puts each comparator into the earliest stage after the last one that used
// either of its positions, and orders the network by stage. Comparators that
// share a position keep their order, so the network computes the same.
void OrderByStage(Network& net, uint32_t n)
{
    std::vector<uint32_t> next_free(n, 0);
    for (SortNetworkComparator& c : net) {
        c.depth = 0;
        c.layer = std::max(next_free[c.first], next_free[c.second]);
        next_free[c.first] = next_free[c.second] = c.layer + 1;
    }
    std::stable_sort(net.begin(), net.end(), [](const SortNetworkComparator& a, const SortNetworkComparator& b) {
        return a.layer < b.layer;
    });
}

void Execute(SortArray& A, const Network& net)
{
    for (const SortNetworkComparator& c : net) {
        const SortItem& a = A[c.first];
        const SortItem& b = A[c.second];
        if (a > b) A.swap(c.first, c.second);
    }
}

// Parberry's pairwise network (1992), in its usual iterative form, for
// N = 2^k items: the first phase compares items a apart within blocks of 2a
// for a = 1, 2, ..., N/2 (sorting pairs, pairs of pairs, ...); the second
// phase, for a = N/4 down to 1, compares items d·a apart for d = e, e/2, ...,
// 1 with e = 1, 3, 7, ..., skipping every other block of a. Comparators
// that reach beyond n items are dropped (the missing items act as +infinity
// at the end, which no comparator moves).
void PairwiseGenerate(Network& net, uint32_t N, uint32_t n)
{
    // compares b - dist with b for b from start on, a positions at a time,
    // skipping the next a positions after each
    const auto blocks = [&](uint32_t start, uint32_t dist, uint32_t a) {
        for (uint32_t b = start, c = 0; b < N;) {
            if (b < n) net.push_back(SortNetworkComparator{b - dist, b, 0, 0});
            ++b;
            if (++c == a) {
                c = 0;
                b += a;
            }
        }
    };
    uint32_t a = 1;
    for (; a < N; a *= 2) blocks(a, a, a);
    a /= 4;
    for (uint32_t e = 1; a > 0; a /= 2, e = 2 * e + 1)
        for (uint32_t d = e; d > 0; d /= 2) blocks((d + 1) * a, d * a, a);
}

// Bose and Nelson (1962): sort both halves, then merge them with their
// recursive merge of m items at i and k items at j.
void BoseNelsonMerge(Network& net, uint32_t i, uint32_t m, uint32_t j, uint32_t k)
{
    if (m == 0 || k == 0) return;
    if (m == 1 && k == 1) {
        net.push_back(SortNetworkComparator{i, j, 0, 0});
    }
    else if (m == 1 && k == 2) {
        net.push_back(SortNetworkComparator{i, j + 1, 0, 0});
        net.push_back(SortNetworkComparator{i, j, 0, 0});
    }
    else if (m == 2 && k == 1) {
        net.push_back(SortNetworkComparator{i, j, 0, 0});
        net.push_back(SortNetworkComparator{i + 1, j, 0, 0});
    }
    else {
        const uint32_t a = m / 2;
        const uint32_t b = (m % 2 == 1) ? k / 2 : (k + 1) / 2;
        BoseNelsonMerge(net, i, a, j, b);
        BoseNelsonMerge(net, i + a, m - a, j + b, k - b);
        BoseNelsonMerge(net, i + a, m - a, j, b);
    }
}

void BoseNelsonGenerate(Network& net, uint32_t i, uint32_t m)
{
    if (m < 2) return;
    const uint32_t a = m / 2;
    BoseNelsonGenerate(net, i, a);
    BoseNelsonGenerate(net, i + a, m - a);
    BoseNelsonMerge(net, i, a, i + a, m - a);
}

} // namespace

std::vector<SortNetworkComparator> PairwiseNetwork(uint32_t n)
{
    uint32_t N = 1; // the smallest power of two not below n
    while (N < n) N *= 2;
    Network net;
    PairwiseGenerate(net, N, n);
    OrderByStage(net, n);
    return net;
}

std::vector<SortNetworkComparator> BoseNelsonNetwork(uint32_t n)
{
    Network net;
    BoseNelsonGenerate(net, 0, n);
    OrderByStage(net, n);
    return net;
}

void PairwiseSortNetwork(SortArray& A)
{
    Execute(A, PairwiseNetwork(static_cast<uint32_t>(A.size())));
}

void BoseNelsonSortNetwork(SortArray& A)
{
    Execute(A, BoseNelsonNetwork(static_cast<uint32_t>(A.size())));
}
