// Pseudo-code listings of the catalogue's algorithms. Each family file keeps
// one table of them beside its code: an algorithm names the listing's line it
// is on with a one-line marker, A.line(n), before the accesses of that line,
// and every paced access then knows its line through the run's line register.
#ifndef QUORVEX_ALGOLISTING_H
#define QUORVEX_ALGOLISTING_H

#include <cstddef>
#include <string>
#include <vector>

class SortArray;

// One entry's listing. The lines are numbered from 1 in the order they
// appear; the markers in the entry's code name these numbers.
//
// The style, one for all listings: lines indented by four spaces per level,
// blocks opened by a line ending in ':' (no closing lines), the entry's own
// variable names, A[i] an array access, 'swap A[i], A[j]' an exchange.
// Lines that hold no statement: blank ones, 'else:' and procedure headers
// ('procedure Name(...):'), which no marker names.
struct AlgoListing
{
    void (*func)(SortArray&); // the catalogue entry it describes
    const char* code;         // the lines, each ended by '\n'
    // The variables the entry watches (SortArray::watch), by name, separated
    // by ", ", in the order it watches them; empty if it watches none.
    const char* watches;
};

// The listing's lines, line n at position n - 1.
std::vector<std::string> ListingLines(const AlgoListing& listing);

// True for a line that holds a statement, one that a marker must reach.
bool IsStatementLine(const std::string& line);

// The watched variables' names in the order the entry watches them.
std::vector<std::string> WatchNames(const AlgoListing& listing);

#endif
