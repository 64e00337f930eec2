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

// Directories are walked recursively, their files in name order. Folders
// that cannot be read are named in `problems`, one line each.
std::vector<InputFile> ExpandInputs(const std::vector<std::filesystem::path>& arguments, std::vector<std::string>& problems);

bool HasBhdExtension(const std::filesystem::path& path);

}  // namespace quillon
