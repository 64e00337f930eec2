// Mouse input through real Qt events: clicks become "click" notifications
// from the right control, lists select, scroll and paint only what is seen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "tests/toolkit/support/layout_window_test.h"
#include "tests/toolkit/support/toolkit_test_support.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

// Sends Qt mouse events to a shown layout window and reads back the notifications it has
// collected. Notifications pile up from the opening on, so tests compare counts before and after
// an action or look at the last entry. ListInput adds a list filled with rows whose texts come
// from a counting callback. That counter is how the painting tests learn which rows were drawn, so
// they reset it just before the paint they measure.
class Input : public testing::LayoutWindowTest {
protected:
    CPaintManagerUI& Open(std::u16string layout) {
        CPaintManagerUI& manager = OpenWindow(std::move(layout), WS_OVERLAPPEDWINDOW);
        window->ShowWindow();
        return manager;
    }
    // Returns copies in order of arrival, taken from the whole history of the window and not just
    // since the last call.
    std::vector<LayoutWindow::Received> Clicks() const {
        std::vector<LayoutWindow::Received> clicks;
        for (const auto& n : window->Notifications()) {
            if (n.type == u"click") clicks.push_back(n);
        }
        return clicks;
    }
};

TEST_F(Input, EveryButtonOfTheMainWindowClicksAsItself) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    const std::u16string_view names[] = {u"aboutbtn",      u"minbtn",         u"closebtn",      u"clear_list_btn",
                                         u"delete_list_btn", u"reset_list_btn", u"add_file_btn",  u"save_file_btn",
                                         u"tomp4_btn",     u"pause_btn",      u"stop_btn"};
    for (const std::u16string_view name : names) {
        CControlUI* button = manager.FindControl(name);
        ASSERT_NE(button, nullptr);
        // Earlier clicks stay in the history, so exactly one more is expected for each button.
        const std::size_t before = Clicks().size();
        testing::ClickControl(*window, *button);
        const auto clicks = Clicks();
        ASSERT_EQ(clicks.size(), before + 1) << std::string(name.begin(), name.end());
        EXPECT_EQ(clicks.back().sender, button);
        EXPECT_EQ(clicks.back().sender->GetName(), name);
    }
}

TEST_F(Input, AClickNeedsPressAndReleaseOnTheSameEnabledButton) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    CControlUI* start = manager.FindControl(u"tomp4_btn");
    CControlUI* stop = manager.FindControl(u"stop_btn");
    // First a press on one button with the release on another, then a press on no button with the
    // release on one. Neither pair may click.
    testing::PressMouse(*window, testing::CentreOf(*start));
    testing::ReleaseMouse(*window, testing::CentreOf(*stop));
    testing::PressMouse(*window, {500, 300});
    testing::ReleaseMouse(*window, testing::CentreOf(*stop));
    // Labels, the list and empty space do not click.
    testing::ClickAt(*window, {40, 570});
    testing::ClickAt(*window, {600, 20});
    start->SetEnabled(false);
    testing::ClickControl(*window, *start);
    EXPECT_TRUE(Clicks().empty());
    // The same button clicks once it is enabled again, which shows that the silence before came
    // from the disabled state and not from a missed position.
    start->SetEnabled(true);
    testing::ClickControl(*window, *start);
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0].sender, start);
}

TEST_F(Input, TheFirstPaintAnnouncesTheWindow) {
    Open(u"skin.xml");
    // The notification comes with the first paint, which may happen after Open returns, hence the
    // wait.
    ASSERT_TRUE(testing::WaitUntil([&] { return !window->Notifications().empty(); }));
    EXPECT_EQ(window->Notifications().front().type, u"windowinit");
}

TEST_F(Input, HoveringShowsTheToolTip) {
    CPaintManagerUI& manager = Open(u"skin.xml");
    CControlUI* close = manager.FindControl(u"closebtn");
    EXPECT_EQ(testing::HoverToolTip(*window, testing::CentreOf(*close)), QStringLiteral("关闭退出"));
    // A tip that looks like markup is shown as written.
    close->SetToolTip(u"<b>x</b> &amp; <img src=\"/etc/x.png\">");
    // The entity must come back undecoded too, as the five characters of &amp;.
    EXPECT_EQ(testing::HoverToolTip(*window, testing::CentreOf(*close)),
              QStringLiteral("<b>x</b> &amp; <img src=\"/etc/x.png\">"));
}

