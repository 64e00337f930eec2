// The update and support notices: which boxes, in which order, and which
// pages reach the system browser; the notice from a real reply; and a notice
// thread that outlives the window.
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "notice/notice_thread.h"
#include "notice/reply_writer.h"
#include "platform/utf.h"
#include "tests/notice/loopback_http_server.h"
#include "tests/ui/window/main_window_fixture.h"
#include "ui/about/about_dlg.h"
#include "ui/main/notice_display.h"

namespace quillon {
namespace {
using testing::MainWindowTest;
using testing::WaitUntil;

template <std::size_t N>
void Put(char16_t (&field)[N], std::u16string_view text) {
    // Copies at most N - 1 units and adds no terminator, so the next line has to. With N = 4 the
    // text abcdef is stored as abc and a zero.
    text.copy(field, N - 1);
    field[std::min(text.size(), N - 1)] = u'\0';
}

// Builds a record as a successful fetch would leave it. The two tips are fixed and different, so a
// test can tell from a box's text which field it came from.
NoticeInfo Notice(float version, std::u16string_view updateUrl, std::int32_t adFlag, std::u16string_view adUrl) {
    NoticeInfo info;
    info.updateVersion = version;
    Put(info.updateUrl, updateUrl);
    Put(info.updateTip, u"新版本");
    info.adFlag = adFlag;
    Put(info.adUrl, adUrl);
    Put(info.adTip, u"谢谢");
    return info;
}

TEST(WebScheme, OnlyAbsoluteHttpAndHttpsUrls) {
    const struct {
        std::u16string_view url;
        bool web;
    } cases[] = {
        {u"http://maker.example/update", true}, {u"https://maker.example/", true}, {u"HTTPS://maker.example/", true},
        {u"HtTp://maker.example/", true},       {u"ftp://maker.example/", false},  {u"", false},
        {u"file:///etc/passwd", false},         {u"javascript:alert(1)", false},   {u"maker.example/http://", false},
        {u"http:maker.example", false},         {u"/usr/bin/xterm", false},        {u"httpx://maker.example", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasWebScheme(c.url), c.web) << Utf16ToUtf8(std::u16string(c.url));
}

TEST(Notices, BoxesInOrderAndOnlyWebPagesOpened) {
    // Comparisons with NaN are false, so a version that is not a number must not count as newer.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Boxes and opened pages are listed apart because one does not imply the other: an ftp page or
    // an empty one still gets its box, but nothing is opened.
    const struct Case {
        const char* name;
        NoticeInfo info;
        std::vector<std::u16string> captions;
        std::vector<std::u16string> opened;
    } cases[] = {
        {"nothing asked", Notice(0.0f, u"http://u.example/", 0, u"http://a.example/"), {}, {}},
        {"version 0.9 is not newer", Notice(0.9f, u"http://u.example/", 0, u""), {}, {}},
        {"0.91 is newer than 0.9, even in this 0.91 build", Notice(0.91f, u"http://u.example/", 0, u""),
         {u"软件更新提示"}, {u"http://u.example/"}},
        {"version 1.0", Notice(1.0f, u"https://u.example/", 0, u""), {u"软件更新提示"}, {u"https://u.example/"}},
        {"a version that is not a number", Notice(nan, u"http://u.example/", 0, u""), {}, {}},
        {"both, update first", Notice(2.0f, u"http://u.example/", 1, u"http://a.example/"),
         {u"软件更新提示", u"支持我们"}, {u"http://u.example/", u"http://a.example/"}},
        {"ad flag 2 is not 1", Notice(0.0f, u"", 2, u"http://a.example/"), {}, {}},
        {"support box with an empty page", Notice(0.0f, u"", 1, u""), {u"支持我们"}, {}},
        {"an ftp update page is not opened", Notice(1.5f, u"ftp://u.example/", 1, u"https://a.example/"),
         {u"软件更新提示", u"支持我们"}, {u"https://a.example/"}},
        {"a local program is not opened", Notice(1.5f, u"file:///bin/sh", 0, u""), {u"软件更新提示"}, {}},
    };
    for (const Case& c : cases) {
        testing::ScriptedDialogs dialogs;
        testing::RecordingBrowser browser;
        // Called without a window; the owner 42 is only a mark, checked below to see that the
        // boxes receive the handle they were given.
        ShowNotices(c.info, 42, dialogs, browser);
        std::vector<std::u16string> captions;
        for (const auto& box : dialogs.messageBoxes) {
            captions.push_back(box.caption);
            EXPECT_EQ(box.owner, 42u) << c.name;
            EXPECT_EQ(box.type, MB_OK) << c.name;
            EXPECT_EQ(box.text, box.caption == u"支持我们" ? u"谢谢" : u"新版本") << c.name;
        }
        EXPECT_EQ(captions, c.captions) << c.name;
        EXPECT_EQ(browser.opened, c.opened) << c.name;
    }
}

TEST(Notices, AnUnterminatedFieldIsReadOnlyToItsEnd) {
    NoticeInfo info = Notice(1.5f, u"", 0, u"");
    // Put leaves a terminator behind, so the field is overwritten afterwards to have none. A
    // reader that searched for a zero would run on into the next fields; the text must stop at
    // exactly the length of the array.
    std::fill(std::begin(info.updateTip), std::end(info.updateTip), u'x');
    testing::ScriptedDialogs dialogs;
    testing::RecordingBrowser browser;
    ShowNotices(info, NO_WINDOW, dialogs, browser);
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes[0].text.size(), std::size(info.updateTip));
}

TEST_F(MainWindowTest, TheNoticeOfARealReplyIsShownOverTheWindow) {
    // Version 1.5 asks for the update box and auto 1 for the support box. The support page is an
    // ftp address, so two boxes are expected but only one opened page.
    const std::string document = R"({"updata":{"ver":1.5,"url":"http://u.example/get","tip":"有新版本"},)"
                                 R"("ad":{"auto":1,"url":"ftp://a.example/","tip":"请支持我们"}})";
    test::LoopbackHttpServer server([&](const std::string&) {
        return test::HttpReply(200, MakeNoticeReplyPage(MakeNoticeEnvelope(document, true)));
    });
    FrameServices services = Services();
    const std::string base = server.Url("/quillon/appcount.php?appname=quillon");
    // The address is captured by value because the window keeps this function after the services
    // have been moved into it.
    services.startNotice = [base](const NoticeTarget& target) { StartNoticeThread(target, base, test::QUICK); };
    FrameWnd& window = Open(std::move(services));
    // The support box is the last step of the notice, so two boxes mean that the update page has
    // been dealt with as well.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.messageBoxes.size() == 2; }, 20000));
    EXPECT_EQ(dialogs.messageBoxes[0].caption, u"软件更新提示");
    EXPECT_EQ(dialogs.messageBoxes[0].text, u"有新版本");
    EXPECT_EQ(dialogs.messageBoxes[0].owner, window.GetHWND());
    EXPECT_EQ(dialogs.messageBoxes[1].caption, u"支持我们");
    EXPECT_EQ(dialogs.messageBoxes[1].text, u"请支持我们");
    EXPECT_EQ(browser.opened, std::vector<std::u16string>{u"http://u.example/get"});
    ASSERT_EQ(server.Targets().size(), 1u);
    // With 0 as its second argument, rfind matches only at the very start, so this checks a
    // prefix. What follows mac= depends on the machine and is not compared.
    EXPECT_EQ(server.Targets()[0].rfind("/quillon/appcount.php?appname=quillon&mac=", 0), 0u);
}

TEST_F(MainWindowTest, ANoticeThatFailedShowsNothingWhateverTheRecordHolds) {
    FrameServices services = Services();
    bool posted = false;
    // Fills the record with a notice that would show both boxes and then posts 0 for a failed
    // fetch. Only that argument may decide, not what the record contains.
    services.startNotice = [&posted](const NoticeTarget& target) {
        *target.info = Notice(3.0f, u"http://u.example/", 1, u"http://a.example/");
        posted = PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 0);
    };
    Open(std::move(services));
    // Set while Open runs. It proves that the message was queued, so the silence below comes from
    // the window's decision and not from a message that never left.
    ASSERT_TRUE(posted);
    testing::PumpEvents(100);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_TRUE(browser.opened.empty());
}

// Whatever way the user quits, a notice that comes afterwards shows no box and opens no page.
TEST_F(MainWindowTest, ANoticeThatArrivesOnceQuittingBeganIsDropped) {
    const struct Case {
        const char* name;
        // Each case starts quitting in its own way and calls the second argument at the moment
        // when the notice is to arrive.
        std::function<void(FrameWnd&, const std::function<void()>&)> quitThenNotice;
    } cases[] = {
        {"after the system close command",
         [](FrameWnd& w, const std::function<void()>& notice) {
             w.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
             notice();
         }},
        {"after the quit command",
         [](FrameWnd& w, const std::function<void()>& notice) {
             w.SendMessage(WM_COMMAND, QUIT_COMMAND_ID, 0);
             notice();
         }},
        {"while the about window of the close button is open",
         [](FrameWnd& w, const std::function<void()>& notice) {
             // Has to be queued before the click, because the click on the close button does not
             // return until the about window is closed. The function is copied into the lambda.
             testing::RunSoon([notice] {
                 notice();
                 // Handles the notice while the about window is still open; closing it first would
                 // test a different moment.
                 testing::PumpEvents(50);
                 CWindowWnd::FindWindow(u"UIAboutFrame")->Close(ABOUT_CLOSE_CODE);
             });
             testing::ClickControl(w, *w.PaintManager().FindControl(u"closebtn"));
         }},
        {"while a running job is being finished",
         [](FrameWnd& w, const std::function<void()>& notice) {
             // A job must be listed and started, or DestroyWindow would have nothing to wait for.
             DropFiles drop({u"/r/a.bhd"});
             w.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
             testing::ClickControl(w, *w.PaintManager().FindControl(u"tomp4_btn"));
             // Comes while the window waits for the job, before the job ends.
             testing::RunSoon([notice, handle = w.GetHWND()] {
                 notice();
                 // The worker of this test does nothing by itself, so this message is what ends
                 // the job and lets DestroyWindow return.
                 PostWindowMessage(handle, WM_WORKER_NOTIFY, NOTIFY_JOB_END, JOB_OUTCOME_STOPPED);
             });
             w.DestroyWindow();
         }},
    };
    for (const Case& c : cases) {
        NoticeTarget target{};
        FrameServices services = Services();
        // Keeps the target instead of starting a thread, so that the test chooses when the notice
        // arrives.
        services.startNotice = [&target](const NoticeTarget& t) { target = t; };
        services.startWorker = [](ConversionControl*) {};
        FrameWnd& window = Open(std::move(services));
        const auto notice = [&target] {
            *target.info = Notice(1.5f, u"http://u.example/", 1, u"http://a.example/");
            // Posted with 1 and a filled record, this would normally show two boxes and open two
            // pages.
            PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 1);
        };
        c.quitThenNotice(window, notice);
        testing::PumpEvents(100);
        EXPECT_TRUE(dialogs.messageBoxes.empty()) << c.name;
        EXPECT_TRUE(browser.opened.empty()) << c.name;
        // The last case has already destroyed its window; the others leave it open after asking to
        // quit.
        if (FrameWnd* still = Window()) still->DestroyWindow();
        // Each case has to start clean: a quit request left over would make the next window drop
        // its notice for the wrong reason. The old window object is cleared away after that.
        testing::TakeQuitRequest();
        testing::FlushDeletes();
    }
}

