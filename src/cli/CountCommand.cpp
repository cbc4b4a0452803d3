// quorvex count: runs algorithms on the headless core and puts their counts
// side by side, per algorithm, input type and size.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <getopt.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/arrstr.h>

#include "Cli.h"
#include "CountRun.h"
#include "CountTable.h"
#include "GrowthPlot.h"
#include "InputFile.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"
#include "StateReport.h"
#include "UserAlgo.h"

namespace {

// The default for -n, a range with a factor of 4, parsed by ParseSizes just like a given -n.
const char* const DEFAULT_SIZES = "16..1024x4";
// Used only for inputs drawn at random when --repeat is not given; other inputs run once.
const unsigned DEFAULT_SHUFFLED_REPEATS = 5;
// The highest --repeat accepts.
const unsigned MAX_REPEATS = 1000;

// The skip rule with the limits the catalogue lists, wrapped at 80 columns.
std::string SkipRuleText()
{
    // Entries whose size_limit is 0xFFFFFFFF are left out of the list, as having no limit to name.
    std::string text = "Skipped runs: an algorithm is not run above the size limit the catalogue lists "
                       "for it (";
    bool first = true;
    for (const AlgoListEntry* ae = g_algolist; ae != g_algolist_end; ++ae) {
        if (ae->size_limit == 0xFFFFFFFF) continue;
        text += std::string(first ? "" : ", ") + std::string(ae->name.utf8_str()) + " " +
                std::to_string(ae->size_limit);
        first = false;
    }
    text += "), since such a run would not finish in any useful time; the output lists the cell as "
            "skipped, with the reason.";
    // Greedy wrap: a word starts a new line when the line, a blank and the word would pass 80
    // columns; a word longer than 80 still stands alone on its line.
    std::string wrapped, line;
    size_t start = 0;
    while (start < text.size()) {
        // Splits at single blanks, so two blanks in a row give an empty word.
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > 80) {
            wrapped += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // Past the last word start exceeds the text's length, which ends the loop.
        start = end + 1;
    }
    // The last line always gets its newline.
    return wrapped + line + "\n";
}

void PrintHelp()
{
    // The arguments fill the fields in order (%zu, %zu, %s, %u, %ld, %s, %d), so a new field needs
    // its argument at the same place.
    std::printf(
        "Usage: quorvex count [OPTIONS]\n"
        "\n"
        "Runs algorithms on the array the window uses, at no delay and with no sound,\n"
        "and reports for each algorithm, input type and size: comparisons and array\n"
        "accesses (mean, min and max over the repetitions), the inversions and runs of\n"
        "the input before the run (means), whether every result was sorted, and the\n"
        "processor time per run. Each run is the window's: the fill, the algorithm and\n"
        "the result check.\n"
        "\n"
        "Options:\n"
        "  -a, --algorithm LIST  algorithms: names or positions as 'quorvex list' prints\n"
        "                        them, families (e.g. 'merge'), paths to your own\n"
        "                        Python scripts (FILE.py), separated by commas, or\n"
        "                        'all' for the catalogue's (default: all)\n"
        "  -i, --input LIST      input types, the same way (default: 'Random Shuffle')\n"
        "  -n, --size SIZES      sizes from %zu to %zu: a list (10,100,1000), a range\n"
        "                        with a factor (16..2048x2) or a step (100..1000+100),\n"
        "                        or a mix of these (default: %s)\n"
        "      --repeat N        runs per cell, each on another shuffle (default: %u for\n"
        "                        inputs drawn at random, 1 for the others)\n"
        "      --input-file FILE count on the arrays in FILE ('-' reads standard input)\n"
        "                        instead of -i, -n and --repeat: integers from 0 to\n"
        "                        2147483647 separated by spaces, commas or newlines,\n"
        "                        one array per non-empty line; each line is one run,\n"
        "                        and the lines of one length make one cell. Every run\n"
        "                        starts the random pivot's numbers from --seed\n"
        "      --seed N          seed of the shuffles and of the random pivot; the same\n"
        "                        seed gives the same counts (default: 1)\n"
        "      --pivot RULE      pivot rule of the quick sorts (default: 'First Item')\n"
        "      --format FORMAT   table, csv or json (default: table when the output is a\n"
        "                        terminal, csv otherwise)\n"
        "      --plot FILE       also draw the counts against the size on log-log axes\n"
        "                        into FILE.svg or FILE.png: one chart per input type,\n"
        "                        one line per algorithm; the lower bound ceil(log2 n!),\n"
        "                        n log2 n and n^2 drawn faintly\n"
        "      --metric METRIC   what the plot shows: comparisons or accesses\n"
        "                        (default: comparisons)\n"
        "      --plot-size WxH   the plot's size in pixels (default: by the number of\n"
        "                        charts and algorithms)\n"
        "  -y, --overwrite       replace an existing plot file\n"
        "      --timeout SECONDS end a cell whose runs take longer than SECONDS each\n"
        "                        (SECONDS times its repetitions in all) and record it\n"
        "                        as failed (default: no limit)\n"
        "  -j, --jobs N          worker processes, each running whole cells; the counts\n"
        "                        do not depend on it (default: the processors, %ld)\n"
        "  -h, --help            show this help\n"
        "\n"
        "%s"
        "\n"
        "Adversary builds, in each repetition and for each algorithm, the input on which\n"
        "it makes as many comparisons as McIlroy's adversary can force, with the pivot\n"
        "rule and the repetition's seed; for algorithms that order items by reading\n"
        "their keys (the radix sorts, binary quick sort, counting, pigeonhole, bucket,\n"
        "gravity and American flag sort) it is a shuffle, and the cell's note says so.\n"
        "\n"
        "Bogo Sort and Bozo Sort draw their own random numbers, as in the window: their\n"
        "counts differ from one count to the next whatever the seed. The time per run\n"
        "is the algorithm's and the result check's: nothing is drawn, so no highlight is\n"
        "recorded and no live inversion count kept.\n"
        "\n"
        "Ctrl-C (or SIGTERM) stops the count and prints the cells finished so far.\n"
        "Exit status: 0 done, 1 a run failed or did not sort, the plot file exists\n"
        "without -y, or a file or the output could not be written, 2 a usage error or\n"
        "a bad input file,\n"
        "%d interrupted.\n"
        "\n"
        "Example:\n"
        "  quorvex count -a 'Heap Sort,Merge Sort' -i all -n 16..2048x2 --plot growth.svg\n",
        COUNT_MIN_SIZE, COUNT_MAX_SIZE, DEFAULT_SIZES, DEFAULT_SHUFFLED_REPEATS, sysconf(_SC_NPROCESSORS_ONLN),
        SkipRuleText().c_str(), EXIT_INTERRUPTED);
}

// volatile sig_atomic_t, so the handler's write is seen by CountCells, which is given its address
// and polls it.
volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int)
{
    // Only sets the flag; the count stops itself and the output is still written.
    g_interrupted = 1;
}

