// quorvex render: small renders decoded back with libavformat and compared
// with the frame renderer and the sound renderer driven by hand the way the
// window would drive them. Needs no display.
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>


#include "Cli.h"
#include "VideoDecode.h"
#include "CodePicture.h"
#include "FrameRenderer.h"
#include "RaceRecorder.h"
#include "RunRecorder.h"
#include "ShowcaseRecorder.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortSound.h"
#include "TimeTravel.h"
#include "VideoEncoder.h"
#include "VideoFile.h"

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Files and commands

class TempDir
{
public:
    TempDir()
    {
        char name[] = "/tmp/quorvex-render-XXXXXX";
        m_path = mkdtemp(name);
    }
    ~TempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }

    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Every name in the directory, hidden ones too.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(m_path.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

private:
    std::string m_path;
};

struct CommandResult
{
    int status;
    std::string err;
    std::string out;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `quorvex COMMAND ARGS...` in this process with its stdout and stderr
// captured.
CommandResult RunCommand(int (*command)(int, char**), const char* name, std::vector<std::string> args)
{
    args.insert(args.begin(), name);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    char err_name[] = "/tmp/quorvex-stderr-XXXXXX", out_name[] = "/tmp/quorvex-stdout-XXXXXX";
    const int err_fd = mkstemp(err_name), out_fd = mkstemp(out_name);
    const int saved_err = dup(2), saved_out = dup(1);
    dup2(err_fd, 2);
    dup2(out_fd, 1);
    const int status = command(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_err, 2);
    dup2(saved_out, 1);
    close(saved_err);
    close(saved_out);
    close(err_fd);
    close(out_fd);

    CommandResult r{status, ReadText(err_name), ReadText(out_name)};
    unlink(err_name);
    unlink(out_name);
    return r;
}

CommandResult Render(const std::vector<std::string>& args)
{
    return RunCommand(RenderCommand, "render", args);
}

CommandResult Race(const std::vector<std::string>& args)
{
    return RunCommand(RaceCommand, "race", args);
}

// ---------------------------------------------------------------------------
// The run driven by hand: the array, the frame renderer and the sound
// renderer as the window drives them, with a frame every second paced access
// (10 ms per access at 50 frames per second).

const int W = 128, H = 96, FPS = 50;
const size_t SAMPLES_PER_FRAME = 44100 / FPS; // 882, exact

struct Reference : SortDelay
{
    explicit Reference(int width = W, int height = H) : w(width), h(height) {}

    const int w, h;
    SortArray A;
    SoundRenderer renderer;
    uint64_t paced = 0;
    std::vector<std::vector<uint32_t>> frames;
    std::vector<int16_t> sound;
    std::vector<uint64_t> accesses_at_frame;
    std::vector<std::vector<uint32_t>> sounded_at_frame; // the values each frame's sound turns into tones

    void Take(bool all_green)
    {
        FrameSnapshot snap;
        snap.Take(A);
        if (all_green) snap.colours.assign(snap.colours.size(), 2);
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        RenderFrame(snap, w, h, px.data(), w);
        for (uint32_t& p : px) p &= 0xFFFFFF;
        frames.push_back(std::move(px));
        accesses_at_frame.push_back(A.run().accesses);
        sounded_at_frame.push_back(A.run().PendingSounds());

        std::vector<int16_t> s(SAMPLES_PER_FRAME);
        renderer.Render(A.run(), A.m_max_value, reinterpret_cast<uint8_t*>(s.data()), static_cast<int>(2 * s.size()));
        sound.insert(sound.end(), s.begin(), s.end());
    }

    void Pace() override
    {
        ++paced;
        if (paced % 2 == 0) Take(false);
    }

    // algorithm and pivot are 0-based positions
    void Run(size_t algorithm, size_t input, size_t size, size_t pivot, uint32_t seed, double sustain)
    {
        SortRun& run = A.run();
        run.delay_ms = 10.0;
        run.sustain = sustain;
        run.pivot_rule = static_cast<int32_t>(pivot);
        run.sound_on = true;
        A.FillArray(static_cast<unsigned>(input), size, seed);
        run.Seed(seed);

        Take(false);
        run.pacer = this;
        A.PrepareInversions(g_algolist[algorithm]);
        g_algolist[algorithm].func(A);
        A.CheckSorted();
        run.pacer = nullptr;
        for (int i = 0; i < FPS; ++i) Take(true);
        run.sound_on = false;
    }
};

size_t Position(const wxString& name)
{
    for (size_t i = 0; i < g_algolist_size; ++i)
        if (g_algolist[i].name == name) return i;
    ADD_FAILURE() << "no algorithm " << name;
    return 0;
}

// The common options of the small lossless renders.
std::vector<std::string> SmallRender(const std::string& algorithm, const std::string& size,
                                     const std::string& seed, const std::string& out)
{
    return {"-a", algorithm, "-n", size, "--seed", seed, "--pivot", "Random Item", "--delay", "10",
            "--fps", "50", "--resolution", "128x96", "--sustain", "3", "--no-status", "--lossless", out};
}

// ---------------------------------------------------------------------------

// Every frame and every sample of a lossless render equals the frame renderer
// and the sound renderer driven by hand at the same moments; the frame count
// and the length follow the virtual clock.
TEST(RenderTest, LosslessRenderMatchesTheRunFrameByFrame)
{
    TempDir dir;
    const std::string out = dir / "run.mkv";
    const CommandResult r = Render(SmallRender("Quick Sort (LR ptrs)", "24", "5", out));
    ASSERT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_NE(r.err.find("wrote '" + out + "'"), std::string::npos) << r.err;

    Reference ref;
    ref.Run(Position("Quick Sort (LR ptrs)"), 0, 24, 3, 5, 3.0);
    ASSERT_GT(ref.paced, 100u);

    const Decoded d = Decode(out);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.video_codec, "ffv1");
    EXPECT_EQ(d.audio_codec, "flac");
    EXPECT_EQ(d.width, W);
    EXPECT_EQ(d.height, H);
    EXPECT_EQ(av_cmp_q(d.frame_rate, AVRational{FPS, 1}), 0);

    // one frame for the filled array, one per 20 ms of accesses, one second
    // of the result
    const uint64_t expected = ref.paced / 2 + 1 + FPS;
    ASSERT_EQ(ref.frames.size(), expected);
    EXPECT_EQ(static_cast<uint64_t>(d.frame_count), expected);
    EXPECT_EQ(static_cast<uint64_t>(d.last_pts), expected - 1);
    EXPECT_EQ(static_cast<uint64_t>(d.sample_count), expected * SAMPLES_PER_FRAME);

    ASSERT_EQ(d.frames.size(), ref.frames.size());
    for (size_t k = 0; k < d.frames.size(); ++k)
        ASSERT_TRUE(d.frames[k] == ref.frames[k]) << "frame " << k << " after "
                                                  << ref.accesses_at_frame[k] << " accesses";

    // moments worth naming: the filled array before the first access, a frame
    // with an access highlighted, and the last one all green and sorted
    EXPECT_EQ(ref.accesses_at_frame[0], 0u);
    const auto has = [&](size_t k, uint32_t colour) {
        for (uint32_t p : d.frames[k])
            if (p == (colour & 0xFFFFFF)) return true;
        return false;
    };
    EXPECT_FALSE(has(0, g_bar_colours[1]));
    EXPECT_TRUE(has(0, g_bar_colours[0]));
    EXPECT_TRUE(has(5, g_bar_colours[1]));
    EXPECT_TRUE(has(d.frames.size() - 1, g_bar_colours[2]));
    EXPECT_FALSE(has(d.frames.size() - 1, g_bar_colours[0]));
    EXPECT_FALSE(has(d.frames.size() - 1, g_bar_colours[1]));
    // the last frame: items 1 to 24 in order, all green
    FrameSnapshot sorted;
    for (int v = 1; v <= 24; ++v) sorted.values.push_back(v);
    sorted.colours.assign(24, 2);
    sorted.max_value = 24;
    std::vector<uint32_t> px(W * H);
    RenderFrame(sorted, W, H, px.data(), W);
    for (uint32_t& p : px) p &= 0xFFFFFF;
    EXPECT_TRUE(d.frames.back() == px);

    ASSERT_EQ(d.samples.size(), ref.sound.size());
    EXPECT_TRUE(d.samples == ref.sound);
    // the sound is no silence: the run's tones reach the file
    int peak = 0;
    for (int16_t s : d.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000);

