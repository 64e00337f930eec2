// What batch engines rely on when they run bhd2mp4 once per file, on many
// machines at once, and again after a failure: outputs that mirror the names
// they are given, reruns that tell a finished file from a failed one, and two
// jobs that never both claim one output.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>

#include <sys/wait.h>

#include "tests/cli/cli_run.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/interrupted_run.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::ShellQuote;

// The status starts at -1, so a run that was never made does not look like a success.
struct SplitRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const fs::path& path) {
    const Bytes bytes = fixtures::ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// bhd2mp4 in `folder` (its arguments are shell words), standard output and error apart.
SplitRun RunIn(const fs::path& folder, const std::string& arguments) {
    SplitRun run;
    // The two files lie beside the folder, not in it, so they do not mix with the inputs and
    // outputs there. The next run under the same parent overwrites them, which is why their text
    // is copied into the result at once.
    const fs::path out = folder.parent_path() / "stdout.txt", err = folder.parent_path() / "stderr.txt";
    // The shell opens the redirects after the cd, so their paths must be absolute. If the cd
    // fails, the converter is not started.
    fixtures::RunCommand("cd " + ShellQuote(folder.string()) + " && " + ShellQuote(QUILLON_BHD2MP4) + " " + arguments +
                             " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string()),
                         &run.status);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

// A newline at the end adds no empty last line: "a\nb\n" gives two lines, and empty text gives
// none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Existence is tested first so that the probes run only on a file that is there. The two streams
// are the video and the audio track.
bool IsPlayableMp4(const fs::path& path) {
    return fs::exists(path) && fixtures::DecodeErrors(path).empty() && fixtures::ProbeMedia(path).streams.size() == 2;
}

// Each case converts two recordings in a fresh folder, changes one thing, and runs the same
// command again with the options under test. The second run is the one that is judged.
TEST(Bhd2mp4Reruns, SkipExistingTakesAnExistingOutputForAFinishedFileAndStillFailsOnFailures) {
    struct Case {
        const char* name;
        const char* options;
        bool brokenRecording;    // a recording that fails, beside the two that converted before
        bool oneOutputRemoved;   // so the rerun has one file to convert
        int status;
        std::vector<std::string> stderrStarts;  // each line of standard error, by its start
    };
    // The text after "broken.bhd: " is left open, as only the start of each line is compared. The
    // number of lines is compared too, so a finished archive must print its summary and nothing
    // else.
    const Case cases[] = {
        {"without the option a kept output fails the run", "", false, false, 1,
         {"bhd2mp4: a.bhd: out/a.mp4 already exists (use -y to overwrite)",
          "bhd2mp4: b.bhd: out/b.mp4 already exists (use -y to overwrite)",
          "bhd2mp4: 2 files: 0 converted, 0 salvaged, 0 failed, 2 skipped"}},
        {"a finished archive reruns quietly with status 0", "--skip-existing", false, false, 0,
         {"bhd2mp4: 2 files: 0 converted, 0 salvaged, 0 failed, 2 skipped"}},
        {"a missing output is converted again", "--skip-existing", false, true, 0,
         {"bhd2mp4: 2 files: 1 converted, 0 salvaged, 0 failed, 1 skipped"}},
        {"a failure still fails the run", "--skip-existing", true, false, 1,
         {"bhd2mp4: broken.bhd: ", "bhd2mp4: 3 files: 0 converted, 0 salvaged, 1 failed, 2 skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra "work" level gives each case its own place for the captured output files.
        const fs::path folder = testing::MakeTempFolder("rerun") / "work";
        fs::create_directories(folder);
        fixtures::WriteRecordingFile(folder / "a.bhd", 1);
        fixtures::WriteRecordingFile(folder / "b.bhd", 1);
        ASSERT_EQ(RunIn(folder, "a.bhd b.bhd -d out").status, 0);
        // Taken before the rerun, so that a kept output can be told from one that was written
        // again.
        const Bytes converted = fixtures::ReadFileBytes(folder / "out" / "a.mp4");
        // 64 letters x are no recording, so this input has to fail while the other two are
        // skipped.
        if (c.brokenRecording) fixtures::WriteFileBytes(folder / "broken.bhd", Bytes(64, 'x'));
        if (c.oneOutputRemoved) fs::remove(folder / "out" / "b.mp4");

        const std::string inputs = c.brokenRecording ? "a.bhd b.bhd broken.bhd" : "a.bhd b.bhd";
        const SplitRun run = RunIn(folder, std::string("--json ") + c.options + " " + inputs + " -d out");
        EXPECT_EQ(run.status, c.status) << run.err;
        const std::vector<std::string> lines = Lines(run.err);
        // Stops the test on a different count, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(lines.size(), c.stderrStarts.size()) << run.err;
        // Searching back from position 0 can match only at the start of the line, so a result of 0
        // means "starts with".
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.stderrStarts[i], 0), 0u) << lines[i];

        // The kept output is untouched, and the report still calls it skipped.
        EXPECT_EQ(fixtures::ReadFileBytes(folder / "out" / "a.mp4"), converted);
        // The report for a.bhd comes first, as the inputs are named in that order. It gives the
        // reason for the skip even where standard error stays silent about it.
        const std::vector<Json::Value> reports = testing::ParseJsonLines(run.out);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports[0]["input"].asString(), "a.bhd");
        EXPECT_EQ(reports[0]["outcome"].asString(), "skipped");
        EXPECT_EQ(reports[0]["reason"].asString(), "out/a.mp4 already exists (use -y to overwrite)");
        // Where b.mp4 was removed, this shows that the rerun really made it again.
        EXPECT_TRUE(IsPlayableMp4(folder / "out" / "b.mp4"));
    }
}

// One archive is converted as a folder for reference, then each recording by its own name with
// --parents. Both ways must give the same bytes, and names that lead out of the archive must be
// refused.
TEST(Bhd2mp4Reruns, ParentsKeepsTheFoldersOfEachNameUnderTheOutputFolder) {
    const fs::path root = testing::MakeTempFolder("parents");
    const fs::path archive = root / "archive";
    // The names bring in spaces, Chinese characters, an upper-case extension and folders two
    // levels deep.
    for (const char* name : {"day 1/cam 1.bhd", "录像/二号 机.BHD", "day 2/deep/x.bhd"}) {
        fs::create_directories((archive / name).parent_path());
        fixtures::WriteRecordingFile(archive / name, 1);
    }
    fixtures::WriteRecordingFile(root / "outside.bhd", 1);
    // The same tree converted as a folder is what each name must give.
    ASSERT_EQ(RunIn(root, "archive -d reference").status, 0);

    struct Case {
        std::string input;   // as a shell word, given in the archive folder
        std::string output;  // under out/, or empty when the name is refused
        fs::path reference;  // the same recording converted as part of the folder
    };
    // An absolute name keeps its whole path below the output folder: /t/archive/day 2/deep/x.bhd
    // becomes out/t/archive/day 2/deep/x.mp4. The 4 characters cut off further down are ".bhd".
    const std::string absolute = (archive / "day 2" / "deep" / "x.bhd").string();
    // A leading "./" disappears from the output name. The last case climbs out from the middle of
    // the name, which a check of its start alone would let through.
    const Case cases[] = {
        {"'day 1/cam 1.bhd'", "out/day 1/cam 1.mp4", root / "reference" / "day 1" / "cam 1.mp4"},
        {"'./录像/二号 机.BHD'", "out/录像/二号 机.mp4", root / "reference" / "录像" / "二号 机.mp4"},
        {ShellQuote(absolute), "out" + absolute.substr(0, absolute.size() - 4) + ".mp4",
         root / "reference" / "day 2" / "deep" / "x.mp4"},
        {"../outside.bhd", "", {}},
        {"'day 1/../../outside.bhd'", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const SplitRun run = RunIn(archive, "--json --parents " + c.input + " -d out");
        const std::vector<Json::Value> reports = testing::ParseJsonLines(run.out);
        ASSERT_EQ(reports.size(), 1u) << run.out;
        // A refused name has no output to compare, so the case ends after its status and reason.
        if (c.output.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(reports[0]["outcome"].asString(), "failed");
            EXPECT_NE(reports[0]["reason"].asString().find("would leave out"), std::string::npos) << run.out;
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(reports[0]["output"].asString(), c.output);
        EXPECT_EQ(fixtures::ReadFileBytes(archive / c.output), fixtures::ReadFileBytes(c.reference));
    }
    // Nothing was written outside the output folder.
    EXPECT_FALSE(fs::exists(root / "outside.mp4"));
    // The runs start in the archive folder, so their output belongs in archive/out, not beside the
    // archive.
    EXPECT_FALSE(fs::exists(root / "out"));
}

TEST(Bhd2mp4Reruns, ParentsNeedsAnOutputFolderAndSkipExistingRulesOutOverwriting) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--parents a.bhd", "bhd2mp4: --parents needs -d\n"},
        {"--parents a.bhd -o a.mp4", "bhd2mp4: --parents needs -d\n"},
        {"-y --skip-existing a.bhd", "bhd2mp4: -y and --skip-existing cannot be used together\n"},
    };
    const fs::path folder = testing::MakeTempFolder("usage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const SplitRun run = RunIn(folder, c.arguments);
        EXPECT_EQ(run.status, 2);
        // Splitting into lines drops the newline, so it is put back for the comparison. Only the
        // first line counts, more may follow. With nothing on standard error, at() throws.
        EXPECT_EQ(Lines(run.err).at(0) + "\n", c.message);
    }
}

// Stops a conversion while its temporary file is being written, then checks that the folder holds
// the input alone and that the same job, run again, does the whole work.
TEST(Bhd2mp4Reruns, WithSkipExistingAStoppedFileLeavesNoPartUnderItsNameAndARerunConvertsItWhole) {
    const fs::path root = testing::MakeTempFolder("stop");
    const fs::path folder = root / "work";
    fs::create_directories(folder);
    // A minute of recording gives the conversion enough work to be caught in the middle.
    fixtures::WriteRecordingFile(folder / "long.bhd", 60);
    const fs::path output = folder / "long.mp4";
    // With exec the converter takes the place of the shell, so the signal reaches it directly and
    // the wait status is its own. The report goes to the parent folder, which keeps it out of the
    // count of files below.
    const std::string command = "exec " + ShellQuote(QUILLON_BHD2MP4) + " --json --skip-existing " +
                                ShellQuote((folder / "long.bhd").string()) + " -o " + ShellQuote(output.string()) + " >" +
                                ShellQuote((root / "report.json").string());
    // A batch system ends a task with SIGTERM.
    const fixtures::InterruptedRun run = fixtures::RunFrozenMidJob(
        {"sh", "-c", command}, output.string() + ".part", std::chrono::seconds(60), [](pid_t child) { kill(child, SIGTERM); });
    ASSERT_TRUE(run.started);
    // A conversion that finished first shows nothing about stopping, so the test is skipped, not
    // failed.
    if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before it could be stopped";
    // The converter has to handle the signal and exit by itself. Death by the signal would fail
    // here, and the exit status read next would mean nothing.
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 130);
    const std::vector<Json::Value> reports = testing::ParseJsonLines(ReadText(root / "report.json"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["outcome"].asString(), "stopped");
    EXPECT_EQ(reports[0]["reason"].asString(), "stopped; nothing was written, a rerun converts it whole");
    // The one entry left is long.bhd, so neither the output nor a temporary file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // Had a partial file stayed under the output's name, --skip-existing would take it for
    // finished and leave it so.
    const SplitRun rerun = RunIn(folder, "--skip-existing long.bhd -o long.mp4");
    EXPECT_EQ(rerun.status, 0) << rerun.err;
    ASSERT_TRUE(IsPlayableMp4(output));
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(output);
    // 60 seconds at 25 frames a second make 1500 packets.
    EXPECT_EQ(probe.PacketsOf(probe.StreamOf("video")).size(), 25u * 60);
}

// What takes the output's name while a conversion runs.
enum class Meanwhile { ANOTHER_CONVERTER, ANOTHER_PROGRAM };

// Puts another file under the output's name while the converter is still at work, then lets it
// finish. The name was free at the start, so a check made only then would miss the other file.
TEST(Bhd2mp4Reruns, AFileThatTakesTheOutputNameDuringTheConversionIsNeverReplacedWithoutY) {
    struct Case {
        const char* name;
        const char* options;
        Meanwhile meanwhile;
        int status;
        const char* outcome;
        bool theOtherFileKept;
    };
    // Without -y the late file wins and the outcome is "skipped". The status then depends on the
    // option: 1 by default, 0 with --skip-existing, where an output that is there counts as done.
    const Case cases[] = {
        {"two converters writing one output", "", Meanwhile::ANOTHER_CONVERTER, 1, "skipped", true},
        {"another program's file", "", Meanwhile::ANOTHER_PROGRAM, 1, "skipped", true},
        {"another program's file, taken for done", "--skip-existing", Meanwhile::ANOTHER_PROGRAM, 0, "skipped", true},
        {"another program's file, replaced as asked", "-y", Meanwhile::ANOTHER_PROGRAM, 0, "converted", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = testing::MakeTempFolder("race");
        const fs::path folder = root / "work";
        fs::create_directories(folder);
        fixtures::WriteRecordingFile(folder / "long.bhd", 60);
        const fs::path output = folder / "same.mp4";
        const std::string command = "exec " + ShellQuote(QUILLON_BHD2MP4) + " --json " + c.options + " " +
                                    ShellQuote((folder / "long.bhd").string()) + " -o " + ShellQuote(output.string()) +
                                    " >" + ShellQuote((root / "report.json").string()) + " 2>" +
                                    ShellQuote((root / "stderr.txt").string());
        // Both are filled in by the lambda below while the first converter is held in the middle
        // of its job, and are read after it has ended.
        Bytes other;
        int otherStatus = -1;
        const auto takeTheName = [&](pid_t) {
            if (c.meanwhile == Meanwhile::ANOTHER_PROGRAM) {
                // Five bytes that are no MP4, so that with -y a playable file at the end proves
                // the replacement.
                other = {'o', 't', 'h', 'e', 'r'};
                fixtures::WriteFileBytes(output, other);
                return;
            }
            // The second converter finds the name free, and its own temporary name beside the first one's.
            fixtures::RunCommand(ShellQuote(QUILLON_BHD2MP4) + " " + ShellQuote((folder / "long.bhd").string()) + " -o " +
                                     ShellQuote(output.string()) + " 2>/dev/null",
                                 &otherStatus);
            // Read once the second converter has ended, so these are the bytes of its finished
            // output, which the first one must leave alone.
            other = fixtures::ReadFileBytes(output);
        };
        const fixtures::InterruptedRun run =
            fixtures::RunFrozenMidJob({"sh", "-c", command}, output.string() + ".part", std::chrono::seconds(60), takeTheName);
        ASSERT_TRUE(run.started);
        // This leaves the whole test, including the cases that have not run yet.
        if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before the other file could appear";
        // The other status is set only when a second converter ran; in the other cases it is still
        // -1.
        if (c.meanwhile == Meanwhile::ANOTHER_CONVERTER) {
            EXPECT_EQ(otherStatus, 0);
        }

        ASSERT_TRUE(WIFEXITED(run.waitStatus));
        EXPECT_EQ(WEXITSTATUS(run.waitStatus), c.status) << ReadText(root / "stderr.txt");
        const std::vector<Json::Value> reports = testing::ParseJsonLines(ReadText(root / "report.json"));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]["outcome"].asString(), c.outcome);
        if (c.theOtherFileKept) {
            EXPECT_EQ(reports[0]["reason"].asString(),
                      output.string() + " appeared while converting and was kept (use -y to overwrite)");
            // Comparing the bytes matters where both files come from the same recording: a
            // replaced output would be playable too.
            EXPECT_EQ(fixtures::ReadFileBytes(output), other);
        } else {
            EXPECT_TRUE(IsPlayableMp4(output));
        }
        // No temporary file is left: the input and the one output remain.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
}

}  // namespace
}  // namespace quillon
