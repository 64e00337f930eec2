#pragma once
// Files named by UTF-16 paths, as the job list and the conversion record hold them.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quillon {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::filesystem::path PathFromUtf16(const char16_t* path);

// Binary, read-only, without denying others read or write access. Null on failure.
FilePtr OpenFileForRead(const std::filesystem::path& path);

// Absolute seek that works past 2 GiB on every platform.
bool SeekFile(std::FILE* file, std::uint64_t offset);

}  // namespace quillon
