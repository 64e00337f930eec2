#pragma once
// Files opened as stdio streams, with 64-bit positions on every platform.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quillon {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Binary, read-only, without denying others read or write access. Null on
// failure. What is not a regular file (a FIFO, a device) is refused at once,
// never waited for, with NOT_A_REGULAR_FILE as its reason.
FilePtr OpenFileForRead(const std::filesystem::path& path);

// Binary, created or truncated, for writing. Null on failure.
FilePtr OpenFileForWrite(const std::filesystem::path& path);

// Absolute seek that works past 2 GiB on every platform.
bool SeekFile(std::FILE* file, std::uint64_t offset);

// Relative seek forward from the current position.
bool SkipInFile(std::FILE* file, std::uint64_t count);

// Size of an open file in bytes; the position is left where it was. -1 on failure.
std::int64_t FileSize(std::FILE* file);

}  // namespace quillon
