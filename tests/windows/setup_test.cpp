// Runs the Windows setup program under Wine as an administrator deploys it
// (silently, /D=, upgrades) and holds it to what it must leave behind: the
// files, the registry keys and the PATH entry while installed, nothing of
// its own once uninstalled.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"
#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;
using fixtures::RunCommand;
using fixtures::ShellQuote;

const fs::path SETUP = QUILLON_SETUP;
const fs::path WINDOWS_BUILD = QUILLON_WINDOWS_BUILD;
const fs::path RUN_COMMAND_LINE_EXE = WINDOWS_BUILD / "tests" / "windows" / "helpers" / "run_command_line.exe";
const std::string UNINSTALL_KEY = R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillon)";
const std::string INSTALLED_FILES[] = {"README.txt", "bhd2mp4.exe", "bhdinfo.exe", "uninstall.exe"};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The build defines WINDOW_PROGRAM for the setup exactly when it has the window program.
bool SetupHasWindowProgram() {
    return ReadText(WINDOWS_BUILD / "packaging" / "windows" / "installer_build.nsh").find("!define WINDOW_PROGRAM") !=
           std::string::npos;
}

// Runs LINE as the whole command line of a Windows process, as a deployment tool
// would, and waits for every program it started (an uninstaller runs from a copy).
int RunWindowsLine(const std::string& line) {
    int status = -1;
    RunCommand("wine " + ShellQuote(RUN_COMMAND_LINE_EXE.string()) + " " + ShellQuote(line) + " >/dev/null 2>&1",
               &status);
    test::WaitForPrograms();
    return status;
}

// What `reg query` reads: it writes in the console's code page, GBK under a Chinese locale.
std::string RegQuery(const std::string& arguments, int* status) {
    return RunCommand("found=$(LC_ALL=zh_CN.UTF-8 wine reg query " + arguments +
                          " 2>/dev/null); status=$?; printf '%s\\n' \"$found\" | iconv -f GBK -t UTF-8; exit $status",
                      status);
}

bool KeyExists(const std::string& key) {
    int status = -1;
    RegQuery(ShellQuote(key), &status);
    return status == 0;
}

// A value of `key`, or its default value when `name` is empty.
std::optional<std::string> RegistryValue(const std::string& key, const std::string& name) {
    int status = -1;
    const std::string output = RegQuery(ShellQuote(key) + (name.empty() ? " /ve" : " /v " + ShellQuote(name)), &status);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "    NAME    TYPE    VALUE"; the default value's NAME is a word in the locale's language.
        if (line.compare(0, 4, "    ") != 0) continue;
        const std::size_t type = line.find("    ", 4);
        if (type == std::string::npos || (!name.empty() && line.substr(4, type - 4) != name)) continue;
        const std::size_t value = line.find("    ", type + 4);
        return value == std::string::npos ? std::string() : line.substr(value + 4);
    }
    return std::nullopt;
}

// Sets a value of `key`, or its default value when `name` is empty.
void SetRegistryValue(const std::string& key, const std::string& name, const std::string& type, const std::string& value) {
    int status = -1;
    RunCommand("wine reg add " + ShellQuote(key) + (name.empty() ? " /ve" : " /v " + ShellQuote(name)) + " /t " + type + " /d " +
                   ShellQuote(value) + " /f >/dev/null 2>&1",
               &status);
    ASSERT_EQ(status, 0);
}

std::string WindowsEnvironment(const std::string& variable) {
    std::string value = RunCommand("wine cmd /c echo %" + variable + "% 2>&1");
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// The names in `folder`; none when it is not there.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) names.insert(entry.path().filename().string());
    return names;
}

// Version information as exiftool reads it from a Windows file, one field a line.
std::string VersionInformation(const fs::path& file) {
    return RunCommand(std::string(QUILLON_EXIFTOOL) +
                      " -s3 -ProductName -ProductVersion -FileVersion -CompanyName -FileDescription " +
                      ShellQuote(file.string()));
}

