// quorvex trace: every paced access of one run as a record on stdout, for a
// notebook or an exercise.
#include "TraceRun.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <string>
#include <vector>

#include "Cli.h"
#include "InputFile.h"
#include "ShowcaseRecorder.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"
#include "UserAlgo.h"

namespace {

// The largest input: as for render.
const size_t MAX_SIZE = size_t(1) << 20;

// Attached as the run's pacer, it writes one record per paced access.
class TraceWriter : public SortDelay
{
public:
    // Copies each item's raw value into the shadow first, so the first paced access is compared
    // against the input as filled. It writes the CSV header (JSON lines have none) and installs
    // itself as the run's pacer, so every paced access of the run calls Pace.
    TraceWriter(SortArray& array, TraceFormat format, std::FILE* out, bool has_lines, uint64_t from, uint64_t to)
        : m_array(array), m_format(format), m_out(out), m_has_lines(has_lines), m_from(from), m_to(to)
    {
        for (const SortItem& item : m_array.m_array) m_shadow.push_back(item.raw());
        if (m_format == TraceFormat::Csv)
            std::fprintf(m_out, "access,kind,index,value,index2,value2,comparisons,accesses,line,result\n");
        m_array.run().pacer = this;
    }
    // Detaches from the run so the array is never left pointing at a destroyed writer.
    ~TraceWriter() { m_array.run().pacer = nullptr; }

    // Names the access just paced, writes the store records that came before it, then its own
    // record, and then brings the shadow up to date at its indices.
    void Pace() override
    {
        ++m_paced;
        const uint32_t i = m_array.m_latest.index, j = m_array.m_partner.index;
        const SortRun& run = m_array.run();
        // A paced access that did not move the run's access counter is a peek. Remembering the
        // counter makes each call compare only against the previous pace.
        const bool counted = run.accesses != m_accesses;
        m_accesses = run.accesses;

        const char* kind;
        // A partner index marks one half of a swap. The halves alternate, so the first paired pace
        // is swap-start and the next is swap-end, with the exchange visible only at swap-end.
        if (j != AccessRecord::NONE) {
            // the exchange happens between the swap's two paced halves
            kind = m_in_swap ? "swap-end" : "swap-start";
            m_in_swap = !m_in_swap;
        }
        else if (!counted) {
            kind = "peek"; // paced, not counted
        }
        else {
            // A counted access is a write only if it changed the value; a write of the value
            // already there is recorded as a read.
            kind = m_array.m_array[i].raw() != m_shadow[i] ? "write" : "read";
        }
        // a change at the access's own indices is the access's, for a
        // write and for the exchange
        const bool own_i = kind[0] == 'w' || std::strcmp(kind, "swap-end") == 0;
        const bool own_j = std::strcmp(kind, "swap-end") == 0;
        // Changes found here happened after the previous access, so stores carry its number,
        // m_paced - 1. Stores come before this access's record so that applying records in order
        // re-creates the array.
        Stores(own_i ? i : AccessRecord::NONE, own_j ? j : AccessRecord::NONE, m_paced - 1);
        if (Shown(m_paced)) Record(m_paced, kind, i, j);
        // Bringing the shadow up to date only after the record means the next Stores call sees
        // only newer changes at these indices.
        Take(i);
        if (j != AccessRecord::NONE) Take(j);
        // With --to, the run ends right after access number m_to, which the help text reports as
        // stopped.
        if (m_to && m_paced >= m_to) throw SortAbort();
    }

