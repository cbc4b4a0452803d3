#include "algorithms/mergesort.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "algorithms/elementary.h"

// Merge sort's listing, and drop-merge sort's, which calls its range form.
#define MERGE_SORT_RANGE_CODE MERGE_CODE \
    "procedure MergeSort(A, lo, hi):\n" /* 11 */ \
    "    if lo + 1 < hi:\n"             /* 12 */ \
    "        mid = (lo + hi) / 2\n"     /* 13 */ \
    "        MergeSort(A, lo, mid)\n"   /* 14 */ \
    "        MergeSort(A, mid, hi)\n"   /* 15 */ \
    "        Merge(A, lo, mid, hi)\n"   /* 16 */

static const char MERGE_SORT_CODE[] = MERGE_SORT_RANGE_CODE;

static const char MERGE_SORT_ITERATIVE_CODE[] = MERGE_CODE
    "procedure MergeSortIterative(A):\n"                    // 11
    "    for s = 1, 2, 4, ... while s < n:\n"               // 12
    "        for i = 0, 2s, 4s, ... while i + s < n:\n"     // 13
    "            Merge(A, i, i + s, min(i + 2s, n))\n";     // 14

void Merge(SortArray& A, size_t lo, size_t mid, size_t hi)
{
    // where a right run of one item puts mid on hi - 1, the later mark wins
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(mid, COLOUR_BOUNDARY);
    A.mark(hi - 1, COLOUR_RANGE_END);

    A.line(2);
    std::vector<SortItem> out(hi - lo);
    size_t i = lo, j = mid, o = 0;

    A.line(3);
    while (i < mid && j < hi) {
        A.line(4);
        const SortItem& x = A[i];
        const SortItem& y = A[j];
        if (x < y) {
            A.line(5);
            out[o] = x;
            ++i;
        }
        else { // a tie takes the right item first: not stable
            A.line(7);
            out[o] = y;
            ++j;
        }
        ++o;
        A.line(3);
    }
    A.line(8);
    while (i < mid) out[o++] = A[i++];
    A.line(9);
    while (j < hi) out[o++] = A[j++];

    ASSERT(o == hi-lo);

    A.unmark(mid);
    A.line(10);
    for (size_t k = 0; k < hi - lo; ++k) A.set(lo + k, out[k]);

    A.unmark(lo);
    A.unmark(hi - 1);
}

static void MergeSort(SortArray& A, size_t lo, size_t hi)
{
    A.line(12);
    if (lo + 1 < hi) {
        A.line(13);
        const size_t mid = (lo + hi) >> 1;
        A.line(14);
        MergeSort(A, lo, mid);
        A.line(15);
        MergeSort(A, mid, hi);
        A.line(16);
        Merge(A, lo, mid, hi);
    }
}

void MergeSort(SortArray& A)
{
    MergeSort(A, 0, A.size());
}

void MergeSortIterative(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    A.line(12);
    for (size_t s = 1; s < n; s *= 2) {
        // a run with no right partner waits for a later pass
        A.line(13);
        for (size_t i = 0; i + s < n; i += 2 * s) {
            A.line(14);
            Merge(A, i, i + s, std::min(i + 2 * s, n));
            A.line(13);
        }
        A.line(12);
    }
}

// ---------------------------------------------------------------------------
// In-place merge sort: top-down, each merge done in place by binary search
// and rotation, with no buffer at all.

// The first position of [first, last) whose item is not less than key.
static size_t LowerBound(SortArray& A, size_t first, size_t last, const SortItem& key)
{
    size_t count = last - first;
    while (count > 0) {
        const size_t step = count / 2;
        const SortItem& v = A[first + step];
        if (v < key) {
            first += step + 1;
            count -= step + 1;
        }
        else
            count = step;
    }
    return first;
}

