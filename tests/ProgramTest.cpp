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

// Each test: the test command's X server, held for the whole test, a folder
// of the test's own, removed at its end, and the lines the program writes
// there as its state changes; every step waits for the state it brings.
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

    // The program with these settings, telling its state to `state`.
    std::vector<std::string> With(std::vector<std::string> settings) const
    {
        settings.push_back(state.Setting());
        return settings;
    }
    // Settings that send the program's sound to the file raw.
    std::vector<std::string> DiskAudio() const
    {
        return With({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw});
    }

    // The program's main window, once it shows; 0 if it never does.
    static unsigned long MainWindow(Program& program)
    {
        return program.Started() ? program.FindWindow("^Quorvex 0\\.6\\.5 - https://quorvex\\.org/$", DEADLINE_MS) : 0;
    }

    // Gives the main window the keyboard and waits until the program says
    // it has it: keys typed before that may go nowhere.
    ::testing::AssertionResult Focus(Program& program, unsigned long window)
    {
        program.Focus(window);
        if (state.AwaitLatest({"active ", "inactive "}, "active Quorvex 0.6.5"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the main window never became active:" << state.All();
    }

    // Types the keys into the window and waits for the line the command
    // they give writes.
    ::testing::AssertionResult Command(Program& program, unsigned long window, const std::string& keys,
                                       const std::string& line)
    {
        program.Keys(window, keys);
        if (state.Await(line)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no '" << line << "' after " << keys << ":" << state.All();
    }

    const std::string dir = TempDir();
    const std::string raw = dir + "/out.raw";
    StateLines state{dir + "/state"};

private:
    std::unique_ptr<DisplayConnection> m_display;
};

// Asks the window to close, as a window manager does: success if the program
// then ends by itself with status 0.
::testing::AssertionResult EndsWhenClosed(Program& program, unsigned long window)
{
    Program::RequestClose(window);
    if (!program.WaitExit(DEADLINE_MS))
        return ::testing::AssertionFailure() << "still running " << DEADLINE_MS / 1000 << " s after the close request";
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
    ASSERT_TRUE(Focus(program, window));

    // Types the keys, waits until the program says the command took effect,
    // then until the stream holds `more` further buffers. The change falls
    // between the two buffer counts taken just before typing and just after
    // the program's word.
    struct Mark
    {
        long before, after;
    };
    auto buffers_now = [&] { return FileSize(raw) / (2 * BUFFER); };
    auto command = [&](const std::string& keys, const std::string& line, int more) {
        Mark m;
        m.before = buffers_now();
        EXPECT_TRUE(Command(program, window, keys, line));
        m.after = buffers_now();
        EXPECT_TRUE(WaitFor([&] { return buffers_now() >= m.after + more; }, DEADLINE_MS));
        return m;
    };

    // the device plays silence while paused
    EXPECT_TRUE(WaitFor([&] { return buffers_now() >= 3; }, DEADLINE_MS));
    const Mark sound_on = command("alt+o", "sound on", 4);
    const Mark run = command("alt+r", "running", 12);    // Selection Sort on 100 shuffled items
    const Mark pause = command("alt+r", "paused", 10);   // Run released
    const Mark resume = command("alt+r", "running", 10); // running again
    const Mark sound_off = command("alt+o", "sound off", 8);

    ASSERT_TRUE(EndsWhenClosed(program, window)) << "closed while the algorithm runs";
    const std::vector<int16_t> s = ReadSamples(raw);
    const long buffers = static_cast<long>(s.size()) / BUFFER;
    ASSERT_GE(buffers, sound_off.after + 8);
    std::string pattern; // one letter per buffer: # sounding, . silent
    for (long b = 0; b < buffers; ++b) pattern += SoundingBuffers(s, b, b + 1) ? '#' : '.';
    std::printf("buffers %s\nsound on at %ld-%ld, run %ld-%ld, pause %ld-%ld, resume %ld-%ld, sound off %ld-%ld\n",
                pattern.c_str(), sound_on.before, sound_on.after, run.before, run.after, pause.before,
                pause.after, resume.before, resume.after, sound_off.before, sound_off.after);

    // a command takes effect at the next callback, which may be the one whose
    // buffer is being written as the program says so; the accesses before it
    // are spread over that buffer, and their tones ring into the next one
    const long slack = 4;
    EXPECT_LT(sound_on.after, run.before);
    EXPECT_EQ(SoundingBuffers(s, 0, run.before), 0) << "sound before the run started";
    // A worker that a busy machine leaves without a processor for a whole
    // buffer makes no access in it, and that buffer may be silent: so one
    // silent buffer, and one in ten beyond it, is allowed.
    auto heard_throughout = [&](long from, long to) {
        const long sounding = SoundingBuffers(s, from, to);
        return ::testing::AssertionResult(sounding >= (to - from) - 1 - (to - from) / 10)
               << sounding << " of " << to - from << " buffers sound";
    };
    EXPECT_TRUE(heard_throughout(run.after + slack, pause.before)) << "the run was not heard throughout";
    EXPECT_EQ(SoundingBuffers(s, pause.after + slack, resume.before), 0) << "sound while paused";
    EXPECT_TRUE(heard_throughout(resume.after + slack, sound_off.before))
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

// Without a usable audio device the program says so in a bar over its
// window, not in a box, then works without sound: its refresh comes to rest,
// a run advances the picture, and the window closes normally.
TEST_F(TheProgram, RunsWithoutAudioAndOpensNoBox)
{
    Program program(With({"SDL_AUDIODRIVER=quorvex-no-driver"}));
    ASSERT_TRUE(program.Started());
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";
    ASSERT_TRUE(state.Await("info ")) << "no bar about the audio device:" << state.All();
    EXPECT_EQ(state.Taken(), "info There is no sound device: Quorvex runs silently.");

    // idle, the refresh stops; running, the view is shown further accesses,
    // which a box holding the keyboard would not let happen
    EXPECT_TRUE(state.AwaitLatest({"at rest", "view "}, "at rest")) << "the refresh never came to rest:" << state.All();
    ASSERT_TRUE(Focus(program, window));
    ASSERT_TRUE(Command(program, window, "alt+r", "running"));
    bool advanced = false;
    while (!advanced && state.Await("view "))
        advanced = std::strtoull(state.Taken().c_str() + 5, nullptr, 10) > 0;
    EXPECT_TRUE(advanced) << "the run did not change the picture:" << state.All();
    EXPECT_EQ(state.All().find("box "), std::string::npos) << "a box opened:" << state.All();
    EXPECT_EQ(program.FindWindow("Error$", 0), 0u);

    EXPECT_TRUE(EndsWhenClosed(program, window));
}

// The same for the box that a command needing an algorithm shows when none
// is selected, as after Random, which leaves its pick a surprise.
TEST_F(TheProgram, CloseWhileTheSelectBoxIsOpenEndsTheBoxAndTheProgram)
{
    Program program(DiskAudio());
    const unsigned long window = MainWindow(program);
    ASSERT_NE(window, 0u) << "the main window did not open";
    ASSERT_TRUE(Focus(program, window));

    // Random: a run starts, and nothing is left selected
    ASSERT_TRUE(Command(program, window, "alt+d", "random"));
    // Export Video with nothing selected: the box, not the export dialog
    ASSERT_TRUE(Command(program, window, "ctrl+e", "box ")) << "no box";
    ASSERT_NE(state.Taken().find("Please select a sorting algorithm"), std::string::npos)
        << "not the box asking to select an algorithm: " << state.Taken();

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
    ASSERT_TRUE(Focus(program, window));

    ASSERT_TRUE(Command(program, window, "alt+r", "running"));
    ASSERT_TRUE(Command(program, window, "alt+a", "box About")) << "the About box did not open";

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
    }, DEADLINE_MS)) << "the program never came to rest";

    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double used = static_cast<double>(cpu_ns() - before) / 1e9;
    // far under the 1 % of a core that is the goal: a refresh that ticked at
    // rest took 0.4 % here
    EXPECT_LT(used, 0.02) << used << " s of processor time in 10 s at rest";

    EXPECT_TRUE(EndsWhenClosed(program, window));}

