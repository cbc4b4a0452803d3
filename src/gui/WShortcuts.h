// The Keyboard Shortcuts window: every shortcut of the main window, read from
// its menu bar and from its controls' Alt accelerators.
#ifndef QUORVEX_WSHORTCUTS_H
#define QUORVEX_WSHORTCUTS_H

#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

class WMain_wxg;

struct ShortcutRow
{
    wxString group;   // "File", ..., or "Controls"
    wxString command; // the entry's or control's label, without mnemonics
    wxString keys;    // as the menu shows them ("Ctrl+E"), or "Alt+R"
};

// The rows in menu order, then the controls' Alt accelerators in tab order.
std::vector<ShortcutRow> ListShortcuts(WMain_wxg& frame);

class WShortcuts : public wxDialog
{
public:
    // Sets *self to null when it goes away, so that its opener knows.
    WShortcuts(WMain_wxg* frame, wxDialog** self);
    ~WShortcuts() override;

private:
    wxDialog** m_self;
};

#endif
