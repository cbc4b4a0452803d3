#include "algorithms/bogosort.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

// The listings of bogo, bozo and permutation sort open with the check, so
// that its markers name the same lines in each.
#define IS_SORTED_CODE \
    "procedure IsSorted(A):\n"                              /* 1 */ \
    "    prev = A[0]; i = 1\n"                              /* 2 */ \
    "    while i < n:\n"                                    /* 3 */ \
    "        cur = A[i]; if prev > cur: return false\n"     /* 4 */ \
    "        prev = cur; i = i + 1\n"                       /* 5 */ \
    "    return true\n"                                     /* 6 */

bool BogoCheckSorted(SortArray& A)
{
    const size_t n = A.size();
    A.line(2);
    SortItem prev = A[0];
    A.mark(0, COLOUR_CONFIRMED);

    size_t i = 1;
    A.line(3);
    while (i < n) {
        A.line(4);
        const SortItem cur = A[i];
        if (prev > cur) break;
        A.line(5);
        prev = cur;
        A.mark(i, COLOUR_CONFIRMED);
        ++i;
        A.line(3);
    }
    if (i == n) {
        A.line(6);
        return true;
    }

    // from i down to 0: position i was never marked, so clearing it changes
    // nothing, and every mark the scan set is removed
    for (size_t k = i; k > 0; --k) A.unmark(k);
    A.unmark(0);
    return false;
}

static const char BOGO_SORT_CODE[] = IS_SORTED_CODE
    "procedure BogoSort(A):\n"                                               //  7
    "    perm = 0, 1, ..., n - 1\n"                                          //  8
    "    while not IsSorted(A):\n"                                           //  9
    "        shuffle perm at random\n"                                       // 10
    "        for each cycle of perm: swap A[j], A[perm[j]]; j = perm[j]\n";  // 11

void BogoSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(8);
    std::vector<uint64_t> perm(n);
    std::iota(perm.begin(), perm.end(), 0);

    A.line(9);
    while (!BogoCheckSorted(A)) {
        A.line(10);
        std::mt19937 engine(A.run().DeviceRandom()); // a new device number for every attempt
        std::shuffle(perm.begin(), perm.end(), engine); // from the previous attempt's order
        A.line(11);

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
        A.line(9);
    }
}

static const char BOZO_SORT_CODE[] = IS_SORTED_CODE
    "procedure BozoSort(A):\n"                             //  7
    "    while not IsSorted(A):\n"                         //  8
    "        a = random index; b = random index\n"         //  9
    "        swap A[a], A[b]\n";                           // 10

void BozoSort(SortArray& A)
{
    const size_t n = A.size();
    SortRun& run = A.run();
    // a stream of the run's own, seeded from the random device
    run.Seed(run.DeviceRandom());

    A.line(8);
    while (!BogoCheckSorted(A)) {
        A.line(9);
        const size_t a = static_cast<size_t>(run.Random()) % n;
        const size_t b = static_cast<size_t>(run.Random()) % n;
        A.line(10);
        A.swap(a, b);
        A.line(8);
    }
}

static const char STOOGE_SORT_CODE[] =
    "procedure StoogeSort(A, i, j):\n"            // 1
    "    if A[i] > A[j]: swap A[i], A[j]\n"       // 2
    "    if j - i >= 2:\n"                        // 3
    "        t = (j - i + 1) / 3\n"               // 4
    "        StoogeSort(A, i, j - t)\n"           // 5
    "        StoogeSort(A, i + t, j)\n"           // 6
    "        StoogeSort(A, i, j - t)\n"           // 7
    "procedure StoogeSort(A):\n"                  // 8
    "    StoogeSort(A, 0, n - 1)\n";              // 9

static void StoogeSortRange(SortArray& A, int32_t i, int32_t j)
{
    A.line(2);
    {
        const SortItem& a = A[i];
        const SortItem& b = A[j];
        if (a > b) A.swap(i, j);
    }
    A.line(3);
    if (j - i >= 2) {
        A.line(4);
        const int32_t t = (j - i + 1) / 3;
        A.mark(i, COLOUR_BOUNDARY);
        A.mark(j, COLOUR_BOUNDARY);
        A.line(5);
        StoogeSortRange(A, i, j - t);
        A.line(6);
        StoogeSortRange(A, i + t, j);
        A.line(7);
        StoogeSortRange(A, i, j - t);
        A.unmark(i);
        A.unmark(j);
    }
}

void StoogeSort(SortArray& A)
{
    A.line(9);
    StoogeSortRange(A, 0, static_cast<int32_t>(A.size()) - 1);
}

