#include "algorithms/insertion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// These sorts keep their structure in buffers beside the array: reading an
// item of the array is an access, and comparing a buffered copy still counts
// and sounds as any comparison does. Each writes its result back in order.
// Library and patience sort compare only buffered copies, so no bar would
// show a mark of the item being inserted: they set none.

// Writes the items into positions 0, 1, ..., the newest marked as the sorted part.
static void WriteBack(SortArray& A, const std::vector<SortItem>& items)
{
    for (size_t k = 0; k < items.size(); ++k) {
        A.set(k, items[k]);
        if (k > 0) A.unmark(k - 1);
        A.mark(k, COLOUR_SORTED);
    }
    if (!items.empty()) A.unmark(items.size() - 1);
}

// ---------------------------------------------------------------------------
// Library sort: Bender, Farach-Colton and Mosteiro's gapped insertion sort,
// with one gap beside every item (epsilon = 1). Items are inserted in input
// order by binary search over the buffer's slots, skipping empty ones; an
// item whose slot is taken goes into the gap just left of it if there is
// one, else the run of items from its slot shifts right into the next gap.
// After 1, 2, 4, ... insertions the buffer is rebalanced, item j to slot
// 2j + 1. An item goes behind the equal ones already in: stable. After each
// rebalance the inserted items, which came from the array's prefix, are
// written back into that prefix in order, so that the growing sorted part
// shows.

namespace {

class GappedBuffer
{
public:
    // Room for n items: between rebalances the last used slot moves right by
    // at most one per insertion, and never beyond 2n - 1.
    explicit GappedBuffer(size_t n) : m_item(2 * n + 1), m_used(2 * n + 1, 0) {}

    void Insert(const SortItem& key)
    {
        // Used slots below lo hold items not greater than key, used slots
        // from hi on items greater than key.
        size_t lo = 0, hi = m_end;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            size_t m = mid;
            while (m < hi && !m_used[m]) ++m;
            if (m == hi) { // nothing but gaps from mid on
                hi = mid;
                continue;
            }
            if (key < m_item[m]) hi = mid;
            else lo = m + 1;
        }

        size_t p = lo;
        if (m_used[p]) {
            if (p > 0 && !m_used[p - 1]) {
                --p;
            }
            else {
                size_t gap = p;
                while (gap < m_used.size() && m_used[gap]) ++gap;
                ASSERT(gap < m_item.size());
                if (gap + 1 > m_end) m_end = gap + 1;
                for (size_t q = gap; q > p; --q) {
                    m_item[q] = m_item[q - 1];
                    m_used[q] = 1;
                }
            }
        }
        m_item[p] = key;
        m_used[p] = 1;
        if (p + 1 > m_end) m_end = p + 1;
        ++m_count;
    }

    // The items in order.
    std::vector<SortItem> Items() const
    {
        std::vector<SortItem> items;
        for (size_t s = 0; s < m_end; ++s)
            if (m_used[s]) items.push_back(m_item[s]);
        return items;
    }

    // Spreads the items out again, item j into slot 2j + 1.
    void Rebalance(const std::vector<SortItem>& items)
    {
        std::fill(m_used.begin(), m_used.end(), 0);
        for (size_t j = 0; j < items.size(); ++j) {
            m_item[2 * j + 1] = items[j];
            m_used[2 * j + 1] = 1;
        }
        m_end = 2 * items.size();
    }

    size_t count() const { return m_count; }

private:
    std::vector<SortItem> m_item;
    std::vector<uint8_t> m_used;
    size_t m_end = 0; // one past the last used slot
    size_t m_count = 0;
};

} // namespace

static const char LIBRARY_SORT_CODE[] =
    "buffer = 2n + 1 empty slots; next_rebalance = 1\n"                        // 1
    "for i from 0 to n - 1:\n"                                                 // 2
    "    insert A[i] into buffer, by binary search over its used slots\n"      // 3
    "    if buffer's count == next_rebalance or buffer's count == n:\n"        // 4
    "        items = buffer's items in order\n"                                // 5
    "        spread items out again, item j to slot 2j + 1\n"                  // 6
    "        for k from 0 to size of items - 1: A[k] = items[k]\n"            // 7
    "        next_rebalance = 2 * next_rebalance\n";                           // 8

