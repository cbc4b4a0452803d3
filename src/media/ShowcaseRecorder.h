// A showcase recorded as video frames and sound: the runs of several
// algorithms one after another, each on a fresh fill of the same input type
// and size and each after a title card, on one virtual clock.
#ifndef QUORVEX_SHOWCASERECORDER_H
#define QUORVEX_SHOWCASERECORDER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RunRecorder.h"

// The title card's length before each run, in frames: one and a half seconds.
uint64_t TitleCardFrames(int fps);

// The settings of the showcase's run of `algorithm`: the size (or the input
// file's values) cut to the catalogue's size limit for it. `note` says so
// when it cuts, and is empty otherwise.
RenderSettings ShowcaseRun(const RenderSettings& settings, size_t algorithm, std::string& note);

// The first of `algorithms` whose size limit is the smallest: the runs of a
// race share one input, held to that limit (ShowcaseRun of it).
size_t TightestLimit(const std::vector<size_t>& algorithms);

// The frames the showcase will give, from a quick run of each algorithm
// without pictures or sound (at most budget_seconds in all), at most
// `total_limit`: 0 if unknown.
uint64_t CountShowcaseFrames(const RenderSettings& settings, const std::vector<size_t>& algorithms,
                             uint64_t total_limit, double budget_seconds, const StopFlag* stop);

// Records each algorithm's title card and run in turn (each run cut at
// settings.max_length), the whole at most `total_limit` frames. The result's
// `end` is Stopped, LengthLimit (cut at total_limit) or, once every run is
// shown, Failed if a script failed (its `failure`) and Finished otherwise;
// `sorted_ok` is whether every finished run's result was sorted, `runs_cut`
// how many runs max_length cut, `standings` each algorithm whose card was
// shown, with its run's counts.
RenderResult RecordShowcase(const RenderSettings& settings, const std::vector<size_t>& algorithms,
                            uint64_t total_limit, FrameSink& sink, const StopFlag* stop,
                            const RenderProgress& progress);

#endif