// The first position of [first, last) whose item is greater than key.
static size_t UpperBound(SortArray& A, size_t first, size_t last, const SortItem& key)
{
    size_t count = last - first;
    while (count > 0) {
        const size_t step = count / 2;
        const SortItem& v = A[first + step];
        if (!(key < v)) {
            first += step + 1;
            count -= step + 1;
        }
        else
            count = step;
    }
    return first;
}

static void Reverse(SortArray& A, size_t first, size_t last)
{
    for (; first + 1 < last; ++first, --last) A.swap(first, last - 1);
}

// Exchanges the blocks [first, mid) and [mid, last) by three reversals.
static void Rotate(SortArray& A, size_t first, size_t mid, size_t last)
{
    if (first == mid || mid == last) return;
    Reverse(A, first, mid);
    Reverse(A, mid, last);
    Reverse(A, first, last);
}

// Dudzinski and Dydek's merge by rotations: cut the longer run in half, find
// where its middle item goes in the other run by binary search, rotate the
// two inner blocks past each other and merge both sides the same way. The
// searches leave equal items in their order: stable.
static const char IN_PLACE_MERGE_SORT_CODE[] =
    "procedure RotationMerge(A, lo, mid, hi):\n"                 // 1
    "    if lo == mid or mid == hi: return\n"                    // 2
    "    if hi - lo == 2:\n"                                     // 3
    "        a = A[lo]; b = A[mid]; if b < a: swap A[lo], A[mid]\n" // 4
    "        return\n"                                           // 5
    "    if mid - lo > hi - mid:\n"                              // 6
    "        cut1 = lo + (mid - lo) / 2\n"                       // 7
    "        key = A[cut1]; cut2 = LowerBound(A, mid, hi, key)\n" // 8
    "    else:\n"                                                // 9
    "        cut2 = mid + (hi - mid) / 2\n"                      // 10
    "        key = A[cut2]; cut1 = UpperBound(A, lo, mid, key)\n" // 11
    "    Rotate(A, cut1, mid, cut2)\n"                           // 12
    "    newMid = cut1 + (cut2 - mid)\n"                         // 13
    "    RotationMerge(A, lo, cut1, newMid)\n"                   // 14
    "    RotationMerge(A, newMid, cut2, hi)\n"                   // 15
    "procedure InPlaceMergeSort(A, lo, hi):\n"                   // 16
    "    if hi - lo < 2: return\n"                               // 17
    "    mid = (lo + hi) / 2\n"                                  // 18
    "    InPlaceMergeSort(A, lo, mid)\n"                         // 19
    "    InPlaceMergeSort(A, mid, hi)\n"                         // 20
    "    RotationMerge(A, lo, mid, hi)\n"                        // 21
    "procedure InPlaceMergeSort(A):\n"                           // 22
    "    InPlaceMergeSort(A, 0, n)\n";                           // 23

static void RotationMerge(SortArray& A, size_t lo, size_t mid, size_t hi)
{
    A.line(2);
    if (lo == mid || mid == hi) return;
    A.line(3);
    if (hi - lo == 2) {
        A.line(4);
        const SortItem a = A[lo];
        const SortItem b = A[mid];
        if (b < a) A.swap(lo, mid);
        A.line(5);
        return;
    }
    size_t cut1, cut2;
    A.line(6);
    if (mid - lo > hi - mid) {
        A.line(7);
        cut1 = lo + (mid - lo) / 2;
        A.line(8);
        const SortItem key = A[cut1];
        cut2 = LowerBound(A, mid, hi, key);
    }
    else {
        A.line(10);
        cut2 = mid + (hi - mid) / 2;
        A.line(11);
        const SortItem key = A[cut2];
        cut1 = UpperBound(A, lo, mid, key);
    }
    A.line(12);
    Rotate(A, cut1, mid, cut2);
    A.line(13);
    const size_t newMid = cut1 + (cut2 - mid);
    A.line(14);
    RotationMerge(A, lo, cut1, newMid);
    A.line(15);
    RotationMerge(A, newMid, cut2, hi);
}

