// The main window repaints its view only when the picture changes: every
// change reaches the next frame, highlights that are still shown keep the
// view repainting until they are gone, and a view at rest is left alone
// while the status labels go on being updated.
#include <cstdint>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameRenderer.h"
#include "GroupDigits.h"

#include "MainWindowTest.h"
#include "Trace.h"

namespace {

class ViewRepaint : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // accesses made by the test itself are not paced
        A().run().pacer = nullptr;
        // the test changes the array in a worker's place, and the refresh
        // ticks while a worker lives: it is kept awake here as a worker would
        m_awake.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { frame->WakeRefresh(); });
        m_awake.Start(5);
        // every painting is recorded once it is done: the view paints here,
        // and its own handler is not called again
        frame->sortview->Bind(wxEVT_PAINT, [this](wxPaintEvent& pe) {
            frame->sortview->HandlePaint(pe);
            ++m_paints;
            if (m_bar < frame->sortview->LastFrame().colours.size())
                m_trace.push_back(frame->sortview->LastFrame().colours[m_bar]);
        });
        ASSERT_TRUE(Settle()) << "the new window never came to rest";
    }
    void TearDown() override
    {
        m_awake.Stop();
        A().run().pacer = &frame->Session().Pacer();
        MainWindowTest::TearDown();
    }

    // True once the view shows what it would paint now: no painting is due.
    bool AtRest() const { return !frame->sortview->NeedsRepaint(); }

    // Pumps events until the view is at rest and has not been painted for
    // quiet_ms (so that the first showing's paintings are over); false if it
    // is still repainting after the time-out.
    bool Settle(long quiet_ms = 300, long timeout_ms = 20000)
    {
        wxStopWatch total, still;
        int last = m_paints;
        while (total.Time() < timeout_ms) {
            PumpEvents(5);
            if (m_paints != last || !AtRest()) {
                last = m_paints;
                still.Start();
            }
            else if (still.Time() >= quiet_ms) {
                return true;
            }
        }
        return false;
    }

    // Makes a change, then pumps until the view is at rest again; returns
    // bar i's colour in each painting that followed. Every painting is
    // recorded as it happens, however many come between two pumps; a short
    // wait at the end lets a painting too many show up.
    std::vector<int> PaintingsAfter(const std::function<void()>& change, size_t i)
    {
        m_bar = i;
        m_trace.clear();
        change();
        EXPECT_TRUE(PumpUntil([&] { return !m_trace.empty() && AtRest(); }, 20000))
            << "the view did not come to rest after " << m_trace.size() << " paintings";
        PumpEvents(100);
        m_bar = SIZE_MAX;
        return m_trace;
    }

    // Whether the display server shows the view's last frame drawn in the
    // look, pixel for pixel. The painting is done when the view is at rest,
    // but a busy display server may show it a little later: so the screen is
    // read until it shows the frame, or the deadline.
    ::testing::AssertionResult ScreenShowsLastFrame(int look, long timeout_ms = 20000)
    {
        wxStopWatch sw;
        ::testing::AssertionResult shown = ScreenMatchesLastFrame(look);
        while (!shown && sw.Time() < timeout_ms) {
            PumpEvents(50);
            shown = ScreenMatchesLastFrame(look);
        }
        return shown;
    }

    ::testing::AssertionResult ScreenMatchesLastFrame(int look)
    {
        const wxRect r = frame->sortview->GetScreenRect();
        const wxSize size = frame->sortview->GetSize();
        std::vector<uint32_t> want(static_cast<size_t>(size.x) * size.y);
        RenderFrame(frame->sortview->LastFrame(), size.x, size.y, want.data(), size.x, look);

        const std::string cmd = "import -window root -crop " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                                "+" + std::to_string(r.x) + "+" + std::to_string(r.y) + " -depth 8 ppm:- 2>/dev/null";
        FILE* in = popen(cmd.c_str(), "r");
        if (!in) return ::testing::AssertionFailure() << "cannot run " << cmd;
        int w = 0, h = 0, maxval = 0;
        const int fields = fscanf(in, "P6 %d %d %d", &w, &h, &maxval);
        fgetc(in);
        std::vector<unsigned char> rgb(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 3);
        const size_t got = fread(rgb.data(), 1, rgb.size(), in);
        pclose(in);
        if (fields != 3 || maxval != 255 || w != size.x || h != size.y || got != rgb.size())
            return ::testing::AssertionFailure() << "no image of " << size.x << " x " << size.y << " from: " << cmd;
        int wrong = 0;
        std::ostringstream os;
        for (size_t k = 0; k < want.size(); ++k) {
            const uint32_t px = 0xFF000000u | (uint32_t(rgb[3 * k]) << 16) | (uint32_t(rgb[3 * k + 1]) << 8) | rgb[3 * k + 2];
            if (px != want[k] && wrong++ < 3)
                os << " (" << k % size.x << ", " << k / size.x << "): " << std::hex << px << " not " << want[k] << std::dec;
        }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels differ:" << os.str();
    }

    wxTimer m_awake;
    int m_paints = 0;
    size_t m_bar = SIZE_MAX;  // the bar whose colour each painting records
    std::vector<int> m_trace; // its colour in each painting since the change
};

} // namespace

