#include "platform/qt/qt_system_browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace quillon {

void QtSystemBrowser::OpenUrl(std::u16string_view url) {
    // Strict parsing: a text that is not a well-formed URL is not guessed into one.
    const QUrl parsed(QString::fromUtf16(url.data(), qsizetype(url.size())), QUrl::StrictMode);
    if (parsed.isValid()) QDesktopServices::openUrl(parsed);
}

}  // namespace quillon