    // After the run: the changes since its last paced access, and the summary.
    void End(RunEnd end)
    {
        // Changes after the last access are stored with its number. A run stopped at --to writes
        // none, so the trace ends with the last access it showed.
        if (end != RunEnd::Stopped || !m_to) Stores(AccessRecord::NONE, AccessRecord::NONE, m_paced);
        const SortRun& run = m_array.run();
        const unsigned long long comparisons = run.comparisons, accesses = run.accesses;
        const std::string result = RunEndName(end);
        if (m_format == TraceFormat::Csv)
            std::fprintf(m_out, "%llu,end,,,,,%llu,%llu,,%s\n", static_cast<unsigned long long>(m_paced), comparisons,
                         accesses, result.c_str());
        else
            std::fprintf(m_out, "{\"kind\":\"end\",\"paced\":%llu,\"comparisons\":%llu,\"accesses\":%llu,\"result\":\"%s\"}\n",
                         static_cast<unsigned long long>(m_paced), comparisons, accesses, result.c_str());
    }

private:
    // The range is inclusive at both ends, and a zero m_to leaves it open above. For example, from
    // 3 and to 5 show accesses 3, 4 and 5.
    bool Shown(uint64_t access) const { return access >= m_from && (!m_to || access <= m_to); }

    void Take(uint32_t i)
    {
        // An index not below the shadow's size changes nothing.
        if (i < m_shadow.size()) m_shadow[i] = m_array.m_array[i].raw();
    }

    // A store record for every item that changed since the last record other
    // than at i and j, which the coming record shows.
    void Stores(uint32_t i, uint32_t j, uint64_t after)
    {
        // Each call scans the whole array, so each paced access costs time in proportion to the
        // size.
        for (size_t k = 0; k < m_shadow.size(); ++k) {
            const int32_t v = m_array.m_array[k].raw();
            if (v == m_shadow[k] || k == i || k == j) continue;
            m_shadow[k] = v;
            // The store is still copied into the shadow when it falls outside the shown range, so
            // it is never reported later.
            if (Shown(after)) Record(after, "store", static_cast<uint32_t>(k), AccessRecord::NONE);
        }
    }

    void Record(uint64_t access, const char* kind, uint32_t i, uint32_t j)
    {
        const SortRun& run = m_array.run();
        const unsigned long long n = access, comparisons = run.comparisons, accesses = run.accesses;
        const long long vi = m_array.m_array[i].raw();
        const bool pair = j != AccessRecord::NONE;
        const long long vj = pair ? m_array.m_array[j].raw() : 0;
        // Stores carry no line: they come from no access of their own. A zero line prints as an
        // empty CSV field or JSON null.
        const int line = m_has_lines && std::strcmp(kind, "store") != 0 ? static_cast<int>(run.line) : 0;
        if (m_format == TraceFormat::Csv) {
            // CSV rows follow the header's ten columns. Index2 and value2 are left empty when
            // there is no pair, and the result column stays empty on every row but the end row.
            std::fprintf(m_out, "%llu,%s,%u,%lld,", n, kind, i, vi);
            if (pair) std::fprintf(m_out, "%u,%lld,", j, vj);
            else std::fputs(",,", m_out);
            std::fprintf(m_out, "%llu,%llu,", comparisons, accesses);
            if (line) std::fprintf(m_out, "%d", line);
            std::fputs(",\n", m_out);
        }
        else {
            std::fprintf(m_out, "{\"access\":%llu,\"kind\":\"%s\",\"index\":%u,\"value\":%lld,", n, kind, i, vi);
            if (pair) std::fprintf(m_out, "\"index2\":%u,\"value2\":%lld,", j, vj);
            std::fprintf(m_out, "\"comparisons\":%llu,\"accesses\":%llu,\"line\":", comparisons, accesses);
            if (line) std::fprintf(m_out, "%d}\n", line);
            else std::fputs("null}\n", m_out);
        }
    }

