// The race view: several algorithms on the same input side by side, on one
// clock, in a window of its own opened from the main window.
#ifndef QUORVEX_WRACE_H
#define QUORVEX_WRACE_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "RacePicture.h"
#include "SortRace.h"

class AudioOutput;
class wxButton;
class wxChoice;
class wxSlider;
class wxSpinCtrl;
class wxStaticText;
class wxToggleButton;

// Drives a race's clock on a thread of its own, so that whoever shows the
// race never waits for its runs: running, it advances the clock by one tick
// per delay (as fast as the runs go at no delay); paused, by one tick per
// step.
class RaceRunner
{
public:
    // Starts the runs on the input; each waits for the first tick.
    RaceRunner(const std::vector<size_t>& algorithms, const std::vector<int32_t>& input, uint32_t seed,
               int32_t pivot_rule, double delay_ms, double sustain);
    ~RaceRunner(); // Stop
    RaceRunner(const RaceRunner&) = delete;
    RaceRunner& operator=(const RaceRunner&) = delete;

    SortRace& race() { return m_race; }
    const std::vector<int32_t>& input() const { return m_input; }
    uint32_t seed() const { return m_seed; }

    void Run();
    void Pause();
    // Pauses, and advances the clock by one tick.
    void Step();
    bool Running() const;
    // Whether every run has finished, or the race was stopped.
    bool Over() const;
    // The delay per tick; also the runs' tones' length with the sustain.
    void SetDelay(double delay_ms);
    void SetSustain(double sustain);
    // The clock as the last advance left it, and the steps not yet made.
    uint64_t Tick() const { return m_tick.load(); }
    bool Idle() const;

    // Ends every run and the driver at once; returns once their threads
    // have ended.
    void Stop();

    // The runners whose threads have not all been ended by Stop.
    static int Live() { return s_live.load(); }

private:
    void Loop();

    SortRace m_race;
    std::vector<int32_t> m_input;
    uint32_t m_seed;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_running = false, m_quit = false, m_over = false, m_advancing = false;
    uint64_t m_steps = 0;
    double m_delay_ms;
    // the time and the tick from which the running clock counts its delays
    std::chrono::steady_clock::time_point m_base_time;
    uint64_t m_base_tick = 0;
    std::atomic<uint64_t> m_tick{0};
    bool m_stopped = false;
    std::thread m_thread;
    static std::atomic<int> s_live;
};

class WRace;

// The grid of panels, drawn from snapshots of the runs' arrays.
class WRaceView : public wxPanel
{
public:
    WRaceView(wxWindow* parent, WRace* race);
    RacePicture& picture() { return m_picture; }
    // Redraws the picture from the runs as they are now.
    void Draw();

private:
    void HandlePaint(wxPaintEvent& pe);
    void HandleLeftDown(wxMouseEvent& me);
    WRace* m_race;
    RacePicture m_picture;
    std::vector<unsigned char> m_rgb;
};

// What a race window starts with: the main window's choices when it opens.
struct RaceDefaults
{
    int algorithm = -1; // catalogue position picked, -1 for none
    int pivot = 0;
    int input = 0;
    uint64_t size = 100;
    int speed = 1000; // speed slider position
    // the picks the race window had when it closed last: kept for the session
    std::vector<size_t> picks;
    bool sound = false;
    bool sound_enabled = true; // the audio device opened
};

class WRace : public wxFrame
{
public:
    // The race plays through `audio`; each race's tones last `sustain` times
    // its delay (read at its start). `closed` is called when the window closes.
    WRace(wxWindow* parent, const RaceDefaults& defaults, AudioOutput& audio, const Relaxed<double>& sustain,
          std::function<void(WRace*)> closed);
    ~WRace() override;

    // The race's controls.
    wxCheckListBox* m_picks;
    wxChoice* m_pivot;
    wxChoice* m_input;
    wxSpinCtrl* m_size;
    wxToggleButton* m_run;
    wxButton* m_step;
    wxButton* m_reset;
    wxSlider* m_speed;
    wxStaticText* m_delay_label;
    wxToggleButton* m_sound;
    wxStaticText* m_message; // why a race cannot start
    WRaceView* m_view;

    // The race shown, or null before the first start and after a reset.
    std::unique_ptr<RaceRunner> m_runner;
    // The catalogue positions of the picks, in list order.
    std::vector<size_t> Picks() const;

    // The commands, as the controls give them.
    void RunPause(bool run);
    void Step();
    void Reset();
    void ApplySpeed(int pos);
    void SetSound(bool on);
    // Makes panel i the only one heard, or all heard again if it was.
    void ToggleSolo(size_t i);
    // The panel heard alone, or -1 when all are mixed.
    int Solo() const { return m_solo; }
    // Whether run i's tones go to the sound now.
    bool Heard(size_t i) const;

    // Whether the view shows the finish board of the race run to its end.
    bool ShowsBoard() const { return m_board; }

    // Ends the race at once (also the sound of its runs).
    void EndRace();
    // The main window is going away: ends the race and forgets the window,
    // its sound and its sustain.
    void Detach();

private:
    // A new race from the choices; false (with the message shown) if the
    // picks are not 2 to 16.
    bool Prepare();
    // Shows why the picks cannot race, with their count; false if they can.
    bool ShowPickProblem();
    void HandleCharHook(wxKeyEvent& ke);
    void ApplySound();
    void HandleClose(wxCloseEvent& ce);
    void HandleTimer(wxTimerEvent& te);
    // Draws the race again if its clock has moved since the last time.
    void UpdateView();

    AudioOutput* m_audio;
    const Relaxed<double>* m_sustain;
    std::function<void(WRace*)> m_closed;
    wxTimer m_timer;
    int m_solo = -1;
    uint64_t m_drawn_tick = UINT64_MAX; // the clock the view last showed
    bool m_drawn_over = false;
    bool m_board = false; // the finish board is shown
    std::chrono::steady_clock::time_point m_finished_at; // when the race was first seen finished
};

#endif