// A whole number option from low to high; false after the message.
bool ParseWholeOption(const char* option, const char* text, uint64_t low, uint64_t high, uint64_t& value)
{
    // For example "--jobs 0" prints "--jobs '0' must be a whole number from 1 to 256 (out of
    // range)".
    const ParsedNumber r = ParseWholeNumber(text, low, high, value);
    if (r == ParsedNumber::OK) return true;
    CliError(NumberMessage(std::string(option) + " '" + text + "' must be a whole number from " +
                               std::to_string(low) + " to " + std::to_string(high),
                           r));
    return false;
}

struct Options
{
    // Indices into AlgorithmNames and the input types in ListInputTypes order; sizes in items. All
    // three are filled with defaults after parsing when left empty.
    std::vector<size_t> algorithms, inputs, sizes;
    unsigned repeats = 0; // 0: by input type
    CountSettings settings;
    std::string input_file;
    // format stays empty until ParseOptions picks it from the terminal.
    std::string format, plot, metric = "comparisons";
    // 0 means the plot's size is chosen from the number of charts and algorithms.
    int plot_width = 0, plot_height = 0;
    bool overwrite = false;
    // ParseOptions replaces this with the number of processors before reading -j.
    unsigned jobs = 1;
};

// Values from 256 up cannot clash with a short option's letter, which getopt_long also returns.
enum { OPT_REPEAT = 256, OPT_SEED, OPT_PIVOT, OPT_FORMAT, OPT_PLOT, OPT_METRIC, OPT_PLOT_SIZE, OPT_INPUT_FILE, OPT_TIMEOUT };

