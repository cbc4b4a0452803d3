#include "algorithms/distribution.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "algorithms/elementary.h"

// These sorts place items by their keys, which they take with read():
// sounded, never counted, never compared. Only bucket and flash sort compare,
// in their insertion-sort phase.
//
// Keys are any values from 0 to 2^31 - 1, not only 1 to n, so no table is
// sized by the largest key. A table indexed by key spans the keys from the
// smallest to the largest only while that span is narrow (MAX_TABLE keys at
// most); a wider span is taken in two stable passes over the 16-bit halves of
// the key's offset from the smallest key, low half first. Bucket and flash
// sort scale keys to a number of buckets or classes that follows n instead.

// The widest table: 2^16 entries, small enough to allocate per pass and wide
// enough for every standard input (keys 1 to 2048) in one pass.
static const uint64_t MAX_TABLE = uint64_t(1) << 16;
static const unsigned HALF_BITS = 16;

struct KeySpan
{
    int64_t min = std::numeric_limits<int64_t>::max();
    int64_t max = std::numeric_limits<int64_t>::min();

    void Add(int64_t key)
    {
        min = std::min(min, key);
        max = std::max(max, key);
    }
    uint64_t Width() const { return static_cast<uint64_t>(max - min) + 1; }
};

// The stable passes of a key-indexed sort: one over the whole span when it is
// narrow, otherwise one per 16-bit half of the key's offset (32 bits at most).
struct DigitPlan
{
    explicit DigitPlan(const KeySpan& span)
        : min(span.min), narrow(span.Width() <= MAX_TABLE), passes(narrow ? 1 : 2),
          table(static_cast<size_t>(narrow ? span.Width() : MAX_TABLE))
    {
    }
    size_t Digit(int64_t key, unsigned pass) const
    {
        const uint64_t offset = static_cast<uint64_t>(key - min);
        return static_cast<size_t>(narrow ? offset : (offset >> (HALF_BITS * pass)) & (MAX_TABLE - 1));
    }
    // The pass that leaves every item at its final position.
    bool Final(unsigned pass) const { return pass + 1 == passes; }

    int64_t min;
    bool narrow;
    unsigned passes;
    size_t table;
};

// Reads every item once, in order, into copy, with its key; returns their span.
static KeySpan ReadItems(SortArray& A, std::vector<SortItem>& copy, std::vector<int64_t>& keys)
{
    const size_t n = A.size();
    copy.resize(n);
    keys.resize(n);
    KeySpan span;
    for (size_t i = 0; i < n; ++i) {
        copy[i] = A[i];
        keys[i] = copy[i].read();
        span.Add(keys[i]);
    }
    return span;
}

// For one pass: the first position of each digit's items in the stable order.
static std::vector<size_t> DigitStarts(const std::vector<int64_t>& keys, const DigitPlan& plan, unsigned pass)
{
    std::vector<size_t> start(plan.table + 1, 0);
    for (int64_t key : keys) ++start[plan.Digit(key, pass) + 1];
    for (size_t d = 0; d < plan.table; ++d) start[d + 1] += start[d];
    return start;
}

// Counting sort as Cormen et al. give it, but placing forward from the first
// position of each key, which keeps it stable as well: count every key, sum
// the counts up to first positions, then write each item of a shadow copy to
// the next position of its key. Every write is final (in the last pass) and
// marked as sorted.
static const char COUNTING_SORT_CODE[] =
    "if n < 2: return\n"                                                   // 1
    "copy, keys = A[0..n - 1] and their keys, read in order\n"             // 2
    "plan = one pass if the keys span 2^16 at most, else two by halves\n"  // 3
    "for each pass of the plan:\n"                                         // 4
    "    if pass > 0: copy, keys = A[0..n - 1] and their keys again\n"     // 5
    "    next = the first position of each digit's items, from counts\n"   // 6
    "    for i from 0 to n - 1:\n"                                         // 7
    "        pos = next[digit of keys[i]]; next[digit of keys[i]] = pos + 1\n"  // 8
    "        A[pos] = copy[i]\n";                                          // 9

