// Export Video from the window: the file written is the video quorvex render
// makes of the same settings and input, frame for frame; Cancel leaves
// nothing behind; the window goes on meanwhile.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include <fstream>

#include <gtk/gtk.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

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

    // a sentence with the file's name, its length and its folder's name
    const std::string folder = m_dir.substr(m_dir.rfind('/') + 1);
    const size_t frames = exported.frames.size();
    EXPECT_EQ(m_offered, wxString::FromUTF8(("\u201cheap.mkv\u201d holds " + VideoTime(frames / 30.0) +
                                             " of video in " + std::to_string(frames) + " frames, in the folder \u201c" +
                                             folder + "\u201d.").c_str()));
}

// The length limit is the dialog's: a run longer than it is cut there, and
// the finished export says so.
TEST_F(ExportVideo, TheDialogSetsTheLengthLimitAndTheEndTellsOfACut)
{
    {
        WExportDialog dialog(frame, frame->ExportSettings());
        EXPECT_TRUE(dialog.lengthSpin->IsShown());
        EXPECT_EQ(dialog.lengthSpin->GetValue(), 10); // minutes: today's limit
        EXPECT_GE(dialog.lengthSpin->GetMax(), 60);
        VideoJob job;
        wxString problem;
        dialog.filePicker->SetPath(wxString::FromUTF8((m_dir + "/a.mp4").c_str()));
        ASSERT_TRUE(dialog.MakeJob(job, problem)) << problem;
        EXPECT_EQ(job.settings.max_length, 600.0);
        dialog.lengthSpin->SetValue(45);
        ASSERT_TRUE(dialog.MakeJob(job, problem)) << problem;
        EXPECT_EQ(job.settings.max_length, 45 * 60.0);
    }

    // Bubble Sort of 300 items at 14 ms per access: far over a minute
    Select(Position("Bubble Sort"));
    Scroll(frame->arraySizeSlider, 300);
    Reset();
    WExportDialog dialog(frame, frame->ExportSettings());
    dialog.filePicker->SetPath(wxString::FromUTF8((m_dir + "/long.wav").c_str()));
    dialog.lengthSpin->SetValue(1);
    VideoJob job;
    wxString problem;
    ASSERT_TRUE(dialog.MakeJob(job, problem)) << problem;
    frame->StartExport(job);
    ASSERT_TRUE(PumpUntil([&] { return frame->m_export == nullptr; }, 120000)) << "the export never ended";
    const std::string folder = m_dir.substr(m_dir.rfind('/') + 1);
    EXPECT_EQ(m_offered, wxString::FromUTF8(("\u201clong.wav\u201d holds 1:00.0 of sound, in the folder \u201c" + folder +
                                             "\u201d. The run was longer: the video was cut at 1:00.0, the longest "
                                             "the export dialog was set to make.").c_str()));
    EXPECT_EQ(Names(m_dir), std::set<std::string>{"long.wav"});
}

// Esc in the progress window cancels the export, as its Cancel button does.
TEST_F(ExportVideo, EscCancelsTheProgressWindow)
{
    Select(Position("Bubble Sort"));
    Scroll(frame->arraySizeSlider, 600);
    Reset();
    Scroll(frame->speedSlider, 1600); // long: minutes of video
    frame->StartExport(Job("long.mkv"));
    WExportProgress* progress = static_cast<WExportProgress*>(frame->m_export);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return WritingInto(m_dir); }, 60000));
    // a click in the window gives it the keyboard
    progress->Raise();
    wxUIActionSimulator sim;
    sim.MouseMove(progress->label->GetScreenRect().GetPosition() + wxPoint(5, 5));
    PumpEvents(20);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == progress; },
                          20000));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return frame->m_export == nullptr; }, 60000)) << "Esc did not end the export";
    EXPECT_EQ(Names(m_dir), std::set<std::string>());
    EXPECT_TRUE(m_offered.empty()) << m_offered;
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

// A failed export opens the dialog again with the choices it was made of,
// and the failure in a box over it; nothing is written.
TEST_F(ExportVideo, AFailureShowsTheDialogAgainAsItWasWithTheFailureOverIt)
{
    VideoJob job = Job("x.mkv");
    job.output = m_dir + "/no-such-folder/x.mkv";
    job.settings.max_length = 7 * 60;
    wxString failure;
    bool checked = false;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (GtkWidget* box = OpenMessageBox()) {
            if (!failure.empty()) return;
            gchar* text = nullptr;
            g_object_get(box, "text", &text, nullptr);
            failure = wxString::FromUTF8(text);
            g_free(text);
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            return;
        }
        for (wxWindow* w : wxTopLevelWindows) {
            WExportDialog* dialog = dynamic_cast<WExportDialog*>(w);
            if (!dialog || !dialog->IsModal() || failure.empty()) continue;
            EXPECT_EQ(dialog->filePicker->GetPath(), wxString::FromUTF8(job.output.c_str()));
            EXPECT_EQ(dialog->sizeChoice->GetStringSelection(), "640x360");
            EXPECT_EQ(dialog->rateChoice->GetSelection(), 2);
            EXPECT_TRUE(dialog->losslessCheck->GetValue());
            EXPECT_EQ(dialog->lengthSpin->GetValue(), 7);
            checked = true;
            dialog->EndModal(wxID_CANCEL);
        }
    });
    driver.Start(20);
    frame->StartExport(job);
    EXPECT_TRUE(PumpUntil([&] { return checked; }, 60000)) << "the dialog did not open again";
    driver.Stop();
    EXPECT_TRUE(failure.StartsWith("cannot write '" + job.output + "'")) << failure;
    EXPECT_TRUE(m_offered.empty());
    EXPECT_EQ(frame->m_export, nullptr);
    EXPECT_EQ(Names(m_dir), std::set<std::string>());
}