    // the dry run that gives the progress line its percentage counts the same
    RenderSettings s;
    s.algorithm = Position("Quick Sort (LR ptrs)");
    s.size = 24;
    s.seed = 5;
    s.pivot = 3;
    s.fps = FPS;
    s.delay_ms = 10;
    EXPECT_EQ(CountFrames(s, 10.0, nullptr), expected);
}

// --look draws every frame in that look, by name or position: the last
// frame is the sorted array, all confirmed, as the frame renderer draws it.
TEST(RenderTest, LookDrawsEveryFrame)
{
    TempDir dir;
    struct Case { const char* option; int look; };
    for (const Case& c : {Case{"colour circle", LOOK_COLOUR_CIRCLE}, Case{"4", LOOK_DISPARITY_BARS}}) {
        std::vector<std::string> args = SmallRender("Insertion Sort", "24", "5", dir / "look.mkv");
        args.insert(args.begin(), {"-y", "--look", c.option});
        ASSERT_EQ(Render(args).status, EXIT_DONE) << c.option;
        const Decoded d = Decode(dir / "look.mkv");
        ASSERT_TRUE(d.ok);
        FrameSnapshot sorted;
        for (int v = 1; v <= 24; ++v) sorted.values.push_back(v);
        sorted.colours.assign(24, COLOUR_CONFIRMED);
        sorted.max_value = 24;
        std::vector<uint32_t> px(W * H), bars(W * H);
        RenderFrame(sorted, W, H, px.data(), W, c.look);
        RenderFrame(sorted, W, H, bars.data(), W);
        for (uint32_t& p : px) p &= 0xFFFFFF;
        for (uint32_t& p : bars) p &= 0xFFFFFF;
        EXPECT_TRUE(d.frames.back() == px) << c.option;
        EXPECT_FALSE(d.frames.back() == bars) << c.option;
    }
}

// The same seed renders the same file contents; another seed another input.
TEST(RenderTest, SameSeedRendersIdenticalFramesAndSamples)
{
    TempDir dir;
    ASSERT_EQ(Render(SmallRender("Quick Sort (dual pivot)", "40", "11", dir / "a.mkv")).status, EXIT_DONE);
    ASSERT_EQ(Render(SmallRender("Quick Sort (dual pivot)", "40", "11", dir / "b.mkv")).status, EXIT_DONE);
    ASSERT_EQ(Render(SmallRender("Quick Sort (dual pivot)", "40", "12", dir / "c.mkv")).status, EXIT_DONE);
    const Decoded a = Decode(dir / "a.mkv"), b = Decode(dir / "b.mkv"), c = Decode(dir / "c.mkv");
    ASSERT_TRUE(a.ok && b.ok && c.ok);
    ASSERT_GT(a.frames.size(), 60u);
    EXPECT_TRUE(a.frames == b.frames);
    EXPECT_TRUE(a.samples == b.samples);
    EXPECT_FALSE(a.frames[0] == c.frames[0]);
}

// The status line sits above the bars, which are the frames of a view of the
// remaining height, and it follows the counters.
TEST(RenderTest, StatusStripAboveTheBarView)
{
    TempDir dir;
    std::vector<std::string> args = SmallRender("Insertion Sort", "16", "3", dir / "with.mkv");
    args.erase(std::find(args.begin(), args.end(), "--no-status"));
    *std::find(args.begin(), args.end(), "128x96") = "320x240";
    ASSERT_EQ(Render(args).status, EXIT_DONE);
    const Decoded d = Decode(dir / "with.mkv");
    ASSERT_TRUE(d.ok);

    const int strip = 16; // 240 / 20 rows, but at least 16
    Reference ref(320, 240 - strip);
    ref.Run(Position("Insertion Sort"), 0, 16, 3, 3, 3.0);
    ASSERT_EQ(d.frames.size(), ref.frames.size());
    ASSERT_GT(d.frames.size(), 60u);

    for (size_t k = 0; k < d.frames.size(); ++k) {
        const std::vector<uint32_t> bars(d.frames[k].begin() + strip * 320, d.frames[k].end());
        size_t first = 0;
        while (first < bars.size() && bars[first] == ref.frames[k][first]) ++first;
        ASSERT_EQ(first, bars.size()) << "frame " << k << " row " << first / 320 << " column " << first % 320
                                      << std::hex << " " << bars[first] << " " << ref.frames[k][first];
        bool text = false;
        for (int i = 0; i < strip * 320; ++i) text = text || d.frames[k][i] != 0;
        ASSERT_TRUE(text) << "frame " << k;
    }
    // the counters change between the first frame and the last
    const auto strip_rows = [&](const std::vector<uint32_t>& f) {
        return std::vector<uint32_t>(f.begin(), f.begin() + strip * 320);
    };
    EXPECT_FALSE(strip_rows(d.frames[0]) == strip_rows(d.frames.back()));
    EXPECT_TRUE(strip_rows(d.frames[d.frames.size() - 2]) == strip_rows(d.frames.back()));
}

