/*
 * Carries one toolkit window on an HWND, translating between device pixels and toolkit pixels on
 * the way. System messages enter through WindowProcedure, which finds the object in the window's
 * user data, and OnMessage converts their coordinates and passes them to the toolkit's window.
 * Calls from the toolkit go the other way, scaled to device pixels before they reach the system.
 * Posted toolkit messages wait in a locked queue of their own, and a private window message takes
 * them out one at a time. The scale is read from the window's DPI at each use, so nothing has to
 * be updated when the monitor changes.
 */
#include "toolkit/hosts/win32/win32_window.h"

#include <cmath>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "toolkit/hosts/win32/gdiplus_canvas.h"

namespace quillon {
namespace {

// Wakes a window for the next message of its own queue.
constexpr UINT WM_POSTED_READY = WM_APP + 1;

const WCHAR* Wide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

// Zero means no icon. The number is read when a window class is registered, so it has to be set
// before the first window of that class is made.
int& ClassIconResource() {
    static int resource = 0;
    return resource;
}

HICON LoadProgramIcon(int size) {
    if (ClassIconResource() == 0) return nullptr;
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ClassIconResource()), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR));
}

// Classes are registered on a window's first creation under its class name and class style.
const WCHAR* RegisterClassOf(const CWindowWnd& window, WNDPROC procedure) {
    static std::set<std::u16string> registered;
    const std::u16string name = window.GetWindowClassName();
    // A set keeps its strings in place as it grows, so the pointer returned from it stays valid
    // for later windows.
    const auto [it, added] = registered.insert(name);
    if (added) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = window.GetClassStyle();
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadProgramIcon(GetSystemMetrics(SM_CXICON));
        windowClass.hIconSm = LoadProgramIcon(GetSystemMetrics(SM_CXSMICON));
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = Wide(it->c_str());
        RegisterClassExW(&windowClass);
    }
    return Wide(it->c_str());
}

// The keys a window's controls know; the others are the system's (as on Linux, where they have no virtual key).
bool IsToolkitKey(WPARAM key) {
    // Virtual key codes of letters and digits equal their upper-case ASCII codes, so the
    // characters can be compared directly.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return true;
    if (key >= VK_F1 && key <= VK_F24) return true;
    switch (key) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_ESCAPE:
    case VK_SPACE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP:
    case VK_RIGHT: case VK_DOWN: case VK_INSERT: case VK_DELETE:
        return true;
    default:
        return false;
    }
}

// The system's state of the key, not the toolkit's of the same name.
bool KeyDown(int key) { return ::GetKeyState(key) < 0; }

struct DeleteDc {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct DeleteBitmap {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using DcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, DeleteDc>;
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteBitmap>;

}  // namespace

void SetWindowClassIcon(int resource) { ClassIconResource() = resource; }

Win32NativeWindow::Win32NativeWindow(CWindowWnd& window) : m_window(window) {
    // Made at once, hidden; the style the window settles on during WM_CREATE is applied to it.
    m_hwnd = CreateWindowExW(0, RegisterClassOf(window, &WindowProcedure), L"", WS_POPUP | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this);
}

Win32NativeWindow::~Win32NativeWindow() {
    if (m_hwnd) {
        // Cut loose first: DestroyWindow sends messages at once, and they should reach the default
        // procedure rather than an object being destroyed.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);  // its tooltip goes with it
    }
    // Freed after the window that was showing it.
    if (m_icon) DestroyIcon(m_icon);
}

LRESULT CALLBACK Win32NativeWindow::WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // The handle is stored here and not just by the constructor, because more messages reach
        // OnMessage before CreateWindowExW returns.
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as the first WM_GETMINMAXINFO, come before WM_NCCREATE and find no
    // object yet.
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(message, wParam, lParam);
}

