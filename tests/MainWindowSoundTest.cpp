// The audio device of the main window: opened at start, switched by the
// Sound button, closed with the window; and a window without a device.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <gtk/gtk.h>

#include "MainWindowTest.h"

namespace {

long FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Whether the 16-bit samples from byte offset `from` on hold any sound.
bool SoundsFrom(const std::string& path, long from)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    char pair[2];
    while (in.read(pair, 2))
        if (pair[0] != 0 || pair[1] != 0) return true;
    return false;
}

} // namespace

TEST_F(MainWindowTest, WithoutAudioSoundIsDisabledAndTheRestWorks)
{
    // the fixture names no audio driver that exists: no error box, but a bar
    // over the window that says so, with the audio library's words on request
    EXPECT_TRUE(TestLog::Errors().empty());
    ASSERT_NE(frame->soundInfoBar, nullptr);
    EXPECT_TRUE(frame->soundInfoBar->IsShown());
    EXPECT_LT(frame->soundInfoBar->GetPosition().y, frame->splitter->GetPosition().y);
    EXPECT_EQ(frame->soundInfoBar->GetSize().GetWidth(), frame->GetClientSize().GetWidth());
    const wxString error = SDL_GetError();
    // the toolkit's own bar: its label is no window of ours
    auto bar_text = [&] {
        wxString all;
        GtkWidget* area = gtk_info_bar_get_content_area(GTK_INFO_BAR(frame->soundInfoBar->GetHandle()));
        GList* children = gtk_container_get_children(GTK_CONTAINER(area));
        for (GList* c = children; c; c = c->next)
            if (GTK_IS_LABEL(c->data)) all += wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(c->data)));
        g_list_free(children);
        return all;
    };
    EXPECT_TRUE(bar_text().Contains("There is no sound device: Quorvex runs silently.")) << bar_text();
    EXPECT_FALSE(bar_text().Contains(error)) << bar_text();
    wxCommandEvent details(wxEVT_BUTTON, ID_SOUND_DETAILS);
    frame->soundInfoBar->GetEventHandler()->ProcessEvent(details);
    EXPECT_TRUE(frame->soundInfoBar->IsShown());
    EXPECT_TRUE(bar_text().Contains("Couldn't open audio: " + error)) << bar_text();

    EXPECT_FALSE(frame->soundButton->IsEnabled());
    EXPECT_FALSE(frame->soundButton->GetValue());
    EXPECT_FALSE(frame->Run().sound_on);

    Scroll(frame->arraySizeSlider, 30);
    Reset();
    Scroll(frame->speedSlider, 0);
    RunPressed();
    ASSERT_TRUE(PumpUntil([&] { return !frame->Session().Working(); }, 20000));
    EXPECT_TRUE(A().m_sorted_ok);
}

class SoundDeviceTest : public MainWindowTest
{
protected:
    std::string m_raw;

    void SetUp() override
    {
        char name[] = "/tmp/quorvex-sound-XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        m_raw = name;
        // the audio library writes what it plays into this file
        Open("disk", m_raw);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        std::remove(m_raw.c_str());
    }
};

TEST_F(SoundDeviceTest, SoundButtonSwitchesTheOpenedDevice)
{
    EXPECT_FALSE(TestLog::Logged("Couldn't open audio: "));
    EXPECT_EQ(frame->soundInfoBar, nullptr);
    EXPECT_TRUE(frame->soundButton->IsEnabled());
    EXPECT_FALSE(frame->soundButton->GetValue());
    EXPECT_FALSE(frame->Run().sound_on);
    // opened paused: it plays silence
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    ASSERT_TRUE(PumpUntil([&] { return FileSize(m_raw) >= 2 * 2 * 4096; }, 20000));
    EXPECT_FALSE(SoundsFrom(m_raw, 0));

    Toggle(frame->soundButton, true);
    EXPECT_TRUE(frame->Run().sound_on);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);

    // a run is heard
    const long before_run = FileSize(m_raw);
    Scroll(frame->speedSlider, 800); // about 5 ms per access
    RunPressed();
    EXPECT_TRUE(PumpUntil([&] { return SoundsFrom(m_raw, before_run); }, 20000));

    Toggle(frame->soundButton, false);
    EXPECT_FALSE(frame->Run().sound_on);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED);
    // nothing is recorded for the renderer while sound is off
    frame->Run().ClearSounds();
    ASSERT_TRUE(Advances());
    EXPECT_TRUE(frame->Run().PendingSounds().empty());

    // the window closes the device: the stream ends on whole buffers of
    // 4096 signed 16-bit mono samples
    Close();
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
    EXPECT_EQ(FileSize(m_raw) % (2 * 4096), 0);
}
