// Bogo, bozo, stooge and slow sort: the marked scan that ends bogo and bozo
// sort, their attempts, their stop, and the exact traces of the two
// recursive sorts. Silly, stupid, permutation and bogobogo sort: traces, and
// their counts by formula, by Heap's and Knuth's facts and by models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Permutations.h"
#include "RoleTrace.h"
#include "SortAlgo.h"
#include "TraceCase.h"

namespace {

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(BogoCheckSorted, MarksWhatIsInOrderAndClearsAFailedScan)
{
    struct ScanCase
    {
        std::vector<int> input;
        bool sorted;
        std::string trace;
        std::vector<int> marks;
    };
    const ScanCase cases[] = {
        {{5}, true, "r0", {2}}, // no comparison
        {{1, 2, 3}, true, "r0 m2,0,0 r1 c1 m2,2,0 r2 c1", {2, 2, 2}},
        {{4, 4}, true, "r0 m2,0 r1 c1", {2, 2}}, // equal neighbours are in order
        {{2, 1}, false, "r0 m2,0 r1 c1", {0, 0}},
        {{1, 3, 2, 4}, false, "r0 m2,0,0,0 r1 c1 m2,2,0,0 r2 c1", {0, 0, 0, 0}},
    };
    for (const ScanCase& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        RoleTrace trace(A);
        EXPECT_EQ(BogoCheckSorted(A), c.sorted);
        EXPECT_EQ(trace.str(), c.trace);
        EXPECT_EQ(Marks(A), c.marks);
        EXPECT_EQ(Values(A), c.input);
    }
}

struct Randomised
{
    const char* name;
    void (*sort)(SortArray&);
};
const Randomised kRandomised[] = {{"bogo", &BogoSort}, {"bozo", &BozoSort}};

TEST(BogoBozoSort, SortedInputIsOneScan)
{
    for (const Randomised& s : kRandomised) {
        for (size_t n : {1u, 2u, 7u, 300u}) {
            std::vector<int> v;
            for (size_t i = 0; i < n; ++i) v.push_back(static_cast<int>(i / 2 + 1)); // with equal pairs
            SortArray A;
            SetValues(A, v);
            TraceRecorder trace(A);
            s.sort(A);

            EXPECT_EQ(A.run().comparisons, n - 1) << s.name << ", " << n << " items";
            EXPECT_EQ(A.run().accesses, n) << s.name << ", " << n << " items";
            EXPECT_EQ(Values(A), v) << s.name;
            EXPECT_EQ(Marks(A), std::vector<int>(n, 2)) << s.name;
            for (const std::string& t : trace.tokens) ASSERT_NE(t[0], 's') << s.name << ": " << t;
        }
    }
}

// Records the swaps of a run grouped into attempts (the swaps between two
// scans), and whether any swap found a position still marked.
class AttemptRecorder : public TraceRecorder
{
public:
    explicit AttemptRecorder(SortArray& array) : TraceRecorder(array), m_arr(array) {}

    void Pace() override
    {
        const size_t before = tokens.size();
        TraceRecorder::Pace();
        if (tokens.size() == before) return;
        const std::string& t = tokens.back();
        if (t[0] != 's') {
            m_in_attempt = false;
            return;
        }
        if (!m_in_attempt) attempts.emplace_back();
        m_in_attempt = true;
        attempts.back().emplace_back(m_arr.m_latest.index.load(), m_arr.m_partner.index.load());
        for (const auto& m : m_arr.m_mark_colours)
            if (m != 0) marked_at_swap = true;
    }