static const char SLOW_SORT_CODE[] =
    "procedure SlowSort(A, i, j):\n"              // 1
    "    if i >= j: return\n"                     // 2
    "    m = (i + j) / 2\n"                       // 3
    "    SlowSort(A, i, m)\n"                     // 4
    "    SlowSort(A, m + 1, j)\n"                 // 5
    "    if A[m] > A[j]: swap A[m], A[j]\n"       // 6
    "    SlowSort(A, i, j - 1)\n"                 // 7
    "procedure SlowSort(A):\n"                    // 8
    "    SlowSort(A, 0, n - 1)\n";                // 9

static void SlowSortRange(SortArray& A, int32_t i, int32_t j)
{
    A.line(2);
    if (i >= j) return;
    A.line(3);
    const int32_t m = (i + j) / 2;
    A.line(4);
    SlowSortRange(A, i, m);
    A.line(5);
    SlowSortRange(A, m + 1, j);
    A.line(6);
    {
        const SortItem& a = A[m];
        const SortItem& b = A[j];
        if (a > b) A.swap(m, j);
    }
    A.mark(j, COLOUR_SORTED); // the largest item of the range is settled
    A.line(7);
    SlowSortRange(A, i, j - 1);
    A.unmark(j);
}

void SlowSort(SortArray& A)
{
    A.line(9);
    SlowSortRange(A, 0, static_cast<int32_t>(A.size()) - 1);
}

// ---------------------------------------------------------------------------
// Bogobogo sort, as sort visualisers run it: to sort the first k items, sort
// the first k - 1 of them by bogobogo sort, then check that the k-th item is
// not below the last of them; if it is, shuffle all k items and start over.
// The shuffle is Fisher and Yates's, on the run's stream seeded once from the
// random device. The end of the prefix being sorted is marked.

static const char BOGOBOGO_SORT_CODE[] =
    "procedure BogobogoPrefix(A, k):\n"                                        // 1
    "    if k < 2: return\n"                                                   // 2
    "    loop:\n"                                                              // 3
    "        BogobogoPrefix(A, k - 1)\n"                                       // 4
    "        if not A[k - 2] > A[k - 1]: return\n"                             // 5
    "        for i from k - 1 down to 1: j = random in 0..i; swap A[i], A[j]\n" // 6
    "procedure BogobogoSort(A):\n"                                             // 7
    "    BogobogoPrefix(A, n)\n";                                              // 8

static void BogobogoPrefix(SortArray& A, size_t k)
{
    A.line(2);
    if (k < 2) return;
    SortRun& run = A.run();
    A.line(3);
    for (;;) {
        A.line(4);
        BogobogoPrefix(A, k - 1);
        A.line(5);
        const SortItem& last_of_prefix = A[k - 2];
        const SortItem& next = A[k - 1];
        if (!(last_of_prefix > next)) return;
        A.mark(k - 1, COLOUR_BOUNDARY);
        A.line(6);
        for (size_t i = k - 1; i > 0; --i) {
            const size_t j = static_cast<size_t>(run.Random()) % (i + 1);
            A.swap(i, j);
        }
        A.unmark(k - 1);
        A.line(3);
    }
}

void BogobogoSort(SortArray& A)
{
    SortRun& run = A.run();
    run.Seed(run.DeviceRandom());
    A.line(8);
    BogobogoPrefix(A, A.size());
}

// ---------------------------------------------------------------------------
// Permutation sort: tries the permutations of the array one by one, in the
// order of Heap's algorithm (each differs from the one before by a single
// swap), and stops at the first that the marked scan finds sorted.

static const char PERMUTATION_SORT_CODE[] = IS_SORTED_CODE
    "procedure PermutationSort(A):\n"                                   //  7
    "    if n == 0: return\n"                                           //  8
    "    c = n zeros; i = 1\n"                                          //  9
    "    while not IsSorted(A):\n"                                      // 10
    "        while i < n and c[i] >= i: c[i] = 0; i = i + 1\n"          // 11
    "        if i is even: swap A[0], A[i]\n"                           // 12
    "        else: swap A[c[i]], A[i]\n"                                // 13
    "        c[i] = c[i] + 1; i = 1\n";                                 // 14

void PermutationSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(8);
    if (n == 0) return;
    A.line(9);
    std::vector<size_t> c(n, 0); // Heap's algorithm's loop counters, iteratively
    size_t i = 1;
    A.line(10);
    while (!BogoCheckSorted(A)) {
        A.line(11);
        while (i < n && c[i] >= i) {
            c[i] = 0;
            ++i;
        }
        ASSERT(i < n); // some permutation is sorted
        A.line(12);
        if (i % 2 == 0) {
            A.swap(0, i);
        }
        else {
            A.line(13);
            A.swap(c[i], i);
        }
        A.line(14);
        ++c[i];
        i = 1;
        A.line(10);
    }
}

// ---------------------------------------------------------------------------
// Silly sort: sorts both halves of a range, moves the smaller of their
// minima to the front, then sorts the rest of the range again from scratch.

