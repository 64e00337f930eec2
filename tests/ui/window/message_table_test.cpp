// The main window's message table, sent as the system would send it.
#include <QWidget>

#include "tests/ui/window/main_window_fixture.h"

namespace quillon {
namespace {
using testing::MainWindowTest;
using testing::TakeQuitRequest;
using testing::WaitUntil;

// Packs a point as mouse messages carry it, y in the upper 16 bits and x in the lower. Screen
// point (500, 30) becomes 30 * 65536 + 500 = 1966580. The casts to 16 bits come first so that a
// negative coordinate cannot spill over: x = -1 turns into 0xFFFF and leaves y alone.
LPARAM ScreenPoint(CWindowWnd& window, UiPoint client) {
    const UiPoint screen = window.ClientToScreen(client);
    return LPARAM((std::uint32_t(std::uint16_t(screen.y)) << 16) | std::uint16_t(screen.x));
}

TEST_F(MainWindowTest, MessagesWithAResultOfTheirOwn) {
    FrameWnd& window = Open();
    const UiPoint closeButton = testing::CentreOf(Control(u"closebtn"));
    struct Case {
        const char* name;
        std::uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    };
    // The hit tests fix the lower edge of the title bar: y = 30 drags the window, y = 52 no longer
    // does. A button inside the bar must answer HTCLIENT, or pressing it would drag the window
    // instead of clicking. The progress case comes last, and its 250 is what the text check after
    // the loop reads.
    const Case cases[] = {
        {"WM_NCCALCSIZE", WM_NCCALCSIZE, 1, 0, 0},
        {"WM_NCPAINT", WM_NCPAINT, 1, 0, 0},
        {"WM_NCACTIVATE deactivating", WM_NCACTIVATE, 0, 0, 1},
        {"WM_NCACTIVATE activating", WM_NCACTIVATE, 1, 0, 0},
        {"WM_NCHITTEST over the empty title bar", WM_NCHITTEST, 0, ScreenPoint(window, {500, 30}), HTCAPTION},
        {"WM_NCHITTEST below the title bar", WM_NCHITTEST, 0, ScreenPoint(window, {500, 52}), HTCLIENT},
        {"WM_NCHITTEST over a title button", WM_NCHITTEST, 0, ScreenPoint(window, closeButton), HTCLIENT},
        {"WM_WORKER_NOTIFY of an unknown kind", WM_WORKER_NOTIFY, 7, 1, 1},
        {"WM_WORKER_NOTIFY progress", WM_WORKER_NOTIFY, NOTIFY_PROGRESS, 250, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(window.SendMessage(c.message, c.wParam, c.lParam), c.result) << c.name;
    EXPECT_EQ(Control(u"Progress").GetText(), u"25.0%");
    EXPECT_FALSE(TakeQuitRequest());
}

TEST_F(MainWindowTest, CommandThirtyTwoSevenSevenSevenQuitsAndOtherCommandsDoNot) {
    FrameWnd& window = Open();
    EXPECT_EQ(window.SendMessage(WM_COMMAND, 32776, 0), 0);
    // The lower 16 bits are 32777 here too, so a handler that looked only at them would quit. The
    // whole value has to match.
    EXPECT_EQ(window.SendMessage(WM_COMMAND, 32777 + 0x10000, 0), 0);
    EXPECT_FALSE(TakeQuitRequest());
    EXPECT_EQ(window.SendMessage(WM_COMMAND, QUIT_COMMAND_ID, 0), 0);
    EXPECT_TRUE(TakeQuitRequest());
    EXPECT_NE(Window(), nullptr) << "the window stays until the program ends";
}

TEST_F(MainWindowTest, SystemCloseQuitsWithoutDestroyingAndMaximiseIsRefused) {
    FrameWnd& window = Open();
    window.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Lets a late change of the window state arrive before the check that there was none.
    testing::PumpEvents(50);
    EXPECT_FALSE(window.IsZoomed());
    EXPECT_FALSE(TakeQuitRequest());
    // Unlike WM_CLOSE in the next test, this only asks to quit and leaves the window in place.
    EXPECT_EQ(window.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_TRUE(TakeQuitRequest());
    EXPECT_NE(Window(), nullptr);
}

TEST_F(MainWindowTest, CloseFromOutsideDestroysTheWindowAndQuits) {
    FrameWnd& window = Open();
    // Posted, so the window is destroyed while WaitUntil pumps events. From then on the reference
    // must not be used; Window() asks by handle and gives null.
    window.PostMessage(WM_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return Window() == nullptr; }));
    EXPECT_TRUE(TakeQuitRequest());
}

TEST_F(MainWindowTest, SizeLimitsComeFromTheMonitorAndTheLayout) {
    FrameWnd& window = Open();
    MINMAXINFO info;
    window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const MonitorInfo monitor = window.GetMonitorInfo();
    // The position counts from the monitor's own corner, not from the desktop's: with a monitor
    // starting at 1920 and a work area starting at 1980 it is 60.
    EXPECT_EQ(info.ptMaxPosition.x, monitor.work.left - monitor.monitor.left);
    EXPECT_EQ(info.ptMaxSize.x, monitor.work.right - monitor.monitor.left);
    EXPECT_EQ(info.ptMinTrackSize.x, 800);
    EXPECT_EQ(info.ptMinTrackSize.y, 600);
}

TEST_F(MainWindowTest, ResizingCutsTheCornersAgain) {
    FrameWnd& window = Open();
    window.ResizeClient(900, 650);
    testing::PumpEvents(50);
    // Transparent corner pixels show that the shape was cut for the new size, whose last pixel is
    // (899, 649). The point in the middle of the top edge must not be transparent, which rules out
    // a window that was not painted at all.
    EXPECT_EQ(testing::PixelAt(window, 0, 0).alpha(), 0);
    EXPECT_EQ(testing::PixelAt(window, 899, 649).alpha(), 0);
    EXPECT_NE(testing::PixelAt(window, 450, 2).alpha(), 0);
}

}  // namespace
}  // namespace quillon
