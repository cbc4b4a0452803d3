#include "algorithms/stdsort.h"

#include <algorithm>
#include <list>

// The standard library's sorts, run over the array through its iterator: the
// library decides every read, write and comparison, and each reaches the array
// only as a counted, paced dereference.

void StlSort(SortArray& A)
{
    std::sort(SortArrayBegin(A), SortArrayEnd(A));
}

void StlStableSort(SortArray& A)
{
    std::stable_sort(SortArrayBegin(A), SortArrayEnd(A));
}

void StlHeapSort(SortArray& A)
{
    std::make_heap(SortArrayBegin(A), SortArrayEnd(A));
    std::sort_heap(SortArrayBegin(A), SortArrayEnd(A));
}

void StlPartialSort(SortArray& A)
{
    std::partial_sort(SortArrayBegin(A), SortArrayEnd(A), SortArrayEnd(A));
}

// The items are read into a list (each a counted access), the list sorts
// them by relinking its nodes with no array access, and they are written
// back in order.
void StlListSort(SortArray& A)
{
    std::list<SortItem> items;
    for (size_t i = 0; i < A.size(); ++i) items.push_back(A[i]);
    items.sort();
    size_t i = 0;
    for (const SortItem& item : items) A.set(i++, item);
}

static void InplaceMergeSort(SortArrayIterator first, SortArrayIterator last)
{
    if (last - first < 2) return;
    const SortArrayIterator middle = first + (last - first) / 2;
    InplaceMergeSort(first, middle);
    InplaceMergeSort(middle, last);
    std::inplace_merge(first, middle, last);
}

void StlInplaceMergeSort(SortArray& A)
{
    InplaceMergeSort(SortArrayBegin(A), SortArrayEnd(A));
}
