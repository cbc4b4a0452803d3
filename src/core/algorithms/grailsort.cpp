#include "algorithms/grailsort.h"

#include <cstdint>

// Grail sort as Astrelin published it (2013), in its variant without an
// external buffer. It gathers up to sqrt(n) + n/sqrt(n) distinct keys at the
// front: the first n/sqrt(n) tag the blocks of a merge, the next sqrt(n) are
// the internal buffer that merges swap items through. Runs of the buffer's
// length are built by swap merges through the buffer; then each level cuts
// pairs of runs into blocks, orders the blocks by their first items (ties by
// their keys, which keeps it stable) with a selection sort, and merges the
// blocks in place through the buffer. With too few distinct keys for a
// buffer, the keys alone tag the blocks and merges go by rotations; with fewer
// than 4, a bottom-up merge sort by rotations does the whole work. At the end
// the keys are sorted by insertion and merged into the rest by rotations.
//
// Every exchange is one swap of the array, every comparison reads both items
// and compares them once. The gathered keys are marked while they tag blocks.

static const char GRAIL_SORT_CODE[] =
    "procedure GrailSort(A):\n"                                                       //  1
    "    if n < 16: InsertSort(A, 0, n); return\n"                                    //  2
    "    lblock = the least power of two with lblock * lblock >= n\n"                 //  3
    "    lkeys = (n - 1) / lblock + 1\n"                                              //  4
    "    found = FindKeys(A, lkeys + lblock), distinct items gathered in front\n"     //  5
    "    havebuf = true; if found < lkeys + lblock:\n"                                //  6
    "        if found < 4: LazyStableSort(A, 0, n), merging by rotations; return\n"  //  7
    "        lkeys = lblock; while lkeys > found: lkeys = lkeys / 2\n"                //  8
    "        havebuf = false; lblock = 0\n"                                           //  9
    "    ptr = lblock + lkeys; cbuf = lblock if havebuf, else lkeys\n"               // 10
    "    BuildBlocks(ptr, n - ptr, cbuf): runs of 2cbuf, merged through the buffer\n" // 11
    "    while n - ptr > (cbuf = 2cbuf):\n"                                           // 12
    "        lb = lblock; chavebuf = havebuf\n"                                       // 13
    "        if not havebuf and lkeys > 4 and lkeys / 8 * lkeys >= cbuf:\n"          // 14
    "            lb = lkeys / 2; chavebuf = true\n"                                   // 15
    "        else if not havebuf:\n"                                                  // 16
    "            nk = 1; s = cbuf * found / 2\n"                                      // 17
    "            while nk < lkeys and s != 0: nk = 2nk; s = s / 8\n"                  // 18
    "            lb = 2cbuf / nk\n"                                                   // 19
    "        CombineBlocks(0, ptr, n - ptr, cbuf, lb, chavebuf)\n"                    // 20
    "    InsertSort(A, 0, ptr); MergeWithoutBuffer(A, 0, ptr, n - ptr)\n"             // 21
    "procedure CombineBlocks(keys, arr, len, LL, lblock, havebuf):\n"                // 22
    "    for each pair of runs of LL items from arr (a last run alone is done):\n"    // 23
    "        NBlk = its whole blocks; InsertSort(keys, NBlk, + 1 for the last)\n"     // 24
    "        for u from 1 to NBlk - 1:\n"                                             // 25
    "            p = the least of blocks u - 1 .. NBlk - 1 by first item, then key\n" // 26
    "            if p != u - 1: swap the blocks u - 1 and p, and their keys\n"        // 27
    "        nbl2 = the left run's blocks at the end that go after a short piece\n"  // 28
    "        MergeBuffersLeft: each block merged with the rest before it\n"          // 29
    "    if havebuf: move the buffer back up over the merged items\n";               // 30

namespace {

// Below this many items, insertion sort alone.
const int64_t INSERTION_SIZE = 16;
// Fewer distinct keys than this: no block merging at all.
const int64_t MIN_KEYS = 4;

class Grail
{
public:
    explicit Grail(SortArray& A) : m_A(A) {}

    void Sort(int64_t arr, int64_t len);

private:
    // -1, 0 or 1 as the item at i is below, equal to or above the one at j.
    int Cmp(int64_t i, int64_t j)
    {
        const SortItem& a = m_A[static_cast<size_t>(i)];
        const SortItem& b = m_A[static_cast<size_t>(j)];
        return a.compare_to(b);
    }
    void Swap1(int64_t i, int64_t j) { m_A.swap(static_cast<size_t>(i), static_cast<size_t>(j)); }
    void SwapN(int64_t a, int64_t b, int64_t n)
    {
        for (int64_t k = 0; k < n; ++k) Swap1(a + k, b + k);
    }

