// The skin zip, the icon and the manifest as resources of a Windows program,
// read back by the program itself under Wine.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "skin/skin_package.h"
#include "tests/fixtures/media_probe.h"
#include "tests/windows/wine_prefix.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

const fs::path RESOURCE_PROBE_EXE = fs::path(QUILLON_WINDOWS_BUILD) / "tests" / "windows" / "helpers" / "resource_probe.exe";

// The member names as Linux's libzip reads them from the package the Linux build embeds.
std::vector<std::string> LinuxMembers() {
    const auto package = SkinPackage();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    std::vector<std::string> names;
    if (!archive) {
        if (source) zip_source_free(source);
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.emplace_back(zip_get_name(archive, zip_uint64_t(i), 0));
    zip_discard(archive);
    return names;
}

// The sizes in an .ico file's directory, as " 16 24 ...": a width byte of 0 stands for 256.
std::string IconSizes(const fs::path& icon) {
    std::ifstream in(icon, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string sizes;
    const std::size_t count = bytes.size() >= 6 ? bytes[4] | bytes[5] << 8 : 0;
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i)
        sizes += " " + std::to_string(bytes[6 + 16 * i] ? bytes[6 + 16 * i] : 256);
    return sizes;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(WindowsResources, HoldTheSkinTheIconAndTheManifest) {
    const fs::path folder = test::MakeFolder("quillon-windows-resources");
    const fs::path zipCopy = folder / "skin.zip";
    int status = -1;
    const std::string printed = test::RunOnWine(RESOURCE_PROBE_EXE, fixtures::ShellQuote(test::WindowsName(zipCopy)), &status);
    std::ifstream in(zipCopy, std::ios::binary);
    const std::vector<std::uint8_t> zipBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove_all(folder);
    ASSERT_EQ(status, 0) << printed;

    // The resource is the package the Linux build embeds, byte for byte.
    const auto package = SkinPackage();
    EXPECT_EQ(zipBytes, std::vector<std::uint8_t>(package.begin(), package.end()));

    std::vector<std::string> expected;
    for (const std::string& name : LinuxMembers()) expected.push_back("member " + name);
    ASSERT_EQ(expected.size(), 12u);
    expected.push_back("layout Window");
    expected.push_back("icon group" + IconSizes(QUILLON_WINDOWS_ICON));
    expected.push_back("icon loaded 48x48");
    const std::vector<std::string> lines = Lines(printed);
    ASSERT_EQ(lines.size(), expected.size() + 1) << printed;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), expected);
    // Side by side, from the folder of assemblies: the manifest was read and its dependency found.
    EXPECT_TRUE(lines.back().starts_with("common controls C:\\windows\\winsxs\\")) << lines.back();
    EXPECT_NE(lines.back().find("microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace quillon
