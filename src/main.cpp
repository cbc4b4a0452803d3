// The process entry: with no arguments the window opens; with any argument the
// command line runs it, before the toolkit's GUI starts, so a command needs no
// display.
#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <cairo.h>
#include <wx/app.h>

#include "Cli.h"
#include "WMain.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

namespace {

// Whether the window has a display to open. A Wayland session is left to the
// toolkit; an X display is tried here, so that its absence gets one plain
// line instead of the toolkit's own report.
bool HaveDisplay()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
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
    if (!HaveDisplay()) {
        std::fprintf(stderr, "quorvex: cannot open the display (is DISPLAY set?); the commands render, count and "
                             "list need none\n");
        return EXIT_FAILED;
    }
    return wxEntry(argc, argv);
}
