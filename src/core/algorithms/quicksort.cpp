#include "algorithms/quicksort.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "SortArrayIterator.h"

#include <wx/intl.h>

// Where a partition compares against a pivot, the pivot is a copy kept in a
// local (or, in the ternary LR variant, the item at the end of the range
// referred to in place) and never an array access of its own.

enum PivotRule {
    PIVOT_FIRST = 0,
    PIVOT_LAST = 1,
    PIVOT_MIDDLE = 2,
    PIVOT_RANDOM = 3,
    PIVOT_MEDIAN3 = 4,
};

wxArrayString PivotRuleNames()
{
    wxArrayString names;
    names.Add(_("First Item"));
    names.Add(_("Last Item"));
    names.Add(_("Middle Item"));
    names.Add(_("Random Item"));
    names.Add(_("Median of Three"));
    return names;
}

// The median of the first, middle and last item of lo to hi - 1. Equal pairs
// are settled first, then both order tests are made before either is used.
static int64_t MedianOfThree(SortArray& A, int64_t lo, int64_t hi)
{
    const int64_t mid = (lo + hi) / 2, last = hi - 1;
    {
        const SortItem& a = A[lo];
        const SortItem& b = A[mid];
        if (a == b) return lo;
    }
    {
        const SortItem& a = A[lo];
        const SortItem& b = A[last];
        if (a == b) return last;
    }
    {
        const SortItem& a = A[mid];
        const SortItem& b = A[last];
        if (a == b) return last;
    }

    bool lo_below_mid, mid_below_last;
    {
        const SortItem& a = A[lo];
        const SortItem& b = A[mid];
        lo_below_mid = a < b;
    }
    {
        const SortItem& a = A[mid];
        const SortItem& b = A[last];
        mid_below_last = a < b; // the two are known to differ: not below is above
    }

    if (lo_below_mid) {
        if (mid_below_last) return mid;
        const SortItem& a = A[lo];
        const SortItem& b = A[last];
        return (a < b) ? last : lo;
    }
    if (!mid_below_last) return mid;
    const SortItem& a = A[lo];
    const SortItem& b = A[last];
    return (a < b) ? lo : last;
}

int64_t QuickSortSelectPivot(SortArray& A, int64_t lo, int64_t hi)
{
    switch (A.run().pivot_rule.load()) {
    case PIVOT_LAST:
        return hi - 1;
    case PIVOT_MIDDLE:
        return (lo + hi) / 2;
    case PIVOT_RANDOM:
        return lo + (A.run().Random() % (hi - lo));
    case PIVOT_MEDIAN3:
        return MedianOfThree(A, lo, hi);
    case PIVOT_FIRST:
    default:
        return lo;
    }
}

// Left and right pointers on the inclusive range lo to hi. Items equal to the
// pivot stop both scans and are exchanged.
static const char QUICK_SORT_LR_CODE[] =
    "procedure QuickSortLR(A, lo, hi):\n"                    // 1
    "    p = the pivot's position in lo..hi by the rule\n"   // 2
    "    pivot = A[p]\n"                                     // 3
    "    i = lo; j = hi\n"                                   // 4
    "    while i <= j:\n"                                    // 5
    "        while A[i] < pivot: i = i + 1\n"                // 6
    "        while A[j] > pivot: j = j - 1\n"                // 7
    "        if i <= j:\n"                                   // 8
    "            swap A[i], A[j]\n"                          // 9
    "            i = i + 1; j = j - 1\n"                     // 10
    "    if lo < j: QuickSortLR(A, lo, j)\n"                 // 11
    "    if i < hi: QuickSortLR(A, i, hi)\n";                // 12

static void QuickSortLR(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(2);
    Watched<int64_t> p = QuickSortSelectPivot(A, lo, hi + 1);
    A.line(3);
    const SortItem pivot = A[p];

    A.watch(&p, COLOUR_PIVOT);
    A.line(4);
    Watched<int64_t> i = lo, j = hi;
    A.watch(&i, COLOUR_POINTER);
    A.watch(&j, COLOUR_POINTER);

    A.line(5);
    while (i <= j) {
        A.line(6);
        while (A[i] < pivot) ++i;
        A.line(7);
        while (A[j] > pivot) --j;
        A.line(8);
        if (i <= j) {
            A.line(9);
            A.swap(i, j);
            // p only follows the pivot item for the picture
            if (int64_t(p) == int64_t(i)) p = j;
            else if (int64_t(p) == int64_t(j)) p = i;
            A.line(10);
            ++i;
            --j;
        }
        A.line(5);
    }
    A.unwatch_all();

    A.line(11);
    if (lo < j) QuickSortLR(A, lo, j);
    A.line(12);
    if (i < hi) QuickSortLR(A, i, hi);
}

void QuickSortLR(SortArray& A)
{
    QuickSortLR(A, 0, static_cast<int64_t>(A.size()) - 1);
}

