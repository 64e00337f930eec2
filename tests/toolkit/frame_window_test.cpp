// The frame on real (offscreen) windows of the two layouts: hit tests over
// the title bars, the rounded shape, activation, minimum and maximised
// sizes, system commands and dragging by the caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QWidget>

#include "tests/toolkit/support/layout_window_test.h"
#include "tests/toolkit/support/toolkit_test_support.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

// Opens a layout in a frame window, sends it window messages directly and checks both the replies
// and the Qt widget behind it. Open creates, places and shows the window and hands back its
// manager, through which tests find controls by name. HitTest turns a client point into the screen
// point that the message carries. The window itself is shared with the base fixture, and a test
// may open a second layout after the first. Changes that pass through the window system, such as
// minimising, are waited for rather than read at once.
class FrameWindow : public testing::LayoutWindowTest {
protected:
    CPaintManagerUI& Open(std::u16string layout, FrameKind kind) {
        CPaintManagerUI& manager = OpenWindow(std::move(layout), WS_VISIBLE | WS_OVERLAPPEDWINDOW, kind);
        // Away from the screen's origin, client and screen coordinates differ, so a missing
        // conversion between them would show in the hit tests.
        window->MoveWindow(20, 30);
        window->ShowWindow();
        return manager;
    }
    LRESULT HitTest(UiPoint client) {
        // WM_NCHITTEST takes screen coordinates. With the window at 20,30 and no border, client
        // 500,30 is sent as 520,60.
        const UiPoint screen = window->ClientToScreen(client);
        return window->SendMessage(WM_NCHITTEST, 0, MakePointParam(screen.x, screen.y));
    }
};