static void InPlaceMergeSort(SortArray& A, size_t lo, size_t hi)
{
    A.line(17);
    if (hi - lo < 2) return;
    A.line(18);
    const size_t mid = (lo + hi) >> 1;
    A.line(19);
    InPlaceMergeSort(A, lo, mid);
    A.line(20);
    InPlaceMergeSort(A, mid, hi);
    // where a right run of one item puts mid on hi - 1, the later mark wins
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(mid, COLOUR_BOUNDARY);
    A.mark(hi - 1, COLOUR_RANGE_END);
    A.line(21);
    RotationMerge(A, lo, mid, hi);
    A.unmark(lo);
    A.unmark(mid);
    A.unmark(hi - 1);
}

void InPlaceMergeSort(SortArray& A)
{
    A.line(23);
    InPlaceMergeSort(A, 0, A.size());
}

// ---------------------------------------------------------------------------
// Run-merging sorts: natural merge sort, strand sort and powersort share one
// stable merge of adjacent runs.

// Merges the sorted runs [lo, mid) and [mid, hi), lo < mid < hi, stably: the
// left run is copied into a buffer and merged forward with the right run,
// whose items are read once each as they come up. Ends with lo marked as a
// run start (unless it is 0), as the run-merging sorts keep their run starts.
static void MergeRuns(SortArray& A, size_t lo, size_t mid, size_t hi)
{
    A.mark(lo, COLOUR_RANGE_END);
    A.mark(mid, COLOUR_BOUNDARY);
    A.mark(hi - 1, COLOUR_RANGE_END);

    std::vector<SortItem> left;
    left.reserve(mid - lo);
    for (size_t i = lo; i < mid; ++i) left.push_back(A[i]);

    size_t i = 0, j = mid, k = lo;
    SortItem right = A[j];
    for (;;) {
        if (right < left[i]) { // the left item first on a tie: stable
            A.set(k++, right);
            if (++j == hi) break;
            right = A[j];
        }
        else {
            A.set(k++, left[i]);
            if (++i == left.size()) break;
        }
    }
    // the right run's rest is already in place
    while (i < left.size()) A.set(k++, left[i++]);

    A.unmark(mid);
    A.unmark(hi - 1);
    if (lo > 0)
        A.mark(lo, COLOUR_BOUNDARY);
    else
        A.unmark(lo);
}

// The end of the maximal ascending (non-descending) run that starts at s;
// marks s as a run start unless it is 0. Each item is read once, and the
// item that ends the run is the start of the next: scanning all runs of the
// array makes n - 1 comparisons.
static size_t ExtendRun(SortArray& A, size_t s)
{
    const size_t n = A.size();
    if (s > 0) A.mark(s, COLOUR_BOUNDARY);
    size_t e = s + 1;
    for (; e < n; ++e) {
        const SortItem a = A[e - 1];
        const SortItem b = A[e];
        if (b < a) break;
    }
    return e;
}

// Natural merge sort, in the bottom-up form: the ascending runs found by
// one scan are merged in pairs, left to right, pass after pass. Descending
// runs are not reversed.
static const char NATURAL_MERGE_SORT_CODE[] =
    "if n < 2: return\n"                                                    // 1
    "bounds = [0]; s = 0\n"                                                 // 2
    "while s < n:\n"                                                        // 3
    "    s = ExtendRun(A, s), the end of the ascending run from s\n"        // 4
    "    append s to bounds\n"                                              // 5
    "while size of bounds > 2:\n"                                           // 6
    "    merged = []; r = 0\n"                                              // 7
    "    while r + 2 < size of bounds:\n"                                   // 8
    "        MergeRuns(A, bounds[r], bounds[r + 1], bounds[r + 2])\n"       // 9
    "        append bounds[r] to merged; r = r + 2\n"                       // 10
    "    while r < size of bounds: append bounds[r] to merged; r = r + 1\n" // 11
    "    bounds = merged\n";                                                // 12

void NaturalMergeSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    A.line(2);
    std::vector<size_t> bounds = {0}; // the run starts, then n
    A.line(3);
    for (size_t s = 0; s < n;) {
        A.line(4);
        s = ExtendRun(A, s);
        A.line(5);
        bounds.push_back(s);
        A.line(3);
    }

    A.line(6);
    while (bounds.size() > 2) {
        A.line(7);
        std::vector<size_t> merged;
        size_t r = 0;
        A.line(8);
        for (; r + 2 < bounds.size(); r += 2) {
            A.line(9);
            MergeRuns(A, bounds[r], bounds[r + 1], bounds[r + 2]);
            A.line(10);
            merged.push_back(bounds[r]);
            A.line(8);
        }
        // an odd run out waits for the next pass
        A.line(11);
        for (; r < bounds.size(); ++r) merged.push_back(bounds[r]);
        A.line(12);
        bounds.swap(merged);
        A.line(6);
    }
}

// Strand sort, on the array: [0, done) holds the items merged so far. Each
// round pulls a strand out of the rest [done, n): its first item, then every
// item not less than the strand's last. The strand is written right behind
// the merged part, the rest after it, and the strand is merged in. An item
// left behind never precedes an equal item that joined the strand, so the
// sort is stable.
static const char STRAND_SORT_CODE[] =
    "done = 0\n"                                                        // 1
    "while done < n:\n"                                                 // 2
    "    strand = [A[done]]; rest = []\n"                               // 3
    "    for i from done + 1 to n - 1:\n"                               // 4
    "        x = A[i]\n"                                                // 5
    "        if x < last of strand: append x to rest\n"                 // 6
    "        else: append x to strand\n"                                // 7
    "    k = done\n"                                                    // 8
    "    for each x in strand, then in rest: A[k] = x; k = k + 1\n"     // 9
    "    if done > 0: MergeRuns(A, 0, done, done + size of strand)\n"   // 10
    "    done = done + size of strand\n";                               // 11

void StrandSort(SortArray& A)
{
    const size_t n = A.size();
    std::vector<SortItem> strand, rest;
    A.line(1);
    A.line(2);
    for (size_t done = 0; done < n;) {
        A.mark(done, COLOUR_BOUNDARY);
        A.line(3);
        strand.assign(1, A[done]);
        rest.clear();
        A.line(4);
        for (size_t i = done + 1; i < n; ++i) {
            A.line(5);
            const SortItem x = A[i];
            A.line(6);
            if (x < strand.back()) {
                rest.push_back(x);
            }
            else {
                A.line(7);
                strand.push_back(x);
            }
            A.line(4);
        }
        A.unmark(done);

        A.line(8);
        size_t k = done;
        A.line(9);
        for (const SortItem& x : strand) A.set(k++, x);
        for (const SortItem& x : rest) A.set(k++, x);
        A.line(10);
        if (done > 0) MergeRuns(A, 0, done, done + strand.size());
        A.line(11);
        done += strand.size();
        A.line(2);
    }
}

unsigned PowersortNodePower(size_t s1, size_t e1, size_t e2, size_t n)
{
    // The midpoints of [s1, e1) and [e1, e2) as fractions of n: a = (s1 + e1)
    // / 2n and b = (e1 + e2) / 2n, both in [0, 1). Their binary digits come
    // out one by one from the numerators; the power is the position of the
    // first digit in which they differ.
    const uint64_t den = 2 * static_cast<uint64_t>(n);
    uint64_t a = s1 + e1, b = e1 + e2;
    ASSERT(a < b && b < den);
    for (unsigned p = 1;; ++p) {
        a *= 2;
        b *= 2;
        const bool digit_a = a >= den, digit_b = b >= den;
        if (digit_a != digit_b) return p;
        if (digit_a) {
            a -= den;
            b -= den;
        }
    }
}

