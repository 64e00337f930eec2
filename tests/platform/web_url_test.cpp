#include "platform/web_url.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

TEST(IsOpenableWebUrl, OpensWebPagesOnly) {
    struct Case {
        std::u16string url;
        bool openable;
    };
    const Case cases[] = {
        {u"http://u.example/", true},
        {u"https://s.example/page?a=1&b=%22x%22#top", true},
        {u"HTTPS://S.EXAMPLE", true},
        {u"http://例え.example/录像", true},
        {u"http://", false},
        {u"https:///path", false},
        {u"file:///C:/Windows/System32/calc.exe", false},
        {u"C:\\Windows\\System32\\calc.exe", false},
        {u"calc.exe", false},
        {u"javascript:alert(1)", false},
        {u"ftp://u.example/", false},
        {u" http://u.example/", false},
        {u"httpx://u.example/", false},
        {u"http:u.example", false},
        {u"http://u.example/\" --argument", false},
        {u"http://u.example/ page", false},
        {u"http://u.example/\tx", false},
        {u"http://u.example/\nx", false},
        {std::u16string(u"http://u.example/\0x", 19), false},
        {u"http://u.example/\x7f", false},
        {u"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableWebUrl(c.url), c.openable) << std::string(c.url.begin(), c.url.end());
}

}  // namespace
}  // namespace quillon