    std::vector<std::vector<std::pair<size_t, size_t>>> attempts;
    bool marked_at_swap = false;

private:
    SortArray& m_arr;
    bool m_in_attempt = false;
};

// True if the swaps walk the cycles of one permutation as bogo sort applies
// it: each cycle from its smallest unvisited start, every swap (j, perm[j])
// followed by one from perm[j], no position visited twice.
bool IsCycleWalk(const std::vector<std::pair<size_t, size_t>>& swaps, size_t n)
{
    std::vector<bool> visited(n, false);
    size_t k = 0;
    size_t last_start = 0;
    bool first_cycle = true;
    while (k < swaps.size()) {
        const size_t start = swaps[k].first;
        if (visited[start] || (!first_cycle && start <= last_start)) return false;
        first_cycle = false;
        last_start = start;
        size_t j = start;
        while (k < swaps.size() && swaps[k].first == j) {
            const size_t next = swaps[k].second;
            if (next >= n || next == start || visited[next]) return false;
            visited[j] = true;
            j = next;
            ++k;
        }
        visited[j] = true;
    }
    return true;
}

TEST(BogoSort, EachAttemptAppliesOnePermutationCycleByCycle)
{
    const std::vector<int> inputs[] = {{3, 1, 2}, {2, 1, 2, 3}, {5, 4, 3, 2, 1}};
    for (const std::vector<int>& input : inputs) {
        for (int run = 0; run < 10; ++run) {
            SortArray A;
            SetValues(A, input);
            AttemptRecorder rec(A);
            BogoSort(A);

            EXPECT_EQ(Values(A), Sorted(input));
            EXPECT_EQ(Marks(A), std::vector<int>(input.size(), 2));
            EXPECT_FALSE(rec.marked_at_swap) << "a failed scan leaves no mark";
            for (const auto& attempt : rec.attempts) {
                ASSERT_LE(attempt.size(), input.size() - 1);
                ASSERT_TRUE(IsCycleWalk(attempt, input.size()));
            }
        }
    }
}

TEST(BozoSort, EachAttemptIsOneSwap)
{
    const std::vector<int> inputs[] = {{2, 1}, {3, 1, 2}, {2, 2, 1, 3}};
    for (const std::vector<int>& input : inputs) {
        SortArray A;
        SetValues(A, input);
        AttemptRecorder rec(A);
        BozoSort(A);

        EXPECT_EQ(Values(A), Sorted(input));
        EXPECT_EQ(Marks(A), std::vector<int>(input.size(), 2));
        EXPECT_FALSE(rec.marked_at_swap) << "a failed scan leaves no mark";
        ASSERT_FALSE(rec.attempts.empty());
        for (const auto& attempt : rec.attempts) {
            ASSERT_EQ(attempt.size(), 1u);
            ASSERT_LT(attempt[0].first, input.size());
            ASSERT_LT(attempt[0].second, input.size());
        }
    }
}

TEST(StoogeSort, SortsTheOuterTwoThirdsThenTheInner)
{
    const TraceCase cases[] = {
        {"", &StoogeSort, {7}, "r0 c1"}, // position 0 compared with itself
        {"", &StoogeSort, {2, 1}, "r0 r1 c1 s0,1"},
        // 0 and 2 exchanged, marked 3 while [0, 1], [1, 2], [0, 1] run
        {"", &StoogeSort, {3, 2, 1}, "r0 r2 c1 s0,2 m3,0,3 r1 c1 r2 c1 r0 r1 c1"},
        // t = 1: [0, 2], [1, 3], [0, 2], each with its own three inner calls
        {"", &StoogeSort, {4, 3, 2, 1},
         "r0 r3 c1 s0,3 m3,0,0,3 r2 c1 m3,0,3,3 r0 r1 c1 r2 c1 s1,2 r0 r1 c1 "
         "m0,0,0,3 r3 c1 m0,3,0,3 r1 r2 c1 r3 c1 r1 r2 c1 "
         "m0,0,0,0 r0 r2 c1 m3,0,3,0 r0 r1 c1 r2 c1 r0 r1 c1"},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        RoleTrace trace(A);
        StoogeSort(A);
        EXPECT_EQ(trace.str(), c.trace);
        EXPECT_EQ(Values(A), Sorted(c.input));
        EXPECT_EQ(Marks(A), std::vector<int>(c.input.size(), 0));
    }
}

TEST(SlowSort, SettlesTheLargestItemThenSortsTheRest)
{
    const TraceCase cases[] = {
        {"", &SlowSort, {7}, ""},
        {"", &SlowSort, {2, 1}, "r0 r1 c1 s0,1"},
        // position 2 marked 2 while [0, 1] is sorted again
        {"", &SlowSort, {3, 1, 2}, "r0 r1 c1 s0,1 r1 r2 c1 s1,2 m0,0,2 r0 r1 c1"},
        {"", &SlowSort, {4, 3, 2, 1},
         "r0 r1 c1 s0,1 r2 r3 c1 s2,3 r1 r3 c1 s1,3 m0,0,0,2 r0 r1 c1 s0,1 r1 r2 c1 s1,2 "
         "m0,0,2,2 r0 r1 c1 s0,1"},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        RoleTrace trace(A);
        SlowSort(A);
        EXPECT_EQ(trace.str(), c.trace);
        EXPECT_EQ(Values(A), Sorted(c.input));
        EXPECT_EQ(Marks(A), std::vector<int>(c.input.size(), 0));
    }
}

// The traces of the newer slow sorts on small inputs, and the marks they
// leave.
TEST(SlowSorts, Traces)
{
    struct Case
    {
        const char* name;
        void (*sort)(SortArray&);
        std::vector<int> input;
        std::string trace;
    };
    const Case cases[] = {
        {"silly", &SillySort, {7}, ""},
        // [0, 1] swaps 3 and 1; 1 is the smaller of the minima 1 and 2, so it
        // stays, marked while [1, 2] is sorted again
        {"silly", &SillySort, {3, 1, 2}, "r0 r1 c1 s0,1 r2 c1 m2,0,0 r1 r2 c1 s1,2"},
        {"stupid", &StupidSort, {7}, ""},
        // 3 1 swapped at the watched position 1, then the walk starts again
        // at 0 and swaps 2 1, then walks to the end
        {"stupid", &StupidSort, {2, 3, 1}, "v0 r0 r1 c1 v1 r2 c1 s1,2 v0 r0 r1 c1 s0,1 r1 c1 v1 r2 c1"},
        // Heap's order from 2 3 1: swap 0 1 gives 3 2 1, swap 0 2 gives
        // 1 2 3; each order is scanned, a failed scan clearing its marks
        {"permutation", &PermutationSort, {2, 3, 1},
         "r0 m2,0,0 r1 c1 m2,2,0 r2 c1 m0,0,0 s0,1 m2,0,0 r1 c1 m0,0,0 s0,2 m2,0,0 r1 c1 m2,2,0 r2 c1"},
    };
    for (const Case& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        RoleTrace trace(A);
        c.sort(A);
        EXPECT_EQ(trace.str(), c.trace) << c.name << " on " << ::testing::PrintToString(c.input);
        EXPECT_EQ(Values(A), Sorted(c.input)) << c.name;
        // permutation sort's last scan leaves every position confirmed
        const int mark = c.sort == &PermutationSort ? COLOUR_CONFIRMED : COLOUR_PLAIN;
        EXPECT_EQ(Marks(A), std::vector<int>(c.input.size(), mark)) << c.name;
        EXPECT_TRUE(A.m_watched.empty()) << c.name;
    }
}

TEST(SillySort, ComparisonsFollowTheRecurrenceOnEveryInput)
{
    // Silly sort compares once per range of two items or more after sorting
    // its halves, then sorts all but the first item again:
    // C(n) = C(ceil(n/2)) + C(floor(n/2)) + 1 + C(n - 1), C(0) = C(1) = 0,
    // whatever the order of the input.
    std::vector<uint64_t> c(65, 0);
    for (size_t n = 2; n <= 64; ++n) c[n] = c[(n + 1) / 2] + c[n / 2] + 1 + c[n - 1];
    EXPECT_EQ(c[8], 41u);
    for (int n = 1; n <= 7; ++n) {
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            SortArray A;
            SetValues(A, p);
            SillySort(A);
            ASSERT_EQ(Values(A), Sorted(p));
            ASSERT_EQ(A.run().comparisons, c[n]) << ::testing::PrintToString(p);
        });
    }
    for (unsigned type = 0; type < 6; ++type) {
        SortArray A;
        A.FillArray(type, 64);
        A.m_inversions_on = false;
        std::vector<int> expected = Sorted(Values(A));
        SillySort(A);
        EXPECT_EQ(Values(A), expected);
        EXPECT_EQ(A.run().comparisons, c[64]) << "type " << type;
    }
}

