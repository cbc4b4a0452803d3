// The main window's commands in every state of the worker: idle, running,
// paused, stepping, and finished with its completion event still queued.
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "MainWindowTest.h"

namespace {

enum class State { Idle, Running, Paused, Stepping, Finished };

const char* Name(State s)
{
    switch (s) {
    case State::Idle: return "Idle";
    case State::Running: return "Running";
    case State::Paused: return "Paused";
    case State::Stepping: return "Stepping";
    case State::Finished: return "Finished";
    }
    return "?";
}

// How the test list prints a state.
void PrintTo(State s, std::ostream* os)
{
    *os << Name(s);
}

} // namespace

class WorkerStateTest : public MainWindowTest
{
protected:
    // Brings the window into the state. A finished run uses a tiny array so
    // that it ends at once; the size slider is then back at 100. A paused or
    // stepping worker is left asleep in paced access m_asleep_in.
    void Enter(State s)
    {
        switch (s) {
        case State::Idle:
            break;
        case State::Running:
            Scroll(frame->speedSlider, SPEED_FAST);
            RunPressed();
            ASSERT_TRUE(frame->Session().Working());
            ASSERT_TRUE(Advances());
            break;
        case State::Paused:
            Enter(State::Running);
            // the pause takes effect in the paced access the worker meets it in
            m_asleep_in = AtNextPacedAccess([&] { RunReleased(); });
            ASSERT_TRUE((frame->Session().State() == RunState::Paused));
            ASSERT_EQ(gate->WaitAsleep(), m_asleep_in);
            break;
        case State::Stepping:
            Enter(State::Running);
            // the step releases the access it meets step mode in; the next one waits
            m_asleep_in = AtNextPacedAccess([&] { Step(); }) + 1;
            ASSERT_TRUE(frame->Session().Pacer().StepMode());
            ASSERT_EQ(gate->WaitAsleep(), m_asleep_in);
            break;
        case State::Finished:
            Scroll(frame->arraySizeSlider, 3);
            Reset();
            Scroll(frame->speedSlider, 0);
            RunPressed();
            ASSERT_TRUE(WaitThreadEnded());
            // what follows runs on a full-sized array at the usual test speed
            Scroll(frame->arraySizeSlider, 100);
            Scroll(frame->speedSlider, SPEED_FAST);
            break;
        }
    }

    // A worker that runs: not paused, not in step mode, accessing the array.
    void ExpectRunning()
    {
        ASSERT_TRUE(frame->Session().Working());
        EXPECT_FALSE((frame->Session().State() == RunState::Paused));
        EXPECT_FALSE(frame->Session().Pacer().StepMode());
        EXPECT_TRUE(frame->runButton->GetValue());
        EXPECT_TRUE(Advances());
    }

    void ExpectIdle()
    {
        EXPECT_FALSE(frame->Session().Working());
        EXPECT_FALSE(frame->runButton->GetValue());
    }

    // A worker that waits for a step in paced access n: each press releases
    // one access, and it then waits in the next. Returns that one's number.
    uint64_t ExpectStepping(uint64_t n)
    {
        EXPECT_TRUE(frame->Session().Working());
        EXPECT_TRUE(frame->Session().Pacer().StepMode());
        EXPECT_FALSE(frame->Session().State() == RunState::Paused);
        const uint64_t c = Accesses();
        Step();
        EXPECT_EQ(gate->WaitAsleep(n), n + 1);
        EXPECT_EQ(Accesses(), c + 1);
        return n + 1;
    }

    uint64_t m_asleep_in = 0;
};

class EveryState : public WorkerStateTest, public ::testing::WithParamInterface<State>
{
};
// The Run button's two directions, in the states where the button can show
// the other one.
class RunPressedState : public EveryState
{
};
class RunReleasedState : public EveryState
{
};

std::string StateName(const ::testing::TestParamInfo<State>& p)
{
    return Name(p.param);
}
INSTANTIATE_TEST_SUITE_P(States, EveryState,
                         ::testing::Values(State::Idle, State::Running, State::Paused, State::Stepping,
                                           State::Finished),
                         StateName);
