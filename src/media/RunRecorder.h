// A run of one algorithm recorded as video frames and sound on a virtual
// clock: each paced access advances the clock by the delay, and at every
// 1/fps boundary the next frame is taken as the window would paint it then,
// with the sound of exactly that frame's samples.
#ifndef QUORVEX_RUNRECORDER_H
#define QUORVEX_RUNRECORDER_H

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StatusStrip.h"

// Raised (non-zero) to end a recording early: by a signal handler, or by
// another thread. Lock-free, so both may write it.
using StopFlag = std::atomic<int>;
static_assert(StopFlag::is_always_lock_free, "a signal handler writes the stop flag");

struct RenderSettings
{
    size_t algorithm = 5; // 0-based catalogue position: Quick Sort (LR ptrs)
    size_t input = 0;     // Random Shuffle; INPUT_FROM_FILE names `values` so
    size_t size = 100;
    size_t pivot = 0;     // First Item
    int look = 0;         // the frame renderer's look: Bars
    double delay_ms = 10.0;
    double sustain = 2.0;
    uint32_t seed = 1;
    int fps = 60;
    int width = 1280, height = 720;
    bool sound = true;
    bool status = true;
    bool pictures = true; // false for a sound-only file: no frame is drawn
    double max_length = 600.0; // seconds of video
    // When not empty, the input exactly: these values instead of a fill of
    // `input` at `size` (the window's array as it is shown).
    std::vector<int32_t> values;
    // The stretch of the run rendered, in paced accesses (counting from 1):
    // from the state at access `from`, as time travel finds it (0: the
    // filled array), to the end of access `to` (0: the run's end and one
    // second of its result).
    uint64_t from = 0, to = 0;
    // The code pane at the right of the bars: the algorithm's listing (or
    // script), the line of the access shown lit, as the window's View > Code.
    bool code = false;
};

// Where the frames go: the encoder, or nothing (to measure the rendering).
class FrameSink
{
public:
    // width x height words 0xAARRGGBB, rows `stride` words apart.
    virtual void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) = 0;
    // 44100 Hz signed 16-bit mono samples.
    virtual void WriteSound(const int16_t* samples, size_t count) = 0;

protected:
    ~FrameSink() = default;
};

enum class RenderEnd
{
    Finished,    // the run and its result check ended; the hold may be cut by the limit
    LengthLimit, // the run was cut at max_length
    Stopped,     // the stop flag was raised
    Failed,      // the algorithm failed on its own (a script's error): see failure
    StretchEnd,  // access `to` was reached
};

// One run's line on a race's finish board.
struct RaceStanding
{
    size_t algorithm = 0;
    int place = 0; // 0: not finished (cut or stopped); SortRace::NOT_SORTED: a result not sorted
    uint64_t comparisons = 0, accesses = 0, paced = 0;
    bool sorted = false;
};

struct RenderResult
{
    RenderEnd end = RenderEnd::Finished;
    uint64_t frames = 0;
    uint64_t paced = 0;      // paced accesses of the run (up to where it was cut)
    bool sorted_ok = false;  // the result check's verdict (if the run finished)
    std::string failure;     // Failed: the algorithm's message (file, line, error)
    uint64_t comparisons = 0, accesses = 0; // the run's counts where it ended
    std::vector<int32_t> input;             // the values the run started on
    std::vector<RaceStanding> standings;    // a race's runs, in the order given
    size_t runs_cut = 0;                    // a showcase's runs cut at max_length
};

// Where a run's frames lie in a longer video (a showcase's): the video's frame
// its first one is, which sets the sound's samples of each frame, and the
// most frames left to the video.
struct VideoPlace
{
    uint64_t first_frame = 0;
    uint64_t frames_left = UINT64_MAX;
};

// Called after every frame with the number of frames written so far.
using RenderProgress = std::function<void(uint64_t frames)>;

// The first sample of frame k at fps frames per second: round(k * 44100 / fps).
uint64_t FrameFirstSample(uint64_t k, int fps);

// Whether frame k is due once `paced` accesses have passed: k/fps seconds
// <= paced * delay.
bool FrameDue(uint64_t k, uint64_t paced, double delay_ms, int fps);

// The most frames a video of max_length seconds holds (at least 1).
uint64_t FrameLimit(double max_length, int fps);

// The frames of a run of `paced` paced accesses: one for the filled array,
// one per 1/fps of the run's time, then one second of the result; at most
// `limit`.
uint64_t FramesForRun(uint64_t paced, double delay_ms, int fps, uint64_t limit);

// The number of frames the run will give, found by running it once without
// pictures or sound: 0 if that is unknown (not repeatable, or the run needs
// more than `budget_seconds` of processor time to count). Leaves the sound
// switched off.
uint64_t CountFrames(const RenderSettings& settings, double budget_seconds,
                     const StopFlag* stop);

// Fills the array, runs the algorithm and its result check on this thread
// and hands every frame to the sink. Ends early when *stop becomes non-zero
// or the video reaches max_length.
// The frames beyond place.frames_left are cut as those beyond max_length are.
RenderResult RecordRun(const RenderSettings& settings, FrameSink& sink,
                       const StopFlag* stop, const RenderProgress& progress,
                       const VideoPlace& place = VideoPlace());

// The status strip's two texts in full.
std::string StatusLeft(const RenderSettings& settings);
std::string StatusRight(uint64_t comparisons, uint64_t accesses, int64_t inversions);
// The same texts in parts, for the strip to fit them to its width: the
// counters shortened (1.2M), then inversions and comparisons dropped, then
// the algorithm's name elided, the counters dropped and last the input.
StatusText StatusLine(const RenderSettings& settings, uint64_t comparisons, uint64_t accesses, int64_t inversions);

#endif
