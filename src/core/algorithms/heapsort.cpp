#include "algorithms/heapsort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The mark colour of heap position t: COLOUR_HEAP_LEVEL_BASE + floor(log2(t + 1)),
// the base at the root.
static uint8_t HeapLevel(size_t t)
{
    uint32_t x = static_cast<uint32_t>(t + 1);
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    const uint32_t h = x - (x >> 1); // the highest power of two not above t + 1
    return static_cast<uint8_t>(COLOUR_HEAP_LEVEL_BASE +
                                static_cast<int>(std::log(double(h)) / std::log(2.0)));
}

// The depth of position t in a heap whose nodes have three children: the
// root's level colour, then one more per level, the last one repeated below.
static uint8_t TernaryHeapLevel(size_t t)
{
    int depth = 0;
    for (size_t first = 0, width = 1; t >= first + width; first += width, width *= 3) ++depth;
    return static_cast<uint8_t>(std::min(COLOUR_HEAP_LEVEL_BASE + depth, int(COLOUR_HEAP_LEVEL_LAST)));
}

// Heap sort on a max-heap whose nodes have D children, those of t at
// D*t + 1 to D*t + D. Every position carries the mark of its heap level
// (Level) once it heads a heap, and the newest sorted position the sorted
// colour. Of equal children the first one is taken. Both listings below
// describe it, line for line.
static const char HEAP_SORT_CODE[] =
    "i = n / 2; m = n\n"                                         // 1
    "loop:\n"                                                    // 2
    "    if i > 0:\n"                                            // 3
    "        i = i - 1\n"                                        // 4
    "    else:\n"                                                // 5
    "        m = m - 1\n"                                        // 6
    "        if m == 0: return\n"                                // 7
    "        swap A[0], A[m]\n"                                  // 8
    "        i = 0\n"                                            // 9
    "    parent = i; child = 2 * parent + 1\n"                   // 10
    "    while child < m:\n"                                     // 11
    "        largest = child\n"                                  // 12
    "        if child + 1 < m and A[child + 1] > A[largest]:\n"  // 13
    "            largest = child + 1\n"                          // 14
    "        if not (A[largest] > A[parent]): break\n"           // 15
    "        swap A[parent], A[largest]\n"                       // 16
    "        parent = largest; child = 2 * parent + 1\n";        // 17

static const char TERNARY_HEAP_SORT_CODE[] =
    "i = (n + 1) / 3; m = n\n"
    "loop:\n"
    "    if i > 0:\n"
    "        i = i - 1\n"
    "    else:\n"
    "        m = m - 1\n"
    "        if m == 0: return\n"
    "        swap A[0], A[m]\n"
    "        i = 0\n"
    "    parent = i; child = 3 * parent + 1\n"
    "    while child < m:\n"
    "        largest = child\n"
    "        for c in child + 1, child + 2 while c < m: if A[c] > A[largest]:\n"
    "            largest = c\n"
    "        if not (A[largest] > A[parent]): break\n"
    "        swap A[parent], A[largest]\n"
    "        parent = largest; child = 3 * parent + 1\n";

template <size_t D, uint8_t (*Level)(size_t)>
static void DaryHeapSort(SortArray& A)
{
    const size_t n = A.size();
    if (n == 0) return;
    const size_t internal = (n + D - 2) / D; // the nodes with a child

    // the leaves are heaps already
    for (size_t t = internal; t < n; ++t) A.mark(t, Level(t));

    A.line(1);
    size_t i = internal, m = n;
    for (;;) {
        A.line(2);
        A.line(3);
        if (i > 0) {
            A.line(4);
            --i; // building the heap
        }
        else { // extracting the largest item
            A.line(6);
            --m;
            A.line(7);
            if (m == 0) return;
            A.line(8);
            A.swap(0, m);
            A.mark(m, COLOUR_SORTED);
            if (m + 1 < n) A.unmark(m + 1);
            A.line(9);
            i = 0;
        }

        A.line(10);
        size_t parent = i, child = D * parent + 1;
        A.line(11);
        while (child < m) {
            A.line(12);
            size_t largest = child;
            A.line(13);
            for (size_t c = child + 1; c < child + D && c < m; ++c) {
                const SortItem& a = A[c];
                const SortItem& b = A[largest];
                if (a > b) {
                    A.line(14);
                    largest = c;
                    A.line(13);
                }
            }
            A.line(15);
            const SortItem& a = A[largest];
            const SortItem& b = A[parent];
            if (!(a > b)) break;
            A.line(16);
            A.swap(parent, largest);
            A.line(17);
            parent = largest;
            child = D * parent + 1;
            A.line(11);
        }

        A.mark(i, Level(i));
    }
}

