/*
 * Keeps the Settings values in an INI-style file under the user's configuration folder. Folder()
 * picks the folder, File() names the file in it, and Open() opens it the same way for both Load()
 * and Save(). Load() starts from the struct's start values and replaces only those whose key is
 * present. Save() creates the folder, drops every old entry and writes all values anew. Race picks
 * go on one joined line; removed scripts go under numbered keys starting at 1.
 */
#include "Settings.h"

#include <cstdlib>
#include <memory>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// The keys, one per setting, in the file's groups.
const char KEY_X[] = "/Window/X";
const char KEY_Y[] = "/Window/Y";
const char KEY_WIDTH[] = "/Window/Width";
const char KEY_HEIGHT[] = "/Window/Height";
const char KEY_ALGORITHM[] = "/Main/Algorithm";
const char KEY_FAMILY[] = "/Main/Family";
const char KEY_INPUT[] = "/Main/Input";
const char KEY_SIZE[] = "/Main/Size";
const char KEY_SPEED[] = "/Main/Speed";
const char KEY_SUSTAIN[] = "/Main/Sustain";
const char KEY_LOOK[] = "/Main/Look";
const char KEY_SOUND[] = "/Main/Sound";
const char KEY_PIVOT[] = "/Main/PivotRule";
const char KEY_RACE_PICKS[] = "/Race/Picks";
// one entry per path (any character may be in a path): Removed/1, Removed/2, ...
const char GROUP_REMOVED_SCRIPTS[] = "/Scripts/Removed";
const char KEY_EXPORT_FOLDER[] = "/Export/Folder";
const char KEY_EXPORT_FRAME_SIZE[] = "/Export/FrameSize";
const char KEY_EXPORT_FRAME_RATE[] = "/Export/FrameRate";
const char KEY_EXPORT_SOUND[] = "/Export/Sound";
const char KEY_EXPORT_LOSSLESS[] = "/Export/Lossless";
const char KEY_EXPORT_MAX_MINUTES[] = "/Export/LongestMinutes";

// Race picks are kept as one line of names; no algorithm's name holds it.
const char PICK_SEPARATOR = '|';

wxString Folder()
{
    // The variable is used only if it is set and starts with '/'; otherwise the folder is
    // ~/.config/quorvex.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // XDG base directories: a relative path is to be ignored
    if (config && config[0] == '/') return wxString::FromUTF8(config) + "/quorvex";
    return wxGetHomeDir() + "/.config/quorvex";
}

std::unique_ptr<wxFileConfig> Open()
{
    // Only the named local file is used, not a global one.
    auto config = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, Settings::File(), wxEmptyString,
                                                 wxCONFIG_USE_LOCAL_FILE);
    // a folder's name is taken as it is, "$" and all
    config->SetExpandEnvVars(false);
    return config;
}

// Reads into a long as wxConfig does, then narrows it to int; a missing key gives the fallback.
int ReadInt(wxFileConfig& config, const char* key, int fallback)
{
    long value = fallback;
    config.Read(key, &value, fallback);
    return static_cast<int>(value);
}

} // namespace

wxString Settings::File()
{
    return Folder() + "/quorvex.conf";
}