// Bad arguments: one line naming the problem (and the choices), status 2;
// files that cannot be written: status 1. Nothing is left behind.
TEST(RenderTest, ErrorsExplainThemselvesAndLeaveNothing)
{
    const std::string past_end = std::to_string(g_algolist_size + 1);
    const std::string no_such_position =
        "no algorithm at position " + past_end + " (-a); positions run from 1 to " + std::to_string(g_algolist_size);
    struct Case
    {
        std::vector<std::string> args; // OUTPUT is appended unless given
        const char* output;
        int status;
        std::string message;
    };
    // input files, good and bad, beside the outputs
    TempDir files;
    const std::pair<const char*, std::string> contents[] = {
        {"empty.txt", "\n  \n"}, {"word.txt", "\n3 seven\n4\n"}, {"big.txt", "5 2147483648"},
        {"good.txt", "3 1 2\n"},
    };
    for (const auto& [name, text] : contents) std::ofstream(files / name) << text;
    {
        std::string line;
        for (int i = 0; i < (1 << 20) + 1; ++i) line += "1 ";
        std::ofstream(files / "long.txt") << line;
    }
    const Case cases[] = {
        {{"-a", "Quick Sorts"}, "x.mp4", EXIT_USAGE, "unknown algorithm 'Quick Sorts' (-a); did you mean 'Quick Sort (LR ptrs)', "},
        {{"-a", past_end}, "x.mp4", EXIT_USAGE, no_such_position.c_str()},
        {{"-i", "sideways"}, "x.mp4", EXIT_USAGE, "unknown input type 'sideways' (-i); choose one of 'Random Shuffle'"},
        {{"--pivot", "best"}, "x.mp4", EXIT_USAGE, "unknown pivot rule 'best' (--pivot); choose one of "},
        {{"--look", "cubes"}, "x.mp4", EXIT_USAGE, "unknown look 'cubes' (--look); choose one of 'Bars', 'Rainbow Bars'"},
        {{"--look", "13"}, "x.mp4", EXIT_USAGE, "no look at position 13 (--look); positions run from 1 to 12"},
        {{"-n", "0"}, "x.mp4", EXIT_USAGE, "--size takes a whole number from 1 to 1048576, not '0'"},
        {{"-n", "1048577"}, "x.mp4", EXIT_USAGE, "--size takes a whole number from 1 to 1048576, not '1048577'"},
        {{"--delay", "0"}, "x.mp4", EXIT_USAGE, "--delay takes a number above 0, up to 60000 (a video needs time per access), not '0'"},
        {{"--delay", "fast"}, "x.mp4", EXIT_USAGE, "--delay takes a number above 0"},
        {{"--fps", "0"}, "x.mp4", EXIT_USAGE, "--fps takes a whole number from 1 to 240, not '0'"},
        {{"--resolution", "641x480"}, "x.mp4", EXIT_USAGE, "--resolution takes WxH with even numbers"},
        {{"--max-length", "-1"}, "x.mp4", EXIT_USAGE, "--max-length takes a number above 0"},
        {{"--sustain", "0.5"}, "x.mp4", EXIT_USAGE, "--sustain takes a number from 1 to 50, not '0.5'"},
        {{"--colour"}, "x.mp4", EXIT_USAGE, "unknown option '--colour'"},
        {{"--delay"}, nullptr, EXIT_USAGE, "option '--delay' needs a value"},
        {{"-q"}, "x.mp4", EXIT_USAGE, "unknown option '-q'"},
        // numbers beyond what their option takes, however large, are out of range
        {{"--resolution", "4294967424x64"}, "x.mp4", EXIT_USAGE, "not '4294967424x64' (out of range)"},
        {{"-n", "18446744073709551617"}, "x.mp4", EXIT_USAGE, "not '18446744073709551617' (out of range)"},
        {{"--seed", "4294967296"}, "x.mp4", EXIT_USAGE, "(out of range)"},
        {{"--fps", "4294967297"}, "x.mp4", EXIT_USAGE, "(out of range)"},
        {{"--delay", "1e999"}, "x.mp4", EXIT_USAGE, "(out of range)"},
        // decimal numbers only
        {{"--delay", "0x10"}, "x.mp4", EXIT_USAGE, "--delay takes a number above 0, up to 60000 (a video needs time per access), not '0x10'"},
        {{"--max-length", "inf"}, "x.mp4", EXIT_USAGE, "--max-length takes a number above 0, up to 86400, not 'inf'"},
        {{"--sustain", " 2"}, "x.mp4", EXIT_USAGE, "--sustain takes a number from 1 to 50, not ' 2'"},
        {{}, nullptr, EXIT_USAGE, "no OUTPUT file given"},
        {{"x.mp4"}, "y.mp4", EXIT_USAGE, "one OUTPUT only, not also '"},
        {{}, "x.avi", EXIT_USAGE, "unknown extension of OUTPUT"},
        {{}, "x", EXIT_USAGE, "choose one of .mp4, .mkv, .webm, .wav"},
        {{"--lossless"}, "x.mp4", EXIT_USAGE, "--lossless writes FFV1 and FLAC into .mkv"},
        {{"--no-sound"}, "x.wav", EXIT_USAGE, "--no-sound leaves nothing to write"},
        {{"--from", "9", "--to", "8"}, "x.mp4", EXIT_USAGE, "--to 8 comes before --from 9"},
        {{"--from", "0"}, "x.mp4", EXIT_USAGE, "--from takes a whole number from 1"},
        {{"-a", "Heap Sort,Merge Sort", "--from", "3"}, "x.mp4", EXIT_USAGE,
         "--from and --to take a single algorithm, not a showcase of 2"},
        {{"-a", "Heap Sort,Quick Sorts"}, "x.mp4", EXIT_USAGE, "unknown algorithm 'Quick Sorts'"},
        {{"-a", "all", "--max-total", "0"}, "x.mp4", EXIT_USAGE, "--max-total takes a number above 0, up to 86400, not '0'"},
        {{"--from", "100000"}, "x.mp4", EXIT_USAGE, "--from 100000 lies beyond the run's end: it has "},
        {{}, "missing/x.mp4", EXIT_FAILED, "cannot write"},
        {{"--input-file", files / "none.txt"}, "x.mp4", EXIT_USAGE,
         "cannot read input file '" + files / "none.txt" + "': No such file or directory"},
        {{"--input-file", files / "empty.txt"}, "x.mp4", EXIT_USAGE, "input file '" + files / "empty.txt" + "' holds no numbers"},
        {{"--input-file", files / "word.txt"}, "x.mp4", EXIT_USAGE, "word.txt', line 2: 'seven' is not a whole number"},
        {{"--input-file", files / "big.txt"}, "x.mp4", EXIT_USAGE, "big.txt', line 1: 2147483648 is out of range"},
        {{"--input-file", files / "long.txt"}, "x.mp4", EXIT_USAGE,
         "long.txt', line 1: the line is too long: more than 1048576 values"},
        {{"--input-file", files / "good.txt"}, "x.mp4", EXIT_USAGE,
         "--input-file gives the input and its size; leave out -i and -n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"-n", "8", "--delay", "20", "--resolution", "64x64"});
        if (c.output) args.push_back(dir / c.output);
        const CommandResult r = Render(args);
        const std::string what = c.message;
        EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("quorvex: ", 0), 0u) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
        EXPECT_TRUE(dir.Names().empty()) << what;
    }

    // a bad option in front of all others is named as written
    const struct { const char* option; const char* message; } first[] = {
        {"--bogus", "quorvex: unknown option '--bogus'; see 'quorvex render --help'\n"},
        {"--no-sound=1", "quorvex: option '--no-sound' takes no value; see 'quorvex render --help'\n"},
        {"--help=1", "quorvex: option '--help' takes no value; see 'quorvex render --help'\n"},
    };
    for (const auto& c : first) {
        TempDir dir;
        const CommandResult r = Render({c.option, dir / "a.mp4"});
        EXPECT_EQ(r.status, EXIT_USAGE) << c.option;
        EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(dir.Names().empty()) << c.option;
    }
}

// Without -y an existing OUTPUT is never touched; with it, it is replaced.
TEST(RenderTest, ExistingOutputNeedsOverwrite)
{
    TempDir dir;
    const std::string out = dir / "kept.wav";
    { std::ofstream(out) << "precious"; }
    const std::vector<std::string> args = {"-n", "8", "--delay", "20", out};

    CommandResult r = Render(args);
    EXPECT_EQ(r.status, EXIT_FAILED);
    EXPECT_NE(r.err.find("quorvex: '" + out + "' exists; add -y to overwrite it"), std::string::npos) << r.err;
    std::ifstream in(out);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "precious");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.wav"});

    std::vector<std::string> overwrite = args;
    overwrite.insert(overwrite.begin(), "-y");
    r = Render(overwrite);
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    const Decoded d = Decode(out);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.audio_codec, "pcm_s16le");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.wav"});

    // a directory is no file to replace
    const std::string sub = dir / "sub.mp4";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    r = Render({"-y", "-n", "8", sub});
    EXPECT_EQ(r.status, EXIT_FAILED) << r.err;
    EXPECT_NE(r.err.find("quorvex: cannot write '" + sub + "': it is a directory"), std::string::npos) << r.err;
    EXPECT_EQ(dir.Names().size(), 2u);
}

// An encoder this system's FFmpeg lacks: a clear error, naming the file, before
// any file exists.
TEST(RenderTest, MissingEncoderIsNamedAndWritesNothing)
{
    TempDir dir;
    VideoEncoder::Settings es;
    es.format = *FindOutputFormat("x.mkv", false);
    es.format.video_encoder = "no-such-encoder";
    es.width = es.height = 64;
    try {
        VideoEncoder encoder(dir / "x.mkv", es);
        ADD_FAILURE() << "an encoder that does not exist opened";
    }
    catch (const EncodeError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write '" + dir / "x.mkv" +
                                             "': the encoder 'no-such-encoder' is missing from this system's FFmpeg "
                                             "libraries");
    }
    EXPECT_TRUE(dir.Names().empty());
}

// Each extension gives its own codecs; the frame and sample counts follow the
// clock whatever the format (the lossy sound encoders add their own padding).
TEST(RenderTest, ExtensionsPickFormats)
{
    struct Case
    {
        const char* name;
        const char* video;
        const char* audio;
        int rate;
    };
    const Case cases[] = {
        {"a.mp4", "h264", "aac", 44100},
        {"a.mkv", "h264", "flac", 44100},
        {"a.webm", "vp9", "opus", 48000},
        {"a.wav", "", "pcm_s16le", 44100},
        {"a.MP4", "h264", "aac", 44100},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const CommandResult r = Render({"-a", "Heap Sort", "-n", "20", "--delay", "10", "--fps", "50",
                                        "--resolution", "160x120", dir / c.name});
        ASSERT_EQ(r.status, EXIT_DONE) << c.name << ": " << r.err;
        const Decoded d = Decode(dir / c.name);
        ASSERT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.video_codec, c.video) << c.name;
        EXPECT_EQ(d.audio_codec, c.audio) << c.name;
        EXPECT_EQ(d.sample_rate, c.rate) << c.name;
        const size_t frames = std::strlen(c.video) ? static_cast<size_t>(d.frame_count) : 0;
        if (frames) {
            EXPECT_EQ(d.width, 160);
            // the sound covers the frames, give or take an encoder's frame
            const double seconds = static_cast<double>(frames) / 50;
            EXPECT_NEAR(static_cast<double>(d.sample_count) / c.rate, seconds, 0.05) << c.name;
        }
    }

    // --no-sound: pictures only
    TempDir dir;
    ASSERT_EQ(Render({"-n", "10", "--no-sound", "--resolution", "64x64", dir / "quiet.mp4"}).status, EXIT_DONE);
    const Decoded d = Decode(dir / "quiet.mp4");
    EXPECT_EQ(d.video_codec, "h264");
    EXPECT_EQ(d.audio_codec, "");
}