TEST_F(FrameWindow, CreationLeavesABorderlessWindowOfTheLayoutsSize) {
    Open(u"skin.xml", FrameKind::MAIN);
    // The visible bit is masked out because the window has been shown by now. What remains proves
    // that the caption and border bits requested at creation are gone.
    EXPECT_EQ(window->GetStyle() & ~WS_VISIBLE, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_TRUE(QtWidgetOf(*window)->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->GetWindowRect().Width(), 1000);
    EXPECT_EQ(window->GetWindowRect().Height(), 700);
    // mininfo becomes the window's minimum size.
    EXPECT_EQ(QtWidgetOf(*window)->minimumSize(), QSize(800, 600));
    EXPECT_EQ(window->SendMessage(WM_NCCALCSIZE, 0, 0), 0);
    EXPECT_EQ(window->SendMessage(WM_NCPAINT, 0, 0), 0);
}

TEST_F(FrameWindow, MainTitleBarIsCaptionExceptItsButtons) {
    CPaintManagerUI& manager = Open(u"skin.xml", FrameKind::MAIN);
    struct Case {
        UiPoint point;
        LRESULT hit;
    };
    // The caption strip is 52 high, so row 52 is the first one that belongs to the client area.
    // Title buttons must answer HTCLIENT, or pressing them would drag the window instead of
    // clicking. Their centres come from the layout, so the table does not depend on where they
    // stand.
    const Case cases[] = {
        {{500, 30}, HTCAPTION},  // empty title bar
        {{500, 52}, HTCLIENT},   // below the strip
        {{100, 30}, HTCAPTION},  // the title text
        {{20, 20}, HTCAPTION},   // the title icon
        {{900, 5}, HTCAPTION},   // above the buttons
        {testing::CentreOf(*manager.FindControl(u"closebtn")), HTCLIENT},
        {testing::CentreOf(*manager.FindControl(u"minbtn")), HTCLIENT},
        {testing::CentreOf(*manager.FindControl(u"aboutbtn")), HTCLIENT},
        {{500, 400}, HTCLIENT},
        {{0, 300}, HTCLIENT},    // no border zones: the edges do not resize
        {{999, 699}, HTCLIENT},
    };
    for (const Case& c : cases) EXPECT_EQ(HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(FrameWindow, AboutTitleBarIsCaptionExceptItsCloseButton) {
    CPaintManagerUI& manager = Open(u"about.xml", FrameKind::DIALOG);
    EXPECT_EQ(HitTest({50, 20}), HTCAPTION);   // the title label
    EXPECT_EQ(HitTest({400, 20}), HTCAPTION);
    EXPECT_EQ(HitTest({400, 40}), HTCLIENT);
    EXPECT_EQ(HitTest(testing::CentreOf(*manager.FindControl(u"closebtn"))), HTCLIENT);
}

TEST_F(FrameWindow, TheShapeIsRoundedAndKeptWhileMinimised) {
    Open(u"skin.xml", FrameKind::MAIN);
    const QRegion shape = QtWidgetOf(*window)->mask();
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(999, 699)));
    EXPECT_TRUE(shape.contains(QPoint(2, 0)));
    EXPECT_TRUE(shape.contains(QPoint(500, 350)));
    // The rounding takes pixels from the corners but no whole row or column, so the bounds are
    // still the full window.
    EXPECT_EQ(shape.boundingRect(), QRect(0, 0, 1000, 700));
    window->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Minimising goes through the window system and may complete later, so the mask is compared
    // once the state has been reached.
    ASSERT_TRUE(testing::WaitUntil([&] { return window->IsIconic(); }));
    EXPECT_EQ(QtWidgetOf(*window)->mask(), shape);
}

TEST_F(FrameWindow, CornerSizesDecideWhetherThereIsAShape) {
    struct Case {
        const char16_t* corner;
        bool shaped;
    };
    // A corner of 5 by 0 cuts nothing off, yet a mask is set, with the window's full rectangle as
    // bounds. With 0 by 0 no mask is set, which Qt reports as an empty region.
    const Case cases[] = {{u"0,0", false}, {u"5,0", true}};
    for (const Case& c : cases) {
        Open(u"<Window size=\"200,100\" roundcorner=\"" + std::u16string(c.corner) +
                 u"\"><VerticalLayout bkcolor=\"#FF000000\" /></Window>",
             FrameKind::DIALOG);
        EXPECT_EQ(!QtWidgetOf(*window)->mask().isEmpty(), c.shaped);
        if (c.shaped) {
            EXPECT_EQ(QtWidgetOf(*window)->mask().boundingRect(), QRect(0, 0, 200, 100));
        }
        window->DestroyWindow();
    }
}

TEST_F(FrameWindow, ActivationIsAnsweredWithoutTheSystemCaption) {
    Open(u"about.xml", FrameKind::DIALOG);
    // The two answers are opposite: 1 when the frame turns inactive (wParam 0) and 0 when it turns
    // active.
    EXPECT_EQ(window->SendMessage(WM_NCACTIVATE, 0, 0), 1);
    EXPECT_EQ(window->SendMessage(WM_NCACTIVATE, 1, 0), 0);
}

TEST_F(FrameWindow, MinMaxInfoCarriesMaximisedGeometryAndTheLayoutsMinimum) {
    Open(u"skin.xml", FrameKind::MAIN);
    MINMAXINFO info;
    // The message carries the structure's address and the handler fills it in place before
    // SendMessage returns.
    window->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const MonitorInfo monitor = window->GetMonitorInfo();
    // The position is relative to the monitor, not to the desktop: a work area starting at 1920,30
    // on a monitor at 1920,0 gives 0,30.
    EXPECT_EQ(info.ptMaxPosition, (UiPoint{monitor.work.left - monitor.monitor.left, monitor.work.top - monitor.monitor.top}));
    EXPECT_EQ(info.ptMaxSize, (UiPoint{monitor.work.right - monitor.monitor.left, monitor.work.bottom - monitor.monitor.top}));
    EXPECT_EQ(info.ptMinTrackSize, (UiPoint{800, 600}));

    // The about window passes the message on: only the layout's minimum is set.
    Open(u"about.xml", FrameKind::DIALOG);
    // A second structure, so values filled in for the main window cannot pass for answers of this
    // one.
    MINMAXINFO about;
    window->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&about));
    EXPECT_EQ(about.ptMaxSize, (UiPoint{0, 0}));
    EXPECT_EQ(about.ptMinTrackSize, (UiPoint{400, 300}));
}

