#include "algorithms/hybrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "SortArrayIterator.h"
#include "algorithms/mergesort.h"

// ---------------------------------------------------------------------------
// Intro sort, as Musser published it (1997): quick sort with the median of the
// first, middle and last item as pivot and Hoare's unguarded partition, until
// 2 floor(log2 n) levels of partitioning have not brought a range down to 16
// items, when heap sort takes over that range; ranges of 16 or fewer items are
// left alone and one insertion pass over the whole array finishes them.

namespace introsort {

size_t DepthLimit(size_t n)
{
    size_t lg = 0;
    while (n > 1) {
        n >>= 1;
        ++lg;
    }
    return 2 * lg;
}

} // namespace introsort

using introsort::SIZE_THRESHOLD;

namespace {

// Heap position t (from the range's first item) is marked by its level in the
// heap, as heap sort marks it; levels below the last colour share it.
uint8_t HeapLevelColour(size_t t)
{
    int level = 0;
    for (size_t x = t + 1; x > 1; x >>= 1) ++level;
    return static_cast<uint8_t>(std::min(COLOUR_HEAP_LEVEL_BASE + level, int(COLOUR_HEAP_LEVEL_LAST)));
}

// Sifts the item at heap position i down the heap of m items starting at lo.
void SiftDown(SortArray& A, size_t lo, size_t i, size_t m)
{
    size_t parent = i, child = 2 * parent + 1;
    while (child < m) {
        if (child + 1 < m) {
            const SortItem& right = A[lo + child + 1];
            const SortItem& left = A[lo + child];
            if (right > left) ++child;
        }
        const SortItem& c = A[lo + child];
        const SortItem& p = A[lo + parent];
        if (!(c > p)) break;
        A.swap(lo + parent, lo + child);
        parent = child;
        child = 2 * parent + 1;
    }
}

// Williams' heap sort with Floyd's bottom-up construction on [lo, hi).
void HeapSortRange(SortArray& A, size_t lo, size_t hi)
{
    const size_t n = hi - lo;
    for (size_t t = n / 2; t < n; ++t) A.mark(lo + t, HeapLevelColour(t)); // leaves are heaps
    for (size_t i = n / 2; i > 0; --i) {
        SiftDown(A, lo, i - 1, n);
        A.mark(lo + i - 1, HeapLevelColour(i - 1));
    }
    for (size_t m = n - 1; m > 0; --m) {
        A.swap(lo, lo + m);
        A.mark(lo + m, COLOUR_SORTED);
        SiftDown(A, lo, 0, m);
    }
    A.mark(lo, COLOUR_SORTED);
}

// The median of the items at a, b and c (read in that order), compared as
// Musser's median-of-3 does; returns its position.
size_t MedianOfThree(SortArray& A, size_t a, size_t b, size_t c)
{
    const SortItem x = A[a];
    const SortItem y = A[b];
    const SortItem z = A[c];
    if (x < y) {
        if (y < z) return b;
        if (x < z) return c;
        return a;
    }
    if (x < z) return a;
    if (y < z) return c;
    return b;
}

// Hoare's partition of [lo, hi) around a copy of the item at p. Unguarded: the
// pivot is the median of three items of the range, so each scan meets an item
// that stops it before it leaves the range. Returns the cut: every item before
// it is not greater than the pivot, every item from it on not less.
size_t Partition(SortArray& A, size_t lo, size_t hi, size_t pivot_pos)
{
    A.line(2);
    Watched<int64_t> p = static_cast<int64_t>(pivot_pos);
    const SortItem pivot = A[pivot_pos];
    A.watch(&p, COLOUR_PIVOT);
    Watched<int64_t> i = static_cast<int64_t>(lo), j = static_cast<int64_t>(hi);
    A.watch(&i, COLOUR_POINTER);
    A.watch(&j, COLOUR_POINTER);

    for (;;) {
        A.line(3);
        A.line(4);
        while (A[i] < pivot) ++i;
        A.line(5);
        --j;
        A.line(6);
        while (pivot < A[j]) --j;
        A.line(7);
        if (!(i < j)) break;
        A.line(8);
        A.swap(i, j);
        // p only follows the pivot item for the picture
        if (int64_t(p) == int64_t(i)) p = j;
        else if (int64_t(p) == int64_t(j)) p = i;
        A.line(9);
        ++i;
    }
    A.unwatch_all();
    A.line(10);
    return static_cast<size_t>(int64_t(i));
}

void IntroSortLoop(SortArray& A, size_t lo, size_t hi, size_t depth_limit)
{
    A.line(12);
    while (hi - lo > SIZE_THRESHOLD) {
        A.line(13);
        if (depth_limit == 0) {
            HeapSortRange(A, lo, hi);
            return;
        }
        A.line(14);
        --depth_limit;
        A.line(15);
        const size_t p = MedianOfThree(A, lo, lo + (hi - lo) / 2, hi - 1);
        A.line(16);
        const size_t cut = Partition(A, lo, hi, p);
        A.line(17);
        IntroSortLoop(A, cut, hi, depth_limit);
        A.line(18);
        hi = cut;
        A.line(12);
    }
}

// Straight insertion, shifting the greater items up one place each.
void FinalInsertionSort(SortArray& A)
{
    Watched<int64_t> hole = 0;
    A.watch(&hole, COLOUR_KEY);
    A.line(21);
    for (size_t i = 1; i < A.size(); ++i) {
        A.line(22);
        const SortItem key = A[i];
        hole = static_cast<int64_t>(i);
        size_t j = i;
        A.line(23);
        while (j > 0) {
            A.line(24);
            const SortItem prev = A[j - 1];
            A.line(25);
            if (!(key < prev)) break;
            A.line(26);
            A.set(j, prev);
            hole = static_cast<int64_t>(--j);
            A.line(23);
        }
        A.line(27);
        if (j != i) A.set(j, key);
        A.line(21);
    }
    A.unwatch_all();
}

} // namespace

