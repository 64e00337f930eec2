// What a browser engine in a page view may do: load the page asked for and its
// frames, nothing else; once the page is shown, links the user follows open in
// the system's browser; a page that fails or has nothing to show is offline.
#include "toolkit/core/page_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

using State = PageNavigation::State;

constexpr std::u16string_view PAGE = u"http://quillon.example/quillon/ad.html";
constexpr bool TOP = true;
constexpr bool FRAME = false;

class OpenedLinks : public SystemBrowser {
public:
    void OpenUrl(std::u16string_view url) override { opened.emplace_back(url); }
    std::vector<std::u16string> opened;
};

class PageNavigationTest : public testing::Test {
protected:
    // The page asked for, let through and shown.
    void ShowPage() {
        navigation.Start();
        ASSERT_TRUE(navigation.Allow(PAGE, TOP));
        navigation.Completed(PAGE, TOP, true);
        ASSERT_EQ(navigation.GetState(), State::page);
    }

    OpenedLinks links;
    PageNavigation navigation{links};
};

TEST_F(PageNavigationTest, WhileLoadingOnlyWebPagesLoadAndNothingOpensElsewhere) {
    navigation.Start();
    EXPECT_EQ(navigation.GetState(), State::loading);
    EXPECT_TRUE(navigation.Allow(PAGE, TOP));
    EXPECT_TRUE(navigation.Allow(u"https://ads.example/frame.html", FRAME));
    for (const std::u16string_view other : {u"file:///C:/Windows/win.ini", u"javascript:alert(1)", u"res://ieframe.dll/x",
                                            u"about:blank"}) {
        EXPECT_FALSE(navigation.Allow(other, TOP)) << std::string(other.begin(), other.end());
    }
    navigation.NewWindow(u"http://popup.example/", true);
    EXPECT_TRUE(links.opened.empty());
    EXPECT_EQ(navigation.GetState(), State::loading);
}

TEST_F(PageNavigationTest, ThePageIsShownOnlyWhenItsOwnDocumentIsComplete) {
    navigation.Start();
    navigation.Completed(u"https://ads.example/frame.html", FRAME, true);
    navigation.Failed(FRAME);
    EXPECT_EQ(navigation.GetState(), State::loading) << "a frame decided for the page";
    navigation.Completed(PAGE, TOP, true);
    EXPECT_EQ(navigation.GetState(), State::page);
}

TEST_F(PageNavigationTest, AFailureOrNothingToShowIsOffline) {
    struct Case {
        const char* what;
        void (*happen)(PageNavigation&);
    };
    const Case cases[] = {
        {"navigation error", [](PageNavigation& n) { n.Failed(TOP); }},
        {"no engine made a document", [](PageNavigation& n) { n.Completed(PAGE, TOP, false); }},
        {"completed on no web page", [](PageNavigation& n) { n.Completed(u"about:blank", TOP, true); }},
        {"given up (no answer in time)", [](PageNavigation& n) { n.GiveUp(); }},
    };
    for (const Case& c : cases) {
        navigation.Start();
        c.happen(navigation);
        EXPECT_EQ(navigation.GetState(), State::offline) << c.what;
        // Late events of the engine change nothing, and nothing loads any more.
        navigation.Completed(PAGE, TOP, true);
        EXPECT_EQ(navigation.GetState(), State::offline) << c.what;
        EXPECT_FALSE(navigation.Allow(PAGE, TOP)) << c.what;
    }
    EXPECT_TRUE(links.opened.empty());
}

TEST_F(PageNavigationTest, OnTheShownPageFollowedLinksOpenInTheSystemsBrowser) {
    ShowPage();
    EXPECT_FALSE(navigation.Allow(u"http://other.example/x", TOP));
    EXPECT_FALSE(navigation.Allow(u"http://quillon.example/quillon/ad.html#more", TOP));
    // The page itself again (a refresh) and its frames stay.
    EXPECT_TRUE(navigation.Allow(PAGE, TOP));
    EXPECT_TRUE(navigation.Allow(u"https://ads.example/next.html", FRAME));
    EXPECT_FALSE(navigation.Allow(u"file:///C:/x", FRAME));
    EXPECT_EQ(links.opened,
              (std::vector<std::u16string>{u"http://other.example/x", u"http://quillon.example/quillon/ad.html#more"}));
    EXPECT_EQ(navigation.GetState(), State::page);
}

TEST_F(PageNavigationTest, OnlyNewWindowsTheUserAskedForOpenInTheSystemsBrowser) {
    ShowPage();
    navigation.NewWindow(u"http://popup.example/by-script", false);
    navigation.NewWindow(u"http://other.example/clicked", true);
    EXPECT_EQ(links.opened, std::vector<std::u16string>{u"http://other.example/clicked"});
}

}  // namespace
}  // namespace quillon
