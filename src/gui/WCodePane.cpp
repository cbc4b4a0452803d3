/*
 * Builds a panel that holds a line of watched values above a monospaced listing. The listing is
 * loaded once per algorithm; after that one line is lit and the watch text is rewritten for each
 * access shown. ShowAlgorithm has to come before ShowLine, because it resets the lit line to 0 and
 * loads the names that ShowLine gives the values.
 */
#include "WCodePane.h"

#include <wx/intl.h>
#include <wx/font.h>
#include <wx/sizer.h>

#include "CodePicture.h"

WCodePane::WCodePane(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    m_code = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 160), 0, nullptr, wxLB_SINGLE);
    m_code->SetFont(wxFont(wxFontInfo(m_code->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE)));
    m_code->SetToolTip(_("The algorithm's code: the line of the access shown is lit."));
    m_watch_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_watch_text->SetToolTip(_("The variables the algorithm watches, with their values at the access shown."));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // the watches first, where a short window cannot cut them off
    sizer->Add(m_watch_text, 0, wxEXPAND | wxBOTTOM, 2);
    sizer->Add(m_code, 1, wxEXPAND);
    SetSizer(sizer);
}

void WCodePane::ShowAlgorithm(size_t position)
{
    // m_algorithm starts at size_t(-1), so the first call always loads; a repeat call for the same
    // algorithm keeps the listing and its lit line.
    if (position == m_algorithm) return;
    m_algorithm = position;
    m_lit = 0;
    m_watch_names.clear();
    m_code->Clear();
    m_watch_text->SetLabel(wxEmptyString);
    std::vector<std::string> code;
    AlgorithmCode(position, code, m_watch_names);
    wxArrayString lines;
    for (const std::string& line : code) lines.Add(wxString::FromUTF8(line));
    // With no code the only row is the note, and ShowLine then lights nothing.
    m_has_code = !lines.empty();
    if (!m_has_code) lines.Add(_("(no pseudo-code for this algorithm)"));
    // a blank line would make an empty row of no height on some themes
    for (wxString& line : lines)
        if (line.empty()) line = " ";
    m_code->Append(lines);
}

void WCodePane::ShowLine(int line, const std::vector<int64_t>& watches)
{
    if (!m_has_code || line < 0 || static_cast<size_t>(line) > m_code->GetCount()) line = 0;
    // The selection is touched only on a change, so repeated calls for one line do not scroll the
    // list back to it.
    if (line != m_lit) {
        m_lit = line;
        if (line == 0) m_code->SetSelection(wxNOT_FOUND);
        else {
            m_code->SetSelection(line - 1);
            m_code->EnsureVisible(line - 1);
        }
    }
    wxString text;
    for (size_t k = 0; k < watches.size(); ++k) {
        // With two names and three watched values, the third is labelled "pointer 3".
        const wxString name = k < m_watch_names.size() ? wxString::FromUTF8(m_watch_names[k])
                                                       : wxString::Format(_("pointer %zu"), k + 1);
        if (!text.empty()) text += "    ";
        text += name + " = " + wxString::Format("%lld", static_cast<long long>(watches[k]));
    }
    if (text != m_watch_text->GetLabel()) m_watch_text->SetLabel(text);
}
