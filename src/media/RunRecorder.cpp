#include "RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <wx/intl.h>

#include "CodePicture.h"
#include "FrameRenderer.h"
#include "SortAlgo.h"
#include "UserAlgo.h"
#include "SortArray.h"
#include "SortInput.h"
#include "SortSound.h"
#include "StatusStrip.h"

uint64_t FrameFirstSample(uint64_t k, int fps)
{
    // round half up, in integers: (2 k 44100 + fps) / (2 fps)
    const uint64_t f = static_cast<uint64_t>(fps);
    return (2 * k * 44100 + f) / (2 * f);
}

bool FrameDue(uint64_t k, uint64_t paced, double delay_ms, int fps)
{
    return static_cast<double>(k) * 1000.0 <= static_cast<double>(paced) * delay_ms * fps;
}

uint64_t FrameLimit(double max_length, int fps)
{
    const double frames = std::floor(max_length * fps);
    return frames < 1 ? 1 : static_cast<uint64_t>(frames);
}

uint64_t FramesForRun(uint64_t paced, double delay_ms, int fps, uint64_t limit)
{
    // the last frame due during the run, K, by estimate and then by the same
    // test the recorder makes
    double estimate = std::floor(static_cast<double>(paced) * delay_ms * fps / 1000.0);
    uint64_t K = estimate > 0 ? static_cast<uint64_t>(estimate) : 0;
    while (K > 0 && !FrameDue(K, paced, delay_ms, fps)) --K;
    while (FrameDue(K + 1, paced, delay_ms, fps)) ++K;
    const uint64_t frames = K + 1 + static_cast<uint64_t>(fps);
    return frames < limit ? frames : limit;
}

namespace {

// Sets up the run's settings and fills the array as the window would.
void PrepareRun(const RenderSettings& s, SortArray& array, bool sound)
{
    SortRun& run = array.run();
    run.delay_ms = s.delay_ms;
    run.sustain = s.sustain;
    run.pivot_rule = static_cast<int32_t>(s.pivot);
    run.sound_on = sound;
    if (!s.values.empty()) array.SetValues(s.values);
    else array.FillArrayFor(static_cast<unsigned int>(s.input), s.size, s.seed, s.algorithm);
    run.Seed(s.seed); // the random pivot's numbers
}

// Counts paced accesses and ends the run once the count or the processor
// time is over budget.
class CountingPacer : public SortDelay
{
public:
    CountingPacer(uint64_t max_paced, double budget_seconds, const StopFlag* stop)
        : m_max_paced(max_paced), m_budget(budget_seconds), m_stop(stop),
          m_start(std::chrono::steady_clock::now())
    {
    }

    void Pace() override
    {
        if (++m_paced > m_max_paced) throw SortAbort();
        if ((m_paced & 0xFFF) == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - m_start;
            if (spent.count() > m_budget || (m_stop && *m_stop)) {
                m_over_budget = true;
                throw SortAbort();
            }
        }
    }

    uint64_t m_paced = 0;
    bool m_over_budget = false;

private:
    uint64_t m_max_paced;
    double m_budget;
    const StopFlag* m_stop;
    std::chrono::steady_clock::time_point m_start;
};

// The recording pacer: advances the virtual clock and takes every frame due.
class Recorder : public SortDelay
{
public:
    Recorder(const RenderSettings& s, SortArray& array, FrameSink& sink,
             const StopFlag* stop, const RenderProgress& progress, const VideoPlace& place)
        : m_s(s), m_array(array), m_sink(sink), m_stop(stop), m_progress(progress),
          m_limit(std::min(FrameLimit(s.max_length, s.fps), place.frames_left)), m_first_frame(place.first_frame),
          m_pixels(s.pictures ? static_cast<size_t>(s.width) * static_cast<size_t>(s.height) : 0, FRAME_BACKGROUND)
    {
        if (s.pictures && s.status) {
            m_strip.reset(new StatusStrip(m_pixels.data(), s.width, StatusStrip::HeightFor(s.height), s.width));
            m_top = m_strip->height();
        }
        if (s.pictures && s.code) {
            std::vector<std::string> lines, names;
            AlgorithmCode(s.algorithm, lines, names);
            m_code_width = CodePicture::WidthFor(s.width);
            m_code.reset(new CodePicture(m_pixels.data() + static_cast<size_t>(m_top) * s.width + (s.width - m_code_width),
                                         m_code_width, s.height - m_top, s.width, lines, names));
        }
    }

