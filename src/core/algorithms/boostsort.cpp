#include "algorithms/boostsort.h"

#include <functional>
#include <vector>

#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/heap_sort/heap_sort.hpp>
#include <boost/sort/insert_sort/insert_sort.hpp>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>
#include <boost/sort/spreadsort/integer_sort.hpp>

// Boost.Sort's sorts, run over the array through its iterator as the
// standard library's are: the library decides every read, write and
// comparison (pdqsort takes its branchy form, SortItem not being arithmetic),
// and each reaches the array only as a counted, paced dereference.
//
// A stop ends a run by an exception from inside the library. spinsort and
// flat_stable_sort take their buffers in their sorting objects' constructors
// and sort there too, so an exception leaves them unreleased (no destructor
// runs for an object whose constructor did not finish). Both accept a buffer
// from the caller; here it is a local that unwinding releases. The algorithm
// and its accesses are the library's own either way.

namespace {

typedef std::less<SortItem> Less;

// spreadsort's key of an item shifted right: the item's key is read (sounded,
// not counted), as a radix sort takes a digit.
struct KeyShift
{
    int32_t operator()(const SortItem& item, unsigned offset) const { return item.read() >> offset; }
};

} // namespace

void BoostPdqSort(SortArray& A)
{
    boost::sort::pdqsort(SortArrayBegin(A), SortArrayEnd(A));
}

void BoostSpinSort(SortArray& A)
{
    std::vector<SortItem> buffer((A.size() + 1) / 2); // the half that spinsort takes
    const boost::sort::common::range<SortItem*> aux(buffer.data(), buffer.data() + buffer.size());
    boost::sort::spin_detail::spinsort<SortArrayIterator, Less>(SortArrayBegin(A), SortArrayEnd(A), Less(), aux);
}

void BoostFlatStableSort(SortArray& A)
{
    // the block size that boost::sort::flat_stable_sort picks for the item's size
    constexpr uint32_t power2 = boost::sort::block_size_fss<sizeof(SortItem)>::data;
    boost::sort::common::util::circular_buffer<SortItem, power2 + 1> buffer;
    buffer.initialize(*SortArrayBegin(A)); // as the library's own buffer is
    boost::sort::flat_internal::flat_stable_sort<SortArrayIterator, Less, power2>(SortArrayBegin(A),
                                                                                 SortArrayEnd(A), Less(), &buffer);
}

void BoostPdqSortBranchless(SortArray& A)
{
    boost::sort::pdqsort_branchless(SortArrayBegin(A), SortArrayEnd(A));
}

void BoostSpreadSort(SortArray& A)
{
    boost::sort::spreadsort::integer_sort(SortArrayBegin(A), SortArrayEnd(A), KeyShift(), Less());
}

void BoostHeapSort(SortArray& A)
{
    boost::sort::heap_sort(SortArrayBegin(A), SortArrayEnd(A), Less());
}

void BoostInsertSort(SortArray& A)
{
    boost::sort::insert_sort(SortArrayBegin(A), SortArrayEnd(A), Less());
}
