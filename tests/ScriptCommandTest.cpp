// The user's own algorithms on the command line: a script counted beside the
// catalogue, a failing or endless script as a failed cell, and the commands
// started as a user starts them, with a script's error on stderr.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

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

    // failed before its first access: the opening picture alone is no
    // video, and no file is left, whatever the command and the format; a
    // race whose every run failed so gives no board either
    const std::string worse = files.Write("worse.py", "def sort(a):\n    a[1] = 'one'\n");
    for (const char* command : {"render", "race"})
        for (const char* name : {"bad.wav", "bad.mp4"}) {
            SCOPED_TRACE(std::string(command) + " " + name);
            const std::string output = files.path() + "/" + name;
            const std::string algorithms = std::string(command) == "race" ? bad + "," + worse : bad;
            const Outcome render = Quorvex({command, "-a", algorithms, "-n", "10", "--resolution", "64x64", output},
                                           files.path());
            EXPECT_EQ(render.status, 1);
            EXPECT_EQ(render.out, "");
            EXPECT_EQ(Lines(render.err), 2u) << render.err;
            EXPECT_EQ(render.err.rfind("quorvex: " + first + " (nothing was written)\n", 0), 0u) << render.err;
            EXPECT_NE(render.err.find("\n    a[0] = 'zero'\n"), std::string::npos) << render.err;
            EXPECT_NE(access(output.c_str(), F_OK), 0) << output;
        }
    // failed after some of the run was shown: the video up to there
    const std::string late = files.Write("late.py", "def sort(a):\n    for i in range(100):\n        a.swap(0, 1)\n"
                                                    "    a[0] = 'zero'\n");
    const Outcome render = Quorvex({"render", "-a", late, "-n", "10", "--delay", "20", files.path() + "/late.wav"},
                                   files.path());
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(Lines(render.err), 2u) << render.err;
    EXPECT_EQ(render.err.rfind("quorvex: " + late + ":4: TypeError: a[0] = ...: the array holds items and ints, not "
                               "str (wrote '" + files.path() + "/late.wav' up to there",
                               0),
              0u)
        << render.err;
    EXPECT_EQ(access((files.path() + "/late.wav").c_str(), F_OK), 0);

    const Outcome missing = Quorvex({"count", "-a", files.path() + "/absent.py"}, files.path());
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "quorvex: " + files.path() + "/absent.py: cannot read the script: No such file or directory\n");
}

namespace {

// A folder for OUTPUT, removed with it; its names, hidden ones too.
class OutputDir
{
public:
    OutputDir()
    {
        char tmpl[] = "/tmp/quorvex-output-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    ~OutputDir() { std::system(("rm -rf '" + m_dir + "'").c_str()); }
    OutputDir(const OutputDir&) = delete;
    OutputDir& operator=(const OutputDir&) = delete;
    const std::string& path() const { return m_dir; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(m_dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_dir;
};

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

// A script that ends the process under a render or a race, by os._exit, by
// a crash or by SIGKILL: the command ends with that status, and OUTPUT's
// folder holds OUTPUT as it was before and nothing else.
TEST(ScriptCommand, AProcessEndedInsideAScriptLeavesOnlyTheEarlierOutput)
{
    // a crash leaves no core file anywhere either
    const rlimit no_core{0, 0};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &no_core), 0);
    ScriptDir files;
    const std::string ready = files.path() + "/ready";
    const std::string exits = files.Write("exits.py", "import os\ndef sort(a):\n    a.swap(0, 1)\n    os._exit(7)\n");
    const std::string crashes = files.Write("crashes.py", "import ctypes\ndef sort(a):\n    a.swap(0, 1)\n"
                                                          "    ctypes.string_at(0)\n");
    const std::string loops = files.Write("loops.py", "def sort(a):\n    open('" + ready + "', 'w').close()\n"
                                                      "    while True:\n        a.swap(0, 1)\n");
    const struct {
        const char* command;
        std::string algorithms;
        bool kill;
        int status;
    } cases[] = {
        {"render", exits, false, 7},
        {"race", exits + ",Insertion Sort", false, 7},
        {"render", crashes, false, 128 + SIGSEGV},
        {"race", "Insertion Sort," + crashes, false, 128 + SIGSEGV},
        {"render", loops, true, 128 + SIGKILL},
        {"race", loops + ",Insertion Sort", true, 128 + SIGKILL},
    };
    // under AddressSanitizer the crash ends the process as it would without:
    // by the signal, not by the sanitizer's report
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "handle_segv=0";
    for (const auto& c : cases)
        for (const char* name : {"video.mp4", "sound.wav"}) {
            SCOPED_TRACE(std::string(c.command) + " " + c.algorithms + " into " + name);
            OutputDir folder;
            const std::string output = folder.path() + "/" + name;
            std::ofstream(output) << "earlier";
            std::remove(ready.c_str());
            const Outcome o = RunCommand(
                {c.command, "-y", "-a", c.algorithms, "-n", "50", "--delay", "1", "--resolution", "64x64", output},
                files.path() + "/", {{"XDG_DATA_HOME", files.path()}, {"ASAN_OPTIONS", asan_options}},
                [&](pid_t pid) {
                    if (!c.kill) return;
                    for (int tries = 0; tries < 3000 && !Exists(ready); ++tries) usleep(20000);
                    kill(pid, SIGKILL);
                });
            EXPECT_EQ(o.status, c.status) << o.err;
            EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
            std::ifstream in(output);
            std::string text;
            in >> text;
            EXPECT_EQ(text, "earlier");
        }
}

// A run whose result is not sorted: the command's own message, and no
// other line beside it; in a race, no place for it on the board.
TEST(ScriptCommand, AnUnsortedResultIsSaidOnceAndTakesNoPlace)
{
    ScriptDir files;
    const std::string lazy = files.Write("lazy.py", "NAME = 'Lazy'\ndef sort(a):\n    pass\n");
    const std::string sound = files.path() + "/lazy.wav";
    const Outcome render = Quorvex({"render", "-a", lazy, "-n", "5", "--delay", "1", sound}, files.path());
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(render.err, "quorvex: the algorithm's result is not sorted; wrote '" + sound + "' anyway: 0:01.0 of sound\n");

    const std::string race_sound = files.path() + "/race.wav";
    const Outcome race = Quorvex({"race", "-a", lazy + ",Insertion Sort", "-i", "Descending", "-n", "5", "--delay",
                                  "1", "--format", "table", race_sound},
                                 files.path());
    EXPECT_EQ(race.status, 1);
    EXPECT_EQ(Lines(race.err), 1u) << race.err;
    EXPECT_EQ(race.err.rfind("quorvex: a run's result is not sorted; wrote '" + race_sound + "' anyway", 0), 0u)
        << race.err;
    // the lazy run ends first, yet the sorted one takes the first place
    const std::regex first("\n1st +Insertion Sort +[0-9]+ +[0-9]+\n"), unsorted("\nnot sorted +Lazy +0 +0\n");
    EXPECT_TRUE(std::regex_search(race.out, first)) << race.out;
    EXPECT_TRUE(std::regex_search(race.out, unsorted)) << race.out;

    const Outcome csv = Quorvex({"race", "-y", "-a", lazy + ",Insertion Sort", "-n", "5", "--delay", "1",
                                 race_sound},
                                files.path());
    // in CSV, as a run that did not finish, an empty place
    EXPECT_TRUE(std::regex_match(csv.out, std::regex("place,algorithm,comparisons,accesses\n"
                                                     "1,Insertion Sort,[0-9]+,[0-9]+\n,Lazy,0,0\n")))
        << csv.out;
}
