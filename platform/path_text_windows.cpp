// Paths are UTF-16 here. Our own conversions keep a lone surrogate, which a
// file name may hold, where the standard ones would throw.
#include "platform/path_text.h"

#include "platform/utf.h"

namespace quillon {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::u16string_view Units(const std::wstring& text) { return {reinterpret_cast<const char16_t*>(text.data()), text.size()}; }

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view path) { return PathFromUtf16(Utf8ToUtf16(path).c_str()); }

std::filesystem::path PathFromUtf16(const char16_t* path) {
    return std::filesystem::path(reinterpret_cast<const wchar_t*>(path));
}

std::string PathToUtf8(const std::filesystem::path& path) { return Utf16ToUtf8(Units(path.native())); }

std::u16string PathToUtf16(const std::filesystem::path& path) { return std::u16string(Units(path.native())); }

}  // namespace quillon
