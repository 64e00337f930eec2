// The window host: creation, messages posted from any thread, destruction and
// the final message, the modal run, the message loop, dropped files and the
// default window procedure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <thread>

#include "tests/toolkit/support/toolkit_test_support.h"

namespace quillon {
namespace {

constexpr std::uint32_t WM_TEST = 0x0401;

// Records its messages; a test adds behaviour through onMessage.
class RecordingWindow : public CWindowWnd {
public:
    // Lives in the test, outside the window, so it can still be read after the window has deleted
    // itself.
    struct Shared {
        int finalMessages = 0;
        WindowHandle finalHandle = NO_WINDOW;
        bool freed = false;
    };

    // Pass freeOnFinal only for a window made with new, because the final message then deletes it.
    // Without a shared record the final message and the destructor report nothing.
    explicit RecordingWindow(Shared* shared = nullptr, bool freeOnFinal = false)
        : m_shared(shared), m_freeOnFinal(freeOnFinal) {}
    ~RecordingWindow() override {
        if (m_shared) m_shared->freed = true;
    }

    const char16_t* GetWindowClassName() const override { return u"RecordingWindow"; }
    std::uint32_t GetClassStyle() const override { return CS_DBLCLKS; }

    // The message is recorded before the callback runs, so Count also includes messages the
    // callback handles. The callback's result counts only if it sets handled; otherwise the
    // default procedure still runs, and a callback that just returns 0 is a pure observer.
    LRESULT HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        if (onMessage) {
            bool handled = false;
            const LRESULT result = onMessage(message, wParam, lParam, handled);
            if (handled) return result;
        }
        return CWindowWnd::HandleMessage(message, wParam, lParam);
    }

    // The record is filled in before the delete, which must stay last because no member may be
    // touched after it.
    void OnFinalMessage(WindowHandle window) override {
        if (m_shared) {
            ++m_shared->finalMessages;
            m_shared->finalHandle = window;
        }
        if (m_freeOnFinal) delete this;
    }

    int Count(std::uint32_t message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }

