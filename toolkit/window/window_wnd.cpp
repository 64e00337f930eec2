#include "toolkit/window/window_wnd.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <unordered_map>

#include "toolkit/hosts/qt/qt_geometry.h"
#include "toolkit/core/window_shape.h"
#include "toolkit/window/message_loop.h"
#include "toolkit/window/window_host.h"

namespace quillon {

struct ModalRun {
    QEventLoop* loop = nullptr;
    WPARAM result = 0;
    bool windowGone = false;
    WindowHandle owner = NO_WINDOW;
};

namespace {

constexpr std::int32_t DEFAULT_WIDTH = 640;
constexpr std::int32_t DEFAULT_HEIGHT = 480;

// Windows of the UI thread by handle; only that thread touches it.
std::unordered_map<WindowHandle, CWindowWnd*>& Windows() {
    static std::unordered_map<WindowHandle, CWindowWnd*> windows;
    return windows;
}

QScreen* ScreenOf(const QWidget* widget) {
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
    // The object went before its window: take the window down without messages.
    if (m_modal) {
        m_modal->windowGone = true;
        if (m_modal->loop) m_modal->loop->quit();
    }
    TearDownNative();
}

CWindowWnd* CWindowWnd::FromHandle(WindowHandle handle) {
    const auto it = Windows().find(handle);
    return it == Windows().end() ? nullptr : it->second;
}

CWindowWnd* CWindowWnd::FindWindow(std::u16string_view className, std::u16string_view title) {
    for (const auto& [handle, window] : Windows()) {
        if (window->m_destroying || className != window->GetWindowClassName()) continue;
        if (title.empty() || window->GetTitle() == title) return window;
    }
    return nullptr;
}

WindowHandle CWindowWnd::Create(WindowHandle parent, std::u16string_view title, std::uint32_t style,
                                std::uint32_t exStyle, std::int32_t x, std::int32_t y, std::int32_t cx,
                                std::int32_t cy) {
    if (m_host) return m_hWnd;
    // Windows here end by PostQuitMessage only.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_destroying = false;
    m_finalPending = false;
    m_owner = FromHandle(parent) ? parent : NO_WINDOW;
    m_style = style;
    m_exStyle = exStyle;
    m_host = new WindowHost(this);
    m_host->setWindowTitle(ToQString(title));
    m_host->ApplyStyle(style, exStyle);
    m_host->resize(cx == CW_USEDEFAULT ? DEFAULT_WIDTH : cx, cy == CW_USEDEFAULT ? DEFAULT_HEIGHT : cy);
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) m_host->move(x, y);

    WindowHost* host = m_host;
    m_hWnd = RegisterMessageReceiver([host](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
        QCoreApplication::postEvent(host, new PostedMessageEvent(message, wParam, lParam));
    });
    Windows()[m_hWnd] = this;

