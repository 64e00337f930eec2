#pragma once
// What the toolkit asks of the system it runs on: windows, loops, pictures,
// the embedded page view. One host serves the process; the program's entry
// point (or a test's main) installs it before the first window.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "toolkit/core/canvas.h"
#include "toolkit/ui_types.h"
#include "toolkit/window/native_window.h"

namespace quillon {

class CWindowWnd;

// A message loop nested in the running one (a modal window's).
class NestedLoop {
public:
    virtual ~NestedLoop() = default;
    // Handles the UI thread's messages until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
};

// A view of a web page over part of a window.
class BrowserView {
public:
    virtual ~BrowserView() = default;
    // Fetches http and https pages; anything else shows the offline text.
    virtual void Navigate(std::u16string_view url) = 0;
    virtual void SetBounds(const UiRect& client, bool visible) = 0;
};

class UiHost {
public:
    // Null when the system makes no window.
    virtual std::unique_ptr<NativeWindow> CreateNativeWindow(CWindowWnd& window) = 0;
    virtual MonitorInfo PrimaryMonitor() = 0;
    virtual std::unique_ptr<NestedLoop> CreateLoop() = 0;
    // Runs task on the UI thread after the messages posted before it.
    virtual void PostTask(std::function<void()> task) = 0;
    // Handles the pending messages, waiting at most maxWait for one.
    virtual void ProcessMessages(std::chrono::milliseconds maxWait) = 0;
    // Null when the window has no system window (any more).
    virtual std::unique_ptr<BrowserView> CreateBrowserView(CWindowWnd& window, std::u16string_view offlineText) = 0;
    // Null when the bytes are no picture the host reads.
    virtual std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) = 0;
    // The folder of the program's file, with a trailing separator.
    virtual CDuiString GetInstancePath() = 0;

protected:
    ~UiHost() = default;
};

// The host stays installed until another one (or null) is.
void SetUiHost(UiHost* host);
UiHost* GetUiHost();

}  // namespace quillon
