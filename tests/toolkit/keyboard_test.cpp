// The keyboard through real Qt key events: Tab moves the focus along the tab
// stops with a mark the toolkit draws, Enter and Space click the focused
// button, the arrow and page keys move a list's selection, and bound keys
// stand for their controls.
#include <gtest/gtest.h>

#include "tests/toolkit/support/layout_window_test.h"
#include "tests/toolkit/support/toolkit_test_support.h"

namespace quillon {
namespace {

// Sends key events to the main window's layout and reads back the focus, the selection, the click
// notifications and the rendered pixels. Open shows the window with no control focused; a test
// then reaches a control with Tab, with a click or by setting the focus on the paint manager.
// Bound keys are tested one level lower, by calling ActivateBoundControl with a simulated modifier
// state. Several tests are sequences in which each key starts from the focus or selection the
// previous one left, so their steps cannot be reordered freely.
class Keyboard : public testing::LayoutWindowTest {
protected:
    CPaintManagerUI& Open() {
        CPaintManagerUI& manager = OpenWindow(u"skin.xml", WS_OVERLAPPEDWINDOW);
        window->ShowWindow();
        return manager;
    }
    // A missing focus becomes a readable name, so that whole walks can be compared as lists of
    // strings without a null check at each step.
    std::u16string FocusName() const {
        const CControlUI* focus = window->PaintManager().GetFocus();
        return focus ? focus->GetName() : u"(none)";
    }
    // Adds up one sender's clicks since the window was opened; the comparison counts as 0 or 1.
    int Clicks(const CControlUI* sender) const {
        int clicks = 0;
        for (const auto& n : window->Notifications()) clicks += n.type == u"click" && n.sender == sender;
        return clicks;
    }
};

TEST_F(Keyboard, TabAndShiftTabWalkTheButtonsAndTheListInVisualOrder) {
    CPaintManagerUI& manager = Open();
    const std::vector<std::u16string> order = {
        u"aboutbtn",     u"minbtn",   u"closebtn",      u"clear_list_btn", u"delete_list_btn", u"reset_list_btn",
        u"add_file_btn", u"bhd_list", u"save_file_btn", u"tomp4_btn",      u"pause_btn",       u"stop_btn"};
    EXPECT_EQ(manager.GetFocus(), nullptr) << "nothing has the focus before the keyboard is used";
    std::vector<std::u16string> forward;
    // The loop runs once more than there are stops: twelve presses visit each stop, starting from
    // no focus at all, and the thirteenth has to come round to the first.
    for (std::size_t i = 0; i <= order.size(); ++i) {
        testing::PressKey(*window, Qt::Key_Tab);
        forward.push_back(FocusName());
    }
    std::vector<std::u16string> expected = order;
    expected.push_back(order.front());  // round the end
    EXPECT_EQ(forward, expected);

    std::vector<std::u16string> backward;
    for (std::size_t i = 0; i < 3; ++i) {
        // Qt reports Shift+Tab as its own key, Key_Backtab. The walk starts on the first button,
        // so its first step already wraps backwards to the last.
        testing::PressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
        backward.push_back(FocusName());
    }
    EXPECT_EQ(backward, (std::vector<std::u16string>{u"stop_btn", u"pause_btn", u"tomp4_btn"}));

    // Disabled and hidden controls are no stops.
    manager.FindControl(u"tomp4_btn")->SetEnabled(false);
    manager.FindControl(u"pause_btn")->SetVisible(false);
    testing::PressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), u"save_file_btn");
    // Going forward from save_file_btn passes over both the disabled and the hidden button.
    testing::PressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(FocusName(), u"stop_btn");
}

