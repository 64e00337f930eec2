/*
 * Creates the system's browser component, activates it inside a window and connects its events to
 * a listener. Create works through a fixed order: site, activation, browser interface, events. The
 * destructor silences the events first and then takes the component down. Navigation results
 * arrive through the listener, not from Navigate.
 */
#include "toolkit/hosts/win32/embedded_browser.h"

#include <ocidl.h>
#include <oleauto.h>

#include <string>

namespace quillon {

using Microsoft::WRL::ComPtr;

std::unique_ptr<EmbeddedBrowser> EmbeddedBrowser::Create(HWND window, BrowserEventListener& listener) {
    // Each early return below destroys this half-built object, so the destructor tests its members
    // before using them.
    std::unique_ptr<EmbeddedBrowser> made(new EmbeddedBrowser);
    made->m_window = window;
    made->m_site = BrowserSite::Create(window);
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(made->m_object.GetAddressOf()))))
        return nullptr;
    IOleClientSite* site = made->m_site.Get();
    // The site comes before the activation, which asks it for window and frame.
    if (FAILED(made->m_object->SetClientSite(site))) return nullptr;
    RECT area;
    GetClientRect(window, &area);
    if (FAILED(made->m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &area))) return nullptr;
    if (FAILED(made->m_object.As(&made->m_browser))) return nullptr;
    // Neither script errors nor anything else of the component's opens a box.
    made->m_browser->put_Silent(VARIANT_TRUE);

    ComPtr<IConnectionPointContainer> points;
    if (FAILED(made->m_browser.As(&points)) ||
        FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, made->m_connection.GetAddressOf())))
        return nullptr;
    made->m_events = BrowserEvents::Create(listener, made->m_browser.Get());
    if (FAILED(made->m_connection->Advise(made->m_events.Get(), &made->m_cookie))) {
        // Zero marks that there is no connection to undo.
        made->m_cookie = 0;
        return nullptr;
    }
    return made;
}

EmbeddedBrowser::~EmbeddedBrowser() {
    // First, so that nothing raised by the shutdown below reaches the listener.
    if (m_events) m_events->Detach();
    if (m_cookie) m_connection->Unadvise(m_cookie);
    if (m_browser) m_browser->Stop();
    if (m_object) {
        ComPtr<IOleInPlaceObject> placed;
        if (SUCCEEDED(m_object.As(&placed))) placed->InPlaceDeactivate();
        m_object->Close(OLECLOSE_NOSAVE);
        // Makes the component let go of its reference to the site.
        m_object->SetClientSite(nullptr);
    }
}

bool EmbeddedBrowser::Navigate(std::u16string_view url) {
    const std::u16string terminated(url);
    VARIANT target;
    VariantInit(&target);
    V_VT(&target) = VT_BSTR;
    V_BSTR(&target) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(terminated.c_str()),
                                        static_cast<UINT>(terminated.size()));
    if (!V_BSTR(&target)) return false;
    // Never from or into the cache's history: the page is the maker's latest.
    VARIANT flags;
    VariantInit(&flags);
    V_VT(&flags) = VT_I4;
    V_I4(&flags) = navNoHistory | navNoReadFromCache | navNoWriteToCache;
    const HRESULT started = m_browser->Navigate2(&target, &flags, nullptr, nullptr, nullptr);
    // Frees the string, so it has to follow the call.
    VariantClear(&target);
    return SUCCEEDED(started);
}

bool EmbeddedBrowser::HasDocument() const {
    ComPtr<IDispatch> document;
    // The call can succeed and still give a null document.
    return SUCCEEDED(m_browser->get_Document(document.GetAddressOf())) && document;
}

void EmbeddedBrowser::FitWindow() {
    ComPtr<IOleInPlaceObject> placed;
    if (FAILED(m_object.As(&placed))) return;
    RECT area;
    GetClientRect(m_window, &area);
    // Position and clip are equal: the whole area shows.
    placed->SetObjectRects(&area, &area);
}

}  // namespace quillon
