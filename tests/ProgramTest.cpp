// The real program, started as a user starts it, on the test command's X
// server. It is driven through its keyboard mnemonics (xdotool) and closed
// through the window manager's close request; its sound goes to a file
// through the audio library's disk driver.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"

namespace {

const int BUFFER = 4096; // samples per audio callback
const int RATE = 44100;

std::vector<int16_t> ReadSamples(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

// Buffers [from, to) of the stream that hold any sound.
int SoundingBuffers(const std::vector<int16_t>& s, long from, long to)
{
    int n = 0;
    for (long b = from; b < to; ++b) {
        bool any = false;
        for (long k = b * BUFFER; k < (b + 1) * BUFFER && k < static_cast<long>(s.size()); ++k)
            any = any || s[k] != 0;
        n += any;
    }
    return n;
}

// Each test: the test command's X server, held for the whole test, and a
// folder of the test's own, removed at its end.
class TheProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X server (the test command provides one)";
        m_display.reset(new DisplayConnection);
        ASSERT_TRUE(m_display->IsOk());
    }
    void TearDown() override { Shell("rm -rf '" + dir + "'"); }

    // Settings that send the program's sound to the file raw.
    std::vector<std::string> DiskAudio() const { return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw}; }

    // The program's main window, once it shows; 0 if it never does.
    static unsigned long MainWindow(Program& program)
    {
        return program.Started() ? program.FindWindow("^Quorvex 0\\.6\\.5 - https://quorvex\\.org/$") : 0;
    }

    const std::string dir = TempDir();
    const std::string raw = dir + "/out.raw";

private:
    std::unique_ptr<DisplayConnection> m_display;
};

// Asks the window to close, as a window manager does: success if the program
// then ends by itself with status 0 within 20 s.
::testing::AssertionResult EndsWhenClosed(Program& program, unsigned long window)
{
    Program::RequestClose(window);
    if (!program.WaitExit(20000)) return ::testing::AssertionFailure() << "still running 20 s after the close request";
    const int status = program.ExitStatus();
    if (!WIFEXITED(status)) return ::testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "exited with status " << WEXITSTATUS(status);
    return ::testing::AssertionSuccess();
}

} // namespace

