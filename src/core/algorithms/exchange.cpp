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

static bool CirclePass(SortArray& A, size_t lo, size_t hi, Watched<uint64_t>& left,
                       Watched<uint64_t>& right)
{
    if (lo >= hi) return false;
    bool swapped = false;
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(hi, COLOUR_RANGE_END);
    left = lo;
    right = hi;
    while (left < right) {
        const SortItem& a = A[left];
        const SortItem& b = A[right];
        if (a > b) {
            A.swap(left, right);
            swapped = true;
        }
        ++left;
        --right;
    }
    if (left == right) {
        const SortItem& a = A[left];
        const SortItem& b = A[right + 1];
        if (a > b) {
            A.swap(left, right + 1);
            swapped = true;
        }
    }
    A.unmark(lo);
    A.unmark(hi);

    const size_t mid = lo + (hi - lo) / 2;
    const bool first = CirclePass(A, lo, mid, left, right);
    const bool second = CirclePass(A, mid + 1, hi, left, right);
    return swapped || first || second;
}

void CircleSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    Watched<uint64_t> left = 0, right = n - 1;
    A.watch(&left, COLOUR_POINTER);
    A.watch(&right, COLOUR_POINTER);
    while (CirclePass(A, 0, n - 1, left, right)) {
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

static void Flip(SortArray& A, size_t k)
{
    for (size_t i = 0, j = k; i < j; ++i, --j) A.swap(i, j);
}

void PancakeSort(SortArray& A)
{
    const size_t n = A.size();
    Watched<uint64_t> largest = 0;
    A.watch(&largest, COLOUR_POINTER);
    for (size_t size = n; size > 1; --size) {
        largest = 0;
        for (size_t j = 1; j < size; ++j) {
            const SortItem& a = A[j];
            const SortItem& b = A[largest];
            if (a > b) largest = j; // ties keep the first
        }
        if (largest != size - 1) {
            if (largest != 0) Flip(A, largest);
            Flip(A, size - 1);
        }
        if (size < n) A.unmark(size);
        A.mark(size - 1, COLOUR_SORTED);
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

static void RadixExchange(SortArray& A, size_t lo, size_t hi, int bit)
{
    if (bit < 0 || hi - lo < 2) return;
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(hi - 1, COLOUR_RANGE_END);
    Watched<int64_t> i = static_cast<int64_t>(lo), j = static_cast<int64_t>(hi) - 1;
    A.watch(&i, COLOUR_POINTER);
    A.watch(&j, COLOUR_POINTER);
    for (;;) {
        while (i <= j && ItemBit(A[i], bit) == 0) ++i;
        while (i <= j && ItemBit(A[j], bit) == 1) --j;
        if (i > j) break; // both scans stop short of each other until they cross
        A.swap(i, j);
        ++i;
        --j;
    }
    const size_t split = static_cast<size_t>(int64_t(i));
    A.unwatch_all();
    A.unmark_all();
    RadixExchange(A, lo, split, bit - 1);
    RadixExchange(A, split, hi, bit - 1);
}

void BinaryQuickSort(SortArray& A)
{
    int top = -1; // the highest bit set in the largest item
    for (uint32_t max = static_cast<uint32_t>(A.m_max_value.load()); max > 0; max >>= 1) ++top;
    RadixExchange(A, 0, A.size(), top);
}

// Batcher's merge exchange as Knuth gives it (The Art of Computer
// Programming, vol. 3, 5.2.2, Algorithm M): passes over the whole array
// that compare and exchange items d apart, for the positions i with
// i & p == r, for falling p, d and r. The comparisons do not depend on the
// input.
void MergeExchangeSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    size_t top = 1; // 2^(t-1), t = ceil(log2 n)
    while (2 * top < n) top *= 2;
    for (size_t p = top; p > 0; p /= 2) {
        size_t q = top, r = 0, d = p;
        while (true) {
            for (size_t i = 0; i + d < n; ++i) {
                if ((i & p) != r) continue;
                const SortItem& a = A[i];
                const SortItem& b = A[i + d];
                if (a > b) A.swap(i, i + d);
            }
            if (q == p) break;
            d = q - p;
            q /= 2;
            r = p;
        }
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
};
const size_t g_exchange_listings_size = sizeof g_exchange_listings / sizeof g_exchange_listings[0];