// Two pointers on the left over the half-open range lo to hi; items equal to
// the pivot go to the left part. Returns the pivot's final position.
static const char QUICK_SORT_LL_CODE[] =
    "procedure Partition(A, lo, hi):\n"                           // 1
    "    p = the pivot's position in lo..hi - 1 by the rule\n"   // 2
    "    pivot = A[p]\n"                                         // 3
    "    swap A[p], A[hi - 1]\n"                                 // 4
    "    i = lo\n"                                               // 5
    "    for j from lo to hi - 2:\n"                             // 6
    "        if A[j] <= pivot:\n"                                // 7
    "            swap A[i], A[j]; i = i + 1\n"                   // 8
    "    swap A[i], A[hi - 1]\n"                                 // 9
    "    return i\n"                                             // 10
    "procedure QuickSortLL(A, lo, hi):\n"                        // 11
    "    while lo + 1 < hi:\n"                                   // 12
    "        mid = Partition(A, lo, hi)\n"                       // 13
    "        QuickSortLL(A, lo, mid)\n"                          // 14
    "        lo = mid + 1\n";                                    // 15

static size_t QuickSortLLPartition(SortArray& A, size_t lo, size_t hi)
{
    A.line(2);
    const size_t p = QuickSortSelectPivot(A, lo, hi);
    A.line(3);
    const SortItem pivot = A[p];

    A.line(4);
    A.swap(p, hi - 1);
    A.mark(hi - 1, COLOUR_PIVOT);

    A.line(5);
    Watched<uint64_t> i = lo;
    A.watch(&i, COLOUR_POINTER);

    A.line(6);
    for (size_t j = lo; j < hi - 1; ++j) {
        A.line(7);
        const SortItem& a = A[j];
        if (a <= pivot) {
            A.line(8);
            A.swap(i, j);
            ++i;
        }
    }

    A.line(9);
    A.swap(i, hi - 1);
    A.unmark(hi - 1);
    A.unwatch_all();
    A.line(10);
    return i;
}

static void QuickSortLL(SortArray& A, size_t lo, size_t hi)
{
    A.line(12);
    while (lo + 1 < hi) {
        A.line(13);
        const size_t mid = QuickSortLLPartition(A, lo, hi);
        A.line(14);
        QuickSortLL(A, lo, mid);
        A.line(15);
        lo = mid + 1;
        A.line(12);
    }
}

void QuickSortLL(SortArray& A)
{
    QuickSortLL(A, 0, A.size());
}

// Ternary split with two pairs of pointers on the inclusive range lo to hi:
// items equal to the pivot collect at both ends ("=<?>="), marked 4, and are
// then moved next to the pivot in the middle.
static const char QUICK_SORT_TERNARY_LR_CODE[] =
    "procedure QuickSortTernaryLR(A, lo, hi):\n"                  // 1
    "    if hi <= lo: return\n"                                   // 2
    "    swap A[the pivot's position by the rule], A[hi]\n"       // 3
    "    pivot = A[hi]\n"                                         // 4
    "    i = lo; j = hi - 1; p = lo; q = hi - 1\n"                // 5
    "    loop:\n"                                                 // 6
    "        while i <= j:\n"                                     // 7
    "            c = compare A[i] with pivot; if c > 0: break\n"  // 8
    "            if c == 0: swap A[i], A[p]; p = p + 1\n"         // 9
    "            i = i + 1\n"                                     // 10
    "        while i <= j:\n"                                     // 11
    "            c = compare A[j] with pivot; if c < 0: break\n"  // 12
    "            if c == 0: swap A[j], A[q]; q = q - 1\n"         // 13
    "            j = j - 1\n"                                     // 14
    "        if i > j: break\n"                                   // 15
    "        swap A[i], A[j]; i = i + 1; j = j - 1\n"             // 16
    "    swap A[i], A[hi]\n"                                      // 17
    "    k = i - p; l = q - j; j = i - 1; i = i + 1\n"            // 18
    "    for s from lo to lo + min(p - lo, k) - 1:\n"             // 19
    "        swap A[s], A[j]; j = j - 1\n"                        // 20
    "    r = hi - 1\n"                                            // 21
    "    for t from 1 to min(l - 1, hi - 1 - q):\n"               // 22
    "        swap A[i], A[r]; r = r - 1; i = i + 1\n"             // 23
    "    QuickSortTernaryLR(A, lo, lo + k - 1)\n"                 // 24
    "    QuickSortTernaryLR(A, hi + 1 - l, hi)\n";                // 25

