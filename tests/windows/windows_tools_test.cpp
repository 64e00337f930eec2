// Runs the Windows build of the command-line tools under Wine, on files whose
// names and folders hold Chinese characters and spaces, and holds it to what
// the Linux build does with the same files.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include <sys/wait.h>

#include "tests/fixtures/interrupted_run.h"
#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"
#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::ShellQuote;
using test::MakeFolder;
using test::WindowsName;

// These are Linux paths, as the shell that starts wine takes them. Files handed to the programs as
// absolute names go through WindowsName instead.
const fs::path WINDOWS_BUILD = QUILLON_WINDOWS_BUILD;
const fs::path BHD2MP4_EXE = WINDOWS_BUILD / "cli" / "bhd2mp4.exe";
const fs::path BHDINFO_EXE = WINDOWS_BUILD / "cli" / "bhdinfo.exe";
const fs::path HOLD_OPEN_EXE = WINDOWS_BUILD / "tests" / "windows" / "helpers" / "hold_open.exe";
const fs::path LARGE_OFFSETS_EXE = WINDOWS_BUILD / "tests" / "windows" / "helpers" / "large_offsets.exe";

// What one run of a tool left behind. The defaulted comparison covers the status and both streams,
// so a single EXPECT_EQ of two runs holds one build to the other. The status stays -1 until a
// command sets it, which no exit code equals.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
    bool operator==(const ToolRun&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison of runs fails, so it has to
// stay in the namespace of ToolRun. Without it the failure would print the struct's raw bytes.
void PrintTo(const ToolRun& run, std::ostream* os) {
    *os << "status " << run.status << ", stdout \"" << run.out << "\", stderr \"" << run.err << "\"";
}

// Binary mode keeps the carriage returns for the caller to judge. A file that does not exist reads
// as an empty string, which HeldOpen relies on while it polls for its helper's output.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Console lines end in CR LF on Windows; nothing else may differ.
std::string WithoutCarriageReturns(std::string text) {
    // Erasing the CR leaves the LF at the same index, and the search goes on from there:
    // "a\r\nb\r\n" is cut at 1, then at 3, and becomes "a\nb\n". A CR with no LF after it stays,
    // and "\r\r\n" loses just one CR, so either still shows up as a difference from Linux.
    std::string::size_type at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos) text.erase(at, 1);
    return text;
}

// A folder of this run's own, gone when the run ends.
struct ScratchFolder {
    const fs::path path = MakeFolder("quillon-streams");
    ~ScratchFolder() {
        std::error_code ignored;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program.
        fs::remove_all(path, ignored);
    }
};

// Runs `command` in `folder`, keeping its two output streams apart.
ToolRun RunIn(const fs::path& folder, const std::string& command) {
    // Made on the first call and removed when the program exits. All runs share the two files in
    // it and overwrite them, so runs must not overlap. The folder lies outside the tests' folders,
    // where the files would upset the counts of FilesIn.
    static const ScratchFolder scratch;
    const fs::path& streams = scratch.path;
    ToolRun run;
    // The folder is quoted here, but the command goes to the shell as it is: callers quote their
    // own names, and an unquoted pattern is expanded in the folder. The redirections belong to the
    // command after &&, not to cd.
    fixtures::RunCommand("cd " + ShellQuote(folder.string()) + " && " + command + " >" +
                             ShellQuote((streams / "out").string()) + " 2>" + ShellQuote((streams / "err").string()),
                         &run.status);
    run.out = ReadText(streams / "out");
    run.err = ReadText(streams / "err");
    return run;
}

// The arguments are shell text, already quoted by the caller. Line ends are evened out here, so
// the result compares directly with one from OnLinux.
ToolRun OnWindows(const fs::path& folder, const fs::path& program, const std::string& arguments) {
    ToolRun run = RunIn(folder, "wine " + ShellQuote(program.string()) + " " + arguments);
    run.out = WithoutCarriageReturns(run.out);
    run.err = WithoutCarriageReturns(run.err);
    return run;
}

// Output is taken unchanged, so a carriage return printed by the Linux build would count as a
// difference. Tests of bhdinfo pass its path as the last argument.
ToolRun OnLinux(const fs::path& folder, const std::string& arguments, const char* program = QUILLON_BHD2MP4) {
    return RunIn(folder, ShellQuote(program) + " " + arguments);
}

