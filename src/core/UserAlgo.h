// The user's own algorithms (scripts), listed after the catalogue. Positions
// 0 .. g_algolist_size - 1 are the catalogue's; the user's follow in the order
// they were added. The core knows nothing of how a user's algorithm is
// written: a library adds them (src/script/ for Python).
#ifndef QUORVEX_USERALGO_H
#define QUORVEX_USERALGO_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "SortAlgo.h"

// An algorithm that ended with an error of its own (an exception in a script):
// the message names the file, the line and the error, for the user to read.
// Thrown by UserAlgorithm::Sort; the array stays as the algorithm left it, and
// RunSortAlgorithm ends the run Failed with the message.
struct SortFailure
{
    std::string message;
};

class UserAlgorithm
{
public:
    virtual ~UserAlgorithm() = default;

    // Name, description, limits and family as the lists show them; func is null.
    AlgoListEntry entry;
    // The file it comes from, as the user named it or as it was found.
    std::string path;

    // Sorts A as a catalogue entry's function does. Once `stop` (when given)
    // returns true, it ends soon with SortAbort, even between array accesses;
    // `stop` is asked on another thread, every few milliseconds. Throws
    // SortFailure when the algorithm fails on its own.
    using StopQuery = std::function<bool()>;
    virtual void Sort(SortArray& A, const StopQuery& stop) = 0;
};

// Catalogue and user's algorithms together.
size_t AlgoCount();
const AlgoListEntry& AlgoEntry(size_t position);
// The user's algorithm at a position, or null for a catalogue entry.
UserAlgorithm* UserAlgorithmAt(size_t position);
bool IsUserAlgorithm(size_t position);
// Adds one and returns its position. Called on the GUI thread or a command's
// thread; an algorithm is never removed, so positions and entries stay valid.
size_t AddUserAlgorithm(std::unique_ptr<UserAlgorithm> algorithm);

// The name and the description as the windows show them: a catalogue entry's
// in the user's language, a user's algorithm's as its script gives them.
wxString AlgoShownName(size_t position);
wxString AlgoShownDescription(size_t position);


#endif