static void QuickSortTernaryLR(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(2);
    if (hi <= lo) return;

    A.line(3);
    A.swap(QuickSortSelectPivot(A, lo, hi + 1), hi);
    A.mark(hi, COLOUR_PIVOT);

    // position hi holds the pivot unchanged until it moves to the middle
    A.line(4);
    const SortItem& pivot = A[hi];

    A.line(5);
    Watched<int64_t> i = lo, j = hi - 1;
    int64_t p = lo, q = hi - 1;
    A.watch(&i, COLOUR_POINTER);
    A.watch(&j, COLOUR_POINTER);

    for (;;) {
        A.line(6);
        A.line(7);
        while (i <= j) {
            A.line(8);
            const int c = A[i].compare_to(pivot);
            if (c > 0) break;
            A.line(9);
            if (c == 0) {
                A.mark(p, COLOUR_EQUAL_TO_PIVOT);
                A.swap(i, p);
                ++p;
            }
            A.line(10);
            ++i;
            A.line(7);
        }
        A.line(11);
        while (i <= j) {
            A.line(12);
            const int c = A[j].compare_to(pivot);
            if (c < 0) break;
            A.line(13);
            if (c == 0) {
                A.mark(q, COLOUR_EQUAL_TO_PIVOT);
                A.swap(j, q);
                --q;
            }
            A.line(14);
            --j;
            A.line(11);
        }
        A.line(15);
        if (i > j) break;
        A.line(16);
        A.swap(i, j);
        ++i;
        --j;
    }

    A.line(17);
    A.swap(i, hi);
    A.mark_swap(i, hi);

    A.line(18);
    const int64_t k = i - p; // items less than the pivot
    const int64_t l = q - j; // items greater than the pivot
    j = i - 1;
    i = i + 1;

    A.line(19);
    const int64_t m = std::min(p - lo, k);
    for (int64_t s = lo; s < lo + m; ++s) {
        A.line(20);
        A.swap(s, j);
        A.mark_swap(s, j);
        --j;
        A.line(19);
    }

    // with no greater item m2 is negative and nothing moves
    A.line(21);
    const int64_t m2 = std::min(l - 1, hi - 1 - q);
    int64_t r = hi - 1;
    A.line(22);
    for (int64_t t = 0; t < m2; ++t) {
        A.line(23);
        A.swap(i, r);
        A.mark_swap(i, r);
        --r;
        ++i;
        A.line(22);
    }

    A.unwatch_all();
    A.unmark_all();

    A.line(24);
    QuickSortTernaryLR(A, lo, lo + k - 1);
    A.line(25);
    QuickSortTernaryLR(A, hi + 1 - l, hi);
}

void QuickSortTernaryLR(SortArray& A)
{
    QuickSortTernaryLR(A, 0, static_cast<int64_t>(A.size()) - 1);
}

// Ternary split with two pointers on the left over the half-open range lo to
// hi: items equal to the pivot collect at the right end ("<>?=") and are then
// brought to the middle. Returns the bounds of the equal block.
static const char QUICK_SORT_TERNARY_LL_CODE[] =
    "procedure Partition(A, lo, hi):\n"                           // 1
    "    p = the pivot's position in lo..hi - 1 by the rule\n"   // 2
    "    pivot = A[p]\n"                                         // 3
    "    swap A[p], A[hi - 1]\n"                                 // 4
    "    i = lo; k = hi - 1\n"                                   // 5
    "    j = lo\n"                                               // 6
    "    while j < k:\n"                                         // 7
    "        c = compare A[j] with pivot\n"                      // 8
    "        if c == 0:\n"                                       // 9
    "            k = k - 1; swap A[k], A[j]\n"                   // 10
    "        else if c < 0:\n"                                   // 11
    "            swap A[i], A[j]; i = i + 1; j = j + 1\n"        // 12
    "        else:\n"                                            // 13
    "            j = j + 1\n"                                    // 14
    "    for t from 0 to hi - k - 1:\n"                          // 15
    "        swap A[i + t], A[hi - 1 - t]\n"                     // 16
    "    return i, i + (hi - k)\n"                               // 17
    "procedure QuickSortTernaryLL(A, lo, hi):\n"                 // 18
    "    while lo + 1 < hi:\n"                                   // 19
    "        (lt, gt) = Partition(A, lo, hi)\n"                  // 20
    "        QuickSortTernaryLL(A, lo, lt)\n"                    // 21
    "        lo = gt\n";                                         // 22

static std::pair<size_t, size_t> QuickSortTernaryLLPartition(SortArray& A, size_t lo, size_t hi)
{
    A.line(2);
    const size_t p = QuickSortSelectPivot(A, lo, hi);
    A.line(3);
    const SortItem pivot = A[p];

    A.line(4);
    A.swap(p, hi - 1);
    A.mark(hi - 1, COLOUR_PIVOT);

    A.line(5);
    Watched<uint64_t> i = lo;
    size_t k = hi - 1;
    A.watch(&i, COLOUR_POINTER);

    A.line(6);
    A.line(7);
    for (size_t j = lo; j < k;) {
        A.line(8);
        const int c = A[j].compare_to(pivot);
        A.line(9);
        if (c == 0) {
            A.line(10);
            --k;
            A.swap(k, j);
            A.mark(k, COLOUR_EQUAL_TO_PIVOT);
            // the item that arrived at j is examined next
        }
        else {
            A.line(11);
            if (c < 0) {
                A.line(12);
                A.swap(i, j);
                ++i;
                ++j;
            }
            else {
                A.line(14);
                ++j;
            }
        }
        A.line(7);
    }
    A.unwatch_all();

    // hi - k exchanges even when fewer greater items lie in between: the
    // surplus ones exchange equal items among themselves
    A.line(15);
    for (size_t t = 0; t < hi - k; ++t) {
        A.line(16);
        A.swap(i + t, hi - 1 - t);
        A.mark_swap(i + t, hi - 1 - t);
        A.line(15);
    }
    A.unmark_all();

    A.line(17);
    return std::make_pair(size_t(i), i + (hi - k));
}

