// A temporary folder for the Python scripts a test writes, removed with it.
#ifndef QUORVEX_TESTS_SCRIPTDIR_H
#define QUORVEX_TESTS_SCRIPTDIR_H

#include <cstdlib>
#include <fstream>
#include <string>

class ScriptDir
{
public:
    ScriptDir()
    {
        char tmpl[] = "/tmp/quorvex-scripts-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    ~ScriptDir() { std::system(("rm -rf '" + m_dir + "'").c_str()); }
    ScriptDir(const ScriptDir&) = delete;
    ScriptDir& operator=(const ScriptDir&) = delete;

    // Writes `text` to NAME in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    const std::string& path() const { return m_dir; }

private:
    std::string m_dir;
};

#endif
