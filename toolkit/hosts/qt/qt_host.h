#pragma once
// The Qt host of the toolkit: a QWidget per window painted with QPainter,
// QImage pictures, QFonts, Qt's event loop, and a QTextBrowser for web pages.
// Installed for as long as it lives, once a QApplication exists.
#include "toolkit/core/ui_host.h"

namespace quillon {

class QtHost final : public UiHost {
public:
    QtHost();
    ~QtHost();
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    std::unique_ptr<NativeWindow> CreateNativeWindow(CWindowWnd& window) override;
    MonitorInfo PrimaryMonitor() override;
    std::unique_ptr<NestedLoop> CreateLoop() override;
    void PostTask(std::function<void()> task) override;
    void ProcessMessages(std::chrono::milliseconds maxWait) override;
    std::unique_ptr<BrowserView> CreateBrowserView(CWindowWnd& window, std::u16string_view offlineText) override;
    std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) override;
    CDuiString GetInstancePath() override;
};

}  // namespace quillon
