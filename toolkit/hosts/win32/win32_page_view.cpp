#include "toolkit/hosts/win32/win32_page_view.h"

#include <cmath>
#include <string>

#include "toolkit/hosts/win32/gdiplus_canvas.h"

namespace quillon {
namespace {

constexpr const WCHAR* VIEW_CLASS = L"QuillonPageView";
// The offline text as a plain text view shows it: the default face, inside a small margin.
constexpr int TEXT_MARGIN = 4;
constexpr int TEXT_PIXELS = 12;

class Win32PageView final : public BrowserView {
public:
    Win32PageView(HWND parent, std::u16string_view offlineText) : m_offline(offlineText) {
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
        m_view = CreateWindowExW(0, VIEW_CLASS, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (m_view) SetWindowLongPtrW(m_view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    ~Win32PageView() override {
        if (m_view) DestroyWindow(m_view);
    }

    HWND Handle() const { return m_view; }

    // Without a browser engine every page is offline.
    void Navigate(std::u16string_view) override {
        if (m_view) InvalidateRect(m_view, nullptr, FALSE);
    }

    void SetBounds(const UiRect& client, bool visible) override {
        if (!m_view) return;
        const UINT dpi = GetDpiForWindow(m_view);
        const float scale = dpi > 0 ? static_cast<float>(dpi) / USER_DEFAULT_SCREEN_DPI : 1.0f;
        auto device = [scale](std::int32_t v) { return static_cast<int>(std::lround(static_cast<float>(v) * scale)); };
        SetWindowPos(m_view, nullptr, device(client.left), device(client.top), device(client.Width()),
                     device(client.Height()),
                     SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }

private:
    static LRESULT CALLBACK ViewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* view = reinterpret_cast<Win32PageView*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (view && message == WM_PAINT) {
            view->Paint();
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    void Paint() {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_view, &paint);
        RECT client;
        GetClientRect(m_view, &client);
        if (dc) {
            Gdiplus::Graphics graphics(dc);
            const UINT dpi = GetDpiForWindow(m_view);
            const float scale = dpi > 0 ? static_cast<float>(dpi) / USER_DEFAULT_SCREEN_DPI : 1.0f;
            GdiplusCanvas canvas(graphics, scale);
            const UiRect area{0, 0, static_cast<std::int32_t>(static_cast<float>(client.right) / scale),
                              static_cast<std::int32_t>(static_cast<float>(client.bottom) / scale)};
            canvas.FillRect(area, 0xFFFFFFFFu);
            canvas.DrawText(area.Deflated({TEXT_MARGIN, TEXT_MARGIN, TEXT_MARGIN, TEXT_MARGIN}), m_offline,
                            UiFont{.face = {}, .pixelSize = TEXT_PIXELS}, 0xFF000000u, DT_LEFT | DT_WORDBREAK);
        }
        EndPaint(m_view, &paint);
    }

    std::u16string m_offline;
    HWND m_view = nullptr;
};

}  // namespace

std::unique_ptr<BrowserView> CreateWin32PageView(HWND parent, std::u16string_view offlineText) {
    auto view = std::make_unique<Win32PageView>(parent, offlineText);
    if (!view->Handle()) return nullptr;
    return view;
}

}  // namespace quillon
