#pragma once
// The recordings that bhd2mp4's arguments name: files as given, and every
// *.bhd (any letter case) found by walking a directory.
#include <filesystem>
#include <string>
#include <vector>

namespace quillon {

struct InputFile {
    std::filesystem::path path;
    // Where it lies under the directory it was found in; its file name when given directly.
    std::filesystem::path relative;
};

// Something the walk could not take, and why.
struct PassedOver {
    std::filesystem::path path;
    std::string reason;
};

struct InputSearch {
    // Each file once, however often the arguments name it (twice, or itself and its folder),
    // at the place it was first named. Directories give their files in name order.
    std::vector<InputFile> files;
    std::vector<PassedOver> unreadableFolders;  // failures: their recordings are not known
    std::vector<PassedOver> specialFiles;       // named *.bhd, but dangling links, FIFOs, devices
};

// Directories are walked recursively; links to directories are not followed.
InputSearch ExpandInputs(const std::vector<std::filesystem::path>& arguments);

bool HasBhdExtension(const std::filesystem::path& path);

}  // namespace quillon
