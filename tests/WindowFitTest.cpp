// The windows on the screens people have: 1280 x 800, text at 1.5 times its
// size, and twice the pixels (GDK_SCALE=2) on 2560 x 1600. Each screen is a
// virtual X server of its own, started here, on which this suite runs again
// (a toolkit is set up once per process, for one display and one scale):
// there every control lies inside the screen and inside its parent (inside
// the scrolled area where its parent scrolls, so that it can be scrolled to),
// and no label's text is wider than its control.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/tglbtn.h>

#include "MainWindowTest.h"
#include "RaceDriver.h"
#include "WAbout.h"
#include "WExport.h"
#include "WShortcuts.h"

extern char** environ;

namespace {

// Set in the process that runs on the screen under test.
const char ON_SCREEN[] = "QUORVEX_FIT_SCREEN";

std::string ClassName(wxWindow* w)
{
    return std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str());
}

// The text a control shows, as wide as the toolkit draws it.
int TextWidth(wxWindow* w, const wxString& text)
{
    int width = 0, height = 0;
    w->GetTextExtent(text, &width, &height);
    if (text.Contains("\n")) {
        int widest = 0;
        for (const wxString& line : wxSplit(text, '\n', '\0')) {
            w->GetTextExtent(line, &width, &height);
            widest = std::max(widest, width);
        }
        return widest;
    }
    return width;
}

// Checks a window and everything in it.
void ExpectFits(wxWindow* w, const std::string& where)
{
    const std::string name = where + "/" + ClassName(w) + " \"" +
                             std::string(w->GetLabel().utf8_str()) + "\"";
    const wxSize size = w->GetSize();

    // labels whose text must show whole
    wxString text;
    if (dynamic_cast<wxStaticText*>(w) && !w->HasFlag(wxST_ELLIPSIZE_END)) text = w->GetLabel();
    if (dynamic_cast<wxAnyButton*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxStaticBox*>(w))
        text = wxStripMenuCodes(w->GetLabel());
    if (!text.empty()) {
        EXPECT_LE(TextWidth(w, text), size.x) << name;
    }
    if (auto* choice = dynamic_cast<wxChoice*>(w)) {
        for (const wxString& item : choice->GetStrings()) {
            EXPECT_LE(TextWidth(w, item), size.x) << name << ": " << item;
        }
    }

    // the children inside the parent's area: the scrolled one where it scrolls
    wxSize area = w->GetClientSize();
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(w);
    // the column scrolls up and down only: sideways its view is all there is
    if (scrolled) area.y = std::max(area.y, scrolled->GetVirtualSize().y);
    for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel()) continue;
        if (dynamic_cast<wxMenuBar*>(child)) continue;
        wxRect r = child->GetRect();
        if (scrolled) r.SetPosition(scrolled->CalcUnscrolledPosition(r.GetPosition()));
        EXPECT_TRUE(wxRect(wxPoint(0, 0), area).Contains(r))
            << name << " > " << ClassName(child) << " \"" << child->GetLabel().utf8_str()
            << "\" at " << r.x << "," << r.y << " " << r.width << "x" << r.height << " in " << area.x << "x"
            << area.y;
        ExpectFits(child, name);
    }
}

// A top-level window inside the screen, and all in it.
void ExpectTopLevelFits(wxTopLevelWindow* window)
{
    ASSERT_TRUE(PumpUntil([&] { return window->IsShownOnScreen() && window->GetSize().x > 0; }, 20000));
    PumpEvents(100);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect r = window->GetScreenRect();
    const std::string title(window->GetTitle().utf8_str());
    EXPECT_TRUE(screen.Contains(r)) << title << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height
                                    << " on " << screen.width << "x" << screen.height;
    ExpectFits(window, title);
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
        std::fclose(f);
    }
    return text;
}

