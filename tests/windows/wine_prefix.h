#pragma once
// What every test program that runs Windows programs under Wine needs: one
// fresh prefix for the whole run, folders of its own, and Wine's names for paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quillon::test {

// A new folder under the temporary folder, named after what it is for.
std::filesystem::path MakeFolder(const std::string& name);

// The name Wine gives a Linux path: drive Z: is the root of the Linux file system.
std::string WindowsName(const std::filesystem::path& path);

// Where a name on drive C: of the prefix lies on Linux.
std::filesystem::path LinuxPathOnDriveC(const std::string& windowsName);

// Runs `wine PROGRAM ARGUMENTS` (shell words) and returns what it printed on
// both streams. The output goes through a file: Wine's own processes, which
// outlive the program, would hold a pipe open.
std::string RunOnWine(const std::filesystem::path& program, const std::string& arguments, int* status);

// Returns once every Windows program of the prefix has ended, and its server with them.
void WaitForPrograms();

// One Wine prefix for the whole run, made fresh (making one takes seconds), and
// removed with its server at the end. Register it with AddGlobalTestEnvironment.
class WinePrefix : public testing::Environment {
public:
    // `keepServer`: the server stays up between programs, which spares each a few
    // seconds of start-up; without it, WaitForPrograms returns soon after the last one.
    explicit WinePrefix(bool keepServer = true) : keepServer_(keepServer) {}
    void SetUp() override;
    void TearDown() override;

private:
    bool keepServer_;
    std::filesystem::path folder_;
};

}  // namespace quillon::test
