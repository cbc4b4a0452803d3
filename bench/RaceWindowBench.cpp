// How soon the race window answers while a race of 16 runs on 2048 items
// goes at no delay, in the toolkit's own main loop: the goal is every command
// answered within 100 ms. Each case opens the real main window and its race
// window, starts the race and takes its samples at random moments while the
// window paints; it reports the median and the worst sample. Needs a display
// (xvfb-run -a -s "-screen 0 1600x1200x24").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/tglbtn.h>

#include "RaceDriver.h"
#include "ToolkitBench.h"

// (last: Xlib's macros would rename names in the headers above)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The median and the worst of the samples, in milliseconds.
void Report(benchmark::State& state, const std::string& name, std::vector<double> ms)
{
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters[name + "_median_ms"] = ms[ms.size() / 2];
    state.counters[name + "_worst_ms"] = ms.back();
    state.counters[name + "_samples"] = static_cast<double>(ms.size());
}

// The main window (with no audio device) and a race of sixteen under way in
// its race window; null if the race did not get under way.
WRace* OpenSixteen(WMain*& frame)
{
    setenv("SDL_AUDIODRIVER", "quorvex-no-driver", 1);
    frame = new WMain(nullptr);
    frame->Show();
    WRace* race = RunSixteen(frame);
    // the windows are mapped and painted once before any sample
    PumpEvents(300);
    return race;
}

// Closes the main window and waits until it and every race have gone.
bool CloseMain(WMain* frame)
{
    frame->Close(true);
    return PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(frame) && RaceRunner::Live() == 0; }, 20000);
}

// Runs the toolkit's main loop while `sampler` runs on a thread of its own;
// the loop ends once the sampler has returned.
void LoopWhile(const std::function<void()>& sampler)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    std::thread t([&] {
        sampler();
        wxTheApp->CallAfter([&] { loop.ScheduleExit(); });
    });
    loop.Run();
    t.join();
}

// Waits (up to 10 s) until done() holds; false if it never did.
bool WaitFor(const std::function<bool()>& done)
{
    const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A pause of 5 to 40 ms between samples, so that they fall anywhere in the
// window's cycle of status updates and paintings.
void Breathe(std::mt19937& rng)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 36));
}

