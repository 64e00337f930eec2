/*
 * Builds JSON by appending straight to one string, without a tree in between and without checking
 * that the calls nest properly. Keys and values first pass through BeforeValue, which looks at the
 * innermost open scope to decide whether a comma is due; Key then raises a flag so that its value
 * gets none. Callers must pair each Begin with its End and follow each key with exactly one value,
 * and Text is a whole document only once the outermost scope is closed.
 */
#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace quillon {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only start overlong two-byte forms, so they are not accepted as leads.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // E2 82 AC decodes to 0x20AC and passes with length 3; ED A0 80 decodes to 0xD800, a
    // surrogate, and is refused.
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A value outside any scope is the document itself and takes no comma.
    if (firstInScope_.empty()) return;
    if (!firstInScope_.back()) text_ += ',';
    firstInScope_.back() = false;
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
    firstInScope_.push_back(true);
    return *this;
}

// Needs an open scope, since pop_back on an empty vector is undefined. The enclosing scope lost
// its "first" mark when this object began, so the next sibling gets its comma.
JsonWriter& JsonWriter::EndObject() {
    text_ += '}';
    firstInScope_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    firstInScope_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    text_ += ']';
    firstInScope_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quote(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    Quote(text);
    return *this;
}

JsonWriter& JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Unsigned(std::uint64_t value) {
    BeforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::Number(double value, int decimals) {
    BeforeValue();
    if (!std::isfinite(value)) value = 0;  // JSON has no infinities
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    text_ += digits;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

void JsonWriter::Quote(std::string_view text) {
    text_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text.substr(i));
            text_ += length ? text.substr(i, length) : std::string_view("\xEF\xBF\xBD");
            // Only the bad byte is skipped, so good text after it survives: C3 41 becomes U+FFFD
            // followed by "A".
            i += length ? length : 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            text_ += escaped;
        } else {
            text_ += char(c);
        }
        ++i;
    }
    text_ += '"';
}

}  // namespace quillon
