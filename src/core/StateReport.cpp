#include "StateReport.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <wx/app.h>

namespace StateReport {

namespace {

std::mutex g_lock;

// The file named by QUORVEX_STATE_FILE, opened at the first line; null
// without the variable or if it cannot be opened.
FILE* File()
{
    static FILE* file = [] {
        const char* path = std::getenv("QUORVEX_STATE_FILE");
        return path && *path ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

} // namespace

void Write(const wxString& line)
{
    std::lock_guard<std::mutex> hold(g_lock);
    FILE* file = File();
    if (!file) return;
    std::fprintf(file, "%s\n", static_cast<const char*>(line.utf8_str()));
    std::fflush(file);
}

void WriteWhenLooping(const wxString& line)
{
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!File()) return;
    }
    // the console application class: this layer knows no window (and the
    // window's application is one)
    if (wxAppConsole* app = wxAppConsole::GetInstance()) app->CallAfter([line] { Write(line); });
}

} // namespace StateReport
