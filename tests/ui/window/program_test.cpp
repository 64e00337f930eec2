// The whole program from start to end: every way of quitting, a job that runs
// while the program ends, and a skin that cannot be loaded.
#include <QCoreApplication>
#include <atomic>
#include <functional>

#include "platform/utf.h"
#include "skin/skin_package.h"
#include "tests/fixtures/media_probe.h"
#include "tests/ui/window/main_window_fixture.h"
#include "ui/app/quillon_app.h"

namespace quillon {
namespace {
namespace fs = std::filesystem;
using testing::MainWindowTest;
using testing::RunSoon;

// Runs the whole program inside a test through RunQuillon, which returns only once the program has
// ended. A test that needs the window therefore queues a callback with RunSoon beforehand; the
// callback finds the frame by class and title, records its handle in the fixture and acts as a
// user would. Exit status, files and message boxes are checked after the call. For a job in
// progress, PauseAfterFirstBlock puts its own handle between worker and window to hold the job at
// a known point.
FrameWnd* MainWindow() { return static_cast<FrameWnd*>(CWindowWnd::FindWindow(u"QuillonMainFrame", u"Quillon")); }

class ProgramTest : public MainWindowTest {
protected:
    // Runs the program; once its loop runs, act does what a user would.
    int Run(std::function<void(FrameWnd&)> act, FrameServices services) {
        RunSoon([this, act = std::move(act)] {
            FrameWnd* window = MainWindow();
            ASSERT_NE(window, nullptr);
            // RunQuillon made this window, not the fixture, so the fixture's handle is filled in
            // before act uses helpers such as Column.
            handle_ = window->GetHWND();
            act(*window);
        });
        const int status = RunQuillon({.services = std::move(services), .skinZip = SkinPackage(), .iconPng = AppIconPng(), .files = {}});
        EXPECT_EQ(MainWindow(), nullptr) << "the window is gone when the program ends";
        return status;
    }
    int Run(std::function<void(FrameWnd&)> act) { return Run(std::move(act), Services()); }
};

TEST_F(ProgramTest, EveryWayOfQuittingEndsTheProgramWithStatusZero) {
    const struct {
        const char* name;
        std::function<void(FrameWnd&)> act;
    } cases[] = {
        {"WM_COMMAND 32777", [](FrameWnd& w) { w.PostMessage(WM_COMMAND, QUIT_COMMAND_ID, 0); }},
        {"SC_CLOSE", [](FrameWnd& w) { w.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"WM_CLOSE from outside", [](FrameWnd& w) { w.PostMessage(WM_CLOSE); }},
        {"closebtn, then the about window's return button",
         [](FrameWnd& w) {
             // Queued before the click, since the click does not return while the about window is
             // open; the callback runs inside that window's loop.
             RunSoon([] {
                 auto* about = CWindowWnd::FindWindow(u"UIAboutFrame");
                 ASSERT_NE(about, nullptr);
                 about->PostMessage(WM_CLOSE, 1);
             });
             testing::ClickControl(w, *w.PaintManager().FindControl(u"closebtn"));
         }},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.act), 0) << c.name;
}

// Stands between the worker and the window: on the worker's first progress
// report, still on the worker's thread, it pauses the job, so the job is
// certainly running, with one block written, when the program ends.
class PauseAfterFirstBlock {
public:
    PauseAfterFirstBlock() {
        relay_ = RegisterMessageReceiver([this](std::uint32_t message, WPARAM kind, LPARAM value) {
            if (ConversionControl* control = control_.load(); kind == NOTIFY_PROGRESS && control)
                control->state.store(CONVERSION_PAUSED);
            // A receiver only queues: the UI thread passes the message on, in order.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [window = window_.load(), message, kind, value] { PostWindowMessage(window, message, kind, value); },
                Qt::QueuedConnection);
        });
    }
    ~PauseAfterFirstBlock() { UnregisterMessageReceiver(relay_); }