// Every container holds every frame the command reports, and the video lasts
// exactly that many frames: an .mp4 once trimmed its last picture away.
TEST(RenderTest, EveryContainerHoldsEveryFrameForItsFullTime)
{
    for (const char* name : {"a.mp4", "a.mkv", "a.webm"}) {
        TempDir dir;
        const CommandResult r = Render({"-n", "50", "--fps", "60", "--resolution", "160x120", dir / name});
        ASSERT_EQ(r.status, EXIT_DONE) << name << ": " << r.err;
        const size_t at = r.err.find(" of video, ");
        ASSERT_NE(at, std::string::npos) << r.err;
        const long reported = std::atol(r.err.c_str() + at + 11);
        const Decoded d = Decode(dir / name);
        ASSERT_TRUE(d.ok) << name;
        EXPECT_GT(reported, 60) << r.err;
        EXPECT_EQ(d.frame_count, reported) << name;
        EXPECT_NEAR(d.video_end, reported / 60.0, 0.5 / 60) << name;
    }
}

// The length limit cuts the run with a message; the file holds exactly the
// limit.
TEST(RenderTest, LengthLimitCutsTheVideo)
{
    TempDir dir;
    std::vector<std::string> args = SmallRender("Selection Sort", "64", "1", dir / "cut.mkv");
    args.insert(args.begin(), {"--max-length", "1.5"});
    const CommandResult r = Render(args);
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_NE(r.err.find("quorvex: the run was cut at the length limit of 0:01.5 (--max-length); wrote '" +
                         (dir / "cut.mkv") + "': 0:01.5 of video, 75 frames"),
              std::string::npos)
        << r.err;
    const Decoded d = Decode(dir / "cut.mkv");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.frame_count, 75);
    EXPECT_EQ(d.sample_count, 75 * 882);

    // the same run unlimited has the same first 75 frames
    const CommandResult full = Render(SmallRender("Selection Sort", "64", "1", dir / "full.mkv"));
    ASSERT_EQ(full.status, EXIT_DONE);
    const Decoded f = Decode(dir / "full.mkv");
    ASSERT_GT(f.frames.size(), 75u);
    EXPECT_TRUE(std::equal(d.frames.begin(), d.frames.end(), f.frames.begin()));
}

// A stretch of a run: its first frame is the moment time travel finds at
// --from, its last the moment at --to, and the video's clock starts at
// --from. A stretch beyond the run's end gives no frame.
TEST(RenderTest, AStretchRunsFromTheMomentTimeTravelFindsToItsEnd)
{
    struct Frames : FrameSink
    {
        std::vector<std::vector<uint32_t>> frames;
        size_t width = 0;
        void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override
        {
            std::vector<uint32_t> f;
            for (size_t y = 0; y < 120; ++y) f.insert(f.end(), pixels + y * stride, pixels + y * stride + 160);
            frames.push_back(f);
        }
        void WriteSound(const int16_t*, size_t) override {}
    };
    RenderSettings s;
    s.algorithm = Position("Quick Sort (LR ptrs)");
    s.pivot = 3; // the random pivot
    s.size = 50;
    s.width = 160;
    s.height = 120;
    s.status = false;
    s.delay_ms = 2;
    s.seed = 9;

    // the run's record, as the window would have recorded it
    SortRunRecord record;
    uint64_t paced = 0;
    {
        SortArray A;
        A.FillArray(0, s.size, s.seed);
        A.run().Seed(s.seed);
        A.run().pivot_rule = 3;
        struct Count : SortDelay
        {
            uint64_t n = 0;
            void Pace() override { ++n; }
        } count;
        A.run().pacer = &count;
        ASSERT_EQ(RunSortAlgorithm(A, s.algorithm, &record), RunEnd::Sorted);
        paced = count.n;
    }
    s.from = paced / 3;
    s.to = paced / 2;
    Frames sink;
    const RenderResult r = RecordRun(s, sink, nullptr, RenderProgress());
    EXPECT_EQ(r.end, RenderEnd::StretchEnd);
    EXPECT_EQ(r.paced, s.to);
    // one frame at --from, one per 1/fps of the stretch, and --to's own
    const uint64_t due = static_cast<uint64_t>((s.to - s.from) * s.delay_ms * s.fps / 1000.0);
    EXPECT_GE(r.frames, due + 1);
    EXPECT_LE(r.frames, due + 2);
    ASSERT_EQ(sink.frames.size(), r.frames);

    TimeTravel travel(record);
    for (const auto& [access, frame] : {std::make_pair(s.from, sink.frames.front()), std::make_pair(s.to, sink.frames.back())}) {
        RunMoment m;
        ASSERT_TRUE(travel.MomentAt(access, m));
        FrameSnapshot snapshot;
        snapshot.values = m.values;
        snapshot.colours.assign(m.colours.begin(), m.colours.end());
        snapshot.max_value = m.max_value;
        std::vector<uint32_t> expected(160 * 120);
        RenderFrame(snapshot, 160, 120, expected.data(), 160);
        if (access == s.from) {
            EXPECT_TRUE(frame == expected) << "access " << access;
        }
        else {
            // the last frame is painted live, with the highlights recorded
            // since the frame before: its bars are the moment's
            std::vector<uint32_t> bars = frame;
            for (size_t p = 0; p < bars.size(); ++p) {
                bars[p] = bars[p] == FRAME_BACKGROUND ? 0 : 1;
                expected[p] = expected[p] == FRAME_BACKGROUND ? 0 : 1;
            }
            EXPECT_TRUE(bars == expected) << "access " << access;
        }
    }

    s.from = paced + 1;
    s.to = 0;
    Frames none;
    const RenderResult beyond = RecordRun(s, none, nullptr, RenderProgress());
    EXPECT_EQ(beyond.frames, 0u);
    EXPECT_EQ(beyond.paced, paced);
}

// A stop raised during a run (Ctrl-C in the program) ends the video at the
// current frame; what was recorded up to there is kept.
TEST(RenderTest, StopEndsTheRecordingAtTheCurrentFrame)
{
    struct Count : FrameSink
    {
        uint64_t frames = 0, samples = 0;
        void WriteVideo(const uint32_t*, ptrdiff_t) override { ++frames; }
        void WriteSound(const int16_t*, size_t n) override { samples += n; }
    } sink;
    StopFlag stop{0};
    RenderSettings s;
    s.width = 64;
    s.height = 64;
    s.size = 200;
    s.algorithm = Position("Bubble Sort");
    const RenderResult r = RecordRun(s, sink, &stop, [&](uint64_t frames) {
        if (frames == 30) stop = 1;
    });
    EXPECT_EQ(r.end, RenderEnd::Stopped);
    EXPECT_EQ(r.frames, 30u);
    EXPECT_EQ(sink.frames, 30u);
    EXPECT_EQ(sink.samples, 30u * 735);
}

// Whether the process has its own handler for the signal.
bool Catches(pid_t pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigCgt:") == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The size of the largest file the process has open in the folder (its
// path with a slash at the end): the video it writes, which has no name
// there until it is complete. -1 if there is none.
long WrittenBytes(pid_t pid, const std::string& folder)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    long largest = -1;
    if (DIR* d = opendir(fds.c_str())) {
        while (dirent* e = readdir(d)) {
            char target[4096];
            const std::string fd = fds + "/" + e->d_name;
            const ssize_t n = readlink(fd.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            target[n] = '\0';
            struct stat st;
            if (std::string(target).rfind(folder, 0) == 0 && stat(fd.c_str(), &st) == 0)
                largest = std::max(largest, static_cast<long>(st.st_size));
        }
        closedir(d);
    }
    return largest;
}

// The program itself, interrupted with SIGINT as Ctrl-C does, with no
// display: a valid, playable file, said so, status 130, no temporary file.
TEST(RenderTest, InterruptedProgramLeavesAValidFile)
{
    TempDir dir;
    const std::string out = dir / "long.mp4";
    const std::string err = dir / "err.txt";
    const std::string cmd = std::string("unset DISPLAY; exec '") + QUORVEX_PROGRAM +
                            "' render -a 'Selection Sort' -n 2048 --delay 1 --resolution 320x240 '" + out +
                            "' 2>'" + err + "'";
    pid_t pid = 0;
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);

    // wait until the file being written has some frames in it
    const auto growing = [&] { return WrittenBytes(pid, dir / "") > 20000; };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!growing() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(growing());
    kill(pid, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);

    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("quorvex: interrupted; '" + out + "' holds the "), std::string::npos) << text;

    const Decoded d = Decode(out);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.video_codec, "h264");
    EXPECT_GT(d.frame_count, 10);
    EXPECT_NEAR(static_cast<double>(d.sample_count) / 44100, static_cast<double>(d.frame_count) / 60, 0.05);
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"err.txt", "long.mp4"}));
}

