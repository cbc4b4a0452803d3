// A race: several runs on one clock, each exactly as it runs alone, one paced
// access per tick, places by the tick of the last access, and a stop that
// ends every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "RacePicture.h"
#include "SortAlgo.h"
#include "SortRace.h"
#include "Trace.h"
#include "UserAlgo.h"

namespace {

size_t Position(const char* name)
{
    for (size_t i = 0; i < g_algolist_size; ++i)
        if (g_algolist[i].name == name) return i;
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

const int RANDOM_PIVOT = 3; // Random Item: the run's own random numbers decide

std::vector<int32_t> Shuffled(size_t n, uint32_t seed)
{
    std::vector<int32_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int32_t>(i + 1);
    std::mt19937 engine(seed);
    std::shuffle(v.begin(), v.end(), engine);
    return v;
}

// The state of a run at one of its paced accesses.
struct Moment
{
    std::vector<int> values, marks;
    uint64_t comparisons = 0, accesses = 0;
};

// A run alone, with the moments at the chosen paced accesses kept.
struct Alone : SortDelay
{
    SortArray A;
    std::map<uint64_t, Moment> moments;
    uint64_t paced = 0;
    RunEnd end = RunEnd::Stopped;

    Alone(size_t algorithm, const std::vector<int32_t>& input, uint32_t seed, const std::vector<uint64_t>& chosen)
    {
        A.SetValues(input);
        A.run().Seed(seed);
        A.run().pivot_rule = RANDOM_PIVOT;
        for (uint64_t t : chosen) moments[t];
        A.run().pacer = this;
        end = RunSortAlgorithm(A, algorithm);
        A.run().pacer = nullptr;
    }
    void Pace() override
    {
        auto it = moments.find(++paced);
        if (it != moments.end()) it->second = Take(A);
    }
    static Moment Take(const SortArray& A)
    {
        return Moment{Values(A), Marks(A), A.run().comparisons, A.run().accesses};
    }
};

TEST(SortRaceTest, EveryRunMakesOnePacedAccessPerTickExactlyAsAlone)
{
    // insertion sort twice: a tie; the random pivot draws from each run's
    // own numbers
    const std::vector<const char*> names = {"Bubble Sort", "Insertion Sort", "Quick Sort (LR ptrs)",
                                            "Merge Sort", "Heap Sort", "Insertion Sort"};
    const std::vector<int32_t> input = Shuffled(40, 7);
    const uint32_t seed = 11;
    const std::vector<uint64_t> chosen = {1, 2, 17, 100, 333, 600, 1000, 1500};

    std::vector<size_t> algorithms;
    std::vector<std::unique_ptr<Alone>> alone;
    for (const char* name : names) {
        algorithms.push_back(Position(name));
        alone.emplace_back(new Alone(algorithms.back(), input, seed, chosen));
    }

    SortRace race(algorithms);
    for (size_t i = 0; i < race.size(); ++i) race.entry(i).array.run().pivot_rule = RANDOM_PIVOT;
    race.Start(input, seed);
    for (size_t i = 0; i < race.size(); ++i) {
        EXPECT_EQ(Values(race.entry(i).array), std::vector<int>(input.begin(), input.end()));
        EXPECT_EQ(race.Place(i), 0);
    }

    uint64_t longest = 0;
    for (const auto& a : alone) longest = std::max(longest, a->paced);
    while (!race.AllFinished()) {
        const uint64_t t = race.Advance();
        ASSERT_LE(t, longest + 1);
        for (size_t i = 0; i < race.size(); ++i) {
            const SortRace::Entry& e = race.entry(i);
            const Alone& a = *alone[i];
            SCOPED_TRACE(std::string(names[i]) + " at tick " + std::to_string(t));
            // one access per tick until the last; finished only after it
            ASSERT_EQ(e.paced, std::min(t, a.paced));
            ASSERT_EQ(e.finished, t > a.paced);
            auto m = a.moments.find(t);
            if (m != a.moments.end() && t <= a.paced) {
                const Moment now = Alone::Take(e.array);
                EXPECT_EQ(now.values, m->second.values);
                EXPECT_EQ(now.marks, m->second.marks);
                EXPECT_EQ(now.comparisons, m->second.comparisons);
                EXPECT_EQ(now.accesses, m->second.accesses);
            }
        }
    }
    EXPECT_EQ(race.tick(), longest + 1);

    for (size_t i = 0; i < race.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const SortRace::Entry& e = race.entry(i);
        const Alone& a = *alone[i];
        EXPECT_EQ(e.end, RunEnd::Sorted);
        EXPECT_EQ(a.end, RunEnd::Sorted);
        EXPECT_EQ(Values(e.array), Values(a.A));
        EXPECT_EQ(e.array.run().comparisons.load(), a.A.run().comparisons.load());
        EXPECT_EQ(e.array.run().accesses.load(), a.A.run().accesses.load());
        int place = 1;
        for (const auto& other : alone)
            if (other->paced < a.paced) ++place;
        EXPECT_EQ(race.Place(i), place);
    }
    // the same algorithm finishes at the same tick: one place for both
    EXPECT_EQ(race.Place(1), race.Place(5));
    // the long way round comes last, alone
    EXPECT_EQ(race.Place(0), 6);
}

TEST(SortRaceTest, ManyTicksAtOnceEndWhereSingleTicksEnd)
{
    const std::vector<size_t> algorithms = {Position("Shell Sort"), Position("Tim Sort"), Position("Gnome Sort")};
    const std::vector<int32_t> input = Shuffled(60, 3);
    SortRace stepped(algorithms), jumped(algorithms);
    for (SortRace* race : {&stepped, &jumped}) {
        for (size_t i = 0; i < race->size(); ++i) race->entry(i).array.m_painted = false;
        race->Start(input, 5);
    }
    for (int i = 0; i < 750; ++i) stepped.Advance();
    jumped.Advance(750);
    for (size_t i = 0; i < algorithms.size(); ++i) {
        EXPECT_EQ(stepped.entry(i).paced, jumped.entry(i).paced);
        EXPECT_EQ(Values(stepped.entry(i).array), Values(jumped.entry(i).array));
        EXPECT_EQ(stepped.entry(i).array.run().accesses.load(), jumped.entry(i).array.run().accesses.load());
    }
}

TEST(SortRaceTest, StopEndsEveryRun)
{
    // slow sort on 128 items runs far longer than any test
    const std::vector<size_t> algorithms = {Position("Slow Sort"), Position("Bubble Sort"), Position("Slow Sort")};
    const std::vector<int32_t> input = Shuffled(128, 9);

    {
        // before the first tick: nothing touched
        SortRace race(algorithms);
        race.Start(input, 1);
        race.Stop();
        for (size_t i = 0; i < race.size(); ++i) {
            EXPECT_EQ(race.entry(i).end, RunEnd::Stopped);
            EXPECT_EQ(race.Place(i), 0);
            EXPECT_EQ(Values(race.entry(i).array), std::vector<int>(input.begin(), input.end()));
        }
    }
    {
        // between ticks: each run where the clock left it
        SortRace race(algorithms);
        race.Start(input, 1);
        race.Advance(5);
        race.Stop();
        for (size_t i = 0; i < race.size(); ++i) {
            EXPECT_EQ(race.entry(i).end, RunEnd::Stopped);
            EXPECT_EQ(race.entry(i).paced, 5u);
            EXPECT_EQ(race.entry(i).array.run().accesses.load(), 5u);
        }
    }
    {
        // from another thread while the clock runs far ahead
        SortRace race(algorithms);
        for (size_t i = 0; i < race.size(); ++i) race.entry(i).array.m_painted = false;
        race.Start(input, 1);
        std::thread clock([&race] { race.Advance(uint64_t(1) << 50); });
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (race.Paced(0) < 1000 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        ASSERT_GE(race.Paced(0), 1000u);
        race.Stop();
        clock.join();
        EXPECT_TRUE(race.AllFinished());
        EXPECT_EQ(race.entry(0).end, RunEnd::Stopped);
        EXPECT_EQ(race.entry(2).end, RunEnd::Stopped);
    }
}

// How many of this process's threads have this niceness.
int ThreadsWithNiceness(int niceness)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        errno = 0;
        const int n = getpriority(PRIO_PROCESS, static_cast<id_t>(std::stoi(task.path().filename().string())));
        count += errno == 0 && n == niceness;
    }
    return count;
}

TEST(SortRaceTest, RunsTakeTheNicenessGiven)
{
    const int mine = getpriority(PRIO_PROCESS, 0);
    if (mine >= 19) GTEST_SKIP() << "no niceness above this process's own";
    const int given = std::min(19, mine + 5);
    SortRace race({Position("Bubble Sort"), Position("Heap Sort"), Position("Bubble Sort")});
    race.SetNiceness(given);
    race.Start(Shuffled(50, 2), 1);
    // each run's thread takes it before the first tick; no other thread does
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ThreadsWithNiceness(given) < 3 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(ThreadsWithNiceness(given), 3);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), mine);
    race.Advance(10);
    race.Stop();
}

