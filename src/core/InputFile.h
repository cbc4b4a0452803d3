// Arrays of the user's own values, read from a text file: integers from 0 to
// 2^31-1 separated by spaces, commas or newlines, one array per non-empty
// line.
#ifndef QUORVEX_INPUTFILE_H
#define QUORVEX_INPUTFILE_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct InputFileLimits
{
    size_t max_size = 2048;    // values in one array
    size_t max_arrays = 1;     // arrays in the file
    size_t max_values = size_t(1) << 24; // values in all arrays together
    bool first_only = false;   // read the first array and stop there, whatever follows
};

constexpr int32_t INPUT_FILE_MAX_VALUE = 2147483647;

// Reads the arrays of the file at `path` ("-" is standard input). On a
// problem returns false and leaves one line in `error` naming the file, the
// line and the problem.
bool ReadInputFile(const std::string& path, const InputFileLimits& limits,
                   std::vector<std::vector<int32_t>>& arrays, std::string& error);

// The same from a stream; `name` is how messages name it.
bool ReadInputArrays(std::istream& in, const std::string& name, const InputFileLimits& limits,
                     std::vector<std::vector<int32_t>>& arrays, std::string& error);

#endif