void LibrarySort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    GappedBuffer buffer(n);
    size_t next_rebalance = 1;
    A.line(2);
    for (size_t i = 0; i < n; ++i) {
        A.line(3);
        buffer.Insert(A[i]);

        A.line(4);
        if (buffer.count() == next_rebalance || buffer.count() == n) {
            A.line(5);
            const std::vector<SortItem> items = buffer.Items();
            A.line(6);
            buffer.Rebalance(items);
            A.line(7);
            WriteBack(A, items);
            A.line(8);
            next_rebalance *= 2;
        }
        A.line(2);
    }
}

// ---------------------------------------------------------------------------
// Patience sort, as Mallows described the card game's sorting use: each item
// goes onto the leftmost pile whose top is greater (binary search over the
// tops, which ascend from left to right), or starts a new pile on the right.
// Every pile then ascends from its top down, and there are as many piles as
// the longest non-decreasing subsequence of the input is long. The piles are
// merged by a binary min-heap of their tops; equal tops leave the leftmost
// pile first, where the earlier of equal items lies: stable.

static const char PATIENCE_SORT_CODE[] =
    "for i from 0 to n - 1:\n"                                                // 1
    "    card = A[i]\n"                                                       // 2
    "    lo = 0; hi = the number of piles\n"                                  // 3
    "    while lo < hi:\n"                                                    // 4
    "        mid = lo + (hi - lo) / 2\n"                                      // 5
    "        if card < top of piles[mid]: hi = mid\n"                         // 6
    "        else: lo = mid + 1\n"                                            // 7
    "    if lo == the number of piles: start a new pile\n"                    // 8
    "    put card on piles[lo]\n"                                             // 9
    "heap = the piles by their tops, of equal tops the left pile first\n"     // 10
    "while heap is not empty:\n"                                              // 11
    "    append the smallest top, taken off its pile, to out\n"               // 12
    "for k from 0 to n - 1: A[k] = out[k]\n";                                 // 13

std::vector<std::vector<SortItem>> PatienceDeal(SortArray& A)
{
    std::vector<std::vector<SortItem>> piles;
    A.line(1);
    for (size_t i = 0; i < A.size(); ++i) {
        A.line(2);
        const SortItem card = A[i];
        A.line(3);
        size_t lo = 0, hi = piles.size();
        A.line(4);
        while (lo < hi) {
            A.line(5);
            const size_t mid = lo + (hi - lo) / 2;
            A.line(6);
            if (card < piles[mid].back()) {
                hi = mid;
            }
            else {
                A.line(7);
                lo = mid + 1;
            }
            A.line(4);
        }
        A.line(8);
        if (lo == piles.size()) piles.emplace_back();
        A.line(9);
        piles[lo].push_back(card);
        A.line(1);
    }
    return piles;
}

namespace {

// A binary min-heap of pile numbers, ordered by their top items and, among
// equal tops, by the pile number. One counted comparison per ordering test.
class PileHeap
{
public:
    explicit PileHeap(std::vector<std::vector<SortItem>>& piles) : m_piles(piles)
    {
        for (size_t p = 0; p < piles.size(); ++p) {
            m_heap.push_back(p);
            SiftUp(m_heap.size() - 1);
        }
    }

    bool empty() const { return m_heap.empty(); }

    // Takes the smallest top off its pile.
    SortItem Pop()
    {
        std::vector<SortItem>& pile = m_piles[m_heap[0]];
        const SortItem item = pile.back();
        pile.pop_back();
        if (pile.empty()) {
            m_heap[0] = m_heap.back();
            m_heap.pop_back();
        }
        SiftDown(0);
        return item;
    }

private:
    bool Before(size_t a, size_t b) const
    {
        const int c = m_piles[a].back().compare_to(m_piles[b].back());
        return c < 0 || (c == 0 && a < b);
    }

    void SiftUp(size_t k)
    {
        while (k > 0 && Before(m_heap[k], m_heap[(k - 1) / 2])) {
            std::swap(m_heap[k], m_heap[(k - 1) / 2]);
            k = (k - 1) / 2;
        }
    }

