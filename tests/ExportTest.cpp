// Export Video from the window: the file written is the video quorvex render
// makes of the same settings and input, frame for frame; Cancel leaves
// nothing behind; the window goes on meanwhile.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>

#include <fstream>

#include <gtk/gtk.h>
#include <wx/timer.h>

#include "CloseRequest.h"
#include "MainWindowTest.h"
#include "Trace.h"
#include "VideoDecode.h"
#include "WExport.h"

namespace {

std::set<std::string> Names(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// Whether this process has a file of the folder open: the video being
// written, which has no name there until it is complete.
bool WritingInto(const std::string& dir)
{
    bool writing = false;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d)) {
            char target[4096];
            const ssize_t n = readlink(("/proc/self/fd/" + std::string(e->d_name)).c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target, static_cast<size_t>(n)).rfind(dir + "/", 0) == 0) writing = true;
        }
        closedir(d);
    }
    return writing;
}

class ExportVideo : public MainWindowTest
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quorvex-export-XXXXXX";
        m_dir = mkdtemp(name);
        MainWindowTest::SetUp();
        RealOfferFolder(); // kept before the first test replaces it
        WExportProgress::s_offer_folder = [this](wxTopLevelWindow*, const wxString& message, bool&) {
            m_offered = message;
            return true;
        };
        WExportProgress::s_open_folder = [this](const wxString& folder) { m_opened = folder; };
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The program's own "Video Exported" box.
    static std::function<bool(wxTopLevelWindow*, const wxString&, bool&)>& RealOfferFolder()
    {
        static auto real = WExportProgress::s_offer_folder;
        return real;
    }

    // The job the dialog makes of the window's settings: a small lossless video.
    VideoJob Job(const std::string& name)
    {
        WExportDialog dialog(frame, frame->ExportSettings());
        dialog.filePicker->SetPath(wxString::FromUTF8((m_dir + "/" + name).c_str()));
        dialog.sizeChoice->SetStringSelection("640x360");
        dialog.rateChoice->SetSelection(2); // 30 frames per second
        dialog.losslessCheck->SetValue(true);
        VideoJob job;
        wxString problem;
        EXPECT_TRUE(dialog.MakeJob(job, problem)) << problem;
        return job;
    }

    std::string m_dir;
    wxString m_offered, m_opened;
};

TEST_F(ExportVideo, WritesWhatRenderWritesOfTheSameRunAndOffersItsFolder)
{
    Select(Position("Heap Sort"));
    Scroll(frame->arraySizeSlider, 40);
    Reset(); // a fill of 40 items, shown now
    Scroll(frame->speedSlider, 500);
    const std::vector<int> shown = Values(A());

    const VideoJob job = Job("heap.mkv");
    EXPECT_EQ(job.settings.algorithm, static_cast<size_t>(Position("Heap Sort")));
    EXPECT_EQ(job.settings.values, std::vector<int32_t>(shown.begin(), shown.end()));
    EXPECT_EQ(job.settings.width, 640);
    EXPECT_EQ(job.settings.fps, 30);

    frame->StartExport(job);
    ASSERT_NE(frame->m_export, nullptr);
    // the window goes on meanwhile: a run of its own, counted on its own
    RunPressed();
    EXPECT_TRUE(Advances());
    ASSERT_TRUE(PumpUntil([&] { return frame->m_export == nullptr; }, 120000)) << "the export never ended";
    EXPECT_TRUE(m_offered.StartsWith("wrote '" + wxString::FromUTF8(job.output.c_str()) + "'")) << m_offered;
    EXPECT_EQ(m_opened, wxString::FromUTF8(m_dir.c_str()));

    // the same job through quorvex render's code, into another file
    VideoJob again = job;
    again.output = m_dir + "/render.mkv";
    class Quiet : public VideoJobWatch
    {
    } quiet;
    StopFlag stop{0};
    const VideoOutcome rendered = RenderVideoFile(again, &stop, quiet, false);
    ASSERT_EQ(rendered.status, VideoStatus::Done) << rendered.message;

    const Decoded exported = Decode(job.output), reference = Decode(again.output);
    ASSERT_TRUE(exported.ok);
    ASSERT_TRUE(reference.ok);
    EXPECT_GT(exported.frames.size(), 30u);
    ASSERT_EQ(exported.frames.size(), reference.frames.size());
    for (size_t f = 0; f < exported.frames.size(); ++f)
        ASSERT_EQ(exported.frames[f], reference.frames[f]) << "frame " << f;
    EXPECT_EQ(exported.samples, reference.samples);
    EXPECT_EQ(Names(m_dir), (std::set<std::string>{"heap.mkv", "render.mkv"}));
}