// The most arrays an input file may hold: each is one run.
const size_t MAX_FILE_ARRAYS = 100000;

// Parses the options; returns -1 to go on, or the exit status.
int ParseOptions(int argc, char** argv, Options& o)
{
    // The all-null last entry ends the table for getopt_long and for OptionError's walk.
    static const option LONG_OPTIONS[] = {
        {"algorithm", required_argument, nullptr, 'a'},
        {"input", required_argument, nullptr, 'i'},
        {"size", required_argument, nullptr, 'n'},
        {"repeat", required_argument, nullptr, OPT_REPEAT},
        {"seed", required_argument, nullptr, OPT_SEED},
        {"pivot", required_argument, nullptr, OPT_PIVOT},
        {"format", required_argument, nullptr, OPT_FORMAT},
        {"plot", required_argument, nullptr, OPT_PLOT},
        {"metric", required_argument, nullptr, OPT_METRIC},
        {"plot-size", required_argument, nullptr, OPT_PLOT_SIZE},
        {"input-file", required_argument, nullptr, OPT_INPUT_FILE},
        {"overwrite", no_argument, nullptr, 'y'},
        {"jobs", required_argument, nullptr, 'j'},
        {"timeout", required_argument, nullptr, OPT_TIMEOUT},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };

    // Fetched once, so every -a given uses the same names, the user's algorithms included.
    const wxArrayString algorithm_names = AlgorithmNames();
    wxArrayString input_names;
    SortArray::ListInputTypes(input_names);

    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell; one job is used then.
    o.jobs = processors > 0 ? static_cast<unsigned>(processors) : 1;
    bool sizes_given = false;

    optind = 0; // a fresh scan, also when a caller parses twice
    opterr = 0; // the messages below name the valid choices
    int c;
    // The leading ':' makes a missing value come back as ':' rather than '?', which OptionError
    // reports differently.
    while ((c = getopt_long(argc, argv, ":a:i:n:yj:h", LONG_OPTIONS, nullptr)) != -1) {
        uint64_t v = 0;
        switch (c) {
        case 'a':
            // 'all' is the catalogue; the user's own are named one by one
            if (!ParseChoices(optarg, algorithm_names, FindAlgorithm, o.algorithms, AddFamily, g_algolist_size))
                return EXIT_USAGE;
            break;
        case 'i':
            if (!ParseChoices(optarg, input_names, FindInputType, o.inputs)) return EXIT_USAGE;
            break;
        // Sizes from several -n options add up; they are sorted and deduplicated after the loop.
        case 'n': {
            std::vector<size_t> sizes;
            std::string error;
            if (!ParseSizes(optarg, sizes, error)) {
                CliError("-n: " + error);
                return EXIT_USAGE;
            }
            o.sizes.insert(o.sizes.end(), sizes.begin(), sizes.end());
            sizes_given = true;
            break;
        }
        case OPT_REPEAT:
            if (!ParseWholeOption("--repeat", optarg, 1, MAX_REPEATS, v)) return EXIT_USAGE;
            o.repeats = static_cast<unsigned>(v);
            break;
        case OPT_SEED:
            // Any 32-bit value, 0 included.
            if (!ParseWholeOption("--seed", optarg, 0, 0xFFFFFFFFULL, v)) return EXIT_USAGE;
            o.settings.seed = static_cast<uint32_t>(v);
            break;
        case OPT_PIVOT: {
            size_t rule = 0;
            if (!FindPivotRule(optarg, rule)) return EXIT_USAGE;
            // The rule's index in PivotRuleNames order, which the settings keep as is.
            o.settings.pivot = static_cast<int32_t>(rule);
            break;
        }
        case OPT_FORMAT:
            o.format = optarg;
            if (o.format != "table" && o.format != "csv" && o.format != "json") {
                CliError("unknown format '" + o.format + "' (--format); choose one of table, csv, json");
                return EXIT_USAGE;
            }
            break;
        case OPT_PLOT:
            o.plot = optarg;
            // Only the name's ending is checked here; whether the file exists is checked after all
            // options.
            if (!IsGrowthPlotName(o.plot)) {
                CliError("the plot file '" + o.plot + "' must end in .svg or .png");
                return EXIT_USAGE;
            }
            break;
        case OPT_METRIC:
            o.metric = optarg;
            if (o.metric != "comparisons" && o.metric != "accesses") {
                CliError("unknown metric '" + o.metric + "' (--metric); choose one of comparisons, accesses");
                return EXIT_USAGE;
            }
            break;
        case OPT_PLOT_SIZE:
            // Both sides must parse: 200x150 is the smallest accepted, 199x150 is out of range.
            if (const ParsedNumber r = ParseWxH(optarg, 200, 150, 16384, 16384, o.plot_width, o.plot_height);
                r != ParsedNumber::OK) {
                CliError(NumberMessage(std::string("--plot-size '") + optarg +
                                           "' must be WIDTHxHEIGHT in pixels, from 200x150 to 16384x16384",
                                       r));
                return EXIT_USAGE;
            }
            break;
        case OPT_INPUT_FILE:
            // Read only after the loop, so its conflict with -i, -n and --repeat can be checked
            // whatever their order.
            o.input_file = optarg;
            break;
        case 'y':
            o.overwrite = true;
            break;
        case 'j':
            if (!ParseWholeOption("--jobs", optarg, 1, 256, v)) return EXIT_USAGE;
            o.jobs = static_cast<unsigned>(v);
            break;
        case OPT_TIMEOUT: {
            char* end = nullptr;
            errno = 0;
            // strtod also accepts forms such as "1e2"; "nan" fails the negated test !(seconds >
            // 0), "inf" fails the upper bound, and a value strtod cannot hold sets errno.
            const double seconds = std::strtod(optarg, &end);
            if (errno != 0 || end == optarg || *end != '\0' || !(seconds > 0) || seconds > 86400) {
                CliError(std::string("--timeout '") + optarg + "' must be a number of seconds above 0, at most 86400");
                return EXIT_USAGE;
            }
            o.settings.timeout = seconds;
            break;
        }
        case 'h':
            // Help ends the command with status 0 before anything is counted.
            PrintHelp();
            return EXIT_DONE;
        default:
            CliError(OptionError(c, argv, LONG_OPTIONS, "count"));
            return EXIT_USAGE;
        }
    }
    // A word left after the options, such as a stray size, is a usage error.
    if (optind < argc) {
        CliError(std::string("count takes no arguments, not '") + argv[optind] + "'; see 'quorvex count --help'");
        return EXIT_USAGE;
    }

    if (!o.input_file.empty()) {
        // A nonzero repeats means --repeat was given, since its range starts at 1.
        if (!o.inputs.empty() || sizes_given || o.repeats) {
            CliError("--input-file gives the inputs, their sizes and the runs; leave out -i, -n and --repeat");
            return EXIT_USAGE;
        }
        InputFileLimits limits;
        limits.max_size = COUNT_MAX_SIZE;
        limits.max_arrays = MAX_FILE_ARRAYS;
        std::string error;
        if (!ReadInputFile(o.input_file, limits, o.settings.file_arrays, error)) {
            CliError(error);
            return EXIT_USAGE;
        }
        // The file is the only input type, with one size per array; repeated lengths collapse in
        // the deduplication below.
        o.inputs.push_back(INPUT_FROM_FILE);
        for (const std::vector<int32_t>& array : o.settings.file_arrays) o.sizes.push_back(array.size());
        sizes_given = true;
    }

    if (o.algorithms.empty())
        for (size_t k = 0; k < algorithm_names.size(); ++k) o.algorithms.push_back(k);
    if (o.inputs.empty()) o.inputs.push_back(0); // Random Shuffle, as the window starts
    if (!sizes_given) {
        std::string error;
        // The constant always parses, so its error is not looked at.
        ParseSizes(DEFAULT_SIZES, o.sizes, error);
    }
    std::sort(o.sizes.begin(), o.sizes.end());
    // "-n 100,10,100" gives 10 and 100: the cells run in ascending size.
    o.sizes.erase(std::unique(o.sizes.begin(), o.sizes.end()), o.sizes.end());
    // A terminal gets the table; a pipe or file gets CSV.
    if (o.format.empty()) o.format = isatty(STDOUT_FILENO) ? "table" : "csv";

    // a link counts as there, even one that leads nowhere: the plot would replace it
    struct stat st;
    if (!o.plot.empty() && !o.overwrite && lstat(o.plot.c_str(), &st) == 0) {
        CliError("the plot file '" + o.plot + "' exists; add -y to replace it");
        // EXIT_FAILED rather than EXIT_USAGE, as the help's exit status lists.
        return EXIT_FAILED;
    }
    return -1;
}

