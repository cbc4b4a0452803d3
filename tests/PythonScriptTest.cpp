// The user's own algorithms in Python: what each operation of the array
// counts, a script that mirrors a built-in algorithm giving the built-in's
// exact trace, the shipped examples, broken scripts, stopping, and where
// scripts are found.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "PythonScript.h"
#include "RoleTrace.h"
#include "ScriptDir.h"
#include "SortAlgo.h"
#include "SortRun.h"
#include "Trace.h"

#ifndef QUORVEX_EXAMPLES
#error "QUORVEX_EXAMPLES names the folder of the shipped example scripts"
#endif

namespace {

std::string Example(const char* name)
{
    return std::string(QUORVEX_EXAMPLES) + "/" + name;
}

PythonScript Loaded(const std::string& path)
{
    PythonScript script;
    std::string error;
    EXPECT_TRUE(script.Load(path, error)) << error;
    return script;
}

// How a script's run ended.
struct Outcome
{
    bool stopped = false;
    std::string failure; // empty unless it failed
};

Outcome RunScript(PythonScript& script, SortArray& A, const Relaxed<bool>* stop = nullptr)
{
    Outcome o;
    try {
        script.Sort(A, stop ? UserAlgorithm::StopQuery([stop] { return stop->load(); }) : nullptr);
    }
    catch (const SortAbort&) {
        o.stopped = true;
    }
    catch (const SortFailure& f) {
        o.failure = f.message;
    }
    return o;
}

// ---------------------------------------------------------------------------
// The counting rule of each operation, on 4 items: accesses, comparisons,
// sounded values and the trace, from the state right after a fill.

struct ApiCase
{
    const char* name;
    const char* body; // the body of sort(a)
    uint64_t accesses, comparisons;
    std::vector<int> sounded; // with the sound on
    const char* trace;
    std::vector<int> after; // the values afterwards
};

void PrintTo(const ApiCase& c, std::ostream* os)
{
    *os << c.name;
}

// The array holds 4 1 3 2.
const ApiCase kApi[] = {
    {"Len", "n = len(a)", 0, 0, {}, "", {4, 1, 3, 2}},
    {"Read", "x = a[2]", 1, 0, {}, "r2", {4, 1, 3, 2}},
    // the index read last is free, as in the built-in algorithms
    {"ReadSameIndexTwice", "x = a[2]; y = a[2]", 1, 0, {}, "r2", {4, 1, 3, 2}},
    {"WriteItem", "a[0] = a[3]", 2, 0, {}, "r3 w0", {2, 1, 3, 2}},
    {"WriteInt", "a[1] = 7", 1, 0, {}, "w1", {4, 7, 3, 2}},
    {"WriteSameIndexTwice", "a[1] = 7; a[1] = 8", 2, 0, {}, "w1 w1", {4, 8, 3, 2}},
    {"Swap", "a.swap(0, 3)", 2, 0, {}, "s0,3", {2, 1, 3, 4}},
    {"CompareLess", "x = a[0] < a[1]", 2, 1, {4, 1}, "r0 r1 c1", {4, 1, 3, 2}},
    {"EachComparisonOperator", "x, y = a[0], a[1]\n    x < y; x <= y; x > y; x >= y; x == y; x != y", 2, 6,
     {4, 1, 4, 1, 4, 1, 4, 1, 4, 1, 4, 1}, "r0 r1 c6", {4, 1, 3, 2}},
    // items in a list are scratch space: copying is free, comparing counts.
    // Python's own sort of 4 1 3: 1 < 4 and 3 < 1 find a descending run of
    // two, then 3 is inserted into 1 4 by binary search: 3 < 4, 3 < 1.
    {"ScratchListSorted", "s = [a[0], a[1], a[2]]\n    s.sort()", 3, 4, {1, 4, 3, 1, 3, 4, 3, 1}, "r0 r1 r2 c4",
     {4, 1, 3, 2}},
    {"ValueSoundedNotCounted", "v = a[3].value", 1, 0, {2}, "r3", {4, 1, 3, 2}},
    {"MarksAndPointersAreFree",
     "a.mark(0, 'pivot'); a.unmark(0); p = a.pointer('pointer'); p.index = 2; a.unmark_all()", 0, 0, {}, "",
     {4, 1, 3, 2}},
};

class PythonApi : public ::testing::TestWithParam<ApiCase>
{
};

TEST_P(PythonApi, CountsAsTheBuiltInAlgorithmsDo)
{
    const ApiCase& c = GetParam();
    ScriptDir dir;
    PythonScript script = Loaded(dir.Write("api.py", std::string("def sort(a):\n    ") + c.body + "\n"));
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    SoundCapture sound(A);
    TraceRecorder trace(A);
    const Outcome o = RunScript(script, A);
    ASSERT_EQ(o.failure, "");
    EXPECT_EQ(A.run().accesses.load(), c.accesses);
    EXPECT_EQ(A.run().comparisons.load(), c.comparisons);
    EXPECT_EQ(sound.Values(), c.sounded);
    EXPECT_EQ(trace.str(), c.trace);
    EXPECT_EQ(Values(A), c.after);
}

INSTANTIATE_TEST_SUITE_P(Operations, PythonApi, ::testing::ValuesIn(kApi),
                         [](const ::testing::TestParamInfo<ApiCase>& info) { return std::string(info.param.name); });

TEST(PythonApi, MarksAndPointersPaintTheirRoles)
{
    ScriptDir dir;
    PythonScript script = Loaded(dir.Write("roles.py", "def sort(a):\n"
                                                       "    a.mark(0, 'pivot')\n"
                                                       "    a.mark(1, 'heap_level_3')\n"
                                                       "    p = a.pointer('boundary')\n"
                                                       "    q = a.pointer()\n"
                                                       "    assert p.index is None\n"
                                                       "    p.index = 3\n"
                                                       "    q.index = -1\n"
                                                       "    assert (p.index, q.index) == (3, -1)\n"
                                                       "    x = a[2]\n"
                                                       "    a.unmark(0)\n"
                                                       "    x = a[1]\n"));
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    RoleTraceRecorder trace(A, true);
    ASSERT_EQ(RunScript(script, A).failure, "");
    // marks 2 (pivot) and 4 + 3 (heap level 3); the watches as colour:position,
    // -1 painting nothing
    EXPECT_EQ(trace.str(), "m0:2,1:7 W3:3,3:-1 r2 m1:7 r1");
    EXPECT_TRUE(A.m_watched.empty()) << "the pointers end with the run";
}

// ---------------------------------------------------------------------------
// A script that does what the built-in selection sort does, operation by
// operation, gives the same trace, marks, watches and counts on every input.

const char* kSelectionMirror = R"PY(
NAME = "Selection Sort (mirror)"

def sort(a):
    n = len(a)
    j_min = a.pointer("pointer")
    j_min.index = 0
    for i in range(n - 1):
        j_min.index = i
        for j in range(i + 1, n):
            x = a[j]
            y = a[j_min.index]
            if x < y:
                j_min.index = j
        a.swap(i, j_min.index)
        if i > 0:
            a.unmark(i - 1)
        a.mark(i, "sorted")
)PY";