TEST_F(ExportVideo, CancelLeavesNothingBehind)
{
    Select(Position("Bubble Sort"));
    Scroll(frame->arraySizeSlider, 600);
    Reset();
    Scroll(frame->speedSlider, 1600); // long: minutes of video
    frame->StartExport(Job("long.mkv"));
    WExportProgress* progress = static_cast<WExportProgress*>(frame->m_export);
    ASSERT_NE(progress, nullptr);
    // under way: the video being written in the output's folder
    ASSERT_TRUE(PumpUntil([&] { return WritingInto(m_dir); }, 60000));
    const size_t errors = TestLog::Errors().size();
    progress->Cancel();
    ASSERT_TRUE(PumpUntil([&] { return frame->m_export == nullptr; }, 60000));
    EXPECT_EQ(Names(m_dir), std::set<std::string>());
    EXPECT_TRUE(m_offered.empty()) << m_offered;
    EXPECT_EQ(TestLog::Errors().size(), errors) << "a cancelled export is no error";
}

TEST_F(ExportVideo, TheDialogNamesWhatItCannotWrite)
{
    WExportDialog dialog(frame, frame->ExportSettings());
    VideoJob job;
    wxString problem;
    dialog.filePicker->SetPath("");
    EXPECT_FALSE(dialog.MakeJob(job, problem));
    EXPECT_EQ(problem, "Choose a file to write the video to.");
    dialog.filePicker->SetPath(wxString::FromUTF8((m_dir + "/clip.gif").c_str()));
    EXPECT_FALSE(dialog.MakeJob(job, problem));
    EXPECT_TRUE(problem.Contains(".mp4, .mkv, .webm or .wav")) << problem;
    dialog.filePicker->SetPath(wxString::FromUTF8((m_dir + "/clip.mp4").c_str()));
    dialog.losslessCheck->SetValue(true);
    EXPECT_FALSE(dialog.MakeJob(job, problem));
    EXPECT_TRUE(problem.Contains(".mkv")) << problem;
    dialog.filePicker->SetPath(wxString::FromUTF8((m_dir + "/clip.wav").c_str()));
    dialog.losslessCheck->SetValue(false);
    ASSERT_TRUE(dialog.MakeJob(job, problem)) << problem;
    EXPECT_FALSE(job.settings.pictures); // the sound alone
    EXPECT_FALSE(job.keep_interrupted);
}

TEST_F(ExportVideo, AFailureIsShownInABoxAndWritesNothing)
{
    VideoJob job = Job("x.mkv");
    job.output = m_dir + "/no-such-folder/x.mkv";
    frame->StartExport(job);
    ASSERT_TRUE(PumpUntil([&] { return frame->m_export == nullptr; }, 60000));
    EXPECT_TRUE(TestLog::Logged("cannot write '" + job.output + "'"));
    EXPECT_TRUE(m_offered.empty());
}

} // namespace

namespace {

// The toolkit's own message box on screen, or null.
GtkWidget* OpenMessageBox()
{
    GList* all = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* w = all; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) box = GTK_WIDGET(w->data);
    g_list_free(all);
    return box;
}

} // namespace