// Inputs drawn at random are repeated; one run of a fixed one tells all.
unsigned DefaultRepeats(size_t input)
{
    // Used only when --repeat is not given.
    return g_input_types[input].IsRandom() ? DEFAULT_SHUFFLED_REPEATS : 1u;
}

GrowthPlot MakePlot(const Options& o, const std::vector<CountCell>& cells, const std::vector<CellResult>& results)
{
    GrowthPlot plot;
    // The name the plot shows; o.metric was checked to be one of the two.
    plot.metric = o.metric == "accesses" ? "array accesses" : "comparisons";
    // a legend entry without a line says why: every cell skipped, or no
    // count above 0 (radix sorts make no comparisons), which a log axis cannot show
    for (size_t a : o.algorithms) {
        bool counted = false, above_zero = false;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].algorithm != a || results[i].state != CellResult::COUNTED) continue;
            counted = true;
            // The same metric the chart lines use below, so note and lines agree.
            const CountStats& s = o.metric == "accesses" ? results[i].accesses : results[i].comparisons;
            above_zero = above_zero || s.mean > 0;
        }
        std::string note;
        if (!counted) note = " (not counted)";
        else if (!above_zero) note = o.metric == "accesses" ? " (no accesses)" : " (no comparisons)";
        // One legend entry per chosen algorithm, in o.algorithms order, which also orders each
        // chart's lines.
        plot.legend.push_back(AlgorithmName(a) + note);
    }
    for (size_t in : o.inputs) {
        GrowthChart chart;
        chart.title = InputTypeName(in);
        chart.lines.resize(o.algorithms.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].input != in || results[i].state != CellResult::COUNTED) continue;
            // line is the cell's algorithm's place in o.algorithms; every cell was built from that
            // list, so the search ends.
            size_t line = 0;
            while (o.algorithms[line] != cells[i].algorithm) ++line;
            const CountStats& s = o.metric == "accesses" ? results[i].accesses : results[i].comparisons;
            // Points come in cell order, which for one algorithm and input is ascending size.
            chart.lines[line].push_back(GrowthPoint{static_cast<double>(cells[i].size), s.mean});
        }
        plot.charts.push_back(chart);
    }
    return plot;
}

} // namespace