    void SiftDown(size_t k)
    {
        const size_t size = m_heap.size();
        for (;;) {
            size_t least = k;
            const size_t left = 2 * k + 1, right = left + 1;
            if (left < size && Before(m_heap[left], m_heap[least])) least = left;
            if (right < size && Before(m_heap[right], m_heap[least])) least = right;
            if (least == k) return;
            std::swap(m_heap[k], m_heap[least]);
            k = least;
        }
    }

    std::vector<std::vector<SortItem>>& m_piles;
    std::vector<size_t> m_heap;
};

} // namespace

void PatienceSort(SortArray& A)
{
    std::vector<std::vector<SortItem>> piles = PatienceDeal(A);
    A.line(10);
    PileHeap heap(piles);
    std::vector<SortItem> out;
    out.reserve(A.size());
    A.line(11);
    while (!heap.empty()) {
        A.line(12);
        out.push_back(heap.Pop());
        A.line(11);
    }
    A.line(13);
    WriteBack(A, out);
}

// ---------------------------------------------------------------------------
// Tree sort on an unbalanced binary search tree whose nodes are the array's
// positions: item 0 is the root, and every further item walks down from it,
// left past greater items and right past the others (so equal items keep
// their order: stable), until it hangs from a free link. An in-order walk
// then reads the items out, and they are written back. No balancing: sorted
// input builds a path and takes n(n - 1)/2 comparisons.

static const char TREE_SORT_CODE[] =
    "if n < 2: return\n"                                             // 1
    "for i from 1 to n - 1:\n"                                       // 2
    "    key = A[i]; node = 0\n"                                     // 3
    "    loop:\n"                                                    // 4
    "        x = A[node]\n"                                          // 5
    "        link = left[node] if key < x else right[node]\n"        // 6
    "        if link is free: link = i; break\n"                     // 7
    "        node = link\n"                                          // 8
    "cur = 0; path = empty\n"                                        // 9
    "while cur exists or path is not empty:\n"                       // 10
    "    while cur exists: push cur on path; cur = left[cur]\n"      // 11
    "    cur = pop path; node = cur\n"                               // 12
    "    append A[cur] to out\n"                                     // 13
    "    cur = right[cur]\n"                                         // 14
    "for k from 0 to n - 1: A[k] = out[k]\n";                        // 15

void TreeSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    const uint32_t NONE = UINT32_MAX;
    std::vector<uint32_t> left(n, NONE), right(n, NONE);

    Watched<uint64_t> node = 0;
    A.watch(&node, COLOUR_POINTER);
    A.line(2);
    for (size_t i = 1; i < n; ++i) {
        A.line(3);
        const SortItem key = A[i];
        A.mark(i, COLOUR_KEY);
        node = 0;
        for (;;) {
            A.line(4);
            A.line(5);
            const SortItem& x = A[node];
            A.line(6);
            uint32_t& link = (key < x) ? left[node] : right[node];
            A.line(7);
            if (link == NONE) {
                link = static_cast<uint32_t>(i);
                break;
            }
            A.line(8);
            node = link;
        }
        A.unmark(i);
        A.line(2);
    }

    std::vector<SortItem> out;
    out.reserve(n);
    A.line(9);
    std::vector<uint32_t> path; // the nodes whose left subtree is being walked
    uint32_t cur = 0;
    A.line(10);
    while (cur != NONE || !path.empty()) {
        A.line(11);
        for (; cur != NONE; cur = left[cur]) path.push_back(cur);
        A.line(12);
        cur = path.back();
        path.pop_back();
        node = cur;
        A.line(13);
        out.push_back(A[cur]);
        A.line(14);
        cur = right[cur];
        A.line(10);
    }
    A.unwatch_all();
    A.line(15);
    WriteBack(A, out);
}

// ---------------------------------------------------------------------------
// Splay sort (Moffat, Eddy and Petersson): tree sort on a splay tree. Each
// item is inserted as a leaf as in tree sort (equal keys to the right) and
// then splayed to the root by Sleator and Tarjan's rotations, which compare
// nothing and keep the in-order sequence, so the sort stays stable. Input
// that is nearly in order keeps its next item close to the root.

namespace {

struct SplayTree
{
    static constexpr uint32_t NONE = UINT32_MAX;
    std::vector<uint32_t> parent, left, right;
    uint32_t root = NONE;

