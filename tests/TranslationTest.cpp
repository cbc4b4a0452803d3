// The windows in the user's language: a catalogue made here, installed under
// a prefix of the test's own as a package installs it, is taken for the
// language the environment asks for; catalogue entries are translated where
// they are shown and keep their own names underneath. And the build's
// translation template holds the texts marked in the sources.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "MainWindowTest.h"
#include "Translations.h"
#include "UserAlgo.h"

#ifndef QUORVEX_POT
#error "QUORVEX_POT names the build's translation template"
#endif

namespace {

class TranslatedWindow : public MainWindowTest
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quorvex-locale-XXXXXX";
        m_prefix = mkdtemp(name);
        const std::string messages = m_prefix + "/share/locale/de/LC_MESSAGES";
        ASSERT_EQ(std::system(("mkdir -p '" + messages + "'").c_str()), 0);
        std::ofstream(m_prefix + "/quorvex.po")
            << "msgid \"\"\n"
               "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
               "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
               "msgid \"&Export Video\u2026\\tCtrl+E\"\n"
               "msgstr \"Video &exportieren\u2026\\tCtrl+E\"\n\n"
               "msgid \"Heap Sort\"\n"
               "msgstr \"Haldensortierung\"\n\n"
               "msgid \"Ascending\"\n"
               "msgstr \"Aufsteigend\"\n\n"
               "msgid \"There is no sound device: Quorvex runs silently.\"\n"
               "msgstr \"Es gibt kein Tonger\u00e4t: Quorvex l\u00e4uft stumm.\"\n";
        ASSERT_EQ(std::system(("msgfmt -o '" + messages + "/quorvex.mo' '" + m_prefix + "/quorvex.po'").c_str()), 0);
        // German asked for, whatever locales the machine has
        setenv("LANGUAGE", "de", 1);
        InitTranslations(wxString::FromUTF8(m_prefix + "/share/locale"));
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        std::system(("rm -rf '" + m_prefix + "'").c_str());
    }
    std::string m_prefix;
};

TEST_F(TranslatedWindow, TheCatalogueInstalledUnderThePrefixIsUsed)
{
    // a menu entry, shortcut and all
    EXPECT_EQ(frame->menuBar->FindItem(ID_MENU_EXPORT_VIDEO)->GetItemLabel(),
              wxString::FromUTF8("Video &exportieren\u2026\tCtrl+E"));
    // an entry of the catalogue, translated in the list and over the view;
    // the table keeps the name the command line and the scripts know
    const int heap = Position("Heap Sort");
    EXPECT_EQ(g_algolist[heap].name, "Heap Sort");
    EXPECT_EQ(frame->algoList->GetString(static_cast<unsigned>(heap)), "Haldensortierung");
    Select(heap);
    EXPECT_EQ(AlgoShownName(static_cast<size_t>(heap)), "Haldensortierung");
    // the header over the view follows at the refresh
    EXPECT_TRUE(PumpUntil([&] { return frame->labelRunState->GetLabel().StartsWith("Haldensortierung"); }, 20000))
        << frame->labelRunState->GetLabel();
    // an input type, and a text the window makes while it runs
    EXPECT_EQ(frame->inputTypeChoice->GetString(1), "Aufsteigend");
    frame->inputTypeChoice->SetSelection(1);
    wxCommandEvent input(wxEVT_CHOICE, ID_INPUT_TYPE_CHOICE);
    frame->GetEventHandler()->ProcessEvent(input);
    Reset();
    EXPECT_TRUE(PumpUntil([&] { return frame->labelRunState->GetLabel().Contains("Aufsteigend"); }, 20000))
        << frame->labelRunState->GetLabel();
    EXPECT_EQ(WMain::NoSoundDeviceText(), wxString::FromUTF8("Es gibt kein Tonger\u00e4t: Quorvex l\u00e4uft stumm."));
    // what the catalogue does not have stays as written
    EXPECT_EQ(frame->algoList->GetString(0), g_algolist[0].name);
    EXPECT_EQ(frame->menuBar->FindItem(wxID_EXIT)->GetItemLabel(), "&Quit\tCtrl+Q");
}

TEST(TranslationTemplate, HoldsTheMarkedTextsWithTheirPlaces)
{
    std::ifstream in(QUORVEX_POT);
    ASSERT_TRUE(in) << QUORVEX_POT;
    std::stringstream text;
    text << in.rdbuf();
    const std::string pot = text.str();
    for (const char* expected :
         {"msgid \"Heap Sort\"", "msgid \"Ascending\"", "msgid \"&Export Video\u2026\\tCtrl+E\"",
          "msgid \"There is no sound device: Quorvex runs silently.\"", "msgid \"Remove From List\"",
          "msgid_plural \"\u201c%s\u201d holds %s of video in %llu frames, in the folder \u201c%s\u201d.\"",
          "#: src/core/SortAlgo.cpp:", "#: src/gui/WMain_wxg.cpp:"})
        EXPECT_NE(pot.find(expected), std::string::npos) << expected;
}

} // namespace
