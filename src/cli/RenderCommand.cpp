// quorvex render: one run straight to a video file, frame by frame on a
// virtual clock, with no display; quorvex race: several runs on one input and
// one clock, side by side in the same kind of file.
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

#include <wx/arrstr.h>
#include <unistd.h>

#include "Cli.h"
#include "InputFile.h"
#include "RaceBoard.h"
#include "RaceRecorder.h"
#include "SortRace.h"
#include "RunRecorder.h"
#include "ShowcaseRecorder.h"
#include "VideoFile.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"
#include "UserAlgo.h"
#include "VideoEncoder.h"

namespace {


// 2^20 items: a frame folds them into its pixel columns, and a run's
// arrays stay within a few tens of megabytes
const size_t MAX_SIZE = size_t(1) << 20;
// These bounds check --fps and --resolution and are also printed in both help texts, so the limits
// and the help cannot differ.
const int MAX_FPS = 240;
const int MIN_SIDE = 64, MAX_WIDTH = 7680, MAX_HEIGHT = 4320;

// A default-constructed RenderSettings supplies the defaults shown, so the help prints the very
// values used when an option is left out. The arguments after the text must follow the order of
// its % conversions one for one.
void PrintHelp()
{
    const RenderSettings d;
    std::printf(
        "Usage: quorvex render [OPTIONS] OUTPUT\n"
        "\n"
        "Renders one run of an algorithm straight to a video file, frame by frame, with\n"
        "its sound in sync. Needs no display. Every access advances a virtual clock by the\n"
        "delay, so any speed renders smoothly however long it takes.\n"
        "\n"
        "OUTPUT's extension picks the format:\n"
        "  .mp4   H.264 video and AAC sound\n"
        "  .mkv   H.264 video and FLAC sound\n"
        "  .webm  VP9 video and Opus sound\n"
        "  .wav   the sound alone\n"
        "\n"
        "Options (names and positions as 'quorvex list' prints them; case ignored):\n"
        "  -a, --algorithm LIST      algorithm (default: Quick Sort (LR ptrs)); more\n"
        "                            than one (names or positions separated by commas,\n"
        "                            families such as merge, or all) makes a showcase\n"
        "  -i, --input NAME|POS      input type (default: Random Shuffle)\n"
        "  -n, --size N              number of items, 1 to %zu (default: %zu); an\n"
        "                            algorithm runs on at most its size limit ('quorvex\n"
        "                            count --help' lists them), as in a showcase\n"
        "      --input-file FILE     sort the first array of FILE ('-' reads standard\n"
        "                            input) instead of -i and -n: integers from 0 to\n"
        "                            2147483647 separated by spaces, commas or newlines,\n"
        "                            one array per non-empty line, 1 to %zu of them\n"
        "      --pivot NAME|POS      pivot rule of the quick sorts (default: First Item)\n"
        "      --delay MS            milliseconds of video per array access, above 0\n"
        "                            (default: %g)\n"
        "      --sustain X           tone length as a multiple of the delay, 1 to 50\n"
        "                            (default: %g)\n"
        "      --seed N              seed of the input shuffle and the random pivot,\n"
        "                            0 to 4294967295 (default: %u); bogo and bozo sort\n"
        "                            draw from the system's random device and differ\n"
        "                            on every render\n"
        "      --fps N               frames per second, 1 to %d (default: %d)\n"
        "      --resolution WxH      frame size, even numbers from %dx%d to %dx%d\n"
        "                            (default: %dx%d); the largest takes about\n"
        "                            2.5 GB of memory while rendering\n"
        "      --no-sound            no sound track (default: sound on)\n"
        "      --max-length SECONDS  longest video; the run is cut there; in a showcase,\n"
        "                            longest run (default: %g, that is 10 minutes)\n"
        "      --max-total SECONDS   longest video, all of a showcase's runs together\n"
        "                            (default: no limit but --max-length)\n"
        "      --look NAME|POS       how the array is drawn: Bars, Rainbow Bars, Pyramid,\n"
        "                            Disparity Bars, Dots, Disparity Dots, Wave, Colour\n"
        "                            Circle, Disparity Circle, Disparity Chords, Spiral\n"
        "                            or Pixel Mesh (default: Bars)\n"
        "      --no-status           leave out the line of text above the bars\n"
        "      --code                the algorithm's pseudo-code (or your script) at\n"
        "                            the right of the bars, the line of the access\n"
        "                            shown lit, as the window's View > Code\n"
        "      --from ACCESS         start with the run at this array access (paced\n"
        "                            accesses counted from 1, the result check's\n"
        "                            included), as the window's time travel shows it\n"
        "      --to ACCESS           end the video with this access, at or after --from\n"
        "      --lossless            FFV1 video and FLAC sound, exact to the pixel;\n"
        "                            needs a .mkv OUTPUT\n"
        "  -y                        overwrite OUTPUT if it exists (without -y an\n"
        "                            existing OUTPUT is never touched)\n"
        "  -h, --help                show this help\n"
        "\n"
        "Input type Adversary is the input on which the algorithm makes as many\n"
        "comparisons as McIlroy's adversary can force, with the pivot rule and the seed;\n"
        "for algorithms that order items by reading their keys (the radix sorts, binary\n"
        "quick sort, counting, pigeonhole, bucket, gravity and American flag sort) it is\n"
        "a shuffle.\n"
        "\n"
        "The video starts with the filled array, ends with one second of the checked\n"
        "result, and is written to an unnamed file in OUTPUT's folder (or, where the\n"
        "file system has none, a hidden temporary file next to OUTPUT) that takes\n"
        "OUTPUT's name only when it is complete. Ctrl-C ends the video at the current\n"
        "frame and keeps it (a second Ctrl-C discards it).\n"
        "\n"
        "A showcase renders the algorithms one after another into one video, each on\n"
        "a fresh fill of the same input type and size (or the input file's values) and\n"
        "each after a title card of 1.5 seconds with its name and description. An\n"
        "algorithm whose listed size limit is below the size runs at its limit, as its\n"
        "card notes. --from and --to take a single algorithm.\n"
        "\n"
        "Exit status: 0 written; 1 failed: nothing is left behind, except when the\n"
        "result is not sorted or your own algorithm failed once the video had more than\n"
        "its first picture, where the video up to there is kept; 2 bad arguments or a\n"
        "bad input file; 130 interrupted (the video up to there is written). Your own\n"
        "algorithms run inside this process: a crash inside your own algorithm ends the\n"
        "command with the crash's status (139 for a segmentation fault, or the status\n"
        "its os._exit gives), and leaves OUTPUT as it was.\n"
        "\n"
        "Examples:\n"
        "  quorvex render -a 'Quick Sort (LR ptrs)' -n 300 --delay 1 quick.mp4\n"
        "  quorvex render -a 'Heap Sort' -n 2048 --delay 0.05 --resolution 1920x1080 heap.mkv\n"
        "  quorvex render -a 'Merge Sort' -i Descending --lossless -y merge.mkv\n"
        "  quorvex render -a 'Insertion Sort,Merge Sort,Heap Sort' -n 200 --delay 1 show.mp4\n",
        MAX_SIZE, d.size, MAX_SIZE, d.delay_ms, d.sustain, static_cast<unsigned>(d.seed), MAX_FPS, d.fps, MIN_SIDE,
        MIN_SIDE, MAX_WIDTH, MAX_HEIGHT, d.width, d.height, d.max_length);
}

// As in PrintHelp, SortRace::MAX_RUNS appears twice and FINISH_BOARD_SECONDS fills the %d of the
// finish board's length.
void PrintRaceHelp()
{
    const RenderSettings d;
    std::printf(
        "Usage: quorvex race -a LIST [OPTIONS] OUTPUT\n"
        "\n"
        "Races 2 to %zu algorithms on the same input, side by side on one clock, straight\n"
        "to a video file with the sound of all runs mixed. Needs no display. At every\n"
        "tick each unfinished run makes one array access (its result check included),\n"
        "and each tick advances a virtual clock by the delay. Each panel shows its\n"
        "algorithm, comparisons and array accesses, and its place once it is done; runs\n"
        "that finish at the same tick share a place, and a run whose result is not\n"
        "sorted takes none (\"not sorted\"). The video ends with %d seconds of\n"
        "the finish board, which is also written to standard output.\n"
        "\n"
        "OUTPUT's extension picks the format, as for 'quorvex render': .mp4, .mkv, .webm\n"
        "or .wav (the sound alone).\n"
        "\n"
        "Options (names and positions as 'quorvex list' prints them; case ignored):\n"
        "  -a, --algorithm LIST      the algorithms, names or positions separated by\n"
        "                            commas, or families (merge, network, ...), 2 to %zu\n"
        "  -i, --input NAME|POS      input type (default: Random Shuffle); Adversary is\n"
        "                            the input made for the first algorithm\n"
        "  -n, --size N              number of items, 1 to %zu (default: %zu);\n"
        "                            the race runs on at most the smallest size limit\n"
        "                            among its algorithms ('quorvex count --help' lists\n"
        "                            them)\n"
        "      --input-file FILE     race on the first array of FILE ('-' reads standard\n"
        "                            input) instead of -i and -n, as for render\n"
        "      --pivot NAME|POS      pivot rule of the quick sorts (default: First Item)\n"
        "      --delay MS            milliseconds of video per tick, above 0 (default: %g)\n"
        "      --sustain X           tone length as a multiple of the delay, 1 to 50\n"
        "                            (default: %g)\n"
        "      --seed N              seed of the input and of every run's random\n"
        "                            numbers, 0 to 4294967295 (default: %u)\n"
        "      --fps N               frames per second, 1 to %d (default: %d)\n"
        "      --resolution WxH      frame size, even numbers from %dx%d to %dx%d\n"
        "                            (default: %dx%d)\n"
        "      --no-sound            no sound track (default: sound on)\n"
        "      --max-length SECONDS  longest video; the race is cut there\n"
        "                            (default: %g, that is 10 minutes)\n"
        "      --look NAME|POS       how each panel draws its array (default: Bars)\n"
        "      --no-status           leave out the lines of text above the panels\n"
        "      --lossless            FFV1 video and FLAC sound, exact to the pixel;\n"
        "                            needs a .mkv OUTPUT\n"
        "      --format FORMAT       the board on standard output: table, csv or json\n"
        "                            (default: table on a terminal, csv otherwise)\n"
        "  -y                        overwrite OUTPUT if it exists\n"
        "  -h, --help                show this help\n"
        "\n"
        "Progress, the temporary file, Ctrl-C and the exit statuses are those of\n"
        "'quorvex render'.\n"
        "\n"
        "Example:\n"
        "  quorvex race -a 'Quick Sort (LR ptrs),Merge Sort,Heap Sort,Shell Sort' -n 200 race.mp4\n",
        SortRace::MAX_RUNS, FINISH_BOARD_SECONDS, SortRace::MAX_RUNS, MAX_SIZE, d.size, d.delay_ms, d.sustain,
        static_cast<unsigned>(d.seed), MAX_FPS, d.fps, MIN_SIDE, MIN_SIDE, MAX_WIDTH, MAX_HEIGHT, d.width, d.height,
        d.max_length);
}

// Usage errors: one line naming the problem, exit status 2.
struct UsageError
{
    // May be empty. VideoCommand then prints no message of its own but still returns the usage
    // status.
    std::string message;
};

// A decimal number as people write it: digits with a point perhaps, a sign
// and an exponent perhaps; not hexadecimal, not "inf" or "nan", no blanks.
bool IsDecimal(const char* text)
{
    // Digits may sit on either side of the point, but at least one digit is required in all. "5."
    // and ".5" pass; ".", "+" and "" fail.
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    size_t count = static_cast<size_t>(p - digits);
    if (*p == '.') {
        const char* fraction = ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        count += static_cast<size_t>(p - fraction);
    }
    if (count == 0) return false;
    // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" are refused.
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    // Anything left over refuses the text. For example, "1.5x" and "0x10" fail: the second stops
    // at the x after its 0.
    return *p == '\0';
}

double ParseNumber(const char* option, const char* text, double low, double high, bool low_open,
                   const char* extra = "")
{
    char* end = nullptr;
    errno = 0;
    // strtod alone accepts hexadecimal, "inf", "nan" and leading blanks. The text must also pass
    // IsDecimal and be consumed entirely.
    const double v = std::strtod(text, &end);
    const bool number = IsDecimal(text) && *end == '\0' && !std::isnan(v);
    // errno catches overflow such as "1e400". low_open makes the lower bound exclusive: --delay 0
    // is refused against an open 0, while --sustain 1 is accepted against a closed 1.
    const bool ok = number && errno == 0 && std::isfinite(v) && (low_open ? v > low : v >= low) && v <= high;
    if (!ok) {
        char range[128];
        if (low_open) std::snprintf(range, sizeof range, "a number above %g, up to %g", low, high);
        else std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
        // A well-formed decimal outside the range is reported as out of range, anything else as
        // not a number. extra goes after the range, before the quoted text.
        throw UsageError{NumberMessage(std::string(option) + " takes " + range + extra + ", not '" + text + "'",
                                       number ? ParsedNumber::OUT_OF_RANGE : ParsedNumber::NOT_A_NUMBER)};
    }
    return v;
}

uint64_t ParseWhole(const char* option, const char* text, uint64_t low, uint64_t high)
{
    uint64_t v = 0;
    // Any status from ParseWholeNumber other than OK becomes a usage error that names the accepted
    // range.
    const ParsedNumber r = ParseWholeNumber(text, low, high, v);
    if (r != ParsedNumber::OK)
        throw UsageError{NumberMessage(std::string(option) + " takes a whole number from " + std::to_string(low) +
                                           " to " + std::to_string(high) + ", not '" + text + "'",
                                       r)};
    return v;
}

void ParseResolution(const char* text, int& width, int& height)
{
    int w = 0, h = 0;
    ParsedNumber r = ParseWxH(text, MIN_SIDE, MIN_SIDE, MAX_WIDTH, MAX_HEIGHT, w, h);
    // An odd side counts as a bad value even inside the range: "1281x720" is refused with the same
    // message as a malformed size.
    if (r == ParsedNumber::OK && (w % 2 != 0 || h % 2 != 0)) r = ParsedNumber::NOT_A_NUMBER;
    if (r != ParsedNumber::OK) {
        char msg[160];
        std::snprintf(msg, sizeof msg, "--resolution takes WxH with even numbers from %dx%d to %dx%d, not '%s'",
                      MIN_SIDE, MIN_SIDE, MAX_WIDTH, MAX_HEIGHT, text);
        throw UsageError{NumberMessage(msg, r)};
    }
    width = w;
    height = h;
}

// ---------------------------------------------------------------------------
// Stopping: the first SIGINT or SIGTERM ends the video at the current frame;
// a second one discards the temporary file and ends the process at once.

StopFlag s_stop{0};
// The path and the message live in fixed static buffers, filled before the handlers are installed,
// so the handler only reads memory and formats nothing.
char s_temp_path[PATH_MAX + 1];
char s_discarded[PATH_MAX + 128]; // what the second signal says, made in advance

// The first signal only raises s_stop, which RenderVideoFile receives and which ends the video at
// the current frame. The second removes the temporary file, writes the prepared message and leaves
// with _exit, which skips atexit handlers and stdio flushing.
extern "C" void HandleStop(int)
{
    if (s_stop) {
        // An empty path, as left by ~StopSignals, means there is no file to remove.
        if (s_temp_path[0]) unlink(s_temp_path);
        const ssize_t ignored = write(STDERR_FILENO, s_discarded, std::strlen(s_discarded));
        (void)ignored;
        _exit(EXIT_INTERRUPTED);
    }
    s_stop = 1;
}

class StopSignals
{
public:
    StopSignals(const std::string& temp_path, const std::string& output)
    {
        // The flag is cleared before the handlers go in, so a signal from an earlier job in this
        // process cannot stop this one.
        s_stop = 0;
        std::snprintf(s_temp_path, sizeof s_temp_path, "%s", temp_path.c_str());
        // (below the progress line, on a terminal)
        std::snprintf(s_discarded, sizeof s_discarded, "%squorvex: interrupted again; the unfinished '%s' is discarded\n",
                      isatty(STDERR_FILENO) ? "\n" : "", output.c_str());
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = HandleStop;
        sigemptyset(&sa.sa_mask);
        // The previous dispositions are kept so that the destructor can put them back once the job
        // ends.
        sigaction(SIGINT, &sa, &m_old_int);
        sigaction(SIGTERM, &sa, &m_old_term);
    }
    // The handlers are restored first; the path is then cleared, so HandleStop would unlink
    // nothing if it ran again.
    ~StopSignals()
    {
        sigaction(SIGINT, &m_old_int, nullptr);
        sigaction(SIGTERM, &m_old_term, nullptr);
        s_temp_path[0] = '\0';
    }

private:
    struct sigaction m_old_int, m_old_term;
};

// The progress line on stderr, at most a few times a second.
class ProgressLine
{
public:
    // m_last starts at m_start, so the first Update prints only once 250 ms have passed.
    ProgressLine(int fps, uint64_t total) : m_fps(fps), m_total(total), m_start(Clock::now()), m_last(m_start) {}

