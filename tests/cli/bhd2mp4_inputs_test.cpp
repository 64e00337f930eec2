// What bhd2mp4 makes of the names it is given and finds: names that are not
// UTF-8, special files, folders it cannot read, the same file named twice;
// and what it does with its output streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/cli_run.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;
using testing::RunSplit;
using testing::SplitRun;

// Quotes only the program. The arguments reach the shell as they stand, so callers quote each path
// themselves and may append options or a redirection.
std::string Tool(const char* program, const std::string& arguments) { return ShellQuote(program) + " " + arguments; }
std::string Bhd2mp4(const std::string& arguments) { return Tool(QUILLON_BHD2MP4, arguments); }
std::string Quoted(const fs::path& path) { return ShellQuote(path.string()); }

// The existence test comes first, so the decoder and the probe never run on a missing file. Two
// streams are required because a file that lost its picture or its sound could still decode
// without errors.
bool IsPlayableMp4(const fs::path& path) {
    return fs::exists(path) && fixtures::DecodeErrors(path).empty() && fixtures::ProbeMedia(path).streams.size() == 2;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Covers one such name given directly, found by a folder walk, and shown in an error message. The
// file system checks use the raw bytes, the report checks the escaped form.
TEST(Bhd2mp4Inputs, ANameThatIsNotUtf8IsConvertedUnderItsOwnBytesAndShownEscaped) {
    const fs::path folder = testing::MakeTempFolder("names");
    const std::string gbk = "\xd6\xd0\xce\xc4";  // a Chinese name as an old Windows disk stores it
    // Each byte becomes a backslash, an x and two hex digits, so the four bytes of the name show
    // as sixteen characters. This is the text after JSON parsing, which has already undone JSON's
    // own escaping of the backslash.
    const std::string shown = "\\xd6\\xd0\\xce\\xc4";
    fs::create_directories(folder / "tree");
    fixtures::WriteRecordingFile(folder / "tree" / (gbk + ".bhd"), 1);

    const SplitRun named = RunSplit(Bhd2mp4("--json " + Quoted(folder / "tree" / (gbk + ".bhd"))));
    EXPECT_EQ(named.status, 0) << named.err;
    const std::vector<Json::Value> lines = testing::ParseJsonLines(named.out);
    ASSERT_EQ(lines.size(), 1u) << named.out;
    EXPECT_EQ(lines[0]["input"].asString(), (folder / "tree").string() + "/" + shown + ".bhd");
    // Without -o or -d the output keeps the whole input name and adds .mp4. With -d, as in the
    // next run, .mp4 takes the place of .bhd.
    EXPECT_EQ(lines[0]["output"].asString(), (folder / "tree").string() + "/" + shown + ".bhd.mp4");
    EXPECT_TRUE(IsPlayableMp4(folder / "tree" / (gbk + ".bhd.mp4")));

    const SplitRun found = RunSplit(Bhd2mp4(Quoted(folder / "tree") + " -d " + Quoted(folder / "out")));
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_TRUE(IsPlayableMp4(folder / "out" / (gbk + ".mp4")));

    // Messages name it as the JSON does, never with a replacement character nor with its raw bytes.
    const SplitRun again = RunSplit(Bhd2mp4(Quoted(folder / "tree") + " -d " + Quoted(folder / "out")));
    // The output of the run before is still there and -y is not given, so the only job is refused
    // and the exit status is 1.
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(Contains(again.err, (folder / "out").string() + "/" + shown + ".mp4 already exists")) << again.err;
    // These three bytes are U+FFFD in UTF-8, the character that lossy conversions put in place of
    // invalid bytes.
    EXPECT_FALSE(Contains(again.err, "\xEF\xBF\xBD")) << again.err;
    EXPECT_FALSE(Contains(again.err, gbk)) << again.err;
}

// First names such files on the command line, where they are errors, then lets a folder walk meet
// them, where they are only left out.
TEST(Bhd2mp4Inputs, WhatIsNoRegularFileIsRefusedAtOnceOrLeftOutOfAFolder) {
    const fs::path folder = testing::MakeTempFolder("special");
    const fs::path fifo = folder / "pipe.bhd";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO waits for a writer: a tool that did would be ended by timeout (status 124).
    struct Case {
        const char* program;
        std::string arguments;
        const char* message;
    };
    const std::string output = " -o " + Quoted(folder / "out.mp4");
    const Case cases[] = {
        {QUILLON_BHD2MP4, Quoted(fifo) + output, "cannot open the input: not a regular file"},
        {QUILLON_BHDINFO, Quoted(fifo), "cannot open: not a regular file"},
        {QUILLON_BHD2MP4, "/dev/zero" + output, "cannot open the input: not a regular file"},
        {QUILLON_BHDINFO, "/dev/zero", "cannot open: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        // The time limit also covers /dev/zero, which never reaches an end: a tool that read it
        // would not stop by itself.
        const SplitRun run = RunSplit("timeout 30 " + Tool(c.program, c.arguments));
        EXPECT_EQ(run.status, 1) << run.err;
        // Both streams are searched, so the cases do not depend on which one a program uses for
        // the message.
        EXPECT_TRUE(Contains(run.err + run.out, c.message)) << run.err << run.out;
    }
    // The refusal has to come before an output is created.
    EXPECT_FALSE(fs::exists(folder / "out.mp4"));

    // In a folder they are named, left out and counted; the recording beside them converts.
    fixtures::WriteRecordingFile(folder / "real.bhd", 1);
    // gone.bhd is never created, so the link has no target.
    fs::create_symlink(folder / "gone.bhd", folder / "dangling.bhd");
    const SplitRun walk = RunSplit("timeout 60 " + Bhd2mp4(Quoted(folder) + " -d " + Quoted(folder / "out")));
    // Leaving special files out is no failure, so the status stays 0. The summary counts them
    // apart: one file, the real recording, and two special ones, the link and the FIFO.
    EXPECT_EQ(walk.status, 0) << walk.err;
    EXPECT_EQ(walk.err, "bhd2mp4: " + (folder / "dangling.bhd").string() + ": left out: a link to nothing\n" +
                            "bhd2mp4: " + fifo.string() + ": left out: a FIFO, not a regular file\n" +
                            "bhd2mp4: 1 files: 1 converted, 0 salvaged, 0 failed, 0 skipped; 2 special files left out\n");
    EXPECT_TRUE(IsPlayableMp4(folder / "out" / "real.mp4"));
}

// Two folders with the same content, one of them without any permissions, show that the walk goes
// on past the one it cannot enter.
TEST(Bhd2mp4Inputs, AFolderThatCannotBeReadIsNamedAndCountsAsAFailure) {
    const fs::path folder = testing::MakeTempFolder("unreadable");
    for (const char* name : {"readable", "locked"}) {
        fs::create_directories(folder / "tree" / name);
        fixtures::WriteRecordingFile(folder / "tree" / name / "cam.bhd", 1);
    }
    // This has to follow the writing of the recordings, since a folder without permissions takes
    // no new files from an ordinary user.
    fs::permissions(folder / "tree" / "locked", fs::perms::none);
    // Root reads any folder: take away the two capabilities that let it, for the tool's run alone.
    std::string asUser;
    if (geteuid() == 0) {
        asUser = "setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search ";
        // A trial run with true, its stderr merged in. Any output means that setpriv is missing or
        // was refused, and the test is skipped, because root would then read the locked folder and
        // no failure would occur.
        if (fixtures::RunCommand(asUser + "true 2>&1") != "") GTEST_SKIP() << "setpriv cannot drop capabilities here";
    }
    const SplitRun run = RunSplit(asUser + Bhd2mp4("--json " + Quoted(folder / "tree") + " -d " + Quoted(folder / "out")));
    // Restored right after the run: an ordinary user could not delete the tree while a recording
    // sits in a folder closed to them.
    fs::permissions(folder / "tree" / "locked", fs::perms::owner_all);
    EXPECT_EQ(run.status, 1);
    const std::string locked = (folder / "tree" / "locked").string();
    // The locked folder counts as one failed file, whatever it holds: one converted and one failed
    // make the two files of the summary.
    EXPECT_EQ(run.err, "bhd2mp4: " + locked + ": cannot read this folder: Permission denied\n"
                       "bhd2mp4: 2 files: 1 converted, 0 salvaged, 1 failed, 0 skipped\n");
    std::map<std::string, std::string> outcomes;
    for (const Json::Value& line : testing::ParseJsonLines(run.out)) outcomes[line["input"].asString()] = line["outcome"].asString();
    // The JSON has a line for the folder itself, under the folder's path. Its cam.bhd must not
    // appear, since the tool could not see it.
    EXPECT_EQ(outcomes, (std::map<std::string, std::string>{{locked, "failed"},
                                                             {(folder / "tree" / "readable" / "cam.bhd").string(), "converted"}}));
    EXPECT_TRUE(IsPlayableMp4(folder / "out" / "readable" / "cam.mp4"));
}

// Duplicates have to be recognised across repeated arguments, different spellings of a path and
// files found by a walk.
TEST(Bhd2mp4Inputs, AFileNamedTwiceOrWithItsFolderIsConvertedOnce) {
    const fs::path folder = testing::MakeTempFolder("twice");
    fs::create_directories(folder / "tree" / "sub");
    fixtures::WriteRecordingFile(folder / "tree" / "a.bhd", 1);
    fixtures::WriteRecordingFile(folder / "tree" / "sub" / "b.bhd", 1);
    const fs::path a = folder / "tree" / "a.bhd";
    // The five arguments reach a.bhd four times (twice as it is, once through sub/.., once through
    // the tree) and b.bhd twice. A second job for either would add a JSON line.
    const SplitRun run = RunSplit(Bhd2mp4("--json " + Quoted(a) + " " + Quoted(a) + " " + Quoted(folder / "tree" / "sub" / ".." / "a.bhd") +
                                          " " + Quoted(folder / "tree") + " " + Quoted(folder / "tree" / "sub" / "b.bhd")));
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> inputs;
    for (const Json::Value& line : testing::ParseJsonLines(run.out)) {
        inputs.push_back(line["input"].asString());
        EXPECT_EQ(line["outcome"].asString(), "converted") << line;
    }
    // Each file is reported under the spelling that reached it first: a.bhd as the first argument
    // gave it, not as sub/../a.bhd, and b.bhd as the walk of the tree found it. The vector fixes
    // the order as well.
    EXPECT_EQ(inputs, (std::vector<std::string>{a.string(), (folder / "tree" / "sub" / "b.bhd").string()}));
    EXPECT_TRUE(IsPlayableMp4(folder / "tree" / "a.bhd.mp4"));
    EXPECT_TRUE(IsPlayableMp4(folder / "tree" / "sub" / "b.bhd.mp4"));
}

// Lost output must show in the exit status, for reports and for help text alike. A short text may
// wait in a buffer, so the error can first appear when that buffer is flushed.
TEST(Bhd2mp4Streams, StandardOutputThatCannotBeWrittenFailsTheRun) {
    const fs::path folder = testing::MakeTempFolder("full");
    const fs::path input = folder / "a.bhd";
    fixtures::WriteRecordingFile(input, 1);
    const std::string lost = "cannot write to standard output: No space left on device\n";
    struct Case {
        const char* program;
        std::string arguments;
    };
    const Case cases[] = {
        {QUILLON_BHD2MP4, "-y --json " + Quoted(input)},
        {QUILLON_BHD2MP4, "--help"},
        {QUILLON_BHDINFO, Quoted(input)},
        {QUILLON_BHDINFO, "--json " + Quoted(input)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        // /dev/full accepts being opened and fails each write with ENOSPC, the error whose text is
        // expected here.
        const SplitRun run = RunSplit(Tool(c.program, c.arguments) + " >/dev/full");
        EXPECT_EQ(run.status, 1);
        // The comparison is exact: the program's own name, the reason and nothing else.
        EXPECT_EQ(run.err, fs::path(c.program).filename().string() + ": " + lost);
    }
    // The conversion itself was done; only its report was lost.
    EXPECT_TRUE(IsPlayableMp4(folder / "a.bhd.mp4"));
}

// A caller that parses the JSON must not meet diagnostic lines of the converter between the
// objects, so those belong on stderr.
TEST(Bhd2mp4Streams, TheConvertersDiagnosticsStayOffStandardOutput) {
    const fs::path folder = testing::MakeTempFolder("diagnostics");
    fixtures::Bytes file = testing::MakeSmallRecording(1);
    // In an avcC record a two-byte PPS length follows the SPS and a one-byte count. Changing a
    // single byte leaves the file and its boxes at their size, so only this description is wrong.
    file[testing::FindCode(file, "avcC") + 4 + 10 + 10] = 200;  // a PPS length beyond the record
    fixtures::WriteFileBytes(folder / "bad.bhd", file);
    const SplitRun run = RunSplit(Bhd2mp4("--json " + Quoted(folder / "bad.bhd")));
    EXPECT_EQ(run.status, 1);
    // Takes the first line with its newline. If stderr held no newline, npos + 1 would wrap to 0,
    // the text would be empty and the check would fail.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "add video track failed.\n") << run.err;
    // The leading newline requires the tool's own message to start a line of its own after the
    // diagnostic.
    EXPECT_TRUE(Contains(run.err, "\nbhd2mp4: " + (folder / "bad.bhd").string() + ": video track 0 has an unusable description"))
        << run.err;
    const std::vector<Json::Value> lines = testing::ParseJsonLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0]["outcome"].asString(), "failed");
}

}  // namespace
}  // namespace quillon