    SortArray& m_array;
    const TraceFormat m_format;
    std::FILE* const m_out;
    const bool m_has_lines;
    const uint64_t m_from, m_to;
    std::vector<int32_t> m_shadow; // the values as the records so far leave them
    uint64_t m_paced = 0;
    uint64_t m_accesses = 0;
    // Stays true from a swap-start until its swap-end, so paired paces must arrive two by two.
    bool m_in_swap = false;
};

void PrintHelp()
{
    std::printf(
        "Usage: quorvex trace [OPTIONS]\n"
        "\n"
        "Runs one algorithm with no display and writes every paced array access (those\n"
        "the window and a video show one at a time, the result check's included) as a\n"
        "record to standard output, then a summary record. Meant for small inputs: a\n"
        "record is about 50 bytes.\n"
        "\n"
        "Options (names and positions as 'quorvex list' prints them; case ignored):\n"
        "  -a, --algorithm NAME|POS  algorithm, or your own script (default: Quick Sort\n"
        "                            (LR ptrs))\n"
        "  -i, --input NAME|POS      input type (default: Random Shuffle)\n"
        "  -n, --size N              number of items, 1 to %zu (default: 100); an\n"
        "                            algorithm runs on at most its size limit\n"
        "      --input-file FILE     sort the first array of FILE ('-' reads standard\n"
        "                            input) instead of -i and -n, as for render\n"
        "      --pivot NAME|POS      pivot rule of the quick sorts (default: First Item)\n"
        "      --seed N              seed of the input shuffle and the random pivot,\n"
        "                            0 to 4294967295 (default: 1)\n"
        "      --from ACCESS         write the records from this paced access on\n"
        "                            (counting from 1)\n"
        "      --to ACCESS           end the run after this access, at or after --from\n"
        "      --format FORMAT       csv (default) or jsonl, one JSON object a line\n"
        "  -h, --help                show this help\n"
        "\n"
        "Records, in CSV columns or JSON keys of the same names:\n"
        "  access       the paced access's number, from 1\n"
        "  kind         read, write, peek (paced but not counted), swap-start and\n"
        "               swap-end (the two paced halves of a swap: the items are\n"
        "               exchanged between them), or store: an item the algorithm\n"
        "               changed between paced accesses by no access of its own (a\n"
        "               write through a reference it holds); a store carries the\n"
        "               number of the access it follows\n"
        "  index, value the index accessed and the value it holds after the access\n"
        "  index2, value2  a swap's second index and its value (empty otherwise)\n"
        "  comparisons, accesses  counted so far, this access included\n"
        "  line         the line of the algorithm's pseudo-code it is on (the\n"
        "               window's View > Code shows the listing), or of your script\n"
        "               that made the access; empty (null) for an algorithm without\n"
        "               a listing and for the result check\n"
        "The last record has kind end, the number of paced accesses in access\n"
        "(paced in JSON), the final counts, and the run's result: sorted, not\n"
        "sorted, stopped (at --to) or failed.\n"
        "\n"
        "Applying each record's index and value (and index2 and value2) in order to\n"
        "the input re-creates the array as the run leaves it.\n"
        "\n"
        "Exit status: 0 written (also for a result that is not sorted); 1 your own\n"
        "algorithm failed or the output could not be written; 2 bad arguments or a\n"
        "bad input file.\n"
        "\n"
        "Examples:\n"
        "  quorvex trace -a 'Insertion Sort' -n 8 --seed 3\n"
        "  quorvex trace -a 'Heap Sort' --input-file values.txt --format jsonl > heap.jsonl\n",
        MAX_SIZE);
}

struct UsageError
{
    std::string message;
};

// Turns a range error into the option's message, e.g. "--size takes a whole number from 1 to
// 1048576, not 'x'", wrapped by NumberMessage.
uint64_t ParseWhole(const char* option, const char* text, uint64_t low, uint64_t high)
{
    uint64_t v = 0;
    const ParsedNumber r = ParseWholeNumber(text, low, high, v);
    if (r != ParsedNumber::OK)
        throw UsageError{NumberMessage(std::string(option) + " takes a whole number from " + std::to_string(low) +
                                           " to " + std::to_string(high) + ", not '" + text + "'",
                                       r)};
    return v;
}

struct Options
{
    RenderSettings settings;
    TraceFormat format = TraceFormat::Csv;
    bool help = false;
};

Options ParseOptions(int argc, char** argv)
{
    // Starting at 1000 keeps the long-only codes clear of the short option characters.
    enum { OPT_PIVOT = 1000, OPT_SEED, OPT_FROM, OPT_TO, OPT_INPUT_FILE, OPT_FORMAT };
    static const option LONG_OPTIONS[] = {
        {"algorithm", required_argument, nullptr, 'a'},
        {"input", required_argument, nullptr, 'i'},
        {"size", required_argument, nullptr, 'n'},
        {"pivot", required_argument, nullptr, OPT_PIVOT},
        {"seed", required_argument, nullptr, OPT_SEED},
        {"from", required_argument, nullptr, OPT_FROM},
        {"to", required_argument, nullptr, OPT_TO},
        {"input-file", required_argument, nullptr, OPT_INPUT_FILE},
        {"format", required_argument, nullptr, OPT_FORMAT},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    const std::string see = " (see 'quorvex trace --help')";
    Options o;
    RenderSettings& s = o.settings;
    bool input_given = false;
    std::string input_file;
    // Setting optind to 0 makes GNU getopt start over, so parsing works however often this is
    // called. Setting opterr to 0 keeps getopt from printing its own messages.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The leading ':' makes a missing argument return ':' rather than '?'. Both reach the
        // default case.
        const int c = getopt_long(argc, argv, ":a:i:n:h", LONG_OPTIONS, nullptr);
        if (c == -1) break;
        switch (c) {
        case 'a':
            // A UsageError with an empty message makes TraceCommand print nothing more before
            // exiting with the usage status.
            if (!FindAlgorithm(optarg, s.algorithm)) throw UsageError{};
            break;
        case 'i':
            if (!FindInputType(optarg, s.input)) throw UsageError{};
            input_given = true;
            break;
        case 'n':
            s.size = ParseWhole("--size", optarg, 1, MAX_SIZE);
            input_given = true;
            break;
        case OPT_INPUT_FILE: input_file = optarg; break;
        case OPT_PIVOT:
            if (!FindPivotRule(optarg, s.pivot)) throw UsageError{};
            break;
        // The high bound is the largest uint32_t, so the cast keeps the value.
        case OPT_SEED: s.seed = static_cast<uint32_t>(ParseWhole("--seed", optarg, 0, 4294967295UL)); break;
        case OPT_FROM: s.from = ParseWhole("--from", optarg, 1, ULONG_MAX); break;
        case OPT_TO: s.to = ParseWhole("--to", optarg, 1, ULONG_MAX); break;
        case OPT_FORMAT: {
            const std::string f = optarg;
            if (f == "csv") o.format = TraceFormat::Csv;
            else if (f == "jsonl") o.format = TraceFormat::Jsonl;
            else throw UsageError{"unknown format '" + f + "' (--format); choose one of csv, jsonl"};
            break;
        }
        case 'h': o.help = true; break;
        // Covers unknown options and missing arguments, and builds the message from the offending
        // argument.
        default: throw UsageError{OptionError(c, argv, LONG_OPTIONS, "trace")};
        }
    }
    // --help returns before the checks of stray arguments, the --from/--to order and the input
    // file. Options read before it can still throw.
    if (o.help) return o;
    if (optind < argc) throw UsageError{std::string("trace takes no file, not '") + argv[optind] + "'" + see};
    // For example, --from 10 --to 5 is refused. A zero --to means no end and is never compared.
    if (s.to && s.to < s.from)
        throw UsageError{"--to " + std::to_string(s.to) + " comes before --from " + std::to_string(s.from) + see};
    if (!input_file.empty()) {
        InputFileLimits limits;
        limits.max_size = MAX_SIZE;
        limits.first_only = true;
        std::vector<std::vector<int32_t>> arrays;
        std::string error;
        if (!ReadInputFile(input_file, limits, arrays, error)) throw UsageError{error};
        // The file is read before the clash with -i or -n is checked, so an unreadable file's
        // error comes first.
        if (input_given) throw UsageError{"--input-file gives the input and its size; leave out -i and -n" + see};
        s.values = arrays[0];
        // The file's array sets the size, taking the place of -n.
        s.size = s.values.size();
        s.input = INPUT_FROM_FILE;
    }
    return o;
}

} // namespace