    void Rotate(int64_t a, int64_t l1, int64_t l2);
    int64_t BinSearchLeft(int64_t arr, int64_t len, int64_t key);
    int64_t BinSearchRight(int64_t arr, int64_t len, int64_t key);
    int64_t FindKeys(int64_t arr, int64_t len, int64_t nkeys);
    void MergeWithoutBuffer(int64_t arr, int64_t len1, int64_t len2);
    void MergeLeft(int64_t arr, int64_t L1, int64_t L2, int64_t M);
    void MergeRight(int64_t arr, int64_t L1, int64_t L2, int64_t M);
    void SmartMergeWithBuffer(int64_t arr, int64_t& alen1, int& atype, int64_t len2, int64_t lkeys);
    void SmartMergeWithoutBuffer(int64_t arr, int64_t& alen1, int& atype, int64_t len2);
    void MergeBuffersLeft(int64_t keys, int64_t midkey, int64_t arr, int64_t nblock, int64_t lblock,
                          bool havebuf, int64_t aBlockCount, int64_t lastLen);
    void BuildBlocks(int64_t arr, int64_t L, int64_t K);
    void CombineBlocks(int64_t keys, int64_t arr, int64_t len, int64_t LL, int64_t lblock, bool havebuf);
    void InsertSort(int64_t arr, int64_t len);
    void LazyStableSort(int64_t arr, int64_t L);