// An algorithm of the user's that returns at once, leaving its array as it
// found it: it finishes first, with the result check its only accesses.
class LeavesItAlone : public UserAlgorithm
{
public:
    LeavesItAlone()
    {
        entry.name = "Leaves It Alone";
        entry.func = nullptr;
        entry.size_limit = 0xFFFFFFFF;
        entry.inversion_limit = 512;
    }
    void Sort(SortArray&, const StopQuery&) override {}
};

// A run whose result is not sorted takes no place, however early it ends:
// the places go to the sorted runs, and the panel says "not sorted".
TEST(SortRaceTest, ARunWhoseResultIsNotSortedTakesNoPlace)
{
    static const size_t lazy = AddUserAlgorithm(std::make_unique<LeavesItAlone>());
    SortRace race({lazy, Position("Insertion Sort"), lazy, Position("Selection Sort")});
    for (size_t i = 0; i < race.size(); ++i) race.entry(i).array.m_painted = false;
    race.Start({3, 1, 2, 5, 4}, 1);
    while (!race.AllFinished()) race.Advance();
    race.Stop();
    for (size_t i : {0, 2}) {
        EXPECT_EQ(race.entry(i).end, RunEnd::NotSorted);
        EXPECT_EQ(race.Place(i), SortRace::NOT_SORTED);
        EXPECT_EQ(RacePanelStatus("Leaves It Alone", race.Place(i), 0, 2, false).left,
                  "Leaves It Alone  \u00b7  not sorted");
    }
    // insertion sort ends before selection sort on these five
    EXPECT_EQ(race.entry(1).end, RunEnd::Sorted);
    EXPECT_EQ(race.Place(1), 1);
    EXPECT_EQ(race.Place(3), 2);
    EXPECT_EQ(RacePanelStatus("Insertion Sort", race.Place(1), 0, 2, false).left, "Insertion Sort  \u00b7  1st");
}

} // namespace
