/*
 * Sorts the array with seven Boost.Sort algorithms, each paired with a pseudo-code listing whose
 * line markers it sets as it runs. pdqsort in both its forms, spinsort, flat_stable_sort and
 * spreadsort each have their top-level driver written out here, calling the library's detail
 * functions in the library's own order. heap_sort's extraction loop and insert_sort are written
 * out whole. Every driver works only through SortArrayIterator, setting markers through the
 * iterator's array or through A.line. The entries are gathered in g_boostsort_listings at the end,
 * each pairing a function with its listing.
 */
#include "algorithms/boostsort.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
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
// Each entry is one call into Boost (1.74). For the listings, the driver of
// that call, the loop or recursion that calls the library's pieces, is written
// out here with the pieces called in the same order with the same arguments,
// and the markers between them; insert_sort and heap_sort's extraction, which
// have no pieces, as they are. The accesses and comparisons are exactly the
// plain call's (a test runs both side by side).
//
// A stop ends a run by an exception from inside the library. spinsort and
// flat_stable_sort take their buffers in their sorting objects' constructors
// and sort there too, so an exception leaves them unreleased (no destructor
// runs for an object whose constructor did not finish). Both accept a buffer
// from the caller; here it is a local that unwinding releases. The algorithm
// and its accesses are the library's own either way.

namespace {

// Every entry sorts ascending with std::less, that is SortItem's operator<, and passes it by value
// into each library call.
typedef std::less<SortItem> Less;
// The random-access iterator that every library call runs over; its m_array member is how Line
// reaches the array from inside a driver.
typedef SortArrayIterator Iter;

// spreadsort's key of an item shifted right: the item's key is read (sounded,
// not counted), as a radix sort takes a digit.
struct KeyShift
{
    // Returns int32_t, which fixes spreadsort's division type; an offset of 0 gives the plain key,
    // which SpreadSortRec uses to measure the span between its extreme keys.
    int32_t operator()(const SortItem& item, unsigned offset) const { return item.read() >> offset; }
};

} // namespace

// Sets the listing's line on the run of the array at.
static void Line(const SortArrayIterator& at, uint16_t n)
{
    // Lets drivers that hold only iterators set markers with no SortArray parameter; PdqLoop and
    // SpreadSortRec pass their first iterator.
    at.m_array->line(n);
}

// The lines of both pdqsort listings but the partition's and the entry's.
#define BOOST_PDQ_LOOP_HEAD \
    "procedure PdqLoop(begin, end, badAllowed, leftmost):\n"                                      /*  1 */ \
    "    loop:\n"                                                                                 /*  2 */ \
    "        size = end - begin\n"                                                                /*  3 */ \
    "        if size < 24: insertion_sort(A, begin, end), the library's, guarded if leftmost; return\n" /* 4 */ \
    "        s2 = size / 2\n"                                                                     /*  5 */ \
    "        if size > 128: sort3 of 3 triples, then of their middles; swap A[begin], A[begin + s2]\n" /* 6 */ \
    "        else: sort3(A, begin + s2, begin, end - 1), the library's\n"                         /*  7 */ \
    "        if not leftmost and not A[begin - 1] < A[begin]:\n"                                  /*  8 */ \
    "            begin = partition_left(A, begin, end) + 1, the library's; continue\n"            /*  9 */
#define BOOST_PDQ_LOOP_TAIL \
    "        lSize = pivotPos - begin; rSize = end - (pivotPos + 1)\n"                            /* 11 */ \
    "        if lSize < size / 8 or rSize < size / 8:\n"                                          /* 12 */ \
    "            badAllowed = badAllowed - 1; if 0: make_heap, sort_heap(A, begin, end), std's; return\n" /* 13 */ \
    "            if lSize >= 24: swap 2 pairs a quarter apart at its ends (6 above 128)\n"        /* 14 */ \
    "            if rSize >= 24: swap 2 pairs a quarter apart at its ends (6 above 128)\n"        /* 15 */ \
    "        else if alreadyPartitioned and partial_insertion_sort, the library's, ends both: return\n" /* 16 */ \
    "        PdqLoop(begin, pivotPos, badAllowed, leftmost)\n"                                    /* 17 */ \
    "        begin = pivotPos + 1; leftmost = false\n"                                            /* 18 */
#define BOOST_PDQ_ENTRY_TAIL \
    "    if n == 0: return\n"                                                                     /* 20 */ \
    "    PdqLoop(0, n, floor(log2 n), true)\n"                                                    /* 21 */

static const char BOOST_PDQ_SORT_CODE[] =
    BOOST_PDQ_LOOP_HEAD
    "        pivotPos, alreadyPartitioned = partition_right(A, begin, end), the library's\n"      /* 10 */
    BOOST_PDQ_LOOP_TAIL
    "procedure BoostPdqSort(A):\n"                                                                /* 19 */
    BOOST_PDQ_ENTRY_TAIL;

