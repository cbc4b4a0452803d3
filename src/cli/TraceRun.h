// quorvex trace: one record per paced access of a run, as data.
#ifndef QUORVEX_TRACERUN_H
#define QUORVEX_TRACERUN_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "RunRecorder.h"
#include "SortRun.h"

enum class TraceFormat { Csv, Jsonl };

// Runs the algorithm of `s` on its input as `quorvex render` fills it (the
// algorithm, input or values, size, pivot rule and seed; nothing drawn or
// sounded) and writes to `out`:
//   - one record per paced access, the result check's included, counted from
//     1: its kind, its indices with the values they hold after the access,
//     the comparisons and accesses counted so far and the listing line the
//     algorithm is on (none for an entry without a listing);
//   - a "store" record for each item changed between two paced accesses by
//     no paced access (a write through a reference the algorithm holds),
//     before the record of the next access, with the number of the access it
//     follows;
//   - a summary record: the paced accesses, the counters and how the run
//     ended.
// Applying every record's indices and values in order to the input gives the
// array as the run leaves it. Only the accesses from s.from to s.to (0: to
// the end) are written; the run ends after access s.to. Returns how it ended;
// for a run that failed, `failure` gets the algorithm's message.
RunEnd WriteTrace(const RenderSettings& s, TraceFormat format, std::FILE* out, std::string* failure = nullptr);

// The summary's word for how a run ended: "sorted", "not sorted", "stopped"
// or "failed".
std::string RunEndName(RunEnd end);

#endif
