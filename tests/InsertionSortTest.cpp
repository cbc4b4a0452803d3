// Library, patience and tree sort: exact traces with their marks and watched
// pointers on small inputs, and facts about each: library sort's binary
// searches against binary insertion's worst case, patience sort's piles
// against the longest non-decreasing subsequence, and tree sort's average
// comparisons against the random search tree's path length; splay sort's
// linear count on presorted input and its count against a model splay tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "Permutations.h"
#include "SortAlgo.h"
#include "Trace.h"
#include "TraceCase.h"

namespace {

const TraceCase kTraces[] = {
    // the prefix is written back after 1 and 2 insertions (unchanged: r) and
    // at the end; 3 is searched against 2, then 1 against 3 and 2
    {"Library", &LibrarySort, {2, 3, 1}, "r0 r0 r1 c1 r0 m0:2 r1 m- r2 c2 w0 m0:2 w1 m1:2 w2", 3,
     {3, 2, 1, 3, 1, 2}, {0, 0, 0}},
    // piles 2 1 and 3; the heap merge compares the tops 3 with 1, then 3 with 2
    {"Patience", &PatienceSort, {2, 3, 1}, "r0 r1 c1 r2 c4 w0 m0:2 w1 m1:2 w2", 5,
     {3, 2, 1, 3, 1, 2, 3, 1, 3, 2}, {0, 0, 0}},
    // 3 hangs right of 2, 1 left of it; the walk reads 1, 2, 3
    {"Tree", &TreeSort, {2, 3, 1},
     "W3:0 r1 m1:2 r0 c1 m- r2 m2:2 r0 c1 m- W3:2 r2 W3:0 r0 W3:1 r1 W- w0 m0:2 w1 m1:2 w2", 2,
     {3, 2, 1, 2}, {0, 0, 0}},
    // 3 hangs right of 2 and is splayed to the root (a zig); 1 goes left of
    // 3, then left of 2, and comes up by a zig-zig; the walk reads 1, 2, 3
    {"Splay", &SplaySort, {2, 3, 1},
     "W3:0 r1 m1:2 r0 c1 m- r2 m2:2 W3:1 r1 c1 W3:0 r0 c1 m- W3:2 r2 W3:0 r0 W3:1 r1 W- w0 m0:2 w1 m1:2 w2", 3,
     {3, 2, 1, 3, 1, 2}, {0, 0, 0}},
};

class InsertionTrace : public ::testing::TestWithParam<TraceCase>
{
};

TEST_P(InsertionTrace, FollowsItsStepsExactly)
{
    ExpectTraceCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Insertion, InsertionTrace, ::testing::ValuesIn(kTraces), TraceCaseName);

TEST(LibrarySortCounts, AtMostOneComparisonPerItemAboveBinaryInsertion)
{
    // Binary insertion into a gapless list needs at most
    // n*ceil(lg n) - 2^ceil(lg n) + 1 comparisons; with a gap beside every
    // item the search range is at most about twice as long, which costs at
    // most one more comparison per inserted item.
    for (int n = 1; n <= 8; ++n) {
        const int k = CeilLog2(n);
        const uint64_t binary_insertion = uint64_t(n) * k - (uint64_t(1) << k) + 1;
        uint64_t most = 0;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&LibrarySort, p);
            ASSERT_TRUE(r.sorted) << ::testing::PrintToString(p);
            most = std::max(most, r.comparisons);
        });
        EXPECT_LE(most, binary_insertion + (n - 1)) << n << " items";
        EXPECT_GE(most, binary_insertion) << n << " items"; // no comparison sort does better
    }
}

// The length of the longest non-decreasing subsequence, by the quadratic
// dynamic programme.
size_t LongestNonDecreasing(const std::vector<int>& v)
{
    std::vector<size_t> ending(v.size(), 1);
    size_t best = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (v[j] <= v[i]) ending[i] = std::max(ending[i], ending[j] + 1);
        best = std::max(best, ending[i]);
    }
    return best;
}

