// The catalogue entries that run Boost.Sort's sorts through the array
// iterator: the same arrangement and the same comparisons as the library on
// plain ints, on every input type.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/heap_sort/heap_sort.hpp>
#include <boost/sort/insert_sort/insert_sort.hpp>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>
#include <boost/sort/spreadsort/integer_sort.hpp>

#include "LibrarySort.h"
#include "ParamName.h"
#include "SortAlgo.h"
#include "Trace.h"

namespace {

// Boost.Sort picks block sizes from the item's size: an item must be as large
// as the int it is compared against.
static_assert(sizeof(SortItem) == sizeof(int), "SortItem is one int");

typedef std::function<bool(int, int)> Less;

const LibraryEntry kEntries[] = {
    {"boost::sort::pdqsort",
     [](std::vector<int>& v, const Less& less) { boost::sort::pdqsort(v.begin(), v.end(), less); }},
    {"boost::sort::spinsort",
     [](std::vector<int>& v, const Less& less) { boost::sort::spinsort(v.begin(), v.end(), less); }},
    {"boost::sort::flat_stable_sort",
     [](std::vector<int>& v, const Less& less) { boost::sort::flat_stable_sort(v.begin(), v.end(), less); }},
    {"boost::sort::pdqsort_branchless",
     [](std::vector<int>& v, const Less& less) { boost::sort::pdqsort_branchless(v.begin(), v.end(), less); }},
    // the key is the value above the 12 tag bits ExpectLikeLibrary adds
    {"boost::sort::spreadsort",
     [](std::vector<int>& v, const Less& less) {
         boost::sort::spreadsort::integer_sort(v.begin(), v.end(),
                                               [](int x, unsigned offset) { return (x >> 12) >> offset; }, less);
     }},
    {"boost::sort::heap_sort",
     [](std::vector<int>& v, const Less& less) { boost::sort::heap_sort(v.begin(), v.end(), less); }},
    {"boost::sort::insert_sort",
     [](std::vector<int>& v, const Less& less) { boost::sort::insert_sort(v.begin(), v.end(), less); }},
};

// The three whose traces on three items are written out below.
const LibraryEntry* const kTraced = kEntries + 3;

class BoostSortEntry : public ::testing::TestWithParam<LibraryEntry>
{
};

TEST_P(BoostSortEntry, SortsLikeTheLibraryOnEveryInputType)
{
    wxArrayString types;
    SortArray::ListInputTypes(types);
    std::vector<size_t> sizes;
    for (size_t n = 1; n <= 300; ++n) sizes.push_back(n);
    for (size_t n : {511u, 1000u, 2048u}) sizes.push_back(n);
    for (unsigned type = 0; type < types.size(); ++type) {
        for (size_t n : sizes) {
            SortArray input;
            input.FillArray(type, n);
            ExpectLikeLibrary(GetParam(), Values(input), "input type " + std::to_string(type) + ", " +
                                                 std::to_string(n) + " items");
        }
    }
}

// What each library does on three items, through the iterator (a read of the
// index accessed last is not counted again; a write through a reference shows
// as a read). pdqsort's insertion sort compares before it takes the item out
// and reads the right operand first; Boost's insert_sort, behind both stable
// sorts, takes the item out first. flat_stable_sort first reads item 0 to
// initialise its circular buffer.
class BoostSortTrace : public ::testing::TestWithParam<LibraryEntry>
{
};

TEST_P(BoostSortTrace, TraceOnThreeItems)
{
    const std::string name = GetParam().name;
    // 1 goes in front of 3: compare, move 3 up, put 1 down; then 2 passes 3
    // and stops at 1
    const std::string insert_sort = "r1 r0 c1 r1 r0 r2 r1 c1 r2 r0 c1 r1";
    const std::string expected = name == "boost::sort::pdqsort" ? "r0 r1 c1 r0 r1 r0 r1 r2 c1 r1 r2 r0 c1 r1"
                                 : name == "boost::sort::spinsort" ? insert_sort
                                                                    : "r0 " + insert_sort;
    SortArray A;
    SetValues(A, {3, 1, 2});
    TraceRecorder trace(A);
    FindEntry(GetParam().name).func(A);
    EXPECT_EQ(trace.str(), expected);
    EXPECT_EQ(A.run().comparisons, 3u);
    EXPECT_EQ(Values(A), (std::vector<int>{1, 2, 3}));
}

std::string EntryName(const ::testing::TestParamInfo<LibraryEntry>& info)
{
    return ParamName(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Boost, BoostSortEntry, ::testing::ValuesIn(kEntries), EntryName);
INSTANTIATE_TEST_SUITE_P(Boost, BoostSortTrace, ::testing::ValuesIn(kEntries, kTraced), EntryName);

} // namespace
