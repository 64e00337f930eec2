// The notice client of the Windows build (WinINet, IP Helper) under Wine,
// against a loopback server, held to what the Linux build makes of the same
// answers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>

#include "notice/adapter_mac.h"
#include "notice/http_download.h"
#include "notice/notice_sizes.h"
#include "tests/fixtures/media_probe.h"
#include "tests/notice/loopback_http_server.h"
#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::RunCommand;
using fixtures::ShellQuote;
using test::HttpReply;
using test::LoopbackHttpServer;
using test::LoopbackReply;

// Runs the Windows download code and the notice probe under Wine, and holds them to the Linux
// results for the same loopback server or to fixed expectations. OnLinux calls HttpDownload in
// this process, while OnWindows starts a probe that prints the result and leaves the body in a
// scratch file; both end in a Download that is compared as a whole. ProbeOnLinux and
// ProbeOnWindows do the same one level higher, with a tool's exit status and printed line. The
// server's handler picks the reply from the request's target, and the server also records what it
// was asked.
const fs::path WINDOWS_BUILD = QUILLON_WINDOWS_BUILD;
const fs::path SERVICES_PROBE_EXE = WINDOWS_BUILD / "tests" / "windows" / "helpers" / "notice_services_probe.exe";
const fs::path NOTICE_PROBE_EXE = WINDOWS_BUILD / "tools" / "notice_probe" / "notice-probe.exe";

// Short, so that a silent server ends a case quickly; the probe connects within 3 s as QUICK does.
constexpr int STALL_SECONDS = 2;

// A positive result is the number of bytes received, as in {10, "final body"}. OnLinux gives an
// empty body with zero or an error code.
struct Download {
    int result = 0;
    std::string body;
    bool operator==(const Download&) const = default;
};

// GoogleTest finds this by argument lookup when a comparison fails. Only the first 40 bytes are
// shown, so a body of megabytes does not flood the log.
void PrintTo(const Download& download, std::ostream* os) {
    *os << "result " << download.result << ", " << download.body.size() << " bytes \"" << download.body.substr(0, 40)
        << "\"";
}

// A file that cannot be opened reads as an empty string, so a download that left no body file
// compares as an empty body.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Removes its folder on every way out of the scope, a failed ASSERT included. The error code
// overload keeps a file that cannot be removed from throwing out of the destructor, which would
// end the test program.
struct Scratch {
    const fs::path folder = test::MakeFolder("quillon-windows-notice");
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Download OnLinux(const std::string& url) {
    const HttpDownloadOptions options{std::chrono::milliseconds(3000), std::chrono::seconds(STALL_SECONDS), 10};
    const auto buffer = std::make_unique<std::uint8_t[]>(REPLY_BUFFER_SIZE);
    const int result = HttpDownload(url.c_str(), buffer.get(), options);
    return {result, result > 0 ? std::string(reinterpret_cast<const char*>(buffer.get()), std::size_t(result)) : ""};
}

Download OnWindows(const std::string& url) {
    const Scratch scratch;
    const fs::path body = scratch.folder / "body";
    int status = -1;
    const std::string printed = test::RunOnWine(SERVICES_PROBE_EXE,
                                                "download " + ShellQuote(url) + " " + std::to_string(STALL_SECONDS) +
                                                    " " + ShellQuote(test::WindowsName(body)),
                                                &status);
    EXPECT_EQ(status, 0) << printed;
    // stoi stops at the line end after the number, and throws if the probe printed no number,
    // which fails the test. The body is read before scratch goes out of scope and takes the file
    // with it.
    return {std::stoi(printed), ReadText(body)};
}

struct ServerCase {
    const char* name;
    LoopbackReply reply;
};

// Sends the bytes as they stand, which allows replies that are cut short or malformed. With silent
// set and no bytes the client gets no answer and has to run into its stall limit.
LoopbackReply Raw(std::string bytes, bool silent = false) { return {std::move(bytes), silent}; }

TEST(WindowsDownload, AnswersAsTheLinuxBuildDoes) {
    const ServerCase cases[] = {
        {"a good reply", HttpReply(200, "hello")},
        {"an empty body", HttpReply(200, "")},
        {"a body that ends with the connection", Raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil close")},
        {"a body cut short", Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\npartial")},
        {"not found", HttpReply(404, "missing")},
        {"a server error", HttpReply(500, "")},
        {"a silent server", Raw("", true)},
        {"a server that closes without an answer", Raw("")},
        {"a status line without a number", Raw("HTTP/1.1 OK\r\nConnection: close\r\n\r\nbody")},
        {"a redirect to a file", HttpReply(302, "", "Location: file:///etc/hostname\r\n")},
        {"a redirect to ftp", HttpReply(302, "", "Location: ftp://127.0.0.1/notice\r\n")},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const std::string&) { return c.reply; });
        const std::string url = server.Url("/quillon/appcount.php?appname=quillon&mac=");
        // The Linux result is the expectation, so the cases carry no result codes of their own.
        const Download linux = OnLinux(url);
        EXPECT_EQ(OnWindows(url), linux);
    }
}

TEST(WindowsDownload, FollowsWebRedirectsToTheFinalBody) {
    // The handler needs the server's own address for the first redirect, so the pointer is
    // declared before the server is made and captured by reference. It is set by the time the
    // first request comes. The two redirects cover an absolute and a relative location.
    std::unique_ptr<LoopbackHttpServer> server;
    server = std::make_unique<LoopbackHttpServer>([&](const std::string& target) {
        if (target == "/start") return HttpReply(302, "moved, body ignored", "Location: " + server->Url("/middle") + "\r\n");
        if (target == "/middle") return HttpReply(301, "", "Location: /final\r\n");
        return HttpReply(200, "final body");
    });
    EXPECT_EQ(OnWindows(server->Url("/start")), (Download{10, "final body"}));
    EXPECT_EQ(server->Targets(), (std::vector<std::string>{"/start", "/middle", "/final"}));
}

TEST(WindowsDownload, RedirectLoopEndsAtTheLimit) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply(302, "", "Location: /again\r\n"); });
    EXPECT_EQ(OnWindows(server.Url("/again")).result, DOWNLOAD_ERR_STATUS);
    // The first request is not a redirect, so a limit of n lets n + 1 requests reach the server.
    EXPECT_EQ(server.Targets().size(), std::size_t(HttpDownloadOptions{}.maxRedirects) + 1);
}

