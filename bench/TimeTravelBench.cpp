// Time travel's cost: one step back from the middle of a run, again and again
// (the first executes the run again up to there, the next come from the
// moments it kept until those are used up), and one jump to the middle of a
// run. n = 2048 for the O(n log n) sorts and bubble sort, 512 for cycle sort.
// Goals: one step back at most 50 ms in the median and 250 ms at worst, in
// processor time (median_ms, worst_ms).
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "SortAlgo.h"
#include "TimeTravel.h"

namespace {

struct Case
{
    const char* algorithm;
    size_t n;
};

const Case g_cases[] = {
    {"Quick Sort (LR ptrs)", 2048}, {"Merge Sort", 2048},  {"Heap Sort", 2048},
    {"Tim Sort", 2048},             {"Bubble Sort", 2048}, {"Cycle Sort", 512},
    // the window's largest size: goal at most 1 s for a step back or a jump
    {"Quick Sort (LR ptrs)", 1u << 20}, {"Heap Sort", 1u << 20},
};

size_t Position(const char* name)
{
    for (size_t i = 0; i < g_algolist_size; ++i)
        if (g_algolist[i].name == name) return i;
    return 0;
}

// The case's whole run, recorded as the window records it; and its number of
// paced accesses.
struct Recorded
{
    SortRunRecord record;
    uint64_t paced = 0;
};

class CountPaces : public SortDelay
{
public:
    void Pace() override { ++paced; }
    uint64_t paced = 0;
};

Recorded Record(const Case& c)
{
    Recorded r;
    SortArray A;
    A.FillArray(0, c.n, 1);
    A.run().Seed(1);
    CountPaces count;
    A.run().pacer = &count;
    RunSortAlgorithm(A, Position(c.algorithm), &r.record);
    A.run().pacer = nullptr;
    r.paced = count.paced;
    return r;
}

// This thread's processor time: the machine may be shared, and a step back
// runs on one thread.
double ThreadMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Steps back from the middle, one access at a time, three times as often as
// an execution keeps moments: the median and the worst step.
void BM_StepBack(benchmark::State& state)
{
    const Case& c = g_cases[state.range(0)];
    const Recorded r = Record(c);
    std::vector<double> steps;
    for (auto _ : state) {
        TimeTravel travel(r.record);
        RunMoment moment;
        uint64_t k = r.paced / 2;
        const size_t count = 3 * travel.Kept();
        for (size_t s = 0; s < count && k > 1; ++s) {
            const double start = ThreadMs();
            travel.MomentAt(--k, moment);
            steps.push_back(ThreadMs() - start);
        }
    }
    std::sort(steps.begin(), steps.end());
    state.counters["median_ms"] = steps[steps.size() / 2];
    state.counters["worst_ms"] = steps.back();
    state.counters["paced"] = static_cast<double>(r.paced);
    state.SetLabel(std::string(c.algorithm) + ", n = " + std::to_string(c.n));
}

// A jump from nothing kept to the middle of the run.
void BM_JumpToMiddle(benchmark::State& state)
{
    const Case& c = g_cases[state.range(0)];
    const Recorded r = Record(c);
    for (auto _ : state) {
        TimeTravel travel(r.record);
        RunMoment moment;
        benchmark::DoNotOptimize(travel.MomentAt(r.paced / 2, moment));
    }
    state.counters["paced"] = static_cast<double>(r.paced);
    state.SetLabel(std::string(c.algorithm) + ", n = " + std::to_string(c.n));
}

} // namespace

BENCHMARK(BM_StepBack)->DenseRange(0, std::size(g_cases) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JumpToMiddle)->DenseRange(0, std::size(g_cases) - 1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
