// A frame's colours in one pass, and a painter's frame taken with the lock
// held only to copy, give exactly what looking up every index in turn gives:
// the same colour per bar and the same highlights left for the next frame.
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "SortArray.h"

namespace {

// A highlight as a tuple of its four fields, so that whole highlight lists compare with == and
// print their contents when an assertion fails.
typedef std::tuple<uint32_t, uint16_t, uint16_t, uint16_t> Record;

// Keeps the stored order, so a comparison after a frame checks both which highlights were left for
// the next frame and their order.
std::vector<Record> Records(const SortArray& A)
{
    std::vector<Record> r;
    for (const AccessRecord& h : A.m_highlights) r.emplace_back(h.index, h.colour, h.hold, h.priority);
    return r;
}

} // namespace

TEST(ColourLookup, OnePassEqualsIndexByIndexOnRandomStates)
{
    // A fixed seed makes every state and frame reproduce on each run, so a failure message's state
    // and frame numbers can be replayed.
    std::mt19937 rng(977);
    const auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    std::vector<Watched<uint64_t>> vars(6);

    for (int state = 0; state < 400; ++state) {
        // taken: a painter's frame, the highlights consumed outside the lock
        SortArray one_pass, by_index, taken;
        // pick(40) is 0 to 39, so arrays have 1 to 40 items.
        const uint32_t n = 1 + pick(40);
        for (SortArray* A : {&one_pass, &by_index, &taken}) {
            A->m_array.assign(n, SortItem(1));
            A->m_mark_colours.assign(n, 0);
            // Values repeat with period 13: index 2 holds 14 % 13 = 1, and so does index 15. The
            // same formula is checked against TakeFrame's copied values below.
            for (uint32_t i = 0; i < n; ++i) A->m_array[i] = SortItem(static_cast<int32_t>(i * 7 % 13));
        }
        // an index that may be past the end, or no index at all
        const auto any_index = [&] { return pick(8) == 0 ? AccessRecord::NONE : pick(n + 2); };
        // Hold is 1 or 2 in about two draws of nine (a third, then two of three values), else 0.
        // Priority 0 comes twice as often as each other value.
        const auto record = [&] {
            const uint16_t priorities[] = {0, 0, 1, 2, 10};
            return AccessRecord(any_index(), static_cast<uint16_t>(pick(17)),
                                static_cast<uint16_t>(pick(3) == 0 ? pick(3) : 0), priorities[pick(5)]);
        };

        // The latest access is set two times in three, the partner one in three, each possibly
        // past the end or NONE.
        const AccessRecord latest = pick(3) ? AccessRecord(any_index(), static_cast<uint16_t>(pick(17))) : AccessRecord();
        const AccessRecord partner = pick(3) == 0 ? AccessRecord(any_index()) : AccessRecord();
        std::vector<std::pair<uint32_t, uint8_t>> marks;
        // About a quarter of the items get a mark from 0 to 16, so a set mark may still be 0.
        for (uint32_t i = 0; i < n; ++i)
            if (pick(4) == 0) marks.emplace_back(i, static_cast<uint8_t>(pick(17)));
        // Watched values run to n + 1, past the last index.
        for (Watched<uint64_t>& v : vars) v = pick(n + 2);
        std::vector<WatchEntry> watches;
        for (uint32_t k = pick(5); k > 0; --k) {
            // One watch in six has no variable, and a third of watches have colour 0.
            const Relaxed<uint64_t>* var = pick(6) == 0 ? nullptr : vars[pick(6)].bits();
            watches.push_back(WatchEntry{var, static_cast<uint8_t>(pick(3) == 0 ? 0 : pick(17))});
        }
        std::vector<AccessRecord> highlights;
        for (uint32_t k = pick(200); k > 0; --k) highlights.push_back(record());

        // All three arrays get one identical state, so any difference comes only from the way
        // colours are looked up.
        for (SortArray* A : {&one_pass, &by_index, &taken}) {
            A->m_latest = latest;
            A->m_partner = partner;
            for (const auto& m : marks) A->m_mark_colours[m.first] = m.second;
            A->m_watched = watches;
            A->m_highlights = highlights;
        }

        // several frames, with new accesses recorded between them
        for (int frame = 0; frame < 4; ++frame) {
            std::vector<int> got, want, got_taken;
            bool shown;
            {
                wxMutexLocker lock(one_pass.m_guard);
                // IndexColours and IndexColour are called with m_guard held by the test; TakeFrame
                // is called without it.
                shown = one_pass.IndexColours(got);
            }
            std::vector<int32_t> values;
            int32_t max_value;
            uint64_t changes;
            // Only the copied values are checked here; max_value and changes are filled but not
            // compared.
            EXPECT_EQ(taken.TakeFrame(got_taken, values, max_value, changes), shown);
            ASSERT_EQ(got_taken, got) << "state " << state << ", frame " << frame;
            ASSERT_EQ(Records(taken), Records(one_pass)) << "state " << state << ", frame " << frame;
            ASSERT_EQ(values.size(), n);
            for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(values[i], static_cast<int32_t>(i * 7 % 13));
            {
                wxMutexLocker lock(by_index.m_guard);
                // Index order is ascending, one call per item, which is the reference that the
                // one-pass lookup must match.
                for (uint32_t i = 0; i < n; ++i) want.push_back(by_index.IndexColour(i));
            }
            ASSERT_EQ(got, want) << "state " << state << ", frame " << frame;
            ASSERT_EQ(Records(one_pass), Records(by_index)) << "state " << state << ", frame " << frame;

            const AccessRecord more = record();
            // The same new highlight goes to all three arrays between frames, so later frames mix
            // carried-over and fresh highlights.
            for (SortArray* A : {&one_pass, &by_index, &taken}) A->m_highlights.push_back(more);
            if (frame == 1 && !marks.empty()) {
                // Clearing the first mark after frame 1 checks that frames 2 and 3 see a mark
                // removed.
                for (SortArray* A : {&one_pass, &by_index, &taken}) A->m_mark_colours[marks[0].first] = 0;
            }
        }
    }
}

