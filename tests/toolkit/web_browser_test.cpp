// The light web view: fetches its home page off the UI thread, shows only the
// markup, opens followed web links in the system browser and shows its offline
// line when the page cannot be had.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

#include "platform/utf.h"
#include "tests/notice/loopback_http_server.h"
#include "tests/toolkit/support/toolkit_test_support.h"
#include "toolkit/hosts/qt/qt_page_view.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

// Answers every request with one page, and remembers the paths asked for.
class PageServer {
public:
    // The reply is built once and captured by value, so the handler needs nothing from the
    // constructor's arguments later. It ignores the request, so an image or a linked page would be
    // answered with 200 as readily as the home page; only the recorded paths tell them apart.
    explicit PageServer(std::string body)
        : m_server([page = test::HttpReply(200, body, "Content-Type: text/html; charset=utf-8\r\n")](const std::string&) {
              return page;
          }) {}
    // The server gives its address in UTF-8, while the layout markup and the browser take UTF-16.
    std::u16string Url(std::string_view path) const { return Utf8ToUtf16(m_server.Url(path)); }
    std::vector<std::string> Paths() const { return m_server.Targets(); }

private:
    test::LoopbackHttpServer m_server;
};

// Stands in for the system browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    LinkCatcher() {
        // ftp, file and javascript are caught although no test expects them: a link wrongly passed
        // on then shows up in opened and fails the comparison instead of reaching the real
        // desktop.
        for (const char* scheme : {"http", "https", "ftp", "file", "javascript"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        }
    }
    // URL handlers are global to the process, so the same five schemes are given back here and
    // later tests do not land in this object.
    ~LinkCatcher() override {
        for (const char* scheme : {"http", "https", "ftp", "file", "javascript"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    // Qt calls this by the name given as a string to setUrlHandler, so renaming it means changing
    // that string too; the compiler will not notice a mismatch.
    Q_INVOKABLE void Open(const QUrl& url) { opened << url; }
    QList<QUrl> opened;
};

class WebBrowser : public ::testing::Test {
protected:
    // Looks like markup once the layout's attribute is read.
    static constexpr const char16_t* OFFLINE_ATTRIBUTE = u"&lt;b&gt;页面&lt;/b&gt;无法打开";
    // The attribute's value once its entities are decoded: &lt;b&gt; has become <b>, which must
    // then appear on screen as those three characters.
    static QString Offline() { return QStringLiteral("<b>页面</b>无法打开"); }
    // A test may have destroyed and reset its window already, hence the check. The flush comes
    // last so that the widget is freed within the test that made it.
    void TearDown() override {
        if (window) window->DestroyWindow();
        window.reset();
        testing::FlushDeletes();
    }
    // Lays out a single browser that fills a 400 by 300 window. The address goes into the
    // attribute unescaped, so it must hold no double quote or ampersand. The returned control
    // belongs to the window, and a test that calls this twice takes the former window down first.
    // The cast relies on the name "web" being given to the WebBrowser element.
    CWebBrowserUI* Open(const std::u16string& homepage, bool autonavi = true) {
        const std::u16string markup = u"<Window size=\"400,300\"><VerticalLayout><WebBrowser name=\"web\" homepage=\"" +
                                      homepage + u"\" autonavi=\"" + (autonavi ? u"true" : u"false") +
                                      u"\" offlinetext=\"" + OFFLINE_ATTRIBUTE + u"\" /></VerticalLayout></Window>";
        window = std::make_unique<LayoutWindow>(markup);
        window->Create(NO_WINDOW, u"web", 0, 0);
        return static_cast<CWebBrowserUI*>(window->PaintManager().FindControl(u"web"));
    }
    std::unique_ptr<LayoutWindow> window;
};

TEST_F(WebBrowser, FetchesTheHomePageAndShowsItsTextOnly) {
    PageServer server("<html><body><p>Hello \xE9\x9B\xBE\xE6\xB8\xAF</p><img src=\"/img.png\">"
                      "<a href=\"/next.html\">next</a></body></html>");
    CWebBrowserUI* browser = Open(server.Url("/quillon/ad.html"));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(QtPageViewOf(*browser), nullptr);
    EXPECT_EQ(QtPageViewOf(*browser)->geometry(), QRect(0, 0, 400, 300));
    ASSERT_TRUE(testing::WaitUntil([&] { return QtPageViewOf(*browser)->toPlainText().contains(u"Hello"); }));
    EXPECT_TRUE(QtPageViewOf(*browser)->toPlainText().contains(QStringLiteral("Hello 雾港")));
    testing::PumpEvents(100);
    // Nothing that the page names is loaded.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/quillon/ad.html"});
}

TEST_F(WebBrowser, FollowedWebLinksOpenInTheSystemBrowserAndNothingElseDoes) {
    PageServer server("<p>page</p>");
    LinkCatcher catcher;
    CWebBrowserUI* browser = Open(server.Url("/quillon/ad.html"));
    ASSERT_TRUE(testing::WaitUntil([&] { return !QtPageViewOf(*browser)->toPlainText().isEmpty(); }));
    QTextBrowser* view = QtPageViewOf(*browser);
    for (const char* link : {"/next.html", "https://example.org/a", "ftp://example.org/f", "file:///etc/passwd",
                             "javascript:alert(1)"}) {
        emit view->anchorClicked(QUrl(QString::fromLatin1(link)));
    }
    const QList<QUrl> expected{QUrl(QString::fromStdU16String(server.Url("/next.html"))),
                               QUrl(QStringLiteral("https://example.org/a"))};
    EXPECT_EQ(catcher.opened, expected);
    // The view itself never navigates away.
    EXPECT_TRUE(view->toPlainText().contains(u"page"));
}

TEST_F(WebBrowser, APageThatCannotBeHadShowsTheOfflineLineAsWritten) {
    test::LoopbackHttpServer missing([](const std::string&) { return test::HttpReply(404, "<p>gone</p>"); });
    PageServer oversized("<p>big</p>" + std::string(3 << 20, ' '));
    const struct {
        const char* name;
        std::u16string homepage;
    } cases[] = {
        {"nobody listens", Utf8ToUtf16("http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/ad.html")},
        {"the server has no such page", Utf8ToUtf16(missing.Url("/ad.html"))},
        {"the page is too large", oversized.Url("/ad.html")},
        {"the home page is no web page", u"file:///etc/hostname"},
    };
    for (const auto& c : cases) {
        CWebBrowserUI* browser = Open(c.homepage);
        EXPECT_TRUE(testing::WaitUntil([&] { return !QtPageViewOf(*browser)->toPlainText().isEmpty(); }, 10000)) << c.name;
        // Shown as plain text: the markup in the line is not obeyed.
        EXPECT_EQ(QtPageViewOf(*browser)->toPlainText(), Offline()) << c.name;
        window->DestroyWindow();
        window.reset();
        testing::FlushDeletes();
    }
}

TEST_F(WebBrowser, OnlyWebPagesAreFetchedAndOnlyWhenAsked) {
    PageServer server("<p>page</p>");
    CWebBrowserUI* browser = Open(server.Url("/ad.html"), false);
    testing::PumpEvents(100);
    EXPECT_TRUE(server.Paths().empty()) << "without autonavi nothing is fetched";
    EXPECT_TRUE(QtPageViewOf(*browser)->toPlainText().isEmpty()) << "nothing is shown before a page is asked for";
    browser->Navigate2(u"file:///etc/hostname");
    testing::PumpEvents(100);
    EXPECT_EQ(QtPageViewOf(*browser)->toPlainText(), Offline());
    EXPECT_TRUE(server.Paths().empty());
    browser->NavigateHomePage();
    EXPECT_TRUE(testing::WaitUntil([&] { return QtPageViewOf(*browser)->toPlainText() == u"page"; }));
}

}  // namespace
}  // namespace quillon

#include "web_browser_test.moc"
