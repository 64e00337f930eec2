#pragma once
// What a host does for one window of the toolkit: the system's window behind a
// CWindowWnd (a QWidget, an HWND). The host turns the system's events into
// window messages and hands them to CWindowWnd::Deliver; posted messages to
// CWindowWnd::DeliverPosted. Geometry is in screen pixels of the toolkit's
// scale (logical pixels where the system scales). WM_CREATE is handled before
// Realize: a host whose system window cannot exist that early keeps what it is
// asked until then (size, title, style, shape).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/core/window_shape.h"
#include "toolkit/ui_types.h"

namespace quillon {

struct MonitorInfo {
    UiRect monitor;
    UiRect work;
};

enum class ShowCommand { HIDE, SHOW, SHOW_NORMAL, MINIMIZE, MAXIMIZE };

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // From any thread; delivered on the UI thread after what was posted before.
    virtual void Post(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // Frameless without WS_CAPTION and WS_THICKFRAME; drops with WS_EX_ACCEPTFILES.
    virtual void ApplyStyle(std::uint32_t style, std::uint32_t exStyle) = 0;
    // Makes the system's window (once the style is settled), owned by owner when given.
    virtual void Realize(NativeWindow* owner) = 0;
    virtual void SetTitle(std::u16string_view title) = 0;
    virtual std::u16string Title() const = 0;
    virtual void SetIcon(std::span<const std::uint8_t> png) = 0;

    virtual void Resize(std::int32_t cx, std::int32_t cy) = 0;
    // Sends WM_SIZE when the size or the minimised/maximised state changed since the last one.
    virtual void ReportSize() = 0;
    // The window's outer top left corner.
    virtual void MoveFrame(std::int32_t x, std::int32_t y) = 0;
    virtual UiSize ClientSize() const = 0;
    virtual UiRect FrameRect() const = 0;
    virtual void SetSizeLimits(UiSize minimum, UiSize maximum) = 0;
    virtual UiSize MinimumSize() const = 0;
    virtual UiPoint ScreenToClient(UiPoint point) const = 0;
    virtual UiPoint ClientToScreen(UiPoint point) const = 0;
    // The monitor the window overlaps most, or the primary one.
    virtual MonitorInfo Monitor() const = 0;
    // The work area of the screen the window is on.
    virtual UiRect WorkArea() const = 0;

    virtual void Show(ShowCommand command) = 0;
    // Gives the window the keyboard, bringing it to the front as well when raise is set.
    virtual void Activate(bool raise) = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsMaximized() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // No region: rectangular.
    virtual void SetShape(const WindowRegion* region) = 0;
    virtual void Invalidate(const UiRect& rect) = 0;
    // Plain text; an empty one hides the tip.
    virtual void ShowToolTip(std::u16string_view text, UiPoint client) = 0;
    // The system's own handling of a message the toolkit leaves alone (moving
    // the window by its caption, keyboard menus); hosts whose system has none return 0.
    virtual LRESULT DefaultProcedure(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        (void)message, (void)wParam, (void)lParam;
        return 0;
    }
};

}  // namespace quillon
