#include "VideoFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Assertion.h"
#include "OutputFile.h"
#include "RaceRecorder.h"
#include "ShowcaseRecorder.h"
#include "VideoEncoder.h"

namespace {

// The file the video is written to until it is complete, in OUTPUT's
// directory so that it can take OUTPUT's name. Where the file system allows,
// it has no name at all until then (O_TMPFILE): however the process ends,
// by a crash, os._exit in a script or SIGKILL, nothing of it is left.
// Elsewhere it is a hidden file beside OUTPUT, removed again unless it was
// moved into OUTPUT's place.
class TempFile
{
public:
    // Throws EncodeError.
    explicit TempFile(const std::string& output)
    {
        const size_t slash = output.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : output.substr(0, slash);
        m_fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); // the umask applies
        if (m_fd >= 0) {
            // the encoder opens it again by this name
            m_path = "/proc/self/fd/" + std::to_string(m_fd);
            if (access(m_path.c_str(), W_OK) == 0) return;
            close(m_fd); // no /proc to reach it through
            m_fd = -1;
        }
        const int fd = CreateFileBeside(output, m_name);
        if (fd < 0) throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
        close(fd);
        m_path = m_name;
    }
    ~TempFile()
    {
        if (m_fd >= 0) close(m_fd);
        if (!m_name.empty()) unlink(m_name.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The name to write to.
    const std::string& path() const { return m_path; }
    // The file's name in the directory; empty while it has none.
    const std::string& name() const { return m_name; }

    // Gives the file OUTPUT's name; without overwrite, fails rather than
    // replace a file that appeared meanwhile.
    void MoveTo(const std::string& output, bool overwrite)
    {
        if (m_fd >= 0 && LinkUnnamed(output) == 0) {
            close(m_fd);
            m_fd = -1;
            return;
        }
        if (m_fd >= 0) {
            if (errno != EEXIST) throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
            if (!overwrite) throw EncodeError("'" + output + "' appeared while rendering; it is left as it is");
            // an existing OUTPUT is replaced at once by a rename, so the file
            // takes a hidden name first, for as long as the rename takes
            NameUnnamedBeside(output);
        }
        if (overwrite) {
            if (rename(m_name.c_str(), output.c_str()) != 0)
                throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
        }
        else {
            if (link(m_name.c_str(), output.c_str()) != 0) {
                if (errno == EEXIST)
                    throw EncodeError("'" + output + "' appeared while rendering; it is left as it is");
                throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
            }
            unlink(m_name.c_str());
        }
        m_name.clear();
    }

private:
    // Links the unnamed file in as `name`; -1 with errno set if it cannot.
    int LinkUnnamed(const std::string& name)
    {
        return linkat(AT_FDCWD, m_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    }

    // Gives the unnamed file a hidden name of its own beside OUTPUT.
    void NameUnnamedBeside(const std::string& output)
    {
        for (int tries = 0; tries < 100; ++tries) {
            std::string name;
            const int fd = CreateFileBeside(output, name); // a name no file has
            if (fd < 0) throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
            close(fd);
            unlink(name.c_str());
            if (LinkUnnamed(name) == 0) {
                m_name = name;
                close(m_fd);
                m_fd = -1;
                return;
            }
            if (errno != EEXIST) throw EncodeError("cannot write '" + output + "': " + std::strerror(errno));
        }
        throw EncodeError("cannot write '" + output + "': " + std::strerror(EEXIST));
    }

    int m_fd = -1;      // the unnamed file, until it has a name
    std::string m_path; // what the encoder opens
    std::string m_name; // its name in the directory, if it has one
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
    // in whole tenths, rounded down: a time never reads longer than it is,
    // so a video cut at a limit never reads longer than the limit (the
    // millionth absorbs the error of a tenth such as 2.3 held in binary)
    const long long tenths = static_cast<long long>(std::floor(seconds * 10.0 + 1e-6));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", tenths / 600, tenths % 600 / 10, tenths % 10);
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
        watch.Started(temp.name());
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
        if (result.frames == 0 && result.end == RenderEnd::Stopped) {
            // interrupted on the way to the stretch: the run had not ended
            outcome.status = VideoStatus::Interrupted;
            outcome.message = "interrupted before access " + std::to_string(s.from) +
                              ", where the video would start; nothing was written";
            return outcome;
        }
        if (result.end == RenderEnd::Failed && result.frames <= 1) {
            // failed before anything of the run was shown: the opening
            // picture alone is no video
            const size_t cut = result.failure.find('\n');
            outcome.status = VideoStatus::Failed;
            outcome.message = result.failure.substr(0, cut) + " (nothing was written)";
            if (cut != std::string::npos) outcome.message += result.failure.substr(cut);
            return outcome;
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
    const std::string what = s.pictures ? length + " of video, " + std::to_string(result.frames) +
                                              (result.frames == 1 ? " frame" : " frames")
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