    const WindowHandle handle = m_hWnd;
    if (Dispatch(WM_CREATE, 0, 0) == -1) {
        DestroyWindow();
        return NO_WINDOW;
    }
    if (!FromHandle(handle)) return NO_WINDOW;
    // The native window is made once WM_CREATE has settled the style, so it starts without a frame.
    m_host->winId();
    if (CWindowWnd* owner = FromHandle(m_owner); owner && owner->m_host) {
        m_host->windowHandle()->setTransientParent(owner->m_host->windowHandle());
    }
    UpdateSizeLimits();
    m_host->ReportSize();
    if (m_style & WS_VISIBLE) ShowWindow(true, true);
    return m_hWnd;
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (!m_host) return;
    if (!show) {
        m_host->hide();
        m_style &= ~WS_VISIBLE;
        return;
    }
    m_style |= WS_VISIBLE;
    if (m_host->isMinimized()) {
        m_host->showNormal();
    } else {
        m_host->show();
    }
    if (takeFocus) {
        m_host->raise();
        m_host->activateWindow();
    }
}

WPARAM CWindowWnd::ShowModal() {
    if (!m_host) return 0;
    auto run = std::make_shared<ModalRun>();
    run->owner = m_owner;
    m_modal = run;
    if (CWindowWnd* owner = FromHandle(run->owner)) owner->EnableWindow(false);
    ShowWindow(true, true);
    if (!run->windowGone && !IsQuitPending()) {
        QEventLoop loop;
        RunningLoop running(loop);
        run->loop = &loop;
        loop.exec();
        run->loop = nullptr;
    }
    // The object may be gone now: only the run and the owner's handle are used.
    if (CWindowWnd* owner = FromHandle(run->owner)) {
        owner->EnableWindow(true);
        if (owner->m_host && owner->m_host->isVisible()) owner->m_host->activateWindow();
    }
    return run->result;
}

void CWindowWnd::OnPostedClose(WPARAM code) {
    if (!m_modal || m_modal->windowGone) return;
    m_modal->result = code;
    if (CWindowWnd* owner = FromHandle(m_modal->owner)) owner->EnableWindow(true);
}

void CWindowWnd::Close(WPARAM code) {
    if (m_host) PostMessage(WM_CLOSE, code, 0);
}

void CWindowWnd::CenterWindow() {
    if (!m_host) return;
    const QRect area = ScreenOf(m_host)->availableGeometry();
    // Larger than the work area (a small or scaled screen): shrunk to fit, never below the minimum size.
    const QSize frameMargins = m_host->frameGeometry().size() - m_host->size();
    const QSize fitted = m_host->size().boundedTo(area.size() - frameMargins).expandedTo(m_host->minimumSize());
    if (fitted != m_host->size()) ResizeClient(fitted.width(), fitted.height());
    const QRect frame = m_host->frameGeometry();
    CWindowWnd* owner = FromHandle(m_owner);
    const QRect target = owner && owner->m_host && owner->m_host->isVisible() ? owner->m_host->frameGeometry() : area;
    QPoint topLeft(target.center().x() - frame.width() / 2, target.center().y() - frame.height() / 2);
    // Keep the top left corner (the caption) on the screen.
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
    m_host->move(topLeft);
}

void CWindowWnd::SetIcon(std::span<const std::uint8_t> png) {
    if (!m_host) return;
    QImage image;
    if (image.loadFromData(png.data(), static_cast<int>(png.size()))) {
        m_host->setWindowIcon(QIcon(QPixmap::fromImage(image)));
    }
}

void CWindowWnd::ResizeClient(std::int32_t cx, std::int32_t cy) {
    if (!m_host || cx < 0 || cy < 0) return;
    UpdateSizeLimits();
    m_host->resize(cx, cy);
    // The system reports a new size at once; Qt would wait for a hidden window to be shown.
    m_host->ReportSize();
}

void CWindowWnd::UpdateSizeLimits() {
    if (!m_host) return;
    const MonitorInfo monitor = GetMonitorInfo();
    MINMAXINFO info;
    info.ptMaxSize = {monitor.monitor.Width(), monitor.monitor.Height()};
    info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    Dispatch(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!m_host) return;
    m_host->setMinimumSize(std::max(0, info.ptMinTrackSize.x), std::max(0, info.ptMinTrackSize.y));
    m_host->setMaximumSize(std::clamp(info.ptMaxTrackSize.x, 0, QWIDGETSIZE_MAX),
                           std::clamp(info.ptMaxTrackSize.y, 0, QWIDGETSIZE_MAX));
}

void CWindowWnd::MoveWindow(std::int32_t x, std::int32_t y) {
    if (m_host) m_host->move(x, y);
}

LRESULT CWindowWnd::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return m_host ? Dispatch(message, wParam, lParam) : 0;
}

bool CWindowWnd::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    return PostWindowMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWindowWnd::Dispatch(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    ++m_dispatchDepth;
    const LRESULT result = HandleMessage(message, wParam, lParam);
    --m_dispatchDepth;
    if (m_dispatchDepth == 0 && m_finalPending) Finalize();  // may free this object
    return result;
}

void CWindowWnd::DestroyWindow() {
    if (!m_host || m_destroying) return;
    m_destroying = true;
    // Owned windows go first, as on the system.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [handle, window] : Windows()) {
            if (window->m_owner == m_hWnd && window->m_host && !window->m_destroying) {
                window->DestroyWindow();
                found = true;
                break;
            }
        }
    }
    ++m_dispatchDepth;
    HandleMessage(WM_DESTROY, 0, 0);
    --m_dispatchDepth;
    if (m_modal) {
        m_modal->windowGone = true;
        if (m_modal->loop) m_modal->loop->quit();
    }
    TearDownNative();
    m_finalPending = true;
    if (m_dispatchDepth == 0) Finalize();  // may free this object
}