std::string RunEndName(RunEnd end)
{
    switch (end) {
    case RunEnd::Sorted: return "sorted";
    case RunEnd::NotSorted: return "not sorted";
    case RunEnd::Stopped: return "stopped";
    case RunEnd::Failed: return "failed";
    }
    // Reached only by a value outside the four named ends.
    return "failed";
}

RunEnd WriteTrace(const RenderSettings& s, TraceFormat format, std::FILE* out, std::string* failure)
{
    SortArray array;
    // The run paints nothing and plays no sound; only the pacer sees its accesses.
    array.m_painted = false;
    SortRun& run = array.run();
    run.sound_on = false;
    run.pivot_rule = static_cast<int32_t>(s.pivot);
    // Values from a file are used as they stand. Otherwise the fill also takes the algorithm.
    if (!s.values.empty()) array.SetValues(s.values);
    else array.FillArrayFor(static_cast<unsigned int>(s.input), s.size, s.seed, s.algorithm);
    // Seeds the random pivot from the same seed as the shuffle, so one seed repeats the whole
    // trace.
    run.Seed(s.seed); // the random pivot's numbers

    // a script's line is its own: the line that made the access
    const bool has_lines = FindListing(AlgoEntry(s.algorithm)) != nullptr || IsUserAlgorithm(s.algorithm);
    // The writer must be made after the array is filled, so its shadow holds the input. It must
    // outlive the run, whose accesses all reach its Pace.
    TraceWriter writer(array, format, out, has_lines, s.from, s.to);
    const RunEnd end = RunSortAlgorithm(array, s.algorithm);
    // End flushes the trailing stores and writes the summary. The writer's destructor then
    // detaches it when WriteTrace returns.
    writer.End(end);
    if (failure) *failure = run.failure;
    return end;
}