// Sound on, run, pause, resume, sound off, close while running: what was
// played is silent until the run starts, sounds while it runs, falls silent
// while it is paused and after sound is switched off, and never leaves the
// sample range. Its pitch lies between the lowest and the highest tone.
TEST_F(TheProgram, PlaysTheAccessesOfARun)
{
    Program program(DiskAudio());
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";

    // Types the keys and waits until the stream holds `more` further
    // buffers. The change the keys make falls between the two buffer counts
    // taken just before and just after typing.
    struct Mark
    {
        long before, after;
    };
    auto buffers_now = [&] { return FileSize(raw) / (2 * BUFFER); };
    auto command = [&](const std::string& keys, int more) {
        Mark m;
        m.before = buffers_now();
        program.Keys(window, keys);
        m.after = buffers_now();
        EXPECT_TRUE(WaitFor([&] { return buffers_now() >= m.after + more; }, 20000));
        return m;
    };

    // the device plays silence while paused
    EXPECT_TRUE(WaitFor([&] { return buffers_now() >= 3; }, 20000));
    const Mark sound_on = command("alt+o", 4);   // Sound on
    const Mark run = command("alt+r", 12);       // Run: Selection Sort on 100 shuffled items
    const Mark pause = command("alt+r", 10);     // Run released: paused
    const Mark resume = command("alt+r", 10);    // running again
    const Mark sound_off = command("alt+o", 8);  // Sound off

    ASSERT_TRUE(EndsWhenClosed(program, window)) << "closed while the algorithm runs";

    const std::vector<int16_t> s = ReadSamples(raw);
    const long buffers = static_cast<long>(s.size()) / BUFFER;
    ASSERT_GE(buffers, sound_off.after + 8);
    std::string pattern; // one letter per buffer: # sounding, . silent
    for (long b = 0; b < buffers; ++b) pattern += SoundingBuffers(s, b, b + 1) ? '#' : '.';
    std::printf("buffers %s\nsound on at %ld-%ld, run %ld-%ld, pause %ld-%ld, resume %ld-%ld, sound off %ld-%ld\n",
                pattern.c_str(), sound_on.before, sound_on.after, run.before, run.after, pause.before,
                pause.after, resume.before, resume.after, sound_off.before, sound_off.after);

    // a command takes effect at the next callback; the accesses before it
    // are spread over that buffer, and their tones ring into the next one;
    // the program may react a little late to a typed key
    const long slack = 4;
    EXPECT_LT(sound_on.after, run.before);
    EXPECT_EQ(SoundingBuffers(s, 0, run.before), 0) << "sound before the run started";
    EXPECT_EQ(SoundingBuffers(s, run.after + slack, pause.before), pause.before - run.after - slack)
        << "the run was not heard throughout";
    EXPECT_EQ(SoundingBuffers(s, pause.after + slack, resume.before), 0) << "sound while paused";
    EXPECT_EQ(SoundingBuffers(s, resume.after + slack, sound_off.before),
              sound_off.before - resume.after - slack)
        << "the resumed run was not heard throughout";
    EXPECT_EQ(SoundingBuffers(s, sound_off.after + slack, buffers), 0) << "sound after sound was switched off";

    // levels within the limiter's range; pitch from the zero crossings of
    // the sounding stretch: tones lie between 120 and 1320 Hz
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, 32200);
    EXPECT_GT(peak, 1000);

    long crossings = 0, sounding = 0;
    for (long b = run.after + slack; b < pause.before; ++b) {
        const long lo = b * BUFFER, hi = (b + 1) * BUFFER;
        for (long k = lo + 1; k < hi; ++k) {
            if ((s[k - 1] < 0) != (s[k] < 0)) ++crossings;
            if (s[k] != 0) ++sounding;
        }
    }
    ASSERT_GT(sounding, 0);
    const double hz = crossings / 2.0 / (static_cast<double>(sounding) / RATE);
    EXPECT_GT(hz, 100.0);
    EXPECT_LT(hz, 1500.0);
    std::printf("peak %d, pitch from zero crossings %.0f Hz\n", peak, hz);

}

