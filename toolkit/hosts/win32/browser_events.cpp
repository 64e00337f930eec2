/*
 * Receives the events of an embedded browser component through IDispatch and puts its navigations
 * under the control of a BrowserEventListener. Invoke picks the arguments out of their VARIANTs,
 * tells the page itself from its frames by COM identity, and passes both on. New windows are
 * cancelled whatever the listener thinks, and without a listener navigations are cancelled too.
 */
#include "toolkit/hosts/win32/browser_events.h"

#include <exdisp.h>
#include <exdispid.h>

namespace quillon {
namespace {

// The component passes most arguments by reference to a VARIANT.
const VARIANT& Value(const VARIANT& argument) {
    // Undoes one level of reference; anything else comes back as it is. The result points into the
    // caller's argument, so it lasts only as long as the event.
    return V_VT(&argument) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&argument) ? *V_VARIANTREF(&argument) : argument;
}

// A view of the BSTR, not a copy, so a listener that keeps the text must copy it. Anything but a
// string gives an empty view.
std::u16string_view Text(const VARIANT& argument) {
    const VARIANT& value = Value(argument);
    if (V_VT(&value) != VT_BSTR || !V_BSTR(&value)) return {};
    return {reinterpret_cast<const char16_t*>(V_BSTR(&value)), SysStringLen(V_BSTR(&value))};
}

void Cancel(VARIANT& argument) {
    // The flag belongs to the component, which reads it after Invoke returns; an argument of
    // another type is left alone.
    if (V_VT(&argument) == (VT_BYREF | VT_BOOL) && V_BOOLREF(&argument)) *V_BOOLREF(&argument) = VARIANT_TRUE;
}

// The identity of a COM object: its IUnknown.
bool SameObject(IUnknown* a, IUnknown* b) {
    // Null equals nothing, not even another null.
    if (!a || !b) return false;
    IUnknown* identityA = nullptr;
    IUnknown* identityB = nullptr;
    // Other interface pointers of one object may differ; COM promises a single pointer only for
    // IUnknown.
    const bool same = SUCCEEDED(a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityA))) &&
                      SUCCEEDED(b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identityB))) &&
                      identityA == identityB;
    // Each successful query added a reference, also when the second one failed.
    if (identityA) identityA->Release();
    if (identityB) identityB->Release();
    return same;
}

constexpr DWORD USER_ASKED = 0x2;  // NWMF_USERINITIATED

}  // namespace

Microsoft::WRL::ComPtr<BrowserEvents> BrowserEvents::Create(BrowserEventListener& listener, IUnknown* browser) {
    return TakeOver(new BrowserEvents(listener, browser));
}

STDMETHODIMP BrowserEvents::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // The browser events are a dispinterface, called through IDispatch::Invoke, so one pointer
    // serves all three ids.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// A frame inside the page sends the same events with its own object, which does not match
// m_browser.
bool BrowserEvents::IsTopLevel(const VARIANT& frame) const {
    const VARIANT& value = Value(frame);
    return V_VT(&value) == VT_DISPATCH && SameObject(V_DISPATCH(&value), m_browser);
}

// The arguments come last first: rgvarg[0] is the event's last parameter.
STDMETHODIMP BrowserEvents::Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                   UINT*) {
    if (!parameters) return S_OK;
    VARIANT* arguments = parameters->rgvarg;
    const UINT count = parameters->cArgs;
    switch (member) {
    case DISPID_BEFORENAVIGATE2:  // frame, URL, flags, target frame, post data, headers, cancel
        // The count is checked before any index is used. Of 7 parameters the URL is the second, so
        // it sits at 7 - 2 = 5, and cancel, the last, at 0.
        if (count == 7 && (!m_listener || !m_listener->AllowNavigation(Text(arguments[5]), IsTopLevel(arguments[6]))))
            Cancel(arguments[0]);
        break;
    case DISPID_NEWWINDOW2:  // new frame, cancel: no URL to open
        if (count == 2) Cancel(arguments[0]);
        break;
    case DISPID_NEWWINDOW3:  // new frame, cancel, flags, the page's URL, URL
        if (count == 5) {
            Cancel(arguments[3]);
            const VARIANT& flags = Value(arguments[2]);
            const bool userAsked =
                (V_VT(&flags) == VT_I4 || V_VT(&flags) == VT_UI4) && (V_UI4(&flags) & USER_ASKED) != 0;
            if (m_listener) m_listener->NewWindowRefused(Text(arguments[0]), userAsked);
        }
        break;
    case DISPID_NAVIGATEERROR:  // frame, URL, target frame, status, cancel
        if (count == 5) {
            // Keeps the component from showing its own error page, in frames as well.
            Cancel(arguments[0]);
            if (m_listener) m_listener->NavigationFailed(IsTopLevel(arguments[4]));
        }
        break;
    case DISPID_DOCUMENTCOMPLETE:  // frame, URL
        // Raised for frames too, so the listener needs the flag to know when the whole page is
        // done.
        if (count == 2 && m_listener) m_listener->DocumentCompleted(Text(arguments[0]), IsTopLevel(arguments[1]));
        break;
    default:
        break;
    }
    return S_OK;
}

}  // namespace quillon
