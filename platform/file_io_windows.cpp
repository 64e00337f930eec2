// Files are opened by their UTF-16 names through the system, so that a failure
// leaves the system's reason (a file held open, say) for LastErrorText.
#include "platform/file_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace quillon {
namespace {

FilePtr OpenStream(const std::filesystem::path& path, DWORD access, DWORD share, DWORD disposition, int flags,
                   const char* mode) {
    const HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // A pipe or a device (CON, COM1) may never answer a read.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        SetLastError(ERROR_BAD_FILE_TYPE);
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, mode);
    if (!file) _close(fd);
    return FilePtr(file);
}

}  // namespace

FilePtr OpenFileForRead(const std::filesystem::path& path) {
    // Others may go on writing the file, or rename it, while we read.
    return OpenStream(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                      _O_RDONLY, "rb");
}

FilePtr OpenFileForWrite(const std::filesystem::path& path) {
    return OpenStream(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, _O_WRONLY, "wb");
}

bool SeekFile(std::FILE* file, std::uint64_t offset) { return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0; }

bool SkipInFile(std::FILE* file, std::uint64_t count) { return _fseeki64(file, static_cast<long long>(count), SEEK_CUR) == 0; }

std::int64_t FileSize(std::FILE* file) {
    LARGE_INTEGER size{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return GetFileSizeEx(handle, &size) ? std::int64_t(size.QuadPart) : -1;
}

}  // namespace quillon
