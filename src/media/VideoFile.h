// A run rendered into a video file: the checks on the output, the hidden
// temporary file beside it, the encoder, and the file moved into place at the
// end. quorvex render and the window's Export Video use this one job.
#ifndef QUORVEX_VIDEOFILE_H
#define QUORVEX_VIDEOFILE_H

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "RunRecorder.h"

struct VideoJob
{
    RenderSettings settings;
    // Two or more catalogue positions: a race of these on one input instead
    // of the run of settings.algorithm.
    std::vector<size_t> race;
    // Two or more positions: a showcase of these, one after another, instead.
    std::vector<size_t> showcase;
    // The longest video in seconds, over all of a showcase's runs (0: no
    // limit beyond the runs' own max_length).
    double max_total = 0;
    std::string output;
    bool lossless = false;
    bool overwrite = false;
    // An interrupted video is kept as far as it came (the command line's
    // Ctrl-C), or left out entirely (the window's Cancel).
    bool keep_interrupted = true;
};

// What the job reports while it works; every call comes from the thread that
// runs the job.
class VideoJobWatch
{
public:
    // The temporary file exists: by this name, or with none yet (empty),
    // when nothing of it outlives the process.
    virtual void Started(const std::string& temp_path) { (void)temp_path; }
    // The run will give `total_frames` frames (0: unknown); before the first.
    virtual void Length(uint64_t total_frames) { (void)total_frames; }
    // After every frame written.
    virtual void Progress(uint64_t frames) { (void)frames; }
    // The run has ended; the file is about to be finished.
    virtual void Ended(uint64_t frames) { (void)frames; }

protected:
    ~VideoJobWatch() = default;
};

// How the rendering of a video file ended.
enum class VideoStatus
{
    Done,        // the video is written (also cut at a length limit)
    Failed,      // I/O or the encoder failed, a script failed, or a result was not sorted
    OutsideRun,  // the stretch asked for lies beyond the run's end: nothing written
    Interrupted, // stopped: the file holds what came so far, or nothing
};

struct VideoOutcome
{
    VideoStatus status = VideoStatus::Done;
    std::string message; // one line, without the program's name
    RenderResult result;
    bool written = false; // OUTPUT now holds the video
};

// Whether the job's settings name a format: OUTPUT's extension, or .mkv with
// lossless. The job itself assumes they do.
bool VideoJobFormatKnown(const VideoJob& job);

// Renders the job. Ends early when *stop becomes non-zero. With
// count_frames, the run's length is found first by a quick run without
// pictures (at most two seconds of processor time), for a percentage.
VideoOutcome RenderVideoFile(const VideoJob& job, const StopFlag* stop, VideoJobWatch& watch,
                             bool count_frames);

// A video's length as the messages give it: "0:07.0".
std::string VideoTime(double seconds);

#endif