    void Update(uint64_t frames)
    {
        const Clock::time_point now = Clock::now();
        // This throttles output to at most four lines a second, however often frames arrive.
        if (now - m_last < std::chrono::milliseconds(250)) return;
        m_last = now;
        Print(frames, now);
    }

    // End prints whatever the throttle, then ends the line so later messages start on a fresh one.
    void End(uint64_t frames)
    {
        Print(frames, Clock::now());
        std::fprintf(stderr, "\n");
    }

private:
    using Clock = std::chrono::steady_clock;

    void Print(uint64_t frames, Clock::time_point now)
    {
        const double wall = std::chrono::duration<double>(now - m_start).count();
        // The rate is frames per second of wall time, guarded against a zero interval.
        const double rate = wall > 0 ? frames / wall : 0;
        // The video time is frames / fps: 300 frames at 60 fps shows as 5 seconds.
        std::string line = "rendering: " + VideoTime(static_cast<double>(frames) / m_fps);
        // A total of 0 means the length is unknown, so the line shows no "of" part and no
        // percentage.
        if (m_total > 0) {
            char pct[64];
            std::snprintf(pct, sizeof pct, " of %s (%.0f%%)", VideoTime(static_cast<double>(m_total) / m_fps).c_str(),
                          100.0 * static_cast<double>(frames) / static_cast<double>(m_total));
            line += pct;
        }
        char speed[48];
        std::snprintf(speed, sizeof speed, ", %.0f frames/s", rate);
        line += speed;
        // \r goes back to the start of the line and ESC[K erases what is left, so a shorter line
        // leaves no old characters behind.
        std::fprintf(stderr, "\r%s\033[K", line.c_str());
        std::fflush(stderr);
    }

