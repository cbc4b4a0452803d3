#include "SortInput.h"

#include <wx/intl.h>

namespace {

void FillAscending(std::vector<SortItem>& items, std::mt19937&)
{
    for (size_t i = 0; i < items.size(); ++i) items[i] = SortItem(static_cast<int32_t>(i + 1));
}

void FillDescending(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) items[i] = SortItem(static_cast<int32_t>(n - i));
}

// Values on a polynomial curve of odd degree through the middle: many items
// near the middle value, few near the ends.
template <int DEGREE>
void FillOddPower(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        const double x = 2.0 * static_cast<double>(i) / static_cast<double>(n) - 1.0;
        double p = x;
        for (int d = 1; d < DEGREE; ++d) p *= x;
        const double v = ((p + 1.0) * 0.5 * static_cast<double>(n) + 1.0) / 3.0 + 1.0;
        items[i] = SortItem(static_cast<int32_t>(v));
    }
}

// 1, then n - 2 items of the middle value, then n.
void FillAllButTwoEqual(std::vector<SortItem>& items, std::mt19937&)
{
    const size_t n = items.size();
    items[0] = SortItem(1);
    for (size_t i = 1; i + 1 < n; ++i) items[i] = SortItem(static_cast<int32_t>(n / 2 + 1));
    items[n - 1] = SortItem(static_cast<int32_t>(n));
}

} // namespace

// Every name goes through the translation lookup; with no catalogue
// installed the names appear as written.
const InputType g_input_types[] = {
    { _("Random Shuffle"), &FillAscending, true },
    { _("Ascending"), &FillAscending, false },
    { _("Descending"), &FillDescending, false },
    { _("Shuffled Cubic"), &FillOddPower<3>, true },
    { _("Shuffled Quintic"), &FillOddPower<5>, true },
    { _("Shuffled n-2 Equal"), &FillAllButTwoEqual, true },
};

const size_t g_input_types_size = sizeof(g_input_types) / sizeof(g_input_types[0]);