static const char SILLY_SORT_CODE[] =
    "procedure SillySort(A, i, j):\n"                     // 1
    "    if i >= j: return\n"                             // 2
    "    m = (i + j) / 2\n"                               // 3
    "    SillySort(A, i, m)\n"                            // 4
    "    SillySort(A, m + 1, j)\n"                        // 5
    "    if A[i] > A[m + 1]: swap A[i], A[m + 1]\n"       // 6
    "    SillySort(A, i + 1, j)\n"                        // 7
    "procedure SillySort(A):\n"                           // 8
    "    SillySort(A, 0, n - 1)\n";                       // 9

static void SillySortRange(SortArray& A, int32_t i, int32_t j)
{
    A.line(2);
    if (i >= j) return;
    A.line(3);
    const int32_t m = (i + j) / 2;
    A.line(4);
    SillySortRange(A, i, m);
    A.line(5);
    SillySortRange(A, m + 1, j);
    A.line(6);
    {
        const SortItem& a = A[i];
        const SortItem& b = A[m + 1];
        if (a > b) A.swap(i, m + 1);
    }
    A.mark(i, COLOUR_SORTED); // the smallest item of the range is settled
    A.line(7);
    SillySortRange(A, i + 1, j);
    A.unmark(i);
}

void SillySort(SortArray& A)
{
    A.line(9);
    SillySortRange(A, 0, static_cast<int32_t>(A.size()) - 1);
}

// ---------------------------------------------------------------------------
// Stupid sort: walks from the front until two neighbours are out of order,
// swaps them and walks again from the front. The walking position is watched.

static const char STUPID_SORT_CODE[] =
    "if n < 2: return\n"                  // 1
    "i = 0\n"                             // 2
    "while i + 1 < n:\n"                  // 3
    "    if A[i] > A[i + 1]:\n"           // 4
    "        swap A[i], A[i + 1]\n"       // 5
    "        i = 0\n"                     // 6
    "    else:\n"                         // 7
    "        i = i + 1\n";                // 8

void StupidSort(SortArray& A)
{
    const size_t n = A.size();
    A.line(1);
    if (n < 2) return;
    A.line(2);
    Watched<uint64_t> i = 0;
    A.watch(&i, COLOUR_POINTER);
    A.line(3);
    while (i + 1 < n) {
        A.line(4);
        const SortItem& a = A[i];
        const SortItem& b = A[i + 1];
        if (a > b) {
            A.line(5);
            A.swap(i, i + 1);
            A.line(6);
            i = 0;
        }
        else {
            A.line(8);
            ++i;
        }
        A.line(3);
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

static const char SLEEP_SORT_CODE[] =
    "for i from 0 to n - 1:\n"                                              // 1
    "    sleeper[i] = A[i]\n"                                               // 2
    "    timers[i] = (key of sleeper[i], i): wake after that many ticks\n"  // 3
    "order timers by wake-up tick, then by start (the scheduler's queue)\n" // 4
    "next = 0\n"                                                            // 5
    "for each timer in that order:\n"                                       // 6
    "    A[next] = sleeper[the timer's start]\n"                            // 7
    "    next = next + 1\n";                                                // 8

void SleepSort(SortArray& A)
{
    const size_t n = A.size();
    std::vector<SortItem> sleeper(n);
    std::vector<std::pair<int64_t, size_t>> timers(n); // (wake-up tick, start order)
    A.line(1);
    for (size_t i = 0; i < n; ++i) {
        A.line(2);
        sleeper[i] = A[i];
        A.line(3);
        timers[i] = {sleeper[i].read(), i};
        A.line(1);
    }
    A.line(4);
    std::sort(timers.begin(), timers.end());

    A.line(5);
    Watched<uint64_t> next = 0;
    A.watch(&next, COLOUR_POINTER);
    A.line(6);
    for (const auto& timer : timers) {
        A.line(7);
        A.set(next, sleeper[timer.second]);
        A.line(8);
        ++next;
        A.line(6);
    }
    A.unwatch_all();
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_bogosort_listings[] = {
    {&BogoSort, BOGO_SORT_CODE, ""},
    {&BozoSort, BOZO_SORT_CODE, ""},
    {&BogobogoSort, BOGOBOGO_SORT_CODE, ""},
    {&PermutationSort, PERMUTATION_SORT_CODE, ""},
    {&StoogeSort, STOOGE_SORT_CODE, ""},
    {&SlowSort, SLOW_SORT_CODE, ""},
    {&SillySort, SILLY_SORT_CODE, ""},
    {&StupidSort, STUPID_SORT_CODE, "i"},
    {&SleepSort, SLEEP_SORT_CODE, "next"},
};
const size_t g_bogosort_listings_size = sizeof g_bogosort_listings / sizeof g_bogosort_listings[0];