static void QuickSortTernaryLL(SortArray& A, size_t lo, size_t hi)
{
    A.line(19);
    while (lo + 1 < hi) {
        A.line(20);
        const std::pair<size_t, size_t> eq = QuickSortTernaryLLPartition(A, lo, hi);
        A.line(21);
        QuickSortTernaryLL(A, lo, eq.first);
        A.line(22);
        lo = eq.second;
        A.line(19);
    }
}

void QuickSortTernaryLL(SortArray& A)
{
    QuickSortTernaryLL(A, 0, A.size());
}

// Two pivots, the first and the last item of the range, partitioning
// "<1<2?>" with three pointers.
static const char QUICK_SORT_DUAL_PIVOT_CODE[] =
    "procedure QuickSortDualPivot(A, lo, hi):\n"            // 1
    "    if hi <= lo: return\n"                             // 2
    "    if A[lo] > A[hi]: swap A[lo], A[hi]\n"             // 3
    "    p = A[lo]; q = A[hi]\n"                            // 4
    "    l = lo + 1; g = hi - 1; k = l\n"                   // 5
    "    while k <= g:\n"                                   // 6
    "        if A[k] < p:\n"                                // 7
    "            swap A[k], A[l]; l = l + 1\n"              // 8
    "        else if not (A[k] < q):\n"                     // 9
    "            while A[g] > q and k < g: g = g - 1\n"     // 10
    "            swap A[k], A[g]; g = g - 1\n"              // 11
    "            if A[k] < p:\n"                            // 12
    "                swap A[k], A[l]; l = l + 1\n"          // 13
    "        k = k + 1\n"                                   // 14
    "    l = l - 1; g = g + 1\n"                            // 15
    "    swap A[lo], A[l]; swap A[hi], A[g]\n"              // 16
    "    QuickSortDualPivot(A, lo, l - 1)\n"                // 17
    "    QuickSortDualPivot(A, l + 1, g - 1)\n"             // 18
    "    QuickSortDualPivot(A, g + 1, hi)\n";               // 19

static void QuickSortDualPivot(SortArray& A, int32_t lo, int32_t hi)
{
    A.line(2);
    if (hi <= lo) return;

    A.line(3);
    {
        const SortItem& a = A[lo];
        const SortItem& b = A[hi];
        if (a > b) A.swap(lo, hi);
    }
    A.line(4);
    const SortItem p = A[lo];
    const SortItem q = A[hi];

    A.mark(lo, COLOUR_PIVOT);
    A.mark(hi, COLOUR_PIVOT);

    A.line(5);
    Watched<int64_t> l = lo + 1, g = hi - 1, k = l;
    A.watch(&l, COLOUR_POINTER);
    A.watch(&g, COLOUR_POINTER);
    A.watch(&k, COLOUR_POINTER);

    A.line(6);
    while (k <= g) {
        A.line(7);
        const SortItem& x = A[k];
        if (x < p) {
            A.line(8);
            A.swap(k, l);
            ++l;
        }
        else {
            A.line(9);
            const SortItem& y = A[k];
            if (!(y < q)) {
                A.line(10);
                for (;;) {
                    const SortItem& z = A[g];
                    if (!(z > q)) break;
                    if (!(k < g)) break;
                    --g;
                }
                A.line(11);
                A.swap(k, g);
                --g;
                A.line(12);
                const SortItem& w = A[k];
                if (w < p) {
                    A.line(13);
                    A.swap(k, l);
                    ++l;
                }
            }
        }
        A.line(14);
        ++k;
        A.line(6);
    }
    A.line(15);
    --l;
    ++g;

    A.line(16);
    A.swap(lo, l);
    A.swap(hi, g);

    A.unmark_all();
    A.unwatch_all();

    A.line(17);
    QuickSortDualPivot(A, lo, static_cast<int32_t>(l - 1));
    A.line(18);
    QuickSortDualPivot(A, static_cast<int32_t>(l + 1), static_cast<int32_t>(g - 1));
    A.line(19);
    QuickSortDualPivot(A, static_cast<int32_t>(g + 1), hi);
}

void QuickSortDualPivot(SortArray& A)
{
    QuickSortDualPivot(A, 0, static_cast<int32_t>(A.size()) - 1);
}

// ---------------------------------------------------------------------------
// Hoare's own partition (C. A. R. Hoare, "Quicksort", Computer Journal 5(1),
// 1962), the pivot an item drawn at random from the run's numbers, so that a
// seed repeats the run. The scans stop at items equal to the pivot and
// exchange them; the ranges are lo to j and j + 1 to hi (inclusive).
static const char QUICK_SORT_HOARE_CODE[] =
    "procedure QuickSortHoare(A, lo, hi):\n"          // 1
    "    if lo >= hi: return\n"                       // 2
    "    p = a random position in lo..hi\n"           // 3
    "    pivot = A[p]\n"                              // 4
    "    i = lo - 1; j = hi + 1\n"                    // 5
    "    loop:\n"                                     // 6
    "        do i = i + 1 while A[i] < pivot\n"       // 7
    "        do j = j - 1 while A[j] > pivot\n"       // 8
    "        if i >= j: break\n"                      // 9
    "        swap A[i], A[j]\n"                       // 10
    "    split = j\n"                                 // 11
    "    QuickSortHoare(A, lo, split)\n"              // 12
    "    QuickSortHoare(A, split + 1, hi)\n";         // 13