static const char BOOST_PDQ_SORT_BRANCHLESS_CODE[] =
    BOOST_PDQ_LOOP_HEAD
    "        pivotPos, alreadyPartitioned = partition_right_branchless(A, begin, end), the library's\n" /* 10 */
    BOOST_PDQ_LOOP_TAIL
    "procedure BoostPdqSortBranchless(A):\n"                                                      /* 19 */
    BOOST_PDQ_ENTRY_TAIL;

#undef BOOST_PDQ_LOOP_HEAD
#undef BOOST_PDQ_LOOP_TAIL
#undef BOOST_PDQ_ENTRY_TAIL

// boost::sort::pdqsort_detail::pdqsort_loop.
template <bool Branchless>
static void PdqLoop(Iter begin, Iter end, Less comp, int bad_allowed, bool leftmost = true)
{
    namespace pdq = boost::sort::pdqsort_detail;
    // The iterator's signed difference type, so size, l_size and r_size compare directly with the
    // library's thresholds.
    typedef std::iterator_traits<Iter>::difference_type diff_t;

    // Markers go through begin, which only moves right within the same array, so it always reaches
    // the right run.
    Line(begin, 2);
    while (true) {
        Line(begin, 3);
        // Each pass handles [begin, end); the part right of the pivot becomes the next pass rather
        // than a recursive call, so only left parts add to the recursion depth.
        diff_t size = end - begin;

        Line(begin, 4);
        // Small ranges end the loop. Ranges that are not leftmost use the unguarded form, because
        // an earlier pivot just left of begin is not greater than any of their items, so the inner
        // loop needs no bounds check.
        if (size < pdq::insertion_sort_threshold) {
            if (leftmost) pdq::insertion_sort(begin, end, comp);
            else pdq::unguarded_insertion_sort(begin, end, comp);
            return;
        }

        Line(begin, 5);
        diff_t s2 = size / 2;
        Line(begin, 6);
        // Above the ninther threshold, three sort3 calls order samples from the start, middle and
        // end, and a fourth orders the three middles. The swap then moves the chosen median to
        // begin, where the partition expects its pivot.
        if (size > pdq::ninther_threshold) {
            pdq::sort3(begin, begin + s2, end - 1, comp);
            pdq::sort3(begin + 1, begin + (s2 - 1), end - 2, comp);
            pdq::sort3(begin + 2, begin + (s2 + 1), end - 3, comp);
            pdq::sort3(begin + (s2 - 1), begin + s2, begin + (s2 + 1), comp);
            std::iter_swap(begin, begin + s2);
        }
        else {
            Line(begin, 7);
            // With begin as sort3's middle argument, the median of the three samples lands at
            // begin directly, so no extra swap is needed.
            pdq::sort3(begin + s2, begin, end - 1, comp);
        }

        Line(begin, 8);
        // If the earlier pivot just left of begin is not less than the new pivot at begin, the two
        // are equal. partition_left then puts every item equal to it on the left and the loop
        // resumes past them, so runs of duplicates are not partitioned again.
        if (!leftmost && !comp(*(begin - 1), *begin)) {
            Line(begin, 9);
            begin = pdq::partition_left(begin, end, comp) + 1;
            continue;
        }

        Line(begin, 10);
        // Branchless is a template constant, so each instantiation takes one partition. The pair
        // holds the pivot's final place and whether the range needed no swaps.
        std::pair<Iter, bool> part_result =
            Branchless ? pdq::partition_right_branchless(begin, end, comp) : pdq::partition_right(begin, end, comp);
        Iter pivot_pos = part_result.first;
        bool already_partitioned = part_result.second;

        Line(begin, 11);
        diff_t l_size = pivot_pos - begin;
        diff_t r_size = end - (pivot_pos + 1);
        Line(begin, 12);
        // Worked number: for a size of 200, size / 8 is 25, so a pivot landing 20 items from begin
        // gives an l_size of 20, and the split counts as highly unbalanced.
        bool highly_unbalanced = l_size < size / 8 || r_size < size / 8;

        if (highly_unbalanced) {
            Line(begin, 13);
            // bad_allowed is passed by value, so the count runs along one recursion path. When it
            // reaches zero, that range is finished by std's heap sort, which keeps the worst case
            // at n log n.
            if (--bad_allowed == 0) {
                std::make_heap(begin, end, comp);
                std::sort_heap(begin, end, comp);
                return;
            }

            Line(begin, 14);
            // Swapping items a quarter of the way in to the left part's ends disturbs the pattern
            // that gave a bad pivot, so the next sort3 samples different items; above 128 items,
            // two more pairs are swapped.
            if (l_size >= pdq::insertion_sort_threshold) {
                std::iter_swap(begin, begin + l_size / 4);
                std::iter_swap(pivot_pos - 1, pivot_pos - l_size / 4);

                if (l_size > pdq::ninther_threshold) {
                    std::iter_swap(begin + 1, begin + (l_size / 4 + 1));
                    std::iter_swap(begin + 2, begin + (l_size / 4 + 2));
                    std::iter_swap(pivot_pos - 2, pivot_pos - (l_size / 4 + 1));
                    std::iter_swap(pivot_pos - 3, pivot_pos - (l_size / 4 + 2));
                }
            }

            Line(begin, 15);
            // The mirror image for the right part, measured from pivot_pos + 1 and from end.
            if (r_size >= pdq::insertion_sort_threshold) {
                std::iter_swap(pivot_pos + 1, pivot_pos + (1 + r_size / 4));
                std::iter_swap(end - 1, end - r_size / 4);

                if (r_size > pdq::ninther_threshold) {
                    std::iter_swap(pivot_pos + 2, pivot_pos + (2 + r_size / 4));
                    std::iter_swap(pivot_pos + 3, pivot_pos + (3 + r_size / 4));
                    std::iter_swap(end - 2, end - (1 + r_size / 4));
                    std::iter_swap(end - 3, end - (2 + r_size / 4));
                }
            }
        }
        else {
            Line(begin, 16);
            // After a partition that needed no swaps, partial_insertion_sort tries to finish each
            // side and returns false once too many items have moved, which falls through to normal
            // recursion. Because of the &&, the right side is tried only if the left side
            // succeeded.
            if (already_partitioned && pdq::partial_insertion_sort(begin, pivot_pos, comp) &&
                pdq::partial_insertion_sort(pivot_pos + 1, end, comp))
                return;
        }

        Line(begin, 17);
        // The left part keeps the current leftmost flag; the right part runs next with leftmost
        // false, because the pivot at pivot_pos now bounds it from the left.
        PdqLoop<Branchless>(begin, pivot_pos, comp, bad_allowed, leftmost);
        Line(begin, 18);
        begin = pivot_pos + 1;
        leftmost = false;
    }
}