// The program started by a shell with no display (after `setup`, shell
// commands), stderr into a file; returns its pid.
pid_t SpawnRender(const std::string& setup, const std::string& args, const std::string& err)
{
    const std::string cmd = "unset DISPLAY; " + setup + " exec '" + std::string(QUORVEX_PROGRAM) + "' render " +
                            args + " 2>'" + err + "'";
    pid_t pid = 0;
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    return pid;
}

int ExitStatus(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A second stop signal while the first one is being honoured discards the
// unfinished file, and says so.
TEST(RenderTest, SecondInterruptDiscardsTheFileAndSaysSo)
{
    TempDir dir;
    const std::string out = dir / "long.mkv", err = dir / "err.txt";
    const pid_t pid = SpawnRender("", "-a 'Selection Sort' -n 2048 --delay 1 --resolution 320x240 '" + out + "'", err);
    ASSERT_GT(pid, 0);
    // once the signals are the render's own, it has a file to discard
    ASSERT_TRUE([&] {
        for (int tries = 0; tries < 6000; ++tries) {
            if (Catches(pid, SIGINT) && Catches(pid, SIGTERM) && WrittenBytes(pid, dir / "") >= 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }());
    // two different signals, so that neither is merged into the other
    kill(pid, SIGINT);
    kill(pid, SIGTERM);
    EXPECT_EQ(ExitStatus(pid), 130);
    EXPECT_EQ(ReadText(err), "quorvex: interrupted again; the unfinished '" + out + "' is discarded\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"err.txt"});
}

// A disk that fills while rendering: the message names OUTPUT and the
// system's reason, status 1, and nothing is left behind. (A file size limit
// stands in for the full disk.)
TEST(RenderTest, AFullDiskNamesOutputAndLeavesNothing)
{
    for (const char* name : {"full.mp4", "full.mkv", "full.webm", "full.wav"}) {
        TempDir dir;
        const std::string out = dir / name, err = dir / "err.txt";
        const pid_t pid = SpawnRender("ulimit -f 40; trap '' XFSZ;", "-n 200 --resolution 320x240 '" + out + "'", err);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitStatus(pid), EXIT_FAILED) << name;
        const std::string text = ReadText(err);
        EXPECT_EQ(text.rfind("quorvex: cannot ", 0), 0u) << text;
        EXPECT_NE(text.find(" '" + out + "': File too large\n"), std::string::npos) << text;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"err.txt"}) << name;
    }
}

// A render interrupted before its stretch starts has written nothing: it
// says it was interrupted (not that the stretch lies beyond the end of a run
// that never ended) and exits with 130, whatever runs: a long algorithm, one
// that never ends, or a script that loops.
TEST(RenderTest, AnInterruptBeforeTheStretchSaysSo)
{
    TempDir dir;
    const std::string loop = dir / "loop.py";
    std::ofstream(loop) << "def sort(a):\n    while True:\n        pass\n";
    for (const std::string& algorithm : {std::string("'Slow Sort' -n 128"), std::string("'Bogo Sort' -n 10"),
                                        "'" + loop + "' -n 100"}) {
        const std::string out = dir / "x.mp4", err = dir / "err.txt";
        const pid_t pid = SpawnRender("", "-a " + algorithm + " --from 999999999999 '" + out + "'", err);
        ASSERT_GT(pid, 0);
        // the stop signals are the render's own once its video has begun
        ASSERT_TRUE([&] {
            for (int tries = 0; tries < 3000; ++tries) {
                if (Catches(pid, SIGTERM)) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return false;
        }()) << algorithm;
        kill(pid, SIGTERM);
        EXPECT_EQ(ExitStatus(pid), EXIT_INTERRUPTED) << algorithm;
        EXPECT_EQ(ReadText(err), "quorvex: interrupted before access 999999999999, where the video would start; "
                                 "nothing was written\n")
            << algorithm;
        std::vector<std::string> names = dir.Names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"err.txt", "loop.py"})) << algorithm;
    }
}

