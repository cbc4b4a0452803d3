// The algorithm catalogue. Including this header also declares every
// algorithm it lists: each family lives in a file pair of its own under
// algorithms/, and generic code runs through SortArrayIterator.h.
#ifndef QUORVEX_SORTALGO_H
#define QUORVEX_SORTALGO_H

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

#include "AlgoListing.h"
#include "SortArray.h"
#include "SortArrayIterator.h"
#include "algorithms/blockmerge.h"
#include "algorithms/bogosort.h"
#include "algorithms/boostsort.h"
#include "algorithms/comparatornetwork.h"
#include "algorithms/distribution.h"
#include "algorithms/elementary.h"
#include "algorithms/exchange.h"
#include "algorithms/grailsort.h"
#include "algorithms/heapsort.h"
#include "algorithms/hybrid.h"
#include "algorithms/insertion.h"
#include "algorithms/mergesort.h"
#include "algorithms/quicksort.h"
#include "algorithms/radixsort.h"
#include "algorithms/selection.h"
#include "algorithms/sortnetwork.h"
#include "algorithms/stdsort.h"
#include "algorithms/timsort.h"

// The family an entry belongs to, by how it orders items.
enum AlgoFamily : uint8_t {
    FAMILY_INSERTION,
    FAMILY_SELECTION,
    FAMILY_EXCHANGE,
    FAMILY_MERGE,
    FAMILY_DISTRIBUTION,
    FAMILY_HYBRID,
    FAMILY_NETWORK,
    FAMILY_LIBRARY,
    FAMILY_IMPRACTICAL,
};
constexpr int ALGO_FAMILY_COUNT = FAMILY_IMPRACTICAL + 1;

// The family's name as lists and the command line show it ("Insertion", ...).
wxString AlgoFamilyName(AlgoFamily family);
// The family whose name is text, case ignored; false if there is none.
bool FindAlgoFamily(const wxString& text, AlgoFamily& family);

// What an entry needs from a run beyond the array, as bits of AlgoListEntry::traits.
enum AlgoTrait : unsigned {
    TRAIT_NONE = 0,
    TRAIT_PIVOT_RULE = 1u << 0,    // takes the quick sorts' pivot rule
    TRAIT_RANDOM_DEVICE = 1u << 1, // draws from the system's random device: a seed does not repeat it
    // orders items by reading their keys, comparing none of distinct keys (bucket sort compares equal
    // keys only): no adversary can drive it
    TRAIT_NO_COMPARISONS = 1u << 2,
    TRAIT_STABLE = 1u << 3,   // keeps equal items in their order
    TRAIT_IN_PLACE = 1u << 4, // needs no buffer that grows with the array
};

// One catalogue record.
struct AlgoListEntry
{
    wxString name;
    void (*func)(SortArray&);
    // Largest size listed for the algorithm; nothing consults it.
    unsigned int size_limit;
    // Largest size at which inversions are counted live during a run.
    unsigned int inversion_limit;
    wxString description;
    AlgoFamily family;
    unsigned traits;

    bool UsesPivotRule() const { return (traits & TRAIT_PIVOT_RULE) != 0; }
    // The same input and seed give the same run.
    bool IsRepeatable() const { return (traits & TRAIT_RANDOM_DEVICE) == 0; }
    // Compares items: an adversary can decide its input.
    bool MakesComparisons() const { return (traits & TRAIT_NO_COMPARISONS) == 0; }
    bool IsStable() const { return (traits & TRAIT_STABLE) != 0; }
    bool IsInPlace() const { return (traits & TRAIT_IN_PLACE) != 0; }
};

// The entry's traits in words, as the list and the window show them:
// "Stable, in place, compares items." and the like.
wxString AlgoTraitsText(const AlgoListEntry& entry);

// The entry's pseudo-code listing, kept in its family's file; nullptr for an
// entry that has none (nor has a user's algorithm: its script is its code).
const AlgoListing* FindListing(const AlgoListEntry& entry);

extern const AlgoListEntry g_algolist[];
extern const size_t g_algolist_size;
extern const AlgoListEntry* g_algolist_end;

#endif