// Decides for each message whether the toolkit or the system answers it. Positions are converted
// first, and messages without one pass unchanged. The default procedure is not called after the
// toolkit's handler, so the handler's result is what the system gets.
LRESULT Win32NativeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_DESTROY:
    case WM_NCDESTROY:
        // The toolkit sends its own creation and destruction messages.
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    case WM_POSTED_READY:
        // Post sends one wake message per queued entry, so delivering one entry for each keeps the
        // two in step.
        DeliverNextPosted();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the toolkit paints every pixel
    case WM_SIZE:
        // The size in lParam is in device pixels and is ignored; ReportSize measures the client
        // area itself.
        ReportSize();
        return 0;
    case WM_MOVE:
        return m_window.Deliver(message, 0, ToToolkitPoint(lParam));
    case WM_SHOWWINDOW:
        // The size goes first, so the toolkit knows its client area before it hears that the
        // window is shown. If it was reported already, ReportSize sends nothing.
        ReportSize();
        return m_window.Deliver(message, wParam, lParam);
    case WM_GETMINMAXINFO:
        return DeliverMinMaxInfo(lParam);
    case WM_NCHITTEST:
        return m_window.Deliver(message, 0, ToToolkitPoint(lParam));
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_CLOSE:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_CANCELMODE:
        return m_window.Deliver(message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
        return DeliverMouse(message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        return DeliverKey(message, wParam, lParam);
    case WM_DROPFILES:
        DeliverDrop(wParam);
        return 0;
    case WM_DPICHANGED: {
        // The system's suggested frame is already in device pixels for the new DPI, so it is used
        // without scaling.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // Everything is drawn at a new scale, so the whole window needs painting, including parts
        // the resize left alone.
        InvalidateRect(m_hwnd, nullptr, FALSE);
        return 0;
    }
    default:
        return DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

LRESULT Win32NativeWindow::DefaultProcedure(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    // System commands the toolkit does not carry out itself: moving by the caption, the keyboard menu.
    if (message != WM_SYSCOMMAND || !m_hwnd) return 0;
    // Goes straight to the system and not through WindowProcedure, so the command is not handed to
    // the toolkit a second time.
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

void Win32NativeWindow::Paint() {
    PAINTSTRUCT paint;
    // Copied so that EndPaint closes the same window without reading the member again after the
    // toolkit's code has run.
    const HWND hwnd = m_hwnd;
    HDC target = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    // With nothing to draw the bitmap is skipped, but EndPaint below still has to mark the area as
    // painted.
    if (target && width > 0 && height > 0 && !IsRectEmpty(&paint.rcPaint)) {
        // Painted into a bitmap first, so the window never shows half a picture.
        DcPtr memory(CreateCompatibleDC(target));
        BitmapPtr bitmap(CreateCompatibleBitmap(target, width, height));
        if (memory && bitmap) {
            const HGDIOBJ previous = SelectObject(memory.get(), bitmap.get());
            {
                // The inner block ends the Graphics object before the bitmap is copied, so its
                // drawing is complete by then.
                Gdiplus::Graphics graphics(memory.get());
                // A new bitmap has undefined contents. Drawing and copying are limited to the same
                // rectangle, so nothing undrawn outside it reaches the window.
                graphics.SetClip(Gdiplus::Rect(paint.rcPaint.left, paint.rcPaint.top,
                                               paint.rcPaint.right - paint.rcPaint.left,
                                               paint.rcPaint.bottom - paint.rcPaint.top));
                GdiplusCanvas canvas(graphics, Scale());
                // Rounded outwards, so controls that touch only part of a toolkit pixel at the
                // edge are painted too. The request lives on the stack and is valid during this
                // call only.
                PaintRequest request{canvas, Covering(paint.rcPaint)};
                m_window.Deliver(WM_PAINT, 0, reinterpret_cast<LPARAM>(&request));
            }
            BitBlt(target, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                   paint.rcPaint.bottom - paint.rcPaint.top, memory.get(), paint.rcPaint.left, paint.rcPaint.top,
                   SRCCOPY);
            // A bitmap cannot be deleted while a DC has it selected. The old one is put back
            // before the two pointers free the bitmap and then the DC.
            SelectObject(memory.get(), previous);
        }
    }
    EndPaint(hwnd, &paint);
}

void Win32NativeWindow::Post(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    {
        const std::lock_guard lock(m_postedLock);
        // The entry is queued before the wake message goes out, so DeliverNextPosted finds it
        // whichever thread posted it.
        m_posted.push_back({message, wParam, lParam});
    }
    PostMessageW(m_hwnd, WM_POSTED_READY, 0, 0);
}

void Win32NativeWindow::DeliverNextPosted() {
    Posted next;
    {
        // The lock is released before delivery. The handler can then post again, and the mutex is
        // not held if the object is freed.
        const std::lock_guard lock(m_postedLock);
        if (m_posted.empty()) return;
        next = m_posted.front();
        m_posted.pop_front();
    }
    m_window.DeliverPosted(next.message, next.wParam, next.lParam);  // may free this object
}

LRESULT Win32NativeWindow::DeliverMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) {
        // Hover and leave are told once per request; asked again at every move.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_HOVER, m_hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&track);
    } else if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        // A press keeps the mouse until its release, as a drag over a slider needs.
        SetCapture(m_hwnd);
    } else if (message == WM_LBUTTONUP && GetCapture() == m_hwnd) {
        // ReleaseCapture would end the capture of any window of this thread, hence the check that
        // it is this one's. It is released before delivery, so the handler may take it anew.
        ReleaseCapture();
    }
    // The wheel's point is on the screen, the others' in the client area: both scale alike.
    return m_window.Deliver(message, wParam, ToToolkitPoint(lParam));
}

