// quorvex count's cost: one cell run in this process, std::sort counted
// against the plain library sort, and the whole catalogue on every input type
// at the sizes 16..2048x2 (the command of the README), with one worker process
// and with two.
#include <algorithm>
#include <csignal>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include "CountRun.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"

// One cell of five runs: fill, inversions, the algorithm, the result check.
static void BM_RunCell(benchmark::State& state)
{
    const CountCell cell{static_cast<size_t>(state.range(0)), 0, static_cast<size_t>(state.range(1)), 5};
    SortArray array;
    for (auto _ : state) benchmark::DoNotOptimize(RunCell(cell, CountSettings(), array).comparisons.mean);
    state.SetLabel(std::string(g_algolist[cell.algorithm].name.utf8_str()));
}
BENCHMARK(BM_RunCell)
    ->Args({0, 2048})  // selection sort: quadratic, swaps only
    ->Args({3, 512})   // merge sort
    ->Args({15, 2048}) // heap sort
    ->Unit(benchmark::kMillisecond);

// quorvex count's std::sort against the same library sort on plain ints with
// a counting comparator, on one shuffle of 2^20 items: the counted run's time
// per run (the algorithm and the result check, as the count reports it) as a
// multiple of the plain sort's. The goal is at most 3.
static double ProcessMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts); // the clock the count's times are on
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

static void BM_StdSortAgainstPlain(benchmark::State& state)
{
    const size_t n = size_t(1) << 20;
    size_t entry = 0;
    while (g_algolist[entry].func != &StlSort) ++entry;
    const CountCell cell{entry, 0, n, 1};
    SortArray array;
    double counted_ms = 0, plain_ms = 0;
    uint64_t plain_comparisons = 0;
    for (auto _ : state) {
        const CellResult r = RunCell(cell, CountSettings(), array);
        counted_ms += r.ms_per_run;

        // the same input as the cell's: fill again with its seed
        array.FillArray(0, n, RunSeed(CountSettings().seed, 0, n, 0));
        std::vector<int32_t> values(n);
        for (size_t i = 0; i < n; ++i) values[i] = array.m_array[i].raw();
        uint64_t comparisons = 0;
        const double start = ProcessMs();
        std::sort(values.begin(), values.end(), [&comparisons](int32_t a, int32_t b) {
            ++comparisons;
            return a < b;
        });
        plain_ms += ProcessMs() - start;
        benchmark::DoNotOptimize(values.data());
        plain_comparisons = comparisons;
        if (r.comparisons.min != comparisons) state.SkipWithError("the counts differ");
    }
    state.counters["counted_ms"] = counted_ms / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain_ms / static_cast<double>(state.iterations());
    state.counters["ratio"] = counted_ms / plain_ms;
    state.counters["comparisons"] = static_cast<double>(plain_comparisons);
}
BENCHMARK(BM_StdSortAgainstPlain)->Iterations(5)->Unit(benchmark::kMillisecond);

// Every algorithm, input type and size of 16..2048x2, skips included.
static void BM_CountCatalogue(benchmark::State& state)
{
    std::vector<size_t> sizes;
    std::string error;
    ParseSizes("16..2048x2", sizes, error);
    std::vector<CountCell> cells;
    for (size_t a = 0; a < g_algolist_size; ++a)
        for (size_t in = 0; in < 6; ++in)
            for (size_t n : sizes) cells.push_back(CountCell{a, in, n, g_input_types[in].shuffled ? 5u : 1u});
    volatile std::sig_atomic_t interrupted = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CountCells(cells, CountSettings(), static_cast<unsigned>(state.range(0)), nullptr, &interrupted));
}
BENCHMARK(BM_CountCatalogue)->Arg(1)->Arg(2)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