// The watches are Partition's p, i and j, then the final pass's hole alone:
// no one list of names fits both, so the listing names none.
static const char INTRO_SORT_CODE[] =
    "procedure Partition(A, lo, hi, p):\n"                                  // 1
    "    pivot = A[p]; i = lo; j = hi\n"                                    // 2
    "    loop:\n"                                                           // 3
    "        while A[i] < pivot: i = i + 1\n"                               // 4
    "        j = j - 1\n"                                                   // 5
    "        while pivot < A[j]: j = j - 1\n"                               // 6
    "        if not (i < j): break\n"                                       // 7
    "        swap A[i], A[j]\n"                                             // 8
    "        i = i + 1\n"                                                   // 9
    "    return i\n"                                                        // 10
    "procedure IntroSortLoop(A, lo, hi, depth_limit):\n"                    // 11
    "    while hi - lo > 16:\n"                                             // 12
    "        if depth_limit == 0: HeapSortRange(A, lo, hi); return\n"       // 13
    "        depth_limit = depth_limit - 1\n"                               // 14
    "        p = the median of A[lo], A[lo + (hi - lo) / 2], A[hi - 1]\n"   // 15
    "        cut = Partition(A, lo, hi, p)\n"                               // 16
    "        IntroSortLoop(A, cut, hi, depth_limit)\n"                      // 17
    "        hi = cut\n"                                                    // 18
    "procedure IntroSort(A):\n"                                             // 19
    "    IntroSortLoop(A, 0, n, 2 * floor(log2 n))\n"                       // 20
    "    for i from 1 to n - 1:\n"                                          // 21
    "        key = A[i]; j = i\n"                                           // 22
    "        while j > 0:\n"                                                // 23
    "            prev = A[j - 1]\n"                                         // 24
    "            if not (key < prev): break\n"                              // 25
    "            A[j] = prev; j = j - 1\n"                                  // 26
    "        if j != i: A[j] = key\n";                                      // 27

void IntroSort(SortArray& A)
{
    A.line(20);
    IntroSortLoop(A, 0, A.size(), introsort::DepthLimit(A.size()));
    A.unmark_all(); // the heap-sorted ranges' marks
    FinalInsertionSort(A);
}

// ---------------------------------------------------------------------------
// Merge insertion, Ford and Johnson (1959), as Knuth gives it (TAOCP 5.3.1):
// pair the items and compare each pair; sort the larger items of the pairs
// recursively; put the smaller partner of the least of them in front; then
// insert the other smaller items by binary search in groups whose last
// indices are the numbers t_k = (2^(k+1) + (-1)^k) / 3 = 3, 5, 11, 21, ...,
// each group from its highest index down, each item into the part of the
// chain before its larger partner; an odd item left over is inserted last
// among the items of its group, into the whole chain.
//
// The sort works on positions and only reads the array while it compares;
// once the order is known, it moves every item to its place along the cycles
// of the permutation, marking each placed item as sorted.

static const char MERGE_INSERTION_SORT_CODE[] =
    "procedure FordJohnson(items), the positions items in order:\n"                 //  1
    "    if size of items <= 1: return items\n"                                     //  2
    "    for each pair x, y of items: the larger is x if A[y] < A[x], else y\n"    //  3
    "    sortedLarger = FordJohnson(the larger ones)\n"                             //  4
    "    pending = their smaller partners in that order, and an odd last item\n"   //  5
    "    chain = [pending[0]] followed by sortedLarger\n"                           //  6
    "    tPrev = 1; power = 4\n"                                                    //  7
    "    while tPrev < size of pending:\n"                                          //  8
    "        t = min(power - tPrev, size of pending)\n"                             //  9
    "        for b from t down to tPrev + 1:\n"                                     // 10
    "            bound = the place of b's partner in chain, or all of it if none\n" // 11
    "            key = A[pending[b - 1]]; lo = 0; hi = bound\n"                     // 12
    "            while lo < hi:\n"                                                  // 13
    "                mid = (lo + hi) / 2\n"                                         // 14
    "                if key < A[chain[mid]]: hi = mid\n"                            // 15
    "                else: lo = mid + 1\n"                                          // 16
    "            insert pending[b - 1] into chain at lo\n"                          // 17
    "        tPrev = power - tPrev; power = 2power\n"                               // 18
    "    return chain\n"                                                            // 19
    "procedure MergeInsertionSort(A):\n"                                            // 20
    "    order = FordJohnson([0, 1, ..., n - 1])\n"                                 // 21
    "    for each cycle of order: A[k] = A[order[k]] along it, its first last\n";  // 22

