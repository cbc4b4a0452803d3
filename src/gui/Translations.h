// The windows' texts in the user's language.
#ifndef QUORVEX_TRANSLATIONS_H
#define QUORVEX_TRANSLATIONS_H

#include <wx/string.h>

// Takes the user's locale for the windows (numbers keep the "C" form every
// label and file is written in) and loads the toolkit's catalogue and the
// program's, quorvex.mo, for the language the environment asks for
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Catalogues are looked up in
// `locale_dir`/LANG/LC_MESSAGES first, then where the toolkit looks (its
// install prefix's share/locale, LC_PATH). Once, before the first window.
void InitTranslations(const wxString& locale_dir);

// The program's own place for them: share/locale under its install prefix,
// the folder above the one that holds the executable.
wxString InstalledLocaleDir();

#endif
