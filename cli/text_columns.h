#pragma once
// How wide UTF-8 text is on a terminal, and shortening it to a width. Chinese
// and other wide characters take two columns, combining marks none.
#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// `text` is well-formed UTF-8 without control characters (as TextForDisplay gives).
std::size_t ColumnsOf(std::string_view text);

// The text unchanged when it fits in `columns`; otherwise its start, "...",
// and its end (which gets the larger share: names of one recorder often differ
// only in a trailing time), within `columns`.
std::string ShortenInMiddle(std::string_view text, std::size_t columns);

}  // namespace quillon
