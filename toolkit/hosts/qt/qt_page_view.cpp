#include "toolkit/hosts/qt/qt_page_view.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include "toolkit/controls/web_browser.h"
#include "toolkit/hosts/qt/qt_geometry.h"

namespace quillon {
namespace {

constexpr qint64 MAX_PAGE_BYTES = 2 << 20;
constexpr int FETCH_TIMEOUT_MS = 15000;

bool IsWebUrl(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// Shows markup only: nothing the page names (images, style sheets, frames) is loaded.
class PageView : public QTextBrowser {
public:
    PageView(QWidget* parent, QString offlineText) : QTextBrowser(parent), m_offlineText(std::move(offlineText)) {
        // The window's keys go to its controls; the page is read with the mouse.
        setFocusPolicy(Qt::NoFocus);
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl target = m_page.resolved(link);
            if (IsWebUrl(target)) QDesktopServices::openUrl(target);
        });
    }

    void Fetch(const QUrl& url) {
        if (m_reply) m_reply->abort();
        QNetworkRequest request(url);
        request.setTransferTimeout(FETCH_TIMEOUT_MS);
        QNetworkReply* reply = m_network.get(request);
        m_reply = reply;
        m_body.clear();
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            m_body += reply->readAll();
            if (m_body.size() > MAX_PAGE_BYTES) reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply != m_reply) return;
            m_reply = nullptr;
            m_body += reply->readAll();
            if (reply->error() != QNetworkReply::NoError || m_body.size() > MAX_PAGE_BYTES) {
                m_body.clear();
                ShowOffline();
                return;
            }
            m_page = reply->url();
            QStringDecoder decoder(QStringConverter::encodingForHtml(m_body).value_or(QStringConverter::Utf8));
            setHtml(decoder.decode(m_body));
            m_body.clear();
        });
    }

    void ShowOffline() { setPlainText(m_offlineText); }

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }

private:
    QString m_offlineText;
    QNetworkAccessManager m_network;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    QUrl m_page;
};

class QtPageView final : public BrowserView {
public:
    QtPageView(QWidget* window, std::u16string_view offlineText) : m_view(new PageView(window, ToQString(offlineText))) {}
    // The window's widget may have taken the view with it already.
    ~QtPageView() override { delete m_view.data(); }

    void Navigate(std::u16string_view url) override {
        if (!m_view) return;
        const QUrl target(ToQString(url));
        if (IsWebUrl(target)) {
            m_view->Fetch(target);
        } else {
            m_view->ShowOffline();
        }
    }

    void SetBounds(const UiRect& client, bool visible) override {
        if (!m_view) return;
        m_view->setGeometry(ToQRect(client));
        m_view->setVisible(visible);
    }

    QTextBrowser* View() const { return m_view.data(); }

private:
    QPointer<PageView> m_view;
};

}  // namespace

std::unique_ptr<BrowserView> CreateQtPageView(QWidget* window, std::u16string_view offlineText) {
    if (!window) return nullptr;
    return std::make_unique<QtPageView>(window, offlineText);
}

QTextBrowser* QtPageViewOf(const CWebBrowserUI& browser) {
    const BrowserView* view = browser.GetBrowserView();
    return view ? static_cast<const QtPageView*>(view)->View() : nullptr;
}

}  // namespace quillon
