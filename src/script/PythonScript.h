// The user's own algorithms in Python: a .py file that defines sort(a), and
// optionally NAME and DESCRIPTION, run by an embedded CPython on the same
// instrumented array as the catalogue's algorithms (the API and its counting
// rules: docs/python.md).
#ifndef QUORVEX_PYTHONSCRIPT_H
#define QUORVEX_PYTHONSCRIPT_H

#include <cstddef>
#include <string>
#include <vector>

#include "UserAlgo.h"

class PythonScript : public UserAlgorithm
{
public:
    // Reads the file's NAME and DESCRIPTION (string literals at the top level)
    // without running any of it; a file without NAME, or one that does not
    // parse, is named after its file (the run then reports the syntax error).
    // False, with a one-line message in `error`, if the file cannot be read.
    bool Load(const std::string& file, std::string& error);

    // Reads the file again (edits take effect at the next run) and runs it on
    // this thread: its top level, then sort(a). Ends with SortAbort within a
    // few milliseconds of `stop` saying so, also in a loop that never touches
    // the array; throws SortFailure with "FILE:LINE: Exception: message" and
    // the line's text on a second line when the script fails.
    void Sort(SortArray& A, const StopQuery& stop) override;
};

// Whether a name given where an algorithm is expected is a script's path.
bool IsScriptPath(const std::string& text);

// Adds the script at `path` to the user's algorithms, or finds it if it was
// added before (its NAME read again), and stores its position. False, with
// a one-line message, if it cannot be read.
bool OpenUserAlgorithm(const std::string& path, size_t& position, std::string& error);

// The folder whose scripts are listed at start: $XDG_DATA_HOME/quorvex/algorithms,
// or ~/.local/share/quorvex/algorithms.
std::string UserAlgorithmFolder();

// Adds every .py file of that folder, by file name, once per process. Returns
// one message per file that could not be read. Never looks anywhere else.
std::vector<std::string> LoadUserAlgorithms();

// For tests and benchmarks: starts the interpreter if it is not running yet.
void EnsurePython();

#endif