// boost::sort::pdqsort(first, last, std::less): its branchy form.
void BoostPdqSort(SortArray& A)
{
    const Iter first = SortArrayBegin(A), last = SortArrayEnd(A);
    A.line(20);
    if (first == last) return;
    A.line(21);
    // Worked number: for 1000 items log2 gives 9, so nine highly unbalanced partitions along one
    // path switch that range to heap sort.
    PdqLoop<false>(first, last, Less(), boost::sort::pdqsort_detail::log2(last - first));
}

static const char BOOST_SPIN_SORT_CODE[] =
    "procedure BoostSpinSort(A):\n"                                                           //  1
    "    n1 = (n + 1) / 2; n2 = n - n1\n"                                                      //  2
    "    if n <= 72: insert_sort(A, 0, n), the library's; return\n"                            //  3
    "    if no A[i] < A[i - 1], for i from 1: return\n"                                        //  4
    "    if each A[i] < A[i - 1], for i from 1: swap A[i], A[n - 1 - i] for i < n / 2; return\n" // 5
    "    levels = bit length of ((n + 35) / 36 - 1), less 1\n"                                 //  6
    "    if levels is odd:\n"                                                                  //  7
    "        buffer = A[n2, n), moved, the library's\n"                                        //  8
    "        range_sort(buffer, A[n2, n), levels), the library's: sorted into A[n2, n)\n"      //  9
    "        range_sort(A[0, n2), buffer[0, n2), levels), the library's: into the buffer\n"    // 10
    "        merge_half(A, buffer[0, n2), A[n2, n)), the library's\n"                          // 11
    "    else:\n"                                                                              // 12
    "        buffer = A[0, n1), moved, the library's\n"                                        // 13
    "        range_sort(A[0, n1), buffer, levels), the library's: sorted in the buffer\n"      // 14
    "        range_sort(A[0, n2), A[n1, n), levels), the library's: sorted in A[n1, n)\n"      // 15
    "        merge_half(A, buffer, A[n1, n)), the library's\n";                                // 16

