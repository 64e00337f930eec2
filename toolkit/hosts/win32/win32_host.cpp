/*
 * Runs the process side of the toolkit on Win32: start and end of GDI+, message loops, tasks and
 * the making of windows and page views. PostTask queues a function and posts a message to a hidden
 * message-only window, whose procedure then runs one task on the thread that made the host. Nested
 * loops and ProcessMessages both dispatch that message, so tasks go on running inside a modal
 * loop. The destructor undoes the start in reverse, with GDI+ last.
 */
#include "toolkit/hosts/win32/win32_host.h"

#include "toolkit/hosts/win32/gdiplus_canvas.h"
#include "toolkit/hosts/win32/gdiplus_text.h"
#include "toolkit/hosts/win32/win32_page_view.h"
#include "toolkit/hosts/win32/win32_window.h"

namespace quillon {
namespace {

constexpr UINT WM_TASK_READY = WM_APP + 2;
constexpr const WCHAR* TASK_CLASS = L"QuillonHostTasks";

class Win32Loop final : public NestedLoop {
public:
    explicit Win32Loop(Win32Host& host) : m_host(host) {}

    void Run() override {
        MSG message;
        while (!m_quit) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            // Zero means WM_QUIT and -1 an error. Both end this loop, but only the first is passed
            // on.
            if (got == 0 || got == -1) {
                // The system's own quit request ends the outer loops too.
                if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void Quit() override {
        m_quit = true;
        // The flag is looked at between messages only. Without a message to fetch, GetMessageW
        // would go on waiting and Run would not return.
        m_host.Wake();
    }

private:
    Win32Host& m_host;
    bool m_quit = false;
};

}  // namespace

Win32Host::Win32Host(int iconResource, SystemBrowser& links) : m_links(links) {
    const Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    SetWindowClassIcon(iconResource);

    WNDCLASSEXW taskClass{};
    taskClass.cbSize = sizeof(taskClass);
    taskClass.lpfnWndProc = &TaskProcedure;
    taskClass.hInstance = GetModuleHandleW(nullptr);
    taskClass.lpszClassName = TASK_CLASS;
    RegisterClassExW(&taskClass);
    m_tasks = CreateWindowExW(0, TASK_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                              nullptr);
    // Messages sent while CreateWindowExW runs find no pointer yet and go to the default
    // procedure.
    SetWindowLongPtrW(m_tasks, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetUiHost(this);
}

Win32Host::~Win32Host() {
    // If another host has been set since, its registration stays.
    if (GetUiHost() == this) SetUiHost(nullptr);
    if (m_tasks) DestroyWindow(m_tasks);
    ReleaseGdiplusText();
    if (m_gdiplus) Gdiplus::GdiplusShutdown(m_gdiplus);
}

LRESULT CALLBACK Win32Host::TaskProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_TASK_READY && host) {
        host->RunNextTask();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32Host::RunNextTask() {
    std::function<void()> task;
    {
        // The lock ends before the task runs, so a task can call PostTask itself without locking
        // the same mutex twice.
        const std::lock_guard lock(m_tasksLock);
        if (m_pending.empty()) return;
        task = std::move(m_pending.front());
        m_pending.pop_front();
    }
    task();
}

void Win32Host::Wake() { PostMessageW(m_tasks, WM_NULL, 0, 0); }

std::unique_ptr<NativeWindow> Win32Host::CreateNativeWindow(CWindowWnd& window) {
    auto native = std::make_unique<Win32NativeWindow>(window);
    if (!native->Handle()) return nullptr;
    return native;
}

MonitorInfo Win32Host::PrimaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return {};
    const float scale = static_cast<float>(GetDpiForSystem()) / USER_DEFAULT_SCREEN_DPI;
    // The casts cut towards zero: at 125 percent a right edge of 1366 becomes 1092.8 and then
    // 1092.
    auto toToolkit = [scale](const RECT& r) {
        return UiRect{static_cast<std::int32_t>(static_cast<float>(r.left) / scale),
                      static_cast<std::int32_t>(static_cast<float>(r.top) / scale),
                      static_cast<std::int32_t>(static_cast<float>(r.right) / scale),
                      static_cast<std::int32_t>(static_cast<float>(r.bottom) / scale)};
    };
    return {toToolkit(info.rcMonitor), toToolkit(info.rcWork)};
}

std::unique_ptr<NestedLoop> Win32Host::CreateLoop() { return std::make_unique<Win32Loop>(*this); }

void Win32Host::PostTask(std::function<void()> task) {
    {
        const std::lock_guard lock(m_tasksLock);
        // Queued before the message is posted, so the message cannot arrive ahead of its task.
        m_pending.push_back(std::move(task));
    }
    PostMessageW(m_tasks, WM_TASK_READY, 0, 0);
}

void Win32Host::ProcessMessages(std::chrono::milliseconds maxWait) {
    // MWMO_INPUTAVAILABLE also returns for messages that were seen earlier but are still queued.
    // Without it the wait could sleep over them for its full length.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(maxWait.count()), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has removed the quit request, so it is posted again for the loop outside.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::unique_ptr<BrowserView> Win32Host::CreateBrowserView(CWindowWnd& window, std::u16string_view offlineText) {
    const HWND parent = Win32HandleOf(window);
    if (!parent) return nullptr;
    return CreateWin32PageView(parent, offlineText, m_links);
}

std::unique_ptr<UiPicture> Win32Host::DecodePicture(std::span<const std::uint8_t> bytes) {
    return DecodeGdiplusPicture(bytes);
}

CDuiString Win32Host::GetInstancePath() {
    std::u16string path(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, reinterpret_cast<WCHAR*>(path.data()), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path cut short is reported with the full buffer size, so only a smaller length proves
        // it whole. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps the folder with its final separator: "C:\app\x.exe" becomes "C:\app\". With no
    // separator, npos + 1 wraps to 0 and the path becomes empty.
    path.resize(path.find_last_of(u"\\/") + 1);
    return path;
}

}  // namespace quillon
