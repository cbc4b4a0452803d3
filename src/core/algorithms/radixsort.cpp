#include "algorithms/radixsort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Both radix sorts take base-4 digits of the keys, read with read(): sounded,
// never counted, and never compared.

static const unsigned RADIX = 4;

// log4(max + 1) in double precision, max being the largest value of the fill:
// exact for powers of 4, so the digit counts below are exact too. max + 1 is
// formed in 64 bits: the largest value, 2^31 - 1, has 16 digits, not none. A
// fill never holds a negative maximum, and one would give no digit at all.
static double Log4OfMaxPlusOne(const SortArray& A)
{
    const int64_t max1 = static_cast<int64_t>(A.m_max_value.load()) + 1;
    if (max1 < 1) return 0.0;
    return std::log(static_cast<double>(max1)) / std::log(static_cast<double>(RADIX));
}

// 4^p, formed as 2^(2p) in double precision: exact while 2p < 64, so the same
// as 1 << 2p for every digit position of a 32-bit key.
static uint64_t RadixBase(uint64_t p)
{
    return static_cast<uint64_t>(std::exp2(2.0 * static_cast<double>(p)));
}

static unsigned RadixDigit(const SortItem& item, uint64_t base)
{
    const uint64_t key = static_cast<uint64_t>(static_cast<int64_t>(item.read()));
    return static_cast<unsigned>(key / base % RADIX);
}

static const char RADIX_SORT_LSD_CODE[] =
    "passes = ceil(log4(largest key + 1))\n"                           // 1
    "for p from 0 to passes - 1:\n"                                    // 2
    "    base = 4^p\n"                                                 // 3
    "    for i from 0 to n - 1:\n"                                     // 4
    "        copy[i] = A[i]; r = key of copy[i] / base mod 4; count[r] = count[r] + 1\n" // 5
    "    bkt[0] = 0; for r from 0 to 3: bkt[r + 1] = bkt[r] + count[r]\n" // 6
    "    for i from 0 to n - 1:\n"                                     // 7
    "        r = key of copy[i] / base mod 4\n"                        // 8
    "        A[bkt[r]] = copy[i]; bkt[r] = bkt[r] + 1\n";              // 9

void RadixSortLSD(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    const unsigned passes = static_cast<unsigned>(std::ceil(Log4OfMaxPlusOne(A)));

    A.line(2);
    for (unsigned p = 0; p < passes; ++p) {
        A.line(3);
        const uint64_t base = RadixBase(p);

        uint64_t count[RADIX] = {0, 0, 0, 0};
        std::vector<SortItem> copy(n);
        A.line(4);
        for (size_t i = 0; i < n; ++i) {
            A.line(5);
            copy[i] = A[i];
            ++count[RadixDigit(copy[i], base)];
            A.line(4);
        }

        // bkt[r]: the next free position of bucket r
        A.line(6);
        uint64_t bkt[RADIX + 1] = {0, 0, 0, 0, 0};
        for (unsigned r = 0; r < RADIX; ++r) bkt[r + 1] = bkt[r] + count[r];
        for (unsigned r = 0; r < RADIX; ++r)
            if (bkt[r] < n) A.mark(bkt[r], COLOUR_BOUNDARY);

        A.line(7);
        for (size_t i = 0; i < n; ++i) {
            A.line(8);
            const unsigned r = RadixDigit(copy[i], base);
            A.line(9);
            A.set(bkt[r], copy[i]);
            ++bkt[r];
            A.line(7);
        }

        A.unmark_all();
        A.line(2);
    }
}