TEST(PythonMirror, SelectionSortTracesLikeTheBuiltInOnEveryInput)
{
    ScriptDir dir;
    PythonScript script = Loaded(dir.Write("selection.py", kSelectionMirror));
    EXPECT_EQ(script.entry.name, "Selection Sort (mirror)");
    wxArrayString inputs;
    SortArray::ListInputTypes(inputs);
    for (unsigned type = 0; type < inputs.size(); ++type)
        for (size_t n : {1, 2, 7, 24}) {
            SCOPED_TRACE(std::string(inputs[type].utf8_str()) + ", " + std::to_string(n) + " items");
            SortArray A;
            A.FillArray(type, n, 17 + static_cast<uint32_t>(n));
            const std::vector<int> input = Values(A);

            SoundCapture sound(A);
            std::string builtin_trace;
            uint64_t builtin_accesses, builtin_comparisons;
            {
                RoleTraceRecorder trace(A, true);
                SelectionSort(A);
                A.unwatch_all();
                builtin_trace = trace.str();
                builtin_accesses = A.run().accesses;
                builtin_comparisons = A.run().comparisons;
            }
            const std::vector<int> builtin_sounds = sound.Values();
            const std::vector<int> builtin_marks = Marks(A);

            SetValues(A, input);
            SoundCapture script_sound(A);
            RoleTraceRecorder trace(A, true);
            ASSERT_EQ(RunScript(script, A).failure, "");
            EXPECT_EQ(trace.str(), builtin_trace);
            EXPECT_EQ(A.run().accesses.load(), builtin_accesses);
            EXPECT_EQ(A.run().comparisons.load(), builtin_comparisons);
            EXPECT_EQ(script_sound.Values(), builtin_sounds);
            EXPECT_EQ(Marks(A), builtin_marks);
            const std::vector<int> after = Values(A);
            EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
        }
}