TEST(WindowsDownload, SendsAGetThatNoCacheAnswers) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply(200, "x"); });
    // Twice: the second must reach the server too, not the local cache.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(OnWindows(server.Url("/q?a=1&mac=")).result, 1);
    const std::vector<std::string> heads = server.RequestHeads();
    ASSERT_EQ(heads.size(), 2u);
    for (const std::string& head : heads) {
        // rfind from position 0 can match only at the start, so this checks that the request
        // begins with this line, its query unchanged down to the empty last value.
        EXPECT_EQ(head.rfind("GET /q?a=1&mac= HTTP/1.1\r\n", 0), 0u) << head;
        EXPECT_NE(head.find("Cache-Control: no-cache\r\n"), std::string::npos) << head;
        EXPECT_NE(head.find("User-Agent: httpDownload\r\n"), std::string::npos) << head;
    }
}

TEST(WindowsDownload, RequestThatCannotBeMadeGivesUrlError) {
    // Nothing listens on this port, so the connection fails. An address of another scheme and a
    // text that is no address must end in the same code.
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/";
    for (const std::string& url : {refused, std::string("ftp://127.0.0.1/notice"), std::string("not a url")})
        EXPECT_EQ(OnWindows(url).result, DOWNLOAD_ERR_URL) << url;
}

TEST(WindowsDownload, KeepsAPrefixBelowTheBufferSizeAndReadsToTheEnd) {
    std::string body(3u << 20, '\0');
    // The letters repeat every 26 bytes, and shift by one every 4,093 so that a lost piece shows:
    // byte 4,093 is 'a' ((28,651 + 1) % 26 is 0), where the plain pattern would have 'z'.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = char('a' + (i * 7 + i / 4093) % 26);
    const LoopbackReply reply = HttpReply(200, body);
    LoopbackHttpServer server([&](const std::string&) { return reply; });
    const Download download = OnWindows(server.Url("/"));
    EXPECT_EQ(server.LastReplyBytesSent(), reply.bytes.size()) << "the whole body is read";
    // Pieces are at most 40,960 bytes, and the one that would fill the buffer is dropped with all after it.
    EXPECT_GT(download.result, int(REPLY_BUFFER_SIZE - DOWNLOAD_CHUNK_SIZE));
    EXPECT_LT(download.result, int(REPLY_BUFFER_SIZE));
    // EXPECT_TRUE instead of EXPECT_EQ, which would print both long strings on a mismatch.
    EXPECT_TRUE(download.body == body.substr(0, download.body.size()));
}