// Exits with EXIT_USAGE for bad arguments and EXIT_FAILED only for a failed run. Every other end,
// not sorted and stopped included, gives EXIT_DONE.
int TraceCommand(int argc, char** argv)
{
    Options o;
    try {
        o = ParseOptions(argc, argv);
    }
    catch (const UsageError& e) {
        if (!e.message.empty()) CliError(e.message);
        return EXIT_USAGE;
    }
    if (o.help) {
        PrintHelp();
        return EXIT_DONE;
    }
    // the size limit holds as for render
    std::string capped;
    // ShowcaseRun may lower the settings to the algorithm's size limit. Any explanation comes back
    // in capped and is printed as a note.
    o.settings = ShowcaseRun(o.settings, o.settings.algorithm, capped);
    if (!capped.empty()) {
        // The message follows "note: ", so its first letter is lowered. The cast to unsigned char
        // keeps tolower defined for any byte.
        capped[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(capped[0])));
        CliError("note: " + capped);
    }
    const RenderSettings& s = o.settings;
    // Warns when an input type that needs an adversary meets an algorithm no adversary drives. An
    // index from g_algolist_size on is the user's own script.
    if (s.values.empty() && g_input_types[s.input].per_algorithm && !AdversaryDrives(s.algorithm)) {
        const std::string name = AlgoEntry(s.algorithm).name.utf8_str().data();
        CliError("note: " + name +
                 (s.algorithm < g_algolist_size ? " makes no comparisons, so no adversary can drive it"
                                                : " is your own: no adversary runs it") +
                 "; tracing a shuffle instead");
    }
    std::string failure;
    const RunEnd end = WriteTrace(s, o.format, stdout, &failure);
    // Only a failed run reports its failure message and a failure status.
    if (end == RunEnd::Failed) {
        CliError(failure);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}
