// Pixels of the two layouts as the toolkit paints them, at places that a wrong
// layout, a wrong colour notation or a wrong sprite cell would change.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/toolkit/support/layout_window_test.h"
#include "tests/toolkit/support/toolkit_test_support.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

using testing::Near;

class Rendering : public testing::LayoutWindowTest {
protected:
    CPaintManagerUI& Open(std::u16string layout) { return OpenWindow(std::move(layout), WS_OVERLAPPEDWINDOW); }
    QImage Shot() { return RenderWindow(*window); }
};

QImage SkinImage(std::u16string_view name) {
    const auto bytes = CPaintManagerUI::LoadResource(name);
    QImage image;
    if (bytes) image.loadFromData(bytes->data(), static_cast<int>(bytes->size()));
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels in rect whose colour is close to colour.
int CountNear(const QImage& image, const UiRect& rect, QColor colour, int tolerance) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += Near(image.pixelColor(x, y), colour, tolerance);
    }
    return count;
}

TEST_F(Rendering, MainWindowBackgroundsFollowTheLayout) {
    Open(u"skin.xml");
    const QImage shot = Shot();
    ASSERT_EQ(shot.size(), QSize(1000, 700));
    // Title bar: a vertical gradient from #555555 at the top to #606060 at its last row.
    EXPECT_TRUE(Near(shot.pixelColor(600, 0), QColor(0x55, 0x55, 0x55))) << shot.pixelColor(600, 0).name().toStdString();
    EXPECT_TRUE(Near(shot.pixelColor(600, 51), QColor(0x60, 0x60, 0x60))) << shot.pixelColor(600, 51).name().toStdString();
    EXPECT_LT(shot.pixelColor(600, 10).red(), shot.pixelColor(600, 40).red());
    // The middle section between its border and the list.
    EXPECT_TRUE(Near(shot.pixelColor(7, 300), QColor(0x50, 0x50, 0x50)));
    // The empty list shows the dark middle through a faint grey (alpha 0x0F), not opaque #AAAAAA.
    const QColor body = shot.pixelColor(500, 300);
    EXPECT_TRUE(Near(body, QColor(0x55, 0x55, 0x55), 1)) << body.name().toStdString();
    // The edit's white field and the progress bar's grey.
    EXPECT_TRUE(Near(shot.pixelColor(80, 560), QColor(Qt::white)));
    EXPECT_TRUE(Near(shot.pixelColor(20, 637), QColor(0x99, 0x99, 0x99)));
    // The root's gradient shows in the status bar; the control naming the missing cloud.png draws nothing.
    EXPECT_EQ(shot.pixelColor(558, 682), shot.pixelColor(530, 682));
}

TEST_F(Rendering, WindowCornersAreRounded) {
    Open(u"skin.xml");
    const QImage shot = Shot();
    for (const QPoint corner : {QPoint(0, 0), QPoint(999, 0), QPoint(0, 699), QPoint(999, 699)}) {
        EXPECT_EQ(shot.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    }
    for (const QPoint inside : {QPoint(2, 0), QPoint(0, 2), QPoint(997, 699), QPoint(500, 350)}) {
        EXPECT_EQ(shot.pixelColor(inside).alpha(), 255) << inside.x() << "," << inside.y();
    }
}

TEST_F(Rendering, ProgressFillCoversItsShareOfTheBar) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    auto* progress = static_cast<CProgressUI*>(manager.FindControl(u"Progress"));
    progress->SetValue(455);
    progress->SetText(u"45.5%");
    const QImage shot = Shot();
    const QColor fill(0x29, 0x29, 0xC3);
    const UiRect& bar = progress->GetPos();
    // 45.5 % of 980 pixels: the fill ends at x 455.
    EXPECT_EQ(progress->GetFilledRect(), (UiRect{bar.left, bar.top, 455, bar.bottom}));
    EXPECT_TRUE(Near(shot.pixelColor(bar.left + 2, bar.top + 2), fill));
    EXPECT_TRUE(Near(shot.pixelColor(453, bar.top + 2), fill));
    EXPECT_TRUE(Near(shot.pixelColor(457, bar.top + 2), QColor(0x99, 0x99, 0x99)));
    // The blue border lies over the fill; the white text sits in the middle of the bar.
    EXPECT_TRUE(Near(shot.pixelColor(bar.left + 100, bar.top), QColor(0, 0, 0xFF)));
    const UiRect middle{bar.left + bar.Width() / 2 - 40, bar.top + 2, bar.left + bar.Width() / 2 + 40, bar.bottom - 2};
    EXPECT_GT(CountNear(shot, middle, Qt::white, 40), 10);
}

