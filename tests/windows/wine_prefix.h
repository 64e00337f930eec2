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

// Runs `wine PROGRAM ARGUMENTS` (shell words) and returns what it printed on
// both streams. The output goes through a file: Wine's own processes, which
// outlive the program, would hold a pipe open.
std::string RunOnWine(const std::filesystem::path& program, const std::string& arguments, int* status);

// One Wine prefix for the whole run, made fresh (making one takes seconds), and
// removed with its server at the end. Register it with AddGlobalTestEnvironment.
class WinePrefix : public testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path folder_;
};

}  // namespace quillon::test