void HeapSort(SortArray& A)
{
    DaryHeapSort<2, HeapLevel>(A);
}

void TernaryHeapSort(SortArray& A)
{
    DaryHeapSort<3, TernaryHeapLevel>(A);
}

// Bottom-up heap sort (Wegener 1993), on the binary max-heap of HeapSort:
// restoring the heap at i first follows the larger children from i down to a
// leaf, one comparison per level (of equal children the first one), then
// climbs back from the leaf, comparing with the item at i, to the first
// position not less than it; that item goes there and the path above moves
// up one level, by swaps from i down. At most 1.5 n lg n + O(n) comparisons.
static const char BOTTOM_UP_HEAP_SORT_CODE[] =
    "procedure BottomUpSift(A, i, m):\n"                                     // 1
    "    j = i\n"                                                            // 2
    "    while 2 * j + 1 < m:\n"                                             // 3
    "        child = 2 * j + 1; j = child\n"                                 // 4
    "        if child + 1 < m and A[child + 1] > A[child]: j = child + 1\n"  // 5
    "    while j != i and A[j] < A[i]: j = (j - 1) / 2\n"                    // 6
    "    levels = the number of levels from i down to j\n"                   // 7
    "    for k from levels down to 1:\n"                                     // 8
    "        from = (j + 1) / 2^k - 1; to = (j + 1) / 2^(k - 1) - 1\n"       // 9
    "        swap A[from], A[to]\n"                                          // 10
    "procedure BottomUpHeapSort(A):\n"                                       // 11
    "    if n == 0: return\n"                                                // 12
    "    for i from n / 2 - 1 down to 0: BottomUpSift(A, i, n)\n"            // 13
    "    for m from n - 1 down to 1:\n"                                      // 14
    "        swap A[0], A[m]\n"                                              // 15
    "        BottomUpSift(A, 0, m)\n";                                       // 16

static void BottomUpSift(SortArray& A, size_t i, size_t m)
{
    A.line(2);
    size_t j = i;
    A.line(3);
    for (size_t child = 2 * j + 1; child < m; child = 2 * j + 1) {
        A.line(4);
        j = child;
        A.line(5);
        if (child + 1 < m) {
            const SortItem& a = A[child + 1];
            const SortItem& b = A[child];
            if (a > b) j = child + 1;
        }
        A.line(3);
    }
    A.line(6);
    for (; j != i; j = (j - 1) / 2) {
        const SortItem& a = A[j];
        const SortItem& b = A[i];
        if (!(a < b)) break;
    }
    A.line(7);
    size_t levels = 0; // between i and j
    for (size_t p = j; p != i; p = (p - 1) / 2) ++levels;
    // the path from i down to j, by 1-based positions: (j + 1) >> levels is i + 1
    A.line(8);
    for (size_t k = levels; k > 0; --k) {
        A.line(9);
        const size_t from = ((j + 1) >> k) - 1, to = ((j + 1) >> (k - 1)) - 1;
        A.line(10);
        A.swap(from, to);
        A.line(8);
    }
}

void BottomUpHeapSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(12);
    if (n == 0) return;
    const size_t internal = n / 2; // the nodes with a child

    // the leaves are heaps already
    for (size_t t = internal; t < n; ++t) A.mark(t, HeapLevel(t));
    A.line(13);
    for (size_t i = internal; i > 0;) {
        --i;
        A.line(13);
        BottomUpSift(A, i, n);
        A.mark(i, HeapLevel(i));
    }
    A.line(14);
    for (size_t m = n - 1; m > 0; --m) {
        A.line(15);
        A.swap(0, m);
        A.mark(m, COLOUR_SORTED);
        if (m + 1 < n) A.unmark(m + 1);
        A.line(16);
        BottomUpSift(A, 0, m);
        A.mark(0, HeapLevel(0));
        A.line(14);
    }
}

// Weak-heap sort (Dutton 1993, as Edelkamp and Wegener state it), on a max
// weak heap: every item is not less than all items of its right subtree, the
// root has only a right subtree, and the reverse bit of a position swaps its
// two subtrees. One reverse bit per position in a buffer beside the array.
// At most n*ceil(lg n) - 2^ceil(lg n) + n - 1 comparisons.
namespace {

class WeakHeap
{
public:
    WeakHeap(SortArray& A) : m_array(A), m_reverse(A.size(), 0) {}