    std::vector<std::uint32_t> messages;
    std::function<LRESULT(std::uint32_t, WPARAM, LPARAM, bool&)> onMessage;

private:
    Shared* m_shared;
    bool m_freeOnFinal;
};

// Cleans up after each window test, so that leftovers of one cannot change the next.
class Window : public ::testing::Test {
protected:
    void TearDown() override {
        testing::FlushDeletes();
        // A quit request that stays pending would end the next test's message loop as soon as it
        // started.
        EXPECT_FALSE(testing::TakeQuitRequest()) << "a quit request outlived its test";
    }
};

TEST_F(Window, CreateDeliversWmCreateBeforeItReturns) {
    RecordingWindow window;
    bool hadHandle = false;
    window.onMessage = [&](std::uint32_t message, WPARAM, LPARAM, bool&) -> LRESULT {
        // The handle has to be known to the object during WM_CREATE already, not just once Create
        // has returned.
        if (message == WM_CREATE) hadHandle = window.GetHWND() != NO_WINDOW;
        return 0;
    };
    const WindowHandle handle = window.Create(NO_WINDOW, u"Quillon", WS_OVERLAPPEDWINDOW, WS_EX_ACCEPTFILES, 0, 0, 600, 400);
    ASSERT_NE(handle, NO_WINDOW);
    ASSERT_FALSE(window.messages.empty());
    EXPECT_EQ(window.messages.front(), WM_CREATE);
    EXPECT_TRUE(hadHandle);
    EXPECT_EQ(CWindowWnd::FromHandle(handle), &window);
    // The lookup needs both the class name and the title to match; the next line changes the title
    // alone and finds nothing.
    EXPECT_EQ(CWindowWnd::FindWindow(u"RecordingWindow", u"Quillon"), &window);
    EXPECT_EQ(CWindowWnd::FindWindow(u"RecordingWindow", u"Other"), nullptr);
    EXPECT_EQ(window.GetClientRect(), (UiRect{0, 0, 600, 400}));
    EXPECT_EQ(window.GetTitle(), u"Quillon");
    EXPECT_TRUE(QtWidgetOf(window)->acceptDrops());
    EXPECT_FALSE(window.IsWindowVisible());  // shown by its opener
    window.DestroyWindow();
    EXPECT_EQ(CWindowWnd::FromHandle(handle), nullptr);
}

TEST_F(Window, ACreateResultOfMinusOneDestroysTheWindowAgain) {
    RecordingWindow::Shared shared;
    RecordingWindow window(&shared);
    window.onMessage = [](std::uint32_t message, WPARAM, LPARAM, bool& handled) -> LRESULT {
        // The callback returns -1 for all messages, but the result is used for WM_CREATE alone.
        // The messages of the destruction that follows take the default path.
        handled = message == WM_CREATE;
        return -1;
    };
    EXPECT_EQ(window.Create(NO_WINDOW, u"x", WS_VISIBLE, 0), NO_WINDOW);
    EXPECT_EQ(window.Count(WM_DESTROY), 1);
    EXPECT_EQ(shared.finalMessages, 1);
    EXPECT_EQ(QtWidgetOf(window), nullptr);
}

// The worker numbers its posts from 1 to 200, so a sorted list of 200 values means that they
// arrived in posting order. The list needs no lock, because the handler is expected to run on the
// UI thread, after the worker has been joined.
TEST_F(Window, PostsFromOtherThreadsArriveInOrderOnTheUiThread) {
    RecordingWindow window;
    const auto uiThread = std::this_thread::get_id();
    std::vector<LPARAM> values;
    bool allOnUiThread = true;
    window.onMessage = [&](std::uint32_t message, WPARAM wParam, LPARAM lParam, bool& handled) -> LRESULT {
        if (message != WM_WORKER_NOTIFY) return 0;
        handled = true;
        // The flag gathers the result over all arrivals: one on the wrong thread or with another
        // wParam turns it false for good.
        allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread && wParam == NOTIFY_PROGRESS;
        values.push_back(lParam);
        return 1;
    };
    const WindowHandle handle = window.Create(NO_WINDOW, u"x", 0, 0);
    // The worker captures the handle alone and never touches the window object.
    std::thread worker([handle] {
        for (int i = 1; i <= 200; ++i) PostWindowMessage(handle, WM_WORKER_NOTIFY, NOTIFY_PROGRESS, i);
    });
    // Joining before the loop runs puts all the posts in the queue first, so the empty list below
    // shows that posting does not call the handler directly.
    worker.join();
    EXPECT_TRUE(values.empty()) << "posted messages wait for the loop";
    ASSERT_TRUE(testing::WaitUntil([&] { return values.size() == 200; }));
    EXPECT_TRUE(allOnUiThread);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    window.DestroyWindow();
}

TEST_F(Window, MessagesPostedToAGoneWindowAreDropped) {
    RecordingWindow window;
    const WindowHandle handle = window.Create(NO_WINDOW, u"x", 0, 0);
    // This post is accepted while the window still exists. It is waiting in the queue when the
    // window goes, and processEvents below would deliver it if it had not been dropped.
    EXPECT_TRUE(window.PostMessage(WM_TEST));
    window.DestroyWindow();
    EXPECT_FALSE(PostWindowMessage(handle, WM_TEST, 0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Count(WM_TEST), 0);
}

TEST_F(Window, CloseDestroysThenTheFinalMessageFreesTheObject) {
    RecordingWindow::Shared shared;
    auto* window = new RecordingWindow(&shared, true);
    // Kept outside the window, because its own messages list is destroyed with it.
    std::vector<std::uint32_t> seen;
    window->onMessage = [&](std::uint32_t message, WPARAM, LPARAM, bool&) -> LRESULT {
        seen.push_back(message);
        return 0;
    };
    const WindowHandle handle = window->Create(NO_WINDOW, u"x", 0, 0);
    window->Close(3);
    // Close only posts its message, so the loop has to run before anything happens. From here on
    // the window pointer must not be used.
    ASSERT_TRUE(testing::WaitUntil([&] { return shared.freed; }));
    EXPECT_EQ(shared.finalMessages, 1);
    EXPECT_EQ(shared.finalHandle, handle);
    // WM_CLOSE by the default procedure leads to WM_DESTROY, then the last message.
    const auto close = std::find(seen.begin(), seen.end(), WM_CLOSE);
    ASSERT_NE(close, seen.end());
    // The search starts at WM_CLOSE, so a WM_DESTROY that came earlier would not be found.
    const auto destroy = std::find(close, seen.end(), WM_DESTROY);
    ASSERT_NE(destroy, seen.end());
    EXPECT_EQ(seen.back(), WM_NCDESTROY);
    EXPECT_EQ(CWindowWnd::FromHandle(handle), nullptr);
}

TEST_F(Window, TheFinalMessageWaitsUntilTheWindowsHandlerHasReturned) {
    RecordingWindow::Shared shared;
    auto* window = new RecordingWindow(&shared, true);
    // Starts as true, so the test also fails if the handler never runs.
    bool freedInsideHandler = true;
    window->onMessage = [&, window](std::uint32_t message, WPARAM, LPARAM, bool& handled) -> LRESULT {
        if (message != WM_TEST) return 0;
        handled = true;
        window->DestroyWindow();
        // Still inside the window's own handler: the object must still be there.
        freedInsideHandler = shared.freed;
        // Reads a member after DestroyWindow, which is valid only while the object is still alive.
        // The WM_TEST being handled is already recorded, so the size is at least 1 and the caller
        // can tell this reply from a default 0.
        return static_cast<LRESULT>(window->messages.size());
    };
    window->Create(NO_WINDOW, u"x", 0, 0);
    EXPECT_GT(window->SendMessage(WM_TEST), 0);
    EXPECT_FALSE(freedInsideHandler);
    // No events are pumped in between: the object is freed by the time the outermost SendMessage
    // returns.
    EXPECT_TRUE(shared.freed);
    EXPECT_EQ(shared.finalMessages, 1);
}

TEST_F(Window, ModalRunReturnsThePostedCloseCodeWithTheOwnerDisabledMeanwhile) {
    RecordingWindow owner;
    owner.Create(NO_WINDOW, u"owner", 0, 0);
    owner.ShowWindow();
    RecordingWindow::Shared shared;
    auto* dialog = new RecordingWindow(&shared, true);
    dialog->Create(owner.GetHWND(), u"dialog", WS_OVERLAPPEDWINDOW, 0);
    bool ownerDisabled = false;
    bool dialogVisible = false;
    // Has to be queued before ShowModal, which blocks until the dialog ends. The states are
    // sampled inside the modal run, since the owner is enabled again when it returns.
    testing::RunSoon([&] {
        ownerDisabled = !owner.IsWindowEnabled();
        dialogVisible = dialog->IsWindowVisible();
        dialog->Close(7);
    });
    // The 7 given to Close comes back as the result. The dialog has deleted itself by then, so the
    // checks below read the shared record instead.
    EXPECT_EQ(dialog->ShowModal(), 7u);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(dialogVisible);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(shared.freed);
    owner.DestroyWindow();
}

TEST_F(Window, ModalRunKeepsHandlingOtherWindowsMessages) {
    RecordingWindow owner;
    const WindowHandle ownerHandle = owner.Create(NO_WINDOW, u"owner", 0, 0);
    auto* dialog = new RecordingWindow(nullptr, true);
    const WindowHandle dialogHandle = dialog->Create(ownerHandle, u"dialog", 0, 0);
    // Two windows take turns here: the worker posts to the owner, and the owner's handler posts
    // WM_CLOSE to the dialog with 1 as its wParam, which ShowModal returns. If the modal loop
    // served the dialog alone, it would never end.
    owner.onMessage = [&](std::uint32_t message, WPARAM, LPARAM, bool& handled) -> LRESULT {
        if (message != WM_WORKER_NOTIFY) return 0;
        handled = true;
        // The owner handles its worker's messages while the dialog runs, then closes it.
        PostWindowMessage(dialogHandle, WM_CLOSE, 1, 0);
        return 1;
    };
    // The post may come before or after the modal run starts; an early one waits in the queue
    // until the loop picks it up.
    std::thread worker([ownerHandle] { PostWindowMessage(ownerHandle, WM_WORKER_NOTIFY, NOTIFY_JOB_END, 0); });
    EXPECT_EQ(dialog->ShowModal(), 1u);
    worker.join();
    EXPECT_EQ(owner.Count(WM_WORKER_NOTIFY), 1);
    owner.DestroyWindow();
}

TEST_F(Window, ModalResultIsZeroWhenTheWindowGoesWithoutAPostedClose) {
    RecordingWindow::Shared shared;
    auto* dialog = new RecordingWindow(&shared, true);
    dialog->Create(NO_WINDOW, u"dialog", 0, 0);
    // The command is sent, not posted, so the window is destroyed without a WM_CLOSE in the queue
    // that could carry a result code.
    testing::RunSoon([dialog] { dialog->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(dialog->ShowModal(), 0u);
    EXPECT_TRUE(shared.freed);
}

TEST_F(Window, QuitEndsTheModalRunAndTheMessageLoop) {
    RecordingWindow dialog;
    dialog.Create(NO_WINDOW, u"dialog", 0, 0);
    // The quit is requested from inside the modal run. It ends that run with 0 and stays pending
    // for the loop outside it.
    testing::RunSoon([] { PostQuitMessage(0); });
    EXPECT_EQ(dialog.ShowModal(), 0u);
    EXPECT_NE(QtWidgetOf(dialog), nullptr) << "quitting does not destroy the window";
    // The pending quit ends the application's loop at once, and is used up by it.
    CPaintManagerUI::MessageLoop();

    // A later loop runs until its own quit, after the messages posted before it.
    dialog.PostMessage(WM_TEST);
    // Queued after WM_TEST, so the count of 1 below shows that the loop handled the earlier
    // message before it quit.
    testing::RunSoon([] { PostQuitMessage(0); });
    CPaintManagerUI::MessageLoop();
    EXPECT_EQ(dialog.Count(WM_TEST), 1);
    dialog.DestroyWindow();
}

TEST_F(Window, DestroyingTheOwnerDestroysTheDialogFirst) {
    RecordingWindow::Shared shared;
    RecordingWindow owner;
    owner.Create(NO_WINDOW, u"owner", 0, 0);
    // The dialog frees itself on its final message, so destroying the owner is enough and the
    // pointer must not be used afterwards.
    auto* dialog = new RecordingWindow(&shared, true);
    dialog->Create(owner.GetHWND(), u"dialog", 0, 0);
    owner.DestroyWindow();
    EXPECT_TRUE(shared.freed);
}

TEST_F(Window, DefaultProcedureCarriesOutSystemCommands) {
    RecordingWindow window;
    std::vector<WPARAM> sizes;
    window.onMessage = [&](std::uint32_t message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
        // wParam of WM_SIZE tells the kind of change, such as SIZE_MINIMIZED, rather than a size.
        if (message == WM_SIZE) sizes.push_back(wParam);
        return 0;
    };
    window.Create(NO_WINDOW, u"x", 0, 0);
    window.ShowWindow();
    window.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // The window system may report the new state later, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(testing::WaitUntil([&] { return window.IsIconic(); }));
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), SIZE_MINIMIZED), sizes.end());
    window.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(testing::WaitUntil([&] { return !window.IsIconic(); }));
    // The default procedure ignores the low four bits, as the system's does.
    window.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE + 2, 0);
    ASSERT_TRUE(testing::WaitUntil([&] { return window.IsZoomed(); }));
    window.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // No waiting is needed here: a sent SC_CLOSE has gone through WM_CLOSE and WM_DESTROY by the
    // time SendMessage returns.
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    EXPECT_EQ(window.Count(WM_DESTROY), 1);
    EXPECT_EQ(QtWidgetOf(window), nullptr);
}

