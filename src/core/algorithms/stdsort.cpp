#include "algorithms/stdsort.h"

#include <algorithm>
#include <list>

// The standard library's sorts, run over the array through its iterator: the
// library decides every read, write and comparison, and each reaches the array
// only as a counted, paced dereference. Where an entry is a sequence of
// library calls, its listing has a line per call. std::sort, std::partial_sort
// and std::stable_sort are each one call into libstdc++ (12): here their
// drivers, the loops and recursions of that version that call its internal
// pieces, are written out with the pieces called in the same order with the
// same arguments, so that the markers can go between them. The accesses and
// comparisons are exactly the plain call's (a test runs both side by side).

namespace {

// The comparison the library's entry points hand to their pieces.
typedef __gnu_cxx::__ops::_Iter_less_iter IterLess;

// Below this size std::sort leaves a range to its final insertion sort.
const int64_t INTROSORT_THRESHOLD = std::_S_threshold;
// std::stable_sort's merge sort insertion-sorts chunks of this many items.
const int64_t STABLE_CHUNK = std::_S_chunk_size;

} // namespace

// Sets the listing's line on the run of the array at.
static void Line(const SortArrayIterator& at, uint16_t n)
{
    at.m_array->line(n);
}

static const char STL_SORT_CODE[] =
    "procedure IntroSortLoop(first, last, depthLimit):\n"                                 //  1
    "    while last - first > 16:\n"                                                      //  2
    "        if depthLimit == 0:\n"                                                       //  3
    "            partial_sort(A, first, last, last), the library's heap sort; return\n"   //  4
    "        depthLimit = depthLimit - 1\n"                                               //  5
    "        mid = first + (last - first) / 2\n"                                          //  6
    "        move_median_to_first(A, first, first + 1, mid, last - 1), the library's\n"   //  7
    "        cut = unguarded_partition(A, first + 1, last, A[first]), the library's\n"    //  8
    "        IntroSortLoop(cut, last, depthLimit)\n"                                      //  9
    "        last = cut\n"                                                                // 10
    "procedure StlSort(A):\n"                                                             // 11
    "    if n == 0: return\n"                                                             // 12
    "    IntroSortLoop(0, n, 2 * floor(log2 n))\n"                                        // 13
    "    if n > 16:\n"                                                                    // 14
    "        insertion_sort(A, 0, 16), the library's\n"                                   // 15
    "        unguarded_insertion_sort(A, 16, n), the library's: the least is in A[0, 16)\n" // 16
    "    else:\n"                                                                         // 17
    "        insertion_sort(A, 0, n), the library's\n";                                   // 18

// std::__introsort_loop.
static void IntroSortLoop(SortArrayIterator first, SortArrayIterator last, int64_t depth_limit)
{
    const IterLess comp = IterLess();
    Line(first, 2);
    while (last - first > INTROSORT_THRESHOLD) {
        Line(first, 3);
        if (depth_limit == 0) {
            Line(first, 4);
            std::__partial_sort(first, last, last, comp);
            return;
        }
        Line(first, 5);
        --depth_limit;
        // std::__unguarded_partition_pivot, its two calls
        Line(first, 6);
        const SortArrayIterator mid = first + (last - first) / 2;
        Line(first, 7);
        std::__move_median_to_first(first, first + 1, mid, last - 1, comp);
        Line(first, 8);
        const SortArrayIterator cut = std::__unguarded_partition(first + 1, last, first, comp);
        Line(first, 9);
        IntroSortLoop(cut, last, depth_limit);
        Line(first, 10);
        last = cut;
        Line(first, 2);
    }
}

// std::sort: std::__sort, with std::__final_insertion_sort written out.
void StlSort(SortArray& A)
{
    const SortArrayIterator first = SortArrayBegin(A), last = SortArrayEnd(A);
    const IterLess comp = IterLess();
    A.line(12);
    if (first == last) return;
    A.line(13);
    IntroSortLoop(first, last, std::__lg(last - first) * 2);
    A.line(14);
    if (last - first > INTROSORT_THRESHOLD) {
        A.line(15);
        std::__insertion_sort(first, first + INTROSORT_THRESHOLD, comp);
        A.line(16);
        std::__unguarded_insertion_sort(first + INTROSORT_THRESHOLD, last, comp);
    }
    else {
        A.line(18);
        std::__insertion_sort(first, last, comp);
    }
}

