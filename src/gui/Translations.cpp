#include "Translations.h"

#include <clocale>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

void InitTranslations(const wxString& locale_dir)
{
    // without a locale of that name on the machine the texts stay as written,
    // and the catalogue is still chosen by the environment's language
    wxUILocale::UseDefault();
    std::setlocale(LC_NUMERIC, "C");
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(locale_dir);
    wxTranslations* translations = new wxTranslations;
    wxTranslations::Set(translations); // owned by the toolkit from now on
    translations->AddStdCatalog();
    translations->AddCatalog("quorvex");
}

wxString InstalledLocaleDir()
{
    wxFileName dir(wxStandardPaths::Get().GetExecutablePath());
    dir.RemoveLastDir();
    dir.AppendDir("share");
    dir.AppendDir("locale");
    return dir.GetPath();
}
