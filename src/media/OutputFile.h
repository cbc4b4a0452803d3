// Files written beside their final name, and their names.
#ifndef QUORVEX_OUTPUTFILE_H
#define QUORVEX_OUTPUTFILE_H

#include <string>

// Creates a hidden, empty file beside `path`, in its directory so that a
// rename can give it path's name, with the permissions a new file gets. Its
// name is path's, shortened where needed so that it fits the file system's
// limit for a name as path itself does. Returns the open descriptor and
// stores the name in `temp`; -1 with errno set if it cannot be created.
int CreateFileBeside(const std::string& path, std::string& temp);

// Whether path ends in extension (".svg"), case ignored, after at least one
// other character.
bool HasExtension(const std::string& path, const char* extension);

#endif
