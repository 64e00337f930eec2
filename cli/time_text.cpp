/*
 * Splits a typed time at its colons, takes the decimal fraction off the last field and folds the
 * fields in base 60, largest unit first. Each field passes AllDigits before Number converts it;
 * only a missing fraction reaches Number empty, and it counts as zero.
 */
#include "cli/time_text.h"

#include <vector>

namespace quillon {
namespace {

constexpr std::uint64_t TICKS_PER_SECOND = 90000;
constexpr std::size_t MAX_FRACTION_DIGITS = 6;
// Nine digits keep a field below 10^9, so even as hours it stays under 4 * 10^17 ticks and fits 64
// bits.
constexpr std::size_t MAX_FIELD_DIGITS = 9;

bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() <= MAX_FIELD_DIGITS && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::uint64_t Number(std::string_view digits) {
    std::uint64_t value = 0;
    for (char c : digits) value = value * 10 + std::uint64_t(c - '0');
    return value;
}

}  // namespace

std::optional<std::uint64_t> ParseTimeText(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (fields.size() > 3) return std::nullopt;

    std::string_view seconds = fields.back(), fraction;
    if (const std::size_t point = seconds.find('.'); point != std::string_view::npos) {
        fraction = seconds.substr(point + 1);
        seconds = seconds.substr(0, point);
        if (!AllDigits(fraction) || fraction.size() > MAX_FRACTION_DIGITS) return std::nullopt;
    }
    fields.back() = seconds;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!AllDigits(fields[i])) return std::nullopt;
        const std::uint64_t value = Number(fields[i]);
        // Minutes and seconds after a larger unit stay below 60.
        if (i > 0 && (value >= 60 || fields[i].size() != 2)) return std::nullopt;
        total = total * 60 + value;
    }
    std::uint64_t scale = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
    // Adding half the divisor rounds to the nearest tick: "0.00001" gives scale 100000 and (180000
    // + 100000) / 200000 = 1.
    return total * TICKS_PER_SECOND + (Number(fraction) * TICKS_PER_SECOND * 2 + scale) / (2 * scale);
}

}  // namespace quillon