TEST_F(Window, TheWindowSystemsCloseButtonAsksBySystemCommand) {
    RecordingWindow window;
    std::vector<WPARAM> commands;
    window.onMessage = [&](std::uint32_t message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (message != WM_SYSCOMMAND) return 0;
        commands.push_back(wParam);
        handled = true;  // this window refuses to close
        return 0;
    };
    window.Create(NO_WINDOW, u"x", 0, 0);
    window.ShowWindow();
    // Qt's close returns false when the widget refuses the close event. The handler above takes
    // SC_CLOSE and does nothing, so the default procedure never gets to close the window.
    EXPECT_FALSE(QtWidgetOf(window)->close());
    EXPECT_EQ(commands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_TRUE(window.IsWindowVisible());
    window.DestroyWindow();
}

TEST_F(Window, SetIconGivesTheWindowItsIcon) {
    RecordingWindow window;
    window.Create(NO_WINDOW, u"x", 0, 0);
    window.SetIcon({});
    EXPECT_TRUE(QtWidgetOf(window)->windowIcon().isNull()) << "bytes that are no picture change nothing";
    testing::UseBuiltInSkin();
    const auto png = CPaintManagerUI::LoadResource(u"icon.png");
    ASSERT_TRUE(png.has_value());
    window.SetIcon(*png);
    EXPECT_FALSE(QtWidgetOf(window)->windowIcon().isNull());
    // value(0) gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(QtWidgetOf(window)->windowIcon().availableSizes().value(0), QSize(48, 48));
    window.DestroyWindow();
}

// Each round plays press, release, double click, release. With CS_DBLCLKS that gives one
// WM_LBUTTONDOWN and one WM_LBUTTONDBLCLK; without it the double click arrives as a second
// WM_LBUTTONDOWN, so 2 and 0. Both rounds give two WM_LBUTTONUP.
TEST_F(Window, DoubleClicksArriveOnlyForClassesThatAskForThem) {
    struct Case {
        std::uint32_t classStyle;
        int doubleClicks;
        int presses;
    };
    for (const Case c : {Case{CS_DBLCLKS, 1, 1}, Case{0, 0, 2}}) {
        // Replaces the fixed class style of RecordingWindow with one that the table sets before
        // Create.
        struct StyledWindow : RecordingWindow {
            std::uint32_t style = 0;
            std::uint32_t GetClassStyle() const override { return style; }
        } window;
        window.style = c.classStyle;
        window.Create(NO_WINDOW, u"x", 0, 0);
        QWidget* widget = QtWidgetOf(window);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // Qt lists the buttons still held after the event, so a release no longer includes the
            // left one.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(widget, &event);
        }
        EXPECT_EQ(window.Count(WM_LBUTTONDBLCLK), c.doubleClicks);
        EXPECT_EQ(window.Count(WM_LBUTTONDOWN), c.presses);
        EXPECT_EQ(window.Count(WM_LBUTTONUP), 2);
        window.DestroyWindow();
    }
}