// Without a usable audio device the program says so once, then works
// without sound: a run changes the picture, and the window closes normally.
TEST_F(TheProgram, RunsWithoutAudio)
{
    Program program({"SDL_AUDIODRIVER=quorvex-no-driver"});
    ASSERT_TRUE(program.Started());

    // the error box, shown once the main window is up
    const unsigned long box = program.FindWindow("Error$");
    ASSERT_NE(box, 0u) << "no error box about the audio device"
                       << (program.Exited() ? ", the program ended with status " + std::to_string(program.ExitStatus())
                                            : ", the program runs");
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";
    program.Keys(box, "Return");
    ASSERT_TRUE(WaitFor([&] { return program.FindWindow("Error$", 200) == 0; }, 20000)) << "the box stayed";

    auto shot = [&](const std::string& name) { return Screenshot(window, dir + "/" + name + ".png"); };

    // idle, the picture stands still; running, it changes
    const std::string idle1 = shot("idle1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string idle2 = shot("idle2");
    EXPECT_EQ(DifferingPixels(idle1, idle2), 0);

    program.Keys(window, "alt+r");
    const std::string run1 = shot("run1");
    EXPECT_TRUE(WaitFor([&] { return DifferingPixels(run1, shot("run2")) > 0; }, 20000))
        << "the run did not change the picture";

    EXPECT_TRUE(EndsWhenClosed(program, window));
}

// A close request while an error box is open ends the box and then closes
// the window, as with the About box. Every error box goes through the same
// log target; this one is the audio box every start without a sound card
// shows.
TEST_F(TheProgram, CloseWhileAnErrorBoxIsOpenEndsTheBoxAndTheProgram)
{
    Program program({"SDL_AUDIODRIVER=quorvex-no-driver"});
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";
    ASSERT_NE(program.FindWindow("Error$"), 0u) << "no error box about the audio device";

    EXPECT_TRUE(EndsWhenClosed(program, window)) << "the close request was dropped while the box was open";
}

// The same for the box that a command needing an algorithm shows when none
// is selected, as after Random, which leaves its pick a surprise. Each step
// waits for evidence that the previous one took effect: typed into a window
// just shown on a loaded machine, keys can be lost.
TEST_F(TheProgram, CloseWhileTheSelectBoxIsOpenEndsTheBoxAndTheProgram)
{
    Program program(DiskAudio());
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";
    auto shot = [&](const std::string& name) { return Screenshot(window, dir + "/" + name + ".png"); };

    // the picture at rest: two shots apart in time agree
    std::string rest = shot("rest");
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string again = shot("again");
        if (DifferingPixels(rest, again) == 0) return true;
        rest = shot("rest");
        return false;
    }, 20000)) << "the window never came to rest";
    ASSERT_EQ(program.FindWindow("Error$", 200), 0u) << "an error box before any command";

    // Random: a run starts, and nothing is left selected
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool running = false;
    while (!running && std::chrono::steady_clock::now() < until) {
        program.Keys(window, "alt+d");
        running = WaitFor([&] { return DifferingPixels(rest, shot("random")) > 0; }, 5000);
    }
    ASSERT_TRUE(running) << "Random did not start a run";

    // Export Video with nothing selected
    unsigned long box = 0;
    while (box == 0 && std::chrono::steady_clock::now() < until) {
        program.Keys(window, "ctrl+e");
        box = program.FindWindow("Error$", 5000);
    }
    ASSERT_NE(box, 0u) << "no box asking to select an algorithm";
    ASSERT_EQ(program.FindWindow("^Export Video", 200), 0u) << "Export Video opened although nothing was selected";

    EXPECT_TRUE(EndsWhenClosed(program, window)) << "the close request was dropped while the box was open";
}

// A close request while the About box is open ends the box and then closes
// the window, as a close request without the box does: the program exits
// with status 0 and needs no second request.
TEST_F(TheProgram, CloseWhileAboutIsOpenEndsTheBoxAndTheProgram)
{
    Program program(DiskAudio());
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";

    program.Keys(window, "alt+r alt+a"); // running, then the box
    ASSERT_NE(program.FindWindow("^About$"), 0u) << "the About box did not open";

    EXPECT_TRUE(EndsWhenClosed(program, window)) << "the close request was dropped while the box was open";
}

// At rest the whole program takes almost no processor time: the refresh does not
// tick while nothing can change. Processor time, not wall time, is measured,
// so a busy machine makes the measurement no larger.
TEST_F(TheProgram, AtRestTakesAlmostNoProcessorTime)
{
    Program program(DiskAudio());
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";
    Shell("xdotool windowsize --sync " + std::to_string(window) + " 1500 1100 2>/dev/null");

    // processor time of every thread of the program, in nanoseconds
    auto cpu_ns = [&] {
        const std::string out = Shell("cat /proc/" + std::to_string(program.Pid()) +
                                      "/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf \"%d\", s}'");
        return std::atoll(out.c_str());
    };
    // settled: start-up and the resize painted, less than 2 ms used in a second
    long long before = cpu_ns();
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const long long now = cpu_ns();
        const bool quiet = now - before < 2000000;
        before = now;
        return quiet;
    }, 60000)) << "the program never came to rest";

    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = static_cast<double>(cpu_ns() - before) / 1e9;
    // far under the 1 % of a core that is the goal: a refresh that ticked at
    // rest took 0.4 % here
    EXPECT_LT(used, 0.02) << used << " s of processor time in 10 s at rest";

    EXPECT_TRUE(EndsWhenClosed(program, window));}
