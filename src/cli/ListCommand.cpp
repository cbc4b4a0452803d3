// quorvex list: the names and positions every other command accepts.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <wx/arrstr.h>

#include "Cli.h"
#include "PythonScript.h"
#include "SortAlgo.h"
#include "SortArray.h"
#include "SortInput.h"

namespace {

// Positions are numbered from first + 1, so a list that carries on after the catalogue shows
// positions that follow on from it: with a catalogue of 40 entries and first = 40, the first
// script is printed as 41, which is the position other commands accept for it.
void PrintList(const char* title, const wxArrayString& names, size_t first = 0)
{
    std::printf("%s:\n", title);
    for (size_t i = 0; i < names.size(); ++i)
        std::printf("  %2zu  %s\n", first + i + 1, static_cast<const char*>(names[i].utf8_str()));
}

// The input types, each with its one-line description beside its name.
void PrintInputTypes()
{
    std::printf("Input types:\n");
    size_t width = 0;
    // The widest name sets the padding column. Both the width and the pad use the wxString length,
    // in characters, not the UTF-8 bytes that are printed, so names with accented letters still
    // line up their descriptions.
    for (size_t t = 0; t < g_input_types_size; ++t) width = std::max(width, g_input_types[t].name.length());
    for (size_t t = 0; t < g_input_types_size; ++t) {
        const InputType& type = g_input_types[t];
        const std::string name(type.name.utf8_str());
        // %*s with an empty string prints exactly width minus the name's length in spaces: a
        // 9-character name under a width of 14 gets 5 spaces before the two-space gap.
        std::printf("  %2zu  %s%*s  %s\n", t + 1, name.c_str(), static_cast<int>(width - type.name.length()), "",
                    static_cast<const char*>(type.description.utf8_str()));
    }
}

// The catalogue grouped by family, each entry with its position in the
// catalogue (from 1) and its traits, its description on the line below; the
// families in their order.
void PrintAlgorithms()
{
    std::printf("Algorithms, by family:\n");
    size_t width = 0;
    // The width is taken over the whole catalogue rather than per family, so every family's
    // descriptions share one column.
    for (size_t k = 0; k < g_algolist_size; ++k) width = std::max(width, g_algolist[k].name.length());
    // Each family rescans the whole catalogue, so entries appear under their family in catalogue
    // order. The number printed is k + 1, the catalogue position, which need not run consecutively
    // within a family.
    for (int f = 0; f < ALGO_FAMILY_COUNT; ++f) {
        const AlgoFamily family = static_cast<AlgoFamily>(f);
        std::printf("  %s\n", static_cast<const char*>(AlgoFamilyName(family).utf8_str()));
        for (size_t k = 0; k < g_algolist_size; ++k) {
            const AlgoListEntry& e = g_algolist[k];
            if (e.family != family) continue;
            const std::string name(e.name.utf8_str());
            std::printf("    %3zu  %s%*s  %s\n", k + 1, name.c_str(), static_cast<int>(width - e.name.length()), "",
                        static_cast<const char*>(AlgoTraitsText(e).utf8_str()));
            std::printf("         %s\n", static_cast<const char*>(e.description.utf8_str()));
        }
    }
}

} // namespace

int ListCommand(int argc, char** argv)
{
    // Only the first argument is checked for help.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Usage: quorvex list\n\n"
                    "Lists the algorithms by family, the input types, the pivot rules and the\n"
                    "looks with their positions. Other commands take either a name (case\n"
                    "ignored) or a position; quorvex count also takes a family's name.\n"
                    "Your own algorithms follow the catalogue's: the Python scripts (*.py) in\n"
                    "%s.\n"
                    "Where an algorithm is expected, a path to a script (ending in .py) also\n"
                    "serves.\n",
                    UserAlgorithmFolder().c_str());
        return EXIT_DONE;
    }
    // Any other argument, help aside, is a usage error.
    if (argc > 1) {
        CliError(std::string("list takes no arguments, not '") + argv[1] + "'");
        return EXIT_USAGE;
    }


    PrintAlgorithms();
    std::printf("\n");
    // Positions from g_algolist_size up to AlgoCount() are the user's scripts. The list is printed
    // only when at least one exists, and numbering starts past the catalogue, so the printed
    // number is the position the other commands take.
    if (AlgoCount() > g_algolist_size) {
        wxArrayString own;
        for (size_t p = g_algolist_size; p < AlgoCount(); ++p)
            own.Add(AlgoEntry(p).name + "  (" + wxString::FromUTF8(UserAlgorithmAt(p)->path) + ")");
        PrintList("Your own algorithms", own, g_algolist_size);
        std::printf("\n");
    }
    PrintInputTypes();
    std::printf("\n");
    PrintList("Pivot rules (quick sorts)", PivotRuleNames());
    std::printf("\n");
    PrintList("Looks (render --look)", LookNames());
    return EXIT_DONE;
}
