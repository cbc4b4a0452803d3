/*
 * Dispatches the command line to a command from a table and holds the small parsers and lookups
 * every command shares. RunCommandLine silences the toolkit's log and routes stdout through a
 * stream that records the first failed write, then RunCommand answers --help and --version or
 * finds the command by name, loads the user's algorithms and hands it argv shifted by one. The
 * four finders all go through Find, which takes a position from 1 or a name with case ignored and,
 * on failure, prints the choices or, for a long list, the closest few names by edit distance.
 * ParseChoices splits a comma list, joining back pieces whose comma belongs to a name, and adds
 * each index once.
 */
#include "Cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <getopt.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/log.h>

#include "FrameRenderer.h"
#include "PythonScript.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "UserAlgo.h"
#include "Version.h"

namespace {

// One entry of the command table: the word typed after quorvex, the function that runs it, and the
// line the usage prints for it.
struct Command
{
    const char* name;
    // Receives argc and argv shifted by one, so argv[0] is the command's own name, and returns the
    // process's exit status.
    int (*run)(int argc, char** argv);
    const char* summary;
};

// RunCommand matches names in this order and stops at the first match, and the usage lists them in
// the same order.
const Command COMMANDS[] = {
    {"list", ListCommand, "list the algorithms, input types and pivot rules with their positions"},
    {"render", RenderCommand, "render one run to a video file (.mp4, .mkv, .webm) or a sound file (.wav)"},
    {"race", RaceCommand, "race several algorithms on one input, side by side, into a video file"},
    {"count", CountCommand, "count comparisons and accesses across algorithms, inputs and sizes"},
    {"trace", TraceCommand, "write every array access of one run as a record (CSV or JSON lines)"},
};

void PrintUsage(FILE* out)
{
    std::fprintf(out,
                 "Usage: quorvex                      open the window\n"
                 "       quorvex COMMAND [OPTIONS]    run a command; no display needed\n"
                 "       quorvex --help | --version\n"
                 "\nCommands:\n");
    // Names are padded to eight columns, so a name longer than eight letters pushes its summary
    // out of line.
    for (const Command& c : COMMANDS) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
    std::fprintf(out, "\n'quorvex COMMAND --help' describes a command's options.\n");
}

std::string Names(const wxArrayString& names)
{
    // Each name is quoted and joined by ", ": {"a", "b"} gives "'a', 'b'"; an empty list gives "".
    std::string all;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) all += ", ";
        all += "'" + std::string(names[i].utf8_str()) + "'";
    }
    return all;
}

// Edit distance between two texts, case ignored: the fewest letters to
// insert, delete or change to turn one into the other.
size_t Distance(const std::string& a, const std::string& b)
{
    // Only one row of the table is kept: row[j] is the distance from the first i letters of a to
    // the first j of b, and diagonal carries the previous row's row[j-1] before it was
    // overwritten. "sort" against "Sorts" gives 1, since case is ignored and one letter is
    // inserted.
    std::vector<size_t> row(b.size() + 1);
    // Turning an empty start of a into b's first j letters takes j insertions.
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // Deleting a's letter (above), inserting b's (left), or keeping or changing it
            // (diagonal), whichever is cheapest.
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    // With a empty the loop never runs, and the result is b's length.
    return row[b.size()];
}

