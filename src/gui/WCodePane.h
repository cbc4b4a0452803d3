// The code pane (View > Code): the listing of the algorithm shown, or the
// user's script, with the line of the access shown lit, and the variables the
// algorithm watches by name with their values.
#ifndef QUORVEX_WCODEPANE_H
#define QUORVEX_WCODEPANE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

// View > Code, a check item of the main window's View menu (after the
// looks' range of ids).
enum { ID_MENU_CODE = 7200 };

class WCodePane : public wxPanel
{
public:
    explicit WCodePane(wxWindow* parent);

    // Shows the code of the catalogue or user's algorithm at `position`:
    // its listing, its script's text, or a note that it has none.
    void ShowAlgorithm(size_t position);
    // Lights `line` (from 1; 0 lights none) and shows the watched variables'
    // values, in the order the algorithm watches them.
    void ShowLine(int line, const std::vector<int64_t>& watches);

    // What it shows: the algorithm, the line lit (0 for none), the lines, the
    // watches' text.
    size_t Algorithm() const { return m_algorithm; }
    int LitLine() const { return m_lit; }
    size_t LineCount() const { return m_code->GetCount(); }
    wxString WatchText() const { return m_watch_text->GetLabel(); }

private:
    wxListBox* m_code;
    wxStaticText* m_watch_text;
    std::vector<std::string> m_watch_names;
    size_t m_algorithm = size_t(-1);
    bool m_has_code = false;
    int m_lit = 0;
};

#endif
