/*
 * Decides what a browser view may load, as a small state machine. Starting enters loading, from
 * where a finished top-level document leads to the page state and a failure to offline. Once a
 * page is shown, other top-level addresses go to the system browser, while frames may still load.
 */
#include "toolkit/core/page_navigation.h"

#include "platform/web_url.h"

namespace quillon {

void PageNavigation::Start() {
    m_state = State::loading;
    m_pageUrl.clear();
}

void PageNavigation::GiveUp() { m_state = State::offline; }

bool PageNavigation::Allow(std::u16string_view url, bool topLevel) {
    switch (m_state) {
    case State::loading:
        return IsOpenableWebUrl(url);
    case State::page:
        // Another page in its place is a link the user followed.
        if (topLevel && url != m_pageUrl) {
            m_links.OpenUrl(url);
            return false;
        }
        return IsOpenableWebUrl(url);
    case State::offline:
        return false;
    }
    return false;
}

void PageNavigation::NewWindow(std::u16string_view url, bool userAsked) {
    if (m_state == State::page && userAsked) m_links.OpenUrl(url);
}

void PageNavigation::Failed(bool topLevel) {
    if (topLevel && m_state == State::loading) GiveUp();
}

void PageNavigation::Completed(std::u16string_view url, bool topLevel, bool hasDocument) {
    // Frames do not decide the outcome, and a completion arriving after giving up cannot bring the
    // page back.
    if (!topLevel || m_state != State::loading) return;
    if (hasDocument && IsOpenableWebUrl(url)) {
        m_state = State::page;
        m_pageUrl = url;
    } else {
        GiveUp();
    }
}

}  // namespace quillon