// ---------------------------------------------------------------------------
// The shipped examples

// The swapping insertion sort compares each item with its left neighbour once
// per step left, and once more where a smaller or equal item stops it: the
// comparisons are the inversions plus the items that are not a new strict
// minimum of what came before them.
uint64_t InsertionComparisons(const std::vector<int>& v)
{
    uint64_t inversions = 0, stopped = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        bool new_minimum = true;
        for (size_t k = 0; k < i; ++k) {
            inversions += v[k] > v[i];
            new_minimum = new_minimum && v[i] < v[k];
        }
        stopped += !new_minimum;
    }
    return inversions + stopped;
}

TEST(PythonExamples, SortEveryInputAndCountAsPublished)
{
    wxArrayString inputs;
    SortArray::ListInputTypes(inputs);
    for (const char* file : {"insertion.py", "merge.py", "quick.py"}) {
        PythonScript script = Loaded(Example(file));
        EXPECT_NE(script.entry.name.Find("(Python)"), wxNOT_FOUND) << file;
        for (unsigned type = 0; type < inputs.size(); ++type)
            for (size_t n : {1, 2, 10, 100}) {
                SCOPED_TRACE(std::string(file) + ", " + std::string(inputs[type].utf8_str()) + ", " +
                             std::to_string(n));
                SortArray A;
                A.FillArray(type, n, 5);
                const std::vector<int> input = Values(A);
                ASSERT_EQ(RunScript(script, A).failure, "");
                std::vector<int> expected = input;
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(Values(A), expected);
                if (std::string(file) == "insertion.py") {
                    EXPECT_EQ(A.run().comparisons.load(), InsertionComparisons(input));
                    uint64_t inversions = 0;
                    for (size_t i = 0; i < n; ++i)
                        for (size_t k = i + 1; k < n; ++k) inversions += input[i] > input[k];
                    EXPECT_EQ(A.run().accesses.load() >= 2 * inversions, true); // two per swap, at least
                }
                if (std::string(file) == "merge.py" && n == 100) {
                    // top-down merge sort: at most n ceil(log2 n) - 2^ceil(log2 n) + 1 comparisons
                    EXPECT_LE(A.run().comparisons.load(), 100u * 7 - 128 + 1);
                }
                if (std::string(file) == "quick.py") {
                    EXPECT_TRUE(A.m_watched.empty());
                }
            }
    }
}

TEST(PythonExamples, QuickSortMarksItsPivotAndWatchesTwoPointers)
{
    PythonScript script = Loaded(Example("quick.py"));
    SortArray A;
    SetValues(A, {3, 1, 2});
    RoleTraceRecorder trace(A, true);
    ASSERT_EQ(RunScript(script, A).failure, "");
    // partition of 0..2 around a[2] = 2 (marked 2, a pivot), with the pointers
    // i and j (both colour 3) shown from where they are set: 3 < 2 no, 1 < 2
    // yes and i moves on, then the pivot goes to i
    const std::string t = trace.str();
    EXPECT_EQ(t.rfind("m2:2 W3:-1,3:-1 r2 W3:0,3:0 r0 c1 W3:0,3:1 r1 c1 s0,1 W3:1,3:1 s1,2", 0), 0u) << t;
    EXPECT_EQ(Values(A), (std::vector<int>{1, 2, 3}));
}

