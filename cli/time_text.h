#pragma once
// Times as people type them: seconds ("75", "75.5"), MM:SS ("1:15") or
// HH:MM:SS.mmm ("0:01:15.500").
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

// In 1/90000 s, rounded to the nearest tick; nothing when the text is not a time.
std::optional<std::uint64_t> ParseTimeText(std::string_view text);

}  // namespace quillon