int CountCommand(int argc, char** argv)
{
    Options o;
    const int parsed = ParseOptions(argc, argv, o);
    // -1 goes on; any other value is the exit status, 0 after --help.
    if (parsed >= 0) return parsed;

    // Algorithm outermost, then input, then size: the order of the cells and of the output rows.
    std::vector<CountCell> cells;
    for (size_t a : o.algorithms)
        for (size_t in : o.inputs)
            for (size_t n : o.sizes) {
                if (in == INPUT_FROM_FILE) {
                    // the file's arrays of this size, in the file's order
                    CountCell cell{a, in, n, 0};
                    for (size_t k = 0; k < o.settings.file_arrays.size(); ++k)
                        if (o.settings.file_arrays[k].size() == n) cell.lines.push_back(k);
                    cell.repeats = static_cast<unsigned>(cell.lines.size());
                    cells.push_back(cell);
                    continue;
                }
                // A given --repeat applies to every input; otherwise random inputs run
                // DEFAULT_SHUFFLED_REPEATS times and the rest once.
                cells.push_back(CountCell{a, in, n, o.repeats ? o.repeats : DefaultRepeats(in)});
            }


    // progress on one line of a terminal, rewritten in place
    const bool show_progress = isatty(STDERR_FILENO);
    const auto started = std::chrono::steady_clock::now();
    auto progress = [&](size_t done) {
        // The state report is written for each finished cell whether or not stderr is a terminal.
        if (done > 0) StateReport::Write(wxString::Format("cells done %zu", done));
        if (!show_progress) return;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Integer percent rounded down: 3 of 12 cells shows 25%, 2 of 3 shows 66%.
        std::fprintf(stderr, "\rquorvex count: %zu of %zu cells (%zu%%), %.0f s ", done, cells.size(),
                     done * 100 / cells.size(), s);
    };

    progress(0);
    // Cleared so a count run earlier in this process does not stop this one at once.
    g_interrupted = 0;
    // Ctrl-C and a termination both stop the count and keep the cells finished
    struct sigaction on_int{}, old_int{}, old_term{};
    // No SA_RESTART: sa_flags stays 0 from the value initialisation.
    on_int.sa_handler = OnInterrupt;
    sigemptyset(&on_int.sa_mask);
    // The previous handlers are saved and put back once the cells are done.
    sigaction(SIGINT, &on_int, &old_int);
    sigaction(SIGTERM, &on_int, &old_term);
    // One result per cell in the same order; cells not reached before an interrupt stay PENDING.
    std::vector<CellResult> results = CountCells(cells, o.settings, o.jobs, progress, &g_interrupted);
    // where no adversary can drive an algorithm, its cells say what stood in
    for (size_t i = 0; i < cells.size(); ++i)
        if (results[i].state == CellResult::COUNTED && cells[i].input != INPUT_FROM_FILE &&
            g_input_types[cells[i].input].per_algorithm && !AdversaryDrives(cells[i].algorithm))
            results[i].reason = cells[i].algorithm < g_algolist_size
                                    ? "a shuffle: no adversary can drive an algorithm that makes no comparisons"
                                    : "a shuffle: no adversary runs your own algorithms";
    // From here a Ctrl-C acts as it did before the count.
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    // \r returns to the line's start and ESC [K erases the progress text.
    if (show_progress) std::fprintf(stderr, "\r\033[K");

    // Written also after an interrupt: the cells finished and those still pending.
    if (o.format == "csv") WriteCountCsv(stdout, cells, results);
    else if (o.format == "json") WriteCountJson(stdout, cells, results, o.settings);
    else WriteCountTable(stdout, cells, results);
    // Pushes the table out before the plot is drawn and before the error lines below.
    std::fflush(stdout);

    int status = EXIT_DONE;
    if (!o.plot.empty()) {
        int w = o.plot_width, h = o.plot_height;
        // --plot-size sets both sides, so a width of 0 means neither was given.
        if (w == 0) GrowthPlotDefaultSize(o.inputs.size(), o.algorithms.size(), w, h);
        std::string error;
        if (!WriteGrowthPlot(MakePlot(o, cells, results), o.plot, w, h, error)) {
            CliError(error);
            status = EXIT_FAILED;
        }
    }

    // Every cell not PENDING counts as finished, failed ones included.
    size_t finished = 0, failed = 0, unsorted = 0;
    for (const CellResult& r : results) {
        finished += r.state != CellResult::PENDING;
        failed += r.state == CellResult::FAILED;
        unsorted += r.state == CellResult::COUNTED && !r.sorted;
    }
    if (failed) {
        std::string first;
        // The first failure in cell order stands for the rest in the message.
        for (const CellResult& r : results)
            if (r.state == CellResult::FAILED) {
                first = r.reason;
                break;
            }
        CliError(std::to_string(failed) + " cell(s) failed; the output gives each reason, the first: " + first);
        status = EXIT_FAILED;
    }
    if (unsorted) {
        CliError(std::to_string(unsorted) + " cell(s) left an unsorted result (sorted: false)");
        status = EXIT_FAILED;
    }
    // An interrupt outweighs every other status: 130 even when cells failed or the plot was not
    // written.
    if (g_interrupted) {
        CliError("interrupted; the output holds the " + std::to_string(finished) + " of " +
                 std::to_string(cells.size()) + " cells finished");
        return EXIT_INTERRUPTED;
    }
    return status;
}
