// Runs the bhd2mp4 binary as a user would.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "tests/cli/cli_run.h"
#include "tests/convert/bhd_file_builder.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;

using testing::CliRun;

// Merges stderr into the captured text, so tests can look for messages and reports in one string.
// Tests that must tell the streams apart do not use this helper.
CliRun Bhd2mp4(const std::string& arguments) { return testing::RunBhd2mp4(arguments + " 2>&1"); }

// Creates the recording and returns its path. The folder must exist already; callers with nested
// folders create them first.
fs::path WriteRecording(const fs::path& folder, const std::string& name, std::size_t seconds = 1) {
    fixtures::WriteRecordingFile(folder / name, seconds);
    return folder / name;
}

bool IsPlayableMp4(const fs::path& path) {
    return fs::exists(path) && fixtures::DecodeErrors(path).empty() && fixtures::ProbeMedia(path).streams.size() == 2;
}

// Status 2 is kept for a wrong command line, while 1 means that a file failed or was skipped. The
// named inputs do not exist, so each mistake has to be reported before the tool complains about
// them.
TEST(Bhd2mp4, UsageErrorsExitWithTwo) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The numbers 0 and 65 lie just outside the accepted range of 1 to 64, and "two" is no number
    // at all.
    const Case cases[] = {
        {"", "no input file given"},
        {"-z a.bhd", "unknown option -z"},
        {"a.bhd b.bhd -o out.mp4", "-o needs exactly one input"},
        {"a.bhd -o x.mp4 -d dir", "-o and -d cannot be used together"},
        {"a.bhd -o", "option -o needs a value"},
        {"-j 0 a.bhd", "-j needs a number of jobs from 1 to 64"},
        {"-j two a.bhd", "-j needs a number of jobs from 1 to 64"},
        {"-j 65 a.bhd", "-j needs a number of jobs from 1 to 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Bhd2mp4(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// A wrong size in the recording is no failure: the status stays 0, and the note is the whole
// output.
TEST(Bhd2mp4, ARecordingThatMisstatesItsPictureSizeConvertsWithANote) {
    const fs::path folder = testing::MakeTempFolder("note");
    fixtures::RecordingOptions options;
    options.videoFrames = 10;
    options.audioSeconds = 0.4;
    // Only the width is changed. The height still agrees with the SPS, hence 320x120 against
    // 160x120 in the note.
    options.videoWidth = 320;  // the SPS says 160x120
    fixtures::WriteFileBytes(folder / "in.bhd",
                             fixtures::BuildRecording(fixtures::ReadAnnexB(fs::path(QUILLON_FIXTURE_STREAMS) / "video.h264"),
                                                      fixtures::ReadAdts(fs::path(QUILLON_FIXTURE_STREAMS) / "audio44k.aac"),
                                                      options)
                                 .file);
    const CliRun run = Bhd2mp4(ShellQuote((folder / "in.bhd").string()) + " -o " + ShellQuote((folder / "out.mp4").string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "bhd2mp4: " + (folder / "in.bhd").string() +
                              ": video track 0: the recording gives the video as 320x120, its SPS as 160x120; the SPS is followed\n");
    EXPECT_TRUE(IsPlayableMp4(folder / "out.mp4"));
}

TEST(Bhd2mp4, HelpAndVersion) {
    const CliRun help = Bhd2mp4("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: bhd2mp4"), std::string::npos);
    const CliRun version = Bhd2mp4("--version");
    EXPECT_EQ(version.status, 0);
    // The version number is fixed here, so this line has to change together with the program's
    // version.
    EXPECT_NE(version.output.find("bhd2mp4 (Quillon) 0.91"), std::string::npos);
}

// Converts one input three times without -y. That works because each naming rule leads to a
// different path.
TEST(Bhd2mp4, NamesOutputsAsTheWindowDoesOrAsAsked) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const fs::path input = WriteRecording(folder, "cam1.bhd");
    fs::create_directories(folder / "out");

    // The default appends to the whole name, cam1.bhd to cam1.bhd.mp4, so the output beside the
    // input still shows where it came from.
    EXPECT_EQ(Bhd2mp4(ShellQuote(input.string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(folder / "cam1.bhd.mp4"));
    // In a folder of its own the output swaps the extension instead: cam1.bhd becomes
    // out/cam1.mp4.
    EXPECT_EQ(Bhd2mp4(ShellQuote(input.string()) + " -d " + ShellQuote((folder / "out").string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(folder / "out" / "cam1.mp4"));
    EXPECT_EQ(Bhd2mp4(ShellQuote(input.string()) + " -o " + ShellQuote((folder / "chosen.mp4").string())).status, 0);
    EXPECT_TRUE(IsPlayableMp4(folder / "chosen.mp4"));
}

// Runs the same command twice, first without and then with -y, against a file that is already
// there.
TEST(Bhd2mp4, KeepsExistingOutputUnlessToldToOverwrite) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const fs::path input = WriteRecording(folder, "a.bhd");
    const fs::path output = folder / "a.mp4";
    // Four bytes that are no MP4 make either result plain: they survive the refusal unchanged, and
    // after -y the same path holds a playable file.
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

    // The broken file comes first, so a tool that gave up at the first failure would leave the
    // good one unconverted. One failure is enough to make the status 1.
    const CliRun run = Bhd2mp4(ShellQuote(broken.string()) + " " + ShellQuote(good.string()));
    EXPECT_EQ(run.status, 1);
    // The message must carry both the path and the reason, since a run over several files would
    // otherwise not tell which one failed.
    EXPECT_NE(run.output.find(broken.string() + ": not an ISO media file (no 'ftyp isom' box at its start)"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder / "broken.bhd.mp4"));
    // The folder now holds good.bhd, broken.bhd and good.bhd.mp4. A forgotten .part file or an
    // empty output for the broken input would make a fourth entry.
    EXPECT_TRUE(IsPlayableMp4(folder / "good.bhd.mp4"));
    // Nothing but the two inputs and the one good output is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

// An archive as a recorder's card holds it: nested folders, names in any letter case, other files beside.
struct Archive {
    fs::path root;
    // Joined to root, these are the very paths that the JSON reports as input, so the tests use
    // them as lookup keys too.
    std::vector<std::string> good;  // relative paths
    std::string broken;
};

// Builds three good recordings whose extensions differ only in case, one broken recording and one
// text file that the walk has to ignore.
Archive MakeArchive(const fs::path& folder) {
    Archive archive{folder / "archive", {"cam1/a.bhd", "cam1/2026-12/B.BHD", "cam2/c.Bhd"}, "cam2/broken.bhd"};
    for (const std::string& name : archive.good) {
        // Creates each recording's folders on the way. This also makes cam2, which the broken file
        // and the notes below need.
        fs::create_directories((archive.root / name).parent_path());
        WriteRecording((archive.root / name).parent_path(), fs::path(name).filename().string());
    }
    fixtures::WriteFileBytes(archive.root / archive.broken, fixtures::Bytes(64, 'x'));
    fixtures::WriteFileBytes(archive.root / "cam2" / "notes.txt", {'h', 'i'});
    return archive;
}

// Checks one parallel run from every side: exit status, JSON lines, the files themselves, stderr
// and the set of files written. A second run then shows what happens when the outputs exist.
TEST(Bhd2mp4Archive, ConvertsAFolderTreeInParallelIntoAMirroredTree) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const Archive archive = MakeArchive(folder);
    const fs::path out = folder / "out";
    int status = 0;
    // Runs the binary directly instead of through the helper, because stdout must hold nothing but
    // JSON. Stderr goes to a file and is compared separately.
    const std::string stdoutText = fixtures::RunCommand(std::string(QUILLON_BHD2MP4) + " -j 2 --json " +
                                                            ShellQuote(archive.root.string()) + " -d " + ShellQuote(out.string()) +
                                                            " 2>" + ShellQuote((folder / "stderr.txt").string()),
                                                        &status);
    const std::string stderrText = [&] {
        const fixtures::Bytes bytes = fixtures::ReadFileBytes(folder / "stderr.txt");
        return std::string(bytes.begin(), bytes.end());
    }();
    // Three files convert, but the broken one makes the whole run end with 1.
    EXPECT_EQ(status, 1) << stderrText;

    // With two jobs at a time the lines may come in any order, so they are looked up by input
    // path.
    std::map<std::string, Json::Value> byInput;
    for (const Json::Value& line : testing::ParseJsonLines(stdoutText)) byInput[line["input"].asString()] = line;
    // Three good recordings and the broken one. notes.txt gets no line, not even as skipped.
    ASSERT_EQ(byInput.size(), 4u) << stdoutText;
    for (const std::string& name : archive.good) {
        SCOPED_TRACE(name);
        // For a path that was not reported, operator[] adds a null value. Its outcome reads as an
        // empty string, so the next check fails.
        const Json::Value& line = byInput[(archive.root / name).string()];
        // For example, cam1/2026-12/B.BHD has to become out/cam1/2026-12/B.mp4: the folders are
        // mirrored, and the extension goes whatever its letter case.
        const fs::path expectedOutput = out / fs::path(name).parent_path() / (fs::path(name).stem().string() + ".mp4");
        EXPECT_EQ(line["outcome"].asString(), "converted");
        EXPECT_EQ(line["reason"].asString(), "");
        EXPECT_EQ(line["output"].asString(), expectedOutput.string());
        ASSERT_TRUE(IsPlayableMp4(expectedOutput));
        const fixtures::MediaProbe probe = fixtures::ProbeMedia(expectedOutput);
        // The reported counts are compared with the packets found in the MP4, so the report cannot
        // drift from what was written.
        EXPECT_EQ(line["samples"]["video"].asUInt64(), probe.PacketsOf(probe.StreamOf("video")).size());
        EXPECT_EQ(line["samples"]["audio"].asUInt64(), probe.PacketsOf(probe.StreamOf("audio")).size());
        // The tolerance is there because whole audio and video frames need not end exactly at one
        // second.
        EXPECT_NEAR(line["seconds"].asDouble(), 1.0, 0.05);
    }
    const Json::Value& broken = byInput[(archive.root / archive.broken).string()];
    EXPECT_EQ(broken["outcome"].asString(), "failed");
    EXPECT_EQ(broken["reason"].asString(), "not an ISO media file (no 'ftyp isom' box at its start)");

    // One line per failed file and one summary; no progress drawn where stderr is no terminal.
    EXPECT_EQ(stderrText, "bhd2mp4: " + (archive.root / archive.broken).string() + ": not an ISO media file (no 'ftyp isom' box at its start)\n" +
                              "bhd2mp4: 4 files: 3 converted, 0 salvaged, 1 failed, 0 skipped\n");
    // Lists everything below the output folder, so a leftover .part file or an output for the
    // broken recording would show as an extra name.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(out))
        if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), out).string());
    // Directory iteration has no fixed order. Sorting goes by byte value, which puts 2026-12
    // before a.mp4.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"cam1/2026-12/B.mp4", "cam1/a.mp4", "cam2/c.mp4"}));

    // Run again: the outputs are kept and counted as skipped.
    const CliRun again = Bhd2mp4(ShellQuote(archive.root.string()) + " -d " + ShellQuote(out.string()));
    // The summary has the three earlier outputs as skipped, and the broken file fails again.
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("4 files: 0 converted, 0 salvaged, 1 failed, 3 skipped"), std::string::npos) << again.output;
}