// The line register at each paced access is the script's line that made it:
// what the code pane lights and the trace writes.
TEST(PythonExamples, EachAccessCarriesTheLineThatMadeIt)
{
    PythonScript script = Loaded(Example("insertion.py"));
    SortArray A;
    SetValues(A, {3, 1, 2});
    struct Lines : SortDelay
    {
        SortArray& array;
        std::vector<int> lines;
        explicit Lines(SortArray& a) : array(a) { array.run().pacer = this; }
        ~Lines() { array.run().pacer = nullptr; }
        void Pace() override { lines.push_back(array.run().line); }
    } recorder(A);
    ASSERT_EQ(RunScript(script, A).failure, "");
    // line 18 reads a[j - 1] and a[j], line 20 swaps; after the swap of
    // 1 and 2, a[0] and a[1] are read again (a[1] no longer the index last read)
    const std::vector<int> expected = {18, 18, 20, 20, 18, 18, 20, 20, 18, 18};
    ASSERT_GE(recorder.lines.size(), expected.size());
    EXPECT_EQ(std::vector<int>(recorder.lines.begin(), recorder.lines.begin() + expected.size()), expected);
    EXPECT_EQ(Values(A), (std::vector<int>{1, 2, 3}));
}

// ---------------------------------------------------------------------------
// Broken scripts: the message the user sees, and the array as the script
// left it.

struct BrokenCase
{
    const char* name;
    const char* script;
    const char* message;         // a regular expression for the whole message
    std::vector<int> after;      // the values afterwards; input 4 1 3 2
    bool earlier_run = false;    // run once on another array first, without a failure
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.name;
}

