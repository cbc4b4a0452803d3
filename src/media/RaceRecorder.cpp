/*
 * Records a race of several algorithms on one input as video frames and mixed sound sent to a
 * FrameSink. RecordRace fills the input, starts a SortRace and advances it to the tick at which
 * each frame is due; RaceFrames draws each frame's panels when pictures are on and renders exactly
 * that frame's sound samples. After the run, Standings gathers places and counts, a second of the
 * final state follows, then the finish board, drawn once with cairo and repeated for
 * FINISH_BOARD_SECONDS. FramesForRace and CountRaceFrames estimate the frame count beforehand,
 * capped at the length limit.
 */
#include "RaceRecorder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

#include <cairo.h>

#include "FrameRenderer.h"
#include "SortAlgo.h"
#include "SortInput.h"
#include "SortRace.h"
#include "SortSound.h"
#include "StatusStrip.h"
#include "UserAlgo.h"

uint64_t FramesForRace(uint64_t paced, double delay_ms, int fps, uint64_t limit)
{
    // The board's frames are added before the cap, so a run near the limit is cut to exactly the
    // limit.
    const uint64_t frames = FramesForRun(paced, delay_ms, fps, limit) + static_cast<uint64_t>(FINISH_BOARD_SECONDS) * fps;
    return std::min(frames, limit);
}

uint64_t CountRaceFrames(const RenderSettings& s, const std::vector<size_t>& algorithms, double budget_seconds,
                         const StopFlag* stop)
{
    // the longest run decides; each alone gives its frames up to the limit
    const uint64_t limit = FrameLimit(s.max_length, s.fps);
    uint64_t longest = 0;
    RenderSettings one = s;
    for (size_t algorithm : algorithms) {
        one.algorithm = algorithm;
        // Each algorithm gets an equal share of the time budget (three algorithms and 6 s give 2 s
        // each); a zero from any of them makes the whole count zero.
        const uint64_t frames = CountFrames(one, budget_seconds / algorithms.size(), stop);
        if (frames == 0) return 0;
        longest = std::max(longest, frames);
    }
    return std::min(limit, longest + static_cast<uint64_t>(FINISH_BOARD_SECONDS) * s.fps);
}

std::string PlaceText(int place)
{
    if (place == SortRace::NOT_SORTED) return "not sorted";
    // Any place that is neither positive nor NOT_SORTED shows as a dash.
    return place > 0 ? Ordinal(place) : "-";
}

