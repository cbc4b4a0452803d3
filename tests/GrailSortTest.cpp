// Grail sort: the same arrangement as a stable sort on inputs that take each
// of its three ways (a full internal buffer, keys only, too few keys), items
// moved by exchanges only, the keys' marks, and pinned traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "RoleTrace.h"
#include "SortAlgo.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

// Counts the paced accesses that changed an item without being half of a
// swap: writes. Keeps its own copy of the values, updated as items change.
class WriteWatch : public SortDelay
{
public:
    explicit WriteWatch(SortArray& A) : m_A(A), m_values(Values(A)) { m_A.run().pacer = this; }
    ~WriteWatch() { m_A.run().pacer = nullptr; }
    void Pace() override
    {
        const uint32_t i = m_A.m_latest.index, j = m_A.m_partner.index;
        if (j != AccessRecord::NONE) { // a swap: both halves refresh the copy
            m_values[i] = m_A.m_array[i].raw();
            m_values[j] = m_A.m_array[j].raw();
            return;
        }
        if (m_values[i] != m_A.m_array[i].raw()) ++writes;
        m_values[i] = m_A.m_array[i].raw();
    }
    int writes = 0;

private:
    SortArray& m_A;
    std::vector<int> m_values;
};

TEST(GrailSort, ArrangesLikeAStableSortWithExchangesOnly)
{
    std::mt19937 rng(20261211);
    const TaggedKeys tags(12);
    std::vector<int> sizes;
    for (int n = 1; n <= 300; ++n) sizes.push_back(n);
    for (int n : {511, 1000, 2048}) sizes.push_back(n);
    for (int n : sizes) {
        // n distinct keys fill the buffer; 5 and 20 leave only keys for tags
        // (merges by rotation); 1 to 3 leave too few keys for any block merge
        for (int distinct : {n, 20, 5, 3, 1}) {
            if (distinct < 1) continue;
            std::uniform_int_distribution<int> key(1, distinct);
            std::vector<int> keys(n);
            for (int& k : keys) k = key(rng);

            SortArray A;
            tags.Fill(A, keys);
            std::vector<int> expected = Values(A);
            std::stable_sort(expected.begin(), expected.end(), [](int a, int b) { return (a >> 12) < (b >> 12); });
            A.m_inversions_on = false;
            WriteWatch writes(A);
            GrailSort(A);
            ASSERT_EQ(Values(A), expected) << n << " items, " << distinct << " distinct keys";
            ASSERT_EQ(writes.writes, 0) << n << " items, " << distinct << " distinct keys";
            ASSERT_EQ(Marks(A), std::vector<int>(n, 0)) << "the keys' marks are cleared";
        }
    }
}

TEST(GrailSort, SortsEveryInputType)
{
    wxArrayString types;
    SortArray::ListInputTypes(types);
    for (unsigned type = 0; type < types.size(); ++type) {
        for (size_t n : {17u, 100u, 1000u, 2048u}) {
            SortArray A;
            A.FillArray(type, n);
            std::vector<int> expected = Values(A);
            std::sort(expected.begin(), expected.end());
            A.m_inversions_on = false;
            GrailSort(A);
            ASSERT_EQ(Values(A), expected) << "input type " << type << ", " << n << " items";
        }
    }
}

// While blocks are merged, the gathered keys that tag them are marked as
// boundaries (3); the internal buffer and the rest are not.
TEST(GrailSort, MarksTheKeysWhileTheyTagBlocks)
{
    SortArray A;
    std::vector<int> v(64);
    for (int i = 0; i < 64; ++i) v[i] = (i * 37) % 64; // 64 distinct items
    SetValues(A, v);
    RoleTraceRecorder trace(A);
    GrailSort(A);
    // 64 items: blocks of 8, 8 keys tag them, then 8 buffer items
    const std::string str = trace.str();
    EXPECT_NE(str.find("m0:3,1:3,2:3,3:3,4:3,5:3,6:3,7:3 "), std::string::npos) << str.substr(0, 400);
    EXPECT_EQ(Marks(A), std::vector<int>(64, 0));
}

TEST(GrailSort, Traces)
{
    const TraceCase cases[] = {
        {"", &GrailSort, {7}, "", 0},
        // fewer than 16 items: insertion by exchanges
        {"", &GrailSort, {3, 1, 2}, "r1 r0 c1 s0,1 r2 r1 c1 s1,2 r0 c1", 3},
        // 16 items of 2 distinct keys: the key search finds 1 and 2 (one
        // exchange puts them in order at the front), then looks at every
        // other item in vain; too few keys: pairs, then merges by binary
        // search and rotation of 2 + 2, 4 + 4, 8 + 8
        {"", &GrailSort, {2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1},
         "r0 r1 c1 r0 c1 s0,1 r2 c1 r1 r2 c1 r1 c1 r0 r3 c1 r0 c1 r4 c1 r1 r4 c1 r1 c1 r0 r5 c1 r0 c1 "
         "r6 c1 r1 r6 c1 r1 c1 r0 r7 c1 r0 c1 r8 c1 r1 r8 c1 r1 c1 r0 r9 c1 r0 c1 r10 c1 r1 r10 c1 r1 c1 "
         "r0 r11 c1 r0 c1 r12 c1 r1 r12 c1 r1 c1 r0 r13 c1 r0 c1 r14 c1 r1 r14 c1 r1 c1 r0 r15 c1 r0 c1 "
         "r1 c1 r2 r3 c1 s2,3 r4 r5 c1 s4,5 r6 r7 c1 s6,7 r8 r9 c1 s8,9 r10 r11 c1 s10,11 r12 r13 c1 "
         "s12,13 r14 r15 c1 s14,15 "
         "r0 r3 c1 r1 r3 c1 r1 r2 c1 r0 r2 c1 r1 r2 c1 s1,2 r4 r7 c1 r5 r7 c1 r5 r6 c1 r4 r6 c1 r5 r6 c1 "
         "s5,6 r8 r11 c1 r9 r11 c1 r9 r10 c1 r8 r10 c1 r9 r10 c1 s9,10 r12 r15 c1 r13 r15 c1 r13 r14 c1 "
         "r12 r14 c1 r13 r14 c1 s13,14 "
         "r1 r7 c1 r2 r7 c1 r3 r7 c1 r3 r6 c1 r3 r5 c1 r1 r5 c1 r2 r5 c1 s2,4 s3,5 r1 r2 c1 r9 r15 c1 "
         "r10 r15 c1 r11 r15 c1 r11 r14 c1 r11 r13 c1 r9 r13 c1 r10 r13 c1 s10,12 s11,13 r9 r10 c1 "
         "r3 r15 c1 r5 r15 c1 r6 r15 c1 r7 r15 c1 r7 r14 c1 r7 r13 c1 r7 r12 c1 r7 r11 c1 r3 r11 c1 "
         "r5 r11 c1 r4 r11 c1 s4,8 s5,9 s6,10 s7,11 r3 r6 c1 r3 r5 c1 r3 r4 c1",
         95},
    };
    for (const TraceCase& c : cases) {
        SortArray A;
        SetValues(A, c.input);
        TraceRecorder trace(A);
        GrailSort(A);
        std::vector<int> sorted = c.input;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(trace.str(), c.trace) << ::testing::PrintToString(c.input);
        EXPECT_EQ(A.run().comparisons, c.comparisons);
        EXPECT_EQ(Values(A), sorted);
    }
}

} // namespace
