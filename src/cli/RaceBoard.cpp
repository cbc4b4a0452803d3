/*
 * Writes a race's finish board to a stream as an aligned table, CSV or JSON, chosen by the format
 * string; any string other than "csv" or "json" gives the table. BoardOrder gives the order of the
 * rows as indices into the standings, and each name comes from the catalogue entry at the run's
 * algorithm position. CSV and JSON pass names through CsvField and JsonString and write a place
 * that is not above 0 as an empty field or null. The table first builds every row as strings,
 * measures each column in UTF-8 characters, then pads it.
 */
#include "RaceBoard.h"

#include <algorithm>
#include <cstdio>

#include "CountTable.h"
#include "RacePicture.h"
#include "SortAlgo.h"
#include "UserAlgo.h"

void WriteRaceBoard(FILE* out, const std::vector<RaceStanding>& standings, const std::string& format)
{
    // order holds indices into standings; the standings themselves are read in place and never
    // reordered.
    const std::vector<size_t> order = BoardOrder(standings);
    const auto name = [](const RaceStanding& r) { return std::string(AlgoEntry(r.algorithm).name.utf8_str()); };
    if (format == "csv") {
        std::fprintf(out, "place,algorithm,comparisons,accesses\n");
        for (size_t i : order) {
            const RaceStanding& r = standings[i];
            // A place that is not above 0 leaves the first CSV field empty, so "not sorted" runs
            // still have four fields.
            std::fprintf(out, "%s,%s,%llu,%llu\n", r.place > 0 ? std::to_string(r.place).c_str() : "",
                         CsvField(name(r)).c_str(), static_cast<unsigned long long>(r.comparisons),
                         static_cast<unsigned long long>(r.accesses));
        }
    }
    else if (format == "json") {
        std::fprintf(out, "[");
        for (size_t k = 0; k < order.size(); ++k) {
            const RaceStanding& r = standings[order[k]];
            // A comma goes before every object but the first, so the array has no trailing comma,
            // and each object sits on its own line after "[".
            std::fprintf(out, "%s\n  {\"place\": %s, \"algorithm\": %s, \"comparisons\": %llu, \"accesses\": %llu}",
                         k ? "," : "", r.place > 0 ? std::to_string(r.place).c_str() : "null", JsonString(name(r)).c_str(),
                         static_cast<unsigned long long>(r.comparisons), static_cast<unsigned long long>(r.accesses));
        }
        std::fprintf(out, "\n]\n");
    }
    else {
        // aligned: the names padded by their characters, the numbers to the right
        std::vector<std::vector<std::string>> rows = {{"Place", "Algorithm", "Comparisons", "Accesses"}};
        for (size_t i : order) {
            const RaceStanding& r = standings[i];
            rows.push_back({PlaceText(r.place), name(r), std::to_string(r.comparisons),
                            std::to_string(r.accesses)});
        }
        // This counts characters rather than bytes: UTF-8 continuation bytes have the form
        // 10xxxxxx and are skipped. For example, "é" is the bytes C3 A9; A9 & 0xC0 is 0x80, so the
        // pair counts as 1.
        const auto chars = [](const std::string& t) {
            size_t n = 0;
            for (unsigned char c : t) n += (c & 0xC0) != 0x80;
            return n;
        };
        std::vector<size_t> widths(4, 0);
        for (const auto& row : rows)
            for (size_t c = 0; c < 4; ++c) widths[c] = std::max(widths[c], chars(row[c]));
        for (const auto& row : rows) {
            for (size_t c = 0; c < 4; ++c) {
                // widths[c] is the maximum over all rows, the header included, so this subtraction
                // never goes below zero.
                const std::string pad(widths[c] - chars(row[c]), ' ');
                // The two number columns, 2 and 3, are right-aligned with the pad before the text.
                // The name and place columns are left-aligned with the pad after, and the last
                // column gets no trailing spaces.
                const bool right = c >= 2;
                std::fprintf(out, "%s%s%s%s", c ? "  " : "", right ? pad.c_str() : "", row[c].c_str(),
                             right || c == 3 ? "" : pad.c_str());
            }
            std::fprintf(out, "\n");
        }
    }
}
