// The program's commands started as a user starts them from a terminal with
// no display: `quorvex ARGS`, its stdout and stderr read back from files.
#ifndef QUORVEX_TESTS_COMMANDRUN_H
#define QUORVEX_TESTS_COMMANDRUN_H

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef QUORVEX_PROGRAM
#error "QUORVEX_PROGRAM names the program under test"
#endif

struct CommandOutcome
{
    int status = -1; // exit status, or 128 + signal
    std::string out, err;
    pid_t pid = -1; // also its process group's id
};

// Where a started command's stdout goes: a file, a full disk, or nowhere
// (closed).
enum class Stdout { File, Full, Closed };

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts `quorvex ARGS` in a process group of its own, without DISPLAY and
// with `env` set, its stdout and stderr into files (so neither is a
// terminal) named `prefix` + "stdout" and "stderr", and waits for it;
// `while_running` gets its pid meanwhile.
inline CommandOutcome RunCommand(const std::vector<std::string>& args, const std::string& prefix,
                                 const std::vector<std::pair<std::string, std::string>>& env = {},
                                 const std::function<void(pid_t)>& while_running = nullptr, Stdout to = Stdout::File)
{
    const std::string out_path = prefix + "stdout", err_path = prefix + "stderr";
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        for (const auto& e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
        const int out = open(to == Stdout::Full ? "/dev/full" : out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
        if (to == Stdout::Closed) close(1);
        std::vector<char*> argv = {const_cast<char*>(QUORVEX_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QUORVEX_PROGRAM, argv.data());
        _exit(127);
    }
    setpgid(pid, pid);
    if (while_running) while_running(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    CommandOutcome o;
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = ReadFile(out_path);
    o.err = ReadFile(err_path);
    o.pid = pid;
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return o;
}

#endif
