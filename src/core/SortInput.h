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
    // Writes the values of all items (at least one). Draws from the engine,
    // if at all, before the shuffle does.
    void (*fill)(std::vector<SortItem>& items, std::mt19937& engine);
    // Shuffled after the fill with the same engine; a seed repeats both.
    bool shuffled;
};

extern const InputType g_input_types[];
extern const size_t g_input_types_size;

#endif