    // The function returned holds this, so the object must outlive the program run that uses it.
    WorkerStarter Starter() {
        return [this](ConversionControl* control) {
            control_ = control;
            // The window's handle is kept before relay_ takes its place; read afterwards, it would
            // be the relay itself, and each report would be sent round to it again. The thread
            // starts last, so its first report finds both fields set.
            window_ = control->notifyWindow;
            control->notifyWindow = relay_;
            StartConversionThread(control);
        };
    }

private:
    WindowHandle relay_ = NO_WINDOW;
    std::atomic<WindowHandle> window_{NO_WINDOW};
    std::atomic<ConversionControl*> control_{nullptr};
};

TEST_F(ProgramTest, AJobRunningAtTheEndIsStoppedAndItsMp4ClosedFirst) {
    const fs::path recording = WriteRecording("running.bhd");
    PauseAfterFirstBlock pauser;
    FrameServices services = Services();
    services.startWorker = pauser.Starter();
    std::u16string statusAtTheEnd;
    const int status = Run(
        [&](FrameWnd& window) {
            // The drop lives on this stack and only its address goes into the message, so it is
            // sent, not posted: SendMessage returns once the drop has been handled.
            DropFiles drop({Utf8ToUtf16(recording.string())});
            window.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
            testing::ClickControl(window, *window.PaintManager().FindControl(u"tomp4_btn"));
            // The relay stores the pause before it queues the report, so once the window shows
            // progress other than 0.0% the job has already been told to pause.
            ASSERT_TRUE(testing::WaitUntil([&] { return Column(1) == std::vector<std::u16string>{u"正在转码"} &&
                                                        Control(u"Progress").GetText() != u"0.0%"; }));
            window.PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        },
        std::move(services));
    EXPECT_EQ(status, 0);
    const fs::path mp4 = recording.string() + ".mp4";
    ASSERT_TRUE(fs::exists(mp4)) << "the stopped job's MP4 is under its own name";
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
    ASSERT_EQ(probe.streams.size(), 2u);
    EXPECT_EQ(probe.PacketsOf(probe.StreamOf("video")).size(), 5u) << "the one block written before the pause";
    EXPECT_EQ(fixtures::DecodeErrors(mp4), "");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".part") << "no temporary file is left";
}

// "quillon a.bhd b.BHD notes.txt": listed at start as a drop of those files would list them.
TEST_F(ProgramTest, FilesNamedAtStartAreListedAsADropWouldListThem) {
    std::vector<std::u16string> listed;
    // Run passes no files, so this test queues its own callback. It copies the column while the
    // window exists, for the check after the program has ended.
    RunSoon([&] {
        FrameWnd* window = MainWindow();
        ASSERT_NE(window, nullptr);
        handle_ = window->GetHWND();
        listed = Column(0);
        PostQuitMessage(0);
    });
    const int status = RunQuillon({.services = Services(),
                                   .skinZip = SkinPackage(),
                                   .iconPng = AppIconPng(),
                                   .files = {u"/rec/a.bhd", u"/rec/notes.txt", u"/rec/b.BHD"}});
    EXPECT_EQ(status, 0);
    // The text file given between the two recordings is left out, their order is kept, and .BHD
    // counts as .bhd does.
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"/rec/a.bhd", u"/rec/b.BHD"}));
}

TEST_F(ProgramTest, ASkinThatCannotBeLoadedEndsWithAMessageAndStatusOne) {
    // Begins with PK as a zip does, but six bytes are fewer than the 22 of the smallest zip, so it
    // cannot load.
    static const std::uint8_t notAZip[] = {'P', 'K', 0, 0, 'n', 'o'};
    const int status = RunQuillon({.services = Services(), .skinZip = notAZip, .iconPng = AppIconPng(), .files = {}});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(MainWindow(), nullptr);
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes[0].owner, NO_WINDOW);
    EXPECT_FALSE(testing::TakeQuitRequest());
    testing::UseBuiltInSkin();
}

}  // namespace
}  // namespace quillon
