/*
 * Turns a listing's raw text into lines numbered by position, tells statement lines from blank,
 * 'else:' and procedure header lines, and splits the watch string into names.
 */
#include "AlgoListing.h"

std::vector<std::string> ListingLines(const AlgoListing& listing)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = listing.code; *c; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        }
        else {
            line += *c;
        }
    }
    // A final line without '\n' is still kept, so "a\nb" and "a\nb\n" both give two lines.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool IsStatementLine(const std::string& line)
{
    const size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    const std::string text = line.substr(b);
    return text != "else:" && text.compare(0, 10, "procedure ") != 0;
}

std::vector<std::string> WatchNames(const AlgoListing& listing)
{
    std::vector<std::string> names;
    const std::string all = listing.watches ? listing.watches : "";
    size_t start = 0;
    while (start < all.size()) {
        size_t comma = all.find(", ", start);
        if (comma == std::string::npos) comma = all.size();
        names.push_back(all.substr(start, comma - start));
        // Steps past the separator: "i, j" yields "i" then "j".
        start = comma + 2;
    }
    return names;
}