TEST_F(Window, CenterWindowCentresOnTheScreen) {
    RecordingWindow window;
    window.Create(NO_WINDOW, u"x", 0, 0, 0, 0, 300, 200);
    window.CenterWindow();
    const MonitorInfo monitor = window.GetMonitorInfo();
    const UiRect rect = window.GetWindowRect();
    // One pixel of tolerance covers the rounding of the halves and the pixel by which CenterWindow
    // places a window before the exact centre.
    EXPECT_NEAR((rect.left + rect.right) / 2, (monitor.work.left + monitor.work.right) / 2, 1);
    EXPECT_NEAR((rect.top + rect.bottom) / 2, (monitor.work.top + monitor.work.bottom) / 2, 1);
    window.DestroyWindow();
}

// The caller owns the returned object. Paths that start with "http" become web addresses and the
// rest local files, so one list can mix both kinds.
QMimeData* FileDrag(const QStringList& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << (path.startsWith(u"http") ? QUrl(path) : QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

TEST_F(Window, DroppedFilesArriveAsWmDropFilesWithNamesCutTo511Units) {
    RecordingWindow window;
    std::vector<std::u16string> names;
    // Starts at a value the query should not give, so the 0 expected at the end must come from the
    // query after DragFinish.
    std::uint32_t countAfterFinish = 99;
    window.onMessage = [&](std::uint32_t message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
        if (message != WM_DROPFILES) return 0;
        handled = true;
        auto drop = reinterpret_cast<HDROP>(wParam);
        const std::uint32_t count = DragQueryFile(drop, DROP_QUERY_COUNT, nullptr, 0);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Room for 511 units and the terminating zero, which is where the cut at 511 comes
            // from.
            char16_t buffer[512];
            const std::uint32_t length = DragQueryFile(drop, i, buffer, 512);
            names.emplace_back(buffer, length);
        }
        DragFinish(drop);
        countAfterFinish = DragQueryFile(drop, DROP_QUERY_COUNT, nullptr, 0);
        return 1;
    };
    window.Create(NO_WINDOW, u"x", 0, WS_EX_ACCEPTFILES);
    // 5 + 600 + 4 = 609 units. Cut to 511, the name keeps "/tmp/" and 506 of the x characters and
    // loses its extension.
    const QString longName = QStringLiteral("/tmp/") + QString(600, u'x') + QStringLiteral(".bhd");
    // The drag events below only point to this data, so it has to outlive both of them.
    std::unique_ptr<QMimeData> mime(FileDrag({QStringLiteral("/tmp/a.bhd"), QStringLiteral("http://host/b.bhd"),
                                              QStringLiteral("/tmp/雾港.BHD"), longName}));
    // As the window system delivers a drag: it enters, then drops on the window that took it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(QtWidgetOf(window), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(QtWidgetOf(window), &drop);
    ASSERT_EQ(names.size(), 3u) << "only local files are dropped";
    EXPECT_EQ(names[0], u"/tmp/a.bhd");
    EXPECT_EQ(names[1], u"/tmp/雾港.BHD");
    EXPECT_EQ(names[2].size(), 511u);
    EXPECT_EQ(names[2], std::u16string(u"/tmp/") + std::u16string(506, u'x'));
    EXPECT_EQ(countAfterFinish, 0u);
    window.DestroyWindow();
}

TEST(DropFilesQuery, AnswersLikeTheSystemQuery) {
    // Built directly on the stack, so the query is tested without a window or a drag, and
    // DragFinish is not called on it.
    DropFiles drop({u"/a/one.bhd", u"/b/two"});
    EXPECT_EQ(DragQueryFile(&drop, DROP_QUERY_COUNT, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(&drop, 0, nullptr, 0), 10u);  // the length without a buffer
    // Filled with question marks, so a zero after the text must have been written by the query. A
    // buffer of 5 holds 4 units and that zero, which gives "/a/o".
    char16_t small[5] = {u'?', u'?', u'?', u'?', u'?'};
    EXPECT_EQ(DragQueryFile(&drop, 0, small, 5), 4u);
    EXPECT_EQ(std::u16string(small), u"/a/o");
    EXPECT_EQ(DragQueryFile(&drop, 2, small, 5), 0u);  // no such name
    // A buffer of size 0 gives 0, unlike the null buffer above, which asks for the length.
    EXPECT_EQ(DragQueryFile(&drop, 1, small, 0), 0u);
    EXPECT_EQ(DragQueryFile(nullptr, DROP_QUERY_COUNT, nullptr, 0), 0u);
}

}  // namespace
}  // namespace quillon
