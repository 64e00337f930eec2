#pragma once
// A fresh Wine prefix for one test program, and the names Windows programs give files.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace quillon::wine {

// A new folder under the temporary folder, named after `name`.
std::filesystem::path MakeFolder(const std::string& name);

// One Wine prefix for the whole run, made fresh: making one takes many seconds.
class WinePrefix : public testing::Environment {
public:
    // `keepServer`: the server stays up between programs, which spares each a few
    // seconds of start-up; without it, WaitForPrograms returns sooner.
    explicit WinePrefix(bool keepServer) : keepServer_(keepServer) {}
    void SetUp() override;
    void TearDown() override;
    static const std::filesystem::path& Folder();

private:
    bool keepServer_;
};

// The name Wine gives a Linux path: drive Z: is the root of the Linux file system.
std::string WindowsName(const std::filesystem::path& path);

// Where a name on drive C: of the prefix lies on Linux.
std::filesystem::path LinuxPathOnDriveC(const std::string& windowsName);

// Returns once every Windows program of the prefix has ended, and its server with them.
void WaitForPrograms();

}  // namespace quillon::wine
