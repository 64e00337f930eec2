/*
 * Runs the notice client against a loopback HTTP server and checks two results: the values posted
 * to a test window and the fields filled into NoticeInfo. All tests but the last call
 * NoticeThreadProc on the test thread, so posts and info can be read as soon as it returns. The
 * last one starts the detached thread and has to wait for its post before it may read the info.
 * One JSON document, wrapped in an envelope and then in a reply page, feeds the successful runs,
 * so a single helper can check what they read.
 */
#include "notice/notice_thread.h"

#include <gtest/gtest.h>

#include <string>

#include "notice/adapter_mac.h"
#include "notice/notice_sizes.h"
#include "notice/reply_writer.h"
#include "platform/utf.h"
#include "tests/notice/loopback_http_server.h"
#include "tests/notice/notice_posts.h"

namespace quillon {
namespace {

using test::HttpReply;
using test::LoopbackHttpServer;
using test::LoopbackReply;
using test::QUICK;

// The path already has a query, so the client's own parameter is expected to follow it with
// "&mac=", not "?mac=".
const std::string ENDPOINT = "/quillon/appcount.php?appname=quillon";
// The emoji sits in an ordinary literal between the raw ones, because raw literals do not process
// \x escapes. Version 1.5 is exact in binary, so it can be compared as a float without a
// tolerance.
const std::string DOCUMENT = R"({"updata":{"ver":1.5,"url":"http://u.example/","tip":"smile )" "\xf0\x9f\x98\x80" R"("},)"
                             R"("ad":{"auto":1,"url":"http://a.example/","tip":"thanks"}})";

std::string NoticePage(bool zlib = false) { return MakeNoticeReplyPage(MakeNoticeEnvelope(DOCUMENT, zlib)); }

struct ClientRun {
    std::vector<std::intptr_t> posts;
    NoticeInfo info;
};

// The procedure runs to its end inside this call, so the reply captured by reference and the
// pointer to run.info stay valid for it. Its return value is 0 with and without a notice; the
// outcome shows only in the posts and the info.
ClientRun RunAgainst(const LoopbackReply& reply) {
    LoopbackHttpServer server([&](const std::string&) { return reply; });
    test::NoticePosts posts;
    ClientRun run;
    EXPECT_EQ(NoticeThreadProc({&run.info, posts.Window()}, server.Url(ENDPOINT), QUICK), 0u);
    run.posts = posts.Values();
    return run;
}

void ExpectDocumentRead(const NoticeInfo& info) {
    EXPECT_EQ(info.updateVersion, 1.5f);
    EXPECT_EQ(std::u16string(info.updateUrl), u"http://u.example/");
    // U+1F600 does not fit in one UTF-16 unit, and the client spells it as its hex value between
    // zm marks instead of writing a surrogate pair.
    EXPECT_EQ(std::u16string(info.updateTip), u"smile <zm>1f600</zm>");
    EXPECT_EQ(info.adFlag, 1);
    EXPECT_EQ(std::u16string(info.adUrl), u"http://a.example/");
    EXPECT_EQ(std::u16string(info.adTip), u"thanks");
}

struct ClientCase {
    const char* name;
    LoopbackReply reply;
    std::intptr_t posted;

