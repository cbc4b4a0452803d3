/*
 * Sorts a SortArray with TimSort. It scans natural runs, reverses strictly descending ones, and
 * lengthens short runs to minRun by binary insertion. Each run goes onto the pending_ stack, which
 * is merged whenever the top lengths break the stack rules, and fully at the end. A merge first
 * gallops to trim the items of both runs that are already in place. It then copies the shorter
 * remainder into tmp_ and merges from the front (mergeLo) or the back (mergeHi), galloping while
 * one run keeps winning. minGallop_ carries the threshold from merge to merge, and an optional
 * observer is told of the state at fixed stages.
 */
#include "algorithms/timsort.h"

#include <algorithm>
#include <limits>
#include <utility>

static const char TIM_SORT_CODE[] =
    "procedure CountRun(A, lo, hi), the length of the run from lo:\n"            //  1
    "    if lo + 1 == hi: return 1\n"                                              //  2
    "    runHi = lo + 2; if A[lo + 1] < A[lo]:\n"                                  //  3
    "        while runHi < hi and A[runHi] < A[runHi - 1]: runHi = runHi + 1\n"    //  4
    "        reverse A[lo, runHi)\n"                                               //  5
    "    else:\n"                                                                  //  6
    "        while runHi < hi and not A[runHi] < A[runHi - 1]: runHi = runHi + 1\n" //  7
    "procedure BinarySort(A, lo, hi, start):\n"                                    //  8
    "    for start from max(start, lo + 1) to hi - 1:\n"                           //  9
    "        pivot = A[start]; left = the upper bound of pivot in A[lo, start)\n"  // 10
    "        move A[left, start) up by one; A[left] = pivot\n"                     // 11
    "procedure MergeAt(i):\n"                                                      // 12
    "    base1, len1, base2, len2 = runs i and i + 1; join them on the stack\n"    // 13
    "    k = GallopRight(A[base2], run 1); base1 = base1 + k; len1 = len1 - k\n"   // 14
    "    if len1 == 0: return\n"                                                   // 15
    "    len2 = GallopLeft(A[base1 + len1 - 1], run 2); if len2 == 0: return\n"   // 16
    "    if len1 <= len2: MergeLo: run 1 to tmp, merged from the front\n"          // 17
    "    else: MergeHi: run 2 to tmp, merged from the back\n"                      // 18
    "procedure TimSort(A):\n"                                                      // 19
    "    if n < 2: return\n"                                                       // 20
    "    if n < 32: BinarySort(A, 0, n, CountRun(A, 0, n)); return\n"              // 21
    "    minRun = MinRunLength(n); cur = 0\n"                                      // 22
    "    while cur < n:\n"                                                         // 23
    "        runLen = CountRun(A, cur, n)\n"                                       // 24
    "        if runLen < minRun:\n"                                                // 25
    "            force = min(n - cur, minRun)\n"                                   // 26
    "            BinarySort(A, cur, cur + force, cur + runLen); runLen = force\n"  // 27
    "        push (cur, runLen); MergeCollapse: MergeAt while the stack's rules break\n" // 28
    "        cur = cur + runLen\n"                                                 // 29
    "    MergeForceCollapse: MergeAt until one run is left\n";                     // 30

// Sorts the whole array. The static sort creates a TimSort object only when there are at least
// MIN_MERGE items.
void TimSort(SortArray& A)
{
    timsort::TimSort::sort(SortArrayBegin(A), SortArrayEnd(A));
}