INSTANTIATE_TEST_SUITE_P(States, RunPressedState,
                         ::testing::Values(State::Idle, State::Paused, State::Stepping, State::Finished),
                         StateName);
// Stepping with Run pressed: stepping that began from idle.
INSTANTIATE_TEST_SUITE_P(States, RunReleasedState,
                         ::testing::Values(State::Running, State::Stepping, State::Finished), StateName);

// Reset ends any worker and refills the array at the chosen size; no
// completion event of the ended worker has an effect afterwards.
TEST_P(EveryState, ResetStopsAndRefills)
{
    Enter(GetParam());
    Scroll(frame->arraySizeSlider, 37);
    Reset();
    ExpectIdle();
    EXPECT_EQ(A().size(), 37u);
    EXPECT_FALSE(A().m_sorted_ok);
    EXPECT_EQ(Accesses(), 0u);
    EXPECT_EQ(frame->Run().comparisons, 0u);
    EXPECT_FALSE(frame->Session().Pacer().StepMode());
    PumpEvents(50);
    ExpectIdle();
    EXPECT_EQ(Accesses(), 0u);
}

// Random ends any worker, refills, starts a random entry and selects nothing.
TEST_P(EveryState, RandomStartsARandomEntry)
{
    Enter(GetParam());
    const long before = frame->Session().WorkerSerial();
    Scroll(frame->arraySizeSlider, 37);
    Scroll(frame->speedSlider, SPEED_FAST);

    // the pick is rand()'s, on a stream of the window's own
    srand(4711);
    const unsigned expected = static_cast<uint32_t>(rand()) % static_cast<uint32_t>(frame->algoList->GetCount());
    frame->m_pick_random.Seed(4711);
    Random();

    ASSERT_TRUE(frame->Session().Working());
    EXPECT_NE(frame->Session().WorkerSerial(), before);
    EXPECT_EQ(frame->Session().RunAlgorithm(), expected);
    EXPECT_EQ(frame->algoList->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(A().size(), 37u);
    EXPECT_TRUE(frame->runButton->GetValue());
    EXPECT_FALSE(frame->Session().Pacer().StepMode());

    // a completion event still queued from the ended worker changes nothing
    const long now = frame->Session().WorkerSerial();
    wxTheApp->ProcessPendingEvents();
    if (frame->Session().Working()) {
        EXPECT_EQ(frame->Session().WorkerSerial(), now);
        EXPECT_TRUE(frame->runButton->GetValue());
    }

    // once the random run has ended, Run finds nothing selected
    Scroll(frame->speedSlider, 0);
    Reset();
    TestLog::Clear();
    RunPressed();
    EXPECT_TRUE(TestLog::Logged("Please select a sorting algorithm"));
    ExpectIdle();
}

// A double-click starts the clicked entry; a worker present is ended first
// and the array refilled.
TEST_P(EveryState, DoubleClickStartsTheEntry)
{
    const State s = GetParam();
    Enter(s);
    const size_t size_before = A().size();
    const long before = frame->Session().WorkerSerial();
    Scroll(frame->arraySizeSlider, 37);
    Scroll(frame->speedSlider, SPEED_FAST);

    const int bubble = Position("Bubble Sort");
    DoubleClick(bubble);

    ASSERT_TRUE(frame->Session().Working());
    EXPECT_NE(frame->Session().WorkerSerial(), before);
    EXPECT_EQ(frame->Session().RunAlgorithm(), static_cast<size_t>(bubble));
    // an idle window starts on the array as it is
    EXPECT_EQ(A().size(), s == State::Idle ? size_before : 37u);
    wxTheApp->ProcessPendingEvents();
    ExpectRunning();
}

// Run pressed: from idle a new run, from paused and stepping the same worker
// runs on, a finished worker is reaped and a new one started.
TEST_P(RunPressedState, RunsTheWorker)
{
    const State s = GetParam();
    Enter(s);
    const long before = frame->Session().WorkerSerial();

    RunPressed();

    ASSERT_TRUE(frame->Session().Working());
    if (s == State::Paused || s == State::Stepping) {
        EXPECT_EQ(frame->Session().WorkerSerial(), before);
    }
    if (s == State::Finished) {
        EXPECT_NE(frame->Session().WorkerSerial(), before);
        // the finished run left the array sorted: the new run starts on a
        // fresh array of the chosen size
        EXPECT_EQ(A().size(), 100u);
        EXPECT_FALSE(A().m_sorted_ok);
    }
    // the queued completion event of a finished worker must not end the new one
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(frame->Session().Completions(), s == State::Finished ? 1 : 0);
    ExpectRunning();
}

// Run released: a running or stepping worker pauses; a finished one is reaped.
TEST_P(RunReleasedState, PausesTheWorker)
{
    const State s = GetParam();
    uint64_t n = 0; // the paced access the worker then sleeps in
    if (s == State::Stepping) {
        // reachable only when stepping began from idle: Step then leaves Run pressed
        Scroll(frame->speedSlider, SPEED_FAST);
        n = HoldingTheNewWorker([&] { Step(); }) + 1;
        ASSERT_TRUE(frame->runButton->GetValue());
        ASSERT_TRUE(frame->Session().Pacer().StepMode());
        ASSERT_EQ(gate->WaitAsleep(), n);
        RunReleased();
    }
    else if (s == State::Running) {
        Enter(s);
        n = AtNextPacedAccess([&] { RunReleased(); });
        ASSERT_EQ(gate->WaitAsleep(), n);
    }
    else {
        Enter(s);
        RunReleased();
    }

    if (s == State::Finished) {
        ExpectIdle();
        wxTheApp->ProcessPendingEvents();
        ExpectIdle();
        return;
    }
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_TRUE((frame->Session().State() == RunState::Paused));
    const uint64_t c = Accesses();
    // paused: steps are not taken either
    Step(); // resumes: step mode, one step
    EXPECT_FALSE((frame->Session().State() == RunState::Paused));
    EXPECT_FALSE(frame->runButton->GetValue());
    const uint64_t waits_in = gate->WaitAsleep(n);
    EXPECT_GT(Accesses(), c);
    ExpectStepping(waits_in);
}

// Step: into step mode with the Run button released, one access per press.
TEST_P(EveryState, StepReleasesOneAccess)
{
    const State s = GetParam();
    Scroll(frame->speedSlider, SPEED_FAST);
    Enter(s);

    // where the step leaves the worker waiting
    uint64_t n = 0;
    switch (s) {
    case State::Idle: n = HoldingTheNewWorker([&] { Step(); }) + 1; break;
    case State::Running: n = AtNextPacedAccess([&] { Step(); }) + 1; break;
    case State::Paused: Step(); n = gate->WaitAsleep(m_asleep_in); break;
    case State::Stepping: Step(); n = m_asleep_in + 1; break;
    case State::Finished: Step(); break;
    }

    if (s == State::Finished) {
        // the step has nothing to release; the queued completion event reaps
        EXPECT_TRUE(frame->Session().Pacer().StepMode());
        EXPECT_FALSE(frame->runButton->GetValue());
        wxTheApp->ProcessPendingEvents();
        ExpectIdle();
        EXPECT_TRUE(A().m_sorted_ok);
        // the step nobody took is not left over for the next run
        RunPressed();
        ASSERT_TRUE(frame->Session().Working());
        EXPECT_EQ(frame->Session().Pacer().PendingSteps(), 0u);
        return;
    }
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_TRUE(frame->Session().Pacer().StepMode());
    // from idle the Run button stays pressed, as the new run left it
    EXPECT_EQ(frame->runButton->GetValue(), s == State::Idle);
    ASSERT_EQ(gate->WaitAsleep(), n);
    if (s == State::Idle) {
        // the run started without step mode: it may have made an access or two
        EXPECT_LE(Accesses(), 3u);
    }
    n = ExpectStepping(n);

    // three quick presses release three accesses
    const uint64_t c = Accesses();
    Step();
    Step();
    Step();
    EXPECT_TRUE(PumpUntil([&] { return Accesses() == c + 3; }, 20000));
    EXPECT_EQ(gate->WaitAsleep(n + 2), n + 3);
    EXPECT_EQ(Accesses(), c + 3);

    // Run pressed leaves step mode
    RunPressed();
    ExpectRunning();
}

TEST_F(WorkerStateTest, RunWithoutSelectionReportsAndStaysIdle)
{
    frame->algoList->SetSelection(wxNOT_FOUND);
    RunPressed();
    EXPECT_TRUE(TestLog::Logged("Please select a sorting algorithm"));
    ExpectIdle();

    TestLog::Clear();
    Step();
    EXPECT_TRUE(TestLog::Logged("Please select a sorting algorithm"));
    ExpectIdle();
    EXPECT_FALSE(frame->Session().Pacer().StepMode());
}

TEST_F(WorkerStateTest, CompletedRunReportsOnceAndRunRefillsTheSortedArray)
{
    Scroll(frame->arraySizeSlider, 20);
    Reset();
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    EXPECT_FALSE(frame->runButton->GetValue());
    EXPECT_TRUE(A().m_sorted_ok);
    PumpEvents(50);
    EXPECT_EQ(frame->Session().Completions(), 1);
    EXPECT_EQ(frame->Run().comparisons, 20u * 19u / 2u); // selection sort

    // the next Run starts on a fresh array of the current type and size
    Scroll(frame->arraySizeSlider, 12);
    frame->inputTypeChoice->SetSelection(2); // Descending
    Scroll(frame->speedSlider, 1600);        // slow: no item moves for seconds
    RunPressed();
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_FALSE(A().m_sorted_ok);
    ASSERT_EQ(A().size(), 12u);
    EXPECT_EQ(A().m_array[0].raw(), 12); // a plain read: the worker runs
    EXPECT_EQ(A().m_array[11].raw(), 1);
}

// A completion event can wait in the queue while its worker is stopped and a
// newer one started: it must neither end nor wait for the newer worker.
TEST_F(WorkerStateTest, StaleCompletionEventLeavesTheNewerWorkerAlone)
{
    Enter(State::Finished);
    Reset(); // joins the finished worker; its event stays queued
    Scroll(frame->arraySizeSlider, 100);
    Reset();
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(frame->Session().Working());
    const long newer = frame->Session().WorkerSerial();

    // joining the newer worker here would hold the window for its whole run
    wxStopWatch sw;
    wxTheApp->ProcessPendingEvents();
    EXPECT_LT(sw.Time(), 1000);
    EXPECT_EQ(frame->Session().Completions(), 1);
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_EQ(frame->Session().WorkerSerial(), newer);
    ExpectRunning();
}

// Closing the window ends the worker in any state and the window goes away.
// The threads of this process that are a run's worker, found by the name the
// worker gives its thread.
static size_t WorkerThreads()
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == WORKER_THREAD_NAME) ++n;
    }
    return n;
}