TEST(StupidSort, EverySwapRemovesOneInversion)
{
    // Knuth, The Art of Computer Programming 3, 5.2.2: an exchange of
    // adjacent items out of order removes exactly one inversion, so stupid
    // sort swaps as often as the input has inversions. Its comparisons
    // follow a plain model of the walk.
    for (int n = 1; n <= 7; ++n) {
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            uint64_t inversions = 0, model_comparisons = 0;
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j) inversions += p[i] > p[j];
            std::vector<int> model = p;
            for (int i = 0; i + 1 < n;) {
                ++model_comparisons;
                if (model[i] > model[i + 1]) {
                    std::swap(model[i], model[i + 1]);
                    i = 0;
                }
                else {
                    ++i;
                }
            }
            SortArray A;
            SetValues(A, p);
            TraceRecorder trace(A);
            StupidSort(A);
            ASSERT_EQ(Values(A), Sorted(p));
            ASSERT_EQ(uint64_t(std::count_if(trace.tokens.begin(), trace.tokens.end(),
                                             [](const std::string& t) { return t[0] == 's'; })),
                      inversions)
                << ::testing::PrintToString(p);
            ASSERT_EQ(A.run().comparisons, model_comparisons) << ::testing::PrintToString(p);
        });
    }
}

TEST(PermutationSort, HeapsOrderReachesEveryPermutationOnce)
{
    // Heap, "Permutations by interchanges" (1963): the method visits all n!
    // orders, each once, each a single swap from the one before. So over the
    // n! distinct inputs the swaps made before the sorted order comes are
    // exactly 0, 1, ..., n! - 1, one input each; the worst input takes
    // n! - 1 swaps.
    for (int n = 1; n <= 6; ++n) {
        std::vector<bool> seen;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            SortArray A;
            SetValues(A, p);
            TraceRecorder trace(A);
            PermutationSort(A);
            ASSERT_EQ(Values(A), Sorted(p));
            const size_t swaps = std::count_if(trace.tokens.begin(), trace.tokens.end(),
                                               [](const std::string& t) { return t[0] == 's'; });
            if (swaps >= seen.size()) seen.resize(swaps + 1, false);
            ASSERT_FALSE(seen[swaps]) << "two inputs take " << swaps << " swaps";
            seen[swaps] = true;
        });
        size_t factorial = 1;
        for (int k = 2; k <= n; ++k) factorial *= k;
        EXPECT_EQ(seen.size(), factorial) << n << " items";
    }
}

