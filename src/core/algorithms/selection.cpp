#include "algorithms/selection.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Double selection sort: each scan of the unsorted part lo..hi finds its
// smallest and its largest item; the smallest goes to lo, the largest to hi.
// An item is compared with the largest only when it is not below the
// smallest. Ties keep the earlier item. Both exchanges are made even when an
// item is in place already, as selection sort does.
static const char DOUBLE_SELECTION_SORT_CODE[] =
    "lo = 0; hi = n - 1\n"                       // 1
    "while n > 1 and lo < hi:\n"                 // 2
    "    jMin = lo; jMax = lo\n"                 // 3
    "    for j from lo + 1 to hi:\n"             // 4
    "        x = A[j]\n"                         // 5
    "        if x < A[jMin]: jMin = j; continue\n" // 6
    "        if x > A[jMax]: jMax = j\n"         // 7
    "    swap A[lo], A[jMin]\n"                  // 8
    "    if jMax == lo: jMax = jMin\n"           // 9
    "    swap A[hi], A[jMax]\n"                  // 10
    "    lo = lo + 1; hi = hi - 1\n";            // 11

void DoubleSelectionSort(SortArray& A)
{
    const size_t n = A.size();
    Watched<uint64_t> jMin = 0, jMax = 0;
    A.watch(&jMin, COLOUR_POINTER);
    A.watch(&jMax, COLOUR_POINTER);

    A.line(1);
    size_t lo = 0, hi = n - 1;
    A.line(2);
    while (n > 1 && lo < hi) {
        A.line(3);
        jMin = lo;
        jMax = lo;
        A.line(4);
        for (size_t j = lo + 1; j <= hi; ++j) {
            A.line(5);
            const SortItem x = A[j];
            A.line(6);
            const SortItem& least = A[jMin];
            if (x < least) {
                jMin = j;
                A.line(4);
                continue;
            }
            A.line(7);
            const SortItem& most = A[jMax];
            if (x > most) jMax = j;
            A.line(4);
        }
        A.line(8);
        A.swap(lo, jMin);
        A.line(9);
        if (jMax == lo) jMax = jMin; // the largest just moved from lo to jMin
        A.line(10);
        A.swap(hi, jMax);

        if (lo > 0) {
            A.unmark(lo - 1);
            A.unmark(hi + 1);
        }
        A.mark(lo, COLOUR_SORTED);
        A.mark(hi, COLOUR_SORTED);
        A.line(11);
        ++lo;
        --hi;
        A.line(2);
    }
    A.unwatch_all();
}

// Tournament sort (Knuth's tree selection): a knockout tournament whose
// players are the array's positions, on a complete binary winner tree with
// the n leaves at nodes n..2n - 1 and the matches at nodes 1..n - 1. Each
// match is one comparison; the smaller item wins, and of equal items the one
// from the lower position (stable). The champion goes out to the result, its
// leaf is left empty, and only the matches on its path are replayed; a match
// against an empty side costs nothing. So it needs n - 1 comparisons to
// build and at most n*ceil(lg n) - 2^ceil(lg n) + 1 in all. The items taken
// out are marked as placed; the result is written back at the end.
static const char TOURNAMENT_SORT_CODE[] =
    "procedure Play(A, tree, v):\n"                                        // 1
    "    a = tree[2 * v]; b = tree[2 * v + 1]\n"                           // 2
    "    if a is empty: return b\n"                                        // 3
    "    if b is empty: return a\n"                                        // 4
    "    c = compare A[a] with A[b]\n"                                     // 5
    "    return a if c < 0 or (c == 0 and a < b) else b\n"                 // 6
    "procedure TournamentSort(A):\n"                                       // 7
    "    if n < 2: return\n"                                               // 8
    "    for i from 0 to n - 1: tree[n + i] = i\n"                         // 9
    "    for v from n - 1 down to 1: tree[v] = Play(A, tree, v)\n"         // 10
    "    for k from 0 to n - 1:\n"                                         // 11
    "        champion = tree[1]\n"                                         // 12
    "        append A[champion] to out\n"                                  // 13
    "        tree[n + champion] = empty\n"                                 // 14
    "        for v from (n + champion) / 2 down to 1 by halves:\n"         // 15
    "            tree[v] = Play(A, tree, v)\n"                             // 16
    "    for k from 0 to n - 1: A[k] = out[k]\n";                          // 17

void TournamentSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(8);
    if (n < 2) return;
    const uint32_t EMPTY = UINT32_MAX;
    std::vector<uint32_t> tree(2 * n);
    A.line(9);
    for (size_t i = 0; i < n; ++i) tree[n + i] = static_cast<uint32_t>(i);

    auto play = [&](size_t v) {
        A.line(2);
        const uint32_t a = tree[2 * v], b = tree[2 * v + 1];
        A.line(3);
        if (a == EMPTY) return b;
        A.line(4);
        if (b == EMPTY) return a;
        A.line(5);
        const SortItem& x = A[a];
        const SortItem& y = A[b];
        const int c = x.compare_to(y);
        A.line(6);
        return (c < 0 || (c == 0 && a < b)) ? a : b;
    };

    A.line(10);
    for (size_t v = n - 1; v >= 1; --v) tree[v] = play(v);

    std::vector<SortItem> out;
    out.reserve(n);
    A.line(11);
    for (size_t k = 0; k < n; ++k) {
        A.line(12);
        const uint32_t champion = tree[1];
        A.line(13);
        out.push_back(A[champion]);
        A.mark(champion, COLOUR_SORTED);
        A.line(14);
        tree[n + champion] = EMPTY;
        A.line(15);
        for (size_t v = (n + champion) / 2; v >= 1; v /= 2) {
            A.line(16);
            tree[v] = play(v);
            A.line(15);
        }
        A.line(11);
    }

    A.unmark_all();
    A.line(17);
    for (size_t k = 0; k < n; ++k) A.set(k, out[k]);
}

// ---------------------------------------------------------------------------
// Cartesian tree sort (Levcopoulos and Petersson): builds the Cartesian tree
// of the input (every item above the items between it and the nearest
// smaller ones on both sides) with a stack of its right spine, then selects
// the items in order through a binary heap that starts with the root and
// takes in the two children of every item it gives out. Sorted or nearly
// sorted input keeps the heap tiny. Equal keys keep their order: the tree
// puts the first of two equal items above the second, and the heap gives
// out equal items by position. The heap's items are marked.

namespace {

class CartesianHeap
{
public:
    explicit CartesianHeap(SortArray& A) : m_A(A) {}

    bool empty() const { return m_heap.empty(); }

    void push(uint32_t node)
    {
        m_A.mark(node, COLOUR_BOUNDARY);
        m_heap.push_back(node);
        for (size_t c = m_heap.size() - 1; c > 0;) {
            const size_t p = (c - 1) / 2;
            if (!Before(m_heap[c], m_heap[p])) break;
            std::swap(m_heap[c], m_heap[p]);
            c = p;
        }
    }

    // Takes the first item out; its mark stays until the caller has read it.
    uint32_t pop()
    {
        const uint32_t top = m_heap.front();
        m_heap.front() = m_heap.back();
        m_heap.pop_back();
        for (size_t p = 0;;) {
            size_t best = p;
            const size_t l = 2 * p + 1, r = 2 * p + 2;
            if (l < m_heap.size() && Before(m_heap[l], m_heap[best])) best = l;
            if (r < m_heap.size() && Before(m_heap[r], m_heap[best])) best = r;
            if (best == p) break;
            std::swap(m_heap[p], m_heap[best]);
            p = best;
        }
        return top;
    }

private:
    // a comes out before b: a smaller key, or an equal key at an earlier position
    bool Before(uint32_t a, uint32_t b)
    {
        const SortItem& x = m_A[a];
        const SortItem& y = m_A[b];
        const int order = x.compare_to(y);
        return order < 0 || (order == 0 && a < b);
    }

    SortArray& m_A;
    std::vector<uint32_t> m_heap;
};

} // namespace

static const char CARTESIAN_TREE_SORT_CODE[] =
    "if n < 2: return\n"                                                      // 1
    "for i from 0 to n - 1:\n"                                                // 2
    "    key = A[i]; below = none\n"                                          // 3
    "    while spine is not empty and A[top of spine] > key:\n"               // 4
    "        below = top of spine; pop the spine\n"                           // 5
    "    left[i] = below\n"                                                   // 6
    "    if spine is not empty: right[top of spine] = i\n"                    // 7
    "    push i on the spine\n"                                               // 8
    "push the spine's root on the heap\n"                                     // 9
    "while heap is not empty:\n"                                              // 10
    "    node = pop the heap (smallest A[node], of equal ones the first)\n"   // 11
    "    append A[node] to out\n"                                             // 12
    "    if left[node] exists: push left[node] on the heap\n"                 // 13
    "    if right[node] exists: push right[node] on the heap\n"               // 14
    "for k from 0 to n - 1: A[k] = out[k]\n";                                 // 15

void CartesianTreeSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    const uint32_t NONE = UINT32_MAX;
    std::vector<uint32_t> left(n, NONE), right(n, NONE);
    std::vector<uint32_t> spine; // the right spine, root first

    A.line(2);
    for (size_t i = 0; i < n; ++i) {
        A.line(3);
        const SortItem key = A[i];
        uint32_t below = NONE; // the last item taken off the spine
        A.line(4);
        while (!spine.empty()) {
            const SortItem& top = A[spine.back()];
            if (!(top > key)) break;
            A.line(5);
            below = spine.back();
            spine.pop_back();
            A.line(4);
        }
        A.line(6);
        left[i] = below;
        A.line(7);
        if (!spine.empty()) right[spine.back()] = static_cast<uint32_t>(i);
        A.line(8);
        spine.push_back(static_cast<uint32_t>(i));
        A.line(2);
    }

    std::vector<SortItem> out;
    out.reserve(n);
    CartesianHeap heap(A);
    A.line(9);
    heap.push(spine.front());
    A.line(10);
    while (!heap.empty()) {
        A.line(11);
        const uint32_t node = heap.pop();
        A.line(12);
        out.push_back(A[node]);
        A.unmark(node);
        A.line(13);
        if (left[node] != NONE) heap.push(left[node]);
        A.line(14);
        if (right[node] != NONE) heap.push(right[node]);
        A.line(10);
    }
    A.line(15);
    for (size_t k = 0; k < n; ++k) A.set(k, out[k]);
}

// ---------------------------------------------------------------------------
// Bingo sort: selection sort by value rather than by item. A first scan finds
// the largest value; then every scan, from the end of the unsorted part down,
// swaps each item equal to the value being placed to the end of the unsorted
// part and finds the next smaller value on the way. Items that already sit at
// the end with the next value are skipped. One scan per distinct value at
// most. The end of the unsorted part is watched.

static const char BINGO_SORT_CODE[] =
    "procedure SkipPlaced(A, last, value):\n"                    // 1
    "    while last > 0 and A[last] == value: last = last - 1\n" // 2
    "procedure BingoSort(A):\n"                                  // 3
    "    if n < 2: return\n"                                     // 4
    "    last = n - 1\n"                                         // 5
    "    next = A[last]\n"                                       // 6
    "    for i from last - 1 down to 0:\n"                       // 7
    "        x = A[i]; if x > next: next = x\n"                  // 8
    "    SkipPlaced(A, last, next)\n"                            // 9
    "    while last > 0:\n"                                      // 10
    "        value = next; next = A[last]\n"                     // 11
    "        for i from last - 1 down to 0:\n"                   // 12
    "            x = A[i]\n"                                     // 13
    "            if x == value: swap A[i], A[last]; last = last - 1\n" // 14
    "            else if x > next: next = x\n"                   // 15
    "        SkipPlaced(A, last, next)\n";                       // 16

void BingoSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(4);
    if (n < 2) return;
    A.line(5);
    Watched<uint64_t> last = n - 1; // the end of the unsorted part
    A.watch(&last, COLOUR_BOUNDARY);

    // skips the items at the end that hold the value
    auto skip_placed = [&](const SortItem& value) {
        A.line(2);
        while (last > 0) {
            const SortItem& x = A[last];
            if (!(x == value)) break;
            --last;
        }
    };

    A.line(6);
    SortItem next = A[last];
    A.line(7);
    for (size_t i = last; i-- > 0;) {
        A.line(8);
        const SortItem& x = A[i];
        if (x > next) next = x;
        A.line(7);
    }
    A.line(9);
    skip_placed(next);
    A.line(10);
    while (last > 0) {
        A.line(11);
        const SortItem value = next;
        next = A[last];
        A.line(12);
        for (size_t i = last; i-- > 0;) {
            A.line(13);
            const SortItem& x = A[i];
            A.line(14);
            if (x == value) {
                A.swap(i, last);
                --last;
            }
            else {
                A.line(15);
                if (x > next) {
                    next = x;
                }
            }
            A.line(12);
        }
        A.line(16);
        skip_placed(next);
        A.line(10);
    }
    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_selection_listings[] = {
    {&DoubleSelectionSort, DOUBLE_SELECTION_SORT_CODE, "jMin, jMax"},
    {&TournamentSort, TOURNAMENT_SORT_CODE, ""},
    {&CartesianTreeSort, CARTESIAN_TREE_SORT_CODE, ""},
    {&BingoSort, BINGO_SORT_CODE, "last"},
};
const size_t g_selection_listings_size = sizeof g_selection_listings / sizeof g_selection_listings[0];
