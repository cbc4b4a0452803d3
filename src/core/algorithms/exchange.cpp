#include "algorithms/exchange.h"

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Circle sort, in its usual recursive form: a pass over lo..hi compares the
// items mirrored around the middle, first with last, second with second to
// last and so on, exchanging those out of order; a middle item of an odd
// range is compared with its right neighbour. Then it passes over both
// halves. Whole passes repeat until one exchanges nothing. The two pointers
// of the mirrored pairs are watched, the range's ends marked while it is
// compared.

static const char CIRCLE_SORT_CODE[] =
    "procedure CirclePass(A, lo, hi):\n"                                            // 1
    "    if lo >= hi: return false\n"                                               // 2
    "    swapped = false; left = lo; right = hi\n"                                  // 3
    "    while left < right:\n"                                                     // 4
    "        if A[left] > A[right]: swap A[left], A[right]; swapped = true\n"       // 5
    "        left = left + 1; right = right - 1\n"                                  // 6
    "    if left == right:\n"                                                       // 7
    "        if A[left] > A[right + 1]: swap A[left], A[right + 1]; swapped = true\n" // 8
    "    mid = lo + (hi - lo) / 2\n"                                                // 9
    "    first = CirclePass(A, lo, mid)\n"                                          // 10
    "    second = CirclePass(A, mid + 1, hi)\n"                                     // 11
    "    return swapped or first or second\n"                                       // 12
    "procedure CircleSort(A):\n"                                                    // 13
    "    if n < 2: return\n"                                                        // 14
    "    repeat CirclePass(A, 0, n - 1) until it returns false\n";                  // 15

static bool CirclePass(SortArray& A, size_t lo, size_t hi, Watched<uint64_t>& left,
                       Watched<uint64_t>& right)
{
    A.line(2);
    if (lo >= hi) return false;
    A.line(3);
    bool swapped = false;
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(hi, COLOUR_RANGE_END);
    left = lo;
    right = hi;
    A.line(4);
    while (left < right) {
        A.line(5);
        const SortItem& a = A[left];
        const SortItem& b = A[right];
        if (a > b) {
            A.swap(left, right);
            swapped = true;
        }
        A.line(6);
        ++left;
        --right;
        A.line(4);
    }
    A.line(7);
    if (left == right) {
        A.line(8);
        const SortItem& a = A[left];
        const SortItem& b = A[right + 1];
        if (a > b) {
            A.swap(left, right + 1);
            swapped = true;
        }
    }
    A.unmark(lo);
    A.unmark(hi);

    A.line(9);
    const size_t mid = lo + (hi - lo) / 2;
    A.line(10);
    const bool first = CirclePass(A, lo, mid, left, right);
    A.line(11);
    const bool second = CirclePass(A, mid + 1, hi, left, right);
    A.line(12);
    return swapped || first || second;
}

void CircleSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(14);
    if (n < 2) return;
    Watched<uint64_t> left = 0, right = n - 1;
    A.watch(&left, COLOUR_POINTER);
    A.watch(&right, COLOUR_POINTER);
    A.line(15);
    while (CirclePass(A, 0, n - 1, left, right)) {
        A.line(15);
    }
    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// Pancake sort: the only way to move items is a flip, which reverses a
// prefix. For size = n down to 2: find the largest of the first size items,
// flip it to the front unless it is there, then flip the whole unsorted
// prefix so it lands last; nothing is flipped for an item already last. At
// most 2n - 3 flips (the last two items need one at most); always
// n(n - 1)/2 comparisons. A flip is a sequence of swaps from both ends.

static const char PANCAKE_SORT_CODE[] =
    "procedure Flip(A, k):\n"                                          // 1
    "    i = 0; j = k\n"                                               // 2
    "    while i < j: swap A[i], A[j]; i = i + 1; j = j - 1\n"         // 3
    "procedure PancakeSort(A):\n"                                      // 4
    "    for size from n down to 2:\n"                                 // 5
    "        largest = 0\n"                                            // 6
    "        for j from 1 to size - 1:\n"                              // 7
    "            if A[j] > A[largest]: largest = j\n"                  // 8
    "        if largest != size - 1:\n"                                // 9
    "            if largest != 0: Flip(A, largest)\n"                  // 10
    "            Flip(A, size - 1)\n";                                 // 11

static void Flip(SortArray& A, size_t k)
{
    A.line(2);
    A.line(3);
    for (size_t i = 0, j = k; i < j; ++i, --j) A.swap(i, j);
}

