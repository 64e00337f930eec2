// The main window on screens other than the usual: a work area shorter than
// the layout (run with QUILLON_TEST_SCREEN=1280x600), and a device pixel
// ratio of 2 (QUILLON_TEST_SCREEN=3840x2160*2: QT_SCALE_FACTOR=2 on a 3840×2160 screen).
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/utf.h"
#include "tests/ui/window/main_window_fixture.h"
#include "ui/about/about_dlg.h"

namespace quillon {
namespace {
using testing::MainWindowTest;

using SmallScreen = MainWindowTest;
using HiDpi = MainWindowTest;

bool Inside(const QRect& outer, const QRect& inner) { return outer.contains(inner); }

TEST_F(SmallScreen, TheMainWindowShrinksIntoTheWorkAreaWithEveryControlInView) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.height(), 700) << "run with a short screen";
    ASSERT_GE(area.height(), 600);
    FrameWnd& window = Open();
    const QRect frame = QtWidgetOf(window)->frameGeometry();
    EXPECT_TRUE(Inside(area, frame)) << frame.y() << "+" << frame.height();
    EXPECT_EQ(window.GetClientRect(), (UiRect{0, 0, 1000, area.height()}));
    // The list gives up the height; what lies below it stays in the window.
    for (const char16_t* name : {u"tomp4_btn", u"stop_btn", u"Progress", u"app_ver", u"save_file_btn"}) {
        const UiRect pos = Control(name).GetPos();
        EXPECT_LE(pos.bottom, area.height()) << Utf16ToUtf8(name);
        EXPECT_GT(pos.Height(), 0) << Utf16ToUtf8(name);
    }
    EXPECT_GT(static_cast<CListUI&>(Control(u"bhd_list")).GetBodyRect().Height(), 0);

    // The about window fits as it is, and stays in the work area too.
    bool checked = false;
    testing::RunSoon([&] {
        CWindowWnd* about = CWindowWnd::FindWindow(u"UIAboutFrame");
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->GetClientRect(), (UiRect{0, 0, 800, 600}));
        EXPECT_TRUE(Inside(area, QtWidgetOf(*about)->frameGeometry()));
        checked = true;
        about->Close(ABOUT_CLOSE_CODE);
    });
    ShowAboutWindow(window);
    EXPECT_TRUE(checked);
}

// Pairs of side-by-side pixels within rect (device pixels) that differ, taking
// pairs from even columns or from odd ones, whichever gives fewer. A picture
// painted at one pixel per unit and doubled has none in one of the two: each
// unit became two equal pixels.
int SplitPairs(const QImage& image, const QRect& rect) {
    int split[2] = {0, 0};
    for (int phase = 0; phase < 2; ++phase) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left() + phase; x + 1 <= rect.right(); x += 2) {
                split[phase] += image.pixel(x, y) != image.pixel(x + 1, y);
            }
        }
    }
    return std::min(split[0], split[1]);
}

TEST_F(HiDpi, TextAndPicturesAreDrawnAtTheScreensResolution) {
    FrameWnd& window = Open();
    ASSERT_EQ(QtWidgetOf(window)->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    const QImage image = RenderWindow(window);
    ASSERT_EQ(image.size(), QSize(2000, 1400));
    const struct {
        const char* name;
        QRect logical;
    } areas[] = {
        // A 42×24 cell of the skin over 84×48 pixels: blended, not doubled.
        {"the close button's picture", ToQRect(Control(u"closebtn").GetPos())},
        {"the minimise button's picture", ToQRect(Control(u"minbtn").GetPos())},
        {"the title text", QRect(57, 12, 200, 36)},
        {"the version text", ToQRect(Control(u"app_ver").GetPos())},
        {"a button's caption", ToQRect(Control(u"add_file_btn").GetPos())},
    };
    for (const auto& area : areas) {
        const QRect device(area.logical.topLeft() * 2, area.logical.size() * 2);
        EXPECT_GT(SplitPairs(image, device), 0) << area.name;
    }
}

}  // namespace
}  // namespace quillon
