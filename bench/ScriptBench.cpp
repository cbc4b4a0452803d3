// One counted access and one counted comparison from a Python script, next to
// the same from C++: what the interpreter adds to the array's own cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>
#include <wx/init.h>

#include "PythonScript.h"
#include "SortArray.h"

namespace {

const size_t ITEMS = 2048;
const long LOOPS = 200000; // accesses per script run: its start-up is lost in them

// A script written to a temporary file, loaded once.
class BenchScript
{
public:
    explicit BenchScript(const std::string& body)
    {
        char path[] = "/tmp/quorvex-bench-XXXXXX.py";
        const int fd = mkstemps(path, 3);
        close(fd);
        m_path = path;
        std::ofstream(m_path) << "def sort(a):\n    n = len(a)\n" << body;
        std::string error;
        m_script.Load(m_path, error);
    }
    ~BenchScript() { std::remove(m_path.c_str()); }
    PythonScript& script() { return m_script; }

private:
    std::string m_path;
    PythonScript m_script;
};

void Report(benchmark::State& state)
{
    state.counters["ns_per_op"] = benchmark::Counter(static_cast<double>(LOOPS) * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Runs a script with this body of sort(a) once per iteration.
void RunLoop(benchmark::State& state, const std::string& body)
{
    BenchScript s(body);
    SortArray A;
    A.FillArray(0, ITEMS, 1);
    for (auto _ : state) {
        s.script().Sort(A, nullptr);
        A.unmark_all(); // as painting would consume the highlights
    }
    Report(state);
}

} // namespace

// a[k % n] in a Python loop: the loop, the index, the call into the array,
// the access (a lock, one record, one count) and a new item object.
static void BM_PythonCountedRead(benchmark::State& state)
{
    RunLoop(state, "    for k in range(" + std::to_string(LOOPS) + "):\n        a[k % n]\n");
}
BENCHMARK(BM_PythonCountedRead)->Unit(benchmark::kMillisecond);

static void BM_CxxCountedRead(benchmark::State& state)
{
    SortArray A;
    A.FillArray(0, ITEMS, 1);
    for (auto _ : state) {
        for (long k = 0; k < LOOPS; ++k) benchmark::DoNotOptimize(A[static_cast<size_t>(k) % ITEMS].raw());
        A.unmark_all();
    }
    Report(state);
}
BENCHMARK(BM_CxxCountedRead)->Unit(benchmark::kMillisecond);

// x < y between two items a script holds.
static void BM_PythonComparison(benchmark::State& state)
{
    RunLoop(state, "    x, y = a[0], a[1]\n    for k in range(" + std::to_string(LOOPS) + "):\n        x < y\n");
}
BENCHMARK(BM_PythonComparison)->Unit(benchmark::kMillisecond);

static void BM_CxxComparison(benchmark::State& state)
{
    const SortItem x(3), y(5);
    for (auto _ : state)
        for (long k = 0; k < LOOPS; ++k) {
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(x < y);
        }
    Report(state);
}
BENCHMARK(BM_CxxComparison)->Unit(benchmark::kMillisecond);

// The bare Python loop, to tell the interpreter's loop from the access.
static void BM_PythonEmptyLoop(benchmark::State& state)
{
    RunLoop(state, "    for k in range(" + std::to_string(LOOPS) + "):\n        k % n\n");
}
BENCHMARK(BM_PythonEmptyLoop)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
