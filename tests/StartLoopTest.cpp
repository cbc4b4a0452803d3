// The window started again and again, each time under a fresh virtual display
// of its own (plain xvfb-run: the server resets when its last client leaves),
// and each time closed by a window manager's close request: every start opens
// the window and every close ends the program with status 0.
//
// A slow check, not run by default: QUORVEX_START_LOOP sets the number of
// starts (200 for the full check). Each start runs this program again under
// `xvfb-run -a`, as the test StartLoop.OneStart with QUORVEX_START_ONE set.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ProgramDriver.h"

namespace {

long EnvNumber(const char* name, long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

// The connections the X server of DISPLAY has accepted: its sockets in the
// connected state, as the kernel lists them.
int XClients()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return 0;
    const std::string number = std::to_string(std::atoi(display + 1));
    const std::string path = "/tmp/.X11-unix/X" + number;
    std::ifstream unix_sockets("/proc/net/unix");
    std::string line;
    std::getline(unix_sockets, line); // the header
    int clients = 0;
    while (std::getline(unix_sockets, line)) {
        // Num RefCount Protocol Flags Type St Inode Path
        std::istringstream fields(line);
        std::string num, refs, protocol, flags, type, state, inode, name;
        fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> name;
        if (state == "03" && (name == path || name == "@" + path)) ++clients;
    }
    return clients;
}

} // namespace

// One start under the display this process was given: the program is its
// first client; nothing else connects until the program has.
TEST(StartLoop, OneStart)
{
    if (!std::getenv("QUORVEX_START_ONE")) GTEST_SKIP() << "one step of StartLoop.ManyStarts";
    ASSERT_EQ(XClients(), 0) << "the display is not fresh";
    Program program({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"});
    ASSERT_TRUE(program.Started());
    // the program's own connection first: a client of ours that came and went
    // before it would reset the server under it
    ASSERT_TRUE(WaitFor([&] { return XClients() > 0 || program.Exited(); }, 60000));
    ASSERT_FALSE(program.Exited()) << "status " << program.ExitStatus();
    const unsigned long window = program.FindWindow("^Quorvex ", 60000);
    ASSERT_NE(window, 0ul) << "no window; " << (program.Exited() ? "the program ended" : "the program runs");
    Program::RequestClose(window);
    ASSERT_TRUE(program.WaitExit(20000)) << "still running 20 s after the close request";
    EXPECT_TRUE(WIFEXITED(program.ExitStatus()));
    EXPECT_EQ(WEXITSTATUS(program.ExitStatus()), 0);
}

TEST(StartLoop, ManyStarts)
{
    const long starts = EnvNumber("QUORVEX_START_LOOP", 0);
    if (starts <= 0) GTEST_SKIP() << "set QUORVEX_START_LOOP (200 for the full check) to run it";
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const std::string dir = TempDir();
    const std::string log = dir + "/start.txt";
    const std::string command = "QUORVEX_START_ONE=1 xvfb-run -a -s '-screen 0 1600x1200x24' '" + std::string(self) +
                                "' --gtest_filter=StartLoop.OneStart >'" + log + "' 2>&1";
    long good = 0;
    for (long k = 1; k <= starts; ++k) {
        const int status = std::system(command.c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        // the step ran (a skipped one passes too)
        if (status == 0 && text.str().find("[       OK ] StartLoop.OneStart") != std::string::npos) {
            ++good;
            continue;
        }
        ADD_FAILURE() << "start " << k << " failed (status " << status << "):\n" << text.str();
    }
    std::printf("start loop: %ld of %ld starts opened the window and closed with status 0\n", good, starts);
    std::system(("rm -rf '" + dir + "'").c_str());
}
