// The input types: how an array is filled before a run.
#ifndef QUORVEX_SORTINPUT_H
#define QUORVEX_SORTINPUT_H

#include <cstddef>
#include <random>
#include <vector>

#include <wx/string.h>

#include "SortArray.h"

struct InputType
{
    wxString name;
    // One line, for the window's tooltip and quorvex list.
    wxString description;
    // Writes the values of all items (at least one). Draws from the engine,
    // if at all, before the shuffle does.
    void (*fill)(std::vector<SortItem>& items, std::mt19937& engine);
    // Shuffled after the fill with the same engine; a seed repeats both.
    bool shuffled;
    // The fill itself draws from the engine.
    bool draws = false;
    // The values depend on the algorithm that will sort them (the
    // adversary): the fill above is only what stands in for them where no
    // algorithm is known or the algorithm makes no comparisons.
    bool per_algorithm = false;

    // Another seed gives other values.
    bool IsRandom() const { return shuffled || draws || per_algorithm; }
};

extern const InputType g_input_types[];
extern const size_t g_input_types_size;

// The position of "Adversary" in g_input_types.
extern const size_t INPUT_ADVERSARY;

// The input of values read from a file (the commands' --input-file, the
// window's From File...), in place of a type's position.
constexpr size_t INPUT_FROM_FILE = ~size_t(0);

// An input's name as the window, the tables, the plots and the video's status
// line give it: the type's name, or "From File".
wxString InputName(size_t input);

// Exchanges items [first, last) into a uniformly random order: Fisher-Yates
// from the front, one draw per position but the last.
void ShuffleItems(std::vector<SortItem>& items, size_t first, size_t last, std::mt19937& engine);

// The input on which the catalogue entry at `algorithm` makes as many
// comparisons as an adversary can force, after M. D. McIlroy, "A Killer
// Adversary for Quicksort" (Software: Practice and Experience 29(4), 1999):
// the entry runs once, headless, with the pivot rule and with its random
// numbers seeded by `seed`, on items whose values are decided only when two
// undecided ones are first compared. The values, 1 to size in the order
// decided, are the input; a run of the entry with the same pivot rule and
// seed on them makes the same comparisons (their number goes to
// `comparisons` if given). Returns false, and leaves `values` alone, for an
// entry that makes no comparisons and for the user's own algorithms (see
// AdversaryDrives).
// Whether AdversaryInput makes an input for the algorithm at a position: a
// catalogue entry that compares. The user's own algorithms are never run to
// make one: a script may never end.
bool AdversaryDrives(size_t algorithm);
bool AdversaryInput(size_t algorithm, size_t size, int32_t pivot_rule, uint32_t seed,
                    std::vector<int32_t>& values, uint64_t* comparisons = nullptr);

#endif
