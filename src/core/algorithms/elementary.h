// Elementary sorts: selection, insertion, binary insertion, bubble, cocktail
// shaker, gnome, comb, shell (five gap sequences) and odd-even sort.
#ifndef QUORVEX_ALGORITHMS_ELEMENTARY_H
#define QUORVEX_ALGORITHMS_ELEMENTARY_H

#include <cstddef>
#include <vector>

#include "AlgoListing.h"
#include "SortArray.h"

// The pseudo-code of this file's entries.
extern const AlgoListing g_elementary_listings[];
extern const size_t g_elementary_listings_size;

void SelectionSort(SortArray& A);
void InsertionSort(SortArray& A);
// Insertion sort of the range [lo, hi) alone, by adjacent swaps; stable. Its
// markers name the lines of INSERTION_SORT_RANGE_CODE, which every listing
// of an entry that calls it opens with.
void InsertionSort(SortArray& A, size_t lo, size_t hi);
#define INSERTION_SORT_RANGE_CODE \
    "procedure InsertionSort(A, lo, hi):\n"  /* 1 */ \
    "    for i from lo + 1 to hi - 1:\n"     /* 2 */ \
    "        key = A[i]\n"                   /* 3 */ \
    "        for j from i down to lo + 1:\n" /* 4 */ \
    "            if not (A[j - 1] > key):\n" /* 5 */ \
    "                break\n"                /* 6 */ \
    "            swap A[j - 1], A[j]\n"      /* 7 */
void BinaryInsertionSort(SortArray& A);
void BubbleSort(SortArray& A);
void CocktailShakerSort(SortArray& A);
void GnomeSort(SortArray& A);
void CombSort(SortArray& A);
void ShellSort(SortArray& A);
// Shell sort on Ciura's gaps; CiuraGaps(n) lists those below n, largest first.
void ShellSortCiura(SortArray& A);
std::vector<size_t> CiuraGaps(size_t n);
// Shell sort on Pratt's gaps, every 2^p 3^q; PrattGaps(n) lists those below n,
// largest first.
void ShellSortPratt(SortArray& A);
std::vector<size_t> PrattGaps(size_t n);
// Shell sort on Knuth's gaps 1, 4, 13, 40, ... (h = 3h + 1); KnuthGaps(n)
// lists those Knuth uses for n items, largest first.
void ShellSortKnuth(SortArray& A);
std::vector<size_t> KnuthGaps(size_t n);
// Shell sort on Sedgewick's gaps 1, 8, 23, 77, 281, ...; SedgewickGaps(n)
// lists those below n, largest first.
void ShellSortSedgewick(SortArray& A);
std::vector<size_t> SedgewickGaps(size_t n);
void OddEvenSort(SortArray& A);

#endif