    // The distinguished ancestor of j > 0: the parent of the first position
    // on the way up that is a right child.
    size_t Ancestor(size_t j) const
    {
        m_array.line(2);
        while ((j & 1) == m_reverse[j >> 1]) j >>= 1;
        m_array.line(3);
        return j >> 1;
    }

    // Joins the weak heap at j into that of its distinguished ancestor i: the
    // larger root goes up, and if it came from j, j's subtrees trade places.
    void Join(size_t i, size_t j)
    {
        m_array.line(5);
        const SortItem& a = m_array[i];
        const SortItem& b = m_array[j];
        if (a < b) {
            m_array.swap(i, j);
            m_reverse[j] ^= 1;
        }
    }

    // Restores the root after a new item came to position 0 of the first m:
    // down the leftmost path of the root's right subtree, then joins every
    // position of that path with the root, bottom up.
    void SiftRoot(size_t m)
    {
        m_array.line(7);
        size_t x = 1;
        m_array.line(8);
        for (size_t y; (y = 2 * x + m_reverse[x]) < m;) x = y;
        m_array.line(9);
        for (; x > 0; x >>= 1) {
            Join(0, x);
            m_array.line(9);
        }
    }

private:
    SortArray& m_array;
    std::vector<uint8_t> m_reverse;
};

// The level colour of weak-heap position t: the root, then its one child, then
// one more per level of the binary tree below, the last one repeated below.
uint8_t WeakHeapLevel(size_t t)
{
    int depth = 0;
    for (size_t x = t; x > 0; x >>= 1) ++depth;
    return static_cast<uint8_t>(std::min(COLOUR_HEAP_LEVEL_BASE + depth, int(COLOUR_HEAP_LEVEL_LAST)));
}

} // namespace

static const char WEAK_HEAP_SORT_CODE[] =
    "procedure Ancestor(j):\n"                                            // 1
    "    while j mod 2 == reverse[j / 2]: j = j / 2\n"                    // 2
    "    return j / 2\n"                                                  // 3
    "procedure Join(A, i, j):\n"                                          // 4
    "    if A[i] < A[j]: swap A[i], A[j]; reverse[j] = 1 - reverse[j]\n"  // 5
    "procedure SiftRoot(A, m):\n"                                         // 6
    "    x = 1\n"                                                         // 7
    "    while 2 * x + reverse[x] < m: x = 2 * x + reverse[x]\n"          // 8
    "    while x > 0: Join(A, 0, x); x = x / 2\n"                         // 9
    "procedure WeakHeapSort(A):\n"                                        // 10
    "    if n < 2: return\n"                                              // 11
    "    for j from n - 1 down to 1: Join(A, Ancestor(j), j)\n"           // 12
    "    for m from n - 1 down to 1:\n"                                   // 13
    "        swap A[0], A[m]\n"                                           // 14
    "        if m > 1: SiftRoot(A, m)\n";                                 // 15

void WeakHeapSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(11);
    if (n < 2) return;
    WeakHeap heap(A);
    A.line(12);
    for (size_t j = n - 1; j >= 1; --j) {
        heap.Join(heap.Ancestor(j), j);
        A.mark(j, WeakHeapLevel(j));
        A.line(12);
    }
    A.mark(0, WeakHeapLevel(0));

    A.line(13);
    for (size_t m = n - 1; m >= 1; --m) {
        A.line(14);
        A.swap(0, m);
        A.mark(m, COLOUR_SORTED);
        if (m + 1 < n) A.unmark(m + 1);
        A.line(15);
        if (m > 1) heap.SiftRoot(m);
        A.line(13);
    }
}

const int32_t LeonardoNumbers[43] = {
    1, 1, 3, 5, 9, 15, 25, 41, 67, 109, 177, 287, 465, 753, 1219, 1973, 3193, 5167, 8361,
    13529, 21891, 35421, 57313, 92735, 150049, 242785, 392835, 635621, 1028457, 1664079,
    2692537, 4356617, 7049155, 11405773, 18454929, 29860703, 48315633, 78176337,
    126491971, 204668309, 331160281, 535828591, 866988873,
};

// The number of trailing zero bits of p with bit 0 cleared. p always has bit 0
// and at least one higher bit set where this is asked, so the count is defined.
static int NextHeapDistance(uint32_t p)
{
    return __builtin_ctz(p & ~1u);
}

