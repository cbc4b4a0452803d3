// Test helpers for the catalogue entries that run a library's sort over the
// array through its iterator: the same library function on plain ints with a
// counting comparator is the reference for the arrangement and the count.
#ifndef QUORVEX_TESTS_LIBRARYSORT_H
#define QUORVEX_TESTS_LIBRARYSORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "SortAlgo.h"
#include "Trace.h"

typedef void (*Library)(std::vector<int>&, const std::function<bool(int, int)>&);

struct LibraryEntry
{
    const char* name;
    Library library; // the same algorithm on a plain vector
};

inline void PrintTo(const LibraryEntry& e, std::ostream* os)
{
    *os << e.name;
}

inline const AlgoListEntry& FindEntry(const char* name)
{
    for (const AlgoListEntry* e = g_algolist; e != g_algolist_end; ++e)
        if (e->name == name) return *e;
    ADD_FAILURE() << "no catalogue entry " << name;
    return g_algolist[0];
}

// Runs the entry on the keys, each tagged with its position, and the library
// on a plain vector of the same tagged values with a counting comparator that
// sees the keys only: both must end in the same arrangement, equal items
// included, after the same number of comparisons.
inline void ExpectLikeLibrary(const LibraryEntry& entry, const std::vector<int>& keys, const std::string& what)
{
    const int shift = 12;
    const TaggedKeys tags(shift);
    SortArray A;
    tags.Fill(A, keys);
    std::vector<int> plain = Values(A);
    A.m_inversions_on = false; // the full recount per access is not the subject here

    FindEntry(entry.name).func(A);

    uint64_t comparisons = 0;
    entry.library(plain, [&comparisons](int a, int b) {
        ++comparisons;
        return (a >> shift) < (b >> shift);
    });
    ASSERT_EQ(Values(A), plain) << what;
    ASSERT_EQ(A.run().comparisons, comparisons) << what;
}

#endif