// Texts for a list, counting how often the list asks.
struct CountingTexts : IListCallbackUI {
    // The text is kept in the row, so the returned pointer stays usable after the call; a local
    // string would be gone. The next request for the same row overwrites it. Column 0 is "path"
    // and the last digit of the index, so row 12 gives "path2"; other columns share one fixed
    // text.
    const char16_t* GetItemText(CControlUI* row, int index, int column) override {
        ++calls;
        lastIndex = index;
        row->SetUserData(column == 0 ? u"path" + std::u16string(1, static_cast<char16_t>(u'0' + index % 10))
                                     : std::u16string(u"等待"));
        return row->GetUserData().c_str();
    }
    int calls = 0;
    int lastIndex = -1;
};

class ListInput : public Input {
protected:
    // The rows get no text of their own; what they show comes from the callback. They are created
    // with new and handed to the list.
    CListUI& OpenList(int rows) {
        CPaintManagerUI& manager = Open(u"skin.xml");
        list = static_cast<CListUI*>(manager.FindControl(u"bhd_list"));
        list->SetTextCallback(&texts);
        for (int i = 0; i < rows; ++i) list->Add(new CListTextElementUI);
        return *list;
    }
    void TearDown() override {
        // The callback is a member of this fixture and is destroyed before the base fixture's
        // members, so the list must let go of it first. The pointer is null when a test never
        // opened a list.
        if (list) list->SetTextCallback(nullptr);
        Input::TearDown();
    }
    CListUI* list = nullptr;
    CountingTexts texts;
};

TEST_F(ListInput, ClickingARowSelectsItAndRemovingRowsKeepsTheSelectionRight) {
    CListUI& rows = OpenList(3);
    testing::ClickAt(*window, {100, rows.GetRowRect(1).top + 3});
    EXPECT_EQ(rows.GetCurSel(), 1);
    bool selected = false;
    // A click can cause several notifications, so the selection is searched for rather than
    // expected last.
    for (const auto& n : window->Notifications()) selected = selected || (n.type == u"itemselect" && n.sender == &rows);
    EXPECT_TRUE(selected);
    // Removing a row above the selection moves it up with its row.
    rows.RemoveAt(0);
    EXPECT_EQ(rows.GetCurSel(), 0);
    EXPECT_EQ(rows.GetCount(), 2);
    // Remaining rows are renumbered: the last of three has index 1 once row 0 is gone.
    EXPECT_EQ(static_cast<CListElementUI*>(rows.GetItemAt(1))->GetIndex(), 1);
    // Removing the selected row leaves nothing selected.
    rows.RemoveAt(0);
    EXPECT_EQ(rows.GetCurSel(), -1);
    EXPECT_FALSE(rows.RemoveAt(5));
    // Below the last row is no row.
    testing::ClickAt(*window, {100, rows.GetRowRect(3).top + 3});
    EXPECT_EQ(rows.GetCurSel(), -1);
}

TEST_F(ListInput, RowsKeepTheirTagsAndTheCallbackGetsTheRowsIndex) {
    CListUI& rows = OpenList(0);
    for (std::uintptr_t tag : {11u, 22u, 33u}) {
        auto* row = new CListTextElementUI;
        row->SetTag(tag);
        rows.Add(row);
    }
    EXPECT_EQ(rows.GetItemAt(2)->GetTag(), 33u);
    EXPECT_EQ(rows.GetItemAt(3), nullptr);
    auto* row = static_cast<CListTextElementUI*>(rows.GetItemAt(2));
    EXPECT_EQ(std::u16string(row->GetText(0)), u"path2");
    EXPECT_EQ(texts.lastIndex, 2);
    // Removing row 0 leaves this row object in place but moves its index from 2 to 1, and the
    // callback must be given the new one.
    rows.RemoveAt(0);
    EXPECT_EQ(std::u16string(row->GetText(1)), u"等待");
    EXPECT_EQ(texts.lastIndex, 1);
}