// L is LeonardoNumbers; ctz counts trailing zero bits.
static const char SMOOTH_SORT_CODE[] =
    "procedure Sift(pshift, head):\n"                                                  //  1
    "    val = A[head]\n"                                                              //  2
    "    while pshift > 1:\n"                                                          //  3
    "        rt = head - 1; lf = rt - L[pshift - 2]\n"                                 //  4
    "        if val >= A[lf] and val >= A[rt]: break\n"                                //  5
    "        if A[lf] < A[rt]: A[head] = A[rt]; head = rt; pshift = pshift - 2\n"      //  6
    "        else: A[head] = A[lf]; head = lf; pshift = pshift - 1\n"                  //  7
    "    A[head] = val\n"                                                              //  8
    "procedure Trinkle(p, pshift, head, trusty):\n"                                    //  9
    "    val = A[head]\n"                                                              // 10
    "    while p != 1:\n"                                                              // 11
    "        stepson = head - L[pshift]\n"                                             // 12
    "        if A[stepson] <= val: break\n"                                            // 13
    "        if not trusty and pshift > 1:\n"                                          // 14
    "            if A[head - 1] >= A[stepson] or A[head - 1 - L[pshift - 2]] >= A[stepson]: break\n" // 15
    "        A[head] = A[stepson]; head = stepson; t = ctz(p with bit 0 off)\n"        // 16
    "        p = p >> t; pshift = pshift + t; trusty = false\n"                        // 17
    "    if not trusty: A[head] = val; Sift(pshift, head)\n"                           // 18
    "procedure SmoothSort(A):\n"                                                       // 19
    "    head = 0; p = 1; pshift = 1\n"                                                // 20
    "    while head < n - 1:\n"                                                        // 21
    "        if p mod 4 == 3: Sift(pshift, head); p = p >> 2; pshift = pshift + 2\n"   // 22
    "        else:\n"                                                                  // 23
    "            if L[pshift - 1] >= n - 1 - head: Trinkle(p, pshift, head, false)\n"  // 24
    "            else: Sift(pshift, head)\n"                                           // 25
    "            if pshift == 1: p = p << 1; pshift = 0\n"                             // 26
    "            else: p = p << (pshift - 1); pshift = 1\n"                            // 27
    "        p = p | 1; head = head + 1\n"                                             // 28
    "    Trinkle(p, pshift, head, false)\n"                                            // 29
    "    while not (pshift == 1 and p == 1):\n"                                        // 30
    "        if pshift <= 1: t = ctz(p with bit 0 off); p = p >> t; pshift = pshift + t\n" // 31
    "        else:\n"                                                                  // 32
    "            p = (p << 2) ^ 7; pshift = pshift - 2\n"                              // 33
    "            Trinkle(p >> 1, pshift + 1, head - L[pshift] - 1, true)\n"            // 34
    "            Trinkle(p, pshift, head - 1, true)\n"                                 // 35
    "        head = head - 1\n";                                                       // 36

// Restores the heap order of the Leonardo heap of order pshift rooted at head.
static void SmoothSift(SortArray& A, int32_t pshift, int32_t head)
{
    A.line(2);
    const SortItem val = A[head];

    A.line(3);
    while (pshift > 1) {
        A.line(4);
        const int32_t rt = head - 1;
        const int32_t lf = head - 1 - LeonardoNumbers[pshift - 2];

        A.line(5);
        {
            const SortItem& a = A[lf];
            if (val >= a) {
                const SortItem& b = A[rt];
                if (val >= b) break;
            }
        }

        A.line(6);
        const SortItem& a = A[lf];
        const SortItem& b = A[rt];
        if (a < b) {
            A.set(head, A[rt]);
            head = rt;
            pshift -= 2;
        }
        else {
            A.line(7);
            A.set(head, A[lf]);
            head = lf;
            pshift -= 1;
        }
        A.line(3);
    }

    A.line(8);
    A.set(head, val);
}

