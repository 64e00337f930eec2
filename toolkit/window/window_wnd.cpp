/*
 * Runs a toolkit window on top of the NativeWindow its host supplies, from creation through modal
 * runs and placement to teardown. Create enters the window in a map by handle; messages, whether
 * sent, posted or from the system, then pass through Dispatch to HandleMessage. Dispatch counts
 * its nesting, because a handler may destroy the window: the native side goes at once, but
 * Finalize, which may free the object, waits until the outermost call is done. Other windows are
 * remembered by handle and looked up again before use.
 */
#include "toolkit/window/window_wnd.h"

#include <algorithm>
#include <unordered_map>

#include "toolkit/core/ui_host.h"
#include "toolkit/core/window_shape.h"
#include "toolkit/window/message_loop.h"

namespace quillon {

// Shared between ShowModal's stack frame and the window, so it survives when closing frees the
// window. The loop pointer is set only around the loop's run; windowGone covers a window that goes
// before that.
struct ModalRun {
    NestedLoop* loop = nullptr;
    WPARAM result = 0;
    bool windowGone = false;
    WindowHandle owner = NO_WINDOW;
};

namespace {

constexpr std::int32_t DEFAULT_WIDTH = 640;
constexpr std::int32_t DEFAULT_HEIGHT = 480;
// No limit of the size; the host caps it where its system does.
constexpr std::int32_t NO_SIZE_LIMIT = 0x7FFFFFFF;

// Windows of the UI thread by handle; only that thread touches it.
std::unordered_map<WindowHandle, CWindowWnd*>& Windows() {
    static std::unordered_map<WindowHandle, CWindowWnd*> windows;
    return windows;
}

}  // namespace

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
    // The object went before its window: take the window down without messages.
    if (m_modal) {
        m_modal->windowGone = true;
        if (m_modal->loop) m_modal->loop->Quit();
    }
    TearDownNative();
}

CWindowWnd* CWindowWnd::FromHandle(WindowHandle handle) {
    // The handle of a window already torn down is no longer in the map and gives null, so keeping
    // a handle is safer than keeping a pointer.
    const auto it = Windows().find(handle);
    return it == Windows().end() ? nullptr : it->second;
}

CWindowWnd* CWindowWnd::FindWindow(std::u16string_view className, std::u16string_view title) {
    for (const auto& [handle, window] : Windows()) {
        if (window->m_destroying || className != window->GetWindowClassName()) continue;
        // An empty title matches every window of the class. The map has no order, so which of
        // several matches is returned is not defined.
        if (title.empty() || window->GetTitle() == title) return window;
    }
    return nullptr;
}

WindowHandle CWindowWnd::Create(WindowHandle parent, std::u16string_view title, std::uint32_t style,
                                std::uint32_t exStyle, std::int32_t x, std::int32_t y, std::int32_t cx,
                                std::int32_t cy) {
    UiHost* host = GetUiHost();
    // A second call while the native window exists changes nothing and returns the current handle.
    if (m_native || !host) return m_hWnd;
    m_destroying = false;
    m_finalPending = false;
    m_owner = FromHandle(parent) ? parent : NO_WINDOW;
    m_style = style;
    m_exStyle = exStyle;
    m_native = host->CreateNativeWindow(*this);
    if (!m_native) return NO_WINDOW;
    m_native->SetTitle(title);
    m_native->ApplyStyle(style, exStyle);
    m_native->Resize(cx == CW_USEDEFAULT ? DEFAULT_WIDTH : cx, cy == CW_USEDEFAULT ? DEFAULT_HEIGHT : cy);
    // One defaulted coordinate is enough to leave the position to the host.
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) m_native->MoveFrame(x, y);

    // Unregistered before the native window goes, under the registry's lock.
    NativeWindow* native = m_native.get();
    m_hWnd = RegisterMessageReceiver([native](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        native->Post(message, wParam, lParam);
    });
    // Has to come before WM_CREATE: FromHandle finds the window from here on, and the check after
    // the dispatch relies on it.
    Windows()[m_hWnd] = this;

    const WindowHandle handle = m_hWnd;
    if (Dispatch(WM_CREATE, 0, 0) == -1) {
        DestroyWindow();
        return NO_WINDOW;
    }
    // The handler may have destroyed the window and freed this object, so the lookup uses the
    // local copy of the handle and no member.
    if (!FromHandle(handle)) return NO_WINDOW;
    // The native window is made once WM_CREATE has settled the style, so it starts without a frame.
    CWindowWnd* owner = FromHandle(m_owner);
    m_native->Realize(owner ? owner->m_native.get() : nullptr);
    UpdateSizeLimits();
    m_native->ReportSize();
    if (m_style & WS_VISIBLE) ShowWindow(true, true);
    return m_hWnd;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (!m_native) return;
    if (!show) {
        m_native->Show(ShowCommand::HIDE);
        m_style &= ~WS_VISIBLE;
        return;
    }
    m_style |= WS_VISIBLE;
    // A minimised window is restored; otherwise it is shown in the state it has.
    m_native->Show(m_native->IsMinimized() ? ShowCommand::SHOW_NORMAL : ShowCommand::SHOW);
    if (takeFocus) m_native->Activate(true);
}

