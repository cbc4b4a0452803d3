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
static const char INSERTION_SORT_CODE[] = INSERTION_SORT_RANGE_CODE
    "procedure InsertionSort(A):\n" // 8
    "    InsertionSort(A, 0, n)\n"; // 9

void InsertionSort(SortArray& A)
{
    A.line(9);
    InsertionSort(A, 0, A.size());
}

void InsertionSort(SortArray& A, size_t lo, size_t hi)
{
    A.line(2);
    for (size_t i = lo + 1; i < hi; ++i) {
        A.line(3);
        const SortItem key = A[i];
        A.mark(i, COLOUR_KEY);
        A.line(4);
        for (size_t j = i; j > lo; --j) {
            A.line(5);
            const SortItem& a = A[j - 1];
            if (!(a > key)) { // equal keys are not passed: stable
                A.line(6);
                break;
            }
            A.line(7);
            A.swap(j - 1, j);
        }
        A.unmark(i);
    }
}

static const char BINARY_INSERTION_SORT_CODE[] =
    "for i from 1 to n - 1:\n"                  // 1
    "    key = A[i]\n"                          // 2
    "    lo = 0; hi = i\n"                      // 3
    "    while lo < hi:\n"                      // 4
    "        mid = (lo + hi) / 2\n"             // 5
    "        if key <= A[mid]: hi = mid\n"      // 6
    "        else: lo = mid + 1\n"              // 7
    "    for j from i - 1 down to lo:\n"        // 8
    "        swap A[j], A[j + 1]\n";            // 9

void BinaryInsertionSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    for (size_t i = 1; i < n; ++i) {
        A.line(2);
        const SortItem key = A[i];
        A.mark(i, COLOUR_KEY);

        A.line(3);
        int32_t lo = 0, hi = static_cast<int32_t>(i);
        A.line(4);
        while (lo < hi) {
            A.line(5);
            const int32_t mid = static_cast<int32_t>(static_cast<uint32_t>(lo + hi) >> 1);
            A.line(6);
            const SortItem& m = A[mid];
            // the first position not less than key: goes in front of equals
            if (key <= m) hi = mid;
            else {
                A.line(7);
                lo = mid + 1;
            }
            A.line(4);
        }
        A.line(8);
        for (int64_t j = static_cast<int64_t>(i) - 1; j >= lo; --j) {
            A.line(9);
            A.swap(j, j + 1);
        }

        A.unmark(i);
    }
}

static const char BUBBLE_SORT_CODE[] =
    "for i from 0 to n - 2:\n"                  // 1
    "    for j from 0 to n - i - 2:\n"          // 2
    "        if A[j] > A[j + 1]:\n"             // 3
    "            swap A[j], A[j + 1]\n";        // 4

void BubbleSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    for (size_t i = 0; i + 1 < n; ++i) {
        A.line(2);
        for (size_t j = 0; j + 1 < n - i; ++j) {
            A.line(3);
            const SortItem& a = A[j];
            const SortItem& b = A[j + 1];
            if (a > b) {
                A.line(4);
                A.swap(j, j + 1);
            }
        }
    }
}

static const char COCKTAIL_SHAKER_SORT_CODE[] =
    "lo = 0; hi = n - 1; mov = 0\n"             // 1
    "while lo < hi:\n"                          // 2
    "    for j from hi down to lo + 1:\n"       // 3
    "        if A[j - 1] > A[j]:\n"             // 4
    "            swap A[j - 1], A[j]; mov = j\n" // 5
    "    lo = mov\n"                            // 6
    "    for j from lo to hi - 1:\n"            // 7
    "        if A[j] > A[j + 1]:\n"             // 8
    "            swap A[j], A[j + 1]; mov = j\n" // 9
    "    hi = mov\n";                           // 10

void CocktailShakerSort(SortArray& A)
{
    A.line(1);
    size_t lo = 0, hi = A.size() - 1, mov = 0;
    // mov is shared by both passes and never reset
    A.line(2);
    while (lo < hi) {
        A.line(3);
        for (size_t j = hi; j > lo; --j) {
            A.line(4);
            const SortItem& a = A[j - 1];
            const SortItem& b = A[j];
            if (a > b) {
                A.line(5);
                A.swap(j - 1, j);
                mov = j;
            }
        }
        A.line(6);
        lo = mov;
        A.line(7);
        for (size_t j = lo; j < hi; ++j) {
            A.line(8);
            const SortItem& a = A[j];
            const SortItem& b = A[j + 1];
            if (a > b) {
                A.line(9);
                A.swap(j, j + 1);
                mov = j;
            }
        }
        A.line(10);
        hi = mov;
        A.line(2);
    }
}