// boost::sort::spin_detail::spinsort's constructor, which sorts, with the
// buffer of half the items given.
void BoostSpinSort(SortArray& A)
{
    namespace bsc = boost::sort::common;
    namespace spin = boost::sort::spin_detail;
    typedef bsc::range<Iter> range_it;
    typedef bsc::range<SortItem*> range_buf;
    // Below twice this many items spinsort is an insertion sort (the
    // library's Sort_min, private to its class).
    const uint32_t sort_min = 36;

    // Worked number: for 101 items the buffer holds 51, the same as nptr below. Being a local
    // vector, it is freed when a stop unwinds the stack.
    std::vector<SortItem> buffer((A.size() + 1) / 2); // the half that spinsort takes
    const Iter first = SortArrayBegin(A), last = SortArrayEnd(A);
    const Less comp = Less();
    const range_it range_input(first, last);
    const size_t nelem = range_input.size();

    A.line(2);
    // The first half gets the odd item: with 101 items, nelem_1 is 51 and nelem_2 is 50.
    const size_t nptr = (nelem + 1) >> 1;
    const size_t nelem_1 = nptr;
    const size_t nelem_2 = nelem - nelem_1;

    A.line(3);
    // sort_min << 1 is 72, so up to 72 items are sorted by insertion alone and the buffer is never
    // touched.
    if (nelem <= (sort_min << 1)) {
        boost::sort::insert_sort(range_input.first, range_input.last, comp);
        return;
    }

    A.line(4);
    bool sw = true;
    // Stops at the first descent, so sw stays true only if no item is less than the one before it,
    // meaning the array is already ascending. The assignment inside the condition keeps the last
    // comparison's result; n above 72 makes first + 1 valid.
    for (Iter it1 = first, it2 = first + 1; it2 != last && (sw = !comp(*it2, *it1)); it1 = it2++)
        ;
    if (sw) return;

    A.line(5);
    sw = true;
    // sw stays true only if every item is strictly less than the one before it. Reversing such a
    // run sorts it and cannot reorder equal items, because there are none; a descending run that
    // contains equal items falls through to the full sort.
    for (Iter it1 = first, it2 = first + 1; it2 != last && (sw = comp(*it2, *it1)); it1 = it2++)
        ;
    if (sw) {
        size_t nelem2 = nelem >> 1;
        Iter it1 = first, it2 = last - 1;
        for (size_t i = 0; i < nelem2; ++i) std::swap(*(it1++), *(it2--));
        return;
    }

    A.line(6);
    SortItem* const ptr = buffer.data();
    range_buf range_aux(ptr, (ptr + nptr));
    // Worked number: for 101 items, (101 + 35) / 36 is 3, less 1 gives 2, whose bit length 2 less
    // 1 gives nlevel 1, which is odd.
    const uint32_t nlevel = bsc::util::nbits64(((nelem + sort_min - 1) / sort_min) - 1) - 1;

    A.line(7);
    // nlevel's parity decides the layout of the two halves. When it is odd, the larger half sits
    // on the right and is sorted out of the buffer back into place, while the smaller left half is
    // sorted into the buffer; merge_half then merges the two into the whole range.
    if ((nlevel & 1) == 1) {
        A.line(8);
        range_it range_1(first, first + nelem_2), range_2(first + nelem_2, last);
        range_aux = bsc::move_construct(range_aux, range_2);
        A.line(9);
        spin::range_sort(range_aux, range_2, comp, nlevel);
        A.line(10);
        // Only the first nelem_2 buffer slots receive the left part: with 101 items, that is 50 of
        // the 51.
        range_buf rng_bx(range_aux.first, range_aux.first + nelem_2);
        spin::range_sort(range_1, rng_bx, comp, nlevel);
        A.line(11);
        bsc::merge_half(range_input, rng_bx, range_2, comp);
    }
    else {
        A.line(13);
        range_it range_1(first, first + nelem_1), range_2(first + nelem_1, last);
        range_aux = bsc::move_construct(range_aux, range_1);
        A.line(14);
        spin::range_sort(range_1, range_aux, comp, nlevel);
        A.line(15);
        // range_1's items now live in the buffer, so the front of range_1, cut to range_2's size
        // (n2 is at most n1), serves as scratch space for sorting range_2; merge_half later
        // overwrites it from the front.
        range_1.last = range_1.first + range_2.size();
        spin::range_sort(range_1, range_2, comp, nlevel);
        A.line(16);
        bsc::merge_half(range_input, range_aux, range_2, comp);
    }
}

static const char BOOST_FLAT_STABLE_SORT_CODE[] =
    "procedure SortSmall(b0, b1), the items of blocks b0 to b1 - 1:\n"                           //  1
    "    if b1 - b0 < 3: range_sort_data(the items, buffer), the library's; return\n"            //  2
    "    m = b0 + (b1 - b0 + 1) / 2\n"                                                           //  3
    "    range_sort_data(the items of blocks m to b1 - 1, buffer), the library's\n"              //  4
    "    range_sort_buffer(the items of blocks b0 to m - 1, buffer), the library's: into it\n"   //  5
    "    merge_half(the items, buffer, those of blocks m to b1 - 1), the library's\n"            //  6
    "procedure Divide(b0, b1), blocks in the order of index:\n"                                  //  7
    "    if b1 - b0 < 5: SortSmall(b0, b1); return\n"                                            //  8
    "    if b1 - b0 > 7:\n"                                                                      //  9
    "        if a sorted or reversed head of an eighth or more, the rest sorted in: return\n"    // 10
    "        if a sorted or reversed tail of an eighth or more, the rest sorted in: return\n"    // 11
    "    m = b0 + (b1 - b0 + 1) / 2\n"                                                           // 12
    "    Divide(b0, m)\n"                                                                        // 13
    "    Divide(m, b1)\n"                                                                        // 14
    "    merge_range_pos(b0, m, b1), the library's: block by block through buffer, index too\n"  // 15
    "procedure BoostFlatStableSort(A):\n"                                                        // 16
    "    buffer = circular buffer of 2048 items, made from A[0], the library's\n"                // 17
    "    index = 0, 1, ..., one number for each block of 1024 items\n"                           // 18
    "    Divide(0, number of blocks)\n"                                                          // 19
    "    rearrange_with_index(), the library's: the blocks moved into the order of index\n";     // 20