LRESULT Win32NativeWindow::DeliverKey(UINT message, WPARAM wParam, LPARAM lParam) {
    // Other keys, such as the Windows keys, keep their normal system behaviour.
    if (!IsToolkitKey(wParam)) return DefWindowProcW(m_hwnd, message, wParam, lParam);
    // Lives until Deliver has returned. The modifiers are those that held when this key message
    // was queued, not those of the moment it is handled.
    const KeyStateScope state(KeyDown(VK_SHIFT), KeyDown(VK_CONTROL), KeyDown(VK_MENU));
    return m_window.Deliver(message, wParam, lParam);
}

LRESULT Win32NativeWindow::DeliverMinMaxInfo(LPARAM lParam) {
    // The qualified name is the system's structure in device pixels; the plain name below is the
    // toolkit's own.
    auto* system = reinterpret_cast<::MINMAXINFO*>(lParam);
    auto toToolkit = [this](const POINT& p) { return UiPoint{ToToolkit(p.x), ToToolkit(p.y)}; };
    auto toDevice = [this](const UiPoint& p) { return POINT{ToDevice(p.x), ToDevice(p.y)}; };
    // Filled with the system's values first, so limits the handler leaves alone go back as the
    // system gave them, apart from rounding.
    MINMAXINFO info{toToolkit(system->ptReserved), toToolkit(system->ptMaxSize), toToolkit(system->ptMaxPosition),
                    toToolkit(system->ptMinTrackSize), toToolkit(system->ptMaxTrackSize)};
    const LRESULT result = m_window.Deliver(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    system->ptMaxSize = toDevice(info.ptMaxSize);
    system->ptMaxPosition = toDevice(info.ptMaxPosition);
    system->ptMinTrackSize = toDevice(info.ptMinTrackSize);
    system->ptMaxTrackSize = toDevice(info.ptMaxTrackSize);
    return result;
}

void Win32NativeWindow::DeliverDrop(WPARAM wParam) {
    const auto system = reinterpret_cast<::HDROP>(wParam);
    std::vector<std::u16string> names;
    const UINT count = DragQueryFileW(system, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // With no buffer the call returns the length without the final null. The next call passes
        // size + 1, and the null lands on the string's own terminator.
        std::u16string name(DragQueryFileW(system, i, nullptr, 0), u'\0');
        DragQueryFileW(system, i, reinterpret_cast<WCHAR*>(name.data()), static_cast<UINT>(name.size() + 1));
        names.push_back(std::move(name));
    }
    // Frees the system's handle, so the names have to be copied out before this.
    DragFinish(system);
    DropFiles drop(std::move(names));
    // The toolkit gets a pointer to a local object, so a handler that needs the names later has to
    // copy them.
    if (drop.Count() > 0) m_window.Deliver(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
}

float Win32NativeWindow::Scale() const { return DeviceScaleOf(m_hwnd); }

std::int32_t Win32NativeWindow::ToDevice(std::int32_t value) const {
    // Rounds to the nearest pixel, halves away from zero: at 150 percent 3 becomes 4.5 and then 5.
    return static_cast<std::int32_t>(std::lround(static_cast<float>(value) * Scale()));
}

std::int32_t Win32NativeWindow::ToToolkit(std::int32_t value) const {
    // Rounds down rather than towards zero. At 150 percent -1 becomes -0.67 and then -1, while a
    // plain cast would give 0 and place a point left of the window inside it.
    return static_cast<std::int32_t>(std::floor(static_cast<float>(value) / Scale()));
}

UiRect Win32NativeWindow::Covering(const RECT& rect) const {
    // Left and top round down, right and bottom up, so the result contains the whole device
    // rectangle. At 150 percent the edges 10 and 20 become 6 and 14.
    const float scale = Scale();
    return {static_cast<std::int32_t>(std::floor(static_cast<float>(rect.left) / scale)),
            static_cast<std::int32_t>(std::floor(static_cast<float>(rect.top) / scale)),
            static_cast<std::int32_t>(std::ceil(static_cast<float>(rect.right) / scale)),
            static_cast<std::int32_t>(std::ceil(static_cast<float>(rect.bottom) / scale))};
}

UiRect Win32NativeWindow::Inside(const RECT& rect) const {
    // The opposite of Covering: the result stays within the device rectangle, so screen areas are
    // not reported larger than they are. At 150 percent the edges 10 and 20 become 7 and 13.
    const float scale = Scale();
    return {static_cast<std::int32_t>(std::ceil(static_cast<float>(rect.left) / scale)),
            static_cast<std::int32_t>(std::ceil(static_cast<float>(rect.top) / scale)),
            static_cast<std::int32_t>(std::floor(static_cast<float>(rect.right) / scale)),
            static_cast<std::int32_t>(std::floor(static_cast<float>(rect.bottom) / scale))};
}

LPARAM Win32NativeWindow::ToToolkitPoint(LPARAM lParam) const {
    const UiPoint point = PointFromParam(lParam);
    return MakePointParam(ToToolkit(point.x), ToToolkit(point.y));
}

void Win32NativeWindow::ApplyStyle(std::uint32_t style, std::uint32_t exStyle) {
    if (!m_hwnd) return;
    // Shown and hidden by Show alone.
    const LONG visible = GetWindowLongW(m_hwnd, GWL_STYLE) & WS_VISIBLE;
    // The visible bit comes from the window as it is and not from the caller, so a change of style
    // cannot show or hide it.
    SetWindowLongW(m_hwnd, GWL_STYLE, static_cast<LONG>((style & ~WS_VISIBLE) | static_cast<DWORD>(visible)));
    // The system keeps using the old frame until SWP_FRAMECHANGED makes it work the frame out
    // again.
    SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                                    SWP_FRAMECHANGED);
    // Accepting files is the one extended style that is applied; the other bits of exStyle are not
    // passed on.
    DragAcceptFiles(m_hwnd, (exStyle & WS_EX_ACCEPTFILES) ? TRUE : FALSE);
}

void Win32NativeWindow::Realize(NativeWindow* owner) {
    if (!m_hwnd || !owner) return;
    // The cast relies on the owner having come from this host too.
    const HWND ownerHandle = static_cast<Win32NativeWindow*>(owner)->m_hwnd;
    // For a popup this sets the owner, not a parent: the window stays above its owner and is
    // hidden when the owner is minimised.
    SetWindowLongPtrW(m_hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerHandle));
}