// Moves the root at head leftwards across the roots of the heaps listed in p
// until the roots ascend, then sifts it. trusty: the heap at head is known to
// be in order with its children, so only the roots to its left are compared.
static void SmoothTrinkle(SortArray& A, uint32_t p, int32_t pshift, int32_t head, bool trusty)
{
    A.line(10);
    const SortItem val = A[head];

    A.line(11);
    while (p != 1) {
        A.line(12);
        const int32_t stepson = head - LeonardoNumbers[pshift];

        A.line(13);
        {
            const SortItem& s = A[stepson];
            if (s <= val) break;
        }

        A.line(14);
        if (!trusty && pshift > 1) {
            A.line(15);
            const int32_t rt = head - 1;
            const int32_t lf = head - 1 - LeonardoNumbers[pshift - 2];
            {
                const SortItem& a = A[rt];
                const SortItem& s = A[stepson];
                if (a >= s) break;
            }
            {
                const SortItem& a = A[lf];
                const SortItem& s = A[stepson];
                if (a >= s) break;
            }
        }

        A.line(16);
        A.set(head, A[stepson]);
        head = stepson;
        const int t = NextHeapDistance(p);
        A.line(17);
        p >>= t;
        pshift += t;
        trusty = false;
        A.line(11);
    }

    A.line(18);
    if (!trusty) {
        A.set(head, val);
        SmoothSift(A, pshift, head);
    }
}

// The heap string's bit vector p is kept unsigned: it only ever holds a few
// low bits, and shifting it must not be undefined.
void SmoothSort(SortArray& A)
{
    const int32_t lo = 0, hi = static_cast<int32_t>(A.size()) - 1;

    A.line(20);
    int32_t head = lo;
    uint32_t p = 1;
    int32_t pshift = 1;

    A.line(21);
    while (head < hi) {
        A.line(22);
        if ((p & 3) == 3) {
            SmoothSift(A, pshift, head);
            p >>= 2;
            pshift += 2;
        }
        else {
            A.line(24);
            if (LeonardoNumbers[pshift - 1] >= hi - head) {
                SmoothTrinkle(A, p, pshift, head, false);
            }
            else {
                A.line(25);
                SmoothSift(A, pshift, head);
            }

            A.line(26);
            if (pshift == 1) {
                p <<= 1;
                pshift = 0;
            }
            else {
                A.line(27);
                p <<= (pshift - 1);
                pshift = 1;
            }
        }
        A.line(28);
        p |= 1;
        ++head;
        A.line(21);
    }

    A.line(29);
    SmoothTrinkle(A, p, pshift, head, false);

    A.line(30);
    while (!(pshift == 1 && p == 1)) {
        A.line(31);
        if (pshift <= 1) {
            const int t = NextHeapDistance(p);
            p >>= t;
            pshift += t;
        }
        else {
            A.line(33);
            p <<= 2;
            p ^= 7;
            pshift -= 2;
            A.line(34);
            SmoothTrinkle(A, p >> 1, pshift + 1, head - LeonardoNumbers[pshift] - 1, true);
            A.line(35);
            SmoothTrinkle(A, p, pshift, head - 1, true);
        }
        A.line(36);
        --head;
        A.line(30);
    }
}

// ---------------------------------------------------------------------------
// Poplar sort (Bron and Hesselink, "Smoothsort revisited"): smooth sort's
// idea on perfect binary heaps of 2^k - 1 items, the poplars, each stored
// with its root last, its left poplar first and its right poplar just before
// the root. A new item joins the last two poplars as their root when they
// have the same size, and is sifted down; otherwise it starts a poplar of its
// own. Then, from the end, the greatest of the poplars' roots is swapped to
// the last position and sifted down in its poplar, and the last poplar gives
// up its root, leaving its two halves. The roots are marked.

namespace {

struct Poplar
{
    size_t lo, size; // [lo, lo + size), the root at lo + size - 1
    size_t root() const { return lo + size - 1; }
};

// Restores the heap order of the poplar whose root may be too small.
void PoplarSift(SortArray& A, Poplar p)
{
    A.line(2);
    while (p.size > 1) {
        A.line(3);
        const size_t half = (p.size - 1) / 2;
        const Poplar left{p.lo, half}, right{p.lo + half, half};
        A.line(4);
        const SortItem& l = A[left.root()];
        const SortItem& r = A[right.root()];
        const Poplar bigger = (l > r) ? left : right;
        A.line(5);
        const SortItem& root = A[p.root()];
        const SortItem& child = A[bigger.root()];
        if (!(root < child)) return;
        A.line(6);
        A.swap(p.root(), bigger.root());
        A.line(7);
        p = bigger;
        A.line(2);
    }
}

} // namespace