// Lengths as the messages give them: a time is never shown longer than it is,
// so a video cut at a limit never reads longer than the limit; one frame is
// one frame.
TEST(RenderTest, LengthsAndCountsReadAsTheyAre)
{
    const struct {
        const char* max_length;
        const char* fps;
        const char* message;
    } cases[] = {
        {"0.05", "30", "cut at the length limit of 0:00.0 (--max-length); wrote 'OUT': 0:00.0 of video, 1 frame\n"},
        {"0.01", "50", "cut at the length limit of 0:00.0 (--max-length); wrote 'OUT': 0:00.0 of video, 1 frame\n"},
        {"0.3", "4", "cut at the length limit of 0:00.3 (--max-length); wrote 'OUT': 0:00.2 of video, 1 frame\n"},
        {"2.5", "10", "cut at the length limit of 0:02.5 (--max-length); wrote 'OUT': 0:02.5 of video, 25 frames\n"},
        {"0.19", "10", "cut at the length limit of 0:00.1 (--max-length); wrote 'OUT': 0:00.1 of video, 1 frame\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string out = dir / "cut.mp4";
        const CommandResult r = Render({"-a", "Selection Sort", "-n", "64", "--delay", "10", "--resolution", "64x64",
                                        "--no-sound", "--fps", c.fps, "--max-length", c.max_length, out});
        EXPECT_EQ(r.status, EXIT_DONE) << r.err;
        std::string expected = std::string("quorvex: the run was ") + c.message;
        expected.replace(expected.find("OUT"), 3, out);
        EXPECT_EQ(r.err, expected) << c.max_length;
    }
    EXPECT_EQ(VideoTime(59.99), "0:59.9");
    EXPECT_EQ(VideoTime(60), "1:00.0");
    EXPECT_EQ(VideoTime(0.7), "0:00.7");
}

// The help's exit statuses say what the manual page says: a failure leaves
// nothing behind, except the video of a run whose result is not sorted or
// of a script that failed after the first picture, which is kept.
TEST(RenderTest, HelpSaysWhichFailuresKeepTheVideo)
{
    const CommandResult r = Render({"--help"});
    EXPECT_EQ(r.status, EXIT_DONE);
    const size_t status = r.out.find("Exit status:");
    ASSERT_NE(status, std::string::npos) << r.out;
    std::string text = r.out.substr(status, r.out.find("\n\n", status) - status);
    for (char& ch : text)
        if (ch == '\n') ch = ' ';
    EXPECT_NE(text.find("1 failed: nothing is left behind, except when the result is not sorted or your own "
                        "algorithm failed once the video had more than its first picture, where the video up to "
                        "there is kept"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("a crash inside your own algorithm ends the command with the crash's status"),
              std::string::npos)
        << text;
}

// OUTPUT names: a link counts as there, even one that leads nowhere; a name
// as long as the file system allows still renders, through a shorter
// temporary name.
TEST(RenderTest, OutputNamesAtTheirLimits)
{
    TempDir dir;
    const std::string link = dir / "dangling.mp4";
    ASSERT_EQ(symlink("/nonexistent/quorvex-target.mp4", link.c_str()), 0);
    CommandResult r = Render({"-n", "8", "--delay", "20", "--resolution", "64x64", link});
    EXPECT_EQ(r.status, EXIT_FAILED);
    EXPECT_EQ(r.err, "quorvex: '" + link + "' exists; add -y to overwrite it\n");
    struct stat st;
    EXPECT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::remove(link.c_str());

    const std::string longest = dir / (std::string(251, 'q') + ".mp4"); // 255 bytes, the limit
    r = Render({"-n", "8", "--delay", "20", "--resolution", "64x64", longest});
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_TRUE(Decode(longest).ok);
    EXPECT_EQ(dir.Names().size(), 1u);
}

// The lossy formats get the colours right: full-range RGB as limited-range
// BT.709, as the streams are tagged.
TEST(RenderTest, ColoursReachTheLossyFormats)
{
    TempDir dir;
    const int w = 64, h = 32;
    std::vector<uint32_t> pixels(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = x < w / 2 ? g_bar_colours[1] : g_bar_colours[0];
    VideoEncoder::Settings es;
    es.format = *FindOutputFormat("x.mkv", false);
    es.width = w;
    es.height = h;
    es.sound = false;
    {
        VideoEncoder encoder(dir / "x.mkv", es);
        for (int i = 0; i < 5; ++i) encoder.WriteVideo(pixels.data(), w);
        encoder.Finish();
    }
    const Decoded d = Decode(dir / "x.mkv");
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.frame_count, 5);
    EXPECT_EQ(d.audio_codec, "");
    ASSERT_EQ(d.yuv[0].size(), size_t(w * h));
    // red: Y 63, Cb 102, Cr 240; white: Y 235, Cb 128, Cr 128
    const int centre = (h / 2) * w, half = (h / 4) * (w / 2);
    EXPECT_NEAR(d.yuv[0][centre + w / 4], 63, 2);
    EXPECT_NEAR(d.yuv[1][half + w / 8], 102, 2);
    EXPECT_NEAR(d.yuv[2][half + w / 8], 240, 2);
    EXPECT_NEAR(d.yuv[0][centre + 3 * w / 4], 235, 2);
    EXPECT_NEAR(d.yuv[1][half + 3 * w / 8], 128, 2);
    EXPECT_NEAR(d.yuv[2][half + 3 * w / 8], 128, 2);
}

// The defaults --help names are the ones a render without options uses.
TEST(RenderTest, DefaultsAreTheOnesHelpNames)
{
    const RenderSettings s;
    EXPECT_EQ(g_algolist[s.algorithm].name, "Quick Sort (LR ptrs)");
    wxArrayString inputs;
    SortArray::ListInputTypes(inputs);
    EXPECT_EQ(inputs[s.input], "Random Shuffle");
    EXPECT_EQ(PivotRuleNames()[s.pivot], "First Item");

    TempDir dir;
    const CommandResult r = Render({"--max-length", "0.5", dir / "d.mkv"});
    EXPECT_EQ(r.status, EXIT_DONE) << r.err;
    const Decoded d = Decode(dir / "d.mkv");
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    EXPECT_EQ(d.frame_count, 30); // half a second at 60 frames per second
    EXPECT_EQ(d.sample_count, 22050);
}

// ---------------------------------------------------------------------------
// quorvex race

// A lossless race of two runs, decoded panel by panel: every frame of each
// panel is the frame of that run rendered alone at the same moment (its
// checked result, all green, once it is done), on one clock; then the finish
// board.
TEST(RenderTest, LosslessRaceShowsEachRunAsAloneOnOneClock)
{
    TempDir dir;
    const std::string out = dir / "race.mkv";
    const CommandResult r = Race({"-a", "Quick Sort (LR ptrs),Insertion Sort", "-n", "20", "--seed", "5", "--pivot",
                                  "Random Item", "--delay", "10", "--fps", "50", "--resolution", "256x96", "--sustain",
                                  "3", "--no-status", "--lossless", "--format", "csv", out});
    ASSERT_EQ(r.status, EXIT_DONE) << r.err;

    Reference quick, insertion;
    quick.Run(Position("Quick Sort (LR ptrs)"), 0, 20, 3, 5, 3.0);
    insertion.Run(Position("Insertion Sort"), 0, 20, 3, 5, 3.0);
    const Reference* refs[2] = {&quick, &insertion};
    const uint64_t longest = std::max(quick.paced, insertion.paced);
    ASSERT_NE(quick.paced, insertion.paced);

    const Decoded d = Decode(out);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 2 * W);
    const uint64_t run_frames = longest / 2 + 1 + FPS;
    ASSERT_EQ(d.frames.size(), run_frames + FINISH_BOARD_SECONDS * FPS);
    EXPECT_EQ(static_cast<uint64_t>(d.sample_count), d.frames.size() * SAMPLES_PER_FRAME);

    for (size_t k = 0; k < run_frames; ++k)
        for (int p = 0; p < 2; ++p) {
            const std::vector<std::vector<uint32_t>>& alone = refs[p]->frames;
            const std::vector<uint32_t>& want = alone[std::min(k, alone.size() - 1)];
            bool same = true;
            for (int y = 0; y < H && same; ++y)
                for (int x = 0; x < W && same; ++x)
                    same = d.frames[k][static_cast<size_t>(y) * 2 * W + p * W + x] == want[static_cast<size_t>(y) * W + x];
            ASSERT_TRUE(same) << "panel " << p << ", frame " << k;
        }
    // the board is held unchanged to the end, and it is no panel
    EXPECT_TRUE(d.frames[run_frames] == d.frames.back());
    EXPECT_FALSE(d.frames[run_frames - 1] == d.frames.back());

    // the sound of every frame, to the sample: the mix of the tones of the
    // values each run sounded alone up to that frame, each run silent once
    // its own frames are over, and the board silent once the last tones end
    SortRun tones[2];
    SoundRenderer mixer;
    const SoundRenderer::Source sources[2] = {{&tones[0], quick.A.m_max_value}, {&tones[1], insertion.A.m_max_value}};
    std::vector<int16_t> mix(d.frames.size() * SAMPLES_PER_FRAME);
    for (size_t k = 0; k < d.frames.size(); ++k) {
        for (int p = 0; p < 2; ++p) {
            tones[p].delay_ms = 10.0;
            tones[p].sustain = 3.0;
            tones[p].sound_on = true;
            if (k < refs[p]->sounded_at_frame.size())
                for (uint32_t v : refs[p]->sounded_at_frame[k]) tones[p].Sound(v);
        }
        mixer.Render(sources, 2, reinterpret_cast<uint8_t*>(mix.data() + k * SAMPLES_PER_FRAME),
                     static_cast<int>(2 * SAMPLES_PER_FRAME));
    }
    ASSERT_EQ(d.samples.size(), mix.size());
    for (size_t k = 0; k < d.frames.size(); ++k) {
        const auto frame = [k](const std::vector<int16_t>& s) {
            const auto first = s.begin() + static_cast<ptrdiff_t>(k * SAMPLES_PER_FRAME);
            return std::vector<int16_t>(first, first + static_cast<ptrdiff_t>(SAMPLES_PER_FRAME));
        };
        ASSERT_TRUE(frame(d.samples) == frame(mix)) << "the sound of frame " << k;
    }
    // both runs are heard, and the last frames of the board are silent
    const auto loud = [&d](size_t first, size_t last) {
        int peak = 0;
        for (size_t i = first * SAMPLES_PER_FRAME; i < last * SAMPLES_PER_FRAME; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(d.samples[i])));
        return peak;
    };
    const size_t shorter = std::min(quick.paced, insertion.paced) / 2;
    EXPECT_GT(loud(1, shorter), 10000);
    EXPECT_GT(loud(shorter + 2, longest / 2), 10000);
    EXPECT_EQ(loud(run_frames + 1, d.frames.size()), 0);

    // the board on stdout: the shorter run first
    const bool quick_first = quick.paced < insertion.paced;
    const std::string first = quick_first ? "Quick Sort (LR ptrs)" : "Insertion Sort";
    const Reference& winner = quick_first ? quick : insertion;
    const std::string head = "place,algorithm,comparisons,accesses\n1," + first + "," +
                             std::to_string(winner.A.run().comparisons.load()) + "," +
                             std::to_string(winner.A.run().accesses.load()) + "\n2,";
    EXPECT_EQ(r.out.rfind(head, 0), 0u) << r.out;
}

// The finish board's counts are those quorvex count gives on the same input,
// in every form; runs finishing at the same tick share a place.
TEST(RenderTest, RaceBoardCountsAreThoseOfCount)
{
    TempDir dir;
    const std::string input = dir / "input.txt";
    std::ofstream(input) << "9 3 14 1 12 7 5 16 2 11 8 15 4 13 6 10 3 3\n";
    const std::string algorithms = "Merge Sort,Heap Sort,Shell Sort,Cocktail Shaker Sort,Odd-Even Sort";

    const CommandResult count = RunCommand(CountCommand, "count", {"-a", algorithms, "--input-file", input,
                                                                   "--format", "csv"});
    ASSERT_EQ(count.status, EXIT_DONE) << count.err;
    // algorithm -> "comparisons,accesses", from count's columns
    std::map<std::string, std::string> counted;
    std::istringstream lines(count.out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        ASSERT_GE(f.size(), 8u) << line;
        counted[f[0]] = f[5] + "," + f[8];
    }
    ASSERT_EQ(counted.size(), 5u) << count.out;

    const CommandResult race = Race({"-a", algorithms, "--input-file", input, "--delay", "5", "--fps", "25",
                                     "--resolution", "320x240", "--no-sound", "--format", "csv", dir / "race.mp4"});
    ASSERT_EQ(race.status, EXIT_DONE) << race.err;
    std::istringstream board(race.out);
    std::getline(board, line);
    EXPECT_EQ(line, "place,algorithm,comparisons,accesses");
    int last_place = 0, rows = 0;
    while (std::getline(board, line)) {
        const size_t a = line.find(','), b = line.find(',', a + 1);
        const int place = std::stoi(line.substr(0, a));
        EXPECT_GE(place, last_place);
        last_place = place;
        ++rows;
        EXPECT_EQ(line.substr(b + 1), counted[line.substr(a + 1, b - a - 1)]) << line;
    }
    EXPECT_EQ(rows, 5);

    const CommandResult json = Race({"-a", "Insertion Sort,1", "-n", "6", "--no-sound", "--format",
                                     "json", "--resolution", "64x64", dir / "tie.mp4"});
    ASSERT_EQ(json.status, EXIT_DONE) << json.err;
    EXPECT_EQ(json.out.rfind("[\n  {\"place\": 1, \"algorithm\": \"", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"algorithm\": \"Selection Sort\", \"comparisons\": 15, "), std::string::npos) << json.out;

    // a tie: both make 14 paced accesses on sorted input
    const CommandResult tie = Race({"-a", "Odd-Even Sort,Insertion Sort", "-i", "Ascending", "-n", "8", "--no-sound",
                                    "--format", "table", "--resolution", "64x64", dir / "t.mp4"});
    ASSERT_EQ(tie.status, EXIT_DONE) << tie.err;
    EXPECT_NE(tie.out.find("1st    Odd-Even Sort"), std::string::npos) << tie.out;
    EXPECT_NE(tie.out.find("1st    Insertion Sort"), std::string::npos) << tie.out;
}

