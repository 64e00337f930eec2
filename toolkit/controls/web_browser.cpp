/*
 * Keeps a browser view made by the host in step with the control's position and visibility. DoInit
 * creates the view; until then, navigation and geometry calls do nothing.
 */
#include "toolkit/controls/web_browser.h"

#include "toolkit/core/paint_manager.h"
#include "toolkit/window/window_wnd.h"

namespace quillon {

CWebBrowserUI::CWebBrowserUI() = default;

CWebBrowserUI::~CWebBrowserUI() = default;

void CWebBrowserUI::DoInit() {
    UiHost* host = GetUiHost();
    CWindowWnd* window = m_manager ? m_manager->GetWindow() : nullptr;
    // The m_view test keeps a repeated DoInit from replacing the existing view.
    if (m_view || !window || !host) return;
    m_view = host->CreateBrowserView(*window, m_offlineText);
    if (!m_view) return;
    // A position set before the view existed never reached it, so it is applied now, ahead of the
    // first navigation.
    SyncGeometry();
    if (m_autoNavigation) NavigateHomePage();
}

void CWebBrowserUI::Navigate2(std::u16string_view url) {
    if (m_view) m_view->Navigate(url);
}

void CWebBrowserUI::SyncGeometry() {
    // An empty rectangle hides the view even while the control itself counts as visible.
    if (m_view) m_view->SetBounds(m_rcItem, IsVisible() && !m_rcItem.IsEmpty());
}

void CWebBrowserUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    SyncGeometry();
}

void CWebBrowserUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    SyncGeometry();
}

void CWebBrowserUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"homepage") {
        m_homePage = value;
    } else if (name == u"offlinetext") {
        m_offlineText = value;
    } else if (name == u"autonavi") {
        m_autoNavigation = ParseBool(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