static const char GNOME_SORT_CODE[] =
    "i = 1\n"                                   // 1
    "while i < n:\n"                            // 2
    "    if A[i] < A[i - 1]:\n"                 // 3
    "        swap A[i], A[i - 1]\n"             // 4
    "        if i > 1: i = i - 1\n"             // 5
    "    else:\n"                               // 6
    "        i = i + 1\n";                      // 7

void GnomeSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    size_t i = 1;
    A.line(2);
    while (i < n) {
        A.line(3);
        const SortItem& a = A[i];
        const SortItem& b = A[i - 1];
        if (a < b) {
            A.line(4);
            A.swap(i, i - 1);
            A.line(5);
            if (i > 1) --i;
        }
        else {
            A.line(7);
            ++i;
        }
        A.line(2);
    }
}

static const char COMB_SORT_CODE[] =
    "gap = n; swapped = false\n"                            // 1
    "repeat:\n"                                             // 2
    "    if gap > 1: gap = floor(gap / 1.3)\n"              // 3
    "    swapped = false\n"                                 // 4
    "    for i from 0 to n - gap - 1:\n"                    // 5
    "        if A[i] > A[i + gap]:\n"                       // 6
    "            swap A[i], A[i + gap]; swapped = true\n"   // 7
    "until gap == 1 and not swapped\n";                     // 8

void CombSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;

    const double shrink = 1.3;
    A.line(1);
    size_t gap = n;
    bool swapped = false;
    do {
        A.line(2);
        A.line(3);
        // The gap passes through float before the division in double. Float
        // holds every integer below 2^24 exactly, so for every size the
        // program offers this is plain gap / 1.3 truncated; the float step
        // would round only gaps above 2^24, and stays as part of the gap
        // sequence's definition.
        if (gap > 1)
            gap = static_cast<size_t>(static_cast<double>(static_cast<float>(gap)) / shrink);
        A.line(4);
        swapped = false;
        A.line(5);
        for (size_t i = 0; i + gap < n; ++i) {
            A.line(6);
            const SortItem& a = A[i];
            const SortItem& b = A[i + gap];
            if (a > b) {
                A.line(7);
                A.swap(i, i + gap);
                swapped = true;
            }
        }
        A.line(8);
    } while (gap > 1 || swapped);
}

// One pass of shell sort: insertion sort of each of the h interleaved
// sequences, an item moving by set while it meets larger ones h apart.
// Every shell sort's listing: line 1 names its gaps, the pass follows.
#define SHELL_SORT_PASS_CODE \
    "    for i from h to n - 1:\n"                 /* 2 */ \
    "        v = A[i]; j = i\n"                    /* 3 */ \
    "        while j >= h:\n"                      /* 4 */ \
    "            if not (A[j - h] > v): break\n"   /* 5 */ \
    "            A[j] = A[j - h]; j = j - h\n"     /* 6 */ \
    "        A[j] = v\n"                           /* 7 */

static const char SHELL_SORT_CODE[] =
    "for h in 1391376, 463792, ..., 21, 7, 3, 1, those below n:\n" SHELL_SORT_PASS_CODE;
static const char SHELL_SORT_CIURA_CODE[] =
    "for h in Ciura's gaps below n, largest first: ..., 57, 23, 10, 4, 1:\n" SHELL_SORT_PASS_CODE;
static const char SHELL_SORT_PRATT_CODE[] =
    "for h in every 2^p 3^q below n, largest first:\n" SHELL_SORT_PASS_CODE;
static const char SHELL_SORT_KNUTH_CODE[] =
    "for h in ..., 40, 13, 4, 1 (h = 3h + 1, the largest with 9h + 4 >= n):\n" SHELL_SORT_PASS_CODE;