void PancakeSort(SortArray& A)
{
    const size_t n = A.size();
    Watched<uint64_t> largest = 0;
    A.watch(&largest, COLOUR_POINTER);
    A.line(5);
    for (size_t size = n; size > 1; --size) {
        A.line(6);
        largest = 0;
        A.line(7);
        for (size_t j = 1; j < size; ++j) {
            A.line(8);
            const SortItem& a = A[j];
            const SortItem& b = A[largest];
            if (a > b) largest = j; // ties keep the first
            A.line(7);
        }
        A.line(9);
        if (largest != size - 1) {
            A.line(10);
            if (largest != 0) Flip(A, largest);
            A.line(11);
            Flip(A, size - 1);
        }
        if (size < n) A.unmark(size);
        A.mark(size - 1, COLOUR_SORTED);
        A.line(5);
    }
    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// Binary quick sort: the radix exchange sort of Hildebrandt and Isbitz, as
// Knuth's Algorithm 5.2.2R. It partitions like quick sort, but by a bit
// instead of a pivot: a pointer from the left stops at an item whose bit is
// 1, one from the right at an item whose bit is 0, and the two are exchanged.
// Then each part is sorted by the next lower bit, from the highest bit of
// the largest item down to bit 0. Bits are taken with read(): sounded, never
// counted, and the sort makes no comparison at all. Parts of fewer than two
// items stop early. The range's ends are marked, the pointers watched.

static unsigned ItemBit(const SortItem& item, int bit)
{
    return (static_cast<uint32_t>(item.read()) >> bit) & 1u;
}

static const char BINARY_QUICK_SORT_CODE[] =
    "procedure RadixExchange(A, lo, hi, bit):\n"                       // 1
    "    if bit < 0 or hi - lo < 2: return\n"                          // 2
    "    i = lo; j = hi - 1\n"                                         // 3
    "    loop:\n"                                                      // 4
    "        while i <= j and ItemBit(A[i], bit) == 0: i = i + 1\n"    // 5
    "        while i <= j and ItemBit(A[j], bit) == 1: j = j - 1\n"    // 6
    "        if i > j: break\n"                                        // 7
    "        swap A[i], A[j]; i = i + 1; j = j - 1\n"                  // 8
    "    split = i\n"                                                  // 9
    "    RadixExchange(A, lo, split, bit - 1)\n"                       // 10
    "    RadixExchange(A, split, hi, bit - 1)\n"                       // 11
    "procedure BinaryQuickSort(A):\n"                                  // 12
    "    top = the highest bit set in the largest key\n"               // 13
    "    RadixExchange(A, 0, n, top)\n";                               // 14

static void RadixExchange(SortArray& A, size_t lo, size_t hi, int bit)
{
    A.line(2);
    if (bit < 0 || hi - lo < 2) return;
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(hi - 1, COLOUR_RANGE_END);
    A.line(3);
    Watched<int64_t> i = static_cast<int64_t>(lo), j = static_cast<int64_t>(hi) - 1;
    A.watch(&i, COLOUR_POINTER);
    A.watch(&j, COLOUR_POINTER);
    for (;;) {
        A.line(4);
        A.line(5);
        while (i <= j && ItemBit(A[i], bit) == 0) ++i;
        A.line(6);
        while (i <= j && ItemBit(A[j], bit) == 1) --j;
        A.line(7);
        if (i > j) break; // both scans stop short of each other until they cross
        A.line(8);
        A.swap(i, j);
        ++i;
        --j;
    }
    A.line(9);
    const size_t split = static_cast<size_t>(int64_t(i));
    A.unwatch_all();
    A.unmark_all();
    A.line(10);
    RadixExchange(A, lo, split, bit - 1);
    A.line(11);
    RadixExchange(A, split, hi, bit - 1);
}

void BinaryQuickSort(SortArray& A)
{
    A.line(13);
    int top = -1; // the highest bit set in the largest item
    for (uint32_t max = static_cast<uint32_t>(A.m_max_value.load()); max > 0; max >>= 1) ++top;
    A.line(14);
    RadixExchange(A, 0, A.size(), top);
}

// Batcher's merge exchange as Knuth gives it (The Art of Computer
// Programming, vol. 3, 5.2.2, Algorithm M): passes over the whole array
// that compare and exchange items d apart, for the positions i with
// i & p == r, for falling p, d and r. The comparisons do not depend on the
// input.
static const char MERGE_EXCHANGE_SORT_CODE[] =
    "if n < 2: return\n"                                       // 1
    "top = 1; while 2 * top < n: top = 2 * top\n"              // 2
    "for p from top down to 1 by halves:\n"                    // 3
    "    q = top; r = 0; d = p\n"                              // 4
    "    loop:\n"                                              // 5
    "        for i from 0 to n - d - 1:\n"                     // 6
    "            if i & p != r: continue\n"                    // 7
    "            if A[i] > A[i + d]: swap A[i], A[i + d]\n"    // 8
    "        if q == p: break\n"                               // 9
    "        d = q - p; q = q / 2; r = p\n";                   // 10

void MergeExchangeSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    A.line(2);
    size_t top = 1; // 2^(t-1), t = ceil(log2 n)
    while (2 * top < n) top *= 2;
    A.line(3);
    for (size_t p = top; p > 0; p /= 2) {
        A.line(4);
        size_t q = top, r = 0, d = p;
        while (true) {
            A.line(5);
            A.line(6);
            for (size_t i = 0; i + d < n; ++i) {
                A.line(7);
                if ((i & p) != r) continue;
                A.line(8);
                const SortItem& a = A[i];
                const SortItem& b = A[i + d];
                if (a > b) A.swap(i, i + d);
                A.line(6);
            }
            A.line(9);
            if (q == p) break;
            A.line(10);
            d = q - p;
            q /= 2;
            r = p;
        }
        A.line(3);
    }
}

