#include "toolkit/core/path_elision.h"

#include <cstddef>

namespace quillon {
namespace {

constexpr char16_t ELLIPSIS[] = u"\u2026";

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Where the last name starts with its separator, or npos without one.
std::size_t LastNameStart(std::u16string_view text) {
    std::size_t end = text.size();
    if (end > 1 && IsSeparator(text[end - 1])) --end;  // a folder: its own name is the last
    for (std::size_t i = end; i-- > 0;) {
        if (IsSeparator(text[i])) return i;
    }
    return std::u16string_view::npos;
}

}  // namespace

std::u16string ElidePath(std::u16string_view text, const TextWidths& widths, int width) {
    if (widths.Width(text) <= width) return std::u16string(text);
    const std::u16string_view ellipsis(ELLIPSIS);
    const std::size_t nameStart = LastNameStart(text);
    if (nameStart == 0 || nameStart == std::u16string_view::npos) return widths.ElideMiddle(text, width);
    const std::u16string name(text.substr(nameStart));
    const std::u16string tail = std::u16string(ellipsis) + name;
    if (widths.Width(tail) > width) {
        return std::u16string(ellipsis) + widths.ElideMiddle(name, width - widths.Width(ellipsis));
    }
    // The longest beginning that still fits before the ellipsis and the name.
    std::size_t fits = 0;
    for (std::size_t low = 1, high = nameStart; low <= high;) {
        const std::size_t middle = (low + high) / 2;
        if (widths.Width(std::u16string(text.substr(0, middle)) + tail) <= width) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // Never half of a surrogate pair.
    if (fits > 0 && IsHighSurrogate(text[fits - 1])) --fits;
    return std::u16string(text.substr(0, fits)) + tail;
}

}  // namespace quillon