const BrokenCase kBroken[] = {
    {"SyntaxError", "def sort(a)\n    pass\n", "FILE:1: SyntaxError: expected ':'\n    def sort\\(a\\)",
     {4, 1, 3, 2}},
    {"NoSort", "def sorted_wrong(a):\n    pass\n", "FILE: the script defines no function sort\\(a\\)", {4, 1, 3, 2}},
    {"SortNotAFunction", "sort = 3\n", "FILE: sort is not a function: the script must define sort\\(a\\)",
     {4, 1, 3, 2}},
    {"ExceptionAtFirstAccess", "def sort(a):\n    x = a[0]\n    raise ValueError('no luck')\n",
     "FILE:3: ValueError: no luck\n    raise ValueError\\('no luck'\\)", {4, 1, 3, 2}},
    {"ExceptionAtThousandthAccess",
     "def sort(a):\n    for k in range(999):\n        a.swap(0, 1) if k % 2 else a.swap(1, 0)\n"
     "    a[0] = 9\n    {}['missing']\n",
     "FILE:5: KeyError: 'missing'\n    \\{\\}\\['missing'\\]", {9, 4, 3, 2}},
    {"ExceptionAtTopLevel", "import nonexistent_module_xyz\n",
     "FILE:1: ModuleNotFoundError: No module named 'nonexistent_module_xyz'\n    import nonexistent_module_xyz",
     {4, 1, 3, 2}},
    {"IndexOutOfRange", "def sort(a):\n    a.swap(0, 3)\n    a[len(a)] = a[0]\n",
     "FILE:3: IndexError: index 4 is out of range: the array has 4 items, 0 to 3\n    a\\[len\\(a\\)\\] = a\\[0\\]",
     {2, 1, 3, 4}},
    {"NegativeIndex", "def sort(a):\n    x = a[-1]\n",
     "FILE:2: IndexError: negative index -1: the array counts from 0 to len\\(a\\) - 1 \\(3\\), never from the "
     "end\n    x = a\\[-1\\]",
     {4, 1, 3, 2}},
    {"Slice", "def sort(a):\n    x = a[1:3]\n", "FILE:2: TypeError: the array takes no slices: .*\n    x = a\\[1:3\\]",
     {4, 1, 3, 2}},
    {"WriteString", "def sort(a):\n    a[0] = 5\n    a[1] = 'five'\n",
     "FILE:3: TypeError: a\\[1\\] = \\.\\.\\.: the array holds items and ints, not str\n    a\\[1\\] = 'five'",
     {5, 1, 3, 2}},
    {"WriteTooLarge", "def sort(a):\n    a[2] = 2**40\n",
     "FILE:2: ValueError: a\\[2\\] = 1099511627776: a value must fit in 32 bits .*", {4, 1, 3, 2}},
    {"WriteHugeInt", "def sort(a):\n    a[0] = 2**100000\n",
     "FILE:2: ValueError: a\\[0\\] = a 100001-bit int: a value must fit in 32 bits \\(-2147483648 to 2147483647\\)\n"
     "    a\\[0\\] = 2\\*\\*100000",
     {4, 1, 3, 2}},
    {"HugeIndex", "def sort(a):\n    x = a[-2**100000]\n",
     "FILE:2: IndexError: negative index a 100001-bit int: the array counts from 0 .*", {4, 1, 3, 2}},
    {"HugePointerIndex", "def sort(a):\n    p = a.pointer()\n    p.index = 10**5000\n",
     "FILE:3: ValueError: a pointer's index must fit in 64 bits, not a 16610-bit int\n.*", {4, 1, 3, 2}},
    // the program's signals stay the program's
    {"SignalHandler", "import signal\ndef sort(a):\n    signal.signal(signal.SIGTERM, signal.SIG_IGN)\n",
     "FILE:3: PermissionError: a script cannot change the program's signal handling\n"
     "    signal.signal\\(signal.SIGTERM, signal.SIG_IGN\\)",
     {4, 1, 3, 2}},
    {"SignalMask", "import signal\ndef sort(a):\n    signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGINT])\n",
     "FILE:3: PermissionError: a script cannot change the program's signal handling\n.*", {4, 1, 3, 2}},
    {"SignalModuleItself", "import _signal\n_signal.signal(2, _signal.SIG_IGN)\ndef sort(a):\n    pass\n",
     "FILE:2: PermissionError: a script cannot change the program's signal handling\n.*", {4, 1, 3, 2}},
    {"SignalAlarm", "import signal\ndef sort(a):\n    signal.setitimer(signal.ITIMER_REAL, 10)\n",
     "FILE:3: PermissionError: a script cannot change the program's signal handling\n.*", {4, 1, 3, 2}},
    {"CompareWithInt", "def sort(a):\n    if a[0] < 3: pass\n",
     "FILE:2: TypeError: '<' not supported between instances of 'quorvex.Item' and 'int'\n.*", {4, 1, 3, 2}},
    {"UnknownRole", "def sort(a):\n    a.mark(0, 'purple')\n", "FILE:2: ValueError: unknown role 'purple'; the roles are .*",
     {4, 1, 3, 2}},
    {"RecursionTooDeep", "def down(a, k):\n    return down(a, k + 1)\n\ndef sort(a):\n    a.swap(0, 1)\n    down(a, 0)\n",
     "FILE:2: RecursionError: maximum recursion depth exceeded\n    return down\\(a, k \\+ 1\\)", {1, 4, 3, 2}},
    {"SysExit", "import sys\ndef sort(a):\n    a.swap(2, 3)\n    sys.exit(3)\n",
     "FILE:4: SystemExit: sys.exit\\(3\\) was called; a script ends its run by returning from sort\\(a\\)\n"
     "    sys.exit\\(3\\)",
     {4, 1, 2, 3}},
    {"ArrayKeptAfterItsRun", "import builtins\ndef sort(a):\n    builtins.kept_array = a\n",
     "", {4, 1, 3, 2}},
    {"ArrayOfAnEarlierRun",
     "import builtins\ndef sort(a):\n    if not hasattr(builtins, 'earlier_array'):\n"
     "        builtins.earlier_array = a\n        return\n    len(builtins.earlier_array)\n",
     "FILE:6: ValueError: this array belongs to a run that has ended; use the one sort\\(a\\) receives\n.*",
     {4, 1, 3, 2}, true},
};