static const char STL_STABLE_SORT_CODE[] =
    "procedure MergeSortWithBuffer(first, last):\n"                                      //  1
    "    chunk_insertion_sort(A, first, last, 7), the library's: each 7 items in turn\n" //  2
    "    step = 7\n"                                                                     //  3
    "    while step < last - first:\n"                                                  //  4
    "        merge_sort_loop(A, first, last, buffer, step), the library's: runs paired\n" // 5
    "        step = 2 * step\n"                                                          //  6
    "        merge_sort_loop(buffer, A, first, step), the library's: runs paired\n"      //  7
    "        step = 2 * step\n"                                                          //  8
    "procedure StlStableSort(A):\n"                                                      //  9
    "    if n == 0: return\n"                                                            // 10
    "    buffer = temporary buffer of (n + 1) / 2 items from A[0], the library's\n"      // 11
    "    middle = (n + 1) / 2\n"                                                         // 12
    "    MergeSortWithBuffer(0, middle)\n"                                               // 13
    "    MergeSortWithBuffer(middle, n)\n"                                               // 14
    "    merge_adaptive(A, 0, middle, n, buffer), the library's: the shorter half out\n"; // 15

// std::__merge_sort_with_buffer.
static void MergeSortWithBuffer(SortArrayIterator first, SortArrayIterator last, SortItem* buffer)
{
    const IterLess comp = IterLess();
    const int64_t len = last - first;
    SortItem* const buffer_last = buffer + len;
    Line(first, 2);
    std::__chunk_insertion_sort(first, last, STABLE_CHUNK, comp);
    Line(first, 3);
    int64_t step = STABLE_CHUNK;
    Line(first, 4);
    while (step < len) {
        Line(first, 5);
        std::__merge_sort_loop(first, last, buffer, step, comp);
        Line(first, 6);
        step *= 2;
        Line(first, 7);
        std::__merge_sort_loop(buffer, buffer_last, first, step, comp);
        Line(first, 8);
        step *= 2;
        Line(first, 4);
    }
}

// std::stable_sort: std::__stable_sort, and std::__stable_sort_adaptive with
// the whole half in its buffer.
void StlStableSort(SortArray& A)
{
    const SortArrayIterator first = SortArrayBegin(A), last = SortArrayEnd(A);
    const IterLess comp = IterLess();
    A.line(10);
    if (first == last) return;
    A.line(11);
    const int64_t len = (last - first + 1) / 2;
    std::_Temporary_buffer<SortArrayIterator, SortItem> buffer(first, len);
    // Less than half, should the system give less: the library's own sort
    // from here, all on this line.
    if (buffer.begin() == 0) {
        std::__inplace_stable_sort(first, last, comp);
        return;
    }
    if (buffer.size() < len) {
        std::__stable_sort_adaptive(first, last, buffer.begin(), int64_t(buffer.size()), comp);
        return;
    }
    A.line(12);
    const SortArrayIterator middle = first + len;
    A.line(13);
    MergeSortWithBuffer(first, middle, buffer.begin());
    A.line(14);
    MergeSortWithBuffer(middle, last, buffer.begin());
    A.line(15);
    std::__merge_adaptive(first, middle, last, int64_t(middle - first), int64_t(last - middle), buffer.begin(),
                          int64_t(buffer.size()), comp);
}

static const char STL_HEAP_SORT_CODE[] =
    "procedure StlHeapSort(A):\n"                                                   // 1
    "    make_heap(A, 0, n), the library's: A becomes a max-heap\n"                 // 2
    "    sort_heap(A, 0, n), the library's: n - 1 times the root behind the heap\n"; // 3