    void Pace() override
    {
        if (m_stop && *m_stop) {
            m_result.end = RenderEnd::Stopped;
            throw SortAbort();
        }
        const uint64_t paced = ++m_result.paced;
        if (paced <= m_s.from) {
            if (paced < m_s.from) return;
            // the stretch starts: shown and sounded from here, its first
            // frame this moment as time travel finds it
            m_array.m_painted = true;
            m_array.run().muted = false;
            TakeFrame(false);
            return;
        }
        // the virtual clock starts with the stretch
        const uint64_t clock = paced - m_s.from;
        while (FrameDue(m_result.frames, clock, m_s.delay_ms, m_s.fps)) TakeFrame(false);
        if (m_s.to && paced >= m_s.to) {
            // the stretch ends with this access shown
            if (m_frame_paced != paced) TakeFrame(false);
            m_result.end = RenderEnd::StretchEnd;
            throw SortAbort();
        }
    }

    // Takes the next frame; `finished` paints the checked result all green.
    // Throws SortAbort at the length limit.
    void TakeFrame(bool finished)
    {
        if (m_result.frames >= m_limit) {
            if (!finished) m_result.end = RenderEnd::LengthLimit;
            throw SortAbort();
        }
        if (m_s.pictures) {
            m_snapshot.Take(m_array);
            if (finished && m_array.m_sorted_ok) m_snapshot.colours.assign(m_snapshot.colours.size(), COLOUR_CONFIRMED);
            const uint64_t comparisons = m_array.run().comparisons, accesses = m_array.run().accesses;
            const int64_t inversions = m_array.m_inversion_count;

            const int W = m_s.width;
            RenderFrame(m_snapshot, W - m_code_width, m_s.height - m_top, m_pixels.data() + static_cast<size_t>(m_top) * W, W,
                        m_s.look);
            if (m_code) {
                std::vector<int64_t> watches;
                for (const WatchEntry& w : m_array.m_watched) watches.push_back(static_cast<int64_t>(w.variable->load()));
                m_code->Draw(finished ? 0 : static_cast<int>(m_array.run().line.load()), watches);
            }
            if (m_strip) m_strip->Draw(StatusLine(m_s, comparisons, accesses, inversions));
            m_sink.WriteVideo(m_pixels.data(), W);
        }

        if (m_s.sound) {
            const uint64_t k = m_first_frame + m_result.frames;
            const size_t n = static_cast<size_t>(FrameFirstSample(k + 1, m_s.fps) - FrameFirstSample(k, m_s.fps));
            m_samples.resize(n);
            if (n > 0) {
                m_sound.Render(m_array.run(), m_array.m_max_value, reinterpret_cast<uint8_t*>(m_samples.data()),
                               static_cast<int>(2 * n));
                m_sink.WriteSound(m_samples.data(), n);
            }
        }
        ++m_result.frames;
        m_frame_paced = m_result.paced;
        if (m_progress) m_progress(m_result.frames);
    }

    RenderResult m_result;

private:
    const RenderSettings& m_s;
    SortArray& m_array;
    FrameSink& m_sink;
    const StopFlag* m_stop;
    const RenderProgress& m_progress;
    const uint64_t m_limit;
    const uint64_t m_first_frame;
    uint64_t m_frame_paced = 0; // the paced access the last frame showed

    std::vector<uint32_t> m_pixels;
    std::vector<int16_t> m_samples;
    SoundRenderer m_sound; // a fresh sound: no voices, the level at its start
    FrameSnapshot m_snapshot;
    std::unique_ptr<StatusStrip> m_strip;
    int m_top = 0; // rows above the bars
    std::unique_ptr<CodePicture> m_code; // at the right of the bars, with --code
    int m_code_width = 0;
};

} // namespace