// Up to three names close to text, closest first (in their order among
// equals): those within a third of its length in edit distance (at least 2)
// of the name or of its start ("Quick Sorts" is close to "Quick Sort (LR
// ptrs)"), and no further than one more than the closest; else those that
// hold it.
std::vector<size_t> Closest(const wxArrayString& names, const std::string& text)
{
    const size_t most = 3;
    const std::string wanted = Trim(text);
    // A third of the trimmed text's length, but never below 2: "Heap" (4 letters) allows 2, "Quick
    // Sorts" (11) allows 3.
    const size_t limit = std::max<size_t>(2, wanted.size() / 3);
    std::vector<std::pair<size_t, size_t>> near; // distance, index
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name(names[i].utf8_str());
        // Comparing also with the name cut to the text's length lets a start match a long name:
        // "quick" against "Quick" gives 0.
        const size_t d = std::min(Distance(wanted, name), Distance(wanted, name.substr(0, wanted.size())));
        if (d <= limit) near.emplace_back(d, i);
    }
    // Only when nothing is near, and for texts of three letters or more, every name that holds the
    // text with case ignored counts, each at distance 0.
    if (near.empty() && wanted.size() >= 3) {
        std::string lower = wanted;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (size_t i = 0; i < names.size(); ++i) {
            std::string name(names[i].utf8_str());
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name.find(lower) != std::string::npos) near.emplace_back(0, i);
        }
    }
    // Pairs order by distance, then by index, so equals keep the list's order.
    std::stable_sort(near.begin(), near.end());
    std::vector<size_t> closest;
    // the closest and those one letter further, not a mix of near and far
    for (size_t k = 0; k < near.size() && k < most && near[k].first <= near[0].first + 1; ++k)
        closest.push_back(near[k].second);
    return closest;
}

// Lists longer than this are not spelled out in a message: the closest names
// and a pointer to 'quorvex list' instead.
const size_t MOST_LISTED = 24;

// A text made only of digits is always taken as a position, never as a name: a number outside 1 to
// the list's size prints the range and stops. Names are compared with the text as given, while the
// position is read from the trimmed text.
bool Find(const char* what, const char* option, const wxArrayString& names, const std::string& text,
          size_t& index)
{
    uint64_t pos = 0;
    // For 40 names, "3" gives OK with pos 3, which becomes index 2; "41" gives OUT_OF_RANGE.
    const ParsedNumber r = ParseWholeNumber(Trim(text), 1, names.size(), pos);
    if (r != ParsedNumber::NOT_A_NUMBER) {
        if (r == ParsedNumber::OK) {
            index = static_cast<size_t>(pos - 1);
            return true;
        }
        CliError("no " + std::string(what) + " at position " + text + " (" + option + "); positions run from 1 to " +
                 std::to_string(names.size()) + " (see 'quorvex list')");
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].utf8_str(), text.c_str()) == 0) {
            index = i;
            return true;
        }
    const std::string unknown = "unknown " + std::string(what) + " '" + text + "' (" + option + ")";
    // Lists of up to MOST_LISTED names are spelled out whole; longer ones get the closest names.
    if (names.size() <= MOST_LISTED) {
        CliError(unknown + "; choose one of " + Names(names) + ", or a position from 1 to " +
                 std::to_string(names.size()));
        return false;
    }
    const std::vector<size_t> closest = Closest(names, text);
    std::string guess;
    for (size_t k = 0; k < closest.size(); ++k) {
        // Joins the guesses as "'A'", "'A' or 'B'", or "'A', 'B' or 'C'".
        if (k) guess += k + 1 == closest.size() ? " or " : ", ";
        guess += "'" + std::string(names[closest[k]].utf8_str()) + "'";
    }
    // With no guess the message goes on straight to 'quorvex list'.
    CliError(unknown + (guess.empty() ? ";" : "; did you mean " + guess + "?") + " 'quorvex list' shows all " +
             std::to_string(names.size()) + " with their positions");
    return false;
}

} // namespace

std::string Trim(const std::string& text)
{
    // Only blanks and tabs are stripped, not newlines; a text of blanks alone gives "".
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

ParsedNumber ParseWholeNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t& value)
{
    // A sign, a blank or empty text is NOT_A_NUMBER rather than OUT_OF_RANGE, which lets Find tell
    // a name from a position.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return ParsedNumber::NOT_A_NUMBER;
    uint64_t v = 0;
    for (const char c : text) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // The check comes before the multiplication: v * 10 + digit fits exactly when v is at most
        // (UINT64_MAX - digit) / 10. For "18446744073709551616" the last digit finds v =
        // 1844674407370955161 above 1844674407370955160.
        if (v > (UINT64_MAX - digit) / 10) return ParsedNumber::OUT_OF_RANGE;
        v = v * 10 + digit;
    }
    if (v < low || v > high) return ParsedNumber::OUT_OF_RANGE;
    // value is written only on OK, so on failure the caller's variable keeps what it held.
    value = v;
    return ParsedNumber::OK;
}

