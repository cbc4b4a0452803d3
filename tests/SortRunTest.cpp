// Runs as objects: several at once on threads, each exactly as it runs alone,
// and every catalogue entry executed again from its record, token for token.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RoleTrace.h"
#include "SortAlgo.h"
#include "SortSound.h"
#include "Trace.h"

namespace {

size_t Position(const wxString& name)
{
    for (size_t i = 0; i < g_algolist_size; ++i)
        if (g_algolist[i].name == name) return i;
    ADD_FAILURE() << "no entry " << name.utf8_str();
    return 0;
}

// What one run gave: its trace with roles and watches, its counters, the
// values it sounded and its result.
struct Outcome
{
    std::string trace;
    uint64_t comparisons = 0, accesses = 0;
    std::vector<int> sounds;
    std::vector<int> result;
    RunEnd end = RunEnd::Stopped;
};

// One run's set-up: an entry on fixed values, with the run's own settings.
struct Job
{
    const char* algorithm;
    std::vector<int> input;
    int pivot_rule;
    uint32_t seed;
    int key_shift; // stability tags in the low bits of the values
};

Outcome RunJob(const Job& job)
{
    SortArray A;
    SetValues(A, job.input);
    A.run().pivot_rule = job.pivot_rule;
    A.run().Seed(job.seed);
    A.run().key_shift = job.key_shift;
    Outcome o;
    {
        RoleTraceRecorder trace(A, true);
        SoundCapture sound(A);
        o.end = RunSortAlgorithm(A, Position(job.algorithm));
        o.trace = trace.str();
        o.sounds = sound.Values();
    }
    o.comparisons = A.run().comparisons;
    o.accesses = A.run().accesses;
    o.result = Values(A);
    return o;
}

std::vector<int> Shuffled(size_t n, uint32_t seed)
{
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int>(i % (n / 3 + 1)) + 1;
    std::shuffle(v.begin(), v.end(), std::mt19937(seed));
    return v;
}

// Keys with their positions in the low 8 bits.
std::vector<int> Tagged(const std::vector<int>& keys)
{
    std::vector<int> v;
    for (size_t i = 0; i < keys.size(); ++i) v.push_back((keys[i] << 8) | static_cast<int>(i));
    return v;
}

// Different algorithms at the same time on threads of their own, each on its
// own array with its own pivot rule, random numbers, key shift, pacer and
// sound: each run gives what it gives alone.
TEST(SortRunsSideBySide, EachThreadsRunIsTheRunAlone)
{
    const std::vector<int> input = Shuffled(90, 11);
    const std::vector<Job> jobs = {
        {"Quick Sort (LR ptrs)", input, 3, 7, 0},  // random pivot
        {"Quick Sort (LR ptrs)", input, 3, 8, 0},  // the same, other numbers
        {"Quick Sort (dual pivot)", input, 4, 1, 0},
        {"Merge Sort", input, 0, 1, 0},
        {"Heap Sort", input, 0, 1, 0},
        {"Tim Sort", Tagged(input), 0, 1, 8},      // equal keys, told apart by their tags
        {"Radix Sort (LSD)", input, 0, 1, 0},      // reads keys
        {"Batcher's Bitonic Sort", input, 0, 1, 0},
        {"std::sort (gcc)", input, 0, 1, 0},
    };
    std::vector<Outcome> alone;
    for (const Job& j : jobs) alone.push_back(RunJob(j));

    for (int round = 0; round < 3; ++round) {
        std::vector<Outcome> together(jobs.size());
        std::vector<std::thread> threads;
        for (size_t k = 0; k < jobs.size(); ++k)
            threads.emplace_back([&, k] { together[k] = RunJob(jobs[k]); });
        for (std::thread& t : threads) t.join();

        for (size_t k = 0; k < jobs.size(); ++k) {
            SCOPED_TRACE(std::string(jobs[k].algorithm) + ", job " + std::to_string(k));
            EXPECT_EQ(together[k].end, RunEnd::Sorted);
            EXPECT_EQ(together[k].trace, alone[k].trace);
            EXPECT_EQ(together[k].comparisons, alone[k].comparisons);
            EXPECT_EQ(together[k].accesses, alone[k].accesses);
            EXPECT_EQ(together[k].sounds, alone[k].sounds);
            EXPECT_EQ(together[k].result, alone[k].result);
        }
    }
    // the runs differ where their settings do
    EXPECT_NE(alone[0].trace, alone[1].trace);
}

// A key hook decides the keys at comparison time: here the keys run against
// the values, so an algorithm sorts descending, whether it compares items
// (insertion sort) or reads their keys (radix sort); without the hook the
// same run sorts ascending.
TEST(SortRunKeys, AKeyHookDecidesWhatComparisonsAndReadsSee)
{
    struct Negate : SortKeyHook
    {
        int pairs = 0, singles = 0;
        void Keys(int32_t& a, int32_t& b) override
        {
            ++pairs;
            a = -a;
            b = -b;
        }
        int32_t Key(int32_t value) override
        {
            ++singles;
            return 10 - value; // within the values' range, which sets the radix sort's digits
        }
    } negate;
    const std::vector<int> input = {3, 9, 1, 7, 5};
    for (const char* name : {"Insertion Sort", "Radix Sort (LSD)"}) {
        SCOPED_TRACE(name);
        SortArray A;
        SetValues(A, input);
        A.run().key_hook = &negate;
        EXPECT_EQ(RunSortAlgorithm(A, Position(name)), RunEnd::NotSorted);
        EXPECT_EQ(Values(A), (std::vector<int>{9, 7, 5, 3, 1}));

        SortArray B;
        SetValues(B, input);
        EXPECT_EQ(RunSortAlgorithm(B, Position(name)), RunEnd::Sorted);
        EXPECT_EQ(B.run().comparisons, A.run().comparisons);
    }
    EXPECT_GT(negate.pairs, 0);
    EXPECT_GT(negate.singles, 0);
}

// ---------------------------------------------------------------------------
// Execution from a record

// Writes down the array's values at every paced access.
class Snapshots : public SortDelay
{
public:
    explicit Snapshots(SortArray& A) : m_array(A) {}
    void Pace() override { values.push_back(Values(m_array)); }
    std::vector<std::vector<int>> values;

private:
    SortArray& m_array;
};

struct Replayed
{
    std::string trace;
    uint64_t comparisons, accesses;
    std::vector<int> result;
};

class EveryEntry : public ::testing::TestWithParam<size_t>
{
};

// A run recorded as the window runs it (painted, its inversions counted
// live), then executed again from the record alone on another array:
// the same trace, counts and result.
TEST_P(EveryEntry, ExecutesAgainFromItsRecordTokenForToken)
{
    const AlgoListEntry& entry = g_algolist[GetParam()];
    const size_t n = entry.size_limit <= 10 ? 6 : (entry.size_limit <= 256 ? 24 : 70);
    for (int rule : entry.UsesPivotRule() ? std::vector<int>{3, 4} : std::vector<int>{0}) {
        SCOPED_TRACE("rule " + std::to_string(rule));
        SortRunRecord record;
        std::string trace;
        uint64_t comparisons, accesses;
        std::vector<int> result;
        {
            SortArray A;
            A.FillArray(0, n); // a shuffle from the random device
            A.run().pivot_rule = rule;
            A.run().Seed(4711);
            TraceRecorder tracer(A);
            ASSERT_EQ(RunSortAlgorithm(A, GetParam(), &record), RunEnd::Sorted);
            trace = tracer.str();
            comparisons = A.run().comparisons;
            accesses = A.run().accesses;
            result = Values(A);
        }
        EXPECT_EQ(record.algorithm, GetParam());
        EXPECT_EQ(record.initial.size(), n);
        EXPECT_EQ(record.pivot_rule, rule);
        EXPECT_EQ(record.seed, 4711u);
        // (a replay that draws a number the record lacks asserts)
        if (!entry.IsRepeatable()) {
            EXPECT_FALSE(record.draws.empty()) << "the random device's numbers are in the record";
        }

        SortArray B;
        TraceRecorder tracer(B);
        EXPECT_EQ(ReplaySortRun(record, B, &tracer), RunEnd::Sorted);
        EXPECT_EQ(tracer.str(), trace);
        EXPECT_EQ(B.run().comparisons, comparisons);
        EXPECT_EQ(B.run().accesses, accesses);
        EXPECT_EQ(Values(B), result);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryEntry, ::testing::Range<size_t>(0, g_algolist_size),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (char c : std::string(g_algolist[info.param].name.utf8_str()))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// Executed up to a paced access, the run stops there with the array as the
// whole run had it at that access.
TEST(SortRunReplay, StopsAfterAGivenPacedAccessInThatMomentsState)
{
    for (const char* name : {"Quick Sort (LR ptrs)", "Bozo Sort", "Tim Sort"}) {
        SCOPED_TRACE(name);
        SortRunRecord record;
        std::vector<std::vector<int>> states;
        {
            SortArray A;
            SetValues(A, {5, 2, 6, 1, 4, 3});
            A.run().pivot_rule = 3;
            Snapshots snapshots(A);
            A.run().pacer = &snapshots;
            ASSERT_EQ(RunSortAlgorithm(A, Position(name), &record), RunEnd::Sorted);
            states = snapshots.values;
        }
        ASSERT_GT(states.size(), 4u);
        for (size_t k : {size_t(1), size_t(2), states.size() / 2, states.size()}) {
            SortArray B;
            const RunEnd end = ReplaySortRun(record, B, nullptr, k);
            EXPECT_EQ(end, RunEnd::Stopped) << "after access " << k;
            EXPECT_EQ(Values(B), states[k - 1]) << "after access " << k;
            EXPECT_EQ(B.run().pacer, nullptr);
        }
    }
}

// A run on an array that an earlier run accessed (and left where it was
// stopped) counts exactly as on a fresh array: whichever index the earlier
// run accessed last, the new run's first access is counted.
TEST(SortRunCounts, AnEarlierRunsLastAccessDoesNotSwallowTheFirstAccessOfTheNext)
{
    const std::vector<int> input = {5, 2, 6, 1, 4, 3};
    for (const char* name : {"Selection Sort", "Insertion Sort", "Bubble Sort", "Heap Sort"}) {
        SCOPED_TRACE(name);
        SortArray fresh;
        SetValues(fresh, input);
        ASSERT_EQ(RunSortAlgorithm(fresh, Position(name)), RunEnd::Sorted);
        for (size_t last = 0; last < input.size(); ++last) {
            SortArray A;
            SetValues(A, input);
            A[last]; // the earlier run's last access
            A.run().accesses = 0;
            A.run().comparisons = 0;
            ASSERT_EQ(RunSortAlgorithm(A, Position(name)), RunEnd::Sorted);
            EXPECT_EQ(A.run().accesses, fresh.run().accesses) << "last access at " << last;
            EXPECT_EQ(A.run().comparisons, fresh.run().comparisons) << "last access at " << last;
        }
    }
}

// ---------------------------------------------------------------------------
// The sound of several runs

// The renderer mixes the taps of several runs: a run whose sound is off adds
// nothing, and each run's values become tones of its own length, scaled by
// its own largest value.
TEST(SoundOfRuns, EachRunsValuesBecomeTonesOfItsOwnSettings)
{
    const int N = 4096;
    SortRun a, b, off;
    a.sound_on = b.sound_on = true;
    a.delay_ms = 10.0;
    a.sustain = 1.0;
    b.delay_ms = 20.0;
    b.sustain = 2.0;
    for (uint32_t v : {10u, 20u}) a.Sound(v);
    b.Sound(50);
    off.sound_on = true;
    off.Sound(7);
    off.sound_on = false; // a value left from before it was switched off stays

    SoundRenderer both;
    const SoundRenderer::Source sources[] = {{&a, 20}, {&off, 7}, {&b, 100}};
    std::vector<uint8_t> bytes(2 * N);
    both.Render(sources, 3, bytes.data(), static_cast<int>(bytes.size()));

    ASSERT_EQ(both.voices.size(), 3u);
    EXPECT_EQ(both.voices[0].length, ToneLength(10.0, 1.0));
    EXPECT_EQ(both.voices[1].start_sample, uint64_t(N / 2)); // a's two values share the buffer
    EXPECT_EQ(both.voices[2].length, ToneLength(20.0, 2.0));
    EXPECT_EQ(both.voices[2].start_sample, 0u); // b's one value starts it
    EXPECT_DOUBLE_EQ(both.voices[1].frequency, 1320.0); // 20 of 20
    EXPECT_DOUBLE_EQ(both.voices[2].frequency, 0.25 * 1200 + 120); // 50 of 100
    EXPECT_TRUE(a.PendingSounds().empty());
    EXPECT_EQ(off.PendingSounds(), std::vector<uint32_t>{7});

    // one run alone sounds as it does with silent company
    SortRun solo;
    solo.sound_on = true;
    solo.delay_ms = 10.0;
    solo.sustain = 1.0;
    for (uint32_t v : {10u, 20u}) solo.Sound(v);
    a.Sound(10);
    a.Sound(20);
    SoundRenderer alone, with_off;
    std::vector<uint8_t> one(2 * N), two(2 * N);
    alone.Render(solo, 20, one.data(), static_cast<int>(one.size()));
    const SoundRenderer::Source pair[] = {{&a, 20}, {&off, 7}};
    with_off.Render(pair, 2, two.data(), static_cast<int>(two.size()));
    EXPECT_EQ(one, two);
}

} // namespace