TEST_F(Rendering, TitleButtonsShowTheirSpriteCellPerState) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    const QImage sprite = SkinImage(u"btn_close.png");
    ASSERT_EQ(sprite.size(), QSize(126, 24));
    // An opaque pixel of the glyph, the same place in every cell.
    QPoint glyph(-1, -1);
    for (int y = 0; y < 24 && glyph.x() < 0; ++y) {
        for (int x = 0; x < 42; ++x) {
            if (sprite.pixelColor(84 + x, y).alpha() == 255 && sprite.pixelColor(x, y).alpha() == 255 &&
                sprite.pixelColor(42 + x, y).alpha() == 255) {
                glyph = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(glyph.x(), 0);
    CControlUI* close = manager.FindControl(u"closebtn");
    const int x = close->GetPos().left + glyph.x();
    const int y = close->GetPos().top + glyph.y();

    EXPECT_EQ(Shot().pixelColor(x, y), sprite.pixelColor(84 + glyph.x(), glyph.y())) << "normal cell";
    testing::HoverControl(*window, *close);
    EXPECT_EQ(Shot().pixelColor(x, y), sprite.pixelColor(42 + glyph.x(), glyph.y())) << "hot cell";
    testing::PressMouse(*window, testing::CentreOf(*close));
    EXPECT_EQ(Shot().pixelColor(x, y), sprite.pixelColor(glyph.x(), glyph.y())) << "pushed cell";
    // Released away from the button: no click.
    testing::ReleaseMouse(*window, {500, 300});
    for (const auto& received : window->Notifications()) EXPECT_NE(received.type, u"click");
}

TEST_F(Rendering, TitleIconIsPlacedByItsDest) {
    Open(u"skin.xml");
    const QImage shot = Shot();
    // The icon's container starts at x 1 (the root's inset); dest moves the picture by (4, 2).
    for (int y = 0; y < 48; ++y) {
        for (int x = 1; x < 5; ++x) ASSERT_EQ(shot.pixelColor(x, y), shot.pixelColor(600, y)) << x << "," << y;
    }
    for (int x = 1; x < 49; ++x) ASSERT_EQ(shot.pixelColor(x, 1), shot.pixelColor(600, 1)) << x;
    EXPECT_GT(CountNear(shot, {5, 2, 49, 48}, QColor(0xA6, 0x1E, 0x00), 8), 300);
}

TEST_F(Rendering, ActionButtonTextColoursIgnoreTheirAlpha) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    CControlUI* button = manager.FindControl(u"clear_list_btn");
    const UiRect& rect = button->GetPos();
    // "#FFFFFFF" has alpha 0x0F but is drawn as white; "FF0000" (alpha 0) is drawn red when hot.
    const QImage normal = Shot();
    EXPECT_GT(CountNear(normal, rect, Qt::white, 30), 20);
    EXPECT_EQ(CountNear(normal, rect, Qt::red, 60), 0);
    testing::HoverControl(*window, *button);
    const QImage hot = Shot();
    EXPECT_GT(CountNear(hot, rect, Qt::red, 60), 20);
    testing::PressMouse(*window, testing::CentreOf(*button));
    EXPECT_GT(CountNear(Shot(), rect, Qt::yellow, 60), 20);
    testing::ReleaseMouse(*window, testing::CentreOf(*button));
}

TEST_F(Rendering, ListRowsAlternateAndShowTheCallbackTexts) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    auto* list = static_cast<CListUI*>(manager.FindControl(u"bhd_list"));
    struct Texts : IListCallbackUI {
        const char16_t* GetItemText(CControlUI* row, int index, int column) override {
            row->SetUserData(column == 0 ? u"D:\\rec\\a.bhd" : (index == 1 ? u"完成" : u"等待"));
            return row->GetUserData().c_str();
        }
    } texts;
    list->SetTextCallback(&texts);
    for (int i = 0; i < 3; ++i) list->Add(new CListTextElementUI);
    list->SelectItem(2);
    const QImage shot = Shot();
    const UiRect row0 = list->GetRowRect(0);
    const UiRect row1 = list->GetRowRect(1);
    const UiRect row2 = list->GetRowRect(2);
    EXPECT_EQ(row0.top, list->GetBodyRect().top);
    const int x = list->GetColumnRect(1).right + 20;  // right of the columns: background only
    EXPECT_TRUE(Near(shot.pixelColor(x, row0.top + 2), QColor(0xE2, 0xDD, 0xDF)));
    EXPECT_TRUE(Near(shot.pixelColor(x, row1.top + 2), QColor(0x55, 0x55, 0x55), 1)) << "odd rows show the list";
    EXPECT_FALSE(Near(shot.pixelColor(x, row2.top + 2), QColor(0xE2, 0xDD, 0xDF))) << "the selection shows";
    // The path is drawn in the item colour, blue.
    EXPECT_GT(CountNear(shot, {row0.left, row0.top, row0.left + 120, row0.bottom}, QColor(0, 0, 0xFF), 80), 10);
    list->SetTextCallback(nullptr);
}

