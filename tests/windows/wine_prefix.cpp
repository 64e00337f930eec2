#include "tests/windows/wine_prefix.h"

#include <cstdlib>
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
    int status = -1;
    const std::string output = fixtures::RunCommand("wineboot --init 2>&1", &status);
    ASSERT_EQ(status, 0) << output;
    // Even kept, it ends by itself a while after the last program, should this run not end it.
    if (keepServer_) fixtures::RunCommand("wineserver --persistent=60 >/dev/null 2>&1");
}

void WinePrefix::TearDown() {
    fixtures::RunCommand("wineserver --kill >/dev/null 2>&1");
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

}  // namespace quillon::test