// A file that exists: "Replace “NAME”?", with Cancel (the default), which
// goes back to the dialog, and Replace, which writes over it.
TEST_F(ExportVideo, ReplaceAsksByNameWithCancelAndReplace)
{
    const std::string existing = m_dir + "/exists.wav";
    std::ofstream(existing) << "old";
    const std::string folder = m_dir.substr(m_dir.rfind('/') + 1);
    std::vector<std::string> texts, buttons;
    int dialogs = 0;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (GtkWidget* box = OpenMessageBox()) {
            gchar *text = nullptr, *more = nullptr;
            g_object_get(box, "text", &text, "secondary-text", &more, nullptr);
            texts.push_back(std::string(text ? text : "") + " | " + (more ? more : ""));
            g_free(text);
            g_free(more);
            GtkWidget* cancel = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
            GtkWidget* replace = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
            buttons.push_back(std::string(cancel ? gtk_button_get_label(GTK_BUTTON(cancel)) : "-") + " " +
                              (replace ? gtk_button_get_label(GTK_BUTTON(replace)) : "-") + " " +
                              (cancel && gtk_widget_has_default(cancel) ? "cancel-default" : ""));
            // first Cancel, then Replace
            gtk_dialog_response(GTK_DIALOG(box), texts.size() == 1 ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
            return;
        }
        for (wxWindow* w : wxTopLevelWindows) {
            WExportDialog* dialog = dynamic_cast<WExportDialog*>(w);
            if (!dialog || !dialog->IsModal()) continue;
            ++dialogs;
            dialog->filePicker->SetPath(wxString::FromUTF8(existing.c_str()));
            dialog->EndModal(dialogs <= 2 ? wxID_OK : wxID_CANCEL);
            return;
        }
    });
    driver.Start(20);
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_EXPORT_VIDEO);
    frame->GetEventHandler()->ProcessEvent(menu);
    driver.Stop();

    const std::string question = "Replace \u201cexists.wav\u201d? | A file with this name already exists in \u201c" +
                                 folder + "\u201d. Replacing it overwrites what it holds.";
    EXPECT_EQ(texts, (std::vector<std::string>{question, question}));
    EXPECT_EQ(buttons, (std::vector<std::string>{"_Cancel _Replace cancel-default", "_Cancel _Replace cancel-default"}));
    EXPECT_EQ(dialogs, 2) << "Cancel goes back to the dialog, Replace goes on";
    ASSERT_NE(frame->m_export, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->m_export == nullptr; }, 120000));
    struct stat st;
    ASSERT_EQ(stat(existing.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 44) << "the sound written over the old file";
}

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
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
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

// The failure's box over the dialog shown again is watched too: a close
// request for the window ends the box, the dialog and the window.
TEST_F(ExportVideo, CloseWhileAFailureIsShownEndsTheBoxTheDialogAndTheWindow)
{
    VideoJob job = Job("x.mkv");
    job.output = m_dir + "/no-such-folder/x.mkv";
    bool requested = false, answered_by_test = false;
    wxStopWatch since_request;
    wxTimer driver;
    driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows) {
            WExportDialog* dialog = dynamic_cast<WExportDialog*>(w);
            // the dialog on its own after the request: the request was lost
            if (dialog && dialog->IsModal() && requested && !OpenMessageBox()) {
                answered_by_test = true;
                dialog->EndModal(wxID_CANCEL);
                return;
            }
        }
        GtkWidget* box = OpenMessageBox();
        if (box && !requested) {
            PutCloseRequest(frame);
            requested = true;
            since_request.Start();
        }
        else if (box && requested && since_request.Time() > 20000) {
            answered_by_test = true;
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        }
    });
    driver.Start(20);
    frame->StartExport(job);
    wxWindow* const w = frame;
    EXPECT_TRUE(PumpUntil([&] { return wxTopLevelWindows.Find(w) == nullptr || answered_by_test; }, 60000));
    driver.Stop();
    EXPECT_TRUE(requested) << "the failure's box never opened";
    EXPECT_FALSE(answered_by_test) << "the close request was lost while the box was open";
    const bool closed = wxTopLevelWindows.Find(w) == nullptr;
    EXPECT_TRUE(closed) << "the window is still open";
    if (closed) frame = nullptr;
}
