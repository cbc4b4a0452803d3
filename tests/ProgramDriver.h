// Drives the real program from outside on the test command's X server:
// starting it as a child process, finding its windows, typing into them and
// asking them to close, as a user and a window manager do.
#ifndef QUORVEX_TESTS_PROGRAMDRIVER_H
#define QUORVEX_TESTS_PROGRAMDRIVER_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestDisplay.h"

// after the test framework: the X headers define macros such as None
#include <X11/Xlib.h>

extern char** environ;

// The display CTest gave this test, taken before any test runs: the program
// started from here inherits it.
inline const bool g_display_given = (UseDisplayGivenByCTest(), true);

inline bool WaitFor(const std::function<bool()>& done, int timeout_ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Runs a shell command and returns its standard output.
inline std::string Shell(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// The longest any wait for the program may take: far above what a passing
// run needs on a loaded machine under the sanitizers (seconds), so that only
// a program that never gets there fails.
const int DEADLINE_MS = 120000;

inline long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// The program as a child process.
class Program
{
public:
    // The program with these environment settings; its standard error goes
    // to stderr_path if one is given. Unless the settings name a
    // configuration folder (XDG_CONFIG_HOME), the program keeps its settings
    // in a fresh one of its own, removed with this object: it starts from
    // its start values and never touches the user's.
    explicit Program(std::vector<std::string> env_settings, const std::string& stderr_path = "")
    {
        bool config_given = false;
        for (const std::string& set : env_settings) config_given = config_given || set.rfind("XDG_CONFIG_HOME=", 0) == 0;
        if (!config_given) {
            char config[] = "/tmp/quorvex-program-config-XXXXXX";
            if (mkdtemp(config)) m_config = config;
            env_settings.push_back("XDG_CONFIG_HOME=" + m_config);
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string s = *e;
            bool replaced = false;
            for (const std::string& set : env_settings)
                if (s.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0) replaced = true;
            if (!replaced) env.push_back(s);
        }
        env.insert(env.end(), env_settings.begin(), env_settings.end());
        std::vector<char*> envp;
        for (std::string& s : env) envp.push_back(&s[0]);
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(QUORVEX_PROGRAM), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!stderr_path.empty())
            posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, QUORVEX_PROGRAM, &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Program()
    {
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_config.empty()) Shell("rm -rf '" + m_config + "'");
    }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // Resident memory in kilobytes, 0 once the process is gone.
    long ResidentKb() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.compare(0, 6, "VmRSS:") == 0) return std::atol(line.c_str() + 6);
        return 0;
    }

    // The first visible window of this process whose title matches.
    unsigned long FindWindow(const std::string& title_regex, int timeout_ms = DEADLINE_MS)
    {
        unsigned long id = 0;
        WaitFor([&] {
            const std::string out = Shell("xdotool search --all --onlyvisible --pid " + std::to_string(m_pid) +
                                          " --name '" + title_regex + "' 2>/dev/null");
            id = std::strtoul(out.c_str(), nullptr, 10);
            return id != 0 || Exited();
        }, timeout_ms);
        return id;
    }

    // Gives the window the keyboard focus, as a click on it does.
    static void Focus(unsigned long window)
    {
        Shell("timeout 20 xdotool windowfocus --sync " + std::to_string(window));
    }

    // Keys typed into the window, as a user types them. The focus may be
    // refused (a modal box is open): then the keys go where the focus is.
    void Keys(unsigned long window, const std::string& keys)
    {
        Shell("timeout 20 xdotool windowfocus --sync " + std::to_string(window) + "; xdotool key --delay 60 " + keys);
    }

    // Asks the window to close, as a window manager's close button does.
    static void RequestClose(unsigned long window)
    {
        Display* d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        XEvent ev;
        std::memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, window, False, NoEventMask, &ev);
        XFlush(d);
        XCloseDisplay(d);
    }

    bool Exited()
    {
        if (m_exited) return true;
        if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_exited = true;
        return m_exited;
    }
    bool WaitExit(int timeout_ms) { return WaitFor([&] { return Exited(); }, timeout_ms); }
    int ExitStatus() const { return m_status; }

private:
    std::string m_config; // the configuration folder made for the program, if any
    pid_t m_pid = -1;
    bool m_exited = false;
    int m_status = -1;
};

// The lines the program writes to QUORVEX_STATE_FILE as its state changes
// ("active TITLE", "box TITLE: TEXT", "running", "at rest", ...), read in
// order: each wait takes the lines up to the one it waited for, so a later
// wait sees only what happened after.
class StateLines
{
public:
    explicit StateLines(std::string path) : m_path(std::move(path)) {}

    // The environment setting that makes the program write them.
    std::string Setting() const { return "QUORVEX_STATE_FILE=" + m_path; }

    // Waits until a line not yet taken begins with prefix, and takes the
    // lines up to it; false if none came before the deadline.
    bool Await(const std::string& prefix, int timeout_ms = DEADLINE_MS)
    {
        return WaitFor([&] {
            const std::vector<std::string> lines = Lines();
            for (size_t k = m_taken; k < lines.size(); ++k)
                if (lines[k].compare(0, prefix.size(), prefix) == 0) {
                    m_taken = k + 1;
                    m_line = lines[k];
                    return true;
                }
            return false;
        }, timeout_ms);
    }

    // The line the last successful Await took.
    const std::string& Taken() const { return m_line; }

    // Waits until the last of the lines that begin with any of prefixes
    // begins with want (a state that holds now, told by its latest line);
    // takes no line.
    bool AwaitLatest(const std::vector<std::string>& prefixes, const std::string& want, int timeout_ms = DEADLINE_MS)
    {
        return WaitFor([&] {
            const std::vector<std::string> lines = Lines();
            for (size_t k = lines.size(); k-- > 0;)
                for (const std::string& p : prefixes)
                    if (lines[k].compare(0, p.size(), p) == 0) return lines[k].compare(0, want.size(), want) == 0;
            return false;
        }, timeout_ms);
    }

    // Every line so far, for a failure's message.
    std::string All() const
    {
        std::string all;
        for (const std::string& line : Lines()) all += "\n  " + line;
        return all;
    }

private:
    // Whole lines only: the program may be writing the last one.
    std::vector<std::string> Lines() const
    {
        std::ifstream in(m_path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            lines.push_back(text.substr(from, nl - from));
        return lines;
    }

    std::string m_path;
    size_t m_taken = 0;
    std::string m_line;
};

// A connection to the X server held for a whole test. The server resets
// when its last client leaves, and a program connecting during the reset
// fails to start; holding a connection keeps the server up while the
// program is restarted.
class DisplayConnection
{
public:
    DisplayConnection()
    {
        // the server may be resetting after the previous test's last client left
        WaitFor([&] { return (m_display = XOpenDisplay(nullptr)) != nullptr; }, DEADLINE_MS);
    }
    ~DisplayConnection()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    bool IsOk() const { return m_display != nullptr; }

private:
    Display* m_display = nullptr;
};

// A picture of the window's contents as a PNG file at path.
inline std::string Screenshot(unsigned long window, const std::string& path)
{
    Shell("import -window " + std::to_string(window) + " " + path + " 2>/dev/null");
    return path;
}

// The number of pixels in which two pictures differ.
inline long DifferingPixels(const std::string& a, const std::string& b)
{
    return std::atol(Shell("compare -metric AE " + a + " " + b + " null: 2>&1").c_str());
}

inline std::string TempDir()
{
    char tmpl[] = "/tmp/quorvex-program-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    return dir ? dir : "/tmp";
}

#endif