static void QuickSortHoare(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(2);
    if (lo >= hi) return;
    A.line(3);
    const int64_t p = lo + A.run().Random() % (hi - lo + 1);
    A.line(4);
    const SortItem pivot = A[p];

    A.line(5);
    Watched<int64_t> i = lo - 1, j = hi + 1;
    A.watch(&i, COLOUR_POINTER);
    A.watch(&j, COLOUR_POINTER);
    while (true) {
        A.line(6);
        A.line(7);
        do ++i;
        while (A[i] < pivot);
        A.line(8);
        do --j;
        while (A[j] > pivot);
        A.line(9);
        if (i >= j) break;
        A.line(10);
        A.swap(i, j);
    }
    A.line(11);
    const int64_t split = j;
    A.unwatch_all();

    A.line(12);
    QuickSortHoare(A, lo, split);
    A.line(13);
    QuickSortHoare(A, split + 1, hi);
}

void QuickSortHoareRandom(SortArray& A)
{
    QuickSortHoare(A, 0, static_cast<int64_t>(A.size()) - 1);
}

// ---------------------------------------------------------------------------
// Median of medians (Blum, Floyd, Pratt, Rivest and Tarjan, 1973) as the
// pivot of a three-way quick sort: every partition leaves at least about
// 3/10 of the range on each side, so the sort takes O(n log n) in the worst
// case.

static const int64_t GROUP = 5; // five items a group: the smallest odd size that keeps selection linear

// Insertion sort of the short range lo to hi - 1, by adjacent swaps.
static void InsertionSortRange(SortArray& A, int64_t lo, int64_t hi)
{
    for (int64_t i = lo + 1; i < hi; ++i)
        for (int64_t j = i; j > lo; --j) {
            const SortItem& a = A[j - 1];
            const SortItem& b = A[j];
            if (!(a > b)) break;
            A.swap(j - 1, j);
        }
}

static const char QUICK_SORT_MEDIAN_OF_MEDIANS_CODE[] =
    "procedure PartitionThreeWay(A, lo, hi, p):\n"                                   // 1
    "    pivot = A[p]; lt = lo; i = lo; gt = hi\n"                                   // 2
    "    while i < gt:\n"                                                            // 3
    "        c = compare A[i] with pivot\n"                                          // 4
    "        if c < 0: swap A[lt], A[i]; lt = lt + 1; i = i + 1\n"                   // 5
    "        else if c > 0: gt = gt - 1; swap A[i], A[gt]\n"                         // 6
    "        else: i = i + 1\n"                                                      // 7
    "    return lt, gt\n"                                                            // 8
    "procedure MedianOfMediansPivot(A, lo, hi):\n"                                   // 9
    "    if hi - lo <= 5:\n"                                                         // 10
    "        insertion sort A[lo..hi - 1]; return lo + (hi - lo - 1) / 2\n"          // 11
    "    medians = 0\n"                                                              // 12
    "    for g from lo to hi - 1 step 5:\n"                                          // 13
    "        end = min(g + 5, hi); insertion sort A[g..end - 1]\n"                   // 14
    "        swap A[lo + medians], A[g + (end - g - 1) / 2]\n"                       // 15
    "        medians = medians + 1\n"                                                // 16
    "    return SelectPosition(A, lo, lo + medians, lo + (medians - 1) / 2)\n"       // 17
    "procedure SelectPosition(A, lo, hi, k):\n"                                      // 18
    "    while hi - lo > 1:\n"                                                       // 19
    "        (lt, gt) = PartitionThreeWay(A, lo, hi, MedianOfMediansPivot(A, lo, hi))\n" // 20
    "        if k < lt: hi = lt\n"                                                   // 21
    "        else if k >= gt: lo = gt\n"                                             // 22
    "        else: break\n"                                                          // 23
    "    return k\n"                                                                 // 24
    "procedure QuickSortMedianOfMedians(A, lo, hi):\n"                               // 25
    "    while hi - lo > 1:\n"                                                       // 26
    "        p = MedianOfMediansPivot(A, lo, hi)\n"                                  // 27
    "        (lt, gt) = PartitionThreeWay(A, lo, hi, p)\n"                           // 28
    "        if lt - lo < hi - gt: QuickSortMedianOfMedians(A, lo, lt); lo = gt\n"   // 29
    "        else: QuickSortMedianOfMedians(A, gt, hi); hi = lt\n";                  // 30