Settings Settings::Load()
{
    Settings s;
    // With no file, every start value stays as it is.
    if (!wxFileName::FileExists(File())) return s;
    std::unique_ptr<wxFileConfig> config = Open();
    // The rectangle is taken only when Width and Height are both stored, which is what Save()
    // writes; a missing X or Y becomes wxDefaultCoord.
    if (config->HasEntry(KEY_WIDTH) && config->HasEntry(KEY_HEIGHT))
        s.window = wxRect(ReadInt(*config, KEY_X, wxDefaultCoord), ReadInt(*config, KEY_Y, wxDefaultCoord),
                          ReadInt(*config, KEY_WIDTH, wxDefaultCoord), ReadInt(*config, KEY_HEIGHT, wxDefaultCoord));
    s.algorithm = config->Read(KEY_ALGORITHM, s.algorithm);
    s.family = ReadInt(*config, KEY_FAMILY, s.family);
    s.input = ReadInt(*config, KEY_INPUT, s.input);
    s.size = ReadInt(*config, KEY_SIZE, s.size);
    s.speed = ReadInt(*config, KEY_SPEED, s.speed);
    s.sustain = ReadInt(*config, KEY_SUSTAIN, s.sustain);
    s.look = ReadInt(*config, KEY_LOOK, s.look);
    config->Read(KEY_SOUND, &s.sound, s.sound);
    s.pivot = ReadInt(*config, KEY_PIVOT, s.pivot);
    const wxString picks = config->Read(KEY_RACE_PICKS, wxString());
    // '\0' as the escape means no escaping, as in Save(). Empty pieces are skipped, so an empty
    // line gives no picks.
    for (const wxString& name : wxSplit(picks, PICK_SEPARATOR, '\0'))
        if (!name.empty()) s.race_picks.push_back(name);
    // Reads Removed/1, Removed/2, ... until the first number with no entry, so a gap in the
    // numbering ends the list. An empty path is skipped without ending it.
    for (int k = 1;; ++k) {
        wxString path;
        if (!config->Read(wxString::Format("%s/%d", GROUP_REMOVED_SCRIPTS, k), &path)) break;
        if (!path.empty()) s.removed_scripts.push_back(path);
    }
    s.export_folder = config->Read(KEY_EXPORT_FOLDER, s.export_folder);
    s.export_frame_size = ReadInt(*config, KEY_EXPORT_FRAME_SIZE, s.export_frame_size);
    s.export_frame_rate = ReadInt(*config, KEY_EXPORT_FRAME_RATE, s.export_frame_rate);
    config->Read(KEY_EXPORT_SOUND, &s.export_sound, s.export_sound);
    config->Read(KEY_EXPORT_LOSSLESS, &s.export_lossless, s.export_lossless);
    s.export_max_minutes = ReadInt(*config, KEY_EXPORT_MAX_MINUTES, s.export_max_minutes);
    return s;
}

bool Settings::Save() const
{
    // Creates any missing parent folders with mode 0700. On failure it returns before the file is
    // opened.
    if (!wxFileName::Mkdir(Folder(), 0700, wxPATH_MKDIR_FULL)) return false;
    std::unique_ptr<wxFileConfig> config = Open();
    // Dropping everything first means entries from an earlier save do not stay behind, such as a
    // longer Removed/N list or a window rectangle.
    config->DeleteAll();
    // A rectangle without a positive size is left out, so Load() keeps the default one.
    if (window.width > 0 && window.height > 0) {
        config->Write(KEY_X, window.x);
        config->Write(KEY_Y, window.y);
        config->Write(KEY_WIDTH, window.width);
        config->Write(KEY_HEIGHT, window.height);
    }
    config->Write(KEY_ALGORITHM, algorithm);
    config->Write(KEY_FAMILY, family);
    config->Write(KEY_INPUT, input);
    config->Write(KEY_SIZE, size);
    config->Write(KEY_SPEED, speed);
    config->Write(KEY_SUSTAIN, sustain);
    config->Write(KEY_LOOK, look);
    config->Write(KEY_SOUND, sound);
    config->Write(KEY_PIVOT, pivot);
    wxArrayString picks;
    for (const wxString& name : race_picks) picks.Add(name);
    config->Write(KEY_RACE_PICKS, wxJoin(picks, PICK_SEPARATOR, '\0'));
    for (size_t k = 0; k < removed_scripts.size(); ++k)
        config->Write(wxString::Format("%s/%zu", GROUP_REMOVED_SCRIPTS, k + 1), removed_scripts[k]);
    config->Write(KEY_EXPORT_FOLDER, export_folder);
    config->Write(KEY_EXPORT_FRAME_SIZE, export_frame_size);
    config->Write(KEY_EXPORT_FRAME_RATE, export_frame_rate);
    config->Write(KEY_EXPORT_SOUND, export_sound);
    config->Write(KEY_EXPORT_LOSSLESS, export_lossless);
    config->Write(KEY_EXPORT_MAX_MINUTES, export_max_minutes);
    // The write reaches the file only here; its result is what Save() returns.
    return config->Flush();
}