TEST_F(Keyboard, TheFocusMarkIsDrawnAfterTabAndHiddenByAClick) {
    CPaintManagerUI& manager = Open();
    const UiRect about = manager.FindControl(u"aboutbtn")->GetPos();
    // The mark's corner: on the button's picture, three pixels in.
    const UiPoint corner{about.left + 3, about.top + 3};
    // The reference picture is taken before any key is pressed, so it shows the window without a
    // mark.
    const QImage before = RenderWindow(*window);
    testing::PressKey(*window, Qt::Key_Tab);
    ASSERT_EQ(FocusName(), u"aboutbtn");
    const QImage marked = RenderWindow(*window);
    EXPECT_NE(marked.pixelColor(corner.x, corner.y), before.pixelColor(corner.x, corner.y));
    int changed = 0;
    for (int x = about.left + 3; x < about.right - 3; ++x) changed += marked.pixel(x, about.top + 3) != before.pixel(x, about.top + 3);
    // The row compared leaves out three pixels at each side. A third of it has to change, so a
    // broken line passes but a few stray pixels do not: a button 42 wide has 36 pixels there and
    // needs more than 12.
    EXPECT_GT(changed, (about.Width() - 6) / 3) << "a line along the top edge";

    // A click elsewhere hides the mark; the mouse behaves as before.
    testing::ClickAt(*window, {500, 300});
    const QImage clicked = RenderWindow(*window);
    EXPECT_EQ(clicked.pixelColor(corner.x, corner.y), before.pixelColor(corner.x, corner.y));
    EXPECT_FALSE(manager.IsFocusMarkShown());

    // A click on a button moves the focus there, unmarked; Ctrl or Shift alone leave it so, another key shows it.
    testing::ClickControl(*window, *manager.FindControl(u"reset_list_btn"));
    ASSERT_EQ(FocusName(), u"reset_list_btn");
    for (const int modifier : {Qt::Key_Control, Qt::Key_Shift}) testing::PressKey(*window, modifier);
    EXPECT_FALSE(manager.IsFocusMarkShown());
    // This letter has no effect on the focused button, so the mark appears because a key was used
    // and not because the focus moved.
    testing::PressKey(*window, Qt::Key_A);
    EXPECT_TRUE(manager.IsFocusMarkShown());
}

TEST_F(Keyboard, EnterAndSpaceClickTheFocusedButtonOncePerPress) {
    CPaintManagerUI& manager = Open();
    CControlUI* start = manager.FindControl(u"tomp4_btn");
    testing::PressKey(*window, Qt::Key_Return);
    EXPECT_EQ(Clicks(start), 0) << "no focus: nothing is clicked";
    // Setting the focus directly keeps the test independent of the tab order.
    manager.SetFocus(start);
    struct Case {
        int key;
        bool autoRepeat;
        int clicks;
    };
    const Case cases[] = {
        {Qt::Key_Return, false, 1}, {Qt::Key_Enter, false, 1}, {Qt::Key_Space, false, 1},
        {Qt::Key_Space, true, 0},  // a held key clicks once, on its first press
        {Qt::Key_A, false, 0},
    };
    for (const Case& c : cases) {
        const int before = Clicks(start);
        testing::PressKey(*window, c.key, Qt::NoModifier, c.autoRepeat);
        EXPECT_EQ(Clicks(start) - before, c.clicks) << c.key;
    }
    start->SetEnabled(false);
    testing::PressKey(*window, Qt::Key_Return);
    // The total is counted over the whole test: one click each from Return, Enter and Space, and
    // none from the repeat, the letter, or the presses without focus or while disabled.
    EXPECT_EQ(Clicks(start), 3) << "a disabled button does not click";
}