    explicit SplayTree(size_t n) : parent(n, NONE), left(n, NONE), right(n, NONE) {}

    // Lifts x above its parent, keeping the in-order sequence.
    void Rotate(uint32_t x)
    {
        const uint32_t p = parent[x], g = parent[p];
        if (left[p] == x) {
            left[p] = right[x];
            if (right[x] != NONE) parent[right[x]] = p;
            right[x] = p;
        }
        else {
            right[p] = left[x];
            if (left[x] != NONE) parent[left[x]] = p;
            left[x] = p;
        }
        parent[p] = x;
        parent[x] = g;
        if (g == NONE) root = x;
        else if (left[g] == p) left[g] = x;
        else right[g] = x;
    }

    void Splay(uint32_t x)
    {
        while (parent[x] != NONE) {
            const uint32_t p = parent[x], g = parent[p];
            if (g != NONE) Rotate((left[g] == p) == (left[p] == x) ? p : x); // zig-zig : zig-zag
            Rotate(x);
        }
    }
};

} // namespace

static const char SPLAY_SORT_CODE[] =
    "if n < 2: return\n"                                                   // 1
    "root = 0\n"                                                           // 2
    "for i from 1 to n - 1:\n"                                             // 3
    "    key = A[i]; node = root\n"                                        // 4
    "    loop:\n"                                                          // 5
    "        x = A[node]\n"                                                // 6
    "        link = left[node] if key < x else right[node]\n"              // 7
    "        if link is free: link = i; parent[i] = node; break\n"         // 8
    "        node = link\n"                                                // 9
    "    splay i to the root by rotations, keeping the in-order sequence\n" // 10
    "cur = root; path = empty\n"                                           // 11
    "while cur exists or path is not empty:\n"                             // 12
    "    while cur exists: push cur on path; cur = left[cur]\n"            // 13
    "    cur = pop path; node = cur\n"                                     // 14
    "    append A[cur] to out\n"                                           // 15
    "    cur = right[cur]\n"                                               // 16
    "for k from 0 to n - 1: A[k] = out[k]\n";                              // 17

void SplaySort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    SplayTree tree(n);
    A.line(2);
    tree.root = 0;

    Watched<uint64_t> node = 0;
    A.watch(&node, COLOUR_POINTER);
    A.line(3);
    for (size_t i = 1; i < n; ++i) {
        A.line(4);
        const SortItem key = A[i];
        A.mark(i, COLOUR_KEY);
        node = tree.root;
        for (;;) {
            A.line(5);
            A.line(6);
            const SortItem& x = A[node];
            A.line(7);
            uint32_t& link = (key < x) ? tree.left[node] : tree.right[node];
            A.line(8);
            if (link == SplayTree::NONE) {
                link = static_cast<uint32_t>(i);
                tree.parent[i] = static_cast<uint32_t>(node);
                break;
            }
            A.line(9);
            node = link;
        }
        A.line(10);
        tree.Splay(static_cast<uint32_t>(i));
        A.unmark(i);
        A.line(3);
    }

    std::vector<SortItem> out;
    out.reserve(n);
    A.line(11);
    std::vector<uint32_t> path; // the nodes whose left subtree is being walked
    uint32_t cur = tree.root;
    A.line(12);
    while (cur != SplayTree::NONE || !path.empty()) {
        A.line(13);
        for (; cur != SplayTree::NONE; cur = tree.left[cur]) path.push_back(cur);
        A.line(14);
        cur = path.back();
        path.pop_back();
        node = cur;
        A.line(15);
        out.push_back(A[cur]);
        A.line(16);
        cur = tree.right[cur];
        A.line(12);
    }
    A.unwatch_all();
    A.line(17);
    WriteBack(A, out);
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_insertion_listings[] = {
    {&LibrarySort, LIBRARY_SORT_CODE, ""},
    {&PatienceSort, PATIENCE_SORT_CODE, ""},
    {&TreeSort, TREE_SORT_CODE, "node"},
    {&SplaySort, SPLAY_SORT_CODE, "node"},
};
const size_t g_insertion_listings_size = sizeof g_insertion_listings / sizeof g_insertion_listings[0];