// Three-way partition of lo to hi - 1 around the item at p (Dijkstra's Dutch
// national flag): returns the range [lt, gt) of the items equal to it.
static std::pair<int64_t, int64_t> PartitionThreeWay(SortArray& A, int64_t lo, int64_t hi, int64_t p)
{
    A.line(2);
    const SortItem pivot = A[p];
    Watched<int64_t> lt = lo, i = lo, gt = hi;
    A.watch(&lt, COLOUR_POINTER);
    A.watch(&i, COLOUR_POINTER);
    A.watch(&gt, COLOUR_POINTER);
    A.line(3);
    while (i < gt) {
        A.line(4);
        const int c = A[i].compare_to(pivot);
        A.line(5);
        if (c < 0) {
            A.swap(lt, i);
            ++lt;
            ++i;
        }
        else {
            A.line(6);
            if (c > 0) {
                --gt;
                A.swap(i, gt);
            }
            else {
                A.line(7);
                ++i;
            }
        }
        A.line(3);
    }
    A.unwatch_all();
    A.line(8);
    return {lt, gt};
}

static int64_t SelectPosition(SortArray& A, int64_t lo, int64_t hi, int64_t k);

int64_t MedianOfMediansPivot(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(10);
    if (hi - lo <= GROUP) {
        A.line(11);
        InsertionSortRange(A, lo, hi);
        return lo + (hi - lo - 1) / 2;
    }
    // each group's median goes to the front, group g to lo + g
    A.line(12);
    int64_t medians = 0;
    A.line(13);
    for (int64_t g = lo; g < hi; g += GROUP) {
        A.line(14);
        const int64_t end = std::min(g + GROUP, hi);
        InsertionSortRange(A, g, end);
        A.line(15);
        A.swap(lo + medians, g + (end - g - 1) / 2);
        A.line(16);
        ++medians;
        A.line(13);
    }
    A.line(17);
    return SelectPosition(A, lo, lo + medians, lo + (medians - 1) / 2);
}

// Puts the item of rank k (from lo) of lo to hi - 1 at position k and returns k.
static int64_t SelectPosition(SortArray& A, int64_t lo, int64_t hi, int64_t k)
{
    A.line(19);
    while (hi - lo > 1) {
        A.line(20);
        const std::pair<int64_t, int64_t> eq = PartitionThreeWay(A, lo, hi, MedianOfMediansPivot(A, lo, hi));
        A.line(21);
        if (k < eq.first) {
            hi = eq.first;
        }
        else {
            A.line(22);
            if (k >= eq.second) {
                lo = eq.second;
            }
            else {
                A.line(23);
                break;
            }
        }
        A.line(19);
    }
    A.line(24);
    return k;
}

static void QuickSortMedianOfMedians(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(26);
    while (hi - lo > 1) {
        A.line(27);
        const int64_t p = MedianOfMediansPivot(A, lo, hi);
        A.mark(p, COLOUR_PIVOT);
        A.line(28);
        const std::pair<int64_t, int64_t> eq = PartitionThreeWay(A, lo, hi, p);
        A.unmark_all();
        // the smaller side first, the larger one by the loop
        A.line(29);
        if (eq.first - lo < hi - eq.second) {
            QuickSortMedianOfMedians(A, lo, eq.first);
            lo = eq.second;
        }
        else {
            A.line(30);
            QuickSortMedianOfMedians(A, eq.second, hi);
            hi = eq.first;
        }
        A.line(26);
    }
}

void QuickSortMedianOfMedians(SortArray& A)
{
    QuickSortMedianOfMedians(A, 0, static_cast<int64_t>(A.size()));
}

// ---------------------------------------------------------------------------
// Quick sort on exact medians: the library's introselect (std::nth_element,
// Musser 1997) puts the median of the range in its place, with the smaller
// items before it and the greater after; both sides are then sorted alike.

static const char QUICK_SORT_INTROSELECT_CODE[] =
    "procedure QuickSortIntroselect(A, first, last):\n"                             // 1
    "    while last - first > 1:\n"                                                 // 2
    "        middle = first + (last - first) / 2\n"                                 // 3
    "        nth_element(A, first, middle, last), the library's: the median to middle\n" // 4
    "        QuickSortIntroselect(A, first, middle)\n"                              // 5
    "        first = middle + 1\n"                                                  // 6
    "procedure QuickSortIntroselect(A):\n"                                          // 7
    "    QuickSortIntroselect(A, 0, n)\n";                                          // 8

static void QuickSortIntroselect(SortArrayIterator first, SortArrayIterator last)
{
    SortArray& A = *first.m_array;
    A.line(2);
    while (last - first > 1) {
        A.line(3);
        const SortArrayIterator middle = first + (last - first) / 2;
        A.line(4);
        std::nth_element(first, middle, last);
        A.line(5);
        QuickSortIntroselect(first, middle);
        A.line(6);
        first = middle + 1;
        A.line(2);
    }
}

void QuickSortIntroselect(SortArray& A)
{
    A.line(8);
    QuickSortIntroselect(SortArrayBegin(A), SortArrayEnd(A));
}

// ---------------------------------------------------------------------------
// Stable quick sort: the middle item is the pivot; every other item is
// compared with it once, three-way, and the three parts are written back in
// their order of arrival (smaller, equal with the pivot among them, greater),
// from a buffer.

