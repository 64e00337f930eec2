#include "tests/windows/wine_prefix.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/fixtures/media_probe.h"

namespace quillon::test {

namespace fs = std::filesystem;

fs::path MakeFolder(const std::string& name) {
    std::string pattern = (fs::temp_directory_path() / (name + ".XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for " + name);
    return pattern;
}

std::string WindowsName(const fs::path& path) {
    std::string name = "Z:" + path.string();
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

fs::path LinuxPathOnDriveC(const std::string& windowsName) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix || windowsName.size() < 3 || (windowsName[0] != 'C' && windowsName[0] != 'c') ||
        windowsName.compare(1, 2, ":\\") != 0)
        throw std::runtime_error("not a name on drive C: of the prefix: " + windowsName);
    std::string relative = windowsName.substr(3);
    for (char& c : relative)
        if (c == '\\') c = '/';
    return fs::path(prefix) / "drive_c" / relative;
}

std::string RunOnWine(const fs::path& program, const std::string& arguments, int* status) {
    const fs::path folder = MakeFolder("quillon-wine-output");
    const fs::path output = folder / "output";
    fixtures::RunCommand("wine " + fixtures::ShellQuote(program.string()) + " " + arguments + " >" +
                             fixtures::ShellQuote(output.string()) + " 2>&1",
                         status);
    std::ifstream in(output, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return text;
}

void WaitForPrograms() { fixtures::RunCommand("wineserver --wait >/dev/null 2>&1"); }

void WinePrefix::SetUp() {
    folder_ = MakeFolder("quillon-wine");
    setenv("WINEPREFIX", folder_.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    // Without these, a new prefix would offer to install .NET and a browser engine.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    // Wine reads the arguments it is given and the names of files in the locale's encoding.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("DISPLAY");
    // Wine's WinINet takes a proxy from these; the tests' servers are on the loopback interface.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(proxy);
    int status = -1;
    const std::string output = fixtures::RunCommand("wineboot --init 2>&1", &status);
    ASSERT_EQ(status, 0) << output;
    // The system's own dialogs and boxes show Chinese as a Chinese Windows does: the UI
    // faces link to Debian's CJK face, which Wine finds among the system's fonts.
    for (const char* face : {"Tahoma", "MS Shell Dlg", "Microsoft Sans Serif"}) {
        const std::string link = fixtures::RunCommand(
            std::string("wine reg add 'HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink' "
                        "/v '") + face + "' /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK SC' /f 2>&1",
            &status);
        ASSERT_EQ(status, 0) << link;
    }
    // Even kept, it ends by itself a while after the last program, should this run not end it.
    if (keepServer_) fixtures::RunCommand("wineserver --persistent=60 >/dev/null 2>&1");
}

void WinePrefix::TearDown() {
    fixtures::RunCommand("wineserver --kill >/dev/null 2>&1");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace quillon::test
