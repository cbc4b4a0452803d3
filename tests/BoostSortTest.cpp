// The catalogue entries that run Boost.Sort's sorts through the array
// iterator: the same arrangement and the same comparisons as the library on
// plain ints, on every input type.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>

#include "ParamName.h"
#include "SortAlgo.h"
#include "Trace.h"

namespace {

// Boost.Sort picks block sizes from the item's size: an item must be as large
// as the int it is compared against.
static_assert(sizeof(SortItem) == sizeof(int), "SortItem is one int");

typedef std::function<bool(int, int)> Less;

struct BoostEntry
{
    const char* name;
    void (*library)(std::vector<int>&, const Less&); // the same sort on a plain vector
};

void PrintTo(const BoostEntry& e, std::ostream* os)
{
    *os << e.name;
}

const BoostEntry kEntries[] = {
    {"boost::sort::pdqsort",
     [](std::vector<int>& v, const Less& less) { boost::sort::pdqsort(v.begin(), v.end(), less); }},
    {"boost::sort::spinsort",
     [](std::vector<int>& v, const Less& less) { boost::sort::spinsort(v.begin(), v.end(), less); }},
    {"boost::sort::flat_stable_sort",
     [](std::vector<int>& v, const Less& less) { boost::sort::flat_stable_sort(v.begin(), v.end(), less); }},
};

const AlgoListEntry& Find(const char* name)
{
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e)
        if (e->name == name) return *e;
    ADD_FAILURE() << "no catalogue entry " << name;
    return g_algolist[0];
}

class BoostSortEntry : public ::testing::TestWithParam<BoostEntry>
{
protected:
    // Runs the entry on the keys, each tagged with its position, and the
    // library on a plain vector of the same tagged values with a counting
    // comparator that sees the keys only: both must end in the same
    // arrangement, equal keys included, after the same number of comparisons.
    void ExpectLikeLibrary(const std::vector<int>& keys, const std::string& what)
    {
        const TaggedKeys tags(kShift);
        SortArray A;
        tags.Fill(A, keys);
        std::vector<int> plain = Values(A);
        A.m_inversions_on = false; // the full recount per access is not the subject here

        Find(GetParam().name).func(A);

        uint64_t comparisons = 0;
        GetParam().library(plain, [&comparisons](int a, int b) {
            ++comparisons;
            return (a >> kShift) < (b >> kShift);
        });
        ASSERT_EQ(Values(A), plain) << what;
        ASSERT_EQ(g_comparison_count, comparisons) << what;
    }

    static const int kShift = 12;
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
            ExpectLikeLibrary(Values(input), "input type " + std::to_string(type) + ", " +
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
TEST_P(BoostSortEntry, TraceOnThreeItems)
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
    Find(GetParam().name).func(A);
    EXPECT_EQ(trace.str(), expected);
    EXPECT_EQ(g_comparison_count, 3u);
    EXPECT_EQ(Values(A), (std::vector<int>{1, 2, 3}));
}

// A stop is an exception thrown through the library: the run ends at that
// access, and (checked under the leak sanitizer) every buffer is released.
TEST_P(BoostSortEntry, StopsAtAnyAccess)
{
    SortArray A;
    A.FillArray(0, 200);
    const std::vector<int> input = Values(A);
    A.m_inversions_on = false;
    Find(GetParam().name).func(A);
    const uint64_t total = g_access_count;
    ASSERT_GT(total, 200u);

    for (uint64_t k = 1; k <= total; k += 37) {
        SetValues(A, input);
        A.m_inversions_on = false;
        StopAt stop(A, k);
        EXPECT_THROW(Find(GetParam().name).func(A), SortAbort) << "stop at access " << k;
        EXPECT_EQ(g_access_count, k);
    }
}

INSTANTIATE_TEST_SUITE_P(Boost, BoostSortEntry, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<BoostEntry>& info) {
                             return ParamName(info.param.name);
                         });

} // namespace
