/*
 * Opens, seeks and measures stdio streams through POSIX calls, reporting failure as null, false or
 * -1.
 */
#include "platform/file_io.h"

#include <sys/stat.h>

namespace quillon {

FilePtr OpenFileForRead(const std::filesystem::path& path) { return FilePtr(std::fopen(path.c_str(), "rb")); }

FilePtr OpenFileForWrite(const std::filesystem::path& path) { return FilePtr(std::fopen(path.c_str(), "wb")); }

bool SeekFile(std::FILE* file, std::uint64_t offset) { return fseeko(file, off_t(offset), SEEK_SET) == 0; }

bool SkipInFile(std::FILE* file, std::uint64_t count) { return fseeko(file, off_t(count), SEEK_CUR) == 0; }

std::int64_t FileSize(std::FILE* file) {
    struct stat status {};
    // fstat asks the descriptor, so the stream's position never moves; bytes still in its write
    // buffer are not counted.
    return fstat(fileno(file), &status) == 0 ? std::int64_t(status.st_size) : -1;
}

}  // namespace quillon
