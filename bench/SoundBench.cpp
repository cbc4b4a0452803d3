// The audio callback's cost per 4096-sample buffer (93 ms of sound) under the
// heaviest loads: tens of thousands of values arriving in one buffer at zero
// delay, and a full list of voices sounding through the whole buffer.
#include <benchmark/benchmark.h>

#include <ctime>
#include <random>

#include <wx/init.h>

#include "SortSound.h"

namespace {

const int N = 4096;
const uint64_t T = 1000 * N;

// The run whose values are sounded, and the renderer.
SortRun s_run;
SoundRenderer s_renderer;
std::vector<ToneVoice>& s_voices = s_renderer.voices;

// 512 voices that started before the buffer and sound through all of it.
void FillVoices()
{
    s_voices.clear();
    for (size_t k = 0; k < MAX_VOICES; ++k) {
        const uint64_t start = T - 2000 + k;
        s_voices.push_back(ToneVoice{120.0 + 2.0 * k, start, start + 3 * N, 3 * N});
    }
    s_renderer.sample_clock = T;
}

void FillPending(size_t count)
{
    std::mt19937 rng(7);
    s_run.ClearSounds();
    for (size_t i = 0; i < count; ++i) s_run.Sound(1 + rng() % 2048);
}

void Setup()
{
    s_run.sound_on = true;
    s_run.delay_ms = 14.142135623730947;
    s_run.sustain = 3.932235335728215;
}

// 512 live voices and 50,000 pending values: every value is placed, recycling
// the full list many times over, then what is left is mixed.
void BM_CallbackPlacing50000(benchmark::State& state)
{
    Setup();
    std::vector<uint8_t> out(2 * N);
    for (auto _ : state) {
        state.PauseTiming();
        FillVoices();
        FillPending(50000);
        state.ResumeTiming();
        s_renderer.Render(s_run, 2048, out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CallbackPlacing50000)->Unit(benchmark::kMillisecond);

double ThreadMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The goal for the worst case: 5 % of the 92.9 ms a buffer lasts.
const double MIX_GOAL_MS = 4.64;

// 512 voices sounding through every sample of the buffer: the most mixing a
// buffer can hold. Reports the mean callback against the goal.
void BM_CallbackMixing512(benchmark::State& state)
{
    Setup();
    std::vector<uint8_t> out(2 * N);
    double total_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillVoices();
        s_run.ClearSounds();
        state.ResumeTiming();
        // the thread's own time: what the callback costs a free core
        const double t0 = ThreadMs();
        s_renderer.Render(s_run, 2048, out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
        total_ms += ThreadMs() - t0;
    }
    state.counters["mix_ms"] = total_ms / static_cast<double>(state.iterations());
    state.counters["goal_ms"] = MIX_GOAL_MS;
    state.counters["of_goal"] = total_ms / static_cast<double>(state.iterations()) / MIX_GOAL_MS;
}
BENCHMARK(BM_CallbackMixing512)->Unit(benchmark::kMillisecond);

// For comparison: placing the same 50,000 values by scanning the list from its
// first voice each time.
void BM_ScanPlacing50000(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        state.PauseTiming();
        FillVoices();
        FillPending(50000);
        state.ResumeTiming();
        const std::vector<uint32_t> pending = s_run.PendingSounds();
        const size_t c = pending.size();
        const uint64_t L = static_cast<uint64_t>(s_run.delay_ms / 1000 * s_run.sustain * 44100);
        for (size_t i = 0; i < c; ++i) {
            const uint64_t s = static_cast<uint64_t>(static_cast<double>(T) + i * (double(N) / c));
            const double q = pending[i] / 2048.0;
            const ToneVoice v{q * q * 1200 + 120, s, s + L, L};
            size_t oldest = 0;
            bool placed = false;
            for (size_t k = 0; k < s_voices.size(); ++k) {
                if (s_voices[k].end_sample <= T) { s_voices[k] = v; placed = true; break; }
                if (s_voices[k].start_sample < s_voices[oldest].start_sample) oldest = k;
            }
            if (!placed) s_voices[oldest] = v;
        }
        benchmark::DoNotOptimize(s_voices.data());
    }
}
BENCHMARK(BM_ScanPlacing50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    if (!initializer.IsOk()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