// The run's counters go with the window; what must not outlive it is the
// worker's thread.
TEST_P(EveryState, ClosingEndsTheWorker)
{
    const State state = GetParam();
    Enter(state);
    // a worker that runs, or waits at a pause or a step, is a live thread
    if (state == State::Running || state == State::Paused || state == State::Stepping) {
        EXPECT_EQ(WorkerThreads(), 1u);
    }
    Close();
    EXPECT_EQ(WorkerThreads(), 0u);
}

// The inversion value switches counting while a worker runs.
TEST_F(WorkerStateTest, InversionClickWhileRunning)
{
    Enter(State::Running);
    ASSERT_TRUE(A().m_inversions_on);
    Click(frame->labelInversionsValue);
    EXPECT_FALSE(A().m_inversions_on);
    EXPECT_TRUE(PumpUntil([&] { return frame->labelInversionsValue->GetLabel() == "skipped"; }, 20000));
    ExpectRunning();
    EXPECT_EQ(A().m_inversion_count, -1);
}

// The pivot rule chosen when a run starts is the one the quick sorts use.
TEST_F(WorkerStateTest, RunTakesThePivotRuleOfTheChoice)
{
    EXPECT_EQ(frame->pivotRuleChoice->GetStrings(), PivotRuleNames());
    Select(Position("Quick Sort (LR ptrs)"));
    ASSERT_TRUE(frame->pivotRulePanel->IsShown());
    Scroll(frame->speedSlider, SPEED_FAST);
    for (int rule : {3, 1, 4, 0, 2}) {
        frame->pivotRuleChoice->SetSelection(rule);
        frame->Run().pivot_rule = -1;
        RunPressed();
        ASSERT_TRUE(frame->Session().Working());
        EXPECT_EQ(frame->Run().pivot_rule, rule);
        Reset();
    }
}

