// The catalogue entries that are one call into a sorting library (libstdc++'s
// std::sort, std::stable_sort and std::partial_sort; Boost.Sort's) write out
// the library's driver with markers between its pieces. Here each runs beside
// the plain library call on the same input, and both must make the same full
// trace: every paced access with its indices and values, every comparison
// with its operands and every key read, the counters at each, the array after
// each access, and the final array.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/sort/flat_stable_sort/flat_stable_sort.hpp>
#include <boost/sort/heap_sort/heap_sort.hpp>
#include <boost/sort/insert_sort/insert_sort.hpp>
#include <boost/sort/pdqsort/pdqsort.hpp>
#include <boost/sort/spinsort/spinsort.hpp>
#include <boost/sort/spreadsort/integer_sort.hpp>

#include "ParamName.h"
#include "SortAlgo.h"
#include "SortArrayIterator.h"
#include "Trace.h"

namespace {

typedef std::less<SortItem> Less;

// One event of a run: a paced access ('a'), a comparison ('c') or a key read
// ('k'), with what identifies it.
struct Event
{
    char kind;
    std::array<int64_t, 7> what;
    bool operator==(const Event& o) const { return kind == o.kind && what == o.what; }
    bool operator!=(const Event& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Event& e)
{
    os << e.kind << '(';
    for (size_t k = 0; k < e.what.size(); ++k) os << (k ? " " : "") << e.what[k];
    return os << ')';
}

// Attached as the run's pacer and key hook, it writes down every event. At
// a paced access: the index and its partner (a swap), the value there, the
// value now at the index paced before (a write through the reference taken
// then shows here), the counters and, where `snapshots` is set, a digest of
// the whole array. At a comparison: both operands, in the algorithm's order.
// Keys are left as the values.
class FullTrace : public SortDelay, public SortKeyHook
{
public:
    FullTrace(SortArray& array, bool snapshots) : m_array(array), m_snapshots(snapshots)
    {
        m_array.run().pacer = this;
        m_array.run().key_hook = this;
    }
    ~FullTrace()
    {
        m_array.run().pacer = nullptr;
        m_array.run().key_hook = nullptr;
    }

    void Pace() override
    {
        const SortRun& run = m_array.run();
        const uint32_t i = m_array.m_latest.index, j = m_array.m_partner.index;
        const int64_t value = i < m_array.size() ? m_array.m_array[i].raw() : -1;
        const int64_t before = m_previous < m_array.size() ? m_array.m_array[m_previous].raw() : -1;
        uint64_t digest = 0;
        if (m_snapshots)
            for (const SortItem& item : m_array.m_array)
                digest = digest * 1000003u + static_cast<uint32_t>(item.raw());
        events.push_back({'a',
                          {i, j == AccessRecord::NONE ? -1 : static_cast<int64_t>(j), value, before,
                           static_cast<int64_t>(run.accesses.load()), static_cast<int64_t>(run.comparisons.load()),
                           static_cast<int64_t>(digest)}});
        m_previous = i;
    }
    void Keys(int32_t& a, int32_t& b) override { events.push_back({'c', {a, b, 0, 0, 0, 0, 0}}); }
    int32_t Key(int32_t value) override
    {
        events.push_back({'k', {value, 0, 0, 0, 0, 0, 0}});
        return value;
    }

