#pragma once
// A native window whose messages reach HandleMessage with the Win32 numbers
// of platform/window_messages.h. The host makes the system's window behind it
// (toolkit/window/native_window.h); its handle is registered with the
// message-posting layer, so any thread can post to it. A window class derives from CWindowWnd, names itself in
// GetWindowClassName and dispatches in HandleMessage; what it does not handle
// goes to CWindowWnd::HandleMessage, the default window procedure.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/message_post.h"
#include "platform/window_messages.h"
#include "toolkit/core/window_shape.h"
#include "toolkit/ui_types.h"
#include "toolkit/window/native_window.h"

namespace quillon {

struct ModalRun;

class CWindowWnd {
public:
    CWindowWnd();
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    WindowHandle GetHWND() const { return m_hWnd; }
    operator WindowHandle() const { return m_hWnd; }
    // The window of a handle on this thread, or null once it is gone.
    static CWindowWnd* FromHandle(WindowHandle handle);
    // The first window of that class (and title, when given), or null.
    static CWindowWnd* FindWindow(std::u16string_view className, std::u16string_view title = {});

    // Creates the native window; WM_CREATE reaches HandleMessage before this
    // returns. A WM_CREATE result of -1 destroys the window again.
    // CW_USEDEFAULT leaves a position or size to the toolkit.
    WindowHandle Create(WindowHandle parent, std::u16string_view title, std::uint32_t style, std::uint32_t exStyle,
                        std::int32_t x = CW_USEDEFAULT, std::int32_t y = CW_USEDEFAULT,
                        std::int32_t cx = CW_USEDEFAULT, std::int32_t cy = CW_USEDEFAULT);
    void ShowWindow(bool show = true, bool takeFocus = true);
    // Shows the window with its owner disabled and runs a nested loop until
    // the window is gone (or the application quits). The result is the
    // wParam of the last WM_CLOSE posted to the window, 0 without one. The
    // object may free itself meanwhile (OnFinalMessage): nothing of it is
    // used after the window is gone.
    WPARAM ShowModal();
    // Posts WM_CLOSE with code as wParam, if the window still exists.
    void Close(WPARAM code = 0);
    // Centres over the owner, or on the screen without one, keeping the window
    // within the screen's work area; a window larger than that area is first
    // shrunk to it, down to its minimum size at most.
    void CenterWindow();
    void SetIcon(std::span<const std::uint8_t> png);
    void ResizeClient(std::int32_t cx, std::int32_t cy);
    void MoveWindow(std::int32_t x, std::int32_t y);
    LRESULT SendMessage(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends WM_DESTROY, removes the native window, then calls OnFinalMessage
    // once no message of this window is being handled any more.
    void DestroyWindow();

    // What the frame and the paint manager read and change.
    std::uint32_t GetStyle() const { return m_style; }
    void SetStyle(std::uint32_t style);
    std::uint32_t GetExStyle() const { return m_exStyle; }
    std::u16string GetTitle() const;
    UiRect GetClientRect() const;
    UiRect GetWindowRect() const;
    UiPoint ScreenToClient(UiPoint point) const;
    UiPoint ClientToScreen(UiPoint point) const;
    bool IsIconic() const;
    bool IsZoomed() const;
    bool IsWindowVisible() const;
    bool IsWindowEnabled() const;
    void EnableWindow(bool enable);
    // The window takes the shape of the region; no region: rectangular.
    void SetWindowRgn(const WindowRegion* region);
    // The monitor the window overlaps most, or the primary one.
    MonitorInfo GetMonitorInfo() const;
    void InvalidateRect(const UiRect& rect);
    // The text is shown as plain text; an empty one hides the tip.
    void ShowToolTip(std::u16string_view text, UiPoint client);
    WindowHandle GetOwner() const { return m_owner; }
    // The host's window behind this one, while it exists: for the host's own use.
    NativeWindow* GetNativeWindow() const { return m_native.get(); }

    // For the host: a message of the system's window, handled now.
    LRESULT Deliver(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // For the host: a message posted to the window, handled now.
    void DeliverPosted(std::uint32_t message, WPARAM wParam, LPARAM lParam);

    virtual const char16_t* GetWindowClassName() const = 0;
    virtual const char16_t* GetSuperClassName() const { return nullptr; }
    virtual std::uint32_t GetClassStyle() const { return 0; }
    // The default window procedure; overrides call it for what they leave.
    virtual LRESULT HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    virtual void OnFinalMessage(WindowHandle window) { (void)window; }

private:
    LRESULT Dispatch(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    void OnPostedClose(WPARAM code);
    // Asks the window (WM_GETMINMAXINFO) for its size limits and applies them.
    void UpdateSizeLimits();
    void Finalize();
    void TearDownNative();

    WindowHandle m_hWnd = NO_WINDOW;
    WindowHandle m_owner = NO_WINDOW;
    std::unique_ptr<NativeWindow> m_native;
    std::uint32_t m_style = 0;
    std::uint32_t m_exStyle = 0;
    int m_dispatchDepth = 0;
    bool m_destroying = false;
    bool m_finalPending = false;
    std::shared_ptr<ModalRun> m_modal;
};

// Ends MessageLoop (and any modal loop) once the messages posted before it are handled.
void PostQuitMessage(int exitCode);

}  // namespace quillon
