// The frame's decisions on plain values: style, caption hit test, window
// shape, activation, maximised geometry and system commands.
#include "ui/frame/frame_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillon {
namespace {

TEST(FrameRules, StyleKeepsOnlyTheMaximisedBitAndAddsClipping) {
    struct Case {
        std::uint32_t created;
        std::uint32_t applied;
    };
    const Case cases[] = {
        {WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0x06000000u},
        {WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0x07000000u},
        {0, 0x06000000u},
        {0xFFFFFFFFu, 0x07000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameStyle(c.created), c.applied) << std::hex << c.created;
}

TEST(FrameRules, CaptionHitTest) {
    const UiRect client{0, 0, 1000, 700};
    struct Case {
        UiPoint point;
        UiRect caption;
        std::u16string_view classUnder;  // empty: no control
        LRESULT expected;
    };
    const UiRect mainCaption{0, 0, 0, 52};
    const UiRect margins{10, 0, 10, 40};
    const Case cases[] = {
        {{500, 30}, mainCaption, u"ControlUI", HTCAPTION},  // the empty middle of the title bar
        {{500, 52}, mainCaption, u"ControlUI", HTCLIENT},   // the first row below the strip
        {{500, 51}, mainCaption, u"ControlUI", HTCAPTION},
        {{100, 30}, mainCaption, u"TextUI", HTCAPTION},     // the title text
        {{20, 20}, mainCaption, u"ContainerUI", HTCAPTION}, // the title icon
        {{978, 25}, mainCaption, u"ButtonUI", HTCLIENT},    // a title button takes the mouse
        {{978, 25}, mainCaption, u"buttonUI", HTCAPTION},   // compared exactly
        {{978, 25}, mainCaption, u"", HTCLIENT},            // nothing under the point
        {{0, 0}, mainCaption, u"ControlUI", HTCAPTION},
        {{999, 0}, mainCaption, u"ControlUI", HTCAPTION},
        {{1000, 10}, mainCaption, u"ControlUI", HTCLIENT},
        {{-1, 10}, mainCaption, u"ControlUI", HTCLIENT},
        {{500, -1}, mainCaption, u"ControlUI", HTCLIENT},
        {{9, 10}, margins, u"ControlUI", HTCLIENT},         // left margin of the strip
        {{10, 10}, margins, u"ControlUI", HTCAPTION},
        {{989, 10}, margins, u"ControlUI", HTCAPTION},
        {{990, 10}, margins, u"ControlUI", HTCLIENT},       // right margin
    };
    for (const Case& c : cases) {
        bool asked = false;
        const LRESULT hit = CaptionHitTest(c.point, client, c.caption, [&](UiPoint p) {
            asked = true;
            EXPECT_EQ(p, c.point);
            return c.classUnder;
        });
        EXPECT_EQ(hit, c.expected) << c.point.x << "," << c.point.y;
        // Outside the strip nobody looks for a control.
        if (c.point.y < c.caption.top || c.point.y >= c.caption.bottom) {
            EXPECT_FALSE(asked);
        }
    }
}

TEST(FrameRules, RegionFollowsCornersAndState) {
    const UiRect window{300, 200, 1300, 900};
    struct Case {
        bool iconic;
        UiSize corner;
        bool region;
    };
    const Case cases[] = {
        {false, {5, 5}, true},
        {false, {0, 0}, false},
        {false, {5, 0}, true},  // one side 0 still gets a region
        {false, {0, 5}, true},
        {true, {5, 5}, false},  // minimised: the previous region stays
    };
    for (const Case& c : cases) {
        const auto region = FrameRegion(window, c.iconic, c.corner);
        ASSERT_EQ(region.has_value(), c.region) << c.corner.cx << "x" << c.corner.cy << " iconic " << c.iconic;
        if (!region) continue;
        // At the origin, one pixel more than the window each way.
        EXPECT_EQ(region->rect, (UiRect{0, 0, 1001, 701}));
        EXPECT_EQ(region->corner, c.corner);
    }
}

TEST(FrameRules, RoundRectShapeCutsOnlyTheCornerPixels) {
    const auto spans = RoundRectSpans({{0, 0, 1001, 701}, {5, 5}});
    auto inside = [&](int x, int y) {
        return std::any_of(spans.begin(), spans.end(), [&](const UiRect& r) { return r.Contains({x, y}); });
    };
    for (const UiPoint corner : {UiPoint{0, 0}, UiPoint{999, 0}, UiPoint{0, 699}, UiPoint{999, 699}}) {
        EXPECT_FALSE(inside(corner.x, corner.y)) << corner.x << "," << corner.y;
    }
    for (const UiPoint p : {UiPoint{1, 0}, UiPoint{0, 1}, UiPoint{998, 0}, UiPoint{999, 1}, UiPoint{500, 350},
                            UiPoint{1, 699}, UiPoint{999, 698}}) {
        EXPECT_TRUE(inside(p.x, p.y)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(inside(1000, 350));
    EXPECT_FALSE(inside(500, 700));
    // A corner of 5 by 0 is a plain rectangle; so is an empty shape's absence of spans.
    const auto square = RoundRectSpans({{0, 0, 11, 11}, {5, 0}});
    ASSERT_EQ(square.size(), 1u);
    EXPECT_EQ(square[0], (UiRect{0, 0, 10, 10}));
    EXPECT_TRUE(RoundRectSpans({{0, 0, 1, 1}, {5, 5}}).empty());
    // Corners larger than the window are clamped, not overflowing.
    for (const UiRect& r : RoundRectSpans({{0, 0, 5, 4}, {50, 50}})) {
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, 4);
    }
}

TEST(FrameRules, NcActivate) {
    struct Case {
        WPARAM wParam;
        bool iconic;
        FrameResult expected;
    };
    const Case cases[] = {
        {0, false, {1, true}},
        {1, false, {0, true}},
        {0, true, {1, false}},  // minimised: passed on with the result
        {1, true, {0, false}},
        {2, false, {0, true}},
    };
    for (const Case& c : cases) {
        const FrameResult r = NcActivate(c.wParam, c.iconic);
        EXPECT_EQ(r.result, c.expected.result);
        EXPECT_EQ(r.handled, c.expected.handled);
    }
}

TEST(FrameRules, MaximisedGeometryIsTheWorkAreaRelativeToItsMonitor) {
    struct Case {
        MonitorInfo monitor;
        UiPoint position;
        UiPoint size;
    };
    const Case cases[] = {
        {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {0, 0}, {1920, 1040}},
        {{{0, 0, 1920, 1080}, {40, 0, 1920, 1080}}, {40, 0}, {1920, 1080}},  // taskbar on the left
        {{{1920, 0, 3840, 1080}, {1920, 30, 3840, 1080}}, {0, 30}, {1920, 1080}},
        {{{-1280, 0, 0, 1024}, {-1280, 0, 0, 984}}, {0, 0}, {1280, 984}},
    };
    for (const Case& c : cases) {
        MINMAXINFO info;
        info.ptMinTrackSize = {7, 8};
        info.ptMaxTrackSize = {9, 10};
        FillMaximizedGeometry(info, c.monitor);
        EXPECT_EQ(info.ptMaxPosition, c.position);
        EXPECT_EQ(info.ptMaxSize, c.size);
        EXPECT_EQ(info.ptMinTrackSize, (UiPoint{7, 8}));
        EXPECT_EQ(info.ptMaxTrackSize, (UiPoint{9, 10}));
    }
}

TEST(FrameRules, SystemCommandsCompareTheWholeWord) {
    struct Case {
        WPARAM command;
        SysCommandAction action;
    };
    const Case cases[] = {
        {SC_CLOSE, SysCommandAction::QUIT},
        {SC_MAXIMIZE, SysCommandAction::SWALLOW},
        {SC_MAXIMIZE + 2, SysCommandAction::DEFAULT},
        {SC_CLOSE + 1, SysCommandAction::DEFAULT},
        {SC_MINIMIZE, SysCommandAction::DEFAULT},
        {SC_RESTORE, SysCommandAction::DEFAULT},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifySysCommand(c.command), c.action) << std::hex << c.command;
}

}  // namespace
}  // namespace quillon
