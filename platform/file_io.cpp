/*
 * Opens stdio streams in binary mode, seeks in them and measures them, with the Windows or POSIX
 * calls chosen at compile time. The open functions return an owning pointer, while the others
 * borrow the raw stream and never close it.
 */
#include "platform/file_io.h"

#include <string>

#include "platform/utf.h"

namespace quillon {

std::filesystem::path PathFromUtf16(const char16_t* path) {
#ifdef _WIN32
    // wchar_t holds a UTF-16 unit on Windows, so the text is read in place up to its terminating
    // null.
    return std::filesystem::path(reinterpret_cast<const wchar_t*>(path));
#else
    return std::filesystem::path(Utf16ToUtf8(path));
#endif
}

FilePtr OpenFileForRead(const std::filesystem::path& path) {
#ifdef _WIN32
    return FilePtr(_wfopen(path.c_str(), L"rb"));
#else
    return FilePtr(std::fopen(path.c_str(), "rb"));
#endif
}

FilePtr OpenFileForWrite(const std::filesystem::path& path) {
#ifdef _WIN32
    return FilePtr(_wfopen(path.c_str(), L"wb"));
#else
    return FilePtr(std::fopen(path.c_str(), "wb"));
#endif
}

bool SeekFile(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

bool SkipInFile(std::FILE* file, std::uint64_t count) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(count), SEEK_CUR) == 0;
#else
    return fseeko(file, static_cast<off_t>(count), SEEK_CUR) == 0;
#endif
}

std::int64_t FileSize(std::FILE* file) {
#ifdef _WIN32
    // The size is the position at the end, so the current one is saved and restored: at 100 in a
    // 4096-byte file, this seeks to 4096, then back to 100.
    const long long here = _ftelli64(file);
    if (here < 0 || _fseeki64(file, 0, SEEK_END) != 0) return -1;
    const long long size = _ftelli64(file);
    return _fseeki64(file, here, SEEK_SET) == 0 ? size : -1;
#else
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
    const off_t size = ftello(file);
    return fseeko(file, here, SEEK_SET) == 0 ? size : -1;
#endif
}

}  // namespace quillon
