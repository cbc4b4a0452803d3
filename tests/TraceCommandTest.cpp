// quorvex trace: its records against the run's own counters and final array
// for every catalogue entry, its stretch, its formats, its errors, and the
// program's trace piped into the replay script of examples/trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "CommandRun.h"
#include "ParamName.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "TraceRun.h"
#include "Trace.h"

namespace {

// One row of the CSV trace. Cells left empty in a row take the defaults here: index and index2
// become -1, the values and line become 0.
struct Record
{
    uint64_t access = 0;
    std::string kind;
    long long index = -1, value = 0, index2 = -1, value2 = 0;
    uint64_t comparisons = 0, accesses = 0;
    int line = 0;
    std::string result;
};

// Splits on every comma, keeping empty cells between commas. std::getline yields nothing after a
// trailing comma, so that last empty cell is added by hand: "1,read,1,1,,,0,1,3," gives nine cells
// from getline plus one, ten in all.
std::vector<std::string> SplitCsv(const std::string& row)
{
    std::vector<std::string> cells;
    std::stringstream s(row);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    if (!row.empty() && row.back() == ',') cells.push_back("");
    return cells;
}

// An empty cell gives `none`. Anything else goes through std::stoll, which throws on text that is
// not a number.
long long Number(const std::string& cell, long long none) { return cell.empty() ? none : std::stoll(cell); }

// Checks the header, then parses each row into a Record. A row without exactly ten cells adds a
// failure and ends the parse, so only the rows before it are returned.
std::vector<Record> ParseCsv(const std::string& text)
{
    std::vector<Record> records;
    std::stringstream s(text);
    std::string row;
    std::getline(s, row);
    EXPECT_EQ(row, "access,kind,index,value,index2,value2,comparisons,accesses,line,result");
    while (std::getline(s, row)) {
        const std::vector<std::string> c = SplitCsv(row);
        EXPECT_EQ(c.size(), 10u) << row;
        if (c.size() != 10) break;
        Record r;
        r.access = static_cast<uint64_t>(std::stoull(c[0]));
        r.kind = c[1];
        r.index = Number(c[2], -1);
        r.value = Number(c[3], 0);
        r.index2 = Number(c[4], -1);
        r.value2 = Number(c[5], 0);
        r.comparisons = static_cast<uint64_t>(std::stoull(c[6]));
        r.accesses = static_cast<uint64_t>(std::stoull(c[7]));
        r.line = static_cast<int>(Number(c[8], 0));
        r.result = c[9];
        records.push_back(r);
    }
    return records;
}

// open_memstream gives a FILE that writes into a growing heap buffer. `data` and `size` are only
// final once the stream is closed, so fclose must come before the string is built. The buffer is
// then released with free. `end`, when given, receives how the traced run ended.
std::string Traced(const RenderSettings& s, TraceFormat format, RunEnd* end = nullptr)
{
    char* data = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    const RunEnd e = WriteTrace(s, format, out);
    std::fclose(out);
    std::string text(data, size);
    free(data);
    if (end) *end = e;
    return text;
}

// Counts every paced access of the untraced run, so its total can be matched against the access
// numbers in the trace.
class CountingPacer : public SortDelay
{
public:
    void Pace() override { ++paced; }
    uint64_t paced = 0;
};

// Every entry on a small shuffle (at most its size limit).
class TraceAgreement : public ::testing::TestWithParam<size_t>
{
};

TEST_P(TraceAgreement, RecordsAgreeWithTheRun)
{
    const size_t entry = GetParam();
    RenderSettings s;
    s.algorithm = entry;
    // Caps the size at seven, lower still for entries whose size limit is smaller.
    s.size = std::min<size_t>(7, g_algolist[entry].size_limit);
    s.seed = 11;
    s.pivot = 4; // median of three for the quick sorts: more lines taken

    RunEnd end;
    const std::vector<Record> records = ParseCsv(Traced(s, TraceFormat::Csv, &end));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(end, RunEnd::Sorted);

    // the same run, untraced
    SortArray A;
    A.m_painted = false;
    A.run().pivot_rule = static_cast<int32_t>(s.pivot);
    // Filled and seeded from the same settings as the traced run. The checks below rely on both
    // runs taking the same path.
    A.FillArrayFor(0, s.size, s.seed, entry);
    A.run().Seed(s.seed);
    const std::vector<int> input = Values(A);
    CountingPacer pacer;
    A.run().pacer = &pacer;
    EXPECT_EQ(RunSortAlgorithm(A, entry), RunEnd::Sorted);
    A.run().pacer = nullptr;

    // The last record must be the summary. The loop below walks all the records before it.
    const Record& summary = records.back();
    EXPECT_EQ(summary.kind, "end");
    EXPECT_EQ(summary.result, "sorted");
    std::vector<int> replayed = input;
    uint64_t paced = 0, last_accesses = 0, last_comparisons = 0;
    // `replayed` starts as the input and takes in each record's values, so at every record it
    // holds what the records so far imply the array contains.
    for (size_t k = 0; k + 1 < records.size(); ++k) {
        const Record& r = records[k];
        ASSERT_GE(r.index, 0);
        ASSERT_LT(static_cast<size_t>(r.index), replayed.size());
        if (r.kind == "read" || r.kind == "peek") {
            // a read gives the value the records so far leave there
            EXPECT_EQ(r.value, replayed[static_cast<size_t>(r.index)]) << "record " << k;
        }
        else if (r.kind == "write") {
            // A write always changes the value at its index. An unchanged one would have shown as
            // a read.
            EXPECT_NE(r.value, replayed[static_cast<size_t>(r.index)]) << "record " << k;
        }
        else if (r.kind == "swap-start") {
            // swap-start carries the two values before the exchange, and swap-end carries them
            // after it, crossed.
            EXPECT_EQ(r.value, replayed[static_cast<size_t>(r.index)]);
            EXPECT_EQ(r.value2, replayed[static_cast<size_t>(r.index2)]);
        }
        else if (r.kind == "swap-end") {
            // the items exchanged
            EXPECT_EQ(r.value, replayed[static_cast<size_t>(r.index2)]);
            EXPECT_EQ(r.value2, replayed[static_cast<size_t>(r.index)]);
        }
        else {
            // Any other kind must be a store. A store takes the number of the access before it and
            // does not advance `paced`.
            ASSERT_EQ(r.kind, "store") << "record " << k;
            EXPECT_EQ(r.access, paced) << "a store carries the number of the access it follows";
        }
        if (r.kind != "store") {
            // Every other record is numbered consecutively from 1.
            EXPECT_EQ(r.access, ++paced);
        }
        // Both counters never decrease from one record to the next.
        EXPECT_GE(r.accesses, last_accesses);
        EXPECT_GE(r.comparisons, last_comparisons);
        last_accesses = r.accesses;
        last_comparisons = r.comparisons;
        // For reads and swap-start this rewrites the values already there. Writes, stores and
        // swap-end change the array.
        replayed[static_cast<size_t>(r.index)] = static_cast<int>(r.value);
        if (r.index2 >= 0) replayed[static_cast<size_t>(r.index2)] = static_cast<int>(r.value2);
    }
    // The trace paced exactly as often as the untraced run, and the summary's access number is
    // that total.
    EXPECT_EQ(paced, pacer.paced);
    EXPECT_EQ(summary.access, pacer.paced);
    EXPECT_EQ(summary.comparisons, A.run().comparisons.load());
    EXPECT_EQ(summary.accesses, A.run().accesses.load());
    EXPECT_EQ(replayed, Values(A));

    // lines exactly where the entry has a listing, within it
    const AlgoListing* listing = FindListing(g_algolist[entry]);
    bool any_line = false;
    for (const Record& r : records) {
        // A line of 0 means the cell was empty, as for the result check's peeks.
        any_line = any_line || r.line != 0;
        if (listing) {
            EXPECT_LE(static_cast<size_t>(r.line), ListingLines(*listing).size());
        }
    }
    // Some record carries a line exactly when the entry has a listing.
    EXPECT_EQ(any_line, listing != nullptr);
}

std::vector<size_t> RepeatableEntries()
{
    std::vector<size_t> entries;
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (g_algolist[k].IsRepeatable()) entries.push_back(k);
    return entries;
}

INSTANTIATE_TEST_SUITE_P(Trace, TraceAgreement, ::testing::ValuesIn(RepeatableEntries()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return ParamName(std::string(g_algolist[info.param].name.utf8_str()));
                         });

size_t EntryNamed(const std::string& name)
{
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (g_algolist[k].name == wxString::FromUTF8(name)) return k;
    // An unknown name fails the test but returns entry 0, so the caller can still go on.
    ADD_FAILURE() << name;
    return 0;
}

TEST(Trace, InsertionSortRecordsByHand)
{
    RenderSettings s;
    s.algorithm = EntryNamed("Insertion Sort");
    s.values = {3, 1, 2};
    s.input = INPUT_FROM_FILE;
    s.size = 3;
    // Nine counted accesses and three comparisons, then the result check's three peeks bring the
    // paced count to 12. The end row repeats access 12.
    EXPECT_EQ(Traced(s, TraceFormat::Csv),
              "access,kind,index,value,index2,value2,comparisons,accesses,line,result\n"
              "1,read,1,1,,,0,1,3,\n"
              "2,read,0,3,,,0,2,5,\n"
              "3,swap-start,0,3,1,1,1,3,7,\n"
              "4,swap-end,0,1,1,3,1,4,7,\n"
              "5,read,2,2,,,1,5,3,\n"
              "6,read,1,3,,,1,6,5,\n"
              "7,swap-start,1,3,2,2,2,7,7,\n"
              "8,swap-end,1,2,2,3,2,8,7,\n"
              "9,read,0,1,,,2,9,5,\n"
              // the result check: paced, not counted, on no line
              "10,peek,0,1,,,3,9,,\n"
              "11,peek,1,2,,,3,9,,\n"
              "12,peek,2,3,,,3,9,,\n"
              "12,end,,,,,3,9,,sorted\n");
    const std::string jsonl = Traced(s, TraceFormat::Jsonl);
    const std::string first_two =
        "{\"access\":1,\"kind\":\"read\",\"index\":1,\"value\":1,\"comparisons\":0,\"accesses\":1,\"line\":3}\n"
        "{\"access\":2,\"kind\":\"read\",\"index\":0,\"value\":3,\"comparisons\":0,\"accesses\":2,\"line\":5}\n";
    // In JSONL the absent index2 and value2 are left out rather than written empty, and a peek's
    // line is null.
    EXPECT_EQ(jsonl.substr(0, first_two.size()), first_two);
    EXPECT_NE(jsonl.find("{\"access\":3,\"kind\":\"swap-start\",\"index\":0,\"value\":3,\"index2\":1,\"value2\":1,"), std::string::npos);
    EXPECT_NE(jsonl.find("{\"access\":10,\"kind\":\"peek\",\"index\":0,\"value\":1,\"comparisons\":3,\"accesses\":9,\"line\":null}\n"), std::string::npos);
    const std::string last = "{\"kind\":\"end\",\"paced\":12,\"comparisons\":3,\"accesses\":9,\"result\":\"sorted\"}\n";
    EXPECT_EQ(jsonl.substr(jsonl.size() - last.size()), last);

    // a stretch: accesses 3 to 5, the run ended after 5
    s.from = 3;
    s.to = 5;
    RunEnd end;
    const std::vector<Record> stretch = ParseCsv(Traced(s, TraceFormat::Csv, &end));
    EXPECT_EQ(end, RunEnd::Stopped);
    ASSERT_EQ(stretch.size(), 4u);
    EXPECT_EQ(stretch[0].access, 3u);
    EXPECT_EQ(stretch[2].access, 5u);
    EXPECT_EQ(stretch[3].kind, "end");
    EXPECT_EQ(stretch[3].result, "stopped");
    EXPECT_EQ(stretch[3].access, 5u);
}

// Writes through a reference the algorithm holds show as stores.
TEST(Trace, CycleSortStoresCarryTheArrayAlong)
{
    RenderSettings s;
    s.algorithm = EntryNamed("Cycle Sort");
    s.values = {2, 0, 1};
    s.input = INPUT_FROM_FILE;
    s.size = 3;
    // Cycle Sort writes through held references, and each such write appears as a store record.
    const std::vector<Record> records = ParseCsv(Traced(s, TraceFormat::Csv));
    size_t stores = 0;
    for (const Record& r : records) stores += r.kind == "store";
    EXPECT_GT(stores, 0u);
}

// The program: errors as render's, and a trace piped into the replay script.
std::string TempPath(const std::string& name)
{
    // The process id keeps the paths of test processes running at the same time apart.
    return testing::TempDir() + "trace_test_" + std::to_string(getpid()) + "_" + name;
}

TEST(TraceCommand, ErrorsNameTheOption)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"trace", "-a", "Heap Srot"}, "quorvex: unknown algorithm 'Heap Srot' (-a); did you mean 'Heap Sort'?"},
        {{"trace", "-n", "0"}, "quorvex: --size takes a whole number from 1 to 1048576, not '0' (out of range)"},
        {{"trace", "--format", "xml"}, "quorvex: unknown format 'xml' (--format); choose one of csv, jsonl"},
        {{"trace", "--pivot", "nowhere"}, "quorvex: unknown pivot rule 'nowhere' (--pivot)"},
        {{"trace", "--from", "5", "--to", "2"}, "quorvex: --to 2 comes before --from 5"},
        {{"trace", "--colour"}, "quorvex: unknown option '--colour'; see 'quorvex trace --help'"},
    };
    for (const Case& c : cases) {
        // Every bad option exits with status 2 and writes nothing to stdout. Only the start of
        // stderr is compared, so any text after the message is allowed.
        const CommandOutcome o = RunCommand(c.args, TempPath("err_"));
        EXPECT_EQ(o.status, 2) << c.args[1];
        EXPECT_EQ(o.err.compare(0, c.message.size(), c.message), 0) << o.err;
        EXPECT_TRUE(o.out.empty());
    }
    // --help succeeds with status 0 and prints its usage on stdout.
    const CommandOutcome help = RunCommand({"trace", "--help"}, TempPath("help_"));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: quorvex trace"), std::string::npos);
}

TEST(TraceCommand, PipedIntoTheReplayScriptRecreatesTheFinalArray)
{
    const std::string values = TempPath("values.txt");
    // Eleven values, 3 among them twice, so the replay must also keep equal keys.
    std::ofstream(values) << "5 3 9 1 7 3 8 2 6 0 4\n";
    for (const char* name : {"Heap Sort", "Cycle Sort", "Tim Sort", "Quick Sort (LR ptrs)"}) {
        // The name goes in single quotes because the names contain spaces and parentheses. The
        // shell runs both programs, and the replay script reads the trace from the pipe and the
        // start values from the file.
        const std::string cmd = std::string(QUORVEX_PROGRAM) + " trace -a '" + name + "' --input-file " + values +
                                " | python3 " + QUORVEX_EXAMPLES + "/trace/replay.py " + values;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        // pclose returns the pipeline's exit status, which is zero only if the last command, the
        // replay script, succeeded.
        EXPECT_EQ(pclose(p), 0) << name;
        EXPECT_EQ(out, "0 1 2 3 3 4 5 6 7 8 9\n") << name;
    }
}

} // namespace