WPARAM CWindowWnd::ShowModal() {
    UiHost* host = GetUiHost();
    if (!m_native || !host) return 0;
    auto run = std::make_shared<ModalRun>();
    run->owner = m_owner;
    m_modal = run;
    if (CWindowWnd* owner = FromHandle(run->owner)) owner->EnableWindow(false);
    ShowWindow(true, true);
    // Showing the window runs handlers that may already have destroyed it. No loop starts then,
    // since nothing would be left to quit it.
    if (!run->windowGone && !IsQuitPending()) {
        const std::unique_ptr<NestedLoop> loop = host->CreateLoop();
        RunningLoop running(*loop);
        run->loop = loop.get();
        loop->Run();
        // A quit request can end the loop while the window lives on; its later destruction must
        // not call Quit on a freed loop.
        run->loop = nullptr;
    }
    // The object may be gone now: only the run and the owner's handle are used.
    if (CWindowWnd* owner = FromHandle(run->owner)) {
        owner->EnableWindow(true);
        if (owner->m_native && owner->m_native->IsVisible()) owner->m_native->Activate(false);
    }
    return run->result;
}

void CWindowWnd::OnPostedClose(WPARAM code) {
    if (!m_modal || m_modal->windowGone) return;
    // Stored before WM_CLOSE is dispatched, because handling that message normally destroys the
    // window. The owner is enabled early as well: Win32 passes over a disabled owner when it picks
    // the next window to activate.
    m_modal->result = code;
    if (CWindowWnd* owner = FromHandle(m_modal->owner)) owner->EnableWindow(true);
}

void CWindowWnd::Close(WPARAM code) {
    // Posted rather than sent, so the calling handler finishes before the window goes. The code
    // travels in wParam and becomes ShowModal's result.
    if (m_native) PostMessage(WM_CLOSE, code, 0);
}

void CWindowWnd::CenterWindow() {
    if (!m_native) return;
    const UiRect area = m_native->WorkArea();
    // Larger than the work area (a small or scaled screen): shrunk to fit, never below the minimum size.
    const UiSize client = m_native->ClientSize();
    const UiRect outer = m_native->FrameRect();
    // What the frame adds around the client area. With an outer size of 816 x 639 and a client of
    // 800 x 600 it is 16 x 39, so a work area 600 high leaves 561 for the client.
    const UiSize margins{outer.Width() - client.cx, outer.Height() - client.cy};
    const UiSize minimum = m_native->MinimumSize();
    const UiSize fitted{std::max(std::min(client.cx, area.Width() - margins.cx), minimum.cx),
                        std::max(std::min(client.cy, area.Height() - margins.cy), minimum.cy)};
    if (!(fitted == client)) ResizeClient(fitted.cx, fitted.cy);
    // Read again, because the resize above may have changed it.
    const UiRect frame = m_native->FrameRect();
    CWindowWnd* owner = FromHandle(m_owner);
    const UiRect target = owner && owner->m_native && owner->m_native->IsVisible() ? owner->m_native->FrameRect() : area;
    // The centre pixel, rounded down, as the system counts it.
    const std::int32_t centreX = static_cast<std::int32_t>((std::int64_t{target.left} + target.right - 1) / 2);
    const std::int32_t centreY = static_cast<std::int32_t>((std::int64_t{target.top} + target.bottom - 1) / 2);
    // For a work area from 0 to 1920 the centre is 959, and a frame 816 wide starts at 959 - 408 =
    // 551.
    std::int32_t x = centreX - frame.Width() / 2;
    std::int32_t y = centreY - frame.Height() / 2;
    // Keep the top left corner (the caption) on the screen.
    x = std::max(area.left, std::min(x, area.right - frame.Width()));
    // The outer max decides when the frame is taller than the area: with an area from 0 to 700 and
    // a frame of 800, min gives -100 and max brings it back to 0. The limits are this window's own
    // work area even when it is centred on an owner.
    y = std::max(area.top, std::min(y, area.bottom - frame.Height()));
    m_native->MoveFrame(x, y);
}