namespace {

// Returns the positions in items ordered by their items.
std::vector<uint32_t> FordJohnson(SortArray& A, const std::vector<uint32_t>& items)
{
    const size_t n = items.size();
    A.line(2);
    if (n <= 1) return items;

    const size_t half = n / 2;
    std::vector<uint32_t> larger(half);
    std::vector<uint32_t> partner(A.size()); // partner[larger item] = its smaller item
    A.line(3);
    for (size_t k = 0; k < half; ++k) {
        const uint32_t x = items[2 * k], y = items[2 * k + 1];
        const SortItem& a = A[x];
        const SortItem& b = A[y];
        if (b < a) {
            larger[k] = x;
            partner[x] = y;
        }
        else {
            larger[k] = y;
            partner[y] = x;
        }
    }

    A.line(4);
    const std::vector<uint32_t> sorted_larger = FordJohnson(A, larger);

    // pending[k] is b_(k+1) in Knuth's numbering; its partner a_(k+1) is
    // sorted_larger[k]; the item left over has none
    A.line(5);
    std::vector<uint32_t> pending;
    for (uint32_t a : sorted_larger) pending.push_back(partner[a]);
    if (n % 2 == 1) pending.push_back(items[n - 1]);

    A.line(6);
    std::vector<uint32_t> chain;
    chain.reserve(n);
    chain.push_back(pending[0]); // b_1 < a_1 already
    chain.insert(chain.end(), sorted_larger.begin(), sorted_larger.end());

    // the groups: b_t, b_(t-1), ..., b_(t_prev+1) for t = t_k
    A.line(7);
    size_t t_prev = 1, power = 4; // t_1 = 1; t_k = 2^k - t_(k-1)
    A.line(8);
    while (t_prev < pending.size()) {
        A.line(9);
        const size_t t = std::min(power - t_prev, pending.size());
        A.line(10);
        for (size_t b = t; b > t_prev; --b) {
            A.line(11);
            const uint32_t item = pending[b - 1];
            size_t bound = chain.size(); // the odd item: the whole chain
            if (b - 1 < half) {
                const uint32_t a = sorted_larger[b - 1];
                bound = std::find(chain.begin(), chain.end(), a) - chain.begin();
            }

            A.line(12);
            const SortItem key = A[item];
            A.mark(item, COLOUR_KEY);
            size_t lo = 0, hi = bound;
            A.line(13);
            while (lo < hi) {
                A.line(14);
                const size_t mid = (lo + hi) / 2;
                A.line(15);
                const SortItem& m = A[chain[mid]];
                if (key < m) {
                    hi = mid;
                }
                else {
                    A.line(16);
                    lo = mid + 1;
                }
                A.line(13);
            }
            A.unmark(item);
            A.line(17);
            chain.insert(chain.begin() + lo, item);
            A.line(10);
        }
        A.line(18);
        t_prev = power - t_prev;
        power *= 2;
        A.line(8);
    }
    A.line(19);
    return chain;
}

// Moves the item at order[k] to position k, for every k, along the cycles of
// the permutation: one read and one write per moved item.
void Arrange(SortArray& A, const std::vector<uint32_t>& order)
{
    std::vector<bool> placed(order.size(), false);
    for (size_t k = 0; k < order.size(); ++k) {
        if (placed[k]) continue;
        if (order[k] == k) {
            placed[k] = true;
            A.mark(k, COLOUR_SORTED);
            continue;
        }
        const SortItem held = A[k];
        size_t j = k;
        while (order[j] != k) {
            const SortItem item = A[order[j]];
            A.set(j, item);
            A.mark(j, COLOUR_SORTED);
            placed[j] = true;
            j = order[j];
        }
        A.set(j, held);
        A.mark(j, COLOUR_SORTED);
        placed[j] = true;
    }
}

} // namespace

void MergeInsertionSort(SortArray& A)
{
    std::vector<uint32_t> positions(A.size());
    for (size_t k = 0; k < positions.size(); ++k) positions[k] = static_cast<uint32_t>(k);
    A.line(21);
    const std::vector<uint32_t> order = FordJohnson(A, positions);
    A.line(22);
    Arrange(A, order);
}

