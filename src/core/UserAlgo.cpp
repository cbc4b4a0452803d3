/*
 * Gives catalogue entries positions below g_algolist_size and the user's algorithms the positions
 * after them, in the order they were added. A position below g_algolist_size goes to g_algolist,
 * and any other to UserList() at position minus g_algolist_size. g_user_lock guards the list while
 * it is counted, read and grown.
 */
#include "UserAlgo.h"

#include <wx/intl.h>

#include <mutex>
#include <vector>

namespace {

// Added by one thread while a worker may look its own entry up.
std::mutex g_user_lock;
// The list is a function-local static, so it is built on first use.
std::vector<std::unique_ptr<UserAlgorithm>>& UserList()
{
    static std::vector<std::unique_ptr<UserAlgorithm>> list;
    return list;
}

} // namespace

size_t AlgoCount()
{
    std::lock_guard<std::mutex> lock(g_user_lock);
    return g_algolist_size + UserList().size();
}

UserAlgorithm* UserAlgorithmAt(size_t position)
{
    // Catalogue positions return null without taking the lock.
    if (position < g_algolist_size) return nullptr;
    std::lock_guard<std::mutex> lock(g_user_lock);
    ASSERT(position - g_algolist_size < UserList().size());
    return UserList()[position - g_algolist_size].get();
}

bool IsUserAlgorithm(size_t position)
{
    return position >= g_algolist_size;
}

const AlgoListEntry& AlgoEntry(size_t position)
{
    if (position < g_algolist_size) return g_algolist[position];
    // Only positions at or past g_algolist_size get here, so the pointer is not null.
    return UserAlgorithmAt(position)->entry;
}

wxString AlgoShownName(size_t position)
{
    const wxString& name = AlgoEntry(position).name;
    return IsUserAlgorithm(position) ? name : wxGetTranslation(name);
}

wxString AlgoShownDescription(size_t position)
{
    const wxString& description = AlgoEntry(position).description;
    return IsUserAlgorithm(position) ? description : wxGetTranslation(description);
}

size_t AddUserAlgorithm(std::unique_ptr<UserAlgorithm> algorithm)
{
    std::lock_guard<std::mutex> lock(g_user_lock);
    UserList().push_back(std::move(algorithm));
    // Worked out under the same lock as the push. With 40 catalogue entries, the first user
    // algorithm gets position 40.
    return g_algolist_size + UserList().size() - 1;
}