    SortArray& m_A;
};

// Exchanges the l1 items at a with the l2 items after them, by block swaps.
void Grail::Rotate(int64_t a, int64_t l1, int64_t l2)
{
    while (l1 != 0 && l2 != 0) {
        if (l1 <= l2) {
            SwapN(a, a + l1, l1);
            a += l1;
            l2 -= l1;
        }
        else {
            SwapN(a + (l1 - l2), a + l1, l2);
            l1 -= l2;
        }
    }
}

// The number of items of the sorted range below the item at key.
int64_t Grail::BinSearchLeft(int64_t arr, int64_t len, int64_t key)
{
    int64_t a = -1, b = len;
    while (a < b - 1) {
        const int64_t c = a + ((b - a) >> 1);
        if (Cmp(arr + c, key) >= 0) b = c;
        else a = c;
    }
    return b;
}

// The number of items of the sorted range not above the item at key.
int64_t Grail::BinSearchRight(int64_t arr, int64_t len, int64_t key)
{
    int64_t a = -1, b = len;
    while (a < b - 1) {
        const int64_t c = a + ((b - a) >> 1);
        if (Cmp(arr + c, key) > 0) b = c;
        else a = c;
    }
    return b;
}

// Gathers up to nkeys distinct items, sorted, at the front of the range,
// keeping the order of the others; returns how many it found.
int64_t Grail::FindKeys(int64_t arr, int64_t len, int64_t nkeys)
{
    int64_t h = 1, h0 = 0; // the keys so far: h items at arr + h0
    for (int64_t u = 1; u < len && h < nkeys; ++u) {
        const int64_t r = BinSearchLeft(arr + h0, h, arr + u);
        if (r == h || Cmp(arr + u, arr + h0 + r) != 0) {
            Rotate(arr + h0, h, u - (h0 + h)); // the keys move up to the new one
            h0 = u - h;
            Rotate(arr + h0 + r, h - r, 1); // which goes in its place
            ++h;
        }
    }
    Rotate(arr, h0, h);
    return h;
}

// Merges the sorted len1 items at arr with the len2 after them, by rotations.
void Grail::MergeWithoutBuffer(int64_t arr, int64_t len1, int64_t len2)
{
    if (len1 < len2) {
        while (len1 != 0) {
            const int64_t h = BinSearchLeft(arr + len1, len2, arr);
            if (h != 0) {
                Rotate(arr, len1, h);
                arr += h;
                len2 -= h;
            }
            if (len2 == 0) break;
            do {
                ++arr;
                --len1;
            } while (len1 != 0 && Cmp(arr, arr + len1) <= 0);
        }
    }
    else {
        while (len2 != 0) {
            const int64_t h = BinSearchRight(arr, len1, arr + (len1 + len2 - 1));
            if (h != len1) {
                Rotate(arr + h, len1 - h, len2);
                len1 = h;
            }
            if (len1 == 0) break;
            do {
                --len2;
            } while (len2 != 0 && Cmp(arr + len1 - 1, arr + len1 + len2 - 1) <= 0);
        }
    }
}

// Merges L1 items at arr with the L2 after them into arr + M onward (M < 0),
// swapping each with the buffer item there; the buffer ends up after them.
void Grail::MergeLeft(int64_t arr, int64_t L1, int64_t L2, int64_t M)
{
    int64_t p0 = 0, p1 = L1;
    L2 += L1;
    while (p1 < L2) {
        if (p0 == L1 || Cmp(arr + p0, arr + p1) > 0) Swap1(arr + (M++), arr + (p1++));
        else Swap1(arr + (M++), arr + (p0++));
    }
    if (M != p0) SwapN(arr + M, arr + p0, L1 - p0);
}

// The mirror image: merges from the back into the M buffer items after them.
void Grail::MergeRight(int64_t arr, int64_t L1, int64_t L2, int64_t M)
{
    int64_t p0 = L1 + L2 + M - 1, p2 = L1 + L2 - 1, p1 = L1 - 1;
    while (p1 >= 0) {
        if (p2 < L1 || Cmp(arr + p1, arr + p2) > 0) Swap1(arr + (p0--), arr + (p1--));
        else Swap1(arr + (p0--), arr + (p2--));
    }
    if (p2 != p0)
        while (p2 >= L1) Swap1(arr + (p0--), arr + (p2--));
}

// Merges the unfinished rest of a run (alen1 items at arr, from run atype:
// 0 the left run, 1 the right one) with the next block of the other run,
// through the buffer before arr, until one of them is used up; leaves in
// alen1 and atype what is left and of which run.
void Grail::SmartMergeWithBuffer(int64_t arr, int64_t& alen1, int& atype, int64_t len2, int64_t lkeys)
{
    int64_t p0 = -lkeys, p1 = 0, p2 = alen1, q1 = p2, q2 = p2 + len2;
    const int ftype = 1 - atype; // ties go to the left run
    while (p1 < q1 && p2 < q2) {
        if (Cmp(arr + p1, arr + p2) - ftype < 0) Swap1(arr + (p0++), arr + (p1++));
        else Swap1(arr + (p0++), arr + (p2++));
    }
    if (p1 < q1) {
        alen1 = q1 - p1;
        while (p1 < q1) Swap1(arr + (--q1), arr + (--q2));
    }
    else {
        alen1 = q2 - p2;
        atype = ftype;
    }
}

// The same by rotations, with no buffer.
void Grail::SmartMergeWithoutBuffer(int64_t arr, int64_t& alen1, int& atype, int64_t len2)
{
    if (len2 == 0) return;
    int64_t len1 = alen1;
    const int ftype = 1 - atype;
    if (len1 != 0 && Cmp(arr + (len1 - 1), arr + len1) - ftype >= 0) {
        while (len1 != 0) {
            const int64_t h = ftype ? BinSearchLeft(arr + len1, len2, arr) : BinSearchRight(arr + len1, len2, arr);
            if (h != 0) {
                Rotate(arr, len1, h);
                arr += h;
                len2 -= h;
            }
            if (len2 == 0) {
                alen1 = len1;
                return;
            }
            do {
                ++arr;
                --len1;
            } while (len1 != 0 && Cmp(arr, arr + len1) - ftype < 0);
        }
    }
    alen1 = len2;
    atype = ftype;
}

// Merges nblock blocks of lblock items at arr, ordered by their first items,
// whose keys tell which run each came from (below the key at midkey: the
// left run), followed by aBlockCount left-run blocks and a short last piece
// of lastLen right-run items.
void Grail::MergeBuffersLeft(int64_t keys, int64_t midkey, int64_t arr, int64_t nblock, int64_t lblock,
                             bool havebuf, int64_t aBlockCount, int64_t lastLen)
{
    if (nblock == 0) {
        const int64_t l = aBlockCount * lblock;
        if (havebuf) MergeLeft(arr, l, lastLen, -lblock);
        else MergeWithoutBuffer(arr, l, lastLen);
        return;
    }

    int64_t lrest = lblock;
    int frest = Cmp(keys, midkey) < 0 ? 0 : 1;
    int64_t pidx = lblock;
    for (int64_t cidx = 1; cidx < nblock; ++cidx, pidx += lblock) {
        int64_t prest = pidx - lrest;
        const int fnext = Cmp(keys + cidx, midkey) < 0 ? 0 : 1;
        if (fnext == frest) {
            if (havebuf) SwapN(arr + prest - lblock, arr + prest, lrest);
            prest = pidx;
            lrest = lblock;
        }
        else if (havebuf) {
            SmartMergeWithBuffer(arr + prest, lrest, frest, lblock, lblock);
        }
        else {
            SmartMergeWithoutBuffer(arr + prest, lrest, frest, lblock);
        }
    }

    int64_t prest = pidx - lrest;
    if (lastLen != 0) {
        if (frest != 0) {
            if (havebuf) SwapN(arr + prest - lblock, arr + prest, lrest);
            prest = pidx;
            lrest = lblock * aBlockCount;
            frest = 0;
        }
        else {
            lrest += lblock * aBlockCount;
        }
        if (havebuf) MergeLeft(arr + prest, lrest, lastLen, -lblock);
        else MergeWithoutBuffer(arr + prest, lrest, lastLen);
    }
    else if (havebuf) {
        SwapN(arr + prest, arr + (prest - lblock), lrest);
    }
}

// Sorts runs of 2K items of the L at arr by swap merges through the K buffer
// items before arr, which end up before arr again.
void Grail::BuildBlocks(int64_t arr, int64_t L, int64_t K)
{
    // pairs, moved two places down into the buffer
    for (int64_t m = 1; m < L; m += 2) {
        const int64_t u = Cmp(arr + (m - 1), arr + m) > 0 ? 1 : 0;
        Swap1(arr + (m - 3), arr + (m - 1 + u));
        Swap1(arr + (m - 2), arr + (m - u));
    }
    if (L % 2 != 0) Swap1(arr + (L - 1), arr + (L - 3));
    arr -= 2;
    for (int64_t h = 2; h < K; h *= 2) {
        int64_t p0 = 0;
        const int64_t p1 = L - 2 * h;
        for (; p0 <= p1; p0 += 2 * h) MergeLeft(arr + p0, h, h, -h);
        const int64_t rest = L - p0;
        if (rest > h) MergeLeft(arr + p0, h, rest - h, -h);
        else Rotate(arr + p0 - h, h, rest);
        arr -= h;
    }
    // the last level merges from the back, moving the buffer to the front
    const int64_t restk = L % (2 * K);
    int64_t p = L - restk;
    if (restk <= K) Rotate(arr + p, restk, K);
    else MergeRight(arr + p, K, restk - K, K);
    while (p > 0) {
        p -= 2 * K;
        MergeRight(arr + p, K, K, K);
    }
}

// Merges the pairs of sorted runs of LL items among the len at arr, cutting
// them into blocks of lblock items tagged by the keys at keys.
void Grail::CombineBlocks(int64_t keys, int64_t arr, int64_t len, int64_t LL, int64_t lblock, bool havebuf)
{
    m_A.line(23);
    const int64_t M = len / (2 * LL);
    int64_t lrest = len % (2 * LL);
    if (lrest <= LL) { // a single run at the end is merged already
        len -= lrest;
        lrest = 0;
    }
    for (int64_t b = 0; b <= M; ++b) {
        if (b == M && lrest == 0) break;
        m_A.line(24);
        const int64_t arr1 = arr + b * 2 * LL;
        const int64_t NBlk = (b == M ? lrest : 2 * LL) / lblock;
        InsertSort(keys, NBlk + (b == M ? 1 : 0));
        int64_t midkey = LL / lblock;

        // selection sort of the blocks by first item, then by key
        m_A.line(25);
        for (int64_t u = 1; u < NBlk; ++u) {
            m_A.line(26);
            int64_t p = u - 1;
            for (int64_t v = u; v < NBlk; ++v) {
                const int kc = Cmp(arr1 + p * lblock, arr1 + v * lblock);
                if (kc > 0 || (kc == 0 && Cmp(keys + p, keys + v) > 0)) p = v;
            }
            m_A.line(27);
            if (p != u - 1) {
                SwapN(arr1 + (u - 1) * lblock, arr1 + p * lblock, lblock);
                Swap1(keys + (u - 1), keys + p);
                if (midkey == u - 1 || midkey == p) midkey ^= (u - 1) ^ p;
            }
            m_A.line(25);
        }

        // left-run blocks at the end that go after the short last piece
        m_A.line(28);
        int64_t nbl2 = 0;
        const int64_t llast = (b == M) ? lrest % lblock : 0;
        if (llast != 0)
            while (nbl2 < NBlk && Cmp(arr1 + NBlk * lblock, arr1 + (NBlk - nbl2 - 1) * lblock) < 0) ++nbl2;
        m_A.line(29);
        MergeBuffersLeft(keys, keys + midkey, arr1, NBlk - nbl2, lblock, havebuf, nbl2, llast);
        m_A.line(23);
    }
    m_A.line(30);
    if (havebuf) { // the merges moved everything one buffer down: move the buffer back
        while (--len >= 0) Swap1(arr + len, arr + len - lblock);
    }
}

void Grail::InsertSort(int64_t arr, int64_t len)
{
    for (int64_t i = 1; i < len; ++i)
        for (int64_t j = i - 1; j >= 0 && Cmp(arr + j + 1, arr + j) < 0; --j) Swap1(arr + j, arr + j + 1);
}

// Bottom-up merge sort by rotations, for inputs with too few distinct keys.
void Grail::LazyStableSort(int64_t arr, int64_t L)
{
    for (int64_t m = 1; m < L; m += 2)
        if (Cmp(arr + m - 1, arr + m) > 0) Swap1(arr + m - 1, arr + m);
    for (int64_t h = 2; h < L; h *= 2) {
        int64_t p0 = 0;
        const int64_t p1 = L - 2 * h;
        for (; p0 <= p1; p0 += 2 * h) MergeWithoutBuffer(arr + p0, h, h);
        const int64_t rest = L - p0;
        if (rest > h) MergeWithoutBuffer(arr + p0, h, rest - h);
    }
}

void Grail::Sort(int64_t arr, int64_t len)
{
    m_A.line(2);
    if (len < INSERTION_SIZE) {
        InsertSort(arr, len);
        return;
    }

    m_A.line(3);
    int64_t lblock = 1; // the smallest power of two whose square reaches len
    while (lblock * lblock < len) lblock *= 2;
    m_A.line(4);
    int64_t lkeys = (len - 1) / lblock + 1;
    m_A.line(5);
    const int64_t findkeys = FindKeys(arr, len, lkeys + lblock);
    m_A.line(6);
    bool havebuf = true;
    if (findkeys < lkeys + lblock) {
        m_A.line(7);
        if (findkeys < MIN_KEYS) {
            LazyStableSort(arr, len);
            return;
        }
        m_A.line(8);
        lkeys = lblock;
        while (lkeys > findkeys) lkeys /= 2;
        m_A.line(9);
        havebuf = false;
        lblock = 0;
    }
    m_A.line(10);
    const int64_t ptr = lblock + lkeys;
    int64_t cbuf = havebuf ? lblock : lkeys;
    for (int64_t k = 0; k < lkeys; ++k) m_A.mark(static_cast<size_t>(arr + k), COLOUR_BOUNDARY);

    m_A.line(11);
    BuildBlocks(arr + ptr, len - ptr, cbuf);
    m_A.line(12);
    while (len - ptr > (cbuf *= 2)) {
        m_A.line(13);
        int64_t lb = lblock;
        bool chavebuf = havebuf;
        m_A.line(14);
        if (!havebuf && lkeys > 4 && lkeys / 8 * lkeys >= cbuf) { // half the keys serve as a buffer
            m_A.line(15);
            lb = lkeys / 2;
            chavebuf = true;
        }
        else {
            m_A.line(16);
            if (!havebuf) {
                m_A.line(17);
                int64_t nk = 1;
                m_A.line(18);
                for (int64_t s = cbuf * findkeys / 2; nk < lkeys && s != 0; s /= 8) nk *= 2;
                m_A.line(19);
                lb = (2 * cbuf) / nk;
            }
        }
        m_A.line(20);
        CombineBlocks(arr, arr + ptr, len - ptr, cbuf, lb, chavebuf);
        m_A.line(12);
    }

    for (int64_t k = 0; k < lkeys; ++k) m_A.unmark(static_cast<size_t>(arr + k));
    m_A.line(21);
    InsertSort(arr, ptr);
    MergeWithoutBuffer(arr, ptr, len - ptr);
}

} // namespace

void GrailSort(SortArray& A)
{
    Grail(A).Sort(0, static_cast<int64_t>(A.size()));
}

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_grailsort_listings[] = {
    {&GrailSort, GRAIL_SORT_CODE, ""},
};
const size_t g_grailsort_listings_size = sizeof g_grailsort_listings / sizeof g_grailsort_listings[0];
