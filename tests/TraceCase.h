// A table row for an algorithm's exact trace on a small input, with its
// comparisons, its sounded values and the marks it leaves, and the check that
// runs a row in full.
#ifndef QUORVEX_TESTS_TRACECASE_H
#define QUORVEX_TESTS_TRACECASE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "RoleTrace.h"
#include "Trace.h"

// The one row type of every trace table. A table's own check decides which
// recorder wrote its trace (TraceRecorder's tokens, RoleTrace's, or
// RoleTraceRecorder's with watches, as ExpectTraceCase below) and which of
// the fields after it hold: rows that leave them out check only the trace.
struct TraceCase
{
    const char* name;
    void (*sort)(SortArray&);
    std::vector<int> input;
    std::string trace;
    uint64_t comparisons = 0;
    std::vector<int> sounds = {}; // two per comparison, left operand first; read() sounds one
    std::vector<int> final_marks = {};
};

inline void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::string TraceCaseName(const ::testing::TestParamInfo<TraceCase>& info)
{
    return info.param.name;
}

// Runs the case and checks everything it lists (the trace being
// RoleTraceRecorder's, with watches), that the result is sorted and that no
// watch is left behind.
inline void ExpectTraceCase(const TraceCase& c)
{
    SortArray A;
    SetValues(A, c.input);
    RoleTraceRecorder trace(A, true);
    SoundCapture sound(A);
    c.sort(A);
    EXPECT_EQ(trace.str(), c.trace);
    EXPECT_EQ(A.run().comparisons, c.comparisons);
    EXPECT_EQ(sound.Values(), c.sounds);
    std::vector<int> sorted = c.input;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Values(A), sorted);
    EXPECT_EQ(Marks(A), c.final_marks);
    EXPECT_TRUE(A.m_watched.empty());
}

#endif