static const char RADIX_SORT_MSD_CODE[] =
    "procedure RadixSortMSD(A, lo, hi, depth):\n"                                  // 1
    "    pmax = floor(log4(largest key + 1))\n"                                    // 2
    "    base = 4^(pmax - depth)\n"                                                // 3
    "    for i from lo to hi - 1: r = key of A[i] / base mod 4; count[r] = count[r] + 1\n"          // 4
    "    bkt[0] = count[0]; for r from 1 to 3: bkt[r] = bkt[r - 1] + count[r]\n"   // 5
    "    i = 0\n"                                                                  // 6
    "    while i < hi - lo:\n"                                                     // 7
    "        loop:\n"                                                              // 8
    "            r = key of A[lo + i] / base mod 4\n"                              // 9
    "            bkt[r] = bkt[r] - 1\n"                                            // 10
    "            if bkt[r] <= i: break\n"                                          // 11
    "            swap A[lo + i], A[lo + bkt[r]]\n"                                 // 12
    "        i = i + count[key of A[lo + i] / base mod 4]\n"                       // 13
    "    if depth < pmax:\n"                                                       // 14
    "        s = lo\n"                                                             // 15
    "        for r from 0 to 3:\n"                                                 // 16
    "            if count[r] > 1: RadixSortMSD(A, s, s + count[r], depth + 1)\n"   // 17
    "            s = s + count[r]\n"                                               // 18
    "procedure RadixSortMSD(A):\n"                                                 // 19
    "    RadixSortMSD(A, 0, n, 0)\n";                                              // 20

void RadixSortMSD(SortArray& A)
{
    A.line(20);
    RadixSortMSD(A, 0, A.size(), 0);
}

void RadixSortMSD(SortArray& A, uint64_t lo, uint64_t hi, uint64_t depth)
{
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(hi - 1, COLOUR_RANGE_END);

    A.line(2);
    const uint64_t pmax = static_cast<uint64_t>(std::floor(Log4OfMaxPlusOne(A)));
    ASSERT(depth <= pmax);
    A.line(3);
    const uint64_t base = RadixBase(pmax - depth);

    A.line(4);
    uint64_t count[RADIX] = {0, 0, 0, 0};
    for (uint64_t i = lo; i < hi; ++i) ++count[RadixDigit(A[i], base)];

    // bkt[r]: one past the end of bucket r, relative to lo
    A.line(5);
    uint64_t bkt[RADIX];
    bkt[0] = count[0];
    for (unsigned r = 1; r < RADIX; ++r) bkt[r] = bkt[r - 1] + count[r];
    for (unsigned r = 0; r < RADIX; ++r)
        if (bkt[r] != 0) A.mark(lo + bkt[r] - 1, COLOUR_BOUNDARY);

    // Every bucket fills from its end. Position i is always the start of the
    // first bucket not yet complete; its item goes to the end of the free part
    // of its own bucket, until the item that belongs at i comes to it.
    A.line(6);
    A.line(7);
    for (uint64_t i = 0; i < hi - lo;) {
        A.line(8);
        for (;;) {
            A.line(9);
            const unsigned r = RadixDigit(A[lo + i], base);
            A.line(10);
            --bkt[r];
            A.line(11);
            if (bkt[r] <= i) break;
            A.line(12);
            A.swap(lo + i, lo + bkt[r]);
            A.line(8);
        }
        A.line(13);
        i += count[RadixDigit(A[lo + i], base)];
        A.line(7);
    }

    A.unmark_all();

    A.line(14);
    if (depth < pmax) {
        A.line(15);
        uint64_t s = lo;
        A.line(16);
        for (unsigned r = 0; r < RADIX; ++r) {
            A.line(17);
            if (count[r] > 1) RadixSortMSD(A, s, s + count[r], depth + 1);
            A.line(18);
            s += count[r];
            A.line(16);
        }
    }
}

static const char CYCLE_SORT_CODE[] =
    "for cycleStart from 0 to n - 2:\n"                                        // 1
    "    item = A[cycleStart], in hand, kept at cycleStart\n"                  // 2
    "    loop:\n"                                                              // 3
    "        pos = cycleStart\n"                                               // 4
    "        for i from cycleStart + 1 to n - 1: if A[i] < item: pos = pos + 1\n" // 5
    "        if pos == cycleStart: break\n"                                    // 6
    "        while item == A[pos]: pos = pos + 1\n"                            // 7
    "        displaced = A[pos]; A[pos] = item; item = displaced\n";           // 8