namespace {

// The block size that boost::sort::flat_stable_sort picks for the item's
// size: 2^10 items.
constexpr uint32_t FLAT_POWER2 = boost::sort::block_size_fss<sizeof(SortItem)>::data;

// boost::sort::flat_internal::flat_stable_sort: the class whose constructor
// sorts, with its divide and sort_small, on the library's merge_block, which
// keeps the blocks, their index and the buffer. The presorted checks are its
// is_sorted_forward and is_sorted_backward as they are.
class FlatStableSort : public boost::sort::common::merge_block<Iter, Less, FLAT_POWER2>
{
public:
    // library_t is the library's own flat_stable_sort; it is built as a temporary on sub-ranges
    // below, so that those sub-ranges are sorted by the unchanged library code sharing this
    // object's circular buffer.
    typedef boost::sort::common::merge_block<Iter, Less, FLAT_POWER2> merge_block_t;
    typedef boost::sort::flat_internal::flat_stable_sort<Iter, Less, FLAT_POWER2> library_t;
    typedef merge_block_t::value_t value_t;
    typedef merge_block_t::range_it range_it;
    typedef merge_block_t::range_buf range_buf;
    typedef merge_block_t::it_index it_index;
    typedef merge_block_t::circular_t circular_t;

    // Building the object sorts the range. merge_block's constructor sets up the blocks, index and
    // buffer, and Divide leaves the blocks in order as read through index. rearrange_with_index
    // then moves them into that order, so the array is in order only after that last call.
    FlatStableSort(Iter first, Iter last, Less comp, circular_t* circular) : merge_block_t(first, last, comp, circular)
    {
        Line(19);
        Divide(index.begin(), index.end());
        Line(20);
        rearrange_with_index();
    }

private:
    // global_range is merge_block's whole range; its first iterator leads to the array for the
    // markers.
    void Line(uint16_t n) { global_range.first.m_array->line(n); }

    void Divide(it_index itx_first, it_index itx_last)
    {
        Line(8);
        // Worked number: with 1024-item blocks, 4096 items make 4 blocks, fewer than 5, so
        // SortSmall takes them all; with 8 or more blocks, the presorted checks run first.
        size_t nblock = size_t(itx_last - itx_first);
        if (nblock < 5) {
            SortSmall(itx_first, itx_last);
            return;
        }
        Line(9);
        if (nblock > 7) {
            Line(10);
            if (IsSortedForward(itx_first, itx_last)) return;
            Line(11);
            if (IsSortedBackward(itx_first, itx_last)) return;
        }
        Line(12);
        // The first group takes the extra block on odd counts: 9 blocks split as 5 and 4.
        size_t nblock1 = (nblock + 1) >> 1;
        Line(13);
        Divide(itx_first, itx_first + nblock1);
        Line(14);
        Divide(itx_first + nblock1, itx_last);
        Line(15);
        merge_range_pos(itx_first, itx_first + nblock1, itx_last);
    }

    void SortSmall(it_index itx_first, it_index itx_last)
    {
        size_t nblock = size_t(itx_last - itx_first);
        // The circular buffer's storage is reused from its start by every call. SortSmall gets at
        // most 4 blocks, and none of the parts it sorts or stages below exceeds two blocks, which
        // the 2048-item buffer holds.
        value_t* paux = ptr_circ->get_buffer();
        range_it rng_data = get_group_range(*itx_first, nblock);

        Line(2);
        if (nblock < 3) {
            range_buf rng_aux(paux, paux + rng_data.size());
            range_sort_data(rng_data, rng_aux, cmp);
            return;
        }

        Line(3);
        size_t nblock1 = (nblock + 1) >> 1;
        range_it rng_data1 = get_group_range(*itx_first, nblock1);
        range_it rng_data2(rng_data1.last, rng_data.last);
        range_buf rng_aux1(paux, paux + rng_data1.size());
        range_buf rng_aux2(paux, paux + rng_data2.size());

        // The right part is sorted in place first, using the buffer as scratch; then the left part
        // is sorted into the buffer, which frees its own space. merge_half fills the whole range
        // from the front, so it never overwrites right-part items it has not yet read.
        Line(4);
        range_sort_data(rng_data2, rng_aux2, cmp);
        Line(5);
        range_sort_buffer(rng_data1, rng_aux1, cmp);
        Line(6);
        merge_half(rng_data, rng_aux1, rng_data2, cmp);
    }

    bool IsSortedForward(it_index itx_first, it_index itx_last)
    {
        size_t nblock = size_t(itx_last - itx_first);
        range_it rng = get_group_range(*itx_first, nblock);
        size_t nelem = rng.size();
        // The ordered head must span at least one block or an eighth of the group, whichever is
        // larger: for 16 blocks, 16384 items, that is 2048.
        size_t min_process = (std::max)(BLOCK_SIZE, (nelem >> 3));

        size_t nsorted1 = boost::sort::common::number_stable_sorted_forward(rng.first, rng.last, min_process, cmp);
        if (nsorted1 == nelem) return true;
        if (nsorted1 == 0) return false;

        size_t nsorted2 = nelem - nsorted1;
        Iter itaux = rng.first + nsorted1;
        // An unsorted tail of two blocks or fewer is sorted by the library and inserted into the
        // head. A longer tail is sorted from the last block boundary inside the head, so both
        // groups are whole blocks and can be merged by index.
        if (nsorted2 <= (BLOCK_SIZE << 1)) {
            library_t(itaux, rng.last, cmp, ptr_circ);
            boost::sort::common::util::insert_sorted(rng.first, itaux, rng.last, cmp, ptr_circ->get_buffer());
        }
        else {
            // Worked number: with 1024-item blocks, a head of 3000 is masked down to 2048, or 2
            // blocks, and the sort restarts at item 2048, covering 952 already-ordered items
            // again.
            size_t mask = ~(BLOCK_SIZE - 1);
            size_t nsorted1_adjust = nsorted1 & mask;
            library_t(rng.first + nsorted1_adjust, rng.last, cmp, ptr_circ);
            size_t nblock1 = nsorted1_adjust >> FLAT_POWER2;
            merge_range_pos(itx_first, itx_first + nblock1, itx_last);
        }
        return true;
    }

