// The command line: quorvex COMMAND [options]. Nothing here opens a display.
#ifndef QUORVEX_CLI_H
#define QUORVEX_CLI_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "VideoFile.h"

class wxArrayString;

// Runs the command that argv[1] names (or --help, --version) and returns the
// process's exit status: 0 done, 1 the work failed, 2 a usage error.
int RunCommandLine(int argc, char** argv);

// Exit statuses of every command.
enum { EXIT_DONE = 0, EXIT_FAILED = 1, EXIT_USAGE = 2, EXIT_INTERRUPTED = 130 /* as a shell reports a Ctrl-C */ };

// The exit status for how a video file's rendering ended.
int ExitStatus(VideoStatus status);

// Prints "quorvex: MESSAGE" on stderr.
void CliError(const std::string& message);

// --- the small parsers every command shares ---

// The text without the blanks and tabs around it.
std::string Trim(const std::string& text);

enum class ParsedNumber { OK, NOT_A_NUMBER, OUT_OF_RANGE };

// A whole decimal number, digits only, from low to high. Digits beyond what
// 64 bits hold are out of range like any other number above high: nothing
// wraps around.
ParsedNumber ParseWholeNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t& value);

// WxH: two whole numbers joined by an x, each side from its low to its high.
// Either side out of range makes the pair out of range.
ParsedNumber ParseWxH(const std::string& text, uint64_t low_w, uint64_t low_h, uint64_t high_w, uint64_t high_h,
                      int& width, int& height);

// A usage message about a number: `message`, and for a number out of range
// " (out of range)" after it.
std::string NumberMessage(const std::string& message, ParsedNumber result);

struct option;
// The usage message for getopt_long's report of a bad option ('?' or ':',
// just returned as c, with `longs` the command's long options): names the
// option as it was written, says whether it is unknown, needs a value or
// takes none, and points to 'quorvex COMMAND --help'.
std::string OptionError(int c, char** argv, const option* longs, const char* command);


// Looks up a catalogue entry, an input type or a pivot rule by its name as
// `quorvex list` prints it (case ignored) or by its position there (from 1).
// On success stores the 0-based index and returns true; otherwise prints one
// line naming the text, its option and the valid choices (for the long list
// of algorithms, the closest few names and a pointer to 'quorvex list'), and
// returns false.
bool FindAlgorithm(const std::string& text, size_t& index);
bool FindInputType(const std::string& text, size_t& index);
bool FindPivotRule(const std::string& text, size_t& index);
bool FindLook(const std::string& text, size_t& index);

// Adds the entries of a comma-separated list of names, positions (as the
// finders take them), 'all' (the first all_count names) or, where group is
// given, names of groups, each once. A name may itself hold a comma
// ("Quick Sort (ternary, LR ptrs)"). Prints the choices and returns false for
// a piece that names nothing.
bool ParseChoices(const std::string& text, const wxArrayString& names,
                  bool (*find)(const std::string&, size_t&), std::vector<size_t>& chosen,
                  bool (*group)(const std::string&, std::vector<size_t>&) = nullptr,
                  size_t all_count = size_t(-1));
// A family's name ("merge", case ignored) adds its entries in catalogue order.
bool AddFamily(const std::string& text, std::vector<size_t>& chosen);
// The names of the catalogue and the user's algorithms, by position.
wxArrayString AlgorithmNames();

// The looks' names in order, as `quorvex list` prints them.
wxArrayString LookNames();

// The commands, each with its own options; argv[0] is the command's name.
int ListCommand(int argc, char** argv);
int RenderCommand(int argc, char** argv);
int CountCommand(int argc, char** argv);
int RaceCommand(int argc, char** argv);
int TraceCommand(int argc, char** argv);

#endif
