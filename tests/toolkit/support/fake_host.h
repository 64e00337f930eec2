#pragma once
// A host for tests of the toolkit's core: it makes no windows and reads a
// "picture" as its size written in text ("126x24"), so controls can be
// painted into a RecordingCanvas with skin pictures from a folder.
#include "toolkit/core/ui_host.h"

namespace quillon::testing {

class FakeHost final : public UiHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::unique_ptr<NativeWindow> CreateNativeWindow(CWindowWnd&) override { return nullptr; }
    MonitorInfo PrimaryMonitor() override { return {}; }
    std::unique_ptr<NestedLoop> CreateLoop() override { return nullptr; }
    void PostTask(std::function<void()>) override {}
    void ProcessMessages(std::chrono::milliseconds) override {}
    std::unique_ptr<BrowserView> CreateBrowserView(CWindowWnd&, std::u16string_view) override { return nullptr; }
    std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) override;
    CDuiString GetInstancePath() override { return u"/"; }

private:
    UiHost* m_previous;
};

}  // namespace quillon::testing