bool HasIconGroup(const fs::path& file, const std::string& name) {
    const std::string listed = RunCommand(std::string(QUILLON_WRESTOOL) + " -l --type=14 " + ShellQuote(file.string()));
    return listed.find("--name=" + name + " ") != std::string::npos;
}

// What a Windows shortcut starts, as lnkinfo reads it.
struct Shortcut {
    std::string target;  // in the ANSI code page: Wine writes no other form of it
    std::string startIn;
};

// Empty fields when the file is not a shortcut.
Shortcut ReadShortcut(const fs::path& file) {
    std::istringstream lines(RunCommand(std::string(QUILLON_LNKINFO) + " " + ShellQuote(file.string()) + " 2>&1"));
    Shortcut shortcut;
    for (std::string line; std::getline(lines, line);) {
        // "\tLocal path\t\t\t: C:\..."
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        if (line.find("Local path") < colon) shortcut.target = line.substr(colon + 2);
        if (line.find("Working directory") < colon) shortcut.startIn = line.substr(colon + 2);
    }
    return shortcut;
}

// The setup program of another version, made from the same files by the same script.
fs::path MakeSetupOfVersion(const fs::path& folder, const std::string& version) {
    const fs::path setup = folder / ("quillon-setup-" + version + "-x86_64.exe");
    int status = -1;
    const std::string output = RunCommand(
        std::string(QUILLON_MAKENSIS) + " -V2 -DVERSION=" + version + " -DVERSION_NUMBERS=" + version + ".0.0" +
            " -DOUTFILE=" + ShellQuote(setup.string()) + " -DBUILD=" +
            ShellQuote((WINDOWS_BUILD / "packaging" / "windows" / "installer_build.nsh").string()) + " " +
            ShellQuote(QUILLON_SETUP_SCRIPT) + " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
    return setup;
}

// Where one kind of install puts things.
struct Scope {
    const char* what;
    std::string options;  // before /D=, when given
    std::string root;     // of the registry keys
    std::string environmentKey;
    std::string defaultFolder;
};

Scope Machine() {
    return {"for the machine", "", "HKLM", R"(HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment)",
            R"(C:\Program Files\Quillon)"};
}

Scope CurrentUser() {
    return {"for the current user", "/CURRENTUSER", "HKCU", R"(HKCU\Environment)",
            WindowsEnvironment("LOCALAPPDATA") + R"(\Programs\Quillon)"};
}

// The Start menu entry and the .bhd file type, present exactly when the setup has the window program.
void ExpectWindowProgramRegistered(const Scope& scope, const std::string& folder, bool registered) {
    const std::string classes = scope.root + R"(\Software\Classes\)";
    const std::string menu = WindowsEnvironment(scope.root == "HKLM" ? "ProgramData" : "APPDATA") +
                             R"(\Microsoft\Windows\Start Menu\Programs\Quillon.lnk)";
    EXPECT_EQ(fs::exists(test::LinuxPathOnDriveC(menu)), registered) << menu;
    EXPECT_EQ(KeyExists(classes + "Quillon.bhd"), registered);
    EXPECT_EQ(RegistryValue(classes + R"(.bhd\OpenWithProgids)", "Quillon.bhd").has_value(), registered);
    if (!registered) return;
    const std::string program = folder + R"(\quillon.exe)";
    const Shortcut shortcut = ReadShortcut(test::LinuxPathOnDriveC(menu));
    EXPECT_EQ(shortcut.startIn, folder);
    // A folder name outside the ANSI code page reads as '?'s there; the folder it starts in holds it whole.
    const bool ansiFolder = std::all_of(folder.begin(), folder.end(), [](char c) { return (c & 0x80) == 0; });
    if (ansiFolder) {
        EXPECT_EQ(shortcut.target, program);
    } else {
        EXPECT_TRUE(shortcut.target.ends_with(R"(\Quillon\quillon.exe)")) << shortcut.target;
    }
    EXPECT_EQ(RegistryValue(classes + R"(Quillon.bhd\shell\open)", ""), "Open with Quillon");
    EXPECT_EQ(RegistryValue(classes + R"(Quillon.bhd\shell\open\command)", ""), "\"" + program + "\" \"%1\"");
    EXPECT_EQ(RegistryValue(classes + R"(Quillon.bhd\DefaultIcon)", ""), program + ",0");
}

class Setup : public testing::Test {
protected:
    void SetUp() override { work_ = test::MakeFolder("quillon-setup"); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(work_, ignored);
    }

    static int Install(const fs::path& setup, const std::string& options, const std::string& folder = "") {
        return RunWindowsLine("\"" + test::WindowsName(setup) + "\" /S " + options +
                              (folder.empty() ? "" : " /D=" + folder));
    }
    static int Uninstall(const std::string& folder) { return RunWindowsLine("\"" + folder + R"(\uninstall.exe" /S)"); }

    // What an administrator's earlier PATH holds: long, so no 1023-character string can carry it.
    static std::string LongPath(const std::string& current) {
        std::string path = current;
        for (int i = 0; path.size() < 3000; ++i) path += R"(;C:\Tools\工具 )" + std::to_string(i);
        return path;
    }

    // The installed converter writes what the Linux build writes.
    void ExpectInstalledConverterMatchesLinux(const std::string& folder) {
        const fs::path recording = work_ / "录像 1.bhd";
        fixtures::WriteRecordingFile(recording, 2);
        int status = -1;
        RunCommand(ShellQuote(QUILLON_BHD2MP4) + " " + ShellQuote(recording.string()) + " -y -o " +
                       ShellQuote((work_ / "linux.mp4").string()) + " 2>&1",
                   &status);
        ASSERT_EQ(status, 0);
        const std::string windows = RunCommand("wine " + ShellQuote(folder + R"(\bhd2mp4.exe)") + " " +
                                                   ShellQuote(test::WindowsName(recording)) + " -y -o " +
                                                   ShellQuote(test::WindowsName(work_ / "windows.mp4")) + " 2>&1",
                                               &status);
        ASSERT_EQ(status, 0) << windows;
        EXPECT_EQ(fixtures::ReadFileBytes(work_ / "windows.mp4"), fixtures::ReadFileBytes(work_ / "linux.mp4"));
    }

    fs::path work_;
};

TEST_F(Setup, InstallsSilentlyAndUninstallsToNothingOfItsOwn) {
    struct Case {
        Scope scope;
        std::string folder;  // given with /D=, or empty for the default
        bool longPath;       // a PATH far past 1023 characters before; else what the prefix has
    };
    const Case cases[] = {
        {Machine(), "", true},
        {CurrentUser(), "", true},
        {CurrentUser(), "", false},  // the user has no PATH of his own yet
        {Machine(), R"(C:\应用 程序\Quillon)", true},
    };
    const bool windowProgram = SetupHasWindowProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scope.what) + " " + c.folder + (c.longPath ? " with a long PATH" : ""));
        const std::string folder = c.folder.empty() ? c.scope.defaultFolder : c.folder;
        const fs::path linuxFolder = test::LinuxPathOnDriveC(folder);
        const std::string key = c.scope.root + "\\" + UNINSTALL_KEY;
        const std::string otherRoot = c.scope.root == "HKLM" ? "HKCU" : "HKLM";
        const std::optional<std::string> pathBefore = RegistryValue(c.scope.environmentKey, "PATH");
        std::optional<std::string> earlierPath = pathBefore;
        if (c.longPath) {
            earlierPath = LongPath(pathBefore.value_or(""));
            SetRegistryValue(c.scope.environmentKey, "PATH", "REG_EXPAND_SZ", *earlierPath);
        }

        ASSERT_EQ(Install(SETUP, c.scope.options + " /ADDTOPATH", c.folder), 0);
        ASSERT_TRUE(fs::is_directory(linuxFolder));
        std::set<std::string> expectedFiles(std::begin(INSTALLED_FILES), std::end(INSTALLED_FILES));
        if (windowProgram) expectedFiles.insert("quillon.exe");
        EXPECT_EQ(FilesIn(linuxFolder), expectedFiles);

        EXPECT_EQ(RegistryValue(key, "DisplayName"), "Quillon");
        EXPECT_EQ(RegistryValue(key, "DisplayVersion"), QUILLON_VERSION);
        EXPECT_EQ(RegistryValue(key, "Publisher"), QUILLON_MAKER_HOST);
        EXPECT_EQ(RegistryValue(key, "InstallLocation"), folder);
        EXPECT_EQ(RegistryValue(key, "UninstallString"), "\"" + folder + R"(\uninstall.exe")");
        EXPECT_EQ(RegistryValue(key, "QuietUninstallString"), "\"" + folder + R"(\uninstall.exe" /S)");
        std::uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(linuxFolder)) bytes += entry.file_size();
        const std::optional<std::string> size = RegistryValue(key, "EstimatedSize");
        ASSERT_TRUE(size.has_value());
        const double kib = double(std::stoul(*size, nullptr, 16));  // "0x15ce"
        EXPECT_GT(kib, 0.8 * double(bytes) / 1024);
        EXPECT_LT(kib, 1.2 * double(bytes) / 1024);
        EXPECT_FALSE(KeyExists(otherRoot + "\\" + UNINSTALL_KEY));
        // The earlier PATH whole, the folder once at its end.
        EXPECT_EQ(RegistryValue(c.scope.environmentKey, "PATH"), earlierPath ? *earlierPath + ";" + folder : folder);

        ExpectWindowProgramRegistered(c.scope, folder, windowProgram);
        ExpectInstalledConverterMatchesLinux(folder);

        fixtures::WriteFileBytes(linuxFolder / "my notes.txt", {'k', 'e', 'e', 'p'});
        ASSERT_EQ(Uninstall(folder), 0);
        EXPECT_EQ(FilesIn(linuxFolder), std::set<std::string>{"my notes.txt"});
        EXPECT_FALSE(KeyExists(key));
        ExpectWindowProgramRegistered(c.scope, folder, false);
        EXPECT_EQ(RegistryValue(c.scope.environmentKey, "PATH"), earlierPath);
        fs::remove_all(linuxFolder);
        if (pathBefore)
            SetRegistryValue(c.scope.environmentKey, "PATH", "REG_EXPAND_SZ", *pathBefore);
        else
            RunCommand("wine reg delete " + ShellQuote(c.scope.environmentKey) + " /v PATH /f >/dev/null 2>&1");
    }
}