static const char QUICK_SORT_STABLE_CODE[] =
    "procedure QuickSortStable(A, lo, hi):\n"                                 // 1
    "    while hi - lo > 1:\n"                                                // 2
    "        p = lo + (hi - lo) / 2; pivot = A[p]\n"                          // 3
    "        less, equal, greater = empty lists\n"                            // 4
    "        for i from lo to hi - 1:\n"                                      // 5
    "            if i == p: append pivot to equal; continue\n"                // 6
    "            item = A[i]\n"                                               // 7
    "            append item to less, equal or greater by its order to pivot\n" // 8
    "        write less, then equal, then greater to A[lo..hi - 1]\n"         // 9
    "        a = lo + size of less; b = a + size of equal\n"                  // 10
    "        if a - lo < hi - b: QuickSortStable(A, lo, a); lo = b\n"         // 11
    "        else: QuickSortStable(A, b, hi); hi = a\n";                      // 12

static void QuickSortStable(SortArray& A, size_t lo, size_t hi)
{
    A.line(2);
    while (hi - lo > 1) {
        A.line(3);
        const size_t p = lo + (hi - lo) / 2;
        const SortItem pivot = A[p];
        A.mark(p, COLOUR_PIVOT);
        A.line(4);
        std::vector<SortItem> less, equal, greater;
        A.line(5);
        for (size_t i = lo; i < hi; ++i) {
            A.line(6);
            if (i == p) {
                equal.push_back(pivot);
                A.line(5);
                continue;
            }
            A.line(7);
            const SortItem item = A[i];
            A.line(8);
            const int c = item.compare_to(pivot);
            (c < 0 ? less : c > 0 ? greater : equal).push_back(item);
            A.line(5);
        }
        A.unmark(p);
        A.line(9);
        size_t out = lo;
        for (const std::vector<SortItem>* part : {&less, &equal, &greater})
            for (const SortItem& item : *part) A.set(out++, item);

        A.line(10);
        const size_t a = lo + less.size(), b = a + equal.size();
        // the smaller side first, the larger one by the loop
        A.line(11);
        if (a - lo < hi - b) {
            QuickSortStable(A, lo, a);
            lo = b;
        }
        else {
            A.line(12);
            QuickSortStable(A, b, hi);
            hi = a;
        }
        A.line(2);
    }
}

void QuickSortStable(SortArray& A)
{
    QuickSortStable(A, 0, A.size());
}

// ---------------------------------------------------------------------------
// BlockQuicksort (S. Edelkamp and A. Weiß, "BlockQuicksort: Avoiding Branch
// Mispredictions in Quicksort", ESA 2016): the partition first compares a
// whole block of items with the pivot, writing down the offsets of those on
// the wrong side, and only then swaps them pairwise with those found in a
// block from the other end. Every item is compared with the pivot once.

static const int64_t BLOCK = 32;           // items compared before any moves; the paper's 128 hides the blocks at the window's sizes
static const int64_t BLOCK_SMALL = 16;     // ranges below this are finished by insertion sort

static const char BLOCK_QUICKSORT_CODE[] =
    "procedure Partition(A, lo, hi):\n"                                              //  1
    "    pivot = A[lo]; l = lo + 1; r = hi; numL = 0; numR = 0\n"                    //  2
    "    while r - l > 2 * 32:\n"                                                    //  3
    "        if numL == 0: offsetsL = each i < 32 with not A[l + i] < pivot\n"       //  4
    "        if numR == 0: offsetsR = each i < 32 with A[r - 1 - i] < pivot\n"       //  5
    "        num = min(numL, numR)\n"                                                //  6
    "        swap the next num pairs A[l + offsetsL[.]], A[r - 1 - offsetsR[.]]\n"   //  7
    "        numL = numL - num; numR = numR - num\n"                                 //  8
    "        if numL == 0: l = l + 32\n"                                             //  9
    "        if numR == 0: r = r - 32\n"                                             // 10
    "    below[i] = A[i] < pivot for each i in [l, r) no block has told\n"          // 11
    "    boundary = l + the number below\n"                                          // 12
    "    swap the items not below before boundary with those below after it\n"      // 13
    "    swap A[lo], A[boundary - 1]; return boundary - 1\n"                         // 14
    "procedure BlockQuicksort(A, lo, hi):\n"                                         // 15
    "    while hi - lo >= 16:\n"                                                     // 16
    "        sort A[lo], A[mid], A[hi - 1] by three exchanges; swap A[lo], A[mid]\n" // 17
    "        p = Partition(A, lo, hi)\n"                                             // 18
    "        if p - lo < hi - p - 1: BlockQuicksort(A, lo, p); lo = p + 1\n"         // 19
    "        else: BlockQuicksort(A, p + 1, hi); hi = p\n"                           // 20
    "    insertion sort A[lo, hi)\n";                                                // 21

