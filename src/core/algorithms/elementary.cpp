#include "algorithms/elementary.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

// Operands of a comparison are read into named references, left operand
// first, before they are compared: the order of reads is what the view shows
// and the counters count, and C++ leaves the evaluation order of the two
// operands of < open.

static const char SELECTION_SORT_CODE[] =
    "for i from 0 to n - 2:\n"           // 1
    "    jMin = i\n"                      // 2
    "    for j from i + 1 to n - 1:\n"    // 3
    "        if A[j] < A[jMin]:\n"        // 4
    "            jMin = j\n"              // 5
    "    swap A[i], A[jMin]\n";           // 6

void SelectionSort(SortArray& A)
{
    const size_t n = A.size();
    Watched<uint64_t> jMin = 0;
    A.watch(&jMin, COLOUR_POINTER);

    A.line(1);
    for (size_t i = 0; n > 1 && i < n - 1; ++i) {
        A.line(2);
        jMin = i;
        A.line(3);
        for (size_t j = i + 1; j < n; ++j) {
            A.line(4);
            const SortItem& a = A[j];
            const SortItem& b = A[jMin];
            if (a < b) { // ties keep the earlier minimum
                A.line(5);
                jMin = j;
            }
        }
        A.line(6);
        A.swap(i, jMin);
        if (i > 0) A.unmark(i - 1);
        A.mark(i, COLOUR_SORTED);
    }
    A.unwatch_all();
}

// The entry runs it on the whole array: lo = 0, hi = n.
static const char INSERTION_SORT_CODE[] =
    "for i from lo + 1 to hi - 1:\n"      // 1
    "    key = A[i]\n"                    // 2
    "    for j from i down to lo + 1:\n"  // 3
    "        if not (A[j - 1] > key):\n"  // 4
    "            break\n"                 // 5
    "        swap A[j - 1], A[j]\n";      // 6

void InsertionSort(SortArray& A)
{
    InsertionSort(A, 0, A.size());
}

void InsertionSort(SortArray& A, size_t lo, size_t hi)
{
    A.line(1);
    for (size_t i = lo + 1; i < hi; ++i) {
        A.line(2);
        const SortItem key = A[i];
        A.mark(i, COLOUR_KEY);
        A.line(3);
        for (size_t j = i; j > lo; --j) {
            A.line(4);
            const SortItem& a = A[j - 1];
            if (!(a > key)) { // equal keys are not passed: stable
                A.line(5);
                break;
            }
            A.line(6);
            A.swap(j - 1, j);
        }
        A.unmark(i);
    }
}

void BinaryInsertionSort(SortArray& A)
{
    const size_t n = A.size();
    for (size_t i = 1; i < n; ++i) {
        const SortItem key = A[i];
        A.mark(i, COLOUR_KEY);

        int32_t lo = 0, hi = static_cast<int32_t>(i);
        while (lo < hi) {
            const int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(lo + hi) >> 1);
            const SortItem& m = A[mid];
            // the first position not less than key: goes in front of equals
            if (key <= m) hi = mid;
            else lo = mid + 1;
        }
        for (int64_t j = static_cast<int64_t>(i) - 1; j >= lo; --j) A.swap(j, j + 1);

        A.unmark(i);
    }
}

void BubbleSort(SortArray& A)
{
    const size_t n = A.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        for (size_t j = 0; j + 1 < n - i; ++j) {
            const SortItem& a = A[j];
            const SortItem& b = A[j + 1];
            if (a > b) A.swap(j, j + 1);
        }
    }
}

void CocktailShakerSort(SortArray& A)
{
    size_t lo = 0, hi = A.size() - 1, mov = 0;
    // mov is shared by both passes and never reset
    while (lo < hi) {
        for (size_t j = hi; j > lo; --j) {
            const SortItem& a = A[j - 1];
            const SortItem& b = A[j];
            if (a > b) {
                A.swap(j - 1, j);
                mov = j;
            }
        }
        lo = mov;
        for (size_t j = lo; j < hi; ++j) {
            const SortItem& a = A[j];
            const SortItem& b = A[j + 1];
            if (a > b) {
                A.swap(j, j + 1);
                mov = j;
            }
        }
        hi = mov;
    }
}

void GnomeSort(SortArray& A)
{
    const size_t n = A.size();
    size_t i = 1;
    while (i < n) {
        const SortItem& a = A[i];
        const SortItem& b = A[i - 1];
        if (a < b) {
            A.swap(i, i - 1);
            if (i > 1) --i;
        }
        else {
            ++i;
        }
    }
}

void CombSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;

    const double shrink = 1.3;
    size_t gap = n;
    bool swapped = false;
    do {
        // The gap passes through float before the division in double. Float
        // holds every integer below 2^24 exactly, so for every size the
        // program offers this is plain gap / 1.3 truncated; the float step
        // would round only gaps above 2^24, and stays as part of the gap
        // sequence's definition.
        if (gap > 1)
            gap = static_cast<size_t>(static_cast<double>(static_cast<float>(gap)) / shrink);
        swapped = false;
        for (size_t i = 0; i + gap < n; ++i) {
            const SortItem& a = A[i];
            const SortItem& b = A[i + gap];
            if (a > b) {
                A.swap(i, i + gap);
                swapped = true;
            }
        }
    } while (gap > 1 || swapped);
}

