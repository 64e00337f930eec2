#include "platform/file_io.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon {

// Opening a FIFO for reading waits for a writer, and a device may never
// answer: open without waiting, and look at what was opened (not at what the
// name named a moment before) before reading anything.
FilePtr OpenFileForRead(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::FILE* file = regular && ::fcntl(fd, F_SETFL, O_RDONLY) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        const int error = regular ? errno : S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        errno = error;
    }
    return FilePtr(file);
}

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