// Counts the direct entries, subfolders included, without looking inside them. A folder that does
// not exist throws, which GoogleTest reports as a failure of the test.
std::size_t FilesIn(const fs::path& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The same folder of recordings for each build, side by side.
class WindowsTools : public testing::Test {
protected:
    void SetUp() override {
        root_ = MakeFolder("quillon-windows-tools");
        // Both sides use the same folder name below their own parent, so names relative to it, and
        // the messages that repeat them, can be equal in the two builds.
        for (const char* side : {"linux", "windows"}) fs::create_directories(root_ / side / "录像 2026");
    }
    // Runs after a failed ASSERT as well. A file that cannot be removed does not turn into a test
    // failure.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path Folder(const char* side) const { return root_ / side / "录像 2026"; }
    void WriteInBoth(const std::string& name, const fixtures::Bytes& bytes) const {
        for (const char* side : {"linux", "windows"}) fixtures::WriteFileBytes(Folder(side) / name, bytes);
    }

    // New for each test. Files a test needs for itself, such as a captured stderr or the unpacked
    // zip, go directly in here, where counts of the recordings' folders do not see them.
    fs::path root_;
};

// How one side's command line names things.
struct Spelling {
    std::string input;         // the recording, by its absolute path
    std::string outputFolder;  // "输出 文件" beside it, by its absolute path
    std::string allRecordings; // a pattern for the recordings in the working folder
};

TEST_F(WindowsTools, ConvertsChineseNamesIntoTheFilesLinuxWrites) {
    const std::string input = "第一段 录像.bhd";
    fixtures::WriteRecordingFile(Folder("linux") / input, 2);
    // Copied, not written a second time, so that both builds surely read the same bytes and a
    // difference in the MP4s comes from the conversion.
    fs::copy_file(Folder("linux") / input, Folder("windows") / input);
    const auto spell = [&](const char* side) {
        const bool windows = std::string(side) == "windows";
        const auto name = [&](const fs::path& path) { return ShellQuote(windows ? WindowsName(path) : path.string()); };
        // On Linux the shell expands the pattern; on Windows the program gets it as it is.
        return Spelling{name(Folder(side) / input), name(Folder(side) / "输出 文件"), windows ? "'*.bhd'" : "*.bhd"};
    };
    // The arguments come from a plain function pointer, so the lambdas below cannot capture; what
    // differs between the sides reaches them through Spelling. The output path is relative to the
    // side's folder.
    struct Case {
        const char* what;
        std::string (*arguments)(const Spelling& names);
        fs::path output;
    };
    // Without -d the output keeps the whole input name and adds .mp4; with -d the .mp4 replaces
    // .bhd. The three outputs therefore have different paths, and no case overwrites another's.
    // The first one ends in .mp4, so the pattern in the third case still matches just the
    // recording.
    const Case cases[] = {
        {"beside the input, named relative to the working folder",
         [](const Spelling&) { return ShellQuote("第一段 录像.bhd"); }, "第一段 录像.bhd.mp4"},
        {"into a folder, both named by absolute paths",
         [](const Spelling& names) { return names.input + " -d " + names.outputFolder; }, "输出 文件/第一段 录像.mp4"},
        {"found by a pattern, into a folder named relative to the working folder",
         [](const Spelling& names) { return names.allRecordings + " -d " + ShellQuote("通配 输出"); },
         "通配 输出/第一段 录像.mp4"},
    };
    for (const char* side : {"linux", "windows"})
        for (const char* folder : {"输出 文件", "通配 输出"}) fs::create_directories(Folder(side) / folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun linux = OnLinux(Folder("linux"), c.arguments(spell("linux")));
        const ToolRun windows = OnWindows(Folder("windows"), BHD2MP4_EXE, c.arguments(spell("windows")));
        // Checked before the comparison, because two builds failing in the same way would compare
        // as equal.
        ASSERT_EQ(linux.status, 0) << linux.err;
        EXPECT_EQ(windows, linux);
        const fs::path written = Folder("windows") / c.output;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(fixtures::ReadFileBytes(written), fixtures::ReadFileBytes(Folder("linux") / c.output));
        // Equal bytes show that the builds agree, not that the file plays, so the result is also
        // decoded and its two streams are counted.
        EXPECT_EQ(fixtures::DecodeErrors(written), "");
        EXPECT_EQ(fixtures::ProbeMedia(written).streams.size(), 2u);
    }
    // Nothing but the input, the first output and the two output folders.
    EXPECT_EQ(FilesIn(Folder("windows")), 4u);

    // The trailing space in "--json " separates the option from the name that is appended to it.
    for (const char* format : {"", "--json "}) {
        SCOPED_TRACE(std::string("bhdinfo ") + format);
        const std::string arguments = format + ShellQuote(input);
        const ToolRun info = OnWindows(Folder("windows"), BHDINFO_EXE, arguments);
        EXPECT_EQ(info.status, 0);
        // The name has to come back in the same UTF-8 bytes it was given in, whatever the rest of
        // the report says.
        EXPECT_NE(info.out.find(input), std::string::npos);
        EXPECT_EQ(info, OnLinux(Folder("linux"), arguments, QUILLON_BHDINFO));
    }
}

TEST_F(WindowsTools, ADamagedRecordingFailsWithTheReadersMessage) {
    // Sixty-four times the letter x, so the file is neither empty nor starts with the expected
    // box.
    WriteInBoth("坏 文件.bhd", fixtures::Bytes(64, 'x'));
    const ToolRun linux = OnLinux(Folder("linux"), ShellQuote("坏 文件.bhd"));
    const ToolRun windows = OnWindows(Folder("windows"), BHD2MP4_EXE, ShellQuote("坏 文件.bhd"));
    EXPECT_EQ(windows.status, 1);
    EXPECT_EQ(windows.err, "bhd2mp4: 坏 文件.bhd: not an ISO media file (no 'ftyp isom' box at its start)\n");
    EXPECT_EQ(windows, linux);
    // The one entry is the input: neither an output nor a temporary file was left.
    EXPECT_EQ(FilesIn(Folder("windows")), 1u);
}

// A device is no recording (and CON, say, would wait for the keyboard): refused before any read.
TEST_F(WindowsTools, ADeviceIsRefusedAtOnce) {
    const char* reason = "not a regular file (a FIFO, a socket or a device)";
    // There is no Linux run to compare with, since NUL is a device name only on Windows. The texts
    // are spelled out instead: bhd2mp4 reports on stderr, bhdinfo in its report on stdout.
    const ToolRun converted = OnWindows(Folder("windows"), BHD2MP4_EXE, "NUL -o out.mp4");
    EXPECT_EQ(converted.status, 1);
    EXPECT_EQ(converted.err, std::string("bhd2mp4: NUL: cannot open the input: ") + reason + "\n");
    const ToolRun info = OnWindows(Folder("windows"), BHDINFO_EXE, "NUL");
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.out.find(std::string("problem: cannot open: ") + reason), std::string::npos) << info.out;
    EXPECT_EQ(FilesIn(Folder("windows")), 0u);
}

