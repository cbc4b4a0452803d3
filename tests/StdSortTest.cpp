// The array iterator, and the catalogue entries that run the standard
// library's sorts through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "LibrarySort.h"
#include "ParamName.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "Trace.h"

namespace {

// Checks that SortArrayIterator serves the standard algorithms as a random-access iterator over a
// SortArray, and that the catalogue's standard-library entries sort as the library itself does.
// The static asserts fix the iterator traits those algorithms read. The iterator tests show that
// moving and comparing positions count nothing, while dereferences are counted reads shown in a
// trace. kEntries pairs each entry name with a lambda that runs the library's sort on a plain
// vector of ints under a given comparison. The parameterized suite runs every entry over each
// input type and many sizes, and also on a single item.
static_assert(std::is_same<std::iterator_traits<SortArrayIterator>::iterator_category,
                           std::random_access_iterator_tag>::value, "random access");
static_assert(std::is_same<std::iterator_traits<SortArrayIterator>::value_type, SortItem>::value, "");
static_assert(std::is_same<std::iterator_traits<SortArrayIterator>::reference, SortItem&>::value, "");
static_assert(std::is_same<std::iterator_traits<SortArrayIterator>::pointer, SortItem*>::value, "");
// Signed, so a difference can be negative: begin - end is -5 below.
static_assert(std::is_same<std::iterator_traits<SortArrayIterator>::difference_type, int64_t>::value, "");

// ---------------------------------------------------------------------------
// The iterator

TEST(SortArrayIterator, PositionArithmeticAndOrderTouchNothing)
{
    SortArray A;
    SetValues(A, {5, 6, 7, 8, 9});
    const SortArrayIterator begin = SortArrayBegin(A), end = SortArrayEnd(A);

    EXPECT_EQ(end - begin, 5);
    EXPECT_EQ(begin - end, -5);
    EXPECT_TRUE(begin < end);
    EXPECT_TRUE(end > begin);
    EXPECT_TRUE(begin <= begin && begin >= begin);
    EXPECT_FALSE(begin < begin);
    EXPECT_TRUE(begin + 5 == end);
    EXPECT_TRUE(5 + begin == end);
    EXPECT_TRUE(end - 5 == begin);
    EXPECT_TRUE(SortArrayIterator(&A, 2) == begin + 2);
    EXPECT_TRUE(SortArrayIterator(&A, 2) != begin + 3);

    SortArrayIterator it = begin;
    EXPECT_TRUE(++it == begin + 1);
    EXPECT_TRUE(it++ == begin + 1);
    EXPECT_TRUE(it == begin + 2);
    EXPECT_TRUE(--it == begin + 1);
    EXPECT_TRUE(it-- == begin + 1);
    EXPECT_TRUE(it == begin);
    it += 4;
    // 0 + 4 = 4, then 4 - 3 = 1.
    EXPECT_EQ(it.m_pos, 4u);
    it -= 3;
    EXPECT_EQ(it.m_pos, 1u);
    // stepping below the first item and back is plain unsigned arithmetic
    EXPECT_TRUE((begin - 1) + 1 == begin);
    EXPECT_EQ((begin - 1) - begin, -1);

    // Nothing above dereferenced the iterator, so neither counter moved.
    EXPECT_EQ(A.run().accesses, 0u);
    EXPECT_EQ(A.run().comparisons, 0u);
}

TEST(SortArrayIterator, DereferenceIsOneCountedGetMutable)
{
    SortArray A;
    SetValues(A, {5, 6, 7, 8, 9});
    TraceRecorder trace(A);
    SortArrayIterator it = SortArrayBegin(A) + 1;

    SortItem& a = *it;           // counted
    SortItem& again = *it;       // the index accessed last: not counted
    EXPECT_EQ(&a, &A.m_array[1]);
    EXPECT_EQ(&again, &A.m_array[1]);
    const SortItem& b = it[2];   // index 3
    const SortItem& c = *(it - 1);
    a = SortItem(42);            // written through the reference, no access

    EXPECT_EQ(b.raw(), 8);
    EXPECT_EQ(c.raw(), 5);
    // Three reads: *it at 1, it[2] at 1 + 2 = 3, *(it - 1) at 0; the repeated *it and the write
    // through a add nothing.
    EXPECT_EQ(trace.str(), "r1 r3 r0");
    EXPECT_EQ(A.run().accesses, 3u);
    EXPECT_EQ(Values(A), (std::vector<int>{5, 42, 7, 8, 9}));
}

TEST(SortArrayIterator, IteratorsOfTwoArraysOrderByArrayWithoutAssertion)
{
    SortArray A, B;
    SetValues(A, {1, 2, 3});
    SetValues(B, {1, 2, 3});
    // std::less gives a total order even on pointers to unrelated objects, where the built-in <
    // does not; the result tells which array's iterators come first.
    const bool a_first = std::less<const SortArray*>()(&A, &B);
    const SortArrayIterator a2(&A, 2), b0(&B, 0);

    // the array decides before the position
    EXPECT_EQ(a2 < b0, a_first);
    EXPECT_EQ(b0 < a2, !a_first);
    EXPECT_EQ(a2 > b0, !a_first);
    EXPECT_EQ(a2 <= b0, a_first);
    EXPECT_EQ(a2 >= b0, !a_first);
    // Equal positions in different arrays are still unequal iterators.
    EXPECT_FALSE(SortArrayIterator(&A, 0) == b0);
    EXPECT_TRUE(SortArrayIterator(&A, 0) != b0);
}

TEST(SortArrayIteratorDeathTest, DifferenceOfTwoArraysIsFatal)
{
    SortArray A, B;
    SetValues(A, {1, 2, 3});
    SetValues(B, {1, 2, 3});
    // The pattern is a regular expression, so the dot is escaped to match the assertion's text
    // literally.
    EXPECT_DEATH((void)(SortArrayEnd(A) - SortArrayBegin(B)), "m_array == r2\\.m_array");
}

// ---------------------------------------------------------------------------
// The entries: each makes exactly the library's own comparisons and ends in
// the library's own arrangement, equal items included, on the same input

const LibraryEntry kEntries[] = {
    {"std::sort (gcc)",
     [](std::vector<int>& v, const std::function<bool(int, int)>& less) {
         // The names are matched by FindEntry and made into test names by ParamName, so they must
         // agree with the catalogue.
         std::sort(v.begin(), v.end(), less);
     }},
    {"std::stable_sort (gcc)",
     [](std::vector<int>& v, const std::function<bool(int, int)>& less) {
         std::stable_sort(v.begin(), v.end(), less);
     }},
    {"std::sort_heap (gcc)",
     [](std::vector<int>& v, const std::function<bool(int, int)>& less) {
         // sort_heap needs a heap as input, hence make_heap first.
         std::make_heap(v.begin(), v.end(), less);
         std::sort_heap(v.begin(), v.end(), less);
     }},
    {"std::partial_sort (gcc)",
     [](std::vector<int>& v, const std::function<bool(int, int)>& less) {
         // With the middle at end, partial_sort sorts the whole range.
         std::partial_sort(v.begin(), v.end(), v.end(), less);
     }},
    {"std::list::sort (gcc)",
     [](std::vector<int>& v, const std::function<bool(int, int)>& less) {
         // list::sort works only on a list, so the items are copied in and copied back over the
         // same length.
         std::list<int> items(v.begin(), v.end());
         items.sort(less);
         std::copy(items.begin(), items.end(), v.begin());
     }},
    // the same recursion on a plain vector: halves sorted, then merged by the library
    {"Merge Sort (std::inplace_merge)",
     [](std::vector<int>& v, const std::function<bool(int, int)>& less) {
         // Held in a std::function so the lambda can call itself through the reference capture.
         const std::function<void(std::vector<int>::iterator, std::vector<int>::iterator)> sort =
             [&](std::vector<int>::iterator first, std::vector<int>::iterator last) {
                 // Ranges of zero or one item are already in order, which ends the recursion.
                 if (last - first < 2) return;
                 // For 5 items the middle is at 2: halves of 2 and 3 items.
                 const auto middle = first + (last - first) / 2;
                 sort(first, middle);
                 sort(middle, last);
                 std::inplace_merge(first, middle, last, less);
             };
         sort(v.begin(), v.end());
     }},
};

class StdSortEntry : public ::testing::TestWithParam<LibraryEntry>
{
};

TEST_P(StdSortEntry, SortsLikeTheLibraryOnEveryInputType)
{
    std::vector<size_t> sizes;
    // Every size from 1 to 300, then one large array of 2048.
    for (size_t n = 1; n <= 300; ++n) sizes.push_back(n);
    sizes.push_back(2048);
    for (unsigned type = 0; type < g_input_types_size; ++type) {
        for (size_t n : sizes) {
            SortArray input;
            // The last argument is 9 + type, so each input type gets its own fill.
            input.FillArray(type, n, 9 + type);
            ExpectLikeLibrary(GetParam(), Values(input), "input type " + std::to_string(type) + ", " +
                                                 std::to_string(n) + " items");
        }
    }
}

TEST_P(StdSortEntry, OneItemCostsNoComparison)
{
    SortArray A;
    SetValues(A, {7});
    TraceRecorder trace(A);
    // Runs the catalogue entry on the counted SortArray, not the plain-vector lambda, so its reads
    // and comparisons are counted.
    FindEntry(GetParam().name).func(A);
    EXPECT_EQ(A.run().comparisons, 0u);
    EXPECT_EQ(Values(A), std::vector<int>{7});
    if (std::string(GetParam().name) == "std::stable_sort (gcc)") {
        // the library moves the item into its temporary buffer and back
        // before it looks at the length: one read, the second repeats it
        EXPECT_EQ(trace.str(), "r0");
    }
    else if (std::string(GetParam().name) == "std::list::sort (gcc)") {
        // read into the list, written back: the write counts again
        EXPECT_EQ(trace.str(), "r0 r0");
    }
    else {
        // Every other entry leaves a single item unread.
        EXPECT_EQ(trace.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Std, StdSortEntry, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<LibraryEntry>& info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, while the entry names hold spaces, colons and brackets.
                             return ParamName(info.param.name);
                         });

} // namespace
