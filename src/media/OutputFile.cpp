/*
 * Creates a hidden temporary file in a target's own directory, named after the target and kept
 * within that directory's limit on name length, and tests a path's extension with case ignored.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int CreateFileBeside(const std::string& path, std::string& temp)
{
    const size_t slash = path.rfind('/');
    // The directory keeps its trailing slash, so the dot and the name follow it directly; with no
    // slash it is empty and mkstemp works in the current directory.
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const char* const tail = ".XXXXXX"; // mkstemp's letters
    const long limit = pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 where there is no limit or it fails; 255 is used then.
    const size_t fits = limit > 0 ? static_cast<size_t>(limit) : 255;
    const size_t added = 1 + std::strlen(tail); // the dot in front, the tail behind
    if (base.size() + added > fits) {
        base.resize(fits > added ? fits - added : 0);
        // never half a character of a UTF-8 name
        while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80) base.pop_back();
        if (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0xC0) base.pop_back();
    }
    std::string name = dir + "." + base + tail;
    const int fd = mkstemp(&name[0]);
    if (fd < 0) return -1;
    // The mask can only be read by setting it, so it is put back at once; fchmod then widens
    // mkstemp's 0600 to what a plain new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    temp = name;
    return fd;
}

bool HasExtension(const std::string& path, const char* extension)
{
    const size_t n = std::strlen(extension);
    // The strict size test keeps a bare ".svg" from counting.
    return path.size() > n && strcasecmp(path.c_str() + path.size() - n, extension) == 0;
}