TEST_F(Setup, WithoutTheComponentThePathStaysAsItWas) {
    const Scope scope = CurrentUser();
    const std::optional<std::string> before = RegistryValue(scope.environmentKey, "PATH");
    ASSERT_EQ(Install(SETUP, scope.options), 0);
    EXPECT_EQ(RegistryValue(scope.environmentKey, "PATH"), before);
    EXPECT_EQ(RegistryValue(scope.root + "\\" + UNINSTALL_KEY, "ToolsOnPath"), std::nullopt);
    ASSERT_EQ(Uninstall(scope.defaultFolder), 0);
    EXPECT_FALSE(fs::exists(test::LinuxPathOnDriveC(scope.defaultFolder)));
    EXPECT_EQ(RegistryValue(scope.environmentKey, "PATH"), before);
}

TEST_F(Setup, ReplacesAnEarlierVersion) {
    const Scope scope = Machine();
    const std::string key = scope.root + "\\" + UNINSTALL_KEY;
    const std::string earlierFolder = R"(C:\Earlier Quillon)";
    const fs::path older = MakeSetupOfVersion(work_, "0.90");
    EXPECT_EQ(VersionInformation(older), "Quillon\n0.90\n0.90\n" QUILLON_MAKER_HOST "\nQuillon 0.90 setup\n");
    const std::optional<std::string> pathBefore = RegistryValue(scope.environmentKey, "PATH");
    struct Case {
        const char* what;
        std::string newFolder;  // given with /D=, or empty
    };
    // Neither names the component: it stays as the earlier version had it.
    const Case cases[] = {
        {"in its folder, as an update runs", ""},
        {"moved to another folder", R"(C:\Moved Quillon)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = c.newFolder.empty() ? earlierFolder : c.newFolder;
        ASSERT_EQ(Install(older, "/ADDTOPATH", earlierFolder), 0);
        ASSERT_EQ(RegistryValue(key, "DisplayVersion"), "0.90");

        ASSERT_EQ(Install(SETUP, "", c.newFolder), 0);
        EXPECT_EQ(RegistryValue(key, "DisplayVersion"), QUILLON_VERSION);
        EXPECT_EQ(RegistryValue(key, "InstallLocation"), folder);
        EXPECT_FALSE(fs::exists(test::LinuxPathOnDriveC(scope.defaultFolder)));
        if (folder != earlierFolder) {
            EXPECT_FALSE(fs::exists(test::LinuxPathOnDriveC(earlierFolder)));
        }
        EXPECT_EQ(fixtures::ReadFileBytes(test::LinuxPathOnDriveC(folder + R"(\bhd2mp4.exe)")),
                  fixtures::ReadFileBytes(WINDOWS_BUILD / "cli" / "bhd2mp4.exe"));
        EXPECT_EQ(RegistryValue(scope.environmentKey, "PATH"), pathBefore.value_or("") + ";" + folder);
        // A new session (Wine's environment then comes from the registry) finds the tools by name.
        // The PATH is short here: Wine cuts one that names variables at about 1024 characters.
        test::WaitForPrograms();
        EXPECT_EQ(RunCommand("wine cmd /c bhdinfo --version 2>&1"), "bhdinfo (Quillon) " QUILLON_VERSION "\r\n");

        ASSERT_EQ(Uninstall(folder), 0);
        EXPECT_FALSE(fs::exists(test::LinuxPathOnDriveC(folder)));
        EXPECT_FALSE(KeyExists(key));
        EXPECT_EQ(RegistryValue(scope.environmentKey, "PATH"), pathBefore);
    }
}

// What opened .bhd files before (the user's choice, or another program's) still does.
TEST_F(Setup, LeavesTheProgramChosenForBhdFilesAlone) {
    if (!SetupHasWindowProgram()) GTEST_SKIP() << "this build of the setup has no window program";
    const Scope scope = CurrentUser();
    const std::string extension = scope.root + R"(\Software\Classes\.bhd)";
    SetRegistryValue(extension, "", "REG_SZ", "Other.bhd");
    ASSERT_EQ(Install(SETUP, scope.options), 0);
    EXPECT_EQ(RegistryValue(extension, ""), "Other.bhd");
    EXPECT_EQ(RegistryValue(extension + R"(\OpenWithProgids)", "Quillon.bhd"), "");
    ASSERT_EQ(Uninstall(scope.defaultFolder), 0);
    EXPECT_EQ(RegistryValue(extension, ""), "Other.bhd");
    EXPECT_FALSE(KeyExists(extension + R"(\OpenWithProgids)"));
    RunCommand("wine reg delete " + ShellQuote(extension) + " /f >/dev/null 2>&1");
}

TEST_F(Setup, TheSetupAndEachProgramCarryTheirVersion) {
    const std::string version = QUILLON_VERSION;
    struct Case {
        fs::path file;
        std::string description;
        std::string iconGroup;  // the program icon; the setup's own is NSIS's
    };
    const Case cases[] = {
        {SETUP, "Quillon " + version + " setup", "103"},
        {WINDOWS_BUILD / "cli" / "bhd2mp4.exe", "Quillon .bhd to .mp4 converter", "107"},
        {WINDOWS_BUILD / "cli" / "bhdinfo.exe", "Quillon .bhd recording inspector", "107"},
        {WINDOWS_BUILD / "ui" / "app" / "quillon.exe", "Quillon", "107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(VersionInformation(c.file),
                  "Quillon\n" + version + "\n" + version + "\n" QUILLON_MAKER_HOST "\n" + c.description + "\n");
        EXPECT_TRUE(HasIconGroup(c.file, c.iconGroup));
    }
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The server ends soon after the last program, so an uninstaller's end can be waited for.
    testing::AddGlobalTestEnvironment(new quillon::test::WinePrefix(false));
    return RUN_ALL_TESTS();
}
