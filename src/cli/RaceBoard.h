// The finish board of a race written for the command line.
#ifndef QUORVEX_RACEBOARD_H
#define QUORVEX_RACEBOARD_H

#include <cstdio>
#include <string>
#include <vector>

#include "RaceRecorder.h"

// The finish board as text: "table" (aligned, for people), "csv" (with a
// header line: place,algorithm,comparisons,accesses; no place is empty) or
// "json" (an array of objects; no place is null).
void WriteRaceBoard(FILE* out, const std::vector<RaceStanding>& standings, const std::string& format);

#endif
