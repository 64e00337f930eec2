// The builder and the layouts on small markups: window attributes, fonts,
// fixed and shared sizes, inset, padding and floating controls.
#include <gtest/gtest.h>

#include <QStringList>

#include "toolkit/hosts/qt/qt_text.h"
#include "toolkit/toolkit.h"

namespace quillon {
namespace {

// Builds markup into a manager without a window, laid out at the layout's size.
struct Built {
    CPaintManagerUI manager;
    CControlUI* root = nullptr;

    // The constructor does all the work in order: the builder fills the manager with window
    // attributes and fonts, the root is attached, then one layout pass sets the positions that Pos
    // reads. When Create returns null, root stays null and no layout runs, so tests that look at
    // positions assert on root first.
    explicit Built(std::u16string_view markup) {
        CDialogBuilder builder;
        root = builder.Create(markup, nullptr, nullptr, &manager);
        if (root) {
            manager.AttachDialog(root);
            manager.UpdateLayout();
        }
    }
    // A missing control gives a rectangle of -1s, which no test here expects, so a misspelt or
    // dropped name shows up as a failed comparison instead of a null dereference.
    UiRect Pos(std::u16string_view name) {
        CControlUI* control = manager.FindControl(name);
        return control ? control->GetPos() : UiRect{-1, -1, -1, -1};
    }
};

TEST(Layout, WindowAttributesAndFontsGoToThePaintManager) {
    Built built(uR"(<?xml version="1.0" encoding="utf-8"?>
        <Window size="300,200" caption="0,0,0,52" roundcorner="5,5" sizebox="4,4,6,6" mininfo="800,600">
          <Font name="微软雅黑" size="20" bold="false" />
          <Font name="微软雅黑" size="14" bold="true" italic="true" underline="true" />
          <VerticalLayout name="root" />
        </Window>)");
    ASSERT_NE(built.root, nullptr);
    EXPECT_EQ(built.manager.GetInitSize(), (UiSize{300, 200}));
    EXPECT_EQ(built.manager.GetCaptionRect(), (UiRect{0, 0, 0, 52}));
    EXPECT_EQ(built.manager.GetRoundCorner(), (UiSize{5, 5}));
    EXPECT_EQ(built.manager.GetSizeBox(), (UiRect{4, 4, 6, 6}));
    EXPECT_EQ(built.manager.GetMinInfo(), (UiSize{800, 600}));
    // Fonts are numbered in the order of their elements, so index 0 is the 20 pixel one and index
    // 1 the bold 14 pixel one.
    ASSERT_EQ(built.manager.GetFontCount(), 2);
    EXPECT_EQ(QtFont(built.manager.GetFont(0)).pixelSize(), 20);
    EXPECT_FALSE(QtFont(built.manager.GetFont(0)).bold());
    EXPECT_EQ(QtFont(built.manager.GetFont(1)).pixelSize(), 14);
    EXPECT_TRUE(QtFont(built.manager.GetFont(1)).bold());
    EXPECT_TRUE(QtFont(built.manager.GetFont(1)).italic());
    EXPECT_TRUE(QtFont(built.manager.GetFont(1)).underline());
    // The layout's face comes first; installed CJK faces follow for the glyphs it lacks.
    const QStringList families = QtFont(built.manager.GetFont(0)).families();
    // The list must hold the layout's face and at least one fallback; front() below also needs it
    // not to be empty.
    ASSERT_GE(families.size(), 2);
    EXPECT_EQ(families.front(), QStringLiteral("微软雅黑"));
    EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans CJK SC")));
    // An index outside the table gives the default font, not a crash.
    EXPECT_GT(QtFont(built.manager.GetFont(7)).pixelSize(), 0);
    // Without a size of its own the root fills the whole 300 by 200 window: the caption and the
    // size box take no room from the layout.
    EXPECT_EQ(built.Pos(u"root"), (UiRect{0, 0, 300, 200}));
}

TEST(Layout, FixedSizesFirstThenTheRestSharedEqually) {
    Built built(uR"(<Window size="100,50"><HorizontalLayout inset="1,0,1,0">
        <Control name="a" width="20" />
        <Control name="b" />
        <Control name="c" width="6" />
        <Control name="d" />
        <Control name="e" />
      </HorizontalLayout></Window>)");
    ASSERT_NE(built.root, nullptr);
    // 98 wide inside the inset, 26 fixed, 72 shared by three.
    EXPECT_EQ(built.Pos(u"a"), (UiRect{1, 0, 21, 50}));
    // Each sharer gets 72 / 3 = 24, so b runs from 21 to 45. c then takes its fixed 6, and e ends
    // at 99, which is 100 less the right inset of 1. With no height given, each control is as tall
    // as the layout.
    EXPECT_EQ(built.Pos(u"b"), (UiRect{21, 0, 45, 50}));
    EXPECT_EQ(built.Pos(u"c"), (UiRect{45, 0, 51, 50}));
    EXPECT_EQ(built.Pos(u"d"), (UiRect{51, 0, 75, 50}));
    EXPECT_EQ(built.Pos(u"e"), (UiRect{75, 0, 99, 50}));
}

TEST(Layout, UnevenSharesGiveTheRemainderToTheLastSharer) {
    Built built(uR"(<Window size="10,10"><VerticalLayout>
        <Control name="a" /><Control name="b" /><Control name="c" />
      </VerticalLayout></Window>)");
    ASSERT_NE(built.root, nullptr);
    // 10 / 3 is 3 with 1 left over: a and b are 3 high, and c gets 3 + 1 = 4, so the column ends
    // exactly at 10 with no gap.
    EXPECT_EQ(built.Pos(u"a"), (UiRect{0, 0, 10, 3}));
    EXPECT_EQ(built.Pos(u"b"), (UiRect{0, 3, 10, 6}));
    EXPECT_EQ(built.Pos(u"c"), (UiRect{0, 6, 10, 10}));
}

TEST(Layout, PaddingInsetFloatAndClamps) {
    Built built(uR"(<Window size="200,100"><VerticalLayout>
        <HorizontalLayout name="bar" height="40" inset="0,1,0,0">
          <Control name="spacer" />
          <Button name="btn" width="42" height="24" maxwidth="42" maxheight="24" />
          <Text name="floating" pos="56, 12, 120, 30" float="true" />
        </HorizontalLayout>
        <VerticalLayout name="middle" padding="4,0,4,0" inset="5,5,5,5">
          <Control name="fill" />
          <Control name="wide" width="500" maxwidth="50" height="10" />
        </VerticalLayout>
      </VerticalLayout></Window>)");
    ASSERT_NE(built.root, nullptr);
    EXPECT_EQ(built.Pos(u"bar"), (UiRect{0, 0, 200, 40}));
    // The spacer takes what the button leaves, 200 - 42 = 158. The floating text takes no share,
    // or the spacer would be narrower. The top inset of 1 moves both flow controls down, and the
    // button keeps its height of 24, from 1 to 25.
    EXPECT_EQ(built.Pos(u"spacer"), (UiRect{0, 1, 158, 40}));
    EXPECT_EQ(built.Pos(u"btn"), (UiRect{158, 1, 200, 25}));
    // A floating control sits at its pos relative to the parent, outside the flow.
    EXPECT_EQ(built.Pos(u"floating"), (UiRect{56, 12, 120, 30}));
    // Padding lies outside the control and narrows it by 4 on each side, 4 to 196. The height is
    // what the bar leaves, 100 - 40 = 60.
    EXPECT_EQ(built.Pos(u"middle"), (UiRect{4, 40, 196, 100}));
    // The inset lies inside: 4 + 5 = 9 on the left and 196 - 5 = 191 on the right. Of the 50
    // pixels from 45 to 95, wide takes 10 and fill the other 40.
    EXPECT_EQ(built.Pos(u"fill"), (UiRect{9, 45, 191, 85}));
    // maxwidth wins over width: 500 is cut to 50, so the control runs from 9 to 59.
    EXPECT_EQ(built.Pos(u"wide"), (UiRect{9, 85, 59, 95}));
}

TEST(Layout, UnknownElementsAreSkippedWithTheirChildren) {
    Built built(uR"(<Window size="50,50"><VerticalLayout>
        <Gadget name="odd"><Button name="inside" /></Gadget>
        <Button name="kept" />
      </VerticalLayout></Window>)");
    ASSERT_NE(built.root, nullptr);
    EXPECT_EQ(built.manager.FindControl(u"odd"), nullptr);
    EXPECT_EQ(built.manager.FindControl(u"inside"), nullptr);
    ASSERT_NE(built.manager.FindControl(u"kept"), nullptr);
    // The skipped element leaves no empty share behind: the kept button has all 50 pixels of
    // height.
    EXPECT_EQ(built.Pos(u"kept"), (UiRect{0, 0, 50, 50}));
}

TEST(Layout, ACallbackMakesControlsTheToolkitDoesNotKnow) {
    struct Gadgets : IDialogBuilderCallback {
        // Null means the callback does not make this element either; here it answers only for
        // Gadget, with a label that the class check below recognises.
        CControlUI* CreateControl(std::u16string_view name) override {
            return name == u"Gadget" ? new CLabelUI : nullptr;
        }
    } gadgets;
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // This markup has no Window element, so the layout itself is the root. Nothing is laid out,
    // because only the lookup by name is tested.
    manager.AttachDialog(builder.Create(u"<VerticalLayout><Gadget name=\"g\" /></VerticalLayout>", nullptr, &gadgets,
                                       &manager));
    ASSERT_NE(manager.FindControl(u"g"), nullptr);
    EXPECT_EQ(manager.FindControl(u"g")->GetClass(), u"LabelUI");
}

TEST(Layout, MarkupThatCannotBeReadBuildsNothing) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // The Button and VerticalLayout elements are never closed, so the whole markup is refused, not
    // just the broken part.
    EXPECT_EQ(builder.Create(u"<Window><VerticalLayout><Button></Window>", nullptr, nullptr, &manager), nullptr);
    // Text that is not markup is taken as the name of a layout, and this one does not exist.
    EXPECT_EQ(builder.Create(u"no-such-layout.xml", nullptr, nullptr, &manager), nullptr);
    // Well-formed markup with only a font in it has no control that could become the root.
    EXPECT_EQ(builder.Create(u"<Window><Font name=\"x\" size=\"9\" /></Window>", nullptr, nullptr, &manager), nullptr);
}

TEST(Layout, FindControlByPointIsTopmostVisibleAndMouseEnabled) {
    Built built(uR"(<Window size="100,100"><Container name="back">
        <Control name="under" />
        <Control name="over" pos="0,0,50,50" float="true" />
        <Control name="ghost" pos="0,0,20,20" float="true" mouse="false" />
        <Control name="hidden" pos="60,60,90,90" float="true" visible="false" />
      </Container></Window>)");
    ASSERT_NE(built.root, nullptr);
    // Passing a UiPoint picks the lookup by position; a miss becomes a readable name, so each
    // expectation compares plain text.
    auto nameAt = [&](int x, int y) {
        CControlUI* c = built.manager.FindControl(UiPoint{x, y});
        return c ? c->GetName() : CDuiString(u"(none)");
    };
    EXPECT_EQ(nameAt(10, 10), u"over");   // the ghost lets the mouse through
    EXPECT_EQ(nameAt(70, 20), u"under");
    EXPECT_EQ(nameAt(70, 70), u"under");  // the hidden control is not found
    EXPECT_EQ(nameAt(150, 10), u"(none)");
}

}  // namespace
}  // namespace quillon