TEST(PatienceSortCounts, AsManyPilesAsTheLongestNonDecreasingSubsequence)
{
    // Every sequence of 6 keys from 1 to 3 (ties included), and every
    // permutation of 7 keys.
    auto check = [](const std::vector<int>& keys) {
        SortArray A;
        SetValues(A, keys);
        const auto piles = PatienceDeal(A);
        ASSERT_EQ(piles.size(), LongestNonDecreasing(keys)) << ::testing::PrintToString(keys);
        for (const auto& pile : piles)
            ASSERT_TRUE(std::is_sorted(pile.rbegin(), pile.rend(), [](const SortItem& a, const SortItem& b) {
                return a.raw() <= b.raw();
            })) << "each pile falls strictly from the bottom up";
    };
    std::vector<int> keys(6);
    for (int code = 0; code < 729; ++code) {
        for (int i = 0, c = code; i < 6; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
    ForEachPermutation(7, check);
}

TEST(TreeSortCounts, AverageOverEveryPermutationIsTheRandomTreesPathLength)
{
    // Inserting a random permutation into a binary search tree costs on
    // average 2(n + 1)H(n) - 4n comparisons (the internal path length of a
    // random search tree; the same as quick sort's average). Summed over
    // all n! permutations it is an integer; n!H(n) is the Stirling number
    // [n+1, 2].
    const uint64_t stirling[] = {0, 1, 3, 11, 50, 274, 1764, 13068}; // [n+1, 2], n = 0..7
    uint64_t factorial = 1;
    for (int n = 1; n <= 7; ++n) {
        factorial *= n;
        uint64_t total = 0;
        ForEachPermutation(n, [&](const std::vector<int>& p) {
            const RunCounts r = CountRun(&TreeSort, p);
            ASSERT_TRUE(r.sorted) << ::testing::PrintToString(p);
            total += r.comparisons;
        });
        EXPECT_EQ(total, 2 * (n + 1) * stirling[n] - 4 * n * factorial) << n << " items";
    }
}

TEST(TreeSortCounts, SortedInputBuildsAPath)
{
    for (size_t n : {1u, 2u, 10u, 300u}) {
        SortArray A;
        A.FillArray(1, n);
        TreeSort(A);
        EXPECT_EQ(A.run().comparisons, n * (n - 1) / 2) << n;
    }
}

TEST(SplaySortCounts, LinearOnSortedReversedAndEqualInput)
{
    // Moffat, Eddy and Petersson, "Splaysort: fast, versatile, practical"
    // (1996), after Sleator and Tarjan's sequential access theorem: sorted
    // input costs linear time. Each new item of sorted, reversed or equal
    // input meets the root first and finds its side empty: n - 1 comparisons.
    for (int n : {1, 2, 3, 10, 300, 2048}) {
        std::vector<int> up(n), equal(n, 5);
        std::iota(up.begin(), up.end(), 1);
        std::vector<int> down(up.rbegin(), up.rend());
        for (const auto& input : {up, down, equal}) {
            const RunCounts r = CountRun(&SplaySort, input);
            EXPECT_TRUE(r.sorted);
            EXPECT_EQ(r.comparisons, uint64_t(n - 1)) << n << " items";
        }
    }
}

// A plain splay tree of keys on linked nodes: insertion as a leaf, then the
// textbook bottom-up splay (zig, zig-zig, zig-zag) written recursively from
// the node's grandparent. Counts the key comparisons of the descents.
class ModelSplayTree
{
public:
    ~ModelSplayTree()
    {
        for (Node* node : m_nodes) delete node;
    }

    void Insert(int key)
    {
        Node* fresh = new Node{key};
        m_nodes.push_back(fresh);
        if (!m_root) {
            m_root = fresh;
            return;
        }
        Node* at = m_root;
        for (;;) {
            ++comparisons;
            Node*& side = key < at->key ? at->left : at->right;
            if (!side) {
                side = fresh;
                fresh->up = at;
                break;
            }
            at = side;
        }
        while (fresh->up) {
            Node* parent = fresh->up;
            Node* grand = parent->up;
            if (!grand) LiftAbove(fresh);
            else if ((grand->left == parent) == (parent->left == fresh)) {
                LiftAbove(parent);
                LiftAbove(fresh);
            }
            else {
                LiftAbove(fresh);
                LiftAbove(fresh);
            }
        }
        m_root = fresh;
    }

    std::vector<int> InOrder() const
    {
        std::vector<int> keys;
        Walk(m_root, keys);
        return keys;
    }

    uint64_t comparisons = 0;

private:
    struct Node
    {
        int key;
        Node* left = nullptr;
        Node* right = nullptr;
        Node* up = nullptr;
    };

    static void Walk(const Node* node, std::vector<int>& keys)
    {
        if (!node) return;
        Walk(node->left, keys);
        keys.push_back(node->key);
        Walk(node->right, keys);
    }

    // one rotation: x takes its parent's place
    void LiftAbove(Node* x)
    {
        Node* p = x->up;
        Node* g = p->up;
        if (p->left == x) {
            p->left = x->right;
            if (p->left) p->left->up = p;
            x->right = p;
        }
        else {
            p->right = x->left;
            if (p->right) p->right->up = p;
            x->left = p;
        }
        p->up = x;
        x->up = g;
        if (g) (g->left == p ? g->left : g->right) = x;
    }

    Node* m_root = nullptr;
    std::vector<Node*> m_nodes;
};

TEST(SplaySortCounts, ComparisonsOfAModelSplayTreeOnEveryInput)
{
    // every permutation of 7 keys, and every sequence of 6 keys from 1 to 3
    auto check = [](const std::vector<int>& keys) {
        ModelSplayTree model;
        for (int k : keys) model.Insert(k);
        const RunCounts r = CountRun(&SplaySort, keys);
        ASSERT_TRUE(r.sorted);
        ASSERT_EQ(r.comparisons, model.comparisons) << ::testing::PrintToString(keys);
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(model.InOrder(), sorted);
    };
    ForEachPermutation(7, check);
    std::vector<int> keys(6);
    for (int code = 0; code < 729; ++code) {
        for (int i = 0, c = code; i < 6; ++i, c /= 3) keys[i] = 1 + c % 3;
        check(keys);
    }
}

} // namespace
