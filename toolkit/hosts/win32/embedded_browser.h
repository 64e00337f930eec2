#pragma once
// The system's browser component (IWebBrowser2), in-place active in a window
// of ours and filling it, its events going to a listener.
#include <windows.h>

#include <exdisp.h>
#include <wrl/client.h>

#include <memory>
#include <string_view>

#include "toolkit/hosts/win32/browser_events.h"
#include "toolkit/hosts/win32/browser_site.h"

namespace quillon {

class EmbeddedBrowser {
public:
    // Null where the system has no browser component or it cannot be placed.
    static std::unique_ptr<EmbeddedBrowser> Create(HWND window, BrowserEventListener& listener);
    ~EmbeddedBrowser();
    EmbeddedBrowser(const EmbeddedBrowser&) = delete;
    EmbeddedBrowser& operator=(const EmbeddedBrowser&) = delete;

    // False when the component refuses to start; its outcome comes as events.
    bool Navigate(std::u16string_view url);
    // True once the component has a document to show (a browser engine made one).
    bool HasDocument() const;
    // To the window's client area, after it changed size.
    void FitWindow();

private:
    EmbeddedBrowser() = default;

    HWND m_window = nullptr;
    Microsoft::WRL::ComPtr<BrowserSite> m_site;
    Microsoft::WRL::ComPtr<IOleObject> m_object;
    Microsoft::WRL::ComPtr<IWebBrowser2> m_browser;
    Microsoft::WRL::ComPtr<BrowserEvents> m_events;
    Microsoft::WRL::ComPtr<IConnectionPoint> m_connection;
    DWORD m_cookie = 0;
};

}  // namespace quillon
