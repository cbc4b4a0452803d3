/*
 * Builds Batcher's bitonic and odd-even merge sorting networks as lists of comparators, then runs
 * them on a SortArray. Each builder recurses like its listing's Generate and Merge and tags every
 * comparator with the sort depth and merge layer that made it. It then sorts the list by those
 * tags. A NetworkBuild carries the list and, during a run, the array whose line markers follow the
 * build. The public BitonicNetwork(n) and BatcherNetwork(n) build with no array, so they set no
 * markers. ExecuteNetwork is the only step that reads or swaps items.
 */
#include "algorithms/sortnetwork.h"

#include <algorithm>
#include <utility>
#include <vector>

// Each sort generates its whole network first, touching no array position,
// orders it by stage so that the picture shows the parallel stages sweeping
// over the array, and then executes it comparator by comparator.

typedef std::vector<SortNetworkComparator> Network;

// Applies the comparators strictly in list order. It swaps only when a > b, so equal items are
// never exchanged, and an empty network leaves A unchanged.
void ExecuteNetwork(SortArray& A, const Network& network)
{
    A.line(2);
    A.line(3); // set once: the loop's accesses all belong to line 3
    for (const SortNetworkComparator& c : network) {
        const SortItem& a = A[c.first];
        const SortItem& b = A[c.second];
        if (a > b) A.swap(c.first, c.second);
    }
}

static const char BITONIC_SORT_CODE[] = EXECUTE_NETWORK_CODE
    "procedure Merge(lo, count, up):\n"                                  //  4
    "    if count <= 1: return\n"                                        //  5
    "    m = the greatest power of two below count\n"                    //  6
    "    for i from lo to lo + count - m - 1:\n"                         //  7
    "        if up: append (i, i + m) to net\n"                          //  8
    "        else: append (i + m, i) to net\n"                           //  9
    "    Merge(lo, m, up)\n"                                             // 10
    "    Merge(lo + m, count - m, up)\n"                                 // 11
    "procedure Generate(lo, count, up):\n"                               // 12
    "    if count <= 1: return\n"                                        // 13
    "    m = count / 2\n"                                                // 14
    "    Generate(lo, m, not up)\n"                                      // 15
    "    Generate(lo + m, count - m, up)\n"                              // 16
    "    Merge(lo, count, up)\n"                                         // 17
    "procedure BitonicSort(A):\n"                                        // 18
    "    net = []; Generate(0, n, true)\n"                               // 19
    "    order net: deeper sorts' merges first, each merge outside in\n" // 20
    "    Execute(A, net)\n";                                             // 21

// Compares each of the first count - m positions with the one m places above it. The larger item
// goes toward the end when up, or toward the start otherwise. Then it merges the first m positions
// and the remaining count - m positions on their own. Each recursion adds one to layer, which is
// what the ordering in BitonicNetwork sorts on.
static void BitonicMerge(NetworkBuild& b, uint32_t lo, uint32_t count, bool up, uint32_t depth, uint32_t layer)
{
    b.line(5);
    if (count <= 1) return;
    b.line(6);
    // Trace: count 4 gives m = 1, 2, 4, then halves to 2. Count 6 stops at 8 and halves to 4, so
    // its comparators are (lo, lo+4) and (lo+1, lo+5), followed by Merge(lo, 4) and Merge(lo+4,
    // 2).
    uint32_t m = 1; // the greatest power of two below count
    while (m < count) m *= 2;
    m /= 2;
    b.line(7);
    for (uint32_t i = lo; i < lo + count - m; ++i) {
        b.line(8);
        if (up) {
            b.net.push_back(SortNetworkComparator{i, i + m, depth, layer});
        }
        else {
            b.line(9);
            // The pair is reversed, so position i + m receives the smaller item and the range ends
            // descending.
            b.net.push_back(SortNetworkComparator{i + m, i, depth, layer});
        }
        b.line(7);
    }
    b.line(10);
    BitonicMerge(b, lo, m, up, depth, layer + 1);
    b.line(11);
    BitonicMerge(b, lo + m, count - m, up, depth, layer + 1);
}

// Sorts the first half against the direction and the second half along it, then merges the two.
// When count is odd the second half is the larger: count 5 splits into 2 and 3. Both halves sit
// one level deeper than the merge that joins them.
static void BitonicGenerate(NetworkBuild& b, uint32_t lo, uint32_t count, bool up, uint32_t depth)
{
    b.line(13);
    if (count <= 1) return;
    b.line(14);
    const uint32_t m = count / 2;
    b.line(15);
    BitonicGenerate(b, lo, m, !up, depth + 1);
    b.line(16);
    BitonicGenerate(b, lo + m, count - m, up, depth + 1);
    b.line(17);
    BitonicMerge(b, lo, count, up, depth, 0);
}

static Network BitonicNetwork(uint32_t n, SortArray* A)
{
    // Passing a null A makes every b.line() call a no-op.
    NetworkBuild b{Network(), A};
    b.line(19);
    BitonicGenerate(b, 0, n, true, 0);

    // a merge runs its outermost comparators first, then its halves
    b.line(20);
    // Descending depth puts every half's comparators before the merge that joins them. Ascending
    // layer puts each merge's outer comparators before those of its parts. Ties fall to the lower
    // first position.
    std::sort(b.net.begin(), b.net.end(),
              [](const SortNetworkComparator& a, const SortNetworkComparator& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.layer != b.layer) return a.layer < b.layer;
                  return a.first < b.first;
              });
    // b.net is a member of a local struct, so without std::move it would be copied.
    return std::move(b.net);
}