TEST_F(Keyboard, ClickingAButtonOrARowMovesTheFocusThere) {
    CPaintManagerUI& manager = Open();
    auto* list = static_cast<CListUI*>(manager.FindControl(u"bhd_list"));
    for (int i = 0; i < 3; ++i) list->Add(new CListTextElementUI);
    testing::ClickControl(*window, *manager.FindControl(u"reset_list_btn"));
    EXPECT_EQ(FocusName(), u"reset_list_btn");
    const UiRect row = list->GetRowRect(2);
    // Clicking the middle of a row gives the focus to the list as a whole, not to the row control.
    testing::ClickAt(*window, {(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    EXPECT_EQ(FocusName(), u"bhd_list");
    // A click on what takes no focus leaves it where it was.
    testing::ClickControl(*window, *manager.FindControl(u"app_ver"));
    EXPECT_EQ(FocusName(), u"bhd_list");
}

TEST_F(Keyboard, NavigationKeysMoveTheListsSelectionAndKeepItInView) {
    CPaintManagerUI& manager = Open();
    auto* list = static_cast<CListUI*>(manager.FindControl(u"bhd_list"));
    constexpr int ROWS = 60;
    for (int i = 0; i < ROWS; ++i) list->Add(new CListTextElementUI);
    const int page = list->GetBodyRect().Height() / list->GetRowHeight();
    // These limits keep the expected rows apart. A page above two rows cannot be confused with a
    // single Down, and one below half the list cannot reach the other end in one step.
    ASSERT_GT(page, 2);
    ASSERT_LT(page, ROWS / 2);
    manager.SetFocus(list);
    struct Case {
        const char* name;
        int key;
        int selection;
    };
    // Each selection follows from the case before it. With a page of 10, Page Down goes from row 0
    // to 10, End to 59, Page Up back to 49 and Home to 0.
    const Case cases[] = {
        {"Down without a selection takes the first row", Qt::Key_Down, 0},
        {"Down", Qt::Key_Down, 1},
        {"Up", Qt::Key_Up, 0},
        {"Up stays on the first row", Qt::Key_Up, 0},
        {"Page Down moves a page", Qt::Key_PageDown, page},
        {"End takes the last row", Qt::Key_End, ROWS - 1},
        {"Down stays on the last row", Qt::Key_Down, ROWS - 1},
        {"Page Up moves a page back", Qt::Key_PageUp, ROWS - 1 - page},
        {"Home takes the first row", Qt::Key_Home, 0},
        {"Page Up stays on the first row", Qt::Key_PageUp, 0},
        {"a letter changes nothing", Qt::Key_X, 0},
    };
    for (const Case& c : cases) {
        testing::PressKey(*window, c.key);
        EXPECT_EQ(list->GetCurSel(), c.selection) << c.name;
        // The row has to lie fully inside the body, so a row cut by the edge counts as out of
        // view.
        const UiRect row = list->GetRowRect(list->GetCurSel());
        EXPECT_GE(row.top, list->GetBodyRect().top) << c.name;
        EXPECT_LE(row.bottom, list->GetBodyRect().bottom) << c.name;
    }
    // Scrolled away with the wheel, a key brings the selection back into view.
    testing::Wheel(*window, testing::CentreOf(*list), -120 * 10);
    // The selection is already on the first row, so Home changes nothing there; the list must
    // scroll even when the selected index stays the same.
    testing::PressKey(*window, Qt::Key_Home);
    EXPECT_EQ(list->GetScrollPos(), 0);
}

TEST_F(Keyboard, BoundKeysActivateTheirControlWithTheSameClick) {
    CPaintManagerUI& manager = Open();
    CControlUI* add = manager.FindControl(u"add_file_btn");
    CControlUI* remove = manager.FindControl(u"delete_list_btn");
    CControlUI* list = manager.FindControl(u"bhd_list");
    // An empty whenFocus makes the key work wherever the focus is, even with none. The second
    // binding needs the list to be focused.
    const KeyBinding bindings[] = {
        {.key = 'O', .control = true, .whenFocus = {}, .target = u"add_file_btn"},
        {.key = VK_DELETE, .control = false, .whenFocus = u"bhd_list", .target = u"delete_list_btn"},
    };
    struct Case {
        const char* name;
        WPARAM key;
        bool control;
        CControlUI* focus;
        CControlUI* clicked;  // null: nothing
    };
    // The Ctrl state has to match in both directions: O without Ctrl is refused, and so is Delete
    // with it, although the list has the focus.
    const Case cases[] = {
        {"Ctrl+O", 'O', true, nullptr, add},
        {"O alone", 'O', false, nullptr, nullptr},
        {"Delete in the list", VK_DELETE, false, list, remove},
        {"Delete elsewhere", VK_DELETE, false, add, nullptr},
        {"Ctrl+Delete in the list", VK_DELETE, true, list, nullptr},
    };
    for (const Case& c : cases) {
        manager.SetFocus(c.focus);
        const int addClicks = Clicks(add), removeClicks = Clicks(remove);
        bool activated = false;
        {
            // The inner block limits the simulated Ctrl state to this one call, so it cannot carry
            // over into the next case.
            const KeyStateScope keys(false, c.control, false);
            activated = ActivateBoundControl(manager, bindings, c.key);
        }
        EXPECT_EQ(activated, c.clicked != nullptr) << c.name;
        // Both buttons are checked in each case, so a key that activates the wrong one fails even
        // if the return value is right.
        EXPECT_EQ(Clicks(add) - addClicks, c.clicked == add ? 1 : 0) << c.name;
        EXPECT_EQ(Clicks(remove) - removeClicks, c.clicked == remove ? 1 : 0) << c.name;
    }
    add->SetEnabled(false);
    const KeyStateScope keys(false, true, false);
    // The result is false although key and modifier match, so a caller can tell that nothing was
    // activated.
    EXPECT_FALSE(ActivateBoundControl(manager, bindings, 'O')) << "a disabled control takes no key";
}

}  // namespace
}  // namespace quillon
