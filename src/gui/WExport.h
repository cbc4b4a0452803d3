// Export Video: the window's run rendered into a video file on a worker
// thread, with the same job as quorvex render (VideoFile).
#ifndef QUORVEX_WEXPORT_H
#define QUORVEX_WEXPORT_H

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/gauge.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "Settings.h"
#include "VideoFile.h"

// The dialog's choices: the file and the video's own settings. Everything
// else comes from the window.
class WExportDialog : public wxDialog
{
public:
    // `settings` holds the window's run; the dialog adds its choices to it.
    WExportDialog(wxWindow* parent, const RenderSettings& settings);

    wxFilePickerCtrl* filePicker;
    wxChoice* sizeChoice;
    wxChoice* rateChoice;
    wxCheckBox* soundCheck;
    wxCheckBox* losslessCheck;
    // The longest video in minutes: a longer run is cut there.
    wxSpinCtrl* lengthSpin;

    // The job the choices make; false (with a message) if they make none.
    bool MakeJob(VideoJob& job, wxString& problem) const;
    // Shows the choices a job was made of: the dialog again after a failed
    // export, as it was.
    void ShowChoices(const VideoJob& job);

    // The folder and options the dialog last closed with Export, and what
    // it keeps of them for the next time.
    void Restore(const Settings& settings);
    void Remember(Settings& settings) const;

    static const char* const kSizes[];
    static const int kRates[];

private:
    RenderSettings m_settings;
};

// The progress of one export: the video time written and, where known, its
// share of the whole; Cancel (or Esc) ends it and leaves nothing behind. At
// the end it tells what it wrote and offers to open the file's folder, or
// hands the failure to `failed`. It destroys itself when done; the export
// ends with it, whenever that is.
class WExportProgress : public wxDialog
{
public:
    // Opens the folder of a written file; replaceable by tests.
    static std::function<void(const wxString& folder)> s_open_folder;
    // Tells that the file was written and asks whether to open its folder
    // (a box); replaceable by tests. Sets close_window if a close request
    // for the window arrived meanwhile.
    static std::function<bool(wxTopLevelWindow* window, const wxString& message, bool& close_window)> s_offer_folder;

    // Told the failure's message and the job, once the progress is gone.
    using Failed = std::function<void(const VideoJob& job, const wxString& message)>;
    WExportProgress(wxWindow* parent, const VideoJob& job, wxDialog** self, Failed failed);

    // What a finished export tells: the file's name, its length, and a cut.
    static wxString DoneMessage(const VideoJob& job, const VideoOutcome& outcome);
    ~WExportProgress() override;

    wxStaticText* label;
    wxGauge* gauge;
    wxButton* cancelButton;

    void Cancel();
    bool Running() const { return m_worker.joinable(); }

private:
    class Watch : public VideoJobWatch
    {
    public:
        void Length(uint64_t total) override { m_total = total; }
        void Progress(uint64_t frames) override { m_frames = frames; }
        std::atomic<uint64_t> m_total{0}, m_frames{0};
    };

    void HandleTimer(wxTimerEvent& te);
    void HandleDone(wxThreadEvent& te);
    void ShowProgress();
    void Finish();

    VideoJob m_job;
    Watch m_watch;
    StopFlag m_stop{0};
    VideoOutcome m_outcome;
    std::thread m_worker;
    wxTimer m_timer;
    wxDialog** m_self;
    Failed m_failed;
};

#endif