    const int m_fps;
    const uint64_t m_total;
    const Clock::time_point m_start;
    Clock::time_point m_last;
};

// With one algorithm, both lists stay empty and settings.algorithm holds it; race and showcase are
// exclusive by command.
struct Options
{
    RenderSettings settings;
    std::vector<size_t> race; // quorvex race's algorithms
    std::vector<size_t> showcase; // quorvex render's algorithms, when more than one
    // 0 means no limit on the whole showcase.
    double max_total = 0;
    std::string format;       // quorvex race's board on stdout
    std::string output;
    bool lossless = false;
    bool overwrite = false;
    bool help = false;
};

// The options of quorvex render, or with `race` those of quorvex race: -a
// takes a list, --format chooses the board's form, and a race is rendered
// whole (no --from, --to).
Options ParseOptions(int argc, char** argv, bool race)
{
    // The codes start at 1000 so they can never equal a short option's character, which
    // getopt_long also returns.
    enum { OPT_PIVOT = 1000, OPT_DELAY, OPT_SUSTAIN, OPT_SEED, OPT_FPS, OPT_RESOLUTION, OPT_NO_SOUND,
           OPT_MAX_LENGTH, OPT_NO_STATUS, OPT_LOSSLESS, OPT_LOOK, OPT_FROM, OPT_TO, OPT_INPUT_FILE, OPT_FORMAT,
           OPT_MAX_TOTAL, OPT_CODE };
    // The terminating all-zero entry passes the filter below, because its val of 0 is neither
    // render-only nor race-only, so the filtered table stays terminated as getopt_long needs.
    static const option ALL_OPTIONS[] = {
        {"algorithm", required_argument, nullptr, 'a'},
        {"input", required_argument, nullptr, 'i'},
        {"size", required_argument, nullptr, 'n'},
        {"pivot", required_argument, nullptr, OPT_PIVOT},
        {"delay", required_argument, nullptr, OPT_DELAY},
        {"sustain", required_argument, nullptr, OPT_SUSTAIN},
        {"seed", required_argument, nullptr, OPT_SEED},
        {"fps", required_argument, nullptr, OPT_FPS},
        {"resolution", required_argument, nullptr, OPT_RESOLUTION},
        {"no-sound", no_argument, nullptr, OPT_NO_SOUND},
        {"max-length", required_argument, nullptr, OPT_MAX_LENGTH},
        {"max-total", required_argument, nullptr, OPT_MAX_TOTAL},
        {"no-status", no_argument, nullptr, OPT_NO_STATUS},
        {"lossless", no_argument, nullptr, OPT_LOSSLESS},
        {"look", required_argument, nullptr, OPT_LOOK},
        {"from", required_argument, nullptr, OPT_FROM},
        {"to", required_argument, nullptr, OPT_TO},
        {"input-file", required_argument, nullptr, OPT_INPUT_FILE},
        {"format", required_argument, nullptr, OPT_FORMAT},
        {"code", no_argument, nullptr, OPT_CODE},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    // render gets every option but --format. race drops --from, --to, --max-total and --code, so
    // getopt_long reports those as unknown there.
    std::vector<option> LONG_OPTIONS;
    for (const option& opt : ALL_OPTIONS) {
        const bool render_only =
            opt.val == OPT_FROM || opt.val == OPT_TO || opt.val == OPT_MAX_TOTAL || opt.val == OPT_CODE;
        const bool race_only = opt.val == OPT_FORMAT;
        if (race ? !render_only : !race_only) LONG_OPTIONS.push_back(opt);
    }
    const char* const command = race ? "race" : "render";

    Options o;
    RenderSettings& s = o.settings;
    const std::string see = std::string(" (see 'quorvex ") + command + " --help')";
    bool input_given = false;
    std::string input_file;
    optind = 0; // start afresh: the command may run more than once in a process
    // getopt_long prints nothing itself; every bad option is reported through OptionError in the
    // default case.
    opterr = 0;
    for (;;) {
        // The leading ':' makes a missing argument come back as ':' rather than '?'. Both fall
        // into the default case, which can then tell the two apart.
        const int c = getopt_long(argc, argv, ":a:i:n:yh", LONG_OPTIONS.data(), nullptr);
        if (c == -1) break;
        switch (c) {
        case 'a': {
            std::vector<size_t>& list = race ? o.race : o.showcase;
            // A repeated -a replaces the earlier list instead of adding to it.
            list.clear();
            if (!ParseChoices(optarg, AlgorithmNames(), FindAlgorithm, list, AddFamily, g_algolist_size))
                throw UsageError{};
            // For render, a list of one algorithm is no showcase: it becomes the single algorithm
            // and leaves the showcase empty.
            if (!race && list.size() == 1) {
                s.algorithm = list.front();
                list.clear();
            }
            break;
        }
        case OPT_FORMAT:
            o.format = optarg;
            if (o.format != "table" && o.format != "csv" && o.format != "json")
                throw UsageError{"unknown format '" + o.format + "' (--format); choose one of table, csv, json"};
            break;
        case 'i':
            // input_given records -i or -n whatever their position relative to --input-file,
            // because the conflict is checked only after all options are read.
            if (!FindInputType(optarg, s.input)) throw UsageError{};
            input_given = true;
            break;
        // The file is read only after the loop, so its errors come after any option error.
        case OPT_INPUT_FILE: input_file = optarg; break;
        case OPT_PIVOT:
            if (!FindPivotRule(optarg, s.pivot)) throw UsageError{};
            break;
        case 'n':
            s.size = ParseWhole("--size", optarg, 1, MAX_SIZE);
            input_given = true;
            break;
        case OPT_DELAY:
            // The open lower bound refuses 0, since every access must take some video time; 60000
            // ms is the most allowed.
            s.delay_ms = ParseNumber("--delay", optarg, 0, 60000, true, " (a video needs time per access)");
            break;
        case OPT_SUSTAIN: s.sustain = ParseNumber("--sustain", optarg, 1, 50, false); break;
        // The range is exactly that of uint32_t, so the cast loses nothing.
        case OPT_SEED: s.seed = static_cast<uint32_t>(ParseWhole("--seed", optarg, 0, 4294967295UL)); break;
        case OPT_FPS: s.fps = static_cast<int>(ParseWhole("--fps", optarg, 1, MAX_FPS)); break;
        case OPT_RESOLUTION: ParseResolution(optarg, s.width, s.height); break;
        case OPT_NO_SOUND: s.sound = false; break;
        case OPT_MAX_LENGTH: s.max_length = ParseNumber("--max-length", optarg, 0, 86400, true); break;
        case OPT_MAX_TOTAL: o.max_total = ParseNumber("--max-total", optarg, 0, 86400, true); break;
        case OPT_NO_STATUS: s.status = false; break;
        case OPT_CODE: s.code = true; break;
        case OPT_LOSSLESS: o.lossless = true; break;
        case OPT_LOOK: {
            size_t look = 0;
            if (!FindLook(optarg, look)) throw UsageError{};
            s.look = static_cast<int>(look);
            break;
        }
        // The lower bound of 1 keeps 0 free to mean "not given", which the checks on s.from and
        // s.to rely on.
        case OPT_FROM: s.from = ParseWhole("--from", optarg, 1, ULONG_MAX); break;
        case OPT_TO: s.to = ParseWhole("--to", optarg, 1, ULONG_MAX); break;
        case 'y': o.overwrite = true; break;
        case 'h': o.help = true; break;
        default:
            throw UsageError{OptionError(c, argv, LONG_OPTIONS.data(), command)};
        }
    }
    // Help returns before the checks that need -a and OUTPUT, so "quorvex race -h" alone works; a
    // malformed option still fails earlier.
    if (o.help) return o;
    // This counts the entries in o.race; with too few or too many, nothing is rendered.
    if (race && (o.race.size() < 2 || o.race.size() > SortRace::MAX_RUNS))
        throw UsageError{"a race takes 2 to " + std::to_string(SortRace::MAX_RUNS) + " different algorithms with -a, not " +
                         std::to_string(o.race.size()) + see};
    // The race's first algorithm becomes settings.algorithm: it is the one the adversary input is
    // made for.
    if (race) s.algorithm = o.race.front();
    if (!o.showcase.empty()) {
        s.algorithm = o.showcase.front();
        // A showcase cannot use --from and --to, since access numbers belong to a single run.
        if (s.from || s.to)
            throw UsageError{"--from and --to take a single algorithm, not a showcase of " +
                             std::to_string(o.showcase.size()) + see};
    }
    // a single run's whole video is the run
    else if (o.max_total > 0 && o.max_total < s.max_length) {
        // A single run is the whole video, so --max-total only tightens the limit. For example,
        // --max-length 600 --max-total 120 leaves 120. A showcase keeps max_total apart, in the
        // job.
        s.max_length = o.max_total;
    }
    // The default board form depends on where stdout goes. Render never uses it.
    if (o.format.empty()) o.format = isatty(STDOUT_FILENO) ? "table" : "csv";
    // An unset --from is 0, so --to 5 alone passes this check.
    if (s.to && s.to < s.from)
        throw UsageError{"--to " + std::to_string(s.to) + " comes before --from " + std::to_string(s.from) + see};

    if (!input_file.empty()) {
        InputFileLimits limits;
        limits.max_size = MAX_SIZE;
        // Only the first array of the file is used. Each array is held to MAX_SIZE, as -n is.
        limits.first_only = true;
        std::vector<std::vector<int32_t>> arrays;
        std::string error;
        if (!ReadInputFile(input_file, limits, arrays, error)) throw UsageError{error};
        // The file is read before this check, so a file error is reported first even when -i or -n
        // is also given.
        if (input_given) throw UsageError{"--input-file gives the input and its size; leave out -i and -n" + see};
        s.values = arrays[0];
        s.size = s.values.size();
        // The size is taken from the file's array, and INPUT_FROM_FILE tells the run to use values
        // rather than fill its own input.
        s.input = INPUT_FROM_FILE;
    }

    // Exactly one operand must remain after the options.
    if (optind >= argc) throw UsageError{"no OUTPUT file given" + see};
    if (argc - optind > 1) throw UsageError{std::string("one OUTPUT only, not also '") + argv[optind + 1] + "'" + see};
    o.output = argv[optind];

    // The extension picks the format; with lossless, only the FFV1 and FLAC .mkv format is
    // accepted.
    const OutputFormat* format = FindOutputFormat(o.output, o.lossless);
    if (!format) {
        if (o.lossless)
            throw UsageError{"--lossless writes FFV1 and FLAC into .mkv; OUTPUT '" + o.output + "' is no .mkv file"};
        throw UsageError{"unknown extension of OUTPUT '" + o.output + "'; choose one of " + OutputExtensions()};
    }
    // A format without a video encoder carries sound only, so --no-sound would leave it empty.
    if (!format->video_encoder && !s.sound)
        throw UsageError{"--no-sound leaves nothing to write to the sound-only file '" + o.output + "'"};
    // Frames are drawn only when the format has a video stream.
    s.pictures = format->video_encoder != nullptr;
    return o;
}

// quorvex render and quorvex race: the video job with a progress line, the
// signals and the messages.
int VideoCommand(int argc, char** argv, bool race)
{
    Options o;
    try {
        o = ParseOptions(argc, argv, race);
    }
    catch (const UsageError& e) {
        // An empty message means nothing more is printed, but the status stays EXIT_USAGE.
        if (!e.message.empty()) CliError(e.message);
        return EXIT_USAGE;
    }
    if (o.help) {
        if (race) PrintRaceHelp();
        else PrintHelp();
        return EXIT_DONE;
    }
    // Only a single run or a race is capped here; a showcase's algorithms are left to their own
    // runs.
    if (o.showcase.empty()) {
        // each algorithm's size limit holds as in a showcase: the run, or the
        // race (whose runs share one input), on at most the smallest limit
        std::vector<size_t> runs = o.race;
        // In a race, settings.algorithm is also o.race's first entry, so it appears twice;
        // TightestLimit takes the least limit, which the duplicate does not change.
        runs.insert(runs.begin(), o.settings.algorithm);
        const size_t tightest = TightestLimit(runs);
        const size_t algorithm = o.settings.algorithm;
        std::string capped;
        // ShowcaseRun returns new settings at the tightest limit and fills capped with a note when
        // it lowers the size. The algorithm is saved and put back so the run keeps the one chosen.
        o.settings = ShowcaseRun(o.settings, tightest, capped);
        o.settings.algorithm = algorithm;
        if (!capped.empty()) {
            // The note's first letter is lowered to follow "note: ".
            capped[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(capped[0])));
            CliError("note: " + capped);
        }
    }
    const RenderSettings& s = o.settings;
    // The adversary notes apply only to generated input of a per-algorithm type, never to values
    // from a file.
    if (s.values.empty() && g_input_types[s.input].per_algorithm && !o.showcase.empty()) {
        std::string names;
        for (size_t a : o.showcase)
            if (!AdversaryDrives(a)) names += (names.empty() ? "" : ", ") + std::string(AlgoEntry(a).name.utf8_str());
        if (!names.empty())
            CliError("note: no adversary drives " + names + " (they make no comparisons, or are your own); they run on a shuffle instead");
    }
    else if (s.values.empty() && g_input_types[s.input].per_algorithm) {
        const std::string name = AlgoEntry(s.algorithm).name.utf8_str().data();
        // Positions below g_algolist_size are catalogue algorithms, which make no comparisons if
        // the adversary cannot drive them; the rest are the user's scripts.
        if (!AdversaryDrives(s.algorithm))
            CliError("note: " + name +
                     (s.algorithm < g_algolist_size ? " makes no comparisons, so no adversary can drive it"
                                                    : " is your own: no adversary runs it") +
                     "; rendering a shuffle instead");
        else if (race)
            CliError("note: the adversary's input is made for " + name + ", the first algorithm; the others race on it");
    }
    // The job takes copies of the parsed options; settings are the capped ones from above.
    VideoJob job;
    job.settings = o.settings;
    job.race = o.race;
    job.showcase = o.showcase;
    job.max_total = o.max_total;
    job.output = o.output;
    job.lossless = o.lossless;
    job.overwrite = o.overwrite;

    // on a terminal, a progress line with the run's length known in advance
    class Watch : public VideoJobWatch
    {
    public:
        // Progress is shown only when stderr is a terminal; the signals are installed either way.
        explicit Watch(const VideoJob& job) : m_job(job), m_show(isatty(STDERR_FILENO) != 0) {}
        void Started(const std::string& temp_path) override
        {
            // The handlers go in once the temporary path exists, so a second signal knows which
            // file to remove. They stay until watch is destroyed when VideoCommand returns.
            m_signals.reset(new StopSignals(temp_path, m_job.output));
        }
        void Length(uint64_t total_frames) override
        {
            // The progress line is created only when the total length is known, so that it can
            // show a percentage.
            if (m_show) m_line.reset(new ProgressLine(m_job.settings.fps, total_frames));
        }
        void Progress(uint64_t frames) override
        {
            if (m_line) m_line->Update(frames);
        }
        void Ended(uint64_t frames) override
        {
            if (m_line) m_line->End(frames);
        }
        bool Shows() const { return m_show; }

    private:
        const VideoJob& m_job;
        const bool m_show;
        std::unique_ptr<StopSignals> m_signals;
        std::unique_ptr<ProgressLine> m_line;
    } watch(job);

    // s_stop is shared with the handler, and RenderVideoFile polls it to end the video early.
    s_stop = 0;
    const VideoOutcome outcome = RenderVideoFile(job, &s_stop, watch, watch.Shows());
    // The board goes to stdout only once a video was written; messages go to stderr, so they never
    // mix with the board.
    if (race && outcome.written) WriteRaceBoard(stdout, outcome.result.standings, o.format);
    CliError(outcome.message);
    return ExitStatus(outcome.status);
}

} // namespace

// A thin entry point that runs the shared video command as render.
int RenderCommand(int argc, char** argv)
{
    return VideoCommand(argc, argv, false);
}

// A thin entry point that runs the shared video command as race, with -a taking a list and
// --format the board.
int RaceCommand(int argc, char** argv)
{
    return VideoCommand(argc, argv, true);
}
