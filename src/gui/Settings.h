// What the program remembers between runs, in the user's configuration
// folder ($XDG_CONFIG_HOME/quorvex/, or ~/.config/quorvex/): the one place
// that knows the keys and the start values.
#ifndef QUORVEX_SETTINGS_H
#define QUORVEX_SETTINGS_H

#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

struct Settings
{
    // The window's place and size; the default rectangle lets the window
    // fit itself to its content and centre itself.
    wxRect window = wxRect(wxDefaultPosition, wxDefaultSize);

    // The choices of the main window. The algorithm is kept by its name (the
    // list may change between versions); empty means the first entry.
    wxString algorithm;
    int family = 0; // 0 for all, else family + 1
    int input = 0;  // input type position (never "From File…")
    int size = 100;
    int speed = 1000;  // speed slider position
    int sustain = 700; // sound sustain slider position
    int look = 0;
    bool sound = false;
    int pivot = 0;

    // The race window's picks, by name; none at first.
    std::vector<wxString> race_picks;

    // The user's scripts taken off the list (Remove From List), by their
    // files' full paths; opening one again lists it again.
    std::vector<wxString> removed_scripts;

    // The export dialog's folder (empty: the Videos folder if there is one,
    // else home) and its options, as positions of its choices.
    wxString export_folder;
    int export_frame_size = 0;
    int export_frame_rate = -1; // -1: the last (highest) rate
    bool export_sound = true;
    bool export_lossless = false;
    int export_max_minutes = 0; // the longest video; 0: the export's own default

    // The file they are kept in.
    static wxString File();
    // The remembered settings, each missing one at its start value.
    static Settings Load();
    // Keeps every setting; false (and nothing said) if the file cannot be written.
    bool Save() const;
};

#endif
