#include "platform/file_io.h"

#include <string>

#include "platform/utf.h"

namespace quillon {

std::filesystem::path PathFromUtf16(const char16_t* path) {
#ifdef _WIN32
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

bool SeekFile(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace quillon