ParsedNumber ParseWxH(const std::string& text, uint64_t low_w, uint64_t low_h, uint64_t high_w, uint64_t high_h,
                      int& width, int& height)
{
    // The first lowercase x splits the text: "800x600" gives 800 and 600, while "800X600" finds no
    // x and is NOT_A_NUMBER.
    const size_t x = text.find('x');
    if (x == std::string::npos) return ParsedNumber::NOT_A_NUMBER;
    uint64_t w = 0, h = 0;
    const ParsedNumber pw = ParseWholeNumber(text.substr(0, x), low_w, high_w, w);
    const ParsedNumber ph = ParseWholeNumber(text.substr(x + 1), low_h, high_h, h);
    // A side that is no number, such as the empty left of "x600", outweighs a range error on the
    // other side.
    if (pw == ParsedNumber::NOT_A_NUMBER || ph == ParsedNumber::NOT_A_NUMBER) return ParsedNumber::NOT_A_NUMBER;
    if (pw != ParsedNumber::OK || ph != ParsedNumber::OK) return ParsedNumber::OUT_OF_RANGE;
    // The casts keep the value only while high_w and high_h fit in an int.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return ParsedNumber::OK;
}

std::string OptionError(int c, char** argv, const option* longs, const char* command)
{
    // a long option's word always ends before the report, so it is the last
    // one taken; a short option is the letter getopt_long stopped at
    const std::string word = argv[optind - 1];
    const size_t eq = word.find('=');
    const std::string name = word.substr(0, eq);
    bool known_long = false;
    for (const option* o = longs; o->name; ++o)
        if (name == std::string("--") + o->name) known_long = o->val == optopt;
    const bool is_long = word.compare(0, 2, "--") == 0 && (optopt == 0 || known_long);
    // A short option is shown by optopt's letter, since the word may bundle several, as in "-yq".
    const std::string shown = is_long ? name : std::string("-") + static_cast<char>(optopt);
    std::string problem;
    // c is ':' for a missing value when the caller's optstring begins with ':'; otherwise
    // "--overwrite=1" takes no value and anything else is unknown.
    if (c == ':') problem = "option '" + shown + "' needs a value";
    else if (is_long && known_long && eq != std::string::npos) problem = "option '" + shown + "' takes no value";
    else problem = "unknown option '" + shown + "'";
    return problem + "; see 'quorvex " + command + " --help'";
}

std::string NumberMessage(const std::string& message, ParsedNumber result)
{
    return result == ParsedNumber::OUT_OF_RANGE ? message + " (out of range)" : message;
}

int ExitStatus(VideoStatus status)
{
    switch (status) {
    case VideoStatus::Done: return EXIT_DONE;
    case VideoStatus::Failed: return EXIT_FAILED;
    case VideoStatus::OutsideRun: return EXIT_USAGE;
    case VideoStatus::Interrupted: return EXIT_INTERRUPTED;
    }
    // Reached only for a value outside the four cases above.
    return EXIT_FAILED;
}

void CliError(const std::string& message)
{
    std::fprintf(stderr, "quorvex: %s\n", message.c_str());
}

bool FindAlgorithm(const std::string& text, size_t& index)
{
    // A script path opens the user's algorithm, and OpenUserAlgorithm sets its index; its message
    // is printed here.
    if (IsScriptPath(text)) {
        std::string error;
        if (OpenUserAlgorithm(text, index, error)) return true;
        CliError(error);
        return false;
    }
    wxArrayString names;
    // The same list AlgorithmNames builds, so positions match those of -a.
    for (size_t p = 0; p < AlgoCount(); ++p) names.Add(AlgoEntry(p).name);
    return Find("algorithm", "-a", names, text, index);
}

bool FindInputType(const std::string& text, size_t& index)
{
    wxArrayString names;
    SortArray::ListInputTypes(names);
    return Find("input type", "-i", names, text, index);
}

