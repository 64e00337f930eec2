#pragma once
// The web page view of the Qt host: a QTextBrowser over the window that
// fetches its page off the UI thread, runs no scripts, loads nothing the page
// refers to, and opens followed links (http and https only) in the system's
// browser. Where the page cannot be fetched it shows the offline text.
#include <QTextBrowser>
#include <memory>
#include <string_view>

#include "toolkit/core/ui_host.h"

namespace quillon {

class CWebBrowserUI;

std::unique_ptr<BrowserView> CreateQtPageView(QWidget* window, std::u16string_view offlineText);

// The view of a browser control, once the control sits in a window; for tests.
QTextBrowser* QtPageViewOf(const CWebBrowserUI& browser);

}  // namespace quillon
