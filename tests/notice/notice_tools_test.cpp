// Tests that run separate processes: the maintainers' round trip (notice-reply
// makes the page, a server publishes it, notice-probe reports what the client
// made of it) and a process that ends while the notice thread still runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/notice/loopback_http_server.h"

namespace quillon {
namespace {

using test::HttpReply;
using test::LoopbackHttpServer;

// The status is the exit code, or -1 when the command could not be started or did not exit
// normally.
struct Output {
    int status;
    std::string text;
};

// The command goes through the shell, so callers quote URLs and add their own redirections. Only
// stdout is captured. It is read to its end before pclose, so a child with much output cannot
// block on a full pipe while this process waits for it.
Output RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string text;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

class NoticeToolsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        directory_ = std::filesystem::temp_directory_path() / ("notice_tools_" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before another process opens the path. A second call in the same test overwrites the
    // first document.
    std::string WriteDocument(const std::string& document) {
        const auto path = directory_ / "notice.json";
        std::ofstream(path, std::ios::binary) << document;
        return path.string();
    }

    std::filesystem::path directory_;
};

// The "auto" and "url" values of the ad are a boolean and a number on purpose: they must come out
// as adFlag 1 and the text "12".
const std::string DOCUMENT = R"({"updata":{"ver":1.2,"url":"http://u.example/?a=\"b\"","tip":"new )" "\xf0\x9f\x98\x80 \xe4\xb8\xad" R"("},)"
                             R"("ad":{"auto":true,"url":12,"tip":"thanks"}})";
// The emoji arrives in its escaped spelling, while U+4E2D, which fits in one UTF-16 unit, returns
// as its own three UTF-8 bytes. As a float 1.2 is not exact, so this also pins the short form in
// which the probe prints it.
const std::string EXPECTED_LINE =
    R"({"posted":1,"updateVersion":1.2,"updateUrl":"http://u.example/?a=\"b\"","updateTip":"new <zm>1f600</zm> )"
    "\xe4\xb8\xad" R"(","adFlag":1,"adUrl":"12","adTip":"thanks"})" "\n";

TEST_F(NoticeToolsTest, ProbeReportsWhatTheReplyCarries) {
    const std::string document = WriteDocument(DOCUMENT);
    // Stored and compressed replies must give the same line. The flag brings its own trailing
    // space, so the empty one leaves a plain command.
    for (const std::string flag : {"", "--zlib "}) {
        const Output page = RunCommand(std::string(NOTICE_REPLY_TOOL) + " " + flag + document);
        ASSERT_EQ(page.status, 0);
        LoopbackHttpServer server([&](const std::string&) { return HttpReply(200, page.text); });
        // The single quotes stop the shell from treating the question mark in the URL as a
        // wildcard.
        const Output probe = RunCommand(std::string(NOTICE_PROBE_TOOL) + " '" + server.Url("/quillon/appcount.php?appname=quillon") + "'");
        EXPECT_EQ(probe.status, 0) << flag;
        EXPECT_EQ(probe.text, EXPECTED_LINE) << flag;
    }
}

// Without a notice the probe exits with 1 but still prints the full line, with zeros and empty
// strings.
TEST_F(NoticeToolsTest, ProbeReportsNoNotice) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply(404, ""); });
    const Output probe = RunCommand(std::string(NOTICE_PROBE_TOOL) + " '" + server.Url("/x?y=1") + "'");
    EXPECT_EQ(probe.status, 1);
    EXPECT_EQ(probe.text,
              R"({"posted":0,"updateVersion":0,"updateUrl":"","updateTip":"","adFlag":0,"adUrl":"","adTip":""})"
              "\n");
}

// Status 2 stands for a missing argument, status 1 for a document that is absent or too long. The
// long one has 1,048,577 bytes, one more than 1 MiB.
TEST_F(NoticeToolsTest, ReplyToolRefusesBadArguments) {
    EXPECT_EQ(RunCommand(std::string(NOTICE_REPLY_TOOL) + " 2>/dev/null").status, 2);
    EXPECT_EQ(RunCommand(std::string(NOTICE_REPLY_TOOL) + " " + (directory_ / "missing.json").string() + " 2>/dev/null").status, 1);
    const std::string tooLong = WriteDocument(std::string((1u << 20) + 1, ' '));
    EXPECT_EQ(RunCommand(std::string(NOTICE_REPLY_TOOL) + " " + tooLong + " 2>/dev/null").status, 1);
}

TEST(NoticeThreadAtExit, ProcessEndsCleanlyWhileTheThreadWaitsOnTheServer) {
    LoopbackHttpServer server([](const std::string&) { return test::LoopbackReply{"", true}; });
    // Joining stderr to stdout lets a report written at exit fail the empty-text check even if the
    // status is 0.
    const Output helper = RunCommand(std::string(NOTICE_EXIT_HELPER) + " '" + server.Url("/q?a=1") + "' 2>&1");
    EXPECT_EQ(helper.status, 0);
    EXPECT_EQ(helper.text, "") << "no sanitizer report at exit";
}

}  // namespace
}  // namespace quillon
