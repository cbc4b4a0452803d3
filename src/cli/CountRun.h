// quorvex count, the counting itself: which cells to run, one cell's runs on
// the headless core, and the worker processes that share the cells out.
#ifndef QUORVEX_COUNTRUN_H
#define QUORVEX_COUNTRUN_H

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SortInput.h"

class SortArray;

// Sizes a count accepts. Far beyond what the window shows, and still small
// enough for the 64-bit counters and the array's 32-bit indices.
constexpr size_t COUNT_MIN_SIZE = 1;
constexpr size_t COUNT_MAX_SIZE = size_t(1) << 20;

// Parses a size list: comma-separated items, each a size ("100"), a range
// with a factor ("16..2048x2": 16, 32, ..., 2048) or a range with a step
// ("100..1000+100"). The sizes come out ascending, each once. On a syntax
// error returns false and leaves a one-line message in `error`.
bool ParseSizes(const std::string& text, std::vector<size_t>& sizes, std::string& error);

// Why the catalogue entry at `algorithm` is not run on `size` items, or an
// empty string if it is run: above the entry's listed size limit a run would
// take longer than anyone waits (bogo sort on 11 items, slow sort on 200).
std::string SkipReason(size_t algorithm, size_t size);

// The seed of the shuffle (and of the random pivot) of repetition `rep` of a
// cell. Every algorithm therefore sorts the same inputs under one seed.
uint32_t RunSeed(uint32_t seed, size_t input, size_t size, unsigned rep);


// One (algorithm, input type, size) to count, repeated `repeats` times.
struct CountCell
{
    size_t algorithm; // catalogue position
    size_t input;     // input type position, or INPUT_FROM_FILE
    size_t size;
    unsigned repeats;
    // INPUT_FROM_FILE: the arrays of CountSettings::file_arrays that are
    // the repetitions, one each (`repeats` of them, all of `size` items)
    std::vector<size_t> lines = {};
};

// Settings shared by every run of a count.
struct CountSettings
{
    uint32_t seed = 1;
    int32_t pivot = 0; // the runs' pivot rule (the quick sorts')
    // the arrays read from --input-file, in the file's order
    std::vector<std::vector<int32_t>> file_arrays;
    // A cell whose runs take longer than this many seconds each (this times
    // its repetitions in all) is ended and recorded as failed; 0: no limit.
    double timeout = 0;
};

struct CountStats
{
    double mean = 0;
    uint64_t min = 0, max = 0;
};

// The numbers of a counted cell, over its repetitions: plain data, which a
// worker process sends back as it is.
struct CellCounts
{
    unsigned repeats = 0;
    CountStats comparisons, accesses;
    double inversions = 0; // mean of the inputs' inversions, before the runs
    double runs = 0;       // mean of the inputs' runs, before the runs
    bool sorted = false;   // every result passed the result check
    double ms_per_run = 0; // processor time of one run, mean
};

struct CellResult : CellCounts
{
    enum State { PENDING, COUNTED, SKIPPED, FAILED };
    State state = PENDING;
    std::string reason; // why SKIPPED or FAILED; for COUNTED, a note or nothing
    // the counts above: COUNTED only
};

// Runs one cell in this process through the core's one way of running an
// algorithm (fill, the algorithm, the result check), as the window's worker
// would at no delay, with the sound off and nothing painted. Uses `array` and
// its run; the seed of each repetition seeds both the shuffle and the run's
// random numbers (and so the adversary's input, made for each repetition).
// A file's arrays are taken as they are, and every run on them starts its
// random numbers from the count's seed, as a render with that seed does.
CellResult RunCell(const CountCell& cell, const CountSettings& settings, SortArray& array);

// Counts the cells in up to `jobs` worker processes (each runs whole cells,
// so the counts are those of RunCell) and returns their results in the
// cells' order. Skipped cells are not sent to a worker. `progress` is called
// after each finished cell with the number done. If `*interrupted` becomes
// non-zero, the workers are ended and the cells not done stay PENDING.
std::vector<CellResult> CountCells(const std::vector<CountCell>& cells, const CountSettings& settings,
                                   unsigned jobs, const std::function<void(size_t done)>& progress,
                                   volatile std::sig_atomic_t* interrupted);

#endif