// Munro and Wild's powersort in its plain form: maximal ascending runs as
// they come (descending ones are not reversed, short ones not extended), a
// stack of runs with the power of the boundary behind each, and a merge of
// the top run into the current one while the top's power is above the power
// of the boundary just found.
static const char POWERSORT_CODE[] =
    "if n < 2: return\n"                                                      // 1
    "s1 = 0; e1 = ExtendRun(A, 0), the end of the ascending run from 0\n"     // 2
    "while e1 < n:\n"                                                         // 3
    "    e2 = ExtendRun(A, e1)\n"                                             // 4
    "    p = PowersortNodePower(s1, e1, e2, n)\n"                             // 5
    "    while stack is not empty and the power of its top > p:\n"           // 6
    "        MergeRuns(A, start of the top, s1, e1)\n"                        // 7
    "        s1 = start of the top; pop the stack\n"                          // 8
    "    push (s1, p) on the stack\n"                                         // 9
    "    s1 = e1; e1 = e2\n"                                                  // 10
    "while stack is not empty:\n"                                             // 11
    "    MergeRuns(A, start of the top, s1, n)\n"                             // 12
    "    s1 = start of the top; pop the stack\n";                             // 13

void Powersort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    struct Pending
    {
        size_t start;   // the run [start, start of the run above it)
        unsigned power; // of the boundary at its end
    };
    std::vector<Pending> stack;

    A.line(2);
    size_t s1 = 0, e1 = ExtendRun(A, 0);
    A.line(3);
    while (e1 < n) {
        A.line(4);
        const size_t e2 = ExtendRun(A, e1);
        A.line(5);
        const unsigned p = PowersortNodePower(s1, e1, e2, n);
        A.line(6);
        while (!stack.empty() && stack.back().power > p) {
            A.line(7);
            MergeRuns(A, stack.back().start, s1, e1);
            A.line(8);
            s1 = stack.back().start;
            stack.pop_back();
            A.line(6);
        }
        A.line(9);
        stack.push_back({s1, p});
        A.line(10);
        s1 = e1;
        e1 = e2;
        A.line(3);
    }
    A.line(11);
    while (!stack.empty()) {
        A.line(12);
        MergeRuns(A, stack.back().start, s1, n);
        A.line(13);
        s1 = stack.back().start;
        stack.pop_back();
        A.line(11);
    }
}

// ---------------------------------------------------------------------------
// Drop-merge sort (Ernerfeldt): keeps a non-decreasing subsequence of the
// input in place at the front and drops the items that would break it into a
// buffer; then sorts the dropped items behind the kept ones by merge sort and
// merges the two parts. Two rules keep a single outlier from dropping
// everything after it: an item below the last kept one but not below the one
// before replaces the last kept one (which is dropped instead), and after
// DROP_MERGE_RECENCY drops in a row the drops are undone and the last kept
// item is dropped instead.

// Drops in a row before the last kept item is taken for the outlier; the
// author's choice.
static const size_t DROP_MERGE_RECENCY = 8;

static const char DROP_MERGE_SORT_CODE[] = MERGE_SORT_RANGE_CODE
    "procedure DropMergeKeep(A), the number kept at the front:\n"                    // 17
    "    kept = 0; read = 0; inRow = 0\n"                                             // 18
    "    while read < n:\n"                                                           // 19
    "        x = A[read]\n"                                                           // 20
    "        if kept == 0 or not A[kept - 1] > x:\n"                                  // 21
    "            if kept != read: A[kept] = x; then kept, read + 1; inRow = 0\n"     // 22
    "        else if inRow == 0 and kept >= 2 and not A[kept - 2] > x:\n"             // 23
    "            append A[kept - 1] to dropped; A[kept - 1] = x; read = read + 1\n"   // 24
    "        else if inRow < 8: append x to dropped; read, inRow + 1\n"              // 25
    "        else: undo the inRow drops, read = read - inRow; drop A[kept - 1]\n"    // 26
    "procedure DropMergeSort(A):\n"                                                   // 27
    "    kept = DropMergeKeep(A); if nothing was dropped: return\n"                   // 28
    "    for each k: A[kept + k] = dropped[k]; MergeSort(A, kept, n)\n"               // 29
    "    if kept > 0: Merge(A, 0, kept, n)\n";                                        // 30

