// Test entry for the window suites: a real toolkit application (under Xvfb in
// the test command) without its main loop; tests pump events themselves.
// Every test starts from the program's start values: the windows keep their
// settings in a configuration folder of this process's own, emptied before
// each test and removed at the end.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "GuiTest.h"
#include "TestDisplay.h"

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

wxIMPLEMENT_APP_NO_MAIN(TestApp);

namespace {

// Empties the configuration folder before each test.
class FreshSettings : public ::testing::EmptyTestEventListener
{
public:
    explicit FreshSettings(std::string folder) : m_folder(std::move(folder)) {}
    void OnTestStart(const ::testing::TestInfo&) override
    {
        wxFileName::Rmdir(wxString::FromUTF8(m_folder) + "/quorvex", wxPATH_RMDIR_RECURSIVE);
    }

private:
    std::string m_folder;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    // listing the tests (CTest does it at build time) needs no display
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    UseDisplayGivenByCTest();
    char config[] = "/tmp/quorvex-gui-test-config-XXXXXX";
    if (!mkdtemp(config)) return 1;
    setenv("XDG_CONFIG_HOME", config, 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(config));
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) return 1;
    if (!wxTheApp->CallOnInit()) return 1;
    // no tooltip pops up where the pointer happens to rest (an earlier test
    // on this display may have left it over a control): the tests read the
    // screen, and a slow run would find a tooltip over the view. The pointer
    // goes to the screen's corner, away from the centred windows.
    wxToolTip::Enable(false);
    wxUIActionSimulator().MouseMove(0, 0);
    // no message boxes: error messages are collected for the tests to check
    delete wxLog::SetActiveTarget(&TestLog::Instance());
    // a failed toolkit check fails the test instead of opening a dialog
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "toolkit assertion " << cond.utf8_str() << " (" << msg.utf8_str()
                      << ") in " << func.utf8_str() << " at " << file.utf8_str() << ":" << line;
    });
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(config, wxPATH_RMDIR_RECURSIVE);
    return result;
}
