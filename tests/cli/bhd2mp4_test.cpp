// Runs the bhd2mp4 binary as a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;

struct CliRun {
    int status;
    std::string output;  // standard output and standard error together
};

CliRun Bhd2mp4(const std::string& arguments) {
    CliRun run{};
    run.output = fixtures::RunCommand(std::string(QUILLON_BHD2MP4) + " " + arguments + " 2>&1", &run.status);
    return run;
}

fs::path WriteRecording(const fs::path& folder, const std::string& name, std::size_t seconds = 1) {
    fixtures::WriteRecordingFile(folder / name, seconds);
    return folder / name;
}

bool IsPlayableMp4(const fs::path& path) {
    return fs::exists(path) && fixtures::DecodeErrors(path).empty() && fixtures::ProbeMedia(path).streams.size() == 2;
}

TEST(Bhd2mp4, UsageErrorsExitWithTwo) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"", "no input file given"},
        {"-z a.bhd", "unknown option -z"},
        {"a.bhd b.bhd -o out.mp4", "-o needs exactly one input"},
        {"a.bhd -o x.mp4 -d dir", "-o and -d cannot be used together"},
        {"a.bhd -o", "option -o needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Bhd2mp4(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(Bhd2mp4, HelpAndVersion) {
    const CliRun help = Bhd2mp4("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: bhd2mp4"), std::string::npos);
    const CliRun version = Bhd2mp4("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("bhd2mp4 (Quillon) 0.91"), std::string::npos);
}

TEST(Bhd2mp4, NamesOutputsAsTheWindowDoesOrAsAsked) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const fs::path input = WriteRecording(folder, "cam1.bhd");
    fs::create_directories(folder / "out");

    EXPECT_EQ(Bhd2mp4(ShellQuote(input.string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(folder / "cam1.bhd.mp4"));
    EXPECT_EQ(Bhd2mp4(ShellQuote(input.string()) + " -d " + ShellQuote((folder / "out").string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(folder / "out" / "cam1.mp4"));
    EXPECT_EQ(Bhd2mp4(ShellQuote(input.string()) + " -o " + ShellQuote((folder / "chosen.mp4").string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(folder / "chosen.mp4"));
}

TEST(Bhd2mp4, KeepsExistingOutputUnlessToldToOverwrite) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const fs::path input = WriteRecording(folder, "a.bhd");
    const fs::path output = folder / "a.mp4";
    fixtures::WriteFileBytes(output, {'k', 'e', 'e', 'p'});

    const CliRun refused = Bhd2mp4(ShellQuote(input.string()) + " -o " + ShellQuote(output.string()));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("already exists"), std::string::npos);
    EXPECT_EQ(fixtures::ReadFileBytes(output), (fixtures::Bytes{'k', 'e', 'e', 'p'}));

    EXPECT_EQ(Bhd2mp4("-y " + ShellQuote(input.string()) + " -o " + ShellQuote(output.string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(output));
}

TEST(Bhd2mp4, ABrokenFileFailsWithItsReasonWhileTheOthersConvert) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const fs::path good = WriteRecording(folder, "good.bhd");
    const fs::path broken = folder / "broken.bhd";
    fixtures::WriteFileBytes(broken, fixtures::Bytes(64, 'x'));

    const CliRun run = Bhd2mp4(ShellQuote(broken.string()) + " " + ShellQuote(good.string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(broken.string() + ": 不是正确的isom文件"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder / "broken.bhd.mp4"));
    EXPECT_TRUE(IsPlayableMp4(folder / "good.bhd.mp4"));
    // Nothing but the two inputs and the one good output is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST(Bhd2mp4, InterruptStopsTheJobLeavesAPlayableFileAndExits130) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const fs::path input = WriteRecording(folder, "long.bhd", 60);
    const fs::path output = folder / "long.mp4";
    const fs::path partial = output.string() + ".part";
    const std::string program = QUILLON_BHD2MP4, in = input.string(), out = output.string();
    char* const arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(in.c_str()), const_cast<char*>("-o"),
                               const_cast<char*>(out.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    // Freeze the job once its first megabyte of samples is written, so the interrupt lands mid-job.
    const auto written = [&] {
        std::error_code ignored;
        return fs::file_size(partial, ignored) >= (1u << 20) && fs::file_size(partial, ignored) != std::uintmax_t(-1);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!written() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    kill(child, SIGSTOP);
    const bool caughtMidJob = fs::exists(partial);
    kill(child, SIGINT);
    kill(child, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!caughtMidJob) GTEST_SKIP() << "the conversion ended before it could be interrupted";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_FALSE(fs::exists(partial));
    ASSERT_TRUE(IsPlayableMp4(output));
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(output);
    EXPECT_LT(probe.PacketsOf(probe.StreamOf("video")).size(), 25u * 60);
}

}  // namespace
}  // namespace quillon
