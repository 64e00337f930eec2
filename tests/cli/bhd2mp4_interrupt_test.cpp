// bhd2mp4 stopped mid-job by the signals that ask a program to end, and the
// runs that come after.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <sys/wait.h>

#include "platform/file_ranges.h"
#include "tests/cli/cli_run.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/interrupted_run.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;

// Long enough for a signal to arrive while the conversion runs. At 25 frames a second it makes
// 1500 frames, the count that the tests compare with.
constexpr std::size_t LONG_SECONDS = 60;

std::string Bhd2mp4(const std::string& arguments) { return ShellQuote(QUILLON_BHD2MP4) + " " + arguments; }

std::string ReadText(const fs::path& path) {
    const fixtures::Bytes bytes = fixtures::ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Counts the video packets in the file, one for each frame, so a partial conversion can be told
// from a whole one.
std::size_t VideoFrames(const fs::path& mp4) {
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(mp4);
    return probe.PacketsOf(probe.StreamOf("video")).size();
}

bool IsPlayableMp4(const fs::path& path) {
    return fs::exists(path) && fixtures::DecodeErrors(path).empty() && fixtures::ProbeMedia(path).streams.size() == 2;
}

// Each signal gets a fresh folder with a finished output in place, then interrupts a longer
// conversion aimed at that same name.
TEST(Bhd2mp4Interrupt, AStoppedRunKeepsItsPartApartAndNeverReplacesAFinishedFile) {
    struct Case {
        const char* name;
        int signal;
    };
    const Case cases[] = {{"Ctrl-C", SIGINT}, {"terminal closed", SIGHUP}, {"asked to end", SIGTERM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = testing::MakeTempFolder("interrupt");
        fixtures::WriteRecordingFile(folder / "short.bhd", 1);
        fixtures::WriteRecordingFile(folder / "long.bhd", LONG_SECONDS);
        const fs::path output = folder / "prev.mp4";
        ASSERT_EQ(fixtures::RunCommand(Bhd2mp4(ShellQuote((folder / "short.bhd").string()) + " -o " + ShellQuote(output.string()))), "");
        // Keeps the finished bytes, so that any change to the file shows after the interrupted
        // run, not just its loss.
        const fixtures::Bytes finished = fixtures::ReadFileBytes(output);
        ASSERT_FALSE(finished.empty());

        const fs::path partial = output.string() + ".part";
        // The -y matters: without it the existing prev.mp4 would be refused and no conversion
        // would be running to interrupt.
        const fixtures::InterruptedRun run =
            fixtures::InterruptMidJob({QUILLON_BHD2MP4, "-y", (folder / "long.bhd").string(), "-o", output.string()}, partial,
                                      std::chrono::seconds(60), c.signal, folder / "stderr.txt");
        ASSERT_TRUE(run.started);
        // A fast machine may finish first. That says nothing about interruption, so the test is
        // skipped instead of failed.
        if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before it could be interrupted";
        // A process that the signal kills outright does not count as exited. This requires that
        // the tool caught the signal and ended by its own exit.
        ASSERT_TRUE(WIFEXITED(run.waitStatus)) << "ended by the signal itself";
        // 130 is 128 + 2, the shell's number for SIGINT. The tool gives it for all three signals,
        // not 129 for SIGHUP or 143 for SIGTERM.
        EXPECT_EQ(WEXITSTATUS(run.waitStatus), 130);
        EXPECT_EQ(fixtures::ReadFileBytes(output), finished);
        // Being playable shows that the stopped file was completed as an MP4 and not just cut off.
        ASSERT_TRUE(IsPlayableMp4(partial));
        // Fewer than 1500 frames proves that the run really ended early.
        EXPECT_LT(VideoFrames(partial), 25u * LONG_SECONDS);
        EXPECT_EQ(ReadText(folder / "stderr.txt"), "bhd2mp4: " + (folder / "long.bhd").string() +
                                                       ": stopped; what was converted is kept as " + partial.string() +
                                                       ", not under the final name\n");
    }
}

// Three runs over one folder: the first is interrupted, the second converts anew and only names
// leftovers, the third removes them.
TEST(Bhd2mp4Interrupt, ALaterRunConvertsAgainWhatWasStoppedAndNamesWhatEarlierRunsLeft) {
    const fs::path folder = testing::MakeTempFolder("interrupt");
    fs::create_directories(folder / "in");
    fixtures::WriteRecordingFile(folder / "in" / "long.bhd", LONG_SECONDS);
    const fs::path out = folder / "out";
    const fixtures::InterruptedRun run = fixtures::InterruptMidJob(
        {QUILLON_BHD2MP4, (folder / "in").string(), "-d", out.string()}, out / "long.mp4.part", std::chrono::seconds(60));
    ASSERT_TRUE(run.started);
    if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before it could be interrupted";
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 130);
    EXPECT_FALSE(fs::exists(out / "long.mp4"));

    // What a killed run leaves, a file of another output, and one that another run is writing right now.
    fixtures::WriteFileBytes(out / "long.mp4.1.part", {'k', 'i', 'l', 'l', 'e', 'd'});
    fixtures::WriteFileBytes(out / "other.mp4.part", {'o', 't', 'h', 'e', 'r'});
    // The descriptor stays open until the test ends, so both later runs meet a file in use.
    // Neither may name it or remove it.
    const FileDescriptor writing = CreateNewFile(out / "long.mp4.2.part");
    ASSERT_TRUE(writing);

    const testing::SplitRun again = testing::RunSplit(Bhd2mp4(ShellQuote((folder / "in").string()) + " -d " + ShellQuote(out.string())));
    // No -y is needed here: the interrupted run left nothing under the final name, so nothing
    // stands in the way.
    EXPECT_EQ(again.status, 0) << again.err;
    const std::string left = ": left by an earlier run that did not finish (--remove-stale removes it)\n";
    // Exact text, so it also proves what is not mentioned: long.mp4.2.part, which is in use, and
    // other.mp4.part, which belongs to another output.
    EXPECT_EQ(again.err, "bhd2mp4: " + (out / "long.mp4.1.part").string() + left + "bhd2mp4: " +
                             (out / "long.mp4.part").string() + left);
    ASSERT_TRUE(IsPlayableMp4(out / "long.mp4"));
    // All 1500 frames are there, so the input was converted in full and not just from where the
    // first run stopped.
    EXPECT_EQ(VideoFrames(out / "long.mp4"), 25u * LONG_SECONDS);

    // long.mp4 exists by now, so without -y the job would be skipped and the status would be 1.
    const testing::SplitRun cleaning =
        testing::RunSplit(Bhd2mp4("-y --remove-stale " + ShellQuote((folder / "in").string()) + " -d " + ShellQuote(out.string())));
    EXPECT_EQ(cleaning.status, 0) << cleaning.err;
    EXPECT_EQ(cleaning.err, "bhd2mp4: removed " + (out / "long.mp4.1.part").string() + ", left by an earlier run\n" +
                                "bhd2mp4: removed " + (out / "long.mp4.part").string() + ", left by an earlier run\n");
    EXPECT_FALSE(fs::exists(out / "long.mp4.part"));
    EXPECT_FALSE(fs::exists(out / "long.mp4.1.part"));
    EXPECT_TRUE(fs::exists(out / "long.mp4.2.part"));
    EXPECT_TRUE(fs::exists(out / "other.mp4.part"));
    EXPECT_TRUE(IsPlayableMp4(out / "long.mp4"));
}

}  // namespace
}  // namespace quillon