void Win32NativeWindow::SetTitle(std::u16string_view title) {
    // A view need not end in a null, which the system expects, so it is copied. The temporary
    // lasts until the call is done.
    if (m_hwnd) SetWindowTextW(m_hwnd, reinterpret_cast<const WCHAR*>(std::u16string(title).c_str()));
}

std::u16string Win32NativeWindow::Title() const {
    if (!m_hwnd) return {};
    std::u16string title(static_cast<std::size_t>(GetWindowTextLengthW(m_hwnd)), u'\0');
    const int copied = GetWindowTextW(m_hwnd, reinterpret_cast<WCHAR*>(title.data()), static_cast<int>(title.size() + 1));
    // The length asked for beforehand may be larger than the text, so the string is cut to what
    // was really copied.
    title.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return title;
}

void Win32NativeWindow::SetIcon(std::span<const std::uint8_t> png) {
    const std::unique_ptr<GdiplusPicture> picture = DecodeGdiplusPicture(png);
    HICON icon = nullptr;
    if (!picture || picture->Bitmap().GetHICON(&icon) != Gdiplus::Ok || !icon || !m_hwnd) return;
    SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The window does not own an icon set by message. The old one is freed only after both sizes
    // show the new one, and the destructor frees the last.
    if (m_icon) DestroyIcon(m_icon);
    m_icon = icon;
}