// The suite run on a virtual X server of its own with these settings;
// returns its exit status.
int RunOnScreen(const std::string& geometry, const std::vector<std::string>& settings, std::string& log)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // the server picks a free display number and writes it to the pipe
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = geometry + "x24";
    char* xargv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>(fd.c_str()),
                     const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>(screen.c_str()),
                     const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    pid_t server = -1;
    if (posix_spawnp(&server, "Xvfb", nullptr, nullptr, xargv, environ) != 0) return -1;
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("CTEST_RESOURCE_GROUP", 0) == 0 || s.rfind("GDK_", 0) == 0) continue;
        env.push_back(s);
    }
    env.push_back("DISPLAY=:" + number);
    env.push_back(std::string(ON_SCREEN) + "=" + geometry);
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(&s[0]);
    envp.push_back(nullptr);

    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = 0;
    const std::string out = std::string("/tmp/quorvex-fit-") + std::to_string(getpid()) + ".log";
    char filter[] = "--gtest_filter=WindowsOnThisScreen.*";
    char* argv[] = {self, filter, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = -1;
    int status = -1;
    if (number.empty() || posix_spawn(&child, self, &actions, nullptr, argv, envp.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    // far above any passing run; a child that hangs is ended, and its
    // server with it
    const int DEADLINE_S = 600;
    for (int waited = 0; child > 0 && waitpid(child, &status, WNOHANG) == 0; waited += 1) {
        if (waited == DEADLINE_S * 10) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(100000);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    log = ReadFile(out);
    unlink(out.c_str());
    return status;
}

} // namespace

TEST(WindowFit, EveryWindowFitsCommonScreens)
{
    struct Screen
    {
        const char* what;
        const char* geometry;
        std::vector<std::string> settings;
    };
    const Screen screens[] = {
        {"1280 x 800", "1280x800", {}},
        {"text at 1.5 times on 1280 x 800", "1280x800", {"GDK_DPI_SCALE=1.5"}},
        {"GDK_SCALE=2 on 2560 x 1600", "2560x1600", {"GDK_SCALE=2"}},
    };
    for (const Screen& s : screens) {
        std::string log;
        const int status = RunOnScreen(s.geometry, s.settings, log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << s.what << ":\n" << log;
        EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << s.what << ":\n" << log;
    }
}

class WindowsOnThisScreen : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (!std::getenv(ON_SCREEN)) GTEST_SKIP() << "runs on the screens WindowFit starts";
        MainWindowTest::SetUp();
    }
};

TEST_F(WindowsOnThisScreen, FitAndShowEveryLabelWhole)
{
    // the main window can be made small, and fits the screen as it opens
    EXPECT_LE(frame->GetMinSize().x, 800);
    EXPECT_LE(frame->GetMinSize().y, 600);
    // with the quick sorts' pivot row and a description shown
    Select(Position("Quick Sort (LR ptrs)"));
    ExpectTopLevelFits(frame);

    WRace* race = OpenRace(frame);
    ASSERT_NE(race, nullptr);
    ExpectTopLevelFits(race);
    EXPECT_LE(race->GetSize().y, 800);
    race->Close();
    ASSERT_TRUE(PumpUntil([&] { return frame->m_race == nullptr; }, 20000));

    wxCommandEvent shortcuts(wxEVT_MENU, ID_MENU_SHORTCUTS);
    frame->GetEventHandler()->ProcessEvent(shortcuts);
    ASSERT_NE(frame->m_shortcuts, nullptr);
    ExpectTopLevelFits(frame->m_shortcuts);
    EXPECT_LE(frame->m_shortcuts->GetSize().y, 800);
    frame->m_shortcuts->Close();

    {
        WExportDialog dialog(frame, frame->ExportSettings());
        dialog.Show();
        ExpectTopLevelFits(&dialog);
        EXPECT_LE(dialog.GetSize().y, 800);
    }
    {
        WAbout about(frame);
        about.Show();
        ExpectTopLevelFits(&about);
    }
}
