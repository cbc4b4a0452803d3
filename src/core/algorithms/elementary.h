// Elementary sorts: selection, insertion, binary insertion, bubble, cocktail
// shaker, gnome, comb, shell and odd-even sort.
#ifndef QUORVEX_ALGORITHMS_ELEMENTARY_H
#define QUORVEX_ALGORITHMS_ELEMENTARY_H

#include <cstddef>

#include "SortArray.h"

void SelectionSort(SortArray& A);
void InsertionSort(SortArray& A);
// Insertion sort of the range [lo, hi) alone, by adjacent swaps; stable.
void InsertionSort(SortArray& A, size_t lo, size_t hi);
void BinaryInsertionSort(SortArray& A);
void BubbleSort(SortArray& A);
void CocktailShakerSort(SortArray& A);
void GnomeSort(SortArray& A);
void CombSort(SortArray& A);
void ShellSort(SortArray& A);
void OddEvenSort(SortArray& A);

#endif