TEST_F(Rendering, ListHeaderCellsShowTheirStateImagesAndSeparators) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    auto* list = static_cast<CListUI*>(manager.FindControl(u"bhd_list"));
    CControlUI* status = list->GetHeader()->GetItemAt(1);
    const UiRect cell = status->GetPos();
    const QColor line(0xC6, 0xCF, 0xD8);
    const QColor red(0xCC, 0x00, 0x00);
    QImage shot = Shot();
    EXPECT_TRUE(Near(shot.pixelColor(cell.left + 10, cell.top), line)) << "the header background's top line";
    EXPECT_TRUE(Near(shot.pixelColor(cell.right - 1, cell.top + 10), line)) << "the separator at the right edge";
    testing::HoverControl(*window, *status);
    shot = Shot();
    EXPECT_TRUE(Near(shot.pixelColor(cell.left + 10, cell.top), red)) << "hot: the red top line";
    EXPECT_TRUE(Near(shot.pixelColor(cell.left + 10, cell.bottom - 1), line)) << "hot keeps the bottom line";
    testing::PressMouse(*window, testing::CentreOf(*status));
    shot = Shot();
    EXPECT_TRUE(Near(shot.pixelColor(cell.left + 10, cell.top), red));
    EXPECT_FALSE(Near(shot.pixelColor(cell.left + 10, cell.bottom - 1), line)) << "pushed has no bottom line";
    testing::ReleaseMouse(*window, testing::CentreOf(*status));
    // The other column stays as it was.
    const UiRect first = list->GetHeader()->GetItemAt(0)->GetPos();
    EXPECT_TRUE(Near(Shot().pixelColor(first.left + 10, first.top), line));
}

TEST_F(Rendering, AboutWindowBands) {
    Open(u"about.xml");
    const QImage shot = Shot();
    ASSERT_EQ(shot.size(), QSize(800, 600));
    EXPECT_TRUE(Near(shot.pixelColor(300, 0), QColor(0x77, 0x77, 0x77)));
    EXPECT_TRUE(Near(shot.pixelColor(300, 39), QColor(0x60, 0x60, 0x60)));
    EXPECT_TRUE(Near(shot.pixelColor(400, 120), QColor(0xDD, 0xDD, 0xDD)));
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shot.pixelColor(799, 599).alpha(), 0);
}

}  // namespace
}  // namespace quillon
