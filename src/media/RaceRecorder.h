// A race recorded as video frames and sound on the virtual clock of a single
// run: every tick is one paced access of each unfinished run and advances the
// clock by the delay. The panels lie in a grid, each drawn by the frame
// renderer with its own status line; the sound is the mix of all runs; the
// video ends with the finish board.
#ifndef QUORVEX_RACERECORDER_H
#define QUORVEX_RACERECORDER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "RacePicture.h"
#include "RunRecorder.h"

class SortRace;

// Seconds the finish board is held at the end of the video.
constexpr int FINISH_BOARD_SECONDS = 4;

// A place as the board shows it to people: "1st", "not sorted", or "-" for
// a run that did not finish.
std::string PlaceText(int place);

// The standings in the board's order: by place, runs without one last.
std::vector<size_t> BoardOrder(const std::vector<RaceStanding>& standings);

// Each run's place and counts as the race has them now.
std::vector<RaceStanding> Standings(const SortRace& race);

// The finish board: a title and one line per run (place, algorithm,
// comparisons, accesses) in the board's order, drawn over the whole picture
// of width x height words 0x00RRGGBB.
void DrawFinishBoard(uint32_t* pixels, int width, int height, const std::string& title,
                     const std::vector<RaceStanding>& standings);

// The frames of a race whose longest run makes `paced` paced accesses: those
// of a single run that long, then the finish board; at most `limit`.
uint64_t FramesForRace(uint64_t paced, double delay_ms, int fps, uint64_t limit);

// The number of frames the race will give, from a quick run of each
// algorithm without pictures or sound (at most budget_seconds in all): 0 if
// unknown.
uint64_t CountRaceFrames(const RenderSettings& settings, const std::vector<size_t>& algorithms,
                         double budget_seconds, const StopFlag* stop);

// Fills the input once (an adversary's for the first algorithm), races the
// algorithms on it and hands every frame to the sink. The result's
// standings hold each run's place and counts; `paced` is the clock's last
// tick, `sorted_ok` whether every result was sorted.
RenderResult RecordRace(const RenderSettings& settings, const std::vector<size_t>& algorithms, FrameSink& sink,
                        const StopFlag* stop, const RenderProgress& progress);

#endif