// ---------------------------------------------------------------------------
// Pattern-defeating quicksort (Orson Peters), written out step by step on the
// array: the branchy form that Boost.Sort's pdqsort takes for items that are
// not arithmetic, with its constants, so that it makes the library's
// comparisons in the library's order. Median of 3 (pseudomedian of 9 above
// 128 items) as pivot; ranges below 24 items by insertion sort; a range whose
// pivot equals the item before it puts the equal items left and skips them;
// a partition that swapped nothing is finished by insertion sort if that
// moves at most 8 items; a highly unbalanced partition swaps a few items to
// break the pattern, and after log2(n) of them the range goes to the heap
// sort of the standard library. The pivot is marked while it partitions.

namespace {

// Vergesort shows the calls of pdqsort as lines of its own (LineHold).
static const char PDQ_SORT_CODE[] =
    "procedure PartitionRight(begin, end), the pivot's place and if none moved:\n"  //  1
    "    pivot = A[begin]; first = begin; last = end\n"                              //  2
    "    first = first + 1 until not A[first] < pivot\n"                              //  3
    "    last = last - 1 until A[last] < pivot (guarded if first == begin + 1)\n"     //  4
    "    noSwaps = first >= last\n"                                                   //  5
    "    while first < last:\n"                                                       //  6
    "        swap A[first], A[last]\n"                                                //  7
    "        move first, then last, on as above\n"                                     //  8
    "    pivotPos = first - 1; A[begin] = A[pivotPos]; A[pivotPos] = pivot\n"         //  9
    "procedure PdqLoop(begin, end, badAllowed, leftmost):\n"                          // 10
    "    loop:\n"                                                                     // 11
    "        size = end - begin\n"                                                    // 12
    "        if size < 24: InsertionSort(begin, end), guarded if leftmost; return\n"  // 13
    "        if size > 128: four Sort3 for a pseudomedian of 9, to A[begin]\n"        // 14
    "        else: Sort3(begin + size / 2, begin, end - 1)\n"                         // 15
    "        if not leftmost and not A[begin - 1] < A[begin]:\n"                      // 16
    "            begin = PartitionLeft(begin, end) + 1, the equals left; continue\n"  // 17
    "        pivotPos, noSwaps = PartitionRight(begin, end)\n"                        // 18
    "        if pivotPos - begin < size / 8 or end - pivotPos - 1 < size / 8:\n"      // 19
    "            badAllowed = badAllowed - 1; if 0: heap sort A[begin, end); return\n" // 20
    "            swap a few items of each side of 24 or more, breaking patterns\n"    // 21
    "        else if noSwaps and partial InsertionSorts finish both sides: return\n"  // 22
    "        PdqLoop(begin, pivotPos, badAllowed, leftmost)\n"                        // 23
    "        begin = pivotPos + 1; leftmost = false\n"                                // 24
    "procedure PdqSort(A):\n"                                                         // 25
    "    if n > 0: PdqLoop(0, n, floor(log2 n), true)\n";                             // 26

namespace pdq {

// Below this size a range is insertion-sorted.
const ptrdiff_t INSERTION_SORT_THRESHOLD = 24;
// Above this size the pivot is the pseudomedian of 9.
const ptrdiff_t NINTHER_THRESHOLD = 128;
// A partial insertion sort gives up after moving more items than this.
const ptrdiff_t PARTIAL_INSERTION_SORT_LIMIT = 8;

// A[j] < A[i]: the two-item sort's test, A[j] read first
void Sort2(SortArray& A, ptrdiff_t i, ptrdiff_t j)
{
    const SortItem& b = A[j];
    const SortItem& a = A[i];
    if (b < a) A.swap(i, j);
}

void Sort3(SortArray& A, ptrdiff_t i, ptrdiff_t j, ptrdiff_t k)
{
    Sort2(A, i, j);
    Sort2(A, j, k);
    Sort2(A, i, j);
}

// Insertion sort of [begin, end). Unguarded: assumes A[begin - 1] is not
// greater than any item of the range. Partial: gives up (false) once more
// than PARTIAL_INSERTION_SORT_LIMIT items have been moved.
enum InsertionKind { GUARDED, UNGUARDED, PARTIAL };

bool InsertionSort(SortArray& A, ptrdiff_t begin, ptrdiff_t end, InsertionKind kind)
{
    if (begin == end) return true;
    ptrdiff_t moved = 0;
    for (ptrdiff_t cur = begin + 1; cur != end; ++cur) {
        const SortItem x = A[cur];
        const SortItem& before = A[cur - 1];
        if (x < before) {
            ptrdiff_t sift = cur;
            for (;;) {
                const SortItem shifted = A[sift - 1];
                A.set(sift, shifted);
                --sift;
                if (kind != UNGUARDED && sift == begin) break;
                const SortItem& next = A[sift - 1];
                if (!(x < next)) break;
            }
            A.set(sift, x);
            moved += cur - sift;
        }
        if (kind == PARTIAL && moved > PARTIAL_INSERTION_SORT_LIMIT) return false;
    }
    return true;
}

// Partitions [begin, end) around the pivot at begin: the items less than it
// to its left. Gives the pivot's place and whether no item had to move.
std::pair<ptrdiff_t, bool> PartitionRight(SortArray& A, ptrdiff_t begin, ptrdiff_t end)
{
    A.line(2);
    const SortItem pivot = A[begin];
    A.mark(begin, COLOUR_PIVOT);
    ptrdiff_t first = begin, last = end;
    // the median of 3 guarantees an item not less than the pivot
    A.line(3);
    for (;;) {
        const SortItem& x = A[++first];
        if (!(x < pivot)) break;
    }
    // guarded only if no item came before *first
    A.line(4);
    for (;;) {
        if (first - 1 == begin && !(first < last)) break;
        const SortItem& x = A[--last];
        if (x < pivot) break;
    }
    A.line(5);
    const bool already_partitioned = first >= last;
    A.line(6);
    while (first < last) {
        A.line(7);
        A.swap(first, last);
        A.line(8);
        for (;;) {
            const SortItem& x = A[++first];
            if (!(x < pivot)) break;
        }
        for (;;) {
            const SortItem& x = A[--last];
            if (x < pivot) break;
        }
        A.line(6);
    }
    A.line(9);
    const ptrdiff_t pivot_pos = first - 1;
    A.unmark(begin);
    const SortItem moved = A[pivot_pos];
    A.set(begin, moved);
    A.set(pivot_pos, pivot);
    return {pivot_pos, already_partitioned};
}

// Partitions [begin, end) around the pivot at begin with the items equal to
// it on its left; gives the pivot's place.
ptrdiff_t PartitionLeft(SortArray& A, ptrdiff_t begin, ptrdiff_t end)
{
    const SortItem pivot = A[begin];
    A.mark(begin, COLOUR_PIVOT);
    ptrdiff_t first = begin, last = end;
    for (;;) {
        const SortItem& x = A[--last];
        if (!(pivot < x)) break;
    }
    for (;;) {
        if (last + 1 == end && !(first < last)) break;
        const SortItem& x = A[++first];
        if (pivot < x) break;
    }
    while (first < last) {
        A.swap(first, last);
        for (;;) {
            const SortItem& x = A[--last];
            if (!(pivot < x)) break;
        }
        for (;;) {
            const SortItem& x = A[++first];
            if (pivot < x) break;
        }
    }
    const ptrdiff_t pivot_pos = last;
    A.unmark(begin);
    const SortItem moved = A[pivot_pos];
    A.set(begin, moved);
    A.set(pivot_pos, pivot);
    return pivot_pos;
}

int FloorLog2(size_t n)
{
    int log = 0;
    while (n >>= 1) ++log;
    return log;
}

void Loop(SortArray& A, ptrdiff_t begin, ptrdiff_t end, int bad_allowed, bool leftmost)
{
    A.line(11);
    for (;;) {
        A.line(12);
        const ptrdiff_t size = end - begin;
        A.line(13);
        if (size < INSERTION_SORT_THRESHOLD) {
            InsertionSort(A, begin, end, leftmost ? GUARDED : UNGUARDED);
            return;
        }

        const ptrdiff_t s2 = size / 2;
        A.line(14);
        if (size > NINTHER_THRESHOLD) {
            Sort3(A, begin, begin + s2, end - 1);
            Sort3(A, begin + 1, begin + (s2 - 1), end - 2);
            Sort3(A, begin + 2, begin + (s2 + 1), end - 3);
            Sort3(A, begin + (s2 - 1), begin + s2, begin + (s2 + 1));
            A.swap(begin, begin + s2);
        }
        else {
            A.line(15);
            Sort3(A, begin + s2, begin, end - 1);
        }

        // nothing in the range is below the item before it: a pivot equal
        // to that item is the range's smallest, and its equals need no sort
        A.line(16);
        if (!leftmost) {
            const SortItem& before = A[begin - 1];
            const SortItem& pivot = A[begin];
            if (!(before < pivot)) {
                A.line(17);
                begin = PartitionLeft(A, begin, end) + 1;
                A.line(11);
                continue;
            }
        }

        A.line(18);
        const std::pair<ptrdiff_t, bool> part = PartitionRight(A, begin, end);
        const ptrdiff_t pivot_pos = part.first;
        const ptrdiff_t l_size = pivot_pos - begin;
        const ptrdiff_t r_size = end - (pivot_pos + 1);
        A.line(19);
        if (l_size < size / 8 || r_size < size / 8) {
            A.line(20);
            if (--bad_allowed == 0) {
                std::make_heap(SortArrayBegin(A) + begin, SortArrayBegin(A) + end);
                std::sort_heap(SortArrayBegin(A) + begin, SortArrayBegin(A) + end);
                return;
            }
            A.line(21);
            if (l_size >= INSERTION_SORT_THRESHOLD) {
                A.swap(begin, begin + l_size / 4);
                A.swap(pivot_pos - 1, pivot_pos - l_size / 4);
                if (l_size > NINTHER_THRESHOLD) {
                    A.swap(begin + 1, begin + (l_size / 4 + 1));
                    A.swap(begin + 2, begin + (l_size / 4 + 2));
                    A.swap(pivot_pos - 2, pivot_pos - (l_size / 4 + 1));
                    A.swap(pivot_pos - 3, pivot_pos - (l_size / 4 + 2));
                }
            }
            if (r_size >= INSERTION_SORT_THRESHOLD) {
                A.swap(pivot_pos + 1, pivot_pos + (1 + r_size / 4));
                A.swap(end - 1, end - r_size / 4);
                if (r_size > NINTHER_THRESHOLD) {
                    A.swap(pivot_pos + 2, pivot_pos + (2 + r_size / 4));
                    A.swap(pivot_pos + 3, pivot_pos + (3 + r_size / 4));
                    A.swap(end - 2, end - (1 + r_size / 4));
                    A.swap(end - 3, end - (2 + r_size / 4));
                }
            }
        }
        else {
            A.line(22);
            if (part.second && InsertionSort(A, begin, pivot_pos, PARTIAL) &&
                InsertionSort(A, pivot_pos + 1, end, PARTIAL)) {
                return;
            }
        }

        A.line(23);
        Loop(A, begin, pivot_pos, bad_allowed, leftmost);
        A.line(24);
        begin = pivot_pos + 1;
        leftmost = false;
        A.line(11);
    }
}

} // namespace pdq

} // namespace