void CWindowWnd::SetIcon(std::span<const std::uint8_t> png) {
    if (m_native) m_native->SetIcon(png);
}

void CWindowWnd::ResizeClient(std::int32_t cx, std::int32_t cy) {
    if (!m_native || cx < 0 || cy < 0) return;
    // Asked anew before each resize, as the window's answer may have changed since the last one.
    UpdateSizeLimits();
    m_native->Resize(cx, cy);
    // The system reports a new size at once.
    m_native->ReportSize();
}

void CWindowWnd::UpdateSizeLimits() {
    if (!m_native) return;
    const MonitorInfo monitor = GetMonitorInfo();
    MINMAXINFO info;
    info.ptMaxSize = {monitor.monitor.Width(), monitor.monitor.Height()};
    info.ptMaxTrackSize = {NO_SIZE_LIMIT, NO_SIZE_LIMIT};
    // The window's handler edits the structure in place. Left untouched, it means a minimum of 0 x
    // 0 and no maximum; ptMaxSize is there for the handler to read and is not passed on to the
    // host.
    Dispatch(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // The handler may have destroyed the window.
    if (!m_native) return;
    m_native->SetSizeLimits({std::max(0, info.ptMinTrackSize.x), std::max(0, info.ptMinTrackSize.y)},
                            {std::max(0, info.ptMaxTrackSize.x), std::max(0, info.ptMaxTrackSize.y)});
}

void CWindowWnd::MoveWindow(std::int32_t x, std::int32_t y) {
    if (m_native) m_native->MoveFrame(x, y);
}

LRESULT CWindowWnd::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return m_native ? Dispatch(message, wParam, lParam) : 0;
}

bool CWindowWnd::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return PostWindowMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWindowWnd::Dispatch(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    ++m_dispatchDepth;
    // The result is kept in a local because nothing of the object may be touched after Finalize.
    // When a handler at depth 1 calls DestroyWindow, the final step is only marked as pending
    // there and runs here once the depth is back at 0.
    const LRESULT result = HandleMessage(message, wParam, lParam);
    --m_dispatchDepth;
    if (m_dispatchDepth == 0 && m_finalPending) Finalize();  // may free this object
    return result;
}

void CWindowWnd::DestroyWindow() {
    // Also stops the recursion when a WM_DESTROY handler calls DestroyWindow again.
    if (!m_native || m_destroying) return;
    m_destroying = true;
    // Owned windows go first, as on the system.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [handle, window] : Windows()) {
            if (window->m_owner == m_hWnd && window->m_native && !window->m_destroying) {
                window->DestroyWindow();
                found = true;
                // Destroying a window erases it from the map and may take others along, so the
                // iterator is no longer usable and the search starts over.
                break;
            }
        }
    }
    ++m_dispatchDepth;
    // The native window still exists here, so the handler can read the title, size or position one
    // last time.
    HandleMessage(WM_DESTROY, 0, 0);
    --m_dispatchDepth;
    if (m_modal) {
        m_modal->windowGone = true;
        if (m_modal->loop) m_modal->loop->Quit();
    }
    TearDownNative();
    m_finalPending = true;
    if (m_dispatchDepth == 0) Finalize();  // may free this object
}

void CWindowWnd::TearDownNative() {
    if (!m_native) return;
    // The receiver holds a plain pointer to the native window, so it is unregistered before that
    // window is released. m_hWnd keeps its value for Finalize.
    UnregisterMessageReceiver(m_hWnd);
    Windows().erase(m_hWnd);
    // The host lets the system's window go once none of its own event handlers runs.
    m_native.reset();
}

