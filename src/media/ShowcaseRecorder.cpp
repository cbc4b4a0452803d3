/*
 * Records a showcase as one continuous video. For each algorithm, ShowcaseRun cuts the settings to
 * its size limit, a title card is written as silent frames, and RecordRun records the run placed
 * after the frames already written, so the sound samples and the whole's frame limit carry on
 * across runs. CountShowcaseFrames predicts the same total from CountFrames under one shared time
 * budget. Each run's counts fill one standing, and the run's end decides whether the whole stops,
 * notes a cut run, or goes on.
 */
#include "ShowcaseRecorder.h"

#include <algorithm>
#include <chrono>

#include "GroupDigits.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "StatusStrip.h"
#include "UserAlgo.h"

uint64_t TitleCardFrames(int fps)
{
    // Rounds one and a half seconds half up, for example (75 + 1) / 2 = 38 frames at 25 fps; the
    // max keeps at least one frame when fps is 0 or less.
    return static_cast<uint64_t>(std::max(1, (3 * fps + 1) / 2));
}

RenderSettings ShowcaseRun(const RenderSettings& settings, size_t algorithm, std::string& note)
{
    RenderSettings s = settings;
    s.algorithm = algorithm;
    note.clear();
    const size_t limit = AlgoEntry(algorithm).size_limit;
    const size_t size = s.values.empty() ? s.size : s.values.size();
    // With an input file, only its first `limit` values are kept; otherwise only the fill size
    // shrinks.
    if (size > limit) {
        if (s.values.empty()) s.size = limit;
        else s.values.resize(limit);
        note = "Shown on " + GroupDigits(limit) + " items, the size limit listed for " +
               std::string(AlgoEntry(algorithm).name.utf8_str()) + ", instead of " + GroupDigits(size) + ".";
    }
    return s;
}

size_t TightestLimit(const std::vector<size_t>& algorithms)
{
    // `algorithms` must hold at least one entry; the strict comparison keeps the first of several
    // equal limits.
    size_t tightest = algorithms.front();
    for (size_t a : algorithms)
        if (AlgoEntry(a).size_limit < AlgoEntry(tightest).size_limit) tightest = a;
    return tightest;
}

uint64_t CountShowcaseFrames(const RenderSettings& settings, const std::vector<size_t>& algorithms,
                             uint64_t total_limit, double budget_seconds, const StopFlag* stop)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    uint64_t total = 0;
    for (size_t algorithm : algorithms) {
        std::string note;
        // Every count draws on what is left of the one budget, not a fresh budget per algorithm.
        const double left = budget_seconds - std::chrono::duration<double>(Clock::now() - start).count();
        if (left <= 0) return 0;
        const uint64_t frames = CountFrames(ShowcaseRun(settings, algorithm, note), left, stop);
        // A single unknown count makes the whole total unknown.
        if (frames == 0) return 0;
        total += TitleCardFrames(settings.fps) + frames;
        // Stops counting once the whole is full, since further runs could not be shown.
        if (total >= total_limit) return total_limit;
    }
    return total;
}

RenderResult RecordShowcase(const RenderSettings& settings, const std::vector<size_t>& algorithms,
                            uint64_t total_limit, FrameSink& sink, const StopFlag* stop,
                            const RenderProgress& progress)
{
    RenderResult result;
    // Starts true and is cleared by any finished run whose result is not sorted.
    result.sorted_ok = true;
    std::vector<uint32_t> pixels;
    if (settings.pictures) pixels.resize(static_cast<size_t>(settings.width) * static_cast<size_t>(settings.height));
    std::vector<int16_t> silence;

    for (size_t i = 0; i < algorithms.size(); ++i) {
        std::string note;
        const RenderSettings s = ShowcaseRun(settings, algorithms[i], note);

        result.standings.emplace_back();
        RaceStanding& standing = result.standings.back();
        standing.algorithm = s.algorithm;

        // the title card, in silence
        if (settings.pictures) {
            const AlgoListEntry& entry = AlgoEntry(s.algorithm);
            const size_t size = s.values.empty() ? s.size : s.values.size();
            const std::string subtitle = std::to_string(i + 1) + " of " + std::to_string(algorithms.size()) +
                                         "  \u00b7  " + std::string(InputName(s.input).utf8_str()) + ", " +
                                         std::to_string(size) + (size == 1 ? " item" : " items");
            DrawTitleCard(pixels.data(), s.width, s.height, s.width, std::string(entry.name.utf8_str()), subtitle,
                          std::string(entry.description.utf8_str()), note);
        }
        for (uint64_t k = 0; k < TitleCardFrames(s.fps); ++k) {
            // Stop and the whole's limit are checked before every card frame, so no frame goes
            // past total_limit.
            if (stop && *stop) {
                result.end = RenderEnd::Stopped;
                return result;
            }
            if (result.frames >= total_limit) {
                result.end = RenderEnd::LengthLimit;
                return result;
            }
            if (settings.pictures) sink.WriteVideo(pixels.data(), s.width);
            if (settings.sound) {
                // Sample counts follow the showcase's own frame index. At 60 fps, frame 0 gets
                // (88200 + 60) / 120 = 735 samples, matching what RecordRun computes from
                // place.first_frame.
                silence.assign(static_cast<size_t>(FrameFirstSample(result.frames + 1, s.fps) -
                                                   FrameFirstSample(result.frames, s.fps)),
                               0);
                if (!silence.empty()) sink.WriteSound(silence.data(), silence.size());
            }
            ++result.frames;
            if (progress) progress(result.frames);
        }

        // the run, its frames counted on from the card's
        const uint64_t before = result.frames;
        VideoPlace place;
        place.first_frame = before;
        // This cannot underflow, because the card loop never writes past total_limit; zero is
        // handled just below.
        place.frames_left = total_limit - before;
        // RecordRun counts its frames from 0, so they are shifted by the frames written before it.
        const RenderProgress run_progress = [&](uint64_t frames) {
            if (progress) progress(before + frames);
        };
        if (place.frames_left == 0) {
            result.end = RenderEnd::LengthLimit;
            return result;
        }
        const RenderResult run = RecordRun(s, sink, stop, run_progress, place);
        result.frames += run.frames;
        result.paced += run.paced;

        standing.comparisons = run.comparisons;
        standing.accesses = run.accesses;
        standing.paced = run.paced;
        standing.sorted = run.sorted_ok;

        switch (run.end) {
        case RenderEnd::Stopped: result.end = RenderEnd::Stopped; return result;
        // Without the whole being full, only max_length cut this run, so it is counted and the
        // next algorithm follows.
        case RenderEnd::LengthLimit:
            if (result.frames >= total_limit) {
                result.end = RenderEnd::LengthLimit;
                return result;
            }
            ++result.runs_cut;
            break;
        case RenderEnd::Failed:
            // Keeps the first failure only; the showcase goes on with the next algorithm.
            if (result.failure.empty()) result.failure = run.failure;
            break;
        case RenderEnd::Finished:
            if (!run.sorted_ok) result.sorted_ok = false;
            // the hold of the result may be cut by the whole's limit
            if (result.frames >= total_limit && i + 1 < algorithms.size()) {
                result.end = RenderEnd::LengthLimit;
                return result;
            }
            break;
        case RenderEnd::StretchEnd: break; // a showcase has no stretch
        }
    }
    // Once every run is shown, any failure marks the whole as Failed.
    result.end = result.failure.empty() ? RenderEnd::Finished : RenderEnd::Failed;
    return result;
}
