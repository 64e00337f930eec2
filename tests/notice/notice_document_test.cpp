#include "notice/notice_document.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/notice/notice_posts.h"

namespace quillon {
namespace {

struct Expected {
    float updateVersion = 0.0f;
    std::u16string updateUrl;
    std::u16string updateTip;
    std::int32_t adFlag = 0;
    std::u16string adUrl;
    std::u16string adTip;
};

struct DocumentCase {
    const char* name;
    std::string payload;
    std::intptr_t posted;
    Expected info;  // what NoticeInfo holds afterwards, also when posted is 0

    friend void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }
};

void ExpectInfo(const NoticeInfo& info, const Expected& expected) {
    EXPECT_EQ(info.updateVersion, expected.updateVersion);
    EXPECT_EQ(std::u16string(info.updateUrl), expected.updateUrl);
    EXPECT_EQ(std::u16string(info.updateTip), expected.updateTip);
    EXPECT_EQ(info.adFlag, expected.adFlag);
    EXPECT_EQ(std::u16string(info.adUrl), expected.adUrl);
    EXPECT_EQ(std::u16string(info.adTip), expected.adTip);
}

class ReadNoticeDocumentTest : public testing::TestWithParam<DocumentCase> {};

TEST_P(ReadNoticeDocumentTest, FillsNoticeInfoAndPostsOnce) {
    const DocumentCase& c = GetParam();
    test::NoticePosts posts;
    NoticeInfo info;
    ReadNoticeDocument(reinterpret_cast<const std::uint8_t*>(c.payload.data()), c.payload.size(), {&info, posts.Window()});
    EXPECT_EQ(posts.Values(), std::vector<std::intptr_t>{c.posted});
    ExpectInfo(info, c.info);
}

const std::string FULL = R"({"updata":{"ver":1.25,"url":"http://u.example/","tip":"new"},)"
                         R"("ad":{"auto":1,"url":"http://a.example/","tip":"please"}})";
const Expected FULL_INFO{1.25f, u"http://u.example/", u"new", 1, u"http://a.example/", u"please"};
const Expected UPDATE_ONLY{1.25f, u"http://u.example/", u"new", 0, u"", u""};

std::string Ad(const std::string& autoValue) { return R"({"ad":{"auto":)" + autoValue + "}}"; }
std::string UpdateUrl(const std::string& urlValue) { return R"({"updata":{"url":)" + urlValue + "}}"; }
Expected WithAdFlag(std::int32_t flag) {
    Expected e;
    e.adFlag = flag;
    return e;
}
Expected WithUpdateUrl(std::u16string url) {
    Expected e;
    e.updateUrl = std::move(url);
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ReadNoticeDocumentTest,
    testing::Values(
        DocumentCase{"Full", FULL, 1, FULL_INFO},
        DocumentCase{"ByteOrderMarkSkipped", "\xef\xbb\xbf" + FULL, 1, FULL_INFO},
        DocumentCase{"NulEndsTheDocument", FULL + std::string("\0{garbage", 9), 1, FULL_INFO},
        DocumentCase{"NulInsideCutsIt", std::string("{\"ad\":\0{\"auto\":1}}", 18), 0, {}},
        DocumentCase{"CommentsAllowed", "// notice\n{/* ad */\"ad\":{\"auto\":1}}", 1, WithAdFlag(1)},
        DocumentCase{"NullRoot", "null", 1, {}},
        DocumentCase{"EmptyObject", "{}", 1, {}},
        DocumentCase{"NullMembers", R"({"updata":null,"ad":null})", 1, {}},
        DocumentCase{"OtherMembersIgnored", R"({"x":[1],"ad":{"auto":1,"y":{}}})", 1, WithAdFlag(1)},
        DocumentCase{"Empty", "", 0, {}},
        DocumentCase{"OnlyByteOrderMark", "\xef\xbb\xbf", 0, {}},
        DocumentCase{"NotJson", "<html>", 0, {}},
        DocumentCase{"Truncated", FULL.substr(0, FULL.size() - 2), 0, {}},
        DocumentCase{"ArrayRoot", "[1]", 0, {}},
        DocumentCase{"StringRoot", "\"notice\"", 0, {}},
        DocumentCase{"NumberRoot", "5", 0, {}},
        DocumentCase{"UpdateIsArray", R"({"updata":[1]})", 0, {}},
        DocumentCase{"AdIsString", R"({"ad":"1"})", 0, {}},
        // "ver" is read first: a quoted one leaves everything as it was.
        DocumentCase{"QuotedVersion", R"({"updata":{"ver":"1.2","url":"u"},"ad":{"auto":1}})", 0, {}},
        DocumentCase{"BooleanVersion", R"({"updata":{"ver":true}})", 1, Expected{1.0f, u"", u"", 0, u"", u""}},
        DocumentCase{"QuotedAuto", R"({"updata":{"ver":1.25,"url":"http://u.example/","tip":"new"},"ad":{"auto":"1"}})", 0,
                     UPDATE_ONLY},
        DocumentCase{"AutoTrue", Ad("true"), 1, WithAdFlag(1)},
        DocumentCase{"AutoReal", Ad("1.9"), 1, WithAdFlag(1)},
        DocumentCase{"AutoNegativeReal", Ad("-1.9"), 1, WithAdFlag(-1)},
        DocumentCase{"AutoOutOfRange", Ad("3000000000"), 0, {}},
        DocumentCase{"AutoArray", Ad("[1]"), 0, {}},
        DocumentCase{"UrlNumber", UpdateUrl("12"), 1, WithUpdateUrl(u"12")},
        DocumentCase{"UrlBoolean", UpdateUrl("false"), 1, WithUpdateUrl(u"false")},
        DocumentCase{"UrlObject", UpdateUrl("{}"), 0, {}},
        DocumentCase{"UrlWithEscapedNul", UpdateUrl(R"("ab\u0000cd")"), 1, WithUpdateUrl(u"ab")},
        DocumentCase{"UrlMalformedUtf8", UpdateUrl("\"ok\x80" "A\""), 1, WithUpdateUrl(u"ok")},
        DocumentCase{"TipWithEmoji", R"({"updata":{"tip":"hi )" "\xf0\x9f\x98\x80" R"("}})", 1,
                     Expected{0.0f, u"", u"hi <zm>1f600</zm>", 0, u"", u""}},
        DocumentCase{"AdWithOnlyAuto", Ad("1"), 1, WithAdFlag(1)},
        DocumentCase{"LongTextsCut", R"({"updata":{"url":")" + std::string(600, 'u') + R"(","tip":")" + std::string(2000, 't') + R"("}})",
                     1, Expected{0.0f, std::u16string(511, u'u'), std::u16string(1023, u't'), 0, u"", u""}},
        DocumentCase{"NestedTooDeeply", R"({"updata":)" + std::string(100000, '['), 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadNoticeDocument, EachTextFieldIsClearedBeforeItIsWritten) {
    test::NoticePosts posts;
    NoticeInfo info;
    std::fill(std::begin(info.updateUrl), std::end(info.updateUrl), u'X');
    std::fill(std::begin(info.adTip), std::end(info.adTip), u'X');
    const std::string document = R"({"updata":{"url":"ab"},"ad":{"tip":"c"}})";
    ReadNoticeDocument(reinterpret_cast<const std::uint8_t*>(document.data()), document.size(), {&info, posts.Window()});
    EXPECT_EQ(posts.Values(), std::vector<std::intptr_t>{1});
    EXPECT_EQ(std::u16string(info.updateUrl), u"ab");
    EXPECT_EQ(std::u16string(info.adTip), u"c");
}

}  // namespace
}  // namespace quillon
