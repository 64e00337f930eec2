#pragma once
// The browser component's events (DWebBrowserEvents2) as calls to a listener:
// the navigations it is about to make, its errors and finished documents, and
// the new windows a page asks for.
#include <windows.h>

#include <string_view>

#include "toolkit/hosts/win32/dispatch_object.h"

namespace quillon {

class BrowserEventListener {
public:
    // False cancels it. topLevel: the page itself, not one of its frames.
    virtual bool AllowNavigation(std::u16string_view url, bool topLevel) = 0;
    // A new window is never opened; userAsked: by a click, not by a script.
    virtual void NewWindowRefused(std::u16string_view url, bool userAsked) = 0;
    // The error page is never shown.
    virtual void NavigationFailed(bool topLevel) = 0;
    virtual void DocumentCompleted(std::u16string_view url, bool topLevel) = 0;

protected:
    ~BrowserEventListener() = default;
};

// A COM object, counted by its references: the component's connection point holds one.
class BrowserEvents final : public DispatchObject<> {
public:
    // browser: the component, to tell its page from its frames; neither it
    // nor the listener is held.
    static Microsoft::WRL::ComPtr<BrowserEvents> Create(BrowserEventListener& listener, IUnknown* browser);
    // No call reaches the listener any more.
    void Detach() { m_listener = nullptr; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                        EXCEPINFO* exception, UINT* badArgument) override;

private:
    BrowserEvents(BrowserEventListener& listener, IUnknown* browser) : m_listener(&listener), m_browser(browser) {}
    ~BrowserEvents() override = default;
    bool IsTopLevel(const VARIANT& frame) const;

    BrowserEventListener* m_listener;
    IUnknown* m_browser;
};

}  // namespace quillon