TEST(WindowsMacText, IsTheAddressOfAnAdapterTheSystemHas) {
    int status = -1;
    const std::string printed = test::RunOnWine(SERVICES_PROBE_EXE, "mac", &status);
    ASSERT_EQ(status, 0) << printed;
    std::set<std::string> linuxTexts;
    // Which adapter the Windows build picks is not known here, so each one is formatted alone and
    // any of the texts will do. A listing that fails counts as no adapters and leads to the skip
    // below.
    for (const AdapterRecord& adapter : ListNetworkAdapters().value_or(std::vector<AdapterRecord>{})) {
        // Twelve hexadecimal digits and the closing zero; being ASCII, they narrow to char without
        // loss.
        char16_t text[13] = {};
        if (FormatAdapterMacText({adapter}, text) == 1) linuxTexts.insert(std::string(text, text + 12));
    }
    if (linuxTexts.empty()) GTEST_SKIP() << "this machine has no adapter with a hardware address";
    std::smatch match;
    // The match holds iterators into printed, which has to outlive it.
    ASSERT_TRUE(std::regex_match(printed, match, std::regex("1 ([0-9A-F]{12})\r?\n"))) << printed;
    EXPECT_TRUE(linuxTexts.contains(match[1].str())) << match[1].str();
}

struct ProbeRun {
    int status = -1;
    std::string line;
    bool operator==(const ProbeRun&) const = default;
};

void PrintTo(const ProbeRun& run, std::ostream* os) { *os << "status " << run.status << ": " << run.line; }

ProbeRun ProbeOnLinux(const std::string& url) {
    ProbeRun run;
    run.line = RunCommand(ShellQuote(NOTICE_PROBE_TOOL) + " " + ShellQuote(url), &run.status);
    return run;
}

ProbeRun ProbeOnWindows(const std::string& url) {
    ProbeRun run;
    run.line = test::RunOnWine(NOTICE_PROBE_EXE, ShellQuote(url), &run.status);
    // Drops only the \r, so "ok\r\n" becomes "ok\n" and compares equal to the line of the Linux
    // tool.
    if (run.line.ends_with("\r\n")) run.line.erase(run.line.size() - 2, 1);
    return run;
}

TEST(WindowsNotice, FillsWhatTheLinuxBuildFills) {
    const Scratch scratch;
    const fs::path document = scratch.folder / "notice.json";
    // The temporary stream closes at the end of this statement, so the whole document is on disk
    // before the reply tool reads it. The text holds escaped quotation marks and a character that
    // takes two UTF-16 units.
    std::ofstream(document, std::ios::binary)
        << R"({"updata":{"ver":1.2,"url":"http://u.example/?a=\"b\"","tip":"new )" "\xf0\x9f\x98\x80 \xe4\xb8\xad"
           R"("},"ad":{"auto":1,"url":"https://s.example/","tip":"thanks"}})";
    struct Case {
        const char* what;
        LoopbackReply reply;
        int status;  // the probe's: 0 when it posted 1
    };
    std::vector<Case> cases;
    // The same document goes out plain and compressed, and both pages must give a notice.
    for (const std::string flag : {"", "--zlib "}) {
        int status = -1;
        const std::string page =
            RunCommand(ShellQuote(NOTICE_REPLY_TOOL) + " " + flag + ShellQuote(document.string()), &status);
        ASSERT_EQ(status, 0);
        cases.push_back({flag.empty() ? "a plain notice" : "a compressed notice", HttpReply(200, page), 0});
    }
    cases.push_back({"a page without a notice", HttpReply(200, "<html>nothing here</html>"), 1});
    // WinINet takes a reply without a status line for an HTTP/0.9 body, where libcurl refuses it: in the end
    // neither finds a notice.
    cases.push_back({"a reply that is not HTTP", Raw("hello\r\n\r\n"), 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server([&](const std::string&) { return c.reply; });
        const std::string url = server.Url("/quillon/appcount.php?appname=quillon");
        const ProbeRun linux = ProbeOnLinux(url);
        // Equality alone would also hold if both builds failed alike, so the Linux status is
        // checked against the case first.
        EXPECT_EQ(linux.status, c.status) << linux.line;
        EXPECT_EQ(ProbeOnWindows(url), linux);
    }
}

}  // namespace
}  // namespace quillon
