#pragma once
// UTF-16 <-> UTF-8 for paths and texts that cross into byte-oriented APIs.
#include <string>
#include <string_view>

namespace quillon {

// A surrogate pair becomes one 4-byte sequence; a lone surrogate is kept as its
// 3-byte form, so every UTF-16 name maps to exactly one byte string.
std::string Utf16ToUtf8(std::u16string_view text);

// Invalid bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace quillon
