/*
 * Decodes in two passes over the text. CheckAndCount first rejects bad layout and counts
 * characters, which gives the size needed before anything is written. The second pass relies on
 * that check: it skips line breaks and spaces and looks up bytes without testing them again.
 */
#include "notice/base64.h"

#include <array>

namespace quillon {
namespace {

constexpr std::uint8_t PAD_VALUE = 64;
constexpr std::uint8_t INVALID_VALUE = 127;

constexpr std::array<std::uint8_t, 128> MakeDecodeTable() {
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<std::uint8_t, 128> table{};
    table.fill(INVALID_VALUE);
    // Characters outside the alphabet keep INVALID_VALUE; the values 0 to 63 stay below PAD_VALUE,
    // so one comparison tells data from pads.
    for (std::uint8_t value = 0; value < 64; ++value) table[static_cast<unsigned char>(alphabet[value])] = value;
    table['='] = PAD_VALUE;
    return table;
}

constexpr std::array<std::uint8_t, 128> DECODE_TABLE = MakeDecodeTable();

struct TextCount {
    std::size_t dataCharacters = 0;  // pads included
    std::size_t pads = 0;
};

// Checks the layout rules and counts the characters that carry data.
bool CheckAndCount(const std::uint8_t* text, std::size_t length, TextCount& count) {
    std::size_t i = 0;
    while (true) {
        const std::size_t spacesStart = i;
        while (i < length && text[i] == ' ') ++i;
        if (i == length) return true;
        if (length - i >= 2 && text[i] == '\r' && text[i + 1] == '\n') {
            i += 2;
            continue;
        }
        if (text[i] == '\n') {
            ++i;
            continue;
        }
        // Spaces may stand only before a line break or the end of the text: "QUJD  " passes, "QU
        // JD" does not.
        if (i != spacesStart) return false;
        const std::uint8_t byte = text[i];
        if (byte == '=' && ++count.pads > 2) return false;
        // The range test comes first because the table has just 128 entries.
        if (byte > 0x7F || DECODE_TABLE[byte] == INVALID_VALUE) return false;
        // After a pad no more data may follow, so pads can only end the text.
        if (DECODE_TABLE[byte] < PAD_VALUE && count.pads > 0) return false;
        ++count.dataCharacters;
        ++i;
    }
}

}  // namespace

int Base64Decode(std::uint8_t* destination, std::size_t* destinationLength, const char* text, std::size_t textLength) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    TextCount count;
    if (!CheckAndCount(bytes, textLength, count)) return BASE64_ERR_INVALID_CHARACTER;
    if (count.dataCharacters == 0) {
        *destinationLength = 0;
        return 0;
    }
    // Rounds the bits up to bytes and takes off one byte per pad: "QUI=" has 4 characters and 1
    // pad, so (24 + 7) / 8 - 1 = 2.
    const std::size_t needed = (count.dataCharacters * 6 + 7) / 8 - count.pads;
    if (destination == nullptr || *destinationLength < needed) {
        *destinationLength = needed;
        return BASE64_ERR_BUFFER_TOO_SMALL;
    }

    std::size_t written = 0;
    std::uint32_t accumulator = 0;
    int inGroup = 0;
    int padsSeen = 0;
    for (std::size_t i = 0; i < textLength; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == '\r' || byte == '\n' || byte == ' ') continue;
        const std::uint8_t value = DECODE_TABLE[byte];
        if (value == PAD_VALUE) ++padsSeen;
        // Bits of earlier groups are not cleared; the casts to one byte below cut them off.
        accumulator = (accumulator << 6) | (value == PAD_VALUE ? 0 : value);
        if (++inGroup < 4) continue;
        inGroup = 0;
        destination[written++] = static_cast<std::uint8_t>(accumulator >> 16);
        // Each pad drops one byte of its group: "QUI=" gathers 0x414200 and writes 0x41 and 0x42.
        if (padsSeen < 2) destination[written++] = static_cast<std::uint8_t>(accumulator >> 8);
        if (padsSeen == 0) destination[written++] = static_cast<std::uint8_t>(accumulator);
    }
    *destinationLength = written;
    return 0;
}

}  // namespace quillon
