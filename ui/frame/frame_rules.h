#pragma once
// The borderless frame's decisions, as computations on plain values: the
// window style, the caption hit test, the rounded window shape, activation,
// the maximised geometry and the system commands.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/window_messages.h"
#include "toolkit/core/window_shape.h"
#include "toolkit/ui_types.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {

// Only the maximised bit survives; clipping of siblings and children is added.
inline constexpr std::uint32_t FRAME_STYLE_KEPT = WS_MAXIMIZE;
inline constexpr std::uint32_t FRAME_STYLE_ADDED = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

std::uint32_t FrameStyle(std::uint32_t style);

// The class name of the control under a client point; empty when there is none.
using ClassAtPoint = std::function<std::u16string_view(UiPoint)>;

// HTCAPTION inside the caption strip unless a button lies under the point; HTCLIENT elsewhere.
LRESULT CaptionHitTest(UiPoint client, const UiRect& clientRect, const UiRect& caption, const ClassAtPoint& classAt);

// The shape for a window of this outer rectangle, or none when the shape is to stay as it is.
std::optional<WindowRegion> FrameRegion(const UiRect& windowRect, bool iconic, UiSize corner);

struct FrameResult {
    LRESULT result;
    bool handled;  // false: the message goes on to the paint manager and the default procedure
};

FrameResult NcActivate(WPARAM wParam, bool iconic);

// Fills ptMaxPosition and ptMaxSize from the monitor's work area, relative to the monitor.
void FillMaximizedGeometry(MINMAXINFO& info, const MonitorInfo& monitor);

enum class SysCommandAction {
    QUIT,        // SC_CLOSE: end the application, the window stays
    SWALLOW,     // SC_MAXIMIZE: nothing happens
    DEFAULT,     // anything else: the default procedure carries it out
};

SysCommandAction ClassifySysCommand(WPARAM wParam);

}  // namespace quillon
