// The pseudo-code listings and their markers: the lines a run is on at its
// paced accesses, worked out by hand on small inputs for seven entries, and
// every statement line of every listing reached over a table of inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "AlgoListing.h"
#include "ParamName.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "SortRun.h"
#include "TimeTravel.h"
#include "Trace.h"

namespace {

size_t EntryNamed(const std::string& name)
{
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (g_algolist[k].name == wxString::FromUTF8(name)) return k;
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

// Attached as the run's pacer, it writes down the line register at every
// paced access.
class LineRecorder : public SortDelay
{
public:
    explicit LineRecorder(SortArray& array) : m_array(array) { m_array.run().pacer = this; }
    ~LineRecorder() { m_array.run().pacer = nullptr; }
    void Pace() override { lines.push_back(m_array.run().line); }
    std::vector<int> lines;

private:
    SortArray& m_array;
};

// The lines of the run's paced accesses, those of the result check (on no
// line) left out.
std::vector<int> LinesOfRun(const std::string& name, const std::vector<int>& input, int pivot_rule = 0)
{
    SortArray A;
    SetValues(A, input);
    A.run().pivot_rule = pivot_rule;
    LineRecorder recorder(A);
    EXPECT_EQ(RunSortAlgorithm(A, EntryNamed(name)), RunEnd::Sorted);
    std::vector<int> lines = recorder.lines;
    while (!lines.empty() && lines.back() == 0) lines.pop_back();
    return lines;
}

struct HandCase
{
    const char* entry;
    std::vector<int> input;
    std::vector<int> lines;
};

// Worked out by hand from the listings. A read of the index read or written
// last is not a paced access, and a swap is two.
const HandCase kHandCases[] = {
    // i = 0: j = 1, 2, 3 read A[j] and A[jMin] (line 4), then the swap (6);
    // i = 1: j = 2, 3; i = 2: j = 3
    {"Selection Sort", {3, 1, 2, 0}, {4, 4, 4, 4, 4, 4, 6, 6, 4, 4, 4, 4, 6, 6, 4, 4, 6, 6}},
    // key = A[i] (3), A[j - 1] (5) and a swap (7) while it is greater; the
    // test that stops i = 2 at A[0] = 1 (5) ends in a break without access
    {"Insertion Sort", {3, 1, 2, 0}, {3, 5, 7, 7, 3, 5, 7, 7, 5, 3, 5, 7, 7, 5, 7, 7, 5, 7, 7}},
    // first item as pivot: pivot = A[lo] (3); the first scan's A[lo] is the
    // index read last (no access); each partition of 0..3, 0..1 and 2..3
    // stops both scans at once and swaps (9)
    {"Quick Sort (LR ptrs)", {2, 3, 0, 1}, {3, 7, 9, 9, 6, 7, 9, 9, 3, 7, 9, 9, 3, 7, 9, 9}},
    // Merge(0, 1, 2) and Merge(2, 3, 4): both heads (4), the right one
    // taken, the left rest copied (8), two writes back (10); Merge(0, 2, 4):
    // three rounds of heads, the left rest (8), four writes back
    {"Merge Sort", {3, 1, 2, 0}, {4, 4, 8, 10, 10, 4, 4, 8, 10, 10, 4, 4, 4, 4, 4, 4, 8, 10, 10, 10, 10}},
    // building: node 1's one child (15), the root's children (13), the root
    // against the larger (15) and down (16), node 1 again (15); then the
    // extractions, each a swap (8) and a sift down
    {"Heap Sort", {1, 3, 2, 0}, {15, 15, 13, 13, 15, 16, 16, 15, 15, 8, 8, 13, 13, 15, 15, 16, 16, 8, 8, 15, 15, 16, 16, 8, 8}},
    // both neighbours (4), out of order: the swap (5), and from the front
    // again, where A[0] is the index swapped last (no access); 0 < 2 moves
    // on, A[1] is then the index read last, 2 > 1 swaps (5); the last walk
    // reads A[0], A[1] and A[2]
    {"Stupid Sort", {2, 0, 1}, {4, 4, 5, 5, 4, 4, 5, 5, 4, 4, 4}},
    // A[lo] and A[hi] read and exchanged (3); p = A[lo] is the index swapped
    // last, q = A[hi] is read (4); the one item between is below p (7) and
    // exchanged with itself (8); the pivots go to l = 1 and g = 2 (16)
    {"Quick Sort (dual pivot)", {2, 0, 1}, {3, 3, 3, 3, 4, 7, 8, 8, 16, 16, 16, 16}},
    // one block of four: both pairs read and swapped (11); the middle two
    // out of order (12), the ends not (13), so a parity merge (14) reads the
    // four and writes them from both ends
    {"Quad Sort", {3, 1, 2, 0}, {11, 11, 11, 11, 11, 11, 11, 11, 12, 12, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14}},
};

class HandWorkedLines : public ::testing::TestWithParam<HandCase>
{
};

TEST_P(HandWorkedLines, EqualTheRun)
{
    const HandCase& c = GetParam();
    EXPECT_EQ(LinesOfRun(c.entry, c.input), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Listing, HandWorkedLines, ::testing::ValuesIn(kHandCases),
                         [](const ::testing::TestParamInfo<HandCase>& info) { return ParamName(info.param.entry); });

std::vector<size_t> EntriesWithListings()
{
    std::vector<size_t> entries;
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (FindListing(g_algolist[k])) entries.push_back(k);
    return entries;
}

// Entries that take some of their lines only above the common sizes: their
// larger sizes, measured as well; at each of them too, where distinct is set,
// a shuffle of that many distinct values.
struct LargerSizes
{
    const char* entry;
    std::vector<size_t> sizes;
    int distinct;
};

const LargerSizes kLargerSizes[] = {
    // runs of at least 32 items are merged; merges galloping both ways
    {"Tim Sort", {32, 40, 64, 100, 200}, 0},
    // block merging with a buffer; with too few distinct items for one, on
    // the keys alone or on half of them as a buffer
    {"Grail Sort", {32, 64, 100, 256, 600}, 20},
    // ranges above the cache's 8 items merge through pulled-out buffers
    {"Block Merge Sort (WikiSort)", {32, 64, 100, 256, 600}, 20},
    // ranges above 32 items are partitioned, a pseudomedian above 128
    {"Flux Sort", {40, 64, 200}, 0},
    {"Crum Sort", {40, 64, 200}, 0},
    // a pseudomedian above 128 items; patterns broken, and heap sort, after
    // unbalanced partitions
    {"Pattern-Defeating Quicksort", {64, 130, 300, 1000}, 0},
    // below 128 items pdqsort alone
    {"Vergesort", {128, 200, 500, 1000}, 0},
    // blocks of 32 from both ends while more than 64 items are left
    {"BlockQuicksort", {80, 150, 300}, 0},
    // introsort's heap sort, on the adversary
    {"std::sort (gcc)", {64, 200}, 0},
    // a pseudomedian above 128 items; patterns broken, and heap sort, after
    // unbalanced partitions
    {"boost::sort::pdqsort", {64, 130, 300, 1000}, 0},
    {"boost::sort::pdqsort_branchless", {64, 130, 300, 1000}, 0},
    // above 72 items: the presorted checks, then merges from an odd and an
    // even number of levels
    {"boost::sort::spinsort", {80, 150, 300, 600}, 0},
    // blocks of 1024 items: up to two sorted at once, up to four in two
    // halves, more divided, with a sorted part looked for above seven
    {"boost::sort::flat_stable_sort", {2100, 4000, 9000}, 0},
    // bins from 1000 items, a large bin spread again
    {"boost::sort::spreadsort", {1000, 5000, 20000}, 0},
};

const LargerSizes* LargerSizesOf(const AlgoListEntry& entry)
{
    for (const LargerSizes& l : kLargerSizes)
        if (entry.name == wxString::FromUTF8(l.entry)) return &l;
    return nullptr;
}

// Entries whose runs grow too fast for the common sizes (factorially or
// worse): measured at these sizes instead, and stepped back at the largest.
struct SmallSizes
{
    const char* entry;
    std::vector<size_t> sizes;
};

const SmallSizes kSmallSizes[] = {
    {"Bogo Sort", {1, 2, 3, 4, 5, 6}},
    {"Bozo Sort", {1, 2, 3, 4, 5, 6}},
    {"Permutation Sort", {1, 2, 3, 4, 5, 6}},
    {"Bogobogo Sort", {1, 2, 3, 4, 5}},
};

const SmallSizes* SmallSizesOf(const AlgoListEntry& entry)
{
    for (const SmallSizes& s : kSmallSizes)
        if (entry.name == wxString::FromUTF8(s.entry)) return &s;
    return nullptr;
}

// Listings are 8 to 30 lines as a rule; a few entries need some more to
// say faithfully what their code does.
size_t LongestListing(const AlgoListEntry& entry)
{
    // Sift, Trinkle and the two phases of the sort, each as the code has it
    if (entry.name == "Smooth Sort") return 36;
    return 30;
}

// The inputs every listing's coverage is measured over: every input type at
// a few sizes (more for the entries above), with several seeds, and each
// pivot rule for the entries that take one.
class ListingCoverage : public ::testing::TestWithParam<size_t>
{
};

TEST_P(ListingCoverage, EveryStatementLineIsReachedAndNoOtherLine)
{
    const AlgoListEntry& entry = g_algolist[GetParam()];
    const AlgoListing* listing = FindListing(entry);
    ASSERT_NE(listing, nullptr);
    const std::vector<std::string> lines = ListingLines(*listing);
    EXPECT_GE(lines.size(), 3u); // a header and two library calls at the least
    EXPECT_LE(lines.size(), LongestListing(entry));

    std::vector<bool> reached;
    std::vector<int> paced_lines;
    SortArray A;
    A.run().lines_reached = &reached;
    LineRecorder recorder(A);
    const int rules = entry.UsesPivotRule() ? static_cast<int>(PivotRuleNames().size()) : 1;
    wxArrayString types;
    SortArray::ListInputTypes(types);
    const LargerSizes* larger = LargerSizesOf(entry);
    std::vector<size_t> sizes = {1, 2, 3, 5, 8, 17, 24};
    if (larger) sizes.insert(sizes.end(), larger->sizes.begin(), larger->sizes.end());
    if (const SmallSizes* small = SmallSizesOf(entry)) sizes = small->sizes;
    for (int rule = 0; rule < rules; ++rule) {
        A.run().pivot_rule = rule;
        for (size_t n : sizes)
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                for (unsigned type = 0; type < types.size(); ++type) {
                    A.FillArrayFor(type, n, seed, GetParam());
                    A.run().Seed(seed);
                    EXPECT_EQ(RunSortAlgorithm(A, GetParam()), RunEnd::Sorted);
                }
                if (larger && larger->distinct > 0) {
                    std::vector<int> values(n);
                    for (size_t k = 0; k < n; ++k) values[k] = 1 + static_cast<int>(k) % larger->distinct;
                    std::shuffle(values.begin(), values.end(), std::mt19937(seed));
                    SetValues(A, values);
                    A.run().Seed(seed);
                    EXPECT_EQ(RunSortAlgorithm(A, GetParam()), RunEnd::Sorted);
                }
            }
    }
    A.run().lines_reached = nullptr;

    for (size_t k = 0; k < lines.size(); ++k) {
        const bool was_reached = k + 1 < reached.size() && reached[k + 1];
        EXPECT_EQ(was_reached, IsStatementLine(lines[k])) << "line " << k + 1 << ": " << lines[k];
    }
    EXPECT_LE(reached.size(), lines.size() + 1) << "a marker names a line beyond the listing";
    for (int line : recorder.lines)
        EXPECT_TRUE(line == 0 || IsStatementLine(lines[static_cast<size_t>(line) - 1])) << line;
    const size_t on_lines = static_cast<size_t>(std::count_if(recorder.lines.begin(), recorder.lines.end(),
                                                              [](int l) { return l != 0; }));
    EXPECT_GT(on_lines, 0u);
}

INSTANTIATE_TEST_SUITE_P(Listing, ListingCoverage, ::testing::ValuesIn(EntriesWithListings()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return ParamName(std::string(g_algolist[info.param].name.utf8_str()));
                         });

// Time travel executes the run again: a moment shows the line the live run
// was on at that access, stepping back from the end included.
TEST(Listing, TimeTravelGivesTheLiveLine)
{
    for (size_t entry : EntriesWithListings()) {
        SortArray A;
        A.run().pivot_rule = 3; // random pivot: the draws come back with the record
        const SmallSizes* small = SmallSizesOf(g_algolist[entry]);
        A.FillArray(0, small ? small->sizes.back() : 12, 7);
        A.run().Seed(7);
        SortRunRecord record;
        std::vector<int> live;
        {
            LineRecorder recorder(A);
            ASSERT_EQ(RunSortAlgorithm(A, entry, &record), RunEnd::Sorted);
            live = recorder.lines;
        }
        TimeTravel travel(record, 1 << 12); // few moments kept: most are executed again
        RunMoment moment;
        for (uint64_t k = live.size(); k >= 1; --k) {
            ASSERT_TRUE(travel.MomentAt(k, moment)) << k;
            EXPECT_EQ(moment.line, live[k - 1]) << g_algolist[entry].name << " at access " << k;
        }
        EXPECT_GT(travel.Executions(), 1u);
    }
}

// Vergesort shows each call of pdqsort as one line of its own: below 128
// items every access is on that line, though pdqsort alone, on the same
// input, names lines of its own listing.
TEST(Listing, HeldCallStaysOnTheCallersLine)
{
    std::vector<int> input(60);
    std::iota(input.begin(), input.end(), 1);
    std::shuffle(input.begin(), input.end(), std::mt19937(3));
    const std::vector<int> verge = LinesOfRun("Vergesort", input);
    ASSERT_FALSE(verge.empty());
    EXPECT_EQ(std::count(verge.begin(), verge.end(), 12), static_cast<ptrdiff_t>(verge.size()));
    const std::vector<int> pdq = LinesOfRun("Pattern-Defeating Quicksort", input);
    EXPECT_EQ(pdq.size(), verge.size());
    EXPECT_LT(std::count(pdq.begin(), pdq.end(), 12), static_cast<ptrdiff_t>(pdq.size()));

    // the hold ends with the call: Vergesort's merges name Merge's lines
    std::vector<int> runs(300);
    std::iota(runs.begin(), runs.end(), 1);
    std::reverse(runs.begin() + 150, runs.end()); // two long runs, the second descending
    std::shuffle(runs.begin(), runs.begin() + 10, std::mt19937(5));
    const std::vector<int> merged = LinesOfRun("Vergesort", runs);
    EXPECT_NE(std::find(merged.begin(), merged.end(), 4), merged.end()); // Merge's comparison
    EXPECT_NE(std::find(merged.begin(), merged.end(), 17), merged.end()); // the stretch before a run
}

TEST(Listing, EveryListingDescribesOneEntryAndNamesItsWatches)
{
    size_t with = 0;
    for (size_t k = 0; k < g_algolist_size; ++k) {
        const AlgoListing* listing = FindListing(g_algolist[k]);
        if (!listing) continue;
        ++with;
        EXPECT_EQ(listing->func, g_algolist[k].func);
        // each watched variable is named, and each name appears in the code
        for (const std::string& name : WatchNames(*listing))
            EXPECT_NE(std::string(listing->code).find(name), std::string::npos) << name;
    }
    EXPECT_GE(with, 5u);

    const AlgoListing* quick = FindListing(g_algolist[EntryNamed("Quick Sort (LR ptrs)")]);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(WatchNames(*quick), (std::vector<std::string>{"p", "i", "j"}));
}

TEST(Listing, StatementLines)
{
    EXPECT_TRUE(IsStatementLine("    swap A[i], A[j]"));
    EXPECT_TRUE(IsStatementLine("loop:"));
    EXPECT_FALSE(IsStatementLine("    else:"));
    EXPECT_FALSE(IsStatementLine("procedure Merge(A, lo, mid, hi):"));
    EXPECT_FALSE(IsStatementLine("   "));
    AlgoListing l{nullptr, "a\n  b\n\nc\n", ""};
    EXPECT_EQ(ListingLines(l), (std::vector<std::string>{"a", "  b", "", "c"}));
    EXPECT_TRUE(WatchNames(l).empty());
}

} // namespace
