#include "toolkit/controls/web_browser.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

#include "toolkit/core/paint_manager.h"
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

}  // namespace

CWebBrowserUI::CWebBrowserUI() = default;

CWebBrowserUI::~CWebBrowserUI() { delete m_view.data(); }

void CWebBrowserUI::DoInit() {
    if (m_view || !m_manager || !m_manager->GetHostWidget()) return;
    m_view = new PageView(m_manager->GetHostWidget(), QString::fromStdU16String(m_offlineText));
    SyncGeometry();
    if (m_autoNavigation) NavigateHomePage();
}

void CWebBrowserUI::Navigate2(std::u16string_view url) {
    const QUrl target(QString::fromUtf16(url.data(), static_cast<qsizetype>(url.size())));
    if (!m_view) return;
    auto* view = static_cast<PageView*>(m_view.data());
    if (IsWebUrl(target)) {
        view->Fetch(target);
    } else {
        view->ShowOffline();
    }
}

void CWebBrowserUI::SyncGeometry() {
    if (!m_view) return;
    m_view->setGeometry(ToQRect(m_rcItem));
    m_view->setVisible(IsVisible() && !m_rcItem.IsEmpty());
}

void CWebBrowserUI::SetPos(const UiRect& rc) {
    CControlUI::SetPos(rc);
    SyncGeometry();
}

void CWebBrowserUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    SyncGeometry();
}

void CWebBrowserUI::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (name == u"homepage") {
        m_homePage = value;
    } else if (name == u"offlinetext") {
        m_offlineText = value;
    } else if (name == u"autonavi") {
        m_autoNavigation = ParseBool(value);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

}  // namespace quillon
