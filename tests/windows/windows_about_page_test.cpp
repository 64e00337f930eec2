// The about window's page under Wine, with a loopback server standing in for
// the web as the system's proxy: the browser component asks for the maker's
// page, and whatever comes back (Wine has no engine to show a page), the view
// shows the offline line, the program stays responsive and Escape closes it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <string>

#include "tests/notice/loopback_http_server.h"
#include "tests/windows/window_on_wine.h"

namespace quillon {
namespace {

constexpr QPoint ABOUT_BUTTON{893, 18};
// In the about window, inside its one-pixel frame: the offline line, and the
// page's area below it, white without it.
const QRect OFFLINE_LINE{1, 143, 185, 20};
const QRect PAGE_BELOW_LINE{1, 170, 798, 385};
// Longer than the page view waits for a page.
constexpr int OFFLINE_WAIT_MS = 30000;

// The request line's target as a proxy sees it, the host's default port left out.
std::string WithoutDefaultPort(std::string target) {
    const std::string host = "http://" QUILLON_MAKER_HOST;
    if (target.starts_with(host + ":80/")) target.erase(host.size(), 3);
    return target;
}

const std::string PAGE = "http://" QUILLON_MAKER_HOST "/quillon/ad.html";

class AboutPageOnWine : public WindowOnWine {
protected:
    // Every other request (the notice's) finds nothing, which shows nothing.
    void StartProxy(test::LoopbackReply page) {
        proxy_ = std::make_unique<test::LoopbackHttpServer>([page](const std::string& target) {
            return WithoutDefaultPort(target) == PAGE ? page : test::HttpReply(404, "");
        });
        environment_.insert(QStringLiteral("http_proxy"), QString::fromStdString(proxy_->Url("")));
    }

    void TearDown() override {
        WindowOnWine::TearDown();
        proxy_.reset();
    }

    int PageRequests() const {
        int count = 0;
        for (const std::string& target : proxy_->Targets()) count += WithoutDefaultPort(target) == PAGE;
        return count;
    }

    bool WaitForPageRequests(int count) {
        QElapsedTimer timer;
        timer.start();
        while (PageRequests() < count && timer.elapsed() < 20000) QThread::msleep(100);
        return PageRequests() >= count;
    }

    // The about window over the main one, or empty.
    QString OpenAbout(const QString& window) {
        Click(window, ABOUT_BUTTON.x(), ABOUT_BUTTON.y());
        if (!WaitForWindows(QStringLiteral("quillon.exe"), 2)) return {};
        for (const QString& shown : Windows(QStringLiteral("quillon.exe"))) {
            if (shown != window) return shown;
        }
        return {};
    }

    // The about window once its page view shows the offline line, or a null picture.
    QImage WaitForOfflineLine(const QString& about, const QString& name) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < OFFLINE_WAIT_MS) {
            const QImage look = Screenshot(about, name);
            if (!look.isNull() && Ink(look, OFFLINE_LINE).size() >= 20) return look;
            QThread::msleep(500);
        }
        return {};
    }

    std::unique_ptr<test::LoopbackHttpServer> proxy_;
};

struct PageCase {
    const char* what;
    const char* screenshot;
    test::LoopbackReply reply;
};

TEST_F(AboutPageOnWine, TheComponentAsksForTheMakersPageAndShowsTheOfflineLineWhenItDoesNotCome) {
    const PageCase cases[] = {
        // Wine fetches the page, then has no engine to make a document of it.
        {"the page", "quillon-about-page-200.png",
         test::HttpReply(200, "<html><body><h1>Quillon</h1></body></html>", "Content-Type: text/html\r\n")},
        {"no such page", "quillon-about-page-404.png", test::HttpReply(404, "<html>missing</html>")},
        {"closed unanswered", "quillon-about-page-closed.png", test::LoopbackReply{}},
        {"no answer at all", "quillon-about-page-silent.png", test::LoopbackReply{"", true}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartProxy(c.reply);
        StartWindows();
        const QString window = WaitForMainWindow(QStringLiteral("quillon.exe"));
        ASSERT_FALSE(window.isEmpty());
        const QString about = OpenAbout(window);
        ASSERT_FALSE(about.isEmpty()) << "no about window";
        ASSERT_TRUE(WaitForPageRequests(1)) << "the browser component asked for no page";

        const QImage offline = WaitForOfflineLine(about, QString::fromLatin1(c.screenshot));
        ASSERT_FALSE(offline.isNull()) << "no offline line";
        EXPECT_TRUE(Ink(offline, PAGE_BELOW_LINE).empty()) << "more than the offline line in the page's place";
        EXPECT_EQ(PageRequests(), 1);

        Keys(about, {QStringLiteral("Escape")});
        EXPECT_TRUE(WaitForWindows(QStringLiteral("quillon.exe"), 1)) << "Escape left the about window open";
        EXPECT_EQ(windows_.state(), QProcess::Running);
        Stop(windows_);
        QProcess::execute(QStringLiteral("wineserver"), {QStringLiteral("-k")});
        proxy_.reset();
    }
}

// A page that never comes: nothing in its place until the view gives up on it,
// and the window closes at once while it waits, and opens again.
TEST_F(AboutPageOnWine, AWindowWaitingForItsPageClosesWithEscape) {
    StartProxy(test::LoopbackReply{"", true});
    StartWindows();
    const QString window = WaitForMainWindow(QStringLiteral("quillon.exe"));
    ASSERT_FALSE(window.isEmpty());
    for (int opened = 1; opened <= 2; ++opened) {
        const QString about = OpenAbout(window);
        ASSERT_FALSE(about.isEmpty()) << "no about window, time " << opened;
        ASSERT_TRUE(WaitForPageRequests(opened)) << "no page asked for, time " << opened;
        const QImage waiting = Screenshot(about, QStringLiteral("quillon-about-page-waiting.png"));
        EXPECT_TRUE(Ink(waiting, OFFLINE_LINE).empty()) << "offline before the page could come";
        EXPECT_TRUE(Ink(waiting, PAGE_BELOW_LINE).empty());
        Keys(about, {QStringLiteral("Escape")});
        ASSERT_TRUE(WaitForWindows(QStringLiteral("quillon.exe"), 1)) << "Escape left the waiting about window open";
    }
    EXPECT_EQ(windows_.state(), QProcess::Running);
}

}  // namespace
}  // namespace quillon