    std::vector<Event> events;

private:
    SortArray& m_array;
    bool m_snapshots;
    uint32_t m_previous = AccessRecord::NONE;
};

// spreadsort's key of an item shifted right, as the entry takes it.
struct KeyShift
{
    int32_t operator()(const SortItem& item, unsigned offset) const { return item.read() >> offset; }
};

struct LibraryCall
{
    const char* entry;
    void (*library)(SortArray&); // the plain call, as the library's user writes it
    // The sizes above 40 run, where each driver takes its larger paths.
    std::vector<size_t> larger;
    bool takes_no_items; // the plain call takes an empty range
};

void PrintTo(const LibraryCall& c, std::ostream* os)
{
    *os << c.entry;
}

// introsort's heap sort on the adversary, pdqsort's pseudomedian above 128,
// spinsort's merges above 72 and its presorted checks above 1024,
// flat_stable_sort's blocks of 1024 (sorted in one piece up to 4, checked
// for a sorted part above 7), spreadsort's bins from 1000
const std::vector<size_t> kLarger = {64, 100, 130, 300, 1000, 2100, 5000};

const LibraryCall kLibraryCalls[] = {
    {"std::sort (gcc)", [](SortArray& A) { std::sort(SortArrayBegin(A), SortArrayEnd(A)); }, kLarger, true},
    {"std::partial_sort (gcc)",
     [](SortArray& A) { std::partial_sort(SortArrayBegin(A), SortArrayEnd(A), SortArrayEnd(A)); }, kLarger, true},
    {"std::stable_sort (gcc)", [](SortArray& A) { std::stable_sort(SortArrayBegin(A), SortArrayEnd(A)); }, kLarger,
     true},
    // quadratic: up to 1000 items
    {"boost::sort::insert_sort",
     [](SortArray& A) { boost::sort::insert_sort(SortArrayBegin(A), SortArrayEnd(A), Less()); },
     {64, 100, 130, 300, 1000}, true},
    {"boost::sort::heap_sort",
     [](SortArray& A) { boost::sort::heap_sort(SortArrayBegin(A), SortArrayEnd(A), Less()); }, kLarger, true},
    {"boost::sort::pdqsort", [](SortArray& A) { boost::sort::pdqsort(SortArrayBegin(A), SortArrayEnd(A)); }, kLarger,
     true},
    {"boost::sort::pdqsort_branchless",
     [](SortArray& A) { boost::sort::pdqsort_branchless(SortArrayBegin(A), SortArrayEnd(A)); }, kLarger, true},
    {"boost::sort::spinsort",
     [](SortArray& A) { boost::sort::spinsort(SortArrayBegin(A), SortArrayEnd(A), Less()); }, kLarger, true},
    // on no items the library's own call reaches for a buffer it has not made
    {"boost::sort::flat_stable_sort",
     [](SortArray& A) { boost::sort::flat_stable_sort(SortArrayBegin(A), SortArrayEnd(A), Less()); },
     {64, 1000, 2100, 3100, 4096, 4097, 6000, 8000, 10000}, false},
    {"boost::sort::spreadsort",
     [](SortArray& A) {
         boost::sort::spreadsort::integer_sort(SortArrayBegin(A), SortArrayEnd(A), KeyShift(), Less());
     },
     {64, 999, 1000, 2100, 5000, 10000}, true},
};

size_t EntryNamed(const std::string& name)
{
    for (size_t k = 0; k < g_algolist_size; ++k)
        if (g_algolist[k].name == wxString::FromUTF8(name)) return k;
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

struct Outcome
{
    std::vector<Event> events;
    std::vector<int> result;
};

// Runs the sort on the values (none: an empty array), nothing painted.
Outcome RunOn(void (*sort)(SortArray&), const std::vector<int>& values)
{
    SortArray A;
    if (!values.empty()) SetValues(A, values);
    A.m_painted = false;
    A.m_inversions_on = false;
    Outcome run;
    {
        FullTrace trace(A, values.size() <= 64);
        sort(A);
        run.events = std::move(trace.events);
    }
    run.result = Values(A);
    return run;
}

// The same trace from both, or the first event where they part.
void ExpectSameRun(const LibraryCall& call, size_t entry, const std::vector<int>& values, const std::string& what)
{
    const Outcome ours = RunOn(g_algolist[entry].func, values);
    const Outcome library = RunOn(call.library, values);
    ASSERT_FALSE(values.size() > 1 && library.events.empty()) << what;
    if (ours.events != library.events) {
        size_t k = 0;
        while (k < ours.events.size() && k < library.events.size() && ours.events[k] == library.events[k]) ++k;
        FAIL() << what << ": the traces part at event " << k << " of " << library.events.size() << " ("
               << ours.events.size() << " in the entry's): "
               << (k < ours.events.size() ? ::testing::PrintToString(ours.events[k]) : "end") << " against "
               << (k < library.events.size() ? ::testing::PrintToString(library.events[k]) : "end");
    }
    ASSERT_EQ(ours.result, library.result) << what;
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(library.result, sorted) << what;
}

class LibraryDriver : public ::testing::TestWithParam<LibraryCall>
{
};

// Every input type at the sizes 0 to 40 with three seeds, and at the sizes
// that reach each driver's larger paths with one.
TEST_P(LibraryDriver, MakesTheLibrarysOwnTrace)
{
    const LibraryCall& call = GetParam();
    const size_t entry = EntryNamed(call.entry);
    if (call.takes_no_items) ExpectSameRun(call, entry, {}, "no items");

    wxArrayString types;
    SortArray::ListInputTypes(types);
    std::vector<std::pair<size_t, uint32_t>> runs; // size, seeds
    for (size_t n = 1; n <= 40; ++n) runs.push_back({n, 3});
    for (size_t n : call.larger) runs.push_back({n, 1});

    SortArray input;
    for (const auto& run : runs)
        for (uint32_t seed = 1; seed <= run.second; ++seed)
            for (unsigned type = 0; type < types.size(); ++type) {
                input.FillArrayFor(type, run.first, seed, entry);
                ExpectSameRun(call, entry, Values(input),
                              std::string(types[type].utf8_str()) + ", " + std::to_string(run.first) +
                                  " items, seed " + std::to_string(seed));
                if (HasFailure()) return;
            }
}

INSTANTIATE_TEST_SUITE_P(Library, LibraryDriver, ::testing::ValuesIn(kLibraryCalls),
                         [](const ::testing::TestParamInfo<LibraryCall>& info) {
                             return ParamName(info.param.entry);
                         });

// The recorder sees a difference in any of what it records: two sorts that
// differ only in the order of their operands, or only in one write that no
// access paces, part.
TEST(LibraryDriver, TraceTellsApartWhatDiffers)
{
    const std::vector<int> values = {3, 1, 2};
    const Outcome a = RunOn([](SortArray& A) { (void)(A[0] < A[1]); }, values);
    const Outcome b = RunOn([](SortArray& A) {
        const SortItem& x = A[0];
        const SortItem& y = A[1];
        (void)(y < x);
    }, values);
    EXPECT_NE(a.events, b.events);

    const Outcome c = RunOn([](SortArray& A) {
        SortItem& x = *SortArrayBegin(A);
        (void)A[1];
        x = SortItem(7); // paced by no access
        (void)A[2];
    }, values);
    const Outcome d = RunOn([](SortArray& A) {
        (void)A[0];
        (void)A[1];
        (void)A[2];
    }, values);
    EXPECT_NE(c.events, d.events);
}

} // namespace