TEST_F(ViewRepaint, AViewAtRestIsNotRepaintedWhileTheLabelsStillUpdate)
{
    const int paints = m_paints;
    // as if accesses had been counted elsewhere: each new count reaches the
    // label at the refresh timer's next tick, so two counts seen there mean
    // that ticks have come and gone
    for (long count : {4321, 4322}) {
        A().run().accesses = count;
        EXPECT_TRUE(PumpUntil([&] { return frame->labelAccessesValue->GetLabel() == wxString(GroupDigits(static_cast<uint64_t>(count))); }, 20000))
            << "the label never showed " << count;
    }
    PumpEvents(100); // a painting the ticks asked for would come now
    EXPECT_EQ(m_paints, paints);
}

// A single change of each kind: exactly one painting, which shows it.
TEST_F(ViewRepaint, EachChangeCausesExactlyOnePainting)
{
    struct Case { const char* what; std::function<void()> change; size_t bar; int colour; };
    const Case cases[] = {
        {"an access", [&] { A()[5]; }, 5, 1},
        {"a mark", [&] { A().mark(7, 2); }, 7, 2},
        {"an unmark", [&] { A().unmark(7); }, 7, 0},
        {"a fill", [&] { A().FillArray(1, 100, 3); }, 7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PaintingsAfter(c.change, c.bar), std::vector<int>{c.colour}) << c.what;
        EXPECT_EQ(frame->sortview->LastFrame().values, Values(A())) << c.what;
    }
    EXPECT_EQ(frame->labelAccessesValue->GetLabel(), "0"); // the fill reset the count
}

// A touch held for h more paintings shows in h + 1 paintings; one more takes
// it away, and then the view rests. An ordinary access that is no longer the
// latest one shows once and is taken away by the next painting.
TEST_F(ViewRepaint, HighlightsKeepTheViewRepaintingUntilTheyAreGone)
{
    for (uint16_t h : {0, 1, 3}) {
        const std::vector<int> trace = PaintingsAfter([&] {
            A().touch(3, 16, h, 10);
            A()[9]; // another index becomes the latest
        }, 3);
        std::vector<int> want(h + 1u, 16);
        want.push_back(0);
        EXPECT_EQ(trace, want) << "hold " << h;
        A().unmark_all();
        ASSERT_TRUE(Settle());
    }
}

// What the window shows on the screen is the rendered frame, pixel for
// pixel: read back from the display server after a painting.
TEST_F(ViewRepaint, TheScreenShowsTheRenderedFrame)
{
    A().mark(3, 2);
    A().touch(40, 16, 5, 10);
    A()[70];
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ScreenShowsLastFrame(LOOK_BARS));
    EXPECT_EQ(frame->sortview->LastFrame().colours[3], 2); // the frame read back had all three
    EXPECT_EQ(frame->sortview->LastFrame().colours[70], 1);
}

TEST_F(ViewRepaint, ResizingRepaints)
{
    const int paints = m_paints;
    const wxSize size = frame->GetSize(), view = frame->sortview->GetSize();
    frame->SetSize(size.x + 40, size.y + 30);
    ASSERT_TRUE(PumpUntil([&] { return frame->sortview->GetSize() != view; }, 20000));
    EXPECT_TRUE(PumpUntil([&] { return m_paints > paints; }, 20000)) << "no painting after the resize";
    EXPECT_EQ(frame->sortview->LastFrame().values.size(), A().size());
}

// A new look shows at the next painting, which it asks for itself; then the
// view rests again. Bars again gives the bars again.
TEST_F(ViewRepaint, SwitchingTheLookRepaintsInTheNewLook)
{
    A().mark(3, 2);
    A()[70];
    ASSERT_TRUE(Settle());
    EXPECT_EQ(frame->sortview->GetLook(), LOOK_BARS); // the default
    for (int look : {LOOK_SPIRAL, LOOK_COLOUR_CIRCLE, LOOK_BARS}) {
        const int paints = m_paints;
        frame->sortview->SetLook(look);
        ASSERT_TRUE(PumpUntil([&] { return m_paints > paints; }, 20000)) << g_looks[look].name;
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(ScreenShowsLastFrame(look)) << g_looks[look].name;
    }
}

// The look may change from any thread while the view paints a run: the
// painter reads it once per frame.
TEST_F(ViewRepaint, TheLookChangesWhileTheViewPaints)
{
    std::atomic<bool> done(false);
    std::thread chooser([&] {
        for (int k = 0; k < 200; ++k) {
            frame->sortview->SetLook(k % LOOK_COUNT);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        frame->sortview->SetLook(LOOK_WAVE);
        done = true;
    });
    const int paints = m_paints;
    // the array changes as in a run, so that the view keeps painting
    for (size_t i = 0; !done; i = (i + 1) % A().size()) {
        A().swap(i, A().size() - 1 - i);
        PumpEvents(5);
    }
    chooser.join();
    ASSERT_TRUE(Settle());
    EXPECT_GT(m_paints, paints);
    EXPECT_TRUE(ScreenShowsLastFrame(LOOK_WAVE));
    frame->sortview->SetLook(LOOK_BARS);
    ASSERT_TRUE(Settle());
}
