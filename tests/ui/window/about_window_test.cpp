// The about window over the real main window: its text, its three closing
// buttons, its modal run, and quitting after the main window's close button.

#include "platform/utf.h"
#include "tests/ui/window/main_window_fixture.h"
#include "toolkit/window/message_loop.h"
#include "ui/about/about_dlg.h"

namespace quillon {
namespace {
using testing::MainWindowTest;
using testing::RunSoon;
using testing::TakeQuitRequest;

// Gives null while no about window is open, which the tests use to tell open from closed.
CWindowWnd* AboutWindow() { return CWindowWnd::FindWindow(u"UIAboutFrame"); }

// Call it only while the about window is open. The cast relies on that window class being a
// CAboutDlg.
CControlUI& AboutControl(std::u16string_view name) {
    CControlUI* control = static_cast<CAboutDlg*>(AboutWindow())->PaintManager().FindControl(name);
    EXPECT_NE(control, nullptr);
    return *control;
}

TEST(AboutText, FourLinesJoinedByCrLf) {
    const std::u16string text = ABOUT_TEXT;
    std::vector<std::u16string> lines;
    // Cuts at each CRLF, so "a\r\nb" gives "a" and "b". For the last line end is npos; end - start
    // is then still huge, and substr clamps it to the rest of the text.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u"\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::u16string::npos) break;
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 4u);
    // What this build is made of: its own toolkit on Qt and its own MP4 writer.
    EXPECT_NE(lines[0].find(u"Qt"), std::u16string::npos);
    EXPECT_NE(lines[0].find(u"MP4写入器"), std::u16string::npos);
    for (const std::u16string_view absent : {u"DUILIB", u"mp4v2", u"libav", u"FFmpeg"})
        EXPECT_EQ(lines[0].find(absent), std::u16string::npos) << Utf16ToUtf8(std::u16string(absent));
    EXPECT_EQ(lines[1], u"直接流复制，无损转码为MP4,速度和复制速度一样,画质无损.");
    EXPECT_NE(lines[2].find(u"http://"), std::u16string::npos);
    EXPECT_NE(lines[2].find(u'@'), std::u16string::npos);
    EXPECT_EQ(lines[3], u"发现问题请邮件反馈给我,我会进一步改进.");
    EXPECT_EQ(text.find(u'\n'), text.find(u"\r\n") + 1) << "no bare line feed";
}

TEST_F(MainWindowTest, EachOfTheAboutWindowsButtonsClosesItWithCodeOne) {
    FrameWnd& window = Open();
    for (const char16_t* button : {u"closebtn", u"zhichi_btn", u"return_btn"}) {
        bool seen = false;
        // Queued first because ShowAboutWindow blocks until the window closes. The locals captured
        // by reference outlive the lambda for the same reason, and seen proves that it ran.
        RunSoon([&] {
            CWindowWnd* about = AboutWindow();
            ASSERT_NE(about, nullptr);
            seen = true;
            EXPECT_EQ(about->GetTitle(), u"关于本程序");
            EXPECT_EQ(about->GetClientRect(), (UiRect{0, 0, 800, 600}));
            EXPECT_FALSE(window.IsWindowEnabled()) << "the main window takes no input meanwhile";
            EXPECT_EQ(AboutControl(u"text_label").GetText(), ABOUT_TEXT);
            // Not clicks: ignored.
            TNotifyUI init;
            // The sender is a closing button, so only the notification type can keep the window
            // open. Had it closed here, the real click below would have no window to act on.
            init.sType = u"windowinit";
            init.pSender = &AboutControl(button);
            static_cast<CAboutDlg*>(about)->Notify(init);
            EXPECT_EQ(about->SendMessage(WM_KILLFOCUS), 1);
            testing::ClickControl(*about, AboutControl(button));
        });
        EXPECT_EQ(ShowAboutWindow(window), ABOUT_CLOSE_CODE);
        EXPECT_TRUE(seen);
        EXPECT_EQ(AboutWindow(), nullptr);
        EXPECT_TRUE(window.IsWindowEnabled());
    }
    // Closing the about window by itself must not ask the program to end, even after three rounds.
    EXPECT_FALSE(TakeQuitRequest());
}

TEST_F(MainWindowTest, AboutButtonOpensTheAboutWindowAndNothingFollows) {
    Open();
    bool opened = false;
    RunSoon([&] {
        opened = AboutWindow() != nullptr;
        if (opened) AboutWindow()->Close(ABOUT_CLOSE_CODE);
    });
    // Blocks while the about window is open; the queued lambda closes it, otherwise the click
    // would not return.
    Click(u"aboutbtn");
    EXPECT_TRUE(opened);
    EXPECT_FALSE(TakeQuitRequest());
    EXPECT_NE(Window(), nullptr);
}

TEST_F(MainWindowTest, CloseButtonShowsTheAboutWindowWhileJobsGoOnThenQuits) {
    FrameWnd& window = Open();
    // Starts as true, so the test also fails if the lambda stops before reading the real state.
    bool quitWhileOpen = true;
    RunSoon([&] {
        ASSERT_NE(AboutWindow(), nullptr);
        // The main window's messages are still handled under the modal run.
        window.PostMessage(WM_WORKER_NOTIFY, NOTIFY_PROGRESS, 420);
        // The posted value counts tenths of a percent, so 420 is shown as "42.0%".
        ASSERT_TRUE(testing::WaitUntil([&] { return Control(u"Progress").GetText() == u"42.0%"; }));
        quitWhileOpen = IsQuitPending();
        testing::ClickControl(*AboutWindow(), AboutControl(u"return_btn"));
    });
    // This is the main window's own button; the about window has one with the same name.
    Click(u"closebtn");
    EXPECT_FALSE(quitWhileOpen) << "the program ends only once the about window has closed";
    EXPECT_TRUE(TakeQuitRequest());
    // Quitting is only a request at this point, so the main window object still exists.
    EXPECT_NE(Window(), nullptr);
}

}  // namespace
}  // namespace quillon