size_t DropMergeKeep(SortArray& A, std::vector<SortItem>& dropped)
{
    const size_t n = A.size();
    dropped.clear();
    A.line(18);
    Watched<uint64_t> kept = 0; // the kept items are A[0, kept)
    A.watch(&kept, COLOUR_BOUNDARY);
    size_t read = 0, in_row = 0;
    A.line(19);
    while (read < n) {
        A.line(20);
        const SortItem x = A[read];
        A.line(21);
        if (kept == 0 || !(A[kept - 1] > x)) {
            A.line(22);
            if (kept != read) A.set(kept, x);
            ++kept;
            ++read;
            in_row = 0;
            A.line(19);
            continue;
        }
        A.line(23);
        if (in_row == 0 && kept >= 2 && !(A[kept - 2] > x)) {
            A.line(24);
            dropped.push_back(A[kept - 1]);
            A.set(kept - 1, x);
            ++read;
        }
        else {
            A.line(25);
            if (in_row < DROP_MERGE_RECENCY) {
                dropped.push_back(x);
                ++read;
                ++in_row;
            }
            else {
                // A[read - in_row, read) still holds the items just dropped: no
                // write reaches beyond kept
                A.line(26);
                dropped.resize(dropped.size() - in_row);
                read -= in_row;
                in_row = 0;
                dropped.push_back(A[kept - 1]);
                --kept;
            }
        }
        A.line(19);
    }
    A.unwatch_all();
    return kept;
}

void DropMergeSort(SortArray& A)
{
    const size_t n = A.size();
    std::vector<SortItem> dropped;
    A.line(28);
    const size_t kept = DropMergeKeep(A, dropped);
    A.line(28);
    if (dropped.empty()) return;
    A.line(29);
    for (size_t k = 0; k < dropped.size(); ++k) A.set(kept + k, dropped[k]);
    MergeSort(A, kept, n);
    A.line(30);
    if (kept > 0) Merge(A, 0, kept, n);
}

// ---------------------------------------------------------------------------
// Quad sort, after Van den Hoven's quadsort: blocks of four are sorted first
// (two pairs, then nothing if they are in order, an exchange of the pairs if
// the second lies wholly below the first, else a parity merge of the pairs);
// the few items left over by insertion sort. Then neighbouring blocks are
// merged bottom-up, a merge skipped when its two runs are already in order.
// Runs of equal length are parity merged: both are copied to a buffer and
// the merge runs from the front and from the back at once, k steps each, so
// that no step needs a bounds check; a shorter last run is merged from the
// front. Ties take the left item at the front and the right one at the back:
// stable. The ends of each merged range are marked.

// Merges A[lo, mid) and A[mid, hi), both of length k, from both ends.
static void ParityMerge(SortArray& A, size_t lo, size_t mid, size_t hi)
{
    const size_t k = mid - lo;
    ASSERT(hi - mid == k);
    std::vector<SortItem> buf(2 * k);
    for (size_t i = 0; i < 2 * k; ++i) buf[i] = A[lo + i];
    size_t l = 0, r = k, out = lo;               // the fronts
    size_t lt = k - 1, rt = 2 * k - 1, back = hi - 1; // the backs
    for (size_t step = 0; step < k; ++step) {
        if (buf[l] <= buf[r]) A.set(out++, buf[l++]);
        else A.set(out++, buf[r++]);
        if (buf[lt] > buf[rt]) A.set(back--, buf[lt--]);
        else A.set(back--, buf[rt--]);
    }
}