// An array larger than the painter's copy piece is copied piece by piece:
// the frame is still the one pass's, at the pieces' edges too.
TEST(ColourLookup, FrameTakenInPiecesEqualsOnePass)
{
    constexpr uint32_t PIECE = static_cast<uint32_t>(SortArray::FRAME_COPY_PIECE);
    std::mt19937 rng(31);
    Watched<uint64_t> var;
    // The sizes are one short of a piece, exactly one, one over, and three pieces plus 5.
    for (uint32_t n : {PIECE - 1, PIECE, PIECE + 1, 3 * PIECE + 5}) {
        SortArray one_pass, taken;
        // marks and highlights at the edges of every piece and between them
        std::vector<uint32_t> places;
        // These are the places at each piece edge and the two before it that lie inside the array.
        // For n = PIECE + 1 they are 0, PIECE, PIECE - 1 and PIECE - 2.
        for (uint32_t edge = 0; edge <= n; edge += PIECE)
            for (uint32_t d : {0u, 1u, 2u})
                if (edge >= d && edge - d < n) places.push_back(edge - d);
        for (int k = 0; k < 200; ++k) places.push_back(static_cast<uint32_t>(rng() % n));
        // The watched variable points at a middle place, which may also hold a mark or highlight.
        var = places[places.size() / 2];
        for (SortArray* A : {&one_pass, &taken}) {
            A->m_array.resize(n);
            A->m_mark_colours.assign(n, 0);
            // The multiplier wraps in 32 bits, and values stay below 100003.
            for (uint32_t i = 0; i < n; ++i) A->m_array[i] = SortItem(static_cast<int32_t>((i * 2654435761u) % 100003));
            for (size_t k = 0; k < places.size(); ++k) {
                // Every third place gets a mark from 1 to 16; a later mark at a repeated place
                // overwrites an earlier one.
                if (k % 3 == 0) A->m_mark_colours[places[k]] = static_cast<uint8_t>(1 + k % 16);
                else A->m_highlights.push_back(AccessRecord(places[k], static_cast<uint16_t>(k % 17), 1, k % 2 ? 10 : 0));
            }
            A->m_latest = AccessRecord(places.back());
            A->m_watched = {WatchEntry{var.bits(), 5}};
        }
        // No highlights are added between these frames, so frames 1 and 2 check only what frame 0
        // left behind.
        for (int frame = 0; frame < 3; ++frame) {
            std::vector<int> want, got;
            bool shown;
            {
                wxMutexLocker lock(one_pass.m_guard);
                shown = one_pass.IndexColours(want);
            }
            std::vector<int32_t> values;
            int32_t max_value;
            uint64_t changes;
            EXPECT_EQ(taken.TakeFrame(got, values, max_value, changes), shown);
            ASSERT_EQ(got, want) << n << ", frame " << frame;
            ASSERT_EQ(Records(taken), Records(one_pass)) << n << ", frame " << frame;
            ASSERT_EQ(values.size(), n);
            for (uint32_t i = 0; i < n; ++i)
                ASSERT_EQ(values[i], static_cast<int32_t>((i * 2654435761u) % 100003)) << n << " at " << i;
        }
    }
}
