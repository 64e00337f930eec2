/*
 * Builds its layout on WM_CREATE and gives later messages to the frame rules first, then to the
 * default path.
 */
#include "ui/frame/layout_window.h"

namespace quillon {

LayoutWindow::LayoutWindow(std::u16string layout, FrameKind kind) : m_layout(std::move(layout)), m_kind(kind) {}

LRESULT LayoutWindow::HandleMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        ApplyFrameStyle(*this);
        m_paintManager.Init(GetHWND());
        CDialogBuilder builder;
        m_paintManager.AttachDialog(builder.Create(m_layout, nullptr, nullptr, &m_paintManager));
        m_paintManager.AddNotifier(this);
        // Creation goes on even when the layout failed to build, so callers must ask IsBuilt.
        return 0;
    }
    LRESULT result = 0;
    if (HandleFrameMessage(m_kind, *this, m_paintManager, message, wParam, lParam, result)) return result;
    return PassOn(*this, m_paintManager, message, wParam, lParam);
}

// The sender is kept as a bare pointer, usable only while its control lives.
void LayoutWindow::Notify(TNotifyUI& msg) { m_notifications.push_back({msg.sType, msg.pSender}); }

}  // namespace quillon
