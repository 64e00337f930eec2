// The light web view: fetches its home page off the UI thread, shows only the
// markup, opens followed web links in the system browser and stays empty when
// the page cannot be had.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QUrl>

#include "tests/toolkit/support/toolkit_test_support.h"
#include "ui/frame/layout_window.h"

namespace quillon {
namespace {

// Answers every request with one fixed reply and remembers the paths asked for.
class PageServer {
public:
    explicit PageServer(QByteArray body) : m_body(std::move(body)) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    paths << QString::fromLatin1(request.split(' ').value(1));
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    std::u16string Url(const QString& path) const {
        return (QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + path).toStdU16String();
    }
    QStringList paths;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

// Stands in for the system browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    LinkCatcher() {
        for (const char* scheme : {"http", "https", "ftp", "file", "javascript"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
        }
    }
    ~LinkCatcher() override {
        for (const char* scheme : {"http", "https", "ftp", "file", "javascript"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    Q_INVOKABLE void Open(const QUrl& url) { opened << url; }
    QList<QUrl> opened;
};

class WebBrowser : public ::testing::Test {
protected:
    void TearDown() override {
        if (window) window->DestroyWindow();
        window.reset();
        testing::FlushDeletes();
    }
    CWebBrowserUI* Open(const std::u16string& homepage, bool autonavi = true) {
        const std::u16string markup = u"<Window size=\"400,300\"><VerticalLayout><WebBrowser name=\"web\" homepage=\"" +
                                      homepage + u"\" autonavi=\"" + (autonavi ? u"true" : u"false") +
                                      u"\" /></VerticalLayout></Window>";
        window = std::make_unique<LayoutWindow>(markup);
        window->Create(NO_WINDOW, u"web", 0, 0);
        return static_cast<CWebBrowserUI*>(window->PaintManager().FindControl(u"web"));
    }
    std::unique_ptr<LayoutWindow> window;
};

TEST_F(WebBrowser, FetchesTheHomePageAndShowsItsTextOnly) {
    PageServer server("<html><body><p>Hello \xE9\x9B\xBE\xE6\xB8\xAF</p><img src=\"/img.png\">"
                      "<a href=\"/next.html\">next</a></body></html>");
    CWebBrowserUI* browser = Open(server.Url(QStringLiteral("/quillon/ad.html")));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->GetView(), nullptr);
    EXPECT_EQ(browser->GetView()->geometry(), QRect(0, 0, 400, 300));
    ASSERT_TRUE(testing::WaitUntil([&] { return browser->GetView()->toPlainText().contains(u"Hello"); }));
    EXPECT_TRUE(browser->GetView()->toPlainText().contains(QStringLiteral("Hello 雾港")));
    testing::PumpEvents(100);
    // Nothing that the page names is loaded.
    EXPECT_EQ(server.paths, QStringList{QStringLiteral("/quillon/ad.html")});
}

TEST_F(WebBrowser, FollowedWebLinksOpenInTheSystemBrowserAndNothingElseDoes) {
    PageServer server("<p>page</p>");
    LinkCatcher catcher;
    CWebBrowserUI* browser = Open(server.Url(QStringLiteral("/quillon/ad.html")));
    ASSERT_TRUE(testing::WaitUntil([&] { return !browser->GetView()->toPlainText().isEmpty(); }));
    QTextBrowser* view = browser->GetView();
    for (const char* link : {"/next.html", "https://example.org/a", "ftp://example.org/f", "file:///etc/passwd",
                             "javascript:alert(1)"}) {
        emit view->anchorClicked(QUrl(QString::fromLatin1(link)));
    }
    const QList<QUrl> expected{QUrl(QString::fromStdU16String(server.Url(QStringLiteral("/next.html")))),
                               QUrl(QStringLiteral("https://example.org/a"))};
    EXPECT_EQ(catcher.opened, expected);
    // The view itself never navigates away.
    EXPECT_TRUE(view->toPlainText().contains(u"page"));
}

TEST_F(WebBrowser, APageThatCannotBeHadLeavesTheViewEmpty) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    CWebBrowserUI* browser = Open(u"http://127.0.0.1:" + QString::number(closedPort).toStdU16String() + u"/ad.html");
    testing::PumpEvents(300);
    EXPECT_TRUE(browser->GetView()->toPlainText().isEmpty());
}

TEST_F(WebBrowser, OnlyWebPagesAreFetchedAndOnlyWhenAsked) {
    PageServer server("<p>page</p>");
    CWebBrowserUI* browser = Open(server.Url(QStringLiteral("/ad.html")), false);
    testing::PumpEvents(100);
    EXPECT_TRUE(server.paths.isEmpty()) << "without autonavi nothing is fetched";
    browser->Navigate2(u"file:///etc/hostname");
    testing::PumpEvents(100);
    EXPECT_TRUE(browser->GetView()->toPlainText().isEmpty());
    browser->NavigateHomePage();
    EXPECT_TRUE(testing::WaitUntil([&] { return !browser->GetView()->toPlainText().isEmpty(); }));
}

TEST_F(WebBrowser, AnOversizedPageIsNotShown) {
    PageServer server(QByteArray("<p>big</p>") + QByteArray(3 << 20, ' '));
    CWebBrowserUI* browser = Open(server.Url(QStringLiteral("/ad.html")));
    ASSERT_TRUE(testing::WaitUntil([&] { return !server.paths.isEmpty(); }));
    testing::PumpEvents(500);
    EXPECT_TRUE(browser->GetView()->toPlainText().isEmpty());
}

}  // namespace
}  // namespace quillon

#include "web_browser_test.moc"