// Merges A[lo, mid) and the shorter A[mid, hi) from the front through a
// buffer for the left run.
static void FrontMerge(SortArray& A, size_t lo, size_t mid, size_t hi)
{
    std::vector<SortItem> buf(mid - lo);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = A[lo + i];
    size_t i = 0, j = mid, out = lo;
    while (i < buf.size() && j < hi) {
        const SortItem right = A[j];
        if (buf[i] <= right) A.set(out++, buf[i++]);
        else {
            A.set(out++, right);
            ++j;
        }
    }
    while (i < buf.size()) A.set(out++, buf[i++]);
}

// Both ends of the merges of a block of four and of the merge passes are
// ParityMerge; a shorter last run is merged by FrontMerge.
static const char QUAD_SORT_CODE[] = QUAD_SORT_RANGE_CODE
    "procedure QuadSort(A):\n" // 22
    "    QuadSort(A, 0, n)\n";  // 23

static void QuadSwap(SortArray& A, size_t lo)
{
    A.line(11);
    for (size_t p = lo; p < lo + 4; p += 2) {
        const SortItem& a = A[p];
        const SortItem& b = A[p + 1];
        if (a > b) A.swap(p, p + 1);
    }
    A.line(12);
    {
        const SortItem& a = A[lo + 1];
        const SortItem& b = A[lo + 2];
        if (!(a > b)) return;
    }
    A.line(13);
    const SortItem& first = A[lo];
    const SortItem& last = A[lo + 3];
    if (first > last) {
        A.swap(lo, lo + 2);
        A.swap(lo + 1, lo + 3);
        return;
    }
    A.line(14);
    ParityMerge(A, lo, lo + 2, lo + 4);
}

void QuadSort(SortArray& A)
{
    A.line(23);
    QuadSortRange(A, 0, A.size());
}

void QuadSortRange(SortArray& A, size_t first, size_t end)
{
    A.line(9);
    const size_t n = end - first;
    if (n < 2) return;
    const size_t blocks_end = end - n % 4;
    A.line(10);
    for (size_t lo = first; lo < blocks_end; lo += 4) {
        QuadSwap(A, lo);
        A.line(10);
    }
    A.line(15);
    InsertionSort(A, blocks_end, end);

    A.line(16);
    for (size_t width = 4; width < n; width *= 2) {
        A.line(17);
        for (size_t lo = first; lo + width < end; lo += 2 * width) {
            A.line(18);
            const size_t mid = lo + width, hi = std::min(lo + 2 * width, end);
            A.line(19);
            const SortItem& a = A[mid - 1];
            const SortItem& b = A[mid];
            if (!(a > b)) {
                A.line(17);
                continue;
            }
            A.mark(lo, COLOUR_RANGE_END);
            A.mark(hi - 1, COLOUR_RANGE_END);
            A.line(20);
            if (hi - mid == width) {
                ParityMerge(A, lo, mid, hi);
            }
            else {
                A.line(21);
                FrontMerge(A, lo, mid, hi);
            }
            A.unmark(lo);
            A.unmark(hi - 1);
            A.line(17);
        }
        A.line(16);
    }
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_mergesort_listings[] = {
    {&MergeSort, MERGE_SORT_CODE, ""},
    {&MergeSortIterative, MERGE_SORT_ITERATIVE_CODE, ""},
    {&InPlaceMergeSort, IN_PLACE_MERGE_SORT_CODE, ""},
    {&NaturalMergeSort, NATURAL_MERGE_SORT_CODE, ""},
    {&StrandSort, STRAND_SORT_CODE, ""},
    {&Powersort, POWERSORT_CODE, ""},
    {&QuadSort, QUAD_SORT_CODE, ""},
    {&DropMergeSort, DROP_MERGE_SORT_CODE, "kept"},
};
const size_t g_mergesort_listings_size = sizeof g_mergesort_listings / sizeof g_mergesort_listings[0];