void PdqSort(SortArray& A)
{
    A.line(26);
    PdqSortRange(A, 0, A.size());
}

void PdqSortRange(SortArray& A, size_t lo, size_t hi)
{
    if (lo == hi) return;
    pdq::Loop(A, static_cast<ptrdiff_t>(lo), static_cast<ptrdiff_t>(hi), pdq::FloorLog2(hi - lo), true);
}

// ---------------------------------------------------------------------------
// Vergesort (Morwenn): one scan splits the input into runs, non-descending
// or strictly descending; a run of at least n / log2(n) items is kept (a
// descending one reversed), and every stretch between kept runs is sorted by
// pattern-defeating quicksort. The sorted segments are then merged pairwise,
// neighbours first, as natural merge sort merges runs. Below
// VERGESORT_MIN_SIZE items it is pdqsort alone.

// Few items leave no room for long runs; the author's threshold.
static const size_t VERGESORT_MIN_SIZE = 128;

// Opens with merge sort's Merge, whose markers name its lines; pdqsort's
// markers are held, its calls shown as one line each.
static const char VERGESORT_CODE[] = MERGE_CODE
    "procedure Vergesort(A):\n"                                                     // 11
    "    if n < 128: PdqSort(A, 0, n); return\n"                                    // 12
    "    minRun = n / floor(log2 n); starts = []; unsorted = 0; i = 0\n"            // 13
    "    while i < n:\n"                                                            // 14
    "        end = the end of the run from i, non-descending or strictly descending\n" // 15
    "        if end - i >= minRun:\n"                                               // 16
    "            if unsorted < i: PdqSort(A, unsorted, i); append unsorted to starts\n" // 17
    "            if descending: reverse A[i, end)\n"                                // 18
    "            append i to starts; unsorted = end\n"                              // 19
    "        i = end\n"                                                             // 20
    "    if unsorted < n: PdqSort(A, unsorted, n); append unsorted to starts\n"     // 21
    "    while size of starts > 1:\n"                                               // 22
    "        merged = []\n"                                                         // 23
    "        for k = 0, 2, 4, ... while k < size of starts:\n"                      // 24
    "            append starts[k] to merged\n"                                      // 25
    "            if k + 1 < size of starts:\n"                                      // 26
    "                Merge(A, starts[k], starts[k + 1], the next start or n)\n"     // 27
    "        starts = merged\n";                                                    // 28

