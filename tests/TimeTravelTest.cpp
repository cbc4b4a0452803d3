// Time travel: the state found by executing a run again up to a paced access
// is the state the live run showed there, for every entry, input and access;
// a run resumed from any moment goes on exactly as it went on before.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "FrameRenderer.h"
#include "ParamName.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "TimeTravel.h"
#include "Trace.h"

namespace {

// What the window shows at every paced access of a live, painted run: the
// painter paints until no highlight is left to show (as the view does while
// the run rests at an access), and the status reads the counters.
class LiveMoments : public SortDelay
{
public:
    explicit LiveMoments(SortArray& A) : m_array(A) {}

    void Pace() override
    {
        RunMoment m;
        m.access = moments.size() + 1;
        FrameSnapshot frame;
        do {
            frame.Take(m_array);
        } while (frame.highlights_shown);
        m.values = frame.values;
        m.colours.assign(frame.colours.begin(), frame.colours.end());
        m.max_value = frame.max_value;
        {
            wxMutexLocker lock(m_array.m_guard);
            for (const WatchEntry& w : m_array.m_watched) m.watches.emplace_back(w.variable->load(), w.colour);
        }
        m.comparisons = m_array.run().comparisons;
        m.accesses = m_array.run().accesses;
        m.inversions = m_array.m_inversion_count;
        m.runs = m_array.CountRuns();
        m_array.run().TakeSounds(m.sounds);
        moments.push_back(std::move(m));
    }