TEST_F(WindowsTools, HelpAndUsageErrorsAsOnLinux) {
    struct Case {
        const char* arguments;
        int status;
    };
    // Status 2 stands for a command line that cannot be used, 1 for a job that failed. The folder
    // is empty here, so the last two cases also show that the arguments are judged before the
    // missing recording is looked for.
    const Case cases[] = {{"--help", 0}, {"--version", 0}, {"", 2}, {"-z 录像.bhd", 2}, {"录像.bhd -o", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun windows = OnWindows(Folder("windows"), BHD2MP4_EXE, c.arguments);
        EXPECT_EQ(windows.status, c.status);
        EXPECT_EQ(windows, OnLinux(Folder("linux"), c.arguments));
    }
}

// Another Windows program that holds `file` open, without sharing it, while it lives.
class HeldOpen {
public:
    // Starts the helper and returns once it has reported the file as held, or after 60 seconds.
    // Callers must check Held(), as a failed start does not throw.
    explicit HeldOpen(const fs::path& file) {
        // Outside the file's folder, and new: an earlier holder's word must not count.
        const fs::path said = file.parent_path().parent_path() / "held.txt";
        // For root_/windows/录像 2026/x.bhd this is root_/windows/held.txt, one level above the
        // folder whose entries the test counts.
        fs::remove(said);
        // A pipe from popen runs one way. This one feeds the helper's input and keeps it waiting,
        // so what the helper says has to come back through a file.
        pipe_ = popen(("wine " + ShellQuote(HOLD_OPEN_EXE.string()) + " " + ShellQuote(WindowsName(file)) + " >" +
                       ShellQuote(said.string()))
                          .c_str(),
                      "w");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadText(said).find("held") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Read once more because the loop also ends at the deadline; this tells the two endings
        // apart. If popen failed, nothing is ever written and the result is false.
        held_ = ReadText(said).find("held") != std::string::npos;
    }
    ~HeldOpen() {
        // pclose also waits for the command to end, so once the destructor returns the test can go
        // on to read the file.
        if (pipe_) pclose(pipe_);  // its input ends, and it lets go
    }
    // A copy would close the same pipe a second time.
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Held() const { return held_; }

private:
    FILE* pipe_ = nullptr;
    bool held_ = false;
};

TEST_F(WindowsTools, AFileAnotherProgramHoldsOpenGivesAClearError) {
    const fs::path folder = Folder("windows");
    fixtures::WriteRecordingFile(folder / "第一段 录像.bhd", 1);
    fixtures::WriteFileBytes(folder / "旧 输出.mp4", {'o', 'l', 'd'});
    struct Case {
        fs::path held;
        const char* arguments;
        const char* message;
    };
    // The first case fails on opening the input. In the second the input is free and -y permits
    // replacing the old output, so the conversion runs through and fails at the final rename, when
    // a temporary file exists that has to be cleaned up.
    const Case cases[] = {
        {folder / "第一段 录像.bhd", "'第一段 录像.bhd' -o '新 输出.mp4'",
         "bhd2mp4: 第一段 录像.bhd: cannot open the input: the file is open in another program\n"},
        {folder / "旧 输出.mp4", "-y '第一段 录像.bhd' -o '旧 输出.mp4'",
         "bhd2mp4: 第一段 录像.bhd: cannot rename the finished file into place: the file is open in another program\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run;
        {
            // The inner block ends the hold before the checks below read the files, while the run,
            // declared outside it, lives on.
            const HeldOpen holder(c.held);
            ASSERT_TRUE(holder.Held());
            run = OnWindows(folder, BHD2MP4_EXE, c.arguments);
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.message);
        // The held file is untouched, and no output or temporary file is left.
        EXPECT_EQ(fixtures::ReadFileBytes(folder / "旧 输出.mp4"), (fixtures::Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(FilesIn(folder), 2u);
    }
}

TEST_F(WindowsTools, InterruptStopsTheJobKeepsAPlayablePartAndExits130) {
    const fs::path folder = Folder("windows");
    fixtures::WriteRecordingFile(folder / "长 录像.bhd", 60);
    const fs::path output = folder / "长 录像.mp4";
    const fs::path partial = output.string() + ".part";
    // Wine turns the signal into the console's Ctrl-C event.
    const fixtures::InterruptedRun run = fixtures::InterruptMidJob(
        {"wine", BHD2MP4_EXE.string(), WindowsName(folder / "长 录像.bhd"), "-o", WindowsName(output)}, partial,
        std::chrono::seconds(120));
    ASSERT_TRUE(run.started);
    // A fast machine may finish first. That says nothing about interrupting, so the test is
    // skipped, not failed.
    if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before it could be interrupted";
    // The exit status has a meaning only for a process that exited by itself. The expected 130
    // follows the shell's convention for an interrupt, 128 plus signal number 2.
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 130);
    // What was converted stays under the temporary name, so that nothing partial passes for finished.
    EXPECT_FALSE(fs::exists(output));
    ASSERT_TRUE(fs::exists(partial));
    EXPECT_EQ(fixtures::DecodeErrors(partial), "");
    const fixtures::MediaProbe probe = fixtures::ProbeMedia(partial);
    // Asserted first, as the next line looks up the video stream.
    ASSERT_EQ(probe.streams.size(), 2u);
    // A whole recording is reckoned at 25 × 60 = 1500 video packets; fewer show that the part
    // really ends early.
    EXPECT_LT(probe.PacketsOf(probe.StreamOf("video")).size(), 25u * 60);
}

TEST_F(WindowsTools, AFileThatTakesTheOutputNameDuringTheConversionIsKept) {
    const fs::path folder = Folder("windows");
    fixtures::WriteRecordingFile(folder / "长 录像.bhd", 60);
    const fs::path output = folder / "长 录像.mp4", err = root_ / "stderr.txt";
    const fixtures::Bytes other{'o', 't', 'h', 'e', 'r'};
    // The shell is there for the redirection of stderr; exec then replaces it with wine, so the
    // process the fixture started is wine itself and not a shell waiting for it. There is no -y,
    // so the tool may not overwrite.
    const std::string command = "exec wine " + ShellQuote(BHD2MP4_EXE.string()) + " " +
                                ShellQuote(WindowsName(folder / "长 录像.bhd")) + " -o " + ShellQuote(WindowsName(output)) +
                                " 2>" + ShellQuote(err.string());
    const fixtures::InterruptedRun run =
        fixtures::RunFrozenMidJob({"sh", "-c", command}, output.string() + ".part", std::chrono::seconds(120),
                                  [&](pid_t) { fixtures::WriteFileBytes(output, other); });
    ASSERT_TRUE(run.started);
    if (!run.caughtMidJob) GTEST_SKIP() << "the conversion ended before the other file could appear";
    ASSERT_TRUE(WIFEXITED(run.waitStatus));
    EXPECT_EQ(WEXITSTATUS(run.waitStatus), 1);
    // The message repeats the names as the command line gave them, here absolute Windows ones.
    // This stderr did not pass through OnWindows, so its carriage returns are removed here.
    EXPECT_EQ(WithoutCarriageReturns(ReadText(err)), "bhd2mp4: " + WindowsName(folder / "长 录像.bhd") + ": " +
                                                         WindowsName(output) +
                                                         " appeared while converting and was kept (use -y to overwrite)\n");
    EXPECT_EQ(fixtures::ReadFileBytes(output), other);
    // The recording and the other file: the .part file is gone.
    EXPECT_EQ(FilesIn(folder), 2u);
}

TEST_F(WindowsTools, FileOffsetsPastFourGibibytes) {
    // The helper does the checking in the folder it is given. What counts here is its exit status,
    // with its output shown on failure, and that it leaves the folder empty.
    const ToolRun run = OnWindows(Folder("windows"), LARGE_OFFSETS_EXE, ShellQuote(WindowsName(Folder("windows"))));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(FilesIn(Folder("windows")), 0u);
}

TEST_F(WindowsTools, TheZipHoldsTheProgramsAndAReadmeAndRunsAlone) {
    int status = -1;
    const std::string listing = fixtures::RunCommand(std::string(QUILLON_UNZIP) + " -Z1 " + ShellQuote(QUILLON_WINDOWS_ZIP), &status);
    ASSERT_EQ(status, 0);
    std::set<std::string> names;
    std::istringstream lines(listing);
    // unzip -Z1 prints one name per line. Entries for folders end in a slash and are passed over,
    // so it does not matter whether the zip has them. The set ignores order, but an extra file
    // fails the comparison.
    for (std::string line; std::getline(lines, line);)
        if (!line.ends_with('/')) names.insert(line);
    const std::string top = std::string(QUILLON_ZIP_FOLDER) + "/";
    EXPECT_EQ(names, (std::set<std::string>{top + "README.txt", top + "bhd2mp4.exe", top + "bhdinfo.exe",
                                            top + "quillon.exe"}));

    // Unpacked alone, with no runtime library beside it, the program runs.
    const fs::path unpacked = root_ / "解压 后";
    fixtures::RunCommand(std::string(QUILLON_UNZIP) + " -q " + ShellQuote(QUILLON_WINDOWS_ZIP) + " -d " +
                             ShellQuote(unpacked.string()),
                         &status);
    ASSERT_EQ(status, 0);
    // A library that could not be found would keep the program from starting, and its status and
    // output would then differ from the Linux build's.
    EXPECT_EQ(OnWindows(unpacked, unpacked / top / "bhd2mp4.exe", "--version"), OnLinux(unpacked, "--version"));

    // The window program is one file as well: it needs no library but the system's own.
    const std::set<std::string> systemLibraries{"advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll",
                                                "gdiplus.dll",  "iphlpapi.dll", "kernel32.dll", "msvcrt.dll",
                                                "ole32.dll",    "oleaut32.dll", "shell32.dll",  "shlwapi.dll",
                                                "user32.dll",   "wininet.dll"};
    // The import table is read from the file, so the window program need not be started.
    const std::string imports = fixtures::RunCommand(
        "x86_64-w64-mingw32-objdump -p " + ShellQuote((unpacked / top / "quillon.exe").string()), &status);
    ASSERT_EQ(status, 0);
    std::istringstream importLines(imports);
    int libraries = 0;
    for (std::string line; std::getline(importLines, line);) {
        const auto at = line.find("DLL Name: ");
        if (at == std::string::npos) continue;
        // "DLL Name: " is 10 characters long, so a line holding "DLL Name: KERNEL32.dll" gives
        // "KERNEL32.dll", which becomes "kernel32.dll" to match the lower-case set above.
        std::string library = line.substr(at + 10);
        // The cast matters because tolower is undefined for negative values other than EOF, which
        // a plain char can hold.
        for (char& c : library) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(systemLibraries.count(library)) << "quillon.exe needs " << library;
        ++libraries;
    }
    // Without this, output in which no line matched would pass with nothing checked.
    EXPECT_GT(libraries, 0) << imports;
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Has to be registered before RUN_ALL_TESTS, which sets up environments ahead of the first
    // test. GoogleTest takes ownership of the object, so it is not deleted here.
    testing::AddGlobalTestEnvironment(new quillon::test::WinePrefix);
    return RUN_ALL_TESTS();
}
