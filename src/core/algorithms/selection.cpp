#include "algorithms/selection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Double selection sort: each scan of the unsorted part lo..hi finds its
// smallest and its largest item; the smallest goes to lo, the largest to hi.
// An item is compared with the largest only when it is not below the
// smallest. Ties keep the earlier item. Both exchanges are made even when an
// item is in place already, as selection sort does.
void DoubleSelectionSort(SortArray& A)
{
    const size_t n = A.size();
    Watched<uint64_t> jMin = 0, jMax = 0;
    A.watch(&jMin, COLOUR_POINTER);
    A.watch(&jMax, COLOUR_POINTER);

    for (size_t lo = 0, hi = n - 1; n > 1 && lo < hi; ++lo, --hi) {
        jMin = lo;
        jMax = lo;
        for (size_t j = lo + 1; j <= hi; ++j) {
            const SortItem x = A[j];
            const SortItem& least = A[jMin];
            if (x < least) {
                jMin = j;
                continue;
            }
            const SortItem& most = A[jMax];
            if (x > most) jMax = j;
        }
        A.swap(lo, jMin);
        if (jMax == lo) jMax = jMin; // the largest just moved from lo to jMin
        A.swap(hi, jMax);

        if (lo > 0) {
            A.unmark(lo - 1);
            A.unmark(hi + 1);
        }
        A.mark(lo, COLOUR_SORTED);
        A.mark(hi, COLOUR_SORTED);
    }
    A.unwatch_all();
}

// Tournament sort (Knuth's tree selection): a knockout tournament whose
// players are the array's positions, on a complete binary winner tree with
// the n leaves at nodes n..2n - 1 and the matches at nodes 1..n - 1. Each
// match is one comparison; the smaller item wins, and of equal items the one
// from the lower position (stable). The champion goes out to the result, its
// leaf is left empty, and only the matches on its path are replayed; a match
// against an empty side costs nothing. So it needs n - 1 comparisons to
// build and at most n*ceil(lg n) - 2^ceil(lg n) + 1 in all. The items taken
// out are marked as placed; the result is written back at the end.
void TournamentSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    const uint32_t EMPTY = UINT32_MAX;
    std::vector<uint32_t> tree(2 * n);
    for (size_t i = 0; i < n; ++i) tree[n + i] = static_cast<uint32_t>(i);

    auto play = [&](size_t v) {
        const uint32_t a = tree[2 * v], b = tree[2 * v + 1];
        if (a == EMPTY) return b;
        if (b == EMPTY) return a;
        const SortItem& x = A[a];
        const SortItem& y = A[b];
        const int c = x.compare_to(y);
        return (c < 0 || (c == 0 && a < b)) ? a : b;
    };

    for (size_t v = n - 1; v >= 1; --v) tree[v] = play(v);

    std::vector<SortItem> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t champion = tree[1];
        out.push_back(A[champion]);
        A.mark(champion, COLOUR_SORTED);
        tree[n + champion] = EMPTY;
        for (size_t v = (n + champion) / 2; v >= 1; v /= 2) tree[v] = play(v);
    }

    A.unmark_all();
    for (size_t k = 0; k < n; ++k) A.set(k, out[k]);
}
