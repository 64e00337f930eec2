#pragma once
// What the COM objects the browser component calls share: counted by their
// references (made with one, which TakeOver hands to a ComPtr), and IDispatch
// for calls by DISPID only, with no type information and no names.
#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

namespace quillon {

template <class... Interfaces>
class DispatchObject : public IDispatch, public Interfaces... {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

protected:
    DispatchObject() = default;
    virtual ~DispatchObject() = default;

private:
    LONG m_references = 1;
};

// The first reference of a new object, taken over rather than counted again:
// MinGW's ComPtr::Attach adds a reference.
template <class Object>
Microsoft::WRL::ComPtr<Object> TakeOver(Object* made) {
    Microsoft::WRL::ComPtr<Object> held;
    *held.GetAddressOf() = made;
    return held;
}

}  // namespace quillon