void CountingSort(SortArray& A)
{
    A.line(1);
    if (A.size() < 2) return;
    std::vector<SortItem> copy;
    std::vector<int64_t> keys;
    A.line(2);
    const KeySpan span = ReadItems(A, copy, keys);
    A.line(3);
    const DigitPlan plan(span);
    A.line(4);
    for (unsigned pass = 0; pass < plan.passes; ++pass) {
        A.line(5);
        if (pass > 0) ReadItems(A, copy, keys);
        A.line(6);
        std::vector<size_t> next = DigitStarts(keys, plan, pass);
        A.line(7);
        for (size_t i = 0; i < copy.size(); ++i) {
            A.line(8);
            const size_t pos = next[plan.Digit(keys[i], pass)]++;
            A.line(9);
            A.set(pos, copy[i]);
            if (plan.Final(pass)) A.mark(pos, COLOUR_SORTED);
            A.line(7);
        }
        A.line(4);
    }
}

// Pigeonhole sort: find the smallest and largest key, drop every item into the
// hole of its key (the holes keep the items themselves), then empty the holes
// in order back into the array, marking each position as sorted in the last
// pass. Stable.
static const char PIGEONHOLE_SORT_CODE[] =
    "if n < 2: return\n"                                                   // 1
    "for i from 0 to n - 1: x = A[i]; add x's key to span\n"               // 2
    "plan = one pass if the keys span 2^16 at most, else two by halves\n"  // 3
    "for each pass of the plan:\n"                                         // 4
    "    for i from 0 to n - 1:\n"                                         // 5
    "        x = A[i]; append x to holes[digit of x's key]\n"              // 6
    "    k = 0\n"                                                          // 7
    "    for each hole in order:\n"                                        // 8
    "        for each x in hole: A[k] = x; k = k + 1\n"                    // 9
    "        empty the hole\n";                                            // 10

void PigeonholeSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    KeySpan span;
    A.line(2);
    for (size_t i = 0; i < n; ++i) {
        const SortItem& x = A[i];
        span.Add(x.read());
    }
    A.line(3);
    const DigitPlan plan(span);
    std::vector<std::vector<SortItem>> holes(plan.table);
    A.line(4);
    for (unsigned pass = 0; pass < plan.passes; ++pass) {
        A.line(5);
        for (size_t i = 0; i < n; ++i) {
            A.line(6);
            const SortItem x = A[i];
            holes[plan.Digit(x.read(), pass)].push_back(x);
            A.line(5);
        }
        A.line(7);
        size_t k = 0;
        A.line(8);
        for (std::vector<SortItem>& hole : holes) {
            A.line(9);
            for (const SortItem& x : hole) {
                A.set(k, x);
                if (plan.Final(pass)) A.mark(k, COLOUR_SORTED);
                ++k;
            }
            A.line(10);
            hole.clear();
            A.line(8);
        }
        A.line(4);
    }
}

// Bucket sort as Cormen et al. give it: n buckets of equal width over the key
// span (so a key's bucket follows from its offset scaled to n, whatever the
// keys' size), filled from a shadow copy, written back in order, then each
// bucket of two items or more (its start marked) insertion-sorted in place.
// Stable.
static const char BUCKET_SORT_CODE[] = INSERTION_SORT_RANGE_CODE
    "procedure BucketSort(A):\n"                                                 //  8
    "    if n < 2: return\n"                                                     //  9
    "    copy = A[0, n), with their keys, from min to min + width - 1\n"         // 10
    "    buckets = n empty lists\n"                                              // 11
    "    for i from 0 to n - 1: append copy[i] to buckets[(keys[i] - min) n / width]\n" // 12
    "    k = 0\n"                                                                // 13
    "    for each bucket:\n"                                                     // 14
    "        if it holds two items or more: note [k, k + its size) as unsorted\n" // 15
    "        for each x in bucket: A[k] = x; k = k + 1\n"                        // 16
    "    for each unsorted [lo, hi): InsertionSort(A, lo, hi)\n";                // 17

void BucketSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(9);
    if (n < 2) return;
    std::vector<SortItem> copy;
    std::vector<int64_t> keys;
    A.line(10);
    const KeySpan span = ReadItems(A, copy, keys);

    A.line(11);
    std::vector<std::vector<SortItem>> buckets(n);
    A.line(12);
    for (size_t i = 0; i < n; ++i) {
        // offset < width <= 2^32 and n < 2^32: the product fits in 64 bits
        const uint64_t offset = static_cast<uint64_t>(keys[i] - span.min);
        buckets[static_cast<size_t>(offset * n / span.Width())].push_back(copy[i]);
    }

    std::vector<std::pair<size_t, size_t>> unsorted; // the buckets of two items or more
    A.line(13);
    size_t k = 0;
    A.line(14);
    for (const std::vector<SortItem>& bucket : buckets) {
        A.line(15);
        if (bucket.size() > 1) {
            unsorted.emplace_back(k, k + bucket.size());
            if (k > 0) A.mark(k, COLOUR_BOUNDARY);
        }
        A.line(16);
        for (const SortItem& x : bucket) A.set(k++, x);
        A.line(14);
    }
    A.line(17);
    for (const auto& range : unsorted) {
        InsertionSort(A, range.first, range.second);
        A.line(17);
    }
    A.unmark_all();
}

// Orders items by key without a comparison, off the array: the stable passes
// of the plan, each a counting pass. For gravity sort's abacus.
static void OrderByKey(std::vector<SortItem>& items, std::vector<int64_t>& keys, const DigitPlan& plan)
{
    std::vector<SortItem> items2(items.size());
    std::vector<int64_t> keys2(keys.size());
    for (unsigned pass = 0; pass < plan.passes; ++pass) {
        std::vector<size_t> next = DigitStarts(keys, plan, pass);
        for (size_t i = 0; i < items.size(); ++i) {
            const size_t pos = next[plan.Digit(keys[i], pass)]++;
            items2[pos] = items[i];
            keys2[pos] = keys[i];
        }
        items.swap(items2);
        keys.swap(keys2);
    }
}

// Gravity sort (bead sort, Arulanandham, Calude and Dinneen): every item is a
// row of beads on an abacus of vertical poles, the rows are the array's
// positions with the bottom at the end, and the beads fall. The array shows
// the fall level by level, lowest first: the beads of a level come to rest in
// the bottom rows, as many rows as items reach that level, and each of those
// rows is rewritten at that level. Rows that reach no further are done and
// marked as sorted.
//
// Poles stand only at the distinct keys: between two of them every row holds
// the same beads, so their levels fall as one. The number of rows with a bead
// at each pole is counted off the items without comparisons (OrderByKey); a
// row is written once per pole it reaches, about n^2 / 2 writes for the keys
// 1 to n, at most n times the number of distinct keys for any.
static const char GRAVITY_SORT_CODE[] =
    "if n < 2: return\n"                                                          // 1
    "items, keys = A[0..n - 1] and their keys, read in order\n"                   // 2
    "plan = one pass if the keys span 2^16 at most, else two by halves\n"         // 3
    "order items and keys by key, off the array, by the plan's counting passes\n" // 4
    "level = 0\n"                                                                 // 5
    "while level < n:\n"                                                          // 6
    "    next = level + 1\n"                                                      // 7
    "    while next < n and keys[next] == keys[level]: next = next + 1\n"         // 8
    "    for row from n - 1 down to level: A[row] = items[min(row, next - 1)]\n"  // 9
    "    level = next\n";                                                         // 10

void GravitySort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    std::vector<SortItem> items;
    std::vector<int64_t> keys;
    A.line(2);
    const KeySpan span = ReadItems(A, items, keys);
    A.line(3);
    const DigitPlan plan(span);
    A.line(4);
    OrderByKey(items, keys, plan);

    // the rows [level, n) reach the pole of keys[level]; of them, the rows
    // up to the next pole end there and are written with their own item
    A.line(5);
    A.line(6);
    for (size_t level = 0; level < n;) {
        A.line(7);
        size_t next = level + 1;
        A.line(8);
        while (next < n && keys[next] == keys[level]) ++next;
        A.line(9);
        for (size_t row = n; row-- > level;) A.set(row, items[std::min(row, next - 1)]);
        for (size_t row = level; row < next; ++row) A.mark(row, COLOUR_SORTED);
        A.line(10);
        level = next;
        A.line(6);
    }
}

// Flash sort as Neubert published it: classify the items by key into m classes
// of equal key width, permute them in place into their classes by following
// cycles (one item in hand), then finish with straight insertion sort. The
// classes are computed in integers rather than floating point. Neubert's first
// step swaps the largest item to the front, where the first cycle starts; it
// is left out when the largest item is already there.

