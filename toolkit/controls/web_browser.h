#pragma once
// A view of a web page over part of the window, made by the host. It fetches
// its home page when autonavi is set; where the page cannot be fetched, it
// shows the layout's offline text as plain text.
#include <memory>

#include "toolkit/controls/control.h"
#include "toolkit/core/ui_host.h"

namespace quillon {

class CWebBrowserUI : public CControlUI {
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;
    std::u16string_view GetClass() const override { return u"WebBrowserUI"; }

    const CDuiString& GetHomePage() const { return m_homePage; }
    const CDuiString& GetOfflineText() const { return m_offlineText; }
    bool IsAutoNavigation() const { return m_autoNavigation; }
    // Only http and https pages are fetched.
    void Navigate2(std::u16string_view url);
    void NavigateHomePage() { Navigate2(m_homePage); }
    // The host's view, once the control sits in a window.
    const BrowserView* GetBrowserView() const { return m_view.get(); }

    void DoInit() override;
    void SetPos(const UiRect& rc) override;
    void SetVisible(bool visible) override;
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

private:
    void SyncGeometry();

    CDuiString m_homePage;
    CDuiString m_offlineText;
    bool m_autoNavigation = false;
    std::unique_ptr<BrowserView> m_view;
};

}  // namespace quillon