class BrokenScript : public ::testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenScript, EndsTheRunWithFileLineAndException)
{
    const BrokenCase& c = GetParam();
    ScriptDir dir;
    const std::string path = dir.Write("broken.py", c.script);
    PythonScript script = Loaded(path);
    if (c.earlier_run) {
        SortArray earlier;
        SetValues(earlier, {2, 1});
        ASSERT_EQ(RunScript(script, earlier).failure, "");
    }
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    const Outcome o = RunScript(script, A);
    EXPECT_FALSE(o.stopped);
    std::string expected = c.message;
    const size_t file = expected.find("FILE");
    if (file != std::string::npos) expected.replace(file, 4, path);
    // ".*" spans the message's two lines
    size_t any;
    while ((any = expected.find(".*")) != std::string::npos) expected.replace(any, 2, "[\\s\\S]*");
    EXPECT_TRUE(std::regex_match(o.failure, std::regex(expected))) << o.failure;
    EXPECT_EQ(Values(A), c.after);
    // and the next script runs as if nothing had happened
    PythonScript fine = Loaded(Example("insertion.py"));
    ASSERT_EQ(RunScript(fine, A).failure, "");
    EXPECT_TRUE(std::is_sorted(A.m_array.begin(), A.m_array.end(),
                               [](const SortItem& x, const SortItem& y) { return x.raw() < y.raw(); }));
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenScript, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Stopping: a stop request ends the script, also where it never touches the
// array, and also where it catches exceptions.

struct StopCase
{
    const char* name;
    const char* script;
};

void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

const StopCase kStops[] = {
    {"LoopWithAccesses", "def sort(a):\n    while True:\n        a.swap(0, 1)\n"},
    {"LoopWithoutAccesses", "def sort(a):\n    a.swap(0, 1)\n    while True:\n        pass\n"},
    {"LoopAtTopLevel", "x = 0\nwhile True:\n    x += 1\n"},
    {"CatchesException", "def sort(a):\n    while True:\n        try:\n            a.swap(0, 1)\n"
                         "        except Exception:\n            pass\n"},
    {"SwallowsStopAndReturns", "def sort(a):\n    try:\n        while True:\n            pass\n"
                               "    except BaseException:\n        return\n"},
};

class StoppedScript : public ::testing::TestWithParam<StopCase>
{
};

// Paces the run's accesses as the window does at no delay: nothing but the
// stop point.
class StopPoint : public SortDelay
{
public:
    explicit StopPoint(const Relaxed<bool>& stop) : m_stop(stop) {}
    void Pace() override
    {
        if (m_stop) throw SortAbort();
    }

private:
    const Relaxed<bool>& m_stop;
};

TEST_P(StoppedScript, EndsSoonAfterTheStopRequest)
{
    const StopCase& c = GetParam();
    ScriptDir dir;
    PythonScript script = Loaded(dir.Write("loop.py", c.script));
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    Relaxed<bool> stop(false);
    StopPoint pacer(stop);
    A.run().pacer = &pacer;

    std::atomic<bool> started(false);
    std::chrono::steady_clock::time_point requested;
    std::thread stopper([&] {
        // let the loop run a while, then ask it to stop
        while (!started) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requested = std::chrono::steady_clock::now();
        stop = true;
    });
    started = true;
    const Outcome o = RunScript(script, A, &stop);
    const auto ended = std::chrono::steady_clock::now();
    stopper.join();
    A.run().pacer = nullptr;
    EXPECT_TRUE(o.stopped) << o.failure;
    EXPECT_EQ(o.failure, "");
    RecordProperty("stop_ms", std::to_string(
        std::chrono::duration_cast<std::chrono::microseconds>(ended - requested).count() / 1000.0));
}

INSTANTIATE_TEST_SUITE_P(Loops, StoppedScript, ::testing::ValuesIn(kStops),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A stop that arrives after the script is done raises nothing later: the next
// script on the same thread runs to its end.
TEST(StoppedScript, LeavesNothingPendingForTheNextRun)
{
    ScriptDir dir;
    PythonScript stopped = Loaded(dir.Write("loop.py", "def sort(a):\n    while True:\n        pass\n"));
    PythonScript fine = Loaded(dir.Write("busy.py", "def sort(a):\n    for k in range(200000):\n        pass\n"
                                                      "    a.swap(0, 1)\n"));
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    Relaxed<bool> stop(true);
    EXPECT_TRUE(RunScript(stopped, A, &stop).stopped);
    const Outcome o = RunScript(fine, A);
    EXPECT_FALSE(o.stopped);
    EXPECT_EQ(o.failure, "");
    EXPECT_EQ(Values(A), (std::vector<int>{1, 4, 3, 2}));
}

// ---------------------------------------------------------------------------
// Where scripts come from

TEST(PythonScriptSource, NameAndDescriptionAreReadWithoutRunningTheScript)
{
    ScriptDir dir;
    const std::string marker = dir.path() + "/ran";
    PythonScript script = Loaded(dir.Write("my_sort.py", "NAME = 'Mine'\nDESCRIPTION = 'Does it my way.'\n"
                                                         "open('" + marker + "', 'w').write('x')\n"));
    EXPECT_EQ(script.entry.name, "Mine");
    EXPECT_EQ(script.entry.description, "Does it my way.");
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "loading ran the script";

    PythonScript unnamed = Loaded(dir.Write("plain_sort.py", "def sort(a) oops\n"));
    EXPECT_EQ(unnamed.entry.name, "plain_sort");

    PythonScript missing;
    std::string error;
    EXPECT_FALSE(missing.Load(dir.path() + "/absent.py", error));
    EXPECT_NE(error.find("absent.py: cannot read the script"), std::string::npos) << error;
}

// What cannot be a script is refused when it is loaded, with the reason: a
// folder, and a file beyond the largest size a script may have (1 MB), such
// as a link to an endless device.
TEST(PythonScriptSource, AFolderOrAnOversizedFileIsNoScript)
{
    ScriptDir dir;
    const std::string folder = dir.path() + "/folder.py";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string big = dir.Write("big.py", "# " + std::string(1024 * 1024, 'x') + "\ndef sort(a):\n    pass\n");
    const std::string endless = dir.path() + "/endless.py";
    ASSERT_EQ(symlink("/dev/zero", endless.c_str()), 0);
    const std::string most = std::string(1024 * 1024 - 100, '#') + "\ndef sort(a):\n    pass\n";
    const std::string largest = dir.Write("largest.py", most);

    const struct {
        std::string path, error;
    } cases[] = {
        {folder, folder + ": cannot read the script: it is a directory"},
        {big, big + ": cannot read the script: it is larger than 1 MB (1048576 bytes), the most a script may hold"},
        {endless, endless + ": cannot read the script: it is larger than 1 MB (1048576 bytes), the most a script "
                            "may hold"},
    };
    for (const auto& c : cases) {
        PythonScript script;
        std::string error;
        ASSERT_FALSE(script.Load(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    // up to the limit, a script is read and runs
    PythonScript script = Loaded(largest);
    SortArray A;
    SetValues(A, {2, 1});
    EXPECT_EQ(RunScript(script, A).failure, "");
}

TEST(PythonScriptSource, EditsTakeEffectAtTheNextRun)
{
    ScriptDir dir;
    const std::string path = dir.Write("edit.py", "def sort(a):\n    a.swap(0, 1)\n");
    PythonScript script = Loaded(path);
    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    ASSERT_EQ(RunScript(script, A).failure, "");
    dir.Write("edit.py", "def sort(a):\n    a.swap(2, 3)\n");
    ASSERT_EQ(RunScript(script, A).failure, "");
    EXPECT_EQ(Values(A), (std::vector<int>{1, 4, 2, 3}));
}

TEST(PythonScriptSource, ImportsNothingFromTheCurrentDirectory)
{
    ScriptDir dir;
    dir.Write("quorvex_local_module.py", "VALUE = 1\n");
    PythonScript script = Loaded(dir.Write("imports.py", "def sort(a):\n    import quorvex_local_module\n"));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    SortArray A;
    SetValues(A, {2, 1});
    const Outcome o = RunScript(script, A);
    ASSERT_EQ(chdir(here), 0);
    EXPECT_NE(o.failure.find("ModuleNotFoundError: No module named 'quorvex_local_module'"), std::string::npos)
        << o.failure;
}

TEST(PythonScriptSource, TheUserFolderIsListedAfterTheCatalogueOnce)
{
    ScriptDir data;
    ASSERT_EQ(std::system(("mkdir -p '" + data.path() + "/quorvex/algorithms'").c_str()), 0);
    std::ofstream(data.path() + "/quorvex/algorithms/b.py") << "NAME = 'Second'\ndef sort(a): pass\n";
    std::ofstream(data.path() + "/quorvex/algorithms/a.py") << "NAME = 'First'\ndef sort(a): pass\n";
    std::ofstream(data.path() + "/quorvex/algorithms/notes.txt") << "not a script\n";
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    EXPECT_EQ(UserAlgorithmFolder(), data.path() + "/quorvex/algorithms");
    const size_t before = AlgoCount();
    EXPECT_TRUE(LoadUserAlgorithms().empty());
    ASSERT_EQ(AlgoCount(), before + 2);
    EXPECT_EQ(AlgoEntry(before).name, "First");
    EXPECT_EQ(AlgoEntry(before + 1).name, "Second");
    EXPECT_TRUE(IsUserAlgorithm(before));
    EXPECT_FALSE(IsUserAlgorithm(g_algolist_size - 1));
    LoadUserAlgorithms();
    EXPECT_EQ(AlgoCount(), before + 2) << "the folder is read once";

    // the same file opened by another path is the same entry
    size_t position = 0;
    std::string error;
    ASSERT_TRUE(OpenUserAlgorithm(data.path() + "/quorvex/../quorvex/algorithms/a.py", position, error)) << error;
    EXPECT_EQ(position, before);
    unsetenv("XDG_DATA_HOME");
}


// ---------------------------------------------------------------------------
// Through the core's one way of running an algorithm: a script's error ends
// the run Failed with its message, and its random numbers follow the run's.

TEST(PythonRun, RunsThroughTheRunObject)
{
    ScriptDir dir;
    size_t broken = 0, shuffler = 0;
    std::string error;
    ASSERT_TRUE(OpenUserAlgorithm(dir.Write("broken.py", "def sort(a):\n    a.swap(0, 1)\n    1 / 0\n"), broken,
                                  error))
        << error;
    // Python's random module, seeded from the run: the written values are a
    // shuffle that only the run's seed decides
    ASSERT_TRUE(OpenUserAlgorithm(dir.Write("shuffler.py", "import random\n"
                                                           "def sort(a):\n"
                                                           "    s = list(range(len(a)))\n"
                                                           "    random.shuffle(s)\n"
                                                           "    for i in range(len(a)):\n"
                                                           "        a[i] = s[i]\n"),
                                  shuffler, error))
        << error;

    SortArray A;
    SetValues(A, {4, 1, 3, 2});
    SortRunRecord record;
    EXPECT_EQ(RunSortAlgorithm(A, broken, &record), RunEnd::Failed);
    EXPECT_EQ(A.run().failure, dir.path() + "/broken.py:3: ZeroDivisionError: division by zero\n    1 / 0");
    EXPECT_EQ(Values(A), (std::vector<int>{1, 4, 3, 2})) << "as the script left it";
    EXPECT_EQ(A.run().accesses.load(), 2u);
    EXPECT_EQ(record.initial, (std::vector<int32_t>{4, 1, 3, 2}));

    // the next run starts with no failure
    SetValues(A, {1, 2});
    EXPECT_EQ(RunSortAlgorithm(A, 0), RunEnd::Sorted);
    EXPECT_EQ(A.run().failure, "");

    std::vector<std::vector<int>> results;
    for (uint32_t seed : {7u, 7u, 8u}) {
        SetValues(A, std::vector<int>(32, 0));
        A.run().Seed(seed);
        EXPECT_EQ(RunSortAlgorithm(A, shuffler, &record), RunEnd::NotSorted);
        EXPECT_EQ(record.draws.size(), 1u) << "one number seeds Python's random module";
        results.push_back(Values(A));
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], results[2]);
}

} // namespace
