// A fixture that opens the real main window and drives it through the same
// command events its controls send.
#ifndef QUORVEX_TESTS_MAINWINDOWTEST_H
#define QUORVEX_TESTS_MAINWINDOWTEST_H

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include "GuiTest.h"
#include "PaceGate.h"
#include "SortAlgo.h"
#include "SortSound.h"
#include "WMain.h"

// Speed slider positions used by the tests.
enum {
    SPEED_FAST = 300,  // about 0.44 ms per access
    SPEED_START = 1000 // the start value, about 14 ms
};

class MainWindowTest : public ::testing::Test
{
protected:
    WMain* frame = nullptr;
    // every paced access of the window's worker passes it
    std::unique_ptr<PaceGate> gate;

    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    // Opens the window; the audio library uses the given driver. The default
    // names no driver that exists, so that every machine behaves as one
    // without audio.
    void Open(const char* audio_driver = "quorvex-no-driver", const std::string& disk_file = "")
    {
        setenv("SDL_AUDIODRIVER", audio_driver, 1);
        if (!disk_file.empty()) setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
        TestLog::Clear();
        frame = new WMain(nullptr);
        gate = std::make_unique<PaceGate>(&frame->Session().Pacer(), &frame->Run().stop_requested, &A());
        A().run().pacer = gate.get();
    }

    // Closes the window as the toolkit does and waits until it is gone.
    void Close()
    {
        if (!frame) return;
        gate->Release();
        wxWindow* w = frame;
        frame = nullptr;
        w->Close(true);
        EXPECT_TRUE(PumpUntil([&] { return !wxTheApp->IsScheduledForDestruction(w); }, 20000));
    }

    SortArray& A() { return frame->sortview->m_items; }

    // The catalogue position of the entry with this name.
    static int Position(const wxString& name)
    {
        for (size_t i = 0; i < g_algolist_size; ++i)
            if (g_algolist[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no entry " << name.utf8_str();
        return 0;
    }
    uint64_t Accesses() const { return frame->sortview->m_items.run().accesses; }

    // --- the controls' events ---

    void Click(wxWindow* control)
    {
        wxCommandEvent ce(wxEVT_BUTTON, control->GetId());
        ce.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(ce);
    }
    void Toggle(wxToggleButton* button, bool pressed)
    {
        button->SetValue(pressed);
        wxCommandEvent ce(wxEVT_TOGGLEBUTTON, button->GetId());
        ce.SetInt(pressed ? 1 : 0);
        ce.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(ce);
    }
    void Scroll(wxSlider* slider, int pos)
    {
        slider->SetValue(pos);
        wxScrollEvent se(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), pos);
        se.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(se);
    }
    void ListEvent(wxEventType type, int pos)
    {
        wxListBox* list = frame->algoList;
        list->SetSelection(pos);
        wxCommandEvent ce(type, list->GetId());
        ce.SetInt(pos);
        if (pos != wxNOT_FOUND) ce.SetString(list->GetString(pos));
        ce.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(ce);
    }
    void Select(int pos) { ListEvent(wxEVT_LISTBOX, pos); }

    // A real click in the view gives it the keyboard.
    bool FocusView()
    {
        frame->Raise();
        wxUIActionSimulator sim;
        const wxRect r = frame->sortview->GetScreenRect();
        sim.MouseMove(r.GetPosition() + r.GetSize() / 2);
        PumpEvents(20);
        sim.MouseClick();
        return PumpUntil([&] { return wxWindow::FindFocus() == frame->sortview; }, 20000);
    }
    void DoubleClick(int pos) { ListEvent(wxEVT_LISTBOX_DCLICK, pos); }

    void RunPressed() { Toggle(frame->runButton, true); }
    void RunReleased() { Toggle(frame->runButton, false); }
    void Step() { Click(frame->stepButton); }
    void Reset() { Click(frame->resetButton); }
    void Random() { Click(frame->randomButton); }

    // --- observing the worker ---

    // Pumps events until the access counter has grown by `by`; false if it
    // has not within the time-out.
    bool Advances(uint64_t by = 5, long timeout_ms = 20000)
    {
        const uint64_t from = Accesses();
        return PumpUntil([&] { return Accesses() >= from + by; }, timeout_ms);
    }

    // Holds the running worker at the start of its next paced access, runs
    // the command there and lets the worker go on: the worker meets the
    // command's effect in that paced access. Returns its number.
    uint64_t AtNextPacedAccess(const std::function<void()>& command)
    {
        gate->Hold();
        const uint64_t n = gate->WaitHeld();
        command();
        gate->Release();
        return n;
    }
    // Runs a command that starts a worker, holding the new worker at its
    // first paced access until the command has returned; returns its number.
    uint64_t HoldingTheNewWorker(const std::function<void()>& command)
    {
        gate->Hold();
        command();
        const uint64_t n = gate->WaitHeld();
        gate->Release();
        return n;
    }

    // Waits, without handling any event, until the worker's thread has
    // ended: the completion event then waits in the queue.
    bool WaitThreadEnded(long timeout_ms = 20000)
    {
        wxStopWatch sw;
        while (frame->Session().Working() && !frame->Session().WorkerEnded() && sw.Time() < timeout_ms)
            wxMilliSleep(1);
        return frame->Session().WorkerEnded();
    }
};

#endif