// At the slowest speed (2 s per access) every stop returns to a responsive
// window at once: the worker's wait for its delay, for a step or for the end
// of a pause is cut short, and the command that stops it finds it joined
// well within the delay. The worker still ends at a paced access: no result
// check, no completion event.
namespace {

enum class StopCommand { Reset, Random, DoubleClick, Close };

// A delay per access far longer than any stop may take, even on a busy or
// sanitized machine: a stop that waited for the delay would be seen at once.
const double LONG_DELAY_MS = 20000;
const long INSIDE_FIRST_DELAY = 300;
const long PAST_FIRST_DELAY = static_cast<long>(LONG_DELAY_MS) + 300;

struct SlowStopCase
{
    State state;
    StopCommand command;
    long settle_ms; // how long the worker waits before the command
};

std::string SlowStopText(const SlowStopCase& c)
{
    static const char* commands[] = {"Reset", "Random", "DoubleClick", "Close"};
    return std::string(Name(c.state)) + commands[static_cast<int>(c.command)] + std::to_string(c.settle_ms);
}

std::string SlowStopName(const ::testing::TestParamInfo<SlowStopCase>& p)
{
    return SlowStopText(p.param);
}

void PrintTo(const SlowStopCase& c, std::ostream* os)
{
    *os << SlowStopText(c);
}

} // namespace

