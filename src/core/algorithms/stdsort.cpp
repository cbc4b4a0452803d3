#include "algorithms/stdsort.h"

#include <algorithm>
#include <list>

// The standard library's sorts, run over the array through its iterator: the
// library decides every read, write and comparison, and each reaches the array
// only as a counted, paced dereference. Where an entry is a sequence of
// library calls, its listing has a line per call; an entry that is one call
// has none.

void StlSort(SortArray& A)
{
    std::sort(SortArrayBegin(A), SortArrayEnd(A));
}

void StlStableSort(SortArray& A)
{
    std::stable_sort(SortArrayBegin(A), SortArrayEnd(A));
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

void StlPartialSort(SortArray& A)
{
    std::partial_sort(SortArrayBegin(A), SortArrayEnd(A), SortArrayEnd(A));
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

// Sets the listing's line on the run of the array at.
static void Line(const SortArrayIterator& at, uint16_t n)
{
    at.m_array->line(n);
}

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
    {&StlHeapSort, STL_HEAP_SORT_CODE, ""},
    {&StlListSort, STL_LIST_SORT_CODE, ""},
    {&StlInplaceMergeSort, STL_INPLACE_MERGE_SORT_CODE, ""},
};
const size_t g_stdsort_listings_size = sizeof g_stdsort_listings / sizeof g_stdsort_listings[0];