// One pass of shell sort: insertion sort of each of the h interleaved
// sequences, an item moving by set while it meets larger ones h apart.
static void ShellSortPass(SortArray& A, size_t h)
{
    const size_t n = A.size();
    for (size_t i = h; i < n; ++i) {
        const SortItem v = A[i];
        size_t j = i;
        while (j >= h) {
            const SortItem& a = A[j - h];
            if (!(a > v)) break;
            A.set(j, A[j - h]); // a repeated read: not counted again
            j -= h;
        }
        A.set(j, v);
    }
}

void ShellSort(SortArray& A)
{
    static const size_t gaps[] = {
        1391376, 463792, 198768, 86961, 33936, 13776, 4592, 1968,
        861, 336, 112, 48, 21, 7, 3, 1,
    };
    for (size_t h : gaps)
        if (h < A.size()) ShellSortPass(A, h);
}

std::vector<size_t> CiuraGaps(size_t n)
{
    // Ciura (2001) found 1 to 701 by experiment and stopped there; beyond it
    // each gap is 2.25 times the one before, rounded down: the usual extension.
    static const size_t published[] = {1, 4, 10, 23, 57, 132, 301, 701};
    std::vector<size_t> gaps;
    for (size_t h : published) {
        if (h >= n) break;
        gaps.push_back(h);
    }
    if (!gaps.empty() && gaps.back() == 701)
        for (size_t h = 701 * 9 / 4; h < n; h = h * 9 / 4) gaps.push_back(h);
    std::reverse(gaps.begin(), gaps.end());
    return gaps;
}

void ShellSortCiura(SortArray& A)
{
    for (size_t h : CiuraGaps(A.size())) ShellSortPass(A, h);
}

std::vector<size_t> PrattGaps(size_t n)
{
    // every 2^p 3^q below n
    std::vector<size_t> gaps;
    for (size_t p2 = 1; p2 < n; p2 *= 2)
        for (size_t h = p2; h < n; h *= 3) gaps.push_back(h);
    std::sort(gaps.rbegin(), gaps.rend());
    return gaps;
}

void ShellSortPratt(SortArray& A)
{
    for (size_t h : PrattGaps(A.size())) ShellSortPass(A, h);
}

std::vector<size_t> KnuthGaps(size_t n)
{
    // Knuth, The Art of Computer Programming 3, 5.2.1: h_1 = 1,
    // h_{s+1} = 3 h_s + 1, and stop with h_t when h_{t+2} >= n; so the
    // largest gap h_t is the first with 9 h_t + 4 >= n, a little below n/3.
    std::vector<size_t> gaps;
    if (n < 2) return gaps;
    size_t h = 1;
    while (9 * h + 4 < n) h = 3 * h + 1;
    for (; h >= 1; h /= 3) gaps.push_back(h); // (3h + 1) / 3 is h again
    return gaps;
}

void ShellSortKnuth(SortArray& A)
{
    for (size_t h : KnuthGaps(A.size())) ShellSortPass(A, h);
}

std::vector<size_t> SedgewickGaps(size_t n)
{
    // Sedgewick, "A new upper bound for Shellsort", J. Algorithms 7 (1986):
    // 1, then 4^k + 3 * 2^(k-1) + 1 for k >= 1 (OEIS A036562), O(n^(4/3))
    // comparisons in the worst case. Not his interleaved sequence of the same
    // paper (OEIS A033622, 1, 5, 19, 41, ...).
    std::vector<size_t> gaps;
    if (n < 2) return gaps;
    gaps.push_back(1);
    for (size_t k = 1;; ++k) {
        const size_t h = (size_t(1) << (2 * k)) + 3 * (size_t(1) << (k - 1)) + 1;
        if (h >= n) break;
        gaps.push_back(h);
    }
    std::reverse(gaps.begin(), gaps.end());
    return gaps;
}

void ShellSortSedgewick(SortArray& A)
{
    for (size_t h : SedgewickGaps(A.size())) ShellSortPass(A, h);
}

void OddEvenSort(SortArray& A)
{
    const size_t n = A.size();
    bool sorted = false;
    while (!sorted) {
        sorted = true;
        for (size_t i = 1; i + 1 < n; i += 2) {
            const SortItem& a = A[i];
            const SortItem& b = A[i + 1];
            if (a > b) {
                A.swap(i, i + 1);
                sorted = false;
            }
        }
        for (size_t i = 0; i + 1 < n; i += 2) {
            const SortItem& a = A[i];
            const SortItem& b = A[i + 1];
            if (a > b) {
                A.swap(i, i + 1);
                sorted = false;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_elementary_listings[] = {
    {&SelectionSort, SELECTION_SORT_CODE, "jMin"},
    {&InsertionSort, INSERTION_SORT_CODE, ""},
};
const size_t g_elementary_listings_size = sizeof g_elementary_listings / sizeof g_elementary_listings[0];