wxArrayString LookNames()
{
    wxArrayString names;
    for (const LookEntry& look : g_looks) names.Add(look.name);
    return names;
}

bool FindLook(const std::string& text, size_t& index)
{
    return Find("look", "--look", LookNames(), text, index);
}

bool FindPivotRule(const std::string& text, size_t& index)
{
    return Find("pivot rule", "--pivot", PivotRuleNames(), text, index);
}

namespace {

int RunCommand(int argc, char** argv)
{
    // argv[1] is read unchecked, so the caller must pass argc of at least 2.
    const char* first = argv[1];
    const bool help = std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0 ||
                      std::strcmp(first, "help") == 0;
    const bool version = std::strcmp(first, "--version") == 0;
    // "quorvex --help x" is a usage error, exit status 2.
    if ((help || version) && argc > 2) {
        CliError(std::string(first) + " takes no arguments, not '" + argv[2] + "' (see 'quorvex --help')");
        return EXIT_USAGE;
    }
    if (help) {
        PrintUsage(stdout);
        return EXIT_DONE;
    }
    if (version) {
        std::printf("quorvex %s\n", QUORVEX_VERSION);
        return EXIT_DONE;
    }
    // The user's algorithms are loaded only after a command matches; each error is printed, but
    // the command still runs.
    for (const Command& c : COMMANDS)
        if (std::strcmp(first, c.name) == 0) {
            // the user's own algorithms, listed after the catalogue's
            for (const std::string& error : LoadUserAlgorithms()) CliError(error);
            return c.run(argc - 1, argv + 1);
        }

    std::string names;
    // Builds "list, render, race, count, trace" from the table.
    for (const Command& c : COMMANDS) names += std::string(names.empty() ? "" : ", ") + c.name;
    CliError("unknown command '" + std::string(first) + "'; the commands are " + names +
             " (see 'quorvex --help')");
    return EXIT_USAGE;
}

} // namespace

namespace {

// stdout for a command: writes to the same descriptor and remembers the
// first write error, which would otherwise be lost with errno by the time
// the output is flushed.
struct CommandOutput
{
    // errno of the first failed write, 0 while none; RunCommandLine sets EBADF when stdout was
    // closed before the command began.
    int first_error = 0;

    // Writes the whole buffer to descriptor 1, retrying after a signal; returning -1 makes the
    // stdio stream mark the error, so ferror sees it later.
    static ssize_t Write(void* cookie, const char* data, size_t size)
    {
        CommandOutput& out = *static_cast<CommandOutput*>(cookie);
        size_t done = 0;
        while (done < size) {
            const ssize_t w = write(STDOUT_FILENO, data + done, size - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // A write that returns 0 writes nothing and sets no errno, so it is recorded as
                // ENOSPC.
                if (!out.first_error) out.first_error = w < 0 ? errno : ENOSPC;
                return -1;
            }
            done += static_cast<size_t>(w);
        }
        return static_cast<ssize_t>(size);
    }
};

} // namespace

int RunCommandLine(int argc, char** argv)
{
    // A command says everything in its own words on stderr; the toolkit's log
    // (timestamped, the window's message boxes) has nothing to add, also from
    // the threads of a race. An assertion still reports itself.
    wxLog::DontCreateOnDemand();
    // The old target is deleted and none installed; DontCreateOnDemand keeps the toolkit from
    // making a new one when something logs.
    delete wxLog::SetActiveTarget(nullptr);

    // Flushed first, so nothing still buffered in the original stream is left behind once stdout
    // points elsewhere.
    std::fflush(stdout);
    FILE* const original = stdout;
    CommandOutput output;
    // F_GETFD fails with EBADF only when descriptor 1 is not open.
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF) {
        // no stdout: the output is lost, which is reported at the end; the
        // descriptor is taken meanwhile, so that no file the command opens
        // gets it and receives the output instead
        output.first_error = EBADF;
        // open takes the lowest free descriptor, which is 1 here; any other number is closed again
        // at once.
        const int fd = open("/dev/null", O_WRONLY);
        if (fd >= 0 && fd != STDOUT_FILENO) close(fd);
    }
    // Only the write function is given: the stream cannot be read or sought, and closing it leaves
    // descriptor 1 open.
    FILE* const stream = fopencookie(&output, "w", cookie_io_functions_t{nullptr, CommandOutput::Write, nullptr, nullptr});
    // If the cookie stream cannot be made, the command writes to the original stdout and only
    // ferror and the flush can report a loss.
    if (stream) stdout = stream;

    const int status = RunCommand(argc, argv);

    // what the command wrote must have arrived: a full disk or a closed
    // stdout is a failure, not a success with the output lost
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) || output.first_error;
    if (stream) {
        stdout = original;
        std::fclose(stream);
    }
    if (failed) {
        // EIO stands in when the flush failed without a recorded errno.
        CliError(std::string("cannot write to standard output: ") + std::strerror(output.first_error ? output.first_error : EIO));
        // A command that already failed keeps its own status, so 2 stays 2; only a success becomes
        // EXIT_FAILED.
        return status == EXIT_DONE ? EXIT_FAILED : status;
    }
    return status;
}