void CWindowWnd::TearDownNative() {
    if (!m_host) return;
    UnregisterMessageReceiver(m_hWnd);
    Windows().erase(m_hWnd);
    WindowHost* host = m_host;
    m_host = nullptr;
    host->Detach();
    host->hide();
    // The host may be inside one of its own event handlers.
    host->deleteLater();
}

void CWindowWnd::Finalize() {
    m_finalPending = false;
    const WindowHandle handle = m_hWnd;
    m_hWnd = NO_WINDOW;
    m_modal.reset();
    HandleMessage(WM_NCDESTROY, 0, 0);
    OnFinalMessage(handle);
}

void CWindowWnd::SetStyle(std::uint32_t style) {
    m_style = style;
    if (m_host) m_host->ApplyStyle(m_style, m_exStyle);
}

std::u16string CWindowWnd::GetTitle() const {
    if (!m_host) return {};
    const QString title = m_host->windowTitle();
    return {reinterpret_cast<const char16_t*>(title.utf16()), static_cast<std::size_t>(title.size())};
}

UiRect CWindowWnd::GetClientRect() const {
    if (!m_host) return {};
    return {0, 0, m_host->width(), m_host->height()};
}

UiRect CWindowWnd::GetWindowRect() const { return m_host ? FromQRect(m_host->frameGeometry()) : UiRect{}; }

UiPoint CWindowWnd::ScreenToClient(UiPoint point) const {
    if (!m_host) return point;
    const QPoint client = m_host->mapFromGlobal(QPoint(point.x, point.y));
    return {client.x(), client.y()};
}

UiPoint CWindowWnd::ClientToScreen(UiPoint point) const {
    if (!m_host) return point;
    const QPoint screen = m_host->mapToGlobal(QPoint(point.x, point.y));
    return {screen.x(), screen.y()};
}

bool CWindowWnd::IsIconic() const { return m_host && m_host->isMinimized(); }
bool CWindowWnd::IsZoomed() const { return m_host && m_host->isMaximized(); }
bool CWindowWnd::IsWindowVisible() const { return m_host && m_host->isVisible(); }
bool CWindowWnd::IsWindowEnabled() const { return m_host && m_host->isEnabled(); }

void CWindowWnd::EnableWindow(bool enable) {
    if (m_host) m_host->setEnabled(enable);
}

void CWindowWnd::SetWindowRgn(const WindowRegion* region) {
    if (!m_host) return;
    if (!region) {
        m_host->clearMask();
        return;
    }
    QRegion shape;
    for (const UiRect& span : RoundRectSpans(*region)) shape += ToQRect(span);
    m_host->setMask(shape);
    m_host->update();
}

MonitorInfo CWindowWnd::GetMonitorInfo() const {
    QScreen* screen = m_host ? QGuiApplication::screenAt(m_host->frameGeometry().center()) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {FromQRect(screen->geometry()), FromQRect(screen->availableGeometry())};
}

void CWindowWnd::InvalidateRect(const UiRect& rect) {
    if (m_host && !rect.IsEmpty()) m_host->update(ToQRect(rect));
}

void CWindowWnd::ShowToolTip(std::u16string_view text, UiPoint client) {
    if (!m_host) return;
    const QPoint at = m_host->mapToGlobal(QPoint(client.x, client.y));
    if (text.empty()) {
        QToolTip::hideText();
    } else {
        // Qt guesses markup in tips; file names are shown exactly as written.
        const QString plain = QStringLiteral("<p style='white-space:pre'>") + ToQString(text).toHtmlEscaped() +
                              QStringLiteral("</p>");
        QToolTip::showText(at, plain, m_host);
    }
}

QWidget* CWindowWnd::GetWidget() const { return m_host; }

LRESULT CWindowWnd::HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_NCACTIVATE:
        return 1;
    case WM_SYSCOMMAND:
        if (!m_host) return 0;
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            m_host->showMinimized();
            break;
        case SC_MAXIMIZE:
            m_host->showMaximized();
            break;
        case SC_RESTORE:
            m_host->showNormal();
            break;
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        default:
            break;
        }
        return 0;
    default:
        return 0;
    }
}

}  // namespace quillon
