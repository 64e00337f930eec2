// The system's own dialogs through Win32Dialogs under Wine on a virtual
// display, answered by key presses as a person would answer them, in a folder
// whose name holds Chinese characters and a space.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>

#include <sys/wait.h>

#include "platform/utf.h"
#include "tests/fixtures/media_probe.h"
#include "tests/windows/wine_prefix.h"
#include "tests/windows/xvfb_display.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::RunCommand;
using fixtures::ShellQuote;

const fs::path DIALOG_PROBE_EXE = fs::path(QUILLON_WINDOWS_BUILD) / "tests" / "windows" / "helpers" / "dialog_probe.exe";

struct Keys {
    bool typed;  // typed as text, or pressed as named keys
    std::string what;
};

class WindowsDialogs : public testing::Test {
protected:
    // Wine's desktop process lives as long as its server and keeps the display it started
    // with: the server is ended around these cases, so that one with the display starts.
    static void SetUpTestSuite() {
        display_ = std::make_unique<test::XvfbDisplay>();
        if (display_->Name().empty()) return;
        RunCommand("wineserver --kill >/dev/null 2>&1");
        setenv("DISPLAY", display_->Name().c_str(), 1);
    }
    static void TearDownTestSuite() {
        RunCommand("wineserver --kill >/dev/null 2>&1");
        unsetenv("DISPLAY");
        display_.reset();
    }

    void SetUp() override {
        if (display_->Name().empty()) GTEST_SKIP() << "Xvfb cannot start";
        fs::create_directories(folder_ / "录像 2026");
        for (const char* name : {"a.bhd", "b c.bhd"}) std::ofstream(folder_ / "录像 2026" / name) << "x";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Runs the probe, waits for its window, sends the keys, and returns what the probe printed.
    std::string Answer(const std::string& arguments, const std::string& title, const std::vector<Keys>& keys) {
        const fs::path output = folder_ / "answer";
        // Bounded: a dialog nobody answered must not hold the run.
        // Started in the folder of recordings, where the open dialog begins: xdotool cannot be
        // relied on to type Chinese characters into Wine, the dialog gets them from there.
        FILE* probe = popen(("cd " + ShellQuote((folder_ / "录像 2026").string()) + " && timeout 60 wine " + ShellQuote(DIALOG_PROBE_EXE.string()) + " " + arguments + " >" +
                             ShellQuote(output.string()) + " 2>&1; echo $?")
                                .c_str(),
                            "r");
        if (!probe) return "cannot start the probe";
        const std::string window = WaitForWindow(title);
        EXPECT_FALSE(window.empty()) << "no window titled " << title;
        if (!window.empty()) {
            RunCommand("xdotool windowfocus --sync " + window);
            for (const Keys& k : keys) {
                // Wine takes a moment to hand focus to the control that gets the keys.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                RunCommand(k.typed ? "xdotool type --delay 20 " + ShellQuote(k.what) : "xdotool key " + k.what);
            }
        }
        char status[16] = {};
        const bool ended = std::fgets(status, sizeof status, probe) != nullptr;
        pclose(probe);
        EXPECT_TRUE(ended && std::string(status) == "0\n") << "the probe ended with " << status;
        std::ifstream in(output, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Wine may note on its way that a drive has no volume label.
        const std::size_t lastLine = text.rfind('\n');
        return lastLine == std::string::npos ? text : text.substr(lastLine + 1);
    }

    std::string WaitForWindow(const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string found = RunCommand("xdotool search --onlyvisible --name " + ShellQuote("^" + title + "$") + " 2>/dev/null");
            if (const std::size_t end = found.find('\n'); end != std::string::npos) return found.substr(0, end);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {};
    }

    std::string InWindows(const std::string& name) const { return test::WindowsName(folder_ / "录像 2026") + "\\" + name; }

    static std::unique_ptr<test::XvfbDisplay> display_;
    const fs::path folder_ = test::MakeFolder("quillon-dialogs");
};

std::unique_ptr<test::XvfbDisplay> WindowsDialogs::display_;

TEST_F(WindowsDialogs, OpenDialogAnswersAsTheWindowProgramReadsIt) {
    const std::string folder = test::WindowsName(folder_ / "录像 2026");
    // The offset counts UTF-16 units: the first name starts after the folder and its separator or zero.
    const std::string offset = std::to_string(Utf8ToUtf16(folder).size() + 1);
    struct Case {
        const char* what;
        std::vector<Keys> keys;
        std::string printed;
    };
    const Case cases[] = {
        {"one file", {{true, "a.bhd"}, {false, "Return"}}, offset + " " + InWindows("a.bhd") + "|"},
        {"two files", {{true, "\"a.bhd\" \"b c.bhd\""}, {false, "Return"}},
         offset + " " + folder + "|a.bhd|b c.bhd||"},
        {"cancelled", {{false, "Escape"}}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Answer("open", "打开文件", c.keys), c.printed);
    }
}

TEST_F(WindowsDialogs, FolderBrowserGivesTheChosenFoldersPath) {
    EXPECT_TRUE(std::regex_match(Answer("folder", "Browse for Folder", {{false, "Return"}}),
                                 std::regex(R"(C:\\users\\[^\\]+\\Desktop)")));
    EXPECT_EQ(Answer("folder", "Browse for Folder", {{false, "Escape"}}), "none");
}

TEST_F(WindowsDialogs, MessageBoxShowsTextAsItIsAndAnswersOk) {
    EXPECT_EQ(Answer("message " + ShellQuote("<b>新版本</b> & more") + " " + ShellQuote("支持我们"), "支持我们",
                     {{false, "Return"}}),
              "1");
}

}  // namespace
}  // namespace quillon