// ---------------------------------------------------------------------------
// Lists of choices

static std::vector<std::string> SplitCommas(const std::string& text)
{
    // Every comma adds one piece: "a,b" gives {"a", "b"}, "a," gives {"a", ""}, and "" gives {""}.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

static void AddOnce(std::vector<size_t>& list, size_t index)
{
    // A linear search keeps each index at its first appearance, in the order the user gave.
    for (size_t i : list)
        if (i == index) return;
    list.push_back(index);
}

bool AddFamily(const std::string& text, std::vector<size_t>& chosen)
{
    AlgoFamily family;
    // False when the text names no family, so ParseChoices goes on to try it as a name.
    if (!FindAlgoFamily(wxString::FromUTF8(text), family)) return false;
    // Only catalogue entries belong to a family; the user's algorithms are never added this way.
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (g_algolist[k].family == family) AddOnce(chosen, k);
    return true;
}

// Pieces are joined again while together they spell a name.
bool ParseChoices(const std::string& text, const wxArrayString& names,
                  bool (*find)(const std::string&, size_t&), std::vector<size_t>& chosen,
                  bool (*group)(const std::string&, std::vector<size_t>&), size_t all_count)
{
    const std::vector<std::string> pieces = SplitCommas(text);
    size_t i = 0;
    while (i < pieces.size()) {
        const std::string piece = Trim(pieces[i]);
        if (strcasecmp(piece.c_str(), "all") == 0) {
            // Bounded by both the list's size and all_count; with the default size_t(-1) that is
            // every name.
            for (size_t k = 0; k < names.size() && k < all_count; ++k) AddOnce(chosen, k);
            ++i;
            continue;
        }
        // Groups are tried before names, so a word that is both adds the whole group.
        if (group && group(piece, chosen)) {
            ++i;
            continue;
        }
        bool matched = false;
        // The untrimmed piece is kept so the blank after a comma survives: "Quick Sort (ternary"
        // and " LR ptrs)" join back to the name.
        std::string joined = pieces[i];
        // Ever longer joins are tried until one equals a name; a join that spells a name wins over
        // the first piece alone, and i then moves past every piece it used.
        for (size_t j = i + 1; j < pieces.size() && !matched; ++j) {
            joined += "," + pieces[j];
            for (size_t k = 0; k < names.size(); ++k)
                if (strcasecmp(names[k].utf8_str(), Trim(joined).c_str()) == 0) {
                    AddOnce(chosen, k);
                    i = j + 1;
                    matched = true;
                    break;
                }
        }
        if (matched) continue;
        size_t index = 0;
        // On failure the finder has already printed the choices, so nothing more is said here.
        if (!find(piece, index)) return false; // it prints the choices
        AddOnce(chosen, index);
        ++i;
    }
    return true;
}

wxArrayString AlgorithmNames()
{
    // Positions run over AlgoCount(), the list FindAlgorithm searches.
    wxArrayString names;
    for (size_t p = 0; p < AlgoCount(); ++p) names.Add(AlgoEntry(p).name);
    return names;
}
