#pragma once
// What a page view built on a browser engine lets the engine do, whatever the
// engine: the page asked for (and its frames) may load; once it is shown, a
// link the user follows opens in the system's browser instead, as the Qt
// host's view does; a page that fails, or never comes, leaves the view offline.
#include <string>
#include <string_view>

#include "platform/system_browser.h"

namespace quillon {

class PageNavigation {
public:
    enum class State { loading, page, offline };

    explicit PageNavigation(SystemBrowser& links) : m_links(links) {}

    State GetState() const { return m_state; }
    // A page is asked for.
    void Start();
    // No page will come (the engine is missing or refused, or the wait is over).
    void GiveUp();

    // Whether the engine may go to url; topLevel: the page itself, not a frame of it.
    bool Allow(std::u16string_view url, bool topLevel);
    // The page asked for a new window, which is never opened; userAsked: by a click.
    void NewWindow(std::u16string_view url, bool userAsked);
    void Failed(bool topLevel);
    // hasDocument: the engine made something to show of it.
    void Completed(std::u16string_view url, bool topLevel, bool hasDocument);

private:
    SystemBrowser& m_links;
    State m_state = State::offline;
    std::u16string m_pageUrl;
};

}  // namespace quillon