// ---------------------------------------------------------------------------
// Exchange sort, the textbook's first sort: position i is compared with every
// later position j in turn, and the two are exchanged whenever A[i] > A[j], so
// that position i ends with the smallest item of the rest. Position i is
// marked while it is filled, j watched.

static const char EXCHANGE_SORT_CODE[] =
    "for i from 0 to n - 2:\n"              // 1
    "    for j from i + 1 to n - 1:\n"      // 2
    "        if A[i] > A[j]:\n"             // 3
    "            swap A[i], A[j]\n";        // 4

void ExchangeSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    Watched<uint64_t> j = 0;
    A.watch(&j, COLOUR_POINTER);
    A.line(1);
    for (size_t i = 0; i + 1 < n; ++i) {
        A.mark(i, COLOUR_SORTED);
        A.line(2);
        for (j = i + 1; j < n; ++j) {
            A.line(3);
            const SortItem& a = A[i];
            const SortItem& b = A[j];
            if (a > b) {
                A.line(4);
                A.swap(i, j);
            }
        }
        A.unmark(i);
    }
    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// Bubble sort as Knuth's Algorithm B (The Art of Computer Programming, 5.2.2)
// has it: each pass ends at the last exchange of the pass before, beyond
// which everything is in place, and the sort ends after a pass without one.
// The bound is marked.

static const char OPTIMIZED_BUBBLE_SORT_CODE[] =
    "bound = n\n"                                       // 1
    "while bound > 1:\n"                                // 2
    "    last_exchange = 0\n"                           // 3
    "    for j from 0 to bound - 2:\n"                  // 4
    "        if A[j] > A[j + 1]:\n"                     // 5
    "            swap A[j], A[j + 1]\n"                 // 6
    "            last_exchange = j + 1\n"               // 7
    "    bound = last_exchange\n";                      // 8

void OptimizedBubbleSort(SortArray& A)
{
    A.line(1);
    size_t bound = A.size(); // items from bound on are in place
    A.line(2);
    while (bound > 1) {
        A.line(3);
        size_t last_exchange = 0;
        if (bound < A.size()) A.mark(bound, COLOUR_SORTED);
        A.line(4);
        for (size_t j = 0; j + 1 < bound; ++j) {
            A.line(5);
            const SortItem& a = A[j];
            const SortItem& b = A[j + 1];
            if (a > b) {
                A.line(6);
                A.swap(j, j + 1);
                A.line(7);
                last_exchange = j + 1;
            }
        }
        if (bound < A.size()) A.unmark(bound);
        A.line(8);
        bound = last_exchange;
        A.line(2);
    }
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_exchange_listings[] = {
    {&ExchangeSort, EXCHANGE_SORT_CODE, "j"},
    {&OptimizedBubbleSort, OPTIMIZED_BUBBLE_SORT_CODE, ""},
    {&CircleSort, CIRCLE_SORT_CODE, "left, right"},
    {&PancakeSort, PANCAKE_SORT_CODE, "largest"},
    {&BinaryQuickSort, BINARY_QUICK_SORT_CODE, "i, j"},
    {&MergeExchangeSort, MERGE_EXCHANGE_SORT_CODE, ""},
};
const size_t g_exchange_listings_size = sizeof g_exchange_listings / sizeof g_exchange_listings[0];
