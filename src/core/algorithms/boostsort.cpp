#include "algorithms/boostsort.h"

#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>

// Boost.Sort's sorts, run over the array through its iterator as the
// standard library's are: the library decides every read, write and
// comparison (pdqsort takes its branchy form, SortItem not being arithmetic),
// and each reaches the array only as a counted, paced dereference.

void BoostPdqSort(SortArray& A)
{
    boost::sort::pdqsort(SortArrayBegin(A), SortArrayEnd(A));
}

void BoostSpinSort(SortArray& A)
{
    boost::sort::spinsort(SortArrayBegin(A), SortArrayEnd(A));
}

void BoostFlatStableSort(SortArray& A)
{
    boost::sort::flat_stable_sort(SortArrayBegin(A), SortArrayEnd(A));
}
