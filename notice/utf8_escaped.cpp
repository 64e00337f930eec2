/*
 * Converts zero-terminated UTF-8 one sequence at a time. DecodeLead gives a sequence's length and
 * first bits, the main loop adds the continuation bytes, and UnitWriter stores the units that fit
 * while counting them all.
 */
#include "notice/utf8_escaped.h"

#include <cstdint>

namespace quillon {
namespace {

class UnitWriter {
public:
    // Holding back one unit keeps a zero-filled destination terminated even when the text is cut.
    UnitWriter(char16_t* destination, int capacity) : destination_(destination), limit_(capacity - 1) {}

    void Put(char16_t unit) {
        if (destination_ != nullptr && count_ < limit_) destination_[count_] = unit;
        // Counts units that were not stored too, so the caller learns the full length.
        ++count_;
    }

    void Put(const char* ascii) {
        while (*ascii != '\0') Put(static_cast<char16_t>(*ascii++));
    }

    int Count() const { return count_; }

private:
    char16_t* destination_;
    int limit_;
    int count_ = 0;
};

struct LeadByte {
    int length;  // 0: malformed
    std::uint32_t bits;
};

LeadByte DecodeLead(std::uint8_t lead) {
    if (lead < 0x80) return {1, lead};
    if (lead < 0xE0) return {2, lead & 0x1Fu};
    if (lead < 0xF0) return {3, lead & 0x0Fu};
    if (lead < 0xF8) return {4, lead & 0x07u};
    if (lead < 0xFC) return {5, lead & 0x03u};
    if (lead < 0xFE) return {6, lead & 0x01u};
    return {0, 0};
}

void PutEscaped(UnitWriter& out, std::uint32_t value) {
    constexpr char HEX_DIGITS[] = "0123456789abcdef";
    // Eight digits are enough, as a six-byte sequence carries 31 bits at most. They are collected
    // lowest first and written in reverse: 0x1F600 becomes "<zm>1f600</zm>".
    char digits[8];
    int count = 0;
    for (; value != 0; value >>= 4) digits[count++] = HEX_DIGITS[value & 0xF];
    out.Put("<zm>");
    while (count > 0) out.Put(static_cast<char16_t>(digits[--count]));
    out.Put("</zm>");
}

}  // namespace

int Utf8ToUtf16Escaped(char16_t* destination, int capacity, const char* text) {
    UnitWriter out(destination, capacity);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    while (*bytes != 0) {
        const LeadByte lead = DecodeLead(*bytes++);
        if (lead.length == 0) return 0;
        std::uint32_t value = lead.bits;
        for (int i = 1; i < lead.length; ++i) {
            // The terminator is below 0x80 too, so reading stops at it.
            if (*bytes < 0x80) return 0;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
            value = (value << 6) | (*bytes++ & 0x3Fu);
        }
        if (value < 0x10000)
            out.Put(static_cast<char16_t>(value));
        else
            PutEscaped(out, value);
    }
    return out.Count();
}

}  // namespace quillon
