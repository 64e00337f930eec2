// The browser component's events as the listener hears them: each event's
// arguments read from where the component puts them (last first), the page
// told from its frames, and the cancel flag set where a navigation or a new
// window is refused. Synthetic calls: Wine has no engine to make real ones.
#include "toolkit/hosts/win32/browser_events.h"

#include <exdispid.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quillon {
namespace {

using Microsoft::WRL::ComPtr;

struct Heard {
    std::string what;
    std::u16string url;
    bool flag = false;  // top level, or asked for by the user
    bool operator==(const Heard&) const = default;
};

class Listener : public BrowserEventListener {
public:
    bool AllowNavigation(std::u16string_view url, bool topLevel) override {
        heard.push_back({"navigate", std::u16string(url), topLevel});
        return allow;
    }
    void NewWindowRefused(std::u16string_view url, bool userAsked) override {
        heard.push_back({"new window", std::u16string(url), userAsked});
    }
    void NavigationFailed(bool topLevel) override { heard.push_back({"failed", {}, topLevel}); }
    void DocumentCompleted(std::u16string_view url, bool topLevel) override {
        heard.push_back({"completed", std::u16string(url), topLevel});
    }

    bool allow = true;
    std::vector<Heard> heard;
};

// One event's arguments, given in the order the event names them.
class Arguments {
public:
    Arguments() = default;
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() {
        for (BSTR text : m_texts) SysFreeString(text);
    }

    Arguments& Object(IDispatch* object) {
        VARIANT& v = Add();
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = object;
        return *this;
    }
    // By reference to a VARIANT, as the component passes URLs.
    Arguments& Url(const wchar_t* url) {
        VARIANT& target = m_referenced.emplace_back();
        VariantInit(&target);
        V_VT(&target) = VT_BSTR;
        V_BSTR(&target) = Keep(url);
        VARIANT& v = Add();
        V_VT(&v) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&v) = &target;
        return *this;
    }
    Arguments& Text(const wchar_t* text) {
        VARIANT& v = Add();
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = Keep(text);
        return *this;
    }
    Arguments& Number(long value) {
        VARIANT& v = Add();
        V_VT(&v) = VT_I4;
        V_I4(&v) = value;
        return *this;
    }
    Arguments& Cancel() {
        VARIANT& v = Add();
        V_VT(&v) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&v) = &m_cancel;
        return *this;
    }
    Arguments& Empty() {
        Add();
        return *this;
    }

    // Sends them, last first as the component does; true when the sink cancelled.
    bool Send(IDispatch& sink, DISPID member) {
        std::vector<VARIANT> lastFirst(m_arguments.rbegin(), m_arguments.rend());
        DISPPARAMS parameters{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
        EXPECT_EQ(sink.Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr), S_OK);
        return m_cancel == VARIANT_TRUE;
    }

private:
    VARIANT& Add() {
        VARIANT& v = m_arguments.emplace_back();
        VariantInit(&v);
        return v;
    }
    BSTR Keep(const wchar_t* text) { return m_texts.emplace_back(SysAllocString(text)); }

    std::vector<VARIANT> m_arguments;
    std::deque<VARIANT> m_referenced;  // stays where it is as it grows
    std::vector<BSTR> m_texts;
    VARIANT_BOOL m_cancel = VARIANT_FALSE;
};

class BrowserEventsTest : public testing::Test {
protected:
    // Stand-ins for the component and one of its frames: any two COM objects will do.
    Listener standIn;
    ComPtr<BrowserEvents> page = BrowserEvents::Create(standIn, nullptr);
    ComPtr<BrowserEvents> frame = BrowserEvents::Create(standIn, nullptr);
    Listener listener;
    ComPtr<BrowserEvents> events = BrowserEvents::Create(listener, page.Get());
};

TEST_F(BrowserEventsTest, NavigationsAreAskedForAndCancelledWhenRefused) {
    // frame, URL, flags, target frame, post data, headers, cancel
    const auto navigate = [&](IDispatch* where, const wchar_t* url) {
        return Arguments().Object(where).Url(url).Empty().Empty().Empty().Empty().Cancel().Send(*events.Get(),
                                                                                              DISPID_BEFORENAVIGATE2);
    };
    EXPECT_FALSE(navigate(page.Get(), L"http://quillon.example/quillon/ad.html"));
    EXPECT_FALSE(navigate(frame.Get(), L"http://ads.example/frame.html"));
    listener.allow = false;
    EXPECT_TRUE(navigate(page.Get(), L"http://other.example/"));
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"navigate", u"http://quillon.example/quillon/ad.html", true},
                                                  {"navigate", u"http://ads.example/frame.html", false},
                                                  {"navigate", u"http://other.example/", true}}));
    // Once detached, nothing more is heard, and nothing loads.
    events->Detach();
    EXPECT_TRUE(navigate(page.Get(), L"http://quillon.example/quillon/ad.html"));
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(BrowserEventsTest, ErrorsAreHeardAndTheirErrorPagesCancelled) {
    // frame, URL, target frame, status, cancel
    EXPECT_TRUE(Arguments().Object(page.Get()).Url(L"http://quillon.example/quillon/ad.html").Empty().Number(404).Cancel().Send(
        *events.Get(), DISPID_NAVIGATEERROR));
    EXPECT_TRUE(Arguments().Object(frame.Get()).Url(L"http://ads.example/").Empty().Number(500).Cancel().Send(
        *events.Get(), DISPID_NAVIGATEERROR));
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"failed", {}, true}, {"failed", {}, false}}));
}

TEST_F(BrowserEventsTest, CompletedDocumentsAreHeardWithTheirUrl) {
    Arguments().Object(page.Get()).Url(L"http://quillon.example/quillon/ad.html").Send(*events.Get(),
                                                                                      DISPID_DOCUMENTCOMPLETE);
    Arguments().Object(frame.Get()).Url(L"http://ads.example/").Send(*events.Get(), DISPID_DOCUMENTCOMPLETE);
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"completed", u"http://quillon.example/quillon/ad.html", true},
                                                  {"completed", u"http://ads.example/", false}}));
}

TEST_F(BrowserEventsTest, NewWindowsAreAlwaysRefused) {
    // new frame, cancel: no URL to tell
    EXPECT_TRUE(Arguments().Empty().Cancel().Send(*events.Get(), DISPID_NEWWINDOW2));
    // new frame, cancel, flags, the page's URL, URL
    constexpr long USER_ASKED = 0x2;
    EXPECT_TRUE(Arguments().Empty().Cancel().Number(USER_ASKED).Text(L"http://quillon.example/quillon/ad.html").Text(
        L"http://other.example/clicked").Send(*events.Get(), DISPID_NEWWINDOW3));
    EXPECT_TRUE(Arguments().Empty().Cancel().Number(0).Text(L"http://quillon.example/quillon/ad.html").Text(
        L"http://popup.example/").Send(*events.Get(), DISPID_NEWWINDOW3));
    EXPECT_EQ(listener.heard, (std::vector<Heard>{{"new window", u"http://other.example/clicked", true},
                                                  {"new window", u"http://popup.example/", false}}));
}

TEST_F(BrowserEventsTest, EventsWithOtherArgumentsThanTheirOwnAreIgnored) {
    EXPECT_FALSE(Arguments().Object(page.Get()).Cancel().Send(*events.Get(), DISPID_BEFORENAVIGATE2));
    EXPECT_FALSE(Arguments().Cancel().Send(*events.Get(), DISPID_NAVIGATEERROR));
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(events->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(events->Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
}  // namespace quillon
