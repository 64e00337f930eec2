/*
 * Holds the frame's decisions without touching a window: callers hand in rectangles, styles and
 * flags and apply the answers themselves.
 */
#include "ui/frame/frame_rules.h"

namespace quillon {

std::uint32_t FrameStyle(std::uint32_t style) { return (style & FRAME_STYLE_KEPT) | FRAME_STYLE_ADDED; }

LRESULT CaptionHitTest(UiPoint client, const UiRect& clientRect, const UiRect& caption, const ClassAtPoint& classAt) {
    // The strip's left and right are insets from the client edges, while top and bottom are plain
    // heights. With a client width of 600 and caption.right of 10, x = 589 is inside and x = 590
    // is not.
    if (client.x < clientRect.left + caption.left || client.x >= clientRect.right - caption.right) return HTCLIENT;
    if (client.y < caption.top || client.y >= caption.bottom) return HTCLIENT;
    const std::u16string_view className = classAt ? classAt(client) : std::u16string_view{};
    if (className.empty()) return HTCLIENT;
    // Buttons in the strip take the mouse themselves.
    return className == u"ButtonUI" ? HTCLIENT : HTCAPTION;
}

std::optional<WindowRegion> FrameRegion(const UiRect& windowRect, bool iconic, UiSize corner) {
    if (iconic) return std::nullopt;
    // A corner with only one zero side still gets a region.
    if (corner.cx == 0 && corner.cy == 0) return std::nullopt;
    // One pixel more each way, as round-rect regions stop short of their right and bottom edges.
    return WindowRegion{{0, 0, windowRect.Width() + 1, windowRect.Height() + 1}, corner};
}

FrameResult NcActivate(WPARAM wParam, bool iconic) {
    // Going inactive (wParam 0) gives 1, activation gives 0. A minimised window also gets the
    // default handling.
    return {wParam == 0 ? 1 : 0, !iconic};
}

void FillMaximizedGeometry(MINMAXINFO& info, const MonitorInfo& monitor) {
    const UiRect relative = monitor.work.Offset(-monitor.monitor.left, -monitor.monitor.top);
    info.ptMaxPosition = {relative.left, relative.top};
    info.ptMaxSize = {relative.right, relative.bottom};
}

SysCommandAction ClassifySysCommand(WPARAM wParam) {
    if (wParam == SC_CLOSE) return SysCommandAction::QUIT;
    if (wParam == SC_MAXIMIZE) return SysCommandAction::SWALLOW;
    return SysCommandAction::DEFAULT;
}

}  // namespace quillon
