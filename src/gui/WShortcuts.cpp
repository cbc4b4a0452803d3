/*
 * Gathers the main window's keyboard shortcuts and shows them in a dialog. ListShortcuts walks the
 * menu bar's items recursively for their accelerators, adds fixed rows for keys the view handles
 * itself, and then adds the Alt mnemonics of buttons found under the control panel. WShortcuts
 * lays the rows out under bold group headings in one or two columns. On destruction, the dialog
 * clears the pointer it was given, so its opener can tell that it is gone.
 */
#include "WShortcuts.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "WMain_wxg.h"

namespace {

// A key with no modifier acts only where the focused control does not take
// it itself, which in practice means while the view has the focus.
wxString DescribeKeys(const wxAcceleratorEntry& accel)
{
    // An accelerator with no modifier, such as a plain P, gets " (in the view)" appended; F5 or
    // Ctrl+P stay as they are.
    const wxString keys = accel.ToString();
    const int code = accel.GetKeyCode();
    const bool function_key = code >= WXK_F1 && code <= WXK_F24;
    if (accel.GetFlags() == wxACCEL_NORMAL && !function_key) return keys + _(" (in the view)");
    return keys;
}

void AddMenu(std::vector<ShortcutRow>& rows, const wxString& title, wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->IsSubMenu()) {
            AddMenu(rows, title, item->GetSubMenu());
            continue;
        }
        // GetAccel returns a new entry owned by the caller, hence the delete.
        wxAcceleratorEntry* accel = item->GetAccel();
        if (!accel) continue;
        rows.push_back({title, item->GetItemLabelText(), DescribeKeys(*accel)});
        delete accel;
    }
}

void AddControls(std::vector<ShortcutRow>& rows, wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        // Any control that is not a button is searched for nested buttons; a button's own children
        // are not searched.
        if (!dynamic_cast<wxAnyButton*>(child)) {
            AddControls(rows, child);
            continue;
        }
        const wxString label = child->GetLabel();
        const int amp = label.Find('&');
        // Labels with no & or with & last are skipped; "&Run", for example, gives "Run" with
        // "Alt+R".
        if (amp == wxNOT_FOUND || static_cast<size_t>(amp) + 1 >= label.length()) continue;
        const wxString key = wxString(label[amp + 1]).Upper();
        rows.push_back({_("Controls"), wxStripMenuCodes(label), wxString(_("Alt+")) + key});
    }
}

} // namespace

std::vector<ShortcutRow> ListShortcuts(WMain_wxg& frame)
{
    std::vector<ShortcutRow> rows;
    for (size_t m = 0; m < frame.menuBar->GetMenuCount(); ++m)
        AddMenu(rows, frame.menuBar->GetMenuLabelText(m), frame.menuBar->GetMenu(m));
    // the keys the view takes itself while it has the focus
    rows.push_back({_("In the view"), _("Step"), _("Right")});
    rows.push_back({_("In the view"), _("Step Back"), _("Left")});
    rows.push_back({_("In full screen"), _("Leave Full Screen"), _("Esc")});
    AddControls(rows, frame.controlPanel);
    return rows;
}

WShortcuts::WShortcuts(WMain_wxg* frame, wxDialog** self)
    : wxDialog(frame, wxID_ANY, _("Keyboard Shortcuts"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_self(self)
{
    const int B = 8;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // two columns of groups side by side, the second starting with the group
    // that passes half of the rows: the window stays short enough for a
    // screen 800 pixels high
    wxBoxSizer* columns = new wxBoxSizer(wxHORIZONTAL);
    const std::vector<ShortcutRow> rows = ListShortcuts(*frame);
    // Two columns per grid, command and keys; the heading of a group fills the first, and a spacer
    // fills the second.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 2 * B, 3 * B);
    columns->Add(grid, 1, wxEXPAND);

    wxString group;
    for (size_t r = 0; r < rows.size(); ++r) {
        const ShortcutRow& row = rows[r];
        if (row.group != group) {
            group = row.group;
            // At most one split: with 30 rows, the first group to start at row 15 or later (2 × 15
            // ≥ 30) opens the second column.
            if (!grid->IsEmpty() && columns->GetItemCount() == 1 && 2 * r >= rows.size()) {
                grid = new wxFlexGridSizer(2, 2 * B, 3 * B);
                columns->Add(grid, 1, wxEXPAND | wxLEFT, 4 * B);
            }
            wxStaticText* heading = new wxStaticText(this, wxID_ANY, group);
            heading->SetFont(heading->GetFont().Bold());
            grid->Add(heading, 0, wxTOP, grid->IsEmpty() ? 0 : B);
            grid->AddSpacer(0);
        }
        grid->Add(new wxStaticText(this, wxID_ANY, row.command), 0, wxLEFT, 2 * B);
        grid->Add(new wxStaticText(this, wxID_ANY, row.keys));
    }
    sizer->Add(columns, 1, wxALL | wxEXPAND, 2 * B);
    wxButton* close = new wxButton(this, wxID_CLOSE);
    sizer->Add(close, 0, wxALL | wxALIGN_RIGHT, B);
    SetEscapeId(wxID_CLOSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    SetSizerAndFit(sizer);
    CentreOnParent();
}

WShortcuts::~WShortcuts()
{
    // Clears the opener's pointer to this dialog.
    if (m_self) *m_self = nullptr;
}