void CycleSort(SortArray& A)
{
    const int64_t n = static_cast<int64_t>(A.size());

    Watched<int64_t> cycleStart = 0;
    A.watch(&cycleStart, COLOUR_CYCLE_START);
    Watched<int64_t> pos = 0;
    A.watch(&pos, COLOUR_POINTER);

    A.line(1);
    for (cycleStart = 0; cycleStart < n - 1; ++cycleStart) {
        // the item in hand: it always lives at position cycleStart
        A.line(2);
        SortItem& item = A.get_mutable(cycleStart);
        for (;;) {
            A.line(3);
            A.line(4);
            pos = cycleStart;
            A.line(5);
            for (int64_t i = cycleStart + 1; i < n; ++i) {
                const SortItem& a = A[i];
                if (a < item) ++pos;
            }
            A.line(6);
            if (pos == cycleStart) {
                A.mark(pos, COLOUR_SORTED);
                break;
            }
            A.line(7);
            for (;;) { // behind the equal items already in place
                const SortItem& b = A[pos];
                if (!(item == b)) break;
                ++pos;
            }
            // exchanged through the references, not by swap: the item in hand
            // reaches its final position, the displaced one comes into its place
            A.line(8);
            SortItem& target = A.get_mutable(pos);
            const SortItem displaced = target;
            target = item;
            item = displaced;
            A.mark(pos, COLOUR_SORTED);
        }
        A.line(1);
    }

    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// Radix sorts on base-16 digits (four bits of the key at a time), both stable
// and both through a shadow copy: each distribution reads the items of a
// range into the copy, counts their digits and writes every item straight to
// the next free place of its digit's bucket. The bucket starts are marked
// while a range is written. Keys are taken with read(): no comparisons.

static const unsigned HEX_BITS = 4;
static const unsigned HEX_RADIX = 1u << HEX_BITS;

static unsigned HexDigit(uint32_t key, unsigned digit)
{
    return (key >> (HEX_BITS * digit)) & (HEX_RADIX - 1);
}

// The number of base-16 digits of key, at least 1.
static unsigned HexDigits(uint32_t key)
{
    unsigned d = 1;
    while (d < 32 / HEX_BITS && (key >> (HEX_BITS * d)) != 0) ++d;
    return d;
}

// Reads A[lo, hi) into copy and keys, in order.
static void ReadRange(SortArray& A, size_t lo, size_t hi, std::vector<SortItem>& copy,
                      std::vector<uint32_t>& keys)
{
    copy.resize(hi - lo);
    keys.resize(hi - lo);
    for (size_t i = lo; i < hi; ++i) {
        copy[i - lo] = A[i];
        keys[i - lo] = static_cast<uint32_t>(copy[i - lo].read());
    }
}

// Writes the copy of A[lo, hi) back into it ordered stably by the digit;
// gives each digit's item count.
// Both listings below start with it, at the same lines.
#define DISTRIBUTE_BY_HEX_DIGIT_CODE                                                  \
    "procedure DistributeByHexDigit(A, lo, copy, keys, digit):\n"                     \
    "    for each key in keys: r = HexDigit(key, digit); count[r] = count[r] + 1\n"                   \
    "    next[0] = lo; for r from 1 to 15: next[r] = next[r - 1] + count[r - 1]\n"    \
    "    for k from 0 to size of copy - 1:\n"                                         \
    "        r = HexDigit(keys[k], digit); A[next[r]] = copy[k]; next[r] = next[r] + 1\n" \
    "    return count\n"

static std::vector<size_t> DistributeByHexDigit(SortArray& A, size_t lo, const std::vector<SortItem>& copy,
                                                const std::vector<uint32_t>& keys, unsigned digit)
{
    A.line(2);
    std::vector<size_t> count(HEX_RADIX, 0);
    for (uint32_t key : keys) ++count[HexDigit(key, digit)];
    A.line(3);
    std::vector<size_t> next(HEX_RADIX, lo);
    for (unsigned r = 1; r < HEX_RADIX; ++r) next[r] = next[r - 1] + count[r - 1];
    for (unsigned r = 0; r < HEX_RADIX; ++r)
        if (count[r] != 0) A.mark(next[r], COLOUR_BOUNDARY);
    A.line(4);
    for (size_t k = 0; k < copy.size(); ++k) {
        A.line(5);
        A.set(next[HexDigit(keys[k], digit)]++, copy[k]);
        A.line(4);
    }
    A.unmark_all();
    A.line(6);
    return count;
}

static const char RADIX_SORT_LSD16_CODE[] = DISTRIBUTE_BY_HEX_DIGIT_CODE            // 1-6
    "procedure RadixSortLSD16(A):\n"                                          // 7
    "    if n < 2: return\n"                                                  // 8
    "    copy, keys = A[0..n - 1] and their keys, read in order\n"            // 9
    "    digits = the number of base-16 digits of the largest key\n"          // 10
    "    for d from 0 to digits - 1:\n"                                       // 11
    "        if d > 0: copy, keys = A[0..n - 1] and their keys again\n"       // 12
    "        DistributeByHexDigit(A, 0, copy, keys, d)\n";                    // 13

void RadixSortLSD16(SortArray& A)
{
    const size_t n = A.size();
    A.line(8);
    if (n < 2) return;
    std::vector<SortItem> copy;
    std::vector<uint32_t> keys;
    A.line(9);
    ReadRange(A, 0, n, copy, keys);
    A.line(10);
    const unsigned digits = HexDigits(*std::max_element(keys.begin(), keys.end()));
    A.line(11);
    for (unsigned d = 0; d < digits; ++d) {
        A.line(12);
        if (d > 0) ReadRange(A, 0, n, copy, keys);
        A.line(13);
        DistributeByHexDigit(A, 0, copy, keys, d);
        A.line(11);
    }
}

static const char RADIX_SORT_MSD16_CODE[] = DISTRIBUTE_BY_HEX_DIGIT_CODE            // 1-6
    "procedure RadixSortMSD16(A, lo, hi, digit):\n"                                       // 7
    "    copy, keys = A[lo..hi - 1] and their keys, read in order\n"                      // 8
    "    count = DistributeByHexDigit(A, lo, copy, keys, digit)\n"                        // 9
    "    if digit == 0: return\n"                                                         // 10
    "    start = lo\n"                                                                    // 11
    "    for r from 0 to 15:\n"                                                           // 12
    "        if count[r] > 1: RadixSortMSD16(A, start, start + count[r], digit - 1)\n"    // 13
    "        start = start + count[r]\n"                                                  // 14
    "procedure RadixSortMSD16(A):\n"                                                      // 15
    "    if n < 2: return\n"                                                              // 16
    "    max_key = the largest key of A[0..n - 1], read in order\n"                       // 17
    "    RadixSortMSD16(A, 0, n, HexDigits(max_key) - 1)\n";                              // 18

// Sorts A[lo, hi), whose keys agree above `digit`, from that digit down.
static void RadixSortMSD16(SortArray& A, size_t lo, size_t hi, unsigned digit)
{
    std::vector<SortItem> copy;
    std::vector<uint32_t> keys;
    A.line(8);
    ReadRange(A, lo, hi, copy, keys);
    A.line(9);
    const std::vector<size_t> count = DistributeByHexDigit(A, lo, copy, keys, digit);
    A.line(10);
    if (digit == 0) return;
    A.line(11);
    size_t start = lo;
    A.line(12);
    for (unsigned r = 0; r < HEX_RADIX; ++r) {
        A.line(13);
        if (count[r] > 1) RadixSortMSD16(A, start, start + count[r], digit - 1);
        A.line(14);
        start += count[r];
        A.line(12);
    }
}

void RadixSortMSD16(SortArray& A)
{
    const size_t n = A.size();
    A.line(16);
    if (n < 2) return;
    // the largest key decides the first digit: one scan, read as the first
    // distribution will read again
    A.line(17);
    uint32_t max_key = 0;
    for (size_t i = 0; i < n; ++i) max_key = std::max(max_key, static_cast<uint32_t>(A[i].read()));
    A.line(18);
    RadixSortMSD16(A, 0, n, HexDigits(max_key) - 1);
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_radixsort_listings[] = {
    {&RadixSortLSD, RADIX_SORT_LSD_CODE, ""},
    {&RadixSortMSD, RADIX_SORT_MSD_CODE, ""},
    {&CycleSort, CYCLE_SORT_CODE, "cycleStart, pos"},
    {&RadixSortLSD16, RADIX_SORT_LSD16_CODE, ""},
    {&RadixSortMSD16, RADIX_SORT_MSD16_CODE, ""},
};
const size_t g_radixsort_listings_size = sizeof g_radixsort_listings / sizeof g_radixsort_listings[0];
