#pragma once
// A light HTML view over part of the window. It fetches its home page off the
// UI thread when autonavi is set, runs no scripts, loads nothing the page
// refers to, and opens followed links in the system's browser. Where the page
// cannot be fetched, the view shows the layout's offline text as plain text.
#include <memory>

#include <QPointer>
#include <QTextBrowser>

#include "toolkit/controls/control.h"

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
    // The view, once the control sits in a window; for tests and callers that style it.
    QTextBrowser* GetView() const { return m_view.data(); }

    void DoInit() override;
    void SetPos(const UiRect& rc) override;
    void SetVisible(bool visible) override;
    void SetAttribute(std::u16string_view name, std::u16string_view value) override;

private:
    void SyncGeometry();

    CDuiString m_homePage;
    CDuiString m_offlineText;
    bool m_autoNavigation = false;
    QPointer<QTextBrowser> m_view;
};

}  // namespace quillon