// pdqsort of A[lo, hi) on the caller's line.
static void HeldPdqSort(SortArray& A, size_t lo, size_t hi)
{
    SortArray::LineHold hold(A);
    PdqSortRange(A, lo, hi);
}

void Vergesort(SortArray& A)
{
    const size_t n = A.size();
    A.line(12);
    if (n < VERGESORT_MIN_SIZE) {
        HeldPdqSort(A, 0, n);
        return;
    }
    A.line(13);
    const size_t min_run = n / static_cast<size_t>(pdq::FloorLog2(n));

    std::vector<size_t> starts; // of the sorted segments, in order
    size_t unsorted = 0;        // the start of the stretch not yet in a segment
    A.line(14);
    for (size_t i = 0; i < n;) {
        A.line(15);
        size_t end = i + 1;
        bool descending = false;
        if (end < n) {
            const SortItem& a = A[i];
            const SortItem& b = A[end];
            descending = b < a;
            for (++end; end < n; ++end) {
                const SortItem& p = A[end - 1];
                const SortItem& q = A[end];
                if ((q < p) != descending) break;
            }
        }
        A.line(16);
        if (end - i >= min_run) {
            A.line(17);
            if (unsorted < i) {
                HeldPdqSort(A, unsorted, i);
                starts.push_back(unsorted);
            }
            A.line(18);
            if (descending)
                for (size_t lo = i, hi = end - 1; lo < hi; ++lo, --hi) A.swap(lo, hi);
            A.line(19);
            starts.push_back(i);
            unsorted = end;
        }
        A.line(20);
        i = end;
        A.line(14);
    }
    A.line(21);
    if (unsorted < n) {
        HeldPdqSort(A, unsorted, n);
        starts.push_back(unsorted);
    }

    A.line(22);
    while (starts.size() > 1) {
        A.line(23);
        std::vector<size_t> merged;
        A.line(24);
        for (size_t k = 0; k < starts.size(); k += 2) {
            A.line(25);
            merged.push_back(starts[k]);
            A.line(26);
            if (k + 1 < starts.size()) {
                const size_t hi = k + 2 < starts.size() ? starts[k + 2] : n;
                A.line(27);
                Merge(A, starts[k], starts[k + 1], hi);
            }
            A.line(24);
        }
        A.line(28);
        starts.swap(merged);
        A.line(22);
    }
}

