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

// Length of the well-formed UTF-8 sequence at the start of `text` (1 for
// ASCII), or 0 where it is no such sequence: a stray, overlong or cut-short
// form, or a surrogate.
std::size_t Utf8SequenceLength(std::string_view text);

// Text as a person may safely be shown it: UTF-8 as it is; every other byte,
// and every control character, as \xHH. Nothing is replaced or dropped.
std::string TextForDisplay(std::string_view text);

}  // namespace quillon