namespace timsort {

namespace {

// The three comparison forms; each elementary comparison is one counted
// SortItem <, left operand as written.
// Sets the listing's line on the run of the array at.
inline void Line(const SortArrayIterator& at, uint16_t n) { at.m_array->line(n); }

// greater costs one counted comparison when x < y and two otherwise. lessOrEqual costs one when x
// < y and two otherwise.
inline bool less(const SortItem& x, const SortItem& y) { return x < y; }
inline bool greater(const SortItem& x, const SortItem& y) { return !(x < y) && (y < x); }
inline bool lessOrEqual(const SortItem& x, const SortItem& y) { return (x < y) || !(y < x); }

// The next gallop offset, 2 * ofs + 1, or maxOfs should that overflow.
inline int64_t NextOffset(int64_t ofs, int64_t maxOfs)
{
    // If doubling would overflow int64_t, maxOfs is returned instead, which ends the caller's
    // gallop loop.
    if (ofs > (std::numeric_limits<int64_t>::max() - 1) / 2) return maxOfs;
    return 2 * ofs + 1;
}

// Copies *src to *dest: the source is dereferenced first, then the destination.
inline void Move(const SortArrayIterator& src, const SortArrayIterator& dest)
{
    const SortItem& s = *src;
    SortItem& d = *dest;
    d = s;
}

// The gallops over any storage: at(i) yields the item at offset i of the run,
// one array dereference per call in the array forms.
template <typename At>
int64_t GallopRight(const SortItem& key, At at, int64_t len, int64_t hint)
{
    // Returns how many items of the run are not above key, so key would go after any equal items.
    // It searches outward from hint in steps of 1, 3, 7 and so on, then binary-searches the last
    // gap. Trace on [1,2,2,3,5] with key 2 and hint 0: it probes index 1 (2) and then index 3 (3),
    // giving the gap (1,3), and the binary search returns 3.
    ASSERT(len > 0 && hint >= 0 && hint < len);
    int64_t lastOfs = 0, ofs = 1;

    const SortItem& h = at(hint);
    if (less(key, h)) {
        // gallop left until at(hint - ofs) <= key < at(hint - lastOfs)
        const int64_t maxOfs = hint + 1;
        while (ofs < maxOfs) {
            const SortItem& p = at(hint - ofs);
            if (!less(key, p)) break;
            lastOfs = ofs;
            ofs = NextOffset(ofs, maxOfs);
        }
        // NextOffset can overshoot, so ofs is clamped to the last offset that is in range.
        if (ofs > maxOfs) ofs = maxOfs;
        const int64_t t = lastOfs;
        // Converts the leftward offsets to indices. lastOfs becomes -1 when the search reached
        // index 0.
        lastOfs = hint - ofs;
        ofs = hint - t;
    }
    else {
        // gallop right until at(hint + lastOfs) <= key < at(hint + ofs)
        const int64_t maxOfs = len - hint;
        while (ofs < maxOfs) {
            const SortItem& p = at(hint + ofs);
            if (less(key, p)) break;
            lastOfs = ofs;
            ofs = NextOffset(ofs, maxOfs);
        }
        if (ofs > maxOfs) ofs = maxOfs;
        lastOfs += hint;
        ofs += hint;
    }
    ASSERT(-1 <= lastOfs && lastOfs < ofs && ofs <= len);

    // upper bound in (lastOfs, ofs)
    int64_t first = lastOfs + 1, count = ofs - first;
    while (count > 0) {
        const int64_t half = count / 2;
        const SortItem& p = at(first + half);
        if (less(key, p)) {
            count = half;
        }
        else {
            first += half + 1;
            count -= half + 1;
        }
    }
    return first;
}

template <typename At>
int64_t GallopLeft(const SortItem& key, At at, int64_t len, int64_t hint)
{
    // Returns how many items of the run are below key, so key would go before any equal items.
    // Trace on [1,2,2,3] with key 2 and hint 3: index 2 holds 2, which is not below key, so the
    // search goes left to index 0 (1). That gives the gap (0,2), and the binary search returns 1.
    ASSERT(len > 0 && hint >= 0 && hint < len);
    int64_t lastOfs = 0, ofs = 1;

    const SortItem& h = at(hint);
    if (greater(key, h)) {
        // gallop right until at(hint + lastOfs) < key <= at(hint + ofs)
        const int64_t maxOfs = len - hint;
        while (ofs < maxOfs) {
            const SortItem& p = at(hint + ofs);
            if (!greater(key, p)) break;
            lastOfs = ofs;
            ofs = NextOffset(ofs, maxOfs);
        }
        if (ofs > maxOfs) ofs = maxOfs;
        lastOfs += hint;
        ofs += hint;
    }
    else {
        // gallop left until at(hint - ofs) < key <= at(hint - lastOfs)
        const int64_t maxOfs = hint + 1;
        while (ofs < maxOfs) {
            const SortItem& p = at(hint - ofs);
            if (!lessOrEqual(key, p)) break;
            lastOfs = ofs;
            ofs = NextOffset(ofs, maxOfs);
        }
        if (ofs > maxOfs) ofs = maxOfs;
        const int64_t t = lastOfs;
        lastOfs = hint - ofs;
        ofs = hint - t;
    }
    ASSERT(-1 <= lastOfs && lastOfs < ofs && ofs <= len);

    // lower bound in (lastOfs, ofs); the probed item is the left operand
    int64_t first = lastOfs + 1, count = ofs - first;
    while (count > 0) {
        const int64_t half = count / 2;
        const SortItem& p = at(first + half);
        if (less(p, key)) {
            first += half + 1;
            count -= half + 1;
        }
        else {
            count = half;
        }
    }
    return first;
}

} // namespace

// The gallop threshold starts at MIN_GALLOP for each new object.
TimSort::TimSort(TimSortObserver* observer)
    : minGallop_(MIN_GALLOP), observer_(observer)
{
    notice(TimSortObserver::Created);
}

// Passes the whole object, so the observer can inspect pending_, tmp_ and minGallop_ at that
// stage.
void TimSort::notice(TimSortObserver::Stage stage) const
{
    if (observer_) observer_->Notice(stage, *this);
}

void TimSort::sort(SortArrayIterator lo, SortArrayIterator hi, TimSortObserver* observer)
{
    ASSERT(lo <= hi);
    int64_t nRemaining = hi - lo;
    Line(lo, 20);
    // Zero or one item is already sorted.
    if (nRemaining < 2) return;

    Line(lo, 21);
    if (nRemaining < MIN_MERGE) {
        // no merges and no state: one run, the rest inserted
        const int64_t initRunLen = countRunAndMakeAscending(lo, hi);
        Line(lo, 21);
        binarySort(lo, hi, lo + initRunLen);
        return;
    }

    // The run stack and tmp_ live only for this one call.
    TimSort ts(observer);
    Line(lo, 22);
    const int64_t minRun = minRunLength(nRemaining);
    SortArrayIterator cur = lo;
    Line(lo, 23);
    do {
        Line(lo, 24);
        int64_t runLen = countRunAndMakeAscending(cur, hi);
        Line(lo, 25);
        if (runLen < minRun) {
            Line(lo, 26);
            // The min keeps the last forced run from reaching past hi.
            const int64_t force = std::min(nRemaining, minRun);
            Line(lo, 27);
            // The first runLen items are already ascending, so only the items after them are
            // inserted.
            binarySort(cur, cur + force, cur + runLen);
            runLen = force;
        }
        Line(lo, 28);
        ts.pushRun(cur, runLen);
        // Merging right after each push keeps the stack short and its lengths decreasing.
        ts.mergeCollapse();

        Line(lo, 29);
        cur += runLen;
        nRemaining -= runLen;
        Line(lo, 23);
    } while (nRemaining != 0);

    ASSERT(cur == hi);
    Line(lo, 30);
    // Merges whatever is left, ending with exactly one run that covers [lo, hi).
    ts.mergeForceCollapse();
    ASSERT(ts.pending_.size() == 1);
}

// Returns the length of the run starting at lo, after reversing it if it is strictly descending.
// On [5,3,3,4] it sees 3 < 5, stops at the equal 3, reverses the first two items to give
// [3,5,3,4], and returns 2.
int64_t TimSort::countRunAndMakeAscending(SortArrayIterator lo, SortArrayIterator hi)
{
    ASSERT(lo < hi);
    Line(lo, 2);
    SortArrayIterator runHi = lo + 1;
    if (runHi == hi) return 1;

    Line(lo, 3);
    const SortItem& second = *(lo + 1);
    const SortItem& first = *lo;
    runHi = lo + 2;
    if (less(second, first)) {
        // strictly descending: equal neighbours end the run, so reversing
        // it never reorders equal items
        Line(lo, 4);
        while (runHi < hi) {
            const SortItem& a = *runHi;
            const SortItem& b = *(runHi - 1);
            if (!less(a, b)) break;
            ++runHi;
        }
        Line(lo, 5);
        // Reverses the range by swapping items from both ends toward the middle.
        for (SortArrayIterator l = lo, h = runHi - 1; l < h; ++l, --h) {
            SortItem& x = *l;
            SortItem& y = *h;
            std::swap(x, y);
        }
    }
    else {
        Line(lo, 7);
        while (runHi < hi) {
            const SortItem& a = *runHi;
            const SortItem& b = *(runHi - 1);
            if (less(a, b)) break;
            ++runHi;
        }
    }
    return runHi - lo;
}

// Inserts each item of [start, hi) into the sorted prefix [lo, start), so start must not be before
// lo.
void TimSort::binarySort(SortArrayIterator lo, SortArrayIterator hi, SortArrayIterator start)
{
    ASSERT(lo <= start && start <= hi);
    // A single first item already counts as sorted.
    if (start == lo) ++start;
    Line(lo, 9);
    for (; start < hi; ++start) {
        ASSERT(lo <= start);
        Line(lo, 10);
        // The pivot is copied by value because the shift below overwrites *start.
        const SortItem pivot = *start;

        // upper bound of pivot in [lo, start): equal items stay in front
        SortArrayIterator left = lo;
        int64_t count = start - lo;
        while (count > 0) {
            const int64_t half = count / 2;
            const SortItem& m = *(left + half);
            if (less(pivot, m)) {
                count = half;
            }
            else {
                left = left + half + 1;
                count = count - half - 1;
            }
        }

        Line(lo, 11);
        // Shifts from the top down, so each item is moved before its slot is overwritten.
        for (SortArrayIterator p = start; p > left; --p) Move(p - 1, p);
        *left = pivot;
        Line(lo, 9);
    }
}

int64_t TimSort::minRunLength(int64_t n)
{
    // Halves n until it falls below MIN_MERGE, adding one if any bit that was shifted off was set.
    // For n already below MIN_MERGE the result is n itself.
    int64_t r = 0; // becomes 1 if any bit shifted off is set
    while (n >= MIN_MERGE) {
        r |= (n & 1);
        n >>= 1;
    }
    return n + r;
}

void TimSort::pushRun(SortArrayIterator base, int64_t len)
{
    pending_.push_back(Run{base, len});
    notice(TimSortObserver::RunPushed);
}

// With the top three lengths A, B, C, the rules are A > B + C and B > C. When a rule breaks, B
// merges with whichever of A or C is smaller. Example with lengths 30, 20, 15: 30 <= 35, so 20 and
// 15 merge; then 30 <= 35 again, leaving 65.
void TimSort::mergeCollapse()
{
    while (pending_.size() > 1) {
        const int64_t size = static_cast<int64_t>(pending_.size());
        int64_t n = size - 2;
        if (size >= 3 && pending_[n - 1].len <= pending_[n].len + pending_[n + 1].len) {
            if (pending_[n - 1].len < pending_[n + 1].len) --n;
            mergeAt(n);
        }
        else if (pending_[n].len <= pending_[n + 1].len) {
            mergeAt(n);
        }
        else {
            break;
        }
    }
}

void TimSort::mergeForceCollapse()
{
    while (pending_.size() > 1) {
        const int64_t size = static_cast<int64_t>(pending_.size());
        int64_t n = size - 2;
        // Merges the top two runs, unless the run below them is shorter than the top one.
        if (size >= 3 && pending_[n - 1].len < pending_[n + 1].len) --n;
        mergeAt(n);
    }
}

void TimSort::mergeAt(int64_t i)
{
    const int64_t stackSize = static_cast<int64_t>(pending_.size());
    ASSERT(stackSize >= 2);
    ASSERT(i >= 0);
    // Only the second or third run from the top can be merged, which is what mergeCollapse and
    // mergeForceCollapse pass.
    ASSERT(i == stackSize - 2 || i == stackSize - 3);

    SortArrayIterator base1 = pending_[i].base;
    Line(base1, 13);
    int64_t len1 = pending_[i].len;
    const SortArrayIterator base2 = pending_[i + 1].base;
    int64_t len2 = pending_[i + 1].len;
    ASSERT(len1 > 0 && len2 > 0);
    ASSERT(base1 + len1 == base2);

    pending_[i].len = len1 + len2;
    // When the third run from the top is merged, the top run slides down one slot, and pop_back
    // drops its old copy.
    if (i == stackSize - 3) pending_[i + 1] = pending_[i + 2];
    pending_.pop_back();

    // items of run 1 not above run 2's first are already in place
    Line(base1, 14);
    const SortItem& first2 = *base2;
    // k counts the items of run 1 not above run 2's first item. After this trim, run 2's first
    // item sorts below run 1's remaining first item.
    const int64_t k = gallopRight(first2, base1, len1, 0);
    ASSERT(k >= 0);
    base1 += k;
    len1 -= k;
    Line(base1, 15);
    if (len1 == 0) return;

    // and so are the items of run 2 not below run 1's last
    Line(base1, 16);
    const SortItem& last1 = *(base1 + len1 - 1);
    // Searches from the end of run 2. len2 becomes the number of its items below run 1's last
    // item, so run 1's last item now belongs at the very end.
    len2 = gallopLeft(last1, base2, len2, len2 - 1);
    ASSERT(len2 >= 0);
    if (len2 == 0) return;

    Line(base1, 17);
    // The shorter run is the one copied into tmp_.
    if (len1 <= len2) {
        mergeLo(base1, len1, base2, len2);
    }
    else {
        Line(base1, 18);
        mergeHi(base1, len1, base2, len2);
    }
}

int64_t TimSort::gallopRight(const SortItem& key, SortArrayIterator base, int64_t len, int64_t hint)
{
    return GallopRight(key, [&base](int64_t i) -> const SortItem& { return *(base + i); }, len, hint);
}

int64_t TimSort::gallopLeft(const SortItem& key, SortArrayIterator base, int64_t len, int64_t hint)
{
    return GallopLeft(key, [&base](int64_t i) -> const SortItem& { return *(base + i); }, len, hint);
}

// In these forms base is an offset into tmp_, so items are read from tmp_ and not through the
// array's iterator.
int64_t TimSort::gallopRight(const SortItem& key, int64_t base, int64_t len, int64_t hint) const
{
    return GallopRight(key, [this, base](int64_t i) -> const SortItem& { return tmp_[base + i]; }, len, hint);
}

int64_t TimSort::gallopLeft(const SortItem& key, int64_t base, int64_t len, int64_t hint) const
{
    return GallopLeft(key, [this, base](int64_t i) -> const SortItem& { return tmp_[base + i]; }, len, hint);
}

void TimSort::copyToTmp(SortArrayIterator begin, int64_t len)
{
    tmp_.clear();
    // clear() keeps the capacity, so tmp_ is reallocated only when a longer run needs it.
    if (tmp_.capacity() < static_cast<size_t>(len)) {
        // exactly the size needed; the old storage goes
        std::vector<SortItem> fresh;
        fresh.reserve(len);
        tmp_.swap(fresh);
    }
    for (int64_t i = 0; i < len; ++i) tmp_.push_back(*(begin + i));
    notice(TimSortObserver::TmpFilled);
}

// Needs the trim done by mergeAt. Run 2's first item goes before everything, and run 1's last item
// goes after everything. These guarantees let the loops stop at len1 == 1 and len2 == 0.
void TimSort::mergeLo(SortArrayIterator base1, int64_t len1, SortArrayIterator base2, int64_t len2)
{
    ASSERT(len1 > 0 && len2 > 0 && base1 + len1 == base2);
    copyToTmp(base1, len1);
    int64_t cursor1 = 0;            // in tmp_
    SortArrayIterator cursor2 = base2;
    SortArrayIterator dest = base1;

    // the first item of run 2 is known to go first
    Move(cursor2, dest);
    ++dest;
    ++cursor2;
    // If run 2 had a single item, what is left of run 1 is copied back after it.
    if (--len2 == 0) {
        for (int64_t i = 0; i < len1; ++i) *(dest + i) = tmp_[cursor1 + i];
        return;
    }
    // If run 1 has a single item, it is above every item of run 2, so run 2 shifts down and that
    // item goes last.
    if (len1 == 1) {
        for (int64_t i = 0; i < len2; ++i) Move(cursor2 + i, dest + i);
        *(dest + len2) = tmp_[cursor1]; // run 1's last item goes last
        return;
    }

    int32_t minGallop = minGallop_;
    while (true) {
        int64_t count1 = 0; // times in a row run 1 won
        int64_t count2 = 0; // times in a row run 2 won

        // one item at a time until one run wins minGallop times in a row
        bool done = false;
        // Ties take run 1's item, which keeps the sort stable. One of count1 and count2 is always
        // zero, so their OR equals the current winning streak.
        do {
            ASSERT(len1 > 1 && len2 > 0);
            const SortItem& c2 = *cursor2;
            if (less(c2, tmp_[cursor1])) {
                Move(cursor2, dest);
                ++dest;
                ++cursor2;
                ++count2;
                count1 = 0;
                if (--len2 == 0) { done = true; break; }
            }
            else {
                *dest = tmp_[cursor1];
                ++dest;
                ++cursor1;
                ++count1;
                count2 = 0;
                // The loop stops at one item rather than zero, because run 1's last item is known
                // to end the merge.
                if (--len1 == 1) { done = true; break; }
            }
        } while ((count1 | count2) < minGallop);
        if (done) break;

        // galloping while it pays
        do {
            ASSERT(len1 > 1 && len2 > 0);
            const SortItem& key2 = *cursor2;
            // count1 counts the run 1 items in tmp_ that are not above run 2's current item, and
            // all of them go next.
            count1 = gallopRight(key2, cursor1, len1, 0);
            if (count1 != 0) {
                // highest destination first
                for (int64_t i = count1 - 1; i >= 0; --i) *(dest + i) = tmp_[cursor1 + i];
                dest += count1;
                cursor1 += count1;
                len1 -= count1;
                if (len1 <= 1) { done = true; break; }
            }
            Move(cursor2, dest);
            ++dest;
            ++cursor2;
            if (--len2 == 0) { done = true; break; }

            // count2 counts the run 2 items below run 1's current item.
            count2 = gallopLeft(tmp_[cursor1], cursor2, len2, 0);
            if (count2 != 0) {
                for (int64_t i = 0; i < count2; ++i) Move(cursor2 + i, dest + i);
                dest += count2;
                cursor2 += count2;
                len2 -= count2;
                if (len2 == 0) { done = true; break; }
            }
            *dest = tmp_[cursor1];
            ++dest;
            ++cursor1;
            if (--len1 == 1) { done = true; break; }
            // Each full galloping round lowers the threshold, so after a long gallop the next one
            // starts sooner.
            --minGallop;
        } while (count1 >= MIN_GALLOP || count2 >= MIN_GALLOP);
        if (done) break;

        // galloping stopped paying: single steps again, after a penalty
        minGallop = (minGallop < 0 ? 0 : minGallop) + 2;
    }
    // the smaller, so that the next merge gallops after its first single step
    minGallop_ = std::min(minGallop, int32_t(1));
    notice(TimSortObserver::GallopStored);

    // If one item is left in run 1, it goes after the rest of run 2. Otherwise run 2 is exhausted
    // and the rest of tmp_ is copied back.
    if (len1 == 1) {
        ASSERT(len2 > 0);
        for (int64_t i = 0; i < len2; ++i) Move(cursor2 + i, dest + i);
        *(dest + len2) = tmp_[cursor1];
    }
    else if (len1 == 0) {
        ASSERT(len1 != 0 && "Comparision function violates its general contract");
    }
    else {
        ASSERT(len2 == 0);
        ASSERT(len1 > 1);
        for (int64_t i = 0; i < len1; ++i) *(dest + i) = tmp_[cursor1 + i];
    }
}

// Mirrors mergeLo from the back, with run 2 in tmp_. Ties take run 2's item, so an equal item from
// run 1 stays in front.
void TimSort::mergeHi(SortArrayIterator base1, int64_t len1, SortArrayIterator base2, int64_t len2)
{
    ASSERT(len1 > 0 && len2 > 0 && base1 + len1 == base2);
    copyToTmp(base2, len2);
    SortArrayIterator cursor1 = base1 + len1 - 1;
    int64_t cursor2 = len2 - 1; // in tmp_
    SortArrayIterator dest = base2 + len2 - 1;

    // the last item of run 1 is known to go last
    Move(cursor1, dest);
    --dest;
    --cursor1;
    // If run 1 had a single item, the whole of tmp_ fills the front of the range.
    if (--len1 == 0) {
        for (int64_t i = 0; i < len2; ++i) *(dest - (len2 - 1) + i) = tmp_[i];
        return;
    }
    if (len2 == 1) {
        dest -= len1;
        cursor1 -= len1;
        // The destination lies above the source, so the shift runs from the highest index down.
        for (int64_t i = len1; i >= 1; --i) Move(cursor1 + i, dest + i);
        *dest = tmp_[cursor2]; // run 2's first item goes first
        return;
    }

    int32_t minGallop = minGallop_;
    while (true) {
        int64_t count1 = 0; // times in a row run 1 won
        int64_t count2 = 0; // times in a row run 2 won

        bool done = false;
        do {
            ASSERT(len1 > 0 && len2 > 1);
            const SortItem& c1 = *cursor1;
            if (less(tmp_[cursor2], c1)) {
                Move(cursor1, dest);
                --dest;
                --cursor1;
                ++count1;
                count2 = 0;
                if (--len1 == 0) { done = true; break; }
            }
            else {
                *dest = tmp_[cursor2];
                --dest;
                --cursor2;
                ++count2;
                count1 = 0;
                if (--len2 == 1) { done = true; break; }
            }
        } while ((count1 | count2) < minGallop);
        if (done) break;

        do {
            ASSERT(len1 > 0 && len2 > 1);
            // gallopRight counts run 1 items not above key, so len1 minus that is the number above
            // it. Searching from hint len1 - 1 starts at the high end, where those items lie.
            count1 = len1 - gallopRight(tmp_[cursor2], base1, len1, len1 - 1);
            if (count1 != 0) {
                dest -= count1;
                cursor1 -= count1;
                len1 -= count1;
                for (int64_t i = count1; i >= 1; --i) Move(cursor1 + i, dest + i);
                if (len1 == 0) { done = true; break; }
            }
            *dest = tmp_[cursor2];
            --dest;
            --cursor2;
            if (--len2 == 1) { done = true; break; }

            const SortItem& key1 = *cursor1;
            // The int64_t cast selects the tmp_ overload. count2 becomes the number of run 2 items
            // not below run 1's current item.
            count2 = len2 - gallopLeft(key1, int64_t(0), len2, len2 - 1);
            if (count2 != 0) {
                dest -= count2;
                cursor2 -= count2;
                len2 -= count2;
                for (int64_t i = 1; i <= count2; ++i) *(dest + i) = tmp_[cursor2 + i];
                if (len2 <= 1) { done = true; break; }
            }
            Move(cursor1, dest);
            --dest;
            --cursor1;
            if (--len1 == 0) { done = true; break; }
            --minGallop;
        } while (count1 >= MIN_GALLOP || count2 >= MIN_GALLOP);
        if (done) break;

        minGallop = (minGallop < 0 ? 0 : minGallop) + 2;
    }
    minGallop_ = std::min(minGallop, int32_t(1));
    notice(TimSortObserver::GallopStored);

    // If one item is left in run 2, run 1's rest shifts up and that item goes first. Otherwise
    // tmp_'s remaining items fill the front.
    if (len2 == 1) {
        ASSERT(len1 > 0);
        dest -= len1;
        cursor1 -= len1;
        for (int64_t i = len1; i >= 1; --i) Move(cursor1 + i, dest + i);
        *dest = tmp_[cursor2];
    }
    else if (len2 == 0) {
        ASSERT(len2 != 0 && "Comparision function violates its general contract");
    }
    else {
        ASSERT(len1 == 0);
        ASSERT(len2 > 1);
        for (int64_t i = 0; i < len2; ++i) *(dest - (len2 - 1) + i) = tmp_[i];
    }
}

} // namespace timsort

// ---------------------------------------------------------------------------
// The listings of this file's entries.

const AlgoListing g_timsort_listings[] = {
    {&TimSort, TIM_SORT_CODE, ""},
};
// The number of entries, derived from the array's size.
const size_t g_timsort_listings_size = sizeof g_timsort_listings / sizeof g_timsort_listings[0];