// Usage errors name the problem in one line, exit with 2 and leave nothing.
TEST(RenderTest, RaceErrorsExplainThemselvesAndLeaveNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"-n", "8"}, "a race takes 2 to 16 different algorithms with -a, not 0"},
        {{"-a", "Heap Sort"}, "a race takes 2 to 16 different algorithms with -a, not 1"},
        {{"-a", "all"}, "a race takes 2 to 16 different algorithms with -a, not " + std::to_string(g_algolist_size)},
        {{"-a", "Heap Sort,Quick Sorts"}, "unknown algorithm 'Quick Sorts'"},
        {{"-a", "Heap Sort,Merge Sort", "--from", "3"}, "unknown option '--from'; see 'quorvex race --help'"},
        {{"-a", "Heap Sort,Merge Sort", "--max-total", "9"}, "unknown option '--max-total'; see 'quorvex race --help'"},
        {{"-a", "Heap Sort,Merge Sort", "--format", "xml"}, "unknown format 'xml' (--format); choose one of table, csv, json"},
        {{"-a", "Heap Sort,Merge Sort", "-n", "0"}, "--size takes a whole number from 1 to 1048576, not '0'"},
        {{"-a", "Heap Sort,Merge Sort", "--lossless"}, "--lossless writes FFV1 and FLAC into .mkv"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.push_back(dir / "x.mp4");
        const CommandResult r = Race(args);
        EXPECT_EQ(r.status, EXIT_USAGE) << c.message << ": " << r.err;
        EXPECT_EQ(r.err.rfind("quorvex: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_TRUE(dir.Names().empty()) << c.message;
    }
    // a race's option is no render option
    TempDir dir;
    const CommandResult r = Render({"--format", "csv", dir / "x.mp4"});
    EXPECT_EQ(r.status, EXIT_USAGE);
    EXPECT_NE(r.err.find("unknown option '--format'; see 'quorvex render --help'"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------
// A showcase: quorvex render with several algorithms

// Frames [first, first + count) of a decoded video.
std::vector<std::vector<uint32_t>> FramesOf(const Decoded& d, size_t first, size_t count)
{
    return {d.frames.begin() + static_cast<ptrdiff_t>(first), d.frames.begin() + static_cast<ptrdiff_t>(first + count)};
}

// Each run of a showcase is, frame by frame and sample by sample, the render
// of that algorithm alone on the same input and seed; before each run a title
// card is held in silence, and the cards differ from one algorithm to the next.
TEST(RenderTest, ShowcaseShowsEachRunAsAloneAfterItsTitleCard)
{
    TempDir dir;
    const std::vector<std::string> names = {"Insertion Sort", "Quick Sort (ternary, LR ptrs)", "Merge Sort"};
    const CommandResult r = Render(SmallRender(names[0] + "," + names[1] + "," + names[2], "24", "5", dir / "show.mkv"));
    ASSERT_EQ(r.status, EXIT_DONE) << r.err;
    EXPECT_NE(r.err.find("wrote '" + (dir / "show.mkv") + "'"), std::string::npos) << r.err;
    const Decoded show = Decode(dir / "show.mkv");
    ASSERT_TRUE(show.ok);

    const size_t card = TitleCardFrames(FPS);
    EXPECT_EQ(card, 75u); // one and a half seconds
    size_t at = 0;
    std::vector<std::vector<uint32_t>> cards;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string alone_path = dir / ("alone" + std::to_string(i) + ".mkv");
        ASSERT_EQ(Render(SmallRender(names[i], "24", "5", alone_path)).status, EXIT_DONE) << names[i];
        const Decoded alone = Decode(alone_path);
        ASSERT_TRUE(alone.ok);
        ASSERT_GT(alone.frames.size(), static_cast<size_t>(FPS)) << names[i];
        ASSERT_LE(at + card + alone.frames.size(), show.frames.size()) << names[i];

        // the card: one picture held, text on black, in silence
        const std::vector<std::vector<uint32_t>> held = FramesOf(show, at, card);
        for (const std::vector<uint32_t>& f : held) ASSERT_TRUE(f == held[0]) << names[i];
        EXPECT_FALSE(held[0] == alone.frames[0]) << names[i];
        const size_t black = static_cast<size_t>(std::count(held[0].begin(), held[0].end(), 0u));
        EXPECT_GT(black, held[0].size() * 3 / 4) << names[i];
        EXPECT_LT(black, held[0].size()) << names[i];
        EXPECT_TRUE(std::all_of(show.samples.begin() + static_cast<ptrdiff_t>(at * SAMPLES_PER_FRAME),
                                show.samples.begin() + static_cast<ptrdiff_t>((at + card) * SAMPLES_PER_FRAME),
                                [](int16_t s) { return s == 0; }))
            << names[i];
        cards.push_back(held[0]);
        at += card;

        // the run, as alone
        EXPECT_TRUE(FramesOf(show, at, alone.frames.size()) == alone.frames) << names[i];
        ASSERT_LE((at + alone.frames.size()) * SAMPLES_PER_FRAME, show.samples.size());
        EXPECT_TRUE(std::equal(alone.samples.begin(), alone.samples.end(),
                               show.samples.begin() + static_cast<ptrdiff_t>(at * SAMPLES_PER_FRAME)))
            << names[i];
        at += alone.frames.size();
    }
    EXPECT_EQ(show.frames.size(), at);
    EXPECT_EQ(static_cast<size_t>(show.sample_count), at * SAMPLES_PER_FRAME);
    EXPECT_FALSE(cards[0] == cards[1]);
    EXPECT_FALSE(cards[1] == cards[2]);

    // the dry run that gives the progress line its percentage counts the same
    RenderSettings s;
    s.size = 24;
    s.seed = 5;
    s.pivot = 3;
    s.fps = FPS;
    s.delay_ms = 10;
    const std::vector<size_t> algorithms = {Position("Insertion Sort"), Position("Quick Sort (ternary, LR ptrs)"),
                                            Position("Merge Sort")};
    EXPECT_EQ(CountShowcaseFrames(s, algorithms, UINT64_MAX, 10.0, nullptr), at);
    EXPECT_EQ(CountShowcaseFrames(s, algorithms, 100, 10.0, nullptr), 100u);
}

// --max-length cuts each run and the showcase goes on; --max-total cuts the
// whole, here in the second card. An algorithm listed with a smaller size
// limit runs at its limit, and its card says so.
TEST(RenderTest, ShowcaseLimitsEachRunAndTheWhole)
{
    TempDir dir;
    const std::string list = "Selection Sort,Bogo Sort,Insertion Sort";
    std::vector<std::string> args = SmallRender(list, "24", "1", dir / "each.mkv");
    args.insert(args.begin(), {"--max-length", "0.5"});
    const CommandResult each = Render(args);
    ASSERT_EQ(each.status, EXIT_DONE) << each.err;
    EXPECT_NE(each.err.find("quorvex: 3 of the 3 runs were cut at the length limit of 0:00.5 (--max-length); wrote '" +
                            (dir / "each.mkv") + "': 0:06.0 of video, 300 frames"),
              std::string::npos)
        << each.err;
    const Decoded d = Decode(dir / "each.mkv");
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.frames.size(), 300u); // three times a card of 75 frames and a run of 25
    EXPECT_EQ(d.sample_count, 300 * 882);

    // the first run's 25 frames are those of Selection Sort alone
    const CommandResult alone = Render(SmallRender("Selection Sort", "24", "1", dir / "alone.mkv"));
    ASSERT_EQ(alone.status, EXIT_DONE);
    const Decoded a = Decode(dir / "alone.mkv");
    ASSERT_GT(a.frames.size(), 25u);
    EXPECT_TRUE(FramesOf(d, 75, 25) == FramesOf(a, 0, 25));
    // Bogo Sort's run: 10 bars, not 24
    RenderSettings bogo;
    bogo.size = 24;
    std::string note;
    const RenderSettings capped = ShowcaseRun(bogo, Position("Bogo Sort"), note);
    EXPECT_EQ(capped.size, 10u);
    EXPECT_EQ(note, "Shown on 10 items, the size limit listed for Bogo Sort, instead of 24.");
    bogo.values = std::vector<int32_t>(24, 7);
    EXPECT_EQ(ShowcaseRun(bogo, Position("Bogo Sort"), note).values.size(), 10u);
    EXPECT_EQ(ShowcaseRun(bogo, Position("Insertion Sort"), note).values.size(), 24u);
    EXPECT_TRUE(note.empty());

    args = SmallRender(list, "24", "1", dir / "total.mkv");
    args.insert(args.begin(), {"--max-length", "0.5", "--max-total", "3.2"});
    const CommandResult total = Render(args);
    ASSERT_EQ(total.status, EXIT_DONE) << total.err;
    EXPECT_NE(total.err.find("quorvex: the showcase was cut at the length limit of 0:03.2 (--max-total) at algorithm 2 "
                             "of 3; wrote '" + (dir / "total.mkv") + "': 0:03.2 of video, 160 frames"),
              std::string::npos)
        << total.err;
    const Decoded t = Decode(dir / "total.mkv");
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.frames.size(), 160u);
    EXPECT_TRUE(t.frames == FramesOf(d, 0, 160));

    // a single run's whole video is the run
    args = SmallRender("Selection Sort", "64", "1", dir / "single.mkv");
    args.insert(args.begin(), {"--max-total", "1.5"});
    const CommandResult single = Render(args);
    EXPECT_NE(single.err.find("cut at the length limit of 0:01.5 (--max-total)"), std::string::npos) << single.err;
    EXPECT_EQ(Decode(dir / "single.mkv").frames.size(), 75u);
}

} // namespace