void CWindowWnd::Finalize() {
    m_finalPending = false;
    // Copied because the member is cleared before the handlers run. OnFinalMessage comes last,
    // since it may free the object.
    const WindowHandle handle = m_hWnd;
    m_hWnd = NO_WINDOW;
    m_modal.reset();
    HandleMessage(WM_NCDESTROY, 0, 0);
    OnFinalMessage(handle);
}

void CWindowWnd::SetStyle(std::uint32_t style) {
    // Without a native window the style is only recorded, and Create replaces it with its own
    // argument.
    m_style = style;
    if (m_native) m_native->ApplyStyle(m_style, m_exStyle);
}

std::u16string CWindowWnd::GetTitle() const { return m_native ? m_native->Title() : std::u16string(); }

UiRect CWindowWnd::GetClientRect() const {
    if (!m_native) return {};
    const UiSize size = m_native->ClientSize();
    return {0, 0, size.cx, size.cy};
}

UiRect CWindowWnd::GetWindowRect() const { return m_native ? m_native->FrameRect() : UiRect{}; }

// Without a native window the point comes back unchanged, here and in ClientToScreen.
UiPoint CWindowWnd::ScreenToClient(UiPoint point) const { return m_native ? m_native->ScreenToClient(point) : point; }

UiPoint CWindowWnd::ClientToScreen(UiPoint point) const { return m_native ? m_native->ClientToScreen(point) : point; }

bool CWindowWnd::IsIconic() const { return m_native && m_native->IsMinimized(); }
bool CWindowWnd::IsZoomed() const { return m_native && m_native->IsMaximized(); }
bool CWindowWnd::IsWindowVisible() const { return m_native && m_native->IsVisible(); }
bool CWindowWnd::IsWindowEnabled() const { return m_native && m_native->IsEnabled(); }

void CWindowWnd::EnableWindow(bool enable) {
    if (m_native) m_native->SetEnabled(enable);
}

void CWindowWnd::SetWindowRgn(const WindowRegion* region) {
    if (m_native) m_native->SetShape(region);
}

MonitorInfo CWindowWnd::GetMonitorInfo() const {
    // Before creation and after teardown the primary monitor stands in; without a host all values
    // are zero.
    if (m_native) return m_native->Monitor();
    UiHost* host = GetUiHost();
    return host ? host->PrimaryMonitor() : MonitorInfo{};
}

void CWindowWnd::InvalidateRect(const UiRect& rect) {
    if (m_native && !rect.IsEmpty()) m_native->Invalidate(rect);
}

void CWindowWnd::ShowToolTip(std::u16string_view text, UiPoint client) {
    if (m_native) m_native->ShowToolTip(text, client);
}

LRESULT CWindowWnd::Deliver(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return Dispatch(message, wParam, lParam);
}

void CWindowWnd::DeliverPosted(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    // Only a posted WM_CLOSE sets the modal result. One that is sent, as for SC_CLOSE below,
    // leaves it as it was, 0 by default.
    if (message == WM_CLOSE) OnPostedClose(wParam);
    Dispatch(message, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_NCHITTEST:
        // The whole window counts as client area unless an override answers otherwise, for
        // instance with a caption.
        return HTCLIENT;
    case WM_NCACTIVATE:
        // Nonzero lets the system go on with the change of activation.
        return 1;
    case WM_SYSCOMMAND:
        if (!m_native) return 0;
        // The system uses the low four bits itself: a double click on the caption arrives as
        // 0xF032 and has to match SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            m_native->Show(ShowCommand::MINIMIZE);
            break;
        case SC_MAXIMIZE:
            m_native->Show(ShowCommand::MAXIMIZE);
            break;
        case SC_RESTORE:
            m_native->Show(ShowCommand::SHOW_NORMAL);
            break;
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        default:
            return m_native->DefaultProcedure(message, wParam, lParam);
        }
        return 0;
    default:
        // The native window is already gone when Finalize passes WM_NCDESTROY through here.
        return m_native ? m_native->DefaultProcedure(message, wParam, lParam) : 0;
    }
}

}  // namespace quillon
