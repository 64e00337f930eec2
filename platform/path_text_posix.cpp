// Paths are byte strings here; the program's texts are UTF-8.
#include "platform/path_text.h"

#include "platform/utf.h"

namespace quillon {

std::filesystem::path PathFromUtf8(std::string_view path) { return std::filesystem::path(path); }

std::filesystem::path PathFromUtf16(const char16_t* path) { return std::filesystem::path(Utf16ToUtf8(path)); }

std::string PathToUtf8(const std::filesystem::path& path) { return path.string(); }

std::u16string PathToUtf16(const std::filesystem::path& path) { return Utf8ToUtf16(path.string()); }

}  // namespace quillon