// Sizes up to 2^20: every item is drawn, the first 2^20 + 1 refused, and an
// algorithm's size limit holds, said on stderr, in a run as in a race.
TEST(RenderTest, SizesUpToAMillionWithinEachAlgorithmsLimit)
{
    TempDir dir;
    const std::vector<std::string> small = {"--fps", "10", "--max-length", "0.3", "--resolution", "128x96",
                                            "--no-status", "--no-sound", "--lossless"};
    const auto with = [&](std::vector<std::string> args, const std::string& out) {
        args.insert(args.end(), small.begin(), small.end());
        args.push_back(out);
        return args;
    };
    // the lit runs of a frame's bottom row of bars
    const auto bars = [](const std::vector<uint32_t>& frame) {
        int runs = 0;
        for (int x = 0; x < W; ++x)
            if (frame[(H - 11) * W + x] != 0 && (x == 0 || frame[(H - 11) * W + x - 1] == 0)) ++runs;
        return runs;
    };

    const CommandResult big = Render(with({"-a", "Radix Sort (LSD)", "-i", "Ascending", "-n", "1048576"}, dir / "big.mkv"));
    ASSERT_EQ(big.status, EXIT_DONE) << big.err;
    const Decoded d = Decode(dir / "big.mkv");
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.frames.size(), 3u);
    const std::vector<uint32_t>& first = d.frames[0];
    for (int x = 10; x < W - 10; ++x) EXPECT_NE(first[(H - 11) * W + x], 0u) << "column " << x << " dark";
    EXPECT_EQ(first[10 * W + W - 11], 0xFFFFFFu) << "the last column reaches the top";
    EXPECT_EQ(first[9 * W + W - 11], 0u);
    EXPECT_EQ(bars(first), 1); // one ramp, no gaps

    const CommandResult over = Render(with({"-n", "1048577"}, dir / "over.mkv"));
    EXPECT_EQ(over.status, EXIT_USAGE);
    EXPECT_NE(over.err.find("1 to 1048576"), std::string::npos) << over.err;

    // Bogo Sort lists a limit of 10 items
    const CommandResult bogo = Render(with({"-a", "Bogo Sort", "-n", "100"}, dir / "bogo.mkv"));
    ASSERT_EQ(bogo.status, EXIT_DONE) << bogo.err;
    EXPECT_NE(bogo.err.find("note: shown on 10 items, the size limit listed for Bogo Sort, instead of 100."),
              std::string::npos) << bogo.err;
    const Decoded b = Decode(dir / "bogo.mkv");
    ASSERT_TRUE(b.ok);
    ASSERT_FALSE(b.frames.empty());
    EXPECT_EQ(bars(b.frames[0]), 10);

    const CommandResult race =
        Race(with({"-a", "Heap Sort,Cycle Sort,Stooge Sort", "-n", "1000", "--format", "csv"}, dir / "race.mkv"));
    ASSERT_EQ(race.status, EXIT_DONE) << race.err;
    EXPECT_NE(race.err.find("note: shown on 256 items, the size limit listed for Stooge Sort, instead of 1,000."),
              std::string::npos) << race.err;
}

// --code: each frame lights the listing line of the access it shows, as the
// line register gave it at that access, and none on the checked result.
TEST(RenderCode, EachFrameLightsTheLineOfItsAccess)
{
    const int W = 320, H = 240;
    const uint32_t lit = CodePicture::LIT & 0xFFFFFF;
    struct LitRows : FrameSink
    {
        int x = 0;
        std::vector<int> first_lit_row; // per frame, -1 for none
        uint32_t colour = 0;
        void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override
        {
            int row = -1;
            for (int y = 0; y < H && row < 0; ++y)
                if ((pixels[y * stride + x] & 0xFFFFFF) == colour) row = y;
            first_lit_row.push_back(row);
        }
        void WriteSound(const int16_t*, size_t) override {}
    } sink;
    sink.x = W - CodePicture::WidthFor(W) + 1;
    sink.colour = lit;

    RenderSettings s;
    s.algorithm = Position("Insertion Sort");
    s.size = 6;
    s.seed = 3;
    s.width = W;
    s.height = H;
    s.status = false;
    s.sound = false;
    s.fps = 10;
    s.delay_ms = 100; // one paced access per frame: frame k shows access k
    s.code = true;

    // the lines of the same run apart
    std::vector<int> lines;
    {
        SortArray A;
        A.FillArray(0, s.size, s.seed);
        A.run().Seed(s.seed);
        struct Lines : SortDelay
        {
            SortArray* array;
            std::vector<int> lines;
            void Pace() override { lines.push_back(array->run().line); }
        } recorder;
        recorder.array = &A;
        A.run().pacer = &recorder;
        ASSERT_EQ(RunSortAlgorithm(A, s.algorithm), RunEnd::Sorted);
        lines = recorder.lines;
    }

    const RenderResult r = RecordRun(s, sink, nullptr, RenderProgress());
    ASSERT_EQ(r.end, RenderEnd::Finished);
    ASSERT_EQ(sink.first_lit_row.size(), r.frames);
    ASSERT_EQ(r.frames, lines.size() + 1 + static_cast<uint64_t>(s.fps));

    // where each line's band starts, from a pane of the same size and code
    std::vector<std::string> code, names;
    AlgorithmCode(s.algorithm, code, names);
    ASSERT_FALSE(code.empty());
    std::vector<uint32_t> scratch(static_cast<size_t>(CodePicture::WidthFor(W)) * H);
    const CodePicture layout(scratch.data(), CodePicture::WidthFor(W), H, CodePicture::WidthFor(W), code, names);
    EXPECT_EQ(sink.first_lit_row[0], -1) << "the filled array: no line yet";
    size_t lit_frames = 0;
    for (size_t k = 1; k <= lines.size(); ++k) {
        const int expected = lines[k - 1] == 0 ? -1 : layout.LineTop(lines[k - 1]);
        EXPECT_EQ(sink.first_lit_row[k], expected) << "frame " << k << ", line " << lines[k - 1];
        lit_frames += expected >= 0;
    }
    EXPECT_GT(lit_frames, lines.size() / 2);
    for (size_t k = lines.size() + 1; k < sink.first_lit_row.size(); ++k)
        EXPECT_EQ(sink.first_lit_row[k], -1) << "the checked result, frame " << k;
}