static const char POPLAR_SORT_CODE[] =
    "procedure PoplarSift(A, p):\n"                                              // 1
    "    while size of p > 1:\n"                                                 // 2
    "        half = (size of p - 1) / 2; left, right = p's first, next half\n"   // 3
    "        bigger = left if A[root of left] > A[root of right] else right\n"   // 4
    "        if not (A[root of p] < A[root of bigger]): return\n"                // 5
    "        swap A[root of p], A[root of bigger]\n"                             // 6
    "        p = bigger\n"                                                       // 7
    "procedure PoplarSort(A):\n"                                                 // 8
    "    if n < 2: return\n"                                                     // 9
    "    for i from 0 to n - 1:\n"                                               // 10
    "        k = the number of poplars\n"                                        // 11
    "        if k >= 2 and poplars[k - 2], poplars[k - 1] have the same size:\n" // 12
    "            joined = the two of them with i as root\n"                      // 13
    "            PoplarSift(A, joined)\n"                                        // 14
    "        else:\n"                                                            // 15
    "            append the poplar of i alone\n"                                 // 16
    "    for end from n - 1 down to 1:\n"                                        // 17
    "        best = 0\n"                                                         // 18
    "        for k from 1 to the number of poplars - 1:\n"                       // 19
    "            b = A[root of poplars[best]]; c = A[root of poplars[k]]\n"      // 20
    "            if not (c < b): best = k\n"                                     // 21
    "        last = the number of poplars - 1\n"                                 // 22
    "        if best != last:\n"                                                 // 23
    "            swap A[root of poplars[best]], A[end]\n"                        // 24
    "            PoplarSift(A, poplars[best])\n"                                 // 25
    "        gone = the last poplar, taken off\n"                                // 26
    "        if size of gone > 1: append gone's two halves\n";                   // 27

void PoplarSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(9);
    if (n < 2) return;
    std::vector<Poplar> poplars;
    A.line(10);
    for (size_t i = 0; i < n; ++i) {
        A.line(11);
        const size_t k = poplars.size();
        A.line(12);
        if (k >= 2 && poplars[k - 2].size == poplars[k - 1].size) {
            A.unmark(poplars[k - 1].root());
            A.unmark(poplars[k - 2].root());
            A.line(13);
            const Poplar joined{poplars[k - 2].lo, 2 * poplars[k - 1].size + 1};
            poplars.resize(k - 2);
            poplars.push_back(joined);
            A.line(14);
            PoplarSift(A, joined);
        }
        else {
            A.line(16);
            poplars.push_back(Poplar{i, 1});
        }
        A.mark(i, COLOUR_BOUNDARY);
        A.line(10);
    }

    A.line(17);
    for (size_t end = n - 1; end > 0; --end) {
        // the greatest root; the later one of equal roots
        A.line(18);
        size_t best = 0;
        A.line(19);
        for (size_t k = 1; k < poplars.size(); ++k) {
            A.line(20);
            const SortItem& b = A[poplars[best].root()];
            const SortItem& c = A[poplars[k].root()];
            A.line(21);
            if (!(c < b)) best = k;
            A.line(19);
        }
        A.line(22);
        const size_t last = poplars.size() - 1;
        A.line(23);
        if (best != last) {
            A.line(24);
            A.swap(poplars[best].root(), end);
            A.line(25);
            PoplarSift(A, poplars[best]);
        }
        A.unmark(end);
        A.line(26);
        const Poplar gone = poplars.back();
        poplars.pop_back();
        A.line(27);
        if (gone.size > 1) {
            const size_t half = (gone.size - 1) / 2;
            poplars.push_back(Poplar{gone.lo, half});
            poplars.push_back(Poplar{gone.lo + half, half});
            A.mark(gone.lo + half - 1, COLOUR_BOUNDARY);
            A.mark(gone.lo + 2 * half - 1, COLOUR_BOUNDARY);
        }
        A.line(17);
    }
    A.unmark(0);
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_heapsort_listings[] = {
    {&SmoothSort, SMOOTH_SORT_CODE, ""},
    {&HeapSort, HEAP_SORT_CODE, ""},
    {&TernaryHeapSort, TERNARY_HEAP_SORT_CODE, ""},
    {&BottomUpHeapSort, BOTTOM_UP_HEAP_SORT_CODE, ""},
    {&WeakHeapSort, WEAK_HEAP_SORT_CODE, ""},
    {&PoplarSort, POPLAR_SORT_CODE, ""},
};
const size_t g_heapsort_listings_size = sizeof g_heapsort_listings / sizeof g_heapsort_listings[0];