Network BitonicNetwork(uint32_t n)
{
    return BitonicNetwork(n, nullptr);
}

void BitonicSort(SortArray& A)
{
    // Positions are 32-bit in the network, so the array size is narrowed to uint32_t.
    const Network net = BitonicNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(21);
    ExecuteNetwork(A, net);
}

static const char BATCHER_SORT_CODE[] = EXECUTE_NETWORK_CODE
    "procedure Compare(i, j):\n"                                         //  4
    "    if j < n: append (i, j) to net\n"                               //  5
    "procedure Merge(lo, count, r):\n"                                   //  6
    "    step = 2r\n"                                                    //  7
    "    if step < count:\n"                                             //  8
    "        Merge(lo, count, step)\n"                                   //  9
    "        Merge(lo + r, count, step)\n"                               // 10
    "        for i = lo + r, lo + r + step, ... while i + r < lo + count:\n" // 11
    "            Compare(i, i + r)\n"                                    // 12
    "    else:\n"                                                        // 13
    "        Compare(lo, lo + r)\n"                                      // 14
    "procedure Generate(lo, count):\n"                                   // 15
    "    if count <= 1: return\n"                                        // 16
    "    m = count / 2\n"                                                // 17
    "    Generate(lo, m)\n"                                              // 18
    "    Generate(lo + m, m)\n"                                          // 19
    "    Merge(lo, count, 1)\n"                                          // 20
    "procedure BatcherSort(A):\n"                                        // 21
    "    N = the smallest power of two not below n\n"                    // 22
    "    net = []; Generate(0, N)\n"                                     // 23
    "    order net: deeper sorts' merges first, each merge inside out\n" // 24
    "    Execute(A, net)\n";                                             // 25

// The odd-even merge network is built for a power of two; comparators that
// reach beyond the array's n items are dropped.
static void compare(NetworkBuild& b, uint32_t i, uint32_t j, uint32_t depth, uint32_t layer, uint32_t n)
{
    ASSERT(i < j);
    b.line(5);
    // Dropping a comparator acts like padding the array with items above every real one. Such a
    // comparator would never swap, so the first n positions still come out sorted.
    if (j >= n) return;
    b.net.push_back(SortNetworkComparator{i, j, depth, layer});
}

// Merges two sorted halves of a power-of-two range, looking only at positions lo, lo + r, lo + 2r
// and so on. Example with count 4 and r 1: layer 1 gets (lo, lo+2) and (lo+1, lo+3), then layer 0
// gets (lo+1, lo+2).
static void BatcherMerge(NetworkBuild& b, uint32_t lo, uint32_t count, uint32_t r, uint32_t depth,
                         uint32_t layer, uint32_t n)
{
    b.line(7);
    const uint32_t step = 2 * r;
    b.line(8);
    if (step < count) {
        b.line(9);
        BatcherMerge(b, lo, count, step, depth, layer + 1, n);     // even subsequence
        b.line(10);
        BatcherMerge(b, lo + r, count, step, depth, layer + 1, n); // odd subsequence
        b.line(11);
        // Pairs lo + r with lo + 2r, lo + 3r with lo + 4r, and so on. The bound keeps i + r inside
        // the range.
        for (uint32_t i = lo + r; i + r < lo + count; i += step) {
            b.line(12);
            compare(b, i, i + r, depth, layer, n);
            b.line(11);
        }
    }
    else {
        b.line(14);
        compare(b, lo, lo + r, depth, layer, n);
    }
}

// count is always a power of two here, so both halves have m positions.
static void BatcherGenerate(NetworkBuild& b, uint32_t lo, uint32_t count, uint32_t depth, uint32_t n)
{
    b.line(16);
    if (count <= 1) return;
    b.line(17);
    const uint32_t m = count / 2;
    b.line(18);
    BatcherGenerate(b, lo, m, depth + 1, n);
    b.line(19);
    BatcherGenerate(b, lo + m, m, depth + 1, n);
    b.line(20);
    BatcherMerge(b, lo, count, 1, depth, 0, n);
}

static Network BatcherNetwork(uint32_t n, SortArray* A)
{
    NetworkBuild b{Network(), A};
    b.line(22);
    // For example, n = 5 gives N = 8, and compare drops every comparator that reaches positions 5
    // to 7.
    uint32_t N = 1; // the smallest power of two not below n
    while (N < n) N *= 2;
    b.line(23);
    BatcherGenerate(b, 0, N, 0, n);

    // a merge merges its odd and even subsequences (deeper layers) first,
    // then applies its outermost comparators
    b.line(24);
    // Ordering by descending layer runs the inner subsequence merges before the outer comparators
    // that rely on them. This is the reverse of the bitonic order.
    std::sort(b.net.begin(), b.net.end(),
              [](const SortNetworkComparator& a, const SortNetworkComparator& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.layer != b.layer) return a.layer > b.layer;
                  return a.first < b.first;
              });
    return std::move(b.net);
}

Network BatcherNetwork(uint32_t n)
{
    return BatcherNetwork(n, nullptr);
}

void BatcherSortNetwork(SortArray& A)
{
    const Network net = BatcherNetwork(static_cast<uint32_t>(A.size()), &A);
    A.line(25);
    ExecuteNetwork(A, net);
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_sortnetwork_listings[] = {
    {&BitonicSort, BITONIC_SORT_CODE, ""},
    {&BatcherSortNetwork, BATCHER_SORT_CODE, ""},
};
// The number of entries, derived from the array's size.
const size_t g_sortnetwork_listings_size = sizeof g_sortnetwork_listings / sizeof g_sortnetwork_listings[0];
