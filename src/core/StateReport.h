// The program's state, told line by line to whoever drives it from outside.
//
// With QUORVEX_STATE_FILE naming a file, the program appends one line to it
// for each change a driver may wait for, once the change has taken effect.
// The window:
//   active TITLE      a top-level window became active (keys typed now reach it)
//   inactive TITLE    ... and no longer is
//   box TITLE: TEXT   a modal box is open and its modal loop runs
//   info TEXT         the window's info bar shows TEXT
//   full screen | windowed
//   running | paused  the Run command was handled, pressed or released
//   sound on | sound off
//   random            Random started its run, with nothing left selected
//   selected NAME     the list's selection moved to NAME
//   view N            the view was asked to show a frame at N array accesses
//                     (told when N differs from the last told)
//   at rest           the refresh stopped: nothing changes until a command
//   run all NAME      Run All started its entry NAME
//   run all NAME: sorted | run all NAME: not sorted
//                     ... and that entry's run ended with its result checked
//   run all done      Run All ended after the catalogue's last entry
// quorvex count:
//   cells done N      N cells of the table are counted, failed or skipped
// Without the variable nothing is written. A test waits for a line instead of
// guessing from pixels or time when the program got there.
#ifndef QUORVEX_STATEREPORT_H
#define QUORVEX_STATEREPORT_H

#include <wx/string.h>

namespace StateReport {

// Appends the line; from any thread.
void Write(const wxString& line);

// Writes the line once the toolkit's event loop that is running (or the one
// a modal box is about to start) takes its next pending event.
void WriteWhenLooping(const wxString& line);

} // namespace StateReport

#endif
