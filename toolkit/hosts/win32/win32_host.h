#pragma once
// The Win32 host of the toolkit: an HWND per window painted with GDI+, the
// message loop on GetMessageW, posted tasks through a message-only window, and
// a page view for the about window, whose links open in the system's
// browser. One per process, on the UI thread, for as
// long as windows exist; it starts GDI+ and the common controls.
#include "toolkit/hosts/win32/win32_api.h"

#include <deque>
#include <functional>
#include <mutex>

#include "platform/system_browser.h"

namespace quillon {

class Win32Host final : public UiHost {
public:
    // iconResource: the program's icon group, shown by every window.
    Win32Host(int iconResource, SystemBrowser& links);
    ~Win32Host();
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    std::unique_ptr<NativeWindow> CreateNativeWindow(CWindowWnd& window) override;
    MonitorInfo PrimaryMonitor() override;
    std::unique_ptr<NestedLoop> CreateLoop() override;
    void PostTask(std::function<void()> task) override;
    void ProcessMessages(std::chrono::milliseconds maxWait) override;
    std::unique_ptr<BrowserView> CreateBrowserView(CWindowWnd& window, std::u16string_view offlineText) override;
    std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) override;
    CDuiString GetInstancePath() override;

    // Wakes a loop that waits in GetMessageW.
    void Wake();

private:
    static LRESULT CALLBACK TaskProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void RunNextTask();

    SystemBrowser& m_links;
    ULONG_PTR m_gdiplus = 0;
    HWND m_tasks = nullptr;
    std::mutex m_tasksLock;
    std::deque<std::function<void()>> m_pending;
};

}  // namespace quillon