// ---------------------------------------------------------------------------
// Flux sort, after Van den Hoven's fluxsort: a stable quick sort. A range of
// more than FLUX_SMALL items is split around a pivot (median of 3, or
// pseudomedian of 9 above FLUX_NINTHER items) in one scan that keeps the
// items not greater than the pivot in order at the front of the range and
// puts the greater ones, in order, into a buffer, copied back behind them.
// If nothing was greater, the pivot is the range's largest: a second scan
// splits off the items equal to it, which are in place. Small ranges go to
// quad sort. The pivot's copy is not in the array; the split is marked.

// Ranges up to this size are quad sorted.
static const size_t FLUX_SMALL = 32;
// Above this size the pivot is the pseudomedian of 9.
static const size_t FLUX_NINTHER = 128;

// The median of three items, by value, in at most three comparisons.
static SortItem MedianOf3(const SortItem& a, const SortItem& b, const SortItem& c)
{
    if (a < b) {
        if (b < c) return b;
        return (a < c) ? c : a;
    }
    if (a < c) return a;
    return (b < c) ? c : b;
}

static SortItem MedianAt(SortArray& A, size_t i, size_t j, size_t k)
{
    const SortItem a = A[i];
    const SortItem b = A[j];
    const SortItem c = A[k];
    return MedianOf3(a, b, c);
}

// Moves the items of A[lo, hi) that `goes_left` keeps to the front, in order,
// and the others behind them, in order; gives the end of the front part.
template <typename GoesLeft>
static size_t StablePartition(SortArray& A, size_t lo, size_t hi, GoesLeft goes_left)
{
    std::vector<SortItem> right;
    size_t out = lo;
    for (size_t i = lo; i < hi; ++i) {
        const SortItem x = A[i];
        if (goes_left(x)) {
            if (out != i) A.set(out, x);
            ++out;
        }
        else {
            right.push_back(x);
        }
    }
    const size_t mid = out;
    for (const SortItem& x : right) A.set(out++, x);
    return mid;
}

// The pivot of flux and crum sort: the median of three medians of three
// (a ninther) over a large range, the median of its ends and middle otherwise.
static SortItem FluxPivot(SortArray& A, size_t lo, size_t hi)
{
    const size_t n = hi - lo;
    if (n > FLUX_NINTHER) {
        const size_t step = n / 8;
        const SortItem m1 = MedianAt(A, lo, lo + step, lo + 2 * step);
        const SortItem m2 = MedianAt(A, lo + 3 * step, lo + 4 * step, lo + 5 * step);
        const SortItem m3 = MedianAt(A, lo + 6 * step, lo + 7 * step, hi - 1);
        return MedianOf3(m1, m2, m3);
    }
    return MedianAt(A, lo, lo + n / 2, hi - 1);
}

static const char FLUX_SORT_CODE[] = QUAD_SORT_RANGE_CODE
    "procedure FluxSort(A, lo, hi):\n"                                          // 22
    "    loop:\n"                                                               // 23
    "        if hi - lo <= 32: QuadSort(A, lo, hi); return\n"                   // 24
    "        pivot = median of 3 items, or above 128 of 3 medians of 3\n"       // 25
    "        mid = StablePartition(lo, hi, x <= pivot), the rest via a buffer\n" // 26
    "        if mid == hi: hi = StablePartition(lo, hi, x < pivot); continue\n" // 27
    "        FluxSort(A, lo, mid)\n"                                            // 28
    "        lo = mid\n";                                                       // 29

static void FluxSortRange(SortArray& A, size_t lo, size_t hi)
{
    A.line(23);
    for (;;) {
        const size_t n = hi - lo;
        A.line(24);
        if (n <= FLUX_SMALL) {
            QuadSortRange(A, lo, hi);
            return;
        }
        A.line(25);
        const SortItem pivot = FluxPivot(A, lo, hi);
        A.line(26);
        size_t mid = StablePartition(A, lo, hi, [&](const SortItem& x) { return x <= pivot; });
        A.line(27);
        if (mid == hi) {
            // the pivot is the largest: its equals are in place at the end
            mid = StablePartition(A, lo, hi, [&](const SortItem& x) { return x < pivot; });
            hi = mid;
            A.line(23);
            continue;
        }
        A.mark(mid, COLOUR_BOUNDARY);
        A.line(28);
        FluxSortRange(A, lo, mid);
        A.unmark(mid);
        A.line(29);
        lo = mid;
        A.line(23);
    }
}