int64_t BlockQuicksortPartition(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(2);
    const SortItem pivot = A[lo];
    A.mark(lo, COLOUR_PIVOT);
    // [lo + 1, l) holds items below the pivot, [r, hi) items not below it
    Watched<int64_t> l = lo + 1, r = hi;
    A.watch(&l, COLOUR_POINTER);
    A.watch(&r, COLOUR_POINTER);
    int64_t offsets_l[BLOCK], offsets_r[BLOCK];
    int64_t start_l = 0, start_r = 0, num_l = 0, num_r = 0;

    A.line(3);
    while (r - l > 2 * BLOCK) {
        A.line(4);
        if (num_l == 0) {
            start_l = 0;
            for (int64_t i = 0; i < BLOCK; ++i) {
                offsets_l[num_l] = i;
                num_l += !(A[l + i] < pivot); // not below: on the wrong side
            }
        }
        A.line(5);
        if (num_r == 0) {
            start_r = 0;
            for (int64_t i = 0; i < BLOCK; ++i) {
                offsets_r[num_r] = i;
                num_r += A[r - 1 - i] < pivot; // below: on the wrong side
            }
        }
        A.line(6);
        const int64_t num = std::min(num_l, num_r);
        A.line(7);
        for (int64_t j = 0; j < num; ++j) A.swap(l + offsets_l[start_l + j], r - 1 - offsets_r[start_r + j]);
        A.line(8);
        num_l -= num;
        num_r -= num;
        start_l += num;
        start_r += num;
        A.line(9);
        if (num_l == 0) l += BLOCK;
        A.line(10);
        if (num_r == 0) r -= BLOCK;
        A.line(3);
    }

    // At most 2 BLOCK items are left between l and r: a block still holding
    // items on the wrong side is known, the rest is compared now; then the
    // items below the pivot are counted, and those on the wrong side of
    // that boundary swapped pairwise without comparing again.
    A.line(11);
    std::vector<bool> below(static_cast<size_t>(r - l), true);
    int64_t known_lo = l, known_hi = r; // the items not compared yet
    if (num_l > 0) {
        for (int64_t j = 0; j < num_l; ++j) below[offsets_l[start_l + j]] = false;
        known_lo = l + BLOCK;
    }
    if (num_r > 0) {
        for (int64_t i = r - BLOCK; i < r; ++i) below[i - l] = false;
        for (int64_t j = 0; j < num_r; ++j) below[r - 1 - offsets_r[start_r + j] - l] = true;
        known_hi = r - BLOCK;
    }
    for (int64_t i = known_lo; i < known_hi; ++i) below[i - l] = A[i] < pivot;
    A.line(12);
    const int64_t boundary = l + std::count(below.begin(), below.end(), true);
    A.line(13);
    for (int64_t i = l, j = boundary; i < boundary; ++i) {
        if (below[i - l]) continue;
        while (!below[j - l]) ++j;
        A.swap(i, j);
        ++j;
    }

    A.unwatch_all();
    A.line(14);
    A.swap(lo, boundary - 1);
    A.unmark(lo);
    return boundary - 1;
}

// The median of the first, middle and last item moved to lo.
static void BlockQuicksortPivot(SortArray& A, int64_t lo, int64_t hi)
{
    const int64_t mid = lo + (hi - lo) / 2, last = hi - 1;
    const auto order = [&A](int64_t i, int64_t j) {
        const SortItem& a = A[i];
        const SortItem& b = A[j];
        if (b < a) A.swap(i, j);
    };
    order(lo, mid);
    order(mid, last);
    order(lo, mid);
    A.swap(lo, mid);
}

static void BlockQuicksort(SortArray& A, int64_t lo, int64_t hi)
{
    A.line(16);
    while (hi - lo >= BLOCK_SMALL) {
        A.line(17);
        BlockQuicksortPivot(A, lo, hi);
        A.line(18);
        const int64_t p = BlockQuicksortPartition(A, lo, hi);
        // the smaller side first, the larger one by the loop
        A.line(19);
        if (p - lo < hi - p - 1) {
            BlockQuicksort(A, lo, p);
            lo = p + 1;
        }
        else {
            A.line(20);
            BlockQuicksort(A, p + 1, hi);
            hi = p;
        }
        A.line(16);
    }
    A.line(21);
    InsertionSortRange(A, lo, hi);
}

void BlockQuicksort(SortArray& A)
{
    BlockQuicksort(A, 0, static_cast<int64_t>(A.size()));
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_quicksort_listings[] = {
    {&QuickSortLR, QUICK_SORT_LR_CODE, "p, i, j"},
    {&QuickSortLL, QUICK_SORT_LL_CODE, "i"},
    {&QuickSortTernaryLR, QUICK_SORT_TERNARY_LR_CODE, "i, j"},
    {&QuickSortTernaryLL, QUICK_SORT_TERNARY_LL_CODE, "i"},
    {&QuickSortDualPivot, QUICK_SORT_DUAL_PIVOT_CODE, "l, g, k"},
    {&QuickSortHoareRandom, QUICK_SORT_HOARE_CODE, "i, j"},
    {&QuickSortMedianOfMedians, QUICK_SORT_MEDIAN_OF_MEDIANS_CODE, "lt, i, gt"},
    {&QuickSortStable, QUICK_SORT_STABLE_CODE, ""},
    {&BlockQuicksort, BLOCK_QUICKSORT_CODE, "l, r"},
    {&QuickSortIntroselect, QUICK_SORT_INTROSELECT_CODE, ""},
};
const size_t g_quicksort_listings_size = sizeof g_quicksort_listings / sizeof g_quicksort_listings[0];