TEST_F(MainWindowTest, QuittingWhileTheUpdateBoxIsOpenSkipsItsPageAndTheSupportBox) {
    FrameServices services = Services();
    // Runs inside Open, but the notice is only posted there; the boxes appear when WaitUntil
    // starts pumping events.
    services.startNotice = [](const NoticeTarget& target) {
        *target.info = Notice(1.5f, u"http://u.example/", 1, u"http://a.example/");
        PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 1);
    };
    // Asks to quit while the first box is on screen. Without it this notice would open its update
    // page after the box and go on to the support box.
    dialogs.whileMessageBoxOpen = [] { PostQuitMessage(0); };
    Open(std::move(services));
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.messageBoxes.empty(); }));
    testing::PumpEvents(50);
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes[0].caption, u"软件更新提示");
    EXPECT_TRUE(browser.opened.empty());
    // The request must still be there for the program's own loop after the notice has been cut
    // short.
    EXPECT_TRUE(testing::TakeQuitRequest());
}

// The thread writes the record after the window is gone; the window object must still be there.
TEST_F(MainWindowTest, ANoticeThreadThatOutlivesTheWindowStillHasItsRecord) {
    std::mutex mutex;
    std::condition_variable changed;
    bool windowGone = false;
    std::thread late;
    FrameServices services = Services();
    services.startNotice = [&](const NoticeTarget& target) {
        // The target is copied into the thread because the reference is valid only during the
        // startNotice call, while the thread uses it much later.
        late = std::thread([&, target] {
            std::unique_lock lock(mutex);
            // The condition is tested again on waking, so a spurious wake-up, or a notify that
            // came before the wait began, does no harm.
            changed.wait(lock, [&] { return windowGone; });
            *target.info = Notice(1.5f, u"http://u.example/", 1, u"http://a.example/");
            PostWindowMessage(target.window, WM_WORKER_NOTIFY, NOTIFY_NOTICE, 1);
        });
    };
    FrameWnd& window = Open(std::move(services));
    window.DestroyWindow();
    ASSERT_EQ(Window(), nullptr);
    {
        // Changed under the mutex so that the thread cannot test the flag, miss the notify and
        // then sleep for good.
        std::lock_guard lock(mutex);
        windowGone = true;
    }
    changed.notify_all();
    // Joined before events are pumped, so the record has been written and the message posted to
    // the old handle by the time the window code runs again.
    late.join();
    testing::PumpEvents(50);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

}  // namespace
}  // namespace quillon
