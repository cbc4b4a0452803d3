// Test helpers for facts that hold over every input of a small size: runs a
// sort on each permutation and hands over its counts.
#ifndef QUORVEX_TESTS_PERMUTATIONS_H
#define QUORVEX_TESTS_PERMUTATIONS_H

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "SortArray.h"
#include "Trace.h"

// What one run of a sort counted, and whether it sorted.
struct RunCounts
{
    uint64_t comparisons;
    uint64_t accesses;
    bool sorted;
};

inline RunCounts CountRun(void (*sort)(SortArray&), const std::vector<int>& input)
{
    SortArray A;
    SetValues(A, input);
    A.m_inversions_on = false;
    sort(A);
    std::vector<int> expected = input;
    std::sort(expected.begin(), expected.end());
    return {A.run().comparisons, A.run().accesses, Values(A) == expected};
}

// Calls f(permutation) for every permutation of 1..n, in lexicographic order.
template <typename F>
void ForEachPermutation(int n, F f)
{
    std::vector<int> p(n);
    std::iota(p.begin(), p.end(), 1);
    do f(p);
    while (std::next_permutation(p.begin(), p.end()));
}

// ceil(log2 n) for n >= 1.
inline int CeilLog2(uint64_t n)
{
    int k = 0;
    while ((uint64_t(1) << k) < n) ++k;
    return k;
}

#endif