void Win32NativeWindow::Resize(std::int32_t cx, std::int32_t cy) {
    if (!m_hwnd) return;
    RECT frame;
    RECT client;
    GetWindowRect(m_hwnd, &frame);
    GetClientRect(m_hwnd, &client);
    // The toolkit gives a client size but the system wants a frame size, so the border is measured
    // and added unscaled. With a frame 816 wide, a client 800 wide and 150 percent, a width of 400
    // becomes 600 + 16 = 616.
    const int marginX = (frame.right - frame.left) - client.right;
    const int marginY = (frame.bottom - frame.top) - client.bottom;
    SetWindowPos(m_hwnd, nullptr, 0, 0, ToDevice(cx) + marginX, ToDevice(cy) + marginY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32NativeWindow::ReportSize() {
    if (!m_hwnd) return;
    WPARAM state = SIZE_RESTORED;
    if (IsIconic(m_hwnd)) {
        state = SIZE_MINIMIZED;
    } else if (IsZoomed(m_hwnd)) {
        state = SIZE_MAXIMIZED;
    }
    const UiSize size = ClientSize();
    // Packs width and height into one number, so a single comparison covers both.
    const std::int64_t packed = (static_cast<std::int64_t>(size.cx) << 32) | static_cast<std::uint32_t>(size.cy);
    // Several messages lead here for one change, and repeats stop at this line. The state is
    // compared as well, so a change of state at the same size is still reported.
    if (packed == m_reportedSize && state == m_reportedState) return;
    // Remembered before delivery, because the handler may resize the window and come back here.
    m_reportedSize = packed;
    m_reportedState = state;
    m_window.Deliver(WM_SIZE, state, MakePointParam(size.cx, size.cy));
}

void Win32NativeWindow::MoveFrame(std::int32_t x, std::int32_t y) {
    if (m_hwnd) {
        SetWindowPos(m_hwnd, nullptr, ToDevice(x), ToDevice(y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

UiSize Win32NativeWindow::ClientSize() const {
    RECT client{};
    // Without a window the rectangle stays zero, and so does the size returned.
    if (m_hwnd) GetClientRect(m_hwnd, &client);
    return {ToToolkit(client.right), ToToolkit(client.bottom)};
}

UiRect Win32NativeWindow::FrameRect() const {
    RECT frame{};
    if (m_hwnd) GetWindowRect(m_hwnd, &frame);
    return {ToToolkit(frame.left), ToToolkit(frame.top), ToToolkit(frame.right), ToToolkit(frame.bottom)};
}

// The system asks for the limits itself (WM_GETMINMAXINFO); kept for the centring.
void Win32NativeWindow::SetSizeLimits(UiSize minimum, UiSize) { m_minimum = minimum; }

UiSize Win32NativeWindow::MinimumSize() const { return m_minimum; }

UiPoint Win32NativeWindow::ScreenToClient(UiPoint point) const {
    // The system converts in device pixels, so the point is scaled up, moved and scaled down
    // again. Without a window it is only scaled.
    POINT p{ToDevice(point.x), ToDevice(point.y)};
    if (m_hwnd) ::ScreenToClient(m_hwnd, &p);
    return {ToToolkit(p.x), ToToolkit(p.y)};
}

UiPoint Win32NativeWindow::ClientToScreen(UiPoint point) const {
    POINT p{ToDevice(point.x), ToDevice(point.y)};
    if (m_hwnd) ::ClientToScreen(m_hwnd, &p);
    return {ToToolkit(p.x), ToToolkit(p.y)};
}

MonitorInfo Win32NativeWindow::Monitor() const {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // A window that touches no monitor is given the primary one here, while WorkArea takes the
    // nearest.
    if (!GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTOPRIMARY), &info)) return {};
    return {Inside(info.rcMonitor), Inside(info.rcWork)};
}

UiRect Win32NativeWindow::WorkArea() const {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &info)) return {};
    return Inside(info.rcWork);
}

void Win32NativeWindow::Show(ShowCommand command) {
    if (!m_hwnd) return;
    switch (command) {
    case ShowCommand::HIDE: ::ShowWindow(m_hwnd, SW_HIDE); break;
    case ShowCommand::SHOW: ::ShowWindow(m_hwnd, SW_SHOW); break;
    case ShowCommand::SHOW_NORMAL: ::ShowWindow(m_hwnd, SW_SHOWNORMAL); break;
    case ShowCommand::MINIMIZE: ::ShowWindow(m_hwnd, SW_MINIMIZE); break;
    case ShowCommand::MAXIMIZE: ::ShowWindow(m_hwnd, SW_MAXIMIZE); break;
    }
}

void Win32NativeWindow::Activate(bool raise) {
    if (!m_hwnd) return;
    // Raising asks for the foreground across programs, which the system may refuse. Activation and
    // focus below work within this thread.
    if (raise) SetForegroundWindow(m_hwnd);
    SetActiveWindow(m_hwnd);
    SetFocus(m_hwnd);
}

bool Win32NativeWindow::IsMinimized() const { return m_hwnd && IsIconic(m_hwnd); }
bool Win32NativeWindow::IsMaximized() const { return m_hwnd && IsZoomed(m_hwnd); }
bool Win32NativeWindow::IsVisible() const { return m_hwnd && IsWindowVisible(m_hwnd); }
bool Win32NativeWindow::IsEnabled() const { return m_hwnd && IsWindowEnabled(m_hwnd); }

void Win32NativeWindow::SetEnabled(bool enabled) {
    if (m_hwnd) EnableWindow(m_hwnd, enabled ? TRUE : FALSE);
}

void Win32NativeWindow::SetShape(const WindowRegion* region) {
    if (!m_hwnd) return;
    if (!region) {
        // Without a region the window is a full rectangle again.
        SetWindowRgn(m_hwnd, nullptr, TRUE);
        return;
    }
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    if (!shape) return;  // stays as it was
    for (const UiRect& span : RoundRectSpans(*region)) {
        // Each edge is scaled as a position, not as a height. Where one row ends at 3 and the next
        // starts at 3, both give 5 at 150 percent, and no gap opens between them.
        HRGN row = CreateRectRgn(ToDevice(span.left), ToDevice(span.top), ToDevice(span.right), ToDevice(span.bottom));
        if (!row) continue;
        CombineRgn(shape, shape, row, RGN_OR);
        // CombineRgn has copied the row into the shape, so the row is freed on each pass.
        DeleteObject(row);
    }
    // The window owns the region from now on.
    if (!SetWindowRgn(m_hwnd, shape, TRUE)) DeleteObject(shape);
}

void Win32NativeWindow::Invalidate(const UiRect& rect) {
    if (!m_hwnd) return;
    const RECT area{ToDevice(rect.left), ToDevice(rect.top), ToDevice(rect.right), ToDevice(rect.bottom)};
    // FALSE asks for no erasing, as Paint replaces the pixels anyway.
    InvalidateRect(m_hwnd, &area, FALSE);
}

void Win32NativeWindow::ShowToolTip(std::u16string_view text, UiPoint client) {
    if (!m_hwnd) return;
    // The tooltip window is made when there is first a text to show, and reused afterwards. Hiding
    // one that was never made does nothing.
    if (!m_toolTip) {
        if (text.empty()) return;
        m_toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        if (!m_toolTip) return;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // Tracking mode: the tooltip appears, moves and goes by the messages sent below, not by
        // the system's own hover timing. The position is taken as given.
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = m_hwnd;
        tool.lpszText = const_cast<WCHAR*>(L"");
        SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        // Long file names wrap instead of running off the screen.
        SendMessageW(m_toolTip, TTM_SETMAXTIPWIDTH, 0, ToDevice(600));
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The system finds a tool by its window and its number. The number is zero in both structures,
    // so this one names the tool added above.
    tool.hwnd = m_hwnd;
    if (text.empty()) {
        SendMessageW(m_toolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    // Shown as written: the tooltip knows no markup, and prefixes are off.
    std::u16string shown(text);
    // The structure wants writable text ending in a null, which the local copy provides.
    tool.lpszText = reinterpret_cast<WCHAR*>(shown.data());
    SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // Half a cursor's height lower, so the pointer does not cover the text.
    POINT at{ToDevice(client.x), ToDevice(client.y) + GetSystemMetrics(SM_CYCURSOR) / 2};
    ::ClientToScreen(m_hwnd, &at);
    SendMessageW(m_toolTip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    // Activated last, so the tooltip appears with its new text and in its new place.
    SendMessageW(m_toolTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

HWND Win32HandleOf(const CWindowWnd& window) {
    const NativeWindow* native = window.GetNativeWindow();
    // Null when the toolkit window has no native window yet. The cast holds as long as its native
    // window was made by this host.
    return native ? static_cast<const Win32NativeWindow*>(native)->Handle() : nullptr;
}

}  // namespace quillon
