#include "algorithms/bogosort.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

bool BogoCheckSorted(SortArray& A)
{
    const size_t n = A.size();
    SortItem prev = A[0];
    A.mark(0, COLOUR_CONFIRMED);

    size_t i = 1;
    while (i < n) {
        const SortItem cur = A[i];
        if (prev > cur) break;
        prev = cur;
        A.mark(i, COLOUR_CONFIRMED);
        ++i;
    }
    if (i == n) return true;

    // from i down to 0: position i was never marked, so clearing it changes
    // nothing, and every mark the scan set is removed
    for (size_t k = i; k > 0; --k) A.unmark(k);
    A.unmark(0);
    return false;
}

void BogoSort(SortArray& A)
{
    const size_t n = A.size();
    std::vector<uint64_t> perm(n);
    std::iota(perm.begin(), perm.end(), 0);

    while (!BogoCheckSorted(A)) {
        std::mt19937 engine(A.run().DeviceRandom()); // a new device number for every attempt
        std::shuffle(perm.begin(), perm.end(), engine); // from the previous attempt's order

        // Moves the item at perm[j] to j for every j, one swap per step along
        // each cycle of the permutation.
        std::vector<uint8_t> pmark(n, 0);
        for (size_t i = 0; i < n; ++i) {
            if (pmark[i]) continue;
            size_t j = i;
            while (perm[j] != i) {
                ASSERT(!pmark[j]);
                A.swap(j, perm[j]);
                pmark[j] = 1;
                j = perm[j];
            }
            ASSERT(!pmark[j]);
            pmark[j] = 1;
        }
        for (size_t i = 0; i < n; ++i) ASSERT(pmark[i]);
    }
}

void BozoSort(SortArray& A)
{
    const size_t n = A.size();
    SortRun& run = A.run();
    // a stream of the run's own, seeded from the random device
    run.Seed(run.DeviceRandom());

    while (!BogoCheckSorted(A)) {
        const size_t a = static_cast<size_t>(run.Random()) % n;
        const size_t b = static_cast<size_t>(run.Random()) % n;
        A.swap(a, b);
    }
}

static void StoogeSortRange(SortArray& A, int32_t i, int32_t j)
{
    {
        const SortItem& a = A[i];
        const SortItem& b = A[j];
        if (a > b) A.swap(i, j);
    }
    if (j - i >= 2) {
        const int32_t t = (j - i + 1) / 3;
        A.mark(i, COLOUR_BOUNDARY);
        A.mark(j, COLOUR_BOUNDARY);
        StoogeSortRange(A, i, j - t);
        StoogeSortRange(A, i + t, j);
        StoogeSortRange(A, i, j - t);
        A.unmark(i);
        A.unmark(j);
    }
}

void StoogeSort(SortArray& A)
{
    StoogeSortRange(A, 0, static_cast<int32_t>(A.size()) - 1);
}

static void SlowSortRange(SortArray& A, int32_t i, int32_t j)
{
    if (i >= j) return;
    const int32_t m = (i + j) / 2;
    SlowSortRange(A, i, m);
    SlowSortRange(A, m + 1, j);
    {
        const SortItem& a = A[m];
        const SortItem& b = A[j];
        if (a > b) A.swap(m, j);
    }
    A.mark(j, COLOUR_SORTED); // the largest item of the range is settled
    SlowSortRange(A, i, j - 1);
    A.unmark(j);
}

void SlowSort(SortArray& A)
{
    SlowSortRange(A, 0, static_cast<int32_t>(A.size()) - 1);
}

// ---------------------------------------------------------------------------
// Bogobogo sort, as sort visualisers run it: to sort the first k items, sort
// the first k - 1 of them by bogobogo sort, then check that the k-th item is
// not below the last of them; if it is, shuffle all k items and start over.
// The shuffle is Fisher and Yates's, on the run's stream seeded once from the
// random device. The end of the prefix being sorted is marked.

