#pragma once
// A borderless window that shows one layout of the skin with the frame's
// behaviour and nothing else: what the maintainers' preview renders, and
// what tests drive. Notifications are kept in order for whoever asks.
#include <string>
#include <vector>

#include "toolkit/core/dialog_builder.h"
#include "toolkit/core/paint_manager.h"
#include "toolkit/window/window_wnd.h"
#include "ui/frame/frame_handlers.h"

namespace quillon {

class LayoutWindow : public CWindowWnd, public INotifyUI {
public:
    struct Received {
        CDuiString type;
        CControlUI* sender;
    };

    // layout: a resource name, or the markup itself.
    explicit LayoutWindow(std::u16string layout, FrameKind kind = FrameKind::DIALOG);

    const char16_t* GetWindowClassName() const override { return u"QuillonLayoutWindow"; }
    std::uint32_t GetClassStyle() const override { return CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS; }
    LRESULT HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void Notify(TNotifyUI& msg) override;

    CPaintManagerUI& PaintManager() { return m_paintManager; }
    // False when the layout could not be built.
    bool IsBuilt() const { return m_paintManager.GetRoot() != nullptr; }
    const std::vector<Received>& Notifications() const { return m_notifications; }

private:
    std::u16string m_layout;
    FrameKind m_kind;
    CPaintManagerUI m_paintManager;
    std::vector<Received> m_notifications;
};

}  // namespace quillon
