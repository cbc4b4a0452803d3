// The main window at its largest size, 2^20 items: a run of Quick Sort (LR
// ptrs) at no delay, painted and counted as the window does, against the same
// run under quorvex count (one cell, in this process), as array accesses per
// second: the goal is at least a third of the count's (x_count). Then the
// window's time travel on that run: a step back from its end and a jump to its
// middle (goal: at most 1 s each), and the process's resident memory at its
// peak (goal: under 200 MB) and at the start, before the window opened. Needs
// a display (xvfb-run -a -s "-screen 0 1600x1200x24").
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <dirent.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "CountRun.h"
#include "GuiTest.h"
#include "MemoryUse.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "ToolkitBench.h"
#include "WMain.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t MILLION = size_t(1) << 20;
constexpr long DEADLINE_MS = 600000;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of the whole process, every thread: the window's worker,
// its painting and its recounts, or the count's one thread.
double ProcessMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// A field of /proc/self/status in megabytes (VmRSS: resident now, VmHWM:
// resident at the peak so far).
double StatusMb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t len = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, len) == 0 && line[len] == ':') kb = std::atof(line + len + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// The processor time of each live thread of the process (utime and stime
// in /proc/self/task), in milliseconds, by thread id.
std::map<long, double> ThreadMs()
{
    std::map<long, double> ms;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return ms;
    while (const dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        FILE* f = std::fopen((std::string("/proc/self/task/") + e->d_name + "/stat").c_str(), "r");
        if (!f) continue;
        char line[1024];
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        // pid (comm) state ..., utime and stime the 14th and 15th fields
        const char* close = read ? std::strrchr(line, ')') : nullptr;
        unsigned long utime = 0, stime = 0;
        if (close && std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                                 &stime) == 2)
            ms[std::atol(e->d_name)] = static_cast<double>(utime + stime) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    closedir(tasks);
    return ms;
}

size_t Position(const char* name)
{
    for (size_t i = 0; i < g_algolist_size; ++i)
        if (g_algolist[i].name == name) return i;
    return 0;
}

void BM_WindowRunMillion(benchmark::State& state)
{
    const size_t algorithm = Position("Quick Sort (LR ptrs)");
    for (auto _ : state) {
        const double start_mb = StatusMb("VmRSS");

        // the window's run: the list's row, the typed size, no delay
        setenv("SDL_AUDIODRIVER", "quorvex-no-driver", 1);
        WMain* frame = new WMain(nullptr);
        frame->Show();
        PumpEvents(300);
        const double window_mb = StatusMb("VmRSS"); // open, 100 items, nothing run
        frame->ApplyFamilyFilter(0);
        frame->algoList->SetSelection(static_cast<int>(algorithm));
        frame->ApplyArraySize(static_cast<unsigned>(MILLION));
        frame->speedSlider->SetValue(0);
        frame->ApplySpeed(0);
        RunSession& session = frame->Session();
        session.Refill(frame->Chosen());
        PumpEvents(300);
        const double filled_mb = StatusMb("VmRSS");
        const std::map<long, double> threads_start = ThreadMs();
        const Clock::time_point run_start = Clock::now();
        const double run_cpu_start = ProcessMs();
        frame->RunAlgorithm();
        if (!PumpUntil([&] { return session.State() == RunState::Done; }, DEADLINE_MS)) {
            state.SkipWithError("the window's run did not end");
            break;
        }
        const double window_ms = Ms(Clock::now() - run_start);
        const double window_cpu_ms = ProcessMs() - run_cpu_start;
        // the worker's own thread, alone: the process's time but that of the
        // threads still alive (the window's, the recount's), whose worker has
        // ended
        double others_ms = 0;
        for (const auto& t : ThreadMs()) {
            const auto before = threads_start.find(t.first);
            others_ms += t.second - (before == threads_start.end() ? 0 : before->second);
        }
        const double worker_cpu_ms = window_cpu_ms - others_ms;
        const uint64_t window_accesses = frame->sortview->m_items.run().accesses;
        const double run_peak_mb = StatusMb("VmHWM");

        // time travel on that run: a step back from its end, then a jump to
        // its middle, each until the view shows the moment
        const uint64_t reached = session.Reached();
        auto shows = [&](uint64_t k) {
            return PumpUntil([&] { return frame->sortview->ShowsMoment() && session.Moment().access == k; }, DEADLINE_MS);
        };
        Clock::time_point t = Clock::now();
        session.StepBack();
        const bool back = shows(reached - 1);
        const double back_ms = Ms(Clock::now() - t);
        t = Clock::now();
        session.TravelTo(reached / 2);
        const bool jump = shows(reached / 2);
        const double jump_ms = Ms(Clock::now() - t);
        PumpEvents(300);
        const double peak_mb = StatusMb("VmHWM");

        frame->Close(true);
        PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(frame); }, DEADLINE_MS);
        if (!back || !jump) {
            state.SkipWithError("a moment was not found");
            break;
        }

        // the same run under quorvex count: its time per run is the
        // algorithm's and the result check's, as the window's above
        // (ms_per_run), on the processor; and the wall time of the whole
        // cell, which also fills the array and counts its inversions
        SortArray array;
        const CountCell cell{algorithm, 0, MILLION, 1};
        const Clock::time_point count_start = Clock::now();
        const CellResult count = RunCell(cell, CountSettings(), array);
        const double count_wall_ms = Ms(Clock::now() - count_start);
        const double accesses = static_cast<double>(window_accesses);

        // accesses per second of processor time (the window's: all its
        // threads') and per second of wall time, each as a multiple of the
        // count's; the goal is x_count_cpu and x_count_wall at least 1/3
        state.counters["window_Macc_per_cpu_s"] = accesses / window_cpu_ms / 1e3;
        state.counters["count_Macc_per_cpu_s"] = count.accesses.mean / count.ms_per_run / 1e3;
        state.counters["x_count_cpu"] = (accesses / window_cpu_ms) / (count.accesses.mean / count.ms_per_run);
        state.counters["window_Macc_per_s"] = accesses / window_ms / 1e3;
        // the worker's thread alone, without the painting and the recounts
        state.counters["worker_Macc_per_cpu_s"] = accesses / worker_cpu_ms / 1e3;
        state.counters["x_count_wall"] = (accesses / window_ms) / (count.accesses.mean / count_wall_ms);
        state.counters["step_back_ms"] = back_ms;
        state.counters["jump_ms"] = jump_ms;
        // resident memory at the stages: at the start, the window open
        // (100 items), filled with 2^20 items, the peak up to the run's end,
        // the peak after the time travel too
        state.counters["start_MB"] = start_mb;
        state.counters["window_MB"] = window_mb;
        state.counters["filled_MB"] = filled_mb;
        state.counters["run_peak_MB"] = run_peak_mb;
        state.counters["peak_MB"] = peak_mb;
    }
}
BENCHMARK(BM_WindowRunMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // the window keeps its settings in a folder of this run's own
    char config[] = "/tmp/quorvex-bench-config-XXXXXX";
    if (!mkdtemp(config)) return 1;
    setenv("XDG_CONFIG_HOME", config, 1);
    // the memory as the program's window has it used
    ReturnLargeBlocksWhenFreed();
    const int result = RunWithToolkit(argc, argv, [] {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        benchmark::RunSpecifiedBenchmarks();
    });
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return result;
}