// m = 0.43 n classes, at least 2: about two items per class, so that the
// insertion pass has little left to do and the class table stays small.
static const size_t FLASH_CLASSES_PER_100_ITEMS = 43;

static const char FLASH_SORT_CODE[] = INSERTION_SORT_RANGE_CODE
    "procedure FlashSort(A):\n"                                                       //  8
    "    if n < 2: return\n"                                                          //  9
    "    read every A[i]: min, max and imax, the first of the largest\n"              // 10
    "    if min == max: return\n"                                                     // 11
    "    m = max(2, 0.43 n); class(x) = (m - 1)(x - min) / (max - min)\n"             // 12
    "    end[k] = the items of class k, for each A[i]; then each plus those before\n" // 13
    "    if imax != 0: swap A[imax], A[0]\n"                                          // 14
    "    j = 0; k = m - 1; moved = 0\n"                                               // 15
    "    while moved + 1 < n:\n"                                                      // 16
    "        while j >= end[k]: j = j + 1; k = class(A[j])\n"                         // 17
    "        flash = A[j]\n"                                                          // 18
    "        while j != end[k]:\n"                                                    // 19
    "            k = class(flash); end[k] = end[k] - 1; swap flash, A[end[k]]; moved = moved + 1\n" // 20
    "    InsertionSort(A, 0, n)\n";                                                   // 21

void FlashSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(9);
    if (n < 2) return;

    KeySpan span;
    size_t imax = 0; // the first of the largest items
    A.line(10);
    for (size_t i = 0; i < n; ++i) {
        const SortItem& x = A[i];
        const int64_t key = x.read();
        if (key > span.max) imax = i;
        span.Add(key);
    }
    A.line(11);
    if (span.min == span.max) return;

    A.line(12);
    const uint64_t m = std::max<uint64_t>(2, n * FLASH_CLASSES_PER_100_ITEMS / 100);
    const uint64_t width = static_cast<uint64_t>(span.max - span.min);
    auto classOf = [&](const SortItem& x) -> size_t {
        // (m - 1) * offset < n * 2^32: fits in 64 bits
        return static_cast<size_t>((m - 1) * static_cast<uint64_t>(x.read() - span.min) / width);
    };

    // end[k]: one past the last free position of class k
    A.line(13);
    std::vector<size_t> end(m, 0);
    for (size_t i = 0; i < n; ++i) ++end[classOf(A[i])];
    for (size_t k = 1; k < m; ++k) {
        // end[k] still counts class k; end[k - 1] is where class k starts
        if (end[k] > 0 && end[k - 1] > 0) A.mark(end[k - 1], COLOUR_BOUNDARY);
        end[k] += end[k - 1];
    }

    A.line(14);
    if (imax != 0) A.swap(imax, 0);

    // A class is full when its end meets the free position j; items before
    // j are all in their classes.
    A.line(15);
    Watched<size_t> j = 0;
    A.watch(&j, COLOUR_POINTER);
    size_t k = m - 1;
    A.line(16);
    for (size_t moved = 0; moved + 1 < n;) {
        A.line(17);
        while (j >= end[k]) {
            ++j;
            k = classOf(A[j]);
        }
        A.line(18);
        SortItem flash = A[j];
        A.line(19);
        A.line(20); // set once: the cycle's accesses all belong to line 20
        while (j != end[k]) {
            k = classOf(flash);
            const size_t t = --end[k];
            const SortItem hold = A[t];
            A.set(t, flash);
            flash = hold;
            ++moved;
        }
        A.line(16);
    }
    A.unwatch_all();
    A.unmark_all();

    A.line(21);
    InsertionSort(A, 0, n);
}

// American flag sort (McIlroy, Bostic and McIlroy, "Engineering radix sort"):
// an in-place most significant digit radix sort on bytes. Each range counts
// its items' digits, then permutes them into their piles with one item in
// hand: the item at the first free position goes to the end of the free part
// of its pile, and the item found there comes into hand, until the item that
// belongs at the free position comes back to it. Piles of two items or more
// are sorted on the next byte; their starts are marked. The paper hands small
// piles to insertion sort;
// this version does not, so it never compares.
static const unsigned FLAG_DIGIT_BITS = 8;
static const size_t FLAG_PILES = size_t(1) << FLAG_DIGIT_BITS;

