#pragma once
// A host for tests of the toolkit's core: windows that only keep their
// geometry on one screen, and a "picture" read as its size written in text
// ("126x24"), so controls can be painted into a RecordingCanvas with skin
// pictures from a folder.
#include <string>
#include <vector>

#include "platform/window_messages.h"
#include "toolkit/core/ui_host.h"
#include "toolkit/window/native_window.h"

namespace quillon::testing {

// Frameless, or with a frame of FRAME_MARGINS around the client area once the
// style has a caption.
class FakeNativeWindow final : public NativeWindow {
public:
    static constexpr UiSize FRAME_MARGINS{8, 31};

    FakeNativeWindow(std::vector<std::string>& log, const UiRect& workArea) : m_log(log), m_workArea(workArea) {}

    void Post(std::uint32_t, WPARAM, LPARAM) override {}
    void ApplyStyle(std::uint32_t style, std::uint32_t) override { m_framed = (style & WS_CAPTION) != 0; }
    void Realize(NativeWindow*) override { m_log.push_back("realize"); }
    void SetTitle(std::u16string_view title) override { m_title = title; }
    std::u16string Title() const override { return m_title; }
    void SetIcon(std::span<const std::uint8_t>) override {}
    void Resize(std::int32_t cx, std::int32_t cy) override { m_client = {cx, cy}; }
    void ReportSize() override {}
    void MoveFrame(std::int32_t x, std::int32_t y) override { m_origin = {x, y}; }
    UiSize ClientSize() const override { return m_client; }
    UiRect FrameRect() const override {
        const UiSize margins = m_framed ? FRAME_MARGINS : UiSize{};
        return {m_origin.x, m_origin.y, m_origin.x + m_client.cx + margins.cx, m_origin.y + m_client.cy + margins.cy};
    }
    void SetSizeLimits(UiSize minimum, UiSize) override { m_minimum = minimum; }
    UiSize MinimumSize() const override { return m_minimum; }
    UiPoint ScreenToClient(UiPoint point) const override { return {point.x - m_origin.x, point.y - m_origin.y}; }
    UiPoint ClientToScreen(UiPoint point) const override { return {point.x + m_origin.x, point.y + m_origin.y}; }
    MonitorInfo Monitor() const override { return {m_workArea, m_workArea}; }
    UiRect WorkArea() const override { return m_workArea; }
    void Show(ShowCommand command) override { m_visible = command != ShowCommand::HIDE; }
    void Activate(bool) override {}
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }
    bool IsVisible() const override { return m_visible; }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    void SetShape(const WindowRegion*) override {}
    void Invalidate(const UiRect&) override {}
    void ShowToolTip(std::u16string_view, UiPoint) override {}

private:
    std::vector<std::string>& m_log;
    UiRect m_workArea;
    std::u16string m_title;
    UiSize m_client;
    UiPoint m_origin;
    UiSize m_minimum;
    bool m_framed = false;
    bool m_visible = false;
};

class FakeHost final : public UiHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::unique_ptr<NativeWindow> CreateNativeWindow(CWindowWnd&) override {
        return std::make_unique<FakeNativeWindow>(log, workArea);
    }
    MonitorInfo PrimaryMonitor() override { return {workArea, workArea}; }
    std::unique_ptr<NestedLoop> CreateLoop() override { return nullptr; }
    void PostTask(std::function<void()>) override {}
    void ProcessMessages(std::chrono::milliseconds) override {}
    std::unique_ptr<BrowserView> CreateBrowserView(CWindowWnd&, std::u16string_view) override { return nullptr; }
    std::unique_ptr<UiPicture> DecodePicture(std::span<const std::uint8_t> bytes) override;
    CDuiString GetInstancePath() override { return u"/"; }

    // The one screen's work area, for the windows made from now on.
    UiRect workArea{0, 0, 1920, 1040};
    // What the windows' system side was asked to do, where a test follows the order.
    std::vector<std::string> log;

private:
    UiHost* m_previous;
};

}  // namespace quillon::testing
