// Descriptors are the C runtime's, over system handles. Positioned reads and
// writes go to the handle with an explicit offset (64-bit); the system has no
// in-kernel copy between two files, so copies go through a buffer.
#include "platform/file_ranges.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// The system's own ReplaceFile macro would rename ours.
#undef ReplaceFile

#include "platform/buffered_copy.h"

namespace quillon {
namespace {

// errno for the callers that tell failures apart by it; the system's code stays for LastErrorText.
void SetErrnoFromLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EACCES; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    default: errno = EIO; break;
    }
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    return at;
}

// An offset given to ReadFile or WriteFile also moves the handle's position,
// which a stdio stream on the same descriptor relies on: put it back.
class PositionKeeper {
public:
    explicit PositionKeeper(HANDLE handle) : handle_(handle) {
        kept_ = SetFilePointerEx(handle_, LARGE_INTEGER{}, &position_, FILE_CURRENT) != 0;
    }
    ~PositionKeeper() {
        if (!kept_) return;
        const DWORD error = GetLastError();
        SetFilePointerEx(handle_, position_, nullptr, FILE_BEGIN);
        SetLastError(error);
    }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    HANDLE handle_;
    LARGE_INTEGER position_{};
    bool kept_ = false;
};

// One call moves at most this much, so that the count fits a DWORD.
constexpr std::size_t LARGEST_CALL = 1u << 30;

}  // namespace

bool FileDescriptor::Close() {
    if (fd_ < 0) return true;
    const int result = _close(fd_);
    fd_ = -1;
    return result == 0;
}

int DescriptorOf(std::FILE* file) { return _fileno(file); }

FileDescriptor CreateNewFile(const std::filesystem::path& path) {
    // Others may read the file while it grows, but not write it.
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return FileDescriptor();
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return FileDescriptor(fd);
}

// The writer shares its file for reading only: asking for the right to delete it fails while it is open.
bool IsBeingWritten(const std::filesystem::path& path) {
    const HANDLE probe = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(probe);
    return false;
}

std::int64_t ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    const PositionKeeper keeper(handle);
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at = At(offset + done);
        DWORD got = 0;
        const DWORD ask = DWORD(std::min(size - done, LARGEST_CALL));
        if (!ReadFile(handle, static_cast<char*>(buffer) + done, ask, &got, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            SetErrnoFromLastError();
            return -1;
        }
        if (got == 0) break;
        done += got;
    }
    return std::int64_t(done);
}

bool WriteAt(int fd, std::uint64_t offset, const void* data, std::size_t size) {
    const HANDLE handle = HandleOf(fd);
    const PositionKeeper keeper(handle);
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at = At(offset + done);
        DWORD put = 0;
        const DWORD ask = DWORD(std::min(size - done, LARGEST_CALL));
        if (!WriteFile(handle, static_cast<const char*>(data) + done, ask, &put, &at) || put == 0) {
            SetErrnoFromLastError();
            return false;
        }
        done += put;
    }
    return true;
}

std::int64_t CopyRange(int from, std::uint64_t fromOffset, int to, std::uint64_t toOffset, std::uint64_t size) {
    return CopyThroughBuffer(from, fromOffset, to, toOffset, size);
}

namespace {

// The flags say whether a file at `to` is replaced.
bool RenameWithFlags(const std::filesystem::path& from, const std::filesystem::path& to, DWORD flags) {
    if (MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return true;
    if (GetLastError() == ERROR_ACCESS_DENIED) {
        // The system says "access denied" as well when another program holds the file open; ask which it is.
        const HANDLE probe = CreateFileW(to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            SetLastError(ERROR_ACCESS_DENIED);
        }
    }
    SetErrnoFromLastError();
    return false;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return RenameWithFlags(from, to, MOVEFILE_REPLACE_EXISTING);
}

bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return RenameWithFlags(from, to, 0);
}

}  // namespace quillon