TEST_F(FrameWindow, MainSystemCommands) {
    Open(u"skin.xml", FrameKind::MAIN);
    window->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Pending events run first, so a maximise that took effect late would still be seen by the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->IsZoomed());
    EXPECT_EQ(window->GetWindowRect().Width(), 1000);

    // SC_CLOSE asks the application to quit and leaves the window alone.
    window->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    // Closing is just a request to the application here; the same window is still used to minimise
    // below.
    EXPECT_NE(QtWidgetOf(*window), nullptr);
    EXPECT_TRUE(testing::TakeQuitRequest());

    window->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(testing::WaitUntil([&] { return window->IsIconic(); }));
}

TEST_F(FrameWindow, KillFocusStaysWithTheAboutWindow) {
    Open(u"about.xml", FrameKind::DIALOG);
    // The dialog answers 1 and the main window 0, so the reply depends on the kind of frame.
    EXPECT_EQ(window->SendMessage(WM_KILLFOCUS, 0, 0), 1);
    Open(u"skin.xml", FrameKind::MAIN);
    EXPECT_EQ(window->SendMessage(WM_KILLFOCUS, 0, 0), 0);
}

TEST_F(FrameWindow, DraggingTheCaptionMovesTheWindowAndDraggingAButtonDoesNot) {
    CPaintManagerUI& manager = Open(u"skin.xml", FrameKind::MAIN);
    const UiRect start = window->GetWindowRect();
    testing::PressMouse(*window, {500, 30});
    // Mouse positions stay in the window's coordinates of the press, as the window moves under them.
    QWidget* widget = QtWidgetOf(*window);
    const QPointF from(500, 30);
    // The press position on the screen is taken once, before anything moves. The steps are
    // measured from it, so the expected travel does not depend on where the window has got to.
    const QPoint pressGlobal = widget->mapToGlobal(from.toPoint());
    for (int step = 1; step <= 4; ++step) {
        const QPoint global = pressGlobal + QPoint(15 * step, 10 * step);
        // The local position is worked out again at each step, because the window has moved since
        // the last one.
        QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // Four steps of 15,10 end at 60,40. The release is at that same point and adds no movement, so
    // the window must have moved by exactly 60,40.
    const QPoint endGlobal = pressGlobal + QPoint(60, 40);
    QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(endGlobal), endGlobal, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    const UiRect moved = window->GetWindowRect();
    EXPECT_EQ(moved.left - start.left, 60);
    EXPECT_EQ(moved.top - start.top, 40);

    CControlUI* close = manager.FindControl(u"closebtn");
    const UiPoint at = testing::CentreOf(*close);
    testing::PressMouse(*window, at);
    testing::MoveMouse(*window, {at.x - 40, at.y + 30});
    // The left button is still held in this event, so it counts as a drag. It starts on the close
    // button, which is not caption, and must leave the window where the first drag put it.
    QMouseEvent drag(QEvent::MouseMove, QPointF(at.x - 80, at.y + 60),
                     widget->mapToGlobal(QPointF(at.x - 80, at.y + 60)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    testing::ReleaseMouse(*window, {at.x - 80, at.y + 60});
    EXPECT_EQ(window->GetWindowRect(), moved);
    // The release is far from the close button, so no click is due. The search covers the whole
    // history, so the caption drag must not have clicked either.
    for (const auto& n : window->Notifications()) EXPECT_NE(n.type, u"click");
}

}  // namespace
}  // namespace quillon
