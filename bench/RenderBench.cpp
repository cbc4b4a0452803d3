// quorvex render's frames per second at 1280x720, 60 frames per second, 2048
// items: the whole recording without encoding (bars, status line, sound), with
// H.264 encoding, and each part on its own to show where the time goes.
// Then quorvex race: nine algorithms on 512 items at 1920x1080, 60 frames per
// second, drawn without encoding and written to a file as the command writes
// it. Headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/init.h>

extern "C" {
#include <libswscale/swscale.h>
#include <libavutil/pixfmt.h>
}

#include "FrameRenderer.h"
#include "RunRecorder.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortSound.h"
#include "RaceRecorder.h"
#include "StatusStrip.h"
#include "VideoEncoder.h"
#include "VideoFile.h"
#include "Yuv420.h"

namespace {

const int WIDTH = 1280, HEIGHT = 720, FPS = 60;
const size_t ITEMS = 2048;

// Quick sort on 2048 shuffled items at 1 ms per access: about 17 accesses per
// frame; ten seconds of video per iteration.
RenderSettings Settings()
{
    RenderSettings s;
    s.algorithm = 5; // Quick Sort (LR ptrs)
    s.size = ITEMS;
    s.delay_ms = 1.0;
    s.fps = FPS;
    s.width = WIDTH;
    s.height = HEIGHT;
    s.max_length = 10.0;
    return s;
}

struct NullSink : FrameSink
{
    void WriteVideo(const uint32_t* pixels, ptrdiff_t) override { benchmark::DoNotOptimize(pixels[0]); }
    void WriteSound(const int16_t* samples, size_t) override { benchmark::DoNotOptimize(samples[0]); }
};

struct EncoderSink : FrameSink
{
    explicit EncoderSink(VideoEncoder& e) : encoder(e) {}
    void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override { encoder.WriteVideo(pixels, stride); }
    void WriteSound(const int16_t* samples, size_t n) override { encoder.WriteSound(samples, n); }
    VideoEncoder& encoder;
};

// The whole recording, frames thrown away: snapshot, bars, status line, sound.
void BM_RenderAlone(benchmark::State& state)
{
    const RenderSettings s = Settings();
    uint64_t frames = 0;
    for (auto _ : state) {
        NullSink sink;
        frames += RecordRun(s, sink, nullptr, nullptr).frames;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same recording encoded as quorvex render encodes .mp4 (H.264 and AAC).
void BM_RenderH264(benchmark::State& state)
{
    const RenderSettings s = Settings();
    char name[] = "/tmp/quorvex-bench-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    VideoEncoder::Settings es;
    es.format = *FindOutputFormat("x.mp4", false);
    es.width = WIDTH;
    es.height = HEIGHT;
    es.fps = FPS;
    uint64_t frames = 0;
    for (auto _ : state) {
        VideoEncoder encoder(name, es);
        EncoderSink sink(encoder);
        frames += RecordRun(s, sink, nullptr, nullptr).frames;
        encoder.Finish();
    }
    unlink(name);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderH264)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The parts of one frame.

// Taking the array's state and drawing the bars below a 36-row strip.
void BM_PartBars(benchmark::State& state)
{
    SortArray A;
    A.FillArray(0, ITEMS, 1);
    std::vector<uint32_t> pixels(WIDTH * HEIGHT);
    FrameSnapshot snap;
    const int top = StatusStrip::HeightFor(HEIGHT);
    for (auto _ : state) {
        for (size_t i = 0; i < 17; ++i) A.swap(i, ITEMS - 1 - i); // a frame's highlights
        snap.Take(A);
        RenderFrame(snap, WIDTH, HEIGHT - top, pixels.data() + top * WIDTH, WIDTH);
        benchmark::DoNotOptimize(pixels[WIDTH * HEIGHT / 2]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartBars);

// The status line with counters that change every frame.
void BM_PartStatusLine(benchmark::State& state)
{
    std::vector<uint32_t> pixels(WIDTH * HEIGHT);
    StatusStrip strip(pixels.data(), WIDTH, StatusStrip::HeightFor(HEIGHT), WIDTH);
    uint64_t n = 1000;
    for (auto _ : state) {
        n += 17;
        strip.Draw("Quick Sort (LR ptrs)  \u00b7  Random Shuffle, 2048 items", StatusRight(n, 2 * n, -1));
        benchmark::DoNotOptimize(pixels[WIDTH * 10]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartStatusLine);

// One frame of sound: 735 samples with 17 new tones (1 ms, sustain 2).
void BM_PartSound(benchmark::State& state)
{
    SortRun run;
    run.sound_on = true;
    run.delay_ms = 1.0;
    run.sustain = 2.0;
    SoundRenderer renderer;
    std::mt19937 rng(3);
    std::vector<int16_t> out(735);
    for (auto _ : state) {
        for (int i = 0; i < 34; ++i) run.Sound(1 + rng() % ITEMS);
        renderer.Render(run, ITEMS, reinterpret_cast<uint8_t*>(out.data()), 2 * 735);
        benchmark::DoNotOptimize(out[0]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartSound);

// Encoding alone: one recorded frame over and over, as H.264 (with the
// conversion to yuv420p) and with its sound as AAC.
void BM_PartEncodeH264(benchmark::State& state)
{
    SortArray A;
    A.FillArray(0, ITEMS, 1);
    std::vector<uint32_t> pixels(WIDTH * HEIGHT, FRAME_BACKGROUND);
    FrameSnapshot snap;
    std::vector<int16_t> sound(735);
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<int16_t>((i * 97) % 20000 - 10000);

    char name[] = "/tmp/quorvex-bench-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    VideoEncoder::Settings es;
    es.format = *FindOutputFormat("x.mp4", false);
    es.width = WIDTH;
    es.height = HEIGHT;
    es.fps = FPS;
    {
        VideoEncoder encoder(name, es);
        size_t k = 0;
        for (auto _ : state) {
            // a few bars change per frame, as in a run
            A.swap(k % ITEMS, (k * 7 + 3) % ITEMS);
            ++k;
            snap.Take(A);
            RenderFrame(snap, WIDTH, HEIGHT, pixels.data(), WIDTH);
            encoder.WriteVideo(pixels.data(), WIDTH);
            encoder.WriteSound(sound.data(), sound.size());
        }
        encoder.Finish();
    }
    unlink(name);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartEncodeH264)->UseRealTime()->Unit(benchmark::kMillisecond);

// quorvex race

const int RACE_WIDTH = 1920, RACE_HEIGHT = 1080;

// Nine algorithms on 512 shuffled items at 1 ms per access, each panel under
// its status line: 9 to 22 thousand paced accesses each, so the race lasts
// about 23 seconds, then 1 second of results and the finish board.
RenderSettings RaceSettings()
{
    RenderSettings s;
    s.size = 512;
    s.delay_ms = 1.0;
    s.fps = FPS;
    s.width = RACE_WIDTH;
    s.height = RACE_HEIGHT;
    return s;
}

std::vector<size_t> RaceAlgorithms()
{
    std::vector<size_t> positions;
    for (const char* name : {"Merge Sort", "Quick Sort (LR ptrs)", "Quick Sort (dual pivot)", "Shell Sort",
                             "Heap Sort", "Smooth Sort", "Radix Sort (LSD)", "Tim Sort", "Comb Sort"})
        for (size_t i = 0; i < g_algolist_size; ++i)
            if (g_algolist[i].name == name) positions.push_back(i);
    if (positions.size() != 9) std::abort(); // a name left the catalogue
    return positions;
}

// The frames until the last run's result check, without the second of
// results and the finish board, which are drawn once and cost next to nothing.
uint64_t RacingFrames(const RenderResult& r, const RenderSettings& s)
{
    return FramesForRun(r.paced, s.delay_ms, s.fps, UINT64_MAX) - static_cast<uint64_t>(s.fps);
}

// The whole race with its sound, frames thrown away: nine panels with their
// status lines a frame, the line above them, the mixed sound, the board.
void BM_RaceAlone(benchmark::State& state)
{
    const RenderSettings s = RaceSettings();
    const std::vector<size_t> algorithms = RaceAlgorithms();
    uint64_t frames = 0, racing = 0;
    for (auto _ : state) {
        NullSink sink;
        const RenderResult r = RecordRace(s, algorithms, sink, nullptr, nullptr);
        frames += r.frames;
        racing += RacingFrames(r, s);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // the racing frames over the whole time: a floor for a frame of panels
    state.counters["racing frames/s"] = benchmark::Counter(static_cast<double>(racing), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The race written to an .mp4 file as quorvex race writes it (the quick count
// for the progress line, H.264 and AAC, the file moved into place): seconds
// of video per second of wall time, at least 1 to encode at real time.
void BM_RaceVideo(benchmark::State& state)
{
    char dir[] = "/tmp/quorvex-bench-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    VideoJob job;
    job.settings = RaceSettings();
    job.race = RaceAlgorithms();
    job.output = std::string(dir) + "/race.mp4";
    job.overwrite = true;
    struct Quiet : VideoJobWatch
    {
    } watch;
    double video_seconds = 0;
    for (auto _ : state) {
        const VideoOutcome o = RenderVideoFile(job, nullptr, watch, true);
        if (!o.written) {
            state.SkipWithError(o.message.c_str());
            break;
        }
        video_seconds += static_cast<double>(o.result.frames) / job.settings.fps;
    }
    unlink(job.output.c_str());
    rmdir(dir);
    state.counters["video s/s"] = benchmark::Counter(video_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceVideo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Converts each frame to yuv420p with swscale, as the encoder did before it
// had a conversion of its own, on the drawing thread, and hands the planes
// to the encoder: the whole render as it was, to compare.
struct SwscaleSink : FrameSink
{
    SwscaleSink(VideoEncoder& e, int w, int h) : encoder(e), width(w), height(h), strides{w, w / 2, w / 2}
    {
        convert = sws_getContext(w, h, AV_PIX_FMT_0RGB32, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                 nullptr);
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(convert, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
        const size_t luma = static_cast<size_t>(w) * h, chroma = luma / 4;
        yuv.resize(luma + 2 * chroma);
        planes[0] = yuv.data();
        planes[1] = planes[0] + luma;
        planes[2] = planes[1] + chroma;
    }
    ~SwscaleSink() { sws_freeContext(convert); }
    void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override
    {
        const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels)};
        const int src_stride[1] = {static_cast<int>(stride * sizeof(uint32_t))};
        sws_scale(convert, src, src_stride, 0, height, planes, strides);
        const uint8_t* in[3] = {planes[0], planes[1], planes[2]};
        encoder.WriteYuv420(in, strides);
    }
    void WriteSound(const int16_t*, size_t) override {}
    VideoEncoder& encoder;
    int width, height;
    int strides[3];
    SwsContext* convert;
    std::vector<uint8_t> yuv;
    uint8_t* planes[3];
};

// 8 s of video at 60 fps without sound side by side with the encoder alone
// on the same 480 frames: the race of nine on 512 items at 1920x1080 (arg 0)
// or quick sort alone on 2048 items at 1280x720 (arg 1). Each iteration
// writes the video to an .mp4 file as quorvex race or render writes it
// (drawing, converting and encoding); then the same with the frames
// converted by swscale as before; then encodes the same frames, kept
// converted to yuv420p beforehand, with the same encoder and settings. The
// counter x_encoder is the first time over the last (goal: at most 1.25),
// x_encoder_swscale the second over the last; cpu_x_encoder and
// cpu_x_encoder_swscale the same for the processor time of all threads.
void BM_AgainstEncoder(benchmark::State& state)
{
    char dir[] = "/tmp/quorvex-bench-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    const bool race = state.range(0) == 0;
    VideoJob job;
    job.settings = race ? RaceSettings() : Settings();
    job.settings.sound = false;
    job.settings.max_length = 8.0;
    if (race) job.race = RaceAlgorithms();
    job.output = std::string(dir) + "/video.mp4";
    job.overwrite = true;
    const RenderSettings& s = job.settings;
    VideoEncoder::Settings es;
    es.format = *FindOutputFormat(job.output, false);
    es.width = s.width;
    es.height = s.height;
    es.fps = s.fps;
    es.sound = false;

    // the frames, converted once as the encoder converts them
    struct Keep : FrameSink
    {
        explicit Keep(int w, int h) : width(w), height(h) {}
        void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override
        {
            const size_t luma = static_cast<size_t>(width) * height, chroma = luma / 4;
            frames.emplace_back(luma + 2 * chroma);
            uint8_t* out = frames.back().data();
            uint8_t* planes[3] = {out, out + luma, out + luma + chroma};
            const int strides[3] = {width, width / 2, width / 2};
            conversion.Convert(pixels, stride, width, height, planes, strides);
        }
        void WriteSound(const int16_t*, size_t) override {}
        int width, height;
        Yuv420Conversion conversion;
        std::vector<std::vector<uint8_t>> frames;
    } keep(s.width, s.height);
    if (race) RecordRace(s, job.race, keep, nullptr, nullptr);
    else RecordRun(s, keep, nullptr, nullptr);

    struct Quiet : VideoJobWatch
    {
    } watch;
    using Clock = std::chrono::steady_clock;
    // the process's processor time, all threads: on a machine that others
    // keep busy, the fairer figure
    const auto cpu = [] {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double render_s = 0, swscale_s = 0, encoder_s = 0;
    double render_cpu = 0, swscale_cpu = 0, encoder_cpu = 0;
    for (auto _ : state) {
        const double cpu_start = cpu();
        const Clock::time_point start = Clock::now();
        const VideoOutcome o = RenderVideoFile(job, nullptr, watch, false);
        if (!o.written || o.result.frames != keep.frames.size()) {
            state.SkipWithError(o.written ? "the render gave other frames" : o.message.c_str());
            break;
        }
        const Clock::time_point rendered = Clock::now();
        const double cpu_rendered = cpu();
        {
            VideoEncoder encoder(job.output, es);
            SwscaleSink sink(encoder, s.width, s.height);
            if (race) RecordRace(s, job.race, sink, nullptr, nullptr);
            else RecordRun(s, sink, nullptr, nullptr);
            encoder.Finish();
        }
        const Clock::time_point swscaled = Clock::now();
        const double cpu_swscaled = cpu();
        {
            VideoEncoder encoder(job.output, es);
            const size_t luma = static_cast<size_t>(s.width) * s.height, chroma = luma / 4;
            const int strides[3] = {s.width, s.width / 2, s.width / 2};
            for (const std::vector<uint8_t>& f : keep.frames) {
                const uint8_t* planes[3] = {f.data(), f.data() + luma, f.data() + luma + chroma};
                encoder.WriteYuv420(planes, strides);
            }
            encoder.Finish();
        }
        const Clock::time_point encoded = Clock::now();
        const double cpu_encoded = cpu();
        render_cpu += cpu_rendered - cpu_start;
        swscale_cpu += cpu_swscaled - cpu_rendered;
        encoder_cpu += cpu_encoded - cpu_swscaled;
        render_s += std::chrono::duration<double>(rendered - start).count();
        swscale_s += std::chrono::duration<double>(swscaled - rendered).count();
        encoder_s += std::chrono::duration<double>(encoded - swscaled).count();
    }
    unlink(job.output.c_str());
    rmdir(dir);
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["render_s"] = render_s / n;
    state.counters["swscale_s"] = swscale_s / n;
    state.counters["encoder_s"] = encoder_s / n;
    state.counters["x_encoder"] = encoder_s > 0 ? render_s / encoder_s : 0;
    state.counters["x_encoder_swscale"] = encoder_s > 0 ? swscale_s / encoder_s : 0;
    state.counters["cpu_x_encoder"] = encoder_cpu > 0 ? render_cpu / encoder_cpu : 0;
    state.counters["cpu_x_encoder_swscale"] = encoder_cpu > 0 ? swscale_cpu / encoder_cpu : 0;
}
BENCHMARK(BM_AgainstEncoder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One recorded frame converted to yuv420p, by swscale as the encoder did
// before (arg 0) and by the encoder's own conversion (arg 1), at 1920x1080
// and 1280x720; processor time per frame.
void BM_PartConvert(benchmark::State& state)
{
    const bool ours = state.range(0) == 1;
    const int w = static_cast<int>(state.range(1)), h = w * 9 / 16;
    SortArray A;
    A.FillArray(0, ITEMS, 1);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, FRAME_BACKGROUND);
    FrameSnapshot snap;
    snap.Take(A);
    RenderFrame(snap, w, h, pixels.data(), w, LOOK_RAINBOW_BARS);
    const size_t luma = static_cast<size_t>(w) * h, chroma = luma / 4;
    std::vector<uint8_t> yuv(luma + 2 * chroma);
    uint8_t* planes[3] = {yuv.data(), yuv.data() + luma, yuv.data() + luma + chroma};
    const int strides[3] = {w, w / 2, w / 2};
    SwsContext* convert =
        sws_getContext(w, h, AV_PIX_FMT_0RGB32, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(convert, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    Yuv420Conversion conversion;
    for (auto _ : state) {
        if (ours) {
            conversion.Convert(pixels.data(), w, w, h, planes, strides);
        }
        else {
            const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
            const int src_stride[1] = {w * 4};
            sws_scale(convert, src, src_stride, 0, h, planes, strides);
        }
        benchmark::DoNotOptimize(yuv[luma / 2]);
    }
    sws_freeContext(convert);
}
BENCHMARK(BM_PartConvert)->ArgsProduct({{0, 1}, {1920, 1280}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