static size_t ByteOf(const SortItem& x, unsigned shift)
{
    return (static_cast<uint32_t>(x.read()) >> shift) & (FLAG_PILES - 1);
}

static const char AMERICAN_FLAG_SORT_CODE[] =
    "procedure AmericanFlagSort(A, lo, hi, shift):\n"                              // 1
    "    if hi - lo < 2: return\n"                                                 // 2
    "    for i from lo to hi - 1: d = byte of A[i] at shift; count[d] = count[d] + 1\n"             // 3
    "    start[0] = lo\n"                                                          // 4
    "    for d from 0 to 255:\n"                                                   // 5
    "        start[d + 1] = start[d] + count[d]; pile[d] = start[d + 1]\n"         // 6
    "    ak = lo\n"                                                                // 7
    "    while ak < hi:\n"                                                         // 8
    "        r = A[ak]; d = byte of r at shift\n"                                  // 9
    "        while (pile[d] = pile[d] - 1) > ak:\n"                                // 10
    "            t = pile[d]; found = A[t]\n"                                      // 11
    "            A[t] = r; r = found; d = byte of r at shift\n"                    // 12
    "        A[ak] = r; ak = ak + count[d]\n"                                      // 13
    "    if shift > 0: for d with count[d] > 1: AmericanFlagSort(A, start[d], start[d + 1], shift - 8)\n" // 14
    "procedure AmericanFlagSort(A):\n"                                             // 15
    "    shift = 8 * (the number of bytes of the largest key - 1)\n"               // 16
    "    AmericanFlagSort(A, 0, n, shift)\n";                                      // 17

static void AmericanFlagSort(SortArray& A, size_t lo, size_t hi, unsigned shift)
{
    A.line(2);
    if (hi - lo < 2) return;
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(hi - 1, COLOUR_RANGE_END);

    A.line(3);
    std::vector<size_t> count(FLAG_PILES, 0);
    for (size_t i = lo; i < hi; ++i) ++count[ByteOf(A[i], shift)];

    // pile[d]: one past the free part of pile d, which fills from its end
    A.line(4);
    std::vector<size_t> start(FLAG_PILES + 1, lo);
    std::vector<int64_t> pile(FLAG_PILES);
    A.line(5);
    for (size_t d = 0; d < FLAG_PILES; ++d) {
        A.line(6);
        start[d + 1] = start[d] + count[d];
        pile[d] = static_cast<int64_t>(start[d + 1]);
        if (count[d] > 1 && start[d] > lo) A.mark(start[d], COLOUR_BOUNDARY);
        A.line(5);
    }

    // ak: the start of the first pile not yet complete
    A.line(7);
    A.line(8);
    for (size_t ak = lo; ak < hi;) {
        A.line(9);
        SortItem r = A[ak];
        size_t d = ByteOf(r, shift);
        A.line(10);
        while (--pile[d] > static_cast<int64_t>(ak)) {
            A.line(11);
            const size_t t = static_cast<size_t>(pile[d]);
            const SortItem found = A[t];
            A.line(12);
            A.set(t, r);
            r = found;
            d = ByteOf(r, shift);
            A.line(10);
        }
        A.line(13);
        A.set(ak, r);
        ak += count[d];
        A.line(8);
    }
    A.unmark_all();

    A.line(14);
    if (shift == 0) return;
    for (size_t d = 0; d < FLAG_PILES; ++d)
        if (count[d] > 1) {
            A.line(14);
            AmericanFlagSort(A, start[d], start[d + 1], shift - FLAG_DIGIT_BITS);
        }
}

void AmericanFlagSort(SortArray& A)
{
    // the top byte that the fill's largest key uses
    A.line(16);
    const uint32_t max = static_cast<uint32_t>(std::max<int32_t>(A.m_max_value.load(), 0));
    unsigned shift = 0;
    while (shift + FLAG_DIGIT_BITS < 32 && (max >> (shift + FLAG_DIGIT_BITS)) != 0) shift += FLAG_DIGIT_BITS;
    A.line(17);
    AmericanFlagSort(A, 0, A.size(), shift);
}

