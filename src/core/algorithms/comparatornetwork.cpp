#include "algorithms/comparatornetwork.h"

#include <algorithm>
#include <utility>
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

// Batcher's odd-even merge of the two sorted halves of count positions from
// lo, on every r-th position: the odd and the even subsequences first, then
// their neighbours.
void OddEvenMerge(Network& net, uint32_t lo, uint32_t count, uint32_t r, uint32_t n)
{
    const auto compare = [&](uint32_t i, uint32_t j) {
        if (j < n) net.push_back(SortNetworkComparator{i, j, 0, 0});
    };
    const uint32_t step = 2 * r;
    if (step < count) {
        OddEvenMerge(net, lo, count, step, n);
        OddEvenMerge(net, lo + r, count, step, n);
        for (uint32_t i = lo + r; i + r < lo + count; i += step) compare(i, i + r);
    }
    else {
        compare(lo, lo + r);
    }
}

// The smallest sorting networks known for 1 to 16 items (OEIS A003075: 0, 1,
// 3, 5, 9, 12, 16, 19, 25, 29, 35, 39, 45, 51, 56, 60 comparators; proved
// smallest up to 12 items). 16: Green's count of 60, in a form of 10 stages;
// 14 and 15 are it with its top line removed; 13: 45, 12: 39 (Shapiro and
// Green), 11: the 12 with a line removed; 10: Waksman's 29; 9: Floyd's 25;
// up to 8: Knuth, The Art of Computer Programming, vol. 3, 5.3.4.
const std::vector<std::pair<uint8_t, uint8_t>> kBestKnown[17] = {
    {},
    // 1 item, 0 comparators
    {},
    // 2 items, 1 comparators
    {{0,1}},
    // 3 items, 3 comparators
    {{0,2}, {0,1}, {1,2}},
    // 4 items, 5 comparators
    {{0,1}, {2,3}, {0,2}, {1,3}, {1,2}},
    // 5 items, 9 comparators
    {{0,3}, {1,4}, {0,2}, {1,3}, {0,1}, {2,4}, {1,2}, {3,4}, {2,3}},
    // 6 items, 12 comparators
    {{0,5}, {1,3}, {2,4}, {1,2}, {3,4}, {0,3}, {2,5}, {0,1}, {2,3}, {4,5}, {1,2}, {3,4}},
    // 7 items, 16 comparators
    {{0,6}, {2,3}, {4,5}, {0,2}, {1,4}, {3,6}, {0,1}, {2,5}, {3,4}, {1,2}, {4,6}, {2,3}, {4,5}, {1,2}, {3,4}, {5,6}},
    // 8 items, 19 comparators
    {{0,2}, {1,3}, {4,6}, {5,7}, {0,4}, {1,5}, {2,6}, {3,7}, {0,1}, {2,3}, {4,5}, {6,7}, {2,4}, {3,5}, {1,4}, {3,6}, {1,2}, {3,4}, {5,6}},
    // 9 items, 25 comparators
    {{0,3}, {1,7}, {2,5}, {4,8}, {0,7}, {2,4}, {3,8}, {5,6}, {0,2}, {1,3}, {4,5}, {7,8}, {1,4}, {3,6}, {5,7}, {0,1}, {2,4}, {3,5}, {6,8}, {2,3}, {4,5}, {6,7}, {1,2}, {3,4}, {5,6}},
    // 10 items, 29 comparators
    {{0,8}, {1,9}, {2,7}, {3,5}, {4,6}, {0,2}, {1,4}, {5,8}, {7,9}, {0,3}, {2,4}, {5,7}, {6,9}, {0,1}, {3,6}, {8,9}, {1,5}, {2,3}, {4,8}, {6,7}, {1,2}, {3,5}, {4,6}, {7,8}, {2,3}, {4,5}, {6,7}, {3,4}, {5,6}},
    // 11 items, 35 comparators
    {{0,6}, {1,5}, {2,10}, {3,9}, {4,8}, {1,4}, {2,3}, {5,8}, {6,7}, {9,10}, {0,5}, {4,9}, {8,10}, {0,1}, {3,5}, {4,6}, {7,10}, {8,9}, {0,3}, {2,4}, {5,7}, {6,9}, {0,2}, {1,4}, {5,8}, {7,9}, {1,2}, {3,4}, {5,6}, {7,8}, {3,5}, {4,6}, {2,3}, {4,5}, {6,7}},
    // 12 items, 39 comparators
    {{0,8}, {1,7}, {2,6}, {3,11}, {4,10}, {5,9}, {0,1}, {2,5}, {3,4}, {6,9}, {7,8}, {10,11}, {0,2}, {1,6}, {5,10}, {9,11}, {0,3}, {1,2}, {4,6}, {5,7}, {8,11}, {9,10}, {1,4}, {3,5}, {6,8}, {7,10}, {1,3}, {2,5}, {6,9}, {8,10}, {2,3}, {4,5}, {6,7}, {8,9}, {4,6}, {5,7}, {3,4}, {5,6}, {7,8}},
    // 13 items, 45 comparators
    {{0,12}, {1,10}, {2,9}, {3,7}, {5,11}, {6,8}, {1,6}, {2,3}, {4,11}, {7,9}, {8,10}, {0,4}, {1,2}, {3,6}, {7,8}, {9,10}, {11,12}, {4,6}, {5,9}, {8,11}, {10,12}, {0,5}, {3,8}, {4,7}, {6,11}, {9,10}, {0,1}, {2,5}, {6,9}, {7,8}, {10,11}, {1,3}, {2,4}, {5,6}, {9,10}, {1,2}, {3,4}, {5,7}, {6,8}, {2,3}, {4,5}, {6,7}, {8,9}, {3,4}, {5,6}},
    // 14 items, 51 comparators
    {{0,13}, {1,12}, {2,6}, {3,4}, {5,9}, {7,8}, {3,11}, {5,10}, {0,7}, {1,2}, {6,12}, {8,13}, {3,5}, {0,1}, {2,11}, {4,6}, {7,10}, {8,9}, {12,13}, {0,3}, {1,5}, {2,8}, {9,11}, {4,7}, {6,10}, {1,3}, {5,12}, {2,4}, {7,9}, {6,8}, {10,11}, {1,2}, {3,4}, {6,7}, {8,9}, {10,13}, {2,3}, {4,5}, {10,12}, {11,13}, {4,6}, {5,7}, {8,10}, {9,12}, {3,4}, {5,6}, {7,8}, {9,10}, {11,12}, {6,7}, {8,9}},
    // 15 items, 56 comparators
    {{0,11}, {1,14}, {2,13}, {3,7}, {4,5}, {6,10}, {8,9}, {4,12}, {0,6}, {1,8}, {2,3}, {7,13}, {9,14}, {10,11}, {0,4}, {1,2}, {3,12}, {5,7}, {6,8}, {9,10}, {13,14}, {0,1}, {2,4}, {3,9}, {10,12}, {5,6}, {7,8}, {11,13}, {1,2}, {4,11}, {3,5}, {6,10}, {7,9}, {8,12}, {13,14}, {1,3}, {2,5}, {6,7}, {9,10}, {8,13}, {12,14}, {2,3}, {4,5}, {8,11}, {12,13}, {4,6}, {5,7}, {8,9}, {10,11}, {3,4}, {5,6}, {7,8}, {9,10}, {11,12}, {6,7}, {8,9}},
    // 16 items, 60 comparators
    {{0,13}, {1,12}, {2,15}, {3,14}, {4,8}, {5,6}, {7,11}, {9,10}, {0,5}, {1,7}, {2,9}, {3,4}, {6,13}, {8,14}, {10,15}, {11,12}, {0,1}, {2,3}, {4,5}, {6,8}, {7,9}, {10,11}, {12,13}, {14,15}, {0,2}, {1,3}, {4,10}, {5,11}, {6,7}, {8,9}, {12,14}, {13,15}, {1,2}, {3,12}, {4,6}, {5,7}, {8,10}, {9,11}, {13,14}, {1,4}, {2,6}, {5,8}, {7,10}, {9,13}, {11,14}, {2,4}, {3,6}, {9,12}, {11,13}, {3,5}, {6,8}, {7,9}, {10,12}, {3,4}, {5,6}, {7,8}, {9,10}, {11,12}, {6,7}, {8,9}},
};