class SlowStop : public WorkerStateTest, public ::testing::WithParamInterface<SlowStopCase>
{
};

TEST_P(SlowStop, ReturnsAtOnce)
{
    const SlowStopCase c = GetParam();
    const int SPEED_SLOWEST = 2000;
    Scroll(frame->speedSlider, SPEED_SLOWEST);
    ASSERT_NEAR(frame->Run().delay_ms, 2000.0, 1e-6);
    frame->Run().delay_ms = LONG_DELAY_MS;

    // 300 ms in, the worker is inside its first delay; past it, a paused
    // worker blocks at its next pause point and a stepping one waits for
    // its next step
    switch (c.state) {
    case State::Running:
        RunPressed();
        break;
    case State::Paused:
        RunPressed();
        RunReleased();
        break;
    case State::Stepping:
        Step(); // from idle: one access released, then the wait for the next
        break;
    default:
        FAIL() << "not a state with a worker";
    }
    ASSERT_TRUE(frame->Session().Working());
    PumpEvents(c.settle_ms);
    ASSERT_TRUE(frame->Session().Working());
    ASSERT_TRUE(!frame->Session().WorkerEnded());
    const long serial = frame->Session().WorkerSerial();
    const int finished_before = frame->Session().Completions();

    wxStopWatch sw;
    switch (c.command) {
    case StopCommand::Reset: Reset(); break;
    case StopCommand::Random: Random(); break;
    case StopCommand::DoubleClick: DoubleClick(Position("Bubble Sort")); break;
    case StopCommand::Close: Close(); break;
    }
    const long took = sw.Time();
    std::printf("%s at 20 s per access: worker joined after %ld ms\n", SlowStopName({c, 0}).c_str(), took);
    // a stop that waited for the delay would take up to 20 s; half of it
    // leaves a busy or sanitized machine room to join and unwind
    EXPECT_LT(took, LONG_DELAY_MS / 2);

    if (c.command == StopCommand::Close) return;
    // the stopped worker is gone; a new one (Random, double-click) is another
    if (frame->Session().Working()) {
        EXPECT_NE(frame->Session().WorkerSerial(), serial);
    }
    PumpEvents(100);
    EXPECT_EQ(frame->Session().Completions(), finished_before);
    EXPECT_FALSE(A().m_sorted_ok);
    // a new worker started at this speed ends as quickly
    wxStopWatch again;
    frame->StopAlgorithm();
    EXPECT_LT(again.Time(), LONG_DELAY_MS / 2);
}