TEST(Bhd2mp4Archive, WithoutAFolderOutputsGoBesideTheirInputs) {
    const fs::path folder = testing::MakeTempFolder("cli");
    const Archive archive = MakeArchive(folder);
    // Without the broken recording nothing can fail, so a status of 0 can be required.
    fs::remove(archive.root / archive.broken);
    const CliRun run = Bhd2mp4(ShellQuote(archive.root.string()));
    EXPECT_EQ(run.status, 0) << run.output;
    // The extension is appended as it was written, so B.BHD gives B.BHD.mp4 in the same folder.
    for (const std::string& name : archive.good) EXPECT_TRUE(IsPlayableMp4(archive.root / (name + ".mp4"))) << name;
}

// Both inputs are called cam.bhd, so with -d both would be written to out/cam.mp4.
TEST(Bhd2mp4Archive, TwoInputsNeverShareAnOutput) {
    const fs::path folder = testing::MakeTempFolder("cli");
    fs::create_directories(folder / "x");
    fs::create_directories(folder / "y");
    const fs::path first = WriteRecording(folder / "x", "cam.bhd");
    const fs::path second = WriteRecording(folder / "y", "cam.bhd");
    // The -y permits replacing files from before the run, but not the output of another input of
    // the same run. Two jobs at once would otherwise write one file together.
    const CliRun run = Bhd2mp4("-j 2 -y " + ShellQuote(first.string()) + " " + ShellQuote(second.string()) + " -d " +
                               ShellQuote((folder / "out").string()));
    EXPECT_EQ(run.status, 1);
    // The input named first keeps the output. The second fails, and its message names both the
    // shared output and the input that holds it.
    EXPECT_NE(run.output.find(second.string() + ": its output " + (folder / "out" / "cam.mp4").string() +
                              " is already that of " + first.string()),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(IsPlayableMp4(folder / "out" / "cam.mp4"));

    // A folder that holds two recordings cannot go to one named output.
    const CliRun oneOutput = Bhd2mp4(ShellQuote(folder.string()) + " -o " + ShellQuote((folder / "one.mp4").string()));
    // The command line names a single input, so this shows only after the folder has been searched
    // and both recordings are found. It still counts as a usage error, status 2, and not as a
    // failed conversion.
    EXPECT_EQ(oneOutput.status, 2);
    EXPECT_NE(oneOutput.output.find("-o needs exactly one input"), std::string::npos) << oneOutput.output;
}

// Progress is drawn only on a terminal, so the tool has to run under one for this test.
TEST(Bhd2mp4Archive, OnATerminalEveryRunningFileHasAProgressLine) {
    const fs::path folder = testing::MakeTempFolder("cli");
    // Long enough that the second starts while the first still runs, so both are on the board at once.
    WriteRecording(folder, "first.bhd", 60);
    WriteRecording(folder, "second.bhd", 60);
    // script gives the program a terminal and copies what it draws.
    const std::string command = std::string(QUILLON_BHD2MP4) + " -j 2 " + ShellQuote(folder.string()) + " -d " +
                                ShellQuote((folder / "out").string());
    int status = 0;
    // The -e hands on the status of the command, which would otherwise be lost behind that of
    // script. The recording goes to /dev/null, because the same text arrives on stdout.
    const std::string screen = fixtures::RunCommand("script -qefc " + ShellQuote(command) + " /dev/null", &status);
    EXPECT_EQ(status, 0) << screen;
    // A percent sign, a space and the name mark a progress row. An ordinary message that names the
    // file would not match.
    for (const char* name : {"first.bhd", "second.bhd"}) EXPECT_NE(screen.find("% " + std::string(name)), std::string::npos) << screen;
    // Both lines are redrawn in place: the cursor goes back up over the board.
    EXPECT_NE(screen.find("\033[A"), std::string::npos) << screen;
    EXPECT_NE(screen.find("2 files: 2 converted"), std::string::npos) << screen;
}

// Columns a terminal gives the text: two for each CJK character (three bytes in UTF-8), one for ASCII.
std::size_t TerminalColumns(const std::string& text) {
    std::size_t columns = 0;
    // Continuation bytes have the form 10xxxxxx and are passed over, so each character counts
    // once, at its first byte. For a three-byte character such as E5 BD 95, E5 adds two columns
    // and the other two bytes add none; an ASCII letter adds one.
    for (const unsigned char c : text)
        if ((c & 0xC0) != 0x80) columns += c >= 0xE0 ? 2 : 1;
    return columns;
}

// Captures the terminal output, cuts it into single drawn rows and checks each for its width and
// its ending.
TEST(Bhd2mp4Archive, ProgressLinesFitANarrowTerminalAndKeepTheEndsOfLongNames) {
    const fs::path folder = testing::MakeTempFolder("cli");
    // Names of one recorder: long, and different only in their trailing time.
    const std::string stem = "录像机第一频道的录像_2026-12-01_10-00-0";
    // The names end in -01.bhd and -02.bhd. Ten CJK characters take 20 columns and the other 24
    // characters one each, 44 in all, which leaves too little of a 50-column row for the rest of
    // the line.
    for (const char* last : {"1", "2"}) WriteRecording(folder, stem + last + ".bhd", 5);
    // stty has to run inside the terminal that script creates, and before the tool starts, so that
    // the tool finds a width of 50.
    const std::string command = "stty cols 50 && " + std::string(QUILLON_BHD2MP4) + " -j 2 " + ShellQuote(folder.string()) +
                                " -d " + ShellQuote((folder / "out").string());
    int status = 0;
    std::string screen = fixtures::RunCommand("script -qefc " + ShellQuote(command) + " /dev/null", &status);
    EXPECT_EQ(status, 0) << screen;
    // Cursor-up and erase sequences separate drawings just as line ends do, so each becomes a
    // newline. Both are three bytes long, hence the 3. The search can start from the front each
    // time because a replaced sequence is gone.
    for (const char* move : {"\033[A", "\033[J"})
        for (std::size_t at; (at = screen.find(move)) != std::string::npos;) screen.replace(at, 3, "\n");
    std::set<std::string> ends;
    std::size_t rows = 0;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line, '\n');) {
        // A carriage return goes back to the start of the row and draws over it, so one line of
        // text can hold several drawings. Each is measured by itself.
        std::istringstream parts(line);
        for (std::string row; std::getline(parts, row, '\r');) {
            if (row.find("% ") == std::string::npos) continue;  // messages may wrap; progress rows may not
            ++rows;
            // One column less than the terminal has: a row that filled all 50 could make the
            // cursor wrap, and moving up by rows would then miss.
            EXPECT_LE(TerminalColumns(row), 49u) << row;
            // The full name cannot fit, so each row has to show that something was left out.
            EXPECT_NE(row.find("..."), std::string::npos) << row;
            // Seven bytes are just the part that differs, such as -01.bhd. They are all ASCII, so
            // counting bytes here cannot split a character.
            ends.insert(row.substr(row.size() - 7));
        }
    }
    // Without any progress row the width checks in the loop would never have run.
    EXPECT_GT(rows, 0u) << screen;
    // Both endings must turn up, and no others: shortening has to take away earlier characters, or
    // the two recordings would look the same on the screen.
    EXPECT_EQ(ends, (std::set<std::string>{"-01.bhd", "-02.bhd"})) << screen;
}

}  // namespace
}  // namespace quillon