    bool IsSortedBackward(it_index itx_first, it_index itx_last)
    {
        size_t nblock = size_t(itx_last - itx_first);
        range_it rng = get_group_range(*itx_first, nblock);

        size_t nelem = rng.size();
        size_t min_process = (std::max)(BLOCK_SIZE, (nelem >> 3));

        size_t nsorted2 = boost::sort::common::number_stable_sorted_backward(rng.first, rng.last, min_process, cmp);
        if (nsorted2 == nelem) return true;
        if (nsorted2 == 0) return false;
        Iter itaux = rng.last - nsorted2;
        size_t nsorted1 = nelem - nsorted2;

        if (nsorted1 <= (BLOCK_SIZE << 1)) {
            library_t(rng.first, itaux, cmp, ptr_circ);
            boost::sort::common::util::insert_sorted_backward(rng.first, itaux, rng.last, cmp,
                                                              ptr_circ->get_buffer());
        }
        else {
            // Worked number: an unsorted head of 3000 items is rounded up to 3 blocks, 3072 items,
            // so the sort of the head ends on a block boundary and the merge works on whole
            // blocks.
            size_t nblock1 = (nsorted1 + BLOCK_SIZE - 1) >> FLAT_POWER2;
            size_t nsorted1_adjust = (nblock1 << FLAT_POWER2);
            library_t(rng.first, rng.first + nsorted1_adjust, cmp, ptr_circ);
            merge_range_pos(itx_first, itx_first + nblock1, itx_last);
        }
        return true;
    }
};

} // namespace

// boost::sort::flat_stable_sort, with the circular buffer that it would make
// itself given (see above).
void BoostFlatStableSort(SortArray& A)
{
    A.line(17);
    // The buffer holds 2^(FLAT_POWER2 + 1) items, two blocks; being a local, it is released when a
    // stop unwinds the stack.
    boost::sort::common::util::circular_buffer<SortItem, FLAT_POWER2 + 1> buffer;
    buffer.initialize(*SortArrayBegin(A)); // as the library's own buffer is
    A.line(18);
    // A temporary whose constructor does the whole sort; it is destroyed at the end of the
    // statement.
    FlatStableSort(SortArrayBegin(A), SortArrayEnd(A), Less(), &buffer);
}

// boost::sort::pdqsort_branchless(first, last, std::less).
void BoostPdqSortBranchless(SortArray& A)
{
    const Iter first = SortArrayBegin(A), last = SortArrayEnd(A);
    A.line(20);
    if (first == last) return;
    A.line(21);
    PdqLoop<true>(first, last, Less(), boost::sort::pdqsort_detail::log2(last - first));
}

static const char BOOST_SPREAD_SORT_CODE[] =
    "procedure SpreadSortRec(first, last):\n"                                                    //  1
    "    if is_sorted_or_find_extremes(A, first, last), the library's, finds it sorted: return\n" // 2
    "    logDivisor = get_log_divisor(last - first, bits of key(A[max]) - key(A[min]))\n"         //  3
    "    divMin = key(A[min]) >> logDivisor; divMax = key(A[max]) >> logDivisor\n"               //  4
    "    bins = size_bins(divMax - divMin + 1), the library's: all empty\n"                       //  5
    "    for i from first to last - 1: count A[i] in bin (key(A[i]) >> logDivisor) - divMin\n"   //  6
    "    each bin starts where the one before it ends, the first at first\n"                      //  7
    "    for each bin but the last: swap_loop(bin), the library's: its items swapped in\n"        //  8
    "    if logDivisor == 0: return\n"                                                            //  9
    "    maxCount = get_min_count(logDivisor), the library's\n"                                   // 10
    "    for each bin of 2 items or more:\n"                                                      // 11
    "        if fewer than maxCount: pdqsort(the bin), the library's\n"                           // 12
    "        else: SpreadSortRec(the bin)\n"                                                      // 13
    "procedure BoostSpreadSort(A):\n"                                                             // 14
    "    if n < 1000: pdqsort(A, 0, n), the library's; return\n"                                  // 15
    "    SpreadSortRec(0, n), the key's type taken from A[0]\n";                                  // 16

