// Test helper: one algorithm over every input type at every size up to a
// bound, and on no items at all.
#ifndef QUORVEX_TESTS_SORTSWEEP_H
#define QUORVEX_TESTS_SORTSWEEP_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SortArray.h"
#include "Trace.h"

// Sorts every input type at the sizes 1 to max_n (with the window's live
// inversion counting off) and an empty array, which it must leave untouched.
// Stops at the first wrong result.
inline void ExpectSortsEveryInputType(const char* name, void (*sort)(SortArray&), size_t max_n)
{
    SortArray empty;
    sort(empty);
    EXPECT_EQ(empty.size(), 0u) << name;

    wxArrayString types;
    SortArray::ListInputTypes(types);
    for (unsigned type = 0; type < types.size(); ++type) {
        for (size_t n = 1; n <= max_n; ++n) {
            SortArray A;
            A.FillArray(type, n, static_cast<uint32_t>(n * 31 + type));
            A.m_inversions_on = false;
            std::vector<int> expected = Values(A);
            std::sort(expected.begin(), expected.end());
            sort(A);
            ASSERT_EQ(Values(A), expected) << name << ", input type " << type << ", " << n << " items";
        }
    }
}

#endif