std::vector<size_t> BoardOrder(const std::vector<RaceStanding>& standings)
{
    std::vector<size_t> order(standings.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // by place, the runs without one last; the order given among equals
    const auto key = [&standings](size_t i) { return standings[i].place > 0 ? standings[i].place : INT_MAX; };
    std::stable_sort(order.begin(), order.end(), [&key](size_t a, size_t b) { return key(a) < key(b); });
    return order;
}

// The finish board, drawn with cairo over the whole frame.
void DrawFinishBoard(uint32_t* pixels, int width, int height, const std::string& title,
                     const std::vector<RaceStanding>& standings)
{
    // The buffer must hold width by height packed words; cairo draws into it directly, and it
    // stays the caller's after the surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    const int lines = static_cast<int>(standings.size()) + 3; // title, header, gap
    // The line height is the smaller of 8% of the height and the height split over lines+1: at 720
    // pixels with four standings, 57.6 against 90 gives 57.6, and the font is 34.56.
    const double line = std::min(height / 20.0 * 1.6, static_cast<double>(height) / (lines + 1));
    cairo_set_font_size(cr, line * 0.6);

    // columns: place, algorithm (left), comparisons, accesses (right)
    const double margin = width * 0.08;
    // the names begin after the widest place ("not sorted" is wider than any ordinal)
    double place_width = line * 2.5;
    for (const RaceStanding& r : standings) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, PlaceText(r.place).c_str(), &e);
        // The place column is at least 2.5 lines wide and grows to the widest place text plus a
        // gap of 0.8 line.
        place_width = std::max(place_width, e.x_advance + line * 0.8);
    }
    const double place_x = margin, name_x = margin + place_width;
    // Both number columns are right-aligned; comparisons end 20% of the width left of the
    // accesses' right edge.
    const double comparisons_right = width - margin - width * 0.2, accesses_right = width - margin;
    const auto show = [cr](double x, double y, const std::string& text, bool right) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        // y is the text's baseline; right alignment subtracts the text's advance from x.
        cairo_move_to(cr, right ? x - e.x_advance : x, y);
        cairo_show_text(cr, text.c_str());
    };

    double y = line * 1.2;
    cairo_set_source_rgb(cr, 1, 1, 1);
    show(place_x, y, title, false);
    y += line * 1.4;
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    show(place_x, y, "Place", false);
    show(name_x, y, "Algorithm", false);
    show(comparisons_right, y, "Comparisons", true);
    show(accesses_right, y, "Accesses", true);

    for (size_t i : BoardOrder(standings)) {
        const RaceStanding& r = standings[i];
        y += line;
        // The winner is green, an unsorted run red, the rest white.
        if (r.place == 1) cairo_set_source_rgb(cr, 0.3, 1, 0.3);
        else if (r.place == SortRace::NOT_SORTED) cairo_set_source_rgb(cr, 1, 0.4, 0.4);
        else cairo_set_source_rgb(cr, 1, 1, 1);
        show(place_x, y, PlaceText(r.place), false);
        show(name_x, y, std::string(AlgoEntry(r.algorithm).name.utf8_str()), false);
        show(comparisons_right, y, GroupDigits(r.comparisons), true);
        show(accesses_right, y, GroupDigits(r.accesses), true);
    }
    // Flushing before the surface goes makes sure cairo's drawing is in the pixels.
    cairo_surface_flush(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

namespace {

// Counts and emits frames up to the length limit; video is written only with pictures on, while
// each frame, pictures or not, advances the count and takes its sound.
class RaceFrames
{
public:
    RaceFrames(const RenderSettings& s, SortRace& race, FrameSink& sink, const RenderProgress& progress,
               const std::string& title)
        : m_s(s), m_race(race), m_sink(sink), m_progress(progress), m_limit(FrameLimit(s.max_length, s.fps)),
          m_title(title)
    {
        // The panels are laid out once for the number of entries and the frame size.
        if (s.pictures) m_picture.Layout(race.size(), s.width, s.height, s.status);
    }

    // Takes the next frame of the race; false at the length limit.
    bool Take()
    {
        if (m_frames >= m_limit) return false;
        if (m_s.pictures) {
            m_picture.DrawHeader(RaceHeader(m_title, m_race.tick()));
            for (size_t i = 0; i < m_race.size(); ++i) {
                SortRace::Entry& e = m_race.entry(i);
                m_picture.DrawPanel(i, e.array, e.finished, std::string(AlgoEntry(e.algorithm).name.utf8_str()),
                                    m_race.Place(i), e.array.run().comparisons, e.array.run().accesses, m_s.look);
            }
            m_sink.WriteVideo(m_picture.pixels(), m_s.width);
        }
        Sound();
        return true;
    }

    // Takes the finish board's frame; false at the length limit.
    bool TakeBoard(const std::vector<RaceStanding>& standings)
    {
        if (m_frames >= m_limit) return false;
        if (m_s.pictures) {
            // The board replaces the race picture in the same pixels only once; every later board
            // frame sends those pixels again.
            if (!m_board_drawn) DrawFinishBoard(m_picture.pixels(), m_s.width, m_s.height, m_title, standings);
            m_board_drawn = true;
            m_sink.WriteVideo(m_picture.pixels(), m_s.width);
        }
        Sound();
        return true;
    }

    uint64_t frames() const { return m_frames; }

private:
    // The mixed sound of exactly this frame's samples.
    void Sound()
    {
        if (m_s.sound) {
            const uint64_t k = m_frames;
            // A frame's sample count is the difference of the first samples of this frame and the
            // next, so rounding never drifts: the frames' counts always sum to the first sample of
            // the frame after them.
            const size_t n = static_cast<size_t>(FrameFirstSample(k + 1, m_s.fps) - FrameFirstSample(k, m_s.fps));
            m_samples.resize(n);
            if (n > 0) {
                m_sources.clear();
                for (size_t i = 0; i < m_race.size(); ++i) {
                    SortArray& A = m_race.entry(i).array;
                    // The sources are rebuilt each frame, one per entry, pointing at each run and
                    // its maximum value.
                    m_sources.push_back(SoundRenderer::Source{&A.run(), A.m_max_value});
                }
                m_sound.Render(m_sources.data(), m_sources.size(), reinterpret_cast<uint8_t*>(m_samples.data()),
                               static_cast<int>(2 * n));
                m_sink.WriteSound(m_samples.data(), n);
            }
        }
        ++m_frames;
        if (m_progress) m_progress(m_frames);
    }

    // These are references: the settings, race, sink and progress callback must outlive this
    // object.
    const RenderSettings& m_s;
    SortRace& m_race;
    FrameSink& m_sink;
    const RenderProgress& m_progress;
    const uint64_t m_limit;
    const std::string m_title;
    uint64_t m_frames = 0;
    RacePicture m_picture;
    bool m_board_drawn = false;
    std::vector<int16_t> m_samples;
    std::vector<SoundRenderer::Source> m_sources;
    SoundRenderer m_sound;
};

} // namespace

std::vector<RaceStanding> Standings(const SortRace& race)
{
    std::vector<RaceStanding> board;
    for (size_t i = 0; i < race.size(); ++i) {
        const SortRace::Entry& e = race.entry(i);
        RaceStanding r;
        r.algorithm = e.algorithm;
        r.place = race.Place(i);
        r.comparisons = e.array.run().comparisons;
        r.accesses = e.array.run().accesses;
        r.paced = e.paced;
        // Only a run that ended as Sorted counts as sorted; a stopped or failed one does not.
        r.sorted = e.end == RunEnd::Sorted;
        board.push_back(r);
    }
    return board;
}

RenderResult RecordRace(const RenderSettings& s, const std::vector<size_t>& algorithms, FrameSink& sink,
                        const StopFlag* stop, const RenderProgress& progress)
{
    RenderResult result;
    // the input, filled once as a single run of the first algorithm finds it
    if (!s.values.empty()) {
        result.input = s.values;
    }
    else {
        result.input = SortRace::FillInput(static_cast<unsigned int>(s.input), s.size, s.seed,
                                           static_cast<int32_t>(s.pivot), algorithms.front());
    }

    SortRace race(algorithms);
    for (size_t i = 0; i < race.size(); ++i) {
        // Every entry's run takes the same delay, sustain, pivot rule, sound switch and stop flag,
        // so the race compares like with like.
        SortArray& A = race.entry(i).array;
        SortRun& run = A.run();
        run.delay_ms = s.delay_ms;
        run.sustain = s.sustain;
        run.pivot_rule = static_cast<int32_t>(s.pivot);
        run.sound_on = s.sound;
        run.stop_flag = stop; // a script is stopped between its accesses as well
        A.m_painted = s.pictures;
    }
    // All entries start from the same input and seed.
    race.Start(result.input, s.seed);

    const size_t size = result.input.size();
    const std::string title = RaceTitle(static_cast<size_t>(s.input), size);
    RaceFrames frames(s, race, sink, progress, title);

    // The first frame shows the filled array before any tick; a false here means the limit allows
    // no frame at all.
    bool cut = !frames.Take(); // the filled array
    while (!cut && !race.AllFinished()) {
        if (stop && *stop) {
            result.end = RenderEnd::Stopped;
            break;
        }
        // on to the tick at which the next frame is due
        const uint64_t k = frames.frames();
        // k·1000/(delay·fps) is a first guess at the tick of frame k (delay 10 ms at 25 fps puts
        // frame 3 at tick 12); the two loops move it to the smallest tick FrameDue accepts,
        // whatever the rounding of the division.
        uint64_t due = static_cast<uint64_t>(std::ceil(static_cast<double>(k) * 1000.0 / (s.delay_ms * s.fps)));
        while (due > 0 && FrameDue(k, due - 1, s.delay_ms, s.fps)) --due;
        while (!FrameDue(k, due, s.delay_ms, s.fps)) ++due;
        // The race only moves forward; a due tick already passed advances nothing.
        if (due > race.tick()) race.Advance(due - race.tick());
        // a race that ended before that tick takes no more frames of its run
        if (race.AllFinished()) break;
        while (!cut && FrameDue(frames.frames(), race.tick(), s.delay_ms, s.fps)) cut = !frames.Take();
    }
    if (cut) result.end = RenderEnd::LengthLimit;
    race.Stop();

    result.standings = Standings(race);
    // paced is the longest run's, sorted_ok needs every run sorted, and the counts are summed over
    // all entries.
    result.paced = 0;
    result.sorted_ok = true;
    for (const RaceStanding& r : result.standings) {
        result.paced = std::max(result.paced, r.paced);
        result.sorted_ok = result.sorted_ok && r.sorted;
        result.comparisons += r.comparisons;
        result.accesses += r.accesses;
    }
    for (size_t i = 0; i < race.size(); ++i)
        if (race.entry(i).end == RunEnd::Failed && result.end == RenderEnd::Finished) {
            result.end = RenderEnd::Failed;
            result.failure = race.entry(i).array.run().failure;
        }

    // The closing frames come only after a full finish; either loop stops at the length limit.
    if (result.end == RenderEnd::Finished) {
        // one second of the checked results, then the finish board
        bool more = true;
        for (int i = 0; more && i < s.fps; ++i) more = frames.Take();
        for (int i = 0; more && i < FINISH_BOARD_SECONDS * s.fps; ++i) more = frames.TakeBoard(result.standings);
    }
    result.frames = frames.frames();
    return result;
}
