// Paths are byte strings here; the program's texts are UTF-8. A name need not
// be UTF-8 (one copied from an old disk in another code page): in UTF-16 each
// byte that is no UTF-8 stands for itself as U+DC80..U+DCFF, a lone surrogate
// that no UTF-8 text decodes to, so every name maps to one UTF-16 text and back.
#include "platform/path_text.h"

#include "platform/utf.h"

namespace quillon {
namespace {

constexpr char16_t ESCAPED_BYTE = 0xDC00;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view path) { return std::filesystem::path(path); }

std::filesystem::path PathFromUtf16(const char16_t* path) {
    std::string bytes;
    for (const char16_t* unit = path; *unit; ++unit) {
        if (IsHighSurrogate(unit[0]) && IsLowSurrogate(unit[1])) {
            bytes += Utf16ToUtf8(std::u16string_view(unit, 2));
            ++unit;
        } else if (*unit >= ESCAPED_BYTE + 0x80 && *unit <= ESCAPED_BYTE + 0xFF) {
            bytes += char(*unit - ESCAPED_BYTE);
        } else {
            bytes += Utf16ToUtf8(std::u16string_view(unit, 1));
        }
    }
    return std::filesystem::path(bytes);
}

std::string PathToUtf8(const std::filesystem::path& path) { return path.string(); }

std::u16string PathToUtf16(const std::filesystem::path& path) {
    const std::string_view bytes = path.native();
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            text += char16_t(ESCAPED_BYTE + static_cast<unsigned char>(bytes[i++]));
            continue;
        }
        text += Utf8ToUtf16(bytes.substr(i, length));
        i += length;
    }
    return text;
}

}  // namespace quillon