static void BogobogoPrefix(SortArray& A, size_t k)
{
    if (k < 2) return;
    SortRun& run = A.run();
    for (;;) {
        BogobogoPrefix(A, k - 1);
        const SortItem& last_of_prefix = A[k - 2];
        const SortItem& next = A[k - 1];
        if (!(last_of_prefix > next)) return;
        A.mark(k - 1, COLOUR_BOUNDARY);
        for (size_t i = k - 1; i > 0; --i) {
            const size_t j = static_cast<size_t>(run.Random()) % (i + 1);
            A.swap(i, j);
        }
        A.unmark(k - 1);
    }
}

void BogobogoSort(SortArray& A)
{
    SortRun& run = A.run();
    run.Seed(run.DeviceRandom());
    BogobogoPrefix(A, A.size());
}

// ---------------------------------------------------------------------------
// Permutation sort: tries the permutations of the array one by one, in the
// order of Heap's algorithm (each differs from the one before by a single
// swap), and stops at the first that the marked scan finds sorted.

void PermutationSort(SortArray& A)
{
    const size_t n = A.size();
    if (n == 0) return;
    std::vector<size_t> c(n, 0); // Heap's algorithm's loop counters, iteratively
    size_t i = 1;
    while (!BogoCheckSorted(A)) {
        while (i < n && c[i] >= i) {
            c[i] = 0;
            ++i;
        }
        ASSERT(i < n); // some permutation is sorted
        if (i % 2 == 0) A.swap(0, i);
        else A.swap(c[i], i);
        ++c[i];
        i = 1;
    }
}

// ---------------------------------------------------------------------------
// Silly sort: sorts both halves of a range, moves the smaller of their
// minima to the front, then sorts the rest of the range again from scratch.

static void SillySortRange(SortArray& A, int32_t i, int32_t j)
{
    if (i >= j) return;
    const int32_t m = (i + j) / 2;
    SillySortRange(A, i, m);
    SillySortRange(A, m + 1, j);
    {
        const SortItem& a = A[i];
        const SortItem& b = A[m + 1];
        if (a > b) A.swap(i, m + 1);
    }
    A.mark(i, COLOUR_SORTED); // the smallest item of the range is settled
    SillySortRange(A, i + 1, j);
    A.unmark(i);
}

void SillySort(SortArray& A)
{
    SillySortRange(A, 0, static_cast<int32_t>(A.size()) - 1);
}

// ---------------------------------------------------------------------------
// Stupid sort: walks from the front until two neighbours are out of order,
// swaps them and walks again from the front. The walking position is watched.

void StupidSort(SortArray& A)
{
    const size_t n = A.size();
    if (n < 2) return;
    Watched<uint64_t> i = 0;
    A.watch(&i, COLOUR_POINTER);
    while (i + 1 < n) {
        const SortItem& a = A[i];
        const SortItem& b = A[i + 1];
        if (a > b) {
            A.swap(i, i + 1);
            i = 0;
        }
        else {
            ++i;
        }
    }
    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// Sleep sort on a virtual clock: every item starts a sleeper that wakes after
// as many ticks as its key and writes the item to the next free position.
// Nothing sleeps for real: the clock jumps from one wake-up to the next, and
// sleepers that wake on the same tick wake in the order they started, as the
// timers of a scheduler do. No comparisons of items; the sleepers' timer
// queue is the scheduler's, not the algorithm's.

void SleepSort(SortArray& A)
{
    const size_t n = A.size();
    std::vector<SortItem> sleeper(n);
    std::vector<std::pair<int64_t, size_t>> timers(n); // (wake-up tick, start order)
    for (size_t i = 0; i < n; ++i) {
        sleeper[i] = A[i];
        timers[i] = {sleeper[i].read(), i};
    }
    std::sort(timers.begin(), timers.end());

    Watched<uint64_t> next = 0;
    A.watch(&next, COLOUR_POINTER);
    for (const auto& timer : timers) {
        A.set(next, sleeper[timer.second]);
        ++next;
    }
    A.unwatch_all();
}