// Batcher's odd-even merge sort over N = 2^k positions from lo, with every
// block of BEST_KNOWN_MAX positions sorted by its best known network instead
// of by recursion; comparators that reach beyond n are dropped, as the
// missing items act as +infinity at the end.
void BestKnownGenerate(Network& net, uint32_t lo, uint32_t count, uint32_t n)
{
    if (lo >= n) return;
    if (count <= BEST_KNOWN_MAX) {
        const uint32_t m = std::min(count, n - lo);
        for (const auto& c : kBestKnown[m]) net.push_back(SortNetworkComparator{lo + c.first, lo + c.second, 0, 0});
        return;
    }
    const uint32_t half = count / 2;
    BestKnownGenerate(net, lo, half, n);
    BestKnownGenerate(net, lo + half, half, n);
    OddEvenMerge(net, lo, count, 1, n);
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

std::vector<SortNetworkComparator> BestKnownNetwork(uint32_t n)
{
    uint32_t N = BEST_KNOWN_MAX; // blocks of 16, doubled up to cover n
    while (N < n) N *= 2;
    Network net;
    BestKnownGenerate(net, 0, N, n);
    OrderByStage(net, n);
    return net;
}

std::vector<SortNetworkComparator> OddEvenTranspositionNetwork(uint32_t n)
{
    Network net;
    for (uint32_t round = 0; round < n; ++round)
        for (uint32_t i = round % 2; i + 1 < n; i += 2) net.push_back(SortNetworkComparator{i, i + 1, 0, 0});
    OrderByStage(net, n); // the rounds, but for 2 items, whose odd rounds are empty
    return net;
}

std::vector<SortNetworkComparator> BubbleNetwork(uint32_t n)
{
    Network net;
    for (uint32_t top = n; top > 1; --top)
        for (uint32_t i = 0; i + 1 < top; ++i) net.push_back(SortNetworkComparator{i, i + 1, 0, 0});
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

void BestKnownSortNetwork(SortArray& A)
{
    Execute(A, BestKnownNetwork(static_cast<uint32_t>(A.size())));
}

void OddEvenTranspositionSortNetwork(SortArray& A)
{
    Execute(A, OddEvenTranspositionNetwork(static_cast<uint32_t>(A.size())));
}

void BubbleSortNetwork(SortArray& A)
{
    Execute(A, BubbleNetwork(static_cast<uint32_t>(A.size())));
}
