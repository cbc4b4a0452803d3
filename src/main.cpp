// The process entry: with no arguments the window opens; with any argument the
// command line runs it, before the toolkit's GUI starts, so a command needs no
// display.
#include <cstdio>
#include <cstdlib>

#include <cairo.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "Cli.h"
#include "MemoryUse.h"
#include "WMain.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

// The window, as the toolkit's own entry runs it, except that a display the
// toolkit cannot open gets one plain line instead of the toolkit's own
// (timestamped) report. The toolkit's start is the only look at the display:
// a connection opened and closed to look first would, as the only client of
// a fresh X server, reset the server just as the toolkit connects.
int RunWindow(int argc, char** argv)
{
    ReturnLargeBlocksWhenFreed();
    bool started;
    {
        wxLogNull quiet;
        started = wxEntryStart(argc, argv);
    }
    if (!started) {
        std::fprintf(stderr, "quorvex: cannot open the display (is DISPLAY set?); the commands render, race, count "
                             "and list need none\n");
        return EXIT_FAILED;
    }
    int status = -1; // as the toolkit's entry returns when the start fails
    try {
        if (wxTheApp->CallOnInit()) {
            status = wxTheApp->OnRun();
            wxTheApp->OnExit();
        }
    }
    catch (...) {
        wxTheApp->OnUnhandledException();
        status = -1;
    }
    wxEntryCleanup();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const int status = RunCommandLine(argc, argv);
        // a command is the process's only user of cairo: with it done, cairo's
        // font caches (and the fontconfig patterns they hold) go too, so that
        // a leak checker sees only what is really lost (the window may render
        // on a thread beside the toolkit, which draws with cairo too: there
        // the caches stay)
        cairo_debug_reset_static_data();
        return status;
    }
    return RunWindow(argc, argv);
}