INSTANTIATE_TEST_SUITE_P(
    States, SlowStop,
    ::testing::Values(SlowStopCase{State::Running, StopCommand::Reset, INSIDE_FIRST_DELAY},
                      SlowStopCase{State::Running, StopCommand::Random, INSIDE_FIRST_DELAY},
                      SlowStopCase{State::Running, StopCommand::DoubleClick, INSIDE_FIRST_DELAY},
                      SlowStopCase{State::Running, StopCommand::Close, INSIDE_FIRST_DELAY},
                      SlowStopCase{State::Paused, StopCommand::Reset, INSIDE_FIRST_DELAY},
                      SlowStopCase{State::Paused, StopCommand::Reset, PAST_FIRST_DELAY},
                      SlowStopCase{State::Paused, StopCommand::Close, PAST_FIRST_DELAY},
                      SlowStopCase{State::Stepping, StopCommand::Reset, INSIDE_FIRST_DELAY},
                      SlowStopCase{State::Stepping, StopCommand::DoubleClick, PAST_FIRST_DELAY},
                      SlowStopCase{State::Stepping, StopCommand::Close, PAST_FIRST_DELAY}),
    SlowStopName);

// The watched index variables live in the worker's frames: the run clears
// them where it ends, whether stopped or finished, so that the painter never
// reads a variable of an ended worker, refill or no refill.
TEST_F(WorkerStateTest, NoWatchOutlivesTheRun)
{
    Select(Position("Selection Sort")); // watches its minimum's index
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(Advances(20));
    {
        wxMutexLocker lock(A().m_guard);
        EXPECT_FALSE(A().m_watched.empty()) << "the running algorithm watches a variable";
    }
    frame->StopAlgorithm(); // the stop alone: no refill follows
    ASSERT_FALSE(frame->Session().Working());
    EXPECT_TRUE(A().m_watched.empty());

    // a finished run: the result check already runs without them
    Scroll(frame->arraySizeSlider, 10);
    Reset();
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(WaitThreadEnded());
    EXPECT_TRUE(A().m_watched.empty());
    EXPECT_TRUE(A().m_sorted_ok);
}

// ---------------------------------------------------------------------------
// Input types chosen in the window: the tooltip, the adversary, a file

class InputChoiceTest : public MainWindowTest
{
protected:
    void ChooseInput(int type)
    {
        frame->inputTypeChoice->SetSelection(type);
        wxCommandEvent ce(wxEVT_CHOICE, frame->inputTypeChoice->GetId());
        ce.SetInt(type);
        ce.SetEventObject(frame->inputTypeChoice);
        frame->inputTypeChoice->GetEventHandler()->ProcessEvent(ce);
    }
    std::string TempFile(const std::string& name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + "quorvex_window_" + std::to_string(getpid()) + "_" + name;
        std::ofstream(path) << text;
        m_files.push_back(path);
        return path;
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        for (const std::string& f : m_files) std::remove(f.c_str());
    }
    std::vector<std::string> m_files;
};

TEST_F(InputChoiceTest, TheTooltipDescribesTheChosenType)
{
    for (int type : {7, 13, static_cast<int>(INPUT_ADVERSARY), 0}) {
        ChooseInput(type);
        EXPECT_EQ(frame->inputTypeChoice->GetToolTipText(), g_input_types[type].description);
    }
}

