// A choice's entry picked again while it is the one selected.
#ifndef QUORVEX_CHOICEAGAIN_H
#define QUORVEX_CHOICEAGAIN_H

#include <functional>

#include <wx/choice.h>

// A choice sends its event only when the selection changes: picking the
// entry already selected from its list sends nothing. This calls `again`
// with the entry's position when the user picks the selected entry from the
// choice's list, after the list has closed. It watches the toolkit's list
// below wxWidgets (GTK's combo box and its popup menu); `again` lives as
// long as the choice.
void BindChoiceAgain(wxChoice* choice, std::function<void(int)> again);

#endif