    // GoogleTest finds this by argument-dependent lookup and prints the case name in failures
    // instead of a dump of the struct's bytes.
    friend void PrintTo(const ClientCase& c, std::ostream* os) { *os << c.name; }
};

class NoticeClientTest : public testing::TestWithParam<ClientCase> {};

TEST_P(NoticeClientTest, PostsExactlyOnce) {
    const ClientCase& c = GetParam();
    const ClientRun run = RunAgainst(c.reply);
    // Comparing the whole vector catches a missing post and a second post as well as a wrong
    // value.
    EXPECT_EQ(run.posts, std::vector<std::intptr_t>{c.posted});
    if (c.posted == 1) {
        ExpectDocumentRead(run.info);
    } else {
        EXPECT_EQ(run.info.updateVersion, 0.0f);
        EXPECT_EQ(run.info.updateUrl[0], u'\0');
    }
}

// The bit is flipped in the finished envelope before the page is built around it, so the page
// wrapping matches the damaged bytes and the refusal has to come from reading the envelope.
std::string WithWrongChecksum() {
    std::string envelope = MakeNoticeEnvelope(DOCUMENT, false);
    envelope[4] = static_cast<char>(envelope[4] ^ 0x01);
    return MakeNoticeReplyPage(envelope);
}

// The 404 and 500 replies carry a complete notice, which shows that the status alone is enough to
// refuse it. The case names become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Server, NoticeClientTest,
    testing::Values(
        ClientCase{"NoticeStored", HttpReply(200, NoticePage()), 1},
        ClientCase{"NoticeZlib", HttpReply(200, NoticePage(true)), 1},
        ClientCase{"NotFound", HttpReply(404, NoticePage()), 0},
        ClientCase{"ServerError", HttpReply(500, NoticePage()), 0},
        ClientCase{"EmptyBody", HttpReply(200, ""), 0},
        ClientCase{"PageWithoutNotice", HttpReply(200, "<html><body>welcome</body></html>"), 0},
        ClientCase{"WrongChecksum", HttpReply(200, WithWrongChecksum()), 0},
        ClientCase{"DocumentNotJson", HttpReply(200, MakeNoticeReplyPage(MakeNoticeEnvelope("not json", false))), 0},
        ClientCase{"Silent", {"", true}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Both bodies are exactly 3 MiB (3,145,728 bytes) and differ only in where the page sits. The
// client must therefore keep a front part that is at least as long as the page and stops before
// the page at the far end begins.
TEST(NoticeClient, LongBodyIsDecodedFromThePartKept) {
    const std::size_t bodySize = 3u << 20;
    const std::string page = NoticePage();
    const ClientRun kept = RunAgainst(HttpReply(200, page + std::string(bodySize - page.size(), ' ')));
    EXPECT_EQ(kept.posts, std::vector<std::intptr_t>{1});
    ExpectDocumentRead(kept.info);
    // Here the whole page lies in the part dropped.
    const ClientRun dropped = RunAgainst(HttpReply(200, std::string(bodySize - page.size(), ' ') + page));
    EXPECT_EQ(dropped.posts, std::vector<std::intptr_t>{0});
}

TEST(NoticeClient, RequestCarriesTheMacText) {
    // The 404 keeps this test to the request itself; only the recorded target matters.
    LoopbackHttpServer server([](const std::string&) { return HttpReply(404, ""); });
    test::NoticePosts posts;
    NoticeInfo info;
    NoticeThreadProc({&info, posts.Window()}, server.Url(ENDPOINT), QUICK);
    char16_t mac[32] = {};
    GetAdapterMacText(mac);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{ENDPOINT + "&mac=" + Utf16ToUtf8(mac)});
}

TEST(NoticeClient, FollowsARedirectToTheNotice) {
    std::unique_ptr<LoopbackHttpServer> server;
    server = std::make_unique<LoopbackHttpServer>([&](const std::string& target) {
        // rfind with position 0 is a prefix test. The first request misses it and gets the 302,
        // the second asks for /notice and gets the page; the two requests still end in one post.
        if (target.rfind("/notice", 0) == 0) return HttpReply(200, NoticePage());
        return HttpReply(302, "", "Location: /notice\r\n");
    });
    test::NoticePosts posts;
    NoticeInfo info;
    NoticeThreadProc({&info, posts.Window()}, server->Url(ENDPOINT), QUICK);
    EXPECT_EQ(posts.Values(), std::vector<std::intptr_t>{1});
    ExpectDocumentRead(info);
}

// Here no HTTP exchange takes place at all, yet the window must still receive its single 0.
TEST(NoticeClient, UnreachableServerPostsZero) {
    test::NoticePosts posts;
    NoticeInfo info;
    NoticeThreadProc({&info, posts.Window()}, "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + ENDPOINT, QUICK);
    EXPECT_EQ(posts.Values(), std::vector<std::intptr_t>{0});
}

TEST(NoticeClient, StartedThreadFillsTheInfoThenPosts) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply(200, NoticePage()); });
    test::NoticePosts posts;
    static NoticeInfo info;  // outlives the detached thread
    StartNoticeThread({&info, posts.Window()}, server.Url(ENDPOINT), QUICK);
    // This has to be an ASSERT: without the post the thread may still be writing info, and reading
    // it below would be a data race.
    ASSERT_EQ(posts.WaitForFirst(std::chrono::seconds(30)), std::optional<std::intptr_t>(1));
    ExpectDocumentRead(info);
}

}  // namespace
}  // namespace quillon