TEST_F(InputChoiceTest, TheAdversaryIsMadeForTheSelectedAlgorithmAndTheNextRunsSeed)
{
    const int quick = Position("Quick Sort (LR ptrs)");
    Select(quick);
    frame->pivotRuleChoice->SetSelection(3); // Random Item: the seed must be the run's
    ChooseInput(static_cast<int>(INPUT_ADVERSARY));
    Scroll(frame->arraySizeSlider, 200);
    Reset();
    std::vector<int32_t> expected;
    ASSERT_TRUE(AdversaryInput(static_cast<size_t>(quick), 200, 3, frame->Session().NextSeed(), expected));
    std::vector<int32_t> shown;
    for (size_t i = 0; i < A().size(); ++i) shown.push_back(A().direct(i).raw());
    EXPECT_EQ(shown, expected);

    // the run makes the comparisons the adversary forced: quadratic
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 60000));
    EXPECT_TRUE(A().m_sorted_ok);
    EXPECT_GE(frame->Run().comparisons, 200u * 200u / 8u);

    // no note for an algorithm that compares
    Select(Position("Heap Sort"));
    EXPECT_EQ(frame->infoTextctrl->GetValue().Find("no adversary"), wxNOT_FOUND);
    // one that makes no comparisons: a shuffle, and the note says why
    Select(Position("Radix Sort (LSD)"));
    EXPECT_TRUE(frame->infoTextctrl->IsShown());
    EXPECT_NE(frame->infoTextctrl->GetValue().Find("Radix Sort (LSD) makes no comparisons, so no adversary can drive it"),
              wxNOT_FOUND);
    ChooseInput(0);
    EXPECT_EQ(frame->infoTextctrl->GetValue().Find("no adversary"), wxNOT_FOUND);
}

TEST_F(InputChoiceTest, AFileGivesTheArrayAndABadOneChangesNothing)
{
    Scroll(frame->arraySizeSlider, 30);
    Reset();
    std::vector<int32_t> before;
    for (size_t i = 0; i < A().size(); ++i) before.push_back(A().direct(i).raw());

    // bad files: a box naming the file, the line and the problem; nothing changes
    TestLog::Clear();
    const std::string bad = TempFile("bad.txt", "\n\n4 5 six\n");
    EXPECT_FALSE(frame->LoadInputFile(bad));
    EXPECT_TRUE(TestLog::Logged("input file '" + bad + "', line 3: 'six' is not a whole number"));
    EXPECT_FALSE(frame->LoadInputFile(TempFile("empty.txt", " \n")));
    EXPECT_TRUE(TestLog::Logged("input file '"));
    std::vector<int32_t> after;
    for (size_t i = 0; i < A().size(); ++i) after.push_back(A().direct(i).raw());
    EXPECT_EQ(after, before);
    EXPECT_EQ(frame->inputTypeChoice->GetSelection(), 0);

    // a good one: its first array, shown at once and again at every refill
    TestLog::Clear();
    ASSERT_TRUE(frame->LoadInputFile(TempFile("good.txt", "9, 2, 0, 2147483647, 5\n1 2 3\n")));
    EXPECT_TRUE(TestLog::Errors().empty());
    EXPECT_EQ(frame->inputTypeChoice->GetSelection(), frame->FromFilePosition());
    const std::vector<int> file = {9, 2, 0, 2147483647, 5};
    std::vector<int> shown;
    for (size_t i = 0; i < A().size(); ++i) shown.push_back(A().direct(i).raw());
    EXPECT_EQ(shown, file);
    EXPECT_EQ(A().m_max_value, 2147483647);
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    EXPECT_TRUE(A().m_sorted_ok);
    Reset();
    shown.clear();
    for (size_t i = 0; i < A().size(); ++i) shown.push_back(A().direct(i).raw());
    EXPECT_EQ(shown, file);
}

