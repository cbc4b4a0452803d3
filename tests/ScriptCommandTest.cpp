// The user's own algorithms on the command line: a script counted beside the
// catalogue, a failing or endless script as a failed cell, and the commands
// started as a user starts them, with a script's error on stderr.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandRun.h"
#include "CountRun.h"
#include "PythonScript.h"
#include "ScriptDir.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"

#ifndef QUORVEX_EXAMPLES
#error "QUORVEX_EXAMPLES names the folder of the shipped example scripts"
#endif

namespace {

enum { INSERTION = 1 };

size_t Open(const std::string& path)
{
    size_t position = 0;
    std::string error;
    EXPECT_TRUE(OpenUserAlgorithm(path, position, error)) << error;
    return position;
}

using Outcome = CommandOutcome;

// `quorvex ARGS` with the user's folder at `data_home`.
Outcome Quorvex(const std::vector<std::string>& args, const std::string& data_home)
{
    return RunCommand(args, data_home + "/", {{"XDG_DATA_HOME", data_home}});
}

size_t Lines(const std::string& s)
{
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

// The example insertion sort swaps where the built-in one holds its key
// aside: the same comparisons on every input, other accesses.
TEST(ScriptCount, ExampleInsertionSortComparesAsTheBuiltIn)
{
    const size_t script = Open(std::string(QUORVEX_EXAMPLES) + "/insertion.py");
    ASSERT_GE(script, g_algolist_size);
    wxArrayString inputs;
    SortArray::ListInputTypes(inputs);
    SortArray array;
    for (size_t input = 0; input < inputs.size(); ++input)
        for (size_t n : {1, 10, 200}) {
            // an adversary's input is made for the built-in entry; the
            // script's is a shuffle
            if (g_input_types[input].per_algorithm) continue;
            SCOPED_TRACE(std::string(inputs[input].utf8_str()) + ", " + std::to_string(n));
            const CellResult mine = RunCell(CountCell{script, input, n, 2}, CountSettings(), array);
            const CellResult builtin = RunCell(CountCell{INSERTION, input, n, 2}, CountSettings(), array);
            ASSERT_EQ(mine.state, CellResult::COUNTED) << mine.reason;
            EXPECT_TRUE(mine.sorted);
            EXPECT_EQ(mine.comparisons.min, builtin.comparisons.min);
            EXPECT_EQ(mine.comparisons.max, builtin.comparisons.max);
            EXPECT_EQ(mine.inversions, builtin.inversions);
        }
}

TEST(ScriptCount, AFailingOrEndlessScriptFailsItsCellAndTheOthersAreCounted)
{
    ScriptDir files;
    const size_t broken = Open(files.Write("broken.py", "def sort(a):\n    a.swap(0, 1)\n    raise KeyError('x')\n"));
    const size_t endless = Open(files.Write("endless.py", "def sort(a):\n    while True:\n        pass\n"));
    const std::vector<CountCell> cells = {
        {broken, 0, 10, 1}, {endless, 0, 10, 1}, {INSERTION, 0, 10, 1}};
    CountSettings settings;
    settings.timeout = 0.5;
    volatile std::sig_atomic_t interrupted = 0;
    const std::vector<CellResult> r = CountCells(cells, settings, 2, nullptr, &interrupted);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].state, CellResult::FAILED);
    EXPECT_EQ(r[0].reason, files.path() + "/broken.py:3: KeyError: 'x'");
    EXPECT_EQ(r[1].state, CellResult::FAILED);
    EXPECT_EQ(r[1].reason, "a run took longer than the timeout of 0.5 s");
    EXPECT_EQ(r[2].state, CellResult::COUNTED);
    EXPECT_TRUE(r[2].sorted);
}

TEST(ScriptCommand, ListShowsTheUsersFolderAndPathsServeAsNames)
{
    ScriptDir files;
    ASSERT_EQ(std::system(("mkdir -p '" + files.path() + "/quorvex/algorithms'").c_str()), 0);
    files.Write("quorvex/algorithms/mine.py", "NAME = 'My Bubble'\ndef sort(a):\n    pass\n");
    const Outcome list = Quorvex({"list"}, files.path());
    EXPECT_EQ(list.status, 0) << list.err;
    const std::string own = "Your own algorithms:\n  " + std::to_string(g_algolist_size + 1) + "  My Bubble  (" +
                            files.path() + "/quorvex/algorithms/mine.py)\n";
    EXPECT_NE(list.out.find(own), std::string::npos) << list.out;

    // by its name, and a script by its path, beside a built-in
    const Outcome count = Quorvex({"count", "-a", "my bubble," + std::string(QUORVEX_EXAMPLES) + "/merge.py,merge sort",
                                   "-n", "50", "--repeat", "1"},
                                  files.path());
    EXPECT_EQ(count.status, 1) << count.err; // My Bubble leaves the array unsorted
    EXPECT_NE(count.out.find("My Bubble,Random Shuffle,50,1,"), std::string::npos) << count.out;
    EXPECT_NE(count.out.find("Merge Sort (Python),Random Shuffle,50,1,"), std::string::npos) << count.out;
    EXPECT_EQ(count.err, "quorvex: 1 cell(s) left an unsorted result (sorted: false)\n");
}

TEST(ScriptCommand, AScriptsErrorIsOneOrTwoLinesOnStderrAndExitStatusOne)
{
    ScriptDir files;
    const std::string bad = files.Write("bad.py", "def sort(a):\n    a[0] = 'zero'\n");
    const std::string first = bad + ":2: TypeError: a[0] = ...: the array holds items and ints, not str";

    const Outcome count = Quorvex({"count", "-a", bad, "-n", "10"}, files.path());
    EXPECT_EQ(count.status, 1);
    EXPECT_EQ(count.err, "quorvex: 1 cell(s) failed; the output gives each reason, the first: " + first + "\n");

    const Outcome render = Quorvex({"render", "-a", bad, "-n", "10", files.path() + "/bad.wav"}, files.path());
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(Lines(render.err), 2u) << render.err;
    EXPECT_EQ(render.err.rfind("quorvex: " + first + " (wrote '" + files.path() + "/bad.wav' up to there", 0), 0u)
        << render.err;
    EXPECT_NE(render.err.find("\n    a[0] = 'zero'\n"), std::string::npos) << render.err;

    const Outcome missing = Quorvex({"count", "-a", files.path() + "/absent.py"}, files.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "quorvex: " + files.path() + "/absent.py: cannot read the script: No such file or directory\n");
}