// Clicks of the window system's pointer, sent through its own connection
// as a person's would come.
class Pointer
{
public:
    Pointer() : m_display(XOpenDisplay(nullptr)) {}
    ~Pointer()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }
    void MoveTo(const wxPoint& p)
    {
        XTestFakeMotionEvent(m_display, -1, p.x, p.y, 0);
        XFlush(m_display);
    }
    void Press()
    {
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XFlush(m_display);
    }
    void Release()
    {
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

const int SAMPLES = 150;

// Opens the windows with a race of sixteen under way, lets `sample` take its
// samples of them, and closes them; fails the case if the race did not get
// under way, or was over (or another one begun) before the last sample.
void WithRace(benchmark::State& state, const std::function<void(WRace*, Pointer&)>& sample)
{
    WMain* frame = nullptr;
    WRace* race = OpenSixteen(frame);
    Pointer pointer;
    if (!race || !pointer.ok()) {
        state.SkipWithError(race ? "no display connection" : "the race did not get under way");
    }
    else {
        RaceRunner* runner = race->m_runner.get();
        sample(race, pointer);
        if (race->m_runner.get() != runner || runner->Over()) state.SkipWithError("the race ended before its samples");
    }
    CloseMain(frame);
}

// The main loop's own delay: from a call queued from another thread (as the
// worker's notices come) to the loop running it.
void BM_RaceLoopLatency(benchmark::State& state)
{
    for (auto _ : state)
        WithRace(state, [&](WRace*, Pointer&) {
            std::vector<double> ms;
            LoopWhile([&] {
                std::mt19937 rng(1);
                std::atomic<int> ran{0};
                for (int k = 0; k < SAMPLES; ++k) {
                    Breathe(rng);
                    const Clock::time_point sent = Clock::now();
                    wxTheApp->CallAfter([&ms, &ran, sent] {
                        ms.push_back(Ms(Clock::now() - sent));
                        ++ran;
                    });
                    if (!WaitFor([&] { return ran.load() == k + 1; })) break;
                }
            });
            Report(state, "call", ms);
        });
}
BENCHMARK(BM_RaceLoopLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on a panel (which makes it the one heard): from the pointer's
// button going down to the panel's handler running.
void BM_RaceClickLatency(benchmark::State& state)
{
    for (auto _ : state)
        WithRace(state, [&](WRace* race, Pointer& pointer) {
            std::atomic<bool> clicked{false};
            std::atomic<Clock::time_point> sent{Clock::time_point()};
            std::vector<double> ms;
            race->m_view->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& me) {
                ms.push_back(Ms(Clock::now() - sent.load()));
                clicked = true;
                me.Skip();
            });
            // one panel after another: two quick clicks on the same spot
            // would make a double click
            race->Raise();
            race->m_view->Draw();
            std::vector<wxPoint> panels;
            for (size_t i = 0; i < race->m_view->picture().panels(); ++i) {
                const PanelRect& p = race->m_view->picture().panel(i);
                panels.push_back(race->m_view->GetScreenPosition() + wxPoint(p.x + p.width / 2, p.y + p.height / 2));
            }
            bool answered = true;
            LoopWhile([&] {
                std::mt19937 rng(2);
                for (int k = 0; k < SAMPLES && answered; ++k) {
                    pointer.MoveTo(panels[static_cast<size_t>(k) % panels.size()]);
                    Breathe(rng);
                    clicked = false;
                    sent = Clock::now();
                    pointer.Press();
                    answered = WaitFor([&] { return clicked.load(); });
                    pointer.Release();
                }
            });
            if (!answered) state.SkipWithError("a click on the race's panels was never answered");
            Report(state, "click", ms);
        });
}
BENCHMARK(BM_RaceClickLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on Run while the race runs: from the pointer's button coming up to
// every run holding still (its clock stopped), and of that the part from the
// button's handler on (`hold`); and the click that runs it again.
void BM_RacePauseLatency(benchmark::State& state)
{
    for (auto _ : state)
        WithRace(state, [&](WRace* race, Pointer& pointer) {
            RaceRunner* runner = race->m_runner.get();
            std::atomic<Clock::time_point> toggled{Clock::time_point()};
            race->m_run->Bind(wxEVT_TOGGLEBUTTON, [&](wxCommandEvent& ce) {
                toggled = Clock::now();
                ce.Skip();
            });
            race->Raise();
            const wxRect button = race->m_run->GetScreenRect();
            std::vector<double> pause, hold, run;
            bool answered = true;
            // a click, and the time from its end to done() holding
            const auto click = [&](const std::function<bool()>& done) {
                pointer.Press();
                pointer.Release();
                const Clock::time_point sent = Clock::now();
                answered = WaitFor(done);
                return Clock::now() - sent;
            };
            LoopWhile([&] {
                std::mt19937 rng(3);
                pointer.MoveTo(button.GetPosition() + button.GetSize() / 2);
                for (int k = 0; k < SAMPLES / 3 && answered; ++k) {
                    Breathe(rng);
                    pause.push_back(Ms(click([&] { return runner->Idle(); })));
                    hold.push_back(Ms(Clock::now() - toggled.load()));
                    if (!answered) break;
                    Breathe(rng);
                    const uint64_t held = runner->Tick();
                    run.push_back(Ms(click([&] { return runner->Tick() > held; })));
                }
            });
            if (!answered) state.SkipWithError("a click on Run was never answered");
            Report(state, "pause", pause);
            Report(state, "hold", hold);
            Report(state, "run", run);
        });
}
BENCHMARK(BM_RacePauseLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window's refresh costs while the race runs: taking the 16 runs'
// frames and status lines into the picture (as every status update does),
// and painting the picture on the screen. Between two, the runs go on for
// one refresh period. Manual time is the two together.
void BM_RaceRefresh(benchmark::State& state)
{
    WithRace(state, [&](WRace* race, Pointer&) {
        std::vector<double> draw, paint;
        for (auto _ : state) {
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
            const Clock::time_point start = Clock::now();
            race->m_view->Draw();
            const Clock::time_point drawn = Clock::now();
            race->m_view->Refresh(false);
            race->m_view->Update();
            const Clock::time_point painted = Clock::now();
            draw.push_back(Ms(drawn - start));
            paint.push_back(Ms(painted - drawn));
            state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        }
        Report(state, "draw", draw);
        Report(state, "paint", paint);
        state.counters["view_width"] = race->m_view->GetClientSize().x;
        state.counters["view_height"] = race->m_view->GetClientSize().y;
    });
}
BENCHMARK(BM_RaceRefresh)->Iterations(60)->Unit(benchmark::kMillisecond)->UseManualTime();

// Closing the main window while the race runs: from the close to every run's
// thread ended (`race_end`, seen from another thread, since the closing
// thread is busy until the windows have gone), and to every window gone
// (`close`; the manual time).
void BM_RaceCloseMain(benchmark::State& state)
{
    std::vector<double> race_end, close;
    for (auto _ : state) {
        WMain* frame = nullptr;
        if (!OpenSixteen(frame)) {
            state.SkipWithError("the race did not get under way");
            break;
        }
        const Clock::time_point start = Clock::now();
        std::thread watch([&] {
            if (WaitFor([] { return RaceRunner::Live() == 0; })) race_end.push_back(Ms(Clock::now() - start));
        });
        const bool gone = CloseMain(frame);
        const Clock::duration took = Clock::now() - start;
        watch.join();
        if (!gone) {
            state.SkipWithError("the windows did not go");
            break;
        }
        close.push_back(Ms(took));
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    Report(state, "race_end", race_end);
    Report(state, "close", close);
}
BENCHMARK(BM_RaceCloseMain)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // the windows keep their settings in a folder of this run's own, never
    // in the user's, and every window starts from the start values
    char config[] = "/tmp/quorvex-bench-config-XXXXXX";
    if (!mkdtemp(config)) return 1;
    setenv("XDG_CONFIG_HOME", config, 1);
    const int result = RunWithToolkit(argc, argv, [] {
        // messages go to the standard error, never to a message box
        delete wxLog::SetActiveTarget(new wxLogStderr);
        benchmark::RunSpecifiedBenchmarks();
    });
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return result;
}
