/*
 * Shows a web page in a child window and falls back to plain offline text. Navigate starts the
 * browser component and a timer; the component's events go to the PageNavigation object, and Show
 * then brings the windows into line with its state. While the state is loading the page window
 * stays hidden and the view is white; it appears in the page state, and in the offline state the
 * text is painted. Giving up, whether by timeout, a bad address or a missing component, takes the
 * same path through GiveUp. The browser lives inside the page window and has to be gone before
 * that window is destroyed.
 */
#include "toolkit/hosts/win32/win32_page_view.h"

#include <cmath>
#include <string>

#include "platform/web_url.h"
#include "toolkit/core/page_navigation.h"
#include "toolkit/hosts/win32/embedded_browser.h"
#include "toolkit/hosts/win32/gdiplus_canvas.h"

namespace quillon {
namespace {

constexpr const WCHAR* VIEW_CLASS = L"QuillonPageView";
// The offline text as a plain text view shows it: the default face, inside a small margin.
constexpr int TEXT_MARGIN = 4;
constexpr int TEXT_PIXELS = 12;
// A page that has not come by then is offline, as the Qt host's fetch is.
constexpr UINT PAGE_TIMEOUT_MS = 15000;
constexpr UINT_PTR PAGE_TIMER = 1;
// The component is let go outside its own calls.
constexpr UINT WM_RELEASE_BROWSER = WM_APP + 1;

// The view paints the offline text (or nothing while a page loads); the page
// window over it holds the browser component and is shown once a page is there.
class Win32PageView final : public BrowserView, private BrowserEventListener {
public:
    Win32PageView(HWND parent, std::u16string_view offlineText, SystemBrowser& links)
        : m_offline(offlineText), m_navigation(links) {
        // The static makes registration happen once per process, however many views are made. If
        // it fails, no window can be created and Handle stays null.
        static const ATOM registered = [] {
            WNDCLASSEXW viewClass{};
            viewClass.cbSize = sizeof(viewClass);
            viewClass.lpfnWndProc = &ViewProcedure;
            viewClass.hInstance = GetModuleHandleW(nullptr);
            viewClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            viewClass.lpszClassName = VIEW_CLASS;
            return RegisterClassExW(&viewClass);
        }();
        (void)registered;
        m_view = CreateWindowExW(0, VIEW_CLASS, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_view) return;
        SetWindowLongPtrW(m_view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The page window shares the view's class and procedure, which tells the two apart by
        // handle. It is made without WS_VISIBLE, so it stays hidden until Show reveals it.
        m_page = CreateWindowExW(0, VIEW_CLASS, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, m_view, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (m_page) SetWindowLongPtrW(m_page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    ~Win32PageView() override {
        // The handle is already null if the parent window took the view down first, as WM_DESTROY
        // clears it.
        if (m_view) DestroyWindow(m_view);
    }

    HWND Handle() const { return m_view; }

    void Navigate(std::u16string_view url) override {
        if (!m_view) return;
        if (!IsOpenableWebUrl(url) || !m_page) return GiveUp();
        // The component is made on the first use and kept for later navigations, until an offline
        // state releases it.
        if (!m_browser) m_browser = EmbeddedBrowser::Create(m_page, *this);
        if (!m_browser) return GiveUp();
        // The component may fail at once, inside Navigate2.
        m_navigation.Start();
        Show();
        // Setting a timer with the same number again restarts its 15 seconds, so a second Navigate
        // gets the full time.
        SetTimer(m_view, PAGE_TIMER, PAGE_TIMEOUT_MS, nullptr);
        if (!m_browser->Navigate(url)) GiveUp();
    }

    void SetBounds(const UiRect& client, bool visible) override {
        if (!m_view) return;
        const float scale = DeviceScaleOf(m_view);
        // Position and size are rounded separately: at 150 percent a left edge of 5 goes from 7.5
        // to 8, and a width of 10 becomes 15.
        auto device = [scale](std::int32_t v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
        SetWindowPos(m_view, nullptr, device(client.left), device(client.top), device(client.Width()),
                     device(client.Height()),
                     SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }

private:
    static LRESULT CALLBACK ViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* view = reinterpret_cast<Win32PageView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // Claims the background as erased, so the system does not fill it before Paint does.
        if (message == WM_ERASEBKGND) return 1;
        if (!view) return DefWindowProcW(hwnd, message, wParam, lParam);
        if (hwnd == view->m_page) {
            // The component does not follow its container by itself here. The view's WM_SIZE moves
            // the page window, whose own WM_SIZE then arrives at this line.
            if (message == WM_SIZE && view->m_browser) view->m_browser->FitWindow();
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        switch (message) {
        case WM_PAINT:
            view->Paint();
            return 0;
        case WM_SIZE:
            if (view->m_page) MoveWindow(view->m_page, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_TIMER:
            // KillTimer does not take back a WM_TIMER already in the queue, so the state is asked
            // again before giving up.
            if (wParam == PAGE_TIMER && view->m_navigation.GetState() == PageNavigation::State::loading) view->GiveUp();
            return 0;
        case WM_RELEASE_BROWSER:
            // A new Navigate may have begun since this message was posted. Its state is then no
            // longer offline, and the browser has to stay.
            if (view->m_navigation.GetState() == PageNavigation::State::offline) view->m_browser.reset();
            return 0;
        case WM_DESTROY:
            // Before the component's own windows, its children, go.
            view->m_browser.reset();
            // With both pointers cleared, messages that still come during destruction go to the
            // default procedure instead of this object.
            if (view->m_page) SetWindowLongPtrW(view->m_page, GWLP_USERDATA, 0);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            view->m_view = nullptr;
            view->m_page = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    // The windows as the navigation's state has them.
    void Show() {
        const PageNavigation::State state = m_navigation.GetState();
        // An unchanged state returns early, so repeated events cause no extra repaint and no
        // second release message.
        if (state == m_shown) return;
        m_shown = state;
        if (state != PageNavigation::State::loading) KillTimer(m_view, PAGE_TIMER);
        if (m_page) ShowWindow(m_page, state == PageNavigation::State::page ? SW_SHOWNA : SW_HIDE);
        InvalidateRect(m_view, nullptr, FALSE);
        // Posted rather than done here, because Show also runs inside the component's event calls,
        // and a reset would destroy the browser while its own code is still on the stack.
        if (state == PageNavigation::State::offline && m_browser) PostMessageW(m_view, WM_RELEASE_BROWSER, 0, 0);
    }

    void GiveUp() {
        m_navigation.GiveUp();
        Show();
    }

    bool AllowNavigation(std::u16string_view url, bool topLevel) override { return m_navigation.Allow(url, topLevel); }

    void NewWindowRefused(std::u16string_view url, bool userAsked) override { m_navigation.NewWindow(url, userAsked); }

    void NavigationFailed(bool topLevel) override {
        // Show follows each event that may change the state, since PageNavigation itself does not
        // touch these windows.
        m_navigation.Failed(topLevel);
        Show();
    }

    void DocumentCompleted(std::u16string_view url, bool topLevel) override {
        // Without a browser engine the component finishes with no document.
        m_navigation.Completed(url, topLevel, m_browser && m_browser->HasDocument());
        Show();
    }

    void Paint() {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint have to pair up even when there is no DC, or the system would
        // keep sending WM_PAINT.
        HDC dc = BeginPaint(m_view, &paint);
        RECT client;
        GetClientRect(m_view, &client);
        if (dc) {
            Gdiplus::Graphics graphics(dc);
            const float scale = DeviceScaleOf(m_view);
            GdiplusCanvas canvas(graphics, scale);
            const UiRect area{0, 0, static_cast<std::int32_t>(static_cast<float>(client.right) / scale),
                              static_cast<std::int32_t>(static_cast<float>(client.bottom) / scale)};
            canvas.FillRect(area, 0xFFFFFFFFu);
            // Uses the state last shown, not the navigation's own, so the text matches the page
            // window's visibility.
            if (m_shown == PageNavigation::State::offline)
                canvas.DrawText(area.Deflated({TEXT_MARGIN, TEXT_MARGIN, TEXT_MARGIN, TEXT_MARGIN}), m_offline,
                                UiFont{.face = {}, .pixelSize = TEXT_PIXELS}, 0xFF000000u, DT_LEFT | DT_WORDBREAK);
        }
        EndPaint(m_view, &paint);
    }

    std::u16string m_offline;
    PageNavigation m_navigation;
    PageNavigation::State m_shown = PageNavigation::State::offline;
    HWND m_view = nullptr;
    HWND m_page = nullptr;
    std::unique_ptr<EmbeddedBrowser> m_browser;
};

}  // namespace

std::unique_ptr<BrowserView> CreateWin32PageView(HWND parent, std::u16string_view offlineText, SystemBrowser& links) {
    auto view = std::make_unique<Win32PageView>(parent, offlineText, links);
    // A view without its window is dropped here, so callers get either a usable view or null.
    if (!view->Handle()) return nullptr;
    return view;
}

}  // namespace quillon