// Export Video asks "Replace it?" for a file that exists, inside the export
// dialog's own close watch: a close request for the window while the question
// is open ends it and closes the window.
TEST_F(ExportVideo, CloseWhileReplaceItIsAskedEndsTheBoxAndTheWindow)
{
    const std::string existing = m_dir + "/exists.mkv";
    std::ofstream(existing) << "old";
    enum Step { DIALOG, BOX, ENDED } step = DIALOG;
    bool requested = false, answered_by_test = false;
    wxStopWatch since_request;
    wxTimer driver;
    // the boxes run their own loops: the steps are taken from a timer
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows) {
            WExportDialog* dialog = dynamic_cast<WExportDialog*>(w);
            if (!dialog || !dialog->IsModal()) continue;
            if (step == DIALOG) {
                dialog->filePicker->SetPath(wxString::FromUTF8(existing.c_str()));
                dialog->sizeChoice->SetStringSelection("640x360");
                dialog->EndModal(wxID_OK);
                step = BOX;
            }
            else {
                // shown again after the question: the test ends it
                dialog->EndModal(wxID_CANCEL);
            }
            return;
        }
        GtkWidget* box = OpenMessageBox();
        if (step == BOX && box && !requested) {
            PutCloseRequest(frame);
            requested = true;
            since_request.Start();
        }
        else if (box && requested && since_request.Time() > 20000) {
            // the request was lost: answer the box so that the test ends
            answered_by_test = true;
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
        }
    });
    driver.Start(20);
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_EXPORT_VIDEO);
    frame->GetEventHandler()->ProcessEvent(menu);
    driver.Stop();

    EXPECT_TRUE(requested) << "the question never opened";
    EXPECT_FALSE(answered_by_test) << "the close request was lost while the question was open";
    EXPECT_EQ(frame->m_export, nullptr) << "nothing is exported";
    // the window closes as any close request would
    wxWindow* const w = frame;
    EXPECT_TRUE(PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(w); }, 20000));
    const bool closed = wxTopLevelWindows.Find(w) == nullptr;
    EXPECT_TRUE(closed) << "the window is still open";
    if (closed) frame = nullptr;
    std::ifstream old(existing);
    std::string text;
    old >> text;
    EXPECT_EQ(text, "old") << "the file is left alone";
}

// The same for the "Video Exported" box that offers the folder at the end of
// an export: the box ends, the folder is not opened, the window closes.
TEST_F(ExportVideo, CloseWhileVideoExportedIsShownEndsTheBoxAndTheWindow)
{
    WExportProgress::s_offer_folder = RealOfferFolder();
    Scroll(frame->arraySizeSlider, 20);
    Reset();
    bool requested = false, answered_by_test = false;
    wxStopWatch since_request;
    wxTimer driver;
    // the box runs its own loop: the steps are taken from a timer
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWidget* box = OpenMessageBox();
        if (box && !requested) {
            const gchar* title = gtk_window_get_title(GTK_WINDOW(box));
            EXPECT_STREQ(title, "Video Exported");
            PutCloseRequest(frame);
            requested = true;
            since_request.Start();
        }
        else if (box && requested && since_request.Time() > 20000) {
            // the request was lost: answer the box so that the test ends
            answered_by_test = true;
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
        }
    });
    driver.Start(20);
    frame->StartExport(Job("small.mkv"));
    wxWindow* const w = frame;
    const bool closed = PumpUntil([&] { return wxTopLevelWindows.Find(w) == nullptr; }, 120000);
    driver.Stop();
    EXPECT_TRUE(requested) << "the box never opened";
    EXPECT_FALSE(answered_by_test) << "the close request was lost while the box was open";
    EXPECT_TRUE(closed) << "the window is still open";
    if (closed) frame = nullptr;
    EXPECT_TRUE(m_opened.empty()) << "the folder was opened: " << m_opened;
}
