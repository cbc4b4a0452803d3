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
void DoubleSelectionSort(SortArray& A)
{
    const size_t n = A.size();
    Watched<uint64_t> jMin = 0, jMax = 0;
    A.watch(&jMin, COLOUR_POINTER);
    A.watch(&jMax, COLOUR_POINTER);

    for (size_t lo = 0, hi = n - 1; n > 1 && lo < hi; ++lo, --hi) {
        jMin = lo;
        jMax = lo;
        for (size_t j = lo + 1; j <= hi; ++j) {
            const SortItem x = A[j];
            const SortItem& least = A[jMin];
            if (x < least) {
                jMin = j;
                continue;
            }
            const SortItem& most = A[jMax];
            if (x > most) jMax = j;
        }
        A.swap(lo, jMin);
        if (jMax == lo) jMax = jMin; // the largest just moved from lo to jMin
        A.swap(hi, jMax);

        if (lo > 0) {
            A.unmark(lo - 1);
            A.unmark(hi + 1);
        }
        A.mark(lo, COLOUR_SORTED);
        A.mark(hi, COLOUR_SORTED);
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
void TournamentSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    const uint32_t EMPTY = UINT32_MAX;
    std::vector<uint32_t> tree(2 * n);
    for (size_t i = 0; i < n; ++i) tree[n + i] = static_cast<uint32_t>(i);

    auto play = [&](size_t v) {
        const uint32_t a = tree[2 * v], b = tree[2 * v + 1];
        if (a == EMPTY) return b;
        if (b == EMPTY) return a;
        const SortItem& x = A[a];
        const SortItem& y = A[b];
        const int c = x.compare_to(y);
        return (c < 0 || (c == 0 && a < b)) ? a : b;
    };

    for (size_t v = n - 1; v >= 1; --v) tree[v] = play(v);

    std::vector<SortItem> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t champion = tree[1];
        out.push_back(A[champion]);
        A.mark(champion, COLOUR_SORTED);
        tree[n + champion] = EMPTY;
        for (size_t v = (n + champion) / 2; v >= 1; v /= 2) tree[v] = play(v);
    }

    A.unmark_all();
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

void CartesianTreeSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    const uint32_t NONE = UINT32_MAX;
    std::vector<uint32_t> left(n, NONE), right(n, NONE);
    std::vector<uint32_t> spine; // the right spine, root first

    for (size_t i = 0; i < n; ++i) {
        const SortItem key = A[i];
        uint32_t below = NONE; // the last item taken off the spine
        while (!spine.empty()) {
            const SortItem& top = A[spine.back()];
            if (!(top > key)) break;
            below = spine.back();
            spine.pop_back();
        }
        left[i] = below;
        if (!spine.empty()) right[spine.back()] = static_cast<uint32_t>(i);
        spine.push_back(static_cast<uint32_t>(i));
    }

    std::vector<SortItem> out;
    out.reserve(n);
    CartesianHeap heap(A);
    heap.push(spine.front());
    while (!heap.empty()) {
        const uint32_t node = heap.pop();
        out.push_back(A[node]);
        A.unmark(node);
        if (left[node] != NONE) heap.push(left[node]);
        if (right[node] != NONE) heap.push(right[node]);
    }
    for (size_t k = 0; k < n; ++k) A.set(k, out[k]);
}

// ---------------------------------------------------------------------------
// Bingo sort: selection sort by value rather than by item. A first scan finds
// the largest value; then every scan, from the end of the unsorted part down,
// swaps each item equal to the value being placed to the end of the unsorted
// part and finds the next smaller value on the way. Items that already sit at
// the end with the next value are skipped. One scan per distinct value at
// most. The end of the unsorted part is watched.

void BingoSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    Watched<uint64_t> last = n - 1; // the end of the unsorted part
    A.watch(&last, COLOUR_BOUNDARY);

    // skips the items at the end that hold the value
    auto skip_placed = [&](const SortItem& value) {
        while (last > 0) {
            const SortItem& x = A[last];
            if (!(x == value)) break;
            --last;
        }
    };

    SortItem next = A[last];
    for (size_t i = last; i-- > 0;) {
        const SortItem& x = A[i];
        if (x > next) next = x;
    }
    skip_placed(next);
    while (last > 0) {
        const SortItem value = next;
        next = A[last];
        for (size_t i = last; i-- > 0;) {
            const SortItem& x = A[i];
            if (x == value) {
                A.swap(i, last);
                --last;
            }
            else if (x > next) {
                next = x;
            }
        }
        skip_placed(next);
    }
    A.unwatch_all();
}