// Proxmap sort (Standish and Jacobson): every key maps to one of n
// subarrays by its offset scaled to n, as in bucket sort; the hit counts of
// the map keys give each subarray's start (the "proxmap"), and every item, in
// input order, is inserted at once into its subarray of the array, behind the
// items already there that are not greater. Subarray starts are marked.
// Stable; the items come from a shadow copy.
static const char PROXMAP_SORT_CODE[] =
    "if n < 2: return\n"                                                            // 1
    "copy, keys = A[0..n - 1] and their keys, read in order\n"                      // 2
    "for i from 0 to n - 1:\n"                                                      // 3
    "    map_key[i] = (keys[i] - smallest key) * n / key span\n"                    // 4
    "    hits[map_key[i]] = hits[map_key[i]] + 1\n"                                                   // 5
    "for m from 1 to n - 1: proxmap[m] = proxmap[m - 1] + hits[m - 1]\n"            // 6
    "for i from 0 to n - 1:\n"                                                      // 7
    "    start = proxmap[map_key[i]]\n"                                             // 8
    "    j = start + filled[map_key[i]]; filled[map_key[i]] = filled[map_key[i]] + 1\n"                 // 9
    "    while j > start:\n"                                                        // 10
    "        before = A[j - 1]\n"                                                   // 11
    "        if not (before > copy[i]): break\n"                                    // 12
    "        A[j] = before; j = j - 1\n"                                            // 13
    "    A[j] = copy[i]\n";                                                         // 14

void ProxmapSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    std::vector<SortItem> copy;
    std::vector<int64_t> keys;
    A.line(2);
    const KeySpan span = ReadItems(A, copy, keys);

    std::vector<size_t> map_key(n), hits(n, 0);
    A.line(3);
    for (size_t i = 0; i < n; ++i) {
        A.line(4);
        const uint64_t offset = static_cast<uint64_t>(keys[i] - span.min);
        map_key[i] = static_cast<size_t>(offset * n / span.Width());
        A.line(5);
        ++hits[map_key[i]];
        A.line(3);
    }
    std::vector<size_t> proxmap(n, 0), filled(n, 0);
    A.line(6);
    for (size_t m = 1; m < n; ++m) proxmap[m] = proxmap[m - 1] + hits[m - 1];
    for (size_t m = 0; m < n; ++m)
        if (hits[m] > 1) A.mark(proxmap[m], COLOUR_BOUNDARY);

    A.line(7);
    for (size_t i = 0; i < n; ++i) {
        A.line(8);
        const size_t start = proxmap[map_key[i]];
        A.line(9);
        size_t j = start + filled[map_key[i]]++;
        A.line(10);
        while (j > start) {
            A.line(11);
            const SortItem before = A[j - 1];
            A.line(12);
            if (!(before > copy[i])) break;
            A.line(13);
            A.set(j, before);
            --j;
            A.line(10);
        }
        A.line(14);
        A.set(j, copy[i]);
        A.line(7);
    }
    A.unmark_all();
}

// Burst sort (Sinha and Zobel) on the keys as strings of four bytes, most
// significant first: every item goes down a trie by its bytes into a bucket;
// a bucket that grows beyond BURST_THRESHOLD items bursts into a trie node of
// its own whose buckets take the next byte (and burst in turn if they are
// still too big). Then the buckets are written
// back in the trie's order, each marked and insertion-sorted in place unless
// it holds a single key (all four bytes used). Stable; the items come from a
// shadow copy.

static const char BURST_SORT_CODE[] = INSERTION_SORT_RANGE_CODE
    "procedure BurstSort(A):\n"                                                     //  8
    "    if n < 2: return\n"                                                        //  9
    "    copy = A[0, n), with their keys\n"                                         // 10
    "    for i from 0 to n - 1: put i in the trie by its key's bytes, bursting\n"   // 11
    "    next = 0\n"                                                                // 12
    "    BurstCollect(root, 0)\n"                                                   // 13
    "procedure BurstCollect(node, depth):\n"                                        // 14
    "    for b from 0 to 255 where node has a child or a bucket b:\n"               // 15
    "        if a child b: BurstCollect(child b, depth + 1); continue\n"            // 16
    "        start = next; for each k in bucket b: A[next] = copy[k]; next = next + 1\n" // 17
    "        if more than one and depth < 3: InsertionSort(A, start, next)\n";      // 18

