#pragma once
// The Win32 side of a CWindowWnd: one HWND whose window procedure turns the
// system's messages into the toolkit's, painted double-buffered with GDI+.
// Geometry crosses this boundary in the toolkit's pixels: device pixels
// divided by the window's DPI scale.
#include "toolkit/hosts/win32/win32_api.h"

#include <deque>
#include <mutex>
#include <string>

namespace quillon {

class Win32NativeWindow final : public NativeWindow {
public:
    explicit Win32NativeWindow(CWindowWnd& window);
    ~Win32NativeWindow() override;
    Win32NativeWindow(const Win32NativeWindow&) = delete;
    Win32NativeWindow& operator=(const Win32NativeWindow&) = delete;

    // Null when the system made no window.
    HWND Handle() const { return m_hwnd; }

    void Post(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void ApplyStyle(std::uint32_t style, std::uint32_t exStyle) override;
    void Realize(NativeWindow* owner) override;
    void SetTitle(std::u16string_view title) override;
    std::u16string Title() const override;
    void SetIcon(std::span<const std::uint8_t> png) override;
    void Resize(std::int32_t cx, std::int32_t cy) override;
    void ReportSize() override;
    void MoveFrame(std::int32_t x, std::int32_t y) override;
    UiSize ClientSize() const override;
    UiRect FrameRect() const override;
    void SetSizeLimits(UiSize minimum, UiSize maximum) override;
    UiSize MinimumSize() const override;
    UiPoint ScreenToClient(UiPoint point) const override;
    UiPoint ClientToScreen(UiPoint point) const override;
    MonitorInfo Monitor() const override;
    UiRect WorkArea() const override;
    void Show(ShowCommand command) override;
    void Activate(bool raise) override;
    bool IsMinimized() const override;
    bool IsMaximized() const override;
    bool IsVisible() const override;
    bool IsEnabled() const override;
    void SetEnabled(bool enabled) override;
    void SetShape(const WindowRegion* region) override;
    void Invalidate(const UiRect& rect) override;
    void ShowToolTip(std::u16string_view text, UiPoint client) override;
    LRESULT DefaultProcedure(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Posted {
        std::uint32_t message;
        WPARAM wParam;
        LPARAM lParam;
    };

    static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // What the window procedure does with a message of the system; may free this object.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    void DeliverNextPosted();
    LRESULT DeliverMouse(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DeliverKey(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DeliverMinMaxInfo(LPARAM lParam);
    void DeliverDrop(WPARAM wParam);

    float Scale() const;
    std::int32_t ToDevice(std::int32_t value) const;
    std::int32_t ToToolkit(std::int32_t value) const;
    // Whole toolkit pixels that cover the device rectangle (what to paint)...
    UiRect Covering(const RECT& rect) const;
    // ...or that lie inside it (where a window fits).
    UiRect Inside(const RECT& rect) const;
    LPARAM ToToolkitPoint(LPARAM lParam) const;

    CWindowWnd& m_window;
    HWND m_hwnd = nullptr;
    HWND m_toolTip = nullptr;
    HICON m_icon = nullptr;
    UiSize m_minimum;
    std::int64_t m_reportedSize = -1;
    WPARAM m_reportedState = 0;
    std::mutex m_postedLock;
    std::deque<Posted> m_posted;
};

// The program's icon resource that windows' classes show; none by default.
void SetWindowClassIcon(int resource);

// The HWND behind a window, while it has one; for dialogs' owners and embedded views.
HWND Win32HandleOf(const CWindowWnd& window);

}  // namespace quillon
