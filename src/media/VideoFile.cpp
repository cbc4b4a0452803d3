#include "VideoFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Assertion.h"
#include "OutputFile.h"
#include "RaceRecorder.h"
#include "ShowcaseRecorder.h"
#include "VideoEncoder.h"

namespace {

// A hidden, empty file in OUTPUT's directory, removed again unless it was
// moved into OUTPUT's place.
class TempFile
{
public:
    // Throws EncodeError.
    explicit TempFile(const std::string& output)
    {
        const int fd = CreateFileBeside(output, m_path);
        if (fd < 0) throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
        close(fd);
    }
    ~TempFile()
    {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return m_path; }

    // Gives the file OUTPUT's name; without overwrite, fails rather than
    // replace a file that appeared meanwhile.
    void MoveTo(const std::string& output, bool overwrite)
    {
        if (overwrite) {
            if (rename(m_path.c_str(), output.c_str()) != 0)
                throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
        }
        else {
            if (link(m_path.c_str(), output.c_str()) != 0) {
                if (errno == EEXIST)
                    throw EncodeError("'" + output + "' appeared while rendering; it is left as it is");
                throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
            }
            unlink(m_path.c_str());
        }
        m_path.clear();
    }

private:
    std::string m_path;
};

class EncoderSink : public FrameSink
{
public:
    explicit EncoderSink(VideoEncoder& encoder) : m_encoder(encoder) {}
    void WriteVideo(const uint32_t* pixels, ptrdiff_t stride) override { m_encoder.WriteVideo(pixels, stride); }
    void WriteSound(const int16_t* samples, size_t count) override { m_encoder.WriteSound(samples, count); }

private:
    VideoEncoder& m_encoder;
};

VideoOutcome Failed(const std::string& message)
{
    VideoOutcome o;
    o.status = VideoStatus::Failed;
    o.message = message;
    return o;
}

} // namespace

std::string VideoTime(double seconds)
{
    char text[32];
    const int minutes = static_cast<int>(seconds / 60);
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, seconds - 60.0 * minutes);
    return text;
}

bool VideoJobFormatKnown(const VideoJob& job)
{
    return FindOutputFormat(job.output, job.lossless) != nullptr;
}

VideoOutcome RenderVideoFile(const VideoJob& job, const StopFlag* stop, VideoJobWatch& watch,
                             bool count_frames)
{
    const RenderSettings& s = job.settings;
    const OutputFormat* format = FindOutputFormat(job.output, job.lossless);
    ASSERT(format);

    // a link counts as there, even one that leads nowhere: OUTPUT would replace it
    struct stat st;
    if (lstat(job.output.c_str(), &st) == 0) {
        if (stat(job.output.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return Failed("cannot write '" + job.output + "': it is a directory");
        if (!job.overwrite) return Failed("'" + job.output + "' exists; add -y to overwrite it");
    }

    const bool showcase = job.showcase.size() > 1;
    const uint64_t total_limit = job.max_total > 0 ? FrameLimit(job.max_total, s.fps) : UINT64_MAX;

    VideoOutcome outcome;
    RenderResult& result = outcome.result;
    try {
        TempFile temp(job.output);
        watch.Started(temp.path());
        // the run's length in advance, from a quick run without pictures (a
        // stretch's is not known)
        const bool whole = s.from == 0 && s.to == 0;
        uint64_t total = 0;
        if (count_frames && whole) {
            if (showcase) total = CountShowcaseFrames(s, job.showcase, total_limit, 2.0, stop);
            else if (job.race.empty()) total = CountFrames(s, 2.0, stop);
            else total = CountRaceFrames(s, job.race, 2.0, stop);
        }
        watch.Length(total);

        VideoEncoder::Settings es;
        es.format = *format;
        es.width = s.width;
        es.height = s.height;
        es.fps = s.fps;
        es.sound = s.sound;
        es.name = job.output;
        VideoEncoder encoder(temp.path(), es);
        EncoderSink sink(encoder);

        const RenderProgress progress = [&watch](uint64_t frames) { watch.Progress(frames); };
        if (showcase) result = RecordShowcase(s, job.showcase, total_limit, sink, stop, progress);
        else if (job.race.empty()) result = RecordRun(s, sink, stop, progress);
        else result = RecordRace(s, job.race, sink, stop, progress);
        watch.Ended(result.frames);
        if (result.end == RenderEnd::Stopped && !job.keep_interrupted) {
            outcome.status = VideoStatus::Interrupted;
            outcome.message = "cancelled; nothing was written";
            return outcome; // the temporary file goes with `temp`
        }
        if (result.frames == 0) {
            // a stretch beyond the run's end: nothing written
            outcome.status = VideoStatus::OutsideRun;
            outcome.message = "--from " + std::to_string(s.from) + " lies beyond the run's end: it has " +
                              std::to_string(result.paced) + " paced accesses";
            return outcome;
        }
        encoder.Finish();
        temp.MoveTo(job.output, job.overwrite);
        outcome.written = true;
    }
    catch (const EncodeError& e) {
        return Failed(e.what());
    }

    const std::string length = VideoTime(static_cast<double>(result.frames) / s.fps);
    const std::string what = s.pictures ? length + " of video, " + std::to_string(result.frames) + " frames"
                                        : length + " of sound";
    switch (result.end) {
    case RenderEnd::Stopped:
        outcome.status = VideoStatus::Interrupted;
        outcome.message = "interrupted; '" + job.output + "' holds the " + what + " rendered so far";
        return outcome;
    case RenderEnd::LengthLimit:
        outcome.status = VideoStatus::Done;
        if (showcase) {
            outcome.message = "the showcase was cut at the length limit of " + VideoTime(job.max_total) +
                              " (--max-total) at algorithm " + std::to_string(result.standings.size()) + " of " + std::to_string(job.showcase.size()) + "; wrote '" + job.output + "': " + what;
            return outcome;
        }
        outcome.message = "the run was cut at the length limit of " + VideoTime(s.max_length) +
                          (job.max_total > 0 && job.max_total <= s.max_length ? " (--max-total)" : " (--max-length)") +
                          "; wrote '" + job.output + "': " + what;
        return outcome;
    case RenderEnd::Failed: {
        // the script's own error: its first line, then the line of code
        const size_t cut = result.failure.find('\n');
        outcome.status = VideoStatus::Failed;
        outcome.message = result.failure.substr(0, cut) + " (wrote '" + job.output + "'" +
                          (showcase ? " with the run up to there: " : " up to there: ") + what + ")";
        if (cut != std::string::npos) outcome.message += result.failure.substr(cut);
        return outcome;
    }
    case RenderEnd::StretchEnd:
        outcome.status = VideoStatus::Done;
        outcome.message = "wrote '" + job.output + "': " + what;
        return outcome;
    case RenderEnd::Finished:
        break;
    }
    if (!result.sorted_ok) {
        outcome.status = VideoStatus::Failed;
        outcome.message = std::string(job.race.empty() && !showcase ? "the algorithm's result is" : "a run's result is") + " not sorted; wrote '" + job.output + "' anyway: " + what;
        return outcome;
    }
    outcome.status = VideoStatus::Done;
    outcome.message = "wrote '" + job.output + "': " + what;
    if (result.runs_cut > 0)
        outcome.message = std::to_string(result.runs_cut) + " of the " + std::to_string(job.showcase.size()) +
                          " runs " + (result.runs_cut == 1 ? "was" : "were") + " cut at the length limit of " + VideoTime(s.max_length) + " (--max-length); " +
                          outcome.message;
    return outcome;
}