// The family filter: "All" at first; a family lists its entries in catalogue
// order, and selection, description, Run, Random and double-click all reach
// the catalogue entry of the row, not the row's number.
TEST_F(WorkerStateTest, FamilyFilterListsOneFamilyAndRowsReachTheirEntries)
{
    wxArrayString families;
    families.Add("All");
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) families.Add(AlgoFamilyName(static_cast<AlgoFamily>(f)));
    EXPECT_EQ(frame->familyChoice->GetStrings(), families);
    EXPECT_EQ(frame->familyChoice->GetSelection(), 0);
    EXPECT_EQ(frame->familyChoice->GetParent(), frame->controlPanel);

    const auto choose = [&](int choice) {
        frame->familyChoice->SetSelection(choice);
        wxCommandEvent ce(wxEVT_CHOICE, frame->familyChoice->GetId());
        ce.SetInt(choice);
        ce.SetEventObject(frame->familyChoice);
        frame->familyChoice->GetEventHandler()->ProcessEvent(ce);
    };
    const auto members = [](AlgoFamily family) {
        std::vector<size_t> m;
        for (size_t k = 0; k < g_algolist_size; ++k)
            if (g_algolist[k].family == family) m.push_back(k);
        return m;
    };

    // the selected entry stays selected when its family is chosen
    Select(Position("Merge Sort"));
    choose(1 + FAMILY_MERGE);
    const std::vector<size_t> merge = members(FAMILY_MERGE);
    ASSERT_EQ(frame->algoList->GetCount(), merge.size());
    for (size_t r = 0; r < merge.size(); ++r) EXPECT_EQ(frame->algoList->GetString(r), g_algolist[merge[r]].name);
    EXPECT_EQ(frame->algoList->GetStringSelection(), "Merge Sort");
    EXPECT_EQ(frame->SelectedAlgorithm(), Position("Merge Sort"));
    EXPECT_TRUE(frame->infoTextctrl->IsShown());
    EXPECT_EQ(frame->infoTextctrl->GetValue(),
              g_algolist[Position("Merge Sort")].description + "\n" + "Not stable, uses a buffer, compares items.");

    // a family without it: its first entry is selected and described
    choose(1 + FAMILY_EXCHANGE);
    const std::vector<size_t> exchange = members(FAMILY_EXCHANGE);
    EXPECT_EQ(frame->algoList->GetSelection(), 0);
    EXPECT_EQ(frame->SelectedAlgorithm(), int(exchange[0]));
    EXPECT_EQ(frame->pivotRulePanel->IsShown(), g_algolist[exchange[0]].name.Contains("Quick Sort"));
    const int bubble_row = frame->algoList->FindString("Bubble Sort");
    ASSERT_NE(bubble_row, wxNOT_FOUND);
    Select(bubble_row);
    EXPECT_FALSE(frame->pivotRulePanel->IsShown());

    // Run and double-click start the row's entry
    Scroll(frame->speedSlider, SPEED_FAST);
    RunPressed();
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_EQ(frame->Session().RunAlgorithm(), size_t(Position("Bubble Sort")));
    frame->StopAlgorithm();
    RunReleased();
    DoubleClick(bubble_row + 1);
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_EQ(frame->Session().RunAlgorithm(), exchange[bubble_row + 1]);
    frame->StopAlgorithm();
    RunReleased();

    // Random draws among the listed rows, with rand()'s numbers on a stream
    // of the window's own
    srand(4711);
    const unsigned row = static_cast<uint32_t>(rand()) % static_cast<uint32_t>(exchange.size());
    frame->m_pick_random.Seed(4711);
    Random();
    ASSERT_TRUE(frame->Session().Working());
    EXPECT_EQ(frame->Session().RunAlgorithm(), exchange[row]);
    frame->StopAlgorithm();
    RunReleased();

    // "All" lists the whole catalogue again, keeping the selection
    Select(bubble_row);
    choose(0);
    ASSERT_EQ(frame->algoList->GetCount(), g_algolist_size);
    for (size_t k = 0; k < g_algolist_size; ++k) EXPECT_EQ(frame->algoList->GetString(k), g_algolist[k].name);
    EXPECT_EQ(frame->algoList->GetSelection(), Position("Bubble Sort"));
}
