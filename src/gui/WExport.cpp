/*
 * Holds two dialogs. The first turns a file, frame size, rate, sound, lossless and length choice
 * into a VideoJob built on the window's RenderSettings, and keeps those choices in Settings
 * between uses. The second runs RenderVideoFile on a thread of its own and polls its atomic frame
 * counters every 100 ms. When the thread's event arrives, it joins the thread, then either offers
 * the written file's folder or hands the failure on, and destroys itself. The two threads share
 * m_stop and the Watch counters; m_outcome is read only after the join.
 */
#include "WExport.h"

#include <cstdio>

#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "SortAlgo.h"
#include "UserAlgo.h"
#include "ModalCloseWatch.h"

// Positions matter: sizeChoice and the saved export_frame_size use these indexes, and MakeJob
// parses each entry as "WxH".
const char* const WExportDialog::kSizes[] = {"1280x720", "1920x1080", "2560x1440", "3840x2160", "854x480", "640x360"};
// Saved export_frame_rate is an index into this order; the constructor selects the last entry, 60.
const int WExportDialog::kRates[] = {24, 25, 30, 50, 60};

namespace {
// two hours: far beyond any run shown at a sensible speed
const int kMaxMinutes = 120;
}

WExportDialog::WExportDialog(wxWindow* parent, const RenderSettings& settings)
    : wxDialog(parent, wxID_ANY, _(L"Export Video\u2026")), m_settings(settings)
{
    const int B = 8;
    filePicker = new wxFilePickerCtrl(this, wxID_ANY, wxEmptyString, _("Export Video"),
                                      _("Videos (*.mp4;*.mkv;*.webm)|*.mp4;*.mkv;*.webm|Sound only (*.wav)|*.wav"),
                                      wxDefaultPosition, wxSize(360, -1),
                                      wxFLP_SAVE | wxFLP_USE_TEXTCTRL);
    // a name to start from: the algorithm's, in the Videos folder if there is one
    wxString name;
    // Builds a file name from the algorithm's name: "Quick Sort (LR)" gives "quick-sort-lr-". Runs
    // of other characters become one '-', and leading ones are dropped because the name is still
    // empty then.
    for (wxUniChar c : AlgoEntry(settings.algorithm).name.Lower()) {
        if (wxIsalnum(c)) name += c;
        else if (!name.empty() && name.Last() != '-') name += '-';
    }
    // The trailing '-' goes, so the example ends up as "quick-sort-lr".
    if (!name.empty() && name.Last() == '-') name.RemoveLast();
    const wxString videos = wxGetHomeDir() + "/Videos";
    filePicker->SetPath((wxDirExists(videos) ? videos : wxGetHomeDir()) + "/" + name + ".mp4");
    sizeChoice = new wxChoice(this, wxID_ANY);
    for (const char* s : kSizes) sizeChoice->Append(s);
    sizeChoice->SetSelection(0);
    rateChoice = new wxChoice(this, wxID_ANY);
    for (int r : kRates) rateChoice->Append(wxString::Format(_("%d frames per second"), r));
    rateChoice->SetSelection(sizeof(kRates) / sizeof(kRates[0]) - 1);
    soundCheck = new wxCheckBox(this, wxID_ANY, _("Sound"));
    soundCheck->SetValue(true);
    losslessCheck = new wxCheckBox(this, wxID_ANY, _("Lossless (.mkv only)"));
    // Allows 1 to kMaxMinutes; the start value is the default RenderSettings max_length (seconds)
    // in whole minutes.
    lengthSpin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                1, kMaxMinutes, static_cast<int>(RenderSettings().max_length / 60));
    lengthSpin->SetToolTip(_("A run longer than this is cut here, and the video says so when it is done."));
    filePicker->SetToolTip(_("The file to write; its extension chooses the format."));
    sizeChoice->SetToolTip(_("The video's width and height in pixels."));
    rateChoice->SetToolTip(_("The video's pictures per second."));
    soundCheck->SetToolTip(_("Writes the run's sound beside its pictures."));
    losslessCheck->SetToolTip(_("Keeps every pixel exactly, in a larger file."));

    // Two columns, label then control; the spacers below keep both check boxes in the control
    // column.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, B, 2 * B);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, _("File:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(filePicker, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Frame Size:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(sizeChoice);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Frame Rate:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(rateChoice);
    grid->Add(new wxStaticText(this, wxID_ANY, _("Longest Video:")), 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* length = new wxBoxSizer(wxHORIZONTAL);
    length->Add(lengthSpin, 0, wxALIGN_CENTER_VERTICAL);
    length->Add(new wxStaticText(this, wxID_ANY, _("minutes")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, B);
    grid->Add(length);
    grid->AddSpacer(0);
    grid->Add(soundCheck);
    grid->AddSpacer(0);
    grid->Add(losslessCheck);

    wxStaticText* note = new wxStaticText(
        this, wxID_ANY,
        _("The format follows the file's extension: .mp4, .mkv, .webm, or .wav for the sound alone.\n"
          "The algorithm, pivot rule, input, speed, sustain and look are the window's, and the\n"
          "video starts from the array shown now."));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 2 * B);
    sizer->Add(note, 0, wxLEFT | wxRIGHT | wxBOTTOM, 2 * B);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("Export"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxEXPAND, B);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

bool WExportDialog::MakeJob(VideoJob& job, wxString& problem) const
{
    // Starts from a fresh job, so nothing from an earlier call remains; the video fields are only
    // filled in once both checks below pass.
    job = VideoJob();
    job.settings = m_settings;
    job.output = std::string(filePicker->GetPath().utf8_str());
    job.lossless = losslessCheck->GetValue();
    job.keep_interrupted = false;
    if (job.output.empty()) {
        problem = _("Choose a file to write the video to.");
        return false;
    }
    if (!VideoJobFormatKnown(job)) {
        problem = job.lossless ? _("A lossless video is written as .mkv: give the file that extension.")
                               : _("The file's extension chooses the format: .mp4, .mkv, .webm or .wav.");
        return false;
    }
    RenderSettings& s = job.settings;
    // "1920x1080" parses into 1920 and 1080; the constructor's SetSelection(0) makes sure some
    // entry is chosen.
    std::sscanf(kSizes[sizeChoice->GetSelection()], "%dx%d", &s.width, &s.height);
    s.fps = kRates[rateChoice->GetSelection()];
    s.sound = soundCheck->GetValue();
    // The extension is compared in lower case, so "clip.WAV" also makes a sound-only job.
    s.pictures = wxFileName(filePicker->GetPath()).GetExt().Lower() != "wav";
    // Minutes become seconds: 5 gives 300.0.
    s.max_length = 60.0 * lengthSpin->GetValue();
    return true;
}

void WExportDialog::ShowChoices(const VideoJob& job)
{
    const RenderSettings& s = job.settings;
    filePicker->SetPath(wxString::FromUTF8(job.output.c_str()));
    // Matches only one of the kSizes entries; an unlisted size, like an unlisted rate in the loop
    // below, leaves the current selection as it is.
    sizeChoice->SetStringSelection(wxString::Format("%dx%d", s.width, s.height));
    for (size_t r = 0; r < sizeof(kRates) / sizeof(kRates[0]); ++r)
        if (kRates[r] == s.fps) rateChoice->SetSelection(static_cast<int>(r));
    soundCheck->SetValue(s.sound);
    losslessCheck->SetValue(job.lossless);
    // Seconds back to whole minutes, truncated: 150 gives 2.
    lengthSpin->SetValue(static_cast<int>(s.max_length / 60));
}

void WExportDialog::Restore(const Settings& settings)
{
    // a folder gone since is given up for the default
    if (!settings.export_folder.empty() && wxDirExists(settings.export_folder))
        filePicker->SetPath(settings.export_folder + "/" + wxFileName(filePicker->GetPath()).GetFullName());
    // A saved index outside the list is ignored, and the constructor's choice stays.
    if (settings.export_frame_size >= 0 && static_cast<unsigned>(settings.export_frame_size) < sizeChoice->GetCount())
        sizeChoice->SetSelection(settings.export_frame_size);
    if (settings.export_frame_rate >= 0 && static_cast<unsigned>(settings.export_frame_rate) < rateChoice->GetCount())
        rateChoice->SetSelection(settings.export_frame_rate);
    soundCheck->SetValue(settings.export_sound);
    losslessCheck->SetValue(settings.export_lossless);
    // A saved length outside 1 to kMaxMinutes leaves the default.
    if (settings.export_max_minutes >= 1 && settings.export_max_minutes <= kMaxMinutes)
        lengthSpin->SetValue(settings.export_max_minutes);
}

void WExportDialog::Remember(Settings& settings) const
{
    // Only the folder is kept; the next dialog's file name comes from the algorithm again.
    settings.export_folder = wxFileName(filePicker->GetPath()).GetPath();
    settings.export_frame_size = sizeChoice->GetSelection();
    settings.export_frame_rate = rateChoice->GetSelection();
    settings.export_sound = soundCheck->GetValue();
    settings.export_lossless = losslessCheck->GetValue();
    settings.export_max_minutes = lengthSpin->GetValue();
}

// ---------------------------------------------------------------------------

std::function<void(const wxString&)> WExportProgress::s_open_folder = [](const wxString& folder) {
    wxLaunchDefaultApplication(folder);
};

std::function<bool(wxTopLevelWindow*, const wxString&, bool&)> WExportProgress::s_offer_folder =
    [](wxTopLevelWindow* window, const wxString& message, bool& close_window) {
        wxMessageDialog done(window, _("Video Exported"), _("Video Exported"), wxYES_NO | wxICON_INFORMATION);
        done.SetExtendedMessage(message);
        done.SetYesNoLabels(_("Open Folder"), _("Close"));
        // a close request for the window ends the box, then the window
        ModalCloseWatch watch(window, &done);
        // Yes is the "Open Folder" button.
        const bool open = done.ShowModal() == wxID_YES;
        close_window = watch.CloseRequested();
        return open;
    };

// The length is frames over fps: 1800 frames at 30 fps is 60 seconds. The folder shown is the
// path's last directory, or "/" when there is none.
wxString WExportProgress::DoneMessage(const VideoJob& job, const VideoOutcome& outcome)
{
    const RenderSettings& s = job.settings;
    const wxFileName file(wxString::FromUTF8(job.output.c_str()));
    const uint64_t frames = outcome.result.frames;
    const wxString length = VideoTime(static_cast<double>(frames) / s.fps);
    wxString text = s.pictures
        ? wxString::Format(wxPLURAL(L"\u201c%s\u201d holds %s of video in %llu frame, in the folder \u201c%s\u201d.",
                                    L"\u201c%s\u201d holds %s of video in %llu frames, in the folder \u201c%s\u201d.",
                                    frames),
                           file.GetFullName(), length, static_cast<unsigned long long>(frames),
                           file.GetDirs().empty() ? wxString("/") : file.GetDirs().Last())
        : wxString::Format(_(L"\u201c%s\u201d holds %s of sound, in the folder \u201c%s\u201d."), file.GetFullName(),
                           length, file.GetDirs().empty() ? wxString("/") : file.GetDirs().Last());
    // The note is added only when rendering stopped at the length limit.
    if (outcome.result.end == RenderEnd::LengthLimit)
        text += " " + wxString::Format(_("The run was longer: the video was cut at %s, the longest the export "
                                         "dialog was set to make."),
                                       wxString(VideoTime(s.max_length)));
    return text;
}

WExportProgress::WExportProgress(wxWindow* parent, const VideoJob& job, wxDialog** self, Failed failed)
    : wxDialog(parent, wxID_ANY, _("Exporting Video"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_job(job), m_timer(this), m_self(self), m_failed(std::move(failed))
{
    const int B = 8;
    label = new wxStaticText(this, wxID_ANY, _("Starting\u2026"), wxDefaultPosition, wxSize(420, -1),
                             wxST_NO_AUTORESIZE);
    // The range 1000 lets ShowProgress set the gauge in tenths of a percent.
    gauge = new wxGauge(this, wxID_ANY, 1000, wxDefaultPosition, wxSize(420, -1));
    cancelButton = new wxButton(this, wxID_CANCEL);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(job.output.c_str())), 0, wxALL, 2 * B);
    sizer->Add(label, 0, wxLEFT | wxRIGHT | wxEXPAND, 2 * B);
    sizer->Add(gauge, 0, wxALL | wxEXPAND, 2 * B);
    sizer->Add(cancelButton, 0, wxALL | wxALIGN_RIGHT, B);
    SetSizerAndFit(sizer);
    CentreOnParent();
    // Esc cancels, as the button does: the window takes the keyboard with it
    SetEscapeId(wxID_CANCEL);
    cancelButton->SetFocus();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
    // Closing the window only cancels. The dialog stays until the worker returns and Finish
    // destroys it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
    Bind(wxEVT_TIMER, &WExportProgress::HandleTimer, this);
    // The worker's event carries the default id, and this handler takes it.
    Bind(wxEVT_THREAD, &WExportProgress::HandleDone, this);

    // Started last, once every control and handler exists, because the thread posts to this
    // dialog. m_outcome is written before the event is queued.
    m_worker = std::thread([this] {
        m_outcome = RenderVideoFile(m_job, &m_stop, m_watch, true);
        wxQueueEvent(this, new wxThreadEvent);
    });
    // Polls the counters ten times a second.
    m_timer.Start(100);
}

WExportProgress::~WExportProgress()
{
    // a window that goes away ends its export first: nothing is left behind
    m_stop = 1;
    // Whatever ends the dialog, the render thread is stopped and joined before members go.
    if (m_worker.joinable()) m_worker.join();
    if (m_self) *m_self = nullptr;
}

void WExportProgress::Cancel()
{
    // Only asks the thread to stop; the dialog stays until the thread's event comes and Finish
    // runs.
    m_stop = 1;
    cancelButton->Disable();
    label->SetLabel(_("Cancelling\u2026"));
}

void WExportProgress::HandleTimer(wxTimerEvent&)
{
    ShowProgress();
}

void WExportProgress::ShowProgress()
{
    // Once stopped, the label keeps "Cancelling…" and the gauge stops moving.
    if (m_stop) return;
    const uint64_t frames = m_watch.m_frames, total = m_watch.m_total;
    const double fps = m_job.settings.fps;
    wxString text = wxString::Format(_("%s of video written"),
                                     wxString(VideoTime(static_cast<double>(frames) / fps)));
    if (total > 0) {
        // Capped at 1: 450 of 1800 frames gives 0.25, gauge 250, "25%".
        const double share = std::min(1.0, static_cast<double>(frames) / static_cast<double>(total));
        text = wxString::Format(_("%s of %s written (%.0f%%)"), wxString(VideoTime(frames / fps)),
                                wxString(VideoTime(total / fps)), 100.0 * share);
        gauge->SetValue(static_cast<int>(1000 * share));
    }
    else {
        // A total of 0 means the length is unknown, so the gauge only pulses.
        gauge->Pulse();
    }
    label->SetLabel(text);
}

void WExportProgress::HandleDone(wxThreadEvent&)
{
    m_timer.Stop();
    // Joined before Finish reads m_outcome, which the thread wrote.
    m_worker.join();
    Finish();
}

void WExportProgress::Finish()
{
    Hide();
    wxTopLevelWindow* window = dynamic_cast<wxTopLevelWindow*>(GetParent());
    bool close_window = false;
    // A cancelled export counts as neither written nor failed, so no failure is reported for it.
    const bool failed = !m_stop && !(m_outcome.written && m_outcome.status != VideoStatus::Failed);
    if (m_outcome.written && m_outcome.status != VideoStatus::Failed) {
        // The folder opens only if the user chose it and no close request for the window came
        // meanwhile.
        if (s_offer_folder(window, DoneMessage(m_job, m_outcome), close_window) && !close_window)
            s_open_folder(wxFileName(wxString::FromUTF8(m_job.output.c_str())).GetPath());
    }
    // gone for the window before the failure is told: the dialog may open again
    if (m_self) *m_self = nullptr;
    // Cleared so the destructor does not write through it again.
    m_self = nullptr;
    // A top-level window's Destroy defers the deletion, so members such as m_job and m_failed can
    // still be read below.
    Destroy();
    if (close_window) window->Close();
    else if (failed && m_failed) m_failed(m_job, wxString::FromUTF8(m_outcome.message.c_str()));
}