// Bogobogo sort on plain integers with the same stream of numbers: the
// model the instrumented sort must follow swap for swap.
struct BogobogoModel
{
    explicit BogobogoModel(uint32_t seed) : stream(seed) {}

    void Sort(std::vector<int>& v, size_t k)
    {
        if (k < 2) return;
        for (;;) {
            Sort(v, k - 1);
            ++comparisons;
            if (v[k - 2] <= v[k - 1]) return;
            for (size_t i = k - 1; i > 0; --i) {
                std::swap(v[i], v[static_cast<size_t>(stream.Next()) % (i + 1)]);
                ++swaps;
            }
        }
    }

    RandomStream stream;
    uint64_t comparisons = 0, swaps = 0;
};

TEST(BogobogoSort, FollowsTheModelOnTheSameNumbers)
{
    const std::vector<int> inputs[] = {{2, 1}, {3, 1, 2}, {2, 2, 1, 3}, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6}};
    for (const std::vector<int>& input : inputs) {
        for (uint32_t seed : {1u, 77u, 20261213u}) {
            const std::vector<uint32_t> draws = {seed}; // the device's one number seeds the stream
            SortArray A;
            SetValues(A, input);
            A.run().ReplayDraws(&draws);
            TraceRecorder trace(A);
            BogobogoSort(A);
            A.run().ReplayDraws(nullptr);

            BogobogoModel model(seed);
            std::vector<int> v = input;
            model.Sort(v, v.size());
            EXPECT_EQ(Values(A), Sorted(input));
            EXPECT_EQ(A.run().comparisons, model.comparisons) << ::testing::PrintToString(input);
            EXPECT_EQ(uint64_t(std::count_if(trace.tokens.begin(), trace.tokens.end(),
                                             [](const std::string& t) { return t[0] == 's'; })),
                      model.swaps)
                << ::testing::PrintToString(input);
        }
    }
}

TEST(BogobogoSort, SortedInputIsOneComparisonPerItem)
{
    // sorting the first k items finds the first k - 1 sorted and the k-th
    // in place: n - 1 comparisons, nothing moved
    for (int n : {1, 2, 7, 300}) {
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i) v[i] = i / 2;
        SortArray A;
        SetValues(A, v);
        TraceRecorder trace(A);
        BogobogoSort(A);
        EXPECT_EQ(A.run().comparisons, uint64_t(n > 0 ? n - 1 : 0));
        EXPECT_EQ(Values(A), v);
        for (const std::string& t : trace.tokens) ASSERT_NE(t[0], 's') << t;
    }
}

} // namespace
