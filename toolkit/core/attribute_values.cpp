/*
 * Turns the text of layout attributes into numbers, rectangles, flags and image descriptions
 * without reporting errors: malformed input gives zero, false or whatever was read up to the bad
 * character. Rectangles and sizes go through ParseIntList, which hands each field to ParseInt, and
 * ParseImageDesc uses ParseRect for its quoted rectangles.
 */
#include "toolkit/core/attribute_values.h"

#include <array>

namespace quillon {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads up to N comma-separated integers; a field that is not a number reads as 0.
template <std::size_t N>
std::array<std::int32_t, N> ParseIntList(std::u16string_view text) {
    // The array starts zeroed, so missing fields stay 0: with N = 4, "4,,x,8" gives 4, 0, 0, 8 and
    // "5" gives 5, 0, 0, 0.
    std::array<std::int32_t, N> values{};
    for (std::size_t i = 0; i < N && !text.empty(); ++i) {
        const std::size_t comma = text.find(u',');
        values[i] = ParseInt(text.substr(0, comma));
        if (comma == std::u16string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return values;
}

}  // namespace

std::uint32_t ParseColor(std::u16string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == u'#') text.remove_prefix(1);
    std::uint32_t value = 0;
    for (const char16_t c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) break;
        // Each digit pushes the earlier ones up four bits, and a ninth pushes the first one out:
        // 112233445 reads as 0x12233445.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::int32_t ParseInt(std::u16string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        // Values out of range stop at the nearest limit. Testing after every digit also keeps the
        // 64-bit value from overflowing, and -2147483648 comes out right although its magnitude is
        // past INT32_MAX.
        if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

UiRect ParseRect(std::u16string_view text) {
    const auto v = ParseIntList<4>(text);
    return {v[0], v[1], v[2], v[3]};
}

UiSize ParseSize(std::u16string_view text) {
    const auto v = ParseIntList<2>(text);
    return {v[0], v[1]};
}

// Only lower-case true counts; "1" and "True" give false.
bool ParseBool(std::u16string_view text) { return Trimmed(text) == u"true"; }

ImageDesc ParseImageDesc(std::u16string_view text) {
    ImageDesc desc;
    text = Trimmed(text);
    // Without a quoted field the whole text is the file name.
    if (text.find(u"='") == std::u16string_view::npos) {
        desc.file = CDuiString(text);
        return desc;
    }
    while (!text.empty()) {
        const std::size_t eq = text.find(u"='");
        if (eq == std::u16string_view::npos) break;
        const std::u16string_view key = Trimmed(text.substr(0, eq));
        text.remove_prefix(eq + 2);
        const std::size_t close = text.find(u'\'');
        const std::u16string_view value = text.substr(0, close);
        // A missing closing quote makes the rest of the text the value and ends the loop.
        text.remove_prefix(close == std::u16string_view::npos ? text.size() : close + 1);
        if (key == u"file") {
            desc.file = CDuiString(value);
        } else if (key == u"source") {
            desc.source = ParseRect(value);
            desc.hasSource = true;
        } else if (key == u"dest") {
            desc.dest = ParseRect(value);
            desc.hasDest = true;
        }
        // Other keys of the notation (corner, mask, fade, ...) are not used by our layouts.
    }
    return desc;
}

}  // namespace quillon
