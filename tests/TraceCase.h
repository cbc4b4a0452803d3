// A table row for an algorithm's exact trace on a small input, with its marks
// and watched variables, its sounded values and the marks it leaves, and the
// check that runs it.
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

struct TraceCase
{
    const char* name;
    void (*sort)(SortArray&);
    std::vector<int> input;
    std::string trace; // RoleTraceRecorder's, with watches
    uint64_t comparisons;
    std::vector<int> sounds; // two per comparison, left operand first; read() sounds one
    std::vector<int> final_marks;
};

inline void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

inline std::string TraceCaseName(const ::testing::TestParamInfo<TraceCase>& info)
{
    return info.param.name;
}

// Runs the case and checks everything it lists, that the result is sorted
// and that no watch is left behind.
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
