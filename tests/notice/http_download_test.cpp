#include "notice/http_download.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "notice/notice_sizes.h"
#include "tests/notice/loopback_http_server.h"

namespace quillon {
namespace {

using test::HttpReply;
using test::LoopbackHttpServer;
using test::LoopbackReply;
using test::QUICK;

struct Download {
    int result;
    std::string body;
};

Download Get(const std::string& url) {
    const auto buffer = std::make_unique<std::uint8_t[]>(REPLY_BUFFER_SIZE);
    const int result = HttpDownload(url.c_str(), buffer.get(), QUICK);
    return {result, result > 0 ? std::string(reinterpret_cast<const char*>(buffer.get()), static_cast<std::size_t>(result)) : ""};
}

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    return bytes;
}

struct ServerCase {
    const char* name;
    LoopbackReply reply;
    int result;
    std::string body;  // when result > 0

    friend void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }
};

class HttpDownloadServerTest : public testing::TestWithParam<ServerCase> {};

TEST_P(HttpDownloadServerTest, MapsTheAnswer) {
    const ServerCase& c = GetParam();
    LoopbackHttpServer server([&](const std::string&) { return c.reply; });
    const Download download = Get(server.Url("/quillon/appcount.php?appname=quillon"));
    EXPECT_EQ(download.result, c.result);
    EXPECT_EQ(download.body, c.body);
}

// Bytes sent as they are. A function rather than a braced reply: GCC 12 at -O3
// takes a braced reply's string in a case table for uninitialized.
LoopbackReply Raw(std::string bytes, bool silent = false) { return {std::move(bytes), silent}; }

const ServerCase SERVER_CASES[] = {
    ServerCase{"Ok", HttpReply(200, "hello"), 5, "hello"},
    ServerCase{"OkEmptyBody", HttpReply(200, ""), 0, ""},
    ServerCase{"OkWithoutLength", Raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil close"), 11, "until close"},
    ServerCase{"NotFound", HttpReply(404, "missing"), DOWNLOAD_ERR_STATUS, ""},
    ServerCase{"ServerError", HttpReply(500, ""), DOWNLOAD_ERR_STATUS, ""},
    ServerCase{"NoContent", HttpReply(204, ""), DOWNLOAD_ERR_STATUS, ""},
    ServerCase{"RedirectToFile", HttpReply(302, "", "Location: file:///etc/hostname\r\n"), DOWNLOAD_ERR_STATUS, ""},
    ServerCase{"Silent", Raw("", true), DOWNLOAD_ERR_QUERY, ""},
    ServerCase{"ClosesWithoutAnswer", Raw(""), DOWNLOAD_ERR_QUERY, ""},
    ServerCase{"NotHttp", Raw("hello\r\n\r\n"), DOWNLOAD_ERR_QUERY, ""},
    // A body that breaks off keeps what arrived.
    ServerCase{"BodyCutShort", Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\npartial"), 7, "partial"},
};

INSTANTIATE_TEST_SUITE_P(Answers, HttpDownloadServerTest, testing::ValuesIn(SERVER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpDownload, FollowsRedirectsToTheFinalBody) {
    std::unique_ptr<LoopbackHttpServer> server;
    server = std::make_unique<LoopbackHttpServer>([&](const std::string& target) {
        if (target == "/start") return HttpReply(302, "moved, body ignored", "Location: " + server->Url("/middle") + "\r\n");
        if (target == "/middle") return HttpReply(301, "", "Location: /final\r\n");
        return HttpReply(200, "final body");
    });
    const Download download = Get(server->Url("/start"));
    EXPECT_EQ(download.result, 10);
    EXPECT_EQ(download.body, "final body");
    EXPECT_EQ(server->Targets(), (std::vector<std::string>{"/start", "/middle", "/final"}));
}

TEST(HttpDownload, RedirectLoopEndsAtTheLimit) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply(302, "", "Location: /again\r\n"); });
    EXPECT_EQ(Get(server.Url("/again")).result, DOWNLOAD_ERR_STATUS);
    EXPECT_EQ(server.Targets().size(), static_cast<std::size_t>(QUICK.maxRedirects) + 1);
}

TEST(HttpDownload, SendsAPlainGetThatNoCacheAnswers) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply(200, "x"); });
    ASSERT_EQ(Get(server.Url("/q?a=1&mac=")).result, 1);
    const std::vector<std::string> heads = server.RequestHeads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].rfind("GET /q?a=1&mac= HTTP/1.1\r\n", 0), 0u) << heads[0];
    EXPECT_NE(heads[0].find("Cache-Control: no-cache\r\n"), std::string::npos) << heads[0];
}

TEST(HttpDownload, RequestThatCannotBeMadeGivesUrlError) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
    for (const std::string& url : {refused, std::string("ftp://127.0.0.1/notice"), std::string("not a url")})
        EXPECT_EQ(Get(url).result, DOWNLOAD_ERR_URL) << url;
}

TEST(HttpDownload, ErrorStatusBodyIsNotRead) {
    // Far more than socket buffers hold: had the client read it, all of it would have gone out.
    const std::size_t bodySize = 64u << 20;
    const LoopbackReply reply = HttpReply(404, std::string(bodySize, 'e'));
    LoopbackHttpServer server([&](const std::string&) { return reply; });
    EXPECT_EQ(Get(server.Url("/")).result, DOWNLOAD_ERR_STATUS);
    EXPECT_LT(server.LastReplyBytesSent(), bodySize);
}

struct SizeCase {
    const char* name;
    std::size_t bodySize;

    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class HttpDownloadSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(HttpDownloadSizeTest, KeepsAPrefixBelowTheBufferSizeAndReadsToTheEnd) {
    const std::string body = Pattern(GetParam().bodySize);
    const LoopbackReply reply = HttpReply(200, body);
    LoopbackHttpServer server([&](const std::string&) { return reply; });
    const Download download = Get(server.Url("/"));
    EXPECT_EQ(server.LastReplyBytesSent(), reply.bytes.size()) << "the whole body is read";
    if (body.size() < REPLY_BUFFER_SIZE) {
        ASSERT_EQ(download.result, static_cast<int>(body.size()));
    } else {
        // Pieces are at most 40,960 bytes, and the one that would fill the buffer is dropped with all after it.
        ASSERT_GT(download.result, static_cast<int>(REPLY_BUFFER_SIZE - DOWNLOAD_CHUNK_SIZE));
        ASSERT_LT(download.result, static_cast<int>(REPLY_BUFFER_SIZE));
    }
    EXPECT_TRUE(download.body == body.substr(0, download.body.size()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HttpDownloadSizeTest,
                         testing::Values(SizeCase{"OneByteBelowBuffer", REPLY_BUFFER_SIZE - 1}, SizeCase{"ExactlyBuffer", REPLY_BUFFER_SIZE},
                                         SizeCase{"ThreeMebibytes", 3u << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