// The program keeps its settings in the configuration folder it is given,
// and the next start takes them: Sound pressed before a close is still on
// after a restart (pressed again, it goes off). Nothing lands in the home
// folder.
TEST_F(TheProgram, KeepsItsSettingsForTheNextStart)
{
    const std::string config = dir + "/config", home = dir + "/home";
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    const std::vector<std::string> settings = {"XDG_CONFIG_HOME=" + config, "HOME=" + home, "SDL_AUDIODRIVER=disk",
                                               "SDL_DISKAUDIOFILE=" + raw, state.Setting()};
    {
        Program program(settings);
        const unsigned long window = MainWindow(program);
        ASSERT_NE(window, 0u) << "the main window did not open";
        ASSERT_TRUE(Focus(program, window));
        ASSERT_TRUE(Command(program, window, "alt+o", "sound on"));
        ASSERT_TRUE(EndsWhenClosed(program, window));
    }
    std::ifstream in(config + "/quorvex/quorvex.conf");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Sound=1"), std::string::npos) << text;
    EXPECT_NE(text.find("Speed=1000"), std::string::npos) << text;
    EXPECT_NE(access((home + "/.config").c_str(), F_OK), 0) << "something was written to the home folder";

    Program again(settings);
    const unsigned long window = MainWindow(again);
    ASSERT_NE(window, 0u) << "the main window did not open again";
    ASSERT_TRUE(Focus(again, window));
    EXPECT_TRUE(Command(again, window, "alt+o", "sound off"));
    EXPECT_TRUE(EndsWhenClosed(again, window));
}
