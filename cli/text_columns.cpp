/*
 * Measures and shortens UTF-8 text by the terminal columns it fills, not by its bytes. Text is
 * first split into characters of zero, one or two columns, and both public functions work on that
 * list, so a cut never falls inside a multi-byte sequence.
 */
#include "cli/text_columns.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/utf.h"

namespace quillon {
namespace {

constexpr std::string_view ELLIPSIS = "...";

// Both ends belong to the range.
struct Range {
    std::uint32_t first, last;
};

// East Asian wide and fullwidth blocks, emoji included.
constexpr Range WIDE[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};
// Combining marks and zero-width characters.
constexpr Range NONE[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

template <std::size_t N>
bool InRanges(std::uint32_t code, const Range (&ranges)[N]) {
    for (const Range& range : ranges)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

// Expects one complete sequence, or a single byte, which is returned as it is. For E2 82 AC the
// mask 0x7F >> 3 keeps 2 from the first byte, and adding six bits from each of the others gives
// 0x20AC.
std::uint32_t CodePoint(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(sequence[i])); };
    if (sequence.size() == 1) return byte(0);
    std::uint32_t code = byte(0) & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i) code = (code << 6) | (byte(i) & 0x3F);
    return code;
}

// `bytes` points into the caller's text and is valid only as long as that text is.
struct Character {
    std::string_view bytes;
    std::size_t columns;
};

std::vector<Character> Characters(std::string_view text) {
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        // A byte that starts no valid sequence counts as one character, which also keeps the loop
        // moving. Its value lies below both tables, so it takes one column.
        const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(text.substr(i)));
        const std::string_view bytes = text.substr(i, length);
        const std::uint32_t code = CodePoint(bytes);
        characters.push_back({bytes, InRanges(code, NONE) ? 0u : InRanges(code, WIDE) ? 2u : 1u});
        i += length;
    }
    return characters;
}

}  // namespace

std::size_t ColumnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (const Character& character : Characters(text)) columns += character.columns;
    return columns;
}

std::string ShortenInMiddle(std::string_view text, std::size_t columns) {
    const std::vector<Character> characters = Characters(text);
    std::size_t total = 0;
    for (const Character& character : characters) total += character.columns;
    if (total <= columns) return std::string(text);
    // Too narrow even for the dots: two columns give "..".
    if (columns < ELLIPSIS.size()) return std::string(ELLIPSIS.substr(0, columns));

    // "recording.bhd" in 10 columns leaves room for 7: the head takes 3, the tail 4, giving
    // "rec....bhd".
    const std::size_t room = columns - ELLIPSIS.size();
    std::size_t headColumns = 0, head = 0;
    while (head < characters.size() && headColumns + characters[head].columns <= room / 2)
        headColumns += characters[head++].columns;
    std::size_t tailColumns = 0, tail = characters.size();
    // The tail gets whatever the head left over, including a column that a wide character could
    // not fill. Stopping at `head` keeps characters from appearing twice.
    while (tail > head && tailColumns + characters[tail - 1].columns <= room - headColumns)
        tailColumns += characters[--tail].columns;

    std::string shortened;
    for (std::size_t i = 0; i < head; ++i) shortened += characters[i].bytes;
    shortened += ELLIPSIS;
    for (std::size_t i = tail; i < characters.size(); ++i) shortened += characters[i].bytes;
    return shortened;
}

}  // namespace quillon