static const char SHELL_SORT_SEDGEWICK_CODE[] =
    "for h in ..., 77, 23, 8, 1 (4^k + 3 * 2^(k-1) + 1) below n:\n" SHELL_SORT_PASS_CODE;

static void ShellSortPass(SortArray& A, size_t h)
{
    const size_t n = A.size();
    A.line(2);
    for (size_t i = h; i < n; ++i) {
        A.line(3);
        const SortItem v = A[i];
        size_t j = i;
        A.line(4);
        while (j >= h) {
            A.line(5);
            const SortItem& a = A[j - h];
            if (!(a > v)) break;
            A.line(6);
            A.set(j, A[j - h]); // a repeated read: not counted again
            j -= h;
            A.line(4);
        }
        A.line(7);
        A.set(j, v);
    }
}

void ShellSort(SortArray& A)
{
    static const size_t gaps[] = {
        1391376, 463792, 198768, 86961, 33936, 13776, 4592, 1968,
        861, 336, 112, 48, 21, 7, 3, 1,
    };
    A.line(1);
    for (size_t h : gaps)
        if (h < A.size()) {
            ShellSortPass(A, h);
            A.line(1);
        }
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
    A.line(1);
    for (size_t h : CiuraGaps(A.size())) {
        ShellSortPass(A, h);
        A.line(1);
    }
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
    A.line(1);
    for (size_t h : PrattGaps(A.size())) {
        ShellSortPass(A, h);
        A.line(1);
    }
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
    A.line(1);
    for (size_t h : KnuthGaps(A.size())) {
        ShellSortPass(A, h);
        A.line(1);
    }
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
    A.line(1);
    for (size_t h : SedgewickGaps(A.size())) {
        ShellSortPass(A, h);
        A.line(1);
    }
}

static const char ODD_EVEN_SORT_CODE[] =
    "sorted = false\n"                                  // 1
    "while not sorted:\n"                               // 2
    "    sorted = true\n"                               // 3
    "    for i = 1, 3, 5, ... while i + 1 < n:\n"       // 4
    "        if A[i] > A[i + 1]:\n"                     // 5
    "            swap A[i], A[i + 1]; sorted = false\n" // 6
    "    for i = 0, 2, 4, ... while i + 1 < n:\n"       // 7
    "        if A[i] > A[i + 1]:\n"                     // 8
    "            swap A[i], A[i + 1]; sorted = false\n";// 9

void OddEvenSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    bool sorted = false;
    A.line(2);
    while (!sorted) {
        A.line(3);
        sorted = true;
        A.line(4);
        for (size_t i = 1; i + 1 < n; i += 2) {
            A.line(5);
            const SortItem& a = A[i];
            const SortItem& b = A[i + 1];
            if (a > b) {
                A.line(6);
                A.swap(i, i + 1);
                sorted = false;
            }
        }
        A.line(7);
        for (size_t i = 0; i + 1 < n; i += 2) {
            A.line(8);
            const SortItem& a = A[i];
            const SortItem& b = A[i + 1];
            if (a > b) {
                A.line(9);
                A.swap(i, i + 1);
                sorted = false;
            }
        }
        A.line(2);
    }
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_elementary_listings[] = {
    {&SelectionSort, SELECTION_SORT_CODE, "jMin"},
    {&InsertionSort, INSERTION_SORT_CODE, ""},
    {&BinaryInsertionSort, BINARY_INSERTION_SORT_CODE, ""},
    {&BubbleSort, BUBBLE_SORT_CODE, ""},
    {&CocktailShakerSort, COCKTAIL_SHAKER_SORT_CODE, ""},
    {&GnomeSort, GNOME_SORT_CODE, ""},
    {&CombSort, COMB_SORT_CODE, ""},
    {&ShellSort, SHELL_SORT_CODE, ""},
    {&ShellSortCiura, SHELL_SORT_CIURA_CODE, ""},
    {&ShellSortPratt, SHELL_SORT_PRATT_CODE, ""},
    {&ShellSortKnuth, SHELL_SORT_KNUTH_CODE, ""},
    {&ShellSortSedgewick, SHELL_SORT_SEDGEWICK_CODE, ""},
    {&OddEvenSort, ODD_EVEN_SORT_CODE, ""},
};
const size_t g_elementary_listings_size = sizeof g_elementary_listings / sizeof g_elementary_listings[0];