TEST_F(ListInput, HeaderClicksAndTheContextMenuNotify) {
    CListUI& rows = OpenList(2);
    CControlUI* item = rows.GetHeader()->GetItemAt(1);
    testing::ClickControl(*window, *item);
    ASSERT_FALSE(window->Notifications().empty());
    EXPECT_EQ(window->Notifications().back().type, u"headerclick");
    EXPECT_EQ(window->Notifications().back().sender, item);
    QWidget* widget = QtWidgetOf(*window);
    const QPointF at(100, rows.GetRowRect(0).top + 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // The press alone opens the menu; no release is sent. The sender is the list, although the
    // point lies on its first row.
    QApplication::sendEvent(widget, &press);
    EXPECT_EQ(window->Notifications().back().type, u"menu");
    EXPECT_EQ(window->Notifications().back().sender, &rows);
}

TEST_F(ListInput, TheWheelAndTheThumbScrollWithinRange) {
    CListUI& rows = OpenList(100);
    ASSERT_TRUE(rows.IsScrollBarShown());
    const UiPoint inside{200, rows.GetBodyRect().top + 50};
    testing::Wheel(*window, inside, -120);
    // One wheel notch of 120 scrolls three rows.
    EXPECT_EQ(rows.GetScrollPos(), 3 * rows.GetRowHeight());
    testing::Wheel(*window, inside, 240);
    // Two notches up would go six rows back from row three, so the position stops at 0.
    EXPECT_EQ(rows.GetScrollPos(), 0);
    // A hundred notches ask for 300 rows where there are 100, so the position must stop at the end
    // of the range.
    for (int i = 0; i < 100; ++i) testing::Wheel(*window, inside, -120);
    EXPECT_EQ(rows.GetScrollPos(), rows.GetScrollRange());
    EXPECT_EQ(rows.GetScrollRange(), 100 * rows.GetRowHeight() - rows.GetBodyRect().Height());

    rows.SetScrollPos(0);
    const UiRect thumb = rows.GetScrollThumbRect();
    // The thumb is gripped 2 pixels below its top and pulled 50 pixels past the body, which must
    // stop at the range's end as the wheel does.
    testing::PressMouse(*window, {(thumb.left + thumb.right) / 2, thumb.top + 2});
    testing::MoveMouse(*window, {(thumb.left + thumb.right) / 2, rows.GetBodyRect().bottom + 50});
    testing::ReleaseMouse(*window, {(thumb.left + thumb.right) / 2, rows.GetBodyRect().bottom + 50});
    EXPECT_EQ(rows.GetScrollPos(), rows.GetScrollRange()) << "dragging the thumb to the end";
    // Selecting a row out of view scrolls it into view.
    rows.SelectItem(10);
    EXPECT_LE(rows.GetRowRect(10).bottom, rows.GetBodyRect().bottom);
    EXPECT_GE(rows.GetRowRect(10).top, rows.GetBodyRect().top);
}

TEST_F(ListInput, PaintingTenThousandRowsAsksOnlyForTheRowsInView) {
    CListUI& rows = OpenList(10000);
    // One more than the rows that fit whole, since a scroll position between rows shows a part of
    // one at each edge. Asking for each row's two columns would take 20000 calls instead.
    const int visibleRows = rows.GetBodyRect().Height() / rows.GetRowHeight() + 1;
    // The start, a position deep in the list, and the end. The end has to come last, because the
    // check after the loop expects the final row to be the last one asked for.
    for (int scroll : {0, 123457, rows.GetScrollRange()}) {
        rows.SetScrollPos(scroll);
        texts.calls = 0;
        RenderWindow(*window);
        // Two columns per row drawn.
        EXPECT_GT(texts.calls, 0);
        EXPECT_LE(texts.calls, 2 * (visibleRows + 1)) << "scroll " << scroll;
    }
    EXPECT_EQ(texts.lastIndex, 9999);
}

TEST_F(ListInput, InvalidatingARowRepaintsThatRowOnly) {
    CListUI& rows = OpenList(50);
    // Let the window settle: showing and activating it repaint it whole.
    testing::WaitUntil([&] {
        texts.calls = 0;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        return texts.calls == 0;
    });
    rows.GetItemAt(5)->Invalidate();
    ASSERT_TRUE(testing::WaitUntil([&] { return texts.calls > 0; }));
    // A further round of events lets a wider repaint that is still waiting add to the count, so
    // the exact 2 below (one row, two columns) would catch it.
    QApplication::processEvents();
    EXPECT_EQ(texts.calls, 2);
    EXPECT_EQ(texts.lastIndex, 5);
}

}  // namespace
}  // namespace quillon