void StlHeapSort(SortArray& A)
{
    A.line(2);
    std::make_heap(SortArrayBegin(A), SortArrayEnd(A));
    A.line(3);
    std::sort_heap(SortArrayBegin(A), SortArrayEnd(A));
}

static const char STL_PARTIAL_SORT_CODE[] =
    "procedure StlPartialSort(A):\n"                                                        // 1
    "    heap_select(A, 0, n, n), the library's: make_heap(A, 0, n), none left to select\n" // 2
    "    last = n\n"                                                                        // 3
    "    while last > 1:\n"                                                                 // 4
    "        last = last - 1\n"                                                             // 5
    "        pop_heap(A, 0, last, last), the library's: the root to A[last], its item in\n"; // 6

// std::partial_sort(A, 0, n, n): std::__partial_sort, with std::__sort_heap
// written out.
void StlPartialSort(SortArray& A)
{
    const SortArrayIterator first = SortArrayBegin(A);
    SortArrayIterator last = SortArrayEnd(A);
    IterLess comp = IterLess();
    A.line(2);
    std::__heap_select(first, last, last, comp);
    A.line(3);
    A.line(4);
    while (last - first > 1) {
        A.line(5);
        --last;
        A.line(6);
        std::__pop_heap(first, last, last, comp);
        A.line(4);
    }
}

// The items are read into a list (each a counted access), the list sorts
// them by relinking its nodes with no array access, and they are written
// back in order.
static const char STL_LIST_SORT_CODE[] =
    "procedure StlListSort(A):\n"                                                // 1
    "    items = empty list\n"                                                   // 2
    "    for i from 0 to n - 1: append A[i] to items\n"                          // 3
    "    items.sort(), the library's: relinks the nodes, touches no A[i]\n"      // 4
    "    i = 0\n"                                                                // 5
    "    for each item of items: A[i] = item; i = i + 1\n";                      // 6

void StlListSort(SortArray& A)
{
    A.line(2);
    std::list<SortItem> items;
    A.line(3);
    for (size_t i = 0; i < A.size(); ++i) items.push_back(A[i]);
    A.line(4);
    items.sort();
    A.line(5);
    size_t i = 0;
    A.line(6);
    for (const SortItem& item : items) A.set(i++, item);
}

static const char STL_INPLACE_MERGE_SORT_CODE[] =
    "procedure InplaceMergeSort(A, first, last):\n"                                  // 1
    "    if last - first < 2: return\n"                                              // 2
    "    middle = first + (last - first) / 2\n"                                      // 3
    "    InplaceMergeSort(A, first, middle)\n"                                       // 4
    "    InplaceMergeSort(A, middle, last)\n"                                        // 5
    "    inplace_merge(A, first, middle, last), the library's: through a buffer\n"   // 6
    "procedure StlInplaceMergeSort(A):\n"                                            // 7
    "    InplaceMergeSort(A, 0, n)\n";                                               // 8

static void InplaceMergeSort(SortArrayIterator first, SortArrayIterator last)
{
    Line(first, 2);
    if (last - first < 2) return;
    Line(first, 3);
    const SortArrayIterator middle = first + (last - first) / 2;
    Line(first, 4);
    InplaceMergeSort(first, middle);
    Line(first, 5);
    InplaceMergeSort(middle, last);
    Line(first, 6);
    std::inplace_merge(first, middle, last);
}

void StlInplaceMergeSort(SortArray& A)
{
    A.line(8);
    InplaceMergeSort(SortArrayBegin(A), SortArrayEnd(A));
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_stdsort_listings[] = {
    {&StlSort, STL_SORT_CODE, ""},
    {&StlStableSort, STL_STABLE_SORT_CODE, ""},
    {&StlPartialSort, STL_PARTIAL_SORT_CODE, ""},
    {&StlHeapSort, STL_HEAP_SORT_CODE, ""},
    {&StlListSort, STL_LIST_SORT_CODE, ""},
    {&StlInplaceMergeSort, STL_INPLACE_MERGE_SORT_CODE, ""},
};
const size_t g_stdsort_listings_size = sizeof g_stdsort_listings / sizeof g_stdsort_listings[0];