    std::vector<RunMoment> moments;

private:
    SortArray& m_array;
};

// Ends a live run after a given paced access, as a stop request would.
class StopAt : public SortDelay
{
public:
    StopAt(SortDelay& inner, uint64_t last) : m_inner(inner), m_last(last) {}
    void Pace() override
    {
        if (m_paced == m_last) throw SortAbort();
        ++m_paced;
        m_inner.Pace();
    }

private:
    SortDelay& m_inner;
    uint64_t m_last;
    uint64_t m_paced = 0;
};

struct LiveRun
{
    SortRunRecord record;
    std::vector<RunMoment> moments;
    RunEnd end;
    std::vector<int> result;
};

// Runs the entry live on a painted array filled with the input type, sound on,
// and writes down every moment.
LiveRun RunLive(size_t algorithm, unsigned input, size_t n, int rule)
{
    LiveRun live;
    SortArray A;
    A.FillArray(input, n, 17 + input);
    A.run().pivot_rule = rule;
    A.run().Seed(4711);
    A.run().sound_on = true;
    LiveMoments moments(A);
    A.run().pacer = &moments;
    live.end = RunSortAlgorithm(A, algorithm, &live.record);
    A.run().pacer = nullptr;
    live.moments = std::move(moments.moments);
    live.result = Values(A);
    return live;
}

// Tells the first difference between two moments.
void ExpectSameMoment(const RunMoment& travelled, const RunMoment& live)
{
    SCOPED_TRACE("access " + std::to_string(live.access));
    EXPECT_EQ(travelled.access, live.access);
    EXPECT_EQ(travelled.values, live.values);
    EXPECT_EQ(travelled.colours, live.colours);
    EXPECT_EQ(travelled.max_value, live.max_value);
    EXPECT_EQ(travelled.watches, live.watches);
    EXPECT_EQ(travelled.comparisons, live.comparisons);
    EXPECT_EQ(travelled.accesses, live.accesses);
    EXPECT_EQ(travelled.inversions, live.inversions);
    EXPECT_EQ(travelled.runs, live.runs);
    EXPECT_EQ(travelled.sounds, live.sounds);
}

// Enough memory for a quarter of the run's moments: stepping back over the
// whole run executes it again a few times.
size_t QuarterOf(const LiveRun& live)
{
    const size_t per_moment = live.record.initial.size() * 5 + 256;
    return std::max<size_t>(live.moments.size() / 4, TimeTravel::MIN_KEPT) * per_moment;
}

size_t SizeFor(const AlgoListEntry& entry)
{
    return entry.size_limit <= 10 ? 6 : 24;
}

std::vector<int> RulesFor(const AlgoListEntry& entry)
{
    // the random pivot, and one fixed rule
    return entry.UsesPivotRule() ? std::vector<int>{3, 4} : std::vector<int>{0};
}

class EveryEntry : public ::testing::TestWithParam<size_t>
{
};

// Stepping back from the last access to the first, then jumping about: every
// moment equals the live one, on every input type.
TEST_P(EveryEntry, EveryMomentSteppedBackToIsTheMomentTheLiveRunShowed)
{
    const AlgoListEntry& entry = g_algolist[GetParam()];
    for (int rule : RulesFor(entry))
        for (unsigned input = 0; input < g_input_types_size; ++input) {
            SCOPED_TRACE(std::string(g_input_types[input].name.utf8_str()) + ", rule " + std::to_string(rule));
            const LiveRun live = RunLive(GetParam(), input, SizeFor(entry), rule);
            ASSERT_EQ(live.end, RunEnd::Sorted);
            const uint64_t K = live.moments.size();
            ASSERT_GT(K, 0u);

            TimeTravel travel(live.record, QuarterOf(live));
            RunMoment m;
            for (uint64_t k = K; k >= 1; --k) {
                ASSERT_TRUE(travel.MomentAt(k, m)) << k;
                ExpectSameMoment(m, live.moments[k - 1]);
                if (::testing::Test::HasFailure()) return;
            }
            // a step back mostly costs no execution
            EXPECT_LE(travel.Executions(), K / travel.Kept() + 1);

            std::mt19937 pick(static_cast<uint32_t>(K));
            for (int jump = 0; jump < 8; ++jump) {
                const uint64_t k = std::uniform_int_distribution<uint64_t>(1, K)(pick);
                ASSERT_TRUE(travel.MomentAt(k, m));
                ExpectSameMoment(m, live.moments[k - 1]);
            }
            EXPECT_FALSE(travel.MomentAt(K + 1, m)) << "the run has no such access";
            EXPECT_FALSE(travel.MomentAt(0, m));
        }
}

// Resumed from a moment, the run goes on through the same moments to the
// same end; resumed from a moment of a run that was stopped, it goes past the
// stop to the same end as the whole run (bogo and bozo sort on the draws of
// the record, then on fresh ones).
TEST_P(EveryEntry, AResumedRunGoesOnExactlyAsItWentOnBefore)
{
    const AlgoListEntry& entry = g_algolist[GetParam()];
    for (int rule : RulesFor(entry)) {
        SCOPED_TRACE("rule " + std::to_string(rule));
        const LiveRun whole = RunLive(GetParam(), 0, SizeFor(entry), rule);
        ASSERT_EQ(whole.end, RunEnd::Sorted);
        const uint64_t K = whole.moments.size();

        for (uint64_t from : {uint64_t(1), K / 3, K / 2, K - 1}) {
            if (from == 0) continue;
            SCOPED_TRACE("from " + std::to_string(from));
            SortArray B;
            B.run().sound_on = true;
            LiveMoments after(B);
            B.run().pacer = &after;
            SortRunRecord again;
            ASSERT_EQ(ResumeSortRun(whole.record, B, from, &again), RunEnd::Sorted);
            ASSERT_EQ(after.moments.size(), K - from);
            for (uint64_t j = 0; j < after.moments.size(); j += std::max<uint64_t>(1, K / 50)) {
                after.moments[j].access = from + 1 + j;
                ExpectSameMoment(after.moments[j], whole.moments[from + j]);
            }
            EXPECT_EQ(B.run().comparisons, whole.moments.back().comparisons);
            EXPECT_EQ(B.run().accesses, whole.moments.back().accesses);
            EXPECT_EQ(Values(B), whole.result);
            EXPECT_EQ(again.draws, whole.record.draws);
            EXPECT_EQ(again.initial, whole.record.initial);
            EXPECT_EQ(B.run().pacer, &after);
            EXPECT_TRUE(B.m_painted);
        }

        // stopped halfway (the same run, on the record's draws), travelled
        // back, resumed: past the stop to the end
        if (K / 4 == 0) continue;
        SortArray S;
        LiveMoments until_stop(S);
        StopAt stop(until_stop, K / 2);
        S.run().pacer = &stop;
        SortRunRecord stopped;
        ASSERT_EQ(ResumeSortRun(whole.record, S, 0, &stopped), RunEnd::Stopped);
        ASSERT_EQ(until_stop.moments.size(), K / 2);
        TimeTravel travel(stopped);
        RunMoment m;
        ASSERT_TRUE(travel.MomentAt(K / 4, m));
        ExpectSameMoment(m, whole.moments[K / 4 - 1]);
        SortArray B;
        SortRunRecord again;
        ASSERT_EQ(ResumeSortRun(stopped, B, K / 4, &again), RunEnd::Sorted);
        if (entry.IsRepeatable()) {
            EXPECT_EQ(B.run().comparisons, whole.moments.back().comparisons);
            EXPECT_EQ(B.run().accesses, whole.moments.back().accesses);
            EXPECT_EQ(again.draws, whole.record.draws);
        }
        else {
            // the stopped run's draws, then fresh ones
            ASSERT_GE(again.draws.size(), stopped.draws.size());
            EXPECT_TRUE(std::equal(stopped.draws.begin(), stopped.draws.end(), again.draws.begin()));
        }
        EXPECT_TRUE(B.m_sorted_ok);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryEntry, ::testing::Range<size_t>(0, g_algolist_size),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return ParamName(std::string(g_algolist[info.param].name.utf8_str()));
                         });

// A stop request ends an execution and a resumed run on the way to their
// moment; a cancelled execution keeps nothing it was asked for.
TEST(TimeTravelStops, ACancelEndsTheExecutionOnTheWay)
{
    const LiveRun live = RunLive(0, 0, 24, 0); // selection sort
    const uint64_t K = live.moments.size();
    TimeTravel travel(live.record);
    Relaxed<bool> cancel(true);
    RunMoment m;
    EXPECT_FALSE(travel.MomentAt(K / 2, m, &cancel));
    cancel = false;
    ASSERT_TRUE(travel.MomentAt(K / 2, m, &cancel));
    ExpectSameMoment(m, live.moments[K / 2 - 1]);

    SortArray B;
    B.run().stop_requested = true;
    EXPECT_EQ(ResumeSortRun(live.record, B, K / 2), RunEnd::Stopped);
    EXPECT_LT(B.run().accesses, live.moments[K / 2 - 1].accesses);
}

// While a run is resumed, its way to the moment is silent and unpainted: the
// tap receives only what follows it, and the highlights only later accesses.
TEST(TimeTravelResume, TheWayToTheMomentIsNeitherHeardNorPainted)
{
    const LiveRun live = RunLive(0, 0, 24, 0);
    const uint64_t K = live.moments.size();
    SortArray B;
    B.run().sound_on = true;
    class FirstPace : public SortDelay
    {
    public:
        explicit FirstPace(SortArray& A) : m_array(A) {}
        void Pace() override
        {
            if (seen) return;
            seen = true;
            sounds = m_array.run().PendingSounds();
            wxMutexLocker lock(m_array.m_guard);
            highlights = m_array.m_highlights.size();
        }
        bool seen = false;
        std::vector<uint32_t> sounds;
        size_t highlights = 0;

    private:
        SortArray& m_array;
    } first(B);
    B.run().pacer = &first;
    ASSERT_EQ(ResumeSortRun(live.record, B, K / 2), RunEnd::Sorted);
    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.sounds, live.moments[K / 2].sounds);
    EXPECT_EQ(first.highlights, 1u) << "only the access just made";
    EXPECT_TRUE(B.run().sound_on);
}

} // namespace