// boost::sort::spreadsort::detail::spreadsort_rec, for 32-bit keys with a
// shift and a comparison.
static void SpreadSortRec(Iter first, Iter last, std::vector<Iter>& bin_cache, unsigned cache_offset,
                          size_t* bin_sizes, KeyShift rshift, Less comp)
{
    namespace sd = boost::sort::spreadsort::detail;
    // Div_type matches KeyShift's return type; Size_type is what the span between the extreme keys
    // is cast to before rough_log_2_size.
    typedef int32_t Div_type;
    typedef size_t Size_type;

    Line(first, 2);
    Iter max, min;
    // One pass either finds the range already sorted, ending the call, or leaves max and min at
    // the items with the extreme keys, which bound the bins.
    if (sd::is_sorted_or_find_extremes(first, last, max, min, comp)) return;
    Line(first, 3);
    // The shift comes from the item count and the bit length of the key span, so a wide span over
    // few items is divided coarsely and the bin count stays bounded.
    unsigned log_divisor = sd::get_log_divisor<sd::int_log_mean_bin_size>(
        last - first, sd::rough_log_2_size(Size_type(rshift(*max, 0) - rshift(*min, 0))));
    Line(first, 4);
    Div_type div_min = rshift(*min, log_divisor);
    Div_type div_max = rshift(*max, log_divisor);
    // Worked number: keys from 1000 to 9000 with a log_divisor of 10 give a div_min of 0 and a
    // div_max of 8, so 9 bins.
    unsigned bin_count = unsigned(div_max - div_min) + 1;
    unsigned cache_end;
    Line(first, 5);
    // bins points into bin_cache at cache_offset, and cache_end is set past this level's entries,
    // so recursive calls, which start at cache_end, leave this level's bin ends untouched.
    Iter* bins = sd::size_bins(bin_sizes, bin_cache, cache_offset, cache_end, bin_count);

    Line(first, 6);
    for (Iter current = first; current != last;) bin_sizes[unsigned(rshift(*(current++), log_divisor) - div_min)]++;
    Line(first, 7);
    bins[0] = first;
    // Prefix sums of the counts give each bin's start: counts 3, 0 and 5 put the bins at first,
    // first + 3 and first + 3.
    for (unsigned u = 0; u < bin_count - 1; u++) bins[u + 1] = bins[u] + bin_sizes[u];

    Line(first, 8);
    Iter next_bin_start = first;
    // swap_loop moves items until each bin holds only its own; the last bin needs no pass, because
    // what is left over belongs to it.
    for (unsigned u = 0; u < bin_count - 1; ++u)
        sd::swap_loop<Iter, Div_type, KeyShift>(bins, next_bin_start, u, rshift, bin_sizes, log_divisor, div_min);
    bins[bin_count - 1] = last;

    Line(first, 9);
    // With a shift of 0, each bin holds a single key value, so the bins are already in order.
    if (!log_divisor) return;

    Line(first, 10);
    size_t max_count =
        sd::get_min_count<sd::int_log_mean_bin_size, sd::int_log_min_split_count, sd::int_log_finishing_count>(
            log_divisor);
    Iter lastPos = first;
    Line(first, 11);
    // After the swaps, bin_cache[u] is bin u's end and lastPos trails at the previous end, so
    // count is the bin's size.
    for (unsigned u = cache_offset; u < cache_end; lastPos = bin_cache[u], ++u) {
        size_t count = bin_cache[u] - lastPos;
        if (count < 2) continue;
        // Bins below max_count go to the library's pdqsort; larger ones are split again over their
        // own narrower key span.
        if (count < max_count) {
            Line(first, 12);
            boost::sort::pdqsort(lastPos, bin_cache[u], comp);
        }
        else {
            Line(first, 13);
            SpreadSortRec(lastPos, bin_cache[u], bin_cache, cache_end, bin_sizes, rshift, comp);
        }
        Line(first, 11);
    }
}

// boost::sort::spreadsort::integer_sort(first, last, shift, comp), and the
// detail::integer_sort it calls for 32-bit keys.
void BoostSpreadSort(SortArray& A)
{
    namespace sd = boost::sort::spreadsort::detail;
    const Iter first = SortArrayBegin(A), last = SortArrayEnd(A);
    KeyShift shift;
    const Less comp = Less();
    A.line(15);
    // Below min_sort_size, 1000 by the listing, the whole array is pdqsorted and no bins are made.
    if (last - first < sd::min_sort_size) {
        boost::sort::pdqsort(first, last, comp);
        return;
    }
    A.line(16);
    (void)shift(*first, 0); // the key's type, from a key
    // One counter array on the stack, shared by every recursion level, since each level is done
    // with it before it recurses.
    size_t bin_sizes[1 << sd::max_finishing_splits];
    std::vector<Iter> bin_cache;
    SpreadSortRec(first, last, bin_cache, 0, bin_sizes, shift, comp);
}