uint64_t CountFrames(const RenderSettings& s, double budget_seconds, const StopFlag* stop)
{
    if (!AlgoEntry(s.algorithm).IsRepeatable()) return 0;
    const uint64_t limit = FrameLimit(s.max_length, s.fps);
    // accesses beyond those that reach the limit change nothing
    const uint64_t max_paced =
        static_cast<uint64_t>(std::ceil(static_cast<double>(limit) * 1000.0 / s.fps / s.delay_ms)) + 1;

    SortArray array;
    PrepareRun(s, array, false);
    // nothing is shown: the accesses are the same, and cheaper
    array.m_painted = false;
    CountingPacer pacer(max_paced, budget_seconds, stop);
    array.run().pacer = &pacer;
    array.run().stop_flag = stop;
    const RunEnd end = RunSortAlgorithm(array, s.algorithm);
    if (end == RunEnd::Stopped) return pacer.m_over_budget ? 0 : limit;
    if (end == RunEnd::Failed) return 0; // the run proper reports it
    return FramesForRun(pacer.m_paced, s.delay_ms, s.fps, limit);
}

RenderResult RecordRun(const RenderSettings& s, FrameSink& sink, const StopFlag* stop,
                       const RenderProgress& progress, const VideoPlace& place)
{
    SortArray array;
    PrepareRun(s, array, s.sound);
    Recorder recorder(s, array, sink, stop, progress, place);
    for (const SortItem& item : array.m_array) recorder.m_result.input.push_back(item.raw());

    try {
        if (s.from == 0) {
            // the filled array before the first access
            recorder.TakeFrame(false);
        }
        else {
            // the way to the stretch: neither shown nor heard, the live
            // inversion count kept as the window keeps it
            array.m_painted = false;
            array.m_keep_inversions = true;
            array.run().muted = true;
        }
        array.run().pacer = &recorder;
        array.run().stop_flag = stop; // a script is stopped between its accesses as well
        // stopped, at the length limit or at the stretch's end, the run ends
        // here; one that ends before its stretch starts gives no frame
        const RunEnd end = RunSortAlgorithm(array, s.algorithm);
        if (end == RunEnd::Stopped && stop && *stop && recorder.m_result.end == RenderEnd::Finished)
            recorder.m_result.end = RenderEnd::Stopped; // a script stopped between accesses
        if (end == RunEnd::Failed) {
            // the video ends with the array as the script left it
            recorder.m_result.end = RenderEnd::Failed;
            recorder.m_result.failure = array.run().failure;
        }
        else if (end != RunEnd::Stopped && recorder.m_result.frames > 0) {
            array.run().pacer = nullptr;
            recorder.m_result.sorted_ok = array.m_sorted_ok;

            // one second of the checked result
            for (int i = 0; i < s.fps; ++i) recorder.TakeFrame(true);
        }
    }
    catch (const SortAbort&) {
        // the length limit during the second of the result
    }
    array.run().pacer = nullptr;
    array.run().muted = false;
    recorder.m_result.comparisons = array.run().comparisons;
    recorder.m_result.accesses = array.run().accesses;
    return recorder.m_result;
}

namespace {

std::string StatusInput(const RenderSettings& s)
{
    const size_t size = s.values.empty() ? s.size : s.values.size();
    return "  \u00b7  " + std::string(InputName(s.input).utf8_str()) + ", " + std::to_string(size) +
           (size == 1 ? " item" : " items");
}

} // namespace

std::string StatusLeft(const RenderSettings& s)
{
    return std::string(AlgoEntry(s.algorithm).name.utf8_str()) + StatusInput(s);
}

StatusText StatusLine(const RenderSettings& s, uint64_t comparisons, uint64_t accesses, int64_t inversions)
{
    StatusText t;
    t.name = std::string(AlgoEntry(s.algorithm).name.utf8_str());
    t.suffix = StatusInput(s);
    const std::string inv = inversions >= 0 ? "  " + ShortCount(static_cast<uint64_t>(inversions)) + " inv" : "";
    t.right = {StatusRight(comparisons, accesses, inversions),
               GroupDigits(comparisons) + " cmp  " + GroupDigits(accesses) + " acc" +
                   (inversions >= 0 ? "  " + GroupDigits(static_cast<uint64_t>(inversions)) + " inv" : ""),
               ShortCount(comparisons) + " cmp  " + ShortCount(accesses) + " acc" + inv,
               ShortCount(comparisons) + " cmp  " + ShortCount(accesses) + " acc",
               ShortCount(accesses) + " acc",
               ""};
    return t;
}

std::string StatusRight(uint64_t comparisons, uint64_t accesses, int64_t inversions)
{
    std::string text = GroupDigits(comparisons) + " comparisons    " + GroupDigits(accesses) + " array accesses";
    if (inversions >= 0) text += "    " + GroupDigits(static_cast<uint64_t>(inversions)) + " inversions";
    return text;
}