// The largest bucket; small, so that the insertion sorts stay short.
static const size_t BURST_THRESHOLD = 16;
static const unsigned BURST_KEY_BYTES = 4;

namespace {

struct BurstNode
{
    // child b: a node for the keys whose byte at this depth is b, or else a
    // bucket of item indices (in input order)
    std::vector<std::unique_ptr<BurstNode>> child;
    std::vector<std::vector<size_t>> bucket;
    BurstNode() : child(256), bucket(256) {}
};

unsigned KeyByte(int64_t key, unsigned depth)
{
    return static_cast<unsigned>((static_cast<uint64_t>(key) >> (8 * (BURST_KEY_BYTES - 1 - depth))) & 0xFF);
}

// Bursts bucket b of the node at `depth` if it is too big, and the buckets
// of the new node in turn: no bucket that can burst keeps more than
// BURST_THRESHOLD items.
void BurstIfFull(BurstNode& node, unsigned b, unsigned depth, const std::vector<int64_t>& keys)
{
    std::vector<size_t>& bucket = node.bucket[b];
    if (bucket.size() <= BURST_THRESHOLD || depth + 1 >= BURST_KEY_BYTES) return;
    std::unique_ptr<BurstNode> burst(new BurstNode);
    for (size_t k : bucket) burst->bucket[KeyByte(keys[k], depth + 1)].push_back(k);
    bucket.clear();
    for (unsigned c = 0; c < 256; ++c) BurstIfFull(*burst, c, depth + 1, keys);
    node.child[b] = std::move(burst);
}

void BurstInsert(BurstNode& root, const std::vector<int64_t>& keys, size_t item)
{
    BurstNode* node = &root;
    unsigned depth = 0;
    for (;;) {
        const unsigned b = KeyByte(keys[item], depth);
        if (node->child[b]) {
            node = node->child[b].get();
            ++depth;
            continue;
        }
        node->bucket[b].push_back(item);
        BurstIfFull(*node, b, depth, keys);
        return;
    }
}

// Writes the buckets under node back from position `next` on, in key order,
// and sorts each that may hold different keys.
void BurstCollect(SortArray& A, const BurstNode& node, unsigned depth, const std::vector<SortItem>& copy,
                  size_t& next)
{
    A.line(15);
    for (unsigned b = 0; b < 256; ++b) {
        if (node.child[b]) {
            A.line(16);
            BurstCollect(A, *node.child[b], depth + 1, copy, next);
            A.line(15);
            continue;
        }
        const std::vector<size_t>& bucket = node.bucket[b];
        if (bucket.empty()) continue;
        A.line(17);
        const size_t start = next;
        for (size_t k : bucket) A.set(next++, copy[k]);
        A.line(18);
        if (bucket.size() > 1 && depth + 1 < BURST_KEY_BYTES) {
            A.mark(start, COLOUR_BOUNDARY);
            InsertionSort(A, start, next);
            A.unmark(start);
        }
        A.line(15);
    }
}

} // namespace

void BurstSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(9);
    if (n < 2) return;
    std::vector<SortItem> copy;
    std::vector<int64_t> keys;
    A.line(10);
    ReadItems(A, copy, keys);
    BurstNode root;
    A.line(11);
    for (size_t i = 0; i < n; ++i) BurstInsert(root, keys, i);
    A.line(12);
    size_t next = 0;
    A.line(13);
    BurstCollect(A, root, 0, copy, next);
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_distribution_listings[] = {
    {&CountingSort, COUNTING_SORT_CODE, ""},
    {&PigeonholeSort, PIGEONHOLE_SORT_CODE, ""},
    {&GravitySort, GRAVITY_SORT_CODE, ""},
    {&AmericanFlagSort, AMERICAN_FLAG_SORT_CODE, ""},
    {&ProxmapSort, PROXMAP_SORT_CODE, ""},
    {&BucketSort, BUCKET_SORT_CODE, ""},
    {&FlashSort, FLASH_SORT_CODE, "j"},
    {&BurstSort, BURST_SORT_CODE, ""},
};
const size_t g_distribution_listings_size = sizeof g_distribution_listings / sizeof g_distribution_listings[0];