static const char BOOST_HEAP_SORT_CODE[] =
    "procedure BoostHeapSort(A):\n"                                                  //  1
    "    if n < 2: return\n"                                                         //  2
    "    make_heap(A, n), the library's: A[1] to A[n - 1] in turn sifted up\n"       //  3
    "    for i from 1 to n - 1:\n"                                                   //  4
    "        swap A[0], A[n - i]\n"                                                  //  5
    "        father = 0; son = 1; moved = true\n"                                    //  6
    "        while moved and son < n - i:\n"                                         //  7
    "            if son + 1 < n - i and A[son] < A[son + 1]: son = son + 1\n"        //  8
    "            moved = A[father] < A[son]\n"                                       //  9
    "            if moved: swap A[father], A[son]\n"                                 // 10
    "            father = son; son = 2 * father + 1\n";                              // 11

// boost::sort::heap_sort: the constructor of heap_detail::heap_sort, which
// sorts; the heap is built by the library's own make_heap.
void BoostHeapSort(SortArray& A)
{
    typedef boost::sort::heap_detail::heap_sort<Iter, Less> LibraryHeapSort;
    const Iter first = SortArrayBegin(A), last = SortArrayEnd(A);
    Less comp = Less();

    A.line(2);
    const size_t nelem = last - first;
    if (nelem < 2) return;

    A.line(3);
    LibraryHeapSort library(first, first, comp); // made on no items, it sorts none
    // Builds a max-heap over all nelem items, with the largest at first.
    library.make_heap(first, nelem, comp);

    size_t pos_father, pos_son;
    Iter iter_father = first, iter_son = first;
    bool sw = false;
    A.line(4);
    for (size_t i = 1; i < nelem; ++i) {
        A.line(5);
        // Worked number: with 5 items, i = 1 swaps the root with position 4 and the heap shrinks
        // to positions 0 to 3.
        std::swap(*first, *(first + (nelem - i)));
        A.line(6);
        pos_father = 0;
        pos_son = 1;
        iter_father = first;
        sw = true;
        A.line(7);
        // The sift stops once the father is not less than its larger son, or once the son falls
        // outside the shrunk heap of nelem - i items.
        while (sw && pos_son < (nelem - i)) {
            A.line(8);
            iter_son = first + pos_son;
            // The right son is taken only if strictly greater, so between equal sons the left one
            // moves up.
            if ((pos_son + 1) < (nelem - i) && comp(*iter_son, *(iter_son + 1))) {
                ++pos_son;
                ++iter_son;
            }
            A.line(9);
            // A false sw ends the loop after the advance below, whose new positions then go
            // unused.
            sw = comp(*iter_father, *iter_son);
            A.line(10);
            if (sw) std::swap(*iter_father, *iter_son);
            A.line(11);
            pos_father = pos_son;
            iter_father = iter_son;
            pos_son = (pos_father << 1) + 1;
            A.line(7);
        }
        A.line(4);
    }
}

static const char BOOST_INSERT_SORT_CODE[] =
    "procedure BoostInsertSort(A):\n"                 // 1
    "    if n < 2: return\n"                          // 2
    "    for i from 1 to n - 1:\n"                    // 3
    "        aux = A[i]\n"                            // 4
    "        j = i\n"                                 // 5
    "        while j != 0 and aux < A[j - 1]:\n"      // 6
    "            A[j] = A[j - 1]\n"                   // 7
    "            j = j - 1\n"                         // 8
    "        A[j] = aux\n";                           // 9

// boost::sort::insert_sort.
void BoostInsertSort(SortArray& A)
{
    const Iter first = SortArrayBegin(A), last = SortArrayEnd(A);
    const Less comp = Less();
    A.line(2);
    if ((last - first) < 2) return;

    A.line(3);
    for (Iter it_examine = first + 1; it_examine != last; ++it_examine) {
        A.line(4);
        // aux holds the item being inserted while larger items shift right into the gap. The
        // strict aux < A[j - 1] test stops at equal items, so they stay in front and the sort is
        // stable.
        SortItem aux = std::move(*it_examine);
        A.line(5);
        Iter it_insertion = it_examine;
        A.line(6);
        while (it_insertion != first && comp(aux, *(it_insertion - 1))) {
            A.line(7);
            *it_insertion = std::move(*(it_insertion - 1));
            A.line(8);
            --it_insertion;
            A.line(6);
        }
        A.line(9);
        *it_insertion = std::move(aux);
        A.line(3);
    }
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_boostsort_listings[] = {
    {&BoostPdqSort, BOOST_PDQ_SORT_CODE, ""},
    {&BoostSpinSort, BOOST_SPIN_SORT_CODE, ""},
    {&BoostFlatStableSort, BOOST_FLAT_STABLE_SORT_CODE, ""},
    {&BoostSpreadSort, BOOST_SPREAD_SORT_CODE, ""},
    {&BoostPdqSortBranchless, BOOST_PDQ_SORT_BRANCHLESS_CODE, ""},
    {&BoostHeapSort, BOOST_HEAP_SORT_CODE, ""},
    {&BoostInsertSort, BOOST_INSERT_SORT_CODE, ""},
};
// The entry count follows the array's length, so adding an entry above needs no other change.
const size_t g_boostsort_listings_size = sizeof g_boostsort_listings / sizeof g_boostsort_listings[0];