void FluxSort(SortArray& A)
{
    FluxSortRange(A, 0, A.size());
}

// ---------------------------------------------------------------------------
// Crum sort, after Van den Hoven's crumsort: flux sort's unstable, in-place
// sibling. Its fulcrum partition first lifts CRUM_SWAP items from each end
// of the range into a small buffer, which leaves a gap at both ends; then it
// takes the next item from the end whose gap is smaller (so both gaps stay
// open) and writes every item to the gap at the front if it is not greater
// than the pivot, else to the gap at the back; the buffered items go last.
// The gaps meet where the two parts meet. A range whose items are all at
// most the pivot is split once more with the pivot's equals at the back.
// Small ranges go to quad sort; every buffer is bounded by a constant. The
// two write positions are watched.

// Items lifted from each end; the buffer holds twice as many.
static const size_t CRUM_SWAP = 16;
// Ranges up to this size are quad sorted (through a buffer of at most this size).
static const size_t CRUM_SMALL = 32;

template <typename GoesLeft>
static size_t FulcrumPartition(SortArray& A, size_t lo, size_t hi, GoesLeft goes_left)
{
    ASSERT(hi - lo > 2 * CRUM_SWAP);
    std::vector<SortItem> lifted;
    lifted.reserve(2 * CRUM_SWAP);
    for (size_t i = lo; i < lo + CRUM_SWAP; ++i) lifted.push_back(A[i]);
    for (size_t i = hi - CRUM_SWAP; i < hi; ++i) lifted.push_back(A[i]);

    Watched<uint64_t> front = lo, back = hi - 1; // the next free positions
    A.watch(&front, COLOUR_POINTER);
    A.watch(&back, COLOUR_POINTER);
    size_t next_left = lo + CRUM_SWAP, next_right = hi - CRUM_SWAP; // unread: [next_left, next_right)
    auto place = [&](const SortItem& x) {
        if (goes_left(x)) A.set(front++, x);
        else A.set(back--, x);
    };
    while (next_left < next_right) {
        const size_t gap_front = next_left - front, gap_back = back + 1 - next_right;
        const SortItem x = gap_front <= gap_back ? A[next_left++] : A[--next_right];
        place(x);
    }
    for (const SortItem& x : lifted) place(x);
    A.unwatch_all();
    ASSERT(front == back + 1);
    return front;
}

static const char CRUM_SORT_CODE[] = QUAD_SORT_RANGE_CODE
    "procedure CrumSort(A, lo, hi):\n"                                          // 22
    "    loop:\n"                                                               // 23
    "        if hi - lo <= 32: QuadSort(A, lo, hi); return\n"                   // 24
    "        pivot = median of 3 items, or above 128 of 3 medians of 3\n"       // 25
    "        mid = FulcrumPartition(lo, hi, x <= pivot), filling front and back\n" // 26
    "        if mid == hi: hi = FulcrumPartition(lo, hi, x < pivot); continue\n" // 27
    "        CrumSort(A, lo, mid)\n"                                            // 28
    "        lo = mid\n";                                                       // 29

static void CrumSortRange(SortArray& A, size_t lo, size_t hi)
{
    A.line(23);
    for (;;) {
        const size_t n = hi - lo;
        A.line(24);
        if (n <= CRUM_SMALL) {
            QuadSortRange(A, lo, hi);
            return;
        }
        A.line(25);
        const SortItem pivot = FluxPivot(A, lo, hi);
        A.line(26);
        size_t mid = FulcrumPartition(A, lo, hi, [&](const SortItem& x) { return x <= pivot; });
        A.line(27);
        if (mid == hi) {
            // the pivot is the largest: its equals go to the back, in place
            hi = FulcrumPartition(A, lo, hi, [&](const SortItem& x) { return x < pivot; });
            A.line(23);
            continue;
        }
        A.mark(mid, COLOUR_BOUNDARY);
        A.line(28);
        CrumSortRange(A, lo, mid);
        A.unmark(mid);
        A.line(29);
        lo = mid;
        A.line(23);
    }
}

void CrumSort(SortArray& A)
{
    CrumSortRange(A, 0, A.size());
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_hybrid_listings[] = {
    {&IntroSort, INTRO_SORT_CODE, ""},
    {&FluxSort, FLUX_SORT_CODE, ""},
    {&CrumSort, CRUM_SORT_CODE, "front, back"},
    {&PdqSort, PDQ_SORT_CODE, ""},
    {&MergeInsertionSort, MERGE_INSERTION_SORT_CODE, ""},
    {&Vergesort, VERGESORT_CODE, ""},
};
const size_t g_hybrid_listings_size = sizeof g_hybrid_listings / sizeof g_hybrid_listings[0];
