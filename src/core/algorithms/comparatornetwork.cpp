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
void OrderByStage(NetworkBuild& b, uint16_t line, uint32_t n)
{
    Network& net = b.net;
    b.line(line);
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

// Parberry's pairwise network (1992), in its usual iterative form, for
// N = 2^k items: the first phase compares items a apart within blocks of 2a
// for a = 1, 2, ..., N/2 (sorting pairs, pairs of pairs, ...); the second
// phase, for a = N/4 down to 1, compares items d·a apart for d = e, e/2, ...,
// 1 with e = 1, 3, 7, ..., skipping every other block of a. Comparators
// that reach beyond n items are dropped (the missing items act as +infinity
// at the end, which no comparator moves).
const char PAIRWISE_SORT_CODE[] = EXECUTE_NETWORK_CODE
    "procedure Blocks(start, dist, a):\n"                         //  4
    "    b = start; c = 0\n"                                      //  5
    "    while b < N:\n"                                          //  6
    "        if b < n: append (b - dist, b) to net\n"             //  7
    "        b = b + 1; c = c + 1\n"                              //  8
    "        if c == a: c = 0; b = b + a\n"                       //  9
    "procedure PairwiseSort(A):\n"                                // 10
    "    N = the smallest power of two not below n; net = []\n"   // 11
    "    for a = 1, 2, 4, ... while a < N: Blocks(a, a, a)\n"     // 12
    "    a = N / 4; e = 1\n"                                      // 13
    "    while a > 0:\n"                                          // 14
    "        for d = e, e / 2, ... while d > 0:\n"                // 15
    "            Blocks((d + 1)a, da, a)\n"                       // 16
    "        a = a / 2; e = 2e + 1\n"                             // 17
    "    order net by stage\n"                                    // 18
    "    Execute(A, net)\n";                                      // 19

void PairwiseGenerate(NetworkBuild& nb, uint32_t N, uint32_t n)
{
    // compares b - dist with b for b from start on, a positions at a time,
    // skipping the next a positions after each
    const auto blocks = [&](uint32_t start, uint32_t dist, uint32_t a) {
        nb.line(5);
        nb.line(6);
        for (uint32_t b = start, c = 0; b < N;) {
            nb.line(7);
            if (b < n) nb.net.push_back(SortNetworkComparator{b - dist, b, 0, 0});
            nb.line(8);
            ++b;
            nb.line(9);
            if (++c == a) {
                c = 0;
                b += a;
            }
            nb.line(6);
        }
    };
    uint32_t a = 1;
    nb.line(12);
    for (; a < N; a *= 2) {
        blocks(a, a, a);
        nb.line(12);
    }
    nb.line(13);
    a /= 4;
    nb.line(14);
    for (uint32_t e = 1; a > 0; a /= 2, e = 2 * e + 1) {
        nb.line(15);
        for (uint32_t d = e; d > 0; d /= 2) {
            nb.line(16);
            blocks((d + 1) * a, d * a, a);
            nb.line(15);
        }
        nb.line(17);
        nb.line(14);
    }
}

// Bose and Nelson (1962): sort both halves, then merge them with their
// recursive merge of m items at i and k items at j.
const char BOSE_NELSON_SORT_CODE[] = EXECUTE_NETWORK_CODE
    "procedure Merge(i, m, j, k):\n"                                   //  4
    "    if m == 0 or k == 0: return\n"                                //  5
    "    if m == 1 and k == 1: append (i, j) to net\n"                 //  6
    "    else if m == 1 and k == 2: append (i, j + 1), (i, j) to net\n" //  7
    "    else if m == 2 and k == 1: append (i, j), (i + 1, j) to net\n" //  8
    "    else:\n"                                                      //  9
    "        a = m / 2; b = k / 2 if m is odd, else (k + 1) / 2\n"     // 10
    "        Merge(i, a, j, b)\n"                                      // 11
    "        Merge(i + a, m - a, j + b, k - b)\n"                      // 12
    "        Merge(i + a, m - a, j, b)\n"                              // 13
    "procedure Generate(i, m):\n"                                      // 14
    "    if m < 2: return\n"                                           // 15
    "    a = m / 2\n"                                                  // 16
    "    Generate(i, a)\n"                                             // 17
    "    Generate(i + a, m - a)\n"                                     // 18
    "    Merge(i, a, i + a, m - a)\n"                                  // 19
    "procedure BoseNelsonSort(A):\n"                                   // 20
    "    net = []; Generate(0, n)\n"                                   // 21
    "    order net by stage\n"                                         // 22
    "    Execute(A, net)\n";                                           // 23

void BoseNelsonMerge(NetworkBuild& nb, uint32_t i, uint32_t m, uint32_t j, uint32_t k)
{
    Network& net = nb.net;
    nb.line(5);
    if (m == 0 || k == 0) return;
    nb.line(6);
    if (m == 1 && k == 1) {
        net.push_back(SortNetworkComparator{i, j, 0, 0});
        return;
    }
    nb.line(7);
    if (m == 1 && k == 2) {
        net.push_back(SortNetworkComparator{i, j + 1, 0, 0});
        net.push_back(SortNetworkComparator{i, j, 0, 0});
        return;
    }
    nb.line(8);
    if (m == 2 && k == 1) {
        net.push_back(SortNetworkComparator{i, j, 0, 0});
        net.push_back(SortNetworkComparator{i + 1, j, 0, 0});
        return;
    }
    nb.line(10);
    const uint32_t a = m / 2;
    const uint32_t b = (m % 2 == 1) ? k / 2 : (k + 1) / 2;
    nb.line(11);
    BoseNelsonMerge(nb, i, a, j, b);
    nb.line(12);
    BoseNelsonMerge(nb, i + a, m - a, j + b, k - b);
    nb.line(13);
    BoseNelsonMerge(nb, i + a, m - a, j, b);
}

void BoseNelsonGenerate(NetworkBuild& nb, uint32_t i, uint32_t m)
{
    nb.line(15);
    if (m < 2) return;
    nb.line(16);
    const uint32_t a = m / 2;
    nb.line(17);
    BoseNelsonGenerate(nb, i, a);
    nb.line(18);
    BoseNelsonGenerate(nb, i + a, m - a);
    nb.line(19);
    BoseNelsonMerge(nb, i, a, i + a, m - a);
}

const char BEST_KNOWN_SORT_CODE[] = EXECUTE_NETWORK_CODE
    "procedure Merge(lo, count, r):\n"                                      //  4
    "    if 2r < count:\n"                                                  //  5
    "        Merge(lo, count, 2r); Merge(lo + r, count, 2r)\n"              //  6
    "        for i = lo + r, lo + 3r, ... while i + r < lo + count:\n"      //  7
    "            if i + r < n: append (i, i + r) to net\n"                  //  8
    "    else if lo + r < n: append (lo, lo + r) to net\n"                  //  9
    "procedure Generate(lo, count):\n"                                      // 10
    "    if lo >= n: return\n"                                              // 11
    "    if count <= 16:\n"                                                 // 12
    "        append best known network of min(count, n - lo), at lo\n"      // 13
    "        return\n"                                                      // 14
    "    half = count / 2\n"                                                // 15
    "    Generate(lo, half); Generate(lo + half, half)\n"                   // 16
    "    Merge(lo, count, 1)\n"                                             // 17
    "procedure BestKnownSort(A):\n"                                         // 18
    "    N = 16; while N < n: N = 2N\n"                                     // 19
    "    net = []; Generate(0, N)\n"                                        // 20
    "    order net by stage\n"                                              // 21
    "    Execute(A, net)\n";                                                // 22

// Batcher's odd-even merge of the two sorted halves of count positions from
// lo, on every r-th position: the odd and the even subsequences first, then
// their neighbours.
void OddEvenMerge(NetworkBuild& nb, uint32_t lo, uint32_t count, uint32_t r, uint32_t n)
{
    const auto compare = [&](uint32_t i, uint32_t j) {
        if (j < n) nb.net.push_back(SortNetworkComparator{i, j, 0, 0});
    };
    const uint32_t step = 2 * r;
    nb.line(5);
    if (step < count) {
        nb.line(6);
        OddEvenMerge(nb, lo, count, step, n);
        OddEvenMerge(nb, lo + r, count, step, n);
        nb.line(7);
        for (uint32_t i = lo + r; i + r < lo + count; i += step) {
            nb.line(8);
            compare(i, i + r);
            nb.line(7);
        }
    }
    else {
        nb.line(9);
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
void BestKnownGenerate(NetworkBuild& nb, uint32_t lo, uint32_t count, uint32_t n)
{
    nb.line(11);
    if (lo >= n) return;
    nb.line(12);
    if (count <= BEST_KNOWN_MAX) {
        nb.line(13);
        const uint32_t m = std::min(count, n - lo);
        for (const auto& c : kBestKnown[m]) nb.net.push_back(SortNetworkComparator{lo + c.first, lo + c.second, 0, 0});
        nb.line(14);
        return;
    }
    nb.line(15);
    const uint32_t half = count / 2;
    nb.line(16);
    BestKnownGenerate(nb, lo, half, n);
    BestKnownGenerate(nb, lo + half, half, n);
    nb.line(17);
    OddEvenMerge(nb, lo, count, 1, n);
}

const char ODD_EVEN_TRANSPOSITION_SORT_CODE[] = EXECUTE_NETWORK_CODE
    "procedure OddEvenTranspositionSort(A):\n"                           // 4
    "    net = []\n"                                                     // 5
    "    for round from 0 to n - 1:\n"                                   // 6
    "        for i = round mod 2, + 2, ... while i + 1 < n:\n"           // 7
    "            append (i, i + 1) to net\n"                             // 8
    "    order net by stage\n"                                           // 9
    "    Execute(A, net)\n";                                             // 10

const char BUBBLE_SORT_NETWORK_CODE[] = EXECUTE_NETWORK_CODE
    "procedure BubbleSortNetwork(A):\n"                                  // 4
    "    net = []\n"                                                     // 5
    "    for top from n down to 2:\n"                                    // 6
    "        for i from 0 to top - 2:\n"                                 // 7
    "            append (i, i + 1) to net\n"                             // 8
    "    order net by stage\n"                                           // 9
    "    Execute(A, net)\n";                                             // 10

Network PairwiseNetwork(uint32_t n, SortArray* A)
{
    NetworkBuild b{Network(), A};
    b.line(11);
    uint32_t N = 1; // the smallest power of two not below n
    while (N < n) N *= 2;
    PairwiseGenerate(b, N, n);
    OrderByStage(b, 18, n);
    return std::move(b.net);
}

Network BestKnownNetwork(uint32_t n, SortArray* A)
{
    NetworkBuild b{Network(), A};
    b.line(19);
    uint32_t N = BEST_KNOWN_MAX; // blocks of 16, doubled up to cover n
    while (N < n) N *= 2;
    b.line(20);
    BestKnownGenerate(b, 0, N, n);
    OrderByStage(b, 21, n);
    return std::move(b.net);
}

// The two networks of neighbours: one comparator per step, a marker per
// loop; the lines of the inner loop are set once per round.
Network OddEvenTranspositionNetwork(uint32_t n, SortArray* A)
{
    NetworkBuild b{Network(), A};
    b.line(5);
    b.line(6);
    for (uint32_t round = 0; round < n; ++round) {
        b.line(7);
        b.line(8);
        for (uint32_t i = round % 2; i + 1 < n; i += 2) b.net.push_back(SortNetworkComparator{i, i + 1, 0, 0});
        b.line(6);
    }
    OrderByStage(b, 9, n); // the rounds, but for 2 items, whose odd rounds are empty
    return std::move(b.net);
}

Network BubbleNetwork(uint32_t n, SortArray* A)
{
    NetworkBuild b{Network(), A};
    b.line(5);
    b.line(6);
    for (uint32_t top = n; top > 1; --top) {
        b.line(7);
        b.line(8);
        for (uint32_t i = 0; i + 1 < top; ++i) b.net.push_back(SortNetworkComparator{i, i + 1, 0, 0});
        b.line(6);
    }
    OrderByStage(b, 9, n);
    return std::move(b.net);
}

Network BoseNelsonNetwork(uint32_t n, SortArray* A)
{
    NetworkBuild b{Network(), A};
    b.line(21);
    BoseNelsonGenerate(b, 0, n);
    OrderByStage(b, 22, n);
    return std::move(b.net);
}

} // namespace

std::vector<SortNetworkComparator> PairwiseNetwork(uint32_t n)
{
    return PairwiseNetwork(n, nullptr);
}

std::vector<SortNetworkComparator> BestKnownNetwork(uint32_t n)
{
    return BestKnownNetwork(n, nullptr);
}

std::vector<SortNetworkComparator> OddEvenTranspositionNetwork(uint32_t n)
{
    return OddEvenTranspositionNetwork(n, nullptr);
}

std::vector<SortNetworkComparator> BubbleNetwork(uint32_t n)
{
    return BubbleNetwork(n, nullptr);
}

std::vector<SortNetworkComparator> BoseNelsonNetwork(uint32_t n)
{
    return BoseNelsonNetwork(n, nullptr);
}

// Each sort builds its network with its markers, then executes it from the
// listing's last line.
void PairwiseSortNetwork(SortArray& A)
{
    const Network net = PairwiseNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(19);
    ExecuteNetwork(A, net);
}

void BoseNelsonSortNetwork(SortArray& A)
{
    const Network net = BoseNelsonNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(23);
    ExecuteNetwork(A, net);
}

void BestKnownSortNetwork(SortArray& A)
{
    const Network net = BestKnownNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(22);
    ExecuteNetwork(A, net);
}

void OddEvenTranspositionSortNetwork(SortArray& A)
{
    const Network net = OddEvenTranspositionNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(10);
    ExecuteNetwork(A, net);
}

void BubbleSortNetwork(SortArray& A)
{
    const Network net = BubbleNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(10);
    ExecuteNetwork(A, net);
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_comparatornetwork_listings[] = {
    {&PairwiseSortNetwork, PAIRWISE_SORT_CODE, ""},
    {&BoseNelsonSortNetwork, BOSE_NELSON_SORT_CODE, ""},
    {&BestKnownSortNetwork, BEST_KNOWN_SORT_CODE, ""},
    {&OddEvenTranspositionSortNetwork, ODD_EVEN_TRANSPOSITION_SORT_CODE, ""},
    {&BubbleSortNetwork, BUBBLE_SORT_NETWORK_CODE, ""},
};
const size_t g_comparatornetwork_listings_size =
    sizeof g_comparatornetwork_listings / sizeof g_comparatornetwork_listings[0];
